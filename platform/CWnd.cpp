/*
 * Binds C++ objects to native windows and routes their messages. CreateEx uses a thread-local CBT
 * hook to attach and subclass a new window before its first message, and SubclassWindow does the
 * same for an existing one. StdWndProc then finds the object in the permanent handle map and calls
 * WindowProc, which tries the child's reflected handler, then OnWndMsg, then the previous window
 * procedure. WM_NCDESTROY undoes the binding in FinishNcDestroy. Handles without a permanent
 * object get temporary wrappers from FromHandle, which receive no messages.
 */
#include "platform/CWnd.h"
#include "platform/CDC.h"
#include "platform/CFont.h"
#include "platform/CMenu.h"
#include "platform/CWinApp.h"
#include "platform/CWinThread.h"
#include "platform/HandleSlot.h"
#include "platform/PermanentHandleMap.h"
#include "platform/TempMaps.h"

#include <cstdio>
#include <mutex>
#include <set>

namespace {

using Windows = PermanentHandleMap<CWnd, HWND>;

// Window creation in progress on this thread (see CbtHook).
thread_local CWnd* t_wndInit = nullptr;
thread_local HHOOK t_cbtHook = nullptr;
// Creations nest when a handler such as the one for WM_CREATE creates another window; one hook
// serves all the levels.
thread_local int t_hookDepth = 0;
// The message StdWndProc is dispatching, for Default().
thread_local MSG t_currentMsg{};

WNDPROC CurrentProc(HWND h)
{
    return reinterpret_cast<WNDPROC>(::GetWindowLongPtrA(h, GWLP_WNDPROC));
}

} // namespace

CWnd::~CWnd()
{
    // A temporary wrapper holds a handle but is not in the permanent map, so deleting it leaves
    // the window alone. The derived parts are already destroyed here, so messages sent during the
    // destruction reach only CWnd's own virtual methods.
    if (m_hWnd && FromHandlePermanent(m_hWnd) == this) {
        ::DestroyWindow(m_hWnd);
        // Still set when no WM_NCDESTROY came through StdWndProc, as with a window that was only
        // attached.
        if (m_hWnd) Detach();
    }
}

CWnd* CWnd::FromHandlePermanent(HWND h)
{
    return Windows::Find(h);
}

CWnd* CWnd::FromHandle(HWND h)
{
    if (CWnd* wnd = FromHandlePermanent(h)) return wnd;
    // The wrapper lasts only until the temporary map is cleared, which the default OnIdle causes,
    // so callers must not store it.
    return TempHandleMap<CWnd, HWND>::Get(h, [](CWnd& w, HWND x) { w.m_hWnd = x; });
}

void CWnd::DeleteTempMap()
{
    TempHandleMap<CWnd, HWND>::Clear();
}

BOOL CWnd::Attach(HWND h)
{
    // Add is tried last, so a null handle or an object that already has a window leaves no entry
    // in the map.
    if (!h || m_hWnd || !Windows::Add(h, this)) return FALSE;
    m_hWnd = h;
    return TRUE;
}

HWND CWnd::Detach()
{
    HWND h = m_hWnd;
    if (!h) return nullptr;
    // A subclassed window gets its previous procedure back, so that it never
    // reaches StdWndProc without an object.
    if (m_pfnSuper && CurrentProc(h) == StdWndProc)
        ::SetWindowLongPtrA(h, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
    // If other code subclassed the window after us, its procedure stays in place, since replacing
    // it would cut that code out of the chain.
    m_pfnSuper = nullptr;
    Windows::Remove(h, this);
    return DetachHandle(m_hWnd);
}

// Runs before anything is created. An override may change cs, or return FALSE to make CreateEx
// fail.
BOOL CWnd::PreCreateWindow(CREATESTRUCTA& cs)
{
    // A null class name selects a shared default class. COLOR_WINDOW + 1 is the Win32 way to name
    // a system colour in place of a brush.
    if (!cs.lpszClass)
        cs.lpszClass = RegisterWndClass(CS_DBLCLKS, ::LoadCursorA(nullptr, IDC_ARROW),
                                        reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1));
    return TRUE;
}

BOOL CWnd::Create(LPCSTR className, LPCSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                  LPVOID param)
{
    return CreateEx(0, className, windowName, style | WS_CHILD, rect, parent, id, param);
}

