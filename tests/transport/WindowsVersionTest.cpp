/*
 * Checks how a Windows version record and a registry value become one flag word. A table feeds
 * made-up records to the pure computation, so every supported system can be tried on any machine;
 * a second test asks the real system.
 */
#include <gtest/gtest.h>

#include "transport/Platform.h"
#include "transport/WindowsVersion.h"

namespace {

// Platform 2 is the NT family. Product type 1 is a workstation, 2 a domain controller and 3 a
// server.
WindowsVersionInfo Nt(uint32_t major, uint32_t minor, uint32_t productType)
{
    WindowsVersionInfo v;
    v.major = major;
    v.minor = minor;
    v.platformId = 2;
    v.productType = productType;
    v.hasProductType = true;
    return v;
}

}  // namespace

TEST(WindowsVersion, FlagsByVersionAndProductType)
{
    struct Case
    {
        WindowsVersionInfo version;
        uint32_t registry;
        uint32_t flags;
    };
    WindowsVersionInfo win98;
    win98.platformId = 1;
    win98.major = 4;
    win98.minor = 10;
    // Left at its defaults, which the table expects to read as Win32s.
    WindowsVersionInfo win32s;
    WindowsVersionInfo r2 = Nt(5, 2, 3);
    r2.serverR2 = true;
    // Without a product type of its own, the record relies on the registry value: 6.1 becomes
    // Windows 7 or Server 2008 R2 accordingly.
    WindowsVersionInfo registryOnly = Nt(6, 1, 0);
    registryOnly.hasProductType = false;
    const Case cases[] = {
        {win32s, 0, kWinVerWin32s},
        {win98, 0, kWinVer98},
        {Nt(4, 0, 1), 0, kWinVerNt4 | 0x30000},
        {Nt(5, 1, 1), 0, kWinVerXp | 0x30000},
        {Nt(5, 2, 3), 0, kWinVer2003 | kWinVerServer},
        {r2, 0, kWinVer2003R2 | kWinVerServer},
        {Nt(6, 1, 1), 0, kWinVer7 | 0x30000},
        {Nt(6, 1, 3), 0, kWinVerServer2008R2 | kWinVerServer},
        {Nt(6, 2, 2), 0, kWinVerServer2012 | kWinVerDomainController},
        {Nt(6, 3, 1), 0, kWinVer81 | 0x30000},
        {Nt(10, 0, 1), 0, 0x230000},
        {Nt(10, 0, 3), 0, kWinVerServer10 | kWinVerServer},
        {Nt(11, 0, 1), 0, kWinVerAbove10 | 0x30000},
        {registryOnly, kWinVerWorkstation, kWinVer7 | kWinVerWorkstation},
        {registryOnly, kWinVerServer, kWinVerServer2008R2 | kWinVerServer},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ComputeWindowsVersionFlags(c.version, c.registry), c.flags)
            << c.version.major << "." << c.version.minor << " type " << c.version.productType;
    // Flags below 16 belong to the older systems, so callers can test for a modern one with a
    // single comparison.
    EXPECT_LT(ComputeWindowsVersionFlags(win98, 0), 16u);
}

TEST(WindowsVersion, TheRunningSystemIsModern)
{
    uint32_t flags = 0;
    ASSERT_TRUE(GetWindowsVersionFlags(flags));
    EXPECT_GE(flags, 16u);
#ifndef _WIN32
    EXPECT_EQ(flags, kFixedWindowsVersionFlags);
#endif
    // A repeated query must give the same answer.
    uint32_t again = 0;
    ASSERT_TRUE(GetWindowsVersionFlags(again));
    EXPECT_EQ(again, flags);
}
