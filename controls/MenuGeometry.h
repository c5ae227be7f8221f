#pragma once
// The owner-drawn menu's arithmetic: colour lightening, the choice of look,
// item sizes, where icons, check marks and texts go, the tick's strokes, the
// Windows family code, and how item texts split at tabs and get their
// accelerator texts aligned.

#include <cstddef>
#include <vector>

#include "controls/ControlGeometry.h"

// Each of red, green and blue moves the factor's share of the way to 255,
// truncated; a factor outside (0, 1] leaves the colour as it is.
ColourRef LightenColor(ColourRef colour, double factor);

// Windows family codes.
constexpr int kFamilyWin32s = 0;
constexpr int kFamilyWin9x = 1;
constexpr int kFamilyNt3 = 2;
constexpr int kFamilyNt4Up = 3;
// From GetVersion's high bit and major version and, on NT, the major version
// of GetVersionEx (ntMajor < 0: the version could not be read).
int WindowsFamilyFromVersion(bool notNt, int major, int ntMajor);
inline bool IsWin4FamilyCode(int family) { return family == kFamilyWin9x || family == kFamilyNt4Up; }

enum class MenuLook { ThreeD, Flat };
// The 3-D look on a palette display and when the menu face equals the menu
// background; otherwise the flat look.
MenuLook ChooseMenuLook(bool paletteDisplay, ColourRef menuFace, ColourRef menuBackground);

struct MenuItemSize {
    int width = 0;
    int height = 0;
};
// A separator is 0 wide and half the menu bar height high; any other item is
// its text's width plus two icon widths plus one, and at least the menu bar
// height and the icon height plus 4 high.
MenuItemSize MeasureMenuSeparator(int menuBarHeight);
MenuItemSize MeasureMenuItem(int textWidth, int iconWidth, int iconHeight, int menuBarHeight);

// Where an item's parts go, for an item rectangle and the icon size.
struct MenuItemGeometry {
    int offset = 0;      // o
    IntRect iconBox;     // (L, T+o, L+W+4, T+o+H+4)
    IntRect innerIconBox;
    int iconX3d = 0;     // L + 2
    int iconXFlat = 0;   // L + 3
    int iconY = 0;       // T + o + 2
    IntRect flatColumn;  // (L, T, L+W+5, B)
    IntRect text;        // (L+W+9, T+1, R, B-1)
    IntRect accelerator; // the text rectangle, its right edge W further left
    IntRect check3d;     // (L+1, T+o+2, L+W+1, T+o+H+2)
    IntRect checkFlat;   // (L+2, T+o+2, L+W+2, T+o+H+3)
};
MenuItemGeometry MenuItemGeometryOf(const IntRect& item, int iconWidth, int iconHeight);

// The tick: seven vertical strokes of three pixels in columns x..x+6.
struct MenuStroke {
    int x = 0;
    int top = 0; // three pixels from here down
};
std::vector<MenuStroke> MenuTickStrokes(int x, int y);

// Text before the first tab (the whole text without one) and after the last.
template <class Str>
Str MenuTextLeftPart(const Str& text)
{
    const size_t tab = text.find(typename Str::value_type('\t'));
    return tab == Str::npos ? text : text.substr(0, tab);
}
template <class Str>
Str MenuTextAccelerator(const Str& text)
{
    const size_t tab = text.rfind(typename Str::value_type('\t'));
    return tab == Str::npos ? Str() : text.substr(tab + 1);
}

// Pads the part before the first tab of every text with blanks until it is at
// least as wide as the widest left part plus one blank; texts without a tab
// stay as they are. measure(text) gives a text's width.
template <class Str, class Measure>
void AlignMenuAccelerators(std::vector<Str*>& texts, Measure measure)
{
    using Char = typename Str::value_type;
    int widest = 0;
    for (const Str* text : texts) {
        Str left = MenuTextLeftPart(*text);
        left.push_back(Char(' '));
        const int width = measure(left);
        if (width > widest) widest = width;
    }
    for (Str* text : texts) {
        const size_t tab = text->find(Char('\t'));
        if (tab == Str::npos) continue;
        Str left = text->substr(0, tab);
        // A blank of no width would never get there.
        for (int guard = 0; guard < 4096 && measure(left) < widest; ++guard) left.push_back(Char(' '));
        *text = left + text->substr(tab);
    }
}
