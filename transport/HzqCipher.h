#pragma once
// The cipher stage's worker: AES in ECB mode, one key schedule per call.

#include <cstddef>
#include <cstdint>

class CHzqCipher
{
public:
    virtual ~CHzqCipher() = default;

    // Flags must hold 0x100 and one direction: 0x1 enciphers, 0x2 deciphers. The output
    // length is always length - length % 16 + 16; with a null output only the length is
    // reported. Enciphering pads the last block with zeros. Deciphering writes the whole
    // blocks of the input and zero-fills the rest of the output; the caller keeps the
    // length it knows.
    bool Process(const uint8_t* key, int32_t keyBits, const uint8_t* input, size_t length, uint8_t* output,
                 size_t& outputLength, int32_t flags);
};
