/*
 * A GDI object whose handle is a palette: m_hObject comes from the base class, and the conversion
 * operator casts it to HPALETTE for Win32 calls.
 */
#pragma once
#include "platform/CGdiObject.h"

class CPalette : public CGdiObject {
public:
    operator HPALETTE() const { return static_cast<HPALETTE>(m_hObject); }

    BOOL CreatePalette(const LOGPALETTE* logPalette);
    BOOL CreateHalftonePalette(HDC dc);
    int GetEntryCount() const;
    UINT GetPaletteEntries(UINT start, UINT count, PALETTEENTRY* entries) const;
    UINT SetPaletteEntries(UINT start, UINT count, const PALETTEENTRY* entries);
    UINT GetNearestPaletteIndex(COLORREF colour) const;

    static CPalette* FromHandle(HPALETTE h);
};
