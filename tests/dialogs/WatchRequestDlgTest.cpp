/*
 * Checks the popup that CWatchRequestDlg::ShowRequest raises for a main window: its place and
 * size, the requester's id and name, the answer posted by either button, and the portrait. The
 * fixture puts mainWnd at a fixed rectangle, so the expected positions can be worked out by hand.
 * The stepping, rising and sinking are driven through the helpers of the shared fixture.
 */
#include <gtest/gtest.h>

#include <vector>

#include "framework/CWatchRequestDlg.h"
#include "framework/DrawingHelpers.h"
#include "tests/dialogs/DialogsTestSupport.h"

namespace {

constexpr int kTicks = 200;

class WatchRequest : public SlidePopupTest {
protected:
    WatchRequest() : SlidePopupTest(WM_WATCH_ANSWER) {}
    void SetUp() override
    {
        SlidePopupTest::SetUp();
        ASSERT_TRUE(CreateHiddenTopLevel(mainWnd, "main"));
        mainWnd.MoveWindow(100, 50, 600, 400);
    }
    void TearDown() override
    {
        // The base fixture is torn down while mainWnd still exists, the reverse of the order in
        // SetUp.
        SlidePopupTest::TearDown();
        mainWnd.DestroyWindow();
    }
    CWnd mainWnd;
};

} // namespace

TEST_F(WatchRequest, RisesAboveTheMainWindowsBottomRightWithTheRequestersName)
{
    CWatchRequestDlg* popup = CWatchRequestDlg::ShowRequest(&players, &mainWnd, 501);
    ASSERT_NE(popup, nullptr);
    const HWND h = popup->m_hWnd;
    EXPECT_EQ(popup->GetRequesterId(), 501);
    // The ampersand in the name must come through as one character, neither dropped nor doubled.
    EXPECT_EQ(ItemText(h, IDC_WATCH_NAME), "张三&李四");
    EXPECT_EQ(ItemText(h, IDC_WATCH_AGREE), "同意");
    EXPECT_EQ(ItemText(h, IDC_WATCH_REFUSE), "拒绝");

    CRect work;
    ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    StepPopup(h);
    CRect r;
    ::GetWindowRect(h, &r);
    // 700 is the main window's right edge, 100 + 600; the popup's own width and a scaled gap of 10
    // come off it.
    EXPECT_EQ(r.left, 700 - ScaleX(160) - ScaleX(10));
    EXPECT_EQ(r.Width(), ScaleX(160));
    // The rise starts 10 scaled pixels above the main window's bottom edge (450).
    EXPECT_EQ(r.bottom, 450 - ScaleY(10));
    RiseFully(h, kTicks);
    ::GetWindowRect(h, &r);
    EXPECT_EQ(r.Height(), ScaleY(80) - 5);
    ExpectUnansweredSink(popup, kTicks);
}

TEST_F(WatchRequest, AgreeOrRefusePostsTheAnswerOnceAndSinks)
{
    for (int id : {IDC_WATCH_AGREE, IDC_WATCH_REFUSE}) {
        // Emptied for each button, so that the answer to Agree is not counted again in the turn
        // for Refuse.
        players.received.clear();
        CWatchRequestDlg* popup = CWatchRequestDlg::ShowRequest(&players, &mainWnd, 502);
        ASSERT_NE(popup, nullptr);
        ExpectOneAnswer(popup->m_hWnd, id, id == IDC_WATCH_AGREE ? IDC_WATCH_REFUSE : IDC_WATCH_AGREE, kTicks, 502,
                        id == IDC_WATCH_AGREE ? 1 : 0);
    }
}

TEST_F(WatchRequest, ThePortraitFileOrTheDefaultPortrait)
{
    const std::string folder = MakeTempFolder("portraits");
    // The picture is 20 by 18 and the default portrait 24 by 24, so the size alone tells which one
    // is shown.
    WriteBmpFile(folder + "12_0.bmp", 20, 18, [](int x, int y) { return RGB(x * 10, y * 10, 90); });
    ExpectPortraits(
        {
            {"file", folder, 12, CSize(20, 18)},
            {"no file", folder, 13, CSize(24, 24)}, // the default portrait
            {"no record", folder, -1, CSize(24, 24)},
            {"no folder", "", 12, CSize(24, 24)},
        },
        IDC_WATCH_PORTRAIT, [&] { return CWatchRequestDlg::ShowRequest(&players, &mainWnd, 503); });
}

TEST_F(WatchRequest, Screenshot)
{
    CWatchRequestDlg* popup = CWatchRequestDlg::ShowRequest(&players, &mainWnd, 504);
    ASSERT_NE(popup, nullptr);
    ExpectRisenScreenshot(popup->m_hWnd, kTicks, "dialogs_watch_request.png");
    popup->DestroyWindow();
}
