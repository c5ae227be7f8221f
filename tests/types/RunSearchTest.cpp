#include <gtest/gtest.h>

#include <array>

#include "tests/types/TypesTestSupport.h"

using namespace typestest;
using rulestest::Idx;

namespace {

enum Search { kRun, kTractor };

struct RunCase {
    const char* hand;
    int cardClass;
    int trumpSuit;
    char level;
    int least;
    int asked;             // the length asked for, 0 for the whole run
    Search search;
    const char* expected;  // nullptr: none found
    int length = 0;        // the length given back when none was asked for
    int set = 0;
    int clear = 0;
};

std::ostream& operator<<(std::ostream& os, const RunCase& c)
{
    return os << "[" << c.hand << "] class " << c.cardClass << " trump " << c.trumpSuit << " level " << c.level
              << " least " << c.least << " asked " << c.asked << (c.search == kTractor ? " tractor" : " run");
}

class RunSearch : public TypesTest, public ::testing::WithParamInterface<RunCase> {};

constexpr int kGap = RuleFlags::kLevelGapNotAdjacent;
constexpr int kNoJokerLevel = RuleFlags::kNoJokerLevelTractor;

const char* const kShortAboveLong = "SK SK SQ SQ S7 S7 S6 S6 S5 S5";
const char* const kFiveInARow = "S5 S5 S6 S6 S7 S7 S8 S8 S9 S9";
const char* const kAllSpadesButSeven = "S2 S2 S3 S3 S4 S4 S5 S5 S6 S6 S8 S8 S9 S9 ST ST SJ SJ SQ SQ SK SK SA SA";

const RunCase kRunCases[] = {
    // The highest run comes first, whole unless a length is asked for.
    {kShortAboveLong, S, H, 'T', 2, 0, kRun, "SQ SQ SK SK", 2},
    {kShortAboveLong, S, H, 'T', 2, 2, kRun, "SQ SQ SK SK"},
    // A length that the higher, shorter run does not reach is found lower down.
    {kShortAboveLong, S, H, 'T', 2, 3, kRun, "S5 S5 S6 S6 S7 S7"},
    {kShortAboveLong, S, H, 'T', 2, 3, kTractor, "S5 S5 S6 S6 S7 S7"},
    {kShortAboveLong, S, H, 'T', 2, 4, kRun, nullptr},
    {kShortAboveLong, S, H, 'T', 3, 0, kRun, "S5 S5 S6 S6 S7 S7", 3},
    // A shorter length takes the highest kinds of the run.
    {kFiveInARow, S, H, 'K', 2, 2, kRun, "S8 S8 S9 S9"},
    {kFiveInARow, S, H, 'K', 2, 0, kRun, kFiveInARow, 5},
    {kFiveInARow, S, H, 'K', 2, 5, kRun, kFiveInARow},
    {kFiveInARow, S, H, 'K', 2, 6, kRun, nullptr},
    {kFiveInARow, H, H, 'K', 2, 0, kRun, nullptr},   // another class
    {kFiveInARow, S, H, 'K', 6, 0, kRun, nullptr},
    // The level gap splits the row.
    {"S5 S5 S6 S6 S8 S8 S9 S9", S, H, '7', 2, 0, kRun, "S8 S8 S9 S9", 2},
    {"S5 S5 S6 S6 S8 S8 S9 S9", S, H, '7', 2, 0, kRun, "S5 S5 S6 S6 S8 S8 S9 S9", 4, 0, kGap},
    {"S5 S6 S6 S8 S8 S9", S, H, '7', 2, 0, kRun, nullptr},
    // Ace and two at level five.
    {"SA SA S2 S2 S3 S3", S, H, '5', 2, 0, kTractor, "S2 S2 S3 S3 SA SA", 3},
    {"SA SA S2 S2 S3 S3", S, H, '5', 2, 0, kRun, "S2 S2 S3 S3", 2},
    {"SA SA S2 S2 S7 S7", S, H, '5', 2, 0, kTractor, "S2 S2 SA SA", 2},
    {"SA SA S2 S2 S7 S7", S, H, '5', 2, 0, kRun, nullptr},
    {"SQ SQ SK SK SA SA S2 S2", S, H, '5', 2, 0, kTractor, "SQ SQ SK SK SA SA", 3},
    {"SK SK SA SA S2 S2 S3 S3", S, H, '5', 2, 0, kTractor, "SK SK SA SA", 2},
    {"SK SK SA SA S2 S2 S3 S3", S, H, '5', 2, 3, kTractor, "S2 S2 S3 S3 SA SA"},
    {"SA SA S2 S2", S, H, '5', 2, 0, kTractor, "S2 S2 SA SA", 2},
    {"SA SA S2 S2", H, H, '5', 2, 0, kTractor, nullptr},
    {"HA HA H2 H2", H, H, '5', 2, 0, kTractor, "H2 H2 HA HA", 2},
    {"SA SA S2 S2", S, H, '5', 2, 0, kTractor, nullptr, 0, 0, RuleFlags::kAceTwoAdjacent},
    {"SA SA S2 S2 S3 S3", S, H, 'A', 2, 0, kTractor, "S2 S2 S3 S3", 2},   // the ace is a level card
    {"SA SA S3 S3", S, H, '2', 2, 0, kTractor, nullptr},
    {"SA SA S3 S3", S, H, '2', 2, 0, kTractor, "S3 S3 SA SA", 2, 0, kGap},
    // Round the whole row without the level gap: the ace stands only once.
    {kAllSpadesButSeven, S, H, '7', 2, 0, kTractor, kAllSpadesButSeven, 12, 0, kGap},
    {kAllSpadesButSeven, S, H, '7', 2, 0, kTractor, "S8 S8 S9 S9 ST ST SJ SJ SQ SQ SK SK SA SA", 7},
    // Trumps: only the jokers join under 0x1000.
    {"BJ BJ LJ LJ H7 H7 S7 S7 HA HA HK HK", H, H, '7', 2, 0, kTractor, "LJ LJ BJ BJ", 2},
    {"BJ BJ LJ LJ H7 H7 S7 S7 HA HA HK HK", H, H, '7', 2, 0, kTractor, "HK HK HA HA S7 S7 H7 H7 LJ LJ BJ BJ", 6,
     0, kNoJokerLevel},
    {"BJ BJ LJ LJ S7 S7 C7 C7", NT, NT, '7', 2, 0, kTractor, "LJ LJ BJ BJ", 2},
    // Least lengths of 0 or below: no such tractor.
    {kFiveInARow, S, H, 'K', 0, 0, kRun, nullptr},
    {kFiveInARow, S, H, 'K', -1, 0, kTractor, nullptr},
    {kFiveInARow, S, H, 'K', 0, 2, kTractor, nullptr},
    // Asked lengths below the least length or below zero: none.
    {kFiveInARow, S, H, 'K', 3, 2, kRun, nullptr},
    {kFiveInARow, S, H, 'K', 2, -1, kRun, nullptr},
};

}  // namespace

