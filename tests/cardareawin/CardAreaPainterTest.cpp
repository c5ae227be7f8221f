#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "controls/SkinBitmaps.h"
#include "game/CardAreaImages.h"
#include "game/CardAreaModel.h"
#include "game/CardAreaPainter.h"
#include "tests/cardimages/CardImagesSupport.h"
#include "tests/controls/PngWriter.h"

namespace {

constexpr COLORREF kTable = RGB(0, 96, 48);
constexpr uint32_t kTableRgb = 0x006030;   // the same as the canvas reads it
constexpr int kWidth = 768;
constexpr int kHeight = 705;

// The skin's bitmaps straight from the skin folder's files.
class FolderSkin : public ISkinBitmaps {
public:
    HBITMAP GetBitmapRes(LPCSTR name) override
    {
        const std::string path = SkinFolder() + "\\" + name + ".bmp";
        return static_cast<HBITMAP>(::LoadImageA(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
    }
};

int Card(int suit, int rank, int copy = 0) { return suit * 26 + copy * 13 + rank - 1; }

class CardAreaPainterTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(images.LoadLibraryImages(HallFolder())) << HallFolder();
        FolderSkin skin;
        images.LoadSkinFaces(&skin);
        images.LoadSkinBitmaps(&skin, ::GetModuleHandleA(nullptr));
        ASSERT_NE(images.GetImage(CardImage::OwnFace, 0), nullptr);
        ASSERT_NE(images.GetImage(CardImage::Face, 53), nullptr);
        model.SetViewSize(kWidth, kHeight);
    }
    // A dealt hand face up (or down for a looker-on), the others hidden, a raised
    // pair, the bottom spread with its exchangeable cards marked, a played card.
    void Deal(bool lookerOn)
    {
        model.SetLookerOn(lookerOn);
        model.ResetHands();
        model.ResetPlayedAreas();
        model.ResetBottom();
        model.ResetDealStack();
        std::vector<int> own;
        for (int i = 0; i < 25; ++i) own.push_back((i * 37) % 108);
        own.resize(33, -1);
        std::vector<int> hidden(33, -1);
        for (int i = 0; i < 25; ++i) hidden[i] = 0;
        for (int p = 0; p < 3; ++p) model.SetHand(p, 25, hidden.data());
        model.SetHand(3, 25, own.data());
        model.SetHandFaceDown(3, lookerOn);
        model.SortHandBy(3, Card(2, 5));
        model.SetSelected(3, 10, true);
        model.SetSelected(3, 11, true);
        const int bottom[8] = {Card(2, 1), Card(2, 4), Card(3, 8), Card(0, 9), Card(1, 12), 104, Card(0, 2), Card(1, 7)};
        model.SetBottomCards(bottom);
        model.LayoutBottom(true);
        model.SetBottomPresent(true);
        model.ReorderBottomForExchange();
        model.SelectBottom(7, true);
        const int played[2] = {105, 107};
        std::vector<int> list(played, played + 2);
        list.resize(33, -1);
        model.SetPlayed(1, 2, list.data());
        model.SetPlayed(2, 2, list.data());
    }
    void Paint(Canvas& canvas)
    {
        canvas.Fill(kTable);
        CardAreaPainter::DrawItems(canvas.Dc(), model.BuildTableItems(), images);
    }
    // The dealt table painted on canvas and saved beside the test program.
    void PaintDealt(Canvas& canvas, bool lookerOn, const char* name)
    {
        Deal(lookerOn);
        ASSERT_TRUE(canvas.Ready());
        Paint(canvas);
        Save(canvas, name);
    }
    void Save(const Canvas& canvas, const char* name)
    {
        ::GdiFlush();
        std::vector<uint32_t> pixels(canvas.Bits(), canvas.Bits() + kWidth * kHeight);
        for (uint32_t& p : pixels) p |= 0xFF000000u;
        EXPECT_TRUE(WritePngFile(ProgramFolder() + name, kWidth, kHeight, pixels.data()));
    }

    CCardAreaImages images;
    CardAreaModel model;
};

TEST_F(CardAreaPainterTest, OwnHandFaceUpWithARaisedPair)
{
    Canvas canvas(kWidth, kHeight);
    ASSERT_NO_FATAL_FAILURE(PaintDealt(canvas, false, "cardarea_faceup.png"));
    const IntRect hand = model.GetHandRect(3);
    // The raised slot 10 covers the 16 pixels above the lowered cards; slot 4 leaves them to the table.
    const int raisedX = hand.left + 17 * 10 + 8;
    const int lowX = hand.left + 17 * 4 + 8;
    EXPECT_FALSE(Near(canvas.At(raisedX, hand.top + 8), kTableRgb)) << std::hex << canvas.At(raisedX, hand.top + 8);
    EXPECT_EQ(canvas.At(lowX, hand.top + 8), kTableRgb);   // 0x00RRGGBB of the table
    // Inside a lowered own card: drawn over.
    EXPECT_NE(canvas.At(lowX, hand.top + 60), kTableRgb);
    // The mask keeps the table around a card's rounded corner: far outside the bottom nothing is drawn.
    const IntRect bottom = model.GetBottomRect();
    EXPECT_NE(canvas.At(bottom.left + 14 * 7 + 30, bottom.top + 40), kTableRgb);
    // Backs of the left hand.
    const IntRect left = model.GetHandRect(0);
    EXPECT_NE(canvas.At(left.left + 30, left.top + 40), kTableRgb);
}

TEST_F(CardAreaPainterTest, OwnHandFaceDownForALookerOn)
{
    Canvas canvas(kWidth, kHeight);
    ASSERT_NO_FATAL_FAILURE(PaintDealt(canvas, true, "cardarea_facedown.png"));
    const IntRect hand = model.GetHandRect(3);
    // Face-down own cards are the 71 x 96 back: nothing right of the last back's 71 pixels.
    const int last = model.LastCardSlot(3);
    EXPECT_NE(canvas.At(hand.left + 17 * last + 60, hand.top + 60), kTableRgb);
    EXPECT_EQ(canvas.At(hand.left + 17 * last + 75, hand.top + 60), kTableRgb);
}

TEST_F(CardAreaPainterTest, NumbersFromTheDigitStrips)
{
    Canvas canvas(100, 40);
    ASSERT_TRUE(canvas.Ready());
    canvas.Fill(kTable);
    CardAreaPainter::DrawGlyphs(canvas.Dc(), CardAreaModel::NumberGlyphs(2, 2, 123, 2), images);
    bool drawn = false;
    for (int x = 2; x < 41 && !drawn; ++x)
        for (int y = 2; y < 18 && !drawn; ++y) drawn = canvas.At(x, y) != kTableRgb;
    EXPECT_TRUE(drawn);
    EXPECT_EQ(canvas.At(60, 10), kTableRgb);
}

}  // namespace
