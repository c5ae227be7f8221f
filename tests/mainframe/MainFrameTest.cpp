// Wine: the game's main frame made with its panes in a real window, and the
// points and record pane on its own.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "framework/CGameApp.h"
#include "framework/WindowCapture.h"
#include "game/CChatView.h"
#include "game/CGameState.h"
#include "game/CMainFrame.h"
#include "game/COperateView.h"
#include "game/CPlayerView.h"
#include "game/CTableView.h"
#include "game/CTableView2.h"
#include "game/ICardAreaOps.h"
#include "game/ISeatBoardOps.h"
#include "game/PlayerDetails.h"
#include "game/TableViewAppHost.h"
#include "res/GameDialogsRes.h"
#include "tests/controls/PngWriter.h"
#include "tests/winsupport/RichEditText.h"

namespace {

// Handles what is waiting in this thread's queue and returns without blocking once it is empty.
// Messages posted while it runs are handled in the same call.
void Pump()
{
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        // A quit message is dropped and the loop goes on, so that one left by a destroyed window
        // does not end the pumping early for the messages behind it.
        if (msg.message == WM_QUIT)
            continue;
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
}

// Gives the frame a real table state, which a case can reach through `state`, and remembers the
// options it is handed. It has no quit request side and hands out an empty set of table view
// hosts.
struct FakeHost : IMainFrameHost {
    CGameState state;
    GameOptions options;
    CGameState* GetGameState() override { return &state; }
    GameOptions GetGameOptions() const override { return options; }
    void SetGameOptions(const GameOptions& o) override { options = o; }
    IQuitRequestOps* GetQuitRequestOps() override { return nullptr; }
    TableViewHosts GetTableViewHosts() override { return {}; }
};

// Counts the entered-game message on a pane.
struct MessageCounter {
    // A window subclass procedure whose reference data is the address of an int, which must live
    // until the subclass is removed.
    static LRESULT CALLBACK Proc(HWND w, UINT m, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR ref)
    {
        if (m == CMainFrame::kEnteredMessage)
            ++*reinterpret_cast<int*>(ref);
        // The message is passed on, counted or not, so the pane under watch goes on working as it
        // would without the counter.
        return ::DefSubclassProc(w, m, wp, lp);
    }
};

std::string ProgramDir()
{
    char path[MAX_PATH];
    ::GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string dir(path);
    // Keeps the closing backslash, so "C:\t\a.exe" gives "C:\t\". With no separator at all npos +
    // 1 wraps to 0 and the result is empty, which puts the pictures in the current directory.
    return dir.substr(0, dir.find_last_of("\\/") + 1);
}

// The window's picture as a PNG: the framework's capture prints window by window
// (WM_PRINT of the frame leaves the splitters' panes unpainted), its BMP then
// turned into a PNG.
bool SavePicture(HWND window, const std::string& name)
{
    const std::string png = ProgramDir() + name;
    // The interim bitmap stands beside the picture as "name.png.bmp" and is deleted once it has
    // been read, even when reading it failed.
    const std::string bmp = png + ".bmp";
    if (!SaveWindowPicture(window, bmp))
        return false;
    std::FILE* in = std::fopen(bmp.c_str(), "rb");
    if (!in)
        return false;
    BITMAPFILEHEADER file{};
    BITMAPINFOHEADER header{};
    // Each check runs only if those before it passed, so a short file never has its header fields
    // used. A positive height is required because that marks a bitmap stored bottom-up, which the
    // copying below relies on.
    bool ok = std::fread(&file, sizeof file, 1, in) == 1 && std::fread(&header, sizeof header, 1, in) == 1 &&
              header.biBitCount == 24 && header.biWidth > 0 && header.biHeight > 0;
    const int w = ok ? header.biWidth : 0, h = ok ? header.biHeight : 0;
    // Bitmap rows are padded to a multiple of four bytes: a width of 5 takes 15 bytes of colour,
    // and (15 + 3) with its low two bits cleared makes 16.
    const size_t stride = (size_t(w) * 3 + 3) & ~size_t(3);
    std::vector<unsigned char> rows(stride * size_t(h));
    // The pixels are found through the offset in the file header and not by assuming that they
    // follow the two headers directly.
    ok = ok && std::fseek(in, long(file.bfOffBits), SEEK_SET) == 0 && std::fread(rows.data(), rows.size(), 1, in) == 1;
    std::fclose(in);
    ::DeleteFileA(bmp.c_str());
    if (!ok)
        return false;
    std::vector<uint32_t> pixels(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y) {
        // The BMP keeps its rows bottom-up, each pixel blue, green, red.
        const unsigned char* row = rows.data() + stride * size_t(h - 1 - y);
        // The three bytes are turned round and given full opacity: blue 0x10, green 0x20, red 0x30
        // become 0xFF302010.
        for (int x = 0; x < w; ++x)
            pixels[size_t(y) * size_t(w) + size_t(x)] =
                0xFF000000u | uint32_t(row[3 * x + 2]) << 16 | uint32_t(row[3 * x + 1]) << 8 | row[3 * x];
    }
    return WritePngFile(png, w, h, pixels.data());
}

// The user sits at chair 0.
class TestFrame : public CMainFrame {
protected:
    // The quit case depends on this chair, as it sets the request counter at index 0 of the table
    // state.
    int LocalChair() const override { return 0; }
};

// A frame laid out for another screen than the test display's, its client area
// that screen's size.
class SizedFrame : public TestFrame {
public:
    explicit SizedFrame(SIZE screen) : m_screen(screen) {}
    BOOL OnWndMsg(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) override
    {
        // The base class goes first, so the limit set below is the last word and is not
        // overwritten by the frame's own handling.
        const BOOL handled = TestFrame::OnWndMsg(msg, wp, lp, result);
        // A screen wider than the display's still gets its whole width.
        if (msg == WM_GETMINMAXINFO) {
            auto* info = reinterpret_cast<MINMAXINFO*>(lp);
            // Windows normally keeps a sizable window from growing much past the desktop. For a
            // 1366 by 768 screen this raises the limit to 5464 by 3072, room enough for the client
            // area plus borders.
            info->ptMaxTrackSize = {4 * m_screen.cx, 4 * m_screen.cy};
        }
        return handled;
    }

protected:
    // The layout takes its screen size from here, so the pane sizes can be checked against fixed
    // numbers whatever display the test runs on.
    SIZE LayoutScreenSize() const override { return m_screen; }

private:
    SIZE m_screen;
};

// One frame for the program: the cases look at it in turn.
class MainFrameTest : public ::testing::Test {
protected:
    // Runs once before the first case. The host is set before the frame is made, and the window is
    // maximised and laid out before the queue is emptied, so the cases start from a settled
    // window.
    static void SetUpTestSuite()
    {
        // The chat pane's log is a rich edit control.
        ::LoadLibraryA("riched20.dll");
        host = new FakeHost;
        CMainFrame::SetHost(host);
        frame = new TestFrame;
        // On failure the pointer goes back to null, which SetUp turns into a plain failure of
        // every case instead of a crash on a missing window.
        if (!frame->LoadFrame(128, WS_OVERLAPPEDWINDOW)) {
            frame = nullptr;
            return;
        }
        frame->InitialUpdateFrame(nullptr, TRUE);
        frame->ShowWindow(SW_SHOWMAXIMIZED);
        frame->RecalcLayout();
        Pump();
    }
    void SetUp() override
    {
        ASSERT_NE(frame, nullptr);
        // Clears what the case before left in the queue, as all cases share one frame and one
        // thread.
        Pump();
    }

