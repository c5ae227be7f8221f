#pragma once
// Reads a memory block front to back in the block sizes the zlib loops ask for.

#include <cstddef>
#include <cstdint>

class CMemoryReadStream
{
public:
    CMemoryReadStream(const uint8_t* bytes, size_t length) : m_bytes(bytes), m_length(bytes ? length : 0) {}

    // Points block at up to n unread bytes and returns how many; 0 at the end.
    size_t Next(size_t n, const uint8_t*& block);
    size_t Remaining() const { return m_length - m_position; }

private:
    const uint8_t* m_bytes;
    size_t m_length;
    size_t m_position = 0;
};
