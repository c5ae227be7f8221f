/*
 * Runs a message box that answers itself when its seconds run out. OnInitDialog fills the
 * controls, starts the timer and then fits the box to its text by reading the live layout,
 * changing it and moving the controls; the setters therefore have to be called before the dialog
 * is created to affect its look. Ticks arrive through OnWndMsg, and the timeout, Enter and Space
 * all end in the same WM_COMMAND as a mouse click, so OnCommand and a derived class's OnOK or
 * OnCancel see one path.
 */
#include "framework/CTimedMsgBox.h"

#include "framework/DialogHost.h"
#include "framework/SoundResource.h"
#include "platform/CClientDC.h"

namespace {

constexpr int kOpenSound = 29014;

// Null for None makes OnInitDialog leave the template's icon control as it is.
LPCSTR SystemIconOf(TimedBoxIcon icon)
{
    switch (icon) {
    case TimedBoxIcon::Asterisk:
        return IDI_ASTERISK;
    case TimedBoxIcon::Hand:
        return IDI_HAND;
    case TimedBoxIcon::Question:
        return IDI_QUESTION;
    case TimedBoxIcon::Exclamation:
        return IDI_EXCLAMATION;
    case TimedBoxIcon::None:
        break;
    }
    return nullptr;
}

IntRect ToIntRect(const RECT& r) { return {r.left, r.top, r.right, r.bottom}; }

// A control's rectangle in its dialog's client co-ordinates.
IntRect ChildRect(HWND dialog, int id)
{
    RECT r{};
    HWND child = ::GetDlgItem(dialog, id);
    if (!child) return {};
    ::GetWindowRect(child, &r);
    ::MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
    return ToIntRect(r);
}

void MoveChild(HWND dialog, int id, const IntRect& r)
{
    // A control that the template lacks is passed over, as ChildRect also allows for one.
    if (HWND child = ::GetDlgItem(dialog, id))
        ::MoveWindow(child, r.left, r.top, r.Width(), r.Height(), TRUE);
}

} // namespace

CTimedMsgBox::CTimedMsgBox(UINT templateId, CWnd* parent) : CDialog(templateId, parent) {}

void CTimedMsgBox::SetButtonTexts(const std::string& ok, const std::string& cancel)
{
    m_okText = ok;
    m_cancelText = cancel;
}

void CTimedMsgBox::DisableCancel()
{
    if (CWnd* cancel = GetDlgItem(IDCANCEL)) cancel->EnableWindow(FALSE);
    // FALSE gets this window's own copy of the system menu, so greying Close does not touch other
    // windows.
    if (HMENU system = ::GetSystemMenu(m_hWnd, FALSE))
        ::EnableMenuItem(system, SC_CLOSE, MF_BYCOMMAND | MF_DISABLED | MF_GRAYED);
}

bool CTimedMsgBox::CancelAvailable() const
{
    HWND cancel = ::GetDlgItem(m_hWnd, IDCANCEL);
    // The button's own style bit is read because IsWindowVisible would also say no while the box
    // itself is still hidden, as it can be during OnInitDialog.
    return cancel && ::IsWindowEnabled(cancel) && (::GetWindowLongA(cancel, GWL_STYLE) & WS_VISIBLE);
}

BOOL CTimedMsgBox::OnInitDialog()
{
    CDialog::OnInitDialog();
    const std::string title = GetDialogHost().GetWindowTitle();
    if (!title.empty()) SetWindowText(title.c_str());

    const TimedBoxLook look = TimedBoxLookOf(m_type);
    if (LPCSTR icon = SystemIconOf(look.icon))
        SendDlgItemMessage(IDC_TIMED_ICON, STM_SETICON, reinterpret_cast<WPARAM>(::LoadIconA(nullptr, icon)), 0);
    if (!look.cancelEnabled) DisableCancel();

    SetDlgItemText(IDC_TIMED_MESSAGE, m_message.c_str());
    if (!m_okText.empty()) SetDlgItemText(IDOK, m_okText.c_str());
    if (!m_cancelText.empty()) SetDlgItemText(IDCANCEL, m_cancelText.c_str());

    StartCountdown();
    SetDlgItemInt(IDC_TIMED_COUNTDOWN, static_cast<UINT>(m_countdown.Seconds()));

    // The order matters: measuring sets the height that GrowHeight uses, and the growing steps
    // each read the layout the previous one left. The single button comes last, so that OK is
    // centred in the final width.
    MeasureText();
    GrowHeight();
    GrowWidth();
    ApplySingleButton();

    PlaySoundResource(kOpenSound);
    if (m_focusOk) {
        GotoDlgCtrl(GetDlgItem(IDOK));
        return FALSE; // the focus is set
    }
    return TRUE;
}

void CTimedMsgBox::StartCountdown() { m_timer = SetTimer(kCountdownTimer, 1000); }

void CTimedMsgBox::StopCountdown()
{
    KillTimer(kCountdownTimer);
    m_timer = 0;
}

void CTimedMsgBox::OnTimer(UINT_PTR)
{
    const bool answerNow = m_countdown.Tick();
    if (!m_countdown.Finished()) {
        SetDlgItemInt(IDC_TIMED_COUNTDOWN, static_cast<UINT>(m_countdown.Seconds()));
        return;
    }
    if (!answerNow) return; // answered already; a late tick changes nothing
    HWND cancel = ::GetDlgItem(m_hWnd, IDCANCEL);
    const bool enabled = cancel && ::IsWindowEnabled(cancel);
    const bool shown = cancel && (::GetWindowLongA(cancel, GWL_STYLE) & WS_VISIBLE);
    const int answer = TimedBoxAnswerOnTimeout(enabled, shown);
    HWND button = ::GetDlgItem(m_hWnd, answer);
    // Sent, not posted, so the answer is complete on return. In CTimedMsgBoxLink the OK and Cancel
    // handlers destroy the window and PostNcDestroy deletes the object, so no member may be
    // touched after this call.
    SendMessage(WM_COMMAND, MAKEWPARAM(answer, BN_CLICKED), reinterpret_cast<LPARAM>(button));
}

