// The seat board drawn into a memory DC from the skin's marks and the program's
// digit strip: plate fills (the banker's side in the banker colour), frames,
// names, points, ready and banker marks, the clock's digits, the own auto-play
// mark, and a screenshot of a table with all of them.

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/CGameState.h"
#include "game/CSeatBoard.h"
#include "tests/gamepanes/GamePanesTestSupport.h"

namespace {

using namespace gamepanestest;

constexpr int kWidth = 768;
constexpr int kHeight = 600;
constexpr COLORREF kCloth = RGB(20, 90, 40);
constexpr COLORREF kBankerColour = RGB(128, 64, 0);
constexpr COLORREF kTableColour = RGB(0, 64, 0);

struct Surface : ITableSurface {
    int own = 0;
    int GetOwnChair() const override { return own; }
    int GetViewWidth() const override { return kWidth; }
    int GetViewHeight() const override { return kHeight; }
};

RECT ToRect(const IntRect& r)
{
    return RECT{r.left, r.top, r.right, r.bottom};
}

class SeatBoardDraw : public ::testing::Test {
protected:
    void SetUp() override
    {
        StoreStandardTable(players);
        board.SetColours(kBankerColour, kTableColour);
        CSeatBoard::ChairRecords records{};
        for (int chair = 0; chair < 4; ++chair)
            records[chair] = players.ChairRecord(chair);
        board.LoadPlayers(records);
    }
    void Draw()
    {
        canvas.Fill(kCloth);
        CDC* dc = &canvas.dc;
        for (int p = 0; p < 4; ++p)
            board.DrawSeat(dc, p);
        board.DrawClock(dc);
    }
    // The part of the area inside the plate's frame.
    IntRect InsidePlate(IntRect area, int position)
    {
        const IntRect r = board.GetPlateRect(position);
        area.left = std::max(area.left, r.left + 1);
        area.top = std::max(area.top, r.top + 1);
        area.right = std::min(area.right, r.right - 1);
        area.bottom = std::min(area.bottom, r.bottom - 1);
        return area;
    }
    // Pixels inside the area that are neither of the two colours.
    int Others(const IntRect& area, COLORREF a, COLORREF b)
    {
        const RECT r = ToRect(area);
        int n = 0;
        canvas.Bits();
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) {
                const COLORREF c = canvas.Raw(x, y);
                if (c != a && c != b) ++n;
            }
        return n;
    }

    Surface surface;
    HallPlayerTable players;
    CGameState state{&surface};
    CSeatBoard board{&surface, &TestSkin()};
    Canvas canvas{kWidth, kHeight};
};

TEST_F(SeatBoardDraw, TheBankersSideIsFilledButOnlyTheBankerCarriesTheMark)
{
    state.Record().banker = 1;  // position 0 with own chair 0; its partner sits at the right
    state.Record().burySeconds = 7;
    board.MarkBanker(state);
    Draw();
    for (int p = 0; p < 4; ++p) {
        const IntRect r = board.GetPlateRect(p);
        const COLORREF fill = p == 0 || p == 2 ? kBankerColour : kTableColour;
        // The one-pixel black frame, then the fill just inside it.
        EXPECT_EQ(canvas.At(r.left, r.top), RGB(0, 0, 0)) << p;
        EXPECT_EQ(canvas.At(r.right - 1, r.bottom - 1), RGB(0, 0, 0)) << p;
        EXPECT_EQ(canvas.At(r.left + 1, r.top + 1), fill) << p;
        // The names are drawn (highlighted plates aside, in white).
        EXPECT_GT(canvas.Count(RGB(255, 255, 255), ToRect(board.Plate(p).nameRect)), 0) << p;
    }
    // The banker picture stands next to the name on the left plate only.
    const IntRect mark = board.Plate(0).bankerRect;
    EXPECT_GT(Others(mark, kBankerColour, kCloth), 0);
    EXPECT_EQ(Others(InsidePlate(board.Plate(2).bankerRect, 2), kBankerColour, RGB(255, 255, 255)), 0);

    // The clock runs at the banker's place with "07".
    const IntRect clock = board.GetClockRect(0);
    EXPECT_TRUE(board.IsClockShown());
    EXPECT_GT(Others(clock, kCloth, kCloth), 0);
    SaveScreenshot(canvas, "gamepanes_seatboard_banker.png");
}

