/*
 * Drives slide-in popups through rising, staying and sinking, mostly by sending WM_TIMER directly
 * so that positions can be checked without waiting. Timer 10 moves a popup five pixels a step, and
 * timer 100 ends its stay. Popups live on the heap because the object deletes itself when its
 * window ends; one that never got a window must be deleted by the test. The fixture requires the
 * shared open count to be zero before and after each test, so a popup left open makes its test
 * fail.
 */
#include <gtest/gtest.h>

#include "controls/CSlidePopupDlg.h"
#include "tests/controls/ControlsTestRes.h"
#include "tests/controls/ControlsTestSupport.h"

namespace {

const COLORREF kTeal = RGB(0, 128, 128);

// Notes its own end and its hooks.
class NotedPopup : public CSlidePopupDlg {
public:
    // The flag must outlive the popup, since the destructor writes through this pointer; null
    // means nobody is asking.
    explicit NotedPopup(bool* deleted) : m_deleted(deleted) {}
    ~NotedPopup() override
    {
        if (m_deleted) *m_deleted = true;
    }
    int risen = 0;

protected:
    void OnRisen() override { ++risen; }

private:
    bool* m_deleted;
};

// Popups rise from the bottom of the area the taskbar leaves free, so expected positions are
// computed from it and not from the screen size.
CRect WorkArea()
{
    CRect work;
    ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    return work;
}

// SendMessage returns after the handler has run, so the new position can be read at once.
void Step(HWND popup, UINT_PTR timer = 10) { ::SendMessageA(popup, WM_TIMER, timer, 0); }

CRect WindowRect(HWND h)
{
    CRect r;
    ::GetWindowRect(h, &r);
    return r;
}

// Whether the window had that timer running (it is stopped by asking).
bool HadTimer(HWND h, UINT_PTR id) { return ::KillTimer(h, id) != FALSE; }

class SlidePopup : public ::testing::Test {
protected:
    // A fatal failure here skips the test body, so a count left over from an earlier test cannot
    // distort the counts checked there.
    void SetUp() override { ASSERT_EQ(CSlidePopupDlg::GetOpenCount(), 0); }
    void TearDown() override { EXPECT_EQ(CSlidePopupDlg::GetOpenCount(), 0); }
};

} // namespace

// A height of 120 takes 24 steps each way. Going up, 23 steps show 5 to 115 pixels and the 24th
// only ends the rise. Going down, the first step still shows 115, 22 more reach 5, and the last
// one destroys the window.
TEST_F(SlidePopup, RisesFivePixelsAStepTo115OfA120PixelHeightStaysAndSinks)
{
    bool deleted = false;
    auto* popup = new NotedPopup(&deleted);
    popup->SetSize(240, 120);
    popup->SetTopColor(kTeal);
    popup->SetBottomColor(kTeal);
    ASSERT_TRUE(popup->Show(IDD_TEST_POPUP, nullptr));
    const HWND h = popup->m_hWnd;
    EXPECT_EQ(CSlidePopupDlg::GetOpenCount(), 1);
    EXPECT_EQ(::GetWindow(h, GW_OWNER), nullptr); // a child of the desktop
    EXPECT_FALSE(::IsWindowVisible(h));

    const CRect work = WorkArea();
    // 240 pixels of width plus a margin of 10 for the first open popup.
    const int left = work.right - 250;
    Step(h);
    EXPECT_EQ(WindowRect(h), CRect(left, work.bottom - 5, left + 240, work.bottom));
    EXPECT_TRUE(::IsWindowVisible(h));
    // One step is already done: 5 + 22 * 5 = 115.
    for (int i = 0; i < 22; ++i) Step(h);
    EXPECT_EQ(WindowRect(h), CRect(left, work.bottom - 115, left + 240, work.bottom));
    // Asking stops the timer, so it is started again afterwards. Otherwise its absence after the
    // next step would not show that the popup stopped it.
    EXPECT_TRUE(HadTimer(h, 10));
    ::SetTimer(h, 10, 20, nullptr);

    Step(h); // top reaches the full height: the window stays where it was
    EXPECT_EQ(WindowRect(h), CRect(left, work.bottom - 115, left + 240, work.bottom));
    EXPECT_EQ(popup->risen, 1);
    EXPECT_FALSE(HadTimer(h, 10));
    EXPECT_TRUE(HadTimer(h, 100)); // the stay

    Step(h, 100); // the stay is over
    // This stops the timer for good, which does no harm because the remaining steps are sent by
    // hand.
    EXPECT_TRUE(HadTimer(h, 10));
    Step(h);
    EXPECT_EQ(WindowRect(h).Height(), 115); // the first step down shows the last step up
    for (int i = 0; i < 22; ++i) Step(h);
    EXPECT_EQ(WindowRect(h).Height(), 5);
    EXPECT_FALSE(deleted);
    Step(h);
    // The saved handle is what can still be asked about once the popup has deleted itself.
    EXPECT_FALSE(::IsWindow(h));
    EXPECT_TRUE(deleted);
    EXPECT_EQ(popup->risen, 1);
}

