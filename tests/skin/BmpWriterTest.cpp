#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tools/skinart/CardFaces.h"
#include "tools/skinart/JokerIcons.h"
#include "tools/skinart/RgbImage.h"

namespace {

uint32_t Word(const std::vector<uint8_t>& b, size_t at)
{
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

uint16_t Half(const std::vector<uint8_t>& b, size_t at)
{
    return static_cast<uint16_t>(b[at] | b[at + 1] << 8);
}

TEST(BmpWriter, HeadersRowPaddingAndBottomUpBlueGreenRedPixels)
{
    struct Case {
        int width;
        int height;
        uint32_t rowBytes;
    };
    // Rows are padded to whole 32-bit words: 3 bytes a pixel.
    const Case cases[] = {{1, 1, 4}, {2, 3, 8}, {3, 2, 12}, {4, 1, 12}, {5, 2, 16}, {82, 110, 248}};
    for (const Case& c : cases) {
        RgbImage image(c.width, c.height, Rgb(1, 2, 3));
        image.Set(0, 0, Rgb(0x10, 0x20, 0x30));                      // top left
        image.Set(c.width - 1, c.height - 1, Rgb(0xA0, 0xB0, 0xC0)); // bottom right
        const std::vector<uint8_t> bmp = image.EncodeBmp24();
        const uint32_t imageBytes = c.rowBytes * static_cast<uint32_t>(c.height);
        ASSERT_EQ(bmp.size(), 54u + imageBytes) << c.width << "x" << c.height;
        EXPECT_EQ(bmp[0], 'B');
        EXPECT_EQ(bmp[1], 'M');
        EXPECT_EQ(Word(bmp, 2), bmp.size());
        EXPECT_EQ(Word(bmp, 6), 0u);
        EXPECT_EQ(Word(bmp, 10), 54u);
        EXPECT_EQ(Word(bmp, 14), 40u);
        EXPECT_EQ(static_cast<int32_t>(Word(bmp, 18)), c.width);
        EXPECT_EQ(static_cast<int32_t>(Word(bmp, 22)), c.height); // positive: bottom-up
        EXPECT_EQ(Half(bmp, 26), 1u);
        EXPECT_EQ(Half(bmp, 28), 24u);
        EXPECT_EQ(Word(bmp, 30), 0u);
        EXPECT_EQ(Word(bmp, 34), imageBytes);
        // The last row of the file is the top row: its first pixel is the top left
        // (a single pixel is the bottom right as well, set last).
        const bool single = c.width == 1 && c.height == 1;
        const size_t top = 54 + static_cast<size_t>(c.rowBytes) * static_cast<size_t>(c.height - 1);
        EXPECT_EQ(bmp[top], single ? 0xC0 : 0x30);
        EXPECT_EQ(bmp[top + 1], single ? 0xB0 : 0x20);
        EXPECT_EQ(bmp[top + 2], single ? 0xA0 : 0x10);
        // The first row is the bottom row: its last pixel is the bottom right.
        const size_t right = 54 + static_cast<size_t>(c.width - 1) * 3;
        EXPECT_EQ(bmp[right], 0xC0);
        EXPECT_EQ(bmp[right + 1], 0xB0);
        EXPECT_EQ(bmp[right + 2], 0xA0);
        // Padding bytes are zero.
        for (uint32_t p = static_cast<uint32_t>(c.width) * 3; p < c.rowBytes; ++p) EXPECT_EQ(bmp[54 + p], 0);
    }
}

TEST(BmpWriter, EmptyAndOutOfRangeAccessStayInsideThePicture)
{
    RgbImage empty(0, 0);
    EXPECT_EQ(empty.EncodeBmp24().size(), 54u);
    RgbImage negative(-3, 5);
    EXPECT_EQ(negative.Width(), 0);
    RgbImage small(2, 2, Rgb(9, 9, 9));
    small.Set(-1, 0, 0);
    small.Set(2, 0, 0);
    small.Set(0, 7, 0);
    EXPECT_EQ(small.At(5, 5), 0u);
    EXPECT_EQ(small.At(1, 1), Rgb(9, 9, 9));
}

TEST(CardArt, FaceIndexesFollowTheSkinsOrderAndMasksCoverTheCard)
{
    // Face index (code / 26) x 13 + (code + 12) mod 13: code 0 (the "2" of diamonds) is face 12.
    struct Case {
        int code;
        const char* rank;
    };
    const Case cases[] = {{0, "2"}, {1, "3"}, {8, "10"}, {9, "J"}, {11, "K"}, {12, "A"}, {25, "A"}, {103, "A"}};
    for (const Case& c : cases) EXPECT_EQ(FaceRankText((c.code / 26) * 13 + (c.code + 12) % 13), c.rank) << c.code;
    EXPECT_EQ(FaceRankText(52), "JOKER");
    EXPECT_EQ(FaceRankText(54), "");

    const RgbImage face = DrawCardFace(0);
    EXPECT_EQ(face.Width(), kCardFaceWidth);
    EXPECT_EQ(face.Height(), kCardFaceHeight);
    // The two jokers and two cards of the same rank in different suits differ.
    EXPECT_NE(DrawCardFace(52).EncodeBmp24(), DrawCardFace(53).EncodeBmp24());
    EXPECT_NE(DrawCardFace(0).EncodeBmp24(), DrawCardFace(13).EncodeBmp24());

    const RgbImage mask = DrawCardMask(82, 110);
    EXPECT_EQ(mask.At(0, 0), Rgb(255, 255, 255)); // a rounded corner: transparent
    EXPECT_EQ(mask.At(41, 55), 0u);               // the card
    EXPECT_EQ(mask.At(41, 0), 0u);
}

TEST(IcoWriter, TheJokerIconsAreOne32BitImageWithItsMask)
{
    for (const bool big : {true, false}) {
        const RgbaImage icon = DrawJokerIcon(big);
        ASSERT_EQ(icon.Width(), kJokerIconSize);
        const std::vector<uint8_t> ico = EncodeIco(icon);
        const uint32_t n = kJokerIconSize;
        const uint32_t dib = 40 + n * n * 4 + 4 * n;  // 32 mask bits per row
        ASSERT_EQ(ico.size(), 6 + 16 + dib);
        EXPECT_EQ(Half(ico, 0), 0);
        EXPECT_EQ(Half(ico, 2), 1);  // an icon
        EXPECT_EQ(Half(ico, 4), 1);
        EXPECT_EQ(ico[6], n);
        EXPECT_EQ(ico[7], n);
        EXPECT_EQ(Half(ico, 12), 32);
        EXPECT_EQ(Word(ico, 14), dib);
        EXPECT_EQ(Word(ico, 18), 22u);
        EXPECT_EQ(Word(ico, 22), 40u);
        EXPECT_EQ(Word(ico, 30), 2 * n);  // the picture and its mask
        // The top-left corner lies outside the card: transparent, its mask bit set.
        // Rows are bottom up, so the top row is the last of each block.
        const size_t top = 22 + 40 + size_t(n - 1) * n * 4;
        EXPECT_EQ(ico[top + 3], 0);
        const size_t maskTop = 22 + 40 + size_t(n) * n * 4 + size_t(n - 1) * 4;
        EXPECT_NE(ico[maskTop] & 0x80, 0);
        // The star's middle is the ink: red for the big joker, black for the small one.
        const uint32_t middle = icon.At(16, 18);
        EXPECT_EQ(middle >> 24, 0xFFu);
        EXPECT_EQ(middle & 0xFFFFFF, big ? kBigJokerInk : kSmallJokerInk);
    }
    EXPECT_TRUE(EncodeIco(RgbaImage()).empty());
}

} // namespace
