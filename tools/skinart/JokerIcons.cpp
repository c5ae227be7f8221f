#include "tools/skinart/JokerIcons.h"

#include <algorithm>

#include "tools/skinart/SkinPainter.h"

namespace {

// The share of a pixel's 4 x 4 samples inside the shape.
double Coverage(const ShapeTest& inside, int x, int y)
{
    int hits = 0;
    for (int sy = 0; sy < 4; ++sy)
        for (int sx = 0; sx < 4; ++sx)
            if (inside(x + (sx + 0.5) / 4.0, y + (sy + 0.5) / 4.0)) ++hits;
    return hits / 16.0;
}

void Fill(RgbaImage& image, const ShapeTest& inside, uint32_t rgb)
{
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x) {
            const double a = Coverage(inside, x, y);
            if (a > 0) image.BlendOver(x, y, rgb, a);
        }
}

void Put16(std::vector<uint8_t>& out, uint32_t v)
{
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t v)
{
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

}  // namespace

RgbaImage DrawJokerIcon(bool big)
{
    const int n = kJokerIconSize;
    RgbaImage image(n, n);
    const uint32_t ink = big ? kBigJokerInk : kSmallJokerInk;
    // The card: a dark rim round a white face.
    Fill(image, RoundRectShape(5, 1, 22, 30, 4), 0x303030);
    Fill(image, RoundRectShape(6.5, 2.5, 19, 27, 3), 0xFFFFFF);
    // The jester's star in the middle and three bells above it.
    Fill(image, StarShape(16, 18, 8.5, 3.6, 5), ink);
    for (int i = 0; i < 3; ++i) Fill(image, EllipseShape(10.5 + 5.5 * i, 6.5, 1.8, 1.8), ink);
    return image;
}

std::vector<uint8_t> EncodeIco(const RgbaImage& image)
{
    const int w = image.Width();
    const int h = image.Height();
    if (w <= 0 || h <= 0 || w > 256 || h > 256) return {};
    const uint32_t maskStride = uint32_t((w + 31) / 32 * 4);
    const uint32_t pixelBytes = uint32_t(w) * uint32_t(h) * 4;
    const uint32_t dibBytes = 40 + pixelBytes + maskStride * uint32_t(h);
    std::vector<uint8_t> out;
    // The directory and its one entry.
    Put16(out, 0);
    Put16(out, 1);
    Put16(out, 1);
    out.push_back(uint8_t(w == 256 ? 0 : w));
    out.push_back(uint8_t(h == 256 ? 0 : h));
    out.push_back(0);  // no palette
    out.push_back(0);
    Put16(out, 1);   // planes
    Put16(out, 32);  // bits per pixel
    Put32(out, dibBytes);
    Put32(out, 6 + 16);
    // The DIB header: the height counts the picture and its mask.
    Put32(out, 40);
    Put32(out, uint32_t(w));
    Put32(out, uint32_t(h) * 2);
    Put16(out, 1);
    Put16(out, 32);
    Put32(out, 0);
    Put32(out, pixelBytes + maskStride * uint32_t(h));
    Put32(out, 0);
    Put32(out, 0);
    Put32(out, 0);
    Put32(out, 0);
    for (int y = h - 1; y >= 0; --y)
        for (int x = 0; x < w; ++x) {
            const uint32_t argb = image.At(x, y);
            out.push_back(uint8_t(argb));        // blue
            out.push_back(uint8_t(argb >> 8));   // green
            out.push_back(uint8_t(argb >> 16));  // red
            out.push_back(uint8_t(argb >> 24));  // alpha
        }
    for (int y = h - 1; y >= 0; --y) {
        std::vector<uint8_t> row(maskStride, 0);
        for (int x = 0; x < w; ++x)
            if ((image.At(x, y) >> 24) == 0) row[size_t(x / 8)] |= uint8_t(0x80 >> (x % 8));
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}
