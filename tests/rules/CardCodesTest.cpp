/*
 * Checks how the card codes 0 to 107 of a double pack map to suit, rank and count index, and how
 * hands are counted and listed by that index. The free functions are tested against plain
 * arithmetic first; the CardCodesOfRules tests then use them as the reference for the rules
 * object's methods. A suit card's code is suit * 26 + copy * 13 + rank - 1, and its index is suit
 * * 14 + rank. Ranks begin at the two, so rank 4 is a five and rank 13 an ace.
 */
#include <gtest/gtest.h>
#include "rules/CardCodes.h"
#include "rules/CardLists.h"
#include "tests/rules/RulesTestSupport.h"

using rulestest::Idx;
using rulestest::ProbeRules;

TEST(CardCodes, SuitAndRankOfEveryCode)
{
    for (int c = 0; c < 104; ++c) {
        // Code 40, for example, is suit 40 / 26 = 1 and rank 40 % 13 + 1 = 2, the second three of
        // clubs.
        EXPECT_EQ(CardSuitOf(c), c / 26);
        EXPECT_EQ(CardRankOf(c), c % 13 + 1);
    }
    EXPECT_EQ(CardSuitOf(-1), -1);
    EXPECT_EQ(CardRankOf(-1), 0);
}

TEST(CardCodes, JokersAndCodesOutsideTheDeck)
{
    struct Case { int code, suit, rank; };
    const Case cases[] = {
        {104, 4, 1}, {105, 4, 2}, {106, 4, 1}, {107, 4, 2},
        {-1, -1, 0}, {108, -1, 0}, {251, -1, 0}, {-2, -1, 0}, {1000, -1, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CardSuitOf(c.code), c.suit) << c.code;
        EXPECT_EQ(CardRankOf(c.code), c.rank) << c.code;
    }
}

TEST(CardCodes, TwoCopiesOfEveryCard)
{
    // Suit cards: c and c + 13 are the same card; jokers: c and c + 2.
    for (int c = 0; c < 104; ++c) {
        int twin = (c % 26 < 13) ? c + 13 : c - 13;
        EXPECT_EQ(CardSuitOf(twin), CardSuitOf(c));
        EXPECT_EQ(CardRankOf(twin), CardRankOf(c));
    }
    EXPECT_EQ(CardRankOf(104), CardRankOf(106));
    EXPECT_EQ(CardRankOf(105), CardRankOf(107));
    EXPECT_EQ(CardSuitOf(13), 0);
    EXPECT_EQ(CardRankOf(13), 1);   // 0 and 13: the two of diamonds
}

TEST(CardCodes, LiteralsAreCodePage936)
{
    // The bytes match only if the compiler stores narrow literals in code page 936; with UTF-8 the
    // first byte would be 0xE5.
    const unsigned char* s = reinterpret_cast<const unsigned char*>("宋体");
    EXPECT_EQ(s[0], 0xCB); EXPECT_EQ(s[1], 0xCE); EXPECT_EQ(s[2], 0xCC); EXPECT_EQ(s[3], 0xE5);
}

class CardCodesOfRules : public rulestest::RulesTest {
protected:
    ProbeRules rules;
};

TEST_F(CardCodesOfRules, IndexOfEveryCode)
{
    int seen[64] = {};
    for (int c = 0; c < 108; ++c) {
        int index = rules.CardIndexOf(c);
        EXPECT_EQ(index, CardSuitOf(c) * 14 + CardRankOf(c)) << c;
        EXPECT_EQ(rules.GetCardSuit(c), CardSuitOf(c));
        EXPECT_EQ(rules.GetCardRank(c), CardRankOf(c));
        // These two checks stop the test at once, because a bad index would make the increment
        // below write to the wrong place.
        ASSERT_GT(index, 0);
        ASSERT_LT(index, 59);
        ++seen[index];
    }
    // Every kind twice; the unused indexes 0, 14, 28, 42, 56 never.
    for (int index = 0; index < 59; ++index) {
        bool unused = index % 14 == 0;
        EXPECT_EQ(seen[index], unused ? 0 : 2) << index;
    }
    EXPECT_EQ(rules.CardIndexOf(104), 57);
    EXPECT_EQ(rules.CardIndexOf(107), 58);
    for (int bad : {-1, 108, 251, -100})
        EXPECT_EQ(rules.CardIndexOf(bad), -1) << bad;
}

