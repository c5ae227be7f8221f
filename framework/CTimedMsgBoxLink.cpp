#include "framework/CTimedMsgBoxLink.h"

#include "framework/UrlOpener.h"
#include "framework/UrlShell.h"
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
    // The address comes from the server or a notice: only an http or https page
    // is opened, and the signature goes only to the allow-list's hosts.
    if (!m_url.empty()) GetApplicationUrlOpener().OpenInBrowser(m_url, m_sign);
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
