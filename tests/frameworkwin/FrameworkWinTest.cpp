/*
 * Checks the framework's Windows code against the real system: paths, network adapters, ini files,
 * GDI drawing, portrait image lists and sound resources. Files a test needs are written to a
 * folder beside the program, so that folder must be writable. Drawing tests paint through a memory
 * DC into a 24-bit bitmap and read single pixels back, which makes the colour comparisons exact
 * whatever the screen's depth. Each test makes its own bitmaps, canvases and files, and the tests
 * share no variables.
 */
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/AppPaths.h"
#include "framework/CPortraitImages.h"
#include "framework/DrawingHelpers.h"
#include "framework/FrameworkPaths.h"
#include "framework/MachineId.h"
#include "framework/SoundResource.h"
#include "platform/CBitmap.h"
#include "platform/CDC.h"
#include "platform/CFont.h"

namespace {

// A folder of the test's own beside the program, emptied for each use.
std::string ScratchDir(const char* name)
{
    const std::string dir = GetExeDir() + "frameworkwin_" + name + "\\";
    CreateDirectoryA(dir.c_str(), nullptr);
    return dir;
}

// A 24-bit bottom-up BMP file of the given pixels (row-major from the top).
void WriteBmp(const std::string& path, int w, int h, const std::vector<COLORREF>& pixels)
{
    // BMP rows are padded to a multiple of four bytes: a width of 3 needs 9 bytes and takes 12.
    const int stride = (w * 3 + 3) & ~3;
    BITMAPFILEHEADER file = {};
    BITMAPINFOHEADER info = {};
    info.biSize = sizeof info;
    info.biWidth = w;
    info.biHeight = h;
    info.biPlanes = 1;
    info.biBitCount = 24;
    // The letters BM, since the low byte 0x42 is written first.
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof file + sizeof info;
    file.bfSize = file.bfOffBits + DWORD(stride * h);
    std::vector<uint8_t> rows(size_t(stride * h));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const COLORREF c = pixels[size_t(y * w + x)];
            // The file's rows run from the bottom up, so the top row goes last: with h = 32, row 0
            // is stored as row 31.
            uint8_t* p = &rows[size_t((h - 1 - y) * stride + x * 3)];
            // BMP pixels are stored blue, green, red, the reverse of the byte order in a COLORREF.
            p[0] = GetBValue(c);
            p[1] = GetGValue(c);
            p[2] = GetRValue(c);
        }
    }
    FILE* f = std::fopen(path.c_str(), "wb");
    // A failed ASSERT returns from this helper only; the calling test goes on, with the failure
    // recorded.
    ASSERT_NE(f, nullptr) << path;
    std::fwrite(&file, sizeof file, 1, f);
    std::fwrite(&info, sizeof info, 1, f);
    std::fwrite(rows.data(), rows.size(), 1, f);
    std::fclose(f);
}

// Returns a bitmap whose handle the caller must look after, or null when creation fails. The
// negative height puts row 0 at the top, and DIB_RGB_COLORS needs no palette, so no DC is passed.
HBITMAP MakeDib(int w, int h)
{
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = w;
    info.bmiHeader.biHeight = -h;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    void* bits = nullptr;
    return CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
}

// A memory DC over a 24-bit bitmap, for reading pixels back.
struct Canvas {
    CDC dc;
    CBitmap bitmap;
    HGDIOBJ old = nullptr;
    Canvas(int w, int h, COLORREF fill)
    {
        dc.CreateCompatibleDC(nullptr);
        bitmap.Attach(MakeDib(w, h));
        // A new memory DC holds a 1x1 monochrome bitmap, so the real one must be selected before
        // anything is drawn. The old one is kept for the destructor.
        old = SelectObject(dc.m_hDC, bitmap.m_hObject);
        dc.FillSolidRect(0, 0, w, h, fill);
    }
    // Runs before the members are destroyed, so the bitmap is out of the DC by then: GDI does not
    // delete a bitmap that is still selected.
    ~Canvas() { SelectObject(dc.m_hDC, old); }
    COLORREF At(int x, int y) const { return dc.GetPixel(x, y); }
};

