#pragma once
// The flat splitter's arithmetic: sharing a length among columns (or rows),
// where the panes go, and how a bar bitmap is tiled so that neighbouring bars
// continue one pattern.

#include <vector>

#include "controls/ControlGeometry.h"

struct SplitterTrack {
    int minSize = 0;
    int idealSize = 0;
    int curSize = 0;
};

// The platform splitter's double border, which a column that loses its
// neighbour's room takes as well.
constexpr int kSplitterDoubleBorder = 2;

// Shares size among the tracks in order, with gap pixels between two of
// them; the last track takes what is left. An ideal size below its minimum
// becomes 0 (the track is closed).
void LayoutRowsOrColumns(std::vector<SplitterTrack>& tracks, int size, int gap);

// Pane rectangles, row by row, from (left, top) with the gaps between them.
std::vector<IntRect> SplitterPaneRects(const std::vector<int>& columnSizes, const std::vector<int>& rowSizes,
                                       int left, int top, int gapX, int gapY);

// One copy of a bitmap part onto the bar.
struct BarTile {
    IntRect dest;
    int sourceX = 0;
    int sourceY = 0;
};
// Tiles whose edges lie at whole multiples of the bitmap size counted from the
// origin, each clipped to rect; none for a bitmap of no size.
std::vector<BarTile> BarTiles(const IntRect& rect, int bitmapWidth, int bitmapHeight);
