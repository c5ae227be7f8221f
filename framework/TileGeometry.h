#pragma once
// Tiles aligned to the device origin: which column (or row) of a tile of the
// given size shows at a coordinate.

// 0 when size is not above 0.
int TileOffset(int coordinate, int size);
