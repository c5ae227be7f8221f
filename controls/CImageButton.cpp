/*
 * Takes over a standard button's look and keeps its state in members. Attaching reads the original
 * style, remembers the default and check-box traits and then makes the button owner-drawn, so
 * later style and check messages have to be answered from those members. Mouse, focus and click
 * messages change the flags and invalidate; DrawItem then paints background, edges, icon, caption
 * and focus in that order. The icon goes before the caption because placing it decides the area
 * left for the text.
 */
#include "controls/CImageButton.h"

#include "platform/CBrush.h"
#include "platform/CDC.h"
#include "platform/CPen.h"
#include "platform/CWinApp.h"

namespace {

constexpr DWORD kButtonTypeBits = 0x1F;
// The bit is set in BS_CHECKBOX (2) and BS_AUTOCHECKBOX (3), and clear in BS_PUSHBUTTON (0) and
// BS_DEFPUSHBUTTON (1).
constexpr DWORD kCheckBoxStyleBit = 0x0002;

CRect ToCRect(const IntRect& r) { return CRect(r.left, r.top, r.right, r.bottom); }
IntRect ToIntRect(const RECT& r) { return IntRect{r.left, r.top, r.right, r.bottom}; }

// LineTo leaves out its end point, so b is drawn as the start of the second line while c is not
// drawn at all. Callers pass a c one pixel beyond the last one they want.
void DrawPolyline3(CDC* dc, int colourIndex, POINT a, POINT b, POINT c)
{
    CPen pen(PS_SOLID, 0, ::GetSysColor(colourIndex));
    CPen* old = dc->SelectObject(&pen);
    dc->MoveTo(a);
    dc->LineTo(b);
    dc->LineTo(c);
    // The pen must be out of the context before its destructor deletes it.
    dc->SelectObject(old);
}

} // namespace

CImageButton::CImageButton()
{
    SetPressedStyle(0, FALSE);
    SetDefaultColors(FALSE);
}

CImageButton::~CImageButton()
{
    FreeIcons();
    m_toolTip.DestroyWindow();
}

void CImageButton::FreeIcons()
{
    // Both members may hold the same handle; the comparison makes sure it is destroyed once.
    if (m_normalIcon.icon && m_normalIcon.icon != m_hotIcon.icon) ::DestroyIcon(m_normalIcon.icon);
    if (m_hotIcon.icon) ::DestroyIcon(m_hotIcon.icon);
    m_hotIcon = ButtonIcon{};
    m_normalIcon = ButtonIcon{};
}

void CImageButton::Repaint(BOOL repaint)
{
    // Setters may run before the button is attached; they then only store their value.
    if (repaint && m_hWnd) Invalidate(TRUE);
}

int CImageButton::SetIconIds(UINT hotId, UINT normalId)
{
    HINSTANCE module = AfxGetResourceHandle();
    auto load = [module](UINT id) -> HICON {
        // An id of 0 and an icon that fails to load both give null, which SetIcons takes as no
        // icon.
        if (!id) return nullptr;
        return static_cast<HICON>(
            ::LoadImageA(module, MAKEINTRESOURCEA(id), IMAGE_ICON, 0, 0, LR_DEFAULTCOLOR));
    };
    return SetIcons(load(hotId), load(normalId));
}

int CImageButton::SetIcons(HICON hot, HICON normal)
{
    FreeIcons();
    // An icon's size is twice its hot spot, which an icon has in its centre.
    auto read = [](HICON icon, ButtonIcon& into) {
        into = ButtonIcon{};
        // No icon counts as read, with size 0; only a handle that GetIconInfo refuses is a
        // failure, and that one is left out of the struct so that nobody destroys it.
        if (!icon) return true;
        ICONINFO info{};
        if (!::GetIconInfo(icon, &info)) return false;
        // GetIconInfo makes new bitmaps for the caller, which would leak on each call if they were
        // not deleted. For a hot spot of 16, 16 the size below becomes 32 by 32.
        if (info.hbmMask) ::DeleteObject(info.hbmMask);
        if (info.hbmColor) ::DeleteObject(info.hbmColor);
        into = ButtonIcon{icon, 2 * static_cast<int>(info.xHotspot), 2 * static_cast<int>(info.yHotspot)};
        return true;
    };
    ButtonIcon hotIcon;
    ButtonIcon normalIcon;
    const bool hotRead = read(hot, hotIcon);
    const bool normalRead = read(normal, normalIcon);
    if (!hotRead || !normalRead) {
        // The button was given both: the ones that are real icons are freed, and none is kept.
        if (hotIcon.icon) ::DestroyIcon(hotIcon.icon);
        if (normalIcon.icon && normalIcon.icon != hotIcon.icon) ::DestroyIcon(normalIcon.icon);
        Repaint(TRUE);
        return kImageButtonNoIconInfo;
    }
    m_hotIcon = hotIcon;
    m_normalIcon = normalIcon;
    Repaint(TRUE);
    return kImageButtonOk;
}

