/*
 * Drives the table view in a host window and checks its sizes, timers, cursor, hiding and
 * background. TestTablePane supplies the room type and the window for the start timeout, and
 * records whether the pane was visible at each skin call. Timers are checked from outside with
 * KillTimer, which fails once a timer is gone. The clock's timer belongs to the pane, the start
 * timeout's to the host, so each is looked for on its own window.
 */
#include <gtest/gtest.h>

#include "tests/chatpane/ChatPaneTestSupport.h"
#include "tests/controls/ControlsTestSupport.h"
#include "transport/GameRequestRecords.h"

namespace {

class TablePaneTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(host.CreateEx(0, CWnd::RegisterWndClass(0), "table host",
                                  WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_VISIBLE, 40, 40, 420, 340, nullptr,
                                  nullptr));
        // Set before anything can arm the start timeout, whose timer is created on this window.
        pane.frame = &host;
        ASSERT_TRUE(pane.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 320, 240), &host, 101));
        pane.SendMessage(WM_INITIALUPDATE);
        PumpMessages();
    }
    void TearDown() override { DestroyPaneAndHost(pane, host); }
    // Whether a size message leaves part of the pane to repaint.
    bool SizeInvalidates(int cx, int cy)
    {
        // Clears what earlier steps left to repaint, so an update region found below comes from
        // the size message.
        pane.ValidateRect(nullptr);
        // Only the message is sent and the window keeps its real size, so afterwards the stored
        // width and height may differ from the client area.
        pane.SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(cx, cy));
        return ::GetUpdateRect(pane.m_hWnd, nullptr, FALSE) != FALSE;
    }

    CWnd host;
    TestTablePane pane;
};

TEST_F(TablePaneTest, SizeChangesOnlyForANewNonZeroSize)
{
    const int w = pane.GetPaneWidth();
    const int h = pane.GetPaneHeight();
    EXPECT_GT(w, 0);
    EXPECT_FALSE(SizeInvalidates(w, h));
    EXPECT_FALSE(SizeInvalidates(0, 50));
    EXPECT_FALSE(SizeInvalidates(50, 0));
    // A zero in either direction is ignored as a whole: after 0 x 50 and 50 x 0 the old width
    // still stands.
    EXPECT_EQ(pane.GetPaneWidth(), w);
    EXPECT_TRUE(SizeInvalidates(200, 150));
    EXPECT_EQ(pane.GetPaneWidth(), 200);
    EXPECT_EQ(pane.GetPaneHeight(), 150);
}

TEST_F(TablePaneTest, BorderLiesOutsideTheParent)
{
    pane.MoveWindow(10, 20, 100, 80);
    RECT r;
    pane.GetWindowRect(&r);
    host.ScreenToClient(&r);
    // The pane was asked for 10, 20 and 100 x 80 and lies at 9, 19 with 102 x 82, one pixel
    // further out on each side.
    EXPECT_EQ(r.left, 9);
    EXPECT_EQ(r.top, 19);
    EXPECT_EQ(r.right - r.left, 102);
    EXPECT_EQ(r.bottom - r.top, 82);
}

TEST_F(TablePaneTest, ClockRunsOnceAndStopsCleanly)
{
    pane.StopClock();  // no clock: nothing
    EXPECT_EQ(pane.GetClockTimerId(), 0u);
    // Started twice but stopped once: that single stop has to leave no timer behind.
    pane.StartClock();
    pane.StartClock();
    EXPECT_EQ(pane.GetClockTimerId(), CGameTableView::kClockTimer);
    pane.StopClock();
    EXPECT_EQ(pane.GetClockTimerId(), 0u);
    // Stopped means gone: the timer is no longer there to kill.
    EXPECT_FALSE(::KillTimer(pane.m_hWnd, CGameTableView::kClockTimer));
}

