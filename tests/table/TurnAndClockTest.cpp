/*
 * Covers the order in which chairs take their turn, the teams laid over that order, and the times
 * the table measures. The turn runs towards lower chair numbers and wraps round, and the searches
 * for a team's next chair follow the same direction. The time tests advance the manual clock by
 * exact milliseconds, so both sides of a limit can be checked. Several tests write the team,
 * banker, round or status words directly, to reach a state without playing a hand.
 */
#include <gtest/gtest.h>

#include <vector>

#include "tests/table/TableTestSupport.h"

using tabletest::TableProbe;

// One step lowers the chair by one, and 0 wraps to the highest chair: with 4 chairs, 0 is followed
// by 3. PrevChair is the reverse, so 3 leads back to 0.
TEST(TurnOrder, NextChairIsTheNextLowerNumber)
{
    struct Case {
        int chairs;
        int chair;
        int next;
        int prev;
    };
    const Case cases[] = {
        {4, 0, 3, 1}, {4, 1, 0, 2}, {4, 3, 2, 0}, {2, 0, 1, 1}, {3, 2, 1, 0}, {8, 0, 7, 1}, {8, 7, 6, 0},
        {4, 4, -1, -1}, {4, -1, -1, -1},   // no such chair: no neighbour
    };
    for (const Case& c : cases) {
        TableProbe t(c.chairs);
        EXPECT_EQ(t.NextChair(c.chair), c.next) << c.chairs << " chairs, chair " << c.chair;
        EXPECT_EQ(t.PrevChair(c.chair), c.prev) << c.chairs << " chairs, chair " << c.chair;
    }
}

TEST(TurnOrder, ARoundFromTheBankerVisitsEveryChairOnce)
{
    TableProbe t;
    std::vector<int> order;
    int c = 2;
    for (int i = 0; i < 4; ++i, c = t.NextChair(c)) order.push_back(c);
    EXPECT_EQ(order, (std::vector<int>{2, 1, 0, 3}));
    // After as many steps as there are chairs the walk is back where it began.
    EXPECT_EQ(c, 2);
}

TEST(TurnOrder, TeamsAndTheirNextChairs)
{
    TableProbe t;
    EXPECT_EQ(t.AssignTeams(), 4);
    EXPECT_EQ(t.TeamCount(), 4);
    EXPECT_EQ(t.IsSameTeam(1, 1), 1);
    EXPECT_EQ(t.IsSameTeam(1, 2), 0);
    // The two numbers are equal, but -1 is no chair and so belongs to no team.
    EXPECT_EQ(t.IsSameTeam(-1, -1), 0);
    // The team array has words for chairs this table doesn't have; they stay at -1 so that they
    // match no team.
    for (int i = 4; i < 8; ++i) EXPECT_EQ(t.m_team[i], -1);

    const int teams[4] = {0, 1, 0, 1};
    std::copy(std::begin(teams), std::end(teams), t.m_team);
    EXPECT_EQ(t.TeamCount(), 2);
    EXPECT_EQ(t.TeamSize(0), 2);
    EXPECT_EQ(t.OthersCount(0), 2);
    // From chair 0 the walk passes 3, which is on team 1, and stops at 2. From 2 it passes 1 and
    // stops at 0.
    EXPECT_EQ(t.NextOfTeam(0, 0), 2);
    EXPECT_EQ(t.NextOfTeam(2, 0), 0);
    EXPECT_EQ(t.NextNotOfTeam(0, 0), 3);
    EXPECT_EQ(t.NextNotOfTeam(3, 0), 1);
    // Both a team without members and a starting chair that doesn't exist give -1.
    EXPECT_EQ(t.NextOfTeam(0, 5), -1);
    EXPECT_EQ(t.NextOfTeam(9, 0), -1);

    // The remainder of a shared amount goes to the partner after x in turn.
    EXPECT_EQ(t.ShareOfTeam(1, 1, 101), 0);
    // 101 halves to 50 with 1 left over: 51 is a half with the remainder, 50 a half without it.
    EXPECT_EQ(t.ShareOfTeam(3, 1, 101), 51);
    EXPECT_EQ(t.ShareOfTeam(0, 1, 101), 50);
    t.m_team[1] = -1;
    EXPECT_EQ(t.ShareOfTeam(3, 1, 101), 0);   // no team to share with
    EXPECT_EQ(t.ShareOfTeam(3, 8, 101), 0);

    // At this level every chair is its own team, whatever the team words say.
    EXPECT_EQ(t.TeamFactor(2, 2, 7), -7);
    // Chairs 0 and 2 are both on team 0 here, yet the result is the same 1 as for chairs 0 and 3.
    // The 7 has an effect only where both chairs are the same, and there it is negated.
    EXPECT_EQ(t.TeamFactor(0, 2, 7), 1);
    EXPECT_EQ(t.TeamFactor(0, 3, 7), 1);
}

