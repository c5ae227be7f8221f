/*
 * Checks how a hand is split into tractors, pairs and singles, and how those groups are then
 * counted, taken out and split again. A table of hands goes through DecomposeHand, which moves the
 * cards of one class out of the count array into lists: list 0 holds singles, list 1 pairs, and
 * list u from 2 up tractors of u pairs. A fixture then decomposes one spade hand before each of
 * its tests, so removals in one test do not reach the next. Within a test the calls build on each
 * other, and each expectation depends on what earlier calls took.
 */
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>
#include <vector>

#include "rules/CardLists.h"
#include "tests/types/TypesTestSupport.h"

using namespace typestest;
using rulestest::Idx;

namespace {

struct DecomposeCase {
    const char* hand;
    // The class to pull out of the hand. With hearts trump, H gathers jokers, level cards and
    // plain hearts together; with no trump suit, NT gathers the jokers and level cards.
    int cardClass;
    int trumpSuit;
    char level;
    // A list index left out of the map is expected to be empty, not ignored.
    std::map<int, std::vector<std::string>> lists;   // list index -> nodes, highest first
    const char* rest;                                 // cards of other classes left in the counts
    // Passed to SetFlags: bits added to the game's rule word, then bits cleared from it.
    int set = 0;
    int clear = 0;
};

std::ostream& operator<<(std::ostream& os, const DecomposeCase& c)
{
    return os << "[" << c.hand << "] class " << c.cardClass << " trump " << c.trumpSuit << " level " << c.level;
}

class Decompose : public TypesTest, public ::testing::WithParamInterface<DecomposeCase> {};

// Each expected node written in index order, as Tokens gives it.
std::vector<std::string> InIndexOrder(const std::vector<std::string>& nodes)
{
    // Node order is kept, since it is part of the expectation; only the cards inside a node are
    // rearranged. The ace has the highest index in its suit, so an ace-two-three tractor reads "S2
    // S2 S3 S3 SA SA".
    std::vector<std::string> out;
    for (const std::string& node : nodes) out.push_back(Tokens(Counts(node)));
    return out;
}

// In the first row the missing seven is the level rank, so under the level gap rule 5-6 is a
// tractor and the eights stay a pair. The second and third rows share a hand: clearing
// kNoJokerLevelTractor joins aces, off-suit sevens, trump sevens and jokers into one run of six
// pairs.
const DecomposeCase kDecomposeCases[] = {
    {"SA SA SK SK SQ S5 S5 S6 S6 S8 S8 S2 H3 H3", S, H, '7',
     {{2, {"SK SK SA SA", "S5 S5 S6 S6"}}, {1, {"S8 S8"}}, {0, {"SQ", "S2"}}}, "H3 H3"},
    {"BJ BJ LJ LJ H7 H7 S7 S7 HA HA HK HK H3 S9", H, H, '7',
     {{2, {"LJ LJ BJ BJ", "HK HK HA HA"}}, {1, {"H7 H7", "S7 S7"}}, {0, {"H3"}}}, "S9"},
    {"BJ BJ LJ LJ H7 H7 S7 S7 HA HA HK HK H3 S9", H, H, '7',
     {{6, {"HK HK HA HA S7 S7 H7 H7 LJ LJ BJ BJ"}}, {0, {"H3"}}}, "S9", 0, RuleFlags::kNoJokerLevelTractor},
    {"SA SA S2 S2 S3 S3 SK", S, H, '5', {{3, {"S2 S2 S3 S3 SA SA"}}, {0, {"SK"}}}, ""},
    {"SA SA S2 S2 S3 S3 SK", S, H, '5', {{2, {"S2 S2 S3 S3"}}, {1, {"SA SA"}}, {0, {"SK"}}}, "", 0,
     RuleFlags::kAceTwoAdjacent},
    {"LJ LJ BJ BJ S7 S7 C7 D7 H9", NT, NT, '7', {{2, {"LJ LJ BJ BJ"}}, {1, {"S7 S7"}}, {0, {"C7", "D7"}}}, "H9"},
    {"H9 H8 H8 D2", D, H, '7', {{0, {"D2"}}}, "H9 H8 H8"},
    {"H9 H8 H8", S, H, '7', {}, "H9 H8 H8"},
    // A run of sixteen pairs: the longest list takes the highest fifteen.
    {"H2 H2 H3 H3 H4 H4 H5 H5 H6 H6 H8 H8 H9 H9 HT HT HJ HJ HQ HQ HK HK HA HA S7 S7 H7 H7 LJ LJ BJ BJ", H, H, '7',
     {{15, {"H3 H3 H4 H4 H5 H5 H6 H6 H8 H8 H9 H9 HT HT HJ HJ HQ HQ HK HK HA HA S7 S7 H7 H7 LJ LJ BJ BJ"}},
      {1, {"H2 H2"}}},
     "", 0, RuleFlags::kNoJokerLevelTractor | RuleFlags::kLevelGapNotAdjacent},
};

}  // namespace

