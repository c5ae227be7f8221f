/*
 * Gives a table pane its cursor, tiled background, clock and start time-out on top of
 * CGameFormView. The room type tells whether the server seats the players, and that gates both the
 * change of table and the time-out. A successful change goes through OnTableChanged, which arms
 * the time-out afresh. The clock's timer runs on the pane and the time-out's on the main window,
 * so each has its own id. The notification hooks do nothing until a derived pane overrides them.
 */
#include "framework/CGameTableView.h"

#include "framework/CGameApp.h"
#include "framework/DrawingHelpers.h"
#include "transport/GameConnection.h"
#include "transport/GameRequestRecords.h"

CGameTableView::CGameTableView(UINT templateId) : CGameFormView(templateId)
{
    // Shared system cursors: loaded, never destroyed.
    m_handCursor = ::LoadCursorA(nullptr, IDC_HAND);
    m_arrowCursor = ::LoadCursorA(nullptr, IDC_ARROW);
    m_sizeAllCursor = ::LoadCursorA(nullptr, IDC_SIZEALL);
}

CGameTableView::~CGameTableView()
{
    if (m_tile)
        ::DeleteObject(m_tile);
}

void CGameTableView::SetBackground(HBITMAP tile, COLORREF fill)
{
    // Passing the tile already held must not delete it, or m_tile would name a dead bitmap. A null
    // tile drops the old one and leaves just the fill colour.
    if (m_tile && m_tile != tile)
        ::DeleteObject(m_tile);
    m_tile = tile;
    m_fillColour = fill;
}

void CGameTableView::FillBackground(CDC* dc, const RECT& rect)
{
    if (!dc)
        return;
    TileBitmap(dc, rect, m_tile ? CBitmap::FromHandle(m_tile) : nullptr, m_fillColour);
}

void CGameTableView::StartClock()
{
    // Stopping first keeps a single clock timer and gives a restarted clock a full first period.
    StopClock();
    m_clockTimerId = SetTimer(kClockTimer, kClockPeriodMs);
}

void CGameTableView::StopClock()
{
    if (m_clockTimerId != 0) {
        KillTimer(m_clockTimerId);
        // Zero is what GetClockTimerId reports as no game in progress, so the id may not outlive
        // the timer.
        m_clockTimerId = 0;
    }
}

void CGameTableView::OnPlayerEntered(const PlayerRecord&) {}
void CGameTableView::OnPlayerLeft(const PlayerRecord&) {}
void CGameTableView::OnSeatList() {}
void CGameTableView::OnMovedTable(const void*, size_t) {}
void CGameTableView::OnMemberAmulet(const void*, size_t) {}
void CGameTableView::OnSafeBoxNotice(const void*, size_t) {}
void CGameTableView::OnNamesUpdate() {}
void CGameTableView::Set2DCodeText(const void*, size_t) {}
void CGameTableView::OnClothingChanged(const void*, size_t) {}
void CGameTableView::OnMembershipChanged(const void*, size_t) {}
void CGameTableView::OnLotteryNotice(const void*, size_t) {}
void CGameTableView::OnLotteryNotice2(const void*, size_t) {}
void CGameTableView::OnLotteryWin(const void*, size_t) {}
void CGameTableView::OnLotteryBroadcast(const void*, size_t) {}
void CGameTableView::OnSystemText(const void*, size_t) {}
void CGameTableView::ResetTable() {}
void CGameTableView::DrawBackground(CDC*, const RECT&) {}

int32_t CGameTableView::GetRoomType() const
{
    const CGameApp* app = GetApp();
    // Zero has no bits set, so without an application no table is requested and no time-out is
    // armed.
    return app ? app->GetRoomType() : 0;
}

CWnd* CGameTableView::GetStartTimeoutWindow() const
{
    return AfxGetMainWnd();
}

bool CGameTableView::IsServerSeatingRoom() const
{
    const int32_t type = GetRoomType();
    // Both bits are required; a room with only one of them does not count.
    return (type & kRoomTypeBit6) != 0 && (type & kRoomTypeBit7) != 0;
}

