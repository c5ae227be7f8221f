/*
 * Checks, without opening a window, the rules of a message box that answers itself. A type number
 * gives the icon and whether Cancel is enabled, and that flag together with Cancel being shown
 * decides the answer on timeout. A countdown tells by its Tick result when the time is up. The
 * layout functions change a TimedBoxLayout in place, so each layout test that needs one starts
 * from a fresh TemplateLayout.
 */
#include <gtest/gtest.h>

#include "framework/TimedMsgBoxModel.h"

namespace {

struct TypeCase {
    int type;
    TimedBoxIcon icon;
    bool cancelEnabled;
    int answer; // when counted down with Cancel shown
};

// The look goes by the whole number and not by its separate bits: 65 is 1 | 64 and has the
// asterisk, yet 64 alone has no icon and an enabled Cancel, the same as -1.
const TypeCase kTypes[] = {
    {0, TimedBoxIcon::Asterisk, false, kTimedBoxOk},         // MB_OK
    {65, TimedBoxIcon::Asterisk, true, kTimedBoxCancel},     // MB_OKCANCEL | MB_ICONINFORMATION
    {16, TimedBoxIcon::Hand, false, kTimedBoxOk},            // MB_ICONHAND
    {33, TimedBoxIcon::Question, true, kTimedBoxCancel},     // MB_OKCANCEL | MB_ICONQUESTION
    {48, TimedBoxIcon::Exclamation, false, kTimedBoxOk},     // MB_ICONEXCLAMATION
    {1, TimedBoxIcon::None, true, kTimedBoxCancel},          // MB_OKCANCEL without an icon
    {64, TimedBoxIcon::None, true, kTimedBoxCancel},         // MB_ICONINFORMATION alone
    {-1, TimedBoxIcon::None, true, kTimedBoxCancel},
};

} // namespace

TEST(TimedBoxTypeTable, IconCancelAndAnswerOfEachType)
{
    for (const TypeCase& c : kTypes) {
        SCOPED_TRACE(c.type);
        const TimedBoxLook look = TimedBoxLookOf(c.type);
        EXPECT_EQ(look.icon, c.icon);
        EXPECT_EQ(look.cancelEnabled, c.cancelEnabled);
        EXPECT_EQ(TimedBoxAnswerOnTimeout(look.cancelEnabled, true), c.answer);
    }
}

TEST(TimedBoxTypeTable, HiddenCancelIsNeverTheAnswer)
{
    // The second argument says whether Cancel is shown. Cancel is the answer only when it is both
    // enabled and shown; the table above covers the shown half.
    EXPECT_EQ(TimedBoxAnswerOnTimeout(true, false), kTimedBoxOk);
    EXPECT_EQ(TimedBoxAnswerOnTimeout(false, false), kTimedBoxOk);
}

TEST(TimedBoxCountdown, AnswersOnTheTickThatReachesZeroAndOnlyThen)
{
    struct Case {
        int set;
        int expectedStart;
    };
    // Zero and negative seconds keep the default: every box answers itself.
    const Case cases[] = {{30, 30}, {1, 1}, {0, kTimedBoxDefaultSeconds}, {-5, kTimedBoxDefaultSeconds}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set);
        TimedBoxCountdown countdown;
        countdown.SetSeconds(c.set);
        ASSERT_EQ(countdown.Seconds(), c.expectedStart);
        // From 30 this loop makes 29 ticks, showing 29 down to 1, and the tick after it is the
        // thirtieth. From 1 the loop does not run at all, and the very first tick ends the
        // countdown.
        for (int shown = c.expectedStart - 1; shown > 0; --shown) {
            EXPECT_FALSE(countdown.Tick());
            EXPECT_EQ(countdown.Seconds(), shown);
        }
        EXPECT_TRUE(countdown.Tick());
        EXPECT_EQ(countdown.Seconds(), 0);
        EXPECT_TRUE(countdown.Finished());
        // A tick after the end returns false again and does not go below zero, so the end is
        // reported once only.
        EXPECT_FALSE(countdown.Tick());
        EXPECT_EQ(countdown.Seconds(), 0);
    }
}

TEST(TimedBoxCountdown, AClickAfterTenOfThirtySecondsLeavesTwenty)
{
    TimedBoxCountdown countdown;
    countdown.SetSeconds(30);
    for (int i = 0; i < 10; ++i) countdown.Tick();
    EXPECT_EQ(countdown.Seconds(), 20);
    EXPECT_FALSE(countdown.Finished());
}

