#pragma once
// The image button's arithmetic: result codes of its setters, colour shading,
// the pressed offsets and where the icon and the caption go.

#include "controls/ControlGeometry.h"

constexpr int kImageButtonOk = 0;
constexpr int kImageButtonNoIconInfo = 1;      // an icon's information cannot be read
constexpr int kImageButtonBadColourIndex = 3;  // colour index above 5 (or below 0)
constexpr int kImageButtonBadShade = 5;        // shade outside -255..255
constexpr int kImageButtonBadPressedStyle = 6; // pressed style other than 0 and 1

// Colour indexes: hot = hovering or pressed.
constexpr int kButtonHotBack = 0;
constexpr int kButtonHotText = 1;
constexpr int kButtonNormalBack = 2;
constexpr int kButtonNormalText = 3;
constexpr int kButtonFocusBack = 4;
constexpr int kButtonFocusText = 5;
constexpr int kImageButtonColourCount = 6;

bool IsImageButtonColourIndex(int index);

// Adds one signed amount to the red, green and blue parts: the shade, cut so
// that no part leaves 0..255. kImageButtonBadShade (and no change) outside -255..255.
int ShadeColour(ColourRef colour, int shade, ColourRef* shaded);

// Style 0: pressed content moves by (1, 1); style 1: by (0, 2); others are refused.
int PressedOffsetOfStyle(int style, int* dx, int* dy);

struct ButtonIconLayout {
    IntRect image;   // where the icon is drawn, its own size
    IntRect caption; // what is left for the caption
};

// Without a caption the icon is centred horizontally; with one it sits marginX
// from the left edge and the caption starts after it. It is centred vertically
// either way (halves rounded towards zero), then shifted by the offset when shifted.
ButtonIconLayout PlaceButtonIcon(const IntRect& item, bool hasCaption, int iconWidth, int iconHeight, int marginX,
                                 bool shifted, int offsetX, int offsetY);

// A rectangle of the given size centred in outer (halves rounded towards zero).
IntRect CentreRectIn(const IntRect& outer, int width, int height);
