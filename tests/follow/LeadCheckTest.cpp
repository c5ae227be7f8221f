#include <gtest/gtest.h>

#include "tests/follow/FollowTestSupport.h"

using namespace followtest;

namespace {

struct LeadCase {
    const char* hand;
    const char* play;
    int trumpSuit;
    char level;     // face of the level rank
    int expected;   // CheckLeadPlay
    int clear = 0;  // rule bits of the game's word cleared
};

std::ostream& operator<<(std::ostream& os, const LeadCase& c)
{
    return os << "hand [" << c.hand << "] play [" << c.play << "] trump " << c.trumpSuit << " level " << c.level;
}

class LeadChecks : public FollowTest, public ::testing::WithParamInterface<LeadCase> {};

const LeadCase kLeadCases[] = {
    // Not a throw: the card type, whatever else the hand holds.
    {"S9 SA H3", "S9", H, '7', CardType::kSingle},
    {"S9 S9 SA", "S9 S9", H, '7', CardType::kPair},
    {"S8 S8 S9 S9 SA", "S8 S8 S9 S9", H, '7', CardType::kPairTractor},
    {"S9 H3 SA", "S9 H3", H, '7', CardType::kInvalid},   // two classes
    // Throws: every kept card of the suit must rank below the thrown ones.
    {"SA SK SQ H3", "SA SK", H, '7', CardType::kThrow},
    {"SA SK SQ H3", "SK SQ", H, '7', CardType::kInvalid},   // the ace is kept
    {"SA SA SK SQ", "SA SK", H, '7', CardType::kInvalid},   // the king is beaten by the kept ace
    {"SA SA SK SQ", "SA SA SK", H, '7', CardType::kThrow},
    {"SA SK S3 S2", "SA SK S3", H, '7', CardType::kThrow},   // the kept two is lower
    {"SA SK S3 S2", "SA SK S2", H, '7', CardType::kInvalid},
    {"S3 S2 H9", "S3 S2", H, '7', CardType::kThrow},        // the last spades, however low
    {"S3 S2 S2", "S3 S2 S2", H, '7', CardType::kThrow},
    {"S8 S6 S7 HA", "S8 S6", H, '7', CardType::kThrow},     // the seven of spades is a trump
    {"SK SQ SA", "SK SQ", H, 'A', CardType::kThrow},        // the level ace is no spade
    {"DQ DJ DK", "DQ DJ", H, '7', CardType::kInvalid},
    // Throws of trumps are refused.
    {"HA HK H3 LJ", "HA HK", H, '7', CardType::kInvalid},
    {"HA HK", "HA HK", H, '7', CardType::kInvalid},
    {"LJ BJ S7", "LJ BJ", H, '7', CardType::kInvalid},
    {"LJ BJ S7", "LJ S7", NT, '7', CardType::kInvalid},   // no trump suit: jokers and level cards
    {"SA SK SQ", "SA SK", NT, '7', CardType::kThrow},
    // Without throws a throw is no play.
    {"SA SK SQ H3", "SA SK", H, '7', CardType::kInvalid, RuleFlags::kThrowAllowed},
};

TEST_P(LeadChecks, RefusesThrowsBeatenByKeptCards)
{
    const LeadCase& c = GetParam();
    SetFlags(0, c.clear);
    std::vector<int> hand = List(c.hand, kHandListSize);
    std::vector<int> play = List(c.play, kHandListSize);
    EXPECT_EQ(rules.CheckLeadPlay(hand.data(), play.data(), kHandListSize, c.trumpSuit, RankOfFace(c.level)),
              c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, LeadChecks, ::testing::ValuesIn(kLeadCases));

TEST_F(FollowTest, LeadCheckRefusesCodesThatAreNoCards)
{
    std::vector<int> hand = List("SA SK SQ", kHandListSize);
    std::vector<int> play = List("SA SK", kHandListSize);
    play[5] = kAutoChoiceMarker;
    EXPECT_EQ(rules.CheckLeadPlay(hand.data(), play.data(), kHandListSize, H, 6), CardType::kInvalid);
    play[5] = 108;
    EXPECT_EQ(rules.CheckLeadPlay(hand.data(), play.data(), kHandListSize, H, 6), CardType::kInvalid);
    // A marker in the hand is no kept card.
    play = List("SK SQ", kHandListSize);
    hand = List("SK SQ", kHandListSize);
    hand[10] = kAutoChoiceMarker;
    hand[11] = 200;
    EXPECT_EQ(rules.CheckLeadPlay(hand.data(), play.data(), kHandListSize, H, 6), CardType::kThrow);
    EXPECT_EQ(rules.CheckLeadPlay(nullptr, play.data(), kHandListSize, H, 6), CardType::kInvalid);
}

}  // namespace
