/*
 * Keeps the bytes as the run from m_begin to m_end inside one heap block, with spare room possible
 * on both sides. Dropping from the front only advances m_begin, and prepending moves it back while
 * that room lasts. Operations that need more room at the back go through Grow, which may shift the
 * bytes or replace the block, so pointers obtained earlier do not outlive such a call.
 */
#include "transport/ByteBuffer.h"

#include <cstring>
#include <new>
#include <utility>

CByteBuffer::~CByteBuffer()
{
    delete[] m_block;
}

CByteBuffer::CByteBuffer(CByteBuffer&& other) noexcept
{
    Swap(other);
}

CByteBuffer& CByteBuffer::operator=(CByteBuffer&& other) noexcept
{
    if (this != &other) {
        // Takes the old block and frees it at the end of this scope, so other is left empty
        // instead of receiving it.
        CByteBuffer gone(std::move(*this));
        Swap(other);
    }
    return *this;
}

void CByteBuffer::Swap(CByteBuffer& other) noexcept
{
    std::swap(m_block, other.m_block);
    std::swap(m_begin, other.m_begin);
    std::swap(m_end, other.m_end);
    std::swap(m_capacity, other.m_capacity);
}

uint8_t* CByteBuffer::GetAt(size_t offset)
{
    // An offset equal to the size is allowed and gives the end position; without a block the
    // result is null even for 0.
    return offset <= GetSize() && m_begin ? m_begin + offset : nullptr;
}

const uint8_t* CByteBuffer::GetAt(size_t offset) const
{
    return offset <= GetSize() && m_begin ? m_begin + offset : nullptr;
}

// Room for needed bytes from the start of the data: the bytes move to the front of
// the block only when the back is short, and to a new block only when the block is.
bool CByteBuffer::Grow(size_t needed)
{
    // Counted from m_begin, since room in front of the data does not help an append.
    if (needed <= m_capacity - Front())
        return true;
    const size_t size = GetSize();
    if (needed <= m_capacity) {
        if (size)
            std::memmove(m_block, m_begin, size);
        m_begin = m_block;
        m_end = m_block + size;
        return true;
    }
    // Keeps the rounding below from overflowing.
    if (needed > (size_t(-1) >> 1))
        return false;
    // Rounds up to the next step: 1025 becomes (1025 + 1023) / 1024 * 1024 = 2048.
    const size_t capacity = (needed + kGrowStep - 1) / kGrowStep * kGrowStep;
    uint8_t* block = new (std::nothrow) uint8_t[capacity];
    if (!block)
        return false;
    // The old block is freed only after the copy, and a failed allocation returns before anything
    // has changed.
    if (size)
        std::memcpy(block, m_begin, size);
    delete[] m_block;
    m_block = block;
    m_begin = block;
    m_end = block + size;
    m_capacity = capacity;
    return true;
}

bool CByteBuffer::GrowBy(size_t n)
{
    const size_t size = GetSize();
    return n <= (size_t(-1) >> 1) - size && Grow(size + n);
}

bool CByteBuffer::Append(const void* bytes, size_t n)
{
    if (n == 0)
        return true;
    if (!bytes || !GrowBy(n))
        return false;
    std::memcpy(m_end, bytes, n);
    m_end += n;
    return true;
}

bool CByteBuffer::Prepend(const void* bytes, size_t n)
{
    if (n == 0)
        return true;
    if (!bytes)
        return false;
    if (Front() >= n) {
        m_begin -= n;
        std::memcpy(m_begin, bytes, n);
        return true;
    }
    if (!GrowBy(n))
        return false;
    // GrowBy may have moved the data, so m_begin is read again here. It made room for size + n
    // bytes from m_begin, hence also from the block's start; the ranges can overlap, which calls
    // for memmove.
    const size_t size = GetSize();
    if (size)
        std::memmove(m_block + n, m_begin, size);
    std::memcpy(m_block, bytes, n);
    m_begin = m_block;
    m_end = m_block + n + size;
    return true;
}

uint8_t* CByteBuffer::ExtendUnset(size_t n)
{
    // With no block and n of 0 nothing is allocated, so the result is null without memory having
    // run out.
    if (!GrowBy(n) || !m_begin)
        return nullptr;
    uint8_t* start = m_end;
    m_end += n;
    return start;
}

uint8_t* CByteBuffer::Extend(size_t n)
{
    uint8_t* start = ExtendUnset(n);
    if (start && n)
        std::memset(start, 0, n);
    return start;
}

void CByteBuffer::Truncate(size_t n)
{
    if (n < GetSize())
        m_end = m_begin + n;
}

size_t CByteBuffer::Read(void* destination, size_t n)
{
    if (n > m_capacity || !destination)
        return 0;
    const size_t taken = n < GetSize() ? n : GetSize();
    if (taken)
        std::memcpy(destination, m_begin, taken);
    return Discard(taken);
}

size_t CByteBuffer::Discard(size_t n)
{
    if (n > m_capacity)
        return 0;
    const size_t size = GetSize();
    const size_t dropped = n < size ? n : size;
    if (dropped == 0)
        return 0;
    m_begin += dropped;
    // Without this reset the front room would stay lost to appends until Grow moved the bytes.
    if (m_begin == m_end)
        m_begin = m_end = m_block;   // empty: the whole block is room again
    return dropped;
}

bool CByteBuffer::Clear()
{
    m_begin = m_end = m_block;
    return Grow(kGrowStep);
}

bool CByteBuffer::ClearWithFront(size_t front, size_t n)
{
    m_begin = m_end = m_block;
    // Limiting each part to a quarter of the range keeps front + n from wrapping. The pointers
    // were reset first, so Grow measures from the block's start and has no bytes to copy.
    if (front > (size_t(-1) >> 2) || n > (size_t(-1) >> 2) || !Grow(front + n < kGrowStep ? kGrowStep : front + n))
        return false;
    m_begin = m_end = m_block + front;
    return true;
}

uint8_t* CByteBuffer::ReleaseBlock()
{
    // The caller has to delete[] the result, which works only with the address new[] returned;
    // bytes that start further in are therefore not handed over.
    if (!m_block || m_begin != m_block)
        return nullptr;
    uint8_t* block = m_block;
    m_block = m_begin = m_end = nullptr;
    m_capacity = 0;
    return block;
}

bool CByteBuffer::Reserve(size_t n)
{
    return Grow(n);
}

bool CByteBuffer::Refit(size_t n)
{
    return Grow(n);
}
