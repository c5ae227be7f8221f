#include <gtest/gtest.h>

#include <vector>

#include "framework/CWatchRequestDlg.h"
#include "framework/DrawingHelpers.h"
#include "tests/dialogs/DialogsTestSupport.h"

namespace {

// The player list's part: notes the answers posted to it.
class AnswerSink : public CWnd {
public:
    std::vector<std::pair<WPARAM, LPARAM>> answers;
    BOOL OnWndMsg(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) override
    {
        if (msg == WM_WATCH_ANSWER) {
            answers.emplace_back(wp, lp);
            *result = 0;
            return TRUE;
        }
        return CWnd::OnWndMsg(msg, wp, lp, result);
    }
};

void Step(HWND popup) { ::SendMessageA(popup, WM_TIMER, 10, 0); }

// Slides the popup until it is gone; false when it stays.
bool SinkAway(HWND popup)
{
    for (int i = 0; i < 200 && ::IsWindow(popup); ++i) Step(popup);
    return !::IsWindow(popup);
}

void Click(HWND popup, int id)
{
    ::SendMessageA(popup, WM_COMMAND, MAKEWPARAM(id, STN_CLICKED),
                   reinterpret_cast<LPARAM>(::GetDlgItem(popup, id)));
}

CSize PortraitSize(HWND popup)
{
    auto bitmap = reinterpret_cast<HBITMAP>(::SendDlgItemMessageA(popup, IDC_WATCH_PORTRAIT, STM_GETIMAGE, IMAGE_BITMAP, 0));
    BITMAP info{};
    if (!bitmap || !::GetObjectA(bitmap, sizeof(info), &info)) return CSize(0, 0);
    return CSize(info.bmWidth, info.bmHeight);
}

class WatchRequest : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        ASSERT_EQ(CSlidePopupDlg::GetOpenCount(), 0);
        ASSERT_TRUE(CreateHiddenTopLevel(sink, "players"));
        ASSERT_TRUE(CreateHiddenTopLevel(mainWnd, "main"));
        mainWnd.MoveWindow(100, 50, 600, 400);
        host.userName = "张三&李四";
    }
    void TearDown() override
    {
        EXPECT_EQ(CSlidePopupDlg::GetOpenCount(), 0);
        sink.DestroyWindow();
        mainWnd.DestroyWindow();
        DialogTest::TearDown();
    }
    AnswerSink sink;
    CWnd mainWnd;
};

} // namespace

TEST_F(WatchRequest, RisesAboveTheMainWindowsBottomRightWithTheRequestersName)
{
    CWatchRequestDlg* popup = CWatchRequestDlg::ShowRequest(&sink, &mainWnd, 501);
    ASSERT_NE(popup, nullptr);
    const HWND h = popup->m_hWnd;
    EXPECT_EQ(popup->GetRequesterId(), 501);
    EXPECT_EQ(ItemText(h, IDC_WATCH_NAME), "张三&李四");
    EXPECT_EQ(ItemText(h, IDC_WATCH_AGREE), "同意");
    EXPECT_EQ(ItemText(h, IDC_WATCH_REFUSE), "拒绝");

    CRect work;
    ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    Step(h);
    CRect r;
    ::GetWindowRect(h, &r);
    EXPECT_EQ(r.left, 700 - ScaleX(160) - ScaleX(10));
    EXPECT_EQ(r.Width(), ScaleX(160));
    // The rise starts 10 scaled pixels above the main window's bottom edge (450).
    EXPECT_EQ(r.bottom, 450 - ScaleY(10));
    for (int i = 0; i < 200 && HadTimer(h, 10); ++i) {
        ::SetTimer(h, 10, 10, nullptr);
        Step(h);
    }
    ::GetWindowRect(h, &r);
    EXPECT_EQ(r.Height(), ScaleY(80) - 5);
    EXPECT_TRUE(HadTimer(h, 100)); // the stay
    ::SetTimer(h, 100, 30000, nullptr);

    // Unanswered, it sinks and posts nothing.
    popup->StartHiding();
    EXPECT_TRUE(SinkAway(h));
    PumpPending();
    EXPECT_TRUE(sink.answers.empty());
}

TEST_F(WatchRequest, AgreeOrRefusePostsTheAnswerOnceAndSinks)
{
    for (int id : {IDC_WATCH_AGREE, IDC_WATCH_REFUSE}) {
        sink.answers.clear();
        CWatchRequestDlg* popup = CWatchRequestDlg::ShowRequest(&sink, &mainWnd, 502);
        ASSERT_NE(popup, nullptr);
        const HWND h = popup->m_hWnd;
        for (int i = 0; i < 5; ++i) Step(h);
        Click(h, id);
        Click(h, id == IDC_WATCH_AGREE ? IDC_WATCH_REFUSE : IDC_WATCH_AGREE); // too late
        EXPECT_TRUE(SinkAway(h));
        PumpPending();
        ASSERT_EQ(sink.answers.size(), 1u);
        EXPECT_EQ(sink.answers[0].first, 502u);
        EXPECT_EQ(sink.answers[0].second, id == IDC_WATCH_AGREE ? 1 : 0);
    }
}

TEST_F(WatchRequest, ThePortraitFileOrTheDefaultPortrait)
{
    const std::string folder = MakeTempFolder("portraits");
    WriteBmpFile(folder + "12_0.bmp", 20, 18, [](int x, int y) { return RGB(x * 10, y * 10, 90); });
    struct Case {
        const char* name;
        std::string dir;
        int portrait;
        CSize size;
    };
    const Case cases[] = {
        {"file", folder, 12, CSize(20, 18)},
        {"no file", folder, 13, CSize(24, 24)}, // the default portrait
        {"no record", folder, -1, CSize(24, 24)},
        {"no folder", "", 12, CSize(24, 24)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.portraitDir = c.dir;
        host.portrait = c.portrait;
        CWatchRequestDlg* popup = CWatchRequestDlg::ShowRequest(&sink, &mainWnd, 503);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(PortraitSize(popup->m_hWnd), c.size);
        popup->DestroyWindow();
    }
}

TEST_F(WatchRequest, Screenshot)
{
    CWatchRequestDlg* popup = CWatchRequestDlg::ShowRequest(&sink, &mainWnd, 504);
    ASSERT_NE(popup, nullptr);
    const HWND h = popup->m_hWnd;
    for (int i = 0; i < 200 && HadTimer(h, 10); ++i) {
        ::SetTimer(h, 10, 10, nullptr);
        Step(h);
    }
    CRect r;
    ::GetWindowRect(h, &r);
    Canvas canvas(r.Width(), r.Height());
    RenderWindowTree(h, canvas, 0, 0);
    SaveScreenshot(canvas, "dialogs_watch_request.png");
    EXPECT_GT(canvas.Count(RGB(0, 128, 128)), r.Width() * r.Height() / 4); // teal
    popup->DestroyWindow();
}
