/*
 * Composes pictures with transparency and encodes them as PNG through libpng's simplified API.
 * BlendOver builds up a pixel from what At returns and stores it with Set, keeping colour and
 * alpha separate. WritePng saves what EncodePng returns and treats an empty result as failure.
 */
#include "tools/skinart/RgbaImage.h"

#include <png.h>

#include <cmath>
#include <cstdio>

RgbaImage::RgbaImage(int width, int height)
    : m_width(width > 0 ? width : 0), m_height(height > 0 ? height : 0),
      m_pixels(static_cast<size_t>(m_width) * static_cast<size_t>(m_height), 0)
{
}

uint32_t RgbaImage::At(int x, int y) const
{
    return Contains(x, y) ? m_pixels[static_cast<size_t>(y) * static_cast<size_t>(m_width) + static_cast<size_t>(x)] : 0;
}

void RgbaImage::Set(int x, int y, uint32_t argb)
{
    if (Contains(x, y)) m_pixels[static_cast<size_t>(y) * static_cast<size_t>(m_width) + static_cast<size_t>(x)] = argb;
}

void RgbaImage::BlendOver(int x, int y, uint32_t rgb, double alpha)
{
    // Written as !(alpha > 0) so that NaN is turned away too; past this line oa is above 0 and can
    // divide.
    if (!Contains(x, y) || !(alpha > 0)) return;
    if (alpha > 1) alpha = 1;
    const uint32_t under = At(x, y);
    const double ua = (under >> 24) / 255.0;
    const double oa = alpha + ua * (1 - alpha);
    uint32_t out = static_cast<uint32_t>(std::lround(oa * 255)) << 24;
    for (int shift = 0; shift <= 16; shift += 8) {
        const double s = (rgb >> shift & 0xFF), d = (under >> shift & 0xFF);
        // Dividing by oa undoes the weighting by alpha. Over a fully transparent pixel ua is 0 and
        // c is simply s, so half-opaque red is stored as full red with alpha 128, not as dark red.
        const double c = (s * alpha + d * ua * (1 - alpha)) / oa;
        // The cap keeps a rounding excess from spilling into the next channel.
        out |= static_cast<uint32_t>(std::lround(c > 255 ? 255 : c)) << shift;
    }
    Set(x, y, out);
}

std::vector<uint8_t> RgbaImage::EncodePng() const
{
    std::vector<uint8_t> rows;
    rows.reserve(m_pixels.size() * 4);
    for (uint32_t p : m_pixels) {
        rows.push_back(static_cast<uint8_t>(p >> 16));
        rows.push_back(static_cast<uint8_t>(p >> 8));
        rows.push_back(static_cast<uint8_t>(p));
        rows.push_back(static_cast<uint8_t>(p >> 24));
    }
    // PNG has no pictures of zero width or height.
    if (m_width == 0 || m_height == 0) return {};
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(m_width);
    image.height = static_cast<png_uint_32>(m_height);
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // With no buffer the call only reports the size needed; the second call does the writing. A
    // row stride of 0 means rows packed without gaps, as built above.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, rows.data(), 0, nullptr)) return {};
    std::vector<uint8_t> out(size);
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, rows.data(), 0, nullptr)) return {};
    // The second call sets size to the bytes really written, so any surplus is cut off.
    out.resize(size);
    return out;
}

bool RgbaImage::WritePng(const std::string& path) const
{
    const std::vector<uint8_t> bytes = EncodePng();
    // Checked before opening, so a failed encoding leaves an existing file as it was.
    if (bytes.empty()) return false;
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && written;
}
