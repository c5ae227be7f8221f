/*
 * Checks the card-image library against what the drawing code expects: the ids, sizes and colour
 * depths, masks that fit their pictures, the suits' colours, and a file without an entry point.
 * The library is opened once for the whole suite as a data file, and the tests load their bitmaps
 * from that shared handle. The last test also reads the file's header bytes and loads it a second
 * time as an ordinary library.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "tests/cardimages/CardImagesSupport.h"

namespace {

struct LibraryBitmap {
    int id;
    int width;
    int height;
    bool mask;
};

// The bitmaps the card area draws, with their sizes.
std::vector<LibraryBitmap> DrawnBitmaps()
{
    std::vector<LibraryBitmap> table;
    // The 54 faces take ids 28600 to 28653: 52 suited cards, then the small and the big joker.
    for (int face = 0; face < 54; ++face) table.push_back({28600 + face, 71, 96, false});
    table.push_back({28597, 71, 96, true});
    table.push_back({28788, 71, 96, false});
    table.push_back({28789, 68, 50, false});
    table.push_back({28790, 50, 68, false});
    table.push_back({28791, 68, 50, false});
    table.push_back({28792, 50, 68, false});
    table.push_back({28598, 68, 50, true});
    table.push_back({28599, 50, 68, true});
    return table;
}

class CardLibrary : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_path = HallFolder() + "kwcardres.dll";
        // A failed load leaves s_module null; it is reported in SetUp, for each test.
        s_module = ::LoadLibraryExA(s_path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    }
    static void TearDownTestSuite()
    {
        if (s_module) ::FreeLibrary(s_module);
        s_module = nullptr;
    }
    // A fatal failure here keeps the test body from running, so the bodies use s_module without
    // checking it.
    void SetUp() override { ASSERT_NE(s_module, nullptr) << s_path << " error " << ::GetLastError(); }

    // The caller owns the bitmap returned and has to delete it.
    static HBITMAP Load(int id) { return ::LoadBitmapA(s_module, MAKEINTRESOURCEA(id)); }

    static std::string s_path;
    static HMODULE s_module;
};

std::string CardLibrary::s_path;
HMODULE CardLibrary::s_module = nullptr;

TEST_F(CardLibrary, EveryDrawnIdIsThereWithItsSizeAndTheMasksAreMonochrome)
{
    for (const LibraryBitmap& entry : DrawnBitmaps()) {
        HBITMAP bitmap = Load(entry.id);
        ASSERT_NE(bitmap, nullptr) << entry.id;
        // Starts at 0 so that a bitmap whose data cannot be read fails the depth check for masks
        // and pictures alike.
        int bits = 0;
        const SIZE size = BitmapSize(bitmap, &bits);
        EXPECT_EQ(size.cx, entry.width) << entry.id;
        EXPECT_EQ(size.cy, entry.height) << entry.id;
        if (entry.mask)
            EXPECT_EQ(bits, 1) << entry.id;
        else
            EXPECT_GT(bits, 1) << entry.id;
        ::DeleteObject(bitmap);
    }
    EXPECT_EQ(Load(28654), nullptr); // no face beyond the big joker
}

// Drawn through its mask the way the card area does (mask bits set keep the
// table), a picture shows the table at its rounded corners only; and it is
// black wherever the mask keeps the table, so an AND of the mask and an OR of
// the picture give the same.
TEST_F(CardLibrary, EachMaskCutsTheCornersOfItsPictures)
{
    struct Pair {
        int picture;
        int mask;
    };
    std::vector<Pair> pairs;
    // Every fifth face is enough, as they all share one mask. The steps end at 50, so the big
    // joker, 28653, is added by hand below.
    for (int face = 0; face < 54; face += 5) pairs.push_back({28600 + face, 28597});
    pairs.insert(pairs.end(), {{28653, 28597}, {28788, 28597}, {28789, 28598}, {28791, 28598}, {28790, 28599}, {28792, 28599}});
    const COLORREF table = RGB(0, 96, 16);
    for (const Pair& pair : pairs) {
        HBITMAP picture = Load(pair.picture);
        HBITMAP mask = Load(pair.mask);
        ASSERT_TRUE(picture && mask) << pair.picture;
        const SIZE size = BitmapSize(picture);
        ASSERT_EQ(size.cx, BitmapSize(mask).cx) << pair.picture;
        ASSERT_EQ(size.cy, BitmapSize(mask).cy) << pair.picture;
        // The same picture is drawn in two ways on equal backgrounds: masked through MaskBlt,
        // anded through the older pair of AND and OR.
        Canvas masked(size.cx, size.cy), anded(size.cx, size.cy);
        masked.Fill(table);
        anded.Fill(table);
        HDC source = ::CreateCompatibleDC(masked.Dc());
        HGDIOBJ old = ::SelectObject(source, picture);
        ::MaskBlt(masked.Dc(), 0, 0, size.cx, size.cy, source, 0, 0, mask, 0, 0, MAKEROP4(0x00AA0029, SRCCOPY));
        HDC maskDc = ::CreateCompatibleDC(masked.Dc());
        // When a monochrome bitmap is copied to a colour surface, its 0 bits take the text colour
        // and its 1 bits the background colour. With black and white set below, the AND clears the
        // card's area and keeps the table elsewhere. The OR then fills in the picture, and leaves
        // the table unchanged only where the picture is black.
        HGDIOBJ oldMask = ::SelectObject(maskDc, mask);
        ::SetTextColor(anded.Dc(), RGB(0, 0, 0));
        ::SetBkColor(anded.Dc(), RGB(255, 255, 255));
        ::BitBlt(anded.Dc(), 0, 0, size.cx, size.cy, maskDc, 0, 0, SRCAND);
        ::BitBlt(anded.Dc(), 0, 0, size.cx, size.cy, source, 0, 0, SRCPAINT);
        ::SelectObject(maskDc, oldMask);
        ::DeleteDC(maskDc);
        ::SelectObject(source, old);
        ::DeleteDC(source);

        // The same colour as table in the canvas's byte order: green 96 is 0x60 and blue 16 is
        // 0x10, while the COLORREF holds blue in the high byte.
        const uint32_t tableRgb = 0x006010;
        for (const POINT corner : {POINT{0, 0}, POINT{size.cx - 1, 0}, POINT{0, size.cy - 1}, POINT{size.cx - 1, size.cy - 1}})
            EXPECT_EQ(masked.At(corner.x, corner.y), tableRgb) << pair.picture << " corner";
        int tableShown = 0;
        for (int y = 0; y < size.cy; ++y)
            for (int x = 0; x < size.cx; ++x) {
                // Fatal, so a mismatch stops at the first differing pixel instead of reporting
                // thousands.
                ASSERT_EQ(masked.At(x, y), anded.At(x, y)) << pair.picture << " at " << x << "," << y;
                tableShown += masked.At(x, y) == tableRgb;
            }
        // Only the corners: a few pixels each.
        EXPECT_GE(tableShown, 8) << pair.picture;
        // A 71 x 96 card has 6816 pixels, so 60 is under one percent. The lower limit of 8 asks
        // for more than the four corner pixels already checked.
        EXPECT_LE(tableShown, 60) << pair.picture;
        ::DeleteObject(picture);
        ::DeleteObject(mask);
    }
}

// Suit blocks run diamonds, clubs, hearts, spades; the "3" to the "10" carry pips only.
TEST_F(CardLibrary, RedSuitsAreRedBlackSuitsBlackAndTheJokersDiffer)
{
    // Copies a face without its mask onto a fresh canvas and counts the clearly red pixels. The
    // size is fixed at 71 x 96, so it suits the faces but not the smaller backs.
    auto redPixels = [&](int id) {
        HBITMAP bitmap = Load(id);
        Canvas canvas(71, 96);
        HDC source = ::CreateCompatibleDC(canvas.Dc());
        HGDIOBJ old = ::SelectObject(source, bitmap);
        ::BitBlt(canvas.Dc(), 0, 0, 71, 96, source, 0, 0, SRCCOPY);
        ::SelectObject(source, old);
        ::DeleteDC(source);
        ::DeleteObject(bitmap);
        int red = 0;
        for (int y = 0; y < 96; ++y)
            for (int x = 0; x < 71; ++x) {
                const uint32_t c = canvas.At(x, y);
                // Green and blue must be low as well: (255, 0, 0) counts, while white passes the
                // red limit but fails the other two.
                red += Channel(c, 16) > 150 && Channel(c, 8) < 90 && Channel(c, 0) < 90;
            }
        return red;
    };
    // The suit blocks start 13 ids apart, and positions 0 to 7 stay clear of the court cards,
    // whose pictures may mix colours.
    for (int position = 0; position < 8; ++position) {
        EXPECT_GT(redPixels(28600 + position), 20) << "diamonds " << position;
        EXPECT_EQ(redPixels(28613 + position), 0) << "clubs " << position;
        EXPECT_GT(redPixels(28626 + position), 20) << "hearts " << position;
        EXPECT_EQ(redPixels(28639 + position), 0) << "spades " << position;
    }
    EXPECT_GT(redPixels(28653), redPixels(28652) + 50); // the big joker is the coloured one
}

// A resource-only library: nothing in it can run, loaded as data or not.
TEST_F(CardLibrary, HasNoEntryPointAndLoadsAsALibraryToo)
{
    FILE* file = std::fopen(s_path.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    std::vector<unsigned char> head(4096);
    // Cuts the buffer to the bytes really read, so the size checks below hold for a short file
    // too.
    head.resize(std::fread(head.data(), 1, head.size(), file));
    std::fclose(file);
    ASSERT_GT(head.size(), 0x40u);
    // The four bytes at 0x3C hold the offset of the PE header, lowest byte first.
    const uint32_t pe = head[0x3C] | head[0x3D] << 8 | head[0x3E] << 16 | static_cast<uint32_t>(head[0x3F]) << 24;
    // 24 covers the 4-byte signature and the 20-byte file header; 20 more reach the end of the
    // entry point field. This keeps every index below inside the buffer.
    ASSERT_LT(pe + 24 + 20, head.size());
    ASSERT_EQ(head[pe], 'P');
    ASSERT_EQ(head[pe + 1], 'E');
    const size_t entry = pe + 24 + 16; // the optional header's AddressOfEntryPoint
    // The four bytes combined are 0 only if each of them is 0, which in a DLL means there is no
    // entry point to call.
    EXPECT_EQ(head[entry] | head[entry + 1] << 8 | head[entry + 2] << 16 | head[entry + 3] << 24, 0);

    // An ordinary load would call an entry point if there were one. This handle is separate from
    // s_module and has its own FreeLibrary.
    HMODULE library = ::LoadLibraryA(s_path.c_str());
    ASSERT_NE(library, nullptr);
    HBITMAP back = ::LoadBitmapA(library, MAKEINTRESOURCEA(28788));
    EXPECT_EQ(BitmapSize(back).cx, 71);
    ::DeleteObject(back);
    ::FreeLibrary(library);
}

} // namespace