// A source bitmap of the given pixels (row-major from the top).
void MakeBitmap(CBitmap& bitmap, int w, int h, const std::vector<COLORREF>& pixels)
{
    HBITMAP handle = MakeDib(w, h);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, handle);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            SetPixelV(dc, x, y, pixels[size_t(y * w + x)]);
    // A bitmap can be selected into only one DC at a time, so it is released here before the code
    // under test gets it.
    SelectObject(dc, old);
    DeleteDC(dc);
    bitmap.Attach(handle);
}

TEST(AppPathsTest, ProgramDirectoryHoldsTheProgram)
{
    const std::string dir = GetExeDir();
    ASSERT_FALSE(dir.empty());
    EXPECT_EQ(dir.back(), '\\');
    char path[MAX_PATH];
    ASSERT_GT(GetModuleFileNameA(nullptr, path, sizeof path), 0u);
    // The program's path must begin with the directory and hold no further backslash after it, so
    // the directory is exactly the program's own folder, not a parent.
    EXPECT_EQ(std::string(path).substr(0, dir.size()), dir);
    EXPECT_EQ(std::string(path).find('\\', dir.size()), std::string::npos);

    const std::string temp = GetTempDir();
    EXPECT_EQ(temp, dir + "temp\\");
    EXPECT_NE(GetFileAttributesA(temp.c_str()) & FILE_ATTRIBUTE_DIRECTORY, 0u);
    EXPECT_EQ(GetGameIniPath("LevelUp"), dir + "LevelUp.ini");
    // A name that would climb out of the program's folder must give an empty path.
    EXPECT_EQ(GetGameIniPath("..\\LevelUp"), "");

    char system[MAX_PATH];
    ASSERT_GT(GetSystemDirectoryA(system, sizeof system), 0u);
    EXPECT_EQ(GetChannelIniPath(), std::string(system) + "\\zolt.ini");
}

TEST(MachineIdWinTest, AdaptersGiveTheIdWhenThereAreAny)
{
    uint8_t addresses[kMacAddressBytes];
    // A filler other than zero, so that the check for zeros below proves that ReadMacAddresses
    // cleared the buffer itself when it found no adapter.
    std::memset(addresses, 0xCC, sizeof addresses);
    const int count = ReadMacAddresses(addresses);
    RecordProperty("ethernet_adapters", count);
    EXPECT_GE(count, -1);
    // What follows depends on the machine: without adapters, or with a count of -1, only the
    // cleared buffer can be checked.
    if (count <= 0) {
        for (uint8_t b : addresses)
            EXPECT_EQ(b, 0);
        return;
    }
    char id[kMachineIdLength + 1];
    // The ini path is empty because the addresses alone must decide the id when the count is above
    // zero.
    GetMachineIdFrom(count, addresses, "", id);
    EXPECT_EQ(std::string(id), MachineIdFromAddresses(addresses));
    char again[kMachineIdLength + 1];
    GetMachineId(again);
    EXPECT_STREQ(again, id);
}

TEST(MachineIdWinTest, WithoutAdaptersTheStoredIdIsMadeOnceAndKept)
{
    const std::string ini = ScratchDir("machineid") + "zolt.ini";
    // An id left by an earlier run would be returned as it is, and the making of a new one would
    // go untested.
    DeleteFileA(ini.c_str());
    const uint8_t none[kMacAddressBytes] = {};
    char first[kMachineIdLength + 1];
    GetMachineIdFrom(0, none, ini.c_str(), first);
    EXPECT_EQ(std::strlen(first), 30u);
    char stored[64] = {};
    GetPrivateProfileStringA("SYSTEM", "UniqueID", "", stored, sizeof stored, ini.c_str());
    EXPECT_STREQ(stored, first);
    char second[kMachineIdLength + 1];
    // A count of -1 must be handled like 0: the stored id comes back and no second one is made.
    GetMachineIdFrom(-1, none, ini.c_str(), second);
    EXPECT_STREQ(second, first);

    // A stored value that is not an identifier is replaced.
    WritePrivateProfileStringA("SYSTEM", "UniqueID", "x y;z", ini.c_str());
    char third[kMachineIdLength + 1];
    GetMachineIdFrom(0, none, ini.c_str(), third);
    EXPECT_EQ(std::strlen(third), 30u);
    EXPECT_STRNE(third, "x y;z");
    GetPrivateProfileStringA("SYSTEM", "UniqueID", "", stored, sizeof stored, ini.c_str());
    EXPECT_STREQ(stored, third);
}

