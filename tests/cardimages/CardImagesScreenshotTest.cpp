/*
 * Composes one picture from the card library's bitmaps, two animation frames and a QR code over a
 * tiled cloth, and saves it as a PNG beside the test program. The test checks that the main
 * resources load and that the frames, the code and the file can be written; it compares no pixels,
 * so the look is left to whoever opens the picture. The cloth has to be painted first, because the
 * cards' masks let it show through.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "game/PngImage.h"
#include "game/QrCodeMatrix.h"
#include "game/QrCodePainter.h"
#include "tests/cardimages/CardImagesSupport.h"
#include "tests/controls/PngWriter.h"

namespace {

void Tile(HDC dc, HBITMAP tile, int width, int height)
{
    const SIZE size = BitmapSize(tile);
    // A side of 0 would keep the loops below from ever advancing.
    if (size.cx <= 0 || size.cy <= 0) return;
    HDC source = ::CreateCompatibleDC(dc);
    HGDIOBJ old = ::SelectObject(source, tile);
    // Tiles that reach past the right or bottom edge are clipped by the device context, so the
    // size need not be a multiple of the tile.
    for (int y = 0; y < height; y += size.cy)
        for (int x = 0; x < width; x += size.cx) ::BitBlt(dc, x, y, size.cx, size.cy, source, 0, 0, SRCCOPY);
    ::SelectObject(source, old);
    ::DeleteDC(source);
}

// As the card area draws a card: the mask's set bits keep the table.
void DrawCard(HDC dc, HMODULE library, int id, int maskId, int x, int y)
{
    HBITMAP picture = ::LoadBitmapA(library, MAKEINTRESOURCEA(id));
    HBITMAP mask = ::LoadBitmapA(library, MAKEINTRESOURCEA(maskId));
    const SIZE size = BitmapSize(picture);
    HDC source = ::CreateCompatibleDC(dc);
    // The old object is selected back before the deletions below, since GDI does not delete a
    // bitmap that is still selected into a device context.
    HGDIOBJ old = ::SelectObject(source, picture);
    ::MaskBlt(dc, x, y, size.cx, size.cy, source, 0, 0, mask, 0, 0, MAKEROP4(0x00AA0029, SRCCOPY));
    ::SelectObject(source, old);
    ::DeleteDC(source);
    ::DeleteObject(picture);
    ::DeleteObject(mask);
}

// A table with a spread of faces and the backs from the card-image library, a
// tractor frame and a mirrored throw frame over the cloth, and a table's code.
TEST(CardImagesScreenshot, FacesBacksAnimationFramesAndCodeOnTheTable)
{
    // Loaded as data only: the bitmaps can be read, but no code of the library is run.
    HMODULE library = ::LoadLibraryExA((HallFolder() + "kwcardres.dll").c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(library, nullptr);
    HBITMAP cloth = static_cast<HBITMAP>(
        ::LoadImageA(nullptr, (SkinFolder() + "\\TableCloth.bmp").c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
    ASSERT_NE(cloth, nullptr);
    Canvas canvas(980, 330);
    ASSERT_TRUE(canvas.Ready());
    Tile(canvas.Dc(), cloth, canvas.Width(), canvas.Height());
    ::DeleteObject(cloth);

    // Big joker, small joker, then A K Q J 10 9 5 2 across the suits, and the suits' threes.
    const int faces[] = {53, 52, 50, 36, 22, 8, 46, 32, 15, 12, 0, 13, 26, 39};
    int x = 10;
    for (int face : faces) {
        DrawCard(canvas.Dc(), library, 28600 + face, 28597, x, 12);
        x += 40;
    }
    // After 14 faces x is 10 + 14 * 40 = 570, while the last face started at 530 and is 71 wide,
    // ending at 601. The extra 48 puts the first back at 618, clear of it.
    x += 48;
    DrawCard(canvas.Dc(), library, 28788, 28597, x, 12);
    DrawCard(canvas.Dc(), library, 28790, 28599, x + 80, 12);
    DrawCard(canvas.Dc(), library, 28792, 28599, x + 136, 12);
    // This back and the next share a column: the first is 50 high and ends at 62, the second
    // starts at 68.
    DrawCard(canvas.Dc(), library, 28789, 28598, x + 192, 12);
    DrawCard(canvas.Dc(), library, 28791, 28598, x + 192, 68);
    ::FreeLibrary(library);

    CPngImage tractor, throwFrame;
    ASSERT_TRUE(tractor.Load(SkinFolder() + "\\tlj\\tlj0026.png"));
    ASSERT_TRUE(throwFrame.Load(SkinFolder() + "\\sp\\shuai0012.png"));
    // Mirroring changes the loaded image itself, so it has to come before the draw.
    throwFrame.Mirror();
    EXPECT_TRUE(tractor.Draw(canvas.Dc(), RECT{10, 140, 10 + tractor.GetWidth(), 140 + tractor.GetHeight()}));
    EXPECT_TRUE(throwFrame.Draw(canvas.Dc(), RECT{380, 140, 380 + throwFrame.GetWidth(), 140 + throwFrame.GetHeight()}));

    QrCodeMatrix code;
    ASSERT_TRUE(code.Encode("https://example.test/table/8?seat=3"));
    EXPECT_TRUE(DrawQrCode(canvas.Dc(), RECT{780, 130, 960, 310}, code));

    const std::string path = ProgramFolder() + "cardimages_table.png";
    ASSERT_TRUE(WritePngFile(path, canvas.Width(), canvas.Height(), canvas.Bits()));
    std::printf("screenshot: %s\n", path.c_str());
}

} // namespace
