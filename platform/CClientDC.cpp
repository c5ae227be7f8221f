/*
 * Pairs GetDC with ReleaseDC; Detach keeps the base destructor from deleting the DC.
 */
#include "platform/CClientDC.h"
#include "platform/CWnd.h"

CClientDC::CClientDC(CWnd* wnd) : m_hWnd(wnd ? wnd->m_hWnd : nullptr)
{
    Attach(::GetDC(m_hWnd));
}

CClientDC::~CClientDC()
{
    if (m_hDC) ::ReleaseDC(m_hWnd, Detach());
}
