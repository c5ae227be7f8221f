/*
 * Backs a Win32 menu with a list of item records whose addresses the owner-drawn items carry as
 * their data word. Building and inserting put a record in the list first and then hand its address
 * to the menu; removal takes the item out of the menu first and then drops the record. Measuring
 * and painting go the other way: the data word from the system is looked up among the known
 * records before it is used as a pointer. Lookups by command walk the records and descend into
 * submenus through their handles. Painting takes its colours from one replaceable source, which
 * loaded submenus inherit, and picks one of two looks for each draw call. Submenus created while
 * loading belong to the level that holds them and go when that level is freed.
 */
#include "controls/COwnerDrawMenu.h"

#include <algorithm>
#include <new>

#include "controls/COffscreenDC.h"
#include "controls/MenuGeometry.h"
#include "controls/MenuTemplate.h"
#include "controls/WindowsFamily.h"
#include "platform/CBitmap.h"
#include "platform/CBrush.h"
#include "platform/CDC.h"
#include "platform/CFont.h"
#include "platform/CImageList.h"
#include "platform/CPen.h"
#include "platform/CWinApp.h"
#include "platform/CWnd.h"

namespace {

// Wraps GetSysColor in a function with the signature of SysColorFn, so that SysColor can choose
// between it and a caller's source in one expression.
COLORREF SystemColour(int index)
{
    return ::GetSysColor(index);
}

CRect ToRect(const IntRect& r)
{
    return CRect(r.left, r.top, r.right, r.bottom);
}

IntRect ToIntRect(const RECT& r)
{
    return IntRect{r.left, r.top, r.right, r.bottom};
}

void FrameSolid(CDC* dc, const RECT& rect, COLORREF colour)
{
    CBrush brush(colour);
    dc->FrameRect(&rect, &brush);
}

void FillAndFrame(CDC* dc, const RECT& rect, COLORREF colour)
{
    dc->FillSolidRect(&rect, colour);
    FrameSolid(dc, rect, colour);
}

// A copy of the default GUI font, bold on request.
BOOL CreateMenuFont(CFont& font, bool bold)
{
    LOGFONTA lf{};
    if (!::GetObjectA(::GetStockObject(DEFAULT_GUI_FONT), sizeof(lf), &lf)) return FALSE;
    if (bold) lf.lfWeight = FW_BOLD;
    return font.CreateFontIndirect(&lf);
}

// A device context of the application's main window, else of the screen.
class MeasureDC {
public:
    MeasureDC()
    {
        CWnd* main = AfxGetMainWnd();
        // A null window makes GetDC return the screen's context. The handle is remembered because
        // ReleaseDC must be given the same window that GetDC got.
        m_window = main && ::IsWindow(main->m_hWnd) ? main->m_hWnd : nullptr;
        m_dc = ::GetDC(m_window);
    }
    ~MeasureDC()
    {
        if (m_dc) ::ReleaseDC(m_window, m_dc);
    }
    // A copy would release the same device context a second time.
    MeasureDC(const MeasureDC&) = delete;
    MeasureDC& operator=(const MeasureDC&) = delete;
    HDC Get() const { return m_dc; }

private:
    HWND m_window = nullptr;
    HDC m_dc = nullptr;
};

int WideWidth(HDC dc, const std::wstring& text)
{
    SIZE size{0, 0};
    // An empty text keeps the zero size and so measures 0, as does a text whose measuring call
    // fails.
    if (!text.empty()) ::GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    return size.cx;
}

void DrawWide(CDC* dc, const std::wstring& text, const CRect& rect, UINT format)
{
    if (text.empty()) return;
    // DrawTextW takes a writable rectangle, so it works on a copy and the caller's stays
    // unchanged.
    CRect r = rect;
    ::DrawTextW(dc->m_hDC, text.c_str(), static_cast<int>(text.size()), &r, format);
}

// Left part and accelerator in one colour, moved by (dx, dy).
void DrawItemTexts(CDC* dc, const std::wstring& text, const MenuItemGeometry& g, COLORREF colour, int dx = 0,
                   int dy = 0)
{
    dc->SetTextColor(colour);
    CRect left = ToRect(g.text);
    CRect accelerator = ToRect(g.accelerator);
    left.OffsetRect(dx, dy);
    accelerator.OffsetRect(dx, dy);
    // DT_VCENTER has an effect only together with DT_SINGLELINE. The accelerator is right-aligned
    // in its own rectangle, so its right edge does not depend on its width.
    DrawWide(dc, MenuTextLeftPart(text), left, DT_VCENTER | DT_SINGLELINE);
    DrawWide(dc, MenuTextAccelerator(text), accelerator, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
}

// The state of one item as the painters see it.
struct ItemState {
    bool selected = false;
    bool grayed = false;
    bool checked = false;
    bool hasIcon = false;
    bool hasCheck = false;
    bool radio = false;
};

ItemState StateOf(const DRAWITEMSTRUCT* dis, const CMenuItemData* data)
{
    ItemState s;
    s.selected = (dis->itemState & ODS_SELECTED) != 0;
    s.grayed = (dis->itemState & ODS_GRAYED) != 0;
    s.checked = (dis->itemState & ODS_CHECKED) != 0;
    s.hasIcon = data->HasIcon();
    // An item with an image shows its checked state through the box around the icon, so the tick
    // or dot is kept for checked items whose image index is negative.
    s.hasCheck = s.checked && data->m_imageIndex < 0;
    if (s.hasCheck) {
        // For a menu the system passes the HMENU in hwndItem. The item is looked up by command,
        // and a checked bitmap set on it is what marks it as a radio item; if the lookup fails,
        // radio stays false and a tick is drawn.
        MENUITEMINFOA info{};
        info.cbSize = sizeof(info);
        info.fMask = MIIM_CHECKMARKS;
        if (::GetMenuItemInfoA(reinterpret_cast<HMENU>(dis->hwndItem), dis->itemID, FALSE, &info))
            s.radio = info.hbmpChecked != nullptr;
    }
    return s;
}

// Every item is owner-drawn; command 0 makes a separator.
UINT OwnerDrawFlags(UINT flags, UINT_PTR command)
{
    // A separator loses its other flags, the grayed state among them: flags 0x401 (MF_BYPOSITION
    // and MF_GRAYED) with command 0 become 0xD00. MF_BYPOSITION survives in both cases, which
    // InsertItem relies on when it passes the flags to the system.
    return command == 0 ? MF_SEPARATOR | MF_OWNERDRAW | (flags & MF_BYPOSITION) : flags | MF_OWNERDRAW;
}

void DrawIconOf(CDC* dc, const CMenuItemData* data, int x, int y)
{
    if (data->m_imageList && data->m_imageIndex >= 0)
        data->m_imageList->Draw(dc, data->m_imageIndex, POINT{x, y}, ILD_TRANSPARENT);
}

} // namespace

COwnerDrawMenu::COwnerDrawMenu() = default;

COwnerDrawMenu::~COwnerDrawMenu()
{
    // Inside a destructor the virtual call reaches this class's DestroyMenu, so FreeAll runs while
    // the lists it clears still exist.
    DestroyMenu();
}

void COwnerDrawMenu::SetSysColorSource(SysColorFn source)
{
    m_sysColor = source;
    // Only submenus owned by this menu are reached. A submenu that somebody else made and attached
    // by its handle keeps its own source.
    for (auto& sub : m_ownedSubmenus) sub->SetSysColorSource(source);
}

COLORREF COwnerDrawMenu::SysColor(int index) const
{
    return (m_sysColor ? m_sysColor : SystemColour)(index);
}

COLORREF COwnerDrawMenu::MenuFace() const
{
    // Outside the Win4 family this is COLOR_MENU itself, so the two colours that DrawItem hands to
    // ChooseMenuLook are then equal.
    return IsWin4Family() ? SysColor(COLOR_3DFACE) : SysColor(COLOR_MENU);
}

// ---------------------------------------------------------------------------
// Building

BOOL COwnerDrawMenu::LoadMenu(UINT id)
{
    return LoadMenu(MAKEINTRESOURCEA(id));
}

BOOL COwnerDrawMenu::LoadMenu(LPCSTR name)
{
    // A menu that already has a handle refuses to load and stays as it is.
    if (m_hMenu) return FALSE;
    HRSRC resource = ::FindResourceA(AfxGetResourceHandle(), name, MAKEINTRESOURCEA(4) /* RT_MENU */);
    if (!resource) return FALSE;
    if (!LoadFromResource(resource)) {
        // Loading can stop halfway with some levels already built. Because each submenu is handed
        // to its parent level before it is filled, this one call frees the whole partial tree.
        DestroyMenu();
        return FALSE;
    }
    return TRUE;
}

BOOL COwnerDrawMenu::LoadFromResource(HRSRC resource)
{
    HINSTANCE module = AfxGetResourceHandle();
    HGLOBAL loaded = ::LoadResource(module, resource);
    const auto* bytes = loaded ? static_cast<const uint8_t*>(::LockResource(loaded)) : nullptr;
    const DWORD size = ::SizeofResource(module, resource);
    if (!bytes) return FALSE;

    std::vector<MenuTemplateEntry> entries;
    try {
        // The template is parsed completely before any menu is created, so damaged data is turned
        // down without leaving a handle behind.
        if (ParseMenuTemplate(bytes, size, &entries) != kMenuTemplateOk) return FALSE;
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
    if (!CMenu::CreateMenu()) return FALSE;

    // The stack holds the menus still open, with the one receiving items at the back. An entry
    // that closes 2 levels while the stack is bar, File, Recent aligns and pops Recent, then File,
    // and the next entry goes into the bar. An entry that comes after the bar itself was closed
    // makes the load fail.
    std::vector<COwnerDrawMenu*> levels{this};
    for (const MenuTemplateEntry& e : entries) {
        if (levels.empty()) return FALSE;
        COwnerDrawMenu* level = levels.back();
        const std::wstring text(e.text.begin(), e.text.end());
        if (e.popup) {
            auto sub = std::unique_ptr<COwnerDrawMenu>(new (std::nothrow) COwnerDrawMenu);
            if (!sub || !sub->CreatePopupMenu()) return FALSE;
            sub->m_checkedPicture = level->m_checkedPicture;
            sub->m_uncheckedPicture = level->m_uncheckedPicture;
            sub->m_checkImages = level->m_checkImages;
            // The child only borrows the image list of its parent level. This flag keeps its
            // FreeAll from deleting the list, which the parent would then use or delete again.
            sub->m_checkImagesShared = true;
            sub->m_sysColor = level->m_sysColor;
            COwnerDrawMenu* raw = sub.get();
            // Ownership passes to the level before the item is appended, so a failed append still
            // leaves the submenu with an owner that frees it. The raw pointer taken above stays
            // valid, since moving the unique_ptr does not move the object.
            level->m_ownedSubmenus.push_back(std::move(sub));
            if (!level->AppendItem(text, e.flags, reinterpret_cast<UINT_PTR>(raw->m_hMenu), -1)) return FALSE;
            levels.push_back(raw);
        } else {
            if (!level->AppendItem(text, e.flags, e.command, -1)) return FALSE;
        }
        for (int i = 0; i < e.closes && !levels.empty(); ++i) {
            // Accelerators are aligned when a level closes, because only then are the widths of
            // its texts all known.
            levels.back()->AlignAccelerators();
            levels.pop_back();
        }
    }

    // The top level is a menu bar: plain text items again.
    for (size_t i = 0; i < m_items.size(); ++i) {
        // The records stay in the list although the menu items no longer are owner-drawn, so
        // lookup by command still works through the bar. RemoveByPosition then finds such an
        // item's record by its position instead of by its data word.
        CMenuItemData* data = m_items[i].get();
        const bool popup = data->IsPopup();
        const std::string text = data->GetText();
        ::ModifyMenuA(m_hMenu, static_cast<UINT>(i), MF_BYPOSITION | MF_STRING | (popup ? MF_POPUP : 0),
                      data->m_command, text.c_str());
        data->m_flags = MF_BYPOSITION | (popup ? MF_POPUP : 0);
    }
    return TRUE;
}

void COwnerDrawMenu::NoteSubmenu(UINT_PTR handle)
{
    HMENU menu = reinterpret_cast<HMENU>(handle);
    // Each handle is noted once, however many items name it, and a null handle is ignored.
    if (menu && std::find(m_submenus.begin(), m_submenus.end(), menu) == m_submenus.end())
        m_submenus.push_back(menu);
}

// The list holds pointers to the records, not the records themselves, so the address returned here
// stays the same while the list grows or shifts. That matters because the caller stores this
// address in the menu item. The position must not exceed the current count.
CMenuItemData* COwnerDrawMenu::AddItemData(size_t at, const std::wstring& text, UINT flags, UINT_PTR command)
{
    try {
        auto data = std::make_unique<CMenuItemData>();
        data->m_text = text;
        data->m_flags = flags;
        data->m_command = command;
        if (flags & MF_POPUP) NoteSubmenu(command);
        CMenuItemData* raw = data.get();
        m_items.insert(m_items.begin() + static_cast<std::ptrdiff_t>(at), std::move(data));
        return raw;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

BOOL COwnerDrawMenu::AppendMenu(UINT flags, UINT_PTR id, LPCSTR text, int iconSource)
{
    return AppendItem(AnsiToWide(text), flags, id, iconSource);
}

BOOL COwnerDrawMenu::InsertMenu(UINT position, UINT flags, UINT_PTR id, LPCSTR text, int iconSource)
{
    return InsertItem(position, AnsiToWide(text), flags, id, iconSource);
}

BOOL COwnerDrawMenu::AppendItem(const std::wstring& text, UINT flags, UINT_PTR command, int /*iconSource*/)
{
    if (!m_hMenu) return FALSE;
    flags = OwnerDrawFlags(flags, command);
    CMenuItemData* data = AddItemData(m_items.size(), text, flags, command);
    if (!data) return FALSE;
    // With MF_OWNERDRAW the last argument is kept as the item's data word and not read as a
    // string. Appending has no use for MF_BYPOSITION, so it is masked out here, and a refused item
    // takes its record back out to keep list and menu in step.
    if (!::AppendMenuA(m_hMenu, flags & ~MF_BYPOSITION, command, reinterpret_cast<LPCSTR>(data))) {
        m_items.pop_back();
        return FALSE;
    }
    return TRUE;
}

BOOL COwnerDrawMenu::InsertItem(UINT position, const std::wstring& text, UINT flags, UINT_PTR command,
                                int iconSource)
{
    if (!m_hMenu) return FALSE;
    if (!(flags & MF_BYPOSITION)) {
        // The command is turned into a holder and a position there, and the call is repeated once
        // on the holder with MF_BYPOSITION set, so it cannot search again.
        int found = -1;
        COwnerDrawMenu* holder = FindItem(position, &found);
        if (!holder) return FALSE;
        return holder->InsertItem(static_cast<UINT>(found), text, flags | MF_BYPOSITION, command, iconSource);
    }
    flags = OwnerDrawFlags(flags, command);
    // Clamping keeps the record's index equal to the item's position in the menu. With 3 items, a
    // position of 7 and a position of -1 both give 3, the end.
    const size_t at = position == static_cast<UINT>(-1) ? m_items.size() : std::min<size_t>(position, m_items.size());
    CMenuItemData* raw = AddItemData(at, text, flags, command);
    if (!raw) return FALSE;
    if (!::InsertMenuA(m_hMenu, static_cast<UINT>(at), flags, command, reinterpret_cast<LPCSTR>(raw))) {
        m_items.erase(m_items.begin() + static_cast<std::ptrdiff_t>(at));
        return FALSE;
    }
    return TRUE;
}

CMenuItemData* COwnerDrawMenu::GetItemData(int position) const
{
    if (position < 0 || position >= GetItemDataCount()) return nullptr;
    return m_items[static_cast<size_t>(position)].get();
}

COwnerDrawMenu* COwnerDrawMenu::FindItem(UINT command, int* position)
{
    // The result is cleared first and written again only on a match, so a failed search leaves -1
    // behind. Deeper levels report into a local variable and not into the caller's.
    if (position) *position = -1;
    for (size_t i = 0; i < m_items.size(); ++i) {
        CMenuItemData* data = m_items[i].get();
        if (data->IsPopup()) {
            // A popup's command is its submenu handle, so it is never compared with the wanted
            // command. The handle leads back to a menu object only when one is registered for it
            // and is of this class; other submenus are passed over.
            auto* sub = dynamic_cast<COwnerDrawMenu*>(
                CMenu::FromHandlePermanent(reinterpret_cast<HMENU>(data->m_command)));
            if (sub) {
                int at = -1;
                if (COwnerDrawMenu* holder = sub->FindItem(command, &at)) {
                    if (position) *position = at;
                    return holder;
                }
            }
            continue;
        }
        if (!data->IsSeparator() && data->m_command == command) {
            if (position) *position = static_cast<int>(i);
            return this;
        }
    }
    return nullptr;
}

// Walks the tree in the same order as FindItem but goes on after a match, because ModifyItem has
// to change each item that shares the command.
void COwnerDrawMenu::CollectItems(UINT command, std::vector<std::pair<COwnerDrawMenu*, int>>& found)
{
    for (size_t i = 0; i < m_items.size(); ++i) {
        CMenuItemData* data = m_items[i].get();
        if (data->IsPopup()) {
            if (auto* sub = dynamic_cast<COwnerDrawMenu*>(
                    CMenu::FromHandlePermanent(reinterpret_cast<HMENU>(data->m_command))))
                sub->CollectItems(command, found);
        } else if (!data->IsSeparator() && data->m_command == command) {
            found.emplace_back(this, static_cast<int>(i));
        }
    }
}

BOOL COwnerDrawMenu::ModifyMenu(LPCSTR text, UINT id, CImageList* images, int index)
{
    if (!text) return ModifyItem(nullptr, id, images, index);
    const std::wstring wide = AnsiToWide(text);
    return ModifyItem(&wide, id, images, index);
}

BOOL COwnerDrawMenu::ModifyItem(const std::wstring* text, UINT command, CImageList* images, int index)
{
    std::vector<std::pair<COwnerDrawMenu*, int>> found;
    try {
        // Matches are gathered before anything is changed. The loop neither inserts nor removes
        // items, so the positions stay valid throughout.
        CollectItems(command, found);
        for (auto& [menu, position] : found) {
            CMenuItemData* data = menu->m_items[static_cast<size_t>(position)].get();
            if (text) data->m_text = *text;
            if (images && images->m_hImageList) {
                int cx = 0;
                int cy = 0;
                images->GetIconSize(cx, cy);
                // The item gets a list of its own with a single icon, which is why the index
                // stored below is 0 whatever index the caller passed. Later painting therefore
                // does not need the caller's list.
                auto own = std::make_unique<CImageList>();
                HICON icon = images->ExtractIcon(index);
                if (own->Create(cx, cy, ILC_MASK | ILC_COLORDDB, 1, 0) && icon && own->Add(icon) == 0) {
                    data->m_imageList = std::move(own);
                    data->m_imageIndex = 0;
                    data->m_iconSource = 0;
                } else {
                    // When the copy fails the item loses the icon it had before, so text and icon
                    // never come from different calls.
                    data->m_imageList.reset();
                    data->m_imageIndex = -1;
                    data->m_iconSource = -1;
                }
                // The extracted icon is a separate handle that has to be destroyed whether or not
                // it was added. The list holds its own copy of the image by then.
                if (icon) ::DestroyIcon(icon);
            } else {
                data->m_imageList.reset();
                data->m_imageIndex = -1;
                data->m_iconSource = -1;
            }
            data->m_flags = (data->m_flags & ~MF_BYPOSITION) | MF_OWNERDRAW;
            // The item keeps its state (checked, grayed); only its type and data change.
            MENUITEMINFOA info{};
            info.cbSize = sizeof(info);
            info.fMask = MIIM_FTYPE | MIIM_DATA;
            info.fType = MFT_OWNERDRAW;
            info.dwItemData = reinterpret_cast<ULONG_PTR>(data);
            ::SetMenuItemInfoA(menu->m_hMenu, static_cast<UINT>(position), TRUE, &info);
        }
    } catch (const std::bad_alloc&) {
        // Items handled before memory ran out keep their changes, so FALSE here does not mean that
        // nothing was modified.
        return FALSE;
    }
    return found.empty() ? FALSE : TRUE;
}

BOOL COwnerDrawMenu::SetMenuText(UINT position, LPCSTR text, UINT flags)
{
    if (flags & MF_BYPOSITION) {
        CMenuItemData* data = GetItemData(static_cast<int>(position));
        if (!data) return FALSE;
        data->SetText(text);
        return TRUE;
    }
    int at = -1;
    COwnerDrawMenu* holder = FindItem(position, &at);
    // The command has been resolved to a position, so the second call takes the branch above and
    // changes the record in the menu that holds it.
    return holder ? holder->SetMenuText(static_cast<UINT>(at), text, MF_BYPOSITION) : FALSE;
}

// Compares addresses only and never reads through the pointer. This lets callers pass in a data
// word of unknown origin and use it as a record only after it was found here.
int COwnerDrawMenu::PositionOfData(const CMenuItemData* data) const
{
    for (size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i].get() == data) return static_cast<int>(i);
    return -1;
}

BOOL COwnerDrawMenu::RemoveMenu(UINT position, UINT flags)
{
    if (flags & MF_BYPOSITION) return RemoveByPosition(static_cast<int>(position));
    int at = -1;
    COwnerDrawMenu* holder = FindItem(position, &at);
    return holder ? holder->RemoveByPosition(at) : FALSE;
}

BOOL COwnerDrawMenu::RemoveByPosition(int position)
{
    if (!m_hMenu || position < 0 || position >= ::GetMenuItemCount(m_hMenu)) return FALSE;
    MENUITEMINFOA info{};
    info.cbSize = sizeof(info);
    // The item's type, data word and submenu have to be read now, since they cannot be asked for
    // once the item is gone.
    info.fMask = MIIM_FTYPE | MIIM_DATA | MIIM_SUBMENU | MIIM_ID;
    if (!::GetMenuItemInfoA(m_hMenu, static_cast<UINT>(position), TRUE, &info)) return FALSE;

    // The data of this very item: the one its owner-draw word names, else the
    // one at its position. Another item with the same command keeps its own.
    int dataAt = (info.fType & MFT_OWNERDRAW) ? PositionOfData(reinterpret_cast<CMenuItemData*>(info.dwItemData)) : -1;
    if (dataAt < 0 && position < GetItemDataCount()) dataAt = position;

    // RemoveMenu, unlike DeleteMenu, leaves the submenu's handle alive. An owned submenu is
    // destroyed by its object further down, and any other stays usable for its maker. The records
    // are touched only after the system has taken the item out.
    if (!::RemoveMenu(m_hMenu, static_cast<UINT>(position), MF_BYPOSITION)) return FALSE;

    if (info.hSubMenu) {
        m_submenus.erase(std::remove(m_submenus.begin(), m_submenus.end(), info.hSubMenu), m_submenus.end());
        // A popup without a record by data word or position can still be recognised by its handle,
        // which its record keeps as the command.
        if (dataAt < 0) {
            for (size_t i = 0; i < m_items.size(); ++i)
                if (m_items[i]->m_command == reinterpret_cast<UINT_PTR>(info.hSubMenu)) dataAt = static_cast<int>(i);
        }
        // A submenu made here goes with its item, and every item of it with it.
        auto owned = std::find_if(m_ownedSubmenus.begin(), m_ownedSubmenus.end(),
                                  [&](const std::unique_ptr<COwnerDrawMenu>& m) { return m->m_hMenu == info.hSubMenu; });
        if (owned != m_ownedSubmenus.end()) m_ownedSubmenus.erase(owned);
    }
    if (dataAt >= 0) m_items.erase(m_items.begin() + dataAt);
    return TRUE;
}

void COwnerDrawMenu::AlignAccelerators()
{
    MeasureDC dc;
    if (!dc.Get()) return;
    CFont font;
    if (!CreateMenuFont(font, false)) return;
    // The font is declared after the context and so is destroyed first. It must therefore be
    // deselected before the function returns, which the last line does even when the alignment
    // runs out of memory.
    HGDIOBJ old = ::SelectObject(dc.Get(), font);
    std::vector<std::wstring*> texts;
    // Pointers to the stored texts are collected, so the padding changes the records in place.
    // Separators have no text to align and are left out.
    for (auto& data : m_items)
        if (!data->IsSeparator()) texts.push_back(&data->m_text);
    try {
        AlignMenuAccelerators(texts, [&dc](const std::wstring& s) { return WideWidth(dc.Get(), s); });
    } catch (const std::bad_alloc&) {
    }
    ::SelectObject(dc.Get(), old);
}

void COwnerDrawMenu::FreeAll()
{
    // Detach the popups first, so that destroying this menu leaves the
    // submenus alone: those made here are destroyed with their objects,
    // the others belong to whoever made them.
    if (m_hMenu) {
        // Runs from the end because each removal shifts the later items down. With popups at 1 and
        // 2, removing 2 first leaves the other one at 1.
        for (int i = ::GetMenuItemCount(m_hMenu) - 1; i >= 0; --i)
            if (::GetSubMenu(m_hMenu, i)) ::RemoveMenu(m_hMenu, static_cast<UINT>(i), MF_BYPOSITION);
    }
    // Owned submenus go before the check images below, which they may share with this menu.
    m_ownedSubmenus.clear();
    m_submenus.clear();
    m_items.clear();
    if (!m_checkImagesShared) delete m_checkImages;
    m_checkImages = nullptr;
}

BOOL COwnerDrawMenu::DestroyMenu()
{
    FreeAll();
    return CMenu::DestroyMenu();
}

// ---------------------------------------------------------------------------
// Measuring

bool COwnerDrawMenu::OwnsData(ULONG_PTR data) const
{
    return PositionOfData(reinterpret_cast<const CMenuItemData*>(data)) >= 0;
}

// The system's measuring request names no menu, so a parent can be asked about an item of one of
// its submenus. That is why the search covers the owned tree, while painting accepts only this
// menu's own records.
CMenuItemData* COwnerDrawMenu::FindDataInTree(ULONG_PTR data) const
{
    if (OwnsData(data)) return reinterpret_cast<CMenuItemData*>(data);
    for (const auto& sub : m_ownedSubmenus)
        if (CMenuItemData* found = sub->FindDataInTree(data)) return found;
    return nullptr;
}

void COwnerDrawMenu::MeasureItem(MEASUREITEMSTRUCT* mis)
{
    if (!mis || mis->CtlType != ODT_MENU) return;
    const CMenuItemData* data = FindDataInTree(mis->itemData);
    if (!data) return;
    const int bar = ::GetSystemMetrics(SM_CYMENU);
    MenuItemSize size;
    if (data->IsSeparator()) {
        size = MeasureMenuSeparator(bar);
    } else {
        MeasureDC dc;
        CFont font;
        HGDIOBJ old = nullptr;
        // Without the Win4 family, or when the font cannot be made, the text is measured with the
        // font already in the context. In that case old stays null and there is nothing to
        // restore.
        if (dc.Get() && IsWin4Family() && CreateMenuFont(font, false)) old = ::SelectObject(dc.Get(), font);
        const int textWidth = dc.Get() ? WideWidth(dc.Get(), data->m_text) : 0;
        if (old) ::SelectObject(dc.Get(), old);
        size = MeasureMenuItem(textWidth, m_iconWidth, m_iconHeight, bar);
        if (data->m_trailingImages && data->m_trailingImages->m_hImageList) {
            const int count = data->m_trailingImages->GetImageCount();
            int cx = 0;
            int cy = 0;
            data->m_trailingImages->GetIconSize(cx, cy);
            // Three images 16 wide, with 2 between them and 4 before them, add 48 + 4 + 4 = 56. An
            // empty list is skipped, because its count less one would be negative and take a gap
            // away from the width.
            if (count > 0)
                size.width += count * cx + (count - 1) * data->m_spaceBetweenTrailing + data->m_spaceBeforeTrailing;
        }
    }
    // The fields are unsigned, so a negative size would turn into a huge one without the clamp to
    // 0.
    mis->itemWidth = static_cast<UINT>(std::max(size.width, 0));
    mis->itemHeight = static_cast<UINT>(std::max(size.height, 0));
}

// ---------------------------------------------------------------------------
// Painting

void COwnerDrawMenu::DrawItem(DRAWITEMSTRUCT* dis)
{
    if (!dis || dis->CtlType != ODT_MENU || !dis->hDC || !OwnsData(dis->itemData)) return;
    // The look is chosen anew for each call, so a change of the system colours or of the device
    // takes effect at the next paint.
    const bool palette = (::GetDeviceCaps(dis->hDC, RASTERCAPS) & RC_PALETTE) != 0;
    if (ChooseMenuLook(palette, MenuFace(), SysColor(COLOR_MENU)) == MenuLook::Flat)
        DrawItemFlat(dis);
    else
        DrawItem3D(dis);
}

void COwnerDrawMenu::DrawItem3D(DRAWITEMSTRUCT* dis)
{
    if (!dis || !OwnsData(dis->itemData)) return;
    auto* data = reinterpret_cast<CMenuItemData*>(dis->itemData);
    CDC* dc = CDC::FromHandle(dis->hDC);
    const int saved = dc->SaveDC();
    const CRect item = dis->rcItem;
    const MenuItemGeometry g = MenuItemGeometryOf(ToIntRect(item), m_iconWidth, m_iconHeight);
    const COLORREF face = MenuFace();
    const bool win4 = IsWin4Family();

    if (data->IsSeparator()) {
        dc->FillSolidRect(&item, face);
        // Only the top edge of this rectangle is drawn, which puts the line at half height: an
        // item from 100 to 110 gets it at 105.
        CRect line(item.left, item.top + item.Height() / 2, item.right, item.bottom);
        dc->DrawEdge(&line, EDGE_ETCHED, BF_TOP);
        dc->RestoreDC(saved);
        return;
    }
    const ItemState s = StateOf(dis, data);

    COLORREF textColour = SysColor(COLOR_MENUTEXT);
    if (!s.selected) {
        FillAndFrame(dc, item, face);
    } else {
        CRect fill = item;
        // The highlight leaves the icon column free. With the default icon width of 16, an item
        // starting at 0 is filled from 21 on, and the column is painted by the icon or check code
        // below.
        if (s.hasIcon || s.checked) fill.left = item.left + m_iconWidth + 5;
        dc->FillSolidRect(&fill, SysColor(COLOR_HIGHLIGHT));
        textColour = SysColor(COLOR_HIGHLIGHTTEXT);
    }

    if (s.hasIcon) {
        const CRect inner = ToRect(g.innerIconBox);
        const CRect box = ToRect(g.iconBox);
        FrameSolid(dc, inner, face);
        if (s.grayed) {
            DrawGrayedIcon(dc, data, box, g.iconX3d, g.iconY, face);
        } else if (s.selected) {
            dc->FillSolidRect(&inner, face);
            // Draw3dRect takes the top-left colour first. Shadow first makes the box of a checked
            // item look pressed in, highlight first makes the box of an unchecked one look raised.
            if (win4) {
                if (s.checked)
                    dc->Draw3dRect(&box, SysColor(COLOR_BTNSHADOW), SysColor(COLOR_BTNHIGHLIGHT));
                else
                    dc->Draw3dRect(&box, SysColor(COLOR_BTNHIGHLIGHT), SysColor(COLOR_BTNSHADOW));
            }
            DrawIconOf(dc, data, g.iconX3d, g.iconY);
        } else {
            if (s.checked) {
                dc->FillSolidRect(&inner, SysColor(COLOR_3DLIGHT));
                if (win4) dc->Draw3dRect(&box, SysColor(COLOR_BTNSHADOW), SysColor(COLOR_BTNHIGHLIGHT));
            } else {
                dc->FillSolidRect(&inner, face);
                FrameSolid(dc, box, face);
            }
            DrawIconOf(dc, data, g.iconX3d, g.iconY);
        }
    }
    if (s.hasCheck) DrawCheck3D(dc, ToRect(g.check3d), s.selected, s.radio);

    CFont font;
    SelectTextFont(dc, font, data);
    if (s.grayed && !s.selected) {
        // The light copy, one pixel right and down, has to come first so that the gray text covers
        // it and only its edge shows. A grayed item under the selection bar gets a single plain
        // text instead.
        DrawItemTexts(dc, data->m_text, g, SysColor(COLOR_BTNHIGHLIGHT), 1, 1);
        DrawItemTexts(dc, data->m_text, g, m_disabledTextColour);
    } else if (s.grayed) {
        DrawItemTexts(dc, data->m_text, g, face);
    } else {
        DrawItemTexts(dc, data->m_text, g, textColour);
    }
    // Restoring the context also deselects the item's font, which must happen before the local
    // font object is destroyed.
    dc->RestoreDC(saved);
}

void COwnerDrawMenu::DrawItemFlat(DRAWITEMSTRUCT* dis)
{
    if (!dis || !OwnsData(dis->itemData)) return;
    auto* data = reinterpret_cast<CMenuItemData*>(dis->itemData);
    CDC* target = CDC::FromHandle(dis->hDC);
    const CRect item = dis->rcItem;
    const MenuItemGeometry g = MenuItemGeometryOf(ToIntRect(item), m_iconWidth, m_iconHeight);
    const COLORREF face = MenuFace();
    const COLORREF background = SysColor(COLOR_MENU);
    const COLORREF highlight = SysColor(COLOR_HIGHLIGHT);
    const COLORREF selectionFill = LightenColor(highlight, 0.7);
    const COLORREF checkFill = LightenColor(highlight, 0.85);
    const bool win4 = IsWin4Family();
    const CRect column = ToRect(g.flatColumn);

    if (data->IsSeparator()) {
        target->FillSolidRect(&item, background);
        CRect line(column.right + 4, item.top + item.Height() / 2, item.right, item.bottom);
        target->DrawEdge(&line, EDGE_ETCHED, BF_TOP);
        // The column is painted after the background fill, which covers the full item and would
        // otherwise wipe it out. The etched line starts 4 pixels to the right of the column and so
        // is not touched.
        FillAndFrame(target, column, face);
        return;
    }
    ItemState s = StateOf(dis, data);
    // A grayed item under the cursor is drawn like an unselected one. Clearing the flag here
    // spares the branches below a second test for it.
    if (s.grayed) s.selected = false;

    // Grayed items are composed off-screen and reach the screen in one copy.
    std::unique_ptr<COffscreenDC> buffer;
    if (s.grayed) buffer = std::make_unique<COffscreenDC>(target, item);
    // If the off-screen context could not be set up, the item is painted straight to the target.
    CDC* dc = buffer && buffer->m_hDC ? buffer.get() : target;
    const int saved = dc->SaveDC();

    if (!s.selected) {
        FillAndFrame(dc, item, background);
        FillAndFrame(dc, column, face);
    } else {
        dc->FillSolidRect(&item, selectionFill);
        FrameSolid(dc, item, highlight);
    }
    const COLORREF textColour = s.grayed ? m_disabledTextColour : SysColor(COLOR_MENUTEXT);

    if (s.hasIcon) {
        const CRect inner = ToRect(g.innerIconBox);
        const CRect box = ToRect(g.iconBox);
        FrameSolid(dc, inner, face);
        if (s.grayed) {
            DrawGrayedIcon(dc, data, box, g.iconXFlat, g.iconY, face);
        } else {
            if (s.selected) {
                dc->FillSolidRect(&inner, selectionFill);
                if (win4 && s.checked)
                    FrameSolid(dc, CRect(item.left, item.top, item.left + m_iconWidth + 4, item.bottom), highlight);
            } else if (s.checked) {
                // For an item of (0, 0, 200, 22) and an icon width of 16 the box is (1, 0, 20,
                // 21), so it stays one pixel clear of the left and bottom edges.
                const CRect checkBox(item.left + 1, item.top, item.left + m_iconWidth + 4, item.bottom - 1);
                dc->FillSolidRect(&checkBox, checkFill);
                FrameSolid(dc, checkBox, highlight);
            } else {
                dc->FillSolidRect(&inner, face);
                FrameSolid(dc, box, face);
            }
            DrawIconOf(dc, data, g.iconXFlat, g.iconY);
        }
    }
    if (s.hasCheck) DrawCheckFlat(dc, ToRect(g.checkFlat), s.radio, highlight);

    CFont font;
    SelectTextFont(dc, font, data);
    DrawItemTexts(dc, data->m_text, g, textColour);
    dc->RestoreDC(saved);
}

void COwnerDrawMenu::DrawGrayedIcon(CDC* dc, const CMenuItemData* data, const CRect& box, int x, int y, COLORREF face)
{
    CBitmap bitmap;
    // Without a bitmap nothing is drawn, not even the frame, and the background painted by the
    // caller stays.
    if (!IconToBitmap(dc, data->m_imageList.get(), data->m_imageIndex, &bitmap)) return;
    FrameSolid(dc, box, face);
    DrawDisabledBitmap(dc, x, y, m_iconWidth, m_iconHeight, &bitmap, 0, 0, face);
}

void COwnerDrawMenu::SelectTextFont(CDC* dc, CFont& font, const CMenuItemData* data) const
{
    // A bold command of 0 means that no item is bold. If the font cannot be made, the one already
    // in the context stays selected.
    if (CreateMenuFont(font, m_boldItem != 0 && data->m_command == m_boldItem)) dc->SelectObject(&font);
    dc->SetBkMode(TRANSPARENT);
}

void COwnerDrawMenu::DrawCheck3D(CDC* dc, const CRect& box, BOOL selected, BOOL radio)
{
    if (!dc) return;
    const bool win4 = IsWin4Family();
    dc->FillSolidRect(&box, (selected || !win4) ? SysColor(COLOR_MENU) : SysColor(COLOR_3DLIGHT));
    if (win4) {
        CRect edge = box;
        dc->DrawEdge(&edge, BDR_SUNKENOUTER, BF_RECT);
    }
    // The mark sits at a fixed offset from the box's corner: a box at (10, 20) puts the dot at
    // (15, 24), and its ellipse is bounded by (15, 24, 21, 30).
    if (radio)
        DrawRadioDot(dc, box.left + 5, box.top + 4, SysColor(COLOR_MENUTEXT));
    else
        DrawTick(dc, box.left + 4, box.top + 4, SysColor(COLOR_MENUTEXT));
}

void COwnerDrawMenu::DrawCheckFlat(CDC* dc, const CRect& box, BOOL radio, COLORREF highlight)
{
    if (!dc) return;
    dc->FillSolidRect(&box, LightenColor(highlight, 0.85));
    FrameSolid(dc, box, highlight);
    if (radio)
        DrawRadioDot(dc, box.left + 5, box.top + 4, SysColor(COLOR_MENUTEXT));
    else
        DrawTick(dc, box.left + 5, box.top + 4, SysColor(COLOR_MENUTEXT));
}

void COwnerDrawMenu::DrawRadioDot(CDC* dc, int x, int y, COLORREF colour)
{
    if (!dc) return;
    CPen pen;
    CBrush brush(colour);
    if (!pen.CreatePen(PS_SOLID, 1, colour)) return;
    CPen* oldPen = dc->SelectObject(&pen);
    CBrush* oldBrush = dc->SelectObject(&brush);
    dc->Ellipse(x, y, x + 6, y + 6);
    // Pen and brush are local objects, so the previous ones are selected back before these are
    // destroyed.
    dc->SelectObject(oldBrush);
    dc->SelectObject(oldPen);
}

void COwnerDrawMenu::DrawTick(CDC* dc, int x, int y, COLORREF colour)
{
    if (!dc) return;
    for (const MenuStroke& stroke : MenuTickStrokes(x, y)) dc->FillSolidRect(stroke.x, stroke.top, 1, 3, colour);
}

BOOL COwnerDrawMenu::IconToBitmap(CDC* dc, CImageList* images, int index, CBitmap* bitmap)
{
    if (!dc || !images || !images->m_hImageList || !bitmap || index < 0) return FALSE;
    HICON icon = images->ExtractIcon(index);
    if (!icon) return FALSE;
    BOOL done = FALSE;
    CDC memory;
    if (memory.CreateCompatibleDC(dc) && bitmap->CreateCompatibleBitmap(dc, m_iconWidth, m_iconHeight)) {
        // GDI allows a bitmap in only one memory context at a time. It is therefore deselected
        // again below, because DrawDisabledBitmap selects the same bitmap into a context of its
        // own.
        HGDIOBJ old = ::SelectObject(memory, *bitmap);
        // The icon's transparent parts leave this colour visible in the bitmap.
        memory.FillSolidRect(0, 0, m_iconWidth, m_iconHeight, SysColor(COLOR_MENU));
        done = ::DrawIconEx(memory, 0, 0, icon, m_iconWidth, m_iconHeight, 0, nullptr, DI_NORMAL);
        ::SelectObject(memory, old);
    }
    ::DestroyIcon(icon);
    return done;
}

// Builds a one-bit mask of the picture's shape and then paints that shape twice, in the highlight
// colour and in the shadow colour one pixel up and left, which gives an engraved look. The source
// pixels serve only to make the mask; their own colours do not reach the screen.
void COwnerDrawMenu::DrawDisabledBitmap(CDC* dc, int x, int y, int width, int height, CBitmap* bitmap, int sourceX,
                                        int sourceY, COLORREF background)
{
    if (!dc || !bitmap || !bitmap->m_hObject || width <= 0 || height <= 0) return;
    CDC source;
    CDC mask;
    CDC work;
    CBitmap maskBitmap;
    CBitmap faceMask;
    CBitmap workBitmap;
    if (!source.CreateCompatibleDC(dc) || !mask.CreateCompatibleDC(dc) || !work.CreateCompatibleDC(dc)) return;
    if (!maskBitmap.CreateBitmap(width, height, 1, 1, nullptr) || !faceMask.CreateBitmap(width, height, 1, 1, nullptr) ||
        !workBitmap.CreateCompatibleBitmap(dc, width, height))
        return;
    HGDIOBJ oldSource = ::SelectObject(source, *bitmap);
    HGDIOBJ oldMask = ::SelectObject(mask, maskBitmap);
    HGDIOBJ oldWork = ::SelectObject(work, workBitmap);

    // The mask: 1 (white) for pixels of the face or the highlight colour, 0 for the shape.
    {
        // Copying from a colour to a one-bit bitmap sets the pixels that equal the source's
        // background colour to 1 and the others to 0. One copy is made for each of the two
        // colours, and SRCPAINT joins them with OR, so a pixel that matches either colour drops
        // out of the shape.
        CDC second;
        second.CreateCompatibleDC(dc);
        HGDIOBJ oldSecond = ::SelectObject(second, faceMask);
        ::SetBkColor(source, SysColor(COLOR_BTNFACE));
        ::BitBlt(mask, 0, 0, width, height, source, sourceX, sourceY, SRCCOPY);
        ::SetBkColor(source, SysColor(COLOR_BTNHIGHLIGHT));
        ::BitBlt(second, 0, 0, width, height, source, sourceX, sourceY, SRCCOPY);
        ::BitBlt(mask, 0, 0, width, height, second, 0, 0, SRCPAINT);
        ::SelectObject(second, oldSecond);
    }

    // Paints the brush through the shape: brush where the mask is 0, the work bitmap elsewhere.
    auto paintShape = [&](int dx, int dy, COLORREF colour) {
        // When the one-bit mask is copied to a colour context, its 0 bits take the text colour and
        // its 1 bits the background colour. They must be pure black and white for the raster
        // operation to act as a mask. The size shrinks by the offset: a 16 wide shape moved by 1
        // copies 15 columns.
        CBrush brush(colour);
        HGDIOBJ oldBrush = ::SelectObject(work, brush);
        ::SetTextColor(work, RGB(0, 0, 0));
        ::SetBkColor(work, RGB(255, 255, 255));
        ::BitBlt(work, dx, dy, width - dx, height - dy, mask, 0, 0, 0x00B8074A);
        ::SelectObject(work, oldBrush);
    };
    // The work bitmap is copied out twice. At x = 4 and width 16 the first copy, moved by one,
    // covers columns 5 to 20 and the second covers 4 to 19, so column 20 keeps the highlight edge
    // from the first.
    work.FillSolidRect(0, 0, width, height, background);
    paintShape(0, 0, SysColor(COLOR_BTNHIGHLIGHT));
    ::BitBlt(dc->m_hDC, x + 1, y + 1, width, height, work, 0, 0, SRCCOPY);
    paintShape(1, 1, SysColor(COLOR_BTNHIGHLIGHT));
    // The shadow shape comes after the highlight one, so it stays whole and the highlight shows
    // only where it sticks out to the right and below.
    paintShape(0, 0, SysColor(COLOR_BTNSHADOW));
    ::BitBlt(dc->m_hDC, x, y, width, height, work, 0, 0, SRCCOPY);

    ::SelectObject(work, oldWork);
    ::SelectObject(mask, oldMask);
    ::SelectObject(source, oldSource);
}