BOOL CWnd::CreateEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, const RECT& rect,
                    CWnd* parent, UINT id, LPVOID param)
{
    // Turns the edges into a position and size: {10, 20, 110, 70} becomes x 10, y 20, 100 wide and
    // 50 high. The id travels in the menu argument, which Windows reads as the control id when the
    // style has WS_CHILD and as a menu handle otherwise.
    return CreateEx(exStyle, className, windowName, style, rect.left, rect.top, rect.right - rect.left,
                    rect.bottom - rect.top, parent ? parent->m_hWnd : nullptr,
                    reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), param);
}

BOOL CWnd::CreateEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                    int height, HWND parent, HMENU idOrMenu, LPVOID param)
{
    // One object serves one window at a time; a second creation would lose the first handle.
    if (m_hWnd) return FALSE;
    CREATESTRUCTA cs{};
    cs.dwExStyle = exStyle;
    cs.lpszClass = className;
    cs.lpszName = windowName;
    cs.style = style;
    cs.x = x;
    cs.y = y;
    cs.cx = width;
    cs.cy = height;
    cs.hwndParent = parent;
    cs.hMenu = idOrMenu;
    cs.hInstance = AfxGetInstanceHandle();
    cs.lpCreateParams = param;
    if (!PreCreateWindow(cs)) return FALSE;

    // Keeps FinishNcDestroy from calling PostNcDestroy if creation fails after the attach, for
    // example when WM_CREATE returns -1. An override that deletes the object there would free it
    // while this method is still using it.
    m_creating = true;
    // Set only after PreCreateWindow, so that a window created by an override there is not
    // mistaken for this one.
    HookWindowCreate(this);
    HWND h = ::CreateWindowExA(cs.dwExStyle, cs.lpszClass, cs.lpszName, cs.style, cs.x, cs.y, cs.cx, cs.cy,
                               cs.hwndParent, cs.hMenu, cs.hInstance, cs.lpCreateParams);
    UnhookWindowCreate();
    m_creating = false;
    if (!h) {
        // The hook had attached the window but no WM_NCDESTROY detached it, so the object is
        // released here and can be used for another attempt.
        if (m_hWnd) Detach();
        return FALSE;
    }
    if (!m_hWnd) return SubclassWindow(h); // the hook did not see it
    return m_hWnd == h;
}

BOOL CWnd::DestroyWindow()
{
    if (!m_hWnd) return FALSE;
    HWND h = m_hWnd;
    BOOL done = ::DestroyWindow(h);
    // A window that is only attached never shows us its WM_NCDESTROY.
    if (done && m_hWnd == h && !::IsWindow(h)) Detach();
    return done;
}

// The class name is built from the arguments, so equal arguments share one class; CS_DBLCLKS,
// which is 8, gives a name starting "HzqWnd:8:". The returned pointer stays valid because names
// are never erased from the static set, and inserting into a std::set does not move its elements.
LPCSTR CWnd::RegisterWndClass(UINT classStyle, HCURSOR cursor, HBRUSH background, HICON icon)
{
    // The set is shared by all threads, so the lookup and the registration happen under one lock.
    static std::mutex lock;
    static std::set<std::string> names;
    char name[96];
    std::snprintf(name, sizeof name, "HzqWnd:%x:%p:%p:%p", classStyle, static_cast<void*>(cursor),
                  static_cast<void*>(background), static_cast<void*>(icon));
    std::lock_guard<std::mutex> guard(lock);
    auto it = names.find(name);
    if (it != names.end()) return it->c_str();
    HINSTANCE instance = AfxGetInstanceHandle();
    WNDCLASSA wc{};
    if (!::GetClassInfoA(instance, name, &wc)) {
        wc.style = classStyle;
        // The class itself knows nothing of CWnd. Subclassing puts StdWndProc in front, and
        // DefWindowProcA is then kept as m_pfnSuper.
        wc.lpfnWndProc = ::DefWindowProcA;
        wc.hInstance = instance;
        wc.hIcon = icon;
        wc.hCursor = cursor;
        wc.hbrBackground = background;
        wc.lpszClassName = name;
        // The name is not stored on failure, so a later call tries the registration again.
        if (!::RegisterClassA(&wc)) return nullptr;
    }
    return names.insert(name).first->c_str();
}

