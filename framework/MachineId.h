#pragma once
// The machine identifier sent with requests.

#include <cstddef>
#include <cstdint>

#include "framework/MachineIdRules.h"

// The hardware addresses of the Ethernet adapters, in list order, into 128
// bytes (zeroed first, at most 128 gathered). Returns the number of such
// adapters, -1 when the list cannot be read.
int ReadMacAddresses(uint8_t (&buffer)[kMacAddressBytes]);

// Into 32 bytes, always terminated: from the adapters, else "UniqueID" of
// the channel settings file, else a new one that is written there.
void GetMachineId(char (&id)[kMachineIdLength + 1]);
// The same with the adapters' answer and the settings file given.
void GetMachineIdFrom(int adapterCount, const uint8_t (&addresses)[kMacAddressBytes], const char* channelIni,
                      char (&id)[kMachineIdLength + 1]);
