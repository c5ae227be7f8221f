/*
 * A GDI object holding a region. One of the Create calls, or another attached handle, must come
 * before the calls that reshape, combine or query it. The POINT overloads forward to the integer
 * versions.
 */
#pragma once
#include "platform/CGdiObject.h"

class CRgn : public CGdiObject {
public:
    operator HRGN() const { return static_cast<HRGN>(m_hObject); }

    BOOL CreateRectRgn(int l, int t, int r, int b);
    BOOL CreateRectRgnIndirect(const RECT* rect);
    BOOL CreateEllipticRgn(int l, int t, int r, int b);
    BOOL CreateRoundRectRgn(int l, int t, int r, int b, int cornerWidth, int cornerHeight);
    BOOL CreatePolygonRgn(const POINT* points, int count, int fillMode);
    void SetRectRgn(int l, int t, int r, int b);
    void SetRectRgn(const RECT* rect);
    // Both sources must exist; this region must exist too (it receives the result).
    int CombineRgn(const CRgn* a, const CRgn* b, int mode);
    // Overwrites the shape of this region with that of source; the two keep separate handles.
    int CopyRgn(const CRgn* source);
    BOOL EqualRgn(const CRgn* other) const;
    int OffsetRgn(int dx, int dy);
    int OffsetRgn(POINT p) { return OffsetRgn(p.x, p.y); }
    int GetRgnBox(RECT* rect) const;
    BOOL PtInRegion(int x, int y) const;
    BOOL PtInRegion(POINT p) const { return PtInRegion(p.x, p.y); }
    BOOL RectInRegion(const RECT* rect) const;

    static CRgn* FromHandle(HRGN h);
};
