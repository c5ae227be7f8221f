#pragma once
// What the end-to-end tests share: the programs' folder, fresh keys, the test
// hall run as a process (the client is its child), and the logs and pictures
// the programs leave behind.

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "transport/WireFormat.h"

namespace e2e {

// The folder of this test program, which the client and the test hall share; ends in '\'.
std::string ProgramDir();

// Writes a new random key of 32 hex digits into the file.
bool WriteRandomKey(const std::string& path, unsigned char (&key)[16]);

// New random transport and hall keys in their files beside the programs; the
// transport key for the test server.
bool WriteFreshKeys(uint8_t (&transportKey)[kTransportKeyBytes]);
// The game's settings file made anew, naming the project's skin when it lies
// beside the program.
void WriteGameSettings();

// A local port that nothing listens on.
int ClosedPort();

// The clients' daily logs beside the programs: removed, and read one after another.
void RemoveClientLogs();
std::vector<std::string> ReadClientLogs();
// Writes the lines to the file, each ended by LF.
void KeepLines(const std::string& path, const std::vector<std::string>& lines);

// Starts the test hall logging to hallLog, with client (a program beside it) and
// the options after --log and --client; the client's earlier logs are removed
// first. Variables in env ("NAME=value") are set for the hall and the client it
// starts. The hall's process, or null.
HANDLE StartHall(const std::string& hallLog, const std::string& client, const std::string& options,
                 const std::vector<std::string>& env);
// The same for the test hall and client of a folder of their own (ending in '\'),
// which is their working folder; its client logs are left as they are.
HANDLE StartHallIn(const std::string& dir, const std::string& hallLog, const std::string& client,
                   const std::string& options, const std::vector<std::string>& env);

struct HallRun {
    int status = -1;                // the test hall's exit status, -1 when it did not end in time
    std::vector<std::string> hall;  // the test hall's log
    std::vector<std::string> client;  // the client's daily log
};

// Runs the test hall with these options (after --log and --client) and waits
// for it to end; the client's earlier logs are removed first. Variables in env
// ("NAME=value") are set for the hall and the client it starts.
HallRun RunHall(const std::string& name, const std::string& options, const std::vector<std::string>& env = {});

std::vector<std::string> ReadLines(const std::string& path);
// Waits (at most a minute) until the file holds at least count lines, and reads them.
std::vector<std::string> WaitForLines(const std::string& path, size_t count);
// The lines that contain the text.
std::vector<std::string> Matching(const std::vector<std::string>& lines, const std::string& text);
bool Contains(const std::vector<std::string>& lines, const std::string& text);
// The part of a log line after its date and time.
std::string Message(const std::string& line);

// A 24-bit BMP file's pixels as 0xAARRGGBB, top row first.
bool ReadBmp(const std::string& path, int& width, int& height, std::vector<uint32_t>& pixels);

// Quotes an argument for a command line.
std::string Quote(const std::string& argument);

}  // namespace e2e
