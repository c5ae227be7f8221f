#include <gtest/gtest.h>

#include <vector>

#include "tests/types/TypesTestSupport.h"

using namespace typestest;
using rulestest::Idx;

namespace {

struct TypeCase {
    const char* cards;
    int trumpSuit;
    char level;      // face of the level rank
    int expected;    // ClassifyCards
    int set = 0;     // rule bits set beyond the game's word
    int clear = 0;   // rule bits of the game's word cleared
};

std::ostream& operator<<(std::ostream& os, const TypeCase& c)
{
    return os << "[" << c.cards << "] trump " << c.trumpSuit << " level " << c.level << " set 0x" << std::hex
              << c.set << " clear 0x" << c.clear << std::dec;
}

class CardTypes : public TypesTest, public ::testing::WithParamInterface<TypeCase> {};

constexpr int kGap = RuleFlags::kLevelGapNotAdjacent;
constexpr int kAceTwo = RuleFlags::kAceTwoAdjacent;
constexpr int kNoJokerLevel = RuleFlags::kNoJokerLevelTractor;
constexpr int kOwnPlain = RuleFlags::kOwnLevelCardPlain;

const TypeCase kTypeCases[] = {
    // Singles, pairs and sets of different cards.
    {"S9", H, '7', CardType::kSingle},
    {"BJ", S, '2', CardType::kSingle},
    {"S9 S9", H, '7', CardType::kPair},
    {"LJ LJ", NT, '7', CardType::kPair},
    {"S9 S8", H, '7', CardType::kThrow},
    {"LJ BJ", H, '7', CardType::kThrow},
    {"S7 C7", H, '7', CardType::kThrow},
    {"S9 S9 H9 H9", H, '7', CardType::kThrow},   // two classes
    // Level seven, hearts trump: the level gap.
    {"H5 H5 H6 H6", H, '7', CardType::kPairTractor},
    {"H8 H8 H9 H9", H, '7', CardType::kPairTractor},
    {"H6 H6 H8 H8", H, '7', CardType::kThrow},
    {"S6 S6 S8 S8", H, '7', CardType::kThrow},
    {"S5 S5 S6 S6 S8 S8", H, '7', CardType::kThrow},
    {"S8 S8 S9 S9 ST ST", H, '7', CardType::kPairTractor},
    {"S9 S9 SJ SJ", H, '7', CardType::kThrow},        // the ten is missing
    {"H6 H6 H8 H8", H, '7', CardType::kPairTractor, 0, kGap},
    {"S6 S6 S8 S8", H, '7', CardType::kPairTractor, 0, kGap},
    {"S5 S5 S6 S6 S8 S8", H, '7', CardType::kPairTractor, 0, kGap},
    {"SQ SQ SK SK", H, 'A', CardType::kPairTractor},  // nothing above the level ace
    {"SK SK SA SA", H, 'A', CardType::kThrow},        // the ace is a level card
    {"HQ HQ HK HK", H, 'A', CardType::kPairTractor},
    // Jokers and level cards.
    {"LJ LJ BJ BJ", H, '7', CardType::kPairTractor},
    {"LJ LJ BJ BJ", NT, '7', CardType::kPairTractor},
    {"S7 S7 C7 C7", H, '7', CardType::kThrow},
    {"S7 S7 C7 C7", H, '7', CardType::kThrow, 0, kNoJokerLevel},   // equal cards never follow on
    {"S7 S7 H7 H7", H, '7', CardType::kThrow},
    {"H7 H7 LJ LJ", H, '7', CardType::kThrow},
    {"HA HA S7 S7", H, '7', CardType::kThrow},
    {"HA HA H7 H7", H, '7', CardType::kThrow},
    {"S7 S7 H7 H7", H, '7', CardType::kPairTractor, 0, kNoJokerLevel},
    {"H7 H7 LJ LJ", H, '7', CardType::kPairTractor, 0, kNoJokerLevel},
    {"HA HA S7 S7", H, '7', CardType::kPairTractor, 0, kNoJokerLevel},
    {"HK HK S7 S7", H, '7', CardType::kThrow, 0, kNoJokerLevel},   // only the top plain trump follows on
    {"HA HA H7 H7", H, '7', CardType::kThrow, 0, kNoJokerLevel},   // the off-suit level cards stand between
    {"S7 S7 LJ LJ", H, '7', CardType::kThrow, 0, kNoJokerLevel},   // the trump level card stands between
    {"HA HA S7 S7 H7 H7 LJ LJ BJ BJ", H, '7', CardType::kPairTractor, 0, kNoJokerLevel},
    {"H7 H7 BJ BJ", H, '7', CardType::kThrow, 0, kNoJokerLevel},
    // No trump suit: only jokers and level cards are trump, plain suits stay apart.
    {"S7 S7 LJ LJ", NT, '7', CardType::kThrow},
    {"S7 S7 LJ LJ", NT, '7', CardType::kPairTractor, 0, kNoJokerLevel},
    {"S7 S7 C7 C7", NT, '7', CardType::kThrow, 0, kNoJokerLevel},
    {"S5 S5 S6 S6", NT, '7', CardType::kPairTractor},
    {"S6 S6 S8 S8", NT, '7', CardType::kThrow},
    {"H6 H6 H8 H8", NT, '7', CardType::kPairTractor, 0, kGap},
    // Ace and two at level five.
    {"SA SA S2 S2", H, '5', CardType::kPairTractor},
    {"SA SA S2 S2 S3 S3", H, '5', CardType::kPairTractor},
    {"SK SK SA SA S2 S2", H, '5', CardType::kThrow},
    {"SK SK SA SA", H, '5', CardType::kPairTractor},
    {"HA HA H2 H2", H, '5', CardType::kPairTractor},    // plain trumps
    {"SA SA S2 S2 S4 S4", H, '5', CardType::kThrow},
    {"SA SA S2 S2", H, '5', CardType::kThrow, 0, kAceTwo},
    {"SA SA S2 S2", NT, '5', CardType::kPairTractor},
    // ... and at level two or ace, where that rule does not apply.
    {"SA SA S2 S2", H, '2', CardType::kThrow},
    {"SA SA S2 S2", H, 'A', CardType::kThrow},
    {"HA HA H2 H2", H, '2', CardType::kThrow},
    {"SA SA S3 S3", H, '2', CardType::kThrow},           // three and ace stand beside the level two
    {"SA SA S3 S3", H, '2', CardType::kPairTractor, 0, kGap},
    {"SK SK SA SA S3 S3", H, '2', CardType::kThrow, 0, kGap},
    {"S3 S3 S4 S4", H, '2', CardType::kPairTractor},
    {"SK SK S2 S2", H, 'A', CardType::kThrow},
    // The trump suit's own level card as a plain trump (0x800).
    {"H6 H6 H7 H7", H, '7', CardType::kPairTractor, kOwnPlain},
    {"H7 H7 H8 H8", H, '7', CardType::kPairTractor, kOwnPlain},
    {"H6 H6 H7 H7 H8 H8", H, '7', CardType::kPairTractor, kOwnPlain},
    {"H6 H6 H8 H8", H, '7', CardType::kThrow, kOwnPlain},
    {"H7 H7 LJ LJ", H, '7', CardType::kThrow, kOwnPlain, kNoJokerLevel},
    {"S7 S7 LJ LJ", H, '7', CardType::kPairTractor, kOwnPlain, kNoJokerLevel},
    {"S7 S7 LJ LJ", H, '7', CardType::kThrow, kOwnPlain},
    {"HA HA S7 S7", H, '7', CardType::kPairTractor, kOwnPlain, kNoJokerLevel},
    {"HA HA H2 H2", H, '2', CardType::kPairTractor, kOwnPlain},   // ace and two of trumps, level two
    {"HA HA H2 H2", H, 'A', CardType::kPairTractor, kOwnPlain},
    {"SA SA S2 S2", H, '2', CardType::kThrow, kOwnPlain},          // the two of spades is a level card
};

}  // namespace

