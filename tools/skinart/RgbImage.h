#pragma once
#include <cstdint>
#include <string>
#include <vector>

// A picture of 0x00RRGGBB pixels, top row first, as the skin's bitmaps are drawn.
class RgbImage {
public:
    RgbImage() = default;
    RgbImage(int width, int height, uint32_t fill = 0);

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < m_width && y < m_height; }
    // Outside the picture: 0, and nothing is written.
    uint32_t At(int x, int y) const;
    void Set(int x, int y, uint32_t rgb);
    // Mixes rgb over the pixel with alpha 0..1.
    void Blend(int x, int y, uint32_t rgb, double alpha);
    // Copies source with its corner at (x, y); rotated by half a turn when asked.
    void Paste(const RgbImage& source, int x, int y, bool halfTurn = false);

    // The picture as a 24-bit BMP file: file and info headers, rows bottom up,
    // each padded to whole 32-bit words.
    std::vector<uint8_t> EncodeBmp24() const;
    bool WriteBmp24(const std::string& path) const;

private:
    int m_width = 0;
    int m_height = 0;
    std::vector<uint32_t> m_pixels;
};

constexpr uint32_t Rgb(int r, int g, int b)
{
    return static_cast<uint32_t>(((r & 0xFF) << 16) | ((g & 0xFF) << 8) | (b & 0xFF));
}
// The colour between a (t = 0) and b (t = 1).
uint32_t MixRgb(uint32_t a, uint32_t b, double t);

// A BMP file's headers and palette for rows stored bottom row first, imageBytes in
// all (72 dots per inch, uncompressed), with room kept for the rows.
std::vector<uint8_t> BmpFileStart(int width, int height, int bitsPerPixel, const std::vector<uint32_t>& palette,
                                  uint32_t imageBytes);