namespace {

// The template's box in pixels at some dialog-unit scale.
TimedBoxLayout TemplateLayout()
{
    // The rectangles are left, top, right, bottom: OK is 75 wide and 29 high, and the window is
    // 270 wide around a client width of 264.
    TimedBoxLayout l;
    l.window = {100, 100, 370, 220};
    l.clientWidth = 264;
    l.message = {58, 18, 253, 68};
    l.ok = {58, 75, 133, 104};
    l.cancel = {142, 75, 217, 104};
    l.countdown = {225, 81, 250, 94};
    return l;
}

} // namespace

TEST(TimedBoxLayout, MissingHeightOnlyWhenTheMessageDoesNotFit)
{
    EXPECT_EQ(TimedBoxMissingHeight(80, 50), 30);
    EXPECT_EQ(TimedBoxMissingHeight(50, 50), 0);
    // A message of 12 in a room of 50 gives 0 and not -38, so a short message never asks for a
    // smaller box.
    EXPECT_EQ(TimedBoxMissingHeight(12, 50), 0);
}

TEST(TimedBoxLayout, GrowingTallerMovesTheButtonsDownAndStretchesTheMessage)
{
    TimedBoxLayout l = TemplateLayout();
    // The bottom edges of window and message go down by 30, while the buttons and the countdown
    // move whole: OK goes from 75..104 to 105..134 and keeps its height.
    TimedBoxGrowHeight(l, 30);
    const TimedBoxLayout t = TemplateLayout();
    EXPECT_EQ(l.window, (IntRect{100, 100, 370, 250}));
    EXPECT_EQ(l.message, (IntRect{58, 18, 253, 98}));
    EXPECT_EQ(l.ok, (IntRect{58, 105, 133, 134}));
    EXPECT_EQ(l.cancel, (IntRect{142, 105, 217, 134}));
    EXPECT_EQ(l.countdown, (IntRect{225, 111, 250, 124}));
    EXPECT_EQ(l.clientWidth, t.clientWidth);
}

TEST(TimedBoxLayout, GrowingWiderMovesTheButtonsAndTheCountdownRight)
{
    TimedBoxLayout l = TemplateLayout();
    TimedBoxGrowWidth(l, 40);
    EXPECT_EQ(l.window, (IntRect{100, 100, 410, 220}));
    // The client width has to grow with the window, 264 + 40, because centring OK is worked out
    // from it.
    EXPECT_EQ(l.clientWidth, 304);
    EXPECT_EQ(l.message, (IntRect{58, 18, 293, 68}));
    EXPECT_EQ(l.ok, (IntRect{98, 75, 173, 104}));
    EXPECT_EQ(l.cancel, (IntRect{182, 75, 257, 104}));
    EXPECT_EQ(l.countdown, (IntRect{265, 81, 290, 94}));
}

TEST(TimedBoxLayout, NothingOrLessThanNothingChangesNothing)
{
    for (int amount : {0, -20}) {
        TimedBoxLayout l = TemplateLayout();
        TimedBoxGrowHeight(l, amount);
        TimedBoxGrowWidth(l, amount);
        const TimedBoxLayout t = TemplateLayout();
        EXPECT_EQ(l.window, t.window);
        EXPECT_EQ(l.message, t.message);
        EXPECT_EQ(l.ok, t.ok);
        EXPECT_EQ(l.countdown, t.countdown);
    }
}

TEST(TimedBoxLayout, SingleOkIsCentredInTheClientArea)
{
    TimedBoxLayout l = TemplateLayout();
    // Half of 264 - 75 is 94 after rounding down; only the horizontal place changes, so the top
    // stays at 75.
    TimedBoxCentreOk(l);
    EXPECT_EQ(l.ok.Width(), 75);
    EXPECT_EQ(l.ok.left, (264 - 75) / 2);
    EXPECT_EQ(l.ok.top, 75);
    TimedBoxGrowWidth(l, 40);
    // Growing the box only shifts OK by 40, from 94 to 134, which is off centre in the new width.
    // Centring has to run after the growth to bring it to 114.
    TimedBoxCentreOk(l);
    EXPECT_EQ(l.ok.left, (304 - 75) / 2);
}