TEST_P(CardTypes, ClassifyCards)
{
    const TypeCase& c = GetParam();
    SetFlags(c.set, c.clear);
    std::vector<int> list = PlayList(c.cards);
    int level = RankOfFace(c.level);
    EXPECT_EQ(rules.ClassifyCards(list.data(), kPlayListSize, c.trumpSuit, level), c.expected);
    // The play's type: a throw only when allowed and of one class.
    int expectedPlay = c.expected;
    if (c.expected == CardType::kThrow) {
        auto counts = Counts(c.cards);
        expectedPlay = rules.SingleClassOf(counts.data(), c.trumpSuit, level) >= 0 ? CardType::kThrow : 0;
    }
    EXPECT_EQ(rules.ClassifyPlay(list.data(), kPlayListSize, c.trumpSuit, level), expectedPlay);
}

INSTANTIATE_TEST_SUITE_P(Table, CardTypes, ::testing::ValuesIn(kTypeCases));

TEST_F(TypesTest, ThrowsNeedTheRuleAndOneClass)
{
    const int level = RankOfFace('7');
    auto oneClass = PlayList("SA SK S9");
    auto twoClasses = PlayList("SA HK");
    auto trumps = PlayList("LJ H7 H2");   // jokers, level cards and plain trumps are one class
    EXPECT_EQ(rules.ClassifyPlay(oneClass.data(), kPlayListSize, H, level), CardType::kThrow);
    EXPECT_EQ(rules.ClassifyPlay(twoClasses.data(), kPlayListSize, H, level), 0);
    EXPECT_EQ(rules.ClassifyCards(twoClasses.data(), kPlayListSize, H, level), CardType::kThrow);
    EXPECT_EQ(rules.ClassifyPlay(trumps.data(), kPlayListSize, H, level), CardType::kThrow);
    SetFlags(0, RuleFlags::kThrowAllowed);
    EXPECT_EQ(rules.ClassifyPlay(oneClass.data(), kPlayListSize, H, level), 0);
    EXPECT_EQ(rules.ClassifyCards(oneClass.data(), kPlayListSize, H, level), CardType::kThrow);
    // Without the rule the other types stay.
    auto pair = PlayList("SA SA");
    EXPECT_EQ(rules.ClassifyPlay(pair.data(), kPlayListSize, H, level), CardType::kPair);
}

