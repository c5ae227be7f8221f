/*
 * Checks the control, image list and menu wrappers against the real system objects, mostly by
 * setting a value through one call and reading it back through another. The fixture provides a
 * hidden top-level window, and each test builds its controls as locals, so they are destroyed
 * before the parent they belong to. The menu test needs no window and stands outside the fixture.
 */
#include <gtest/gtest.h>
#include "platform/CButton.h"
#include "platform/CEdit.h"
#include "platform/CHeaderCtrl.h"
#include "platform/CImageList.h"
#include "platform/CListCtrl.h"
#include "platform/CMenu.h"
#include "platform/CStatic.h"
#include "platform/CToolTipCtrl.h"
#include "tests/platform/PlatformTestRes.h"
#include "tests/platform/TestSupport.h"

namespace {

class Controls : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so the tests can rely on a valid
    // parent handle.
    void SetUp() override { ASSERT_TRUE(CreateHiddenTopLevel(parent)); }
    CWnd parent;
};

} // namespace

TEST_F(Controls, ListColumnsItemsDataAndSelection)
{
    CListCtrl list;
    ASSERT_TRUE(list.Create(WS_CHILD | LVS_REPORT, CRect(0, 0, 300, 100), &parent, 10));
    EXPECT_EQ(list.InsertColumn(0, "用户名", LVCFMT_LEFT, 110), 0);
    EXPECT_EQ(list.InsertColumn(1, "总积分", LVCFMT_CENTER, 75, 1), 1);
    EXPECT_EQ(list.GetHeaderCtrl()->GetItemCount(), 2);
    EXPECT_EQ(list.GetColumnWidth(1), 75);
    LVCOLUMNA column{};
    char text[32] = "";
    // The mask picks the fields to fill in. The text goes into the caller's buffer, so both
    // pszText and cchTextMax must be set before the call.
    column.mask = LVCF_FMT | LVCF_TEXT;
    column.pszText = text;
    column.cchTextMax = sizeof text;
    ASSERT_TRUE(list.GetColumn(1, &column));
    // fmt can carry other bits beside the alignment, so only the justification bits are compared.
    EXPECT_EQ(column.fmt & LVCFMT_JUSTIFYMASK, LVCFMT_CENTER);
    EXPECT_STREQ(text, "总积分");

    EXPECT_EQ(list.InsertItem(0, "甲"), 0);
    EXPECT_EQ(list.InsertItem(1, "乙"), 1);
    const std::string longText(700, 'x'); // longer than the first buffer tried
    EXPECT_TRUE(list.SetItemText(1, 1, longText.c_str()));
    // The list cuts text silently to the buffer it is given, so getting all 700 characters back
    // shows that the wrapper tried again with more room.
    EXPECT_EQ(list.GetItemText(1, 1), longText);
    EXPECT_EQ(list.GetItemText(0, 0), "甲");
    EXPECT_EQ(list.GetItemText(0, 1), "");
    EXPECT_TRUE(list.SetItemData(1, 0xBEEF));
    EXPECT_EQ(list.GetItemData(1), 0xBEEFu);
    EXPECT_EQ(list.GetItemData(0), 0u);

    EXPECT_TRUE(list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED));
    EXPECT_EQ(list.GetSelectedCount(), 1u);
    // Starting at -1 makes the search include item 0; starting at 0 would skip it.
    EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 1);
    EXPECT_EQ(list.GetItemState(1, LVIS_SELECTED), static_cast<UINT>(LVIS_SELECTED));

    list.SetExtendedStyle(list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    EXPECT_TRUE(list.GetExtendedStyle() & LVS_EX_FULLROWSELECT);
    EXPECT_TRUE(list.DeleteColumn(0));
    EXPECT_EQ(list.GetHeaderCtrl()->GetItemCount(), 1);
    EXPECT_TRUE(list.DeleteAllItems());
    EXPECT_EQ(list.GetItemCount(), 0);
}

TEST_F(Controls, HeaderAttachedToAList)
{
    CListCtrl list;
    ASSERT_TRUE(list.Create(WS_CHILD | LVS_REPORT, CRect(0, 0, 200, 100), &parent, 11));
    list.InsertColumn(0, "a", LVCFMT_LEFT, 50); // this platform makes the header with the first column
    HWND headerWindow = reinterpret_cast<HWND>(list.SendMessage(LVM_GETHEADER));
    ASSERT_NE(headerWindow, nullptr);
    EXPECT_EQ(::GetDlgCtrlID(headerWindow), 0); // the list's child with id 0
    CHeaderCtrl header;
    ASSERT_TRUE(header.SubclassWindow(headerWindow));
    // The attached object itself must come back, not a temporary wrapper around the same window.
    EXPECT_EQ(list.GetHeaderCtrl(), &header);
    EXPECT_EQ(header.GetItemCount(), 1);
    CRect item;
    EXPECT_TRUE(header.GetItemRect(0, &item));
    EXPECT_EQ(item.Width(), 50);
}

TEST_F(Controls, ToolTipToolsAndTexts)
{
    CToolTipCtrl tip;
    ASSERT_TRUE(tip.Create(&parent));
    EXPECT_EQ(::GetWindow(tip.m_hWnd, GW_OWNER), parent.m_hWnd);
    CRect area;
    parent.GetClientRect(&area);
    EXPECT_TRUE(tip.AddTool(&parent, "提示文字", &area, 1));
    // Without a rectangle and an id the tool is the window itself, so it does not clash with tool
    // 1 on the same window.
    EXPECT_TRUE(tip.AddTool(&parent, "whole window"));
    EXPECT_EQ(tip.GetToolCount(), 2);
    EXPECT_EQ(tip.GetText(&parent, 1), "提示文字");
    EXPECT_EQ(tip.GetText(&parent), "whole window");
    tip.UpdateTipText("新的", &parent, 1);
    EXPECT_EQ(tip.GetText(&parent, 1), "新的");
    tip.SetMaxTipWidth(400);
    // The call returns the previous width, here the 400 set just before.
    EXPECT_EQ(tip.SetMaxTipWidth(300), 400);
    tip.DelTool(&parent, 1);
    EXPECT_EQ(tip.GetToolCount(), 1);
}

