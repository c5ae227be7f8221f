#include "transport/Crc32.h"

#include <cstring>

uint32_t ReflectBits(uint32_t value, int n)
{
    uint32_t result = 0;
    for (int i = 0; i < n && i < 32; ++i) {
        result = (result << 1) | (value & 1);
        value >>= 1;
    }
    return result;
}

void BuildCrcTable(uint32_t table[256])
{
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t value = ReflectBits(i, 8) << 24;
        for (int bit = 0; bit < 8; ++bit)
            value = (value & 0x80000000u) ? (value << 1) ^ kCrc32Polynomial : value << 1;
        table[i] = ReflectBits(value, 32);
    }
}

namespace {

// Thirty-two-way slicing tables derived from the base table: the frame CRC runs over
// every byte sent and received, and a byte-at-a-time loop is several times slower.
constexpr int kSlices = 32;

struct SliceTables
{
    uint32_t t[kSlices][256];

    SliceTables()
    {
        BuildCrcTable(t[0]);
        for (int k = 1; k < kSlices; ++k)
            for (int i = 0; i < 256; ++i)
                t[k][i] = (t[k - 1][i] >> 8) ^ t[0][t[k - 1][i] & 0xFF];
    }
};

const SliceTables& Slices()
{
    static const SliceTables tables;
    return tables;
}

inline uint32_t Load32(const uint8_t* p)
{
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

// The four lookups of a word whose last byte lies k bytes before the end of its block.
inline uint32_t Word(const uint32_t (*s)[256], int k, uint32_t w)
{
    return s[k + 3][w & 0xFF] ^ s[k + 2][(w >> 8) & 0xFF] ^ s[k + 1][(w >> 16) & 0xFF] ^ s[k][w >> 24];
}

}  // namespace

const uint32_t* Crc32Table()
{
    return Slices().t[0];
}

uint32_t CrcUpdate(const uint32_t table[256], const void* bytes, size_t n, uint32_t running)
{
    if (!table || !bytes)
        return running;
    const uint8_t* p = static_cast<const uint8_t*>(bytes);
    // Every table BuildCrcTable makes is the standard one, so the slicing tables apply.
    // The lookups of a block are combined as a balanced tree: only the first word
    // depends on the running value.
    const uint32_t(*s)[256] = Slices().t;
    while (n >= 32) {
        const uint32_t a = Load32(p) ^ running;
        const uint32_t b = Load32(p + 4);
        const uint32_t c = Load32(p + 8);
        const uint32_t d = Load32(p + 12);
        const uint32_t e = Load32(p + 16);
        const uint32_t f = Load32(p + 20);
        const uint32_t g = Load32(p + 24);
        const uint32_t h = Load32(p + 28);
        running = ((Word(s, 28, a) ^ Word(s, 24, b)) ^ (Word(s, 20, c) ^ Word(s, 16, d))) ^
                  ((Word(s, 12, e) ^ Word(s, 8, f)) ^ (Word(s, 4, g) ^ Word(s, 0, h)));
        p += 32;
        n -= 32;
    }
    if (n >= 16) {
        const uint32_t a = Load32(p) ^ running;
        running = (Word(s, 12, a) ^ Word(s, 8, Load32(p + 4))) ^
                  (Word(s, 4, Load32(p + 8)) ^ Word(s, 0, Load32(p + 12)));
        p += 16;
        n -= 16;
    }
    while (n--)
        running = (running >> 8) ^ table[(running ^ *p++) & 0xFF];
    return running;
}

uint32_t ComputeCrc32(const uint32_t table[256], const void* bytes, size_t n)
{
    if (!bytes || n == 0)
        return 0;
    return ~CrcUpdate(table, bytes, n, 0xFFFFFFFFu);
}
