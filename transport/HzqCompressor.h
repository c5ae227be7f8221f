#pragma once
// The compression stage's worker: zlib deflate (0x400 | 0x1) and inflate (0x400 | 0x2).

#include <cstddef>
#include <cstdint>

#include "transport/ByteBuffer.h"
#include "transport/Compression.h"

class CHzqCompressor
{
public:
    virtual ~CHzqCompressor() = default;

    // Replaces output by the deflated or inflated input; limit caps the inflated size.
    // Flags without 0x400, or with neither or both direction bits, fail.
    InflateResult Process(const uint8_t* input, size_t length, CByteBuffer& output, size_t limit, int32_t flags);
};
