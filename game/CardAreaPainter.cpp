#include "game/CardAreaPainter.h"

#include <map>
#include <utility>

namespace {

bool BitmapSize(HBITMAP bitmap, int& width, int& height)
{
    BITMAP info = {};
    if (!bitmap || !GetObjectA(bitmap, sizeof info, &info)) return false;
    width = info.bmWidth;
    height = info.bmHeight;
    return true;
}

// Selecting a colour bitmap into a memory DC can cost a quarter of a
// millisecond under Wine, far more than its blits; so each picture is copied
// once into a bitmap of the painter's own that stays selected in its own DC.
struct ReadyImage {
    HDC imageDc = nullptr;
    HBITMAP image = nullptr;
    HGDIOBJ oldImage = nullptr;
    HDC maskDc = nullptr;   // key-coloured pictures: 1 where the key is
    HBITMAP mask = nullptr;
    HGDIOBJ oldMask = nullptr;
    int width = 0;
    int height = 0;
    int depth = 0;
};

constexpr COLORREF kNoKey = CLR_INVALID;

class ReadyImages {
public:
    ~ReadyImages() { Clear(); }
    void Clear()
    {
        for (auto& entry : m_entries) Free(entry.second);
        m_entries.clear();
    }
    // A plain copy without a key, else the image with the key blacked out and
    // its mask. Null when it cannot be made; a handle whose size or target
    // depth changed is made again.
    const ReadyImage* Get(HDC dc, int depth, HBITMAP bitmap, COLORREF key)
    {
        BITMAP info = {};
        if (!bitmap || !GetObjectA(bitmap, sizeof info, &info) || info.bmWidth <= 0 || info.bmHeight <= 0)
            return nullptr;
        const int w = info.bmWidth, h = info.bmHeight;
        const auto found = m_entries.find({bitmap, key});
        if (found != m_entries.end()) {
            const ReadyImage& r = found->second;
            if (r.width == w && r.height == h && r.depth == depth) return &r;
            Free(found->second);
            m_entries.erase(found);
        }
        ReadyImage r;
        r.width = w;
        r.height = h;
        r.depth = depth;
        // A 1-bit picture stays 1-bit, so that it still lands in the target's text and background colours.
        const bool mono = key == kNoKey && info.bmBitsPixel == 1;
        r.image = mono ? CreateBitmap(w, h, 1, 1, nullptr) : CreateCompatibleBitmap(dc, w, h);
        r.imageDc = CreateCompatibleDC(dc);
        if (key != kNoKey) {
            r.mask = CreateBitmap(w, h, 1, 1, nullptr);
            r.maskDc = CreateCompatibleDC(dc);
        }
        HDC source = CreateCompatibleDC(dc);
        bool ok = source && r.image && r.imageDc && (key == kNoKey || (r.mask && r.maskDc));
        if (ok) {
            r.oldImage = SelectObject(r.imageDc, r.image);
            if (r.maskDc) r.oldMask = SelectObject(r.maskDc, r.mask);
            HGDIOBJ oldSource = SelectObject(source, bitmap);
            ok = oldSource && BitBlt(r.imageDc, 0, 0, w, h, source, 0, 0, SRCCOPY);
            if (oldSource) SelectObject(source, oldSource);
        }
        if (ok && key != kNoKey) {
            SetBkColor(r.imageDc, key);
            BitBlt(r.maskDc, 0, 0, w, h, r.imageDc, 0, 0, SRCCOPY);
            SetTextColor(r.imageDc, RGB(255, 255, 255));
            SetBkColor(r.imageDc, RGB(0, 0, 0));
            BitBlt(r.imageDc, 0, 0, w, h, r.maskDc, 0, 0, SRCAND);
        }
        if (source) DeleteDC(source);
        if (!ok) {
            Free(r);
            return nullptr;
        }
        return &(m_entries[{bitmap, key}] = r);
    }

private:
    static void Free(ReadyImage& r)
    {
        if (r.oldImage) SelectObject(r.imageDc, r.oldImage);
        if (r.oldMask) SelectObject(r.maskDc, r.oldMask);
        for (HDC d : {r.imageDc, r.maskDc})
            if (d) DeleteDC(d);
        for (HBITMAP b : {r.image, r.mask})
            if (b) DeleteObject(b);
        r = {};
    }