TEST_F(SlidePopup, OpenPopupsFanOutTenPixelsEach)
{
    const CRect work = WorkArea();
    auto* first = new CSlidePopupDlg;
    ASSERT_TRUE(first->Show(IDD_TEST_POPUP, nullptr));
    auto* second = new CSlidePopupDlg; // built while the first is open
    ASSERT_TRUE(second->Show(IDD_TEST_POPUP, nullptr));
    EXPECT_EQ(CSlidePopupDlg::GetOpenCount(), 2);
    Step(first->m_hWnd);
    Step(second->m_hWnd);
    EXPECT_EQ(WindowRect(first->m_hWnd).left, work.right - 250);
    // The second popup keeps the default width of 240 but stands 20 pixels from the edge: 240 + 20
    // = 260.
    EXPECT_EQ(WindowRect(second->m_hWnd).left, work.right - 260);

    // SetLeft and RaiseBottom place a popup elsewhere.
    auto* placed = new CSlidePopupDlg;
    placed->SetLeft(100);
    placed->RaiseBottom(40);
    placed->SetSize(200, 105);
    ASSERT_TRUE(placed->Show(IDD_TEST_POPUP, nullptr));
    Step(placed->m_hWnd);
    // The bottom edge is lifted by 40 and the first step shows 5 pixels, so the top is 45 above
    // the work area's bottom. The left edge of 100 plus the width of 200 gives 300.
    EXPECT_EQ(WindowRect(placed->m_hWnd), CRect(100, work.bottom - 45, 300, work.bottom - 40));

    first->DestroyWindow();
    // Three were open, and closing one lowers the count by exactly one.
    EXPECT_EQ(CSlidePopupDlg::GetOpenCount(), 2);
    second->DestroyWindow();
    placed->DestroyWindow();
}

TEST_F(SlidePopup, KeepsTheForegroundWindowAndShowsEvenWhenThatWindowIsGone)
{
    CWnd owner;
    ASSERT_TRUE(CreateTopmostAt(owner, 20, 20, 100, 60));
    owner.SetForegroundWindow();
    auto* popup = new CSlidePopupDlg;
    ASSERT_TRUE(popup->Show(IDD_TEST_POPUP, &owner));
    const HWND h = popup->m_hWnd;
    for (int i = 0; i < 5; ++i) Step(h);
    // Showing and moving the popup must not take the foreground from the window the user is
    // working in.
    EXPECT_EQ(::GetForegroundWindow(), owner.m_hWnd);
    EXPECT_NE(::GetActiveWindow(), h);
    popup->DestroyWindow();

    // Saved before destruction, so that Show can be given an owner whose handle no longer names a
    // window.
    const HWND gone = owner.m_hWnd;
    owner.DestroyWindow();
    auto* second = new CSlidePopupDlg;
    ASSERT_TRUE(second->Show(IDD_TEST_POPUP, CWnd::FromHandle(gone)));
    Step(second->m_hWnd);
    EXPECT_TRUE(::IsWindowVisible(second->m_hWnd));
    second->DestroyWindow();
}

