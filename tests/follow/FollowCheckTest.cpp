#include <gtest/gtest.h>

#include "tests/follow/FollowTestSupport.h"

using namespace followtest;

namespace {

constexpr int kStructure = RuleFlags::kFollowStructure;

struct FollowCase {
    const char* hand;
    const char* lead;
    const char* play;
    int trumpSuit;
    char level;
    int expected;   // CheckFollowPlay
    int set = 0;    // rule bits set beyond the game's word
};

std::ostream& operator<<(std::ostream& os, const FollowCase& c)
{
    return os << "hand [" << c.hand << "] lead [" << c.lead << "] play [" << c.play << "] trump " << c.trumpSuit
              << " level " << c.level << " set 0x" << std::hex << c.set << std::dec;
}

class FollowChecks : public FollowTest, public ::testing::WithParamInterface<FollowCase> {};

const FollowCase kFollowCases[] = {
    // Fewer cards of the lead's class than the lead: all of them, then anything.
    {"H3 H5 S2 S3 C4", "HA HK HQ HJ", "H3 H5 S2 S3", S, '7', 1},
    {"H3 H5 S2 S3 C4", "HA HK HQ HJ", "H5 C4 S2 H3", S, '7', 1},
    {"H3 H5 S2 S3 C4", "HA HK HQ HJ", "H3 S2 S3 C4", S, '7', 0},
    {"H3 H5 S2 S3 C4", "HA HK HQ HJ", "H3 H5 S2", S, '7', 0},        // one card short
    {"H3 H5 S2 S3 C4", "HA HK HQ HJ", "H3 H5 S2 S3 C4", S, '7', 0},  // one card over
    // As many or more: only cards of the class.
    {"H2 H3 H4 H5 H6 S2", "HA HK HQ HJ", "H2 H3 H4 H5", S, '7', 1},
    {"H2 H3 H4 H5 H6 S2", "HA HK HQ HJ", "H2 H3 H4 S2", S, '7', 0},
    {"H2 H3 H4 H5 S2", "HA HK HQ HJ", "H2 H3 H4 H5", S, '7', 1},
    {"S9 C2", "SA", "C2", S, '7', 0},
    // Trumps: jokers, level cards and the trump suit are one class.
    {"H3 S7 C2 C3", "LJ LJ", "H3 S7", H, '7', 1},
    {"H3 S7 C2 C3", "LJ LJ", "H3 C2", H, '7', 0},
    {"H3 S7 C2 C3", "HA", "S7", H, '7', 1},
    {"S7 SA", "BJ", "SA", NT, '7', 0},     // no trump suit: the seven is the trump
    {"S7 SA", "BJ", "S7", NT, '7', 1},
    {"S7 C3", "SA", "S7", H, '7', 1},      // the seven of spades is no spade here
    {"S7 C3", "SA", "C3", H, '7', 1},
    // Pairs and tractors need not be followed...
    {"S3 S3 S5 S9", "SK SK", "S5 S9", H, '7', 1},
    // ...unless the rules ask for the lead's structure.
    {"S3 S3 S5 S9", "SK SK", "S5 S9", H, '7', 0, kStructure},
    {"S3 S3 S5 S9", "SK SK", "S3 S3", H, '7', 1, kStructure},
    {"S3 S5 S9 SJ", "SK SK", "S5 S9", H, '7', 1, kStructure},   // no pair to follow with
    {"S9 S9 SJ SJ S2 S3", "S5 S5 S6 S6", "S9 S9 SJ SJ", H, '7', 1, kStructure},
    {"S9 S9 SJ SJ S2 S3", "S5 S5 S6 S6", "S9 S9 S2 S3", H, '7', 0, kStructure},
    {"S9 S9 ST ST S2 S3", "S5 S5 S6 S6", "S9 S9 ST ST", H, '7', 1, kStructure},
    {"S9 S9 S2 H3 H4", "S5 S5 S6 S6", "S9 S9 S2 H3", H, '7', 1, kStructure},   // short: all of it
    {"S9 S9 S2 H3 H4", "S5 S5 S6 S6", "S9 S2 H3 H4", H, '7', 0, kStructure},
};

TEST_P(FollowChecks, TakeTheLeadsClassAsFarAsTheHandHoldsIt)
{
    const FollowCase& c = GetParam();
    SetFlags(c.set, 0);
    const int level = RankOfFace(c.level);
    std::vector<int> hand = List(c.hand, kHandListSize);
    std::vector<int> lead = List(c.lead, kHandListSize);
    std::vector<int> play = List(c.play, kHandListSize);
    const int leadClass = rules.SuitOrTrump(lead[0], c.trumpSuit, level);
    const int leadCount = CountNonNegative(lead.data(), kHandListSize);
    EXPECT_EQ(rules.CheckFollowPlay(hand.data(), kHandListSize, play.data(), kHandListSize, leadClass, leadCount,
                                    lead.data(), c.trumpSuit, level),
              c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, FollowChecks, ::testing::ValuesIn(kFollowCases));

TEST_F(FollowTest, FollowCheckRefusesWhatIsNoPlay)
{
    std::vector<int> hand = List("S3 S5 H2", kHandListSize);
    std::vector<int> lead = List("SA", kHandListSize);
    std::vector<int> play = List("S3", kHandListSize);
    const int spades = S;
    EXPECT_EQ(rules.CheckFollowPlay(hand.data(), kHandListSize, play.data(), kHandListSize, spades, 1, lead.data(), H, 6), 1);
    // A marker or a code past the jokers is no card.
    play[3] = kAutoChoiceMarker;
    play[0] = -1;
    EXPECT_EQ(rules.CheckFollowPlay(hand.data(), kHandListSize, play.data(), kHandListSize, spades, 1, lead.data(), H, 6), 0);
    play[3] = 108;
    EXPECT_EQ(rules.CheckFollowPlay(hand.data(), kHandListSize, play.data(), kHandListSize, spades, 1, lead.data(), H, 6), 0);
    play = List("S3", kHandListSize);
    EXPECT_EQ(rules.CheckFollowPlay(hand.data(), kHandListSize, play.data(), kHandListSize, spades, 0, lead.data(), H, 6), 0);
    EXPECT_EQ(rules.CheckFollowPlay(hand.data(), kHandListSize, play.data(), kHandListSize, 5, 1, lead.data(), H, 6), 0);
    EXPECT_EQ(rules.CheckFollowPlay(hand.data(), kHandListSize, play.data(), 0, spades, 1, lead.data(), H, 6), 0);
    EXPECT_EQ(rules.CheckFollowPlay(nullptr, kHandListSize, play.data(), kHandListSize, spades, 1, lead.data(), H, 6), 0);
}

struct PickCase {
    const char* hand;       // in the order of the hand list
    const char* lead;
    int trumpSuit;
    char level;
    const char* expected;   // the automatic follow in the order chosen
    int set = 0;
};

std::ostream& operator<<(std::ostream& os, const PickCase& c)
{
    return os << "hand [" << c.hand << "] lead [" << c.lead << "] trump " << c.trumpSuit << " level " << c.level;
}

class AutomaticFollow : public FollowTest, public ::testing::WithParamInterface<PickCase> {};

const PickCase kPickCases[] = {
    // More of the class than needed: the first of them in hand order.
    {"S3 H5 S9 H2 SK", "SA SQ", H, '7', "S3 S9"},
    {"SK H5 S9 H2 S3", "SA SQ", H, '7', "SK S9"},
    {"S3 S4 S4 S5 S5 SK", "S7 S7 S8 S8", H, 'J', "S3 S4 S4 S5"},
    // Fewer or as many: all of them in hand order, then the others in hand order.
    {"H5 S9 D2 C3", "SA SK SQ", H, '7', "S9 H5 D2"},
    {"D2 S9 H5 S3 C3", "SA SK SQ", H, '7', "S9 S3 D2"},
    {"H5 S9 D2 C3", "HA HK", H, '7', "H5 S9"},
    {"C7 H5 LJ C3", "HA HK HQ", H, '7', "C7 H5 LJ"},    // trumps of every kind
    {"S7 SA C3", "SK", H, '7', "SA"},                    // the level seven is no spade
    {"S7 SA C3", "BJ", NT, '7', "S7"},
    // With the structure rule its cards come first, kinds in index order.
    {"S3 S9 SK S9", "SA SA", H, '7', "S9 S9", kStructure},
    {"SK S3 S4 S5 S4 S5", "S7 S7 S8 S8", H, 'J', "S4 S4 S5 S5", kStructure},
    {"S3 S9 SK S9 S4", "SA SA SQ", H, '7', "S9 S9 S3", kStructure},
    {"S3 S9 SK", "SA SA", H, '7', "S3 S9", kStructure},   // no pair in the hand
};

TEST_P(AutomaticFollow, ChoosesInTheOrderOfTheHandList)
{
    const PickCase& c = GetParam();
    SetFlags(c.set, 0);
    const int level = RankOfFace(c.level);
    std::vector<int> hand = List(c.hand, kHandListSize);
    std::vector<int> lead = List(c.lead, kHandListSize);
    const int leadClass = rules.SuitOrTrump(lead[0], c.trumpSuit, level);
    const int needed = CountNonNegative(lead.data(), kHandListSize);
    std::vector<int> out(kHandListSize, 77);
    EXPECT_EQ(rules.PickFollowCards(hand.data(), kHandListSize, out.data(), leadClass, needed, lead.data(),
                                    c.trumpSuit, level),
              1);
    EXPECT_EQ(OrderTokens(out.data(), kHandListSize), c.expected);
    // The chosen cards come first, the rest of the list is empty.
    const int chosen = CountNonNegative(out.data(), kHandListSize);
    for (int i = chosen; i < kHandListSize; ++i) EXPECT_EQ(out[static_cast<size_t>(i)], -1) << i;
    // What it chooses passes the follow check.
    EXPECT_EQ(rules.CheckFollowPlay(hand.data(), kHandListSize, out.data(), kHandListSize, leadClass, needed,
                                    lead.data(), c.trumpSuit, level),
              1);
}

INSTANTIATE_TEST_SUITE_P(Cases, AutomaticFollow, ::testing::ValuesIn(kPickCases));

TEST_F(FollowTest, AutomaticFollowNeverChoosesWhatIsNoCard)
{
    std::vector<int> hand = List("S3 H5", kHandListSize);
    hand.insert(hand.begin(), {kAutoChoiceMarker, 108, -7, 200});
    hand.resize(kHandListSize);
    std::vector<int> lead = List("SA SK SQ", kHandListSize);
    std::vector<int> out(kHandListSize, 77);
    EXPECT_EQ(rules.PickFollowCards(hand.data(), kHandListSize, out.data(), S, 3, lead.data(), H, 6), 1);
    EXPECT_EQ(OrderTokens(out.data(), kHandListSize), "S3 H5");
    // The out list is as long as the hand list, however many are asked for.
    std::vector<int> small = List("S3 S4 S5 S6", 4);
    std::vector<int> smallOut(5, 77);
    EXPECT_EQ(rules.PickFollowCards(small.data(), 4, smallOut.data(), S, 10, lead.data(), H, 6), 1);
    EXPECT_EQ(OrderTokens(smallOut.data(), 4), "S3 S4 S5 S6");
    EXPECT_EQ(smallOut[4], 77);
}

}  // namespace
