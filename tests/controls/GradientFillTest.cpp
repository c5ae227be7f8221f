/*
 * Paints gradients into an in-memory canvas and compares exact pixels. The tests set direction,
 * scale and colour stops on a fill object, draw it, then read single pixels or count those of one
 * colour. The expected values follow from one rule: a segment of n pixels blends in steps 0 to n -
 * 1 with truncated values, so its end colour is approached but not reached.
 */
#include <gtest/gtest.h>

#include "controls/CGradientFill.h"
#include "tests/controls/ControlsTestSupport.h"

namespace {

const COLORREF kTeal = RGB(0, 128, 128);
// A fresh canvas is expected to hold this colour, so counting it tells which pixels a draw left
// alone.
const COLORREF kUnpainted = RGB(255, 0, 255);

} // namespace

TEST(GradientFill, EqualStopsPaintTheWholeRectangleInOneColour)
{
    Canvas canvas(60, 40);
    CGradientFill fill;
    fill.SetColors({kTeal, kTeal});
    fill.Draw(&canvas.dc, CRect(10, 5, 50, 35));
    // The right and bottom edges are exclusive, which gives 40 x 30 pixels.
    EXPECT_EQ(canvas.Count(kTeal, CRect(10, 5, 50, 35)), 40 * 30);
    EXPECT_EQ(canvas.Count(kTeal), 40 * 30); // nothing outside
}

TEST(GradientFill, TopToBottomThroughThreeStops)
{
    const COLORREF white = RGB(255, 255, 255);
    Canvas canvas(50, 120);
    CGradientFill fill;
    fill.m_direction = kGradientTopToBottom;
    // Three stops over 120 rows make two segments of 60. The second starts at row 60 with step 0,
    // still pure teal, so the change shows from row 61.
    fill.SetColors({kTeal, kTeal, white});
    fill.Draw(&canvas.dc, CRect(0, 0, 50, 120));
    EXPECT_EQ(canvas.Count(kTeal, CRect(0, 0, 50, 61)), 50 * 61); // the upper half and the first blended row
    // Each row is one colour, growing lighter towards the bottom.
    for (int y = 61; y < 120; ++y) {
        EXPECT_EQ(canvas.At(0, y), canvas.At(49, y));
        EXPECT_GT(GetRValue(canvas.At(0, y)), GetRValue(canvas.At(0, y - 1))) << y;
    }
    // The last row: step 59 of 60, red trunc(59 x 255/60), green and blue 128 + trunc(59 x 127/60).
    EXPECT_EQ(canvas.At(25, 119), RGB(250, 252, 252));
}

TEST(GradientFill, DirectionsPutTheFirstStopAtTheirStartSide)
{
    const COLORREF red = RGB(255, 0, 0);
    const COLORREF blue = RGB(0, 0, 255);
    struct Case {
        int direction;
        POINT first, last;
    } cases[] = {
        {kGradientLeftToRight, {0, 10}, {99, 10}},
        {kGradientRightToLeft, {99, 10}, {0, 10}},
        {kGradientTopToBottom, {10, 0}, {10, 99}},
        {kGradientBottomToTop, {10, 99}, {10, 0}},
    };
    for (const Case& c : cases) {
        Canvas canvas(100, 100);
        CGradientFill fill;
        fill.m_direction = c.direction;
        fill.SetColors({red, blue});
        fill.Draw(&canvas.dc, CRect(0, 0, 100, 100));
        EXPECT_EQ(canvas.At(c.first.x, c.first.y), red) << c.direction;
        // Step 99 of 100 moves each channel by trunc(99 x 255/100) = 252, leaving red at 3 and
        // blue at 252.
        EXPECT_EQ(canvas.At(c.last.x, c.last.y), RGB(3, 0, 252)) << c.direction; // step 99 of 100
        EXPECT_EQ(canvas.Count(kUnpainted), 0) << c.direction;
    }
}

TEST(GradientFill, EmptyRectangleAndPartialDraws)
{
    Canvas canvas(40, 40);
    CGradientFill fill;
    fill.m_direction = kGradientTopToBottom;
    fill.SetColors({RGB(0, 0, 0), RGB(255, 255, 255)});
    // Top equals bottom, so nothing may be painted.
    fill.Draw(&canvas.dc, CRect(0, 10, 40, 10));
    EXPECT_EQ(canvas.Count(kUnpainted), 40 * 40);

    // Rows 10..19 of a 40-row gradient only.
    fill.Draw(&canvas.dc, CRect(0, 0, 40, 40), 10, 20);
    EXPECT_EQ(canvas.Count(kUnpainted, CRect(0, 0, 40, 10)), 40 * 10);
    EXPECT_EQ(canvas.Count(kUnpainted, CRect(0, 20, 40, 40)), 40 * 20);
    // A partial draw keeps the steps of the full rectangle: row 10 is step 10 of 40, not a new
    // start at black.
    EXPECT_EQ(canvas.At(0, 10), RGB(63, 63, 63)); // trunc(10 x 255/40)
}

TEST(GradientFill, ScaleStretchesTheGradientBeyondTheRectangle)
{
    Canvas canvas(100, 10);
    CGradientFill fill;
    // Spreads the blend over 200 pixels, of which the rectangle shows the first 100.
    fill.m_scale = 2.0f;
    fill.SetColors({RGB(0, 0, 0), RGB(255, 255, 255)});
    fill.Draw(&canvas.dc, CRect(0, 0, 100, 10));
    EXPECT_EQ(canvas.At(99, 5), RGB(126, 126, 126)); // half way: trunc(99 x 255/200)
}
