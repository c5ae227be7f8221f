/*
 * Maps a reported Windows version to one flag word. The product type is settled first, because
 * from 6.0 on the same version number stands for a workstation or a server release and the second
 * switch needs to know which. A combination that matches no branch adds no version bit.
 */
#include "transport/WindowsVersion.h"

uint32_t ComputeWindowsVersionFlags(const WindowsVersionInfo& v, uint32_t registryProductFlags)
{
    uint32_t flags = 0;
    if (v.hasProductType) {
        switch (v.productType) {
        case 1: flags |= kWinVerWorkstation | kWinVerFromExtendedRecord; break;
        case 2: flags |= kWinVerDomainController; break;
        case 3: flags |= kWinVerServer; break;
        default: break;
        }
    } else {
        // The mask keeps stray registry bits from posing as version bits.
        flags |= registryProductFlags & (kWinVerWorkstation | kWinVerServer);
    }
    const bool workstation = (flags & kWinVerWorkstation) != 0;
    // Anything not marked workstation takes the server flag, including a domain controller or an
    // unknown type. Version 6.1 with product type 1 gives 0x30100, with type 3 it gives 0x42000.
    auto pick = [workstation](uint32_t ws, uint32_t server) { return workstation ? ws : server; };

    switch (v.platformId) {
    case 0:
        flags |= kWinVerWin32s;
        break;
    case 1:
        if (v.major == 4 && v.minor == 0)
            flags |= kWinVer95;
        else if (v.major == 4 && v.minor == 10)
            flags |= kWinVer98;
        else if (v.major == 4 && v.minor == 90)
            flags |= kWinVerMe;
        break;
    case 2:
        if (v.major <= 4)
            flags |= kWinVerNt4;
        else if (v.major == 5 && v.minor == 0)
            flags |= kWinVer2000;
        else if (v.major == 5 && v.minor == 1)
            flags |= kWinVerXp;
        else if (v.major == 5 && v.minor == 2)
            flags |= v.serverR2 ? kWinVer2003R2 : kWinVer2003;
        else if (v.major == 6 && v.minor == 0)
            flags |= pick(kWinVerVista, kWinVerServer2008);
        else if (v.major == 6 && v.minor == 1)
            flags |= pick(kWinVer7, kWinVerServer2008R2);
        else if (v.major == 6 && v.minor == 2)
            flags |= pick(kWinVer8, kWinVerServer2012);
        else if (v.major == 6 && v.minor == 3)
            flags |= pick(kWinVer81, kWinVerServer2012R2);
        else if (v.major == 10 && v.minor == 0)
            flags |= pick(kWinVer10, kWinVerServer10);
        else if (v.major > 10)
            flags |= kWinVerAbove10;
        break;
    default:
        break;
    }
    return flags;
}
