/*
 * Encodes small pictures to PNG bytes in memory and decodes them again, comparing each
 * premultiplied result with its straight-alpha source. Png and Decoded are the two halves of that
 * round trip, and most tests go through both. The tests then cover mirroring, the size cap,
 * damaged data and loading from disk, with the rule that a refused decode leaves the picture empty
 * whatever it held before. The last test sends the skin's drawn frames down the same path.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "game/PremultipliedImage.h"
#include "tools/skinart/AnimationFrames.h"
#include "tools/skinart/RgbaImage.h"

namespace {

// Nothing is masked, so an argument above 255 would spill into the channel above it. Argb(128,
// 100, 50, 25) gives 0x80643219.
constexpr uint32_t Argb(uint32_t a, uint32_t r, uint32_t g, uint32_t b)
{
    return a << 24 | r << 16 | g << 8 | b;
}

// EXPECT is used because a fatal ASSERT returns without a value and so compiles only in void
// functions.
std::vector<uint8_t> Png(const RgbaImage& image)
{
    std::vector<uint8_t> bytes = image.EncodePng();
    EXPECT_FALSE(bytes.empty());
    return bytes;
}

// After a failed decode the test goes on with whatever DecodePng left in the picture, so the
// caller's own checks fail as well.
PremultipliedImage Decoded(const std::vector<uint8_t>& bytes)
{
    PremultipliedImage image;
    std::string error;
    EXPECT_TRUE(image.DecodePng(bytes.data(), bytes.size(), &error)) << error;
    return image;
}

TEST(PremultipliedImage, ColourIsPremultipliedByAlphaInBlueGreenRedAlphaOrder)
{
    struct Case {
        uint32_t straight; // as the file holds it
        uint32_t premultiplied;
    };
    // Each channel becomes channel * alpha / 255: 200 at alpha 128 gives 100.4, stored as 100. The
    // values are chosen so that truncating and rounding to nearest agree. At alpha 0 the colour is
    // lost altogether.
    const Case cases[] = {
        {Argb(255, 255, 0, 0), Argb(255, 255, 0, 0)},
        {Argb(255, 10, 20, 30), Argb(255, 10, 20, 30)},
        {Argb(128, 200, 100, 50), Argb(128, 100, 50, 25)},
        {Argb(1, 255, 255, 255), Argb(1, 1, 1, 1)},
        {Argb(0, 255, 255, 255), Argb(0, 0, 0, 0)},
        {Argb(64, 255, 128, 0), Argb(64, 64, 32, 0)},
    };
    for (const Case& c : cases) {
        // The second pixel is never set and must stay 0, which shows that converting the first
        // does not touch its neighbour.
        RgbaImage picture(2, 1);
        picture.Set(0, 0, c.straight);
        const PremultipliedImage image = Decoded(Png(picture));
        ASSERT_EQ(image.Width(), 2);
        ASSERT_EQ(image.Height(), 1);
        EXPECT_EQ(image.PixelAt(0, 0), c.premultiplied) << std::hex << c.straight;
        EXPECT_EQ(image.PixelAt(1, 0), 0u);
        // The raw bytes are blue, green, red, alpha.
        const std::vector<uint8_t>& raw = image.Pixels();
        ASSERT_EQ(raw.size(), 8u);
        EXPECT_EQ(raw[0], c.premultiplied & 0xFF);
        EXPECT_EQ(raw[2], c.premultiplied >> 16 & 0xFF);
        EXPECT_EQ(raw[3], c.premultiplied >> 24);
    }
}

TEST(PremultipliedImage, MirrorSwapsColumnsWithTheirAlphaAndTwiceRestores)
{
    // Odd widths have a middle column that must stay in place, and width 1 has no column to swap
    // with.
    for (int width : {1, 2, 3, 4, 7}) {
        RgbaImage picture(width, 3);
        // Alpha differs from column to column, from 40 up to 220 at x = 6, so a mirror that moved
        // colour but left alpha behind would be caught. Green tells the rows apart.
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < width; ++x)
                picture.Set(x, y, Argb(40u + 30u * static_cast<uint32_t>(x), 255, static_cast<uint32_t>(10 * y), static_cast<uint32_t>(20 * x)));
        PremultipliedImage image = Decoded(Png(picture));
        // MirrorLeftRight works in place, so the picture as decoded is kept for both comparisons.
        const PremultipliedImage original = image;
        image.MirrorLeftRight();
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < width; ++x)
                ASSERT_EQ(image.PixelAt(x, y), original.PixelAt(width - 1 - x, y)) << width << " " << x << "," << y;
        image.MirrorLeftRight();
        EXPECT_EQ(image.Pixels(), original.Pixels()) << width;
    }
}

TEST(PremultipliedImage, SizesUpToTheCapAreTakenAndLargerRefused)
{
    struct Case {
        int width;
        int height;
        bool taken;
    };
    // The cap applies to each side by itself: kMaxSide is still taken and one more is refused, in
    // width and in height alike, however few pixels the picture has.
    const Case cases[] = {{1, 1, true},
                          {PremultipliedImage::kMaxSide, 1, true},
                          {1, PremultipliedImage::kMaxSide, true},
                          {PremultipliedImage::kMaxSide + 1, 1, false},
                          {1, PremultipliedImage::kMaxSide + 1, false},
                          {20000, 2, false}};
    for (const Case& c : cases) {
        const std::vector<uint8_t> bytes = Png(RgbaImage(c.width, c.height));
        PremultipliedImage image;
        EXPECT_EQ(image.DecodePng(bytes.data(), bytes.size()), c.taken) << c.width << "x" << c.height;
        EXPECT_EQ(image.IsEmpty(), !c.taken);
        // The cast comes first so that the whole product, at 4 bytes a pixel, is worked out in
        // size_t and not in int.
        EXPECT_EQ(image.Pixels().size(), c.taken ? static_cast<size_t>(c.width) * c.height * 4 : 0u);
    }
}

TEST(PremultipliedImage, BadDataIsRefusedAndLeavesThePictureEmpty)
{
    RgbaImage picture(40, 30);
    // The factors keep the channels within a byte: 39 * 6 = 234 and 29 * 8 = 232. The product x *
    // y can reach 1131 and is masked.
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) picture.Set(x, y, Argb(200, static_cast<uint32_t>(x * 6), static_cast<uint32_t>(y * 8), static_cast<uint32_t>((x * y) & 0xFF)));
    const std::vector<uint8_t> good = Png(picture);
    // The cuts below take 8 bytes, 20 bytes and half of the file. More than 60 bytes makes the
    // half at least 30, so it is a later cut than the other two.
    ASSERT_GT(good.size(), 60u);

    std::vector<uint8_t> badCrc = good;
    // XOR with a non-zero value is sure to change the byte, whatever the encoder wrote there.
    badCrc[good.size() / 2] ^= 0x55; // inside the image data
    const std::vector<uint8_t> garbage = {'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'};
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    // A PNG signature is 8 bytes and the header chunk takes the next 25, so a cut at 20 falls
    // inside the header.
    const Case cases[] = {
        {"empty", {}},
        {"not a PNG", garbage},
        {"signature only", std::vector<uint8_t>(good.begin(), good.begin() + 8)},
        {"header cut", std::vector<uint8_t>(good.begin(), good.begin() + 20)},
        {"half of the file", std::vector<uint8_t>(good.begin(), good.begin() + static_cast<long>(good.size() / 2))},
        {"image data corrupt", badCrc},
    };
    for (const Case& c : cases) {
        // Each case starts from a picture that holds pixels; otherwise the checks for emptiness
        // would also pass if a refused decode left old content alone.
        PremultipliedImage image = Decoded(good);
        std::string error;
        EXPECT_FALSE(image.DecodePng(c.bytes.data(), c.bytes.size(), &error)) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
        EXPECT_TRUE(image.IsEmpty()) << c.name;
        EXPECT_TRUE(image.Pixels().empty()) << c.name;
        EXPECT_EQ(image.PixelAt(0, 0), 0u) << c.name;
    }
    PremultipliedImage image;
    // A null pointer is refused even with a length that claims data, and the error text may be
    // left out.
    EXPECT_FALSE(image.DecodePng(nullptr, 100));
}

TEST(PremultipliedImage, FilesAreLoadedAndMissingOnesRefused)
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "pngqr-test";
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "frame.png").string();
    RgbaImage picture(5, 4);
    // Only the last pixel of the last row is set, so a mix-up of width and height would miss it.
    // Alpha 255 keeps the colour unchanged by premultiplying.
    picture.Set(4, 3, Argb(255, 1, 2, 3));
    ASSERT_TRUE(picture.WritePng(path));
    PremultipliedImage image;
    std::string error;
    ASSERT_TRUE(image.LoadPngFile(path, &error)) << error;
    EXPECT_EQ(image.Width(), 5);
    EXPECT_EQ(image.PixelAt(4, 3), Argb(255, 1, 2, 3));
    // The same object is used again: a missing file must also clear the picture loaded just
    // before.
    EXPECT_FALSE(image.LoadPngFile((folder / "missing.png").string(), &error));
    EXPECT_TRUE(image.IsEmpty());
    std::filesystem::remove_all(folder);
}

// The skin's frames, as the table view loads them: a sequence that moves and fades.
TEST(AnimationFrames, FramesDecodeAtOneSizeWithAlphaAndChangeFromFrameToFrame)
{
    struct Set {
        const char* name;
        RgbaImage (*draw)(int);
        int files;
    };
    const Set sets[] = {{"tractor", DrawTractorFrame, kTractorFrameFiles}, {"throw", DrawThrowFrame, kThrowFrameFiles}};
    for (const Set& set : sets) {
        // Frames are numbered from 1 to files. A number on either side of that range draws a
        // picture of width 0.
        EXPECT_EQ(set.draw(0).Width(), 0) << set.name;
        EXPECT_EQ(set.draw(set.files + 1).Width(), 0) << set.name;
        std::vector<uint8_t> previous;
        // Every fifth frame is taken, so the comparison is between frames 1 and 6, 6 and 11 and so
        // on. The first one is compared with an empty list and differs from it by having pixels.
        for (int f = 1; f <= set.files; f += 5) {
            const PremultipliedImage frame = Decoded(Png(set.draw(f)));
            ASSERT_EQ(frame.Width(), kAnimationFrameWidth) << set.name << f;
            ASSERT_EQ(frame.Height(), kAnimationFrameHeight) << set.name << f;
            int clear = 0, seen = 0;
            // The conditional picks which counter to raise: a pixel with any alpha counts as seen,
            // one with alpha 0 as clear.
            for (int y = 0; y < frame.Height(); ++y)
                for (int x = 0; x < frame.Width(); ++x) (frame.PixelAt(x, y) >> 24 ? seen : clear) += 1;
            EXPECT_GT(clear, frame.Width() * frame.Height() / 4) << set.name << " frame " << f;
            EXPECT_GT(seen, 500) << set.name << " frame " << f;
            EXPECT_NE(frame.Pixels(), previous) << set.name << " frame " << f;
            previous = frame.Pixels();
        }
    }
    // The number in the file name is the frame number itself, counted from 1 and padded with zeros
    // to four digits.
    EXPECT_EQ(TractorFrameFile(1), "tlj/tlj0001.png");
    EXPECT_EQ(TractorFrameFile(51), "tlj/tlj0051.png");
    EXPECT_EQ(ThrowFrameFile(34), "sp/shuai0034.png");
}

} // namespace
