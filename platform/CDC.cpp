/*
 * Forwards drawing, selection, clipping and text calls to the GDI on the shared m_hDC. Wrapper
 * objects are turned into raw handles on the way in, and old objects that GDI returns are wrapped
 * by the FromHandle of their class on the way out. Null wrappers are refused by some methods and
 * passed on as null handles by others, so check the method before relying on either. A caller gets
 * a DC, selects objects, draws, and selects the old objects again before its own are destroyed.
 */
#include "platform/CDC.h"
#include "platform/CBitmap.h"
#include "platform/CBrush.h"
#include "platform/CFont.h"
#include "platform/CPalette.h"
#include "platform/CPen.h"
#include "platform/CRgn.h"
#include "platform/HandleSlot.h"
#include "platform/TempMaps.h"

CDC::~CDC()
{
    // A derived class that releases its DC does so in its own destructor, which runs first and
    // detaches the handle, so nothing is left to delete here.
    DeleteDC();
}

BOOL CDC::Attach(HDC h) { return AttachHandle(m_hDC, h); }
HDC CDC::Detach() { return DetachHandle(m_hDC); }
// Detach runs before the handle is destroyed, so m_hDC does not go on naming a dead DC.
BOOL CDC::DeleteDC() { return DestroyHandle(Detach(), ::DeleteDC); }

CDC* CDC::FromHandle(HDC h)
{
    // The lambda sets m_hDC directly, without the Attach step by which an object takes a DC over.
    return TempHandleMap<CDC, HDC>::Get(h, [](CDC& o, HDC x) { o.m_hDC = x; });
}

void CDC::DeleteTempMap()
{
    // Pointers that FromHandle gave out earlier must not be used after this.
    TempHandleMap<CDC, HDC>::Clear();
}

BOOL CDC::CreateCompatibleDC(CDC* dc)
{
    return Attach(::CreateCompatibleDC(dc ? dc->m_hDC : nullptr));
}

BOOL CDC::CreateDC(LPCSTR driver, LPCSTR device, LPCSTR output, const DEVMODEA* init)
{
    return Attach(::CreateDCA(driver, device, output, init));
}

int CDC::SaveDC() { return ::SaveDC(m_hDC); }
// saved is the value SaveDC returned, or a negative number counted back from now: -1 restores the
// latest save. States saved after the restored one are lost.
BOOL CDC::RestoreDC(int saved) { return ::RestoreDC(m_hDC, saved); }
int CDC::GetDeviceCaps(int index) const { return ::GetDeviceCaps(m_hDC, index); }

CPen* CDC::SelectObject(CPen* pen)
{
    // The caller keeps the returned pen and selects it again before destroying its own, because a
    // pen must not be deleted while a DC uses it. A null pen changes nothing and gives null.
    return pen ? CPen::FromHandle(static_cast<HPEN>(::SelectObject(m_hDC, *pen))) : nullptr;
}

CBrush* CDC::SelectObject(CBrush* brush)
{
    return brush ? CBrush::FromHandle(static_cast<HBRUSH>(::SelectObject(m_hDC, *brush))) : nullptr;
}

CFont* CDC::SelectObject(CFont* font)
{
    return font ? CFont::FromHandle(static_cast<HFONT>(::SelectObject(m_hDC, *font))) : nullptr;
}

CBitmap* CDC::SelectObject(CBitmap* bitmap)
{
    // GDI accepts a bitmap only in a memory DC, and in only one DC at a time.
    return bitmap ? CBitmap::FromHandle(static_cast<HBITMAP>(::SelectObject(m_hDC, *bitmap))) : nullptr;
}

int CDC::SelectObject(CRgn* region)
{
    // For a region GDI returns a region type such as SIMPLEREGION instead of the old object. The
    // DC uses a copy of the region, so there is nothing to select back.
    return region ? static_cast<int>(reinterpret_cast<INT_PTR>(::SelectObject(m_hDC, *region))) : ERROR;
}

CGdiObject* CDC::SelectObject(CGdiObject* object)
{
    return object ? CGdiObject::FromHandle(::SelectObject(m_hDC, object->m_hObject)) : nullptr;
}

