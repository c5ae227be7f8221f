/*
 * Wraps an HBRUSH kept in the CGdiObject base; a brush starts empty and gets its handle from one
 * of the Create methods.
 */
#pragma once
#include "platform/CGdiObject.h"

class CBitmap;

class CBrush : public CGdiObject {
public:
    CBrush() = default;
    // A constructor has no result, so a failed creation shows only in the handle.
    explicit CBrush(COLORREF colour) { CreateSolidBrush(colour); }

    operator HBRUSH() const { return static_cast<HBRUSH>(m_hObject); }

    BOOL CreateSolidBrush(COLORREF colour);
    BOOL CreateHatchBrush(int hatch, COLORREF colour);
    BOOL CreatePatternBrush(CBitmap* bitmap);
    BOOL CreateBrushIndirect(const LOGBRUSH* logBrush);
    // The system's cached brush of a system colour; it is never deleted.
    BOOL CreateSysColorBrush(int colourIndex);
    int GetLogBrush(LOGBRUSH* logBrush) const { return GetObject(sizeof(LOGBRUSH), logBrush); }

    static CBrush* FromHandle(HBRUSH h);
};
