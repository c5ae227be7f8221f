/*
 * Checks the text of a round's result and the banker and level of the next hand, both drawn from a
 * RoundResultRecord. ComposeRoundSummary takes the numbers from the record and the names from a
 * RoundSummaryContext. It also writes to the record: levels out of range are clamped in place, and
 * NextHandOf then reads the same next hand from it. For this reason the cases are kept as plain
 * data and turned into a fresh record before composing.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

#include "game/CGameState.h"
#include "game/RoundSummary.h"

namespace {

struct SummaryCase {
    const char* name;
    int banker;
    int leastRank;
    // Chooses the winning pair: 1 names the banker and the chair two further on, 0 the other two,
    // starting with the chair after the banker. Banker 1 with 0 here gives chairs 2 and 0, so 丙和甲.
    int32_t bankerSideKeeps;
    // The case with 0xF0 and a win of the banker's side prints none of the flag lines.
    int32_t flags;
    int32_t aceArrivals;
    int32_t defendersPoints;
    int32_t bonusLevels;
    // Indexed by chair, while the totals are printed in the order 丙, 乙, 甲, 丁, which is plateNames
    // from its last entry to its first.
    std::array<int32_t, 4> scoreChange;
    // A level is one below the card it names: 3 prints as ４ and 13 as Ａ. The level printed is that
    // of the next banker's chair.
    std::array<int32_t, 4> levels;
    // A number that is no chair, such as 9, leaves the present banker in place.
    int32_t nextBanker;
    const char* text;
};

// Chairs 0..3 are 甲乙丙丁; the local chair is 2, so the seat plates from the
// left show 丁, 甲, 乙 and 丙 (the local user at the bottom).
const SummaryCase kCases[] = {
    {"banker side keeps with no defender points", 0, 0, 1, 0, 0, 0, 0, {10, -10, 10, -10}, {3, 1, 3, 1}, 2,
     "闲家总得分：0\t光头\r\n\r\n"
     "甲和丙获胜\r\n\r\n"
     "下一局：\r\n庄：丙\r\n打：４\r\n\r\n"
     "总输赢积分：\r\n丙：10分\r\n乙：-10分\r\n甲：10分\r\n丁：-10分\r\n"},
    {"defenders win with bonus levels and the flag lines", 0, 0, 0, 0x10 | 0x80, 0, 85, 2, {-20, 20, -20, 20},
     {0, 5, 0, 5}, 1,
     "奖励级数 2\r\n闲家总得分：85\r\n\r\n"
     "乙和丁获胜\r\nJ到底\r\n轱辘坡\r\n\r\n"
     "下一局：\r\n庄：乙\r\n打：６\r\n\r\n"
     "总输赢积分：\r\n丙：-20分\r\n乙：20分\r\n甲：-20分\r\n丁：20分\r\n"},
    {"flag lines only for a defenders' win; the ace reward of 20", 0, 3, 1, 0xF0, 1, 40, 0, {30, -30, 30, -30},
     {13, 1, 13, 1}, 0,
     "闲家总得分：40\r\n\r\n"
     "甲和丙首先打过K获胜\r\n奖励20分\r\n\r\n"
     "下一局：\r\n庄：甲\r\n打：Ａ\r\n\r\n"
     "总输赢积分：\r\n丙：30分\r\n乙：-30分\r\n甲：30分\r\n丁：-30分\r\n"},
    {"least rank set and no local change: no totals, the reward of 5", 1, 3, 0, 0x20 | 0x40, 1, 120, 0,
     {0, 0, 0, 5}, {2, 2, 2, 2}, 2,
     "闲家总得分：120\r\n\r\n"
     "丙和甲首先打过K获胜\r\n奖励5分\r\nQ半截\r\nK三级\r\n\r\n"
     "下一局：\r\n庄：丙\r\n打：３\r\n\r\n"},
    {"levels out of range, no next banker, negative least rank", 3, -1, 1, 0, 5, 10, 0, {1, 2, 3, 4},
     {0, -4, 40, 0}, 9,
     "闲家总得分：10\r\n\r\n"
     "丁和乙获胜\r\n\r\n"
     "下一局：\r\n庄：丁\r\n打：２\r\n\r\n"},
};

RoundSummaryContext Context(int banker, int leastRank)
{
    RoundSummaryContext context;
    context.banker = banker;
    context.leastRank = leastRank;
    context.ownChair = 2;
    context.chairNames = {"甲", "乙", "丙", "丁"};
    context.plateNames = {"丁", "甲", "乙", "丙"};
    context.levelName = [](int level) { return std::string(CGameState::GetLevelNameOf(level)); };
    return context;
}

RoundResultRecord Record(const SummaryCase& c)
{
    RoundResultRecord record;
    std::memset(&record, 0, sizeof(record));
    record.table.endFlags = c.flags;
    record.table.bankerSideKeeps = c.bankerSideKeeps;
    record.level.aceArrivals = c.aceArrivals;
    record.level.defendersPoints = c.defendersPoints;
    // The bonus levels travel in bottomCount; 2 there prints the line 奖励级数 2.
    record.level.bottomCount = c.bonusLevels;
    record.level.nextBanker = c.nextBanker;
    for (int chair = 0; chair < 4; ++chair) {
        record.table.scoreChange[chair] = c.scoreChange[chair];
        record.level.levels[chair] = c.levels[chair];
    }
    return record;
}

}  // namespace

TEST(RoundSummary, TextOfEachResult)
{
    for (const SummaryCase& c : kCases) {
        SCOPED_TRACE(c.name);
        RoundResultRecord record = Record(c);
        EXPECT_EQ(ComposeRoundSummary(record, Context(c.banker, c.leastRank)), c.text);
    }
}

TEST(RoundSummary, NextHandLevelsAreBroughtIntoTheLevelRangeInTheRecord)
{
    RoundResultRecord record = Record(kCases[4]);
    record.level.levels[4] = -7;  // beyond the four chairs: not the summary's
    // The text is not looked at here; what counts is the change made to the record. The levels 0,
    // -4, 40 and 0 become lowest, lowest, highest and lowest.
    ComposeRoundSummary(record, Context(3, 0));
    EXPECT_EQ(record.level.levels[0], kMinLevel);
    EXPECT_EQ(record.level.levels[1], kMinLevel);
    EXPECT_EQ(record.level.levels[2], kMaxLevel);
    EXPECT_EQ(record.level.levels[3], kMinLevel);
    EXPECT_EQ(record.level.levels[4], -7);

    // The close reads the same next hand from the checked record.
    const NextHand next = NextHandOf(record, 3);
    EXPECT_EQ(next.banker, 3);
    EXPECT_EQ(next.level, kMinLevel);
}

TEST(RoundSummary, NextBankerAndHisLevel)
{
    struct Case {
        int32_t nextBanker;
        int presentBanker;
        int32_t level;
        int banker;
        int expectedLevel;
    };
    const Case cases[] = {
        {1, 0, 7, 1, 7},     // as sent
        {2, 0, 0, 2, 1},     // below the range: the lowest level
        {2, 0, 14, 2, 13},   // above it: the ace
        {-1, 3, 5, 3, 5},    // no chair: the present banker stays
        {4, 3, 5, 3, 5},
        {4, -2, 5, 0, 5},    // neither is a chair
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nextBanker);
        RoundResultRecord record;
        std::memset(&record, 0, sizeof(record));
        record.level.nextBanker = c.nextBanker;
        // All chairs get the same level, so the expected one holds whichever chair is chosen as
        // banker.
        for (int32_t& level : record.level.levels) level = c.level;
        const NextHand next = CheckNextHand(record, c.presentBanker);
        EXPECT_EQ(next.banker, c.banker);
        EXPECT_EQ(next.level, c.expectedLevel);
        EXPECT_EQ(record.level.levels[next.banker], c.expectedLevel);
    }
}

TEST(RoundSummary, BitZeroOfTheContinuationStartsTheNextHand)
{
    RoundResultRecord record;
    std::memset(&record, 0, sizeof(record));
    // Both lists hold a word with bit 1 set, which shows that this bit has no say in the answer.
    for (int32_t word : {0, 2}) {
        record.table.continuation = word;
        EXPECT_FALSE(StartsNextHandByItself(record)) << word;
    }
    for (int32_t word : {1, 3}) {
        record.table.continuation = word;
        EXPECT_TRUE(StartsNextHandByItself(record)) << word;
    }
}
