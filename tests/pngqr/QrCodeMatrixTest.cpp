/*
 * Encodes texts as QR symbols and checks the module grid and the bitmap made from it. Encode picks
 * the version, which fixes Size, and IsDark and ToPixels24 then read the stored symbol, so each
 * test encodes before it looks. A refused text must wipe the earlier symbol, after which the
 * readers report an empty one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/QrCodeMatrix.h"

namespace {

// Lower-case letters are not in the alphanumeric set: every byte is 8-bit data,
// whose level-L capacity is 17 bytes in version 1, 32 in 2, 53 in 3 and 78 in 4.
TEST(QrCodeMatrix, TheSmallestVersionThatHoldsTheTextIsChosen)
{
    struct Case {
        size_t bytes;
        int version;
    };
    // The lengths come in pairs around each capacity: 17 bytes still fit version 1 and 18 need
    // version 2. The side is 17 + 4 * version modules, so 21 for version 1 and 25 for version 2.
    const Case cases[] = {{1, 1}, {5, 1}, {17, 1}, {18, 2}, {32, 2}, {33, 3}, {53, 3}, {54, 4}, {78, 4}, {79, 5}};
    for (const Case& c : cases) {
        QrCodeMatrix code;
        ASSERT_TRUE(code.Encode(std::string(c.bytes, 'q'))) << c.bytes;
        EXPECT_EQ(code.Version(), c.version) << c.bytes;
        EXPECT_EQ(code.Size(), 17 + 4 * c.version) << c.bytes;
    }
}

TEST(QrCodeMatrix, FinderPatternsSitInThreeCornersAndOutsideIsLight)
{
    QrCodeMatrix code;
    ASSERT_TRUE(code.Encode("https://example.test/table?id=42"));
    // The text is 32 bytes with lower-case letters, which gives version 2 and a side of 25; the
    // far patterns therefore start at module 18.
    const int n = code.Size();
    // Top-left, top-right and bottom-left: a dark ring, a light ring, a dark 3 x 3 core, a light separator.
    const int corners[3][2] = {{0, 0}, {n - 7, 0}, {0, n - 7}};
    for (const auto& corner : corners) {
        const int x0 = corner[0], y0 = corner[1];
        for (int i = 0; i < 7; ++i) {
            EXPECT_TRUE(code.IsDark(x0 + i, y0)) << x0 << "," << y0;
            EXPECT_TRUE(code.IsDark(x0, y0 + i)) << x0 << "," << y0;
            EXPECT_TRUE(code.IsDark(x0 + 6, y0 + i)) << x0 << "," << y0;
        }
        // Within a pattern the light ring runs along offsets 1 and 5, and the core covers offsets
        // 2 to 4 both ways.
        EXPECT_FALSE(code.IsDark(x0 + 1, y0 + 1));
        EXPECT_FALSE(code.IsDark(x0 + 5, y0 + 3));
        EXPECT_TRUE(code.IsDark(x0 + 3, y0 + 3));
        EXPECT_TRUE(code.IsDark(x0 + 2, y0 + 4));
    }
    // The separators lie just outside the 7-module patterns: at 7 for those starting at 0, and at
    // n - 8 for the one on the right.
    EXPECT_FALSE(code.IsDark(7, 0));
    EXPECT_FALSE(code.IsDark(0, 7));
    EXPECT_FALSE(code.IsDark(n - 8, 0));
    // Outside the symbol nothing is dark.
    EXPECT_FALSE(code.IsDark(-1, 0));
    EXPECT_FALSE(code.IsDark(0, n));
    EXPECT_FALSE(code.IsDark(n, n - 1));
}

TEST(QrCodeMatrix, CaseIsKept)
{
    QrCodeMatrix lower, upper;
    ASSERT_TRUE(lower.Encode("table code"));
    ASSERT_TRUE(upper.Encode("TABLE CODE"));
    // Equal sizes are required first because the loop reads both grids with one pair of
    // coordinates. If case were folded, the two symbols would match and the count would stay 0.
    ASSERT_EQ(lower.Size(), upper.Size());
    int differing = 0;
    for (int y = 0; y < lower.Size(); ++y)
        for (int x = 0; x < lower.Size(); ++x) differing += lower.IsDark(x, y) != upper.IsDark(x, y);
    EXPECT_GT(differing, 0);
}

TEST(QrCodeMatrix, EmptyOverLongAndNulTextsAreRefusedAndClearTheSymbol)
{
    QrCodeMatrix code;
    ASSERT_TRUE(code.Encode(std::string(QrCodeMatrix::kMaxTextBytes, 'z')));
    EXPECT_LE(code.Version(), 40);
    // The length 5 is passed explicitly; without it the string would end at the embedded zero and
    // "ab" would be tested instead.
    const std::string refused[] = {"", std::string(QrCodeMatrix::kMaxTextBytes + 1, 'z'), std::string("ab\0cd", 5),
                                   std::string(5000, 'z')};
    for (const std::string& text : refused) {
        // A good text goes in first, so that the emptiness seen afterwards comes from the refusal.
        ASSERT_TRUE(code.Encode("before"));
        EXPECT_FALSE(code.Encode(text)) << text.size();
        EXPECT_TRUE(code.IsEmpty());
        EXPECT_EQ(code.Size(), 0);
        EXPECT_FALSE(code.IsDark(0, 0));
        EXPECT_TRUE(code.ToPixels24(8).empty());
    }
}

TEST(QrCodeMatrix, PixelsAreEightByEightBlocksOfBlackOnWhite)
{
    QrCodeMatrix code;
    ASSERT_TRUE(code.Encode("abc"));
    ASSERT_EQ(code.Size(), 21);
    const std::vector<uint8_t> pixels = code.ToPixels24(8);
    // 21 modules of 8 pixels make 168 pixels, or 504 bytes, which is already a multiple of 4 and
    // needs no padding.
    const size_t row = QrCodeMatrix::RowBytes24(168);
    ASSERT_EQ(row, 504u);
    ASSERT_EQ(pixels.size(), row * 168);
    // Rows are found by their padded length and pixels by 3 bytes each. The three bytes are joined
    // so that white compares as 0xFFFFFF in one step.
    auto pixel = [&](int x, int y) {
        const uint8_t* p = pixels.data() + row * static_cast<size_t>(y) + static_cast<size_t>(x) * 3;
        return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16;
    };
    for (int my = 0; my < 21; ++my)
        for (int mx = 0; mx < 21; ++mx) {
            const uint32_t expected = code.IsDark(mx, my) ? 0u : 0xFFFFFFu;
            // Each block's corners and centre.
            for (const auto& d : {std::pair{0, 0}, std::pair{7, 0}, std::pair{0, 7}, std::pair{7, 7}, std::pair{4, 3}})
                ASSERT_EQ(pixel(mx * 8 + d.first, my * 8 + d.second), expected) << mx << "," << my;
        }

    struct Padding {
        int width;
        size_t bytes;
    };
    // Rows are padded to a multiple of 4 bytes: 5 pixels take 15 bytes and become 16, and 21
    // pixels take 63 and become 64.
    for (const Padding& p : {Padding{1, 4}, Padding{2, 8}, Padding{3, 12}, Padding{5, 16}, Padding{21, 64}})
        EXPECT_EQ(QrCodeMatrix::RowBytes24(p.width), p.bytes) << p.width;
    EXPECT_EQ(code.ToPixels24(1).size(), QrCodeMatrix::RowBytes24(21) * 21);
    // Block sizes of 0 and 65 give no pixels at all, even though the symbol itself is valid.
    EXPECT_TRUE(code.ToPixels24(0).empty());
    EXPECT_TRUE(code.ToPixels24(65).empty());
}

} // namespace
