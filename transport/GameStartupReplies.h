#pragma once
// The two replies of start-up: the version check (201001) against the program's
// own version, and the activity list (201308).

#include <cstdint>
#include <string>
#include <vector>

#include "transport/GameRequestRecords.h"

// What the version check tells the caller.
struct VersionCheckResult {
    bool equal = false;   // the versions are the same
    const char* text = nullptr;  // else the user's text
    bool majorNewer = false;  // the server's major version is newer: newMajor holds it
    bool minorNewer = false;  // only the server's minor version is newer: newMinor holds it
    int32_t newMajor = 0;
    int32_t newMinor = 0;
};

// Compares the server's version with the program's.
VersionCheckResult CompareGameVersion(int32_t serverMajor, int32_t serverMinor, int32_t ownMajor,
                                      int32_t ownMinor);

// One activity of the list: the two integers before "!" ("AxB") and the text
// after it.
struct ActivityEntry {
    int32_t first = 0;
    int32_t second = 0;
    std::string text;
};

struct ActiveActivity {
    int32_t id = 0;
    ActivityEntry entry;
};

struct ActivityList {
    int32_t enabled = 0;
    int32_t count = 0;  // as the server sent it
    std::vector<ActiveActivity> active;  // in list order, only ids below nameCount
};

// Reads the activity list from reply data (short data reads as zero-filled).
// Entries up to the count (at most ten) whose id lies in 0..nameCount-1 are
// taken; text entry i belongs to entry i, and a missing one gives an empty
// entry.
ActivityList ParseActivityList(const uint8_t* data, int32_t size, int32_t nameCount);

// A decimal number as atoi reads it (blanks, a sign, digits), held to the int32
// range instead of overflowing.
int32_t ParseDecimalClamped(const char* text, const char* end);
