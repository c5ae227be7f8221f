/*
 * Tests how a single-document template builds and tears down its document, frame and view, and how
 * frames deal with layout, bars, commands and closing. The logged classes write their steps to one
 * shared log, which tests clear first and then compare by order or by count. The frame and view
 * objects go away when the frame's window is destroyed, while the document belongs to the template
 * and lives until that goes. Some tests build a frame without a template to check the layout, and
 * one runs the whole start on a separate thread.
 */
#include <gtest/gtest.h>

#include "platform/CCreateContext.h"
#include "platform/CSingleDocTemplate.h"
#include "platform/CWinThread.h"
#include "tests/platform2/FrameTestSupport.h"

namespace {

class SingleDocument : public ::testing::Test {
protected:
    void SetUp() override { FrameLog().clear(); }
    void TearDown() override
    {
        // Runs after every test of this fixture and uses templ unchecked, so a test that resets
        // templ has to put a new one in its place.
        if (CFrameWnd* frame = templ->GetFrame()) frame->DestroyWindow();
    }

    std::unique_ptr<CSingleDocTemplate> templ =
        CSingleDocTemplate::Make<LoggedDocument, BarFrame, LoggedView>(IDR_TEST_FRAME);
};

int Count(const EventLog& log, const std::string& event)
{
    return static_cast<int>(std::count(log.begin(), log.end(), event));
}

} // namespace

TEST_F(SingleDocument, MakesTheDocumentThenTheFrameThenTheViewAndUpdatesOnce)
{
    CDocument* doc = templ->OpenDocumentFile(FALSE);
    ASSERT_NE(doc, nullptr);
    // The view is created inside the frame's creation and the bar after it; the initial update
    // comes last, once, when all the parts exist.
    EXPECT_EQ(FrameLog(), (EventLog{"document", "new document", "frame", "frame create", "create client", "view",
                                    "view create with document", "bar", "initial update"}));

    CFrameWnd* frame = templ->GetFrame();
    ASSERT_NE(frame, nullptr);
    CView* view = frame->GetActiveView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetDocument(), doc);
    EXPECT_EQ(view->GetParentFrame(), frame);
    EXPECT_EQ(frame->GetActiveDocument(), doc);
    EXPECT_EQ(doc->GetViews(), std::vector<CView*>{view});
    EXPECT_EQ(view->GetDlgCtrlID(), static_cast<int>(AFX_IDW_PANE_FIRST));
    EXPECT_FALSE(frame->IsWindowVisible());
    EXPECT_EQ(frame->GetWindowText(), "Frame test"); // the title string of the resource id
    EXPECT_EQ(doc->GetTitle(), "");

    // While the frame is there no second document opens.
    EXPECT_EQ(templ->OpenDocumentFile(FALSE), nullptr);
    EXPECT_EQ(Count(FrameLog(), "initial update"), 1);

    FrameLog().clear();
    frame->DestroyWindow();
    EXPECT_EQ(templ->GetFrame(), nullptr);
    EXPECT_EQ(Count(FrameLog(), "view deleted"), 1);
    EXPECT_EQ(Count(FrameLog(), "frame deleted"), 1);
    // The document outlives its view, so the view has to leave the list or a dead pointer would
    // remain there.
    EXPECT_TRUE(doc->GetViews().empty());
    EXPECT_EQ(templ->GetDocument(), doc); // the template keeps the document
}

TEST_F(SingleDocument, TheDocumentTitleGoesInFrontOfTheFrameTitleOnlyWithAddToTitle)
{
    CDocument* doc = templ->OpenDocumentFile(FALSE);
    ASSERT_NE(doc, nullptr);
    CFrameWnd* frame = templ->GetFrame();
    doc->SetTitle("牌桌");
    EXPECT_EQ(frame->GetWindowText(), "牌桌 - Frame test");
    // Without the style the next title change writes the resource title alone, although the
    // document has a title.
    frame->ModifyStyle(FWS_ADDTOTITLE, 0);
    doc->SetTitle("other");
    EXPECT_EQ(frame->GetWindowText(), "Frame test");
}

