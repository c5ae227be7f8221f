/*
 * Steers a web pane's navigation and its messages to the hall. Each navigation is offered first to
 * CNavigateUrl::Intercept, and the browser control goes on with what that declines. A deferred
 * navigation travels as a pointer in a posted message and is opened if m_deferred still knows that
 * pointer.
 */
#include "framework/CGameHtmlPane.h"

#include "framework/CGameApp.h"
#include "framework/UrlShell.h"
#include "transport/Log.h"

namespace {

BOOL PostToHallFrameWindow(UINT message, WPARAM wp, LPARAM lp)
{
    HWND hall = ::FindWindowA(kHallFrameClassName, nullptr);
    return hall && ::PostMessageA(hall, message, wp, lp);
}

} // namespace

CGameHtmlPane::CGameHtmlPane() = default;

CGameHtmlPane::~CGameHtmlPane() = default;

CUrlOpener& CGameHtmlPane::GetUrlOpener()
{
    // An opener set on the pane takes precedence over the application's.
    return m_opener ? *m_opener : GetApplicationUrlOpener();
}

void CGameHtmlPane::OnBeforeNavigate2(LPCSTR url, DWORD flags, LPCSTR targetFrame, std::vector<BYTE>& postData,
                                      LPCSTR headers, BOOL* cancel)
{
    if (CNavigateUrl::Intercept(url ? url : "", *this)) {
        if (cancel) *cancel = TRUE;
        return;
    }
    CHtmlCtrl::OnBeforeNavigate2(url, flags, targetFrame, postData, headers, cancel);
}

LRESULT CGameHtmlPane::OnDeferredNavigate(WPARAM wp)
{
    // The pointer from wParam is looked up among the kept ones before use; the unique_ptr frees
    // the object after Open.
    std::unique_ptr<CNavigateUrl> url = m_deferred.Take(static_cast<uintptr_t>(wp));
    if (!url) {
        LogWrite("web pane: a deferred navigation it did not post was ignored");
        return 0;
    }
    url->Open();
    return 0;
}

BOOL CGameHtmlPane::OnWndMsg(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result)
{
    switch (msg) {
    case WM_DEFERRED_NAVIGATE:
        *result = OnDeferredNavigate(wp);
        return TRUE;
    case WM_ERASEBKGND:
    case WM_PRINTCLIENT: {
        // A blank page until the browser covers it.
        CRect client;
        GetClientRect(&client);
        ::FillRect(reinterpret_cast<HDC>(wp), &client, ::GetSysColorBrush(COLOR_WINDOW));
        *result = TRUE;
        return TRUE;
    }
    case WM_DESTROY:
        // Their messages die with the window.
        m_deferred.Clear();
        break;
    default:
        break;
    }
    return CHtmlCtrl::OnWndMsg(msg, wp, lp, result);
}

bool CGameHtmlPane::PostDeferredNavigation(CNavigateUrl* url)
{
    // On false the caller still owns url. Keep may follow the post, because the window's own
    // thread handles the message after returning to its message loop.
    if (!url || !m_hWnd || !PostMessage(WM_DEFERRED_NAVIGATE, reinterpret_cast<WPARAM>(url), 0)) return false;
    m_deferred.Keep(url);
    return true;
}

void CGameHtmlPane::PostToHallFrame(uint32_t message)
{
    // The m_userId callback comes before the application; with neither, the id stays 0.
    int32_t userId = 0;
    if (m_userId) userId = m_userId();
    else if (CGameApp* app = GetGameApp()) userId = app->GetUserId();
    // Going through uint32_t prevents sign extension in a 64-bit wParam: -1 goes out as
    // 0xFFFFFFFF.
    const WPARAM wp = static_cast<WPARAM>(static_cast<uint32_t>(userId));
    const BOOL posted = m_hallPost ? m_hallPost(message, wp, 0) : PostToHallFrameWindow(message, wp, 0);
    if (!posted) LogWrite("web pane: message %u did not reach the hall", message);
}

void CGameHtmlPane::OpenInBrowser(const std::string& url, bool sign)
{
    GetUrlOpener().OpenInBrowser(url, sign);
}

void CGameHtmlPane::NavigateInPane(const std::string& url, bool sign)
{
    GetUrlOpener().OpenInPane(url, sign, [this](const std::string& address) { NavigatePost(address.c_str()); });
}