TEST_F(SlidePopup, NoStayTimeSinksRightAfterTheRiseAndTheCountReturnsToZero)
{
    bool deleted = false;
    auto* popup = new NotedPopup(&deleted);
    popup->SetSize(200, 30);
    popup->SetStayTime(0);
    ASSERT_TRUE(popup->Show(IDD_TEST_POPUP, nullptr));
    EXPECT_EQ(CSlidePopupDlg::GetOpenCount(), 1);
    const HWND h = popup->m_hWnd;
    // Here the real timers run. The condition asks the handle, not the object, because the popup
    // deletes itself; the long limit only matters if it never closes. TearDown then checks the
    // count.
    EXPECT_TRUE(PumpUntil([&] { return !::IsWindow(h); }, 20000));
    EXPECT_TRUE(deleted);
}

TEST_F(SlidePopup, StartHidingTurnsARisingPopupRound)
{
    auto* popup = new CSlidePopupDlg;
    ASSERT_TRUE(popup->Show(IDD_TEST_POPUP, nullptr));
    const HWND h = popup->m_hWnd;
    for (int i = 0; i < 6; ++i) Step(h);
    EXPECT_EQ(WindowRect(h).Height(), 30);
    // The rise is cut short at 30, so the very next step shows 25. There is no repeated height as
    // after a full rise, where the stored top is one step above the window's.
    popup->StartHiding();
    Step(h);
    EXPECT_EQ(WindowRect(h).Height(), 25);
    for (int i = 0; i < 4; ++i) Step(h);
    EXPECT_EQ(WindowRect(h).Height(), 5);
    Step(h);
    EXPECT_FALSE(::IsWindow(h));
}

TEST_F(SlidePopup, FailedCreationRaisesNoCountAndStartsNoTimer)
{
    for (UINT id : {IDD_TEST_MISSING, IDD_TEST_BROKEN_POPUP}) {
        auto* popup = new CSlidePopupDlg;
        EXPECT_FALSE(popup->Show(id, nullptr)) << id;
        EXPECT_EQ(popup->m_hWnd, nullptr);
        EXPECT_EQ(CSlidePopupDlg::GetOpenCount(), 0);
        delete popup; // a popup that never had a window is still its owner's
    }
    // No timer of the thread either: nothing arrives within ten periods.
    bool timer = false;
    // A null window in PeekMessage takes in messages for every window of this thread as well as
    // timers without a window. The result is kept in the flag, so the return value of PumpUntil is
    // not needed.
    PumpUntil(
        [&] {
            MSG msg;
            if (::PeekMessageA(&msg, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE)) timer = true;
            return timer;
        },
        200);
    EXPECT_FALSE(timer);
}

