#include <gtest/gtest.h>

#include <vector>

#include "rules/CardLists.h"
#include "tests/rules/RulesTestSupport.h"

using rulestest::Idx;
using rulestest::ProbeRules;

namespace {

constexpr int D = 0, C = 1, H = 2, S = 3, J = 4;
constexpr int SJ = 57, BJ = 58;

// Groups from the highest down; members of a group rank equal.
using Order = std::vector<std::vector<int>>;

Order LevelSixTrumpHearts()
{
    const int v = 5;
    Order order = {{BJ}, {SJ}, {Idx(H, v)}, {Idx(S, v), Idx(C, v), Idx(D, v)}};
    for (int r = 13; r >= 1; --r)
        if (r != v) order.push_back({Idx(H, r)});
    return order;
}

class TrumpOrder : public rulestest::RulesTest {
protected:
    void ExpectOrder(const Order& order, int trumpSuit, int level, int ownSuit = 0, ProbeRules* other = nullptr)
    {
        ProbeRules& rules = other ? *other : this->rules;
        for (size_t i = 0; i < order.size(); ++i) {
            for (size_t j = i + 1; j < order.size(); ++j)
                for (int a : order[i])
                    for (int b : order[j]) {
                        EXPECT_EQ(rules.CompareCardIndex(a, b, 0, ownSuit, trumpSuit, level), 1) << a << " over " << b;
                        EXPECT_EQ(rules.CompareCardIndex(b, a, 0, ownSuit, trumpSuit, level), -1) << b << " under " << a;
                        EXPECT_EQ(rules.CompareCardIndex(b, a, 1, ownSuit, trumpSuit, level), -1) << b << " under " << a;
                    }
            // Equal members: the first argument stays in front.
            for (int a : order[i])
                for (int b : order[i])
                    if (a != b) {
                        EXPECT_EQ(rules.CompareCardIndex(a, b, 0, ownSuit, trumpSuit, level), 1) << a << "=" << b;
                    }
        }
    }

    ProbeRules rules;
};

}  // namespace

TEST_F(TrumpOrder, LevelSixWithHeartsAsTrump)
{
    Order order = LevelSixTrumpHearts();
    // Below the trumps: any non-trump, here the ace of spades and the two of clubs.
    order.push_back({Idx(S, 13)});
    ExpectOrder(order, H, 5);
    for (int r = 1; r <= 13; ++r)
        if (r != 5) {
            EXPECT_EQ(rules.CompareCardIndex(Idx(H, 1), Idx(C, r), 0, 0, H, 5), 1) << r;
        }
    EXPECT_EQ(rules.CompareCardIndex(Idx(C, 13), Idx(H, 1), 1, 0, H, 5), -1);
}

TEST_F(TrumpOrder, SameKindIsZeroAndTiesFollowTheFlag)
{
    for (int index : {Idx(D, 1), Idx(H, 5), Idx(S, 13), SJ, BJ}) {
        EXPECT_EQ(rules.CompareCardIndex(index, index, 0, 0, H, 5), 0);
        EXPECT_EQ(rules.CompareCardIndex(index, index, 1, 0, H, 5), 0);
    }
    EXPECT_EQ(rules.CompareCardCodes(3, 16, 0, 0, H, 5), 0);      // two copies of the five of diamonds
    EXPECT_EQ(rules.CompareCardCodes(104, 106, 1, 0, H, 5), 0);   // two small jokers
    EXPECT_EQ(rules.CompareJokerOrLevel(SJ, SJ, 1, 0, H, 5), 1);
    EXPECT_EQ(rules.CompareJokerOrLevel(SJ, SJ, 0, 0, H, 5), 0);
    EXPECT_EQ(rules.ComparePlainTrump(Idx(H, 7), Idx(H, 7), 1, 0, H, 5), 1);
    EXPECT_EQ(rules.ComparePlainTrump(Idx(H, 7), Idx(H, 7), 0, 0, H, 5), 0);
}

TEST_F(TrumpOrder, OffSuitLevelCardsRankEqual)
{
    const int v = 5;
    for (int a : {Idx(D, v), Idx(C, v), Idx(S, v)})
        for (int b : {Idx(D, v), Idx(C, v), Idx(S, v)})
            if (a != b) {
                EXPECT_EQ(rules.CompareCardIndex(a, b, 0, 0, H, v), 1);
                EXPECT_EQ(rules.CompareCardIndex(a, b, 1, 0, H, v), 1);
            }
}

