#include <gtest/gtest.h>

#include <map>
#include <string>

#include "controls/CCustomTabCtrl.h"
#include "controls/SkinBitmaps.h"
#include "framework/SkinLibrary.h"
#include "tests/skinwin/SkinWinTestSupport.h"

namespace {

constexpr COLORREF kMagenta = RGB(255, 0, 255);

// A table painted from the skin's bitmaps as the game's panes use them: the
// cloth tiled, the centre emblem, an own hand through the card mask, marks
// with magenta transparent, the digit strips, and the operations pane's tile.
class SkinnedTable : public CWnd {
public:
    explicit SkinnedTable(CSkinLibrary& library) : m_library(library) {}
    ~SkinnedTable() override
    {
        for (auto& entry : m_bitmaps)
            if (entry.second) ::DeleteObject(entry.second); // the caller's copies
    }
    HBITMAP Take(const std::string& name)
    {
        HBITMAP& slot = m_bitmaps[name];
        if (!slot) slot = m_library.GetBitmapRes(name.c_str());
        return slot;
    }
    BOOL OnWndMsg(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) override
    {
        if (msg == WM_PRINTCLIENT || msg == WM_PAINT) {
            PAINTSTRUCT ps;
            HDC dc = msg == WM_PAINT ? ::BeginPaint(m_hWnd, &ps) : reinterpret_cast<HDC>(wp);
            Draw(dc);
            if (msg == WM_PAINT) ::EndPaint(m_hWnd, &ps);
            *result = 0;
            return TRUE;
        }
        if (msg == WM_ERASEBKGND) {
            *result = 1;
            return TRUE;
        }
        return CWnd::OnWndMsg(msg, wp, lp, result);
    }

private:
    void Blit(HDC dc, HBITMAP bitmap, int x, int y, int sx = 0, int sy = 0, int w = -1, int h = -1)
    {
        const SIZE size = BitmapSize(bitmap);
        HDC memory = ::CreateCompatibleDC(dc);
        HGDIOBJ old = ::SelectObject(memory, bitmap);
        ::BitBlt(dc, x, y, w < 0 ? size.cx : w, h < 0 ? size.cy : h, memory, sx, sy, SRCCOPY);
        ::SelectObject(memory, old);
        ::DeleteDC(memory);
    }
    void Keyed(HDC dc, HBITMAP bitmap, int x, int y, COLORREF key, int sx = 0, int w = -1)
    {
        const SIZE size = BitmapSize(bitmap);
        HDC memory = ::CreateCompatibleDC(dc);
        HGDIOBJ old = ::SelectObject(memory, bitmap);
        const int width = w < 0 ? size.cx : w;
        ::GdiTransparentBlt(dc, x, y, width, size.cy, memory, sx, 0, width, size.cy, key);
        ::SelectObject(memory, old);
        ::DeleteDC(memory);
    }
    // A card face through the skin's mask, whose white pixels are transparent.
    void Card(HDC dc, int face, int x, int y)
    {
        HBITMAP image = Take(std::to_string(face));
        HBITMAP mask = Take("mask_large1");
        const SIZE size = BitmapSize(image);
        HDC maskDc = ::CreateCompatibleDC(dc);
        HBITMAP mono = ::CreateBitmap(size.cx, size.cy, 1, 1, nullptr);
        HGDIOBJ oldMono = ::SelectObject(maskDc, mono);
        HDC colourDc = ::CreateCompatibleDC(dc);
        HGDIOBJ oldColour = ::SelectObject(colourDc, mask);
        ::SetBkColor(colourDc, RGB(255, 255, 255));
        ::BitBlt(maskDc, 0, 0, size.cx, size.cy, colourDc, 0, 0, SRCCOPY); // white -> 1
        ::SelectObject(colourDc, image);
        ::SelectObject(maskDc, oldMono);
        ::MaskBlt(dc, x, y, size.cx, size.cy, colourDc, 0, 0, mono, 0, 0, MAKEROP4(0x00AA0029, SRCCOPY));
        ::SelectObject(colourDc, oldColour);
        ::DeleteDC(colourDc);
        ::DeleteDC(maskDc);
        ::DeleteObject(mono);
    }
    void Draw(HDC dc)
    {
        RECT client;
        GetClientRect(&client);
        const int paneX = client.right - 150;
        // The cloth, tiled from the origin.
        HBITMAP cloth = Take("TableCloth");
        const SIZE tile = BitmapSize(cloth);
        for (int y = 0; y < client.bottom; y += tile.cy)
            for (int x = 0; x < paneX; x += tile.cx) Blit(dc, cloth, x, y);
        HBITMAP centre = Take("tablecenter");
        Blit(dc, centre, (paneX - BitmapSize(centre).cx) / 2, 90);
        // The call frame, the points label with its number, a level digit.
        Keyed(dc, Take("callkuang"), 20, 20, kMagenta);
        Keyed(dc, Take("xjf"), 20, 70, kMagenta);
        HBITMAP digits = Take("data3");
        Keyed(dc, digits, 95, 74, kMagenta, 13 * 8, 13);
        Keyed(dc, digits, 108, 74, kMagenta, 13 * 5, 13);
        HBITMAP levels = Take("data2");
        Keyed(dc, levels, 140, 72, RGB(255, 255, 255), 13 * 13, 13); // "A"
        Keyed(dc, Take("ready"), 40, 250, kMagenta);
        Keyed(dc, Take("banker"), 140, 257, kMagenta);
        // The own hand: both jokers, court cards, pips of all four suits.
        const int hand[] = {53, 52, 50, 49, 48, 47, 35, 34, 21, 7, 4, 16, 26, 38};
        int x = 40;
        for (int face : hand) {
            Card(dc, face, x, client.bottom - 130);
            x += 24;
        }
        // An exchangeable bottom card, with its overlay (white transparent).
        Card(dc, 12, 390, 160);
        Keyed(dc, Take("CanExchange"), 390, 160, RGB(255, 255, 255));
        // The operations pane: the tile and the corner ornament at its right edge.
        HBITMAP operate = Take("OperateBK");
        const SIZE op = BitmapSize(operate);
        for (int y = 0; y < client.bottom; y += op.cy)
            for (int px = paneX; px < client.right; px += op.cx) Blit(dc, operate, px, y);
        Keyed(dc, Take("CornerRightTop"), client.right - 5, 0, kMagenta);
        HBITMAP splitter = Take("SplitterVerBK");
        for (int y = 0; y < client.bottom; y += BitmapSize(splitter).cy) Blit(dc, splitter, paneX - 8, y);
    }

