/*
 * Drives a popup that rises and sinks in steps of five pixels, one step per Tick, and checks the
 * heights shown, the tick that ends each direction and the hooks reported on the way. Start must
 * come first and leaves the popup with no height; StartFalling turns it round, after a full rise
 * or during one. The hook latch is kept outside the motion and passed to every Tick, so several
 * popups can share it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "controls/SlidePopupMotion.h"

namespace {

constexpr int kBottom = 1000;

// Ticks counts the final one too, which reports the stop instead of a move. It is therefore one
// more than the number of heights.
struct SlideRun {
    std::vector<int> shownHeights; // after every Move
    int ticks = 0;
    unsigned hooks = 0;
};

// Ticks until the motion stops (risen or sunk).
SlideRun TickUntilStop(SlidePopupMotion& motion, SlideHookLatch& latch, SlideAction stop)
{
    SlideRun run;
    // The bound turns a motion that never stops into a test failure instead of a hang.
    for (int i = 0; i < 1000; ++i) {
        const SlideStep step = motion.Tick(latch);
        ++run.ticks;
        run.hooks |= step.hooks;
        // This comes before the height is recorded, so the stopping tick adds its hooks but no
        // height.
        if (step.action == stop) return run;
        EXPECT_EQ(step.action, SlideAction::Move);
        run.shownHeights.push_back(motion.Rect().Height());
    }
    ADD_FAILURE() << "the motion never stopped";
    return run;
}

} // namespace

TEST(SlidePopupMotion, LeftEdgeFansOutByOpenPopups)
{
    // The base is 1280 - 250 = 1030, and each open popup moves the edge 10 further left. A
    // negative count is treated as none.
    EXPECT_EQ(SlidePopupLeftEdge(1280, 0), 1030);
    EXPECT_EQ(SlidePopupLeftEdge(1280, 1), 1020);
    EXPECT_EQ(SlidePopupLeftEdge(1280, 3), 1000);
    EXPECT_EQ(SlidePopupLeftEdge(1280, -2), 1030);
}

TEST(SlidePopupMotion, RisesToTheLargestMultipleOfFiveBelowTheHeightAndSinksFromThere)
{
    SlidePopupMotion motion;
    SlideHookLatch latch;
    motion.Start(30, kBottom, 240, 120);
    EXPECT_EQ(motion.Rect(), (IntRect{30, kBottom, 270, kBottom}));

    const SlideRun up = TickUntilStop(motion, latch, SlideAction::Risen);
    // Heights 5, 10, up to 115 make 23 moves, and the 24th tick reports that the popup has risen.
    ASSERT_EQ(up.shownHeights.size(), 23u);
    EXPECT_EQ(up.shownHeights.front(), 5);
    EXPECT_EQ(up.shownHeights.back(), 115); // not 120
    EXPECT_EQ(up.ticks, 24);
    EXPECT_TRUE(up.hooks & kSlideHookRisen);

    motion.StartFalling();
    const SlideRun down = TickUntilStop(motion, latch, SlideAction::Sunk);
    ASSERT_FALSE(down.shownHeights.empty());
    EXPECT_EQ(down.shownHeights.front(), 115); // the first step down shows the last one up
    EXPECT_EQ(down.shownHeights.back(), 5);
    EXPECT_EQ(down.ticks, 24);
    EXPECT_EQ(motion.Rect().left, 30);
    EXPECT_EQ(motion.Rect().right, 270);
}

TEST(SlidePopupMotion, OtherHeights)
{
    struct Case {
        int height, highest, moves;
    } cases[] = {{105, 100, 20}, {103, 100, 20}, {200, 195, 39}, {5, 0, 0}, {0, 0, 0}, {-10, 0, 0}};
    // The highest step is the largest multiple of five strictly below the height: 105 and 103 both
    // stop at 100, after 20 moves. Heights of 5 or less never show a step, yet must still report
    // both risen and sunk.
    for (const Case& c : cases) {
        SlidePopupMotion motion;
        SlideHookLatch latch;
        motion.Start(0, kBottom, 200, c.height);
        const SlideRun up = TickUntilStop(motion, latch, SlideAction::Risen);
        EXPECT_EQ(static_cast<int>(up.shownHeights.size()), c.moves) << c.height;
        EXPECT_EQ(up.shownHeights.empty() ? 0 : up.shownHeights.back(), c.highest) << c.height;
        motion.StartFalling();
        TickUntilStop(motion, latch, SlideAction::Sunk);
    }
}

TEST(SlidePopupMotion, TurningRoundDuringTheRise)
{
    SlidePopupMotion motion;
    SlideHookLatch latch;
    motion.Start(0, kBottom, 240, 120);
    for (int i = 0; i < 5; ++i) motion.Tick(latch);
    EXPECT_EQ(motion.Rect().Height(), 25);
    motion.StartFalling();
    EXPECT_FALSE(motion.Rising());
    const SlideRun down = TickUntilStop(motion, latch, SlideAction::Sunk);
    // Turning at 25 continues with 20 at once. After a full rise, by contrast, the first step down
    // repeats the last height.
    EXPECT_EQ(down.shownHeights, (std::vector<int>{20, 15, 10, 5}));
}

TEST(SlidePopupMotion, HalfAndTwoThirdsHooksRunOncePerLatch)
{
    SlidePopupMotion motion;
    SlideHookLatch latch;
    motion.Start(0, kBottom, 240, 120);
    std::vector<int> riseHalfAt;
    for (;;) {
        const SlideStep step = motion.Tick(latch);
        if (step.hooks & kSlideHookRisePastHalf) riseHalfAt.push_back(motion.Rect().Height());
        if (step.action == SlideAction::Risen) break;
    }
    // The single entry proves both the place, half of 120, and that the hook did not run again on
    // later ticks.
    EXPECT_EQ(riseHalfAt, std::vector<int>{60});
    motion.StartFalling();
    int twoThirdsAt = -1, halfAt = -1;
    for (;;) {
        const SlideStep step = motion.Tick(latch);
        if (step.action == SlideAction::Sunk) break;
        if (step.hooks & kSlideHookFallPastTwoThirds) twoThirdsAt = motion.Rect().Height();
        if (step.hooks & kSlideHookFallPastHalf) halfAt = motion.Rect().Height();
    }
    // Two thirds of 120 is 80 and half is 60, so on the way down the two thirds hook comes first.
    EXPECT_EQ(twoThirdsAt, 80);
    EXPECT_EQ(halfAt, 60);

    // A second popup with the same latch runs only the fully-risen hook.
    SlidePopupMotion second;
    // The latch has already used up the half and two thirds hooks, and a new motion does not renew
    // them. The risen hook is not held back by it.
    second.Start(0, kBottom, 240, 120);
    const SlideRun up = TickUntilStop(second, latch, SlideAction::Risen);
    second.StartFalling();
    const SlideRun down = TickUntilStop(second, latch, SlideAction::Sunk);
    EXPECT_EQ(up.hooks, static_cast<unsigned>(kSlideHookRisen));
    EXPECT_EQ(down.hooks, 0u);
}