HGDIOBJ CDC::SelectObject(HGDIOBJ object)
{
    // Raw handles go in and out, so the result does not depend on a temporary wrapper.
    return object ? ::SelectObject(m_hDC, object) : nullptr;
}

CGdiObject* CDC::SelectStockObject(int index)
{
    // The result is the object that was replaced, not the stock object. Stock objects belong to
    // the system and need no deleting.
    return CGdiObject::FromHandle(::SelectObject(m_hDC, ::GetStockObject(index)));
}

CPalette* CDC::SelectPalette(CPalette* palette, BOOL forceBackground)
{
    if (!palette) return nullptr;
    // ::SelectObject does not take palettes, hence the separate call. The colours are mapped only
    // when RealizePalette follows.
    return CPalette::FromHandle(::SelectPalette(m_hDC, *palette, forceBackground));
}

UINT CDC::RealizePalette() { return ::RealizePalette(m_hDC); }

// The four GetCurrent methods leave the selection alone. The OBJ_ code must agree with the cast:
// OBJ_PEN yields an HPEN.
CPen* CDC::GetCurrentPen() const { return CPen::FromHandle(static_cast<HPEN>(::GetCurrentObject(m_hDC, OBJ_PEN))); }

CBrush* CDC::GetCurrentBrush() const
{
    return CBrush::FromHandle(static_cast<HBRUSH>(::GetCurrentObject(m_hDC, OBJ_BRUSH)));
}

CFont* CDC::GetCurrentFont() const
{
    return CFont::FromHandle(static_cast<HFONT>(::GetCurrentObject(m_hDC, OBJ_FONT)));
}

CBitmap* CDC::GetCurrentBitmap() const
{
    return CBitmap::FromHandle(static_cast<HBITMAP>(::GetCurrentObject(m_hDC, OBJ_BITMAP)));
}

// These setters return the earlier value, which the caller can pass back later to restore the DC.
COLORREF CDC::SetTextColor(COLORREF colour) { return ::SetTextColor(m_hDC, colour); }
COLORREF CDC::GetTextColor() const { return ::GetTextColor(m_hDC); }
COLORREF CDC::SetBkColor(COLORREF colour) { return ::SetBkColor(m_hDC, colour); }
COLORREF CDC::GetBkColor() const { return ::GetBkColor(m_hDC); }
int CDC::SetBkMode(int mode) { return ::SetBkMode(m_hDC, mode); }
int CDC::GetBkMode() const { return ::GetBkMode(m_hDC); }
int CDC::SetROP2(int mode) { return ::SetROP2(m_hDC, mode); }
int CDC::SetStretchBltMode(int mode) { return ::SetStretchBltMode(m_hDC, mode); }
int CDC::SetMapMode(int mode) { return ::SetMapMode(m_hDC, mode); }
UINT CDC::SetTextAlign(UINT flags) { return ::SetTextAlign(m_hDC, flags); }

CPoint CDC::SetBrushOrg(int x, int y)
{
    // Zeroed first, so a failed GDI call gives (0, 0) and not an undefined point. The other
    // methods returning a point do the same.
    POINT old{};
    ::SetBrushOrgEx(m_hDC, x, y, &old);
    return old;
}

CPoint CDC::SetViewportOrg(int x, int y)
{
    // The origin is in device units. With MM_TEXT, a window origin of (0, 0) and a viewport origin
    // of (10, 20), logical (5, 5) lands on device (15, 25).
    POINT old{};
    ::SetViewportOrgEx(m_hDC, x, y, &old);
    return old;
}

CPoint CDC::SetWindowOrg(int x, int y)
{
    // This works the other way from the viewport origin: with MM_TEXT and a viewport origin of (0,
    // 0), a window origin of (10, 20) puts logical (10, 20) on device (0, 0).
    POINT old{};
    ::SetWindowOrgEx(m_hDC, x, y, &old);
    return old;
}

CPoint CDC::GetViewportOrg() const
{
    POINT p{};
    ::GetViewportOrgEx(m_hDC, &p);
    return p;
}

// Both conversions overwrite the array, using the mapping mode and origins in force at the time of
// the call.
void CDC::LPtoDP(POINT* points, int count) const { ::LPtoDP(m_hDC, points, count); }
void CDC::DPtoLP(POINT* points, int count) const { ::DPtoLP(m_hDC, points, count); }

