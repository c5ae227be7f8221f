#include "game/CardAreaPainter.h"

namespace {

bool BitmapSize(HBITMAP bitmap, int& width, int& height)
{
    BITMAP info = {};
    if (!bitmap || !GetObjectA(bitmap, sizeof info, &info)) return false;
    width = info.bmWidth;
    height = info.bmHeight;
    return true;
}

}  // namespace

namespace CardAreaPainter {

void DrawMasked(HDC dc, int x, int y, int w, int h, HBITMAP image, HBITMAP mask)
{
    if (!dc || !image || !mask) return;
    HDC source = CreateCompatibleDC(dc);
    if (!source) return;
    // A 1-bit mask lands as the target's colours: black where the card is, white around it.
    const COLORREF oldText = SetTextColor(dc, RGB(0, 0, 0));
    const COLORREF oldBack = SetBkColor(dc, RGB(255, 255, 255));
    HGDIOBJ old = SelectObject(source, mask);
    BitBlt(dc, x, y, w, h, source, 0, 0, SRCAND);
    SelectObject(source, image);
    BitBlt(dc, x, y, w, h, source, 0, 0, SRCPAINT);
    SelectObject(source, old);
    SetTextColor(dc, oldText);
    SetBkColor(dc, oldBack);
    DeleteDC(source);
}

void DrawItems(HDC dc, const std::vector<CardDrawItem>& items, const ICardAreaImages& images)
{
    for (const CardDrawItem& item : items) {
        HBITMAP image = images.GetImage(item.image, item.face);
        if (!image) continue;
        const int w = item.rect.Width(), h = item.rect.Height();
        if (item.masked) {
            DrawMasked(dc, item.rect.left, item.rect.top, w, h, image, images.GetMask(item.image));
            continue;
        }
        int iw = 0, ih = 0;
        if (!BitmapSize(image, iw, ih)) continue;
        const COLORREF key = item.image == CardImage::BuryMarker ? kBlackKey : kWhiteKey;
        StretchTransparentBltBitmap(dc, item.rect.left, item.rect.top, w, h, image, 0, 0, iw, ih, key);
    }
}

void DrawItemsClipped(HDC dc, const std::vector<CardDrawItem>& items, const ICardAreaImages& images,
                      const RECT& clip)
{
    const int saved = SaveDC(dc);
    IntersectClipRect(dc, clip.left, clip.top, clip.right, clip.bottom);
    DrawItems(dc, items, images);
    RestoreDC(dc, saved);
}

void DrawGlyphs(HDC dc, const std::vector<DigitGlyph>& glyphs, const ICardAreaImages& images)
{
    constexpr int kGlyphWidth = 13;
    for (const DigitGlyph& g : glyphs) {
        HBITMAP strip = images.GetDigitStrip(g.strip);
        int w = 0, h = 0;
        if (!BitmapSize(strip, w, h) || (g.glyph + 1) * kGlyphWidth > w) continue;
        StretchTransparentBltBitmap(dc, g.x, g.y, kGlyphWidth, h, strip, g.glyph * kGlyphWidth, 0, kGlyphWidth, h,
                                    g.magentaKey ? kMagentaKey : kWhiteKey);
    }
}

}  // namespace CardAreaPainter

bool StretchTransparentBlt(HDC dc, int x, int y, int w, int h, HDC srcDC, int xs, int ys, int ws, int hs,
                           COLORREF key)
{
    if (!dc || !srcDC || w <= 0 || h <= 0 || ws <= 0 || hs <= 0) return false;
    HDC work = CreateCompatibleDC(dc);
    HDC maskDc = CreateCompatibleDC(dc);
    HBITMAP image = CreateCompatibleBitmap(dc, w, h);
    HBITMAP mask = CreateBitmap(w, h, 1, 1, nullptr);
    bool ok = work && maskDc && image && mask;
    if (ok) {
        HGDIOBJ oldWork = SelectObject(work, image);
        HGDIOBJ oldMask = SelectObject(maskDc, mask);
        SetStretchBltMode(work, COLORONCOLOR);
        StretchBlt(work, 0, 0, w, h, srcDC, xs, ys, ws, hs, SRCCOPY);
        // The mask: 1 where the key colour is.
        SetBkColor(work, key);
        BitBlt(maskDc, 0, 0, w, h, work, 0, 0, SRCCOPY);
        // The key colour blacked out of the image.
        const COLORREF oldWorkText = SetTextColor(work, RGB(255, 255, 255));
        SetBkColor(work, RGB(0, 0, 0));
        BitBlt(work, 0, 0, w, h, maskDc, 0, 0, SRCAND);
        SetTextColor(work, oldWorkText);
        const COLORREF oldText = SetTextColor(dc, RGB(0, 0, 0));
        const COLORREF oldBack = SetBkColor(dc, RGB(255, 255, 255));
        BitBlt(dc, x, y, w, h, maskDc, 0, 0, SRCAND);
        BitBlt(dc, x, y, w, h, work, 0, 0, SRCPAINT);
        SetTextColor(dc, oldText);
        SetBkColor(dc, oldBack);
        SelectObject(work, oldWork);
        SelectObject(maskDc, oldMask);
    }
    if (image) DeleteObject(image);
    if (mask) DeleteObject(mask);
    if (work) DeleteDC(work);
    if (maskDc) DeleteDC(maskDc);
    return ok;
}

bool StretchTransparentBltBitmap(HDC dc, int x, int y, int w, int h, HBITMAP bitmap, int xs, int ys, int ws, int hs,
                                 COLORREF key)
{
    if (!dc || !bitmap) return false;
    HDC source = CreateCompatibleDC(dc);
    if (!source) return false;
    HGDIOBJ old = SelectObject(source, bitmap);
    const bool ok = StretchTransparentBlt(dc, x, y, w, h, source, xs, ys, ws, hs, key);
    SelectObject(source, old);
    DeleteDC(source);
    return ok;
}
