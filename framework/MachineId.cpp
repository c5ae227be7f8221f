/*
 * Obtains the machine id in two steps. ReadMacAddresses packs the Ethernet addresses end to end,
 * then GetMachineIdFrom passes them with any stored id to ResolveMachineId, which returns the id
 * and says whether to write it back. GetMachineId joins the two with the channel settings path.
 */
#include "framework/MachineId.h"

// clang-format off
#include <winsock2.h>
#include <windows.h>
#include <iphlpapi.h>
// clang-format on

#include <cstring>
#include <string>
#include <vector>

#include "framework/AppPaths.h"
#include "transport/Log.h"
#include "transport/Utilities.h"

int ReadMacAddresses(uint8_t (&buffer)[kMacAddressBytes])
{
    std::memset(buffer, 0, sizeof buffer);
    ULONG size = 0;
    // Called without a buffer, the function is expected to fail with ERROR_BUFFER_OVERFLOW and put
    // the needed bytes in size; any other result ends in -1.
    if (GetAdaptersInfo(nullptr, &size) != ERROR_BUFFER_OVERFLOW || size == 0)
        return -1;
    // The list may grow between the two calls.
    std::vector<uint8_t> list;
    DWORD result = ERROR_BUFFER_OVERFLOW;
    // Each overflow updates size, so the next round allocates the new need; three rounds are the
    // limit.
    for (int attempt = 0; attempt < 3 && result == ERROR_BUFFER_OVERFLOW; ++attempt) {
        list.assign(size, 0);
        result = GetAdaptersInfo(reinterpret_cast<IP_ADAPTER_INFO*>(list.data()), &size);
    }
    if (result != ERROR_SUCCESS)
        return -1;
    int count = 0;
    size_t used = 0;
    for (const IP_ADAPTER_INFO* a = reinterpret_cast<const IP_ADAPTER_INFO*>(list.data()); a; a = a->Next) {
        if (a->Type != MIB_IF_TYPE_ETHERNET)
            continue;
        ++count;
        // Clipped to the address field, then to the room left. With 6-byte addresses, 21 adapters
        // fill 126 of the 128 bytes and the 22nd adds only 2, though count still rises.
        size_t n = a->AddressLength < sizeof a->Address ? a->AddressLength : sizeof a->Address;
        if (n > kMacAddressBytes - used)
            n = kMacAddressBytes - used;
        std::memcpy(buffer + used, a->Address, n);
        used += n;
    }
    return count;
}

void GetMachineIdFrom(int adapterCount, const uint8_t (&addresses)[kMacAddressBytes], const char* channelIni,
                      char (&id)[kMachineIdLength + 1])
{
    char stored[kMachineIdLength + 1] = {};
    // Both 0 adapters and the failure value -1 lead to the settings file; otherwise stored stays
    // empty.
    if (adapterCount <= 0 && channelIni && *channelIni)
        GetPrivateProfileStringA(kChannelSection, kUniqueIdKey, "", stored, sizeof stored, channelIni);
    bool store = false;
    const std::string chosen = ResolveMachineId(adapterCount, addresses, stored, store);
    if (store) {
        // A failed write is only logged, and the chosen id is still handed out.
        if (!channelIni || !*channelIni ||
            !WritePrivateProfileStringA(kChannelSection, kUniqueIdKey, chosen.c_str(), channelIni))
            LogWrite("the machine id could not be stored (error %lu)", GetLastError());
    }
    CopyStringBounded(id, chosen.c_str());
}

void GetMachineId(char (&id)[kMachineIdLength + 1])
{
    uint8_t addresses[kMacAddressBytes];
    const int count = ReadMacAddresses(addresses);
    GetMachineIdFrom(count, addresses, GetChannelIniPath().c_str(), id);
}
