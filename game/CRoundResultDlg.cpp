/*
 * Fills, places and closes the modeless result window, keeping a copy of the round's record from
 * ShowResult until Close works out the next hand from it. m_created guards both ends: a second
 * ShowResult is refused while the window exists, and Close does nothing without one.
 */
#include "game/CRoundResultDlg.h"

#include "framework/DialogHost.h"
#include "game/RoundSummary.h"
#include "game/TableTestHooks.h"
#include "res/GameDialogsRes.h"

CRoundResultDlg::CRoundResultDlg() : CDialog(IDD_ROUND_RESULT) {}

bool CRoundResultDlg::ShowResult(CWnd* tableView, IRoundResultView* view, const std::string& text,
                                 const RoundResultRecord& record)
{
    if (m_created || !tableView || !tableView->m_hWnd) return false;
    m_tableView = tableView;
    m_view = view;
    m_record = record;
    // The close reads the next hand from this copy: its levels in range.
    CheckNextHand(m_record, m_record.table.banker);
    m_text = text;
    if (!Create(IDD_ROUND_RESULT, tableView)) return false;
    m_created = true;

    const std::string title = GetDialogHost().GetWindowTitle();
    if (!title.empty()) SetWindowText(title.c_str());
    CRect own;
    GetWindowRect(&own);
    CRect client;
    tableView->GetClientRect(&client);
    const RECT bottom = view ? view->GetBottomRect() : RECT{0, 0, 0, 0};
    // With bottom.right 600, a client height of 500 and a dialog height of 300 this gives (602,
    // 100); without a view x is 2.
    SetWindowPos(nullptr, bottom.right + 2, (client.Height() - own.Height()) / 2, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    SetDlgItemText(IDC_RESULT_TEXT, m_text.c_str());
    ShowWindow(SW_SHOW);
    Invalidate();
    UpdateWindow();
    TableTestHooks::OnResultShown(m_hWnd);
    return true;
}

void CRoundResultDlg::Close()
{
    if (!m_created) return;
    const NextHand next = NextHandOf(m_record, m_record.table.banker);
    if (m_view) m_view->ClearForNextHand(next.banker, next.level);
    if (StartsNextHandByItself(m_record) && m_tableView && m_tableView->m_hWnd)
        m_tableView->PostMessage(WM_COMMAND, MAKEWPARAM(kCommandStartHand, 0), 0);
    DestroyWindow();
}

void CRoundResultDlg::OnOK() { Close(); }
void CRoundResultDlg::OnCancel() { Close(); }

BOOL CRoundResultDlg::OnWndMsg(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result)
{
    // Cleared here so that any way of destroying the window lets ShowResult create it again.
    if (msg == WM_DESTROY) m_created = false;
    return CDialog::OnWndMsg(msg, wp, lp, result);
}