    std::map<std::pair<HBITMAP, COLORREF>, ReadyImage> m_entries;
};

ReadyImages& Ready()
{
    static ReadyImages cache;
    return cache;
}

// The depth of the target's bitmap: asking the device instead goes to the X server under Wine.
int TargetDepth(HDC dc)
{
    BITMAP info = {};
    HGDIOBJ bitmap = GetCurrentObject(dc, OBJ_BITMAP);
    return bitmap && GetObjectA(bitmap, sizeof info, &info) ? info.bmBitsPixel : 0;
}

// A 1-bit mask lands as the target's colours: black where the card is, white around it.
class MaskColours {
public:
    explicit MaskColours(HDC dc)
        : m_dc(dc), m_text(SetTextColor(dc, RGB(0, 0, 0))), m_back(SetBkColor(dc, RGB(255, 255, 255)))
    {
    }
    ~MaskColours()
    {
        SetTextColor(m_dc, m_text);
        SetBkColor(m_dc, m_back);
    }
    MaskColours(const MaskColours&) = delete;
    MaskColours& operator=(const MaskColours&) = delete;

private:
    HDC m_dc;
    COLORREF m_text;
    COLORREF m_back;
};

// The source rectangle of bitmap at (x, y), unstretched, with key transparent;
// false when it must be drawn the slow way. The target's colours are MaskColours'.
bool DrawKeyedReady(HDC dc, int depth, int x, int y, int w, int h, HBITMAP bitmap, int xs, int ys, COLORREF key)
{
    const ReadyImage* r = Ready().Get(dc, depth, bitmap, key);
    if (!r || xs < 0 || ys < 0 || w <= 0 || h <= 0 || xs + w > r->width || ys + h > r->height) return false;
    BitBlt(dc, x, y, w, h, r->maskDc, xs, ys, SRCAND);
    BitBlt(dc, x, y, w, h, r->imageDc, xs, ys, SRCPAINT);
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
    if (!dc) return;
    const MaskColours colours(dc);
    const int depth = TargetDepth(dc);
    for (const CardDrawItem& item : items) {
        HBITMAP image = images.GetImage(item.image, item.face);
        if (!image) continue;
        const int x = item.rect.left, y = item.rect.top, w = item.rect.Width(), h = item.rect.Height();
        if (item.masked) {
            const ReadyImage* mask = Ready().Get(dc, depth, images.GetMask(item.image), kNoKey);
            const ReadyImage* picture = mask ? Ready().Get(dc, depth, image, kNoKey) : nullptr;
            if (!picture) continue;
            BitBlt(dc, x, y, w, h, mask->imageDc, 0, 0, SRCAND);
            BitBlt(dc, x, y, w, h, picture->imageDc, 0, 0, SRCPAINT);
            continue;
        }
        int iw = 0, ih = 0;
        if (!BitmapSize(image, iw, ih)) continue;
        const COLORREF key = item.image == CardImage::BuryMarker ? kBlackKey : kWhiteKey;
        if (iw == w && ih == h && DrawKeyedReady(dc, depth, x, y, w, h, image, 0, 0, key)) continue;
        StretchTransparentBltBitmap(dc, x, y, w, h, image, 0, 0, iw, ih, key);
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
    if (!dc) return;
    const MaskColours colours(dc);
    const int depth = TargetDepth(dc);
    for (const DigitGlyph& g : glyphs) {
        HBITMAP strip = images.GetDigitStrip(g.strip);
        int w = 0, h = 0;
        if (!BitmapSize(strip, w, h) || (g.glyph + 1) * kGlyphWidth > w) continue;
        const COLORREF key = g.magentaKey ? kMagentaKey : kWhiteKey;
        if (DrawKeyedReady(dc, depth, g.x, g.y, kGlyphWidth, h, strip, g.glyph * kGlyphWidth, 0, key)) continue;
        StretchTransparentBltBitmap(dc, g.x, g.y, kGlyphWidth, h, strip, g.glyph * kGlyphWidth, 0, kGlyphWidth, h, key);
    }
}

void ForgetReadyImages() { Ready().Clear(); }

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
