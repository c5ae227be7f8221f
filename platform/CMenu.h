#pragma once
#include <windows.h>
#include <string>

class CWnd;

// A menu handle with an object. Attached menus are in a process-wide map
// HMENU -> CMenu*, so that owner-drawn items reach DrawItem and MeasureItem of
// their menu object: WM_DRAWITEM names the menu; WM_MEASUREITEM does not, and
// goes to the popup that was announced last by WM_INITMENUPOPUP on this thread,
// else to the menu being tracked by TrackPopupMenu.
class CMenu {
public:
    HMENU m_hMenu = nullptr;

    CMenu() = default;
    // Destroys a menu that is still attached.
    virtual ~CMenu();
    CMenu(const CMenu&) = delete;
    CMenu& operator=(const CMenu&) = delete;

    operator HMENU() const { return m_hMenu; }
    HMENU GetSafeHmenu() const { return m_hMenu; }

    BOOL Attach(HMENU h); // fails when h has an object already
    HMENU Detach();
    static CMenu* FromHandle(HMENU h);          // the attached object, else a temporary one
    static CMenu* FromHandlePermanent(HMENU h); // null when none is attached
    static void DeleteTempMap();

    BOOL CreateMenu();
    BOOL CreatePopupMenu();
    BOOL LoadMenu(UINT id);
    BOOL LoadMenu(LPCSTR name);
    BOOL DestroyMenu();

    BOOL AppendMenu(UINT flags, UINT_PTR idOrPopup = 0, LPCSTR item = nullptr);
    BOOL InsertMenu(UINT position, UINT flags, UINT_PTR idOrPopup = 0, LPCSTR item = nullptr);
    BOOL ModifyMenu(UINT position, UINT flags, UINT_PTR idOrPopup = 0, LPCSTR item = nullptr);
    BOOL RemoveMenu(UINT position, UINT flags);
    BOOL DeleteMenu(UINT position, UINT flags);
    UINT EnableMenuItem(UINT item, UINT enable);
    DWORD CheckMenuItem(UINT item, UINT check);
    BOOL SetDefaultItem(UINT item, BOOL byPosition = FALSE);
    int GetMenuItemCount() const;
    UINT GetMenuItemID(int position) const;
    UINT GetMenuState(UINT item, UINT flags) const;
    std::string GetMenuString(UINT item, UINT flags) const;
    BOOL GetMenuItemInfo(UINT item, MENUITEMINFOA* info, BOOL byPosition = FALSE) const;
    BOOL SetMenuItemInfo(UINT item, const MENUITEMINFOA* info, BOOL byPosition = FALSE);
    CMenu* GetSubMenu(int position) const;
    BOOL TrackPopupMenu(UINT flags, int x, int y, CWnd* owner, const RECT* rect = nullptr);

    // Owner-drawn items; the base class draws nothing and leaves the size as it is.
    virtual void DrawItem(DRAWITEMSTRUCT* dis);
    virtual void MeasureItem(MEASUREITEMSTRUCT* mis);

    // Bookkeeping for WM_MEASUREITEM (see above).
    static void NotePopupShown(HMENU popup);
    static CMenu* MeasureTarget();
};
