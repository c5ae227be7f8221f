/*
 * Pairs each successful GetWindowDC with one ReleaseDC over the object's lifetime.
 */
#include "platform/CWindowDC.h"
#include "platform/CWnd.h"

CWindowDC::CWindowDC(CWnd* wnd) : m_hWnd(wnd ? wnd->m_hWnd : nullptr)
{
    Attach(::GetWindowDC(m_hWnd));
}

CWindowDC::~CWindowDC()
{
    if (m_hDC) ::ReleaseDC(m_hWnd, Detach());
}