void CWnd::InitCommonControlsOnce()
{
    static std::once_flag once;
    std::call_once(once, [] {
        INITCOMMONCONTROLSEX icc{sizeof(INITCOMMONCONTROLSEX), ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES};
        ::InitCommonControlsEx(&icc);
    });
}

BOOL CWnd::SubclassWindow(HWND h)
{
    if (!Attach(h)) return FALSE;
    // m_hWnd is already valid here but the old procedure is still installed, so messages sent to
    // the window from an override do not reach WindowProc.
    PreSubclassWindow();
    WNDPROC old = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrA(h, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(StdWndProc)));
    // If StdWndProc was already installed, m_pfnSuper is left alone; chaining StdWndProc to itself
    // would recurse without end.
    if (old != StdWndProc) m_pfnSuper = old;
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent)
{
    if (!parent || !parent->m_hWnd) return FALSE;
    HWND h = ::GetDlgItem(parent->m_hWnd, static_cast<int>(id));
    return h ? SubclassWindow(h) : FALSE;
}

HWND CWnd::UnsubclassWindow()
{
    return Detach();
}

void CWnd::PreSubclassWindow() {}

void CWnd::PostNcDestroy() {}

void CWnd::HookWindowCreate(CWnd* wnd)
{
    // Only the outermost creation installs the hook. A window that creates a child in WM_CREATE
    // takes the depth from 1 to 2, back to 1 and then to 0, where the hook is removed.
    if (t_hookDepth++ == 0) t_cbtHook = ::SetWindowsHookExA(WH_CBT, CbtHook, nullptr, ::GetCurrentThreadId());
    t_wndInit = wnd;
}

void CWnd::UnhookWindowCreate()
{
    // Clearing this does not disturb an outer creation whose window the hook has already taken, as
    // it has by the time its WM_CREATE runs.
    t_wndInit = nullptr;
    if (--t_hookDepth == 0 && t_cbtHook) {
        ::UnhookWindowsHookEx(t_cbtHook);
        t_cbtHook = nullptr;
    }
}

// The first window created after HookWindowCreate is the one being created:
// it is attached and subclassed before it receives any message.
LRESULT CALLBACK CWnd::CbtHook(int code, WPARAM wp, LPARAM lp)
{
    if (code == HCBT_CREATEWND && t_wndInit) {
        HWND h = reinterpret_cast<HWND>(wp);
        // A longer class name is cut to seven characters, which is still enough to tell it from
        // "IME".
        char cls[8] = "";
        bool imeWindow = ::GetClassNameA(h, cls, sizeof cls) > 0 && ::lstrcmpiA(cls, "IME") == 0;
        // The system may create an IME window ahead of the requested one. It is passed over, and
        // t_wndInit goes on waiting.
        if (!imeWindow) {
            CWnd* wnd = t_wndInit;
            // Cleared before any other call, so that a window created from PreSubclassWindow or
            // from a later message is not attached to this object.
            t_wndInit = nullptr;
            if (wnd->Attach(h)) {
                wnd->PreSubclassWindow();
                WNDPROC old = reinterpret_cast<WNDPROC>(
                    ::SetWindowLongPtrA(h, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(StdWndProc)));
                if (old != StdWndProc) wnd->m_pfnSuper = old;
            }
        }
    }
    // The next hook's result is returned as it is, because a nonzero value for HCBT_CREATEWND
    // would cancel the creation.
    return ::CallNextHookEx(t_cbtHook, code, wp, lp);
}

LRESULT CALLBACK CWnd::StdWndProc(HWND h, UINT msg, WPARAM wp, LPARAM lp)
{
    CWnd* wnd = FromHandlePermanent(h);
    if (!wnd) return ::DefWindowProcA(h, msg, wp, lp);
    // Handlers often send messages that re-enter this procedure on the same thread, so the outer
    // message is kept here and put back afterwards.
    MSG saved = t_currentMsg;
    // The time and the point stay zero; Default() uses only the window, the message and its two
    // parameters.
    t_currentMsg = MSG{h, msg, wp, lp, 0, {}};
    LRESULT r = wnd->WindowProc(msg, wp, lp);
    // The map is asked again because a handler may have detached or deleted the object during
    // WindowProc. Only the pointer value is compared, so a deleted object is not touched.
    if (msg == WM_NCDESTROY && FromHandlePermanent(h) == wnd) wnd->FinishNcDestroy();
    t_currentMsg = saved;
    return r;
}