TEST(DrawingHelpersTest, TilesAlignToTheOriginAndAMissingBitmapFills)
{
    const COLORREF cols[4] = {RGB(10, 0, 0), RGB(20, 0, 0), RGB(30, 0, 0), RGB(40, 0, 0)};
    CBitmap tile;
    // Both rows hold the same colours, so the expected pixel depends on x alone.
    MakeBitmap(tile, 4, 2, {cols[0], cols[1], cols[2], cols[3], cols[0], cols[1], cols[2], cols[3]});
    Canvas canvas(16, 6, RGB(255, 255, 255));
    // The left edge is deliberately no multiple of the tile width: at x = 5 the pixel must be
    // cols[5 % 4], that is cols[1], while tiling from the rectangle's corner would give cols[0].
    const RECT rect = {5, 1, 14, 5};
    TileBitmap(&canvas.dc, rect, &tile, RGB(1, 2, 3));
    for (int x = 5; x < 14; ++x)
        EXPECT_EQ(canvas.At(x, 1), cols[x % 4]) << x;
    EXPECT_EQ(canvas.At(4, 1), RGB(255, 255, 255));
    // The right and bottom edges are exclusive: column 14 and row 5 keep the white fill.
    EXPECT_EQ(canvas.At(14, 1), RGB(255, 255, 255));
    EXPECT_EQ(canvas.At(5, 0), RGB(255, 255, 255));
    EXPECT_EQ(canvas.At(5, 5), RGB(255, 255, 255));
    EXPECT_EQ(canvas.At(13, 4), cols[1]);

    Canvas plain(8, 8, RGB(255, 255, 255));
    const RECT all = {2, 2, 6, 6};
    TileBitmap(&plain.dc, all, nullptr, RGB(1, 2, 3));
    EXPECT_EQ(plain.At(2, 2), RGB(1, 2, 3));
    EXPECT_EQ(plain.At(5, 5), RGB(1, 2, 3));
    EXPECT_EQ(plain.At(6, 6), RGB(255, 255, 255));
}

TEST(DrawingHelpersTest, KeyColourAndMaskLeaveTheTargetShowing)
{
    const COLORREF key = RGB(255, 0, 255);
    const COLORREF ink = RGB(0, 100, 0);
    CBitmap source;
    MakeBitmap(source, 2, 1, {ink, key});
    Canvas canvas(4, 1, RGB(50, 50, 50));
    // Drawn from x = 1, the ink pixel lands on 1 and the key pixel on 2, where the grey must
    // survive.
    DrawTransparentBitmap(&canvas.dc, 1, 0, 2, 1, &source, key);
    EXPECT_EQ(canvas.At(0, 0), RGB(50, 50, 50));
    EXPECT_EQ(canvas.At(1, 0), ink);
    EXPECT_EQ(canvas.At(2, 0), RGB(50, 50, 50));

    // Mask bits: the first pixel set (transparent), the second clear.
    CBitmap mask;
    // Rows of a monochrome bitmap are padded to 16 bits, hence two bytes for two pixels; the
    // highest bit is the leftmost pixel.
    const uint8_t maskRow[2] = {0x80, 0x00};
    mask.CreateBitmap(2, 1, 1, 1, maskRow);
    CBitmap image;
    MakeBitmap(image, 2, 1, {RGB(200, 0, 0), RGB(0, 0, 200)});
    Canvas masked(2, 1, RGB(50, 50, 50));
    DrawMaskedImage(&masked.dc, 0, 0, 2, 1, &image, &mask, 0, 0);
    EXPECT_EQ(masked.At(0, 0), RGB(50, 50, 50));
    EXPECT_EQ(masked.At(1, 0), RGB(0, 0, 200));
}

