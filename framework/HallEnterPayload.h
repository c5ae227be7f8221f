#pragma once
// The hall enciphers its records in whole 16-byte blocks, so the enter data
// arrives with up to 15 zero bytes behind it. Its own length follows from the
// counts in its room and table blocks.

#include <cstddef>

// The enter data's length inside a payload of size bytes: the length its
// counts give when that lies within the payload's last block; otherwise size,
// which the enter data's own checks then refuse.
size_t EnterDataPayloadLength(const void* payload, size_t size);
