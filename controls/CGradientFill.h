#pragma once
#include <initializer_list>
#include <vector>
#include <windows.h>

#include "controls/GradientBands.h"
#include "platform/CPalette.h"
#include "platform/CRect.h"

class CDC;

// Paints a rectangle with a gradient through any number of colour stops as a
// row of solid bands, each painted once. A plain object, no window.
class CGradientFill {
public:
    CGradientFill() = default;
    virtual ~CGradientFill() = default;
    CGradientFill(const CGradientFill&) = delete;
    CGradientFill& operator=(const CGradientFill&) = delete;

    // Replaces the stops (count values from colours; a negative count or no
    // array gives none), shares the length equally between neighbouring stops
    // and drops the palette.
    void SetColors(int count, const COLORREF* colours);
    void SetColors(std::initializer_list<COLORREF> colours) { SetColors(static_cast<int>(colours.size()), colours.begin()); }
    const std::vector<ColourRef>& GetColors() const { return m_colours; }

    // Paints rect from start to end along the direction (end -1 = the whole
    // length); offset shifts the gradient cyclically.
    virtual void Draw(CDC* dc, CRect rect, int start = 0, int end = -1, int offset = 0);
    virtual void GetShiftedBands(GradientBandList& bands, int offset, int total, int start, int end, UINT limit);
    virtual void GetBands(GradientBandList& bands, int total, int start, int end, UINT limit);
    virtual void GetRampBands(GradientBandList& bands, COLORREF first, COLORREF second, int length, int start,
                              int end, UINT limit);

    // The band from..to (to -1 = to the far side) of rect along the direction.
    CRect GetBandRect(const CRect& rect, int from, int to) const;

    // kGradientLeftToRight .. kGradientBottomToTop, set by the owner.
    int m_direction = kGradientLeftToRight;
    // On palette devices, build and select a palette of the band colours.
    bool m_usePalette = false;
    // The gradient's total length as a multiple of the rectangle's length.
    float m_scale = 1.0f;

private:
    void MakePalette();

    std::vector<ColourRef> m_colours;
    CPalette m_palette;
    std::vector<double> m_weights;
};
