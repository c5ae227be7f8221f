/*
 * Gives the Win32 SIZE constructors, comparison and member-by-member arithmetic, so that extents
 * can be added, subtracted and compared as values.
 */
#pragma once
#include <windows.h>

// An extent in pixels, layout-compatible with SIZE.
class CSize : public SIZE {
public:
    CSize() noexcept { cx = 0; cy = 0; }
    CSize(int x, int y) noexcept { cx = x; cy = y; }
    CSize(const SIZE& s) noexcept { cx = s.cx; cy = s.cy; }
    // Explicit, so that a position does not turn into an extent unnoticed.
    explicit CSize(const POINT& p) noexcept { cx = p.x; cy = p.y; }

    void SetSize(int x, int y) noexcept { cx = x; cy = y; }

    bool operator==(const SIZE& s) const noexcept { return cx == s.cx && cy == s.cy; }
    bool operator!=(const SIZE& s) const noexcept { return !(*this == s); }
    CSize& operator+=(const SIZE& s) noexcept { cx += s.cx; cy += s.cy; return *this; }
    CSize& operator-=(const SIZE& s) noexcept { cx -= s.cx; cy -= s.cy; return *this; }
    CSize operator+(const SIZE& s) const noexcept { return CSize(cx + s.cx, cy + s.cy); }
    // Nothing is clamped: (3, 4) less (5, 1) gives (-2, 3).
    CSize operator-(const SIZE& s) const noexcept { return CSize(cx - s.cx, cy - s.cy); }
    CSize operator-() const noexcept { return CSize(-cx, -cy); }
};