bool CGameTableView::RequestChangeTable(std::string& text)
{
    if (!IsServerSeatingRoom() || (GetRoomType() & kRoomTypeBit1) != 0)
        return false;
    CGameApp* app = GetApp();
    CGameConnection* connection = app ? app->GetConnection() : nullptr;
    // When the request fails, a time-out already running is left as it was.
    if (!connection || !connection->ChangeTable(text))
        return false;
    OnTableChanged();
    return true;
}

void CGameTableView::RequestTableAlt()
{
    if ((GetRoomType() & kRoomTypeBit1) == 0)
        return;
    CGameApp* app = GetApp();
    if (CGameConnection* connection = app ? app->GetConnection() : nullptr) {
        std::string text;
        connection->SendCode201302(text);
    }
}

void CGameTableView::OnTableChanged()
{
    ArmStartTimeout();
}

// Only stores the seconds; ArmStartTimeout starts the timer. Other rooms keep their present value,
// initially 0, which arms nothing.
void CGameTableView::InitStartTimeout()
{
    if (IsServerSeatingRoom())
        m_startTimeout = kDefaultStartTimeoutSeconds;
}

void CGameTableView::ArmStartTimeout()
{
    DisarmStartTimeout();
    if (!IsServerSeatingRoom() || m_startTimeout < 1)
        return;
    CWnd* frame = GetStartTimeoutWindow();
    if (!frame || !frame->m_hWnd)
        return;
    // A time-out too long for the timer's period is held at the longest it takes.
    const unsigned long long ms = static_cast<unsigned long long>(m_startTimeout) * 1000ULL;
    // The product is 64-bit because 2147484 s in milliseconds overflows an int. The default 120 s
    // gives 120000 ms, 2147483 s still fits, and one second more is cut to USER_TIMER_MAXIMUM.
    const UINT period = ms > USER_TIMER_MAXIMUM ? USER_TIMER_MAXIMUM : UINT(ms);
    m_startTimerId = frame->SetTimer(kStartTimeoutTimer, period);
    // Recorded only when the timer really started, so that a nonzero id goes with the window to
    // kill it on.
    if (m_startTimerId != 0)
        m_startTimerWindow = frame->m_hWnd;
}

void CGameTableView::DisarmStartTimeout()
{
    // A zero id means nothing is armed, so disarming twice does no harm.
    if (m_startTimerId == 0)
        return;
    // The window it was armed on, even if the main window changed since.
    ::KillTimer(m_startTimerWindow, kStartTimeoutTimer);
    m_startTimerId = 0;
    m_startTimerWindow = nullptr;
}

void CGameTableView::OnInitialUpdate()
{
    CGameFormView::OnInitialUpdate();
    SetScrollSizes(MM_TEXT, SIZE{0, 0});
}

bool CGameTableView::OnSize(UINT type, int cx, int cy)
{
    if (!CGameFormView::OnSize(type, cx, cy))
        return false;
    const RECT all{0, 0, m_clientWidth, m_clientHeight};
    // Invalidates the whole pane with erasing, not just the strip that a resize uncovers.
    InvalidateRect(&all, TRUE);
    return true;
}

BOOL CGameTableView::OnWndMsg(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result)
{
    if (msg == WM_SETCURSOR) {
        switch (m_cursorMode) {
        case kCursorArrow:
            ::SetCursor(m_arrowCursor);
            break;
        case kCursorHand:
            ::SetCursor(m_handCursor);
            break;
        case kCursorSizeAll:
            ::SetCursor(m_sizeAllCursor);
            break;
        // An unknown mode leaves the cursor unchanged, yet the message still counts as handled.
        default:
            break;
        }
        *result = TRUE;
        // Returning here keeps the base class from choosing another cursor after this one.
        return TRUE;
    }
    return CGameFormView::OnWndMsg(msg, wp, lp, result);
}
