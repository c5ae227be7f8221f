/*
 * Checks how trump calling ends and what closing it settles: trump suit, call count, banker,
 * teams, status and turn. A typical test uses Deal() to fix who holds the fives and to open the
 * calling, passes requests through Judge(), and then closes with CloseCalling(). Where the
 * handover matters, ExpectBottomWithBanker() confirms that the eight bottom cards reached the
 * banker and that the other hands stayed at 25.
 */
#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "tests/calls/CallsTestSupport.h"

namespace callstest {
namespace {

constexpr int kFiveC = Code(C, kFive), kFiveH = Code(H, kFive), kFiveS = Code(S, kFive);
// No five is among these eight cards, because Deal() places fives in the hands of chairs 1 to 3
// and a card can be dealt just once.
const std::vector<int> kDealtBottom = {Code(C, Two), Code(C, Three), Code(C, Four), Code(C, Six),
                                       Code(S, Two), Code(S, Three), Code(H, Seven), Code(D, Ace)};

// The banker and its partner form the banker's team, whatever number it has.
class TeamsProbe : public CallsProbe {
public:
    int AssignTeams() override
    {
        // With banker 3 the partner is (3 + 2) % 4 = 1, so chairs 1 and 3 get team 0 and chairs 0
        // and 2 get team 1.
        for (int c = 0; c < 4; ++c) m_team[c] = (c == m_banker || c == (m_banker + 2) % 4) ? 0 : 1;
        return 2;
    }
};

class EndOfCallingTest : public rulestest::RulesTest {
protected:
    void Deal(CallsProbe& rules, int banker, int round = 1)
    {
        // Chair 0 has no fixed card, chair 1 holds both fives of clubs and can call with two, and
        // chairs 2 and 3 hold one five each.
        ASSERT_TRUE(BuildDeal(rules, {{{}, {kFiveC, Second(kFiveC)}, {kFiveH}, {kFiveS}}, kDealtBottom}));
        rules.OpenCalling(kFive, banker, round);
    }
    // The request is taken by value so that a temporary from Pass() or Call() has an address to
    // hand on; anything written into it is lost.
    static int Judge(CallsProbe& rules, CallTrumpRequest request) { return rules.CheckTrumpCall(&request); }

    // The dealt bottom is in the banker's hand, each card once.
    static void ExpectBottomWithBanker(CallsProbe& rules, int banker)
    {
        std::vector<int> hand = rules.Hand(banker);
        // 25 dealt cards plus the 8 of the bottom; the list and the separate counter must agree.
        EXPECT_EQ(hand.size(), 33u);
        EXPECT_EQ(rules.HandCount(banker), 33);
        for (int code : kDealtBottom) {
            EXPECT_EQ(rules.StateOf(code), kCardInHand) << code;
            EXPECT_EQ(rules.OwnerOf(code), banker) << code;
            EXPECT_EQ(std::count(hand.begin(), hand.end(), code), 1) << code;
        }
        for (int chair = 0; chair < 4; ++chair) {
            if (chair == banker) continue;
            EXPECT_EQ(rules.HandCount(chair), 25) << chair;
        }
        // The bottom list keeps the dealt bottom for the bury checks.
        EXPECT_EQ(std::vector<int>(rules.m_bottom, rules.m_bottom + 8), kDealtBottom);
    }

