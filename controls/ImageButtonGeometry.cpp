/*
 * Computes colours and positions for an image button without drawing anything. Setters report a
 * result code and leave their outputs alone when they refuse a value; the placing functions return
 * new rectangles and do not check that the icon fits.
 */
#include "controls/ImageButtonGeometry.h"

#include <algorithm>

bool IsImageButtonColourIndex(int index)
{
    return index >= 0 && index < kImageButtonColourCount;
}

int ShadeColour(ColourRef colour, int shade, ColourRef* shaded)
{
    if (shade < -255 || shade > 255) return kImageButtonBadShade;
    const int r = ColourRed(colour);
    const int g = ColourGreen(colour);
    const int b = ColourBlue(colour);
    // One amount for all three parts keeps their differences: (200, 100, 50) with shade 100 is cut
    // to 55 and gives (255, 155, 105).
    const int amount = shade > 0 ? std::min({shade, 255 - r, 255 - g, 255 - b})
                                 : std::max({shade, -r, -g, -b});
    if (shaded) *shaded = MakeColour(r + amount, g + amount, b + amount);
    return kImageButtonOk;
}

int PressedOffsetOfStyle(int style, int* dx, int* dy)
{
    int x = 0;
    int y = 0;
    switch (style) {
    case 0:
        x = 1;
        y = 1;
        break;
    case 1:
        x = 0;
        y = 2;
        break;
    default:
        return kImageButtonBadPressedStyle;
    }
    // Either output may be null.
    if (dx) *dx = x;
    if (dy) *dy = y;
    return kImageButtonOk;
}

ButtonIconLayout PlaceButtonIcon(const IntRect& item, bool hasCaption, int iconWidth, int iconHeight, int marginX,
                                 bool shifted, int offsetX, int offsetY)
{
    ButtonIconLayout layout;
    layout.caption = item;
    IntRect& image = layout.image;
    if (hasCaption) {
        image.left = item.left + marginX;
        // With item.left 0, a 16-pixel icon and marginX 4, the icon spans 4..20 and the caption
        // starts at 20.
        layout.caption.left += iconWidth + marginX;
    } else {
        image.left = item.left + (item.Width() - iconWidth) / 2;
    }
    image.top = item.top + (item.Height() - iconHeight) / 2;
    image.right = image.left + iconWidth;
    image.bottom = image.top + iconHeight;
    // Only the icon moves here; the caption rectangle stays put.
    if (shifted) image.Offset(offsetX, offsetY);
    return layout;
}

IntRect CentreRectIn(const IntRect& outer, int width, int height)
{
    IntRect r;
    r.left = outer.left + (outer.Width() - width) / 2;
    r.top = outer.top + (outer.Height() - height) / 2;
    r.right = r.left + width;
    r.bottom = r.top + height;
    return r;
}
