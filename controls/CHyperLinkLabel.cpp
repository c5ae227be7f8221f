/*
 * Dresses a static control as a link and recolours it as the mouse passes. Attaching prepares the
 * font, cursor and tooltip; after that, mouse moves go to TrackHover, which flips the hover flag,
 * repaints at once and takes or releases the capture. The repaint brings a reflected colour
 * request, which is answered from the same flag through TextColour.
 */
#include "controls/CHyperLinkLabel.h"

#include "platform/CDC.h"

CHyperLinkLabel::CHyperLinkLabel() : m_hoverColour(::GetSysColor(COLOR_HIGHLIGHT)) {}

CHyperLinkLabel::~CHyperLinkLabel()
{
    // The window goes before the font and the cursor it uses.
    if (m_hWnd) DestroyWindow();
    m_toolTip.DestroyWindow();
    if (m_linkCursor) ::DestroyCursor(m_linkCursor);
}

void CHyperLinkLabel::SetColors(COLORREF link, COLORREF visited, COLORREF hover)
{
    m_linkColour = link;
    m_visitedColour = visited;
    m_hoverColour = hover == static_cast<COLORREF>(-1) ? ::GetSysColor(COLOR_HIGHLIGHT) : hover;
    if (m_hWnd) Invalidate();
}

void CHyperLinkLabel::SetLinkCursor(HCURSOR cursor)
{
    // The held cursor is the label's own copy, so the caller's handle is untouched by this.
    if (m_linkCursor) ::DestroyCursor(m_linkCursor);
    m_linkCursor = cursor ? static_cast<HCURSOR>(::CopyIcon(cursor)) : nullptr;
}

void CHyperLinkLabel::PreSubclassWindow()
{
    // Without SS_NOTIFY a static is transparent to the mouse: no moves for the hover and no
    // STN_CLICKED.
    ModifyStyle(0, SS_NOTIFY);
    if (m_url.empty()) m_url = GetWindowText();

    // The label's own copy of its font, with its underline flag.
    LOGFONTA logFont{};
    HGDIOBJ current = reinterpret_cast<HGDIOBJ>(SendMessage(WM_GETFONT));
    // WM_GETFONT answers null for a control using the system font, so the default GUI font is
    // described instead.
    if (!current || !::GetObjectA(current, sizeof logFont, &logFont))
        ::GetObjectA(::GetStockObject(DEFAULT_GUI_FONT), sizeof logFont, &logFont);
    logFont.lfUnderline = m_underline ? TRUE : FALSE;
    m_font.DeleteObject();
    if (m_font.CreateFontIndirect(&logFont)) SetFont(&m_font, TRUE);

    // The system's hand stands for the link cursor.
    if (!m_linkCursor) SetLinkCursor(::LoadCursorA(nullptr, IDC_HAND));

    if (!m_toolTip.m_hWnd && m_toolTip.Create(this, 0)) {
        CRect client;
        GetClientRect(&client);
        m_toolTip.AddTool(this, m_url.c_str(), &client, 1);
    }
    CStatic::PreSubclassWindow();
}

COLORREF CHyperLinkLabel::TextColour() const
{
    if (m_hovering) return m_hoverColour;
    return m_visited ? m_visitedColour : m_linkColour;
}

void CHyperLinkLabel::Redraw()
{
    // The text is drawn transparently, so the old text must be erased; RDW_UPDATENOW paints before
    // the call returns.
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CHyperLinkLabel::TrackHover(LPARAM lp)
{
    if (!m_hovering) {
        m_hovering = true;
        Redraw();
        SetCapture();
        return;
    }
    // The capture brings moves from outside the label as well.
    CRect client;
    GetClientRect(&client);
    // The casts keep the sign: 5 pixels left of the label arrives as 65531 and is read as -5,
    // outside the client area.
    const POINT p{static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))};
    if (!client.PtInRect(p)) {
        m_hovering = false;
        ::ReleaseCapture();
        Redraw();
    }
}

BOOL CHyperLinkLabel::PreTranslateMessage(MSG* msg)
{
    if (m_toolTip.m_hWnd) m_toolTip.RelayEvent(msg);
    return CStatic::PreTranslateMessage(msg);
}

BOOL CHyperLinkLabel::OnWndMsg(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result)
{
    // A reflected message is the base plus the original number, so subtracting gives the parent's
    // message.
    if (msg > WM_REFLECT_BASE && IsCtlColorMessage(msg - WM_REFLECT_BASE)) {
        HDC dc = reinterpret_cast<HDC>(wp);
        ::SetTextColor(dc, TextColour());
        ::SetBkMode(dc, TRANSPARENT);
        *result = reinterpret_cast<LRESULT>(::GetStockObject(NULL_BRUSH));
        return TRUE;
    }
    switch (msg) {
    case WM_MOUSEMOVE:
        *result = Default();
        TrackHover(lp);
        return TRUE;
    case WM_SETCURSOR:
        // Without a link cursor nothing is set here, so the cursor stays as it was.
        if (m_linkCursor) ::SetCursor(m_linkCursor);
        *result = m_linkCursor ? TRUE : FALSE;
        return TRUE;
    default:
        return CStatic::OnWndMsg(msg, wp, lp, result);
    }
}