TEST_P(Decompose, HighestFirst)
{
    const DecomposeCase& c = GetParam();
    // The rule bits must be in place before the hand is split, as they decide which pairs are
    // adjacent.
    SetFlags(c.set, c.clear);
    auto counts = Counts(c.hand);
    CardGroupLists lists;
    rules.DecomposeHand(counts.data(), c.cardClass, lists, c.trumpSuit, RankOfFace(c.level));
    // Goes through all the lists, so a group that lands in an unexpected list fails too.
    for (int u = 0; u < kCardGroupListCount; ++u) {
        auto expected = c.lists.count(u) ? InIndexOrder(c.lists.at(u)) : std::vector<std::string>();
        EXPECT_EQ(ListTokens(lists, u), expected) << "list " << u;
    }
    // DecomposeHand takes the class's cards out of counts, so what remains must be exactly the
    // cards of other classes.
    EXPECT_EQ(Tokens(counts), Tokens(Counts(c.rest)));
}

INSTANTIATE_TEST_SUITE_P(Table, Decompose, ::testing::ValuesIn(kDecomposeCases));

namespace {

// Spades at level seven, hearts trump: tractors K-A and 5-6, the pair of
// eights, the single queen and two.
class GroupLists : public TypesTest {
protected:
    void SetUp() override
    {
        auto counts = Counts("SA SA SK SK SQ S5 S5 S6 S6 S8 S8 S2");
        rules.DecomposeHand(counts.data(), S, lists, H, kLevel);
    }

    // Ranks count from the two as 1, which makes the seven 6 and the ace 13.
    static constexpr int kLevel = 6;
    CardGroupLists lists;
};

}  // namespace

TEST_F(GroupLists, TotalsMergeAndCounts)
{
    EXPECT_EQ(rules.TotalOfGroupLists(lists), 12);
    // Left without initial values, so the token check below relies on the merge writing all
    // entries, zeros included.
    int merged[kCountArraySize];
    EXPECT_EQ(rules.MergeGroupLists(lists, merged), 12);
    EXPECT_EQ(Tokens(merged), Tokens(Counts("SA SA SK SK SQ S5 S5 S6 S6 S8 S8 S2")));
    // A tractor counts once per pair: K, A, 5, 6 and 8 give five groups of two or more, and the
    // two singles raise the count to seven.
    EXPECT_EQ(rules.CountGroupsAtLeast(lists, 2), 5);
    EXPECT_EQ(rules.CountGroupsAtLeast(lists, 1), 7);
    EXPECT_EQ(rules.CountGroupsAtLeast(lists, 3), 0);
    // The cards asked for are spread over three lists, so the lists are searched as a whole and
    // not node by node.
    EXPECT_TRUE(rules.GroupListsContain(lists, Counts("SA SK S8 S8 SQ").data()));
    EXPECT_FALSE(rules.GroupListsContain(lists, Counts("SQ SQ").data()));
    EXPECT_FALSE(rules.GroupListsContain(lists, Counts("H3").data()));
    EXPECT_FALSE(rules.GroupListsContain(lists, nullptr));
    EXPECT_TRUE(rules.HasGroupOfLength(lists, 2, 2));
    EXPECT_TRUE(rules.HasGroupOfLength(lists, 1, 2));
    EXPECT_TRUE(rules.HasGroupOfLength(lists, 0, 2));
    EXPECT_FALSE(rules.HasGroupOfLength(lists, 3, 2));
    EXPECT_FALSE(rules.HasGroupOfLength(lists, 1, 3));
    EXPECT_FALSE(rules.HasGroupOfLength(lists, 1, 0));
    EXPECT_EQ(rules.FreeGroupLists(lists), 1);
    EXPECT_EQ(rules.TotalOfGroupLists(lists), 0);
    EXPECT_FALSE(rules.HasGroupOfLength(lists, 1, 2));
}

