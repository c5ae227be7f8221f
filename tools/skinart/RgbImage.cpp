/*
 * Keeps a picture as one row-major run of pixels and turns it into the bytes of a BMP file. Blend
 * and Paste both write through Set, so points outside the picture are dropped and the unused top
 * byte is cleared there. WriteBmp24 takes its bytes from EncodeBmp24, which gets the headers from
 * BmpFileStart and then appends the rows itself. BmpFileStart keeps no state and serves other bit
 * depths through its palette.
 */
#include "tools/skinart/RgbImage.h"

#include <cstdio>

namespace {

// Low byte first, as BMP wants, whatever the byte order of the machine; bits above the 16th are
// dropped.
void Put16(std::vector<uint8_t>& out, uint32_t v)
{
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t v)
{
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

} // namespace

// A negative size becomes 0, which gives an empty picture that refuses each point. m_pixels is
// sized from the corrected members, so they must stay declared before it.
RgbImage::RgbImage(int width, int height, uint32_t fill)
    : m_width(width > 0 ? width : 0), m_height(height > 0 ? height : 0),
      m_pixels(static_cast<size_t>(m_width) * static_cast<size_t>(m_height), fill)
{
}

uint32_t RgbImage::At(int x, int y) const
{
    return Contains(x, y) ? m_pixels[static_cast<size_t>(y) * static_cast<size_t>(m_width) + static_cast<size_t>(x)] : 0;
}

void RgbImage::Set(int x, int y, uint32_t rgb)
{
    if (Contains(x, y)) m_pixels[static_cast<size_t>(y) * static_cast<size_t>(m_width) + static_cast<size_t>(x)] = rgb & 0xFFFFFF;
}

void RgbImage::Blend(int x, int y, uint32_t rgb, double alpha)
{
    if (!Contains(x, y) || alpha <= 0) return;
    Set(x, y, alpha >= 1 ? rgb : MixRgb(At(x, y), rgb, alpha));
}

// The half turn reads the source from its far corner: with a 3 x 2 source, target (0, 0) takes
// source pixel (2, 1). Parts beyond this picture's edge are clipped by Set.
void RgbImage::Paste(const RgbImage& source, int x, int y, bool halfTurn)
{
    for (int sy = 0; sy < source.Height(); ++sy)
        for (int sx = 0; sx < source.Width(); ++sx) {
            const uint32_t c = halfTurn ? source.At(source.Width() - 1 - sx, source.Height() - 1 - sy) : source.At(sx, sy);
            Set(x + sx, y + sy, c);
        }
}

std::vector<uint8_t> BmpFileStart(int width, int height, int bitsPerPixel, const std::vector<uint32_t>& palette,
                                  uint32_t imageBytes)
{
    const uint32_t colours = static_cast<uint32_t>(palette.size());
    // File header, info header, then four bytes for each palette colour: two colours put the first
    // row at byte 62.
    const uint32_t offset = 14 + 40 + 4 * colours;
    std::vector<uint8_t> out;
    out.reserve(offset + imageBytes);
    out.push_back('B');
    out.push_back('M');
    Put32(out, offset + imageBytes);
    Put32(out, 0);
    Put32(out, offset);
    Put32(out, 40);
    Put32(out, static_cast<uint32_t>(width));
    Put32(out, static_cast<uint32_t>(height)); // positive: bottom row first
    Put16(out, 1);
    Put16(out, static_cast<uint32_t>(bitsPerPixel));
    Put32(out, 0); // no compression
    Put32(out, imageBytes);
    Put32(out, 2835); // 72 dots per inch
    Put32(out, 2835);
    Put32(out, colours);
    Put32(out, colours);
    // Written low byte first, 0x00RRGGBB comes out as blue, green, red, zero, the order of a BMP
    // palette entry.
    for (const uint32_t colour : palette) Put32(out, colour);
    return out;
}

std::vector<uint8_t> RgbImage::EncodeBmp24() const
{
    // Rounds up to a multiple of four: a width of 5 needs 15 bytes, and (15 + 3) & ~3 gives 16.
    const uint32_t rowBytes = (static_cast<uint32_t>(m_width) * 3u + 3u) & ~3u;
    const uint32_t imageBytes = rowBytes * static_cast<uint32_t>(m_height);
    std::vector<uint8_t> out = BmpFileStart(m_width, m_height, 24, {}, imageBytes);
    for (int y = m_height - 1; y >= 0; --y) {
        for (int x = 0; x < m_width; ++x) {
            const uint32_t c = At(x, y);
            out.push_back(static_cast<uint8_t>(c));
            out.push_back(static_cast<uint8_t>(c >> 8));
            out.push_back(static_cast<uint8_t>(c >> 16));
        }
        for (uint32_t pad = static_cast<uint32_t>(m_width) * 3u; pad < rowBytes; ++pad) out.push_back(0);
    }
    return out;
}

bool RgbImage::WriteBmp24(const std::string& path) const
{
    const std::vector<uint8_t> bytes = EncodeBmp24();
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // The file is closed even after a short write, and a failing close counts as failure because
    // buffered bytes may only reach the disk then.
    return std::fclose(file) == 0 && written;
}

uint32_t MixRgb(uint32_t a, uint32_t b, double t)
{
    if (t <= 0) return a;
    if (t >= 1) return b;
    auto part = [&](int shift) {
        // The cast truncates, so 0.5 is added to round: from 0 to 255 at t = 0.25 gives 63.75,
        // stored as 64.
        const double x = ((a >> shift) & 0xFF) * (1 - t) + ((b >> shift) & 0xFF) * t;
        return static_cast<uint32_t>(x + 0.5) << shift;
    };
    return part(16) | part(8) | part(0);
}
