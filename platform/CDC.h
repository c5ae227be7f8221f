/*
 * Declares the drawing surface that the other DC classes build on. One HDC is kept in m_hDC, and
 * nearly everything else acts on it. Convenience overloads taking a point, a rectangle or a
 * std::string lead to a basic form; some basic forms are virtual, so a derived class can redirect
 * text output, font selection and visibility tests. State set on the DC, such as colours, origins
 * and selected objects, stays until it is changed or restored.
 */
#pragma once
#include <windows.h>
#include <string>
#include "platform/CRect.h"

// Pointers to these classes are all that is used here, so declarations are enough; code that calls
// their members includes their headers.
class CGdiObject;
class CPen;
class CBrush;
class CFont;
class CBitmap;
class CRgn;
class CPalette;
class CWnd;

// A device context. An attached or created DC is deleted with the object;
// CPaintDC, CClientDC and CWindowDC release theirs instead. SelectObject hands
// back the previous object as a temporary wrapper (see TempMaps.h).
class CDC {
public:
    HDC m_hDC = nullptr;

    CDC() = default;
    virtual ~CDC();
    // A copy would hold the same HDC, and both destructors would then delete it.
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    // Lets a CDC be passed to API calls that take an HDC. A CDC pointer has to be dereferenced
    // first.
    operator HDC() const { return m_hDC; }
    HDC GetSafeHdc() const { return m_hDC; }

    BOOL Attach(HDC h);
    // After this the caller is responsible for the handle and the object's destructor no longer
    // deletes it.
    HDC Detach();
    BOOL DeleteDC();
    // The wrapper is temporary: use it at once, and neither store nor delete it.
    static CDC* FromHandle(HDC h);

    // A memory DC compatible with dc (the screen when dc is null).
    BOOL CreateCompatibleDC(CDC* dc);
    BOOL CreateDC(LPCSTR driver, LPCSTR device, LPCSTR output, const DEVMODEA* init);
    // Each save should be matched by a RestoreDC; the saved state includes the selected objects,
    // colours, origins and clipping.
    int SaveDC();
    BOOL RestoreDC(int saved);
    int GetDeviceCaps(int index) const;

    // Selection
    CPen* SelectObject(CPen* pen);
    // A bare nullptr fits several of these overloads and does not compile; a typed null pointer
    // picks one.
    CBrush* SelectObject(CBrush* brush);
    virtual CFont* SelectObject(CFont* font);
    CBitmap* SelectObject(CBitmap* bitmap);
    int SelectObject(CRgn* region);
    CGdiObject* SelectObject(CGdiObject* object);
    // Raw handles such as an HPEN arrive here by conversion to void*, while wrapper pointers match
    // the overloads above.
    HGDIOBJ SelectObject(HGDIOBJ object);
    CGdiObject* SelectStockObject(int index);
    CPalette* SelectPalette(CPalette* palette, BOOL forceBackground);
    UINT RealizePalette();
    CPen* GetCurrentPen() const;
    CBrush* GetCurrentBrush() const;
    CFont* GetCurrentFont() const;
    CBitmap* GetCurrentBitmap() const;

    // Attributes
    COLORREF SetTextColor(COLORREF colour);
    COLORREF GetTextColor() const;
    COLORREF SetBkColor(COLORREF colour);
    COLORREF GetBkColor() const;
    int SetBkMode(int mode);
    int GetBkMode() const;
    int SetROP2(int mode);
    int SetStretchBltMode(int mode);
    int SetMapMode(int mode);
    UINT SetTextAlign(UINT flags);
    CPoint SetBrushOrg(int x, int y);
    CPoint SetViewportOrg(int x, int y);
    CPoint SetWindowOrg(int x, int y);
    CPoint GetViewportOrg() const;
    // count is in points, so a RECT treated as its two corners needs 2, not the default 1.
    void LPtoDP(POINT* points, int count = 1) const;
    void DPtoLP(POINT* points, int count = 1) const;

    // Clipping
    int SelectClipRgn(CRgn* region);
    int SelectClipRgn(CRgn* region, int mode);
    int IntersectClipRect(int l, int t, int r, int b);
    int IntersectClipRect(const RECT* rect);
    int ExcludeClipRect(int l, int t, int r, int b);
    int ExcludeClipRect(const RECT* rect);
    int GetClipBox(RECT* rect) const;
    virtual BOOL PtVisible(int x, int y) const;
    // Calls the virtual form, so an override of that one serves points too.
    BOOL PtVisible(POINT p) const { return PtVisible(p.x, p.y); }
    virtual BOOL RectVisible(const RECT* rect) const;