// Null removes the clip region. GDI copies the region, so the caller may change or delete its own
// afterwards.
int CDC::SelectClipRgn(CRgn* region) { return ::SelectClipRgn(m_hDC, region ? static_cast<HRGN>(*region) : nullptr); }

int CDC::SelectClipRgn(CRgn* region, int mode)
{
    // mode says how to combine, such as RGN_AND or RGN_DIFF. Null is valid only with RGN_COPY.
    return ::ExtSelectClipRgn(m_hDC, region ? static_cast<HRGN>(*region) : nullptr, mode);
}

int CDC::IntersectClipRect(int l, int t, int r, int b) { return ::IntersectClipRect(m_hDC, l, t, r, b); }

int CDC::IntersectClipRect(const RECT* rect)
{
    // The fields are read here, so rect must not be null.
    return IntersectClipRect(rect->left, rect->top, rect->right, rect->bottom);
}

int CDC::ExcludeClipRect(int l, int t, int r, int b) { return ::ExcludeClipRect(m_hDC, l, t, r, b); }

int CDC::ExcludeClipRect(const RECT* rect)
{
    return ExcludeClipRect(rect->left, rect->top, rect->right, rect->bottom);
}

// The box is in logical units; a result of NULLREGION means that nothing can be drawn.
int CDC::GetClipBox(RECT* rect) const { return ::GetClipBox(m_hDC, rect); }
BOOL CDC::PtVisible(int x, int y) const { return ::PtVisible(m_hDC, x, y); }
BOOL CDC::RectVisible(const RECT* rect) const { return ::RectVisible(m_hDC, rect); }

CPoint CDC::MoveTo(int x, int y)
{
    POINT old{};
    ::MoveToEx(m_hDC, x, y, &old);
    return old;
}

// Starts at the current position, leaves out the end point and makes it the new position. With a
// one-pixel pen, MoveTo(0, 0) and LineTo(5, 0) paint x from 0 to 4.
BOOL CDC::LineTo(int x, int y) { return ::LineTo(m_hDC, x, y); }
BOOL CDC::Polyline(const POINT* points, int count) { return ::Polyline(m_hDC, points, count); }
// Unlike Polyline, this joins the last point to the first and fills the shape with the current
// brush.
BOOL CDC::Polygon(const POINT* points, int count) { return ::Polygon(m_hDC, points, count); }
BOOL CDC::Rectangle(int l, int t, int r, int b) { return ::Rectangle(m_hDC, l, t, r, b); }
BOOL CDC::Rectangle(const RECT* rect) { return Rectangle(rect->left, rect->top, rect->right, rect->bottom); }

BOOL CDC::RoundRect(int l, int t, int r, int b, int cornerWidth, int cornerHeight)
{
    return ::RoundRect(m_hDC, l, t, r, b, cornerWidth, cornerHeight);
}

BOOL CDC::Ellipse(int l, int t, int r, int b) { return ::Ellipse(m_hDC, l, t, r, b); }
BOOL CDC::Ellipse(const RECT* rect) { return Ellipse(rect->left, rect->top, rect->right, rect->bottom); }
// Gives CLR_INVALID for a point outside the clip region.
COLORREF CDC::GetPixel(int x, int y) const { return ::GetPixel(m_hDC, x, y); }
COLORREF CDC::SetPixel(int x, int y, COLORREF colour) { return ::SetPixel(m_hDC, x, y, colour); }
BOOL CDC::SetPixelV(int x, int y, COLORREF colour) { return ::SetPixelV(m_hDC, x, y, colour); }

void CDC::FillRect(const RECT* rect, CBrush* brush)
{
    if (brush) ::FillRect(m_hDC, rect, *brush);
}

void CDC::FrameRect(const RECT* rect, CBrush* brush)
{
    // The border is one unit wide and is painted with the brush; the DC's pen plays no part.
    if (brush) ::FrameRect(m_hDC, rect, *brush);
}

// Inverting the same rectangle twice brings the old pixels back.
void CDC::InvertRect(const RECT* rect) { ::InvertRect(m_hDC, rect); }

