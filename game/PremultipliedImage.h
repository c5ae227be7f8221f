#pragma once
// A picture decoded from a PNG file as the table's animation frames are drawn:
// 32-bit pixels in blue, green, red, alpha byte order, the colour premultiplied
// by alpha, top row first. This is what a per-pixel alpha blend takes.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class PremultipliedImage {
public:
    // Larger pictures are refused: a frame is a few hundred pixels wide.
    static constexpr int kMaxSide = 4096;
    static constexpr size_t kMaxFileBytes = 16u << 20;

    // Replaces the picture with the PNG in the bytes. On failure (not a PNG,
    // truncated, corrupt, too large) the picture is empty and error says why.
    bool DecodePng(const uint8_t* data, size_t size, std::string* error = nullptr);
    bool LoadPngFile(const std::string& path, std::string* error = nullptr);
    void Clear();

    // Left to right, colour and alpha together.
    void MirrorLeftRight();

    bool IsEmpty() const { return m_width == 0; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    // Width x height x 4 bytes.
    const std::vector<uint8_t>& Pixels() const { return m_pixels; }
    // 0xAARRGGBB (premultiplied); 0 outside the picture.
    uint32_t PixelAt(int x, int y) const;

private:
    int m_width = 0;
    int m_height = 0;
    std::vector<uint8_t> m_pixels;
};