TEST_F(SingleDocument, AFailedFrameOrViewLeavesNothingBehind)
{
    struct Case {
        const char* name;
        // Each case has its own template; the fixture's stays unopened, so TearDown finds no
        // frame.
        std::unique_ptr<CSingleDocTemplate> templ;
        EventLog ending; // the log from the failure on
    };
    // The first case fails while the view is being created, the second only after the view exists,
    // when the bar cannot be made; both must undo everything down to the document.
    Case cases[] = {
        {"view refuses", CSingleDocTemplate::Make<LoggedDocument, BarFrame, RefusingView>(IDR_TEST_FRAME),
         {"view", "view deleted", "frame deleted", "document deleted"}},
        {"bar missing", CSingleDocTemplate::Make<LoggedDocument, BrokenBarFrame, LoggedView>(IDR_TEST_FRAME),
         {"no bar", "view deleted", "frame deleted", "document deleted"}},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        FrameLog().clear();
        EXPECT_EQ(c.templ->OpenDocumentFile(FALSE), nullptr);
        EXPECT_EQ(c.templ->GetFrame(), nullptr);
        EXPECT_EQ(c.templ->GetDocument(), nullptr);
        const EventLog& log = FrameLog();
        // Must hold before the next line, which steps back that many entries from the end of the
        // log.
        ASSERT_GE(log.size(), c.ending.size());
        // Compares the tail alone: with four expected entries, the last four of the log, whatever
        // the steps before the failure were.
        EXPECT_EQ(EventLog(log.end() - static_cast<std::ptrdiff_t>(c.ending.size()), log.end()), c.ending);
        EXPECT_EQ(Count(log, "initial update"), 0);
    }
}

TEST_F(SingleDocument, ADestroyedViewIsNoLongerActiveAndADeletedDocumentLeavesItsViews)
{
    CDocument* doc = templ->OpenDocumentFile(FALSE);
    ASSERT_NE(doc, nullptr);
    CFrameWnd* frame = templ->GetFrame();
    CView* view = frame->GetActiveView();
    // This also deletes the view object, so the pointer must not be used any more.
    view->DestroyWindow();
    EXPECT_EQ(frame->GetActiveView(), nullptr);
    EXPECT_TRUE(doc->GetViews().empty());
    EXPECT_EQ(Count(FrameLog(), "view deleted"), 1);

    // A second view of the document outlives it.
    CCreateContext context;
    // The context carries the document and a factory; CreateView makes the view with the factory
    // and attaches it to the document.
    context.m_pCurrentDoc = doc;
    context.m_newView = [] { return std::unique_ptr<CView>(std::make_unique<LoggedView>()); };
    CView* second = frame->CreateView(&context);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetDocument(), doc);
    templ.reset(); // deletes the document
    EXPECT_EQ(second->GetDocument(), nullptr);
    // The template that knew this frame is gone, so TearDown could not find it; it is destroyed
    // here.
    frame->DestroyWindow();
    // TearDown calls into templ and needs a live one.
    templ = CSingleDocTemplate::Make<LoggedDocument, BarFrame, LoggedView>(IDR_TEST_FRAME);
}