TEST_F(SlidePopup, PaintsTheGradientOverItsCurrentHeightAndLetsTextsStandOnIt)
{
    auto* popup = new CSlidePopupDlg;
    popup->SetTopColor(kTeal);
    popup->SetBottomColor(RGB(255, 255, 255));
    ASSERT_TRUE(popup->Show(IDD_TEST_POPUP, nullptr));
    const HWND h = popup->m_hWnd;
    for (int i = 0; i < 10; ++i) Step(h); // 50 pixels up

    // Larger than the popup's 240 by 120, so pixels beyond its right and lower edges can be
    // checked as untouched.
    Canvas canvas(260, 130);
    const LRESULT erased = ::SendMessageA(h, WM_ERASEBKGND, reinterpret_cast<WPARAM>(canvas.dc.m_hDC), 0);
    EXPECT_EQ(erased, TRUE);
    EXPECT_EQ(canvas.At(0, 0), kTeal);
    EXPECT_EQ(canvas.At(239, 25), kTeal); // the upper half is plain, the lower half's first band too
    EXPECT_NE(canvas.At(10, 26), kTeal);
    // The lower 25 rows form 25 bands, the last 24/25 of the way to white: 255 * 24 / 25 gives
    // 244, and 128 + 127 * 24 / 25 gives 249, both rounded down.
    EXPECT_EQ(canvas.At(10, 49), RGB(244, 249, 249)); // the last band, one step short of white
    EXPECT_EQ(canvas.At(240, 10), RGB(255, 0, 255));  // nothing beyond the width
    EXPECT_EQ(canvas.At(10, 50), RGB(255, 0, 255));   // nor below the current height

    // Fully up the stored top is at the full height, one step above the window's.
    for (int i = 0; i < 14; ++i) Step(h);
    EXPECT_EQ(WindowRect(h).Height(), 115);
    // Wipes out the first paint, so the checks below see only the second one.
    canvas.Fill(RGB(255, 0, 255));
    ::SendMessageA(h, WM_ERASEBKGND, reinterpret_cast<WPARAM>(canvas.dc.m_hDC), 0);
    EXPECT_EQ(canvas.At(10, 60), kTeal);
    // Now there are 60 bands, the last at 59/60: 255 * 59 / 60 gives 250, and 128 + 127 * 59 / 60
    // gives 252.
    EXPECT_EQ(canvas.At(10, 119), RGB(250, 252, 252));
    EXPECT_EQ(canvas.At(10, 120), RGB(255, 0, 255));

    HWND text = ::GetDlgItem(h, IDC_POPUP_TEXT);
    ::SetBkMode(canvas.dc, OPAQUE);
    // The mode was just set to OPAQUE, so finding TRANSPARENT afterwards proves the handler
    // changed it. The null brush leaves the gradient visible behind the text.
    const LRESULT brush = ::SendMessageA(h, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(canvas.dc.m_hDC),
                                         reinterpret_cast<LPARAM>(text));
    EXPECT_EQ(reinterpret_cast<HGDIOBJ>(brush), ::GetStockObject(NULL_BRUSH));
    EXPECT_EQ(::GetBkMode(canvas.dc), TRANSPARENT);
    popup->DestroyWindow();
}

TEST_F(SlidePopup, ALabelOnThePopupAnswersItsOwnColours)
{
    auto* popup = new LinkPopup(RGB(1, 2, 3), RGB(1, 2, 3), RGB(4, 5, 6));
    ASSERT_TRUE(popup->Show(IDD_TEST_POPUP, nullptr));
    ASSERT_NE(popup->link.m_hWnd, nullptr);
    Canvas canvas(10, 10);
    // A static control asks its parent for colours. The text colour expected below is the link's
    // own, so the popup has to let the label answer.
    const LRESULT brush = ::SendMessageA(popup->m_hWnd, WM_CTLCOLORSTATIC,
                                         reinterpret_cast<WPARAM>(canvas.dc.m_hDC),
                                         reinterpret_cast<LPARAM>(popup->link.m_hWnd));
    EXPECT_EQ(reinterpret_cast<HGDIOBJ>(brush), ::GetStockObject(NULL_BRUSH));
    EXPECT_EQ(::GetTextColor(canvas.dc), RGB(1, 2, 3));
    popup->DestroyWindow();
}

TEST_F(SlidePopup, DeletingAPopupThatIsStillUpLowersTheCount)
{
    auto* popup = new CSlidePopupDlg;
    ASSERT_TRUE(popup->Show(IDD_TEST_POPUP, nullptr));
    const HWND h = popup->m_hWnd;
    EXPECT_EQ(CSlidePopupDlg::GetOpenCount(), 1);
    // Deleting the object must also take its window down. The handle was saved because the object
    // is gone afterwards, and TearDown checks that the count is back at zero.
    delete popup;
    EXPECT_FALSE(::IsWindow(h));
}
