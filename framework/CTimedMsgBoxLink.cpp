#include "framework/CTimedMsgBoxLink.h"

#include "framework/DialogHost.h"
#include "platform/CWinThread.h"

CTimedMsgBoxLink::CTimedMsgBoxLink(CWnd* mainWnd) : CTimedMsgBox(IDD_TIMED_MSGBOX, mainWnd), m_mainWnd(mainWnd) {}

void CTimedMsgBoxLink::SetUrl(const std::string& url, bool sign)
{
    m_url = url;
    m_sign = sign;
}

BOOL CTimedMsgBoxLink::CreateAndShow()
{
    if (!Create(IDD_TIMED_MSGBOX, m_mainWnd)) return FALSE;
    ShowWindow(SW_SHOW);
    return TRUE;
}

BOOL CTimedMsgBoxLink::OnInitDialog()
{
    const BOOL defaultFocus = CTimedMsgBox::OnInitDialog();
    CWnd* main = m_mainWnd ? m_mainWnd : AfxGetMainWnd();
    CenterWindow(main && main->m_hWnd && main != this ? main : nullptr);
    return defaultFocus;
}

void CTimedMsgBoxLink::OpenUrl()
{
    if (m_url.empty()) return;
    IDialogHost& host = GetDialogHost();
    const std::string url = host.AddHallSign(m_url, m_sign);
    if (host.ShellExecute(nullptr, "iexplore", url.c_str(), SW_SHOWNORMAL) <= 32)
        host.ShellExecute("open", url.c_str(), nullptr, SW_SHOWNORMAL);
}

void CTimedMsgBoxLink::OnOK()
{
    StopCountdown();
    OpenUrl();
    DestroyWindow();
}

void CTimedMsgBoxLink::OnCancel()
{
    StopCountdown();
    DestroyWindow();
}

void CTimedMsgBoxLink::PostNcDestroy()
{
    if (CWnd* main = AfxGetMainWnd(); main && main->m_hWnd) ::PostMessageA(main->m_hWnd, WM_CLOSE, 0, 0);
    delete this;
}
