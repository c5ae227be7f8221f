/*
 * Checks two ways to read a record from raw bytes: ViewRecord gives a pointer into the buffer or
 * null, while ReadRecord copies into the caller's record and says whether it did. It also covers
 * the range helpers for cards and chairs and the base class fillers.
 */
#include <vector>

#include <gtest/gtest.h>

#include "tests/records/RecordsTestSupport.h"

namespace recordstest {
namespace {

// How a receiver looks at a buffer: in place when it is long enough and
// aligned, copied out when it is long enough; never past its end.
TEST(RecordViewTest, SizeIsCheckedBeforeTheRecordIsSeen)
{
    // The buffer is longer than the largest record asked for, so each refusal comes from the size
    // passed in. Offset 16 is the banker, stored low byte first.
    alignas(8) unsigned char bytes[2800] = {};
    std::memcpy(bytes + 16, "\x02\x00\x00\x00", 4);

    EXPECT_NE(ViewRecord<StartInfoRecord>(bytes, 240), nullptr);
    EXPECT_NE(ViewRecord<StartInfoRecord>(bytes, sizeof bytes), nullptr);
    EXPECT_EQ(ViewRecord<StartInfoRecord>(bytes, 239), nullptr);
    EXPECT_EQ(ViewRecord<StartInfoRecord>(bytes, 0), nullptr);
    EXPECT_EQ(ViewRecord<StartInfoRecord>(nullptr, 240), nullptr);
    EXPECT_EQ(ViewRecord<TableInfoRecord>(bytes, 2763), nullptr);
    EXPECT_EQ(ViewRecord<RoundResultRecord>(bytes, 1415), nullptr);
    ASSERT_NE(ViewRecord<StartInfoRecord>(bytes, 240), nullptr);
    EXPECT_EQ(ViewRecord<StartInfoRecord>(bytes, 240)->banker, 2);

    StartInfoRecord info{};
    info.banker = -5;
    EXPECT_FALSE(ReadRecord(bytes, 239, &info));
    EXPECT_EQ(info.banker, -5) << "a refused read leaves the record as it was";
    EXPECT_FALSE(ReadRecord(nullptr, 240, &info));
    EXPECT_FALSE(ReadRecord<StartInfoRecord>(bytes, 240, nullptr));
    EXPECT_TRUE(ReadRecord(bytes, 240, &info));
    EXPECT_EQ(info.banker, 2);
}

TEST(RecordViewTest, UnalignedBufferIsCopiedNotViewed)
{
    // One byte past an aligned start is an odd address, which cannot be viewed as a record with
    // 4-byte fields.
    alignas(8) unsigned char bytes[1 + 240] = {};
    std::memcpy(bytes + 1 + 16, "\x03\x00\x00\x00", 4);
    EXPECT_EQ(ViewRecord<StartInfoRecord>(bytes + 1, 240), nullptr);
    StartInfoRecord info{};
    ASSERT_TRUE(ReadRecord(bytes + 1, 240, &info));
    EXPECT_EQ(info.banker, 3);
}

TEST(RecordViewTest, FillerHelpersKeepCodesAndChairsInRange)
{
    EXPECT_EQ(RecordCard(0), 0);
    EXPECT_EQ(RecordCard(107), 107);
    // Codes run from 0 to 107; anything outside becomes -1, the empty entry.
    EXPECT_EQ(RecordCard(108), -1);
    EXPECT_EQ(RecordCard(251), -1);
    EXPECT_EQ(RecordCard(-1), -1);
    EXPECT_EQ(RecordChair(3, 4), 3);
    // The second argument is the number of chairs, so chair 4 of 4 is the first one out of range.
    EXPECT_EQ(RecordChair(4, 4), -1);
    EXPECT_EQ(RecordChair(-2, 4), -1);
}

using RecordChainTest = RecordsTest;

// The table's own forms of the two game records only clear the buffer.
TEST_F(RecordChainTest, BaseFormsOnlyClear)
{
    RecordBytes bytes(64);
    // The qualified name bypasses the override. The base form returns 0, unlike the game's own
    // filler, which returns 1.
    EXPECT_EQ(r.CTableLogic::FillTableInfo(bytes.Data(), bytes.Size(), 0, 0), 0);
    EXPECT_TRUE(bytes.AllZero(0, 64));
    RecordBytes more(64);
    EXPECT_EQ(r.CTableLogic::FillStartInfo(more.Data(), more.Size(), 0, 0), 0);
    EXPECT_TRUE(more.AllZero(0, 64));
}

}  // namespace
}  // namespace recordstest
