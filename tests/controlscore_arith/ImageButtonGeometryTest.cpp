/*
 * Checks the arithmetic behind an image button: shading a colour, the shift of a pressed button,
 * and the places of icon and caption. The functions for shade and pressed style return a status
 * and write through pointers, so the tests also check that a refused call leaves the outputs as
 * they were. Placement works on plain rectangles, with halves rounded towards zero.
 */
#include <gtest/gtest.h>

#include "controls/ImageButtonGeometry.h"

TEST(ImageButtonGeometry, ShadeAddsOneAmountCutToKeepEveryPartInRange)
{
    // One amount is added to all three parts, so the part nearest its bound decides the cut. For
    // (10, 200, 30) and 100, green allows only 55, which gives (65, 255, 85).
    struct Case {
        ColourRef colour;
        int shade;
        ColourRef expected;
    } cases[] = {
        {MakeColour(255, 255, 255), -255, MakeColour(0, 0, 0)},
        {MakeColour(0, 0, 0), 255, MakeColour(255, 255, 255)},
        {MakeColour(10, 200, 30), 100, MakeColour(65, 255, 85)}, // cut at 255 - 200
        {MakeColour(10, 200, 30), -50, MakeColour(0, 190, 20)},  // cut at -10
        {MakeColour(10, 200, 30), 20, MakeColour(30, 220, 50)},
        {MakeColour(10, 200, 30), 0, MakeColour(10, 200, 30)},
    };
    for (const Case& c : cases) {
        ColourRef shaded = 0x12345678;
        EXPECT_EQ(ShadeColour(c.colour, c.shade, &shaded), kImageButtonOk);
        EXPECT_EQ(shaded, c.expected) << c.shade;
    }
    for (int bad : {256, -256, 100000}) {
        // The preset value must survive, since a shade outside -255 to 255 is refused before
        // anything is written.
        ColourRef shaded = 0x12345678;
        EXPECT_EQ(ShadeColour(MakeColour(1, 2, 3), bad, &shaded), kImageButtonBadShade);
        EXPECT_EQ(shaded, 0x12345678u);
    }
}

TEST(ImageButtonGeometry, ColourIndexesAndPressedStyles)
{
    for (int i = 0; i < 6; ++i) EXPECT_TRUE(IsImageButtonColourIndex(i));
    EXPECT_FALSE(IsImageButtonColourIndex(6));
    EXPECT_FALSE(IsImageButtonColourIndex(-1));

    // Neither style yields -9, so the checks below prove that both values were written.
    int dx = -9, dy = -9;
    EXPECT_EQ(PressedOffsetOfStyle(0, &dx, &dy), kImageButtonOk);
    EXPECT_EQ(dx, 1);
    EXPECT_EQ(dy, 1);
    EXPECT_EQ(PressedOffsetOfStyle(1, &dx, &dy), kImageButtonOk);
    EXPECT_EQ(dx, 0);
    EXPECT_EQ(dy, 2);
    EXPECT_EQ(PressedOffsetOfStyle(2, &dx, &dy), kImageButtonBadPressedStyle);
    EXPECT_EQ(PressedOffsetOfStyle(-1, &dx, &dy), kImageButtonBadPressedStyle);
    EXPECT_EQ(dx, 0); // unchanged by a refused style
    EXPECT_EQ(dy, 2);
}

TEST(ImageButtonGeometry, IconPlacement)
{
    const IntRect item{0, 0, 40, 30};
    // No caption: centred both ways.
    ButtonIconLayout alone = PlaceButtonIcon(item, false, 16, 16, 3, false, 1, 1);
    EXPECT_EQ(alone.image, (IntRect{12, 7, 28, 23}));
    EXPECT_EQ(alone.caption, item);
    // With a caption: margin x from the left, the caption after it.
    ButtonIconLayout withText = PlaceButtonIcon(item, true, 16, 16, 3, false, 1, 1);
    // Only the horizontal place changes with a caption; vertically the icon stays centred at 7.
    EXPECT_EQ(withText.image, (IntRect{3, 7, 19, 23}));
    EXPECT_EQ(withText.caption, (IntRect{19, 0, 40, 30}));
    // Pressed: shifted by the offset; the caption keeps its place (DrawCaption shifts it).
    ButtonIconLayout pressed = PlaceButtonIcon(item, true, 16, 16, 3, true, 0, 2);
    EXPECT_EQ(pressed.image, (IntRect{3, 9, 19, 25}));
    EXPECT_EQ(pressed.caption, (IntRect{19, 0, 40, 30}));
    // Halves are rounded towards zero, also when the icon is larger than the button.
    ButtonIconLayout odd = PlaceButtonIcon(IntRect{10, 10, 21, 25}, false, 16, 16, 3, false, 1, 1);
    // The button is 11 by 15, so the free width is -5 and its half is -2, giving 10 - 2 = 8.
    // Rounding down would give 7. The free height of -1 halves to 0.
    EXPECT_EQ(odd.image, (IntRect{8, 10, 24, 26}));
}

TEST(ImageButtonGeometry, CentringRoundsTowardsZero)
{
    EXPECT_EQ(CentreRectIn(IntRect{0, 0, 100, 20}, 31, 9), (IntRect{34, 5, 65, 14}));
    // A free space of -3 halves to -1, so the rectangle starts at 9 and sticks out by one pixel
    // before and two after.
    EXPECT_EQ(CentreRectIn(IntRect{10, 10, 20, 20}, 13, 13), (IntRect{9, 9, 22, 22}));
}
