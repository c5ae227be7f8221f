/*
 * Drives owner-drawn menus from resource loading to painted pixels. The tests edit menu trees by
 * command or position and check that the Windows menu and its list of item data stay in step, item
 * for item. Measuring and drawing are mostly requested by direct calls with hand-filled
 * structures; one test sends the requests through an owner window, and the last opens a real menu.
 * The painting tests feed a menu one of two colour functions, since the relation of menu colour to
 * face colour selects the 3-D or the flat look, and then read single pixels from a canvas.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/COffscreenDC.h"
#include "controls/COwnerDrawMenu.h"
#include "controls/MenuGeometry.h"
#include "controls/WindowsFamily.h"
#include "platform/CImageList.h"
#include "tests/controls2/Controls2TestRes.h"
#include "tests/controls2/Controls2TestSupport.h"

namespace {

// The values differ from one another so that a pixel read back tells which colour role painted it.
// The menu text is near black but not black, so it cannot be mistaken for plain black.
constexpr COLORREF kFace = RGB(212, 208, 200);
constexpr COLORREF kHighlight = RGB(10, 36, 106);
constexpr COLORREF kMenuText = RGB(1, 2, 3);
constexpr COLORREF kLight = RGB(230, 228, 226);
constexpr COLORREF kFlatMenu = RGB(255, 255, 255);
constexpr COLORREF kFlatFace = RGB(240, 240, 240);
constexpr COLORREF kRed = RGB(255, 0, 0);

// Classic colours: the menu is the 3-D face, so the 3-D look is chosen.
COLORREF ClassicColours(int index)
{
    switch (index) {
    case COLOR_MENU:
    case COLOR_3DFACE: return kFace;
    case COLOR_HIGHLIGHT: return kHighlight;
    case COLOR_HIGHLIGHTTEXT: return RGB(255, 255, 255);
    case COLOR_MENUTEXT: return kMenuText;
    case COLOR_3DLIGHT: return kLight;
    case COLOR_BTNSHADOW: return RGB(128, 128, 128);
    case COLOR_BTNHIGHLIGHT: return RGB(255, 255, 255);
    // Colours not listed come from the running system, so a test may compare them only with
    // GetSysColor, not with a fixed number.
    default: return ::GetSysColor(index);
    }
}

// A white menu on a grey face: the flat look.
COLORREF FlatColours(int index)
{
    // Only these two entries decide the look; the highlight, text and shadow colours are shared
    // with the classic set, so expected values can be reused in both looks.
    switch (index) {
    case COLOR_MENU: return kFlatMenu;
    case COLOR_3DFACE: return kFlatFace;
    default: return ClassicColours(index);
    }
}

// Gives the width in pixels of text in the default GUI font, the measure the menu's own widths are
// checked against. Trailing blanks count, which the accelerator test relies on.
int ExtentOf(const std::wstring& text)
{
    HDC dc = ::GetDC(nullptr);
    LOGFONTA lf{};
    ::GetObjectA(::GetStockObject(DEFAULT_GUI_FONT), sizeof(lf), &lf);
    HFONT font = ::CreateFontIndirectA(&lf);
    // The previous font is kept so that it can be selected again before DeleteObject; a font must
    // not be deleted while a device context still holds it.
    HGDIOBJ old = ::SelectObject(dc, font);
    SIZE size{0, 0};
    ::GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    ::SelectObject(dc, old);
    ::DeleteObject(font);
    ::ReleaseDC(nullptr, dc);
    return size.cx;
}

// Reads what Windows itself stores for an item, so that it can be compared with the menu object's
// own data. The position must exist, because the result of the call is not passed on.
MENUITEMINFOA InfoOf(HMENU menu, UINT position)
{
    MENUITEMINFOA info{};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_FTYPE | MIIM_DATA | MIIM_ID | MIIM_SUBMENU | MIIM_STATE;
    ::GetMenuItemInfoA(menu, position, TRUE, &info);
    return info;
}

// Gives null both when the item has no submenu and when the submenu is not an owner-drawn one, so
// callers assert on the result before using it. The submenu still belongs to its parent menu.
COwnerDrawMenu* SubOf(COwnerDrawMenu& menu, int position)
{
    return dynamic_cast<COwnerDrawMenu*>(menu.GetSubMenu(position));
}

// Draws item `position` of menu into the canvas at (0, 0, width, height).
void DrawInto(COwnerDrawMenu& menu, int position, UINT state, Canvas& canvas, int width = 120, int height = 22)
{
    // Magenta is in neither colour set, so a pixel that the painter left alone cannot pass for a
    // painted one.
    canvas.Fill(RGB(255, 0, 255));
    DRAWITEMSTRUCT dis{};
    dis.CtlType = ODT_MENU;
    dis.itemID = menu.GetMenuItemID(position);
    dis.itemAction = ODA_DRAWENTIRE;
    dis.itemState = state;
    // For menu items the window field carries the menu handle, as Windows fills it in a real draw
    // request.
    dis.hwndItem = reinterpret_cast<HWND>(menu.m_hMenu);
    dis.hDC = canvas.dc.m_hDC;
    dis.rcItem = RECT{0, 0, width, height};
    // The item data is the address of the item's data object, the same value that Windows keeps in
    // dwItemData.
    dis.itemData = reinterpret_cast<ULONG_PTR>(menu.GetItemData(position));
    menu.DrawItem(&dis);
}

// A menu of one kind of each item, for the painters.
class PaintMenu {
public:
    // The tests address these items by position: 0 plain with an accelerator, 1 with an icon, 2 a
    // separator, 3 with a radio dot. Adding or reordering items here shifts the numbers passed to
    // DrawInto.
    explicit PaintMenu(COwnerDrawMenu::SysColorFn colours)
    {
        menu.CreatePopupMenu();
        menu.SetSysColorSource(colours);
        menu.AppendMenu(0, 100, "Plain\tCtrl+P");
        menu.AppendMenu(0, 101, "With icon");
        menu.AppendMenu(0, 0);
        menu.AppendMenu(0, 102, "Radio");
        icons.Create(16, 15, ILC_COLOR32 | ILC_MASK, 1, 0);
        HICON red = MakeSolidIcon(16, kRed);
        // The image list takes its own copy of the picture, so the icon can be destroyed at once.
        icons.Add(red);
        ::DestroyIcon(red);
        menu.ModifyMenu(nullptr, 101, &icons, 0);
        // The bitmap's bits are left undefined. Only its presence as the checked-state bitmap of
        // item 102 matters, as that is what turns the tick into a dot.
        dot = ::CreateBitmap(8, 8, 1, 1, nullptr);
        ::SetMenuItemBitmaps(menu.m_hMenu, 102, MF_BYCOMMAND, nullptr, dot);
    }
    ~PaintMenu()
    {
        // Members are destroyed in reverse order, so icons would go before menu. Destroying the
        // menu in the body, ahead of the bitmap too, means it goes while everything its items use
        // still exists.
        menu.DestroyMenu();
        ::DeleteObject(dot);
    }
    COwnerDrawMenu menu;
    CImageList icons;
    HBITMAP dot = nullptr;
};

// True when the colour fills exactly three rows from top down. For x = 5 and top = 9, rows 9, 10
// and 11 must match while rows 8 and 12 must not, so a thicker or shifted tick fails.
bool IsColumnOfTick(const Canvas& c, int x, int top, COLORREF colour)
{
    return c.At(x, top) == colour && c.At(x, top + 1) == colour && c.At(x, top + 2) == colour &&
           c.At(x, top - 1) != colour && c.At(x, top + 3) != colour;
}

} // namespace

TEST(OwnerDrawMenu, LoadsThePlayerListAndSkinMenus)
{
    COwnerDrawMenu menu;
    ASSERT_TRUE(menu.LoadMenu(IDR_PLAYER_MENU));
    ASSERT_EQ(menu.GetMenuItemCount(), 1);
    // The top level is a plain popup item again, with its text.
    const MENUITEMINFOA top = InfoOf(menu.m_hMenu, 0);
    EXPECT_FALSE(top.fType & MFT_OWNERDRAW);
    EXPECT_NE(top.hSubMenu, nullptr);
    EXPECT_EQ(menu.GetMenuString(0, MF_BYPOSITION), "玩家");
    // The top-level item keeps a data object although Windows draws its text, so the item and data
    // counts agree at this level too.
    ASSERT_EQ(menu.GetItemDataCount(), 1);
    EXPECT_EQ(menu.GetItemData(0)->m_flags, static_cast<UINT>(MF_BYPOSITION | MF_POPUP));

    COwnerDrawMenu* popup = SubOf(menu, 0);
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->GetMenuItemCount(), 11);
    ASSERT_EQ(popup->GetItemDataCount(), 11);
    std::vector<UINT> commands;
    int separators = 0;
    for (int i = 0; i < 11; ++i) {
        const MENUITEMINFOA info = InfoOf(popup->m_hMenu, static_cast<UINT>(i));
        EXPECT_TRUE(info.fType & MFT_OWNERDRAW) << i;
        // This is the link that drawing depends on: the pointer stored in the Windows item and the
        // data object at the same index must be one and the same.
        EXPECT_EQ(info.dwItemData, reinterpret_cast<ULONG_PTR>(popup->GetItemData(i))) << i;
        if (popup->GetItemData(i)->IsSeparator())
            ++separators;
        else
            commands.push_back(info.wID);
    }
    EXPECT_EQ(separators, 4);
    // The commands are compared in menu order, not numeric order, and with the four separators
    // they account for all 11 items.
    EXPECT_EQ(commands, (std::vector<UINT>{ID_PLAYER_HELLO, ID_PLAYER_DETAILS, ID_PLAYER_LEVEL, ID_PLAYER_SCORE,
                                           ID_PLAYER_SILVER, ID_PLAYER_ALLOW_LOOK, ID_PLAYER_CALL}));
    EXPECT_EQ(popup->GetItemData(2)->GetText(), "详细信息");
    // A second load is refused while a handle is attached. DestroyMenu has to come first, and it
    // also clears the handle.
    EXPECT_FALSE(menu.LoadMenu(IDR_PLAYER_MENU)); // already has a menu
    EXPECT_TRUE(menu.DestroyMenu());
    EXPECT_EQ(menu.m_hMenu, nullptr);

    COwnerDrawMenu skin;
    ASSERT_TRUE(skin.LoadMenu(IDR_SKIN_MENU));
    COwnerDrawMenu* more = SubOf(skin, 0);
    ASSERT_NE(more, nullptr);
    ASSERT_EQ(more->GetItemDataCount(), 1);
    EXPECT_EQ(more->GetItemData(0)->GetText(), "更多皮肤...");
    EXPECT_EQ(more->GetMenuItemID(0), static_cast<UINT>(ID_SKIN_MORE));
}

TEST(OwnerDrawMenu, MissingOrDamagedResourcesLeaveNoMenu)
{
    COwnerDrawMenu missing;
    EXPECT_FALSE(missing.LoadMenu(999));
    EXPECT_EQ(missing.m_hMenu, nullptr);
    COwnerDrawMenu broken;
    EXPECT_FALSE(broken.LoadMenu(IDR_BROKEN_MENU));
    EXPECT_EQ(broken.m_hMenu, nullptr);
    // A failed load leaves both sides empty: neither a menu handle nor data for items that were
    // already read.
    EXPECT_EQ(broken.GetItemDataCount(), 0);
}

TEST(OwnerDrawMenu, ItemsAreFoundByCommandThroughEverySubmenu)
{
    COwnerDrawMenu menu;
    ASSERT_TRUE(menu.LoadMenu(IDR_NESTED_MENU));
    COwnerDrawMenu* top = SubOf(menu, 0);
    ASSERT_NE(top, nullptr);
    COwnerDrawMenu* inner = SubOf(*top, 1);
    ASSERT_NE(inner, nullptr);

    // Starts at a value no search can give, so each result below is shown to come from FindItem.
    int at = -9;
    EXPECT_EQ(menu.FindItem(ID_NESTED_B, &at), inner);
    EXPECT_EQ(at, 0);
    // The command occurs twice: at position 1 of inner and at position 3 of top. The search enters
    // the submenu at position 1 of top before it gets to position 3, so inner wins.
    EXPECT_EQ(menu.FindItem(ID_NESTED_TWICE, &at), inner); // depth first
    EXPECT_EQ(at, 1);
    EXPECT_EQ(menu.FindItem(ID_NESTED_C, &at), top);
    // The position counts within the menu that was returned, not within the one where the search
    // began.
    EXPECT_EQ(at, 2);
    EXPECT_EQ(menu.FindItem(2305, &at), SubOf(menu, 1));
    EXPECT_EQ(menu.FindItem(9999, &at), nullptr);
    // A failed search overwrites the position with -1 instead of leaving the last hit in it.
    EXPECT_EQ(at, -1);

    EXPECT_TRUE(menu.SetMenuText(ID_NESTED_C, "Changed", MF_BYCOMMAND));
    EXPECT_EQ(top->GetItemData(2)->GetText(), "Changed");
    EXPECT_FALSE(menu.SetMenuText(9999, "Nowhere", MF_BYCOMMAND));
    EXPECT_FALSE(top->SetMenuText(9, "Nowhere", MF_BYPOSITION));
    EXPECT_TRUE(top->SetMenuText(0, "First", MF_BYPOSITION));
    EXPECT_EQ(top->GetItemData(0)->GetText(), "First");

    // Every item with the command is modified.
    EXPECT_TRUE(menu.ModifyMenu("Both", ID_NESTED_TWICE, nullptr, 0));
    // Unlike FindItem, ModifyMenu does not stop at the first match: the nested item and the outer
    // one both get the new text.
    EXPECT_EQ(inner->GetItemData(1)->GetText(), "Both");
    EXPECT_EQ(top->GetItemData(3)->GetText(), "Both");
    EXPECT_FALSE(menu.ModifyMenu("None", 9999, nullptr, 0));
}

TEST(OwnerDrawMenu, InsertingAppendingAndIcons)
{
    COwnerDrawMenu menu;
    ASSERT_TRUE(menu.LoadMenu(IDR_NESTED_MENU));
    COwnerDrawMenu* top = SubOf(menu, 0);
    ASSERT_NE(top, nullptr);

    // By position with command 0: an owner-drawn separator.
    EXPECT_TRUE(top->InsertMenu(0, MF_BYPOSITION, 0, nullptr));
    EXPECT_TRUE(top->GetItemData(0)->IsSeparator());
    // The item carries both type flags: it stays a separator to Windows and is still painted by
    // the menu object.
    EXPECT_TRUE(InfoOf(top->m_hMenu, 0).fType & MFT_SEPARATOR);
    EXPECT_TRUE(InfoOf(top->m_hMenu, 0).fType & MFT_OWNERDRAW);
    // By command: before that item, in the menu that holds it.
    EXPECT_TRUE(menu.InsertMenu(ID_NESTED_C, MF_BYCOMMAND, 2400, "Before C"));
    int at = -1;
    EXPECT_EQ(menu.FindItem(2400, &at), top);
    // The separator at 0 has moved C from position 2 to 3. Inserting before C takes over 3 and
    // pushes C on to 4.
    EXPECT_EQ(at, 3);
    EXPECT_EQ(top->GetMenuItemID(4), static_cast<UINT>(ID_NESTED_C));
    EXPECT_FALSE(menu.InsertMenu(9999, MF_BYCOMMAND, 2401, "Nowhere"));
    // Position -1 is the end; appending command 0 is a separator too.
    EXPECT_TRUE(top->InsertMenu(static_cast<UINT>(-1), MF_BYPOSITION, 2402, "Last"));
    EXPECT_EQ(top->GetMenuItemID(top->GetMenuItemCount() - 1), 2402u);
    EXPECT_TRUE(top->AppendMenu(0, 0));
    EXPECT_TRUE(top->GetItemData(top->GetItemDataCount() - 1)->IsSeparator());
    // After every insertion and append there must be one data object per menu item, or the indices
    // of the two lists would drift apart.
    EXPECT_EQ(top->GetItemDataCount(), top->GetMenuItemCount());

    // An icon from an image list, then the text changed and the icon removed.
    CImageList icons;
    ASSERT_TRUE(icons.Create(16, 15, ILC_COLOR32 | ILC_MASK, 1, 0));
    HICON red = MakeSolidIcon(16, kRed);
    icons.Add(red);
    ::DestroyIcon(red);
    ASSERT_TRUE(menu.ModifyMenu(nullptr, ID_NESTED_A, &icons, 0));
    // A is at position 1 because of the separator inserted in front of it. The pointer stays
    // usable over the second ModifyMenu, which changes the data object in place.
    CMenuItemData* a = top->GetItemData(1);
    EXPECT_EQ(a->GetText(), "A"); // kept
    EXPECT_EQ(a->m_iconSource, 0);
    EXPECT_EQ(a->m_imageIndex, 0);
    ASSERT_NE(a->m_imageList, nullptr);
    int cx = 0, cy = 0;
    a->m_imageList->GetIconSize(cx, cy);
    EXPECT_EQ(cx, 16);
    EXPECT_EQ(cy, 15);
    // A null image list removes the icon. The index 0 passed with it is not kept: source and index
    // both become -1.
    ASSERT_TRUE(menu.ModifyMenu("A again", ID_NESTED_A, nullptr, 0));
    EXPECT_EQ(a->GetText(), "A again");
    EXPECT_EQ(a->m_iconSource, -1);
    EXPECT_EQ(a->m_imageIndex, -1);
    EXPECT_EQ(a->m_imageList, nullptr);
}

TEST(OwnerDrawMenu, RemovingAnItemFreesItsOwnDataOnly)
{
    COwnerDrawMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    menu.AppendMenu(0, 500, "first");
    menu.AppendMenu(0, 500, "second");
    menu.AppendMenu(0, 0);
    menu.AppendMenu(0, 501, "third");
    CMenuItemData* first = menu.GetItemData(0);

    // The second of two items with the same command: the first keeps its data.
    EXPECT_TRUE(menu.RemoveMenu(1, MF_BYPOSITION));
    ASSERT_EQ(menu.GetItemDataCount(), 3);
    EXPECT_EQ(menu.GetItemData(0), first);
    EXPECT_EQ(first->GetText(), "first");
    EXPECT_EQ(InfoOf(menu.m_hMenu, 0).dwItemData, reinterpret_cast<ULONG_PTR>(first));
    EXPECT_EQ(menu.GetMenuItemCount(), 3);

    // With "second" gone the list is first, separator, third, so position 1 now means the
    // separator.
    EXPECT_TRUE(menu.RemoveMenu(1, MF_BYPOSITION)); // the separator
    EXPECT_EQ(menu.GetItemData(1)->GetText(), "third");
    EXPECT_TRUE(menu.RemoveMenu(501, MF_BYCOMMAND));
    EXPECT_FALSE(menu.RemoveMenu(501, MF_BYCOMMAND));
    EXPECT_FALSE(menu.RemoveMenu(5, MF_BYPOSITION));
    ASSERT_EQ(menu.GetItemDataCount(), 1);
    EXPECT_EQ(menu.GetItemData(0), first);
    // Compares the stored pointers once more after all removals, as a leftover item pointing to
    // freed data would only show up when it is drawn.
    for (int i = 0; i < menu.GetMenuItemCount(); ++i)
        EXPECT_EQ(InfoOf(menu.m_hMenu, static_cast<UINT>(i)).dwItemData,
                  reinterpret_cast<ULONG_PTR>(menu.GetItemData(i)));
}

TEST(OwnerDrawMenu, RemovingAPopupFreesItsSubmenu)
{
    COwnerDrawMenu menu;
    ASSERT_TRUE(menu.LoadMenu(IDR_NESTED_MENU));
    COwnerDrawMenu* top = SubOf(menu, 0);
    ASSERT_NE(top, nullptr);
    // The raw handle is kept because the submenu object is gone after the removal, and only the
    // handle can then be asked whether the menu still exists.
    HMENU inner = ::GetSubMenu(top->m_hMenu, 1);
    ASSERT_TRUE(::IsMenu(inner));
    EXPECT_TRUE(top->RemoveMenu(1, MF_BYPOSITION));
    // The Windows RemoveMenu call only detaches a submenu; here the removal destroys it as well,
    // since the menu created it while loading.
    EXPECT_FALSE(::IsMenu(inner));
    // The handle must leave the permanent map too. Windows can give the same value to a new menu,
    // which would then be mapped to a dead object.
    EXPECT_EQ(CMenu::FromHandlePermanent(inner), nullptr);
    EXPECT_EQ(top->GetItemDataCount(), 3);
    EXPECT_EQ(top->GetMenuItemCount(), 3);
    EXPECT_EQ(menu.FindItem(ID_NESTED_B, nullptr), nullptr);
    int at = -1;
    EXPECT_EQ(menu.FindItem(ID_NESTED_TWICE, &at), top); // the outer one is left
    // The outer item was at position 3 and moved up by one when the popup at 1 was removed.
    EXPECT_EQ(at, 2);

    // A popup the caller made stays the caller's.
    CMenu own;
    ASSERT_TRUE(own.CreatePopupMenu());
    own.AppendMenu(MF_STRING, 77, "x");
    EXPECT_TRUE(top->AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(own.m_hMenu), "Own"));
    EXPECT_TRUE(top->RemoveMenu(3, MF_BYPOSITION));
    EXPECT_TRUE(::IsMenu(own.m_hMenu));
    EXPECT_TRUE(top->AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(own.m_hMenu), "Own"));
    // Destroying a Windows menu also destroys the submenus attached to it, so the caller's popup
    // survives only if it is detached first.
    menu.DestroyMenu();
    EXPECT_TRUE(::IsMenu(own.m_hMenu));
}

TEST(OwnerDrawMenu, AcceleratorTextsAreAlignedWhenLoaded)
{
    COwnerDrawMenu menu;
    ASSERT_TRUE(menu.LoadMenu(IDR_ACCEL_MENU));
    COwnerDrawMenu* file = SubOf(menu, 0);
    ASSERT_NE(file, nullptr);
    std::vector<std::wstring> texts;
    for (int i = 0; i < 3; ++i) texts.push_back(file->GetItemData(i)->GetWideText());
    // The widest left part of the resource's texts plus one blank.
    int widest = 0;
    // The item without a shortcut counts towards the widest part as well, although its own text is
    // not padded.
    for (const wchar_t* left : {L"存", L"读取一个很长的文件", L"无快捷键"})
        widest = std::max(widest, ExtentOf(std::wstring(left) + L" "));
    for (int i = 0; i < 2; ++i) {
        const std::wstring left = MenuTextLeftPart(texts[static_cast<size_t>(i)]);
        // Blanks are added until the left part is at least as wide as the widest one, and no
        // further. If the widest were 100 pixels and a blank 3, a part of 40 would get 20 blanks
        // to reach 100, as 19 stop at 97.
        EXPECT_GE(ExtentOf(left), widest) << i;
        EXPECT_LT(ExtentOf(left.substr(0, left.size() - 1)), widest) << i; // no blank more than needed
        EXPECT_EQ(left.back(), L' ');
    }
    EXPECT_EQ(MenuTextAccelerator(texts[0]), L"Ctrl+S");
    EXPECT_EQ(MenuTextAccelerator(texts[1]), L"Ctrl+L");
    EXPECT_EQ(file->GetItemData(2)->GetText(), "无快捷键"); // no tab: as it was
}

TEST(OwnerDrawMenu, SeparatorsAndItemsMeasure)
{
    COwnerDrawMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    menu.AppendMenu(0, 0);
    menu.AppendMenu(0, 10, "Measured text");
    menu.AppendMenu(0, 11, "Measured text");
    menu.SetBoldItem(11);
    const int bar = ::GetSystemMetrics(SM_CYMENU);

    MEASUREITEMSTRUCT mis{};
    mis.CtlType = ODT_MENU;
    mis.itemData = reinterpret_cast<ULONG_PTR>(menu.GetItemData(0));
    menu.MeasureItem(&mis);
    // A separator asks for no width, so the other items decide how wide the menu becomes. Its
    // height is half a menu bar, rounded down: 19 gives 9.
    EXPECT_EQ(mis.itemWidth, 0u);
    EXPECT_EQ(mis.itemHeight, static_cast<UINT>(bar / 2));

    mis.itemData = reinterpret_cast<ULONG_PTR>(menu.GetItemData(1));
    menu.MeasureItem(&mis);
    // The sizes expected below hold for this Windows family, so the test stops here on another
    // one.
    ASSERT_TRUE(IsWin4Family());
    // The width is the text plus 33 pixels. The height is a menu bar but at least 19, so a bar of
    // 18 gives 19 and a bar of 20 gives 20.
    EXPECT_EQ(mis.itemWidth, static_cast<UINT>(ExtentOf(L"Measured text") + 2 * 16 + 1));
    EXPECT_EQ(mis.itemHeight, static_cast<UINT>(std::max(bar, 15 + 4)));
    const UINT normalWidth = mis.itemWidth;
    mis.itemData = reinterpret_cast<ULONG_PTR>(menu.GetItemData(2));
    menu.MeasureItem(&mis);
    EXPECT_EQ(mis.itemWidth, normalWidth); // the bold item measures like the others

    // Data that is not this menu's is left alone.
    MEASUREITEMSTRUCT foreign{};
    foreign.CtlType = ODT_MENU;
    foreign.itemWidth = 7;
    // This number is no valid address. The menu has to compare it with its own data pointers
    // before use, as reading through it would fault.
    foreign.itemData = 12345;
    menu.MeasureItem(&foreign);
    EXPECT_EQ(foreign.itemWidth, 7u);
}

TEST(OwnerDrawMenu, MeasureAndDrawRequestsReachTheMenuThroughTheOwner)
{
    CWnd owner;
    ASSERT_TRUE(CreateHiddenTopLevel(owner));
    COwnerDrawMenu menu;
    ASSERT_TRUE(menu.LoadMenu(IDR_PLAYER_MENU));
    COwnerDrawMenu* popup = SubOf(menu, 0);
    ASSERT_NE(popup, nullptr);
    // The colours are set on the popup itself, because it is the popup and not the loaded top
    // level that paints these items.
    popup->SetSysColorSource(FlatColours);

    // The messages follow the order in which Windows sends them when a popup opens: initialise,
    // measure, draw.
    owner.SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup->m_hMenu), 0);
    MEASUREITEMSTRUCT mis{};
    mis.CtlType = ODT_MENU;
    mis.itemID = ID_PLAYER_DETAILS;
    mis.itemData = reinterpret_cast<ULONG_PTR>(popup->GetItemData(2));
    EXPECT_EQ(owner.SendMessage(WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&mis)), TRUE);
    EXPECT_EQ(mis.itemWidth, static_cast<UINT>(ExtentOf(L"详细信息") + 33));

    Canvas canvas(120, 22);
    DRAWITEMSTRUCT dis{};
    dis.CtlType = ODT_MENU;
    dis.itemID = ID_PLAYER_DETAILS;
    dis.itemAction = ODA_DRAWENTIRE;
    dis.itemState = ODS_SELECTED;
    dis.hwndItem = reinterpret_cast<HWND>(popup->m_hMenu);
    dis.hDC = canvas.dc.m_hDC;
    dis.rcItem = RECT{0, 0, 120, 22};
    dis.itemData = reinterpret_cast<ULONG_PTR>(popup->GetItemData(2));
    EXPECT_EQ(owner.SendMessage(WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&dis)), TRUE);
    // One pixel inside the frame lies the flat selection fill, which shows that the request
    // reached this popup and used its colour source.
    EXPECT_EQ(canvas.At(1, 1), LightenColor(kHighlight, 0.7));
    owner.DestroyWindow();
}

TEST(OwnerDrawMenu, TheLookFollowsTheSystemColours)
{
    PaintMenu classic(ClassicColours);
    Canvas canvas(120, 22);
    // 3-D: a selected item without icon or check is highlighted over its whole width.
    DrawInto(classic.menu, 0, ODS_SELECTED, canvas);
    EXPECT_EQ(canvas.At(0, 0), kHighlight);
    EXPECT_EQ(canvas.At(119, 21), kHighlight);
    EXPECT_EQ(canvas.At(2, 11), kHighlight);
    // ... and with an icon the icon column stays as it is.
    DrawInto(classic.menu, 1, ODS_SELECTED, canvas);
    // The icon column covers x = 0 to 20, so with an icon the highlight starts at 21.
    EXPECT_EQ(canvas.At(21, 0), kHighlight);
    EXPECT_NE(canvas.At(20, 0), kHighlight);
    EXPECT_EQ(canvas.At(0, 1), RGB(255, 255, 255)); // the icon box raised: light top and left
    EXPECT_EQ(canvas.At(19, 19), RGB(128, 128, 128));
    EXPECT_EQ(canvas.At(1, 2), kFace);

    PaintMenu flat(FlatColours);
    // Flat: the selection box is the lightened highlight, framed in the highlight.
    DrawInto(flat.menu, 0, ODS_SELECTED, canvas);
    EXPECT_EQ(canvas.At(0, 0), kHighlight);
    EXPECT_EQ(canvas.At(119, 21), kHighlight);
    // The factor 0.7 marks a selection; the fill of a checked item uses 0.85, so the two states
    // can be told apart by colour.
    EXPECT_EQ(canvas.At(1, 1), LightenColor(kHighlight, 0.7));
    // Unselected: the menu background with the icon column in the face colour.
    DrawInto(flat.menu, 0, 0, canvas);
    EXPECT_EQ(canvas.At(10, 11), kFlatFace);
    EXPECT_EQ(canvas.At(20, 11), kFlatFace);
    EXPECT_EQ(canvas.At(21, 11), kFlatMenu);
    EXPECT_EQ(canvas.At(118, 1), kFlatMenu);
}

TEST(OwnerDrawMenu, TickAndRadioDotPlaces)
{
    Canvas canvas(120, 22);
    // 3-D: the check box (1, 3, 17, 18), the tick at (5, 7).
    PaintMenu classic(ClassicColours);
    DrawInto(classic.menu, 0, ODS_CHECKED, canvas);
    // From the origin (5, 7) the columns at offsets 0, 3 and 6 start 2, 3 and 0 rows down: the
    // left end, the lowest point and the right end of the tick.
    EXPECT_TRUE(IsColumnOfTick(canvas, 5, 9, kMenuText));
    EXPECT_TRUE(IsColumnOfTick(canvas, 8, 10, kMenuText));
    EXPECT_TRUE(IsColumnOfTick(canvas, 11, 7, kMenuText));
    // These two pixels lie beside the tick's first and last columns, x = 5 and 11, and still
    // inside the box, so they show its fill.
    EXPECT_EQ(canvas.At(12, 8), kLight); // unselected: the box is the 3-D light colour
    EXPECT_EQ(canvas.At(4, 9), kLight);

    // Flat: the box (2, 3, 18, 19) in the lightened highlight, the tick at (7, 7).
    PaintMenu flat(FlatColours);
    DrawInto(flat.menu, 0, ODS_CHECKED, canvas);
    EXPECT_TRUE(IsColumnOfTick(canvas, 7, 9, kMenuText));
    EXPECT_TRUE(IsColumnOfTick(canvas, 13, 7, kMenuText));
    EXPECT_EQ(canvas.At(2, 3), kHighlight);
    EXPECT_EQ(canvas.At(17, 18), kHighlight);
    EXPECT_EQ(canvas.At(4, 5), LightenColor(kHighlight, 0.85));

    // An item with a checked-state bitmap gets the radio dot: (6, 7) to (12, 13) in 3-D.
    DrawInto(classic.menu, 3, ODS_CHECKED, canvas);
    EXPECT_EQ(canvas.At(9, 10), kMenuText);
    // The tick would have its first column here, so this pixel shows that the dot replaces the
    // tick and is not drawn over it.
    EXPECT_NE(canvas.At(5, 9), kMenuText);
    EXPECT_NE(canvas.At(13, 10), kMenuText);
}

TEST(OwnerDrawMenu, IconPlacesInBothLooks)
{
    Canvas canvas(120, 22);
    // A 22-pixel item: o = 1, the icon at row 3; column 2 in 3-D, 3 flat.
    PaintMenu classic(ClassicColours);
    DrawInto(classic.menu, 1, 0, canvas);
    // The list's images are 16 wide and 15 high, so from (2, 3) the red ends before (18, 18).
    EXPECT_EQ(canvas.BoundsOf(kRed), CRect(2, 3, 18, 18));
    PaintMenu flat(FlatColours);
    DrawInto(flat.menu, 1, 0, canvas);
    EXPECT_EQ(canvas.BoundsOf(kRed), CRect(3, 3, 19, 18));
    // Checked with an icon: the icon instead of the tick, on the check fill.
    DrawInto(flat.menu, 1, ODS_CHECKED, canvas);
    EXPECT_EQ(canvas.BoundsOf(kRed), CRect(3, 3, 19, 18));
    // With an icon the check box is larger than the one around a bare tick: its frame runs through
    // (1, 0) instead of starting at (2, 3).
    EXPECT_EQ(canvas.At(1, 0), kHighlight);
    EXPECT_EQ(canvas.At(2, 1), LightenColor(kHighlight, 0.85));

    // Grayed: the icon's shape in the shadow colour, no red at all.
    DrawInto(classic.menu, 1, ODS_GRAYED, canvas);
    EXPECT_EQ(canvas.Count(kRed), 0);
    // The icon area has 16 x 15 = 240 pixels. The test asks for more than 100 in the shadow
    // colour, because the highlight copy may show in the rest.
    EXPECT_GT(canvas.Count(RGB(128, 128, 128), RECT{2, 3, 18, 18}), 100);
    // The icon ends at x = 17 and y = 17, so only a copy moved by one pixel each way can reach
    // (18, 18).
    EXPECT_EQ(canvas.At(18, 18), RGB(255, 255, 255)); // the highlight copy one pixel right and down
}

TEST(OwnerDrawMenu, GrayedBoldAndSeparatorItems)
{
    Canvas canvas(120, 22);
    const COLORREF grey = 0x808080;
    PaintMenu flat(FlatColours);
    // Flat: a grayed item under the mouse is drawn unselected, in grey.
    DrawInto(flat.menu, 0, ODS_SELECTED | ODS_GRAYED, canvas);
    EXPECT_EQ(canvas.Count(LightenColor(kHighlight, 0.7)), 0);
    EXPECT_EQ(canvas.At(1, 1), kFlatFace);
    // Counting starts at x = 25 to leave out the icon column, so the grey found belongs to the
    // text.
    EXPECT_GT(canvas.Count(grey, RECT{25, 0, 120, 22}), 0);
    EXPECT_EQ(canvas.Count(kMenuText), 0);

    // 3-D: grayed text in grey over a highlight copy; grayed and selected in the face colour.
    PaintMenu classic(ClassicColours);
    DrawInto(classic.menu, 0, ODS_GRAYED, canvas);
    EXPECT_GT(canvas.Count(grey), 0);
    EXPECT_GT(canvas.Count(RGB(255, 255, 255)), 0);
    DrawInto(classic.menu, 0, ODS_GRAYED | ODS_SELECTED, canvas);
    EXPECT_EQ(canvas.Count(grey), 0);
    // The face colour is also a background colour in this look. Right of the icon column the
    // selection covers it, so what is counted there is the text.
    EXPECT_GT(canvas.Count(kFace, RECT{25, 0, 120, 22}), 0);

    // The bold item has more ink than the same text in the normal font.
    DrawInto(classic.menu, 0, 0, canvas);
    const int normalInk = canvas.Count(kMenuText);
    // SetBoldItem takes the command, 100, while DrawInto takes the position, 0; both mean the same
    // item here.
    classic.menu.SetBoldItem(100);
    DrawInto(classic.menu, 0, 0, canvas);
    EXPECT_GT(canvas.Count(kMenuText), normalInk);

    // Separators: an etched line across at half height; flat from the icon column + 4 on.
    const COLORREF shadow = ::GetSysColor(COLOR_BTNSHADOW);
    DrawInto(classic.menu, 2, 0, canvas, 120, 10);
    // The line is expected in the system's real shadow colour, not in the one the colour function
    // supplies, while the background does follow that function. At a height of 10 it lies at row
    // 5.
    EXPECT_EQ(canvas.At(60, 5), shadow);
    EXPECT_EQ(canvas.At(0, 0), kFace);
    DrawInto(flat.menu, 2, 0, canvas, 120, 10);
    EXPECT_EQ(canvas.At(30, 5), shadow);
    // The icon column ends at x = 20, so the line starts at 25 and 24 still shows the menu
    // background.
    EXPECT_EQ(canvas.At(24, 5), kFlatMenu);
    EXPECT_EQ(canvas.At(10, 5), kFlatFace);
}

TEST(OwnerDrawMenu, OffscreenDrawingReachesTheTargetInOneCopy)
{
    Canvas canvas(60, 60);
    {
        // The inner block matters: the copy to the target is made when this object is destroyed at
        // its end, so the first check has to stand inside and the others after it.
        COffscreenDC offscreen(&canvas.dc, CRect(10, 10, 40, 40));
        EXPECT_TRUE(offscreen.IsBuffered());
        offscreen.FillSolidRect(CRect(10, 10, 40, 40), RGB(0, 200, 0)); // the target's co-ordinates
        offscreen.FillSolidRect(CRect(20, 20, 25, 25), RGB(0, 0, 200));
        EXPECT_EQ(canvas.At(15, 15), RGB(255, 0, 255)); // nothing yet
    }
    EXPECT_EQ(canvas.At(15, 15), RGB(0, 200, 0));
    EXPECT_EQ(canvas.At(22, 22), RGB(0, 0, 200));
    EXPECT_EQ(canvas.At(39, 39), RGB(0, 200, 0));
    // The right and bottom edges are exclusive: (39, 39) is the last pixel copied and (40, 40)
    // keeps the old colour.
    EXPECT_EQ(canvas.At(40, 40), RGB(255, 0, 255));
    EXPECT_EQ(canvas.At(5, 5), RGB(255, 0, 255));
}

TEST(OwnerDrawMenu, AnOpenMenuMeasuresAndDrawsThroughTheMenuObject)
{
    class CountingMenu : public COwnerDrawMenu {
    public:
        int measured = 0;
        int drawn = 0;
        void MeasureItem(MEASUREITEMSTRUCT* mis) override
        {
            // Each override counts and then calls the base, so the menu still gets real sizes and
            // pixels while Windows runs it.
            ++measured;
            COwnerDrawMenu::MeasureItem(mis);
        }
        void DrawItem(DRAWITEMSTRUCT* dis) override
        {
            ++drawn;
            COwnerDrawMenu::DrawItem(dis);
        }
    } menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    menu.AppendMenu(0, 1, "One");
    menu.AppendMenu(0, 0);
    menu.AppendMenu(0, 2, "Two");

    class Owner : public CWnd {
    public:
        BOOL OnWndMsg(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) override
        {
            // Windows sends this message once the menu loop has no more messages waiting, by which
            // time the items have been drawn. Ending the menu here lets the test go on without a
            // user.
            if (msg == WM_ENTERIDLE && wp == MSGF_MENU) ::EndMenu();
            return CWnd::OnWndMsg(msg, wp, lp, result);
        }
    } owner;
    ASSERT_TRUE(CreateTopmostAt(owner, 40, 40, 200, 150));
    owner.SetForegroundWindow();
    // Ends itself if the menu loop never goes idle.
    ::SetTimer(owner.m_hWnd, 1, 5000, [](HWND, UINT, UINT_PTR, DWORD) { ::EndMenu(); });
    // The call runs its own message loop and returns only when the menu has closed, so both
    // counters are final afterwards.
    menu.TrackPopupMenu(TPM_RETURNCMD | TPM_LEFTALIGN, 60, 60, &owner);
    ::KillTimer(owner.m_hWnd, 1);
    // The separator is measured and drawn too, so three items give at least three calls of each
    // kind; Windows may repaint an item and add more.
    EXPECT_GE(menu.measured, 3);
    EXPECT_GE(menu.drawn, 3);
    owner.DestroyWindow();
}
