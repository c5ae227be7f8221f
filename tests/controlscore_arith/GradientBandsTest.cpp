/*
 * Checks how a gradient is cut into bands of one colour and a width in pixels, and how those bands
 * are then limited, clipped, rotated and placed in a rectangle. The Gradient helper spreads its
 * stops evenly and appends to a fresh list, while the ramp and rotation tests call the append
 * functions directly. Widths and colours are compared exactly, because the bands must fill the
 * requested length without a gap and colour parts are cut towards zero.
 */
#include <gtest/gtest.h>

#include <numeric>

#include "controls/GradientBands.h"

namespace {

const ColourRef kTeal = MakeColour(0, 128, 128);
const ColourRef kBlack = MakeColour(0, 0, 0);
const ColourRef kWhite = MakeColour(255, 255, 255);

// The sum shows whether the bands fill the requested length, whatever their number.
int TotalWidth(const GradientBandList& bands)
{
    return std::accumulate(bands.begin(), bands.end(), 0,
                           [](int sum, const GradientBand& b) { return sum + b.width; });
}

// An end of -1 stands for the full total, so the default range is the whole gradient. Start and
// end select pixels of that total and do not rescale the colours.
GradientBandList Gradient(const std::vector<ColourRef>& stops, int total, int start = 0, int end = -1,
                          uint32_t limit = kNoColourLimit)
{
    GradientBandList bands;
    AppendGradientBands(bands, stops, EvenStopWeights(stops.size()), total, start, end, limit);
    return bands;
}

} // namespace

TEST(GradientBands, EqualStopsGiveOneBandOverTheWholeLength)
{
    const GradientBandList bands = Gradient({kTeal, kTeal}, 120);
    ASSERT_EQ(bands.size(), 1u);
    EXPECT_EQ(bands[0].colour, kTeal);
    EXPECT_EQ(bands[0].width, 120);
}

TEST(GradientBands, ThreeStopsKeepTheUpperHalfPlainAndBlendTheLowerHalf)
{
    const ColourRef blue = MakeColour(0, 0, 200);
    const GradientBandList bands = Gradient({kTeal, kTeal, blue}, 120);
    ASSERT_GE(bands.size(), 2u);
    EXPECT_EQ(bands[0].colour, kTeal);
    // Three even stops over 120 pixels give two segments of 60, and the first has equal ends, so
    // it stays a single band.
    EXPECT_EQ(bands[0].width, 60);
    // The lower half: one band per pixel (the largest difference, 128, exceeds 60 pixels).
    EXPECT_EQ(bands.size(), 61u);
    // Step 0 of the blend still has the first colour, so two neighbouring bands are teal and are
    // not merged: 1 + 60 = 61.
    EXPECT_EQ(bands[1].colour, kTeal);
    EXPECT_EQ(TotalWidth(bands), 120);
    // Step 59 of 60: green 128 + trunc(59 x -128/60), blue 128 + trunc(59 x 72/60).
    EXPECT_EQ(bands.back().colour, MakeColour(0, 3, 198));
}

TEST(GradientBands, NothingForNoLengthOrNoStops)
{
    EXPECT_TRUE(Gradient({kTeal, kWhite}, 0).empty());
    EXPECT_TRUE(Gradient({}, 100).empty());
    // A range with equal start and end is empty even though the gradient itself has length.
    EXPECT_TRUE(Gradient({kBlack, kWhite}, 100, 50, 50).empty());
    // With a single stop there is nothing to blend, so the range 10 to 30 becomes one band of 20
    // pixels.
    const GradientBandList one = Gradient({kTeal}, 80, 10, 30);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].width, 20);
}

TEST(GradientBands, BlackToWhiteRampResolution)
{
    GradientBandList hundred;
    AppendRampBands(hundred, kBlack, kWhite, 100, 0, -1, kNoColourLimit);
    // The number of steps is the smaller of the length and the largest colour difference, here 100
    // against 255.
    ASSERT_EQ(hundred.size(), 100u);
    for (const GradientBand& b : hundred) EXPECT_EQ(b.width, 1);
    EXPECT_EQ(hundred.front().colour, kBlack);
    EXPECT_EQ(hundred.back().colour, MakeColour(252, 252, 252)); // trunc(99 x 2.55)

    GradientBandList thousand;
    AppendRampBands(thousand, kBlack, kWhite, 1000, 0, -1, kNoColourLimit);
    // Now the colour difference is the smaller number: 1000 pixels over 255 steps is about 3.92,
    // so widths alternate between 3 and 4.
    ASSERT_EQ(thousand.size(), 255u);
    for (const GradientBand& b : thousand) {
        EXPECT_GE(b.width, 3);
        EXPECT_LE(b.width, 4);
    }
    EXPECT_EQ(TotalWidth(thousand), 1000);
    // The last band is one step short of the second colour.
    EXPECT_EQ(thousand.back().colour, MakeColour(254, 254, 254));
}

TEST(GradientBands, EveryLengthIsCoveredExactlyByBandsOfAtLeastOnePixel)
{
    for (int length = 1; length <= 2000; ++length) {
        GradientBandList bands;
        // The largest difference is 240, in red, so the lengths up to 2000 cover both one band per
        // pixel and wider bands whose rounding must still add up.
        AppendRampBands(bands, MakeColour(10, 200, 40), MakeColour(250, 0, 90), length, 0, -1, kNoColourLimit);
        ASSERT_EQ(TotalWidth(bands), length) << length;
        for (const GradientBand& b : bands) ASSERT_GE(b.width, 1) << length;
    }
}

