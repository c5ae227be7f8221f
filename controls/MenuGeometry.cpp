/*
 * Computes the colours, sizes and part positions of owner-drawn menu items. Measuring and placing
 * must agree: MeasureMenuItem reserves iconHeight + 4, the same height that MenuItemGeometryOf
 * gives the icon box.
 */
#include "controls/MenuGeometry.h"

#include <algorithm>

ColourRef LightenColor(ColourRef colour, double factor)
{
    // Written as a negation so that a NaN factor also returns the colour unchanged.
    if (!(factor > 0.0 && factor <= 1.0)) return colour;
    // Moves a part towards 255 by the given share: factor 0.5 turns 100 into 177, while 255 stays.
    auto lift = [factor](int c) { return static_cast<int>(c + factor * (255 - c)); };
    return MakeColour(lift(ColourRed(colour)), lift(ColourGreen(colour)), lift(ColourBlue(colour)));
}

int WindowsFamilyFromVersion(bool notNt, int major, int ntMajor)
{
    // Each branch looks at its own version number: major without NT, ntMajor with it.
    if (notNt) return major < 4 ? kFamilyWin32s : kFamilyWin9x;
    return ntMajor < 4 ? kFamilyNt3 : kFamilyNt4Up;
}

MenuLook ChooseMenuLook(bool paletteDisplay, ColourRef menuFace, ColourRef menuBackground)
{
    if (paletteDisplay) return MenuLook::ThreeD;
    return menuFace != menuBackground ? MenuLook::Flat : MenuLook::ThreeD;
}

MenuItemSize MeasureMenuSeparator(int menuBarHeight)
{
    return MenuItemSize{0, menuBarHeight / 2};
}

MenuItemSize MeasureMenuItem(int textWidth, int iconWidth, int iconHeight, int menuBarHeight)
{
    return MenuItemSize{textWidth + 2 * iconWidth + 1, std::max(menuBarHeight, iconHeight + 4)};
}

MenuItemGeometry MenuItemGeometryOf(const IntRect& item, int iconWidth, int iconHeight)
{
    const int l = item.left;
    const int t = item.top;
    const int r = item.right;
    const int b = item.bottom;
    const int w = iconWidth;
    const int h = iconHeight;
    MenuItemGeometry g;
    // Centres the icon box: height 30 with a 16-pixel icon gives 5, so the box spans 5..25. In an
    // item too low for it the box starts at the top.
    g.offset = std::max(0, (b - t - h - 4) / 2);
    const int o = g.offset;
    g.iconBox = IntRect{l, t + o, l + w + 4, t + o + h + 4};
    g.innerIconBox = IntRect{l + 1, t + o + 1, l + w + 3, t + o + h + 3};
    g.iconX3d = l + 2;
    g.iconXFlat = l + 3;
    g.iconY = t + o + 2;
    g.flatColumn = IntRect{l, t, l + w + 5, b};
    g.text = IntRect{l + w + 9, t + 1, r, b - 1};
    g.accelerator = g.text;
    g.accelerator.right -= w;
    g.check3d = IntRect{l + 1, t + o + 2, l + w + 1, t + o + h + 2};
    g.checkFlat = IntRect{l + 2, t + o + 2, l + w + 2, t + o + h + 3};
    return g;
}

std::vector<MenuStroke> MenuTickStrokes(int x, int y)
{
    // Start heights per column: with y growing downwards, the stroke falls to 4 in the third
    // column, then rises to 0.
    static const int kStarts[7] = {2, 3, 4, 3, 2, 1, 0};
    std::vector<MenuStroke> strokes;
    for (int i = 0; i < 7; ++i) strokes.push_back(MenuStroke{x + i, y + kStarts[i]});
    return strokes;
}
