/*
 * Paints the pane above its four buttons and spreads those buttons across the client area.
 * LoadSkin takes the bitmaps, button size and fill colour, and repeats the layout if the window is
 * already there; OnInitialUpdate and OnSize drive the same LayoutButtons with the current client
 * size. Tile and corner are drawn while the background is erased, so a new skin or size becomes
 * visible through Invalidate.
 */
#include "game/COperateView.h"

#include "framework/CGameApp.h"
#include "framework/CSkinSettings.h"
#include "framework/DrawingHelpers.h"
#include "framework/SkinLibrary.h"
#include "platform/CDC.h"

namespace {

constexpr UINT kButtons[COperateView::kButtonCount] = {COperateView::kGamePageButton, COperateView::kSettingsButton,
                                                       COperateView::kServiceButton, COperateView::kQuitButton};

SIZE SizeOf(const CBitmap& bitmap)
{
    BITMAP info{};
    if (!bitmap.m_hObject || !bitmap.GetBitmap(&info)) return SIZE{0, 0};
    return SIZE{info.bmWidth, info.bmHeight};
}

}  // namespace

COperateView::COperateView() : CGameFormView(kTemplateId) {}

COperateView::~COperateView() = default;

// Without an application the settings are null, and button size and fill colour keep their present
// values.
void COperateView::LoadSkin()
{
    CGameApp* app = GetApp();
    LoadSkin(CSkinLibrary::Instance(), app ? app->GetSkinSettings() : nullptr);
}

void COperateView::LoadSkin(ISkinBitmaps& skin, const CSkinSettings* settings)
{
    // The skin hands out copies that the pane owns.
    m_background.DeleteObject();
    m_corner.DeleteObject();
    // With both old bitmaps gone, a name the skin lacks leaves its member empty. PaintBackground
    // then uses the fill colour or leaves the corner out.
    if (HBITMAP tile = skin.GetBitmapRes("OperateBK")) m_background.Attach(tile);
    if (HBITMAP corner = skin.GetBitmapRes("CornerRightTop")) m_corner.Attach(corner);
    if (settings) {
        m_buttonWidth = settings->GetButtonWidth();
        m_buttonHeight = settings->GetButtonHeight();
        m_fillColour = settings->GetColor("CommColors", "TableColor", m_fillColour);
        const std::string ini = settings->GetPath();
        if (!ini.empty()) {
            m_buttonTopOffset = static_cast<int>(::GetPrivateProfileIntA("DLGBAR", "BTNTopOffset", 0, ini.c_str()));
            m_buttonInterval = static_cast<int>(::GetPrivateProfileIntA("DLGBAR", "BTNInterval", 4, ini.c_str()));
        }
    }
    if (m_hWnd) {
        if (HasButtons() && m_clientWidth > 0) LayoutButtons(m_clientWidth, m_clientHeight);
        Invalidate();
    }
}

// Layout waits for the whole set, because a size message can arrive before the template's controls
// have been created.
bool COperateView::HasButtons() const
{
    for (UINT id : kButtons)
        if (!::GetDlgItem(m_hWnd, static_cast<int>(id))) return false;
    return true;
}

void COperateView::LayoutButtons(int cx, int cy)
{
    if (!m_hWnd) return;
    int w = m_buttonWidth, h = m_buttonHeight;
    // A skin without a button size keeps the template's, so the buttons stay visible.
    if (w <= 0 || h <= 0) {
        // Screen coordinates will do here, since just the differences are used.
        RECT r{};
        if (HWND first = ::GetDlgItem(m_hWnd, static_cast<int>(kButtons[0]))) {
            ::GetWindowRect(first, &r);
            if (w <= 0) w = r.right - r.left;
            if (h <= 0) h = r.bottom - r.top;
        }
    }
    // Four buttons leave five gaps. With cx 500 and w 80 the gap is (500 - 320) / 5 = 36, and the
    // buttons start at 36, 152, 268 and 384; a remainder of the division stays at the right edge.
    const int gap = (cx - kButtonCount * w) / (kButtonCount + 1);
    const int y = (cy - h) / 2;
    for (int i = 0; i < kButtonCount; ++i) {
        HWND button = ::GetDlgItem(m_hWnd, static_cast<int>(kButtons[i]));
        if (button) ::MoveWindow(button, i * w + (i + 1) * gap, y, w, h, TRUE);
    }
}

void COperateView::OnInitialUpdate()
{
    CGameFormView::OnInitialUpdate();
    SetScrollSizes(MM_TEXT, SIZE{0, 0});
    RECT client{};
    GetClientRect(&client);
    if (client.right > 0 && client.bottom > 0) LayoutButtons(client.right, client.bottom);
}

bool COperateView::OnSize(UINT type, int cx, int cy)
{
    const bool changed = CGameFormView::OnSize(type, cx, cy);
    // The corner hangs on the right edge, so a new width needs the whole pane repainted.
    Invalidate();
    if (HasButtons()) LayoutButtons(cx, cy);
    return changed;
}

void COperateView::PaintBackground(CDC* dc)
{
    RECT client{};
    GetClientRect(&client);
    TileBitmap(dc, client, m_background.m_hObject ? &m_background : nullptr, m_fillColour);
    if (m_corner.m_hObject) {
        const SIZE size = SizeOf(m_corner);
        // The ornament starts 5 pixels inside the right edge: in a client 300 wide it begins at
        // 295, and columns past the fifth are clipped.
        DrawTransparentBitmap(dc, client.right - 5, 0, size.cx, size.cy, &m_corner, kMarkKey);
    }
}

BOOL COperateView::OnWndMsg(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result)
{
    switch (msg) {
    case WM_ERASEBKGND: {
        CDC* dc = CDC::FromHandle(reinterpret_cast<HDC>(wp));
        PaintBackground(dc);
        *result = TRUE;
        return TRUE;
    }
    case kEnterGameMessage:
        *result = 0;
        return TRUE;
    default:
        return CGameFormView::OnWndMsg(msg, wp, lp, result);
    }
}
