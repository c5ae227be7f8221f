#pragma once
// Draws the card area's pictures into a device context: masked items with
// their 1-bit masks (mask ANDed, image ORed), the overlays with a key colour
// transparent, number glyphs from the digit strips. Windows only; the model
// says what goes where.

#include <windows.h>

#include <vector>

#include "game/CardAreaDrawItem.h"
#include "game/CardAreaImages.h"

namespace CardAreaPainter {

constexpr COLORREF kWhiteKey = RGB(255, 255, 255);
constexpr COLORREF kBlackKey = RGB(0, 0, 0);
constexpr COLORREF kMagentaKey = RGB(255, 0, 255);

// Items in their order; those without a picture are left out.
void DrawItems(HDC dc, const std::vector<CardDrawItem>& items, const ICardAreaImages& images);
// Only the items that meet the clip rectangle are drawn, clipped to it.
void DrawItemsClipped(HDC dc, const std::vector<CardDrawItem>& items, const ICardAreaImages& images,
                      const RECT& clip);
void DrawGlyphs(HDC dc, const std::vector<DigitGlyph>& glyphs, const ICardAreaImages& images);
// One bitmap through its mask at (x, y), w x h.
void DrawMasked(HDC dc, int x, int y, int w, int h, HBITMAP image, HBITMAP mask);
// The pictures are copied once per bitmap handle and kept; whoever replaces
// or deletes a bitmap the painter has drawn calls this first.
void ForgetReadyImages();

}  // namespace CardAreaPainter

// A source rectangle (stretched when ws x hs differs from w x h) with the key
// colour transparent; the target's text and background colours are kept.
bool StretchTransparentBlt(HDC dc, int x, int y, int w, int h, HDC srcDC, int xs, int ys, int ws, int hs,
                           COLORREF key);
bool StretchTransparentBltBitmap(HDC dc, int x, int y, int w, int h, HBITMAP bitmap, int xs, int ys, int ws, int hs,
                                 COLORREF key);
