/*
 * Lends out slices of a memory block without copying, clamping the last to what remains.
 */
#include "transport/MemoryReadStream.h"

size_t CMemoryReadStream::Next(size_t n, const uint8_t*& block)
{
    const size_t take = n < Remaining() ? n : Remaining();
    block = m_bytes + m_position;
    m_position += take;
    return take;
}