TEST_F(TrumpOrder, PlainCardsOfDifferentSuits)
{
    // A club and a spade, neither trump: with the tie flag the first stays
    // in front; without it the spade (suit 3) is higher.
    const int club = Idx(C, 13), spade = Idx(S, 2);
    EXPECT_EQ(rules.CompareCardIndex(club, spade, 1, 0, H, 5), 1);
    EXPECT_EQ(rules.CompareCardIndex(spade, club, 1, 0, H, 5), 1);
    EXPECT_EQ(rules.CompareCardIndex(club, spade, 0, 0, H, 5), -1);
    EXPECT_EQ(rules.CompareCardIndex(spade, club, 0, 0, H, 5), 1);
    // Same suit: by rank, whatever the flag.
    EXPECT_EQ(rules.CompareCardIndex(Idx(C, 2), Idx(C, 13), 1, 0, H, 5), -1);
    EXPECT_EQ(rules.ComparePlain(Idx(C, 13), Idx(C, 2), 0, 0, H, 5), 1);
}

TEST_F(TrumpOrder, NoTrumpSuit)
{
    // Suit 4: only jokers and level cards are trump; the level cards rank equal.
    const int v = 13;
    ExpectOrder({{BJ}, {SJ}, {Idx(D, v), Idx(C, v), Idx(H, v), Idx(S, v)}, {Idx(S, 12)}}, J, v);
    for (int suit = 0; suit < 4; ++suit) {
        EXPECT_EQ(rules.ClassOfIndex(Idx(suit, v), J, v), J);
        EXPECT_EQ(rules.ClassOfIndex(Idx(suit, 12), J, v), suit);
        EXPECT_EQ(rules.IsTrump(suit, 12, J, v), 0);
        EXPECT_EQ(rules.IsTrump(suit, v, J, v), 1);
        EXPECT_EQ(rules.TopPlainIndexOfSuit(0, suit, v), Idx(suit, 12));
    }
    EXPECT_EQ(rules.ClassOfIndex(SJ, J, v), J);
    // Past the big joker and in the unused gaps there is no card, so no class.
    for (int index : {0, 14, 28, 42, 56, 59, 63})
        EXPECT_EQ(rules.ClassOfIndex(index, J, v), -1) << index;
    // A king of hearts against a king of spades: plain cards of two suits.
    EXPECT_EQ(rules.CompareCardIndex(Idx(H, 12), Idx(S, 12), 0, 0, J, v), -1);
}

TEST_F(TrumpOrder, JokersAgainstEverything)
{
    for (int suit = 0; suit < 4; ++suit)
        for (int rank = 1; rank <= 13; ++rank) {
            int other = Idx(suit, rank);
            EXPECT_EQ(rules.CompareCardIndex(SJ, other, 0, 0, S, 2), 1);
            EXPECT_EQ(rules.CompareCardIndex(BJ, other, 0, 0, S, 2), 1);
            EXPECT_EQ(rules.CompareCardIndex(other, SJ, 1, 0, S, 2), -1);
        }
    EXPECT_EQ(rules.CompareCardIndex(SJ, BJ, 1, 0, S, 2), -1);
    EXPECT_EQ(rules.CompareCardIndex(BJ, SJ, 0, 0, S, 2), 1);
    // A joker ranks by its own order even when the level is "2" or "3" (ranks 1, 2).
    EXPECT_EQ(rules.CompareCardIndex(SJ, Idx(S, 1), 0, 0, S, 1), 1);
    EXPECT_EQ(rules.CompareCardIndex(Idx(D, 2), BJ, 0, 0, S, 2), -1);
}