    CallsProbe r;
};

TEST_F(EndOfCallingTest, CallingEndsWhenEveryChairHasFinished)
{
    Deal(r, 0);
    EXPECT_EQ(Judge(r, Pass(1)), 1);
    EXPECT_EQ(Judge(r, Pass(1)), 1);   // counted once
    EXPECT_EQ(r.m_finishedCalling, 1);
    EXPECT_EQ(r.EndTrumpCalling(), 0);
    EXPECT_EQ(Judge(r, Pass(2)), 1);
    EXPECT_EQ(Judge(r, Pass(3)), 1);
    // Three of the four chairs have finished, so the calling stays open and the status is
    // unchanged.
    EXPECT_EQ(r.EndTrumpCalling(), 0);
    EXPECT_EQ(r.m_status, TableStatus::kGameRunning | TableStatus::kCalling);
    EXPECT_EQ(Judge(r, Pass(0)), 1);
    for (int chair = 0; chair < 4; ++chair) EXPECT_EQ(r.Finished(chair), 1) << chair;
    EXPECT_EQ(r.EndTrumpCalling(), 1);
}

TEST_F(EndOfCallingTest, TheEndMarkerFinishesEveryChairOnce)
{
    Deal(r, 0);
    EXPECT_EQ(Judge(r, Pass(2)), 1);
    // Chair 2 has already passed, so the marker may add only the other three: the count must be 4,
    // not 5.
    EXPECT_EQ(Judge(r, EndOfCalling(3)), 1);
    EXPECT_EQ(r.m_finishedCalling, 4);
    for (int chair = 0; chair < 4; ++chair) EXPECT_EQ(r.Finished(chair), 1) << chair;
    EXPECT_EQ(r.EndTrumpCalling(), 1);
}

TEST_F(EndOfCallingTest, WithoutACallTheTrumpSuitIsDrawnAndTheBankerStays)
{
    Deal(r, 2);
    // The turn is put on a chair other than the banker, so that finding chair 2 afterwards proves
    // that closing moved it.
    r.SetCurrentChair(1);
    ASSERT_EQ(r.CloseCalling(), 1);
    EXPECT_GE(r.m_trumpSuit, 0);
    EXPECT_LE(r.m_trumpSuit, 3);
    EXPECT_EQ(r.m_callCount, 0);
    EXPECT_EQ(r.m_banker, 2);
    EXPECT_EQ(r.m_status, TableStatus::kGameRunning | TableStatus::kBurying);
    EXPECT_EQ(r.GetCurrentChair(), 2);
    ExpectBottomWithBanker(r, 2);

    // Closed once: the bottom is not handed over again.
    EXPECT_EQ(r.EndTrumpCalling(), 0);
    ExpectBottomWithBanker(r, 2);
    EXPECT_EQ(r.GiveBottomToBanker(), 0);
    ExpectBottomWithBanker(r, 2);
}

struct BankerCase {
    const char* name;
    int round, mode;
    int banker;   // after calling; the call is chair 1's, the banker before chair 3
};

TEST_F(EndOfCallingTest, TheCallDecidesTheBankerInTheFirstHandAndAfterAStopAtTheAce)
{
    const BankerCase cases[] = {
        {"first hand", 1, 0, 1},
        {"later hand", 2, 0, 3},
        {"after a stop at the ace", 5, 0x2, 1},
        {"later hand, other mode bits", 3, 0x1, 3},
    };
    for (const BankerCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Closing changes banker, status and hands, so each case needs its own rules object.
        CallsProbe rules;
        Deal(rules, 3, c.round);
        rules.m_newHandMode = c.mode;
        ASSERT_EQ(Judge(rules, Call(1, kFiveC, 2)), 1);
        // The banker is worked out before closing; the same value must stand in m_banker
        // afterwards.
        EXPECT_EQ(rules.BankerAfterCalling(), c.banker);
        ASSERT_EQ(rules.CloseCalling(), 1);
        EXPECT_EQ(rules.m_trumpSuit, C);
        EXPECT_EQ(rules.m_callCount, 2);
        EXPECT_EQ(rules.m_banker, c.banker);
        EXPECT_EQ(rules.GetCurrentChair(), c.banker);
        EXPECT_EQ(rules.m_status, TableStatus::kGameRunning | TableStatus::kBurying);
        ExpectBottomWithBanker(rules, c.banker);
    }
}

TEST_F(EndOfCallingTest, TheTeamsFollowABankerThatTheCallChose)
{
    TeamsProbe rules;
    Deal(rules, 0);
    // Banker 0 puts chairs 0 and 2 on team 0. The call makes chair 3 banker, so the override must
    // run again after that change for the teams to swap.
    rules.AssignTeams();
    ASSERT_EQ(rules.m_team[0], 0);
    ASSERT_EQ(rules.m_team[1], 1);
    ASSERT_EQ(Judge(rules, Call(3, kFiveS, 1)), 1);
    ASSERT_EQ(rules.CloseCalling(), 1);
    ASSERT_EQ(rules.m_banker, 3);
    // Chair 3 and its partner, chair 1, are now the banker's team.
    EXPECT_EQ(rules.m_team[3], rules.m_team[1]);
    EXPECT_EQ(rules.m_team[0], rules.m_team[2]);
    EXPECT_NE(rules.m_team[3], rules.m_team[0]);
    EXPECT_EQ(rules.m_team[rules.m_banker], 0);
}

TEST_F(EndOfCallingTest, TheLastCallStandsForTheHand)
{
    Deal(r, 0);
    ASSERT_EQ(Judge(r, Call(2, kFiveH, 1)), 1);
    // Two fives overrule the single five of hearts, and in round 1 the later caller also becomes
    // banker.
    ASSERT_EQ(Judge(r, Call(1, kFiveC, 2)), 1);
    ASSERT_EQ(r.CloseCalling(), 1);
    EXPECT_EQ(r.m_trumpSuit, C);
    EXPECT_EQ(r.m_callCount, 2);
    EXPECT_EQ(r.m_banker, 1);
    // No call is judged once the calling is closed.
    EXPECT_EQ(Judge(r, Call(3, kFiveS, 1)), 0);
    // The refused call must leave no trace: chair 1 is still recorded as the caller.
    EXPECT_EQ(r.m_callingChair, 1);
}

}  // namespace
}  // namespace callstest
