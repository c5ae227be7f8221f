/*
 * Makes a view whose window is a dialog built from a template. Create joins the document, makes
 * the window under a creation hook that ties it to this object, and only then sets id, place and
 * visibility; a failure undoes what was done. Keyboard messages pass through the dialog manager.
 */
#include "platform/CFormView.h"
#include "platform/CDialogTemplate.h"
#include "platform/CDocument.h"
#include "platform/CWinApp.h"

BOOL CFormView::Create(LPCSTR, LPCSTR, DWORD style, const RECT& rect, CWnd* parent, UINT id, LPVOID context)
{
    if (m_hWnd || !parent || !parent->m_hWnd) return FALSE;
    CDialogTemplate dialogTemplate;
    if (!dialogTemplate.Load(m_nIDTemplate)) return FALSE;
    dialogTemplate.MakeChild();

    JoinDocument(context);
    InitCommonControlsOnce();
    m_creating = true;
    HookWindowCreate(this);
    HWND h = ::CreateDialogIndirectParamA(AfxGetResourceHandle(), dialogTemplate.Get(), parent->m_hWnd, DlgProc,
                                          reinterpret_cast<LPARAM>(this));
    UnhookWindowCreate();
    m_creating = false;
    // A handle alone is not success: the window must also be tied to this object. Detach comes
    // before DestroyWindow, and the document must not keep a view whose creation failed.
    if (!h || m_hWnd != h) {
        if (m_hWnd) Detach();
        if (h) ::DestroyWindow(h);
        if (GetDocument()) GetDocument()->RemoveView(this);
        return FALSE;
    }
    SetDlgCtrlID(static_cast<int>(id));
    ::SetWindowPos(h, nullptr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
    // MakeChild took WS_VISIBLE off, so the form first appears here, already in place.
    if (style & WS_VISIBLE) ::ShowWindow(h, SW_SHOWNOACTIVATE);
    return TRUE;
}

INT_PTR CALLBACK CFormView::DlgProc(HWND, UINT, WPARAM, LPARAM)
{
    // FALSE for WM_INITDIALOG too: a form does not take the focus when it is made.
    return FALSE;
}

void CFormView::SetScrollSizes(int mapMode, SIZE total, SIZE, SIZE)
{
    m_mapMode = mapMode;
    m_totalSize = total;
    if (m_hWnd) ::ShowScrollBar(m_hWnd, SB_BOTH, FALSE);
}

BOOL CFormView::PreTranslateMessage(MSG* msg)
{
    // TRUE from IsDialogMessage means the message has been dealt with and must not be dispatched
    // again.
    if (msg->message < WM_KEYFIRST || msg->message > WM_KEYLAST || !m_hWnd) return FALSE;
    return ::IsDialogMessageA(m_hWnd, msg);
}
