/*
 * Checks the text and tile helpers against tables of inputs and expected results, mostly at the
 * edges where a rule changes. The functions are called directly and share no state, so the tests
 * don't depend on their order.
 */
#include <gtest/gtest.h>

#include "framework/FrameworkText.h"
#include "framework/TileGeometry.h"

namespace {

// Red goes in the lowest byte: Rgb(46, 70, 26) is 0x1A462E. Parts must stay within 0 to 255, or
// they spill into the next one.
constexpr uint32_t Rgb(uint32_t r, uint32_t g, uint32_t b)
{
    return r | g << 8 | b << 16;
}

// A missing part repeats the one before it, so "10 20" gives 10, 20, 20. In "7 " the space already
// begins a second part, which reads as 0 and is repeated. Parts keep their low byte only: 257
// becomes 1 and -1 becomes 255.
TEST(ParseColorTest, PartsRepeatWhenMissing)
{
    // Returned for null or empty text only; "abc" is read as zeros.
    const uint32_t kDefault = 0xABCDEF;
    const struct {
        const char* text;
        uint32_t colour;
    } cases[] = {
        {"", kDefault},
        {"46 70 26", Rgb(46, 70, 26)},
        {"0 64 0", Rgb(0, 64, 0)},
        {"200", Rgb(200, 200, 200)},
        {"10 20", Rgb(10, 20, 20)},
        {"10   20    30", Rgb(10, 20, 30)},
        {"256 257 -1", Rgb(0, 1, 255)},
        {"1 2 3 4", Rgb(1, 2, 3)},
        {"abc", Rgb(0, 0, 0)},
        {"99999999999999999999 5 6", Rgb(255, 5, 6)},   // wraps, never overflows
        {"7 ", Rgb(7, 0, 0)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseColor(c.text, kDefault), c.colour) << '"' << c.text << '"';
    EXPECT_EQ(ParseColor(nullptr, kDefault), kDefault);
}

TEST(WealthTitleTest, ThresholdsArePowersOfTwoTimesHundred)
{
    const struct {
        int64_t amount;
        const char* title;
    } cases[] = {
        {-1, "负债"},
        {-2147483647 - 1, "负债"},
        {0, "待业"},
        {99, "待业"},
        {100, "临时工"},
        {199, "临时工"},
        {200, "合同工"},
        {6399, "副经理"},
        {6400, "经理"},
        {819200, "董事长"},
        {26214399, "超级大富豪"},
        {26214400, "世界首富"},
        {2147483647, "世界首富"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(GetWealthTitle(c.amount), c.title) << c.amount;
    // Covers all thresholds from 100 to 100 << 18 = 26214400: the title has to change exactly
    // there, not one below.
    for (int k = 0; k <= 18; ++k) {
        const int64_t threshold = int64_t(100) << k;
        EXPECT_STRNE(GetWealthTitle(threshold), GetWealthTitle(threshold - 1)) << k;
    }
}

TEST(FrameworkTextTest, HttpPrefixTrimAndNumbers)
{
    EXPECT_EQ(EnsureHttpPrefix("HTTP://Example.com/a"), "HTTP://Example.com/a");
    EXPECT_EQ(EnsureHttpPrefix("http://x"), "http://x");
    EXPECT_EQ(EnsureHttpPrefix("example.com"), "http://example.com");
    EXPECT_EQ(EnsureHttpPrefix("http:/x"), "http://http:/x");
    EXPECT_EQ(EnsureHttpPrefix(""), "http://");
    EXPECT_EQ(EnsureHttpPrefix("https://x"), "http://https://x");

    std::string text = "  a b \t\r\n";
    TrimSpaces(text);
    EXPECT_EQ(text, "a b");
    text = "   ";
    TrimSpaces(text);
    EXPECT_EQ(text, "");

    // The least int has no positive counterpart, so a conversion that negates first would
    // overflow.
    EXPECT_EQ(IntToString(-2147483647 - 1), "-2147483648");
}

TEST(FrameworkTextTest, SplitLinesDropsLineEndsAndKeepsAnUnendedLastLine)
{
    using Lines = std::vector<std::string>;
    const struct {
        const char* text;
        Lines lines;
    } cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\nb\n", {"a", "b"}},
        {"\n\r\n", {"", ""}},
        {"a\r\r\nb", {"a\r", "b"}},
        // Only a CR before the LF is an ending; one at the unended end stays.
        {"a\rb\r", {"a\rb\r"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SplitLines(c.text), c.lines) << c.text;
}

// The offset is never negative: -1 in tiles of 4 gives 3, where the % operator would give -1. A
// tile size of 0 gives 0 instead of a division by zero.
TEST(TileGeometryTest, TilesAlignToTheDeviceOrigin)
{
    EXPECT_EQ(TileOffset(5, 4), 1);
    EXPECT_EQ(TileOffset(0, 4), 0);
    EXPECT_EQ(TileOffset(-1, 4), 3);
    EXPECT_EQ(TileOffset(-8, 4), 0);
    EXPECT_EQ(TileOffset(7, 0), 0);
}

}  // namespace
