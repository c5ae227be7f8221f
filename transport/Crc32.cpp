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

// Sixteen-way slicing tables derived from the base table: the frame CRC runs over every
// byte sent and received, and a byte-at-a-time loop is several times slower.
struct SliceTables
{
    uint32_t t[16][256];

    SliceTables()
    {
        BuildCrcTable(t[0]);
        for (int k = 1; k < 16; ++k)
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
    const auto& s = Slices().t;
    while (n >= 16) {
        const uint32_t a = Load32(p) ^ running;
        const uint32_t b = Load32(p + 4);
        const uint32_t c = Load32(p + 8);
        const uint32_t d = Load32(p + 12);
        running = s[15][a & 0xFF] ^ s[14][(a >> 8) & 0xFF] ^ s[13][(a >> 16) & 0xFF] ^ s[12][a >> 24] ^
                  s[11][b & 0xFF] ^ s[10][(b >> 8) & 0xFF] ^ s[9][(b >> 16) & 0xFF] ^ s[8][b >> 24] ^
                  s[7][c & 0xFF] ^ s[6][(c >> 8) & 0xFF] ^ s[5][(c >> 16) & 0xFF] ^ s[4][c >> 24] ^
                  s[3][d & 0xFF] ^ s[2][(d >> 8) & 0xFF] ^ s[1][(d >> 16) & 0xFF] ^ s[0][d >> 24];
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