TEST_F(SingleDocument, CommandsOfTheBarReachTheFrameAndTheFrameShowsMaximised)
{
    ASSERT_NE(templ->OpenDocumentFile(FALSE), nullptr);
    auto* frame = dynamic_cast<BarFrame*>(templ->GetFrame());
    ASSERT_NE(frame, nullptr);
    ::SendMessageA(::GetDlgItem(frame->m_bar, IDC_BAR_BUTTON), BM_CLICK, 0, 0);
    EXPECT_EQ(frame->m_commands, std::vector<int>{IDC_BAR_BUTTON});
    // Enter and Escape in the bar do not hide it.
    frame->m_bar.SendMessage(WM_COMMAND, IDCANCEL, 0);
    frame->m_bar.OnOK();
    // The style bit is asked for, not IsWindowVisible, which would say no as long as the parent
    // frame is hidden.
    EXPECT_TRUE(frame->m_bar.GetStyle() & WS_VISIBLE);

    frame->ActivateFrame(SW_SHOWMAXIMIZED);
    EXPECT_TRUE(frame->IsWindowVisible());
    EXPECT_TRUE(frame->IsZoomed());
    CRect client;
    frame->GetClientRect(&client);
    const CRect bar = RectInParent(frame->m_bar);
    EXPECT_EQ(bar, CRect(0, 0, client.right, bar.Height()));
    EXPECT_EQ(RectInParent(*frame->GetActiveView()), CRect(0, bar.bottom, client.right, client.bottom));
}

namespace {

// A frame that stays when asked to close, as a frame does when the user
// refuses to leave.
class StayingFrame : public BarFrame {
public:
    int m_closeAsked = 0;
    // The base handler is not called, so the window is not destroyed.
    void OnClose() override { ++m_closeAsked; }
};

// The single-document start on a thread of its own: closing the frame must
// end the thread's loop.
class FrameThread : public CWinThread {
public:
    // The test reads the members after the thread has ended, so the object must not delete itself.
    FrameThread() { m_bAutoDelete = FALSE; }
    BOOL InitInstance() override
    {
        m_templ = CSingleDocTemplate::Make<LoggedDocument, BarFrame, LoggedView>(IDR_TEST_FRAME);
        if (!m_templ->OpenDocumentFile(FALSE)) return FALSE;
        m_frameIsMain = m_pMainWnd == m_templ->GetFrame();
        // Posted, so that the frame closes in the loop, after InitInstance has returned.
        m_pMainWnd->PostMessage(WM_CLOSE);
        return TRUE;
    }
    int ExitInstance() override
    {
        // Runs after the loop, when the closed frame must have cleared both the template's pointer
        // and m_pMainWnd.
        m_frameGone = m_templ->GetFrame() == nullptr && m_pMainWnd == nullptr;
        // Deletes the document on this thread, in time for the test to count it in the log.
        m_templ.reset();
        return 41;
    }
    std::unique_ptr<CSingleDocTemplate> m_templ;
    bool m_frameIsMain = false;
    bool m_frameGone = false;
};

} // namespace

TEST_F(SingleDocument, ClosingTheMainFrameDestroysItAndEndsTheLoop)
{
    FrameThread thread;
    ASSERT_TRUE(thread.CreateThread());
    ASSERT_EQ(::WaitForSingleObject(thread.m_hThread, 10000), WAIT_OBJECT_0);
    DWORD code = 0;
    ::GetExitCodeThread(thread.m_hThread, &code);
    EXPECT_EQ(code, 41u);
    EXPECT_TRUE(thread.m_frameIsMain);
    EXPECT_TRUE(thread.m_frameGone);
    EXPECT_EQ(Count(FrameLog(), "frame deleted"), 1);
    EXPECT_EQ(Count(FrameLog(), "view deleted"), 1);
    EXPECT_EQ(Count(FrameLog(), "document deleted"), 1);
}

TEST(Frame, AnOverriddenCloseKeepsTheWindow)
{
    StayingFrame frame;
    ASSERT_TRUE(frame.Create(nullptr, "stay", WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 200)));
    frame.SendMessage(WM_CLOSE);
    EXPECT_EQ(frame.m_closeAsked, 1);
    EXPECT_TRUE(::IsWindow(frame.m_hWnd));
    frame.DestroyWindow();
}

namespace {

// A frame on the stack with a view from a context and a bar of the given style.
struct LaidOutFrame {
    CFrameWnd frame;
    CDialogBar bar;
    CDialogBar side;

