/*
 * Wraps a coordinate into 0..size - 1, also left of the origin, where % gives a negative
 * remainder: -3 with size 8 gives 5.
 */
#include "framework/TileGeometry.h"

int TileOffset(int coordinate, int size)
{
    if (size <= 0)
        return 0;
    const int r = coordinate % size;
    return r < 0 ? r + size : r;
}
