#pragma once
// Plain colour and rectangle values for the controls' arithmetic, so that it
// builds and is tested without the window system.

#include <cstdint>

// A colour laid out like the platform's COLORREF: 0x00BBGGRR.
using ColourRef = uint32_t;

constexpr ColourRef MakeColour(int red, int green, int blue)
{
    return static_cast<ColourRef>((red & 0xFF) | ((green & 0xFF) << 8) | ((blue & 0xFF) << 16));
}
constexpr int ColourRed(ColourRef c) { return static_cast<int>(c & 0xFF); }
constexpr int ColourGreen(ColourRef c) { return static_cast<int>((c >> 8) & 0xFF); }
constexpr int ColourBlue(ColourRef c) { return static_cast<int>((c >> 16) & 0xFF); }

// A rectangle in pixels; right and bottom are exclusive.
struct IntRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    void Offset(int dx, int dy)
    {
        left += dx;
        right += dx;
        top += dy;
        bottom += dy;
    }
    bool operator==(const IntRect&) const = default;
};