void CDC::FillSolidRect(const RECT* rect, COLORREF colour)
{
    // ETO_OPAQUE with no text paints the rectangle in the background colour, which saves making a
    // brush. The old colour is put back so that later text is not drawn on the fill colour.
    COLORREF old = ::SetBkColor(m_hDC, colour);
    ::ExtTextOutA(m_hDC, 0, 0, ETO_OPAQUE, rect, nullptr, 0, nullptr);
    ::SetBkColor(m_hDC, old);
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF colour)
{
    CRect rect(x, y, x + cx, y + cy);
    // A negative size reaches left or up from the start: x 10 with cx -4 gives 10 to 6, turned
    // round to 6 to 10.
    rect.NormalizeRect();
    FillSolidRect(&rect, colour);
}

void CDC::Draw3dRect(const RECT* rect, COLORREF topLeft, COLORREF bottomRight)
{
    Draw3dRect(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, topLeft, bottomRight);
}

void CDC::Draw3dRect(int x, int y, int cx, int cy, COLORREF topLeft, COLORREF bottomRight)
{
    // An empty size must stop here, because cx - 1 would turn negative and FillSolidRect would
    // fill on the wrong side.
    if (cx <= 0 || cy <= 0) return;
    // The strips share out the corners. For a 10 by 5 frame at (0, 0), the top covers x 0 to 8 and
    // the left y 0 to 3; the right column and bottom row are full length, so the top right and
    // bottom left corners take bottomRight.
    FillSolidRect(x, y, cx - 1, 1, topLeft);
    FillSolidRect(x, y, 1, cy - 1, topLeft);
    FillSolidRect(x + cx - 1, y, 1, cy, bottomRight);
    FillSolidRect(x, y + cy - 1, cx, 1, bottomRight);
}

BOOL CDC::DrawEdge(RECT* rect, UINT edge, UINT flags) { return ::DrawEdge(m_hDC, rect, edge, flags); }

BOOL CDC::DrawFrameControl(RECT* rect, UINT type, UINT state)
{
    return ::DrawFrameControl(m_hDC, rect, type, state);
}

// Drawn by XOR, so a second call with the same rectangle erases it.
void CDC::DrawFocusRect(const RECT* rect) { ::DrawFocusRect(m_hDC, rect); }

BOOL CDC::FillRgn(CRgn* region, CBrush* brush)
{
    return region && brush ? ::FillRgn(m_hDC, *region, *brush) : FALSE;
}

BOOL CDC::FrameRgn(CRgn* region, CBrush* brush, int width, int height)
{
    return region && brush ? ::FrameRgn(m_hDC, *region, *brush, width, height) : FALSE;
}

BOOL CDC::PaintRgn(CRgn* region) { return region ? ::PaintRgn(m_hDC, *region) : FALSE; }
BOOL CDC::DrawIcon(int x, int y, HICON icon) { return ::DrawIcon(m_hDC, x, y, icon); }

BOOL CDC::DrawState(POINT p, SIZE size, HICON icon, UINT flags, HBRUSH brush)
{
    // The icon travels as an LPARAM and DST_ICON tells GDI how to read it, so flags should bring
    // only DSS_ states.
    return ::DrawStateA(m_hDC, brush, nullptr, reinterpret_cast<LPARAM>(icon), 0, p.x, p.y, size.cx, size.cy,
                        flags | DST_ICON);
}

BOOL CDC::DrawState(POINT p, SIZE size, HBITMAP bitmap, UINT flags, HBRUSH brush)
{
    return ::DrawStateA(m_hDC, brush, nullptr, reinterpret_cast<LPARAM>(bitmap), 0, p.x, p.y, size.cx, size.cy,
                        flags | DST_BITMAP);
}

BOOL CDC::PatBlt(int x, int y, int width, int height, DWORD rop)
{
    return ::PatBlt(m_hDC, x, y, width, height, rop);
}

BOOL CDC::BitBlt(int x, int y, int width, int height, CDC* source, int sx, int sy, DWORD rop)
{
    // A null source is passed on, which suits only operations that read no source, such as
    // BLACKNESS.
    return ::BitBlt(m_hDC, x, y, width, height, source ? source->m_hDC : nullptr, sx, sy, rop);
}