void CWnd::FinishNcDestroy()
{
    // The thread's main window going away ends the thread's message loop.
    CWinThread* thread = AfxGetThread();
    if (thread && thread->m_pMainWnd == this) {
        thread->m_pMainWnd = nullptr;
        ::PostQuitMessage(0);
    }
    // Detaching comes first so that PostNcDestroy sees an object without a window. PostNcDestroy
    // must stay last, because an override may delete the object.
    Detach();
    if (!m_creating) PostNcDestroy();
}

LRESULT CWnd::WindowProc(UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_INITMENUPOPUP) CMenu::NotePopupShown(reinterpret_cast<HMENU>(wp));
    LRESULT result = 0;
    // A control's own object gets its notifications before the parent does. If it declines, the
    // parent's OnWndMsg is asked, and after that the previous procedure.
    if (ReflectToChild(msg, wp, lp, &result)) return result;
    result = 0;
    if (OnWndMsg(msg, wp, lp, &result)) return result;
    return DefWindowProc(msg, wp, lp);
}

BOOL CWnd::ReflectToChild(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result)
{
    HWND child = nullptr;
    switch (msg) {
    case WM_COMMAND: // lParam is 0 for menus and accelerators
        child = reinterpret_cast<HWND>(lp);
        break;
    case WM_NOTIFY:
        // Every WM_NOTIFY structure begins with an NMHDR, so the sender can be read without
        // knowing the notification code.
        if (lp) child = reinterpret_cast<NMHDR*>(lp)->hwndFrom;
        break;
    case WM_DRAWITEM: {
        auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(lp);
        if (!dis) return FALSE;
        if (dis->CtlType == ODT_MENU) {
            // For menus hwndItem carries the menu handle, not a window.
            CMenu* menu = CMenu::FromHandlePermanent(reinterpret_cast<HMENU>(dis->hwndItem));
            if (!menu) return FALSE;
            menu->DrawItem(dis);
            *result = TRUE;
            return TRUE;
        }
        child = dis->hwndItem;
        break;
    }
    case WM_MEASUREITEM: {
        auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(lp);
        if (!mis) return FALSE;
        if (mis->CtlType == ODT_MENU) {
            // MEASUREITEMSTRUCT has no menu handle, so CMenu has to supply the menu being
            // measured.
            CMenu* menu = CMenu::MeasureTarget();
            if (!menu) return FALSE;
            menu->MeasureItem(mis);
            *result = TRUE;
            return TRUE;
        }
        // The structure names the control only by its id, so the window is looked up among this
        // window's children.
        child = ::GetDlgItem(m_hWnd, static_cast<int>(mis->CtlID));
        break;
    }
    default:
        // In the colour messages lParam is the window about to be painted.
        if (IsCtlColorMessage(msg)) child = reinterpret_cast<HWND>(lp);
        break;
    }
    // WM_CTLCOLORDLG names the dialog itself, and without the second test it would be reflected
    // back to its own window. Messages that are not reflected leave child null and also stop here.
    if (!child || child == m_hWnd) return FALSE;
    // Temporary wrappers are of no use here, since only a permanent object can have handlers of
    // its own.
    CWnd* wnd = FromHandlePermanent(child);
    if (!wnd) return FALSE;
    LRESULT r = 0;
    // The added base lets a child tell a reflected WM_COMMAND from one sent by its own controls.
    // OnWndMsg is called directly, not through StdWndProc, so the current message is still the
    // parent's and Default() returns 0 in the child's handler.
    if (!wnd->OnWndMsg(WM_REFLECT_BASE + msg, wp, lp, &r)) return FALSE;
    *result = r;
    return TRUE;
}