TEST_F(CardCodesOfRules, CodeOfSuitRankGivesTheFirstCopy)
{
    for (int c = 0; c < 108; ++c) {
        int first = rules.CodeOfSuitRank(CardSuitOf(c), CardRankOf(c));
        // The copy is dropped from the code: 40 gives 26 + 1 = 27. For the jokers, even codes lead
        // to 104 and odd ones to 105.
        int expected = c < 104 ? (c / 26) * 26 + (c % 13) : (c % 2 == 0 ? 104 : 105);
        EXPECT_EQ(first, expected) << c;
    }
    struct Bad { int suit, rank; };
    // Suits 0 to 3 take ranks 1 to 13 and suit 4 takes only 1 and 2, so these pairs lie just
    // outside the limits.
    for (Bad b : {Bad{-1, 1}, Bad{0, 0}, Bad{0, 14}, Bad{4, 0}, Bad{4, 3}, Bad{5, 1}})
        EXPECT_EQ(rules.CodeOfSuitRank(b.suit, b.rank), -1) << b.suit << "," << b.rank;
}

TEST_F(CardCodesOfRules, CardPointsAndTrickPoints)
{
    int total = 0;
    for (int c = 0; c < 108; ++c) {
        int rank = CardRankOf(c);
        int expected = c >= 104 ? 0 : rank == 4 ? 5 : (rank == 9 || rank == 12) ? 10 : 0;
        EXPECT_EQ(rules.CardPoints(c), expected) << c;
        // The qualified name calls the base class's version directly, which has to agree with the
        // call through the object.
        EXPECT_EQ(rules.CCardGameLogic::CardPoints(c), expected) << c;
        total += rules.CardPoints(c);
    }
    // Two packs hold eight fives, eight tens and eight kings: 8 * 5 + 8 * 10 + 8 * 10 = 200.
    EXPECT_EQ(total, 200);
    EXPECT_EQ(rules.CardPoints(-1), 0);
    EXPECT_EQ(rules.CardPoints(251), 0);

    int play[64];
    FillMinusOne(play, 64);
    play[0] = 3;                   // five of diamonds
    play[10] = 8 + 26 * 2;         // ten of hearts
    play[63] = 11 + 26 * 3 + 13;   // king of spades, second copy, last entry
    play[5] = 105;                 // big joker
    play[6] = 251;                 // no card
    // 5 + 10 + 10 = 25. The joker, the invalid code and the -1 fillers add nothing, and the king
    // in the last slot shows that the scan covers the full 64 entries.
    EXPECT_EQ(rules.TrickPoints(play), 25);
}

TEST_F(CardCodesOfRules, CountArrayScans)
{
    int hand[33];
    FillMinusOne(hand, 33);
    const int codes[] = {0, 13, 26, 104, 106, 105, 51, 251, 108};
    for (int i = 0; i < 9; ++i) hand[i + 20] = codes[i];
    int counts[64] = {};
    EXPECT_EQ(rules.CountCards(hand, 33, counts), 7);   // 251 and 108 are no cards
    EXPECT_EQ(counts[Idx(0, 1)], 2);
    EXPECT_EQ(counts[Idx(1, 1)], 1);
    EXPECT_EQ(counts[57], 2);
    EXPECT_EQ(counts[58], 1);
    EXPECT_EQ(counts[Idx(1, 13)], 1);
    EXPECT_EQ(rules.TotalCards(counts), 7);
    // Seven cards make five kinds, since 0 and 13 share one index and so do 104 and 106.
    EXPECT_EQ(rules.KindCount(counts), 5);
    EXPECT_EQ(rules.FirstKind(counts), Idx(0, 1));
    // The order scan covers only the first 17 entries: diamonds and the two of clubs.
    EXPECT_EQ(rules.TotalOfOrder(counts), 3);
    EXPECT_EQ(rules.KindCountOfOrder(counts), 2);
    EXPECT_EQ(rules.FirstKindOfOrder(counts), 1);

    int empty[64] = {};
    EXPECT_EQ(rules.FirstKind(empty), -1);
    EXPECT_EQ(rules.FirstKindOfOrder(empty), -1);
    EXPECT_EQ(rules.TotalCards(empty), 0);
    EXPECT_EQ(rules.CountCards(hand, 0, counts), 0);
    EXPECT_EQ(rules.CountCards(nullptr, 33, counts), 0);
}

TEST_F(CardCodesOfRules, ListByCountsKeepsListCodesInIndexOrder)
{
    // big joker, three of clubs, two of diamonds, -, two of diamonds, three of clubs, small joker, -
    const int list[8] = {105, 40, 0, -1, 13, 27, 104, -1};
    int counts[64] = {};
    counts[Idx(0, 1)] = 1;   // one copy asked: both twos of diamonds still come
    counts[58] = 2;
    counts[Idx(3, 5)] = 1;   // not in the list
    int out[8];
    // The counts only select kinds; the number of copies comes from the list. Index 1 yields 0 and
    // 13, and index 58 yields 105 once although two were asked. Unused output slots become -1.
    EXPECT_EQ(rules.ListByCounts(counts, list, 8, out), 3);
    const int expected[8] = {0, 13, 105, -1, -1, -1, -1, -1};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(out[i], expected[i]) << i;
}
