/*
 * Runs a popup's life from two timers. Show places the motion at the bottom of the work area,
 * creates the window and starts the slide timer; each tick goes through Slide, which moves the
 * window, or ends the rise by starting the stay timer, or destroys the window once it has sunk.
 * The stay timer calls StartHiding, which turns the motion round. Size, position and colours have
 * to be set before Show, which hands them to the motion and the gradient. s_openCount is shared by
 * all popups and m_counted records whether this one is in it.
 */
#include "controls/CSlidePopupDlg.h"

#include "platform/CDC.h"
#include "platform/CPaintDC.h"

int CSlidePopupDlg::s_openCount = 0;

namespace {

// The half-way and two-thirds hooks run once per process.
SlideHookLatch& ProcessHookLatch()
{
    static SlideHookLatch latch;
    return latch;
}

} // namespace

CSlidePopupDlg::CSlidePopupDlg()
{
    ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &m_workArea, 0);
    // The count is read here and not in Show, so two popups built before either is shown get the
    // same left edge unless SetLeft changes it.
    m_left = SlidePopupLeftEdge(m_workArea.right, s_openCount);
}

CSlidePopupDlg::~CSlidePopupDlg()
{
    if (m_counted) --s_openCount;
    m_counted = false;
}

void CSlidePopupDlg::SetSize(int width, int height)
{
    m_width = width;
    m_height = height;
}

void CSlidePopupDlg::SetStayTime(int seconds)
{
    // Timers take at most USER_TIMER_MAXIMUM; a negative stay is no stay.
    if (seconds < 0) seconds = 0;
    // 2,000,000 seconds become 2,000,000,000 ms, still below the timer maximum of 2,147,483,647.
    if (seconds > 2000000) seconds = 2000000;
    m_stayMs = static_cast<UINT>(seconds) * 1000u;
}

BOOL CSlidePopupDlg::Show(UINT templateId, CWnd* foreground)
{
    if (m_hWnd) return FALSE;
    m_motion.Start(m_left, m_workArea.bottom, m_width, m_height);
    m_gradient.m_direction = kGradientTopToBottom;
    m_gradient.SetColors({m_topColour, m_topColour, m_bottomColour});
    if (!Create(templateId, CWnd::GetDesktopWindow())) return FALSE;
    if (foreground && ::IsWindow(foreground->m_hWnd)) foreground->SetForegroundWindow();
    SetTimer(kSlideTimer, kSlideStepMs);
    ++s_openCount;
    m_counted = true;
    return TRUE;
}

void CSlidePopupDlg::StartHiding()
{
    if (!m_hWnd) return;
    // Windows timers repeat, so a stay timer left running would call this again during the
    // descent.
    KillTimer(kStayTimer);
    SetTimer(kSlideTimer, kSlideStepMs);
    m_motion.StartFalling();
}

BOOL CSlidePopupDlg::OnInitDialog()
{
    return CDialog::OnInitDialog();
}

void CSlidePopupDlg::Slide()
{
    const SlideStep step = m_motion.Tick(ProcessHookLatch());
    if (step.hooks & kSlideHookRisePastHalf) OnRisePastHalf();
    if (step.hooks & kSlideHookFallPastTwoThirds) OnFallPastTwoThirds();
    if (step.hooks & kSlideHookFallPastHalf) OnFallPastHalf();
    switch (step.action) {
    case SlideAction::Risen:
        KillTimer(kSlideTimer);
        // The stay time is read only now, so SetStayTime still works while the popup rises.
        SetTimer(kStayTimer, m_stayMs);
        OnRisen();
        return;
    case SlideAction::Sunk:
        KillTimer(kSlideTimer);
        // This leads to PostNcDestroy, which deletes the object, so no member may be touched
        // afterwards.
        DestroyWindow();
        return;
    case SlideAction::Move: {
        const IntRect& r = m_motion.Rect();
        // Moving before showing makes the popup first appear at its place in the slide.
        MoveWindow(r.left, r.top, r.Width(), r.Height(), TRUE);
        ShowWindow(SW_SHOWNOACTIVATE);
        return;
    }
    }
}

void CSlidePopupDlg::PaintGradient(CDC* dc)
{
    m_gradient.Draw(dc, CRect(0, 0, m_width, m_motion.Rect().Height()));
}

BOOL CSlidePopupDlg::OnWndMsg(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result)
{
    switch (msg) {
    case WM_PAINT: {
        CPaintDC dc(this);
        PaintGradient(&dc);
        *result = 0;
        return TRUE;
    }
    case WM_ERASEBKGND:
        PaintGradient(CDC::FromHandle(reinterpret_cast<HDC>(wp)));
        *result = TRUE;
        return TRUE;
    case WM_CTLCOLORSTATIC:
        // Texts stand on the gradient; other controls keep the dialog's brush.
        ::SetBkMode(reinterpret_cast<HDC>(wp), TRANSPARENT);
        *result = reinterpret_cast<LRESULT>(::GetStockObject(NULL_BRUSH));
        return TRUE;
    case WM_TIMER:
        if (wp == kSlideTimer) {
            Slide();
            *result = 0;
            return TRUE;
        }
        if (wp == kStayTimer) {
            StartHiding();
            *result = 0;
            return TRUE;
        }
        break;
    default:
        break;
    }
    return CDialog::OnWndMsg(msg, wp, lp, result);
}

void CSlidePopupDlg::PostNcDestroy()
{
    if (m_counted) --s_openCount;
    // Cleared before the delete, or the destructor would lower the count a second time.
    m_counted = false;
    delete this;
}
