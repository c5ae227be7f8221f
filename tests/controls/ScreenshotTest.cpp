/*
 * Builds one window holding gradients, image buttons, links and a list, and puts the controls into
 * their states by messages instead of real input. A slide-in popup is then stepped by hand to its
 * full height. Both window trees are rendered into one canvas, where four pixels are checked
 * before the picture is saved. The checks use canvas coordinates, so moving a control or the popup
 * means moving its check too.
 */
#include <gtest/gtest.h>

#include "controls/CColumnListCtrl.h"
#include "controls/CGradientFill.h"
#include "controls/CHyperLinkLabel.h"
#include "controls/CImageButton.h"
#include "controls/CSlidePopupDlg.h"
#include "platform/CFont.h"
#include "tests/controls/ControlsTestRes.h"
#include "tests/controls/ControlsTestSupport.h"

namespace {

// A panel painted with a gradient, as owners paint their backgrounds.
class GradientPanel : public CWnd {
public:
    CGradientFill fill;

    BOOL OnWndMsg(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) override
    {
        // Both messages carry the device context in wParam, so one branch serves ordinary erasing
        // and rendering into a canvas.
        if (msg == WM_ERASEBKGND || msg == WM_PRINTCLIENT) {
            CRect client;
            GetClientRect(&client);
            fill.Draw(CDC::FromHandle(reinterpret_cast<HDC>(wp)), client);
            *result = TRUE;
            return TRUE;
        }
        return CWnd::OnWndMsg(msg, wp, lp, result);
    }
};

} // namespace

