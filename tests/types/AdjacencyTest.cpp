#include <gtest/gtest.h>

#include "tests/types/TypesTestSupport.h"

using namespace typestest;
using rulestest::Idx;

namespace {

struct AdjacencyCase {
    const char* lower;
    const char* higher;
    int trumpSuit;
    char level;
    int expected;
    int set = 0;
    int clear = 0;
};

std::ostream& operator<<(std::ostream& os, const AdjacencyCase& c)
{
    return os << c.lower << " -> " << c.higher << " trump " << c.trumpSuit << " level " << c.level << " set 0x"
              << std::hex << c.set << " clear 0x" << c.clear << std::dec;
}

class Adjacency : public TypesTest, public ::testing::WithParamInterface<AdjacencyCase> {};

constexpr int kGap = RuleFlags::kLevelGapNotAdjacent;
constexpr int kNoJokerLevel = RuleFlags::kNoJokerLevelTractor;
constexpr int kOwnPlain = RuleFlags::kOwnLevelCardPlain;

const AdjacencyCase kAdjacencyCases[] = {
    {"S5", "S6", H, '7', 1},
    {"S6", "S5", H, '7', 0},   // the order matters: lower first
    {"S5", "S5", H, '7', 0},
    {"S6", "S8", H, '7', 0},
    {"S6", "S8", H, '7', 1, 0, kGap},
    {"S5", "S8", H, '7', 0, 0, kGap},
    {"S8", "S9", H, '7', 1},
    {"S5", "H6", H, '7', 0},   // one trump
    {"S5", "C6", H, '7', 0},   // two suits
    {"H6", "H8", H, '7', 0},
    {"H6", "H8", H, '7', 1, 0, kGap},
    {"HK", "HA", H, '7', 1},
    {"SK", "SA", H, 'A', 0},   // the ace is a level card
    {"SQ", "SK", H, 'A', 1},
    {"S3", "SA", H, '2', 0},   // beside the level two
    {"S3", "SA", H, '2', 1, 0, kGap},
    {"SA", "S2", H, '5', 0},   // ace and two are joined by the tractor test, not here
    // Jokers and level cards.
    {"LJ", "BJ", H, '7', 1},
    {"LJ", "BJ", NT, '7', 1},
    {"BJ", "LJ", H, '7', 0},
    {"H7", "LJ", H, '7', 0},
    {"H7", "LJ", H, '7', 1, 0, kNoJokerLevel},
    {"S7", "H7", H, '7', 0},
    {"S7", "H7", H, '7', 1, 0, kNoJokerLevel},
    {"S7", "C7", H, '7', 0, 0, kNoJokerLevel},
    {"S7", "LJ", H, '7', 0, 0, kNoJokerLevel},
    {"HA", "S7", H, '7', 0},
    {"HA", "S7", H, '7', 1, 0, kNoJokerLevel},
    {"HK", "S7", H, '7', 0, 0, kNoJokerLevel},
    {"HA", "H7", H, '7', 0, 0, kNoJokerLevel},
    {"LJ", "H7", H, '7', 0, 0, kNoJokerLevel},
    {"S7", "LJ", NT, '7', 0},
    {"S7", "LJ", NT, '7', 1, 0, kNoJokerLevel},
    // The trump suit's level card as a plain trump, with the own-suit flag.
    {"H6", "H7", H, '7', 1, kOwnPlain},
    {"H7", "H8", H, '7', 1, kOwnPlain},
    {"H6", "H8", H, '7', 0, kOwnPlain},
    {"H7", "LJ", H, '7', 0, kOwnPlain, kNoJokerLevel},
    {"S7", "LJ", H, '7', 1, kOwnPlain, kNoJokerLevel},
    {"S7", "H7", H, '7', 0, kOwnPlain, kNoJokerLevel},
    {"HA", "S7", H, '7', 1, kOwnPlain, kNoJokerLevel},
};

}  // namespace

