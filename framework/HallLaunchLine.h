#pragma once
// The hall's launch line: the program's whole command line, optionally in double
// quotes, 15 fields separated by '|' (9 required). Numbers are read like atoi;
// texts must fit their fields whole, since a cut server address would name
// another server.

#include <cstddef>
#include <cstdint>
#include <string>

constexpr int kLaunchFields = 15;
constexpr int kLaunchRequiredFields = 9;
// The splitter takes at most this many fields; the rest of the line is ignored.
constexpr int kLaunchMaxSplitFields = 30;
constexpr size_t kLaunchServerAddressSize = 32;
constexpr size_t kLaunchWindowTitleSize = 128;

struct HallLaunchLine {
    int32_t gameId = 0;
    char serverAddress[kLaunchServerAddressSize] = {};
    int32_t roomId = 0;
    int32_t hallWindow = 0;       // the hall's main window handle
    int32_t hallValue = 0;        // field 4: only written back into the relaunch line
    int32_t userId = 0;
    int32_t tableNumber = 0;
    int32_t chair = 0;
    int32_t lookerOn = 0;
    int32_t relaunched = 0;
    char windowTitle[kLaunchWindowTitleSize] = {};
    int32_t port = 0;             // the port in use: field 11, or the default when absent or 0
    int32_t roomOptions = 0;
    int32_t roomType = 0;
    int32_t roomWord14 = 0;
};

enum class LaunchLineStatus {
    kAccepted,
    kTooFewFields,   // not started by the hall (the program's own path, or nothing)
    kFieldTooLong,   // a server address over 31 or a title over 127 characters
};

// Parses a copy of commandLine. fieldCount, when given, gets the number of fields
// split. On refusal line is left as it was.
LaunchLineStatus ParseHallLaunchLine(const char* commandLine, int32_t defaultPort, HallLaunchLine& line,
                                     int* fieldCount = nullptr);

// The line a relaunch passes as its whole command line: in quotes, all 15
// fields, looker-on 0 and relaunched 1.
std::string FormatRelaunchLine(const HallLaunchLine& line);

// A number the way atoi reads it (blanks, a sign, leading digits, else 0), held to
// the int32 range instead of overflowing.
int32_t ReadLaunchNumber(const char* text);

// The bytes of text that fit in limit bytes without splitting a double-byte
// character of code page 936 (a lead byte left without its trail byte is dropped).
size_t ShownTextLength(const char* text, size_t limit);
