/*
 * Brackets painting: BeginPaint supplies the DC, and EndPaint runs before Detach.
 */
#include "platform/CPaintDC.h"
#include "platform/CWnd.h"

CPaintDC::CPaintDC(CWnd* wnd) : m_hWnd(wnd ? wnd->m_hWnd : nullptr)
{
    if (m_hWnd) Attach(::BeginPaint(m_hWnd, &m_ps));
}

CPaintDC::~CPaintDC()
{
    if (m_hWnd) ::EndPaint(m_hWnd, &m_ps);
    Detach();
}
