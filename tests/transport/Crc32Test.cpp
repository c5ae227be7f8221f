/*
 * Compares the CRC-32 code with published values and with zlib, both in one call and as a running
 * value carried over several calls. The one-call form handles the starting value and the final
 * complement itself, while CrcUpdate leaves both to its caller.
 */
#include <gtest/gtest.h>

#include <zlib.h>

#include "transport/Crc32.h"
#include "TransportTestSupport.h"

TEST(Crc32, PublishedCheckValue)
{
    EXPECT_EQ(ComputeCrc32("123456789", 9), 0xCBF43926u);
    uint32_t table[256];
    BuildCrcTable(table);
    EXPECT_EQ(ComputeCrc32(table, "123456789", 9), 0xCBF43926u);
    EXPECT_EQ(table[1], 0x77073096u);
    EXPECT_EQ(table[255], 0x2D02EF8Du);
}

TEST(Crc32, NullAndEmptyGiveZero)
{
    // A null pointer gives 0 whatever the length says, so the pointer is checked before the 5
    // bytes are read.
    EXPECT_EQ(ComputeCrc32(nullptr, 5), 0u);
    EXPECT_EQ(ComputeCrc32("x", 0), 0u);
}

TEST(Crc32, AgreesWithZlibAtEveryLengthAndAlignment)
{
    const Bytes data = PatternBytes(300, 7);
    // Eight starting offsets cover the alignments within an 8-byte word, and lengths in steps of
    // 13 leave varying tails.
    for (size_t start = 0; start < 8; ++start)
        for (size_t n = 0; n + start <= data.size(); n += 13) {
            const uint32_t expected = n ? uint32_t(crc32(0, data.data() + start, uInt(n))) : 0;
            ASSERT_EQ(ComputeCrc32(data.data() + start, n), expected) << start << " " << n;
        }
}

TEST(Crc32, RunningValueSpansSeveralCalls)
{
    const Bytes data = PatternBytes(1000, 3);
    const uint32_t* table = Crc32Table();
    // The running value starts as all ones, is passed on uncomplemented, and is inverted once at
    // the end. The parts are 17 + 500 + 483 = 1000 bytes.
    uint32_t running = 0xFFFFFFFFu;
    running = CrcUpdate(table, data.data(), 17, running);
    running = CrcUpdate(table, data.data() + 17, 500, running);
    running = CrcUpdate(table, data.data() + 517, 483, running);
    EXPECT_EQ(~running, ComputeCrc32(data.data(), data.size()));
}

TEST(Crc32, ReflectBits)
{
    EXPECT_EQ(ReflectBits(0x1, 8), 0x80u);
    EXPECT_EQ(ReflectBits(0x04C11DB7, 32), 0xEDB88320u);
    // Only the lowest 4 bits are reflected, and in 0xF0 those are zero.
    EXPECT_EQ(ReflectBits(0xF0, 4), 0x0u);
}