TEST_F(SeatBoardDraw, ABankerOfMinusOneDrawsNoMarkAndNoClock)
{
    state.Record().banker = -1;
    board.MarkBanker(state);
    Draw();
    for (int p = 0; p < 4; ++p) {
        EXPECT_FALSE(board.Plate(p).banker);
        const IntRect r = board.GetPlateRect(p);
        EXPECT_EQ(canvas.At(r.left + 1, r.top + 1), kTableColour) << p;
        // Only the fill (and the name's white) where a banker mark would go.
        EXPECT_EQ(Others(InsidePlate(board.Plate(p).bankerRect, p), kTableColour, RGB(255, 255, 255)), 0) << p;
    }
    // No clock anywhere.
    for (int p = 0; p < 4; ++p)
        EXPECT_EQ(Others(board.GetClockRect(p), kCloth, kCloth), 0) << p;
}

TEST_F(SeatBoardDraw, ReadyMarksPointsAndHighlightsAreDrawn)
{
    board.MarkReady(2);  // position 1, the top
    board.SetPoints(3, 35);  // position 2, the right
    Draw();
    const SeatPlate& top = board.Plate(1);
    EXPECT_GT(Others(top.readyRect, kCloth, kCloth), 0);
    EXPECT_GT(canvas.Count(RGB(255, 255, 0), ToRect(top.nameRect)), 0);  // highlighted yellow
    EXPECT_EQ(canvas.Count(RGB(255, 255, 255), ToRect(top.nameRect)), 0);
    // The others carry no ready mark.
    EXPECT_EQ(Others(board.Plate(3).readyRect, kCloth, kCloth), 0);
    // Points in yellow at the right plate's far end; none on the plates without points.
    EXPECT_GT(canvas.Count(RGB(255, 255, 0), ToRect(board.Plate(2).pointsRect)), 0);
    EXPECT_GT(canvas.Count(RGB(255, 255, 0), ToRect(board.Plate(2).unitRect)), 0);
    EXPECT_EQ(canvas.Count(RGB(255, 255, 0), ToRect(board.GetPlateRect(0))), 0);
}

TEST_F(SeatBoardDraw, TheClockShowsItsTwoDigitsFromTheStrip)
{
    // Each case draws into a fresh canvas; the same seconds give the same picture.
    auto picture = [&](int seconds) {
        board.StartClock(3, seconds);
        canvas.Fill(kCloth);
        board.DrawClock(&canvas.dc);
        const RECT r = ToRect(board.GetClockRect(3));
        std::vector<COLORREF> pixels;
        canvas.Bits();
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                pixels.push_back(canvas.Raw(x, y));
        return pixels;
    };
    const auto seven = picture(7);
    EXPECT_EQ(picture(7), seven);
    EXPECT_NE(picture(8), seven);
    // Beyond the two digits the clock shows 99, below zero 00.
    EXPECT_EQ(picture(250), picture(99));
    EXPECT_EQ(picture(-5), picture(0));
    board.HideClock();
    canvas.Fill(kCloth);
    board.DrawClock(&canvas.dc);
    EXPECT_EQ(Others(board.GetClockRect(3), kCloth, kCloth), 0);
}

TEST_F(SeatBoardDraw, TheAutoPlayMarkStandsAboveTheOwnPlayedAreaOnlyWhileOn)
{
    Draw();
    const IntRect mark = board.GetAutoPlayMarkRect();
    ASSERT_GT(mark.Width(), 0);
    EXPECT_EQ(Others(mark, kCloth, kCloth), 0);
    board.SetAutoPlay(true);
    Draw();
    EXPECT_GT(Others(mark, kCloth, kCloth), 0);
    // Never for another position.
    canvas.Fill(kCloth);
    board.DrawAutoPlayMark(&canvas.dc, 1);
    EXPECT_EQ(Others(mark, kCloth, kCloth), 0);
}

TEST_F(SeatBoardDraw, AScreenshotOfAHandInProgress)
{
    state.Record().banker = 0;
    state.Record().thinkSeconds = 18;
    state.Record().roundNumber = 2;
    board.ResetSeats(state);
    board.StartBankerClock(state);
    board.SetPoints(1, 45);
    board.SetPoints(3, 20);
    board.MarkReady(2);
    board.SetAutoPlay(true);
    Draw();
    EXPECT_TRUE(board.Plate(3).banker);
    SaveScreenshot(canvas, "gamepanes_seatboard.png");
}

}  // namespace