TEST_F(Controls, ImageListOfIcons)
{
    CImageList images;
    // There is room for one image and growth by one, so the second Add has to enlarge the list.
    ASSERT_TRUE(images.Create(16, 16, ILC_COLOR32 | ILC_MASK, 1, 1));
    HICON icon = ::LoadIconA(nullptr, IDI_APPLICATION);
    EXPECT_EQ(images.Add(icon), 0);
    EXPECT_EQ(images.Add(icon), 1);
    EXPECT_EQ(images.GetImageCount(), 2);
    int cx = 0, cy = 0;
    EXPECT_TRUE(images.GetIconSize(cx, cy));
    EXPECT_EQ(cx, 16);
    EXPECT_EQ(cy, 16);
    // An extracted icon is a new one that the caller must destroy, unlike the shared system icon
    // loaded above.
    HICON copy = images.ExtractIcon(1);
    EXPECT_NE(copy, nullptr);
    ::DestroyIcon(copy);
    EXPECT_TRUE(images.Remove(0));
    EXPECT_EQ(images.GetImageCount(), 1);
    // Detaching hands the handle over: the wrapper no longer destroys the list, so the test has
    // to.
    HIMAGELIST h = images.Detach();
    EXPECT_EQ(images.m_hImageList, nullptr);
    EXPECT_TRUE(::ImageList_Destroy(h));
}

TEST_F(Controls, EditLimitAndSelection)
{
    CEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | ES_AUTOHSCROLL, CRect(0, 0, 100, 20), &parent, 12));
    // The limit binds typing and ReplaceSel but not text set by the program, so the test inserts
    // through ReplaceSel: eight characters are cut to five.
    edit.LimitText(5);
    EXPECT_EQ(edit.GetLimitText(), 5u);
    edit.ReplaceSel("abcdefgh");
    EXPECT_EQ(edit.GetWindowText(), "abcde");
    // The end is exclusive: 1 to 3 covers "bc", and replacing that with "X" turns "abcde" into
    // "aXde".
    edit.SetSel(1, 3);
    int start = -1, end = -1;
    edit.GetSel(start, end);
    EXPECT_EQ(start, 1);
    EXPECT_EQ(end, 3);
    edit.ReplaceSel("X");
    EXPECT_EQ(edit.GetWindowText(), "aXde");
}

TEST_F(Controls, ButtonCheckAndStaticIcon)
{
    CButton check;
    ASSERT_TRUE(check.Create("c", WS_CHILD | BS_AUTOCHECKBOX, CRect(0, 0, 50, 20), &parent, 13));
    EXPECT_EQ(check.GetCheck(), BST_UNCHECKED);
    check.SetCheck(BST_CHECKED);
    EXPECT_EQ(check.GetCheck(), BST_CHECKED);
    EXPECT_EQ(check.GetButtonStyle() & 0x0F, static_cast<UINT>(BS_AUTOCHECKBOX));

    CStatic icon;
    ASSERT_TRUE(icon.Create("", WS_CHILD | SS_ICON, CRect(0, 30, 32, 62), &parent));
    HICON h = ::LoadIconA(nullptr, IDI_ASTERISK);
    icon.SetIcon(h);
    EXPECT_EQ(icon.GetIcon(), h);
}

TEST(Menu, LoadedFromTheResourcesWithSubmenus)
{
    // Declared outside the inner scope so that the handle can still be examined once the wrapper
    // is gone.
    HMENU handle = nullptr;
    {
        CMenu menu;
        ASSERT_TRUE(menu.LoadMenu(IDR_TEST_MENU));
        handle = menu.m_hMenu;
        EXPECT_EQ(CMenu::FromHandlePermanent(handle), &menu);
        EXPECT_EQ(menu.GetMenuItemCount(), 1);
        CMenu* popup = menu.GetSubMenu(0);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(CMenu::FromHandlePermanent(popup->m_hMenu), nullptr); // a temporary object
        EXPECT_EQ(popup->GetMenuItemCount(), 3);
        EXPECT_EQ(popup->GetMenuItemID(2), static_cast<UINT>(ID_TEST_EXIT));
        EXPECT_EQ(popup->GetMenuString(ID_TEST_OPEN, MF_BYCOMMAND), "Open");
        popup->CheckMenuItem(ID_TEST_OPEN, MF_BYCOMMAND | MF_CHECKED);
        EXPECT_TRUE(popup->GetMenuState(ID_TEST_OPEN, MF_BYCOMMAND) & MF_CHECKED);
        EXPECT_TRUE(popup->AppendMenu(MF_STRING, 3003, "关于"));
        EXPECT_EQ(popup->GetMenuString(3, MF_BYPOSITION), "关于");
        EXPECT_TRUE(popup->RemoveMenu(1, MF_BYPOSITION));
        // Three items from the template, one appended at position 3 and one removed leave three
        // again.
        EXPECT_EQ(popup->GetMenuItemCount(), 3);
    }
    EXPECT_FALSE(::IsMenu(handle)); // destroyed with its object
    EXPECT_EQ(CMenu::FromHandlePermanent(handle), nullptr);
}
