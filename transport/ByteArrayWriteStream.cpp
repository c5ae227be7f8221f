/*
 * Appends to the target unless its total size, earlier bytes included, would pass the limit.
 */
#include "transport/ByteArrayWriteStream.h"

bool CByteArrayWriteStream::Write(const uint8_t* bytes, size_t n)
{
    // Testing n first keeps m_limit - n from wrapping.
    if (n > m_limit || m_target.GetSize() > m_limit - n) {
        m_limitReached = true;
        return false;
    }
    return m_target.Append(bytes, n);
}