TEST_F(GroupLists, TakeGroupOfLengthDecomposesTheRestBack)
{
    int out[kCountArraySize] = {};
    // One unit: the pair of eights, the first node of list 1.
    EXPECT_EQ(rules.TakeGroupOfLength(lists, 1, 2, out, S, H, kLevel), 1);
    EXPECT_EQ(Tokens(out), "S8 S8");
    EXPECT_TRUE(lists[1].nodes.empty());
    // Again one unit: now from the tractor K-A, its first kind by index; the ace pair comes back.
    std::fill(std::begin(out), std::end(out), 0);
    // List 1 is empty by now, so a longer group has to be broken up.
    EXPECT_EQ(rules.TakeGroupOfLength(lists, 1, 2, out, S, H, kLevel), 1);
    EXPECT_EQ(Tokens(out), "SK SK");
    EXPECT_EQ(ListTokens(lists, 2), std::vector<std::string>{"S5 S5 S6 S6"});
    EXPECT_EQ(ListTokens(lists, 1), std::vector<std::string>{"SA SA"});
    // Two units: the whole tractor 5-6.
    std::fill(std::begin(out), std::end(out), 0);
    EXPECT_EQ(rules.TakeGroupOfLength(lists, 2, 2, out, S, H, kLevel), 1);
    EXPECT_EQ(Tokens(out), "S5 S5 S6 S6");
    EXPECT_TRUE(lists[2].nodes.empty());
    EXPECT_EQ(rules.TakeGroupOfLength(lists, 2, 2, out, S, H, kLevel), 0);
    EXPECT_EQ(rules.TakeGroupOfLength(lists, 0, 2, out, S, H, kLevel), 0);
    EXPECT_EQ(rules.TakeGroupOfLength(lists, 1, 2, nullptr, S, H, kLevel), 0);
    // Of twelve cards, 2 + 2 + 4 were taken; the aces, the queen and the two remain.
    EXPECT_EQ(rules.TotalOfGroupLists(lists), 4);
}

TEST_F(GroupLists, TakeMatchingGroupFindsTheNodeThatHoldsTheCards)
{
    auto five = Counts("S5 S5");
    // The fives sit in the second tractor, so the first node of list 2 must be passed over. The
    // sixes left behind become a pair and line up below the eights.
    EXPECT_EQ(rules.TakeMatchingGroup(lists, 1, 2, five.data(), S, H, kLevel), 1);
    EXPECT_EQ(ListTokens(lists, 2), std::vector<std::string>{"SK SK SA SA"});
    EXPECT_EQ(ListTokens(lists, 1), (std::vector<std::string>{"S8 S8", "S6 S6"}));
    // Not held by any node of that unit size (the queen is a single): nothing changes.
    auto queen = Counts("SQ");
    EXPECT_EQ(rules.TakeMatchingGroup(lists, 1, 2, queen.data(), S, H, kLevel), 0);
    // A single is asked for as length 0 with unit size 1.
    EXPECT_EQ(rules.TakeMatchingGroup(lists, 0, 1, queen.data(), S, H, kLevel), 1);
    EXPECT_EQ(ListTokens(lists, 0), std::vector<std::string>{"S2"});
    int nothing[kCountArraySize] = {};
    EXPECT_EQ(rules.TakeMatchingGroup(lists, 0, 2, nothing, S, H, kLevel), 0);
    EXPECT_EQ(rules.TakeMatchingGroup(lists, 0, 2, nullptr, S, H, kLevel), 0);
    EXPECT_EQ(rules.TotalOfGroupLists(lists), 9);
}