// Returning FALSE means not handled and leads to DefWindowProc; the value in result counts only
// with TRUE.
BOOL CWnd::OnWndMsg(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result)
{
    switch (msg) {
    case WM_COMMAND:
        if (!OnCommand(wp, lp)) return FALSE;
        *result = 0;
        return TRUE;
    case WM_NOTIFY: {
        LRESULT r = 0;
        if (!OnNotify(wp, lp, &r)) return FALSE;
        *result = r;
        return TRUE;
    }
    default:
        return FALSE;
    }
}

LRESULT CWnd::DefWindowProc(UINT msg, WPARAM wp, LPARAM lp)
{
    // CallWindowProcA is required: for a window of the other character set, the stored value may
    // be a special handle and not a callable address.
    if (m_pfnSuper) return ::CallWindowProcA(m_pfnSuper, m_hWnd, msg, wp, lp);
    return ::DefWindowProcA(m_hWnd, msg, wp, lp);
}

LRESULT CWnd::Default()
{
    // Only meaningful for the window whose message is being dispatched (not
    // inside a reflected handler, where the message belongs to the parent).
    if (!m_hWnd || t_currentMsg.hwnd != m_hWnd) return 0;
    // Passes on the parameters as they arrived, whatever the handler has done to its own copies.
    return DefWindowProc(t_currentMsg.message, t_currentMsg.wParam, t_currentMsg.lParam);
}

const MSG* CWnd::GetCurrentMessage()
{
    // Points to the thread's single slot, which changes while a nested message is dispatched; copy
    // the contents to keep them.
    return &t_currentMsg;
}

BOOL CWnd::OnCommand(WPARAM, LPARAM) { return FALSE; }

BOOL CWnd::OnNotify(WPARAM, LPARAM, LRESULT*) { return FALSE; }

BOOL CWnd::PreTranslateMessage(MSG*) { return FALSE; }

BOOL CWnd::WalkPreTranslateTree(MSG* msg)
{
    // Starts at the window the message is for and climbs through its parents. Windows without a
    // permanent object are stepped over, and the first TRUE consumes the message.
    for (HWND h = msg->hwnd; h;) {
        CWnd* wnd = FromHandlePermanent(h);
        if (wnd && wnd->PreTranslateMessage(msg)) return TRUE;
        // GetParent returns the owner of a popup, so without this test the walk would go on from a
        // dialog into the window that owns it.
        if (!(::GetWindowLongA(h, GWL_STYLE) & WS_CHILD)) break; // top-level: the chain ends here
        h = ::GetParent(h);
    }
    return FALSE;
}

// ---- Thin members: each is the Win32 call of the same name on m_hWnd ----

LRESULT CWnd::SendMessage(UINT msg, WPARAM wp, LPARAM lp) const { return ::SendMessageA(m_hWnd, msg, wp, lp); }
BOOL CWnd::PostMessage(UINT msg, WPARAM wp, LPARAM lp) const { return ::PostMessageA(m_hWnd, msg, wp, lp); }

LRESULT CWnd::SendDlgItemMessage(int id, UINT msg, WPARAM wp, LPARAM lp) const
{
    return ::SendDlgItemMessageA(m_hWnd, id, msg, wp, lp);
}

CWnd* CWnd::GetParent() const { return FromHandle(::GetParent(m_hWnd)); }
CWnd* CWnd::SetParent(CWnd* parent) { return FromHandle(::SetParent(m_hWnd, parent ? parent->m_hWnd : nullptr)); }

CWnd* CWnd::GetOwner() const
{
    HWND owner = ::GetWindow(m_hWnd, GW_OWNER);
    // A child window has no owner, so its parent is returned instead.
    return FromHandle(owner ? owner : ::GetParent(m_hWnd));
}

// GA_ROOTOWNER follows owners as well as parents, so for an owned dialog the result is its owner's
// top-level window and not the dialog.
CWnd* CWnd::GetTopLevelParent() const { return FromHandle(::GetAncestor(m_hWnd, GA_ROOTOWNER)); }
CWnd* CWnd::GetDlgItem(int id) const { return FromHandle(::GetDlgItem(m_hWnd, id)); }
int CWnd::GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }

int CWnd::SetDlgCtrlID(int id)
{
    // The return value is the previous id.
    return static_cast<int>(::SetWindowLongPtrA(m_hWnd, GWLP_ID, id));
}

CWnd* CWnd::GetWindow(UINT cmd) const { return FromHandle(::GetWindow(m_hWnd, cmd)); }