TEST_F(TrumpOrder, JokerOrLevelComparisonRefusesOtherCards)
{
    // The trump suit's level card beats every other card in this comparison.
    EXPECT_EQ(rules.CompareJokerOrLevel(Idx(H, 5), Idx(D, 5), 0, 0, H, 5), 1);
    EXPECT_EQ(rules.CompareJokerOrLevel(Idx(H, 5), SJ, 0, 0, H, 5), -1);
    EXPECT_EQ(rules.CompareJokerOrLevel(Idx(D, 5), Idx(H, 5), 0, 0, H, 5), -1);
    EXPECT_EQ(rules.CompareJokerOrLevel(Idx(D, 5), BJ, 0, 0, H, 5), -1);
    EXPECT_EQ(rules.CompareJokerOrLevel(Idx(D, 7), Idx(D, 5), 0, 0, H, 5), -2);   // no level card
    EXPECT_EQ(rules.CompareJokerOrLevel(Idx(D, 5), Idx(D, 7), 0, 0, H, 5), -2);
    EXPECT_EQ(rules.CompareJokerOrLevel(Idx(D, 5), Idx(C, 7), 0, 0, J, 5), -2);
    EXPECT_EQ(rules.CompareJokerOrLevel(SJ, Idx(D, 7), 0, 0, H, 5), 1);
}

TEST_F(TrumpOrder, OwnSuitFlagWithRuleBit800)
{
    const int flags = RuleFlags::kGame | RuleFlags::kOwnLevelCardPlain;
    ProbeRules plain(-1, -1, 1, 4, flags, 0, 3, 108, 2, 33, 8, 80, 59, 14, 17, rulestest::kClientTractorMinLengths,
                     30, 4, 2, 400, 0, 100, 5, 50, 40, 1, 13);
    const int v = 5;
    // The six of hearts drops among the plain trumps, between the seven and the five.
    EXPECT_EQ(plain.IsJokerOrLevelCard(H, v, 1, H, v), 0);
    EXPECT_EQ(plain.IsJokerOrLevelCard(H, v, 0, H, v), 1);
    EXPECT_EQ(plain.IsJokerOrLevelCard(S, v, 1, H, v), 1);
    EXPECT_EQ(plain.CompareCardIndex(Idx(H, v), Idx(H, 6), 0, 1, H, v), -1);
    EXPECT_EQ(plain.CompareCardIndex(Idx(H, v), Idx(H, 4), 0, 1, H, v), 1);
    EXPECT_EQ(plain.CompareCardIndex(Idx(S, v), Idx(H, 13), 0, 1, H, v), 1);
    EXPECT_EQ(plain.CompareCardIndex(Idx(S, v), Idx(H, v), 0, 1, H, v), 1);
    EXPECT_EQ(plain.CompareCardIndex(Idx(S, v), SJ, 0, 1, H, v), -1);
    EXPECT_EQ(plain.CompareJokerOrLevel(Idx(S, v), Idx(C, v), 0, 1, H, v), 1);
    EXPECT_EQ(plain.CompareJokerOrLevel(Idx(H, v), Idx(C, v), 0, 1, H, v), -2);
    EXPECT_EQ(plain.TopPlainIndexOfSuit(1, H, 13), Idx(H, 13));
    EXPECT_EQ(plain.TopPlainIndexOfSuit(0, H, 13), Idx(H, 12));
    // Without the own-suit flag the order is the usual one.
    Order order = LevelSixTrumpHearts();
    ExpectOrder(order, H, v, 0, &plain);
    // Without bit 0x800 the flag changes nothing.
    ExpectOrder(order, H, v, 1);
    EXPECT_EQ(rules.IsJokerOrLevelCard(H, v, 1, H, v), 1);
    EXPECT_EQ(rules.TopPlainIndexOfSuit(1, H, 13), Idx(H, 12));
}

TEST_F(TrumpOrder, CompareCardsUsesTheSuitOnlyForTheSameKind)
{
    EXPECT_EQ(rules.CompareCards(3, 16, H, 5), 0);                // two copies
    EXPECT_EQ(rules.CompareCards(105, 104, H, 5), 1);
    EXPECT_EQ(rules.CompareCards(26 + 12, 78 + 11, H, 5), -1);    // ace of clubs below the king of spades
    EXPECT_EQ(rules.CompareCards(52 + 5, 0, H, 5), 1);            // seven of hearts, trump
}

