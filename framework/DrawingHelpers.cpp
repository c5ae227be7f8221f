/*
 * Measures and draws with plain GDI calls on the handles inside the platform classes. The drawing
 * functions return without effect when the target has no device context. Bitmaps used as a source
 * go through SelectedBitmap, which selects them into a temporary memory DC and undoes that on
 * every way out. The scaling functions stand apart: they read the screen's density once per axis
 * and need no device context from the caller.
 */
#include "framework/DrawingHelpers.h"

#include <algorithm>
#include <cstdint>

#include "framework/TileGeometry.h"
#include "platform/CBitmap.h"
#include "platform/CDC.h"
#include "platform/CFont.h"
#include "platform/CPen.h"

namespace {

int ScreenPixelsPerInch(int index)
{
    HDC screen = GetDC(nullptr);
    int dpi = screen ? GetDeviceCaps(screen, index) : 0;
    if (screen)
        ReleaseDC(nullptr, screen);
    // When the screen gives no usable value, 96 makes Scale return n unchanged.
    return dpi > 0 ? dpi : 96;
}

int Scale(int n, int dpi)
{
    // The product is formed in 64 bits so that a large n cannot overflow it. At 120 dpi, 5 gives
    // 600 / 96 = 6 and -5 gives -6.
    return static_cast<int>(int64_t(n) * dpi / 96);
}

// A memory DC holding a bitmap for the length of a call.
class SelectedBitmap {
public:
    SelectedBitmap(CDC* like, CBitmap* bitmap)
    {
        m_dc = CreateCompatibleDC(like ? like->m_hDC : nullptr);
        // GDI lets a bitmap be selected into only one DC at a time. One that is still selected
        // elsewhere leaves m_old null, and Ready() then tells the caller not to draw.
        if (m_dc && bitmap && bitmap->m_hObject)
            m_old = SelectObject(m_dc, bitmap->m_hObject);
    }
    ~SelectedBitmap()
    {
        // The bitmap has to leave the DC before the DC is deleted, so that its owner can select or
        // delete it afterwards.
        if (m_old)
            SelectObject(m_dc, m_old);
        if (m_dc)
            DeleteDC(m_dc);
    }
    SelectedBitmap(const SelectedBitmap&) = delete;
    SelectedBitmap& operator=(const SelectedBitmap&) = delete;
    bool Ready() const { return m_old != nullptr; }
    HDC Dc() const { return m_dc; }

private:
    HDC m_dc = nullptr;
    HGDIOBJ m_old = nullptr;
};

}  // namespace

int ScaleX(int n)
{
    // Measured once for the life of the process, so a later change of the screen's density is not
    // picked up.
    static const int dpi = ScreenPixelsPerInch(LOGPIXELSX);
    return Scale(n, dpi);
}

int ScaleY(int n)
{
    static const int dpi = ScreenPixelsPerInch(LOGPIXELSY);
    return Scale(n, dpi);
}

CSize GetTextExtent(CDC* dc, CFont* font, const std::string& text)
{
    if (!dc || !dc->m_hDC)
        return CSize(0, 0);
    // Without a font, the text is measured in the one already selected.
    HGDIOBJ old = font && font->m_hObject ? SelectObject(dc->m_hDC, font->m_hObject) : nullptr;
    SIZE size = {0, 0};
    GetTextExtentPoint32A(dc->m_hDC, text.data(), static_cast<int>(text.size()), &size);
    if (old)
        SelectObject(dc->m_hDC, old);
    return CSize(size.cx, size.cy);
}

void DrawHLine(CDC* dc, COLORREF colour, int x1, int x2, int y)
{
    DrawLine(dc, colour, 1, x1, y, x2, y);
}

void DrawLine(CDC* dc, COLORREF colour, int width, int x1, int y1, int x2, int y2)
{
    if (!dc || !dc->m_hDC)
        return;
    HPEN pen = CreatePen(PS_SOLID, width, colour);
    if (!pen)
        return;
    HGDIOBJ old = SelectObject(dc->m_hDC, pen);
    MoveToEx(dc->m_hDC, x1, y1, nullptr);
    // LineTo leaves out the end point: a 1-pixel line from x 10 to 20 colours pixels 10 to 19.
    LineTo(dc->m_hDC, x2, y2);
    // The pen must be out of the DC before it is deleted, because GDI does not delete a pen that
    // is still selected.
    SelectObject(dc->m_hDC, old);
    DeleteObject(pen);
}

void DrawTransparent(CDC* target, int x, int y, int w, int h, CDC* source, int sx, int sy, COLORREF key)
{
    if (!target || !target->m_hDC || !source || !source->m_hDC || w <= 0 || h <= 0)
        return;
    TransparentBlt(target->m_hDC, x, y, w, h, source->m_hDC, sx, sy, w, h, key);
}

void DrawTransparentBitmap(CDC* target, int x, int y, int w, int h, CBitmap* bitmap, COLORREF key)
{
    if (!target || !target->m_hDC || w <= 0 || h <= 0)
        return;
    SelectedBitmap source(target, bitmap);
    if (source.Ready())
        TransparentBlt(target->m_hDC, x, y, w, h, source.Dc(), 0, 0, w, h, key);
}

void DrawMaskedImage(CDC* target, int x, int y, int w, int h, CBitmap* image, CBitmap* mask, int sx, int sy)
{
    if (!target || !target->m_hDC || !mask || !mask->m_hObject || w <= 0 || h <= 0)
        return;
    SelectedBitmap source(target, image);
    if (!source.Ready())
        return;
    // Where a mask bit is set the destination stays (the foreground code),
    // elsewhere the image is copied (the background code).
    const DWORD keepDestination = 0x00AA0029;
    // The same sx and sy are used for image and mask, so the mask must be laid out exactly like
    // the image.
    MaskBlt(target->m_hDC, x, y, w, h, source.Dc(), sx, sy, static_cast<HBITMAP>(mask->m_hObject), sx, sy,
            MAKEROP4(keepDestination, SRCCOPY));
}

void TileBitmap(CDC* dc, const RECT& rect, CBitmap* bitmap, COLORREF colour)
{
    if (!dc || !dc->m_hDC)
        return;
    BITMAP info = {};
    if (!bitmap || !bitmap->m_hObject || !GetObjectA(bitmap->m_hObject, sizeof info, &info) || info.bmWidth <= 0 ||
        info.bmHeight <= 0) {
        dc->FillSolidRect(&rect, colour);
        return;
    }
    SelectedBitmap source(dc, bitmap);
    if (!source.Ready())
        return;
    for (int y = rect.top; y < rect.bottom;) {
        const int sy = TileOffset(y, static_cast<int>(info.bmHeight));
        // Only the first row and column can start inside a tile; later ones start at its edge.
        // With 64-pixel tiles and x from 70 to 200, the first piece starts at bitmap pixel 6 and
        // is 58 wide, then come 64 and 8. The offset must stay below the tile's size, or the loop
        // would not advance.
        const int h = std::min(static_cast<int>(info.bmHeight) - sy, static_cast<int>(rect.bottom - y));
        for (int x = rect.left; x < rect.right;) {
            const int sx = TileOffset(x, static_cast<int>(info.bmWidth));
            const int w = std::min(static_cast<int>(info.bmWidth) - sx, static_cast<int>(rect.right - x));
            BitBlt(dc->m_hDC, x, y, w, h, source.Dc(), sx, sy, SRCCOPY);
            x += w;
        }
        y += h;
    }
}