CWnd* CWnd::GetNextDlgTabItem(CWnd* control, BOOL previous) const
{
    return FromHandle(::GetNextDlgTabItem(m_hWnd, control ? control->m_hWnd : nullptr, previous));
}

CWnd* CWnd::ChildWindowFromPoint(POINT p) const { return FromHandle(::ChildWindowFromPoint(m_hWnd, p)); }
BOOL CWnd::IsChild(const CWnd* wnd) const { return wnd ? ::IsChild(m_hWnd, wnd->m_hWnd) : FALSE; }
CWnd* CWnd::WindowFromPoint(POINT p) { return FromHandle(::WindowFromPoint(p)); }
CWnd* CWnd::GetDesktopWindow() { return FromHandle(::GetDesktopWindow()); }
CWnd* CWnd::GetActiveWindow() { return FromHandle(::GetActiveWindow()); }
CWnd* CWnd::GetForegroundWindow() { return FromHandle(::GetForegroundWindow()); }
CWnd* CWnd::GetFocus() { return FromHandle(::GetFocus()); }
CWnd* CWnd::GetCapture() { return FromHandle(::GetCapture()); }

DWORD CWnd::GetStyle() const { return static_cast<DWORD>(::GetWindowLongA(m_hWnd, GWL_STYLE)); }
DWORD CWnd::GetExStyle() const { return static_cast<DWORD>(::GetWindowLongA(m_hWnd, GWL_EXSTYLE)); }

static BOOL ModifyWindowLong(HWND h, int index, DWORD remove, DWORD add, UINT swpFlags)
{
    DWORD old = static_cast<DWORD>(::GetWindowLongA(h, index));
    // Bits are removed before they are added, so a bit in both masks ends up set. With old 0x5,
    // remove 0x1 and add 0x2 the result is 0x6.
    DWORD now = (old & ~remove) | add;
    // FALSE therefore means that nothing had to change, and the window is not touched.
    if (now == old) return FALSE;
    ::SetWindowLongA(h, index, static_cast<LONG>(now));
    // Windows caches frame data, so a change to the border or caption needs SWP_FRAMECHANGED here
    // to show. With flags 0 no SetWindowPos call is made.
    if (swpFlags)
        ::SetWindowPos(h, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | swpFlags);
    return TRUE;
}

BOOL CWnd::ModifyStyle(DWORD remove, DWORD add, UINT swpFlags)
{
    return ModifyWindowLong(m_hWnd, GWL_STYLE, remove, add, swpFlags);
}

BOOL CWnd::ModifyStyleEx(DWORD remove, DWORD add, UINT swpFlags)
{
    return ModifyWindowLong(m_hWnd, GWL_EXSTYLE, remove, add, swpFlags);
}

void CWnd::SetWindowText(LPCSTR text) { ::SetWindowTextA(m_hWnd, text); }
int CWnd::GetWindowText(LPSTR buffer, int size) const { return ::GetWindowTextA(m_hWnd, buffer, size); }
int CWnd::GetWindowTextLength() const { return ::GetWindowTextLengthA(m_hWnd); }

std::string CWnd::GetWindowText() const
{
    // The extra character is room for the terminator. For "abc" the buffer is 4 long, 3 characters
    // are copied and the string is cut to 3. The final size comes from the copy because the
    // reported length may be larger than the text.
    std::string text(static_cast<size_t>(GetWindowTextLength()) + 1, '\0');
    text.resize(static_cast<size_t>(::GetWindowTextA(m_hWnd, text.data(), static_cast<int>(text.size()))));
    return text;
}

void CWnd::SetFont(CFont* font, BOOL redraw)
{
    ::SendMessageA(m_hWnd, WM_SETFONT, reinterpret_cast<WPARAM>(font ? font->m_hObject : nullptr), redraw);
}

CFont* CWnd::GetFont() const
{
    return CFont::FromHandle(reinterpret_cast<HFONT>(::SendMessageA(m_hWnd, WM_GETFONT, 0, 0)));
}

HICON CWnd::SetIcon(HICON icon, BOOL big)
{
    return reinterpret_cast<HICON>(
        ::SendMessageA(m_hWnd, WM_SETICON, big ? ICON_BIG : ICON_SMALL, reinterpret_cast<LPARAM>(icon)));
}

