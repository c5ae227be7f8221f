/*
 * Reads a PNG from a file or from memory into premultiplied pixels. LoadPngFile gathers the bytes
 * and hands them to DecodePng, which lets libpng decode and then scales the colours. Both clear
 * the old picture first and the members are set last, so a failed load leaves an empty picture and
 * not a half-filled one.
 */
#include "game/PremultipliedImage.h"

#include <png.h>

#include <algorithm>
#include <cstdio>

namespace {

bool Fail(std::string* error, const std::string& why)
{
    if (error) *error = why;
    return false;
}

} // namespace

void PremultipliedImage::Clear()
{
    m_width = m_height = 0;
    m_pixels.clear();
}

bool PremultipliedImage::DecodePng(const uint8_t* data, size_t size, std::string* error)
{
    Clear();
    if (!data || size == 0) return Fail(error, "no data");
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, data, size)) return Fail(error, image.message);
    // Checked from the header before the buffer is sized, so the largest allocation is 4096 x 4096
    // x 4 bytes, 64 MiB. Leaving between the two read calls means libpng's state must be freed
    // here.
    if (image.width == 0 || image.height == 0 || image.width > static_cast<png_uint_32>(kMaxSide) ||
        image.height > static_cast<png_uint_32>(kMaxSide)) {
        png_image_free(&image);
        return Fail(error, "picture of " + std::to_string(image.width) + " x " + std::to_string(image.height) +
                               " pixels is refused");
    }
    // Straight sRGB colour with alpha, as the file holds it; premultiplied below.
    image.format = PNG_FORMAT_BGRA;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        const std::string why = image.message;
        png_image_free(&image);
        return Fail(error, why);
    }
    for (size_t i = 0; i + 3 < pixels.size(); i += 4) {
        const unsigned a = pixels[i + 3];
        // Rounded division: colour 200 at alpha 128 gives 25727 / 255 = 100. Alpha 0 gives 0 and
        // alpha 255 keeps the colour.
        for (size_t c = 0; c < 3; ++c) pixels[i + c] = static_cast<uint8_t>((pixels[i + c] * a + 127) / 255);
    }
    m_width = static_cast<int>(image.width);
    m_height = static_cast<int>(image.height);
    m_pixels = std::move(pixels);
    return true;
}

bool PremultipliedImage::LoadPngFile(const std::string& path, std::string* error)
{
    Clear();
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return Fail(error, "cannot open " + path);
    std::vector<uint8_t> bytes;
    uint8_t chunk[65536];
    size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
        // Tested before the chunk is appended, so no more than 16 MiB is gathered; exactly that
        // much is accepted.
        if (bytes.size() + got > kMaxFileBytes) {
            std::fclose(file);
            return Fail(error, path + " is too large");
        }
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    // fread answers 0 at the end and on an error alike; ferror tells them apart and must be asked
    // before the close.
    const bool readError = std::ferror(file) != 0;
    std::fclose(file);
    if (readError) return Fail(error, "cannot read " + path);
    return DecodePng(bytes.data(), bytes.size(), error);
}

void PremultipliedImage::MirrorLeftRight()
{
    const size_t row = static_cast<size_t>(m_width) * 4;
    for (int y = 0; y < m_height; ++y) {
        uint8_t* left = m_pixels.data() + static_cast<size_t>(y) * row;
        uint8_t* right = left + row - 4;
        // The pointers meet in the middle: in a row of 3, pixels 0 and 2 swap and 1 stays.
        for (; left < right; left += 4, right -= 4) std::swap_ranges(left, left + 4, right);
    }
}

uint32_t PremultipliedImage::PixelAt(int x, int y) const
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) return 0;
    const uint8_t* p = m_pixels.data() + (static_cast<size_t>(y) * static_cast<size_t>(m_width) + static_cast<size_t>(x)) * 4;
    return static_cast<uint32_t>(p[3]) << 24 | static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[0];
}