BOOL CDC::StretchBlt(int x, int y, int width, int height, CDC* source, int sx, int sy, int sw, int sh, DWORD rop)
{
    return ::StretchBlt(m_hDC, x, y, width, height, source ? source->m_hDC : nullptr, sx, sy, sw, sh, rop);
}

BOOL CDC::PlgBlt(const POINT* points, CDC* source, int sx, int sy, int width, int height, CBitmap* mask, int mx,
                 int my)
{
    if (!source) return FALSE;
    // points holds three corners of the target parallelogram: upper left, upper right and lower
    // left. GDI works out the fourth.
    return ::PlgBlt(m_hDC, points, source->m_hDC, sx, sy, width, height, mask ? static_cast<HBITMAP>(*mask) : nullptr,
                    mx, my);
}

BOOL CDC::TransparentBlt(int x, int y, int width, int height, CDC* source, int sx, int sy, int sw, int sh,
                         UINT transparent)
{
    if (!source) return FALSE;
    // Source pixels of the colour transparent are skipped, leaving the target as it was.
    return ::TransparentBlt(m_hDC, x, y, width, height, source->m_hDC, sx, sy, sw, sh, transparent);
}

BOOL CDC::AlphaBlend(int x, int y, int width, int height, CDC* source, int sx, int sy, int sw, int sh,
                     BLENDFUNCTION blend)
{
    if (!source) return FALSE;
    // If blend uses AC_SRC_ALPHA, the source's colours must already be multiplied by their alpha.
    return ::AlphaBlend(m_hDC, x, y, width, height, source->m_hDC, sx, sy, sw, sh, blend);
}

BOOL CDC::TextOut(int x, int y, LPCSTR text, int count) { return ::TextOutA(m_hDC, x, y, text, count); }

BOOL CDC::TextOut(int x, int y, const std::string& text)
{
    // The length comes from size(), so a zero byte inside the text does not end it.
    return TextOut(x, y, text.c_str(), static_cast<int>(text.size()));
}

BOOL CDC::ExtTextOut(int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT count, const INT* widths)
{
    return ::ExtTextOutA(m_hDC, x, y, options, rect, text, count, widths);
}

CSize CDC::TabbedTextOut(int x, int y, LPCSTR text, int count, int tabCount, const INT* tabs, int tabOrigin)
{
    LONG r = ::TabbedTextOutA(m_hDC, x, y, text, count, tabCount, tabs, tabOrigin);
    // GDI packs the extent into one LONG: 0x00100050 means 80 wide and 16 high.
    return CSize(LOWORD(r), HIWORD(r));
}

int CDC::DrawText(LPCSTR text, int count, RECT* rect, UINT format)
{
    // A count of -1 makes GDI look for the terminating zero. With DT_CALCRECT the rectangle is
    // resized and nothing is drawn.
    return ::DrawTextA(m_hDC, text, count, rect, format);
}

int CDC::DrawText(const std::string& text, RECT* rect, UINT format)
{
    return DrawText(text.c_str(), static_cast<int>(text.size()), rect, format);
}

BOOL CDC::GrayString(CBrush* brush, GRAYSTRINGPROC output, LPARAM data, int count, int x, int y, int width,
                     int height)
{
    return ::GrayStringA(m_hDC, brush ? static_cast<HBRUSH>(*brush) : nullptr, output, data, count, x, y, width,
                         height);
}

int CDC::Escape(int escape, int count, LPCSTR input, void* output)
{
    return ::Escape(m_hDC, escape, count, input, output);
}

CSize CDC::GetTextExtent(LPCSTR text, int count) const
{
    // Measured with the font now selected, so select the font first. A failed call leaves (0, 0).
    SIZE s{};
    ::GetTextExtentPoint32A(m_hDC, text, count, &s);
    return s;
}

CSize CDC::GetTextExtent(const std::string& text) const
{
    return GetTextExtent(text.c_str(), static_cast<int>(text.size()));
}

BOOL CDC::GetTextMetrics(TEXTMETRICA* metrics) const { return ::GetTextMetricsA(m_hDC, metrics); }
int CDC::GetTextFace(int count, LPSTR face) const { return ::GetTextFaceA(m_hDC, count, face); }