void CWnd::SetDlgItemText(int id, LPCSTR text) { ::SetDlgItemTextA(m_hWnd, id, text); }

std::string CWnd::GetDlgItemText(int id) const
{
    HWND item = ::GetDlgItem(m_hWnd, id);
    if (!item) return std::string();
    std::string text(static_cast<size_t>(::GetWindowTextLengthA(item)) + 1, '\0');
    text.resize(static_cast<size_t>(::GetWindowTextA(item, text.data(), static_cast<int>(text.size()))));
    return text;
}

void CWnd::SetDlgItemInt(int id, UINT value, BOOL isSigned) { ::SetDlgItemInt(m_hWnd, id, value, isSigned); }

UINT CWnd::GetDlgItemInt(int id, BOOL* translated, BOOL isSigned) const
{
    return ::GetDlgItemInt(m_hWnd, id, translated, isSigned);
}

void CWnd::CheckDlgButton(int id, UINT check) { ::CheckDlgButton(m_hWnd, id, check); }
UINT CWnd::IsDlgButtonChecked(int id) const { return ::IsDlgButtonChecked(m_hWnd, id); }

BOOL CWnd::ShowWindow(int cmd) { return ::ShowWindow(m_hWnd, cmd); }
BOOL CWnd::IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
BOOL CWnd::EnableWindow(BOOL enable) { return ::EnableWindow(m_hWnd, enable); }
BOOL CWnd::IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }
BOOL CWnd::IsIconic() const { return ::IsIconic(m_hWnd); }
BOOL CWnd::IsZoomed() const { return ::IsZoomed(m_hWnd); }
CWnd* CWnd::SetFocus() { return FromHandle(::SetFocus(m_hWnd)); }
CWnd* CWnd::SetCapture() { return FromHandle(::SetCapture(m_hWnd)); }
BOOL CWnd::SetForegroundWindow() { return ::SetForegroundWindow(m_hWnd); }
CWnd* CWnd::SetActiveWindow() { return FromHandle(::SetActiveWindow(m_hWnd)); }
void CWnd::BringWindowToTop() { ::BringWindowToTop(m_hWnd); }

void CWnd::MoveWindow(int x, int y, int width, int height, BOOL repaint)
{
    ::MoveWindow(m_hWnd, x, y, width, height, repaint);
}

void CWnd::MoveWindow(const RECT* rect, BOOL repaint)
{
    MoveWindow(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, repaint);
}

BOOL CWnd::SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags)
{
    // A null handle is HWND_TOP, so without insertAfter the window goes to the top of the Z order
    // unless flags has SWP_NOZORDER.
    return ::SetWindowPos(m_hWnd, insertAfter ? insertAfter->m_hWnd : nullptr, x, y, cx, cy, flags);
}

// A child is centred in its parent's client area; any other window on its
// owner (or the given window) when that is visible, else on the work area,
// and kept inside the work area.
void CWnd::CenterWindow(CWnd* alternateOwner)
{
    CRect self;
    GetWindowRect(&self);
    CRect area;
    // Children are positioned in the parent's client coordinates, other windows in screen
    // coordinates, so the two cases are computed apart.
    if (GetStyle() & WS_CHILD) {
        HWND parent = ::GetParent(m_hWnd);
        ::GetClientRect(parent, &area);
        ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&self), 2);
        // In a client area of 400 by 300 the centre is (200, 150), so a 100 by 50 child goes to
        // (150, 125).
        CPoint c = area.CenterPoint();
        ::SetWindowPos(m_hWnd, nullptr, c.x - self.Width() / 2, c.y - self.Height() / 2, 0, 0,
                       SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        return;
    }
    CRect work;
    ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    HWND owner = alternateOwner ? alternateOwner->m_hWnd : ::GetWindow(m_hWnd, GW_OWNER);
    // A minimised or hidden owner has no useful place on the screen, so the work area stands in
    // for it.
    if (owner && ::IsWindowVisible(owner) && !::IsIconic(owner)) ::GetWindowRect(owner, &area);
    else area = work;
    CPoint c = area.CenterPoint();
    int x = c.x - self.Width() / 2;
    int y = c.y - self.Height() / 2;
    // Right and bottom are corrected before left and top, so a window too large for the area keeps
    // its top left corner visible. With a work area from 0 to 800 and a width of 1000, x goes from
    // -100 to -200 and then to 0.
    if (x + self.Width() > work.right) x = work.right - self.Width();
    if (y + self.Height() > work.bottom) y = work.bottom - self.Height();
    if (x < work.left) x = work.left;
    if (y < work.top) y = work.top;
    ::SetWindowPos(m_hWnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CWnd::GetWindowRect(RECT* rect) const { ::GetWindowRect(m_hWnd, rect); }
void CWnd::GetClientRect(RECT* rect) const { ::GetClientRect(m_hWnd, rect); }
void CWnd::ClientToScreen(POINT* p) const { ::ClientToScreen(m_hWnd, p); }
void CWnd::ScreenToClient(POINT* p) const { ::ScreenToClient(m_hWnd, p); }

// A RECT has the layout of two POINTs, so both corners are mapped in one call.
void CWnd::ClientToScreen(RECT* rect) const
{
    ::MapWindowPoints(m_hWnd, nullptr, reinterpret_cast<POINT*>(rect), 2);
}

void CWnd::ScreenToClient(RECT* rect) const
{
    ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(rect), 2);
}

