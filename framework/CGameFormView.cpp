/*
 * Gives the panes their shared window behaviour: show and hide, immediate repaint, a stored client
 * size and one held COM interface. OnWndMsg answers the position and erase messages itself, while
 * WM_SIZE and WM_DESTROY do their work here and still go on to CFormView. ReleaseHeld serves
 * replacement, window destruction and the destructor alike.
 */
#include "framework/CGameFormView.h"

#include "framework/CGameApp.h"
#include "framework/SkinLibrary.h"

CGameFormView::~CGameFormView()
{
    ReleaseHeld();
}

void CGameFormView::HoldInterface(IUnknown* held)
{
    // No AddRef is made, so the pane takes over the caller's reference; releasing first would drop
    // it when the same pointer comes again.
    if (held == m_held)
        return;
    ReleaseHeld();
    m_held = held;
}

void CGameFormView::ReleaseHeld()
{
    if (m_held) {
        m_held->Release();
        m_held = nullptr;
    }
}

void CGameFormView::ShowPane(int showCommand)
{
    if (showCommand == SW_HIDE)
        SkinBeforeHide();
    ShowWindow(showCommand);
}

void CGameFormView::SkinBeforeHide()
{
    CSkinLibrary::Instance().BeforeHide(m_hWnd);
}

void CGameFormView::Repaint()
{
    Invalidate(TRUE);
    UpdateWindow();
}

CGameApp* CGameFormView::GetApp() const
{
    return GetGameApp();
}

bool CGameFormView::OnSize(UINT, int cx, int cy)
{
    if (cx == 0 || cy == 0 || (cx == m_clientWidth && cy == m_clientHeight))
        return false;
    m_clientWidth = cx;
    m_clientHeight = cy;
    return true;
}

BOOL CGameFormView::OnWndMsg(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result)
{
    switch (msg) {
    case WM_WINDOWPOSCHANGING: {
        *result = Default();
        // The form's border goes outside the parent, whatever the flags say.
        auto* pos = reinterpret_cast<WINDOWPOS*>(lp);
        // A request for 200 by 100 at 0,0 becomes 202 by 102 at -1,-1.
        pos->x -= 1;
        pos->y -= 1;
        pos->cx += 2;
        pos->cy += 2;
        return TRUE;
    }
    case WM_ERASEBKGND:
        *result = TRUE;
        return TRUE;
    case WM_SIZE:
        OnSize(UINT(wp), LOWORD(lp), HIWORD(lp));
        break;
    case WM_DESTROY:
        ReleaseHeld();
        break;
    default:
        break;
    }
    return CFormView::OnWndMsg(msg, wp, lp, result);
}
