/*
 * Turns colour stops into a list of solid bands and fills them one after another along the chosen
 * direction. Draw works out the length and the colour limit, then gets its bands through
 * GetShiftedBands, GetBands and GetRampBands, each virtual so that a subclass can replace a single
 * stage. The palette is derived from the stops: SetColors drops it and Draw builds it again when a
 * palette device needs it.
 */
#include "controls/CGradientFill.h"

#include <vector>

#include "platform/CBrush.h"
#include "platform/CDC.h"

namespace {

constexpr int kPaletteSize = 236;

IntRect ToIntRect(const RECT& r) { return IntRect{r.left, r.top, r.right, r.bottom}; }
CRect ToCRect(const IntRect& r) { return CRect(r.left, r.top, r.right, r.bottom); }

} // namespace

void CGradientFill::SetColors(int count, const COLORREF* colours)
{
    m_colours.clear();
    if (colours && count > 0) m_colours.assign(colours, colours + count);
    m_weights = EvenStopWeights(m_colours.size());
    // Draw builds a palette only when none exists, so one left here would keep serving the old
    // colours.
    m_palette.DeleteObject();
}

CRect CGradientFill::GetBandRect(const CRect& rect, int from, int to) const
{
    return ToCRect(GradientBandRect(m_direction, ToIntRect(rect), from, to));
}

void CGradientFill::GetRampBands(GradientBandList& bands, COLORREF first, COLORREF second, int length, int start,
                                 int end, UINT limit)
{
    AppendRampBands(bands, first, second, length, start, end, limit);
}

void CGradientFill::GetBands(GradientBandList& bands, int total, int start, int end, UINT limit)
{
    // The lambda sends each ramp between two stops through the virtual GetRampBands, so an
    // override takes effect here too.
    AppendGradientBands(bands, m_colours, m_weights, total, start, end, limit,
                        [this](GradientBandList& b, ColourRef c1, ColourRef c2, int length, int s, int e,
                               uint32_t l) { GetRampBands(b, c1, c2, length, s, e, l); });
}

void CGradientFill::GetShiftedBands(GradientBandList& bands, int offset, int total, int start, int end, UINT limit)
{
    if (offset == 0 || total <= 0) {
        GetBands(bands, total, start, end, limit);
        return;
    }
    // The full cycle is needed even for a small start..end, because the shift can bring in bands
    // from outside that range.
    GradientBandList whole;
    GetBands(whole, total, 0, total, limit);
    AppendRotatedBands(bands, whole, offset, total, start, end);
}

void CGradientFill::MakePalette()
{
    GradientBandList bands;
    GetBands(bands, kPaletteSize, 0, kPaletteSize, kPaletteSize);
    if (bands.empty()) return;
    if (bands.size() > kPaletteSize) bands.resize(kPaletteSize);
    // LOGPALETTE already holds one entry, so this leaves room for one more than is used.
    std::vector<BYTE> storage(sizeof(LOGPALETTE) + bands.size() * sizeof(PALETTEENTRY));
    auto* palette = reinterpret_cast<LOGPALETTE*>(storage.data());
    palette->palVersion = 0x300;
    palette->palNumEntries = static_cast<WORD>(bands.size());
    for (size_t i = 0; i < bands.size(); ++i) {
        palette->palPalEntry[i].peRed = GetRValue(bands[i].colour);
        palette->palPalEntry[i].peGreen = GetGValue(bands[i].colour);
        palette->palPalEntry[i].peBlue = GetBValue(bands[i].colour);
        palette->palPalEntry[i].peFlags = 0;
    }
    m_palette.CreatePalette(palette);
}

void CGradientFill::Draw(CDC* dc, CRect rect, int start, int end, int offset)
{
    if (!dc || !dc->m_hDC) return;
    const GradientDevice device =
        ClassifyGradientDevice((dc->GetDeviceCaps(RASTERCAPS) & RC_PALETTE) != 0, dc->GetDeviceCaps(BITSPIXEL),
                               dc->GetDeviceCaps(PLANES));
    const bool vertical = m_direction == kGradientTopToBottom || m_direction == kGradientBottomToTop;
    const int length = vertical ? rect.Height() : rect.Width();
    if (end == -1) end = length;
    if (device == GradientDevice::LowColour) {
        if (!m_colours.empty()) dc->FillSolidRect(GetBandRect(rect, start, end), m_colours.front());
        return;
    }
    // The fraction is cut off: length 101 at scale 1.5 gives 151. As end stays at the rectangle's
    // length, a scale of 2 shows only the first half of the gradient.
    const int total = static_cast<int>(static_cast<float>(length) * m_scale);
    GradientBandList bands;
    GetShiftedBands(bands, offset, total, start, end, GradientColourLimit(device));

    CPalette* previous = nullptr;
    bool paletteSelected = false;
    if (device == GradientDevice::Palette && m_usePalette) {
        // Built on first use and kept for later calls. With no bands MakePalette creates nothing,
        // and the plain colours are used.
        if (!m_palette.m_hObject) MakePalette();
        if (m_palette.m_hObject) {
            previous = dc->SelectPalette(&m_palette, FALSE);
            dc->RealizePalette();
            paletteSelected = true;
        }
    }
    // Bands carry widths but no positions, so the place is summed up: from start 10, widths 5 and
    // 8 fill 10..15 and 15..23. A negative start begins at 0.
    int position = start < 0 ? 0 : start;
    for (const GradientBand& band : bands) {
        const CRect bandRect = GetBandRect(rect, position, position + band.width);
        if (device == GradientDevice::Palette) {
            // PALETTERGB makes GDI match the colour against the palette selected in the dc, so it
            // is used only when one was selected.
            CBrush brush(paletteSelected ? PALETTERGB(GetRValue(band.colour), GetGValue(band.colour),
                                                      GetBValue(band.colour))
                                         : band.colour);
            dc->FillRect(&bandRect, &brush);
        } else {
            dc->FillSolidRect(&bandRect, band.colour);
        }
        position += band.width;
    }
    // Puts the caller's palette back, so that m_palette is no longer selected in the dc when
    // SetColors deletes it.
    if (paletteSelected && previous) dc->SelectPalette(previous, FALSE);
}
