/*
 * Ties Win32 menu handles to objects and finds the way back from handle to object. The creating
 * and loading calls give their new handle to Attach, which registers it in the permanent map;
 * Detach removes the entry, and DestroyMenu goes through Detach. The item calls forward to Win32
 * on m_hMenu. Two thread-local handles remember the popup shown last and the menu being tracked,
 * from which MeasureTarget picks an object.
 */
#include "platform/CMenu.h"
#include "platform/CWinApp.h"
#include "platform/CWnd.h"
#include "platform/HandleSlot.h"
#include "platform/PermanentHandleMap.h"
#include "platform/TempMaps.h"

namespace {

using Menus = PermanentHandleMap<CMenu, HMENU>;

// Kept as a handle and looked up on use, so an object detached in the meantime is not reached
// through a stale pointer.
thread_local HMENU t_lastPopup = nullptr;
thread_local HMENU t_tracking = nullptr;

} // namespace

CMenu::~CMenu()
{
    DestroyMenu();
}

BOOL CMenu::Attach(HMENU h)
{
    // The tests run from left to right: a null handle, or an object that already holds a menu,
    // does not reach the map. m_hMenu is set only after the map has accepted the entry.
    if (!h || m_hMenu || !Menus::Add(h, this)) return FALSE;
    m_hMenu = h;
    return TRUE;
}

HMENU CMenu::Detach()
{
    // Must come before the handle is given up, since m_hMenu is the key of the map entry.
    if (m_hMenu) Menus::Remove(m_hMenu, this);
    return DetachHandle(m_hMenu);
}

CMenu* CMenu::FromHandlePermanent(HMENU h)
{
    return Menus::Find(h);
}

CMenu* CMenu::FromHandle(HMENU h)
{
    // An attached object wins, so that the caller gets its derived class; other handles get a
    // temporary wrapper, which is not entered in the permanent map.
    if (CMenu* menu = FromHandlePermanent(h)) return menu;
    return TempHandleMap<CMenu, HMENU>::Get(h, [](CMenu& m, HMENU x) { m.m_hMenu = x; });
}

void CMenu::DeleteTempMap()
{
    TempHandleMap<CMenu, HMENU>::Clear();
}

BOOL CMenu::CreateMenu() { return Attach(::CreateMenu()); }
BOOL CMenu::CreatePopupMenu() { return Attach(::CreatePopupMenu()); }
BOOL CMenu::LoadMenu(UINT id) { return LoadMenu(MAKEINTRESOURCEA(id)); }
BOOL CMenu::LoadMenu(LPCSTR name) { return Attach(::LoadMenuA(AfxGetResourceHandle(), name)); }

// Detach runs first, so the map has dropped the handle before Windows frees it and may use its
// value again.
BOOL CMenu::DestroyMenu() { return DestroyHandle(Detach(), ::DestroyMenu); }

BOOL CMenu::AppendMenu(UINT flags, UINT_PTR idOrPopup, LPCSTR item)
{
    return ::AppendMenuA(m_hMenu, flags, idOrPopup, item);
}

BOOL CMenu::InsertMenu(UINT position, UINT flags, UINT_PTR idOrPopup, LPCSTR item)
{
    return ::InsertMenuA(m_hMenu, position, flags, idOrPopup, item);
}

BOOL CMenu::ModifyMenu(UINT position, UINT flags, UINT_PTR idOrPopup, LPCSTR item)
{
    return ::ModifyMenuA(m_hMenu, position, flags, idOrPopup, item);
}

BOOL CMenu::RemoveMenu(UINT position, UINT flags) { return ::RemoveMenu(m_hMenu, position, flags); }
BOOL CMenu::DeleteMenu(UINT position, UINT flags) { return ::DeleteMenu(m_hMenu, position, flags); }
UINT CMenu::EnableMenuItem(UINT item, UINT enable) { return ::EnableMenuItem(m_hMenu, item, enable); }
DWORD CMenu::CheckMenuItem(UINT item, UINT check) { return ::CheckMenuItem(m_hMenu, item, check); }
BOOL CMenu::SetDefaultItem(UINT item, BOOL byPosition) { return ::SetMenuDefaultItem(m_hMenu, item, byPosition); }
int CMenu::GetMenuItemCount() const { return ::GetMenuItemCount(m_hMenu); }
UINT CMenu::GetMenuItemID(int position) const { return ::GetMenuItemID(m_hMenu, position); }
UINT CMenu::GetMenuState(UINT item, UINT flags) const { return ::GetMenuState(m_hMenu, item, flags); }

std::string CMenu::GetMenuString(UINT item, UINT flags) const
{
    // The first call has no buffer and only measures. For "Open" it gives 4, the buffer gets 5
    // bytes for the terminator, and the second call's result of 4 trims the string.
    int length = ::GetMenuStringA(m_hMenu, item, nullptr, 0, flags);
    if (length <= 0) return std::string();
    std::string text(static_cast<size_t>(length) + 1, '\0');
    text.resize(static_cast<size_t>(::GetMenuStringA(m_hMenu, item, text.data(), length + 1, flags)));
    return text;
}

BOOL CMenu::GetMenuItemInfo(UINT item, MENUITEMINFOA* info, BOOL byPosition) const
{
    return ::GetMenuItemInfoA(m_hMenu, item, byPosition, info);
}

BOOL CMenu::SetMenuItemInfo(UINT item, const MENUITEMINFOA* info, BOOL byPosition)
{
    return ::SetMenuItemInfoA(m_hMenu, item, byPosition, info);
}

CMenu* CMenu::GetSubMenu(int position) const { return FromHandle(::GetSubMenu(m_hMenu, position)); }

BOOL CMenu::TrackPopupMenu(UINT flags, int x, int y, CWnd* owner, const RECT* rect)
{
    // Restoring the old value lets calls nest: tracking a second menu from within the first puts
    // the first one back afterwards.
    HMENU saved = t_tracking;
    t_tracking = m_hMenu;
    BOOL r = ::TrackPopupMenu(m_hMenu, flags, x, y, 0, owner ? owner->m_hWnd : nullptr, rect);
    t_tracking = saved;
    return r;
}

void CMenu::DrawItem(DRAWITEMSTRUCT*) {}

void CMenu::MeasureItem(MEASUREITEMSTRUCT*) {}

void CMenu::NotePopupShown(HMENU popup)
{
    t_lastPopup = popup;
}

CMenu* CMenu::MeasureTarget()
{
    // The popup shown last may be a submenu without an object; the tracked menu then answers.
    if (CMenu* menu = FromHandlePermanent(t_lastPopup)) return menu;
    return FromHandlePermanent(t_tracking);
}