TEST_F(TypesTest, EmptyListsAndCodesThatAreNoCard)
{
    const int level = RankOfFace('7');
    std::vector<int> empty(kPlayListSize, -1);
    EXPECT_EQ(rules.ClassifyCards(empty.data(), kPlayListSize, H, level), 0);
    EXPECT_EQ(rules.ClassifyCards(nullptr, kPlayListSize, H, level), 0);
    EXPECT_EQ(rules.ClassifyCards(empty.data(), 0, H, level), 0);
    EXPECT_EQ(rules.ClassifyCards(empty.data(), -5, H, level), 0);
    // The automatic-choice marker and other codes beyond the deck spoil the play.
    for (int bad : {kAutoChoiceMarker, 108, 200, 1 << 30}) {
        std::vector<int> list = {bad};
        EXPECT_EQ(rules.ClassifyCards(list.data(), 1, H, level), 0) << bad;
        list = {5, bad};
        EXPECT_EQ(rules.ClassifyCards(list.data(), 2, H, level), 0) << bad;
        EXPECT_EQ(rules.ClassifyPlay(list.data(), 2, H, level), 0) << bad;
    }
    // Negative entries are empty places wherever they stand.
    std::vector<int> gaps = {-1, 5, -7, 18, -1};
    EXPECT_EQ(rules.ClassifyCards(gaps.data(), 5, H, level), CardType::kPair);
    // Only n entries are read.
    std::vector<int> pairAndMore = {5, 18, 6};
    EXPECT_EQ(rules.ClassifyCards(pairAndMore.data(), 2, H, level), CardType::kPair);
}

TEST_F(TypesTest, TypeOfSizeAndSameKindSets)
{
    EXPECT_EQ(rules.TractorTypeOfSize(2), 16);
    EXPECT_EQ(rules.TractorTypeOfSize(3), 32);
    EXPECT_EQ(rules.GroupTypeOfSize(2), 2);
    EXPECT_EQ(rules.GroupTypeOfSize(3), 4);
    for (int n : {-1, 0, 1, 4, 16}) {
        EXPECT_EQ(rules.TractorTypeOfSize(n), 0) << n;
        EXPECT_EQ(rules.GroupTypeOfSize(n), 0) << n;
    }
    auto pair = Counts("S9 S9");
    EXPECT_TRUE(rules.IsSameKindSet(pair.data(), 2));
    EXPECT_FALSE(rules.IsSameKindSet(pair.data(), 1));
    EXPECT_FALSE(rules.IsSameKindSet(pair.data(), 3));
    EXPECT_FALSE(rules.IsSameKindSet(pair.data(), 0));
    auto two = Counts("S9 S8");
    EXPECT_FALSE(rules.IsSameKindSet(two.data(), 2));
    int triple[kCountArraySize] = {};
    triple[SJ] = 3;
    EXPECT_TRUE(rules.IsSameKindSet(triple, 3));
    // Entries at indexes that are no card, or below zero, are never a set.
    for (int junk : {0, 14, 28, 42, 56, 59, 63}) {
        int counts[kCountArraySize] = {};
        counts[junk] = 2;
        EXPECT_FALSE(rules.IsSameKindSet(counts, 2)) << junk;
        EXPECT_FALSE(rules.IsTractor(counts, 1, 2, H, 6)) << junk;
    }
    int negative[kCountArraySize] = {};
    negative[Idx(S, 9)] = 2;
    negative[Idx(S, 3)] = -1;
    EXPECT_FALSE(rules.IsSameKindSet(negative, 1));
    EXPECT_FALSE(rules.IsSameKindSet(nullptr, 1));
}
