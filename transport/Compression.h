#pragma once
// The zlib loops of the compression stage. Deflate ends at its last sync-flush point,
// without Z_FINISH, so the stream carries no end marker and no checksum trailer.

#include <cstddef>
#include <cstdint>

#include "transport/ByteBuffer.h"

constexpr size_t kDeflateInputBlock = 32768;
constexpr size_t kDeflateOutputBlock = 4096;
constexpr size_t kInflateInputBlock = 4096;
constexpr size_t kInflateOutputBlock = 32768;

enum class InflateResult
{
    Ok,
    Failed,     // not a zlib stream, corrupt data, or nothing came out
    TooLarge,   // the output would pass the limit
};

// Replaces output by the deflated input; false when zlib fails or nothing came out.
bool CompressBuffer(const uint8_t* input, size_t length, CByteBuffer& output);
// Replaces output by the inflated input, at most limit bytes.
InflateResult DecompressBuffer(const uint8_t* input, size_t length, CByteBuffer& output, size_t limit);
