/*
 * Checks both ways a QR matrix becomes pixels: a bitmap at a fixed scale, and a drawing fitted
 * into a rectangle. Each test encodes a text, renders it and compares the centre of every module
 * with IsDark, black for dark and white for light. Sampling centres leaves no doubt about which
 * module a pixel belongs to.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/QrCodeMatrix.h"
#include "game/QrCodePainter.h"
#include "tests/cardimages/CardImagesSupport.h"

namespace {

TEST(QrCodePainter, TheBitmapHoldsEightPixelsAModule)
{
    QrCodeMatrix code;
    ASSERT_TRUE(code.Encode("seat 3"));
    HDC screen = ::GetDC(nullptr);
    HBITMAP bitmap = CreateQrCodeBitmap(screen, code);
    ASSERT_NE(bitmap, nullptr);
    // The text needs 21 modules a side, and 21 * 8 = 168, so the bitmap has no margin.
    EXPECT_EQ(BitmapSize(bitmap).cx, 168);
    EXPECT_EQ(BitmapSize(bitmap).cy, 168);
    Canvas canvas(168, 168);
    HDC source = ::CreateCompatibleDC(screen);
    // The old bitmap goes back before the deletes, since GDI does not delete a bitmap still
    // selected into a device context.
    HGDIOBJ old = ::SelectObject(source, bitmap);
    ::BitBlt(canvas.Dc(), 0, 0, 168, 168, source, 0, 0, SRCCOPY);
    ::SelectObject(source, old);
    ::DeleteDC(source);
    ::DeleteObject(bitmap);
    ::ReleaseDC(nullptr, screen);
    for (int y = 0; y < 21; ++y)
        for (int x = 0; x < 21; ++x)
            ASSERT_EQ(canvas.At(x * 8 + 4, y * 8 + 4), code.IsDark(x, y) ? 0u : 0xFFFFFFu) << x << "," << y;

    QrCodeMatrix empty;
    EXPECT_EQ(CreateQrCodeBitmap(canvas.Dc(), empty), nullptr);
}

TEST(QrCodePainter, TheSymbolIsFittedWithWholePixelModulesAndAMargin)
{
    QrCodeMatrix code;
    ASSERT_TRUE(code.Encode("https://example.test/table/8?seat=3"));
    ASSERT_EQ(code.Size(), 29);
    struct Case {
        RECT rect;
        int cell; // pixels a module
    };
    // 29 modules and two on each side: 33.
    const Case cases[] = {{{0, 0, 200, 200}, 6}, {{10, 20, 110, 300}, 3}, {{0, 0, 33, 33}, 1}, {{5, 5, 71, 71}, 2}};
    // The cell is the shorter side divided by 33, rounded down: a 100 x 280 rectangle gives 100 /
    // 33 = 3.
    for (const Case& c : cases) {
        Canvas canvas(320, 320);
        canvas.Fill(RGB(0, 64, 0));
        ASSERT_TRUE(DrawQrCode(canvas.Dc(), c.rect, code));
        const int w = c.rect.right - c.rect.left, h = c.rect.bottom - c.rect.top;
        // The symbol is centred without its margin. In the first case (200 - 29 * 6) / 2 = 13
        // pixels remain on each side.
        const int left = c.rect.left + (w - 29 * c.cell) / 2, top = c.rect.top + (h - 29 * c.cell) / 2;
        for (int y = 0; y < 29; ++y)
            for (int x = 0; x < 29; ++x)
                ASSERT_EQ(canvas.At(left + x * c.cell + c.cell / 2, top + y * c.cell + c.cell / 2),
                          code.IsDark(x, y) ? 0u : 0xFFFFFFu)
                    << c.cell << ": " << x << "," << y;
        // The margin is white and nothing is drawn outside the rectangle.
        EXPECT_EQ(canvas.At(left - 1, top), 0xFFFFFFu) << c.cell;
        // The right edge is exclusive, so this is the first pixel past the rectangle.
        EXPECT_EQ(canvas.At(c.rect.right, c.rect.top), 0x004000u) << c.cell;
    }
    Canvas small(40, 40);
    EXPECT_FALSE(DrawQrCode(small.Dc(), RECT{0, 0, 32, 32}, code)); // under a pixel a module
    EXPECT_EQ(small.At(5, 5), 0xFFFFFFu);
}

} // namespace