int CImageButton::SetFlat(BOOL flat, BOOL repaint)
{
    m_flat = flat != FALSE;
    Repaint(repaint);
    return kImageButtonOk;
}

int CImageButton::SetPressedStyle(int style, BOOL repaint)
{
    const int r = PressedOffsetOfStyle(style, &m_pressedOffsetX, &m_pressedOffsetY);
    if (r == kImageButtonOk) Repaint(repaint);
    return r;
}

int CImageButton::SetCheck(BOOL checked, BOOL repaint)
{
    // Outside check-box mode the call is ignored, yet still answers kImageButtonOk.
    if (m_checkBox) {
        m_checked = checked != FALSE;
        Repaint(repaint);
    }
    return kImageButtonOk;
}

int CImageButton::SetDefaultColors(BOOL repaint)
{
    // Even indices are given the face colour and odd ones the text colour, so a colour added to
    // the set has to keep that alternation.
    for (int i = 0; i < kImageButtonColourCount; ++i)
        m_colours[i] = ::GetSysColor(i % 2 == 0 ? COLOR_BTNFACE : COLOR_BTNTEXT);
    Repaint(repaint);
    return kImageButtonOk;
}

int CImageButton::SetColor(int index, COLORREF colour, BOOL repaint)
{
    if (!IsImageButtonColourIndex(index)) return kImageButtonBadColourIndex;
    m_colours[index] = colour;
    Repaint(repaint);
    return kImageButtonOk;
}

int CImageButton::GetColor(int index, COLORREF* colour) const
{
    if (!IsImageButtonColourIndex(index)) return kImageButtonBadColourIndex;
    if (colour) *colour = m_colours[index];
    return kImageButtonOk;
}

int CImageButton::ShadeColor(int index, int shade, BOOL repaint)
{
    if (!IsImageButtonColourIndex(index)) return kImageButtonBadColourIndex;
    // The result goes through a local, so a refused shade leaves the colour alone. Shading starts
    // from the current colour, so repeated calls add up.
    ColourRef shaded = 0;
    const int r = ShadeColour(m_colours[index], shade, &shaded);
    if (r != kImageButtonOk) return r;
    m_colours[index] = shaded;
    Repaint(repaint);
    return kImageButtonOk;
}

void CImageButton::InitToolTip()
{
    // Creation waits until there is a window, and later calls return here at once. The tip stays
    // inactive until SetTooltipText activates it; a maximum width lets long text wrap.
    if (m_toolTip.m_hWnd || !m_hWnd) return;
    if (!m_toolTip.Create(this, 0)) return;
    m_toolTip.Activate(FALSE);
    m_toolTip.SetMaxTipWidth(400);
}

int CImageButton::SetTooltipText(LPCSTR text, BOOL activate)
{
    if (!text) return kImageButtonOk;
    InitToolTip();
    if (!m_toolTip.m_hWnd) return kImageButtonOk;
    // The tool is registered once, under id 1; later texts replace that tool's text instead of
    // adding another.
    if (m_toolTip.GetToolCount() == 0) {
        CRect client;
        GetClientRect(&client);
        m_toolTip.AddTool(this, text, &client, 1);
    }
    m_toolTip.UpdateTipText(text, this, 1);
    m_toolTip.Activate(activate);
    return kImageButtonOk;
}

