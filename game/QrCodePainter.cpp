/*
 * Offers two separate ways to show a code through GDI: CreateQrCodeBitmap makes a bitmap of the
 * bare symbol, which the caller then owns, and DrawQrCode fills the modules straight into a
 * rectangle with a white border.
 */
#include "game/QrCodePainter.h"

#include <algorithm>
#include <vector>

#include "game/QrCodeMatrix.h"

namespace {

// White modules kept free on each side of the symbol.
constexpr int kQuietModules = 2;

} // namespace

HBITMAP CreateQrCodeBitmap(HDC dc, const QrCodeMatrix& code, int modulePixels)
{
    const std::vector<uint8_t> pixels = code.ToPixels24(modulePixels);
    if (!dc || pixels.empty()) return nullptr;
    const int side = code.Size() * modulePixels;
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = side;
    info.bmiHeader.biHeight = -side;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    HBITMAP bitmap = CreateCompatibleBitmap(dc, side, side);
    if (!bitmap) return nullptr;
    // SetDIBits answers the number of rows set, so anything but side means an incomplete bitmap,
    // which is deleted.
    if (SetDIBits(dc, bitmap, 0, static_cast<UINT>(side), pixels.data(), &info, DIB_RGB_COLORS) != side) {
        DeleteObject(bitmap);
        return nullptr;
    }
    return bitmap;
}

bool DrawQrCode(HDC dc, const RECT& rect, const QrCodeMatrix& code)
{
    if (!dc) return false;
    const int w = rect.right - rect.left, h = rect.bottom - rect.top;
    if (w <= 0 || h <= 0) return false;
    HBRUSH white = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    // Painted before the checks below, so an empty code or one too large for the rectangle leaves
    // it white.
    FillRect(dc, &rect, white);
    if (code.IsEmpty()) return false;
    const int modules = code.Size() + 2 * kQuietModules;
    // Whole pixels keep the modules equal. Version 1 needs 21 + 4 = 25 modules; in 110 x 130 the
    // cell is 4, the symbol 84 wide, the left offset 13 and the top offset 23.
    const int cell = std::min(w, h) / modules;
    if (cell < 1) return false;
    const int left = rect.left + (w - code.Size() * cell) / 2;
    const int top = rect.top + (h - code.Size() * cell) / 2;
    HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    for (int y = 0; y < code.Size(); ++y) {
        // Runs of dark modules in a row are filled at once.
        for (int x = 0; x < code.Size();) {
            if (!code.IsDark(x, y)) {
                ++x;
                continue;
            }
            int end = x;
            while (end < code.Size() && code.IsDark(end, y)) ++end;
            const RECT run = {left + x * cell, top + y * cell, left + end * cell, top + (y + 1) * cell};
            FillRect(dc, &run, black);
            x = end;
        }
    }
    return true;
}
