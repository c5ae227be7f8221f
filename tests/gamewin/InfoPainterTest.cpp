// The information corner drawn into a memory bitmap: the call's face corners
// through the mask at their places, the yellow texts only while a hand runs.

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <vector>

#include "game/CGameInfoPainter.h"
#include "game/CGameState.h"
#include "platform/CBitmap.h"
#include "platform/CDC.h"

namespace {

constexpr int kWidth = 120;
constexpr int kHeight = 100;
// Background and face share no colour channel, so a pixel shows whether the face replaced the
// background or was ORed onto it.
constexpr COLORREF kBackground = RGB(0, 0, 128);
constexpr COLORREF kFace = RGB(255, 0, 0);

// A 32-bit top-down section whose pixels the test reads back.
struct Section {
    explicit Section(int width, int height, COLORREF fill) : w(width), h(height)
    {
        BITMAPINFO info = {};
        info.bmiHeader.biSize = sizeof(info.bmiHeader);
        info.bmiHeader.biWidth = width;
        // A negative height makes row 0 the top row, which is what lets At index the pixels as y *
        // w + x. Rows of 32-bit pixels need no padding.
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        void* bits = nullptr;
        // The section's memory belongs to the bitmap, so pixels is valid just as long as the
        // bitmap exists.
        bitmap.Attach(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
        pixels = static_cast<uint32_t*>(bits);
        dc.Attach(CreateCompatibleDC(nullptr));
        // The DC's first bitmap is kept because it has to be selected back before the DC is
        // deleted.
        old = SelectObject(dc.GetSafeHdc(), bitmap.m_hObject);
        RECT all = {0, 0, width, height};
        dc.FillSolidRect(&all, fill);
        // GDI may batch drawing calls. Without the flush the memory could still lack the fill when
        // it is read directly.
        GdiFlush();
    }
    ~Section()
    {
        // The section has to leave the DC first, since GDI does not delete a bitmap that is still
        // selected.
        SelectObject(dc.GetSafeHdc(), old);
        DeleteDC(dc.Detach());
    }
    COLORREF At(int x, int y) const
    {
        GdiFlush();
        // A pixel is stored as 0x00RRGGBB while a COLORREF is 0x00BBGGRR, so red and blue change
        // places. kFace is 0x00FF0000 in memory and 0x000000FF as a COLORREF.
        const uint32_t p = pixels[y * w + x];
        return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
    }
    // Counts over x0..x1-1 and y0..y1-1, cut at the right and bottom edges. The start values are
    // not clipped and must not be negative.
    int CountOf(COLORREF colour, int x0, int y0, int x1, int y1) const
    {
        int n = 0;
        for (int y = y0; y < y1 && y < h; ++y)
            for (int x = x0; x < x1 && x < w; ++x)
                n += At(x, y) == colour ? 1 : 0;
        return n;
    }
    int w;
    int h;
    CBitmap bitmap;
    CDC dc;
    uint32_t* pixels = nullptr;
    HGDIOBJ old = nullptr;
};

class InfoPainterTest : public ::testing::Test {
protected:
    // The black mask clears the target under the corner, so the face appears in its own colour.
    InfoPainterTest() : face(71, 96, kFace), mask(71, 96, RGB(0, 0, 0)), target(kWidth, kHeight, kBackground) {}

    void SetUp() override
    {
        // The section DCs hold the bitmaps; the painter selects them into its own DC.
        SelectObject(face.dc.GetSafeHdc(), face.old);
        // A bitmap can be selected into one DC at a time. Left here, the painter's own
        // SelectObject would fail.
        SelectObject(mask.dc.GetSafeHdc(), mask.old);
        resources.mask = &mask.bitmap;
        // Notes which face index was asked for and hands out the same red bitmap for whatever
        // index comes.
        resources.face = [this](int index) {
            faces.push_back(index);
            return &face.bitmap;
        };
    }

    void TearDown() override
    {
        face.old = SelectObject(face.dc.GetSafeHdc(), face.bitmap.m_hObject);
        mask.old = SelectObject(mask.dc.GetSafeHdc(), mask.bitmap.m_hObject);
    }

    Section face;
    Section mask;
    Section target;
    CGameInfoPainter::Resources resources;
    std::vector<int> faces;
};

TEST_F(InfoPainterTest, APairCallShowsTwoFaceCornersAndNoTextWithoutAGame)
{
    CGameState state;
    state.SetCallCard(13);
    state.SetCallCount(2);
    CGameInfoPainter::DrawInfo(&target.dc, state, false, resources);
    // A count of 2 fetches the face twice, and card 13 becomes index 12.
    EXPECT_EQ(faces, (std::vector<int>{12, 12}));
    EXPECT_EQ(target.At(25, 22), kFace);
    // The second corner covers x 39 to 54 and y 22 to 51. It starts 14 pixels right of the first,
    // so two columns overlap.
    EXPECT_EQ(target.At(39 + 15, 22 + 29), kFace) << "the second corner's far pixel";
    EXPECT_EQ(target.At(39 + 16, 30), kBackground) << "16 pixels wide";
    EXPECT_EQ(target.At(30, 22 + 30), kBackground) << "30 pixels high";
    EXPECT_EQ(target.At(24, 30), kBackground);
    EXPECT_EQ(target.CountOf(RGB(255, 255, 0), 0, 54, kWidth, kHeight), 0) << "no base score while no game runs";
}

TEST_F(InfoPainterTest, NoCallNoCornersAndTheTextsWhileAGameRuns)
{
    CGameState state;
    state.SetLevel(3);
    state.Record().scoreBase = 250;
    CGameInfoPainter::DrawInfo(&target.dc, state, true, resources);
    EXPECT_TRUE(faces.empty());
    EXPECT_EQ(target.CountOf(kFace, 0, 0, kWidth, kHeight), 0);
    // How many pixels the glyphs cover depends on the font, so the test asks just for more than
    // none.
    EXPECT_GT(target.CountOf(RGB(255, 255, 0), 0, 60, kWidth, kHeight), 0) << "the base score in yellow";
}

TEST_F(InfoPainterTest, AMaskKeepsTheBackgroundWhereItIsSet)
{
    Section whiteMask(71, 96, RGB(255, 255, 255));
    SelectObject(whiteMask.dc.GetSafeHdc(), whiteMask.old);
    resources.mask = &whiteMask.bitmap;
    CGameState state;
    state.SetCallCard(105);
    state.SetCallCount(1);
    CGameInfoPainter::DrawInfo(&target.dc, state, false, resources);
    // Card 105 becomes index 53, so the index is not simply the card number less one.
    EXPECT_EQ(faces, (std::vector<int>{53}));
    // White mask: the target is kept and the face ORed onto it.
    EXPECT_EQ(target.At(30, 30), RGB(255, 0, 128));
    whiteMask.old = SelectObject(whiteMask.dc.GetSafeHdc(), whiteMask.bitmap.m_hObject);
}

}  // namespace
