/*
 * Checks the table's time rules with all times passed in as numbers, so no test waits. The first
 * group covers timer periods, the record of armed timers and the spacing of requests. The second
 * covers the seat clock, what happens when it calls for automatic play, the countdowns and the
 * guard for nested modal states. Most cases sit on both sides of a limit, where an error of one
 * second would show.
 */
#include <gtest/gtest.h>

#include "game/TableViewClock.h"
#include "game/TableViewTimers.h"

namespace {

TEST(TableViewTimers, ServerSecondsHeldToRange)
{
    // The period is (seconds + extra) * 1000: 10 and 4 give 14000. The server's seconds are held
    // between 0 and kMaxServerSeconds before the sum, since 2000000004 * 1000 does not fit an int.
    struct Case {
        int seconds;
        int extra;
        int periodMs;
    } cases[] = {
        {10, 4, 14000},                                           // exchange time-out
        {20, 5, 25000},                                           // bury time-out
        {0, 4, 4000},
        {-5, 4, 4000},                                            // a negative time counts as none
        {2000000000, 4, (TableTimer::kMaxServerSeconds + 4) * 1000},  // would overflow the period
        {0, 0, 1},                                                // never a zero period
    };
    for (const auto& c : cases)
        EXPECT_EQ(TableTimer::PeriodFromServerSeconds(c.seconds, c.extra), c.periodMs) << c.seconds << "+" << c.extra;
    // The two helpers differ in the seconds they add, 4 for the exchange and 5 for burying.
    EXPECT_EQ(TableTimer::ExchangeTimeoutMs(10), 14000);
    EXPECT_EQ(TableTimer::BuryTimeoutMs(20), 25000);
}

TEST(TableViewTimers, ArmedTimerIsNotArmedTwice)
{
    TimerPlan plan;
    // Arm returns true only when the timer was not armed before, and Kill only when it was. A
    // repeated Arm does not stretch or shorten the running period; it must be killed first to get
    // a new one.
    EXPECT_TRUE(plan.Arm(TableTimer::kOtherAutoPlay, 5000));
    EXPECT_FALSE(plan.Arm(TableTimer::kOtherAutoPlay, 3000));  // the first period stands
    EXPECT_EQ(plan.Period(TableTimer::kOtherAutoPlay), 5000);
    EXPECT_TRUE(plan.Kill(TableTimer::kOtherAutoPlay));
    EXPECT_FALSE(plan.Kill(TableTimer::kOtherAutoPlay));
    EXPECT_TRUE(plan.Arm(TableTimer::kOtherAutoPlay, 3000));
    EXPECT_EQ(plan.Period(TableTimer::kOtherAutoPlay), 3000);
    plan.KillAll();
    EXPECT_FALSE(plan.IsArmed(TableTimer::kOtherAutoPlay));
}

TEST(TableViewTimers, BadIdsAndPeriodsAreRefused)
{
    TimerPlan plan;
    // Ids are valid strictly between 0 and kMaxId. All three calls must refuse the rest, so that a
    // bad id never reaches the plan's storage.
    for (int id : {0, -1, TimerPlan::kMaxId, 1 << 20}) {
        EXPECT_FALSE(plan.Arm(id, 100)) << id;
        EXPECT_FALSE(plan.IsArmed(id)) << id;
        EXPECT_FALSE(plan.Kill(id)) << id;
    }
    // The id is good here, so the period alone causes the refusal: it must be at least 1.
    EXPECT_FALSE(plan.Arm(TableTimer::kDeal, 0));
    EXPECT_FALSE(plan.Arm(TableTimer::kDeal, -20));
}

TEST(TableViewTimers, ThrottleOnMonotonicSeconds)
{
    RequestThrottle throttle;
    // The arguments are the least gap and the present second. An allowed request is noted at once,
    // so asking also starts the next wait.
    EXPECT_TRUE(throttle.IsAllowed(4, 100));   // nothing noted yet
    EXPECT_FALSE(throttle.IsAllowed(4, 103));  // too soon: throttleTime stays
    EXPECT_EQ(throttle.Last(), 100);
    // Exactly 4 seconds after 100 is enough. Had the refused try at 103 been noted, this one would
    // be only 1 second later and refused.
    EXPECT_TRUE(throttle.IsAllowed(4, 104));
    EXPECT_EQ(throttle.Last(), 104);
    // Note sets the time without asking. In the same second a gap of 1 is refused, while a gap of
    // 0 passes.
    throttle.Note(200);
    EXPECT_FALSE(throttle.IsAllowed(1, 200));
    EXPECT_TRUE(throttle.IsAllowed(0, 200));
    // The clock it reads by default never runs backwards.
    const int64_t a = RequestThrottle::NowSeconds();
    EXPECT_GE(RequestThrottle::NowSeconds(), a);
}

TEST(TableViewClock, SeatClockTick)
{
    struct Case {
        const char* name;
        // By the row names, the inputs are: running, seconds left, seat, sound flag, auto-play,
        // marked and the starting seconds. Seat 3 is the player's own.
        SeatClockTickInput in;
        bool ticked;
        int seconds;
        // The sound is 29000 plus the seconds left: 29006 at 6 and 29000 at 0, with 7 left still
        // silent. A 0 here means no sound.
        int sound;
        // Auto-play acts from the fourth tick: of 20 seconds, 17 left is the third and waits, 16
        // left is the fourth and plays. A marked seat acts from the second, at 18 left. Any
        // running clock that reaches 0 also asks for play.
        bool autoPlay;
    } cases[] = {
        {"stopped", {false, 10, 3, true, false, false, 20}, false, 10, 0, false},
        {"already 0", {true, 0, 3, true, false, false, 20}, false, 0, 0, false},
        {"own 7 to 6 sounds", {true, 7, 3, true, false, false, 20}, true, 6, 29006, false},
        {"own 1 to 0 sounds and plays", {true, 1, 3, true, false, false, 20}, true, 0, 29000, true},
        {"own 8 to 7 silent", {true, 8, 3, true, false, false, 20}, true, 7, 0, false},
        {"no sound flag", {true, 5, 3, false, false, false, 20}, true, 4, 0, false},
        {"other seat silent", {true, 5, 1, true, false, false, 20}, true, 4, 0, false},
        {"auto-play silent", {true, 5, 3, true, true, false, 20}, true, 4, 0, true},
        {"auto-play third tick waits", {true, 18, 3, false, true, false, 20}, true, 17, 0, false},
        {"auto-play fourth tick plays", {true, 17, 3, false, true, false, 20}, true, 16, 0, true},
        {"marked first tick waits", {true, 20, 1, false, false, true, 20}, true, 19, 0, false},
        {"marked second tick plays", {true, 19, 1, false, false, true, 20}, true, 18, 0, true},
        {"other runs out", {true, 1, 0, false, false, false, 20}, true, 0, 0, true},
    };
    for (const auto& c : cases) {
        const SeatClockTick t = TickSeatClock(c.in);
        EXPECT_EQ(t.ticked, c.ticked) << c.name;
        EXPECT_EQ(t.seconds, c.seconds) << c.name;
        EXPECT_EQ(t.sound, c.sound) << c.name;
        EXPECT_EQ(t.autoPlay, c.autoPlay) << c.name;
    }
}

TEST(TableViewClock, AutoPlayDecision)
{
    using A = AutoPlayAction;
    using P = TablePhase;
    struct Case {
        const char* name;
        // The seat of the running clock is the fourth value, and 3 is again the player's own. The
        // last value separates playing by time-out from playing in auto-play.
        AutoPlayInput in;
        A action;
        // A position to report, or -1 for none. An unmarked seat 1 is reported and asked about
        // after 5000 ms; a marked seat 2 is not reported and is asked about after 3000 ms.
        int report;
        int interval;
    } cases[] = {
        {"looker-on never acts", {true, true, P::Playing, 1, false, 20, false}, A::None, -1, 0},
        {"looker-on own seat", {true, true, P::Playing, 3, false, 20, false}, A::None, -1, 0},
        {"no game", {false, false, P::Playing, 1, false, 20, false}, A::None, -1, 0},
        {"other plays: report and request", {false, true, P::Playing, 1, false, 20, false}, A::WatchOther, 1, 5000},
        {"marked other: request only", {false, true, P::Playing, 2, true, 20, false}, A::WatchOther, -1, 3000},
        {"other burying: nothing", {false, true, P::Burying, 0, false, 25, false}, A::None, -1, 0},
        {"other exchanging: nothing", {false, true, P::Exchanging, 0, false, 25, false}, A::None, -1, 0},
        {"own bury", {false, true, P::Burying, 3, false, 33, false}, A::BuryOwn, -1, 0},
        {"own exchange", {false, true, P::Exchanging, 3, false, 25, false}, A::PassExchange, -1, 0},
        {"own play on time-out", {false, true, P::Playing, 3, false, 25, false}, A::PlayOwnTimeout, -1, 0},
        {"own play in auto-play", {false, true, P::Playing, 3, false, 25, true}, A::PlayOwnAuto, -1, 0},
        {"own calling: nothing", {false, true, P::Calling, 3, false, 25, false}, A::None, -1, 0},
        {"no clock", {false, true, P::Playing, -1, false, 25, false}, A::None, -1, 0},
        {"clock out of range", {false, true, P::Playing, 7, false, 25, false}, A::None, -1, 0},
    };
    for (const auto& c : cases) {
        const AutoPlayDecision d = DecideAutoPlay(c.in);
        EXPECT_EQ(d.action, c.action) << c.name;
        EXPECT_EQ(d.reportPosition, c.report) << c.name;
        EXPECT_EQ(d.requestIntervalMs, c.interval) << c.name;
    }
}

TEST(TableViewClock, Countdowns)
{
    EXPECT_EQ(StepCountdown(10).seconds, 9);
    // The step from 1 leads to 0 and is not yet the end; the call made with 0 is.
    EXPECT_FALSE(StepCountdown(1).finished);
    EXPECT_TRUE(StepCountdown(0).finished);
    // A call time of 10 s: ten ticks count down, the eleventh ends the countdown.
    int s = 10, ticks = 0;
    for (;;) {
        const CountdownStep step = StepCountdown(s);
        ++ticks;
        if (step.finished) break;
        s = step.seconds;
    }
    EXPECT_EQ(ticks, 11);

    // Force-quit: 2013 from 15 down to 1, the table left at 0.
    int warned = 0;
    s = kQuitCountdownSeconds;
    for (;;) {
        const CountdownStep step = StepQuitCountdown(s);
        // The quit countdown must finish on the step from 1, one call earlier than StepCountdown.
        // A silent step with 0 left would fail the check for more than 15 seconds, and a sounding
        // one would make sixteen warnings.
        if (step.finished) {
            EXPECT_EQ(step.sound, 0);
            break;
        }
        if (step.sound) {
            EXPECT_EQ(step.sound, kQuitWarnSound);
            EXPECT_LE(step.seconds, 15);
            ++warned;
        } else {
            EXPECT_GT(step.seconds, 15);
        }
        s = step.seconds;
    }
    // One warning for each of the seconds 15 down to 1.
    EXPECT_EQ(warned, 15);
    EXPECT_EQ(StartTimeoutSeconds(true), 15);
    EXPECT_EQ(StartTimeoutSeconds(false), 45);
}

TEST(TableViewClock, ModalGuardNests)
{
    ModalGuard guard;
    EXPECT_FALSE(guard.InModal());
    {
        ModalGuard::Scope outer(guard);
        EXPECT_TRUE(guard.InModal());
        {
            // Leaving the inner scope must not end the outer one, so the guard has to count its
            // scopes; a single flag would already read false after the inner brace.
            ModalGuard::Scope inner(guard);
            EXPECT_TRUE(guard.InModal());
        }
        EXPECT_TRUE(guard.InModal());
    }
    EXPECT_FALSE(guard.InModal());
}

}  // namespace
