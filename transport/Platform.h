#pragma once
// The few calls that differ between Windows and the host build. Only PlatformCalls.cpp
// sees the system headers.

#include <cstddef>
#include <cstdint>
#include <string>

#include "transport/WindowsVersion.h"

struct LocalDateTime
{
    int year = 0;
    int month = 0;   // 1..12
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

// The local time now.
bool GetLocalDateTime(LocalDateTime& now);

// The executable's directory, ending in its path separator.
bool GetModuleDirectory(std::string& directory);

// True when the path names a directory and a directory is wanted, or names a file and
// a file is wanted.
bool PathExists(const char* path, bool wantDirectory);

// n bytes from the system's generator (on Windows its UUID generator, 16 bytes per
// UUID; a UUID that is only unique on this machine counts as a failure).
bool FillRandomBytes(void* buffer, size_t n);

// The true version of the running Windows; false where there is none to read.
bool GetRtlVersion(WindowsVersionInfo& version);
// The product type from the registry: 0x10000 workstation, 0x40000 server, else 0.
uint32_t GetProductType();
// The version flag word, computed once and cached; the fixed modern value off Windows.
bool GetWindowsVersionFlags(uint32_t& flags);