TimedBoxLayout CTimedMsgBox::ReadLayout() const
{
    TimedBoxLayout layout;
    RECT window{};
    ::GetWindowRect(m_hWnd, &window);
    layout.window = ToIntRect(window);
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    // A client rectangle starts at 0, so its right edge is the width. The window rectangle above
    // is in screen co-ordinates, the controls' are in client ones.
    layout.clientWidth = client.right;
    layout.message = ChildRect(m_hWnd, IDC_TIMED_MESSAGE);
    layout.ok = ChildRect(m_hWnd, IDOK);
    layout.cancel = ChildRect(m_hWnd, IDCANCEL);
    layout.countdown = ChildRect(m_hWnd, IDC_TIMED_COUNTDOWN);
    return layout;
}

void CTimedMsgBox::ApplyLayout(const TimedBoxLayout& layout)
{
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, layout.window.Width(), layout.window.Height(),
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    MoveChild(m_hWnd, IDC_TIMED_MESSAGE, layout.message);
    MoveChild(m_hWnd, IDOK, layout.ok);
    MoveChild(m_hWnd, IDCANCEL, layout.cancel);
    MoveChild(m_hWnd, IDC_TIMED_COUNTDOWN, layout.countdown);
}

void CTimedMsgBox::MeasureText()
{
    // A caller's value turns measuring off even when it is negative: with SetExtraHeight(-1) the
    // text is not measured and GrowHeight, which wants more than 0, leaves the box at its template
    // size.
    if (m_extraHeight != 0 || m_extraWidth != 0) return;
    HWND message = ::GetDlgItem(m_hWnd, IDC_TIMED_MESSAGE);
    if (!message) return;
    RECT area{};
    ::GetClientRect(message, &area);
    // Measured in the control's own font, which the box's DC does not hold.
    CClientDC dc(this);
    HGDIOBJ old = ::SelectObject(dc, reinterpret_cast<HFONT>(::SendMessageA(message, WM_GETFONT, 0, 0)));
    // Broken into lines as the control shows it: at its own line ends and where
    // a line is wider than the control, so a long line is not cut off.
    RECT needed = area;
    ::DrawTextA(dc, m_message.c_str(), static_cast<int>(m_message.size()), &needed,
                DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX);
    ::SelectObject(dc, old);
    m_extraHeight = TimedBoxMissingHeight(needed.bottom - needed.top, area.bottom - area.top);
}

void CTimedMsgBox::GrowHeight()
{
    if (m_extraHeight <= 0) return;
    TimedBoxLayout layout = ReadLayout();
    TimedBoxGrowHeight(layout, m_extraHeight);
    ApplyLayout(layout);
}

void CTimedMsgBox::GrowWidth()
{
    if (m_extraWidth <= 0) return;
    TimedBoxLayout layout = ReadLayout();
    TimedBoxGrowWidth(layout, m_extraWidth);
    ApplyLayout(layout);
}

// Hiding Cancel does more than change the look: CancelAvailable turns false, so OnCommand swallows
// Escape, and OnTimer reports Cancel as not shown when it asks for the answer.
void CTimedMsgBox::ApplySingleButton()
{
    if (!m_singleButton) return;
    if (CWnd* cancel = GetDlgItem(IDCANCEL)) cancel->ShowWindow(SW_HIDE);
    TimedBoxLayout layout = ReadLayout();
    TimedBoxCentreOk(layout);
    MoveChild(m_hWnd, IDOK, layout.ok);
}

BOOL CTimedMsgBox::PreTranslateMessage(MSG* msg)
{
    // Caught before the dialog manager and the focused button see the key; otherwise Space on a
    // focused Cancel would press Cancel. TRUE keeps the key from being handled a second time.
    if (msg->message == WM_KEYDOWN && (msg->wParam == VK_RETURN || msg->wParam == VK_SPACE)) {
        SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(m_hWnd, IDOK)));
        return TRUE;
    }
    return CDialog::PreTranslateMessage(msg);
}

BOOL CTimedMsgBox::OnCommand(WPARAM wp, LPARAM lp)
{
    // Escape and the dialog manager's IDCANCEL do not cancel a box whose Cancel is
    // greyed or hidden: its answer is OK or nothing.
    if (LOWORD(wp) == IDCANCEL && !CancelAvailable()) return TRUE;
    return CDialog::OnCommand(wp, lp);
}

BOOL CTimedMsgBox::OnWndMsg(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result)
{
    switch (msg) {
    case WM_TIMER:
        if (wp != kCountdownTimer) break;
        OnTimer(wp);
        *result = 0;
        return TRUE;
    case WM_DESTROY:
        // Stops the timer however the box is closed, while the window handle that KillTimer needs
        // still exists. The base class still gets the message.
        StopCountdown();
        break;
    case WM_CTLCOLORSTATIC:
        // The default handler runs first because it supplies the background brush to return and
        // may set the text colour itself; setting m_textColour before it could be undone.
        if (reinterpret_cast<HWND>(lp) == ::GetDlgItem(m_hWnd, IDC_TIMED_MESSAGE)) {
            *result = Default();
            ::SetTextColor(reinterpret_cast<HDC>(wp), m_textColour);
            return TRUE;
        }
        break;
    default:
        break;
    }
    return CDialog::OnWndMsg(msg, wp, lp, result);
}