    explicit LaidOutFrame(DWORD barStyle, bool withSide = false, UINT barTemplate = IDD_TEST_BAR)
    {
        CCreateContext context;
        // No document is set here: the layout tests need just a view.
        context.m_newView = [] { return std::unique_ptr<CView>(std::make_unique<LoggedView>()); };
        EXPECT_TRUE(frame.Create(nullptr, "layout", WS_OVERLAPPEDWINDOW, CRect(0, 0, 520, 400), nullptr, nullptr,
                                 0, &context));
        // The order of creation matters: bars are laid out in turn, each taking its side of what
        // the earlier ones left.
        EXPECT_TRUE(bar.Create(&frame, barTemplate, barStyle, IDD_TEST_BAR));
        if (withSide) {
            EXPECT_TRUE(side.Create(&frame, IDD_TEST_SIDEBAR, CBRS_LEFT, IDD_TEST_SIDEBAR));
        }
    }
    CRect Client() const
    {
        CRect r;
        frame.GetClientRect(&r);
        return r;
    }
    // The view is found by its pane id, since the frame made it from the factory and no pointer is
    // kept here.
    CRect ViewRect() const { return RectInParent(::GetDlgItem(frame, AFX_IDW_PANE_FIRST)); }
};

} // namespace

TEST(Frame, ABarTakesItsTemplatesSizeAtItsSideAndTheViewTheRest)
{
    struct Case {
        const char* name;
        DWORD style;
        UINT templ;
        CSize units; // the template's size in dialog units
    } cases[] = {{"top", CBRS_TOP, IDD_TEST_BAR, {300, 24}},
                 {"bottom", CBRS_BOTTOM, IDD_TEST_BAR, {300, 24}},
                 {"left", CBRS_LEFT, IDD_TEST_SIDEBAR, {40, 100}},
                 {"right", CBRS_RIGHT, IDD_TEST_SIDEBAR, {40, 100}},
                 {"no side given", CBRS_BORDER_BOTTOM, IDD_TEST_BAR, {300, 24}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LaidOutFrame f(c.style, false, c.templ);
        // The template's size in pixels, as the dialog manager converts it.
        CRect units(0, 0, c.units.cx, c.units.cy);
        // The bar converts the dialog units itself, because their pixel size depends on the
        // dialog's font.
        f.bar.MapDialogRect(&units);
        EXPECT_EQ(f.bar.GetDefaultSize(), units.Size());

        const CRect client = f.Client();
        const CRect bar = RectInParent(f.bar);
        const int h = units.Height(), w = units.Width();
        CRect expectBar, expectView;
        // Bottom, left and right are told by their alignment bits; the rest, CBRS_TOP and a style
        // with just a border bit, belongs at the top. For a bar 40 high at the bottom of a 500 x
        // 300 client area, the bar is (0, 260, 500, 300) and the view (0, 0, 500, 260).
        if (c.style & CBRS_ALIGN_BOTTOM) {
            expectBar.SetRect(0, client.bottom - h, client.right, client.bottom);
            expectView.SetRect(0, 0, client.right, client.bottom - h);
        } else if (c.style & CBRS_ALIGN_LEFT) {
            expectBar.SetRect(0, 0, w, client.bottom);
            expectView.SetRect(w, 0, client.right, client.bottom);
        } else if (c.style & CBRS_ALIGN_RIGHT) {
            expectBar.SetRect(client.right - w, 0, client.right, client.bottom);
            expectView.SetRect(0, 0, client.right - w, client.bottom);
        } else {
            expectBar.SetRect(0, 0, client.right, h);
            expectView.SetRect(0, h, client.right, client.bottom);
        }
        EXPECT_EQ(bar, expectBar);
        EXPECT_EQ(f.ViewRect(), expectView);
        f.frame.DestroyWindow();
    }
}

TEST(Frame, TheLayoutFollowsTheFrameSizeAndHiddenBars)
{
    LaidOutFrame f(CBRS_TOP, true);
    // The resize alone must trigger the layout; RecalcLayout is not called here.
    f.frame.SetWindowPos(nullptr, 0, 0, 700, 500, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    CRect client = f.Client();
    const CRect top = RectInParent(f.bar);
    const CRect side = RectInParent(f.side);
    // The top bar came first: it spans the width; the side bar takes the left of the rest.
    EXPECT_EQ(top, CRect(0, 0, client.right, f.bar.GetDefaultSize().cy));
    EXPECT_EQ(side, CRect(0, top.bottom, f.side.GetDefaultSize().cx, client.bottom));
    EXPECT_EQ(f.ViewRect(), CRect(side.right, top.bottom, client.right, client.bottom));

    f.bar.ShowWindow(SW_HIDE);
    // Hiding a child sends the frame no WM_SIZE, so the layout is asked for explicitly.
    f.frame.RecalcLayout();
    EXPECT_EQ(RectInParent(f.side), CRect(0, 0, f.side.GetDefaultSize().cx, client.bottom));
    EXPECT_EQ(f.ViewRect(), CRect(f.side.GetDefaultSize().cx, 0, client.right, client.bottom));

    // Too small for the bars: the view is left with nothing, never a negative size.
    f.bar.ShowWindow(SW_SHOW);
    f.frame.SetWindowPos(nullptr, 0, 0, 150, 150, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    const CRect view = f.ViewRect();
    EXPECT_GE(view.Width(), 0);
    EXPECT_GE(view.Height(), 0);
    f.frame.DestroyWindow();
}

TEST(Frame, AFormViewIsAChildDialogOfItsTemplateActingAsTheView)
{
    // This test has no fixture to clear the shared log, which may still hold entries of earlier
    // tests.
    FrameLog().clear();
    auto templ = CSingleDocTemplate::Make<LoggedDocument, BarFrame, TestForm>(IDR_TEST_FRAME);
    CDocument* doc = templ->OpenDocumentFile(FALSE);
    ASSERT_NE(doc, nullptr);
    auto* frame = dynamic_cast<BarFrame*>(templ->GetFrame());
    auto* form = dynamic_cast<TestForm*>(frame->GetActiveView());
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(Count(FrameLog(), "form initial update"), 1);
    EXPECT_EQ(form->GetDocument(), doc);

    const DWORD style = form->GetStyle();
    EXPECT_TRUE(style & WS_CHILD);
    EXPECT_FALSE(style & WS_POPUP);
    EXPECT_TRUE(style & WS_VISIBLE);
    EXPECT_EQ(form->GetDlgCtrlID(), static_cast<int>(AFX_IDW_PANE_FIRST));
    EXPECT_EQ(::GetParent(*form), frame->m_hWnd);
    ASSERT_NE(::GetDlgItem(*form, IDC_FORM_EDIT), nullptr);
    EXPECT_EQ(form->m_combo.GetCount(), 1); // bound at the initial update
    EXPECT_EQ(form->GetTotalSize().cx, 0);

    CRect client;
    frame->GetClientRect(&client);
    EXPECT_EQ(RectInParent(*form), CRect(0, RectInParent(frame->m_bar).bottom, client.right, client.bottom));

    // The form's buttons reach the frame; the Enter key's command stays with the form.
    ::SendMessageA(::GetDlgItem(*form, IDC_FORM_BUTTON), BM_CLICK, 0, 0);
    EXPECT_EQ(frame->m_commands, std::vector<int>{IDC_FORM_BUTTON});
    // The key goes through the queue because dialog keys are handled in pre-translation, which
    // PumpPending runs; a sent message would skip that.
    HWND edit = ::GetDlgItem(*form, IDC_FORM_EDIT);
    ::PostMessageA(edit, WM_KEYDOWN, VK_RETURN, 1);
    PumpPending();
    EXPECT_EQ(form->m_okCount, 1);
    EXPECT_TRUE(::IsWindow(*form)); // the form did not end
    // Still the one button command: the form's IDOK did not travel on to the frame.
    EXPECT_EQ(frame->m_commands, std::vector<int>{IDC_FORM_BUTTON});

    frame->DestroyWindow();
    EXPECT_EQ(Count(FrameLog(), "form deleted"), 1);
}
