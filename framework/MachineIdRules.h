#pragma once
// How the machine identifier sent with requests is chosen: the adapters'
// hardware addresses, else the stored identifier, else a new random one.

#include <cstddef>
#include <cstdint>
#include <string>

constexpr size_t kMacAddressBytes = 128;
constexpr size_t kMachineIdLength = 31;
constexpr const char kChannelSection[] = "SYSTEM";
constexpr const char kUniqueIdKey[] = "UniqueID";

// The first 31 lower-case hex digits of the 128 address bytes.
std::string MachineIdFromAddresses(const uint8_t (&addresses)[kMacAddressBytes]);

// A stored identifier is used when it is 1 to 31 hex digits after trimming;
// anything else in the file is replaced by a new one.
bool IsUsableStoredId(const std::string& id);

// adapterCount as ReadMacAddresses gives it (-1 when the list could not be
// read). store is set when the identifier was made here and must be written
// as the stored one.
std::string ResolveMachineId(int adapterCount, const uint8_t (&addresses)[kMacAddressBytes], std::string storedId,
                             bool& store);