TEST(GradientBands, ColourLimitIsSharedBetweenSegments)
{
    GradientBandList limited;
    AppendRampBands(limited, kBlack, kWhite, 1000, 0, -1, 236);
    // The limit of 236 is below both the difference of 255 and the length, so it alone sets the
    // number of bands.
    EXPECT_EQ(limited.size(), 236u);
    // Two segments of 500 pixels share 236: 118 steps each.
    const GradientBandList twoSegments = Gradient({kBlack, kWhite, kBlack}, 1000, 0, -1, 236);
    EXPECT_EQ(twoSegments.size(), 236u);
    EXPECT_EQ(TotalWidth(twoSegments), 1000);
}

TEST(GradientBands, PartOfTheGradientIsClippedToStartAndEnd)
{
    const GradientBandList part = Gradient({kBlack, kWhite}, 100, 10, 20);
    // Over 100 pixels each step is one pixel wide, so pixels 10 to 19 keep the colours they have
    // in the full gradient.
    ASSERT_EQ(part.size(), 10u);
    EXPECT_EQ(part.front().colour, MakeColour(25, 25, 25)); // trunc(10 x 2.55)
    EXPECT_EQ(TotalWidth(part), 10);

    // A part inside the second of two segments skips the first.
    const GradientBandList late = Gradient({kTeal, kTeal, kWhite}, 100, 70, -1);
    // The second segment starts at pixel 50, so the part from 70 to 100 begins 20 pixels into its
    // blend.
    EXPECT_EQ(TotalWidth(late), 30);
    EXPECT_NE(late.front().colour, kTeal);
}

TEST(GradientBands, RotationStartsTheGradientAtTheOffset)
{
    // The colours 1 and 2 are mere labels here, since rotation copies colours without calculating
    // with them.
    const GradientBandList whole = {{1, 4}, {2, 6}}; // total 10
    GradientBandList shifted;
    AppendRotatedBands(shifted, whole, 3, 10, 0, -1);
    // Positions 0..2 show the last three pixels of band 2, then the whole list from 3.
    const GradientBandList expected = {{2, 3}, {1, 4}, {2, 3}};
    ASSERT_EQ(shifted.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(shifted[i].colour, expected[i].colour);
        EXPECT_EQ(shifted[i].width, expected[i].width);
    }
    GradientBandList clipped;
    AppendRotatedBands(clipped, whole, 13, 10, 2, 5); // 13 wraps to 3
    // Of the rotated list 3, 4, 3, the range 2 to 5 keeps the last pixel of the first band and two
    // pixels of the second.
    ASSERT_EQ(clipped.size(), 2u);
    EXPECT_EQ(clipped[0].width, 1);
    EXPECT_EQ(clipped[1].width, 2);
    EXPECT_EQ(clipped[1].colour, 1u);
}

TEST(GradientBands, BandRectanglesFollowTheDirection)
{
    // The rectangle is 100 wide and 50 high. From and to are distances from the edge where the
    // gradient begins: right to left, 5 to 15 gives 110 - 15 = 95 up to 110 - 5 = 105. A to of -1
    // reaches the opposite edge.
    const IntRect rect{10, 20, 110, 70};
    struct Case {
        int direction, from, to;
        IntRect expected;
    } cases[] = {
        {kGradientLeftToRight, 5, 15, {15, 20, 25, 70}},
        {kGradientRightToLeft, 5, 15, {95, 20, 105, 70}},
        {kGradientTopToBottom, 5, 15, {10, 25, 110, 35}},
        {kGradientBottomToTop, 5, 15, {10, 55, 110, 65}},
        {kGradientLeftToRight, 5, -1, {15, 20, 110, 70}},
        {kGradientRightToLeft, 5, -1, {10, 20, 105, 70}},
        {kGradientTopToBottom, 5, -1, {10, 25, 110, 70}},
        {kGradientBottomToTop, 5, -1, {10, 20, 110, 65}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GradientBandRect(c.direction, rect, c.from, c.to), c.expected) << c.direction << " " << c.to;
}

TEST(GradientBands, DeviceKinds)
{
    // The two numbers count together: 4 by 1 and 1 by 4 are both low colour, while 8 by 1 is not.
    EXPECT_EQ(ClassifyGradientDevice(false, 4, 1), GradientDevice::LowColour);
    EXPECT_EQ(ClassifyGradientDevice(false, 1, 4), GradientDevice::LowColour);
    EXPECT_EQ(ClassifyGradientDevice(false, 8, 1), GradientDevice::TrueColour);
    EXPECT_EQ(ClassifyGradientDevice(false, 32, 1), GradientDevice::TrueColour);
    // The same depth of 8 becomes a palette device through the flag alone, and only then does the
    // limit of 236 colours apply.
    EXPECT_EQ(ClassifyGradientDevice(true, 8, 1), GradientDevice::Palette);
    EXPECT_EQ(GradientColourLimit(GradientDevice::Palette), 236u);
    EXPECT_EQ(GradientColourLimit(GradientDevice::TrueColour), kNoColourLimit);
}
