/*
 * Turns the system's version numbers into the family code of the menus and keeps the first result
 * for the life of the process.
 */
#include "controls/WindowsFamily.h"

#include <windows.h>

#include "controls/MenuGeometry.h"

int DetectWindowsFamily()
{
    const DWORD version = ::GetVersion();
    const bool notNt = (version & 0x80000000u) != 0;
    const int major = static_cast<int>(LOBYTE(LOWORD(version)));
    // Stays -1 when the high bit marks a system outside NT, or when GetVersionExA fails.
    int ntMajor = -1;
    if (!notNt) {
        OSVERSIONINFOA info{};
        info.dwOSVersionInfoSize = sizeof(info);
        if (::GetVersionExA(&info)) ntMajor = static_cast<int>(info.dwMajorVersion);
    }
    return WindowsFamilyFromVersion(notNt, major, ntMajor);
}

int GetWindowsFamily()
{
    static const int family = DetectWindowsFamily();
    return family;
}

bool IsWin4Family()
{
    return IsWin4FamilyCode(GetWindowsFamily());
}