TEST_P(Adjacency, AreAdjacentIndexes)
{
    const AdjacencyCase& c = GetParam();
    SetFlags(c.set, c.clear);
    EXPECT_EQ(rules.AreAdjacentIndexes(IndexOf(c.lower), IndexOf(c.higher), 1, c.trumpSuit, RankOfFace(c.level)),
              c.expected);
}

INSTANTIATE_TEST_SUITE_P(Table, Adjacency, ::testing::ValuesIn(kAdjacencyCases));

TEST_F(TypesTest, OwnSuitFlagOnlyCountsWithItsRuleBit)
{
    // Without the own-suit flag the trump suit's level card stays above the plain trumps.
    SetFlags(RuleFlags::kOwnLevelCardPlain, 0);
    EXPECT_EQ(rules.AreAdjacentIndexes(IndexOf("H6"), IndexOf("H7"), 0, H, 6), 0);
    EXPECT_EQ(rules.AreAdjacentIndexes(IndexOf("H6"), IndexOf("H7"), 1, H, 6), 1);
    SetFlags(0, 0);
    EXPECT_EQ(rules.AreAdjacentIndexes(IndexOf("H6"), IndexOf("H7"), 1, H, 6), 0);
}

TEST_F(TypesTest, IndexesThatAreNoCardAreNeverAdjacent)
{
    for (int bad : {-1, 0, 14, 28, 42, 56, 59, 63, 64, 1000}) {
        EXPECT_EQ(rules.AreAdjacentIndexes(bad, Idx(S, 1), 1, H, 6), 0) << bad;
        EXPECT_EQ(rules.AreAdjacentIndexes(Idx(S, 13), bad, 1, H, 6), 0) << bad;
        EXPECT_EQ(rules.NextTrumpIndexUp(bad, 1, H, 6), -1) << bad;
        EXPECT_EQ(rules.NextPlainIndexUp(bad, 1, H, 6), -1) << bad;
    }
    EXPECT_EQ(rules.AreAdjacentIndexes(SJ - 1, SJ, 1, H, 6), 0);   // 56 is the gap before the jokers
}

TEST_F(TypesTest, NextIndexesUpSkipTheLevelRank)
{
    const int v = RankOfFace('7');
    EXPECT_EQ(rules.NextPlainIndexUp(Idx(S, 5), 1, H, v), Idx(S, 7));
    EXPECT_EQ(rules.NextPlainIndexUp(Idx(S, 4), 1, H, v), Idx(S, 5));
    EXPECT_EQ(rules.NextPlainIndexUp(Idx(S, 13), 1, H, v), -1);
    EXPECT_EQ(rules.NextPlainIndexUp(SJ, 1, H, v), -1);
    EXPECT_EQ(rules.NextTrumpIndexUp(Idx(H, 5), 1, H, v), Idx(H, 7));
    EXPECT_EQ(rules.NextTrumpIndexUp(Idx(H, 12), 1, H, v), Idx(H, 13));
    EXPECT_EQ(rules.NextTrumpIndexUp(Idx(H, 13), 1, H, v), -1);
    EXPECT_EQ(rules.NextTrumpIndexUp(BJ, 1, H, v), -1);
    // A level ace leaves the king the top of the row.
    EXPECT_EQ(rules.NextPlainIndexUp(Idx(S, 12), 1, H, 13), -1);
    // With 0x800 and the own-suit flag the trump level card is a plain trump.
    SetFlags(RuleFlags::kOwnLevelCardPlain, 0);
    EXPECT_EQ(rules.NextTrumpIndexUp(Idx(H, 5), 1, H, v), Idx(H, 6));
    EXPECT_EQ(rules.NextTrumpIndexUp(Idx(H, 5), 0, H, v), Idx(H, 7));
}

