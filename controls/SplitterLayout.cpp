/*
 * Shares a length among tracks, turns track sizes into pane rectangles and cuts a bar into bitmap
 * tiles. The three steps are plain functions without shared state; the sizes found by the first
 * can be fed to the second with the same gap.
 */
#include "controls/SplitterLayout.h"

#include <algorithm>
#include <climits>

void LayoutRowsOrColumns(std::vector<SplitterTrack>& tracks, int size, int gap)
{
    if (tracks.empty()) return;
    int remaining = std::max(size, 0);
    const size_t last = tracks.size() - 1;
    for (size_t i = 0; i < last; ++i) {
        SplitterTrack& t = tracks[i];
        if (t.idealSize < t.minSize) t.idealSize = 0;
        t.curSize = t.idealSize;
    }
    // Larger than any room left, so the last track takes the branch that hands it the whole
    // remainder.
    tracks[last].curSize = INT_MAX;

    for (size_t i = 0; i < tracks.size(); ++i) {
        SplitterTrack& t = tracks[i];
        if (remaining == 0) {
            t.curSize = 0;
            continue;
        }
        if (remaining < t.minSize && i != 0) {
            t.curSize = 0;
            // A track that cannot reach its minimum closes and its room goes to the one before.
            // Size 100, gap 5, an ideal of 40 and a last minimum of 60 leave 55 for the last
            // track: it gets 0 and the first 40 + 55 + 2 = 97.
            tracks[i - 1].curSize += remaining + kSplitterDoubleBorder;
            remaining = 0;
        } else if (t.curSize != 0) {
            if (remaining < t.curSize) {
                t.curSize = remaining;
                remaining = 0;
            } else {
                remaining -= t.curSize;
            }
        }
        if (i == last) continue;
        if (remaining > gap) {
            remaining -= gap;
        } else {
            t.curSize += remaining;
            if (t.curSize > gap - kSplitterDoubleBorder) t.curSize -= gap - kSplitterDoubleBorder;
            remaining = 0;
        }
    }
}

std::vector<IntRect> SplitterPaneRects(const std::vector<int>& columnSizes, const std::vector<int>& rowSizes,
                                       int left, int top, int gapX, int gapY)
{
    std::vector<IntRect> rects(columnSizes.size() * rowSizes.size());
    int x = left;
    for (size_t col = 0; col < columnSizes.size(); ++col) {
        int y = top;
        for (size_t row = 0; row < rowSizes.size(); ++row) {
            // The loops run column by column, but the index stores the result row by row.
            rects[row * columnSizes.size() + col] = IntRect{x, y, x + columnSizes[col], y + rowSizes[row]};
            y += rowSizes[row] + gapY;
        }
        x += columnSizes[col] + gapX;
    }
    return rects;
}

namespace {

// The % operator keeps the sign of value; this keeps the result in 0..modulus-1, so -3 with 8
// gives 5 and the pattern continues across the origin.
int FloorMod(int value, int modulus)
{
    const int m = value % modulus;
    return m < 0 ? m + modulus : m;
}

} // namespace

std::vector<BarTile> BarTiles(const IntRect& rect, int bitmapWidth, int bitmapHeight)
{
    std::vector<BarTile> tiles;
    if (bitmapWidth <= 0 || bitmapHeight <= 0 || rect.Width() <= 0 || rect.Height() <= 0) return tiles;
    for (int y = rect.top; y < rect.bottom;) {
        const int sy = FloorMod(y, bitmapHeight);
        const int h = std::min(bitmapHeight - sy, rect.bottom - y);
        for (int x = rect.left; x < rect.right;) {
            const int sx = FloorMod(x, bitmapWidth);
            // The first tile may be a partial one: from x = 10 with a bitmap 8 wide, sx is 2 and w
            // is 6, and the next tile starts at 16 with sx = 0.
            const int w = std::min(bitmapWidth - sx, rect.right - x);
            tiles.push_back(BarTile{IntRect{x, y, x + w, y + h}, sx, sy});
            x += w;
        }
        y += h;
    }
    return tiles;
}
