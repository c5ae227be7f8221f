#pragma once
#include <memory>
#include <string>
#include <vector>

#include "controls/CMenuItemData.h"
#include "platform/CMenu.h"
#include "platform/CRect.h"

class CBitmap;
class CDC;
class CFont;
class CImageList;

// A popup menu whose items are all owner-drawn: each carries a CMenuItemData,
// and the menu measures and paints them itself in the 3-D look or, when the
// menu colour differs from the 3-D face colour, in the flat look. It builds
// itself from a menu resource and finds items by command through all of its
// submenus. Operations answer FALSE (or nothing) instead of throwing.
class COwnerDrawMenu : public CMenu {
public:
    using SysColorFn = COLORREF (*)(int index);

    COwnerDrawMenu();
    ~COwnerDrawMenu() override;

    // Builds the menu from an RT_MENU resource: every item owner-drawn, the
    // items of the top level plain text again. FALSE when the resource is
    // missing or damaged or a menu cannot be made (nothing is kept then).
    virtual BOOL LoadMenu(UINT id);
    virtual BOOL LoadMenu(LPCSTR name);
    // Frees the submenus made here and every item's data, then the menu.
    virtual BOOL DestroyMenu();

    // Items with ANSI texts. Command 0 makes a separator. Icons from resources
    // are not loaded: the icon source is kept only as -1 (none).
    BOOL AppendMenu(UINT flags, UINT_PTR id = 0, LPCSTR text = nullptr, int iconSource = -1);
    // Without MF_BYPOSITION position is a command, looked for through all
    // submenus; the item goes before it in the menu that holds it.
    BOOL InsertMenu(UINT position, UINT flags, UINT_PTR id = 0, LPCSTR text = nullptr, int iconSource = -1);
    // For every item with the command: the text when one is given; the icon
    // copied from images[index], or removed without an image list.
    BOOL ModifyMenu(LPCSTR text, UINT id, CImageList* images, int index);
    BOOL SetMenuText(UINT position, LPCSTR text, UINT flags);
    // Takes the item out and frees its data (a popup's submenu with it, when
    // it was made here). FALSE when there is no such item.
    BOOL RemoveMenu(UINT position, UINT flags);
    void SetBoldItem(UINT id) { m_boldItem = id; }

    void MeasureItem(MEASUREITEMSTRUCT* mis) override;
    void DrawItem(DRAWITEMSTRUCT* dis) override;

    // The same with wide texts.
    BOOL AppendItem(const std::wstring& text, UINT flags, UINT_PTR command, int iconSource);
    BOOL InsertItem(UINT position, const std::wstring& text, UINT flags, UINT_PTR command, int iconSource);
    BOOL ModifyItem(const std::wstring* text, UINT command, CImageList* images, int index);
    // The menu holding the first normal item with the command (depth first)
    // and the item's position; null and -1 when none.
    COwnerDrawMenu* FindItem(UINT command, int* position);
    // Pads the texts before their tabs so that the accelerator texts line up.
    void AlignAccelerators();

    int GetItemDataCount() const { return static_cast<int>(m_items.size()); }
    CMenuItemData* GetItemData(int position) const;

    // The painters and their parts.
    void DrawItem3D(DRAWITEMSTRUCT* dis);
    void DrawItemFlat(DRAWITEMSTRUCT* dis);
    void DrawCheck3D(CDC* dc, const CRect& box, BOOL selected, BOOL radio);
    void DrawCheckFlat(CDC* dc, const CRect& box, BOOL radio, COLORREF highlight);
    static void DrawRadioDot(CDC* dc, int x, int y, COLORREF colour);
    static void DrawTick(CDC* dc, int x, int y, COLORREF colour);
    BOOL IconToBitmap(CDC* dc, CImageList* images, int index, CBitmap* bitmap);
    void DrawDisabledBitmap(CDC* dc, int x, int y, int width, int height, CBitmap* bitmap, int sourceX, int sourceY,
                            COLORREF background);
    // A grayed item's icon: its shape in the shadow colour at (x, y) in the framed box.
    void DrawGrayedIcon(CDC* dc, const CMenuItemData* data, const CRect& box, int x, int y, COLORREF face);
    // The item's font (bold for the bold item) selected into dc for its texts,
    // over a transparent background; font keeps it alive.
    void SelectTextFont(CDC* dc, CFont& font, const CMenuItemData* data) const;

    // The system colours the painters use; submenus made by this menu take
    // the same source. Null goes back to the system's.
    void SetSysColorSource(SysColorFn source);
    COLORREF SysColor(int index) const;

    int m_iconWidth = 16;
    int m_iconHeight = 15;
    COLORREF m_iconMaskColour = 0xC0C0C0;
    bool m_useIconMaskColour = false;
    bool m_embossedDisabled = false;
    CImageList* m_checkImages = nullptr; // nothing sets it; deleted unless shared
    bool m_checkImagesShared = false;
    int m_checkedPicture = -1;
    int m_uncheckedPicture = -1;
    bool m_iconsAreHandles = false;
    UINT m_boldItem = 0;
    COLORREF m_disabledTextColour = 0x808080;

private:
    BOOL LoadFromResource(HRSRC resource);
    void FreeAll();
    // A popup's submenu handle: remembered; those made here are owned.
    void NoteSubmenu(UINT_PTR handle);
    // Keeps a new item's data at position at of the list (noting a popup's
    // submenu); null when memory runs out.
    CMenuItemData* AddItemData(size_t at, const std::wstring& text, UINT flags, UINT_PTR command);
    bool OwnsData(ULONG_PTR data) const;
    CMenuItemData* FindDataInTree(ULONG_PTR data) const;
    int PositionOfData(const CMenuItemData* data) const;
    BOOL RemoveByPosition(int position);
    void CollectItems(UINT command, std::vector<std::pair<COwnerDrawMenu*, int>>& found);
    COLORREF MenuFace() const;

    std::vector<std::unique_ptr<CMenuItemData>> m_items;
    std::vector<HMENU> m_submenus;
    std::vector<std::unique_ptr<COwnerDrawMenu>> m_ownedSubmenus;
    SysColorFn m_sysColor = nullptr;
};
