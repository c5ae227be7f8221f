#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "tools/skinart/RgbImage.h"

// The pictures of the card-image library kwcardres.dll, by bitmap id: faces at
// 71 x 96 (28600 + face index), the large back and its mask, the backs of the
// other hands upright and sideways with their masks, and further smaller sets.
// Card pixels outside the rounded corners are black, so a picture can be ORed
// over a mask's hole; masks are 1-bit pictures, white where the table shows.
struct LibraryBitmap {
    int id = 0;
    RgbImage image;
    bool mask = false;
};

std::vector<LibraryBitmap> DrawCardLibrary();

// A 1-bit BMP: white pixels are bit 1 (palette entry 1, white), all others 0 (black).
std::vector<uint8_t> EncodeBmp1(const RgbImage& image);

// The resource script that lists every bitmap by id, each read from
// folder + "/" + id + ".bmp".
std::string CardLibraryScript(const std::vector<LibraryBitmap>& bitmaps, const std::string& folder);

// The picture shrunk (or grown) to w x h by averaging the area each pixel covers.
RgbImage ResizeByArea(const RgbImage& source, int w, int h);
// A quarter turn, clockwise or not.
RgbImage QuarterTurn(const RgbImage& source, bool clockwise);
