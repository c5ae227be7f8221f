/*
 * Gives RECT constructors, measurements, moves and operators, with no data of its own. The
 * overloads that take a POINT, SIZE or RECT for moving and resizing reduce to the integer
 * versions, and deflating is inflating by negated amounts. The binary operators copy the left
 * rectangle, apply the compound operator to the copy and return it, so the operands stay
 * unchanged.
 */
#pragma once
#include <windows.h>
#include "platform/CPoint.h"
#include "platform/CSize.h"

// A rectangle in pixels, layout-compatible with RECT; right and bottom are exclusive.
class CRect : public RECT {
public:
    CRect() noexcept { left = top = right = bottom = 0; }
    CRect(int l, int t, int r, int b) noexcept { left = l; top = t; right = r; bottom = b; }
    CRect(const RECT& r) noexcept { ::CopyRect(this, &r); }
    explicit CRect(const RECT* r) noexcept;
    // The type of the second argument decides its meaning: from 5,5 a SIZE of 10,10 ends at 15,15,
    // while a POINT of 10,10 ends at 10,10.
    CRect(const POINT& topLeft, const SIZE& size) noexcept;
    CRect(const POINT& topLeft, const POINT& bottomRight) noexcept;

    // Lets a CRect be passed as a RECT pointer without an ampersand; the pointer is valid only as
    // long as this object lives.
    operator LPRECT() noexcept { return this; }
    operator LPCRECT() const noexcept { return this; }

    // Negative while left lies beyond right; NormalizeRect puts that in order.
    int Width() const noexcept { return right - left; }
    int Height() const noexcept { return bottom - top; }
    CSize Size() const noexcept { return CSize(Width(), Height()); }
    CPoint TopLeft() const noexcept { return CPoint(left, top); }
    CPoint BottomRight() const noexcept { return CPoint(right, bottom); }
    // Division truncates towards zero: sides 0 and 5 give 2, sides -5 and 0 give -2.
    CPoint CenterPoint() const noexcept { return CPoint((left + right) / 2, (top + bottom) / 2); }

    BOOL IsRectEmpty() const noexcept;
    BOOL IsRectNull() const noexcept;
    BOOL PtInRect(const POINT& p) const noexcept;

    void SetRect(int l, int t, int r, int b) noexcept;
    void SetRectEmpty() noexcept;
    void CopyRect(const RECT* r) noexcept;
    BOOL EqualRect(const RECT* r) const noexcept;

    void InflateRect(int dx, int dy) noexcept;
    void InflateRect(const SIZE& s) noexcept { InflateRect(s.cx, s.cy); }
    void InflateRect(int l, int t, int r, int b) noexcept;
    // The fields of r are four margins here, not a position; r must not be null.
    void InflateRect(const RECT* r) noexcept { InflateRect(r->left, r->top, r->right, r->bottom); }
    void DeflateRect(int dx, int dy) noexcept { InflateRect(-dx, -dy); }
    void DeflateRect(const SIZE& s) noexcept { InflateRect(-s.cx, -s.cy); }
    // Positive amounts pull each side inwards: 0,0,10,10 with 1,2,3,4 leaves 1,2,7,6.
    void DeflateRect(int l, int t, int r, int b) noexcept { InflateRect(-l, -t, -r, -b); }
    void DeflateRect(const RECT* r) noexcept { DeflateRect(r->left, r->top, r->right, r->bottom); }
    void OffsetRect(int dx, int dy) noexcept;
    void OffsetRect(const POINT& p) noexcept { OffsetRect(p.x, p.y); }
    void OffsetRect(const SIZE& s) noexcept { OffsetRect(s.cx, s.cy); }
    // right is changed first because the shift is measured from the old left: with left 10 and
    // right 30, moving to 15 gives right 35, then left 15, and the width stays 20.
    void MoveToX(int x) noexcept { right += x - left; left = x; }
    void MoveToY(int y) noexcept { bottom += y - top; top = y; }
    void MoveToXY(int x, int y) noexcept { MoveToX(x); MoveToY(y); }
    void MoveToXY(const POINT& p) noexcept { MoveToXY(p.x, p.y); }
    void NormalizeRect() noexcept;

    BOOL IntersectRect(const RECT* a, const RECT* b) noexcept;
    BOOL UnionRect(const RECT* a, const RECT* b) noexcept;
    BOOL SubtractRect(const RECT* from, const RECT* cut) noexcept;

    CRect& operator=(const RECT& r) noexcept { CopyRect(&r); return *this; }
    bool operator==(const RECT& r) const noexcept { return EqualRect(&r) != FALSE; }
    bool operator!=(const RECT& r) const noexcept { return !(*this == r); }
    CRect& operator+=(const POINT& p) noexcept { OffsetRect(p); return *this; }
    CRect& operator+=(const SIZE& s) noexcept { OffsetRect(s); return *this; }
    // A RECT pointer resizes, whereas a POINT or SIZE shifts: 10,10,20,20 plus margins of 1
    // becomes 9,9,21,21.
    CRect& operator+=(const RECT* r) noexcept { InflateRect(r); return *this; }
    CRect& operator-=(const POINT& p) noexcept { OffsetRect(-p.x, -p.y); return *this; }
    CRect& operator-=(const SIZE& s) noexcept { OffsetRect(-s.cx, -s.cy); return *this; }
    CRect& operator-=(const RECT* r) noexcept { DeflateRect(r); return *this; }
    CRect& operator&=(const RECT& r) noexcept;
    CRect& operator|=(const RECT& r) noexcept;
    CRect operator+(const POINT& p) const noexcept { CRect c(*this); c += p; return c; }
    CRect operator+(const SIZE& s) const noexcept { CRect c(*this); c += s; return c; }
    CRect operator+(const RECT* r) const noexcept { CRect c(*this); c += r; return c; }
    CRect operator-(const POINT& p) const noexcept { CRect c(*this); c -= p; return c; }
    CRect operator-(const SIZE& s) const noexcept { CRect c(*this); c -= s; return c; }
    CRect operator-(const RECT* r) const noexcept { CRect c(*this); c -= r; return c; }
    CRect operator&(const RECT& r) const noexcept { CRect c(*this); c &= r; return c; }
    CRect operator|(const RECT& r) const noexcept { CRect c(*this); c |= r; return c; }
};
