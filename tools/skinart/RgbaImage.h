#pragma once
#include <cstdint>
#include <string>
#include <vector>

// A picture with straight (not premultiplied) alpha, 0xAARRGGBB pixels, top
// row first: the skin's animation frames, written as PNG files.
class RgbaImage {
public:
    RgbaImage() = default;
    // Fully transparent.
    RgbaImage(int width, int height);

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < m_width && y < m_height; }
    // Outside the picture: 0 (transparent black), and nothing is written.
    uint32_t At(int x, int y) const;
    void Set(int x, int y, uint32_t argb);
    // Lays rgb with opacity 0..1 over the pixel ("over" compositing).
    void BlendOver(int x, int y, uint32_t rgb, double alpha);

    // The picture as an 8-bit RGBA PNG file; empty when it cannot be encoded.
    std::vector<uint8_t> EncodePng() const;
    bool WritePng(const std::string& path) const;

private:
    int m_width = 0;
    int m_height = 0;
    std::vector<uint32_t> m_pixels;
};
