/*
 * Creates logical palettes and reads or changes their entries; without a palette the entry calls
 * answer 0, and the nearest-index call answers CLR_INVALID.
 */
#include "platform/CPalette.h"
#include "platform/TempMaps.h"

BOOL CPalette::CreatePalette(const LOGPALETTE* logPalette)
{
    return logPalette ? Attach(::CreatePalette(logPalette)) : FALSE;
}

BOOL CPalette::CreateHalftonePalette(HDC dc)
{
    return Attach(::CreateHalftonePalette(dc));
}

int CPalette::GetEntryCount() const
{
    WORD count = 0;
    // For a palette, GetObject yields just the number of entries as a WORD, so two bytes are
    // enough; failure gives 0.
    return GetObject(sizeof(count), &count) ? count : 0;
}

UINT CPalette::GetPaletteEntries(UINT start, UINT count, PALETTEENTRY* entries) const
{
    return m_hObject ? ::GetPaletteEntries(*this, start, count, entries) : 0;
}

UINT CPalette::SetPaletteEntries(UINT start, UINT count, const PALETTEENTRY* entries)
{
    return m_hObject ? ::SetPaletteEntries(*this, start, count, entries) : 0;
}

UINT CPalette::GetNearestPaletteIndex(COLORREF colour) const
{
    return m_hObject ? ::GetNearestPaletteIndex(*this, colour) : CLR_INVALID;
}

CPalette* CPalette::FromHandle(HPALETTE h)
{
    return TempHandleMap<CPalette, HGDIOBJ>::Get(h, [](CPalette& o, HGDIOBJ x) { o.m_hObject = x; });
}