TEST(DrawingHelpersTest, LinesScalesAndTextExtent)
{
    Canvas canvas(10, 5, RGB(255, 255, 255));
    // The line runs from x = 2 towards 7 on row 3. Pixel 6 must be painted; whether 7 is painted
    // is left open.
    DrawHLine(&canvas.dc, RGB(0, 0, 255), 2, 7, 3);
    EXPECT_EQ(canvas.At(2, 3), RGB(0, 0, 255));
    EXPECT_EQ(canvas.At(6, 3), RGB(0, 0, 255));
    EXPECT_EQ(canvas.At(1, 3), RGB(255, 255, 255));
    EXPECT_EQ(canvas.At(4, 2), RGB(255, 255, 255));
    DrawLine(&canvas.dc, RGB(255, 0, 0), 3, 4, 0, 4, 5);
    EXPECT_EQ(canvas.At(4, 1), RGB(255, 0, 0));
    // The pen is three pixels wide, so the column beside the line's own x is painted as well.
    EXPECT_EQ(canvas.At(5, 1), RGB(255, 0, 0));

    HDC screen = GetDC(nullptr);
    const int dpiX = GetDeviceCaps(screen, LOGPIXELSX);
    const int dpiY = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    // 96 units make one inch, so scaling 96 must give the screen's dots per inch, and a negative
    // value must keep its sign.
    EXPECT_EQ(ScaleX(96), dpiX);
    EXPECT_EQ(ScaleY(-96), -dpiY);
    EXPECT_EQ(ScaleX(0), 0);

    // The font is measured, and the one selected before stays selected.
    CFont big;
    // Much larger than the default font, so measuring with the wrong one would show in the
    // extents.
    big.CreatePointFont(400, "Arial");
    HGDIOBJ before = GetCurrentObject(canvas.dc.m_hDC, OBJ_FONT);
    const CSize inBig = GetTextExtent(&canvas.dc, &big, "MMMM");
    EXPECT_EQ(GetCurrentObject(canvas.dc.m_hDC, OBJ_FONT), before);
    HGDIOBJ old = SelectObject(canvas.dc.m_hDC, big.m_hObject);
    const CSize selected = canvas.dc.GetTextExtent("MMMM");
    SelectObject(canvas.dc.m_hDC, old);
    EXPECT_EQ(inBig.cx, selected.cx);
    EXPECT_EQ(inBig.cy, selected.cy);
    const CSize inDefault = canvas.dc.GetTextExtent("MMMM");
    // With a null font the text is measured in whatever font the DC already holds.
    EXPECT_EQ(GetTextExtent(&canvas.dc, nullptr, "MMMM").cx, inDefault.cx);
}

TEST(PortraitImagesTest, EachNumberOnceAndBothListsKeepOneIndex)
{
    const std::string dir = ScratchDir("portraits");
    WriteBmp(dir + "7_0.bmp", 32, 32, std::vector<COLORREF>(32 * 32, RGB(0, 200, 0)));
    WriteBmp(dir + "8_0.bmp", 64, 32, std::vector<COLORREF>(64 * 32, RGB(0, 0, 200)));
    // Number 9 must have no file, even if an earlier run left one.
    DeleteFileA((dir + "9_0.bmp").c_str());

    CPortraitImages images;
    ASSERT_TRUE(images.Create());
    EXPECT_EQ(images.GetPortraitImage(7), -1);
    const int seven = images.LoadPortrait(7, dir);
    const int eight = images.LoadPortrait(8, dir);    // not 32x32: the icon instead
    const int nine = images.LoadPortrait(9, dir);     // no file: the icon
    EXPECT_EQ(seven, 0);
    EXPECT_EQ(eight, 1);
    EXPECT_EQ(nine, 2);
    // Asking again for a loaded number gives its old index and adds nothing, which the counts of 3
    // below confirm.
    EXPECT_EQ(images.LoadPortrait(7, dir), seven);
    EXPECT_EQ(images.GetPortraitImage(9), nine);
    EXPECT_EQ(images.Large().GetImageCount(), 3);
    EXPECT_EQ(images.Small().GetImageCount(), 3);

    // Past the limit new numbers share one image.
    for (int32_t n = 100; images.Large().GetImageCount() < int(CPortraitImages::kMaxPortraits); ++n)
        ASSERT_GE(images.LoadPortrait(n, dir), 0);
    const int shared = images.LoadPortrait(100000, dir);
    EXPECT_EQ(images.LoadPortrait(100001, dir), shared);
    // The shared image takes one place beyond the limit, however many further numbers are asked
    // for.
    EXPECT_EQ(images.Large().GetImageCount(), int(CPortraitImages::kMaxPortraits) + 1);
    EXPECT_EQ(images.Small().GetImageCount(), images.Large().GetImageCount());
}

TEST(SoundResourceTest, AMissingSoundIsReportedNotPlayed)
{
    // Relies on the test program carrying no sound resource with this number.
    EXPECT_FALSE(PlaySoundResource(4321));
}

}  // namespace
