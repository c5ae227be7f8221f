#pragma once
// The icons of the table view's two joker call buttons (the program's icons
// 260 and 264): a card with a star, red for the big joker and black for the
// small one, drawn with alpha and written as ICO files.
#include <cstdint>
#include <string>
#include <vector>

#include "tools/skinart/RgbaImage.h"

constexpr int kJokerIconSize = 32;
constexpr uint32_t kBigJokerInk = 0xC81E1E;    // red
constexpr uint32_t kSmallJokerInk = 0x202020;  // black

RgbaImage DrawJokerIcon(bool big);

// One 32-bit image in an ICO file: the directory, its entry, then the DIB with
// its rows bottom up (height doubled for the mask) and the 1-bit mask, set where
// the picture is fully transparent. Empty for an empty or oversized picture.
std::vector<uint8_t> EncodeIco(const RgbaImage& image);
