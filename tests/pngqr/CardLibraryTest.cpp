/*
 * Checks the drawn card bitmaps, their encoding as one-bit BMP data and the resource script that
 * names their files. The tests share no state: the first inspects the real drawings by id, the
 * others feed small made-up input to the encoder and the script writer.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

#include "tools/skinart/CardLibrary.h"

namespace {

// Reads four bytes with the lowest first. The top byte is widened to unsigned before the shift so
// that it can't run into the sign bit of an int.
uint32_t Word(const std::vector<uint8_t>& b, size_t at)
{
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

TEST(CardLibraryPictures, EveryDrawnIdOnceWithItsSizeAndBlackOutsideTheCard)
{
    const std::vector<LibraryBitmap> bitmaps = DrawCardLibrary();
    std::map<int, const LibraryBitmap*> byId;
    // The map keeps pointers into the vector, which must therefore outlive it and stay unchanged.
    for (const LibraryBitmap& b : bitmaps) EXPECT_TRUE(byId.emplace(b.id, &b).second) << "twice: " << b.id;
    struct Entry {
        int id;
        int width;
        int height;
        bool mask;
    };
    std::vector<Entry> drawn = {{28597, 71, 96, true}, {28788, 71, 96, false}, {28789, 68, 50, false},
                                {28790, 50, 68, false}, {28791, 68, 50, false}, {28792, 50, 68, false},
                                {28598, 68, 50, true},  {28599, 50, 68, true}};
    // The 54 faces take the ids 28600 to 28653 without a gap.
    for (int face = 0; face < 54; ++face) drawn.push_back({28600 + face, 71, 96, false});
    for (const Entry& e : drawn) {
        ASSERT_TRUE(byId.count(e.id)) << e.id;
        const LibraryBitmap& b = *byId[e.id];
        EXPECT_EQ(b.image.Width(), e.width) << e.id;
        EXPECT_EQ(b.image.Height(), e.height) << e.id;
        EXPECT_EQ(b.mask, e.mask) << e.id;
        // For masks only the size and the flag are checked.
        if (e.mask) continue;
        // The rounded corner is outside the card; the middle of the edge is inside.
        EXPECT_EQ(b.image.At(0, 0), 0u) << e.id;
        EXPECT_EQ(b.image.At(e.width - 1, e.height - 1), 0u) << e.id;
        EXPECT_NE(b.image.At(e.width / 2, 0), 0u) << e.id;
    }
}

TEST(CardLibraryPictures, OneBitBmpSetsTheBitsOfWhitePixelsInPaddedRowsBottomUp)
{
    RgbImage image(33, 2, Rgb(255, 255, 255));
    image.Set(0, 0, 0);             // top left black
    image.Set(32, 1, Rgb(1, 2, 3)); // bottom right not white: black
    const std::vector<uint8_t> bmp = EncodeBmp1(image);
    // 33 pixels: two 32-bit words a row.
    ASSERT_EQ(bmp.size(), 62u + 16u);
    EXPECT_EQ(Word(bmp, 10), 62u);
    EXPECT_EQ(bmp[28], 1); // bits per pixel
    EXPECT_EQ(Word(bmp, 58), 0x00FFFFFFu); // palette 1 white
    const uint8_t* bottom = bmp.data() + 62;
    const uint8_t* top = bottom + 8;
    // The leftmost pixel is the highest bit, so one black pixel gives 0x7F. Pixel 32 opens the
    // row's second word, and being white at the top it gives 0x80 there.
    EXPECT_EQ(top[0], 0x7F);
    EXPECT_EQ(top[4], 0x80);
    EXPECT_EQ(bottom[0], 0xFF);
    EXPECT_EQ(bottom[4], 0x00);
}

TEST(CardLibraryPictures, ScriptListsEveryBitmapWithItsFile)
{
    std::vector<LibraryBitmap> bitmaps(2);
    bitmaps[0].id = 28600;
    bitmaps[1].id = 28597;
    const std::string script = CardLibraryScript(bitmaps, "/out/bitmaps");
    EXPECT_NE(script.find("28600 BITMAP \"/out/bitmaps/28600.bmp\"\n"), std::string::npos);
    EXPECT_NE(script.find("28597 BITMAP \"/out/bitmaps/28597.bmp\"\n"), std::string::npos);
}

} // namespace