TEST_F(TablePaneTest, StartTimeoutOnlyInServerSeatingRooms)
{
    // Both bits together turn the start timeout on; further down the room keeps only one of them
    // and the timeout is off.
    pane.roomType = kRoomTypeBit6 | kRoomTypeBit7;
    pane.InitStartTimeout();
    EXPECT_EQ(pane.GetStartTimeout(), 120);
    pane.ArmStartTimeout();
    EXPECT_EQ(pane.GetStartTimerId(), CGameTableView::kStartTimeoutTimer);
    pane.ArmStartTimeout();  // again: still one timer
    EXPECT_EQ(pane.GetStartTimerId(), CGameTableView::kStartTimeoutTimer);

    pane.SetStartTimeout(0);
    pane.ArmStartTimeout();  // disarms, arms nothing
    EXPECT_EQ(pane.GetStartTimerId(), 0u);
    // KillTimer would succeed if the timer still ran on the host, so FALSE proves it gone and not
    // merely forgotten by the pane.
    EXPECT_FALSE(::KillTimer(host.m_hWnd, CGameTableView::kStartTimeoutTimer));

    pane.SetStartTimeout(30);
    pane.ArmStartTimeout();
    pane.roomType = kRoomTypeBit6;  // another kind of room
    // Arming in the wrong kind of room must also remove the timer that the call before it started.
    pane.ArmStartTimeout();
    EXPECT_EQ(pane.GetStartTimerId(), 0u);
    EXPECT_FALSE(::KillTimer(host.m_hWnd, CGameTableView::kStartTimeoutTimer));

    // Clears the 30 set above, so that a value written by InitStartTimeout would show.
    pane.SetStartTimeout(0);
    pane.InitStartTimeout();  // not in this room either
    EXPECT_EQ(pane.GetStartTimeout(), 0);
    std::string text;
    EXPECT_FALSE(pane.RequestChangeTable(text));  // no request outside those rooms
}

TEST_F(TablePaneTest, CursorFollowsTheMode)
{
    const struct {
        int mode;
        LPCSTR cursor;
    } cases[] = {{CGameTableView::kCursorHand, IDC_HAND},
                 {CGameTableView::kCursorSizeAll, IDC_SIZEALL},
                 {CGameTableView::kCursorArrow, IDC_ARROW}};
    for (const auto& c : cases) {
        pane.SetCursorMode(c.mode);
        EXPECT_EQ(pane.SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(pane.m_hWnd), HTCLIENT), TRUE);
        // LoadCursor returns the same shared handle each time for a system cursor, so comparing
        // handles is enough.
        EXPECT_EQ(::GetCursor(), ::LoadCursorA(nullptr, c.cursor)) << c.mode;
    }
    pane.SetCursorMode(7);  // unknown: the cursor stays
    pane.SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(pane.m_hWnd), HTCLIENT);
    // The arrow is the last entry of cases and so the cursor still set; reordering the table means
    // changing this line.
    EXPECT_EQ(::GetCursor(), ::LoadCursorA(nullptr, IDC_ARROW));
}

TEST_F(TablePaneTest, HidingTellsTheSkinFirstAndShowingDoesNot)
{
    pane.ShowPane(SW_SHOW);
    EXPECT_TRUE(pane.visibleAtSkinCall.empty());
    pane.ShowPane(SW_HIDE);
    ASSERT_EQ(pane.visibleAtSkinCall.size(), 1u);
    EXPECT_TRUE(pane.visibleAtSkinCall[0]);  // still visible when the library heard of it
    EXPECT_FALSE(pane.IsWindowVisible());
    pane.ShowPane(SW_SHOW);
    EXPECT_EQ(pane.visibleAtSkinCall.size(), 1u);
}

TEST_F(TablePaneTest, BackgroundIsTiledOrFilled)
{
    // A 16 x 16 tile of four coloured quarters.
    uint32_t* bits = nullptr;
    HBITMAP tile = CreateTopDownDib(16, 16, &bits);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            bits[y * 16 + x] = (x < 8) == (y < 8) ? 0x2E7D32 : 0x1B5E20;
    pane.SetBackground(tile, RGB(0, 0, 0));

    RECT client;
    pane.GetClientRect(&client);
    Canvas canvas(client.right, client.bottom);
    RenderWindowTree(pane.m_hWnd, canvas, 0, 0);
    EXPECT_EQ(canvas.At(0, 0), RGB(0x2E, 0x7D, 0x32));
    EXPECT_EQ(canvas.At(8, 0), RGB(0x1B, 0x5E, 0x20));
    // Pixel 9, 9 of the tile in column 5 and row 3 lies in its bottom right quarter, hence the
    // first shade.
    EXPECT_EQ(canvas.At(16 * 5 + 9, 16 * 3 + 9), RGB(0x2E, 0x7D, 0x32));
    SaveScreenshot(canvas, "chatpane_table.png");

    // Without a bitmap the colour fills the pane.
    pane.SetBackground(nullptr, RGB(10, 20, 30));
    Canvas plain(client.right, client.bottom);
    RenderWindowTree(pane.m_hWnd, plain, 0, 0);
    EXPECT_EQ(plain.At(5, 5), RGB(10, 20, 30));
}

}  // namespace