TEST(TurnOrder, BankerSideByTheEndFlags)
{
    TableProbe t;
    const int teams[4] = {0, 1, 0, 1};
    std::copy(std::begin(teams), std::end(teams), t.m_team);
    t.m_banker = 0;
    struct Case {
        int endFlags;
        int chair;
        int keeps;
    };
    // The banker is chair 0 of team 0. Flag 0x1 gives 1 for chair 0 and 0 for chair 1, while 0x4
    // and 0x8 give 1 to the chairs of team 1 tried here. With no flag set even the banker gets 0.
    const Case cases[] = {{0x1, 0, 1}, {0x1, 1, 0}, {0x4, 1, 1}, {0x8, 0, 0}, {0x8, 3, 1}, {0, 0, 0}, {0x2, 1, 0}};
    for (const Case& c : cases) {
        t.m_endFlags = c.endFlags;
        EXPECT_EQ(t.BankerSideKeeps(nullptr, 0, c.chair), c.keeps) << std::hex << c.endFlags << " chair " << c.chair;
    }
    // The word still holds 0x2 from the last case. The exact results 8, 4 and 2 show that each of
    // these calls replaces the earlier flags and doesn't add to them.
    t.SetEndFlag48(1);
    EXPECT_EQ(t.m_endFlags, 8);
    t.SetEndFlag48(0);
    EXPECT_EQ(t.m_endFlags, 4);
    t.SetEndFlag2();
    EXPECT_EQ(t.m_endFlags, 2);
}

TEST(Clocks, ThinkTimeAddsUpWhenTheTurnMoves)
{
    TableProbe t;
    const uint32_t t0 = t.clock.now;
    EXPECT_EQ(t.SetCurrentChair(1), 1);
    EXPECT_EQ(t.GetCurrentChair(), 1);
    EXPECT_EQ(t.m_currentChairClock, t0);
    t.clock.Advance(1500);
    t.SetCurrentChair(0);
    // The time is charged to the chair that gives up the turn, from the moment it became current.
    EXPECT_EQ(t.m_thinkTimeTotal[1], 1500);
    EXPECT_EQ(t.m_currentChairClock, t0 + 1500);
    t.clock.Advance(400);
    t.SetCurrentChair(0);                   // same chair: its clock starts again, nothing is added
    EXPECT_EQ(t.m_thinkTimeTotal[0], 0);
    EXPECT_EQ(t.m_currentChairClock, t0 + 1900);
    t.clock.Advance(600);
    t.SetCurrentChair(-1);
    EXPECT_EQ(t.m_thinkTimeTotal[0], 600);
    // With no chair current the clock word is 0, so the next change of turn has no start to count
    // from.
    EXPECT_EQ(t.m_currentChairClock, 0u);
    t.clock.Advance(600);
    t.SetCurrentChair(3);
    EXPECT_EQ(t.m_thinkTimeTotal[0], 600);  // nobody's clock ran while no chair was current

    // -1 is accepted as "nobody", but other numbers outside the table are refused and leave the
    // current chair as it was.
    EXPECT_EQ(t.SetCurrentChair(4), 0);
    EXPECT_EQ(t.SetCurrentChair(-2), 0);
    EXPECT_EQ(t.GetCurrentChair(), 3);
    t.clock.Advance(50);
    t.RestartClock();
    EXPECT_EQ(t.m_currentChairClock, t.clock.now);

    t.m_banker = 2;
    t.BankerActs();
    EXPECT_EQ(t.GetCurrentChair(), 2);
}

