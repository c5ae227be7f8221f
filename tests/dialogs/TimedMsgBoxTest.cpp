/*
 * Runs the countdown message box, modal and modeless, by steps that execute inside its own message
 * loop. Countdown holds back the real timer and posts WM_TIMER messages in its place, so ticks,
 * clicks and steps share one queue and are handled in the order they were posted. The modal tests
 * read their results after DoModal returns, from captured variables or from the box. The modeless
 * tests put the box on a BoxThread and look at the effects after that thread has ended.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "framework/CTimedMsgBox.h"
#include "framework/CTimedMsgBoxLink.h"
#include "framework/UrlOpener.h"
#include "framework/UrlShell.h"
#include "tests/dialogs/DialogsTestSupport.h"

namespace {

// A countdown box whose seconds are WM_TIMER messages the test posts, and
// whose script runs inside its own message loop.
template <class Box>
class Countdown : public Scripted<Box, Countdown<Box>> {
    using Base = Scripted<Box, Countdown<Box>>;

public:
    using Base::Base;
    // A modeless box frees itself, so the test learns of it through this flag. The flag has to
    // outlive the box; left null, nothing is noted.
    ~Countdown() override
    {
        if (deleted) *deleted = true;
    }

    std::vector<std::string> shownCounts;
    // While this is false the clock cannot add a tick of its own, and the counts depend on the
    // posted messages alone.
    bool realTimer = false;
    bool* deleted = nullptr;

    // Posts every step now: posted messages come in order, before any timer.
    void Tick(int n = 1)
    {
        // Posting returns at once: Tick(30) queues thirty messages before the box handles the
        // first of them.
        for (int i = 0; i < n; ++i) this->PostMessage(WM_TIMER, CTimedMsgBox::kCountdownTimer);
    }
    void NoteCount() { shownCounts.push_back(ItemText(this->m_hWnd, IDC_TIMED_COUNTDOWN)); }

protected:
    void StartCountdown() override
    {
        if (realTimer) Box::StartCountdown();
    }
};

using ScriptedBox = Countdown<CTimedMsgBox>;
using ScriptedLink = Countdown<CTimedMsgBoxLink>;

// Posted and not sent, so that the key passes through the dialog's message loop, where Enter,
// Space and Escape get their dialog meaning.
void PressKey(HWND target, WPARAM key) { ::PostMessageA(target, WM_KEYDOWN, key, 1); }

class TimedMsgBox : public DialogTest {};

} // namespace

TEST_F(TimedMsgBox, EachTypeShowsItsIconAndCancelAndAnswersItselfWhenCountedDown)
{
    struct Case {
        int type;
        bool icon;
        bool cancelEnabled;
        INT_PTR answer;
    };
    // Types 0, 16 and 48 leave Cancel disabled and count down to IDOK; 65, 33 and 7 enable it and
    // count down to IDCANCEL. Type 7 is the one without an icon.
    const Case cases[] = {{0, true, false, IDOK},     {65, true, true, IDCANCEL}, {16, true, false, IDOK},
                          {33, true, true, IDCANCEL}, {48, true, false, IDOK},    {7, false, true, IDCANCEL}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        ScriptedBox box;
        box.SetType(c.type);
        box.SetText("对方请求和局，是否同意？");
        bool icon = false;
        bool cancelEnabled = false;
        UINT closeState = 0;
        // The controls exist only while the box is open, so their state is copied out here and
        // compared after DoModal.
        box.steps.push_back([&](ScriptedBox& b) {
            icon = b.SendDlgItemMessage(IDC_TIMED_ICON, STM_GETICON) != 0;
            cancelEnabled = ::IsWindowEnabled(b.Item(IDCANCEL)) != FALSE;
            closeState = ::GetMenuState(::GetSystemMenu(b.m_hWnd, FALSE), SC_CLOSE, MF_BYCOMMAND);
            b.NoteCount();
            // Ticks and notes alternate in the queue, so a count is read after each tick. The
            // tenth tick closes the box before its note can run: one reading at the start and nine
            // later make the ten expected.
            for (int i = 0; i < 10; ++i) {
                b.Tick();
                b.Next(1);
            }
        });
        box.steps.push_back([](ScriptedBox& b) { b.NoteCount(); });
        EXPECT_EQ(box.DoModal(), c.answer);
        EXPECT_EQ(box.GetTimeout(), 0);
        EXPECT_EQ(icon, c.icon);
        EXPECT_EQ(cancelEnabled, c.cancelEnabled);
        EXPECT_EQ((closeState & MF_GRAYED) != 0, !c.cancelEnabled);
        // 10 shown first, then 9 .. 1; the tick that reaches 0 answers and closes the box.
        const std::vector<std::string> expected = {"10", "9", "8", "7", "6", "5", "4", "3", "2", "1"};
        EXPECT_EQ(box.shownCounts, expected);
    }
}

TEST_F(TimedMsgBox, ThirtySecondsCountedDownAnswerCancelAndAClickAfterTenLeavesTwenty)
{
    {
        ScriptedBox box;
        box.SetType(65);
        box.SetTimeout(30);
        box.steps.push_back([](ScriptedBox& b) { b.Tick(30); });
        EXPECT_EQ(box.DoModal(), IDCANCEL);
        EXPECT_EQ(box.GetTimeout(), 0);
    }
    for (int button : {IDOK, IDCANCEL}) {
        ScriptedBox box;
        box.SetType(65);
        box.SetTimeout(30);
        box.steps.push_back([button](ScriptedBox& b) {
            // The ten ticks stand before the click in the same thread's queue, so they are counted
            // first and 30 - 10 = 20 seconds are left.
            b.Tick(10);
            ::PostMessageA(b.Item(button), BM_CLICK, 0, 0);
        });
        EXPECT_EQ(box.DoModal(), button);
        EXPECT_EQ(box.GetTimeout(), 20);
    }
}

TEST_F(TimedMsgBox, CountsOnTimerOneEverySecondAndIgnoresOtherTimers)
{
    ScriptedBox box;
    box.realTimer = true;
    box.SetTimeout(3);
    bool hadTimer = false;
    box.steps.push_back([&](ScriptedBox& b) {
        // Killing the timer succeeds only if it was running, which proves the box started it. It
        // also keeps real seconds out of the rest of the test.
        hadTimer = HadTimer(b.m_hWnd, CTimedMsgBox::kCountdownTimer); // stopped: the test ticks
        // These are queued before the next step, so the count noted there would already show a
        // tick wrongly taken from one of them.
        for (UINT_PTR other : {2, 7, 100}) b.PostMessage(WM_TIMER, other);
        b.Next(1);
    });
    box.steps.push_back([](ScriptedBox& b) {
        b.NoteCount();
        b.Tick(3);
    });
    EXPECT_EQ(box.DoModal(), IDOK); // type 0
    EXPECT_TRUE(hadTimer);
    EXPECT_EQ(box.shownCounts, std::vector<std::string>{"3"});
}

TEST_F(TimedMsgBox, EnterAndSpacePressOkWhereverTheFocusIs)
{
    for (WPARAM key : {VK_RETURN, VK_SPACE}) {
        for (bool focusOk : {false, true}) {
            SCOPED_TRACE(testing::Message() << "key " << key << " focus on OK " << focusOk);
            ScriptedBox box;
            box.SetType(65);
            box.SetFocusOk(focusOk);
            HWND focus = nullptr;
            int focusId = 0;
            box.steps.push_back([&](ScriptedBox& b) {
                focus = FocusInDialog(b.m_hWnd);
                if (!focus) {
                    ADD_FAILURE() << "no control of the box has the focus";
                    // Without a target for the key nothing would close the box, and the script
                    // would wait for the watchdog.
                    b.EndDialog(IDABORT);
                    return;
                }
                focusId = ::GetDlgCtrlID(focus);
                PressKey(focus, key);
            });
            EXPECT_EQ(box.DoModal(), IDOK);
            // No tick was posted, so the 10 seconds a box starts with are untouched and the key
            // alone gave the answer.
            EXPECT_EQ(box.GetTimeout(), 10);
            // Cancel comes first in the box: it has the focus unless OK is asked for.
            EXPECT_EQ(focusId, focusOk ? IDOK : IDCANCEL);
        }
    }
}

TEST_F(TimedMsgBox, EscapeCancelsOnlyABoxWithAnEnabledCancel)
{
    {
        ScriptedBox box;
        box.SetType(65);
        box.steps.push_back([](ScriptedBox& b) { PressKey(b.Item(IDCANCEL), VK_ESCAPE); });
        EXPECT_EQ(box.DoModal(), IDCANCEL);
    }
    // Escape and the close command come before the ticks. Had either of them closed the box, the
    // answer would not be IDOK with 0 seconds left; the full countdown shows that both were
    // ignored.
    for (bool single : {false, true}) {
        ScriptedBox box;
        box.SetType(single ? 65 : 0); // Cancel hidden, or greyed
        box.SetSingleButton(single);
        box.steps.push_back([](ScriptedBox& b) {
            PressKey(b.Item(IDOK), VK_ESCAPE);
            b.PostMessage(WM_SYSCOMMAND, SC_CLOSE);
            b.Tick(10);
        });
        EXPECT_EQ(box.DoModal(), IDOK) << "single " << single;
        EXPECT_EQ(box.GetTimeout(), 0);
    }
}

TEST_F(TimedMsgBox, CaptionsTitleAndTextColour)
{
    // An empty caption falls back to 确定 or 取消, each on its own, and an empty title from the host
    // falls back to 游戏.
    struct Case {
        const char* ok;
        const char* cancel;
        const char* title;
        const char* expectOk;
        const char* expectCancel;
        const char* expectTitle;
    };
    const Case cases[] = {{"", "", "", "确定", "取消", "游戏"},
                          {"同意", "", "升级 - 第3桌", "同意", "取消", "升级 - 第3桌"},
                          {"", "不同意", "", "确定", "不同意", "游戏"}};
    for (const Case& c : cases) {
        host.title = c.title;
        ScriptedBox box;
        box.SetButtonTexts(c.ok, c.cancel);
        box.SetText("A & B"); // shown as it stands
        box.SetTextColor(RGB(200, 0, 0));
        std::string ok, cancel, title, message;
        COLORREF messageColour = 0;
        box.steps.push_back([&](ScriptedBox& b) {
            ok = ItemText(b.m_hWnd, IDOK);
            cancel = ItemText(b.m_hWnd, IDCANCEL);
            title = b.GetWindowText();
            message = ItemText(b.m_hWnd, IDC_TIMED_MESSAGE);
            // The canvas only lends its device context: the box sets the text colour on it while
            // answering the message, and the colour is read back from there.
            Canvas canvas(4, 4);
            b.SendMessage(WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(canvas.dc.m_hDC),
                          reinterpret_cast<LPARAM>(b.Item(IDC_TIMED_MESSAGE)));
            messageColour = ::GetTextColor(canvas.dc);
            b.EndDialog(IDOK);
        });
        box.DoModal();
        EXPECT_EQ(ok, c.expectOk);
        EXPECT_EQ(cancel, c.expectCancel);
        EXPECT_EQ(title, c.expectTitle);
        EXPECT_EQ(message, "A & B");
        EXPECT_EQ(messageColour, RGB(200, 0, 0));
    }
}

namespace {

// The window's rectangle is in screen coordinates and serves for its size. The controls'
// rectangles are relative to the dialog's client area, so they can be compared between boxes that
// opened at different places.
struct Geometry {
    CRect window;
    CRect message;
    CRect ok;
    CRect cancel;
    CRect countdown;
    int clientWidth = 0;
    bool cancelVisible = false;
};

// Opens a box set up by prepare and reads its geometry.
Geometry Measure(const std::function<void(ScriptedBox&)>& prepare)
{
    Geometry g;
    ScriptedBox box;
    prepare(box);
    // The step closes the box as soon as it has measured it, so no countdown takes part; g is
    // filled by reference before DoModal returns.
    box.steps.push_back([&](ScriptedBox& b) {
        ::GetWindowRect(b.m_hWnd, &g.window);
        CRect client;
        ::GetClientRect(b.m_hWnd, &client);
        g.clientWidth = client.Width();
        g.message = ChildRectIn(b.m_hWnd, IDC_TIMED_MESSAGE);
        g.ok = ChildRectIn(b.m_hWnd, IDOK);
        g.cancel = ChildRectIn(b.m_hWnd, IDCANCEL);
        g.countdown = ChildRectIn(b.m_hWnd, IDC_TIMED_COUNTDOWN);
        g.cancelVisible = ::IsWindowVisible(b.Item(IDCANCEL)) != FALSE;
        b.EndDialog(IDOK);
    });
    box.DoModal();
    return g;
}

} // namespace

TEST_F(TimedMsgBox, ALongMessageMakesTheBoxTallerByTheMissingHeight)
{
    // The one-line box is the yardstick for all the differences below.
    const Geometry plain = Measure([](ScriptedBox& b) { b.SetText("一行"); });
    const Geometry tall = Measure([](ScriptedBox& b) { b.SetText("一\n二\n三\n四\n五\n六\n七\n八"); });
    const int grown = tall.window.Height() - plain.window.Height();
    EXPECT_GT(grown, 0);
    // The whole growth goes to the message; the buttons and the countdown below it move down by
    // the same amount and keep their distance.
    EXPECT_EQ(tall.message.Height() - plain.message.Height(), grown);
    EXPECT_EQ(tall.ok.top - plain.ok.top, grown);
    EXPECT_EQ(tall.cancel.top - plain.cancel.top, grown);
    EXPECT_EQ(tall.countdown.top - plain.countdown.top, grown);
    EXPECT_EQ(tall.window.Width(), plain.window.Width());

    // One line longer than the control is as wide: broken where the control breaks it.
    std::string longLine;
    // No line break in this text, so any growth comes from wrapping.
    for (int i = 0; i < 12; ++i) longLine += "系统将在一分钟后进行维护，请您及时保存。";
    const Geometry wrapped = Measure([&](ScriptedBox& b) { b.SetText(longLine); });
    EXPECT_GT(wrapped.window.Height(), plain.window.Height());
    EXPECT_EQ(wrapped.ok.top - plain.ok.top, wrapped.window.Height() - plain.window.Height());

    // Given sizes are taken as they are: no measuring.
    const Geometry given = Measure([](ScriptedBox& b) {
        b.SetText("一\n二\n三\n四\n五\n六\n七\n八");
        // Eight lines would need more than this, yet the box grows by exactly 5.
        b.SetExtraHeight(5);
    });
    EXPECT_EQ(given.window.Height() - plain.window.Height(), 5);
    EXPECT_EQ(given.ok.top - plain.ok.top, 5);

    const Geometry wide = Measure([](ScriptedBox& b) {
        b.SetText("一\n二\n三\n四\n五\n六\n七\n八");
        // A given width also switches the measuring off: the height stays that of the one-line box
        // although the text has eight lines.
        b.SetExtraWidth(40);
    });
    EXPECT_EQ(wide.window.Height(), plain.window.Height());
    EXPECT_EQ(wide.window.Width() - plain.window.Width(), 40);
    EXPECT_EQ(wide.message.Width() - plain.message.Width(), 40);
    // The controls beside the message move right by the full 40 that it gained.
    EXPECT_EQ(wide.ok.left - plain.ok.left, 40);
    EXPECT_EQ(wide.cancel.left - plain.cancel.left, 40);
    EXPECT_EQ(wide.countdown.left - plain.countdown.left, 40);
}

TEST_F(TimedMsgBox, OneButtonShowsOnlyOkCentredAndAnswersOk)
{
    const Geometry g = Measure([](ScriptedBox& b) {
        // This type has an enabled Cancel and would count down to IDCANCEL; the single button
        // changes both.
        b.SetType(33);
        b.SetSingleButton(true);
    });
    EXPECT_FALSE(g.cancelVisible);
    // The margins left and right of OK may differ by one pixel, as an odd remainder cannot be
    // halved.
    EXPECT_LE(std::abs(g.ok.left - (g.clientWidth - g.ok.right)), 1);

    // A second box is needed, since Measure ends its own by EndDialog and says nothing of the
    // countdown's answer.
    ScriptedBox box;
    box.SetType(33);
    box.SetSingleButton(true);
    box.steps.push_back([](ScriptedBox& b) { b.Tick(10); });
    EXPECT_EQ(box.DoModal(), IDOK);
}

TEST_F(TimedMsgBox, Screenshot)
{
    host.title = "升级";
    ScriptedBox box;
    box.SetType(33);
    box.SetTimeout(30);
    box.SetText("对方请求和局，是否同意？\n同意后本局结束。");
    box.steps.push_back([](ScriptedBox& b) {
        // Five ticks from 30 leave the 25 checked in the next step, which is posted behind them.
        b.Tick(5);
        b.Next(1);
    });
    box.steps.push_back([](ScriptedBox& b) {
        // The client area: the platform prints no caption into a memory DC.
        CRect client;
        ::GetClientRect(b.m_hWnd, &client);
        Canvas canvas(client.Width(), client.Height());
        RenderWindowTree(b.m_hWnd, canvas, 0, 0);
        SaveScreenshot(canvas, "dialogs_timed_box.png");
        // The dialog's face shows everywhere, not the canvas's magenta, and the
        // countdown stands at 25.
        EXPECT_EQ(canvas.Count(RGB(255, 0, 255)), 0);
        EXPECT_EQ(ItemText(b.m_hWnd, IDC_TIMED_COUNTDOWN), "25");
        b.EndDialog(IDOK);
    });
    box.DoModal();
}

namespace {

// A thread whose main window notes its WM_CLOSE, with a modeless box on it:
// the box's end must close that window, which ends the thread.
class BoxThread : public CWinThread {
public:
    class MainWindow : public CWnd {
    public:
        int closes = 0;
        BOOL OnWndMsg(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) override
        {
            // The message is counted and still passed on: the base class's handling destroys the
            // window, and without that the thread would not end.
            if (msg == WM_CLOSE) ++closes;
            return CWnd::OnWndMsg(msg, wp, lp, result);
        }
    };

    // The function runs on the new thread, in InitInstance, so that the box is created on the
    // thread whose loop serves it. It has to return a box from the heap.
    explicit BoxThread(std::function<ScriptedLink*(CWnd* main)> make) : m_make(std::move(make))
    {
        // The thread object lives on the test's stack and is read after the thread has ended, so
        // it must not delete itself.
        m_bAutoDelete = FALSE;
    }
    BOOL InitInstance() override
    {
        // Visible: a box is centred only on a main window that shows.
        if (!CreateHiddenTopLevel(main, "main")) return FALSE;
        main.SetWindowPos(nullptr, 40, 30, 400, 300, SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
        m_pMainWnd = &main;
        ScriptedLink* box = m_make(&main);
        created = box->CreateAndShow();
        // A box that was never created cannot free itself or close the main window, so both are
        // done here. Otherwise the thread would stay until the wait in RunModeless gives up.
        if (!created) {
            delete box;
            main.DestroyWindow();
        }
        return TRUE;
    }
    int ExitInstance() override
    {
        // The main window is a member of this object, so the pointer to it is dropped before the
        // base class finishes the thread.
        m_pMainWnd = nullptr;
        return CWinThread::ExitInstance();
    }

    MainWindow main;
    bool created = false;

private:
    std::function<ScriptedLink*(CWnd* main)> m_make;
};

// Runs one modeless box on its own thread to its end.
void RunModeless(BoxThread& thread)
{
    ASSERT_TRUE(thread.CreateThread());
    // The wait is also what makes the results readable: the box's thread has ended before the test
    // looks at created, closes or anything the steps wrote, so no lock is needed.
    ASSERT_EQ(::WaitForSingleObject(thread.m_hThread, 30000), WAIT_OBJECT_0);
    EXPECT_TRUE(thread.created);
}

} // namespace

TEST_F(TimedMsgBox, ModelessBoxGoingByOkCancelOrCountdownClosesTheMainWindowAndFreesItself)
{
    struct Case {
        const char* name;
        int type;
        std::function<void(ScriptedLink&)> answer;
    };
    const Case cases[] = {
        {"countdown to OK", 0, [](ScriptedLink& b) { b.Tick(10); }},
        {"countdown to Cancel", 65, [](ScriptedLink& b) { b.Tick(10); }},
        {"OK", 65, [](ScriptedLink& b) { ::PostMessageA(b.Item(IDOK), BM_CLICK, 0, 0); }},
        {"Cancel", 65, [](ScriptedLink& b) { ::PostMessageA(b.Item(IDCANCEL), BM_CLICK, 0, 0); }},
        {"Enter", 65, [](ScriptedLink& b) { PressKey(b.Item(IDCANCEL), VK_RETURN); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool deleted = false;
        bool centred = false;
        BoxThread thread([&](CWnd* main) {
            // Not deleted by the test: once shown, the box owns itself, and the flag set by its
            // destructor is the proof that it went.
            auto* box = new ScriptedLink(main);
            box->deleted = &deleted;
            box->SetType(c.type);
            box->SetText("与服务器的连接已断开。");
            // main is captured by value because it is a parameter of the factory, which has
            // returned by the time the step runs. The variables captured by reference belong to
            // the test, which waits for the thread.
            box->steps.push_back([&, main](ScriptedLink& b) {
                CRect mine, theirs;
                ::GetWindowRect(b.m_hWnd, &mine);
                ::GetWindowRect(main->m_hWnd, &theirs);
                // One pixel of tolerance for the halving of odd sizes.
                centred = std::abs(mine.CenterPoint().x - theirs.CenterPoint().x) <= 1 &&
                          std::abs(mine.CenterPoint().y - theirs.CenterPoint().y) <= 1;
                c.answer(b);
            });
            return box;
        });
        RunModeless(thread);
        EXPECT_TRUE(deleted);
        // Exactly one close: whichever way the box went, it must not ask the main window twice.
        EXPECT_EQ(thread.main.closes, 1);
        EXPECT_TRUE(centred);
        EXPECT_TRUE(host.shellCalls.empty()); // no URL
    }
}

TEST_F(TimedMsgBox, ModelessOkOpensItsPageFirstAndFallsBackToTheOpenVerb)
{
    // The application's opener asks the allow-list whether a host may have the signature.
    GetApplicationUrlOpener().SetHostCheck([](const std::string& host) { return host == "pay.example.test"; });
    struct Case {
        const char* url;
        bool sign;
        // 42 counts as started. With 2 the browser did not start, and a second call with the open
        // verb follows, carrying the same address.
        INT_PTR iexploreResult;
        // Each entry is verb, file and parameters joined by bars, so a call without a verb begins
        // with a bar.
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {"http://pay.example.test/pay", false, 42, {"|iexplore|\"http://pay.example.test/pay\""}},
        {"http://pay.example.test/pay", true, 42, {"|iexplore|\"http://pay.example.test/pay?uid=7&sign=abc\""}},
        {"http://pay.example.test/pay", false, 2,
         {"|iexplore|\"http://pay.example.test/pay\"", "open|http://pay.example.test/pay|"}},
        // The signature goes only to listed hosts.
        {"http://other.example.test/", true, 42, {"|iexplore|\"http://other.example.test/\""}},
        // An address from outside that is no web page is not run.
        {"C:\\windows\\system32\\calc.exe", false, 42, {}},
        {"file:///C:/boot.ini", false, 42, {}},
        {"http://pay.example.test/\" -x", false, 42, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        // The host belongs to the fixture and is shared by all the cases, so calls of the previous
        // one have to be removed.
        host.shellCalls.clear();
        host.iexploreResult = c.iexploreResult;
        BoxThread thread([&](CWnd* main) {
            auto* box = new ScriptedLink(main);
            box->SetUrl(c.url, c.sign);
            box->steps.push_back([](ScriptedLink& b) { ::PostMessageA(b.Item(IDOK), BM_CLICK, 0, 0); });
            return box;
        });
        RunModeless(thread);
        EXPECT_EQ(host.shellCalls, c.calls);
        // The main window is closed even when the address was refused and nothing was opened.
        EXPECT_EQ(thread.main.closes, 1);
    }

    // Cancel and the countdown of a Cancel box open nothing.
    host.shellCalls.clear();
    BoxThread thread([](CWnd* main) {
        auto* box = new ScriptedLink(main);
        // With this type the countdown ends in Cancel, so the address set below stays unused.
        box->SetType(65);
        box->SetUrl("http://pay.example.test/pay", true);
        box->steps.push_back([](ScriptedLink& b) { b.Tick(10); });
        return box;
    });
    RunModeless(thread);
    EXPECT_TRUE(host.shellCalls.empty());
    EXPECT_EQ(thread.main.closes, 1);
    // The opener belongs to the application and outlives the test; an empty function takes the
    // check back, so that later tests do not inherit it.
    GetApplicationUrlOpener().SetHostCheck({});
}