    CSkinLibrary& m_library;
    std::map<std::string, HBITMAP> m_bitmaps;
};

TEST(SkinScreenshot, ATablePaintedWithTheSkinsBitmapsAndCardFaces)
{
    CSkinLibrary library;
    ASSERT_TRUE(library.Open(ProgramFolder() + CSkinLibrary::kFileName));
    ASSERT_TRUE(library.LoadSkin(Skin1Ini().c_str(), 1));
    SetSkinBitmaps(&library);
    {
        SkinnedTable table(library);
        ASSERT_TRUE(table.CreateEx(0, CWnd::RegisterWndClass(0), "table", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN,
                                   CRect(0, 0, 700, 420), nullptr, 0));
        // The points pane's tab strip on the skin's background.
        CCustomTabCtrl strip;
        ASSERT_TRUE(strip.Create(WS_VISIBLE | kTabStyleTop | kTabStyleAutoHideButtons, CRect(556, 40, 696, 60),
                                 &table, 1072));
        strip.InsertItem(0, "ROUND");
        strip.InsertItem(1, "RANK");
        strip.SetCurSel(0);
        strip.LoadSkinBackground();

        Canvas canvas(700, 420);
        RenderWindowTree(table.m_hWnd, canvas, 0, 0);
        // The last card of the hand shows its paper; the mask keeps the cloth at its rounded corner.
        EXPECT_GT(GetRValue(canvas.At(352 + 41, 290 + 55)), 240);
        EXPECT_LT(GetRValue(canvas.At(40, 290)), 40);
        SaveScreenshot(canvas, "skinwin_table.png");
        strip.DestroyWindow();
        table.DestroyWindow();
    }
    SetSkinBitmaps(nullptr);
    library.UnloadSkin();
}

} // namespace