    // Shared by all cases and kept to the end of the program, so what one case changes in the
    // state or the panes is there for the next. A case that needs clean values sets them itself or
    // makes its own objects.
    static inline FakeHost* host = nullptr;
    static inline CMainFrame* frame = nullptr;
};

TEST_F(MainFrameTest, PanesSitInTheTwoSplitters)
{
    const int screenWidth = ::GetSystemMetrics(SM_CXSCREEN);
    const int screenHeight = ::GetSystemMetrics(SM_CYSCREEN);
    CFlatSplitterWnd& outer = frame->OuterSplitter();
    CFlatSplitterWnd& inner = frame->InnerSplitter();
    EXPECT_EQ(outer.GetColumnCount(), 2);
    EXPECT_EQ(inner.GetRowCount(), 4);
    // The casts bring both sides to the same base pointer type, so the check is whether they are
    // one and the same object.
    EXPECT_EQ(outer.GetPane(0, 0), static_cast<CWnd*>(frame->GetTableView()));
    EXPECT_EQ(outer.GetPane(0, 1), static_cast<CWnd*>(&inner));
    EXPECT_EQ(inner.GetPane(0, 0), static_cast<CWnd*>(frame->GetOperateView()));
    EXPECT_EQ(inner.GetPane(1, 0), static_cast<CWnd*>(frame->GetPointsPane()));
    EXPECT_EQ(inner.GetPane(2, 0), static_cast<CWnd*>(frame->GetPlayerView()));
    EXPECT_EQ(inner.GetPane(3, 0), frame->GetChatRowPane());
    ASSERT_NE(frame->GetChatView(), nullptr);
    EXPECT_EQ(static_cast<CWnd*>(frame->GetChatView()), frame->GetChatRowPane());
    EXPECT_NE(frame->GetDialogBar(), nullptr);

    RECT client{};
    frame->GetClientRect(&client);
    const CRect table = outer.GetPaneRect(0, 0);
    // Three quarters of the screen's width, as far as the window has room.
    if (client.right >= screenWidth) {
        EXPECT_EQ(table.Width(), CMainFrame::TableWidth(screenWidth));
    }
    // Checked as a share of the client width with two hundredths to spare, so it holds too when
    // the window is narrower than the screen and the exact check above is skipped.
    EXPECT_NEAR(double(table.Width()) / client.right, 0.75, 0.02);
    EXPECT_EQ(inner.GetPaneRect(0, 0).Height(), CMainFrame::kOperateHeight);
    EXPECT_EQ(inner.GetPaneRect(1, 0).Height(), CMainFrame::PointsHeight(screenHeight));
    // Fixed inputs pin down the formulas apart from the display: 1024 * 3 / 4 = 768, and 768 / 5 =
    // 153 plus 10 is 163.
    EXPECT_EQ(CMainFrame::TableWidth(1024), 768);
    EXPECT_EQ(CMainFrame::PointsHeight(768), 163);
    // The right column's panes follow each other from the top.
    EXPECT_LT(inner.GetPaneRect(0, 0).bottom, inner.GetPaneRect(1, 0).top + 1);
    // With whole numbers, being below top + 1 means that the upper pane ends at or above the top
    // of the next; touching is allowed, overlapping is not.
    EXPECT_LT(inner.GetPaneRect(2, 0).bottom, inner.GetPaneRect(3, 0).top + 1);
    EXPECT_TRUE(SavePicture(frame->m_hWnd, "mainframe.png"));
}

TEST_F(MainFrameTest, PanesFollowTheScreenTheFrameIsLaidOutFor)
{
    struct Screen {
        int width, height;
        int tableWidth;    // three quarters of the width
        int pointsHeight;  // a fifth of the height and 10
        const char* picture;
    };
    // Both screens have the same height and so the same points height. The second width does not
    // divide evenly: three quarters of 1366 is 1024.5, expected as 1024.
    const Screen screens[] = {
        {1024, 768, 768, 163, "mainframe_1024x768.png"},
        {1366, 768, 1024, 163, "mainframe_1366x768.png"},
    };
    // The frame's own host, so that the suite's table state keeps its surface.
    FakeHost own;
    for (const Screen& s : screens) {
        SCOPED_TRACE(s.picture);
        EXPECT_EQ(CMainFrame::TableWidth(s.width), s.tableWidth);
        EXPECT_EQ(CMainFrame::PointsHeight(s.height), s.pointsHeight);
        // The host is swapped before the frame is made and put back at the end of each pass, as
        // well as on the early way out, because the setting is shared by all frames.
        CMainFrame::SetHost(&own);
        auto* sized = new SizedFrame(SIZE{s.width, s.height});
        if (!sized->LoadFrame(128, WS_OVERLAPPEDWINDOW)) {
            delete sized;
            CMainFrame::SetHost(host);
            FAIL() << "no frame";
        }
        sized->InitialUpdateFrame(nullptr, TRUE);
        // Starts from the wanted client area and lets Windows add caption, borders and menu, so
        // that the client area comes out at exactly the screen's size. The box may then have a
        // negative left and top, hence the differences below.
        RECT outerBox{0, 0, s.width, s.height};
        ::AdjustWindowRectEx(&outerBox, DWORD(sized->GetStyle()), ::GetMenu(sized->m_hWnd) != nullptr,
                             DWORD(sized->GetExStyle()));
        sized->SetWindowPos(nullptr, 0, 0, outerBox.right - outerBox.left, outerBox.bottom - outerBox.top,
                            SWP_NOZORDER | SWP_NOACTIVATE);
        // Lays the panes out again at the new size before anything is measured; the first layout
        // was made while the window still had its starting size.
        sized->RecalcLayout();
        Pump();

        RECT client{};
        sized->GetClientRect(&client);
        // Confirms that the window really got the asked size. Were it cut down to the display, the
        // pane checks below would fail for a reason that has nothing to do with the layout.
        EXPECT_EQ(client.right, s.width);
        EXPECT_EQ(client.bottom, s.height);
        CFlatSplitterWnd& outer = sized->OuterSplitter();
        CFlatSplitterWnd& inner = sized->InnerSplitter();
        RECT outerClient{};
        outer.GetClientRect(&outerClient);
        EXPECT_EQ(outerClient.right, s.width);
        // The panes lie inside the splitters' borders.
        CRect outerInside, innerInside;
        // The outer edges are compared with these inside rectangles and not with the client area,
        // since the border takes some of it on each side.
        outer.GetInsideRect(outerInside);
        inner.GetInsideRect(innerInside);
        const CRect table = outer.GetPaneRect(0, 0);
        const CRect column = outer.GetPaneRect(0, 1);
        EXPECT_EQ(table.left, outerInside.left);
        EXPECT_EQ(table.Width(), s.tableWidth);
        // The right column takes what the table leaves, past the bar.
        EXPECT_GT(column.left, table.right);
        EXPECT_EQ(column.right, outerInside.right);
        EXPECT_EQ(column.Height(), table.Height());
        // The third height is asked of the frame, as it has no fixed number here. The fourth row
        // is left out because it takes what remains and is checked by itself.
        const int heights[] = {CMainFrame::kOperateHeight, s.pointsHeight, sized->GetPlayerPaneHeight()};
        // Three passes, each looking one row ahead, so the last one compares row 2 with the chat
        // row 3.
        for (int row = 0; row < 3; ++row) {
            const CRect pane = inner.GetPaneRect(row, 0);
            EXPECT_EQ(pane.Height(), heights[row]) << "row " << row;
            EXPECT_EQ(pane.Width(), column.Width()) << "row " << row;
            EXPECT_LE(pane.bottom, inner.GetPaneRect(row + 1, 0).top) << "row " << row;
        }
        // The chat row has the rest, down to the column's bottom.
        const CRect chat = inner.GetPaneRect(3, 0);
        EXPECT_EQ(chat.bottom, innerInside.bottom);
        EXPECT_GT(chat.Height(), 0);
        EXPECT_TRUE(SavePicture(sized->m_hWnd, s.picture));
        // Destroyed and its messages handled while its own host is still set, and only then is the
        // suite's host put back.
        sized->DestroyWindow();
        Pump();
        CMainFrame::SetHost(host);
    }
    // Making and destroying the other frames must not have touched the suite's state: its surface
    // is still the table view of the shared frame.
    EXPECT_EQ(host->state.GetSurface(), static_cast<const ITableSurface*>(frame->GetGameTable()));
}

TEST_F(MainFrameTest, ColumnZeroHoldsTheGameTableViewAndTheFrameHandsOutTheGamePanes)
{
    CTableView* table = frame->GetGameTable();
    ASSERT_NE(table, nullptr) << "a host with a table state gets the game's table view";
    EXPECT_EQ(static_cast<CWnd*>(table), frame->OuterSplitter().GetPane(0, 0));
    EXPECT_EQ(static_cast<CGameTableView*>(table), frame->GetTableView());
    // The state is tied to the view as its drawing surface as soon as the frame exists, without
    // the test connecting the two.
    EXPECT_EQ(host->state.GetSurface(), static_cast<const ITableSurface*>(table));

    // The same frame seen through the interface the notify handler uses, so the checks below cover
    // what that side is handed.
    ILevelUpFrameOps& ops = *frame;
    EXPECT_EQ(ops.GetGameTableView(), static_cast<ILevelUpTableViewOps*>(table));
    EXPECT_EQ(ops.GetPointsPane(), static_cast<IPointsPaneOps*>(frame->GetPointsPane()));
    EXPECT_NE(ops.GetGameChatView(), nullptr);
    EXPECT_NE(ops.GetGamePlayerView(), nullptr);
    ASSERT_NE(ops.GetSeatBoard(), nullptr);
    ASSERT_NE(ops.GetCardArea(), nullptr);
    // The card area's side reaches the table view's own card area.
    const int before = table->CardArea().GetReferenceCard();
    // Picks 7 or 8, whichever is not set already, so the value surely changes and a call that went
    // nowhere would be noticed.
    ops.GetCardArea()->SetReferenceCard(before == 7 ? 8 : 7);
    EXPECT_EQ(table->CardArea().GetReferenceCard(), before == 7 ? 8 : 7);
    // Puts the old card back, as the frame is shared with the cases after this one.
    ops.GetCardArea()->SetReferenceCard(before);
}

TEST_F(MainFrameTest, TheTableViewsChatLinesReachTheChatLog)
{
    CGameChatView* chat = frame->GetChatView();
    ASSERT_NE(chat, nullptr);
    // The table view's application over a framework application whose main window is the frame.
    CGameApp app("wjkb", 21230, 12, 0);
    // The chat line finds its way to the log through the application's main window, so this must
    // be set before the first line is shown.
    app.m_pMainWnd = frame;
    CTableViewAppHost host(app);
    host.ShowChatLine(" <c=2906200>请求h2view给我看牌\r\n");
    // A null line brings no text to look for; the case only needs the call to return.
    host.ShowChatLine(nullptr);
    Pump();
    // Parts the local application from the shared frame before it goes out of scope.
    app.m_pMainWnd = nullptr;
    // Looks for the text without the colour mark in front of it, so the check does not depend on
    // how the log treats that mark.
    EXPECT_NE(RichEditText936(chat->GetLog()).find("请求h2view给我看牌"), std::string::npos);
}

TEST_F(MainFrameTest, TheEnteredMessageReachesEveryPane)
{
    // One counter for each of the five panes, filled through the subclass that is put on each
    // window below.
    int counts[5] = {};
    CWnd* panes[5] = {frame->GetChatRowPane(), frame->GetOperateView(), frame->GetPlayerView(), frame->GetTableView(),
                      frame->GetPointsPane()};
    for (int i = 0; i < 5; ++i) {
        ASSERT_NE(panes[i], nullptr) << i;
        ::SetWindowSubclass(panes[i]->m_hWnd, MessageCounter::Proc, 1, DWORD_PTR(&counts[i]));
    }
    // Sent to the frame alone; the panes get it only if the frame hands it on. The pump after it
    // also lets through what the frame may have posted instead of sent.
    frame->SendMessage(CMainFrame::kEnteredMessage);
    Pump();
    for (int i = 0; i < 5; ++i) {
        // Exactly one: a zero is a pane left out, a two a pane that was told twice.
        EXPECT_EQ(counts[i], 1) << "pane " << i;
        ::RemoveWindowSubclass(panes[i]->m_hWnd, MessageCounter::Proc, 1);
    }
}

TEST_F(MainFrameTest, ConfirmQuitAsksTheRightQuestion)
{
    struct Case {
        int requests;      // the local chair's quit requests so far
        bool leaveAnswer;  // the dialog's or box's answer
        int boxType;       // -1: the quit dialog ran instead
        BOOL leaves;
    };
    // The first two requests run the dialog and from the third on the box asks instead. Each way
    // is tried with a yes and a no, so the answer has to reach the return value.
    const Case cases[] = {
        {0, true, -1, TRUE},
        {1, false, -1, FALSE},
        {2, true, CMainFrame::kQuestionBox, TRUE},
        {2, false, CMainFrame::kQuestionBox, FALSE},
    };
    for (const Case& c : cases) {
        // Index 0 is the chair that TestFrame gives as the local one.
        host->state.Record().quitCounters[0] = c.requests;
        int dialogs = 0;
        // Stays -1 unless the box is called, which is how the table marks the rows where the
        // dialog must run.
        int boxType = -1;
        std::string boxText;
        // Both hooks write to this pass's own variables, so each pass sets them again. They also
        // keep real modal windows from stopping the test.
        frame->SetQuitDialog([&] {
            ++dialogs;
            return c.leaveAnswer;
        });
        frame->SetQuitBox([&](const std::string& text, int seconds, int type) {
            EXPECT_EQ(seconds, 5);
            boxType = type;
            boxText = text;
            // The box answers with a button and not with a truth value: OK leaves, Cancel stays.
            return c.leaveAnswer ? IDOK : IDCANCEL;
        });
        EXPECT_EQ(frame->ConfirmQuit(), c.leaves) << c.requests;
        EXPECT_EQ(boxType, c.boxType) << c.requests;
        // Shows that the dialog and the box never both run: one dialog when no box is expected,
        // none when there is one.
        EXPECT_EQ(dialogs, c.boxType < 0 ? 1 : 0) << c.requests;
        if (c.boxType >= 0) {
            EXPECT_EQ(boxText, kTextConfirmQuit);
        }
    }
}

TEST_F(MainFrameTest, PointsPaneShowsCardsAndRecordTabs)
{
    CTableView2* points = frame->GetPointsPane();
    ASSERT_NE(points, nullptr);
    CCustomTabCtrl& tabs = points->TabStrip();
    ASSERT_TRUE(tabs.GetSafeHwnd());
    ASSERT_EQ(tabs.GetItemCount(), 2);
    EXPECT_EQ(tabs.GetItemText(0), "闲家分");
    EXPECT_EQ(tabs.GetItemText(1), "战绩榜");
    EXPECT_EQ(tabs.GetItemData(0), 4u);
    EXPECT_EQ(tabs.GetItemData(1), 5u);
    EXPECT_EQ(tabs.GetCurSel(), 0);

    const int32_t captured[] = {3, 8, 11, 12, 29};
    points->SetCapturedCards(5, captured, 5);
    // Five cards but only four amounts, so one of the five adds nothing and the total is 30.
    EXPECT_EQ(points->GetCapturedTotal(), 5 + 10 + 10 + 5);

    PlayerRecord a{}, b{};
    a.userId = 21;
    a.chair = 2;
    std::snprintf(a.name, sizeof(a.name), "%s", "西家");
    b.userId = 20;
    b.chair = 0;
    std::snprintf(b.name, sizeof(b.name), "%s", "东家");
    // Chair 2 is added before chair 0, yet the checks below expect chair 0 in row 0: the rows go
    // by chair and not by the order of adding.
    points->AddPlayerRow(a);
    points->AddPlayerRow(b);
    // The result record is given no round number here; the new column takes its title from the
    // table state, so this has to be set first.
    host->state.Record().roundNumber = 1;
    RoundResultRecord result{};
    result.table.scoreChange[0] = 6;
    result.table.scoreChange[2] = -6;
    points->AddRoundResult(result);
    CColumnListCtrl& list = points->RecordList();
    ASSERT_EQ(list.GetItemCount(), 2);
    // Column 0 has the name, column 1 the running total and column 2 the hand, so after a single
    // hand total and hand show the same number.
    EXPECT_EQ(list.GetItemText(0, 0), "东家");
    EXPECT_EQ(list.GetItemText(0, 1), "6");
    EXPECT_EQ(list.GetItemText(1, 2), "-6");
    LVCOLUMNA column{};
    char title[32] = {};
    // The control copies the title into the caller's buffer and needs both its address and its
    // size.
    column.mask = LVCF_TEXT;
    column.pszText = title;
    column.cchTextMax = sizeof(title);
    ASSERT_TRUE(list.GetColumn(2, &column));
    EXPECT_STREQ(title, "第1局");

    points->OnTabChanged(CTableView2::kRecordTab);
    EXPECT_TRUE(points->IsListShown());
    EXPECT_TRUE(list.IsWindowVisible());
    // Sends the timer message directly instead of waiting for it. It must bring back the points,
    // hide the list and set the tab strip to the first tab as well.
    points->SendMessage(WM_TIMER, CTableView2::kBackToPointsTimer);
    EXPECT_FALSE(points->IsListShown());
    EXPECT_FALSE(list.IsWindowVisible());
    EXPECT_EQ(tabs.GetCurSel(), 0);
    EXPECT_TRUE(SavePicture(points->m_hWnd, "mainframe_points.png"));
}

TEST_F(MainFrameTest, PostedAddressesAreTakenOnce)
{
    CTableView2* points = frame->GetPointsPane();
    ASSERT_NE(points, nullptr);
    // The address is posted and not taken at once, so the pump must run before LastAddress can
    // show it.
    points->OnTableText("http://example.invalid/table.html");
    Pump();
    EXPECT_EQ(points->LastAddress(), "http://example.invalid/table.html");
    // A value the pane did not post is never read.
    char foreign[] = "http://other.invalid/";
    // Sends the pane's own message with a pointer it never posted. The address must stay as it
    // was, since a message's parameter alone proves nothing about what it points to.
    points->SendMessage(CTableView2::kTableTextMessage, WPARAM(foreign));
    EXPECT_EQ(points->LastAddress(), "http://example.invalid/table.html");
}

// The server's addresses take the URL opener's way: what it refuses the web pane never opens.
TEST_F(MainFrameTest, ThePointsPaneOpensOnlyWhatTheUrlOpenerLets)
{
    CTableView2* points = frame->GetPointsPane();
    ASSERT_NE(points, nullptr);
    // An accepted address goes first, so that a refusal can be seen as this one staying in place.
    points->OnTableText("https://example.invalid/page.html");
    Pump();
    ASSERT_EQ(points->LastAddress(), "https://example.invalid/page.html");
    // Script, file and ftp addresses, an http one with a user name in it and one behind an unknown
    // scheme: each must leave the last address alone.
    for (const char* refused : {"javascript:alert(1)", "file:///c:/windows/win.ini", "ftp://example.invalid/",
                                "http://user@example.invalid/", "qvxnew:http://example.invalid/"}) {
        SCOPED_TRACE(refused);
        points->OnTableText(refused);
        Pump();
        EXPECT_EQ(points->LastAddress(), "https://example.invalid/page.html");
    }
    // The entered message's address too.
    points->PostAddress(CTableView2::kEnterGameMessage, "javascript:alert(2)");
    Pump();
    EXPECT_EQ(points->LastAddress(), "https://example.invalid/page.html");
}

// A points pane of its own beside the frame's, so that its size and its hook are the test's.
TEST_F(MainFrameTest, APointsPaneTooSmallForTheTotalLeavesItToTheTableView)
{
    auto* pane = new CTableView2;
    const RECT rect{0, 0, 256, 163};
    ASSERT_TRUE(pane->Create(nullptr, nullptr, WS_CHILD, rect, frame, 0xE900));
    pane->OnInitialUpdate();
    // Takes down every call of the hook with its value, so both whether it was called and what it
    // said can be checked.
    std::vector<bool> told;
    pane->SetTotalOnTableHook([&](bool tableShows) { told.push_back(tableShows); });
    // Gives the pane a total to show, as the sizes below are about where that total is drawn.
    const int32_t captured[] = {3, 8};
    pane->SetCapturedCards(2, captured, 2);
    struct Case {
        int width, height;
        bool onTable;
    };
    // Narrower than 50 or 40 high and lower: the table view shows the total.
    const Case cases[] = {{256, 163, false}, {256, 40, true}, {256, 41, false}, {49, 163, true},
                          {50, 163, false},  {30, 20, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        told.clear();
        // Hands the pane the size in the message without resizing the window, which stays 256 by
        // 163. The pairs 40 and 41 high and 49 and 50 wide stand on either side of the two limits.
        pane->SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(c.width, c.height));
        EXPECT_EQ(pane->IsTotalOnTable(), c.onTable);
        // Each paint while the pane is too small has the table view paint its total again.
        told.clear();
        pane->Repaint();
        Pump();
        CDC dc;
        // Draws once directly, so there is a paint whether or not the pump brought one. Detaching
        // below gives the handle back to ReleaseDC and keeps the CDC destructor from deleting it.
        dc.Attach(::GetDC(pane->m_hWnd));
        pane->OnDraw(&dc);
        ::ReleaseDC(pane->m_hWnd, dc.Detach());
        // The hook must be silent when the pane has room for the total itself; when it is called,
        // the loop below wants true each time.
        EXPECT_EQ(!told.empty(), c.onTable);
        for (bool shows : told)
            EXPECT_TRUE(shows);
    }
    pane->DestroyWindow();
}

// The watched player's name goes to its own field of the details: shown for a
// looker-on, empty for a player whatever the hall's record held there.
TEST_F(MainFrameTest, PlayerDetailsShowTheWatchedPlayerOfALookerOnOnly)
{
    CGameApp app("wjkb", 21230, 12, 0);
    PlayerRecord* seated = app.Players().ChairRecord(1);
    ASSERT_NE(seated, nullptr);
    // Seats a player at chair 1, the chair both records below name. This is the name the details
    // may show as the watched one.
    seated->userId = 31;
    seated->chair = 1;
    std::snprintf(seated->name, sizeof(seated->name), "%s", "北家");
    struct Case {
        int32_t lookerOn;
        const char* watching;
    };
    // The same record twice but for the looker-on flag, so the difference in the field comes from
    // that flag alone.
    const Case cases[] = {{1, "北家"}, {0, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lookerOn);
        PlayerRecord record{};
        record.userId = 40;
        record.chair = 1;
        record.lookerOn = c.lookerOn;
        std::snprintf(record.name, sizeof(record.name), "%s", "看客");
        std::snprintf(record.secondName, sizeof(record.secondName), "%s", "小名");
        // Fills the record's own watched-name bytes with letters, without an end mark. Any Z in
        // the dialog would show that they were read instead of the seated player's name.
        std::memset(reinterpret_cast<char*>(&record) + kWatchedNameOffset, 'Z', kWatchedNameSize);
        frame->ShowPlayerInfo(record);
        HWND popup = nullptr;
        ::EnumThreadWindows(
            ::GetCurrentThreadId(),
            [](HWND w, LPARAM found) {
                // The popup is found by its title among this thread's windows. The callback
                // captures nothing, as Windows wants a plain function, so the result goes out
                // through the LPARAM; returning FALSE ends the search.
                char title[32] = "";
                ::GetWindowTextA(w, title, sizeof(title));
                if (std::string(title) != "详细信息")
                    return TRUE;
                *reinterpret_cast<HWND*>(found) = w;
                return FALSE;
            },
            reinterpret_cast<LPARAM>(&popup));
        ASSERT_NE(popup, nullptr);
        char text[64] = "";
        ::GetDlgItemTextA(popup, IDC_INFO_WATCHING, text, sizeof(text));
        EXPECT_STREQ(text, c.watching);
        ::GetDlgItemTextA(popup, IDC_INFO_SECOND_NAME, text, sizeof(text));
        // Checked next to the watched name to show that the second name keeps its own field in
        // both cases.
        EXPECT_STREQ(text, "小名");
        ::ShowWindow(popup, SW_HIDE);
    }
}

// Entering a running game in hand 4: the captured cards from the table state,
// held to the pane's 24 places, and a column for each finished hand, the latest
// leftmost, with each chair's changes in its own row.
TEST_F(MainFrameTest, APointsPaneEnteringHandFourShowsThreeHandsLatestFirst)
{
    CGameApp app("wjkb", 21230, 12, 0);
    const char* names[] = {"东家", "南家", "西家", "北家"};
    for (int chair = 0; chair < 4; ++chair) {
        PlayerRecord* seated = app.Players().ChairRecord(chair);
        ASSERT_NE(seated, nullptr);
        seated->userId = 50 + chair;
        seated->chair = chair;
        std::snprintf(seated->name, sizeof(seated->name), "%s", names[chair]);
    }
    CGameState state;
    TableInfoRecord& info = state.Record();
    // Hand 4 is under way, so hands 1 to 3 are finished and only those get a column.
    info.roundNumber = 4;
    info.status = PhaseFlag::kGameRunning;
    // The record's list has room for 36 codes: a count past the pane's places.
    for (int i = 0; i < kInfoCapturedEntries; ++i)
        info.capturedPoints[i] = 11;   // kings
    // Were the whole list taken, the total would be ten points for each of 36 cards; the pane must
    // stop at its 24 places and show 24 * 10 = 240.
    info.capturedCount = kInfoCapturedEntries;
    for (int chair = 0; chair < 4; ++chair)
        for (int hand = 1; hand <= 3; ++hand) {
            // Each value names its chair and hand: chair 2 in hand 3 has 23. Slot 0 gathers the
            // chair's total, for chair 2 21 + 22 + 23 = 66, so a mixed-up row or column shows at
            // once.
            info.history[chair][hand] = 10 * chair + hand;
            info.history[chair][0] += 10 * chair + hand;
        }

    auto* pane = new CTableView2;
    const RECT rect{0, 0, 256, 163};
    ASSERT_TRUE(pane->Create(nullptr, nullptr, WS_CHILD, rect, frame, 0xE901));
    pane->OnInitialUpdate();
    // The state must be set before the message is posted, as that is where the pane gets the
    // captured cards and the history from.
    pane->SetGameState(&state);
    ASSERT_TRUE(pane->PostAddress(CTableView2::kEnterGameMessage, ""));
    Pump();

    EXPECT_EQ(pane->Cards().PresentCount(), 24);
    EXPECT_EQ(pane->GetCapturedTotal(), 240);
    CColumnListCtrl& list = pane->RecordList();
    ASSERT_EQ(list.GetItemCount(), 4);
    std::vector<std::string> titles;
    // Has no limit of its own: it reads titles until the control says there is no such column, so
    // a column too many would be found as well.
    for (int c = 0;; ++c) {
        LVCOLUMNA column{};
        char title[32] = {};
        column.mask = LVCF_TEXT;
        column.pszText = title;
        column.cchTextMax = sizeof(title);
        if (!list.GetColumn(c, &column))
            break;
        titles.push_back(title);
    }
    EXPECT_EQ(titles, (std::vector<std::string>{"用户名", "总积分", "第3局", "第2局", "第1局"}));
    for (int row = 0; row < 4; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(list.GetItemText(row, 0), names[row]);
        // The total of a row is 30 * row + 6, as its three hands give 10 * row plus 1, 2 and 3.
        EXPECT_EQ(list.GetItemText(row, 1), std::to_string(30 * row + 6));
        EXPECT_EQ(list.GetItemText(row, 2), std::to_string(10 * row + 3));
        EXPECT_EQ(list.GetItemText(row, 4), std::to_string(10 * row + 1));
    }
    // The fourth hand's result then stands leftmost; one for hand 100 changes nothing.
    RoundResultRecord result{};
    for (int chair = 0; chair < 4; ++chair)
        result.table.scoreChange[chair] = chair % 2 ? -4 : 4;
    // The state still says hand 4, so the result opens a new column at index 2 and pushes the
    // older hands one to the right.
    pane->AddRoundResult(result);
    info.roundNumber = 100;
    pane->AddRoundResult(result);
    // Row 0 had 6 and gains 4 once. A second 4 from hand 100 would make it 14.
    EXPECT_EQ(list.GetItemText(0, 1), "10");
    EXPECT_EQ(list.GetItemText(1, 2), "-4");
    // Chair 1's hand 3 stood in column 2 and is now in column 3, while the new -4 has its old
    // place.
    EXPECT_EQ(list.GetItemText(1, 3), "13");
    pane->DestroyWindow();
}

}  // namespace
