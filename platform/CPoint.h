/*
 * Adds constructors and arithmetic to POINT but no data, so a CPoint can be passed where Win32
 * wants a POINT. The compound operators change the point through Offset, while the binary ones
 * build a new value.
 */
#pragma once
#include <windows.h>
#include "platform/CSize.h"

// A point in pixels, layout-compatible with POINT.
class CPoint : public POINT {
public:
    CPoint() noexcept { x = 0; y = 0; }
    CPoint(int ix, int iy) noexcept { x = ix; y = iy; }
    CPoint(const POINT& p) noexcept { x = p.x; y = p.y; }
    explicit CPoint(const SIZE& s) noexcept { x = s.cx; y = s.cy; }
    // The signed co-ordinates packed in a mouse message's lParam.
    explicit CPoint(LPARAM lp) noexcept
    {
        // The cast to short restores the sign: on a monitor left of the primary one, x = -5
        // arrives as 0xFFFB, which LOWORD alone would read as 65531.
        x = static_cast<short>(LOWORD(lp));
        y = static_cast<short>(HIWORD(lp));
    }

    void SetPoint(int ix, int iy) noexcept { x = ix; y = iy; }
    void Offset(int dx, int dy) noexcept { x += dx; y += dy; }
    void Offset(const POINT& p) noexcept { Offset(p.x, p.y); }
    void Offset(const SIZE& s) noexcept { Offset(s.cx, s.cy); }

    bool operator==(const POINT& p) const noexcept { return x == p.x && y == p.y; }
    bool operator!=(const POINT& p) const noexcept { return !(*this == p); }
    CPoint& operator+=(const SIZE& s) noexcept { Offset(s); return *this; }
    CPoint& operator-=(const SIZE& s) noexcept { Offset(-s.cx, -s.cy); return *this; }
    CPoint& operator+=(const POINT& p) noexcept { Offset(p); return *this; }
    CPoint& operator-=(const POINT& p) noexcept { Offset(-p.x, -p.y); return *this; }
    CPoint operator+(const SIZE& s) const noexcept { return CPoint(x + s.cx, y + s.cy); }
    CPoint operator-(const SIZE& s) const noexcept { return CPoint(x - s.cx, y - s.cy); }
    CPoint operator+(const POINT& p) const noexcept { return CPoint(x + p.x, y + p.y); }
    // The difference of two points is a distance, hence a CSize; subtracting a SIZE gives a point.
    CSize operator-(const POINT& p) const noexcept { return CSize(x - p.x, y - p.y); }
    CPoint operator-() const noexcept { return CPoint(-x, -y); }
};
