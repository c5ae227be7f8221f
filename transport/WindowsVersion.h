#pragma once
// The Windows version flag word: one bit for the system's version, plus its product type.
// A value below 16 means Windows 9x or Win32s.

#include <cstdint>

enum WindowsVersionBits : uint32_t
{
    kWinVerWin32s = 0x1,
    kWinVer95 = 0x2,
    kWinVer98 = 0x4,
    kWinVerMe = 0x8,
    kWinVerNt4 = 0x10,
    kWinVer2000 = 0x20,
    kWinVerXp = 0x40,
    kWinVerVista = 0x80,
    kWinVer7 = 0x100,
    kWinVer8 = 0x200,
    kWinVer2003 = 0x400,
    kWinVer2003R2 = 0x800,
    kWinVerServer2008 = 0x1000,
    kWinVerServer2008R2 = 0x2000,
    kWinVerServer2012 = 0x4000,
    kWinVer81 = 0x8000,
    kWinVerWorkstation = 0x10000,
    kWinVerFromExtendedRecord = 0x20000,
    kWinVerServer = 0x40000,
    kWinVerDomainController = 0x80000,
    kWinVerServer2012R2 = 0x100000,
    kWinVer10 = 0x200000,
    kWinVerServer10 = 0x400000,
    kWinVerAbove10 = 0x10000000,
};

// What the version calls report.
struct WindowsVersionInfo
{
    uint32_t major = 0;
    uint32_t minor = 0;
    uint32_t build = 0;
    uint32_t platformId = 0;        // 0 Win32s, 1 Windows 9x, 2 NT
    uint32_t productType = 0;       // from the extended record: 1 workstation, 2 DC, 3 server
    bool hasProductType = false;    // the extended record was read
    bool serverR2 = false;          // 5.2 with the second release of the server
};

// The flag word for a version; registryProductFlags stands in for the product type when
// the extended record was not available (0x10000 workstation, 0x40000 server, or 0).
uint32_t ComputeWindowsVersionFlags(const WindowsVersionInfo& version, uint32_t registryProductFlags);

// The word the program runs with where there is no Windows: 10.0 workstation.
constexpr uint32_t kFixedWindowsVersionFlags = kWinVer10 | kWinVerWorkstation | kWinVerFromExtendedRecord;
