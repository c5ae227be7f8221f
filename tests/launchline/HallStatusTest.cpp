/*
 * Checks the hall status record that carries fields in fixed words. MakeHallStatusRecord fills it,
 * ReadHallStatusRecord takes it back from raw bytes, and DescribeHallStatus turns it into one line
 * of text. HallStatusKind derives the kind number from the was-playing flag alone.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "framework/HallStatus.h"

TEST(HallStatus, RecordCarriesEachFieldInItsWord)
{
    HallStatusFields fields;
    fields.window = 0x10020;
    fields.userId = 1001;
    fields.tableNumber = 12;
    fields.chair = 3;
    fields.newMajorVersion = 13;
    fields.lookerOn = 1;
    fields.wasPlaying = 1;
    fields.gameId = 7;
    fields.newMinorVersion = 2;
    fields.roomId = 5;
    const HallStatusRecord record = MakeHallStatusRecord(fields);
    // 47 words of 4 bytes make 188 bytes; ten carry fields and the other 37 must be zero.
    int32_t words[47];
    static_assert(sizeof(words) == sizeof(record));
    std::memcpy(words, &record, sizeof(words));
    const int32_t expected[10] = {0x10020, 1001, 12, 3, 13, 1, 1, 7, 2, 5};
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(words[i], expected[i]) << "word " << i;
    for (int i = 10; i < 47; ++i)
        EXPECT_EQ(words[i], 0) << "word " << i;
}

TEST(HallStatus, KindFollowsTheWasPlayingFlag)
{
    EXPECT_EQ(HallStatusKind(0), 2u);
    EXPECT_EQ(HallStatusKind(1), 5u);
    // Nonzero values other than 1 count as playing too.
    EXPECT_EQ(HallStatusKind(-1), 5u);
}

TEST(HallStatus, ReadingTakesOnlyAWholeRecord)
{
    HallStatusFields fields;
    fields.userId = 77;
    const HallStatusRecord sent = MakeHallStatusRecord(fields);
    // The spare byte keeps the attempt with one byte too many inside the buffer.
    uint8_t bytes[sizeof(sent) + 1] = {};
    std::memcpy(bytes, &sent, sizeof(sent));
    HallStatusRecord read;
    EXPECT_TRUE(ReadHallStatusRecord(bytes, sizeof(sent), read));
    EXPECT_EQ(read.userId, 77);
    EXPECT_FALSE(ReadHallStatusRecord(bytes, sizeof(sent) - 1, read));
    EXPECT_FALSE(ReadHallStatusRecord(bytes, sizeof(sent) + 1, read));
    EXPECT_FALSE(ReadHallStatusRecord(nullptr, sizeof(sent), read));
}

TEST(HallStatus, DescriptionNamesTheFieldsAndATail)
{
    HallStatusFields fields;
    fields.userId = 1001;
    fields.gameId = 7;
    fields.roomId = 5;
    HallStatusRecord record = MakeHallStatusRecord(fields);
    // Fields left unset are printed as 0 and not skipped.
    EXPECT_EQ(DescribeHallStatus(2, record),
              "status kind=2 window=0 user=1001 table=0 chair=0 newmajor=0 looker=0 wasplaying=0 game=7 newminor=0 "
              "room=5 tail=zero");
    // A single nonzero reserved entry is enough to change tail=zero to tail=set.
    record.reserved[36] = 1;
    EXPECT_NE(DescribeHallStatus(2, record).find("tail=set"), std::string::npos);
}
