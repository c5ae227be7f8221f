#pragma once
// A growable byte buffer with a front and a back: received streams, reassembly and the
// stages all work on it. The capacity is a multiple of 1024 and never shrinks.
// Bytes dropped from the front leave room there, so that dropping a prefix and
// putting one back (the stages) do not move the rest.

#include <cstddef>
#include <cstdint>

class CByteBuffer
{
public:
    static constexpr size_t kGrowStep = 1024;

    CByteBuffer() = default;
    virtual ~CByteBuffer();
    CByteBuffer(const CByteBuffer&) = delete;
    CByteBuffer& operator=(const CByteBuffer&) = delete;
    CByteBuffer(CByteBuffer&& other) noexcept;
    CByteBuffer& operator=(CByteBuffer&& other) noexcept;

    size_t GetSize() const { return size_t(m_end - m_begin); }
    size_t GetCapacity() const { return m_capacity; }
    // Pointer to the byte at offset; null when offset is beyond the size.
    uint8_t* GetAt(size_t offset);
    const uint8_t* GetAt(size_t offset) const;

    // Both fail (and leave the buffer as it was) only when memory runs out.
    bool Append(const void* bytes, size_t n);
    bool Prepend(const void* bytes, size_t n);
    // Copies at most n bytes to destination and drops them from the front; 0 when n
    // exceeds the capacity.
    size_t Read(void* destination, size_t n);
    // Drops at most n bytes from the front; 0 when n exceeds the capacity.
    size_t Discard(size_t n);
    // Size 0; the capacity is at least 1024 afterwards (false when that cannot be had).
    bool Clear();
    // Size 0 with room for front bytes to be prepended and n to be appended without
    // moving or growing (false when memory runs out).
    bool ClearWithFront(size_t front, size_t n);
    // Grow the capacity to the multiple of 1024 that holds n, when it is smaller.
    bool Reserve(size_t n);
    bool Refit(size_t n);

    // Adds n zero bytes at the back and returns where they start (null when memory runs
    // out), so that a routine can write its output in place.
    uint8_t* Extend(size_t n);
    // The same without the zeros, for a caller that writes every one of the n bytes.
    uint8_t* ExtendUnset(size_t n);
    // Keeps the first n bytes (nothing happens when n is not below the size).
    void Truncate(size_t n);

    // Hands over the allocation (a new[] block) when the bytes start at its beginning,
    // leaving the buffer empty; null otherwise or when there is none.
    uint8_t* ReleaseBlock();

    void Swap(CByteBuffer& other) noexcept;

private:
    size_t Front() const { return size_t(m_begin - m_block); }
    bool Grow(size_t needed);
    // Room for n more bytes, refused when the size would pass half the address space.
    bool GrowBy(size_t n);

    uint8_t* m_block = nullptr;
    uint8_t* m_begin = nullptr;
    uint8_t* m_end = nullptr;
    size_t m_capacity = 0;
};
