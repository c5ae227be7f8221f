/*
 * Builds the bitmaps of the card-image library in memory, then encodes masks and lists ids for a
 * resource script. DrawCardLibrary draws each face once at full size, shrinks it with ResizeByArea
 * and turns the smaller copy with QuarterTurn; backs are drawn at their final size. Pictures get
 * their black corners from the same DrawCardMask that makes the mask entries, so the two agree
 * pixel for pixel at equal sizes. No state is kept between calls.
 */
#include "tools/skinart/CardLibrary.h"

#include <algorithm>
#include <cmath>

#include "tools/skinart/CardFaces.h"
#include "tools/skinart/SkinPainter.h"

namespace {

// Each base starts a run of 54 ids, one per face index: 28600 to 28653, 28660 to 28713 and 28720
// to 28773. The single ids used further down must stay outside these runs.
constexpr int kFaceBase = 28600;
constexpr int kSmallFaceBase = 28660;
constexpr int kSidewaysFaceBase = 28720;
constexpr uint32_t kBlack = 0;
constexpr uint32_t kWhite = Rgb(255, 255, 255);

// Black where the card's mask is white, so the corners carry nothing of the picture.
RgbImage BlackOutside(RgbImage image)
{
    // The mask is made at the picture's own size, because its corner radius is fixed and does not
    // scale with the card.
    const RgbImage mask = DrawCardMask(image.Width(), image.Height());
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x)
            if (mask.At(x, y) == kWhite) image.Set(x, y, kBlack);
    return image;
}

// A back: a white rim around a lattice of the colour with a gold medallion.
RgbImage DrawBack(int w, int h, uint32_t base, uint32_t line)
{
    RgbImage back(w, h, kWhite);
    FillRoundRect(back, 0, 0, w, h, 6, Rgb(120, 120, 120));
    FillRoundRect(back, 1, 1, w - 2, h - 2, 5, Rgb(252, 252, 248));
    const int inset = w >= 60 ? 5 : 4;
    FillRoundRectGradient(back, inset, inset, w - 2 * inset, h - 2 * inset, 4, MixRgb(base, kWhite, 0.12), base);
    // One pixel inside the coloured panel, so the lattice leaves a plain border.
    const ShapeTest field = RoundRectShape(inset + 1, inset + 1, w - 2 * inset - 2, h - 2 * inset - 2, 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (!field(x + 0.5, y + 0.5)) continue;
            // Diagonals repeat every 8 pixels. x - y can be negative, and % keeps the sign, so 8
            // is added first: x = 2, y = 5 gives -3, then 5. Where u and v are both 4 is the
            // middle of a lattice diamond, which gets a lighter dot.
            const int u = ((x + y) % 8 + 8) % 8, v = ((x - y) % 8 + 8) % 8;
            if (u == 0 || v == 0) back.Set(x, y, line);
            else if (u == 4 && v == 4) back.Set(x, y, MixRgb(line, kWhite, 0.5));
        }
    const double cx = w / 2.0, cy = h / 2.0;
    const double rx = w * 0.24, ry = h * 0.2;
    FillEllipse(back, cx, cy, rx + 2, ry + 2, Rgb(150, 108, 24));
    FillEllipse(back, cx, cy, rx, ry, MixRgb(base, Rgb(0, 0, 0), 0.3));
    DrawSuit(back, 3, cx, cy, std::min(rx, ry) * 1.3, Rgb(226, 182, 60));
    return BlackOutside(back);
}

LibraryBitmap Picture(int id, RgbImage image)
{
    return LibraryBitmap{id, std::move(image), false};
}

LibraryBitmap Mask(int id, int w, int h)
{
    return LibraryBitmap{id, DrawCardMask(w, h), true};
}

} // namespace

RgbImage ResizeByArea(const RgbImage& source, int w, int h)
{
    RgbImage out(w, h);
    if (source.Width() <= 0 || source.Height() <= 0) return out;
    const double fx = source.Width() / static_cast<double>(out.Width());
    const double fy = source.Height() / static_cast<double>(out.Height());
    for (int ty = 0; ty < out.Height(); ++ty)
        for (int tx = 0; tx < out.Width(); ++tx) {
            // The source rectangle under this target pixel. From 82 to 71 columns fx is about
            // 1.155, so column 0 takes all of source column 0 and about 0.155 of column 1.
            const double x0 = tx * fx, x1 = x0 + fx, y0 = ty * fy, y1 = y0 + fy;
            double sum[3] = {0, 0, 0}, weight = 0;
            for (int sy = static_cast<int>(y0); sy < std::min(source.Height(), static_cast<int>(std::ceil(y1))); ++sy)
                for (int sx = static_cast<int>(x0); sx < std::min(source.Width(), static_cast<int>(std::ceil(x1))); ++sx) {
                    const double wgt = (std::min(x1, sx + 1.0) - std::max(x0, static_cast<double>(sx))) *
                                       (std::min(y1, sy + 1.0) - std::max(y0, static_cast<double>(sy)));
                    if (wgt <= 0) continue;
                    const uint32_t c = source.At(sx, sy);
                    sum[0] += (c >> 16 & 0xFF) * wgt;
                    sum[1] += (c >> 8 & 0xFF) * wgt;
                    sum[2] += (c & 0xFF) * wgt;
                    weight += wgt;
                }
            // Dividing by the weight actually gathered keeps the brightness right where rounding
            // or the source's edge trims the rectangle.
            if (weight > 0)
                out.Set(tx, ty, Rgb(static_cast<int>(std::lround(sum[0] / weight)), static_cast<int>(std::lround(sum[1] / weight)),
                                    static_cast<int>(std::lround(sum[2] / weight))));
        }
    return out;
}