TEST_F(GroupLists, RemoveFromGroupListsDecomposesAgain)
{
    // Taking the kings leaves the aces as a pair.
    EXPECT_EQ(rules.RemoveFromGroupLists(lists, Counts("SK SK S2").data(), S, H, kLevel), 1);
    EXPECT_EQ(ListTokens(lists, 2), std::vector<std::string>{"S5 S5 S6 S6"});
    EXPECT_EQ(ListTokens(lists, 1), (std::vector<std::string>{"SA SA", "S8 S8"}));
    EXPECT_EQ(ListTokens(lists, 0), std::vector<std::string>{"SQ"});
    // Cards the lists do not hold: nothing changes.
    EXPECT_EQ(rules.RemoveFromGroupLists(lists, Counts("SK").data(), S, H, kLevel), 0);
    int negative[kCountArraySize] = {};
    // Rank 11 is the queen, which is held once. A bare "held is at least wanted" test would accept
    // -3, and subtracting it would add cards.
    negative[Idx(S, 11)] = -3;
    EXPECT_EQ(rules.RemoveFromGroupLists(lists, negative, S, H, kLevel), 0);
    EXPECT_EQ(rules.RemoveFromGroupLists(lists, nullptr, S, H, kLevel), 0);
    EXPECT_EQ(rules.TotalOfGroupLists(lists), 9);
}

TEST_F(GroupLists, RemoveGroupNodeChecksItsPlace)
{
    int out[kCountArraySize] = {};
    // The refused calls below must leave both this total and the output array untouched.
    const int before = rules.TotalOfGroupLists(lists);
    EXPECT_EQ(rules.RemoveGroupNode(lists, -1, 2, 0, 1, out, S, H, kLevel), 0);
    EXPECT_EQ(rules.RemoveGroupNode(lists, 16, 2, 0, 1, out, S, H, kLevel), 0);
    // Node positions start at 0 and list 2 has two nodes, so 2 is the first position past the end.
    EXPECT_EQ(rules.RemoveGroupNode(lists, 2, 2, 2, 1, out, S, H, kLevel), 0);
    EXPECT_EQ(rules.RemoveGroupNode(lists, 2, 2, -1, 1, out, S, H, kLevel), 0);
    EXPECT_EQ(rules.RemoveGroupNode(lists, 2, 2, 0, -1, out, S, H, kLevel), 0);
    EXPECT_EQ(rules.RemoveGroupNode(lists, 2, 3, 0, 1, out, S, H, kLevel), 0);   // not its unit size
    EXPECT_EQ(rules.RemoveGroupNode(lists, 2, 2, 0, 1, nullptr, S, H, kLevel), 0);
    auto notHeld = Counts("S8");
    // Here the array carries a card that the K-A node does not contain.
    EXPECT_EQ(rules.RemoveGroupNode(lists, 2, 2, 0, 0, notHeld.data(), S, H, kLevel), 0);
    EXPECT_EQ(rules.TotalOfGroupLists(lists), before);
    EXPECT_EQ(Tokens(out), "");
    // Second node of list 2, both units: the list keeps its first node.
    EXPECT_EQ(rules.RemoveGroupNode(lists, 2, 2, 1, 2, out, S, H, kLevel), 1);
    EXPECT_EQ(Tokens(out), "S5 S5 S6 S6");
    EXPECT_EQ(ListTokens(lists, 2), std::vector<std::string>{"SK SK SA SA"});
    // A single of list 0 is one unit of one card.
    std::fill(std::begin(out), std::end(out), 0);
    EXPECT_EQ(rules.RemoveGroupNode(lists, 0, 1, 1, 1, out, S, H, kLevel), 1);
    EXPECT_EQ(Tokens(out), "S2");
    EXPECT_EQ(ListTokens(lists, 0), std::vector<std::string>{"SQ"});
}

TEST_F(TypesTest, GroupListsAreValues)
{
    auto counts = Counts("SA SA SK SK S9");
    CardGroupLists lists;
    rules.DecomposeHand(counts.data(), S, lists, H, 6);
    // The copy must own its nodes: taking the K-A tractor from it leaves one card there, while the
    // original still counts five.
    CardGroupLists copy = lists;
    int out[kCountArraySize] = {};
    EXPECT_EQ(rules.TakeGroupOfLength(copy, 2, 2, out, S, H, 6), 1);
    EXPECT_EQ(rules.TotalOfGroupLists(copy), 1);
    EXPECT_EQ(rules.TotalOfGroupLists(lists), 5);
    EXPECT_EQ(rules.DecomposeHand(nullptr, S, lists, H, 6), 0);
}
