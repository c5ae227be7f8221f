/*
 * Checks the 240-byte record that FillStartInfo writes for one recipient at the start of a hand,
 * both by byte offset and through the StartInfoRecord struct. The tests set members of the
 * fixture's logic object r directly, let StartInfo produce the bytes for a chair, and compare
 * 32-bit words at fixed offsets. Expected hands come from the fixture's deal, not from r, so a
 * wrong hand in r cannot confirm itself. The refusal cases call FillStartInfo themselves, because
 * they need its result and a buffer of a chosen size.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/records/RecordsTestSupport.h"

namespace recordstest {
namespace {

class StartInfoTest : public RecordsTest {
protected:
    // A hand as it starts: round 3, the banker on chair 2 dealing from chair 1.
    void SetUpHand()
    {
        r.m_roundNumber = 3;
        r.m_leastRank = 6;
        r.m_silverBase = 700;
        r.m_scoreBase = 12;
        r.m_banker = 2;
        r.SetCurrentChair(2);
        r.m_firstChair = 1;
        r.m_dealBanker = 2;
        r.m_trumpSuit = 3;
        r.m_level = 9;
        r.m_thinkSeconds = 25;
        const int levels[4] = {9, 4, 9, 4};
        for (int c = 0; c < 4; ++c) r.m_chairLevels[c] = levels[c];
    }
};

TEST_F(StartInfoTest, SizesAlongTheChain)
{
    EXPECT_EQ(r.GetStartInfoSize(), 240);
    // The qualified call goes past the override: the base level contributes 0 bytes, so all 240
    // belong to the levels above it.
    EXPECT_EQ(r.CTableLogic::GetStartInfoSize(), 0);
    EXPECT_EQ(sizeof(StartInfoRecord), 240u);
}

TEST_F(StartInfoTest, EveryFieldAtItsOffset)
{
    SetUpHand();
    const RecordBytes info = StartInfo(0);
    struct Field {
        size_t offset;
        int32_t value;
        const char* what;
    };
    // Offsets are in bytes. The gap between 64 and 224 is the hand, 68 + 39 * 4 = 224, which has
    // its own test. The exchange, trump-call, bury and clock values are not set by SetUpHand; they
    // come from the state the fixture starts with.
    const Field fields[] = {
        {0, 3, "round"},           {4, 6, "least rank"},     {8, 700, "silver base"},
        {12, 12, "score base"},    {16, 2, "banker"},        {20, 2, "current chair"},
        {24, 1, "first chair"},    {28, 2, "deal banker"},   {32, 3, "trump suit"},
        {36, 9, "level"},          {40, 20, "exchange s"},   {44, 25, "think s"},
        {48, 5, "trump-call s"},   {52, 50, "bury s"},       {56, 4, "clock A"},
        {60, 2, "clock B"},        {64, 0, "flag 0x4000"},   {224, 9, "level 0"},
        {228, 4, "level 1"},       {232, 9, "level 2"},      {236, 4, "level 3"},
    };
    for (const Field& f : fields) EXPECT_EQ(info.Word(f.offset), f.value) << f.what << " at " << f.offset;
}

// Each chair's 25 dealt cards are expected first and -1 after them. The fixture's bottom holds the
// codes 100 to 107, so a code of 100 or more in the second loop would be a bottom card showing up
// in a hand; the -1 entries pass that check too.
TEST_F(StartInfoTest, TheRecipientSeesItsOwnHandOnly)
{
    SetUpHand();
    for (int chair = 0; chair < 4; ++chair) {
        const RecordBytes info = StartInfo(chair);
        // 33 entries at 68, the 6 spare ones at 200 stay -1 as well.
        EXPECT_EQ(info.Words(68, 39), ListOf(DealtHand(deal, chair), 39)) << chair;
    }
    // The banker's bottom cards are nobody's hand yet.
    for (int chair = 0; chair < 4; ++chair)
        for (int32_t code : StartInfo(chair).Words(68, 39)) EXPECT_LT(code, 100);
}

TEST_F(StartInfoTest, ALookerOnOrAChairThatIsNoneSeesNoCards)
{
    SetUpHand();
    struct Case {
        int chair, omitHand;
        const char* what;
    };
    // The first row has a valid chair with omitHand set, the others an invalid chair with omitHand
    // 0, so either condition alone has to blank the hand.
    const Case cases[] = {
        {1, 1, "looker-on of chair 1 without sight of the hand"},
        {-1, 0, "no chair"},
        {4, 0, "past the chairs"},
        {1000, 0, "far past the chairs"},
    };
    const std::vector<int32_t> none(39, -1);
    for (const Case& c : cases) {
        const RecordBytes info = StartInfo(c.chair, c.omitHand);
        EXPECT_EQ(info.Words(68, 39), none) << c.what;
        // The rest of the record is the same for every recipient.
        EXPECT_EQ(info.Word(16), 2) << c.what;
        EXPECT_EQ(info.Words(224, 4), (std::vector<int32_t>{9, 4, 9, 4})) << c.what;
    }
}

TEST_F(StartInfoTest, ExchangeSecondsAreReadAtEveryFill)
{
    EXPECT_EQ(StartInfo(0).Word(40), 20);
    // No reload call stands between the write and the next fill, so a value kept from the first
    // fill would still read 20 here and fail.
    m_settings.Write("[Exchange_Wait]\r\nExchangeTime=35\r\n");
    EXPECT_EQ(StartInfo(0).Word(40), 35);
    m_settings.Write("[Exchange_Wait]\r\nExchangeTime=12\r\n");
    EXPECT_EQ(StartInfo(0).Word(40), 12);
}

TEST_F(StartInfoTest, ForcedQuitIndicatorFollowsAnyChairsFlag)
{
    EXPECT_EQ(StartInfo(0).Word(64), 0);
    // The word is a plain 0 or 1, not the flag itself: 0x4002 on one chair gives 1.
    r.m_chairFlags[3] = 0x4000 | 0x2;
    EXPECT_EQ(StartInfo(0).Word(64), 1);
    // A flag word beyond the table's chairs is no player's.
    r.m_chairFlags[3] = 0;
    r.m_chairFlags[5] = 0x4000;
    EXPECT_EQ(StartInfo(0).Word(64), 0);
}

TEST_F(StartInfoTest, BufferIsClearedAndAShortOneRefused)
{
    SetUpHand();
    // A larger buffer: the record, then zeros.
    RecordBytes big(300);
    // The size passed is 300, so bytes 240 to 299 have to be cleared too, not just the record's
    // own length.
    ASSERT_EQ(r.FillStartInfo(big.Data(), big.Size(), 0, 0), 1);
    EXPECT_EQ(big.Word(16), 2);
    EXPECT_TRUE(big.AllZero(240, 300));

    // One byte short: the fill answers 0 but still clears the 239 bytes, so a caller finds zeros
    // there and no part of a record.
    RecordBytes shortBuffer(239);
    EXPECT_EQ(r.FillStartInfo(shortBuffer.Data(), shortBuffer.Size(), 0, 0), 0);
    EXPECT_TRUE(shortBuffer.AllZero(0, 239));
    EXPECT_EQ(r.FillStartInfo(nullptr, 240, 0, 0), 0);
    // RecordBytes starts out filled with 0xA5. Reading 0xA5A5A5A5 afterwards shows that a size of
    // 0 or below leads to no write at all, not even the clearing.
    RecordBytes untouched(240);
    EXPECT_EQ(r.FillStartInfo(untouched.Data(), 0, 0, 0), 0);
    EXPECT_EQ(r.FillStartInfo(untouched.Data(), -5, 0, 0), 0);
    EXPECT_EQ(untouched.Word(0), static_cast<int32_t>(0xA5A5A5A5));
}

TEST_F(StartInfoTest, ReadBackFieldByField)
{
    SetUpHand();
    const RecordBytes bytes = StartInfo(3);
    StartInfoRecord info;
    // An ASSERT, so that the test stops before comparing fields that were not read in.
    ASSERT_TRUE(ReadRecord(bytes.Data(), static_cast<size_t>(bytes.Size()), &info));
    EXPECT_EQ(info.roundNumber, 3);
    EXPECT_EQ(info.banker, 2);
    EXPECT_EQ(info.currentChair, 2);
    EXPECT_EQ(info.firstChair, 1);
    EXPECT_EQ(info.trumpSuit, 3);
    EXPECT_EQ(info.level, 9);
    EXPECT_EQ(info.exchangeSeconds, 20);
    EXPECT_EQ(info.burySeconds, 50);
    EXPECT_EQ(info.tableClockA, 4);
    EXPECT_EQ(std::vector<int32_t>(info.hand, info.hand + 39), ListOf(DealtHand(deal, 3), 39));
    EXPECT_EQ(info.levels[2], 9);
}

}  // namespace
}  // namespace recordstest
