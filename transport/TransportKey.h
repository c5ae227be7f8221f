#pragma once
// The transport key is a setting: 32 hex digits in the file "transport.key" beside the
// program, read once when the connection is set up. No key is ever compiled in, and
// the key is never logged or shown.

#include <cstddef>
#include <cstdint>

#include "transport/WireFormat.h"

constexpr char kTransportKeyFileName[] = "transport.key";
constexpr size_t kTransportKeyHexDigits = 2 * kTransportKeyBytes;

// Exactly 32 hex digits, optionally surrounded by blanks and line ends.
bool ParseTransportKey(const char* text, size_t length, uint8_t key[kTransportKeyBytes]);
// Reads a key file; false when it is missing, too long or not a key.
bool LoadTransportKeyFile(const char* path, uint8_t key[kTransportKeyBytes]);
// Reads kTransportKeyFileName in the program's directory.
bool LoadTransportKey(uint8_t key[kTransportKeyBytes]);
