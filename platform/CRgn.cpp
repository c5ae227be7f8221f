/*
 * Creates GDI regions and works on them. The creators attach a new handle; the other members use
 * the region already held and, when there is none, answer ERROR or FALSE, or do nothing, without
 * calling GDI.
 */
#include "platform/CRgn.h"
#include "platform/TempMaps.h"

BOOL CRgn::CreateRectRgn(int l, int t, int r, int b) { return Attach(::CreateRectRgn(l, t, r, b)); }

BOOL CRgn::CreateRectRgnIndirect(const RECT* rect) { return Attach(::CreateRectRgnIndirect(rect)); }

BOOL CRgn::CreateEllipticRgn(int l, int t, int r, int b) { return Attach(::CreateEllipticRgn(l, t, r, b)); }

BOOL CRgn::CreateRoundRectRgn(int l, int t, int r, int b, int cornerWidth, int cornerHeight)
{
    return Attach(::CreateRoundRectRgn(l, t, r, b, cornerWidth, cornerHeight));
}

BOOL CRgn::CreatePolygonRgn(const POINT* points, int count, int fillMode)
{
    // Stops a missing or empty point list before it reaches GDI.
    if (!points || count <= 0) return FALSE;
    return Attach(::CreatePolygonRgn(points, count, fillMode));
}

void CRgn::SetRectRgn(int l, int t, int r, int b)
{
    // Reshapes the region in place and keeps its handle.
    if (m_hObject) ::SetRectRgn(*this, l, t, r, b);
}

void CRgn::SetRectRgn(const RECT* rect)
{
    if (rect) SetRectRgn(rect->left, rect->top, rect->right, rect->bottom);
}

int CRgn::CombineRgn(const CRgn* a, const CRgn* b, int mode)
{
    if (!m_hObject || !a) return ERROR;
    // b may be null, because GDI ignores the second source for RGN_COPY; CopyRgn relies on this.
    return ::CombineRgn(*this, *a, b ? static_cast<HRGN>(*b) : nullptr, mode);
}

int CRgn::CopyRgn(const CRgn* source)
{
    return source ? CombineRgn(source, nullptr, RGN_COPY) : ERROR;
}

BOOL CRgn::EqualRgn(const CRgn* other) const
{
    return m_hObject && other && other->m_hObject ? ::EqualRgn(*this, *other) : FALSE;
}

int CRgn::OffsetRgn(int dx, int dy) { return m_hObject ? ::OffsetRgn(*this, dx, dy) : ERROR; }

// ERROR is 0 and NULLREGION is 1, so an empty region can be told from a failure.
int CRgn::GetRgnBox(RECT* rect) const { return m_hObject ? ::GetRgnBox(*this, rect) : ERROR; }

BOOL CRgn::PtInRegion(int x, int y) const { return m_hObject ? ::PtInRegion(*this, x, y) : FALSE; }

BOOL CRgn::RectInRegion(const RECT* rect) const { return m_hObject ? ::RectInRegion(*this, rect) : FALSE; }

CRgn* CRgn::FromHandle(HRGN h)
{
    return TempHandleMap<CRgn, HGDIOBJ>::Get(h, [](CRgn& o, HGDIOBJ x) { o.m_hObject = x; });
}
