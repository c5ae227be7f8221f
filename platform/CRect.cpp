/*
 * Carries out the rectangle operations, mostly by handing this object to the Win32 function of the
 * same name, which works directly on the inherited RECT fields.
 */
#include "platform/CRect.h"

CRect::CRect(const RECT* r) noexcept
{
    // A null pointer is allowed here and gives 0,0,0,0.
    if (r) ::CopyRect(this, r);
    else SetRectEmpty();
}

CRect::CRect(const POINT& topLeft, const SIZE& size) noexcept
{
    ::SetRect(this, topLeft.x, topLeft.y, topLeft.x + size.cx, topLeft.y + size.cy);
}

CRect::CRect(const POINT& topLeft, const POINT& bottomRight) noexcept
{
    ::SetRect(this, topLeft.x, topLeft.y, bottomRight.x, bottomRight.y);
}

BOOL CRect::IsRectEmpty() const noexcept { return ::IsRectEmpty(this); }

BOOL CRect::IsRectNull() const noexcept
{
    // Stricter than IsRectEmpty: 5,5,5,9 has no width and is empty, but it is not null.
    return left == 0 && top == 0 && right == 0 && bottom == 0;
}

BOOL CRect::PtInRect(const POINT& p) const noexcept { return ::PtInRect(this, p); }

void CRect::SetRect(int l, int t, int r, int b) noexcept { ::SetRect(this, l, t, r, b); }

void CRect::SetRectEmpty() noexcept { ::SetRectEmpty(this); }

void CRect::CopyRect(const RECT* r) noexcept { ::CopyRect(this, r); }

BOOL CRect::EqualRect(const RECT* r) const noexcept { return ::EqualRect(this, r); }

void CRect::InflateRect(int dx, int dy) noexcept { ::InflateRect(this, dx, dy); }

void CRect::InflateRect(int l, int t, int r, int b) noexcept
{
    // Positive amounts push each side outwards: 10,10,20,20 with 1,2,3,4 becomes 9,8,23,24.
    left -= l;
    top -= t;
    right += r;
    bottom += b;
}

void CRect::OffsetRect(int dx, int dy) noexcept { ::OffsetRect(this, dx, dy); }

void CRect::NormalizeRect() noexcept
{
    // Swaps crossed sides, so 30,0,10,5 becomes 10,0,30,5.
    if (left > right) { LONG t = left; left = right; right = t; }
    if (top > bottom) { LONG t = top; top = bottom; bottom = t; }
}

BOOL CRect::IntersectRect(const RECT* a, const RECT* b) noexcept { return ::IntersectRect(this, a, b); }

BOOL CRect::UnionRect(const RECT* a, const RECT* b) noexcept { return ::UnionRect(this, a, b); }

BOOL CRect::SubtractRect(const RECT* from, const RECT* cut) noexcept { return ::SubtractRect(this, from, cut); }

CRect& CRect::operator&=(const RECT& r) noexcept
{
    // The copy keeps the left operand apart from the rectangle that the call writes.
    CRect self(*this);
    ::IntersectRect(this, &self, &r);
    return *this;
}

CRect& CRect::operator|=(const RECT& r) noexcept
{
    CRect self(*this);
    ::UnionRect(this, &self, &r);
    return *this;
}
