/*
 * Turns a reflected WM_DRAWITEM into a DrawItem call; other messages go on to CWnd::OnWndMsg.
 */
#include "platform/COwnerDrawCtrl.h"

void COwnerDrawCtrl::DrawItem(DRAWITEMSTRUCT*) {}

BOOL COwnerDrawCtrl::OnWndMsg(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result)
{
    if (msg == WM_REFLECT_BASE + WM_DRAWITEM) {
        DrawItem(reinterpret_cast<DRAWITEMSTRUCT*>(lp));
        *result = TRUE;
        return TRUE;
    }
    return CWnd::OnWndMsg(msg, wp, lp, result);
}
