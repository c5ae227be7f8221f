/*
 * Checks CPngImage against real skin frames and a picture written on the spot. Each drawing test
 * fills an off-screen Canvas with grey, draws into it and reads single pixels back, so loading,
 * premultiplying, blending, stretching and mirroring are judged by the final colour. The skin
 * folder must be present, because a frame that fails to load ends its test at the ASSERT.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "game/PngImage.h"
#include "tests/cardimages/CardImagesSupport.h"
#include "tools/skinart/RgbaImage.h"

namespace {

// Equal channels make 0x646464 whichever way round red and blue are stored.
constexpr COLORREF kGrey = RGB(100, 100, 100);

std::string TractorFrame(int frame)
{
    // The number is padded to four digits, so frame 10 becomes \tlj\tlj0010.png, 16 characters and
    // well inside the buffer.
    char name[32];
    std::snprintf(name, sizeof name, "\\tlj\\tlj%04d.png", frame);
    return SkinFolder() + name;
}

TEST(PngImage, LoadsTheSkinsFramesAndLeavesAMissingFileEmpty)
{
    CPngImage frame;
    ASSERT_TRUE(frame.Load(TractorFrame(10))) << TractorFrame(10);
    EXPECT_TRUE(frame.IsValid());
    EXPECT_EQ(frame.GetWidth(), 360);
    EXPECT_EQ(frame.GetHeight(), 140);
    CPngImage throwFrame;
    EXPECT_TRUE(throwFrame.Load(SkinFolder() + "\\sp\\shuai0034.png"));
    // The same object held frame 34 a moment ago, so a failed load must also drop the old picture.
    EXPECT_FALSE(throwFrame.Load(SkinFolder() + "\\sp\\shuai0035.png")); // frame 35 has no file
    EXPECT_FALSE(throwFrame.IsValid());

    CPngImage missing;
    EXPECT_FALSE(missing.Load(SkinFolder() + "\\tlj\\none.png"));
    Canvas canvas(20, 20);
    canvas.Fill(kGrey);
    EXPECT_FALSE(missing.Draw(canvas.Dc(), RECT{0, 0, 20, 20}));
    EXPECT_EQ(canvas.At(10, 10), 0x646464u);
}

// Drawn at its own size over the table, each pixel is the premultiplied colour
// plus the background times what the alpha leaves.
TEST(PngImage, DrawsAFrameWithPerPixelAlpha)
{
    CPngImage frame;
    ASSERT_TRUE(frame.Load(TractorFrame(25)));
    const int w = frame.GetWidth(), h = frame.GetHeight();
    Canvas canvas(w, h);
    canvas.Fill(kGrey);
    ASSERT_TRUE(frame.Draw(canvas.Dc(), RECT{0, 0, w, h}));
    int partial = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint32_t p = frame.Pixels().PixelAt(x, y);
            const int a = static_cast<int>(p >> 24);
            uint32_t expected = 0;
            // The stored colour already carries its alpha, so only the background is scaled. With
            // alpha 128 and blue 128 this gives 128 + 100 * 127 / 255 = 177; Near absorbs the
            // rounding difference.
            for (int shift : {0, 8, 16}) expected |= static_cast<uint32_t>(Channel(p, shift) + 100 * (255 - a) / 255) << shift;
            ASSERT_TRUE(Near(canvas.At(x, y), expected)) << x << "," << y << " got " << std::hex << canvas.At(x, y)
                                                         << " want " << expected;
            partial += a > 0 && a < 255;
        }
    // Without enough half-transparent pixels the loop could pass on plain copying alone.
    EXPECT_GT(partial, 100);
}

// Left half opaque red, right half half-transparent blue: stretched ten times,
// then mirrored.
TEST(PngImage, DrawsStretchedAndMirroredWithTheAlphaAlongside)
{
    RgbaImage picture(4, 2);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 2; ++x) picture.Set(x, y, 0xFFFF0000u);
        for (int x = 2; x < 4; ++x) picture.Set(x, y, 0x800000FFu);
    }
    char temp[MAX_PATH] = "";
    ::GetTempPathA(MAX_PATH, temp);
    const std::string path = std::string(temp) + "cardimages-halves.png";
    ASSERT_TRUE(picture.WritePng(path));
    CPngImage image;
    // The file is deleted straight after this, so the later draws depend on pixels held in memory.
    ASSERT_TRUE(image.Load(path));
    ::DeleteFileA(path.c_str());

    const uint32_t red = 0xFF0000, blueOverGrey = 0x3232B2; // 128 blue + 100 x 127 / 255 grey
    struct Case {
        bool mirrored;
        uint32_t left;
        uint32_t right;
    };
    // The order matters: both rounds share one image, and Mirror changes it for good before the
    // second.
    for (const Case& c : {Case{false, red, blueOverGrey}, Case{true, blueOverGrey, red}}) {
        if (c.mirrored) image.Mirror();
        Canvas canvas(60, 40);
        canvas.Fill(kGrey);
        // The 4 x 2 picture fills 40 x 20 pixels. x = 15 falls in source column 0 and x = 44 in
        // column 3, both far from the colour change at x = 30.
        ASSERT_TRUE(image.Draw(canvas.Dc(), RECT{10, 10, 50, 30}));
        EXPECT_TRUE(Near(canvas.At(15, 20), c.left)) << c.mirrored << " " << std::hex << canvas.At(15, 20);
        EXPECT_TRUE(Near(canvas.At(44, 20), c.right)) << c.mirrored << " " << std::hex << canvas.At(44, 20);
        // Outside the rectangle the table stays.
        for (const POINT p : {POINT{9, 20}, POINT{50, 20}, POINT{30, 9}, POINT{30, 30}})
            EXPECT_EQ(canvas.At(p.x, p.y), 0x646464u) << c.mirrored << " " << p.x << "," << p.y;
    }
}

} // namespace