RgbImage QuarterTurn(const RgbImage& source, bool clockwise)
{
    // Width and height swap. Clockwise, the top left pixel of a 50 x 68 source lands at (67, 0);
    // the other way it lands at (0, 49).
    RgbImage out(source.Height(), source.Width());
    for (int y = 0; y < out.Height(); ++y)
        for (int x = 0; x < out.Width(); ++x)
            out.Set(x, y, clockwise ? source.At(y, source.Height() - 1 - x) : source.At(source.Width() - 1 - y, x));
    return out;
}

std::vector<LibraryBitmap> DrawCardLibrary()
{
    std::vector<LibraryBitmap> out;
    const uint32_t blue = Rgb(28, 64, 150), blueLine = Rgb(90, 140, 220);
    for (int face = 0; face < kCardFaces; ++face) {
        const RgbImage large = DrawCardFace(face);
        // Shrinking comes before blackening; the other order would average black into the card's
        // rounded edge.
        out.push_back(Picture(kFaceBase + face, BlackOutside(ResizeByArea(large, 71, 96))));
        const RgbImage small = BlackOutside(ResizeByArea(large, 50, 68));
        out.push_back(Picture(kSmallFaceBase + face, small));
        out.push_back(Picture(kSidewaysFaceBase + face, QuarterTurn(small, true)));
    }
    const RgbImage smallBack = DrawBack(50, 68, blue, blueLine);
    out.push_back(Picture(28788, DrawBack(71, 96, blue, blueLine)));
    // The sideways backs are the same picture turned in opposite directions.
    out.push_back(Picture(28789, QuarterTurn(smallBack, true)));
    out.push_back(Picture(28790, smallBack));
    out.push_back(Picture(28791, QuarterTurn(smallBack, false)));
    out.push_back(Picture(28792, smallBack));
    out.push_back(Mask(28596, 71, 96));
    out.push_back(Mask(28597, 71, 96));
    out.push_back(Mask(28598, 68, 50));
    out.push_back(Mask(28599, 50, 68));
    // Backs in other colours, for a table that wants them.
    out.push_back(Picture(28714, DrawBack(50, 68, Rgb(150, 24, 30), Rgb(230, 110, 100))));
    out.push_back(Picture(28715, DrawBack(50, 68, Rgb(20, 100, 50), Rgb(110, 200, 120))));
    out.push_back(Picture(28785, DrawBack(71, 96, Rgb(150, 24, 30), Rgb(230, 110, 100))));
    out.push_back(Picture(28786, DrawBack(71, 96, Rgb(20, 100, 50), Rgb(110, 200, 120))));
    out.push_back(Picture(28787, DrawBack(71, 96, Rgb(110, 64, 24), Rgb(210, 160, 90))));
    return out;
}

std::vector<uint8_t> EncodeBmp1(const RgbImage& image)
{
    // BMP rows are padded to whole 4-byte units: 71 pixels need 12 bytes, 50 need 8.
    const uint32_t rowBytes = ((static_cast<uint32_t>(image.Width()) + 31u) / 32u) * 4u;
    const uint32_t imageBytes = rowBytes * static_cast<uint32_t>(image.Height());
    // Palette 0 black, 1 white.
    std::vector<uint8_t> out = BmpFileStart(image.Width(), image.Height(), 1, {0, 0x00FFFFFF}, imageBytes);
    // Rows go bottom up, with the leftmost pixel in the highest bit: x = 10 sets 0x20 in byte 1.
    // Only exact white sets a bit.
    for (int y = image.Height() - 1; y >= 0; --y) {
        std::vector<uint8_t> row(rowBytes, 0);
        for (int x = 0; x < image.Width(); ++x)
            if (image.At(x, y) == kWhite) row[static_cast<size_t>(x / 8)] |= static_cast<uint8_t>(0x80 >> (x % 8));
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

std::string CardLibraryScript(const std::vector<LibraryBitmap>& bitmaps, const std::string& folder)
{
    std::string script = "// Generated by the skin's art program: the card-image library's bitmaps.\n";
    for (const LibraryBitmap& b : bitmaps)
        script += std::to_string(b.id) + " BITMAP \"" + folder + "/" + std::to_string(b.id) + ".bmp\"\n";
    return script;
}