// The clock moves before most of the changes, so a call that forgot its stamp would leave an older
// time behind.
TEST(Clocks, EveryStatusChangeIsStamped)
{
    TableProbe t;
    t.clock.Advance(10);
    EXPECT_EQ(t.SetStatusBits(0x104), 0x104);
    EXPECT_EQ(t.m_statusTime, t.clock.now);
    t.clock.Advance(10);
    EXPECT_EQ(t.ClearStatusBits(0x4), 0x100);
    EXPECT_EQ(t.m_statusTime, t.clock.now);
    t.clock.Advance(10);
    EXPECT_EQ(t.SetStatus1000(), 0x1100);
    EXPECT_EQ(t.ClearStatus1000(), 0x100);
    // Replaces the whole word: the 0x100 left from the steps before is gone.
    EXPECT_EQ(t.SetStatus(0x8), 0x8);
    t.clock.Advance(10);
    EXPECT_EQ(t.TouchStatus(), 0x8);
    EXPECT_EQ(t.m_statusTime, t.clock.now);
    // Adds bit 0x1 to the 0x8 already there, giving 0x9.
    EXPECT_EQ(t.BeginPlay(), 0x9);
    EXPECT_EQ(t.IsMatchOver(0, 0), 1);
    EXPECT_EQ(t.CanRestart(), 0);
    // Only this bit changes between the two pairs of checks, and both answers turn round with it.
    t.ClearStatusBits(0x1);
    EXPECT_EQ(t.IsMatchOver(0, 0), 0);
    EXPECT_EQ(t.CanRestart(), 1);

    EXPECT_EQ(t.MarkChairActed(2), 1);
    EXPECT_EQ(t.m_chairState[2], 0x2);
    EXPECT_EQ(t.MarkChairActed(4), 0);
}

// The limit passed to ChairForTimeout is in seconds and the clock runs in milliseconds. With 10, a
// wait of 10001 names the late chair, while exactly 10000 still returns the default chair. Before
// a game a chair has acted once bit 0x2 is set in its state, so 0x3 counts as well.
TEST(Clocks, TimeOutsChooseTheRightChair)
{
    struct Case {
        const char* what;
        int status;
        int current;
        int states[4];
        uint32_t elapsed;   // since the current chair's clock and the last status change
        int defaultChair;
        int expected;
    };
    const Case cases[] = {
        {"in play, the current chair is over its time", 0x101, 2, {0, 0, 0, 0}, 10001, 0, 2},
        {"in play, exactly at the limit", 0x101, 2, {0, 0, 0, 0}, 10000, 0, 0},
        {"in play, the asking chair's own turn", 0x101, 2, {0, 0, 0, 0}, 50000, 2, 2},
        {"in play, nobody current", 0x101, -1, {0, 0, 0, 0}, 50000, 1, 1},
        {"before a game, the first chair that has not acted", 0, -1, {0x2, 0x2, 0, 0}, 10001, 0, 2},
        {"before a game, still within the time", 0, -1, {0x2, 0x2, 0, 0}, 9000, 0, 0},
        {"before a game, everybody acted", 0, -1, {0x2, 0x2, 0x3, 0x2}, 99999, 1, 1},
    };
    for (const Case& c : cases) {
        TableProbe t;
        t.SetStatus(c.status);
        if (c.current >= 0) t.SetCurrentChair(c.current);
        std::copy(std::begin(c.states), std::end(c.states), t.m_chairState);
        // One advance ages both the turn and the status, since both were stamped at the same
        // moment.
        t.clock.Advance(c.elapsed);
        EXPECT_EQ(t.ChairForTimeout(c.defaultChair, 10), c.expected) << c.what;
    }
}