void CImageButton::PreSubclassWindow()
{
    // The style has to be read before ModifyStyle below clears the type bits. A default push
    // button is remembered in m_default, as its type can't be combined with BS_OWNERDRAW.
    const DWORD style = GetStyle();
    m_buttonType = static_cast<int>(style & kButtonTypeBits);
    m_checkBox = (style & kCheckBoxStyleBit) != 0;
    if (m_buttonType == BS_DEFPUSHBUTTON) {
        m_default = true;
        m_buttonType = BS_PUSHBUTTON;
    }
    ModifyStyle(kButtonTypeBits, BS_OWNERDRAW, SWP_FRAMECHANGED);
    CButton::PreSubclassWindow();
}

BOOL CImageButton::PreTranslateMessage(MSG* msg)
{
    InitToolTip();
    if (m_toolTip.m_hWnd) m_toolTip.RelayEvent(msg);
    // A fast second click is a click of its own.
    if (msg->message == WM_LBUTTONDBLCLK) msg->message = WM_LBUTTONDOWN;
    return CButton::PreTranslateMessage(msg);
}

void CImageButton::CancelHover()
{
    if (m_flat && m_hovering) {
        m_hovering = false;
        Repaint(TRUE);
    }
}

void CImageButton::TrackHover(WPARAM wp, LPARAM lp)
{
    // The button control holds the capture while pressed, so moves can come from outside it, with
    // negative co-ordinates. The window under the pointer therefore decides, not the arrival of
    // the message.
    POINT p{static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))};
    ClientToScreen(&p);
    HWND under = ::WindowFromPoint(p);
    // A drag that began elsewhere does not light the button up when it passes over.
    if ((wp & MK_LBUTTON) && !m_hovering) return;
    if (!m_flat) return;
    // With m_alwaysTrack the reference is the button itself and the test is only whether the
    // pointer is over it; otherwise the thread must have an active window too.
    HWND reference = m_alwaysTrack ? m_hWnd : ::GetActiveWindow();
    if (under == m_hWnd && reference) {
        if (!m_hovering) {
            m_hovering = true;
            Repaint(TRUE);
            // TME_LEAVE gives one WM_MOUSELEAVE and then lapses, so it is requested anew each time
            // hovering starts.
            TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, m_hWnd, 0};
            ::TrackMouseEvent(&track);
        }
    } else {
        CancelHover();
    }
}