TEST_F(TrumpOrder, HighestAndLowest)
{
    int counts[64] = {};
    EXPECT_EQ(rules.HighestIndex(counts, 0, H, 5), 0);
    EXPECT_EQ(rules.LowestIndex(counts, 0, H, 5), 0);
    counts[Idx(H, 1)] = 1;
    counts[Idx(S, 5)] = 2;
    counts[Idx(C, 13)] = 1;
    EXPECT_EQ(rules.HighestIndex(counts, 0, H, 5), Idx(S, 5));
    EXPECT_EQ(rules.LowestIndex(counts, 0, H, 5), Idx(C, 13));
    counts[SJ] = 1;
    counts[Idx(D, 2)] = 1;
    EXPECT_EQ(rules.HighestIndex(counts, 0, H, 5), SJ);
    EXPECT_EQ(rules.LowestIndex(counts, 0, H, 5), Idx(D, 2));

    // Two equal level cards: the later index wins the highest, the first stays the lowest.
    int levels[64] = {};
    levels[Idx(D, 5)] = 1;
    levels[Idx(S, 5)] = 1;
    EXPECT_EQ(rules.HighestIndex(levels, 0, H, 5), Idx(S, 5));
    EXPECT_EQ(rules.LowestIndex(levels, 0, H, 5), Idx(D, 5));

    int list[10];
    FillMinusOne(list, 10);
    EXPECT_EQ(rules.LowestCard(list, 10, 0, H, 5), -1);
    list[2] = 105;          // big joker
    list[4] = 251;          // no card
    list[6] = 52 + 12;      // ace of hearts
    list[8] = 26 + 13 + 6;  // eight of clubs, second copy
    EXPECT_EQ(rules.LowestCard(list, 10, 0, H, 5), 26 + 13 + 6);
    EXPECT_EQ(rules.LowestCard(list, 7, 0, H, 5), 52 + 12);
}

TEST_F(TrumpOrder, TopPlainIndexSkipsTheLevel)
{
    EXPECT_EQ(rules.TopPlainIndexOfSuit(0, S, 13), Idx(S, 12));
    EXPECT_EQ(rules.TopPlainIndexOfSuit(0, S, 5), Idx(S, 13));
    EXPECT_EQ(rules.TopPlainIndexOfSuit(0, J, 5), -1);
    EXPECT_EQ(rules.TopPlainIndexOfSuit(0, -1, 5), -1);
}

TEST_F(TrumpOrder, ClassesOfCards)
{
    // Trump hearts, level 10 (jack).
    const int v = 10;
    EXPECT_EQ(rules.SuitOrTrump(104, H, v), H);
    EXPECT_EQ(rules.SuitOrTrump(9, H, v), H);            // jack of diamonds
    EXPECT_EQ(rules.SuitOrTrump(52 + 1, H, v), H);       // three of hearts
    EXPECT_EQ(rules.SuitOrTrump(26 + 13 + 2, H, v), C);  // four of clubs
    EXPECT_EQ(rules.SuitOrTrump(-1, H, v), -1);
    EXPECT_EQ(rules.SuitOrTrump(251, H, v), -1);

    int counts[64] = {};
    EXPECT_EQ(rules.SingleClassOf(counts, H, v), -1);
    counts[Idx(D, v)] = 1;
    counts[Idx(H, 3)] = 2;
    counts[SJ] = 1;
    EXPECT_EQ(rules.SingleClassOf(counts, H, v), H);
    EXPECT_EQ(rules.CountOfClass(counts, H, H, v), 4);
    EXPECT_EQ(rules.CountOfClass(counts, D, H, v), 0);
    counts[Idx(D, 3)] = 1;
    EXPECT_EQ(rules.SingleClassOf(counts, H, v), -1);
    EXPECT_EQ(rules.CountOfClass(counts, D, H, v), 1);

    const int list[8] = {104, 9, -1, 53, 41, 0, 251, -1};
    EXPECT_EQ(rules.CountOfClassInList(list, 8, H, H, v), 3);
    EXPECT_EQ(rules.CountOfClassInList(list, 8, C, H, v), 1);
    EXPECT_EQ(rules.CountOfClassInList(list, 8, D, H, v), 1);
    EXPECT_EQ(rules.NumberOfClasses(list, 8, H, v), 3);
    EXPECT_EQ(rules.NumberOfClasses(list, 2, H, v), 1);
    EXPECT_EQ(rules.NumberOfClasses(list, 0, H, v), 0);
}
