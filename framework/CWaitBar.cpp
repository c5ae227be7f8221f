/*
 * Draws a row of coloured blocks that moves on one step per timer tick. SetSpeed starts the timer,
 * a tick rotates the colours in m_model and PaintNow draws them straight away, without waiting for
 * WM_PAINT.
 */
#include "framework/CWaitBar.h"

#include "platform/CPaintDC.h"

void CWaitBar::SetColors(COLORREF foreground, COLORREF background)
{
    m_model.SetColors(foreground, background);
}

void CWaitBar::SetSpeed(UINT milliseconds)
{
    // Without a window the speed is dropped, not remembered, so this has to be called after
    // creation.
    if (!m_hWnd) return;
    KillTimer(kStepTimer);
    SetTimer(kStepTimer, milliseconds);
}

void CWaitBar::Stop()
{
    if (m_hWnd) KillTimer(kStepTimer);
}

void CWaitBar::Paint(HDC dc) const
{
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    // The fill works by changing the background colour, which is put back at the end because
    // WM_PRINTCLIENT passes in a DC that belongs to the caller.
    const COLORREF oldBack = ::GetBkColor(dc);
    auto fill = [dc](const RECT& r, COLORREF colour) {
        ::SetBkColor(dc, colour);
        ::ExtTextOutA(dc, 0, 0, ETO_OPAQUE, &r, nullptr, 0, nullptr);
    };
    fill(client, m_model.Background());
    for (int i = 0; i < WaitBarModel::kBlocks; ++i) {
        const IntRect b = WaitBarModel::BlockRect(i, client.right, client.bottom);
        fill(RECT{b.left, b.top, b.right, b.bottom}, m_model.Block(i));
    }
    ::SetBkColor(dc, oldBack);
}

void CWaitBar::PaintNow() const
{
    if (!m_hWnd) return;
    HDC dc = ::GetDC(m_hWnd);
    if (!dc) return;
    Paint(dc);
    ::ReleaseDC(m_hWnd, dc);
}

BOOL CWaitBar::OnWndMsg(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result)
{
    switch (msg) {
    case WM_TIMER:
        m_model.Rotate();
        ++m_steps;
        PaintNow();
        *result = Default();
        return TRUE;
    // The short-lived CPaintDC marks the window as painted, or WM_PAINT would keep coming;
    // PaintNow then draws the whole client area through its own DC, not just the invalid part.
    case WM_PAINT: {
        { CPaintDC validate(this); }
        PaintNow();
        *result = 0;
        return TRUE;
    }
    case WM_PRINTCLIENT:
        Paint(reinterpret_cast<HDC>(wp));
        *result = 0;
        return TRUE;
    case WM_ERASEBKGND:
        *result = TRUE; // Paint covers every pixel
        return TRUE;
    default:
        break;
    }
    return CStatic::OnWndMsg(msg, wp, lp, result);
}
