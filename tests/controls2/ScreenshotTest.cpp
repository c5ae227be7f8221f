/*
 * Builds real windows with test data, paints them into off-screen canvases and saves the pictures
 * for a person to look at. Assertions cover only the setup and a few expected colours, so a layout
 * change shows in the picture and not as a failure. The tab and splitter tests keep their
 * top-level window hidden and ask each window to print itself, parents before children. The menu
 * test cannot do that, because an open menu runs its own message loop. There a camera window owns
 * the menu, gets its idle messages, copies the pixels from the screen and then closes the menu.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "controls/CCustomTabCtrl.h"
#include "controls/CFlatSplitterWnd.h"
#include "controls/COwnerDrawMenu.h"
#include "controls/MenuGeometry.h"
#include "controls/SkinBitmaps.h"
#include "platform/CFont.h"
#include "platform/CImageList.h"
#include "tests/controls2/Controls2TestRes.h"
#include "tests/controls2/Controls2TestSupport.h"

namespace {

// A pane that shows its name on a colour.
class NamedPanel : public CWnd {
public:
    NamedPanel(const char* name, COLORREF colour) : m_name(name), m_colour(colour) {}
    BOOL OnWndMsg(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) override
    {
        // Both messages carry the device context in wParam, so one branch paints for either. The
        // TRUE result tells Windows that the background is already erased.
        if (msg == WM_ERASEBKGND || msg == WM_PRINTCLIENT) {
            CDC* dc = CDC::FromHandle(reinterpret_cast<HDC>(wp));
            CRect client;
            GetClientRect(&client);
            dc->FillSolidRect(&client, m_colour);
            dc->SetBkMode(TRANSPARENT);
            // A stock font belongs to the system and is not deleted here; the old font is selected
            // back before the context is returned.
            CFont* old = dc->SelectObject(CFont::FromHandle(static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT))));
            dc->DrawText(m_name, &client, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
            dc->SelectObject(old);
            *result = TRUE;
            return TRUE;
        }
        return CWnd::OnWndMsg(msg, wp, lp, result);
    }

private:
    std::string m_name;
    COLORREF m_colour;
};

// Like RenderWindowTree, with each window's frame (client edges) drawn too.
void RenderWithFrames(HWND window, Canvas& canvas, int x, int y)
{
    // Screen coordinates, borders included. The x and y arguments say where this outer corner
    // lands on the canvas.
    RECT outer;
    ::GetWindowRect(window, &outer);
    const int w = outer.right - outer.left;
    const int h = outer.bottom - outer.top;
    if (w > 0 && h > 0) {
        // WM_PRINT draws with the window's corner at (0, 0), hence a canvas of its own. It starts
        // as a copy of what already lies beneath, so pixels the window leaves unpainted keep the
        // parent's picture. PRF_CHILDREN is left out because the loop below draws the children.
        Canvas own(w, h);
        ::BitBlt(own.dc, 0, 0, w, h, canvas.dc, x, y, SRCCOPY);
        ::SendMessageA(window, WM_PRINT, reinterpret_cast<WPARAM>(own.dc.m_hDC),
                       PRF_NONCLIENT | PRF_CLIENT | PRF_ERASEBKGND);
        ::BitBlt(canvas.dc, x, y, w, h, own.dc, 0, 0, SRCCOPY);
    }
    // Bottom-most first, so that a sibling higher in the Z order is painted over the lower ones. A
    // window of zero size skips its own painting but still reaches this loop.
    for (HWND child : VisibleChildrenBottomUp(window)) {
        RECT r;
        ::GetWindowRect(child, &r);
        // The child's offset from this window is added to this window's place: with x = 10,
        // outer.left = 100 and r.left = 130 the child is drawn at 40.
        RenderWithFrames(child, canvas, x + r.left - outer.left, y + r.top - outer.top);
    }
}

// Skin source that knows one bitmap. It keeps the master and deletes it in the destructor; copies
// already handed out are separate objects and outlive it.
class FakeSkin : public ISkinBitmaps {
public:
    FakeSkin()
    {
        // A gradient with vertical stripes four pixels wide, so tiling and offsets can be seen:
        // (0, 0) gives RGB(40, 70, 70) and (4, 0) gives RGB(44, 70, 60).
        m_operate = MakePatternBitmap(32, 32, [](int x, int y) {
            return RGB(40 + (x + y) % 32, 70 + y, 60 + (x % 8 < 4 ? 10 : 0));
        });
    }
    ~FakeSkin() override { ::DeleteObject(m_operate); }
    // A fresh copy per call, which the caller owns, as the skin library hands them out.
    HBITMAP GetBitmapRes(LPCSTR name) override
    {
        if (std::string(name) != "OperateBK") return nullptr;
        // Zero width and height keep the master's 32 by 32 size.
        return static_cast<HBITMAP>(::CopyImage(m_operate, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    }

private:
    HBITMAP m_operate = nullptr;
};

// Fixed colours for the listed indices, so those parts of the picture do not vary with the
// machine's theme. Other indices still come from the system.
COLORREF ClassicLook(int index)
{
    switch (index) {
    case COLOR_MENU:
    case COLOR_3DFACE: return RGB(212, 208, 200);
    case COLOR_3DLIGHT: return RGB(223, 223, 223);
    case COLOR_HIGHLIGHT: return RGB(10, 36, 106);
    case COLOR_HIGHLIGHTTEXT: return RGB(255, 255, 255);
    case COLOR_MENUTEXT: return RGB(0, 0, 0);
    case COLOR_BTNSHADOW: return RGB(128, 128, 128);
    case COLOR_BTNHIGHLIGHT: return RGB(255, 255, 255);
    default: return ::GetSysColor(index);
    }
}

// Overrides three colours and takes the rest from ClassicLook; COLOR_BTNSHADOW, for example, stays
// RGB(128, 128, 128).
COLORREF FlatLook(int index)
{
    switch (index) {
    case COLOR_MENU: return RGB(255, 255, 255);
    case COLOR_3DFACE: return RGB(236, 233, 216);
    case COLOR_HIGHLIGHT: return RGB(49, 106, 197);
    default: return ClassicLook(index);
    }
}

// Opens the player list's menu in one look, selects its second item with the
// keyboard and captures the open menu window once the menu is idle.
class MenuCamera : public CWnd {
public:
    COwnerDrawMenu::SysColorFn look = nullptr;
    // Null until the capture has happened; ShootMenu hands it on to its caller.
    std::unique_ptr<Canvas> shot;
    int idles = 0;

    BOOL OnWndMsg(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) override
    {
        // The menu loop sends this to the menu's owner when its queue is empty, with the menu
        // window's handle in lParam.
        if (msg == WM_ENTERIDLE && wp == MSGF_MENU) {
            HWND menuWindow = reinterpret_cast<HWND>(lp);
            ++idles;
            // The keys are posted so that the menu's own loop reads them: the first Down selects
            // the first item, the second Down the next one. The following idle therefore comes
            // after both are handled.
            if (idles == 1) {
                ::PostMessageA(menuWindow, WM_KEYDOWN, VK_DOWN, 0);
                ::PostMessageA(menuWindow, WM_KEYDOWN, VK_DOWN, 0);
            } else if (!shot && idles >= 2) {
                RECT r;
                ::GetWindowRect(menuWindow, &r);
                // Sized to the whole window because GetWindowDC below includes the menu's border.
                // Once this is set, later idles do not capture again.
                shot = std::make_unique<Canvas>(r.right - r.left, r.bottom - r.top);
                HDC source = ::GetWindowDC(menuWindow);
                ::BitBlt(shot->dc, 0, 0, shot->Width(), shot->Height(), source, 0, 0, SRCCOPY);
                ::ReleaseDC(menuWindow, source);
                ::EndMenu();
            }
        }
        return CWnd::OnWndMsg(msg, wp, lp, result);
    }
};

// Returns null if the setup fails or the menu closes before it was captured.
std::unique_ptr<Canvas> ShootMenu(COwnerDrawMenu::SysColorFn look)
{
    MenuCamera camera;
    // The picture is copied from the screen, so this window is shown topmost, unlike the hidden
    // windows of the other tests.
    if (!CreateTopmostAt(camera, 20, 20, 300, 320)) return nullptr;
    // TrackPopupMenu expects its owner to be the foreground window; otherwise the menu may not
    // close properly.
    camera.SetForegroundWindow();

    COwnerDrawMenu menu;
    if (!menu.LoadMenu(IDR_PLAYER_MENU)) return nullptr;
    menu.SetSysColorSource(look);
    // Null when the submenu is absent or is not an owner-drawn one, so the cast also checks how
    // LoadMenu wrapped it.
    auto* popup = dynamic_cast<COwnerDrawMenu*>(menu.GetSubMenu(0));
    if (!popup) return nullptr;
    // As the player list prepares it: texts, an icon, the bold item, a check and a grayed item.
    menu.SetMenuText(ID_PLAYER_HELLO, "向 张三 问好\tCtrl+H", MF_BYCOMMAND);
    // Passed to the menu by pointer and kept alive here until tracking is over, since the items
    // are drawn during tracking.
    CImageList icons;
    icons.Create(16, 15, ILC_COLOR32 | ILC_MASK, 1, 0);
    HICON icon = MakeSolidIcon(16, RGB(200, 60, 40));
    icons.Add(icon);
    ::DestroyIcon(icon);
    menu.ModifyMenu(nullptr, ID_PLAYER_DETAILS, &icons, 0);
    menu.SetBoldItem(ID_PLAYER_DETAILS);
    popup->CheckMenuItem(ID_PLAYER_ALLOW_LOOK, MF_BYCOMMAND | MF_CHECKED);
    popup->EnableMenuItem(ID_PLAYER_SILVER, MF_BYCOMMAND | MF_GRAYED);

    ::SetTimer(camera.m_hWnd, 1, 10000, [](HWND, UINT, UINT_PTR, DWORD) { ::EndMenu(); });
    // Blocks until the menu closes, normally through the camera's EndMenu. The ten-second timer
    // closes a menu that was never captured, so the test fails on a null picture and does not
    // hang. TPM_RETURNCMD keeps a chosen command from being posted to the camera.
    popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RETURNCMD, 40, 40, &camera);
    ::KillTimer(camera.m_hWnd, 1);
    menu.DestroyMenu();
    camera.DestroyWindow();
    // The explicit move is needed because a member of a local object is not moved implicitly, and
    // a unique_ptr cannot be copied.
    return std::move(camera.shot);
}

} // namespace

TEST(Controls2Screenshot, TabStrips)
{
    CWnd window;
    ASSERT_TRUE(CreateHiddenTopLevel(window, "tab strips"));
    window.MoveWindow(0, 0, 460, 220);
    NamedPanel page("", RGB(236, 233, 216));
    CRect client;
    window.GetClientRect(&client);
    ASSERT_TRUE(page.CreateEx(0, CWnd::RegisterWndClass(0), "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, client,
                              &window, 1));

    FakeSkin skin;
    SetSkinBitmaps(&skin);
    // As the points pane has it: two tabs on top, buttons hidden, the skin behind.
    CCustomTabCtrl points;
    ASSERT_TRUE(points.Create(WS_VISIBLE, CRect(10, 10, 250, 30), &page, 1072));
    points.InsertItem(0, "本局记录", 4);
    points.InsertItem(1, "积分排行", 5);
    points.ModifyStyle(0, kTabStyleTop);
    points.ModifyStyle(0, kTabStyleAutoHideButtons);
    points.SetCurSel(0);
    points.LoadSkinBackground();
    // The strip has loaded its background by now. Clearing the shared source keeps later code from
    // reaching the local skin object.
    SetSkinBitmaps(nullptr);

    // Hanging below a page, scrolled by one with the selected tab as the stub.
    CCustomTabCtrl below;
    ASSERT_TRUE(below.Create(WS_VISIBLE, CRect(10, 45, 300, 65), &page, 1073));
    // Inserting at the current count appends, so the tabs keep the order of this list.
    for (const char* label : {"第一桌", "第二桌", "第三桌", "第四桌", "第五桌", "第六桌", "第七桌"})
        below.InsertItem(below.GetItemCount(), label);
    below.SetCurSel(0);
    below.RecalcLayout(kTabLayoutNext);

    // Four buttons, a close button and several highlighted tabs.
    CCustomTabCtrl full;
    ASSERT_TRUE(full.Create(WS_VISIBLE | kTabStyleTop | kTabStyleFourButtons | kTabStyleCloseButton |
                                kTabStyleMultiHighlight,
                            CRect(10, 80, 400, 102), &page, 1074));
    for (const char* label : {"Alpha", "Beta", "Gamma", "Delta", "Epsilon", "Zeta", "Eta", "Theta"})
        full.InsertItem(full.GetItemCount(), label);
    full.SetCurSel(1);
    // HighlightItem refuses on a strip without kTabStyleMultiHighlight, which is why this one is
    // created with it. Delta and Epsilon are highlighted beside the selected Beta.
    full.HighlightItem(3, FALSE, TRUE);
    full.HighlightItem(4, FALSE, TRUE);

    // Buttons at the right end.
    CCustomTabCtrl right;
    ASSERT_TRUE(right.Create(WS_VISIBLE | kTabStyleTop | kTabStyleButtonsRight, CRect(10, 120, 300, 140), &page,
                             1075));
    for (const char* label : {"One", "Two", "Three", "Four", "Five", "Six", "Seven"})
        right.InsertItem(right.GetItemCount(), label);
    right.SetCurSel(2);

    // A vertical strip.
    CCustomTabCtrl vertical;
    // The strip's length runs upwards from the bottom edge: in this 190-pixel-high window, strip
    // point (u, v) is window point (v, 190 - u). North, inserted first, is therefore the lower
    // tab.
    ASSERT_TRUE(vertical.Create(WS_VISIBLE | kTabStyleVertical | kTabStyleTop | kTabStyleAutoHideButtons,
                                CRect(420, 10, 440, 200), &page, 1076));
    vertical.InsertItem(0, "North");
    vertical.InsertItem(1, "South");
    vertical.SetCurSel(1);

    Canvas canvas(client.Width(), client.Height());
    RenderWindowTree(window.m_hWnd, canvas, 0, 0);
    // One matching pixel is enough; this shows that selected tabs were painted without fixing
    // where.
    EXPECT_GT(canvas.Count(RGB(217, 224, 150)), 0); // selected tabs
    SaveScreenshot(canvas, "controls2_tabs.png");
    // Windows destroys the page and all the strips along with their parent.
    window.DestroyWindow();
}

TEST(Controls2Screenshot, OwnerDrawnMenuInBothLooks)
{
    std::unique_ptr<Canvas> flat = ShootMenu(FlatLook);
    ASSERT_NE(flat, nullptr);
    // The flat look fills its selection with a lightened highlight colour, while the 3-D look
    // below uses the highlight colour itself.
    EXPECT_GT(flat->Count(LightenColor(RGB(49, 106, 197), 0.7)), 0); // the flat selection box
    SaveScreenshot(*flat, "controls2_menu_flat.png");

    std::unique_ptr<Canvas> classic = ShootMenu(ClassicLook);
    ASSERT_NE(classic, nullptr);
    EXPECT_GT(classic->Count(RGB(10, 36, 106)), 0); // the 3-D highlight
    SaveScreenshot(*classic, "controls2_menu_3d.png");
}

TEST(Controls2Screenshot, SplitWindow)
{
    CWnd frame;
    ASSERT_TRUE(CreateHiddenTopLevel(frame, "split window"));
    frame.MoveWindow(0, 0, 520, 340);
    CRect client;
    frame.GetClientRect(&client);

    // As the main frame lays out: a table on the left, four panes on the right.
    CFlatSplitterWnd outer;
    ASSERT_TRUE(outer.CreateStatic(&frame, 1, 2));
    NamedPanel table("table", RGB(24, 96, 56));
    // The splitter finds a pane by its child id, passed in the menu-handle parameter as usual for
    // child windows. The 10 by 10 size is only a placeholder until the layout runs.
    ASSERT_TRUE(table.CreateEx(WS_EX_CLIENTEDGE, CWnd::RegisterWndClass(0), "", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10,
                               outer.m_hWnd, reinterpret_cast<HMENU>(static_cast<INT_PTR>(outer.IdFromRowCol(0, 0)))));
    CFlatSplitterWnd inner;
    // The inner splitter is itself the right-hand pane of the outer one, so it takes that cell's
    // id.
    ASSERT_TRUE(inner.CreateStatic(&outer, 4, 1, WS_CHILD | WS_VISIBLE, outer.IdFromRowCol(0, 1)));
    const struct {
        const char* name;
        COLORREF colour;
        DWORD exStyle;
    } right[] = {{"operations", RGB(230, 222, 200), 0},
                 {"points and records", RGB(250, 246, 232), WS_EX_CLIENTEDGE},
                 {"players", RGB(255, 255, 255), WS_EX_CLIENTEDGE},
                 {"chat", RGB(244, 248, 255), WS_EX_CLIENTEDGE}};
    // Held by pointer so that each panel stays at one address while the vector grows.
    std::vector<std::unique_ptr<NamedPanel>> panes;
    for (int row = 0; row < 4; ++row) {
        panes.push_back(std::make_unique<NamedPanel>(right[row].name, right[row].colour));
        ASSERT_TRUE(panes.back()->CreateEx(right[row].exStyle, CWnd::RegisterWndClass(0), "", WS_CHILD | WS_VISIBLE,
                                           0, 0, 10, 10, inner.m_hWnd,
                                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(inner.IdFromRowCol(row, 0)))));
    }
    // Multiplying first loses less to rounding: a width of 502 gives 376, where dividing first
    // would give 375.
    outer.SetColumnInfo(0, client.Width() * 3 / 4, 0);
    inner.SetRowInfo(0, 40, 0);
    inner.SetRowInfo(1, 90, 0);
    inner.SetRowInfo(2, 90, 0);

    // The skin's bar bitmaps on the outer splitter, style 0 borders on the inner one.
    HBITMAP vertical = MakePatternBitmap(5, 16, [](int x, int y) {
        // Red rises across the bar's five-pixel thickness from 90 to 170, and green repeats along
        // it every eight pixels. The horizontal bitmap swaps these roles, so a bar drawn with the
        // wrong one stands out.
        return RGB(90 + 20 * x, 60 + 8 * (y % 8), 40);
    });
    HBITMAP horizontal = MakePatternBitmap(16, 5, [](int x, int y) {
        return RGB(60 + 8 * (x % 8), 90 + 20 * y, 40);
    });
    outer.SetStyle(2);
    // Both splitters get the same two handles. The test deletes them itself at the end, after the
    // windows that use them are destroyed.
    outer.SetBarBitmaps(vertical, horizontal);
    inner.SetStyle(2);
    inner.SetBarBitmaps(vertical, horizontal);
    // Resizing comes after the column and row sizes are set, so the layout works with them.
    outer.MoveWindow(&client);
    inner.RecalcLayout();

    Canvas canvas(client.Width(), client.Height());
    // The panes' client edges lie outside their client areas, so this picture needs the variant
    // that prints frames.
    RenderWithFrames(outer.m_hWnd, canvas, 0, 0);
    SaveScreenshot(canvas, "controls2_splitter.png");

    // And the plain style-0 look beside it.
    outer.SetStyle(0);
    // Only the style changes between the two pictures; sizes and panes stay as they were.
    inner.SetStyle(0);
    Canvas plain(client.Width(), client.Height());
    RenderWithFrames(outer.m_hWnd, plain, 0, 0);
    SaveScreenshot(plain, "controls2_splitter_plain.png");

    // From the innermost windows outwards, so each is destroyed while its parent still exists.
    for (auto& p : panes) p->DestroyWindow();
    table.DestroyWindow();
    inner.DestroyWindow();
    outer.DestroyWindow();
    frame.DestroyWindow();
    ::DeleteObject(vertical);
    ::DeleteObject(horizontal);
}