void CWnd::MapWindowPoints(CWnd* to, RECT* rect) const
{
    ::MapWindowPoints(m_hWnd, to ? to->m_hWnd : nullptr, reinterpret_cast<POINT*>(rect), 2);
}

void CWnd::MapWindowPoints(CWnd* to, POINT* points, UINT count) const
{
    ::MapWindowPoints(m_hWnd, to ? to->m_hWnd : nullptr, points, count);
}

// Once this succeeds the system owns the region, and the caller must neither use nor delete it.
int CWnd::SetWindowRgn(HRGN region, BOOL redraw) { return ::SetWindowRgn(m_hWnd, region, redraw); }

void CWnd::Invalidate(BOOL erase) { ::InvalidateRect(m_hWnd, nullptr, erase); }
void CWnd::InvalidateRect(const RECT* rect, BOOL erase) { ::InvalidateRect(m_hWnd, rect, erase); }
void CWnd::InvalidateRgn(HRGN region, BOOL erase) { ::InvalidateRgn(m_hWnd, region, erase); }
void CWnd::ValidateRect(const RECT* rect) { ::ValidateRect(m_hWnd, rect); }
void CWnd::UpdateWindow() { ::UpdateWindow(m_hWnd); }

BOOL CWnd::RedrawWindow(const RECT* rect, HRGN region, UINT flags)
{
    return ::RedrawWindow(m_hWnd, rect, region, flags);
}

// Turning redraw on again does not repaint what changed in the meantime; the caller has to
// invalidate the window.
void CWnd::SetRedraw(BOOL redraw) { ::SendMessageA(m_hWnd, WM_SETREDRAW, redraw, 0); }
// The DC has to be given back through ReleaseDC on the same object, which passes the same m_hWnd.
CDC* CWnd::GetDC() { return CDC::FromHandle(::GetDC(m_hWnd)); }
CDC* CWnd::GetWindowDC() { return CDC::FromHandle(::GetWindowDC(m_hWnd)); }
int CWnd::ReleaseDC(CDC* dc) { return dc ? ::ReleaseDC(m_hWnd, dc->m_hDC) : 0; }

// With a proc, DispatchMessage calls it directly and WM_TIMER does not reach WindowProc.
UINT_PTR CWnd::SetTimer(UINT_PTR id, UINT elapse, TIMERPROC proc) { return ::SetTimer(m_hWnd, id, elapse, proc); }
BOOL CWnd::KillTimer(UINT_PTR id) { return ::KillTimer(m_hWnd, id); }
CMenu* CWnd::GetSystemMenu(BOOL revert) const { return CMenu::FromHandle(::GetSystemMenu(m_hWnd, revert)); }

int CWnd::MessageBox(LPCSTR text, LPCSTR caption, UINT type)
{
    // The box runs its own message loop, so until it closes this thread's messages bypass
    // PumpMessage and PreTranslateMessage.
    return ::MessageBoxA(m_hWnd, text, caption, type);
}
