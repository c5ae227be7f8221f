/*
 * Checks when a chair has run out of time and which chair the table should act for. A manual clock
 * replaces the real one, so limits are tested to the millisecond without waiting. ChairForTimeout
 * takes a default chair and a limit in seconds, and hands the default back while nobody is late;
 * the rule it applies depends on the table status.
 */
#include <gtest/gtest.h>

#include "tests/follow/FollowTestSupport.h"

using namespace followtest;

namespace {

class Timeouts : public FollowTest {
protected:
    Timeouts() { rules.SetClockSource(&clock); }
    // clock is destroyed before the base part of the fixture, so rules must let go of it first or
    // it would keep a dangling pointer.
    ~Timeouts() override { rules.SetClockSource(nullptr); }

    ManualClock clock;
};

TEST_F(Timeouts, ThinkTimeOfThePlay)
{
    ASSERT_EQ(rules.m_thinkSeconds, 30);
    EXPECT_EQ(rules.IsThinkTimeOver(1), 0);   // no chair current
    EXPECT_EQ(rules.CCardGameLogic::IsThinkTimeOver(1), 0);
    rules.SetCurrentChair(1);
    clock.Advance(30000);
    EXPECT_EQ(rules.IsThinkTimeOver(1), 0);
    clock.Advance(1);
    // Exactly 30 seconds are still in time, and one millisecond more is not. The qualified call
    // below reaches the base version, which is not over until 32 seconds have passed.
    EXPECT_EQ(rules.IsThinkTimeOver(1), 1);
    // The base allows two seconds more and counts from the chair's turn, not its clock.
    EXPECT_EQ(rules.CCardGameLogic::IsThinkTimeOver(1), 0);
    rules.RestartClock();
    // The turn is now 32001 ms old but the restarted clock shows 2000, so the two versions give
    // opposite answers.
    clock.Advance(2000);
    EXPECT_EQ(rules.IsThinkTimeOver(1), 0);
    EXPECT_EQ(rules.CCardGameLogic::IsThinkTimeOver(1), 1);
}

TEST_F(Timeouts, AChairOnAutomaticPlayIsOverAtOnce)
{
    rules.SetCurrentChair(2);
    rules.m_autoPlay[2] = 1;
    EXPECT_EQ(rules.IsThinkTimeOver(2), 1);
    EXPECT_EQ(rules.IsThinkTimeOver(1), 0);
    // Chairs past the automatic-play bytes have none.
    EXPECT_EQ(rules.IsThinkTimeOver(4), 0);
    EXPECT_EQ(rules.IsThinkTimeOver(-1), 0);
}

TEST_F(Timeouts, DuringTrumpCallingTheFirstChairStillCalling)
{
    rules.SetStatusBits(TableStatus::kGameRunning | TableStatus::kCalling);
    rules.m_chairState[0] |= ChairState::kCallingDone;
    rules.m_chairState[1] |= ChairState::kCallingDone;
    clock.Advance(4999);
    // Calling ends at exactly five seconds, whereas the play limit further down must be exceeded:
    // 20000 ms is in time and 20001 is late.
    EXPECT_EQ(rules.ChairForTimeout(3, 5), 3);
    clock.Advance(1);
    EXPECT_EQ(rules.ChairForTimeout(3, 5), 2);
    rules.m_chairState[2] |= ChairState::kCallingDone;
    rules.m_chairState[3] |= ChairState::kCallingDone;
    EXPECT_EQ(rules.ChairForTimeout(3, 5), 0);
}

TEST_F(Timeouts, WhilePlayingTheCurrentChairWhoseClockRanOut)
{
    rules.SetStatusBits(TableStatus::kGameRunning | TableStatus::kPlaying);
    rules.SetCurrentChair(1);
    clock.Advance(20000);
    EXPECT_EQ(rules.ChairForTimeout(3, 20), 3);
    clock.Advance(1);
    EXPECT_EQ(rules.ChairForTimeout(3, 20), 1);
    EXPECT_EQ(rules.ChairForTimeout(1, 20), 1);   // the default chair itself
}

TEST_F(Timeouts, ALeastRankTableWaitsForTheChairsToGetReady)
{
    rules.m_leastRank = 1;
    rules.SetStatus(0);
    rules.m_chairState[0] |= ChairState::kActed;
    clock.Advance(90000);
    // The limit of ten seconds passed in does not count here; the wait is 90 seconds.
    EXPECT_EQ(rules.ChairForTimeout(3, 10), 3);
    clock.Advance(1);
    EXPECT_EQ(rules.ChairForTimeout(3, 10), 1);
    for (int chair = 0; chair < 4; ++chair) rules.m_chairState[chair] |= ChairState::kActed;
    EXPECT_EQ(rules.ChairForTimeout(3, 10), 3);
    // Without the least-rank setting the table's own rule runs from the first seconds.
    rules.m_leastRank = 0;
    // Chair 2 is the one chair whose acted bit is gone, so it is the one named.
    rules.m_chairState[2] = 0;
    rules.SetStatus(0);
    clock.Advance(10001);
    EXPECT_EQ(rules.ChairForTimeout(3, 10), 2);
}

}  // namespace
