/*
 * Chooses the machine identifier by falling from one source to the next, and tells the caller
 * through store whether the result has to be saved.
 */
#include "framework/MachineIdRules.h"

#include "framework/FrameworkText.h"
#include "transport/Utilities.h"

std::string MachineIdFromAddresses(const uint8_t (&addresses)[kMacAddressBytes])
{
    std::string hex;
    BytesToHex(addresses, kMacAddressBytes, hex);
    // The 128 bytes make 256 digits, so the cut keeps 15 whole bytes and one digit of the 16th.
    hex.resize(kMachineIdLength);
    return hex;
}

bool IsUsableStoredId(const std::string& id)
{
    if (id.empty() || id.size() > kMachineIdLength)
        return false;
    for (char c : id) {
        const bool hex = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
        if (!hex)
            return false;
    }
    return true;
}

std::string ResolveMachineId(int adapterCount, const uint8_t (&addresses)[kMacAddressBytes], std::string storedId,
                             bool& store)
{
    store = false;
    // A count of 0 and the -1 of a failed read both fall through to the stored identifier.
    if (adapterCount > 0)
        return MachineIdFromAddresses(addresses);
    TrimSpaces(storedId);
    if (IsUsableStoredId(storedId))
        return storedId;
    char id[kMachineIdLength + 1] = {};
    MakeUniqueId(id, sizeof id);
    store = true;
    return id;
}
