#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "controls/SplitterLayout.h"

namespace {

std::vector<int> Sizes(const std::vector<SplitterTrack>& tracks)
{
    std::vector<int> sizes;
    for (const SplitterTrack& t : tracks) sizes.push_back(t.curSize);
    return sizes;
}

} // namespace

TEST(SplitterLayout, ColumnSizes)
{
    struct Case {
        std::vector<SplitterTrack> tracks; // min, ideal
        int size;
        std::vector<int> expected;
    } cases[] = {
        // The first column's ideal size; the second takes the rest less the gap.
        {{{0, 150}, {0, 0}}, 400, {150, 245}},
        // A second column whose minimum exceeds the room left: the first grows by that room plus 2.
        {{{0, 300}, {120, 0}}, 400, {397, 0}},
        // An ideal size below its minimum closes the column.
        {{{50, 40}, {0, 0}}, 400, {0, 395}},
        // An ideal size beyond the room is cut to it; nothing is left for the gap and the next column.
        {{{0, 500}, {0, 0}}, 400, {400 - 3, 0}},
        // Room at most the gap: the column takes it less (gap - 2).
        {{{0, 396}, {0, 0}}, 400, {397, 0}},
        // Three rows; a negative size counts as 0.
        {{{0, 100}, {0, 100}, {0, 0}}, 330, {100, 100, 120}},
        {{{0, 100}, {0, 100}}, -20, {0, 0}},
        {{{0, 0}}, 250, {250}},
    };
    for (Case& c : cases) {
        LayoutRowsOrColumns(c.tracks, c.size, 5);
        EXPECT_EQ(Sizes(c.tracks), c.expected) << c.size;
    }

    std::vector<SplitterTrack> closed{{50, 40, 0}, {0, 0, 0}};
    LayoutRowsOrColumns(closed, 400, 5);
    EXPECT_EQ(closed[0].idealSize, 0); // stays closed
}

TEST(SplitterLayout, PanesFollowEachOtherWithTheGaps)
{
    const std::vector<IntRect> rects = SplitterPaneRects({150, 245}, {100, 200}, 1, 1, 5, 5);
    ASSERT_EQ(rects.size(), 4u);
    EXPECT_EQ(rects[0], (IntRect{1, 1, 151, 101}));
    EXPECT_EQ(rects[1], (IntRect{156, 1, 401, 101}));
    EXPECT_EQ(rects[2], (IntRect{1, 106, 151, 306}));
    EXPECT_EQ(rects[3], (IntRect{156, 106, 401, 306}));
}

TEST(SplitterLayout, BarTilesContinueOnePattern)
{
    // A horizontal bar 300 x 5 at (0, 200) and a 16 x 16 bitmap: rows 8 to 12,
    // nineteen copies, the last 12 pixels wide.
    const std::vector<BarTile> tiles = BarTiles(IntRect{0, 200, 300, 205}, 16, 16);
    ASSERT_EQ(tiles.size(), 19u);
    for (const BarTile& t : tiles) {
        EXPECT_EQ(t.sourceY, 8);
        EXPECT_EQ(t.sourceX, 0);
        EXPECT_EQ(t.dest.Height(), 5);
    }
    EXPECT_EQ(tiles.back().dest, (IntRect{288, 200, 300, 205}));

    // A vertical bar starting mid-tile on both axes.
    const std::vector<BarTile> v = BarTiles(IntRect{20, 10, 25, 40}, 16, 16);
    ASSERT_EQ(v.size(), 3u);
    EXPECT_EQ(v[0].sourceX, 4);
    EXPECT_EQ(v[0].sourceY, 10);
    EXPECT_EQ(v[0].dest, (IntRect{20, 10, 25, 16}));
    EXPECT_EQ(v[1].sourceY, 0);
    EXPECT_EQ(v[1].dest, (IntRect{20, 16, 25, 32}));
    EXPECT_EQ(v[2].dest, (IntRect{20, 32, 25, 40}));

    EXPECT_TRUE(BarTiles(IntRect{0, 0, 10, 10}, 0, 16).empty());
    EXPECT_TRUE(BarTiles(IntRect{0, 0, 0, 10}, 16, 16).empty());
    // Negative co-ordinates still count from the origin.
    EXPECT_EQ(BarTiles(IntRect{-3, 0, 2, 1}, 16, 16)[0].sourceX, 13);
}