TEST_F(TypesTest, LevelGapsAndOffSuitLevelCards)
{
    // The ranks on both sides of the level, in the order lower, higher.
    EXPECT_TRUE(rules.IsLevelGap(S, 5, S, 7, H, 6));
    EXPECT_FALSE(rules.IsLevelGap(S, 7, S, 5, H, 6));
    EXPECT_FALSE(rules.IsLevelGap(S, 4, S, 7, H, 6));
    // Level two: three and ace, either way round, but not among the jokers.
    EXPECT_TRUE(rules.IsLevelGap(S, 2, S, 13, H, 1));
    EXPECT_TRUE(rules.IsLevelGap(D, 13, D, 2, H, 1));
    EXPECT_FALSE(rules.IsLevelGap(NT, 2, NT, 13, H, 1));
    EXPECT_FALSE(rules.IsLevelGap(S, 2, S, 13, H, 5));
    // The base rule alone knows no wrap round the ace.
    EXPECT_FALSE(rules.CTrumpGameLogic::IsLevelGap(S, 2, S, 13, H, 1));

    EXPECT_TRUE(rules.IsOffSuitLevelCard(S, 6, 0, H, 6));
    EXPECT_FALSE(rules.IsOffSuitLevelCard(H, 6, 0, H, 6));
    EXPECT_FALSE(rules.IsOffSuitLevelCard(S, 5, 0, H, 6));
    EXPECT_FALSE(rules.IsOffSuitLevelCard(NT, 1, 0, H, 1));
    EXPECT_TRUE(rules.IsOffSuitLevelCard(H, 6, 0, NT, 6));   // no trump suit: every level card
}

TEST_F(TypesTest, LeastLengthZeroOrBelowMeansNoTractor)
{
    auto counts = Counts("S5 S5 S6 S6");
    for (int least : {0, -1, -100}) {
        EXPECT_EQ(rules.IsTractor(counts.data(), least, 2, H, 6), 0) << least;
        EXPECT_EQ(rules.IsConsecutiveGroups(counts.data(), least, 2, H, 6), 0) << least;
    }
    EXPECT_EQ(rules.IsTractor(counts.data(), 2, 2, H, 6), 1);
    EXPECT_EQ(rules.IsTractor(counts.data(), 3, 2, H, 6), 0);
    EXPECT_EQ(rules.IsTractor(counts.data(), 2, 0, H, 6), 0);
    EXPECT_EQ(rules.IsTractor(counts.data(), 1 << 30, 2, H, 6), 0);
    // A table without tractors: two adjacent pairs are a throw.
    const int none[16] = {};
    rulestest::ProbeRules noTractors(none);
    auto list = PlayList("S5 S5 S6 S6");
    EXPECT_EQ(noTractors.ClassifyCards(list.data(), kPlayListSize, H, 6), CardType::kThrow);
    auto pair = PlayList("S5 S5");
    EXPECT_EQ(noTractors.ClassifyCards(pair.data(), kPlayListSize, H, 6), CardType::kPair);
}

TEST_F(TypesTest, ConsecutiveGroupsNeedExactCopies)
{
    auto mixed = Counts("S5 S5 S6");
    EXPECT_EQ(rules.IsConsecutiveGroups(mixed.data(), 1, 2, H, 6), 0);
    auto singles = Counts("S5 S6 S8");
    EXPECT_EQ(rules.IsConsecutiveGroups(singles.data(), 3, 1, H, 6), 0);   // S8 beyond the level gap
    SetFlags(0, RuleFlags::kLevelGapNotAdjacent);
    EXPECT_EQ(rules.IsConsecutiveGroups(singles.data(), 3, 1, H, 6), 1);
    EXPECT_EQ(rules.IsConsecutiveGroups(singles.data(), 4, 1, H, 6), 0);
    EXPECT_EQ(rules.IsConsecutiveGroups(singles.data(), 3, 1, H, 10), 0);   // the seven is missing
    SetFlags(0, 0);
    // Ace and two under the ace-two rule: single cards as groups of one.
    auto aceTwo = Counts("SA S2 S3");
    EXPECT_EQ(rules.IsTractor(aceTwo.data(), 3, 1, H, 5), 1);
    EXPECT_EQ(rules.IsTractor(aceTwo.data(), 4, 1, H, 5), 0);
}