TEST(Screenshot, EachControlInATestWindow)
{
    // Declared before the window and the controls, so it is destroyed after them; they use its
    // handle without owning it.
    CFont font;
    // A negative height asks for 13 units of character height, not of cell height.
    font.CreateFont(-13, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, DEFAULT_QUALITY, 0, "宋体");

    // Without WS_VISIBLE the window stays hidden; the picture comes from RenderWindowTree, not
    // from the screen.
    NotedParent window;
    ASSERT_TRUE(window.CreateEx(0, nullptr, "controls", WS_POPUP | WS_CLIPCHILDREN, 0, 0, 560, 330, nullptr,
                                nullptr));

    // Gradients: four stops left to right, and the popup's three top to bottom.
    GradientPanel bar;
    ASSERT_TRUE(bar.Create(nullptr, nullptr, WS_VISIBLE, CRect(10, 10, 550, 34), &window, 1));
    bar.fill.SetColors({RGB(220, 30, 30), RGB(240, 220, 40), RGB(30, 170, 60), RGB(30, 60, 220)});
    GradientPanel column;
    ASSERT_TRUE(column.Create(nullptr, nullptr, WS_VISIBLE, CRect(10, 44, 70, 164), &window, 2));
    column.fill.m_direction = kGradientTopToBottom;
    // Two equal stops keep the upper half one plain colour, which the check at (20, 44) relies on.
    column.fill.SetColors({RGB(0, 128, 128), RGB(0, 128, 128), RGB(255, 255, 255)});

    // Image buttons: flat, pressed, raised default with the focus, checked, disabled.
    struct ButtonSpec {
        LPCSTR caption;
        DWORD style;
        CRect rect;
    } specs[] = {
        {"出牌", BS_PUSHBUTTON, CRect(80, 44, 170, 74)},
        {"提示", BS_PUSHBUTTON, CRect(180, 44, 270, 74)},
        {"托管", BS_DEFPUSHBUTTON, CRect(280, 44, 370, 74)},
        {"", BS_AUTOCHECKBOX, CRect(380, 44, 420, 74)},
        {"不出", BS_PUSHBUTTON, CRect(430, 44, 520, 74)},
    };
    CImageButton buttons[5];
    for (int i = 0; i < 5; ++i) {
        // The ids run from 10 to 14, clear of the panels (1 and 2), the links (20 and 21) and the
        // list (30).
        ASSERT_TRUE(buttons[i].Create(specs[i].caption, WS_VISIBLE | specs[i].style, specs[i].rect, &window, 10 + i));
        buttons[i].SetFont(&font, FALSE);
        buttons[i].SetIcons(MakeSolidIcon(16, RGB(230, 40, 40)), MakeSolidIcon(16, RGB(40, 160, 40)));
        buttons[i].SetColor(kButtonHotBack, RGB(255, 226, 140), FALSE);
        buttons[i].SetColor(kButtonFocusBack, RGB(214, 232, 255), FALSE);
    }
    // Shows the button as pressed without a click, so no command is sent to the parent.
    buttons[1].SendMessage(BM_SETSTATE, TRUE);
    buttons[2].SetFlat(FALSE);
    // Only the message is sent; the real keyboard focus does not move.
    buttons[2].SendMessage(WM_SETFOCUS);
    buttons[3].SendMessage(BM_SETCHECK, BST_CHECKED);
    buttons[4].EnableWindow(FALSE);

    // Links: as they are, and with the mouse over one.
    HWND texts[2];
    const char* linkTexts[2] = {"查看资料", "请求旁观"};
    CHyperLinkLabel links[2];
    for (int i = 0; i < 2; ++i) {
        texts[i] = ::CreateWindowExA(0, "STATIC", linkTexts[i], WS_CHILD | WS_VISIBLE, 80 + 100 * i, 90, 90, 18,
                                     window.m_hWnd, reinterpret_cast<HMENU>(static_cast<INT_PTR>(20 + i)),
                                     ::GetModuleHandleA(nullptr), nullptr);
        ::SendMessageA(texts[i], WM_SETFONT, reinterpret_cast<WPARAM>(font.m_hObject), FALSE);
        // Finds the text by its id, so the text must already exist under the same 20 + i.
        ASSERT_TRUE(links[i].SubclassDlgItem(20 + i, &window));
    }
    // (3, 3) is in client coordinates and lies inside the 90 by 18 text.
    links[1].SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(3, 3));

    // The player list.
    CColumnListCtrl list;
    ASSERT_TRUE(list.Create(WS_VISIBLE | LVS_REPORT | LVS_SHOWSELALWAYS, CRect(80, 118, 550, 320), &window, 30));
    list.SetFont(&font, FALSE);
    // Each group of three fields describes one column. The five groups match the five texts in
    // each row below, and the columns must be built before items are added.
    list.SetColumnSpec("用户名|140|0|级别|60|0|积分|80|1|银子|80|1|旁观对象|100|2|");
    list.RebuildColumns();
    list.AddExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    const char* rows[][5] = {{"东方不败", "黑桃A", "1200", "35000", "-"},
                             {"西门吹雪", "红桃10", "860", "12800", "东方不败"},
                             {"南宫问天", "梅花5", "-40", "300", "-"}};
    for (int r = 0; r < 3; ++r) {
        // Inserting the item fills column 0, so the loop below starts at 1.
        list.InsertItem(r, rows[r][0]);
        for (int c = 1; c < 5; ++c) list.SetItemText(r, c, rows[r][c]);
    }
    // The list has no focus; LVS_SHOWSELALWAYS keeps this selection visible all the same.
    list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);

    // The slide-in popup, fully up, with a text and a link.
    auto* popup = new LinkPopup(RGB(255, 255, 0), RGB(255, 255, 0), RGB(255, 255, 255));
    popup->SetSize(200, 105);
    popup->SetTopColor(RGB(0, 128, 128));
    popup->SetBottomColor(RGB(0, 128, 128));
    ASSERT_TRUE(popup->Show(IDD_TEST_POPUP, nullptr));
    // At five pixels a step, 20 steps show 100 pixels. The 21st brings the stored top to 105 and
    // ends the rise without moving the window, hence the height of 100 below.
    for (int i = 0; i < 21; ++i) popup->SendMessage(WM_TIMER, 10);
    CRect popupRect;
    popup->GetWindowRect(&popupRect);
    ASSERT_EQ(popupRect.Height(), 100);

    // The popup stands right of the 560-pixel window after a gap of 20, so it is rendered at x =
    // 580.
    Canvas canvas(560 + 20 + popupRect.Width(), 330, RGB(236, 236, 236));
    RenderWindowTree(window.m_hWnd, canvas, 0, 0);
    RenderWindowTree(popup->m_hWnd, canvas, 580, 10);

    EXPECT_EQ(canvas.At(10, 20), RGB(220, 30, 30));  // the bar's first stop
    EXPECT_EQ(canvas.At(20, 44), RGB(0, 128, 128));  // the column's plain upper half
    EXPECT_EQ(canvas.At(585, 15), RGB(0, 128, 128)); // the popup's background
    EXPECT_EQ(canvas.At(280, 44), RGB(0, 0, 0));     // the raised default button's frame

    SaveScreenshot(canvas, "controls_screenshot.png");
    // x = 500 is outside the 90-pixel text, so the link sees the mouse leave before teardown.
    links[1].SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(500, 3));
    popup->DestroyWindow();
}
