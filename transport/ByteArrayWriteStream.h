#pragma once
// Appends the zlib loops' output to a growable byte array, refusing to grow past a limit.

#include <cstddef>
#include <cstdint>

#include "transport/ByteBuffer.h"

class CByteArrayWriteStream
{
public:
    CByteArrayWriteStream(CByteBuffer& target, size_t limit) : m_target(target), m_limit(limit) {}

    // False when memory runs out or the limit would be passed.
    bool Write(const uint8_t* bytes, size_t n);
    bool LimitReached() const { return m_limitReached; }

private:
    CByteBuffer& m_target;
    size_t m_limit;
    bool m_limitReached = false;
};
