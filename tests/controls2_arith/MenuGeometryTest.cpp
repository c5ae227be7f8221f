/*
 * Checks the arithmetic behind menu drawing with fixed inputs: colour lightening, the choice of
 * look, item sizes, the rectangles inside an item, the strokes of the tick and the split of a menu
 * text at its tabs. The functions take plain numbers, rectangles and strings, so no window or
 * device is needed, and text widths come from a callback supplied by the test. The tests share no
 * state and can run in any order.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "controls/MenuGeometry.h"

TEST(MenuGeometry, LightenColor)
{
    // Each channel moves towards 255 by the factor and is cut, not rounded: for 0.7, 0 + 255 x 0.7
    // = 178.5 gives 178 and 128 + 127 x 0.7 = 216.9 gives 216. Factors outside 0 to 1 leave the
    // colour as it was instead of being clamped, so 1.5 does not give white.
    struct Case {
        ColourRef colour;
        double factor;
        ColourRef expected;
    } cases[] = {
        {MakeColour(0, 0, 128), 0.7, MakeColour(178, 178, 216)},
        {MakeColour(0, 0, 128), 0.0, MakeColour(0, 0, 128)},
        {MakeColour(0, 0, 128), 1.5, MakeColour(0, 0, 128)},
        {MakeColour(0, 0, 128), -0.5, MakeColour(0, 0, 128)},
        {MakeColour(0, 0, 128), 1.0, MakeColour(255, 255, 255)},
        {MakeColour(48, 150, 250), 0.85, MakeColour(223, 239, 254)},
    };
    for (const Case& c : cases) EXPECT_EQ(LightenColor(c.colour, c.factor), c.expected) << c.factor;
}

TEST(MenuGeometry, WindowsFamilyAndLook)
{
    EXPECT_EQ(WindowsFamilyFromVersion(true, 3, -1), kFamilyWin32s);
    EXPECT_EQ(WindowsFamilyFromVersion(true, 4, -1), kFamilyWin9x);
    EXPECT_EQ(WindowsFamilyFromVersion(false, 3, 3), kFamilyNt3);
    EXPECT_EQ(WindowsFamilyFromVersion(false, 0, -1), kFamilyNt3); // version not readable
    EXPECT_EQ(WindowsFamilyFromVersion(false, 6, 6), kFamilyNt4Up);
    EXPECT_FALSE(IsWin4FamilyCode(kFamilyWin32s));
    EXPECT_TRUE(IsWin4FamilyCode(kFamilyWin9x));
    EXPECT_FALSE(IsWin4FamilyCode(kFamilyNt3));
    EXPECT_TRUE(IsWin4FamilyCode(kFamilyNt4Up));

    const ColourRef grey = MakeColour(212, 208, 200);
    const ColourRef white = MakeColour(255, 255, 255);
    // Flat needs both a false first argument and two different colours; equal colours or a true
    // flag give the 3D look.
    EXPECT_EQ(ChooseMenuLook(false, grey, grey), MenuLook::ThreeD);
    EXPECT_EQ(ChooseMenuLook(false, grey, white), MenuLook::Flat);
    EXPECT_EQ(ChooseMenuLook(true, grey, white), MenuLook::ThreeD);
}

TEST(MenuGeometry, SeparatorsAndItemsMeasure)
{
    // The height is half the argument, rounded down: 19 gives 9 and 20 gives 10.
    EXPECT_EQ(MeasureMenuSeparator(19).width, 0);
    EXPECT_EQ(MeasureMenuSeparator(19).height, 9);
    EXPECT_EQ(MeasureMenuSeparator(20).height, 10);
    // The height is the larger of the last argument and the icon height plus 4, here 15 + 4 = 19.
    const MenuItemSize item = MeasureMenuItem(60, 16, 15, 19);
    EXPECT_EQ(item.width, 93);
    EXPECT_EQ(item.height, 19);
    EXPECT_EQ(MeasureMenuItem(60, 16, 15, 17).height, 19); // the icon needs 19
    EXPECT_EQ(MeasureMenuItem(0, 16, 15, 24).height, 24);
}

TEST(MenuGeometry, ItemPartsFromTheItemRectangle)
{
    // A 22-pixel item: o = 1, the icon sits at row 3.
    const MenuItemGeometry g = MenuItemGeometryOf(IntRect{0, 0, 120, 22}, 16, 15);
    EXPECT_EQ(g.offset, 1);
    EXPECT_EQ(g.iconY, 3);
    EXPECT_EQ(g.iconX3d, 2);
    EXPECT_EQ(g.iconXFlat, 3);
    EXPECT_EQ(g.iconBox, (IntRect{0, 1, 20, 20}));
    EXPECT_EQ(g.innerIconBox, (IntRect{1, 2, 19, 19}));
    EXPECT_EQ(g.flatColumn, (IntRect{0, 0, 21, 22}));
    EXPECT_EQ(g.text, (IntRect{25, 1, 120, 21}));
    // Shares the text's left edge and rows but ends 16 pixels earlier, 120 - 16 = 104.
    EXPECT_EQ(g.accelerator, (IntRect{25, 1, 104, 21}));
    EXPECT_EQ(g.check3d, (IntRect{1, 3, 17, 18}));
    EXPECT_EQ(g.checkFlat, (IntRect{2, 3, 18, 19}));

    // Too low an item for the icon: no negative offset. Offsets follow the item's place.
    const MenuItemGeometry low = MenuItemGeometryOf(IntRect{10, 40, 90, 50}, 16, 15);
    // The item is 10 high and the icon box 19, so centring would give a negative offset; it is
    // held at 0, which puts the icon at 40 + 0 + 2 = 42.
    EXPECT_EQ(low.offset, 0);
    EXPECT_EQ(low.iconY, 42);
    EXPECT_EQ(low.iconBox.left, 10);
}

TEST(MenuGeometry, TickStrokes)
{
    const std::vector<MenuStroke> strokes = MenuTickStrokes(0, 0);
    // ASSERT rather than EXPECT, because the lines below index up to element 6.
    ASSERT_EQ(strokes.size(), 7u);
    EXPECT_EQ(strokes[0].x, 0);
    EXPECT_EQ(strokes[0].top, 2); // column 0: rows 2 to 4
    EXPECT_EQ(strokes[6].x, 6);
    EXPECT_EQ(strokes[6].top, 0); // column 6: rows 0 to 2
    // Going right, the tick drops to its lowest point in column 2 and then climbs one row per
    // column; the origin passed in is simply added.
    const int tops[] = {2, 3, 4, 3, 2, 1, 0};
    const std::vector<MenuStroke> moved = MenuTickStrokes(10, 20);
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(moved[static_cast<size_t>(i)].x, 10 + i);
        EXPECT_EQ(moved[static_cast<size_t>(i)].top, 20 + tops[i]);
    }
}

TEST(MenuGeometry, TextPartsAtTabs)
{
    EXPECT_EQ(MenuTextLeftPart(std::u16string(u"Open\tCtrl+O")), u"Open");
    EXPECT_EQ(MenuTextAccelerator(std::u16string(u"Open\tCtrl+O")), u"Ctrl+O");
    EXPECT_EQ(MenuTextLeftPart(std::u16string(u"Plain")), u"Plain");
    EXPECT_EQ(MenuTextAccelerator(std::u16string(u"Plain")), u"");
    // Several tabs: left part before the first, accelerator after the last.
    EXPECT_EQ(MenuTextLeftPart(std::u16string(u"a\tb\tc")), u"a");
    EXPECT_EQ(MenuTextAccelerator(std::u16string(u"a\tb\tc")), u"c");
}

TEST(MenuGeometry, AcceleratorTextsAreAligned)
{
    // Every character 5 pixels wide, a blank 3.
    auto measure = [](const std::u16string& s) {
        int w = 0;
        for (char16_t c : s) w += c == u' ' ? 3 : 5;
        return w;
    };
    std::u16string shortItem = u"Go\tF5";
    std::u16string longItem = u"Refresh\tCtrl+R";
    std::u16string noTab = u"Exit";
    // The strings are passed by pointer because the padding is written into them in place.
    std::vector<std::u16string*> texts{&shortItem, &longItem, &noTab};
    AlignMenuAccelerators(texts, measure);
    // The widest left part plus a blank: 7 x 5 + 3 = 38.
    EXPECT_EQ(longItem, u"Refresh \tCtrl+R");
    EXPECT_EQ(shortItem, u"Go" + std::u16string(10, u' ') + u"\tF5"); // 10 + 10 x 3 = 40, the first width past 38
    EXPECT_GE(measure(MenuTextLeftPart(shortItem)), 38);
    EXPECT_EQ(noTab, u"Exit");

    // A blank of no width cannot loop forever.
    std::u16string a = u"a\tx";
    // Blanks measure 0 here, so no number of them brings "a" (5) up to the 20 of "bbbb"; the call
    // has to return all the same.
    std::u16string b = u"bbbb\ty";
    std::vector<std::u16string*> two{&a, &b};
    AlignMenuAccelerators(two, [](const std::u16string& s) {
        int w = 0;
        for (char16_t c : s) w += c == u' ' ? 0 : 5;
        return w;
    });
    // The accelerator must survive whatever padding was tried.
    EXPECT_EQ(MenuTextAccelerator(a), u"x");
}