    // Lines and shapes
    CPoint MoveTo(int x, int y);
    CPoint MoveTo(POINT p) { return MoveTo(p.x, p.y); }
    BOOL LineTo(int x, int y);
    BOOL LineTo(POINT p) { return LineTo(p.x, p.y); }
    BOOL Polyline(const POINT* points, int count);
    BOOL Polygon(const POINT* points, int count);
    BOOL Rectangle(int l, int t, int r, int b);
    BOOL Rectangle(const RECT* rect);
    BOOL RoundRect(int l, int t, int r, int b, int cornerWidth, int cornerHeight);
    BOOL Ellipse(int l, int t, int r, int b);
    BOOL Ellipse(const RECT* rect);
    COLORREF GetPixel(int x, int y) const;
    COLORREF GetPixel(POINT p) const { return GetPixel(p.x, p.y); }
    COLORREF SetPixel(int x, int y, COLORREF colour);
    BOOL SetPixelV(int x, int y, COLORREF colour);

    // Fills and frames
    void FillRect(const RECT* rect, CBrush* brush);
    void FrameRect(const RECT* rect, CBrush* brush);
    void InvertRect(const RECT* rect);
    // A solid fill that leaves the DC's background colour as it was.
    void FillSolidRect(const RECT* rect, COLORREF colour);
    // Takes a width and height, not a right and bottom edge; either may be negative.
    void FillSolidRect(int x, int y, int cx, int cy, COLORREF colour);
    // One-pixel frame: top and left in topLeft, right and bottom in bottomRight.
    void Draw3dRect(const RECT* rect, COLORREF topLeft, COLORREF bottomRight);
    void Draw3dRect(int x, int y, int cx, int cy, COLORREF topLeft, COLORREF bottomRight);
    // rect is not const, because BF_ADJUST in flags shrinks it to the area inside the edge.
    BOOL DrawEdge(RECT* rect, UINT edge, UINT flags);
    BOOL DrawFrameControl(RECT* rect, UINT type, UINT state);
    void DrawFocusRect(const RECT* rect);
    BOOL FillRgn(CRgn* region, CBrush* brush);
    BOOL FrameRgn(CRgn* region, CBrush* brush, int width, int height);
    BOOL PaintRgn(CRgn* region);
    BOOL DrawIcon(int x, int y, HICON icon);
    BOOL DrawIcon(POINT p, HICON icon) { return DrawIcon(p.x, p.y, icon); }
    // The handle's type picks the overload, which adds the matching DST_ flag. The brush matters
    // only with DSS_MONO.
    BOOL DrawState(POINT p, SIZE size, HICON icon, UINT flags, HBRUSH brush = nullptr);
    BOOL DrawState(POINT p, SIZE size, HBITMAP bitmap, UINT flags, HBRUSH brush = nullptr);

    // Block transfers
    BOOL PatBlt(int x, int y, int width, int height, DWORD rop);
    BOOL BitBlt(int x, int y, int width, int height, CDC* source, int sx, int sy, DWORD rop);
    BOOL StretchBlt(int x, int y, int width, int height, CDC* source, int sx, int sy, int sw, int sh,
                    DWORD rop);
    BOOL PlgBlt(const POINT* points, CDC* source, int sx, int sy, int width, int height, CBitmap* mask,
                int mx, int my);
    BOOL TransparentBlt(int x, int y, int width, int height, CDC* source, int sx, int sy, int sw, int sh,
                        UINT transparent);
    BOOL AlphaBlend(int x, int y, int width, int height, CDC* source, int sx, int sy, int sw, int sh,
                    BLENDFUNCTION blend);

    // Text
    virtual BOOL TextOut(int x, int y, LPCSTR text, int count);
    // An override of TextOut in a derived class hides this overload there unless a
    // using-declaration brings it back. DrawText behaves the same way.
    BOOL TextOut(int x, int y, const std::string& text);
    virtual BOOL ExtTextOut(int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT count,
                            const INT* widths);
    virtual CSize TabbedTextOut(int x, int y, LPCSTR text, int count, int tabCount, const INT* tabs,
                                int tabOrigin);
    virtual int DrawText(LPCSTR text, int count, RECT* rect, UINT format);
    int DrawText(const std::string& text, RECT* rect, UINT format);
    virtual BOOL GrayString(CBrush* brush, GRAYSTRINGPROC output, LPARAM data, int count, int x, int y,
                            int width, int height);
    virtual int Escape(int escape, int count, LPCSTR input, void* output);
    CSize GetTextExtent(LPCSTR text, int count) const;
    CSize GetTextExtent(const std::string& text) const;
    BOOL GetTextMetrics(TEXTMETRICA* metrics) const;
    int GetTextFace(int count, LPSTR face) const;

    // Drops the temporary CDC wrappers only; wrappers of pens, brushes and other objects are not
    // in this map.
    static void DeleteTempMap();
};
