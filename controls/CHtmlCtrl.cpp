#include "controls/CHtmlCtrl.h"

BOOL CHtmlCtrl::CreateFromStatic(UINT id, CWnd* parent)
{
    if (!parent || !parent->m_hWnd) return FALSE;
    HWND placeholder = ::GetDlgItem(parent->m_hWnd, static_cast<int>(id));
    if (!placeholder) return FALSE;
    CRect rect;
    ::GetWindowRect(placeholder, &rect);
    parent->ScreenToClient(&rect);
    ::DestroyWindow(placeholder);
    return Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, rect, parent, id);
}

BOOL CHtmlCtrl::OnWndMsg(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result)
{
    switch (msg) {
    case WM_MOUSEACTIVATE:
        // The platform's own answer: a click does not make the control a view.
        return CWnd::OnWndMsg(msg, wp, lp, result);
    case WM_DESTROY:
        // The browser goes with the window, as with any hosted control; the view's
        // own leave-taking is not this control's.
        DestroyBrowser();
        return CWnd::OnWndMsg(msg, wp, lp, result);
    default:
        return CFixHtmlView::OnWndMsg(msg, wp, lp, result);
    }
}

void CHtmlCtrl::PostNcDestroy() {}
