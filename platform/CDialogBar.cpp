/*
 * Makes a child dialog from a template and docks it at one side of a frame. Create records the
 * window's size before any docking, and every layout reuses it: on WM_SIZEPARENT the bar cuts its
 * strip off the rectangle shared with the other bars and moves itself there. Creation and a change
 * of style both end with the frame's RecalcLayout, because they change the space the bar needs.
 */
#include "platform/CDialogBar.h"
#include "platform/CDialogTemplate.h"
#include "platform/CFrameWnd.h"
#include "platform/SizeParent.h"

BOOL CDialogBar::Create(CWnd* parent, UINT templateId, DWORD barStyle, UINT id)
{
    if (m_hWnd || !parent || !parent->m_hWnd) return FALSE;
    CDialogTemplate dialogTemplate;
    if (!dialogTemplate.Load(templateId)) return FALSE;
    // This clears WS_VISIBLE as well, so the bar stays hidden, and out of any layout, until its
    // size has been measured.
    dialogTemplate.MakeChild();
    m_nIDTemplate = templateId;
    m_dwStyle = barStyle;
    // OnSizeParent needs an alignment, since its last branch takes whatever is left as the right
    // side. Only that bit is added: 0 becomes 0x2000, with no border line.
    if (!(m_dwStyle & CBRS_ALIGN_ANY)) m_dwStyle |= CBRS_ALIGN_TOP;
    if (!CreateIndirect(dialogTemplate.Get(), parent)) return FALSE;
    SetDlgCtrlID(static_cast<int>(id));
    // Measured before the first layout, which stretches the window along its side of the frame.
    CRect window;
    GetWindowRect(&window);
    m_sizeDefault = window.Size();
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    // Showing a child does not resize the frame, so the layout has to be asked for.
    if (CFrameWnd* frame = GetParentFrame()) frame->RecalcLayout();
    return TRUE;
}

void CDialogBar::SetBarStyle(DWORD barStyle)
{
    m_dwStyle = barStyle;
    if (!(m_dwStyle & CBRS_ALIGN_ANY)) m_dwStyle |= CBRS_ALIGN_TOP;
    if (!m_hWnd) return;
    Invalidate();
    if (CFrameWnd* frame = GetParentFrame()) frame->RecalcLayout();
}

CFrameWnd* CDialogBar::GetParentFrame() const
{
    return m_hWnd ? CFrameWnd::FindParentFrame(::GetParent(m_hWnd)) : nullptr;
}

// A bar does not take the focus when it is made.
BOOL CDialogBar::OnInitDialog() { return FALSE; }
void CDialogBar::OnOK() {}
void CDialogBar::OnCancel() {}

BOOL CDialogBar::OnCommand(WPARAM wp, LPARAM lp)
{
    CFrameWnd* frame = GetParentFrame();
    return frame ? frame->OnCommand(wp, lp) : FALSE;
}

void CDialogBar::OnSizeParent(LPARAM lp)
{
    auto* params = reinterpret_cast<SizeParentParams*>(lp);
    if (!params || !(GetStyle() & WS_VISIBLE)) return;
    RECT& r = params->rect;
    CRect place;
    if (m_dwStyle & (CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM)) {
        const int height = m_sizeDefault.cy;
        // With r at 0,0,800,600 and a height of 30 the bar gets 0,0,800,30 and leaves
        // 0,30,800,600. When several alignment bits are set, the order of the tests decides: top,
        // bottom, left, right.
        if (m_dwStyle & CBRS_ALIGN_TOP) {
            place.SetRect(r.left, r.top, r.right, r.top + height);
            r.top += height;
        } else {
            place.SetRect(r.left, r.bottom - height, r.right, r.bottom);
            r.bottom -= height;
        }
        params->sizeTotal.cy += height;
    } else {
        const int width = m_sizeDefault.cx;
        if (m_dwStyle & CBRS_ALIGN_LEFT) {
            place.SetRect(r.left, r.top, r.left + width, r.bottom);
            r.left += width;
        } else {
            place.SetRect(r.right - width, r.top, r.right, r.bottom);
            r.right -= width;
        }
        params->sizeTotal.cx += width;
    }
    // Earlier bars may have used up the rectangle; a negative extent becomes 0.
    const int width = place.Width() > 0 ? place.Width() : 0;
    const int height = place.Height() > 0 ? place.Height() : 0;
    // DeferWindowPos may return another handle, so the new one is stored for the next window.
    if (params->hDWP)
        params->hDWP = ::DeferWindowPos(params->hDWP, m_hWnd, nullptr, place.left, place.top, width, height,
                                        SWP_NOZORDER | SWP_NOACTIVATE);
    else
        ::SetWindowPos(m_hWnd, nullptr, place.left, place.top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

void CDialogBar::DrawBorders(HDC dc)
{
    if (!dc || !(m_dwStyle & CBRS_BORDER_ANY)) return;
    CRect client;
    GetClientRect(&client);
    HBRUSH shadow = ::GetSysColorBrush(COLOR_BTNSHADOW);
    auto line = [&](int l, int t, int r, int b) {
        RECT edge{l, t, r, b};
        ::FillRect(dc, &edge, shadow);
    };
    // FillRect leaves out the right and bottom edges, so each of these rectangles is one pixel
    // thick.
    if (m_dwStyle & CBRS_BORDER_TOP) line(client.left, client.top, client.right, client.top + 1);
    if (m_dwStyle & CBRS_BORDER_BOTTOM) line(client.left, client.bottom - 1, client.right, client.bottom);
    if (m_dwStyle & CBRS_BORDER_LEFT) line(client.left, client.top, client.left + 1, client.bottom);
    if (m_dwStyle & CBRS_BORDER_RIGHT) line(client.right - 1, client.top, client.right, client.bottom);
}

BOOL CDialogBar::OnWndMsg(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result)
{
    switch (msg) {
    case WM_SIZEPARENT:
        OnSizeParent(lp);
        *result = 0;
        return TRUE;
    case WM_ERASEBKGND:
        *result = Default();
        // After the default erase, which would paint over the lines.
        DrawBorders(reinterpret_cast<HDC>(wp));
        return TRUE;
    case WM_SIZE:
        // The lines follow the client's edges; without a full repaint, old ones would stay inside
        // a bar that grew.
        Invalidate();
        break;
    default:
        break;
    }
    return CDialog::OnWndMsg(msg, wp, lp, result);
}