TEST_P(RunSearch, FindsTheHighestRun)
{
    const RunCase& c = GetParam();
    SetFlags(c.set, c.clear);
    const int level = RankOfFace(c.level);
    auto counts = Counts(c.hand);
    const auto before = counts;
    std::array<int, kCountArraySize> out;
    for (int remove : {0, 1}) {
        counts = before;
        out.fill(7);   // cleared by the search
        int length = c.asked;
        int found = c.search == kRun
                        ? rules.FindRunInClass(c.least, 2, counts.data(), c.cardClass, out.data(), remove, &length,
                                               c.trumpSuit, level)
                        : rules.FindTractor(c.least, 2, counts.data(), c.cardClass, out.data(), remove, &length,
                                            c.trumpSuit, level);
        if (!c.expected) {
            EXPECT_EQ(found, 0) << Tokens(out);
            EXPECT_EQ(Tokens(out), "");
            EXPECT_EQ(counts, before);
            EXPECT_EQ(length, c.asked);
            continue;
        }
        ASSERT_EQ(found, 1);
        EXPECT_EQ(Tokens(out), Tokens(Counts(c.expected)));
        EXPECT_EQ(length, c.asked != 0 ? c.asked : c.length);
        // What the search finds is a tractor by the tractor test.
        if (c.search == kTractor) {
            EXPECT_TRUE(rules.IsTractor(out.data(), c.least, 2, c.trumpSuit, level)) << Tokens(out);
        }
        auto rest = before;
        if (remove)
            for (int i = 0; i < kCountArraySize; ++i) rest[i] -= out[i];
        EXPECT_EQ(counts, rest) << "remove " << remove;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, RunSearch, ::testing::ValuesIn(kRunCases));

TEST_F(TypesTest, RunSearchWithoutLengthArgument)
{
    auto counts = Counts(kFiveInARow);
    std::array<int, kCountArraySize> out{};
    EXPECT_EQ(rules.FindRunInClass(2, 2, counts.data(), S, out.data(), 0, nullptr, H, 12), 1);
    EXPECT_EQ(Tokens(out), Tokens(Counts(kFiveInARow)));
    EXPECT_EQ(rules.FindRunInClass(2, 2, nullptr, S, out.data(), 0, nullptr, H, 12), 0);
    EXPECT_EQ(rules.FindRunInClass(2, 0, counts.data(), S, out.data(), 0, nullptr, H, 12), 0);
    EXPECT_EQ(rules.FindRunInClass(2, 2, counts.data(), 5, out.data(), 0, nullptr, H, 12), 0);
    EXPECT_EQ(rules.FindRunInClass(2, 2, counts.data(), -1, out.data(), 0, nullptr, H, 12), 0);
}

TEST_F(TypesTest, SearchesSkipIndexesThatAreNoCard)
{
    // Entries at 59..63 would read as jokers of the trump class if taken for cards.
    int counts[kCountArraySize] = {};
    counts[59] = 2;
    counts[60] = 2;
    counts[14] = 2;
    int out[kCountArraySize] = {};
    int length = 0;
    EXPECT_EQ(rules.FindTractor(2, 2, counts, H, out, 1, &length, H, 6), 0);
    EXPECT_EQ(rules.FindGroup(2, counts, H, out, 1, H, 6), 0);
    EXPECT_EQ(rules.FindGroup(1, counts, H, out, 1, H, 6), 0);
    EXPECT_EQ(counts[59], 2);
    EXPECT_EQ(counts[14], 2);
}

TEST_F(TypesTest, FindGroupTakesTheHighestKind)
{
    const int v = RankOfFace('7');
    auto counts = Counts("SA SK SK S9 S9 H3 H3");
    int out[kCountArraySize] = {};
    out[Idx(D, 1)] = 5;   // not cleared
    EXPECT_EQ(rules.FindGroup(2, counts.data(), S, out, 0, H, v), Idx(S, 12));
    EXPECT_EQ(out[Idx(S, 12)], 2);
    EXPECT_EQ(out[Idx(D, 1)], 5);
    EXPECT_EQ(counts[Idx(S, 12)], 2);
    EXPECT_EQ(rules.FindGroup(2, counts.data(), S, out, 1, H, v), Idx(S, 12));
    EXPECT_EQ(counts[Idx(S, 12)], 0);
    EXPECT_EQ(rules.FindGroup(2, counts.data(), S, out, 1, H, v), Idx(S, 8));
    EXPECT_EQ(rules.FindGroup(2, counts.data(), S, out, 1, H, v), 0);
    EXPECT_EQ(rules.FindGroup(1, counts.data(), S, out, 1, H, v), Idx(S, 13));
    EXPECT_EQ(rules.FindGroup(3, counts.data(), H, out, 1, H, v), 0);
    EXPECT_EQ(rules.FindGroup(2, counts.data(), H, out, 1, H, v), Idx(H, 2));
    EXPECT_EQ(rules.FindGroup(0, counts.data(), H, out, 1, H, v), 0);
    EXPECT_EQ(rules.FindGroup(-1, counts.data(), H, out, 1, H, v), 0);
    // In the trump class the jokers and level cards come first.
    auto trumps = Counts("H2 HA S7 LJ");
    EXPECT_EQ(rules.FindGroup(1, trumps.data(), H, out, 1, H, v), SJ);
    EXPECT_EQ(rules.FindGroup(1, trumps.data(), H, out, 1, H, v), Idx(S, v));
    EXPECT_EQ(rules.FindGroup(1, trumps.data(), H, out, 1, H, v), Idx(H, 13));
    EXPECT_EQ(rules.FindGroup(1, trumps.data(), H, out, 1, H, v), Idx(H, 1));
}
