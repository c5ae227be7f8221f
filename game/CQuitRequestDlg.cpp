#include "game/CQuitRequestDlg.h"

#include "controls/Cp936Text.h"
#include "game/QuitRequestRule.h"
#include "game/TableTestHooks.h"
#include "res/GameDialogsRes.h"

CQuitRequestDlg::CQuitRequestDlg(IQuitRequestOps& ops, CWnd* parent) : CDialog(IDD_QUIT_REQUEST, parent), m_ops(ops) {}

BOOL CQuitRequestDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    const int count = m_ops.GetQuitRequestCount();
    SetDlgItemText(IDC_QUIT_ASK, QuitRequestCaption(count).c_str());
    if (CWnd* ask = GetDlgItem(IDC_QUIT_ASK)) ask->EnableWindow(MayRequestQuit(count));

    m_forceQuitBlocked = m_ops.IsForceQuitBlocked();
    const QuitButtonLayout layout = LayOutQuitButtons(m_forceQuitBlocked);
    const UINT flags = SWP_NOZORDER | SWP_NOACTIVATE;
    if (CWnd* ask = GetDlgItem(IDC_QUIT_ASK))
        ask->SetWindowPos(nullptr, layout.requestX, layout.y, layout.requestWidth, layout.height, flags);
    if (CWnd* force = GetDlgItem(IDOK)) {
        if (layout.forceQuitShown)
            force->SetWindowPos(nullptr, layout.forceQuitX, layout.y, layout.buttonWidth, layout.height, flags);
        else
            force->ShowWindow(SW_HIDE);
    }
    if (CWnd* stay = GetDlgItem(IDCANCEL))
        stay->SetWindowPos(nullptr, layout.continueX, layout.y, layout.buttonWidth, layout.height, flags);
    SendDlgItemMessage(IDC_QUIT_REASON, EM_LIMITTEXT, kQuitReasonMaxInput, 0);
    TableTestHooks::OnQuitDialog(m_hWnd);
    return TRUE;
}

void CQuitRequestDlg::OnOK()
{
    // The hidden button cannot be pressed, nor can Enter stand in for it.
    if (m_forceQuitBlocked) return;
    EndDialog(IDOK);
}

void CQuitRequestDlg::AskOthers()
{
    // The button is disabled once no request is left; a message sent to it
    // anyway asks nothing.
    if (!MayRequestQuit(m_ops.GetQuitRequestCount())) return;
    std::string reason = GetDlgItemText(IDC_QUIT_REASON);
    reason.resize(Cp936PrefixLength(reason, kQuitReasonMaxInput));
    // A failed request still counts, and the player stays either way.
    m_ops.AskToQuit(reason);
    m_ops.CountQuitRequest();
    m_ops.ShowChatLine(QuitRequestChatLine(m_ops.GetLocalUserName()).c_str());
    EndDialog(IDCANCEL);
}

BOOL CQuitRequestDlg::OnCommand(WPARAM wp, LPARAM lp)
{
    if (LOWORD(wp) == IDC_QUIT_ASK && HIWORD(wp) == BN_CLICKED) {
        AskOthers();
        return TRUE;
    }
    return CDialog::OnCommand(wp, lp);
}

BOOL CQuitRequestDlg::PreTranslateMessage(MSG* msg)
{
    // Enter stays with the reason edit: it presses no button.
    if ((msg->message == WM_KEYDOWN || msg->message == WM_CHAR) && msg->wParam == VK_RETURN) {
        if (msg->message == WM_KEYDOWN) ::DispatchMessageA(msg);
        return TRUE;
    }
    return CDialog::PreTranslateMessage(msg);
}
