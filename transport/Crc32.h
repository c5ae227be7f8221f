#pragma once
// The standard CRC-32 of IEEE 802.3 and zlib (reflected polynomial 0x04C11DB7, initial
// value all ones, final complement), as the frames carry it.

#include <cstddef>
#include <cstdint>

constexpr uint32_t kCrc32Polynomial = 0x04C11DB7;

// Fills the 256-entry table of the reflected polynomial.
void BuildCrcTable(uint32_t table[256]);
// The low n bits of value in reverse order.
uint32_t ReflectBits(uint32_t value, int n);
// Runs the register over n bytes; start with 0xFFFFFFFF and complement at the end.
// table is one that BuildCrcTable filled.
uint32_t CrcUpdate(const uint32_t table[256], const void* bytes, size_t n, uint32_t running);
// The CRC-32 of n bytes; 0 for a null or empty input.
uint32_t ComputeCrc32(const uint32_t table[256], const void* bytes, size_t n);

// The process-wide table, built once on first use.
const uint32_t* Crc32Table();
inline uint32_t ComputeCrc32(const void* bytes, size_t n)
{
    return ComputeCrc32(Crc32Table(), bytes, n);
}