BOOL CImageButton::OnWndMsg(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result)
{
    if (msg > WM_REFLECT_BASE && IsCtlColorMessage(msg - WM_REFLECT_BASE)) {
        *result = reinterpret_cast<LRESULT>(::GetStockObject(NULL_BRUSH));
        return TRUE;
    }
    if (msg == WM_REFLECT_BASE + WM_COMMAND) {
        if (HIWORD(wp) == BN_CLICKED) {
            SetFocus();
            // The check flips before the parent gets its notification, so a handler there that
            // calls GetCheck reads the new state.
            if (m_checkBox) {
                m_checked = !m_checked;
                Repaint(TRUE);
            }
        }
        return FALSE; // the parent gets BN_CLICKED as well
    }
    switch (msg) {
    case WM_MOUSEMOVE:
        *result = Default();
        TrackHover(wp, lp);
        return TRUE;
    case WM_MOUSELEAVE:
    case WM_KILLFOCUS:
    case WM_CANCELMODE:
        *result = Default();
        CancelHover();
        return TRUE;
    case WM_ACTIVATE:
        *result = Default();
        if (LOWORD(wp) == WA_INACTIVE) CancelHover();
        return TRUE;
    case WM_ENABLE:
        *result = Default();
        if (!wp) {
            // Hand the focus on when this button had it: it still holds it, or the
            // platform took it away on disabling and left the active window without one.
            // A focus elsewhere stays where it is.
            CWnd* parent = GetParent();
            HWND focus = ::GetFocus();
            const bool hadFocus =
                focus == m_hWnd || (!focus && ::GetActiveWindow() == ::GetAncestor(m_hWnd, GA_ROOT));
            if (parent && hadFocus) {
                CWnd* next = parent->GetNextDlgTabItem(this);
                // The search can come round to this button when no other control takes the tab;
                // the parent gets the focus then.
                if (next && next->m_hWnd != m_hWnd) next->SetFocus();
                else parent->SetFocus();
            }
            CancelHover();
        }
        return TRUE;
    // The dialog manager finds its default button through this answer, and the owner-draw style no
    // longer tells, so m_default does.
    case WM_GETDLGCODE:
        *result = Default() | (m_default ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
        return TRUE;
    case BM_SETSTYLE: {
        // The dialog manager sends this as the default button changes. Passing the type on would
        // end the owner drawing: BS_DEFPUSHBUTTON (1) sets m_default, while the system is given
        // BS_OWNERDRAW (11). Bits above the type go through unchanged.
        const DWORD type = static_cast<DWORD>(wp) & kButtonTypeBits;
        if (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON) m_default = type == BS_DEFPUSHBUTTON;
        *result = DefWindowProc(msg, (wp & ~static_cast<WPARAM>(kButtonTypeBits)) | BS_OWNERDRAW, lp);
        return TRUE;
    }
    case BM_SETCHECK:
        // There is no third state: indeterminate is stored, and later reported, as checked.
        SetCheck(wp == BST_CHECKED || wp == BST_INDETERMINATE, TRUE);
        *result = 0;
        return TRUE;
    case BM_GETCHECK:
        *result = m_checked ? BST_CHECKED : BST_UNCHECKED;
        return TRUE;
    case WM_SYSCOLORCHANGE:
        *result = Default();
        // This also replaces colours given through SetColor or ShadeColor.
        SetDefaultColors(TRUE);
        return TRUE;
    default:
        return CButton::OnWndMsg(msg, wp, lp, result);
    }
}

void CImageButton::DrawItem(DRAWITEMSTRUCT* dis)
{
    if (!dis) return;
    CDC* dc = CDC::FromHandle(dis->hDC);
    const bool selected = (dis->itemState & ODS_SELECTED) != 0;
    // A checked box keeps the pressed look after the mouse button is up.
    m_pressed = m_checkBox ? (selected || m_checked) : selected;
    m_focused = (dis->itemState & ODS_FOCUS) != 0;
    m_disabled = (dis->itemState & ODS_DISABLED) != 0;
    dc->SetBkMode(TRANSPARENT);

    // Two rectangles are kept: work shrinks by the black frame, while icon and caption are placed
    // in the full item and so don't move when the focus comes or goes.
    const CRect item(dis->rcItem);
    CRect work = item;
    if (!m_flat && (m_focused || m_default)) {
        CBrush black(RGB(0, 0, 0));
        dc->FrameRect(&work, &black);
        work.DeflateRect(1, 1);
    }
    DrawBackground(dc, work);

    if (m_pressed) {
        if (!m_flat) {
            CBrush shadow(::GetSysColor(COLOR_BTNSHADOW));
            dc->FrameRect(&work, &shadow);
        } else if (m_drawBorder) {
            DrawBorder(dc, work);
        }
    } else if (!m_flat) {
        DrawRaisedEdges(dc, work);
    } else if (m_hovering && m_drawBorder) {
        DrawBorder(dc, work);
    }

    // The caption has the whole item unless DrawIcon narrows it.
    CRect caption = item;
    const bool hasCaption = GetWindowTextLength() > 0;
    if (m_hotIcon.icon || m_normalIcon.icon) DrawIcon(dc, hasCaption, item, &caption, m_pressed, m_disabled);
    if (hasCaption) DrawCaption(dc, hasCaption, item, &caption, m_pressed, m_disabled);

    if ((!m_flat || m_drawFlatFocus) && m_focused) {
        CRect focus = work;
        focus.DeflateRect(3, 3);
        dc->DrawFocusRect(&focus);
    }
}

void CImageButton::DrawBackground(CDC* dc, const CRect& rect)
{
    // Hovered or pressed wins over focused, and focused over normal.
    const COLORREF colour = m_hovering || m_pressed ? m_colours[kButtonHotBack]
                            : m_focused             ? m_colours[kButtonFocusBack]
                                                    : m_colours[kButtonNormalBack];
    CBrush brush(colour);
    dc->FillRect(&rect, &brush);
}

int CImageButton::DrawBorder(CDC*, const CRect&)
{
    return 0;
}

void CImageButton::DrawRaisedEdges(CDC* dc, const CRect& r)
{
    // For a rectangle 0, 0, 20, 10 the outer light line runs up column 0 and along row 0 to column
    // 19, and the outer dark one along row 9 and up column 19 to row 0. The inner pair lies one
    // pixel further in. Dark lines come after the light ones, so they own the shared corners.
    const int L = r.left, T = r.top, R = r.right, B = r.bottom;
    DrawPolyline3(dc, COLOR_BTNHIGHLIGHT, {L, B - 1}, {L, T}, {R, T});
    DrawPolyline3(dc, COLOR_3DLIGHT, {L + 1, B - 1}, {L + 1, T + 1}, {R, T + 1});
    DrawPolyline3(dc, COLOR_3DDKSHADOW, {L, B - 1}, {R - 1, B - 1}, {R - 1, T - 1});
    DrawPolyline3(dc, COLOR_BTNSHADOW, {L + 1, B - 2}, {R - 2, B - 2}, {R - 2, T});
}

void CImageButton::DrawIcon(CDC* dc, BOOL hasCaption, const CRect& item, CRect* caption, BOOL pressed,
                            BOOL disabled)
{
    // A check box shows its state by icon, so hovering does not change it; a push button shows the
    // hot icon for either. When the wanted icon is missing, the other one stands in.
    const bool wantHot = m_checkBox ? pressed != FALSE : (pressed || m_hovering);
    const ButtonIcon& icon = wantHot ? (m_hotIcon.icon ? m_hotIcon : m_normalIcon)
                                     : (m_normalIcon.icon ? m_normalIcon : m_hotIcon);
    if (!icon.icon) return;
    // Only a push button shifts its icon when pressed; a checked box would otherwise sit displaced
    // for as long as it is checked.
    const ButtonIconLayout layout =
        PlaceButtonIcon(ToIntRect(item), hasCaption != FALSE, icon.width, icon.height, m_marginX,
                        pressed && !m_checkBox, m_pressedOffsetX, m_pressedOffsetY);
    if (caption) *caption = ToCRect(layout.caption);
    const CRect image = ToCRect(layout.image);
    dc->DrawState(image.TopLeft(), image.Size(), icon.icon, DST_ICON | (disabled ? DSS_DISABLED : DSS_NORMAL));
}

void CImageButton::DrawCaption(CDC* dc, BOOL, const CRect&, CRect* caption, BOOL pressed, BOOL disabled)
{
    if (!caption) return;
    CRect area = *caption;
    // The same shift as the icon's, so both move together.
    if (pressed && !m_checkBox) area.OffsetRect(m_pressedOffsetX, m_pressedOffsetY);
    const std::string text = GetWindowText();
    // DT_CALCRECT draws nothing and replaces the rectangle by the wrapped text's size. The
    // centring is done by hand because DT_VCENTER works for single-line text only.
    CRect measured = area;
    dc->DrawText(text, &measured, DT_CENTER | DT_WORDBREAK | DT_CALCRECT);
    CRect centred = ToCRect(CentreRectIn(ToIntRect(area), measured.Width(), measured.Height()));
    const UINT format = DT_CENTER | DT_WORDBREAK;
    // An embossed look: a light copy one pixel down and right, then the dark copy over it at the
    // true position.
    if (disabled) {
        centred.OffsetRect(1, 1);
        dc->SetTextColor(::GetSysColor(COLOR_BTNHIGHLIGHT));
        dc->DrawText(text, &centred, format);
        centred.OffsetRect(-1, -1);
        dc->SetTextColor(::GetSysColor(COLOR_BTNSHADOW));
        dc->DrawText(text, &centred, format);
        return;
    }
    // The same condition as in DrawBackground, so text and background colours change together.
    const bool hot = m_hovering || pressed;
    dc->SetTextColor(m_colours[hot ? kButtonHotText : kButtonNormalText]);
    dc->SetBkColor(m_colours[hot ? kButtonHotBack : kButtonNormalBack]);
    dc->DrawText(text, &centred, format);
}
