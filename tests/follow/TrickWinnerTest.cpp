/*
 * Checks which play takes a trick and how two plays compare. Tricks are fed in play order, and the
 * rules keep the index of the leading play up to date after each one, from which the winning chair
 * is derived. A later play must be strictly better to take over, so ties stay with the earlier
 * one. Single, pair and tractor leads are tested first, then throws with their own matching rule,
 * and last the comparison functions that take two plays directly.
 */
#include <gtest/gtest.h>

#include "tests/follow/FollowTestSupport.h"

using namespace followtest;

namespace {

struct TrickCase {
    const char* what;
    std::vector<std::string> plays;   // in play order, the lead first
    int trumpSuit;
    char level;
    // This is an index into plays and not a chair: in a trick led by chair 2, index 1 is chair 1
    // and index 3 is chair 3.
    int expected;                     // the winning play
};

std::ostream& operator<<(std::ostream& os, const TrickCase& c)
{
    return os << c.what;
}

class TrickWinners : public FollowTest, public ::testing::WithParamInterface<TrickCase> {};

// The leading play changes as the trick goes on: CT CT gives way to CJ CJ, H3 H4 is no pair and is
// passed over, then H2 H2 takes it, so index 3 wins. At level seven C7, D7 and S7 rank as equal
// trumps under H7, and the first of them stays. HA HK cannot beat CT CT, however high, and H2 H2
// H4 H4 is not a run, so it fails against S5 S5 S6 S6.
const TrickCase kTrickCases[] = {
    // Singles.
    {"a higher card of the suit", {"S9", "SK", "S3", "SJ"}, H, '7', 1},
    {"a discard never beats the lead", {"S9", "CA", "DA", "S3"}, H, '7', 0},
    {"a trump beats the non-trump lead", {"SA", "H2", "SK", "S3"}, H, '7', 1},
    {"a higher trump beats that", {"SA", "H2", "H3", "S3"}, H, '7', 2},
    {"level cards above the plain trumps", {"SA", "HA", "C7", "S3"}, H, '7', 2},
    {"the trump suit's level card above the others", {"SA", "C7", "H7", "D7"}, H, '7', 2},
    {"off-suit level cards tie: the first stays", {"SA", "C7", "D7", "S7"}, H, '7', 1},
    {"jokers on top", {"H7", "LJ", "BJ", "LJ"}, H, '7', 2},
    {"identical cards: the earlier play keeps the trick", {"SK", "SA", "SA", "S3"}, H, '7', 1},
    {"no trump suit: a joker beats the lead", {"SA", "S2", "LJ", "S7"}, NT, '7', 2},
    {"no trump suit: level cards tie", {"SA", "C7", "D7", "S7"}, NT, '7', 1},
    // Pairs: types must match.
    {"pair of trump twos beats the pair of tens", {"CT CT", "CJ CJ", "H3 H4", "H2 H2"}, H, '7', 3},
    {"a higher pair of the suit", {"CT CT", "CJ CJ", "C3 C4", "C2 C2"}, H, '7', 1},
    {"two different trumps never win", {"CT CT", "C3 C4", "HA HK", "C2 C5"}, H, '7', 0},
    {"a pair of another suit is a discard", {"CT CT", "DA DA", "C3 C4", "C2 C5"}, H, '7', 0},
    {"equal pairs: the earlier stays", {"CT CT", "C7 C7", "D7 D7", "S7 S7"}, H, '7', 1},
    // Tractors.
    {"a trump tractor beats a plain one", {"S5 S5 S6 S6", "H2 H2 H3 H3", "S2 S2 S3 S3", "C2 C2 C3 C3"}, H, '7', 1},
    {"a higher tractor of the suit", {"S5 S5 S6 S6", "S8 S8 S9 S9", "SJ SJ SQ SQ", "C2 C2 C3 C3"}, H, '7', 2},
    {"two pairs are no tractor", {"S5 S5 S6 S6", "H2 H2 H4 H4", "S2 S3 S4 S8", "C2 C2 C3 C3"}, H, '7', 0},
    {"the jokers' tractor on top", {"H8 H8 H9 H9", "LJ LJ BJ BJ", "HA HA HK HK", "C2 C2 C3 C3"}, H, '7', 1},
};

TEST_P(TrickWinners, ByTypeAndTrumpOrder)
{
    const TrickCase& c = GetParam();
    std::vector<int> chairs = PlayTrick(2, c.plays, c.trumpSuit, RankOfFace(c.level));
    EXPECT_EQ(rules.TrickWinner(), c.expected);
    EXPECT_EQ(rules.m_winningPlay, c.expected);
    // PlayTrick returns the chairs in play order, which turns the winning index into the chair
    // expected here.
    EXPECT_EQ(rules.GetTrickWinnerChair(), chairs[static_cast<size_t>(c.expected)]);
}

INSTANTIATE_TEST_SUITE_P(Cases, TrickWinners, ::testing::ValuesIn(kTrickCases));

// A throw is beaten only by an all-trump follow that matches its structure.
const TrickCase kThrowCases[] = {
    {"a throw beaten by nobody", {"SA SK", "S3 S4", "H2 S5", "C2 C3"}, H, '7', 0},
    {"any two trumps beat a throw of singles", {"SA SK", "S3 S4", "H2 H3", "C2 C3"}, H, '7', 2},
    {"a higher single trump part wins", {"SA SK", "H2 H3", "H4 H5", "C2 C3"}, H, '7', 2},
    {"equal parts: the first stays", {"SA SK", "H5 H3", "H5 H2", "C2 C3"}, H, '7', 1},
    {"a pair in the throw asks for a trump pair", {"SA SA SK", "H2 H3 H4", "H2 H2 H5", "C2 C3 C4"}, H, '7', 2},
    {"the trump pairs compete", {"SA SA SK", "H3 H3 H2", "H9 H9 H2", "H4 H4 H5"}, H, '7', 2},
    {"a tractor in the throw asks for a trump tractor",
     {"S5 S5 S6 S6 SA", "H2 H2 H4 H4 H9", "H2 H2 H3 H3 H9", "C2 C2 C3 C3 C4"}, H, '7', 2},
    {"a trump throw keeps the trick", {"HA HK", "LJ BJ", "H2 H3", "C2 C3"}, H, '7', 0},
    {"trumps mixed with a discard do not compete", {"SA SK", "H2 C3", "S3 S4", "C2 C5"}, H, '7', 0},
};

class ThrowTrickWinners : public FollowTest, public ::testing::WithParamInterface<TrickCase> {};

// Being all trumps is not enough when the throw has a pair: against SA SA SK, H2 H3 H4 drops out
// and H2 H2 H5 wins. Against S5 S5 S6 S6 SA, two separate pairs of trumps drop out and the run H2
// H2 H3 H3 H9 wins. When two follows match, their parts are compared, so H4 H5 passes H2 H3. A
// throw led in trumps stays ahead even of both jokers.
TEST_P(ThrowTrickWinners, OfAThrow)
{
    const TrickCase& c = GetParam();
    PlayTrick(1, c.plays, c.trumpSuit, RankOfFace(c.level));
    // If the lead were read as another type, the cases would test the ordinary rule, so the test
    // stops here.
    ASSERT_EQ(rules.m_playTypes[0], CardType::kThrow);
    EXPECT_EQ(rules.TrickWinner(), c.expected);
    EXPECT_EQ(rules.m_winningPlay, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, ThrowTrickWinners, ::testing::ValuesIn(kThrowCases));

TEST_F(FollowTest, TheWinnerIsKeptAfterEveryPlay)
{
    PlayTrick(0, {"S9", "SK"}, H, 6);
    EXPECT_EQ(rules.m_winningPlay, 1);
    // The leader is known with two plays down and the trick unfinished. Chair 0 led, so index 1 is
    // chair 3 and index 2 is chair 2.
    EXPECT_EQ(rules.FindTrickWinner(), 1);
    EXPECT_EQ(rules.GetTrickWinnerChair(), 3);
    std::vector<int> trump = List("H2");
    ASSERT_EQ(rules.RecordPlay(rules.GetCurrentChair(), trump.data(), CardType::kSingle), 1);
    EXPECT_EQ(rules.m_winningPlay, 2);
    EXPECT_EQ(rules.GetTrickWinnerChair(), 2);
}

struct CompareCase {
    const char* a;
    int typeA;
    const char* b;
    int typeB;
    int trumpSuit;
    char level;
    int expected;   // sign of ComparePlays: 1 a stays, -1 b beats a
};

// CompareCase has no text of its own, so its two plays name it.
std::ostream& operator<<(std::ostream& os, const CompareCase& c)
{
    return os << "[" << c.a << "] against [" << c.b << "]";
}

class PlayComparisons : public FollowTest, public ::testing::WithParamInterface<CompareCase> {};

// The first play counts as the earlier one and keeps the lead on equal cards, as SK against SK
// shows, and also when the second is of another suit, type or size. Only a higher play of the same
// shape, or a trump one, gives -1.
const CompareCase kCompareCases[] = {
    {"S9", 1, "SK", 1, H, '7', -1},
    {"SK", 1, "S9", 1, H, '7', 1},
    {"SK", 1, "SK", 1, H, '7', 1},
    {"SK", 1, "CA", 1, H, '7', 1},
    {"SK", 1, "H2", 1, H, '7', -1},
    {"S9 S9", 2, "SK SK", 2, H, '7', -1},
    {"S9 S9", 2, "SK SQ", 256, H, '7', 1},
    {"S9 S9", 2, "SK", 1, H, '7', 1},
    {"S5 S5 S6 S6", 16, "S8 S8 S9 S9", 16, H, '7', -1},
    {"S5 S5 S6 S6", 16, "S8 S8 S9 S9 ST ST", 16, H, '7', 1},   // not the same size
    {"S5 S5 S6 S6", 16, "H2 H2 H3 H3", 16, H, '7', -1},
    {"SA SK", 256, "SA SK", 256, H, '7', 1},
};

TEST_P(PlayComparisons, OnlyTheSameTypeCanBeat)
{
    const CompareCase& c = GetParam();
    const int level = RankOfFace(c.level);
    auto a = Counts(c.a);
    auto b = Counts(c.b);
    const int result = rules.ComparePlays(a.data(), c.typeA, b.data(), c.typeB, c.trumpSuit, level);
    EXPECT_EQ(result > 0 ? 1 : -1, c.expected);
    // The line above turns 0 into -1, so a tie reported as 0 could pass for a win of the second
    // play; this check rules it out.
    EXPECT_NE(result, 0);
    std::vector<int> listA = List(c.a);
    std::vector<int> listB = List(c.b);
    EXPECT_EQ(rules.ComparePlayLists(listA.data(), c.typeA, listB.data(), c.typeB, c.trumpSuit, level), result);
}

INSTANTIATE_TEST_SUITE_P(Cases, PlayComparisons, ::testing::ValuesIn(kCompareCases));

TEST_F(FollowTest, TractorAndGroupSetsCompareLikeForLike)
{
    auto pairs56 = Counts("S5 S5 S6 S6");
    auto pairs89 = Counts("S8 S8 S9 S9");
    auto run789 = Counts("S8 S8 S9 S9 ST ST");
    auto pair9 = Counts("S9 S9");
    auto single = Counts("SA");
    EXPECT_LT(rules.CompareTractorSets(pairs56.data(), pairs89.data(), H, 6), 0);
    EXPECT_GT(rules.CompareTractorSets(pairs89.data(), pairs56.data(), H, 6), 0);
    // Two pairs against three: the longer run may compete with two of its pairs and wins.
    // ComparePlays is stricter and lets the first play stay when the sizes differ.
    EXPECT_LT(rules.CompareTractorSets(pairs56.data(), run789.data(), H, 6), 0);   // its highest groups compete
    EXPECT_GT(rules.CompareTractorSets(run789.data(), pairs89.data(), H, 6), 0);   // too short to beat
    EXPECT_GT(rules.CompareTractorSets(pairs56.data(), pair9.data(), H, 6), 0);
    // The temporary counts live until the end of the full expression, so the pointer stays valid
    // during the call.
    EXPECT_LT(rules.CompareGroupSets(pair9.data(), Counts("SK SK").data(), H, 6), 0);
    EXPECT_GT(rules.CompareGroupSets(pair9.data(), single.data(), H, 6), 0);       // a single is no pair
    EXPECT_LT(rules.CompareGroupSets(Counts("SK").data(), single.data(), H, 6), 0);
    // Equal sets give a positive result as well, so here too the first play wins ties.
    EXPECT_GT(rules.CompareGroupSets(Counts("SK").data(), Counts("SK").data(), H, 6), 0);
}

}  // namespace
