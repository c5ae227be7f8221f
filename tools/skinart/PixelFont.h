#pragma once
#include <cstdint>
#include <string>

class RgbImage;

// The skin's own 5 x 7 letter shapes: digits, capitals and a few signs,
// drawn as square blocks of scale x scale pixels with one column between letters.
constexpr int kGlyphWidth = 5;
constexpr int kGlyphHeight = 7;

// Whether the glyph of c (letters in either case) has its pixel (x, y) set;
// unknown characters draw nothing.
bool GlyphPixel(char c, int x, int y);
// Width in pixels of text at that scale.
int TextWidth(const std::string& text, int scale);
// Draws text with its top-left corner at (x, y); a shadow colour other than
// kNoShadow is drawn one scale step below and to the right first.
constexpr uint32_t kNoShadow = 0xFFFFFFFFu;
void DrawText(RgbImage& image, int x, int y, const std::string& text, int scale, uint32_t rgb,
              uint32_t shadow = kNoShadow);
// Centred on (cx, cy).
void DrawTextCentred(RgbImage& image, int cx, int cy, const std::string& text, int scale, uint32_t rgb,
                     uint32_t shadow = kNoShadow);