TEST(Clocks, JoinedAndStartedWithin)
{
    TableProbe t;
    ASSERT_EQ(t.SeatPlayer(tabletest::MakeUser(11), 1), 1);
    t.clock.Advance(2999);
    EXPECT_EQ(t.JoinedWithin(1, 3), 0);     // the driver's switch is off
    t.m_joinWindowWord = 1;
    EXPECT_EQ(t.JoinedWithin(1, 3), 1);
    EXPECT_EQ(t.JoinedWithin(0, 3), 0);     // nobody joined there
    EXPECT_EQ(t.JoinedWithin(9, 3), 0);
    // A round number of 1 and status bit 0x1 each switch the answer off. Each is undone before the
    // next step, so only one condition is tested at a time.
    t.m_roundNumber = 1;
    EXPECT_EQ(t.JoinedWithin(1, 3), 0);
    t.m_roundNumber = 0;
    t.SetStatusBits(0x1);
    EXPECT_EQ(t.JoinedWithin(1, 3), 0);
    t.ClearStatusBits(0x1);
    // 2999 + 1 makes 3000 ms, and three full seconds are no longer within 3.
    t.clock.Advance(1);
    EXPECT_EQ(t.JoinedWithin(1, 3), 0);

    EXPECT_EQ(t.StartedWithin(5), 0);       // no hand started
    t.m_handStartTime = t.clock.now;
    t.clock.Advance(4999);
    EXPECT_EQ(t.StartedWithin(5), 1);
    t.clock.Advance(1);
    EXPECT_EQ(t.StartedWithin(5), 0);
}

TEST(Clocks, PlayTimeOfTheHand)
{
    TableProbe t;
    int seconds = -1;
    int minutes = -1;
    EXPECT_EQ(t.PlayTimeSeconds(&seconds, &minutes), 0);   // not started
    EXPECT_EQ(seconds, 0);
    EXPECT_EQ(t.m_startParams.playTimeLimit, 60000);       // set at its first use

    t.m_roundNumber = 10;
    t.m_handStartTime = t.clock.now;
    t.clock.Advance(125'400);
    EXPECT_EQ(t.PlayTimeSeconds(&seconds, &minutes), 1);
    // Fractions are dropped: 125400 ms is 125 seconds, and 125 / 60 gives 2 minutes.
    EXPECT_EQ(seconds, 125);
    EXPECT_EQ(minutes, 2);
    t.m_roundNumber = 11;
    // The return value changes with the round number alone; the seconds are still filled in when
    // it is 0.
    EXPECT_EQ(t.PlayTimeSeconds(&seconds, &minutes), 0);
    EXPECT_EQ(seconds, 125);

    t.m_startParams.playTimeLimit = 100;                   // longer than the limit counts as nothing
    t.m_roundNumber = 1;
    EXPECT_EQ(t.PlayTimeSeconds(&seconds, &minutes), 1);
    // The 125 seconds exceed the limit of 100 and are reported as 0, not cut down to 100.
    EXPECT_EQ(seconds, 0);
}

TEST(Clocks, ChairEventsStopAtTheLimit)
{
    TableProbe t;   // limit 3
    EXPECT_EQ(t.CountChairEvent(1), 1);
    EXPECT_EQ(t.CountChairEvent(1), 1);
    EXPECT_EQ(t.CountChairEvent(1), 1);
    EXPECT_EQ(t.CountChairEvent(1), 0);
    // The refused fourth call did not raise the counter. Each chair has its own, so chair 0 still
    // starts fresh.
    EXPECT_EQ(t.m_eventCounter[1], 3);
    EXPECT_EQ(t.CountChairEvent(0), 1);
    EXPECT_EQ(t.CountChairEvent(8), 0);
}
