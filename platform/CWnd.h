#pragma once
#include <windows.h>
#include <commctrl.h>
#include <string>
#include "platform/CRect.h"

class CDC;
class CFont;
class CMenu;

// Messages that a parent reflects to the child control they concern arrive in
// the child's OnWndMsg as WM_REFLECT_BASE + the original message, with the
// original wParam and lParam: WM_COMMAND (from a control), WM_NOTIFY,
// WM_CTLCOLORMSGBOX .. WM_CTLCOLORSTATIC, WM_DRAWITEM and WM_MEASUREITEM.
// The child answers by returning TRUE (its *result is the answer, e.g. the
// brush of a WM_CTLCOLOR*); returning FALSE lets the parent handle the
// original message as well, as if nothing had been reflected. Owner-drawn
// menu items go the same way to their CMenu's DrawItem and MeasureItem.
constexpr UINT WM_REFLECT_BASE = 0xBC00;

inline bool IsCtlColorMessage(UINT msg)
{
    return msg >= WM_CTLCOLORMSGBOX && msg <= WM_CTLCOLORSTATIC;
}

// A window object. Message dispatch has one path for every class:
//
//   StdWndProc -> WindowProc -> (reflection to the child control, if any)
//              -> OnWndMsg (virtual; TRUE = handled, *result set)
//              -> DefWindowProc (the window procedure that was there before
//                 the window was subclassed, or ::DefWindowProcA)
//
// A class handles messages by overriding OnWndMsg with a switch over the
// messages it wants, and calls its base class's OnWndMsg for the rest.
// Inside a handler, Default() runs the previous window procedure on the
// message being handled. CWnd's own OnWndMsg routes WM_COMMAND to OnCommand
// and WM_NOTIFY to OnNotify.
//
// Handle map: every window with a permanent object is in a process-wide map
// HWND -> CWnd*. Creation and subclassing enter it, WM_NCDESTROY takes the
// window out of it (after its last message) and then calls PostNcDestroy.
class CWnd {
public:
    HWND m_hWnd = nullptr;

    CWnd() = default;
    // Destroys a window that is still attached.
    virtual ~CWnd();
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    operator HWND() const { return m_hWnd; }
    HWND GetSafeHwnd() const { return m_hWnd; }

    // Handle map
    static CWnd* FromHandle(HWND h);          // the permanent object, else a temporary one
    static CWnd* FromHandlePermanent(HWND h); // null when h has no permanent object
    static void DeleteTempMap();
    BOOL Attach(HWND h); // enters the map without subclassing; fails if h has an object
    HWND Detach();

    // Creation. A window made by Create/CreateEx is subclassed from its very
    // first message on, and PreSubclassWindow runs before that message. When
    // creation fails the object keeps no window and PostNcDestroy is not called.
    // Create always makes a child window (WS_CHILD is added); CreateEx makes any.
    virtual BOOL PreCreateWindow(CREATESTRUCTA& cs);
    virtual BOOL Create(LPCSTR className, LPCSTR windowName, DWORD style, const RECT& rect, CWnd* parent,
                        UINT id, LPVOID param = nullptr);
    BOOL CreateEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                  int height, HWND parent, HMENU idOrMenu, LPVOID param = nullptr);
    BOOL CreateEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, const RECT& rect,
                  CWnd* parent, UINT id, LPVOID param = nullptr);
    virtual BOOL DestroyWindow();
    // A window class with DefWindowProcA, registered once per set of values.
    static LPCSTR RegisterWndClass(UINT classStyle, HCURSOR cursor = nullptr, HBRUSH background = nullptr,
                                   HICON icon = nullptr);
    // Registers the common control classes (list view, header, tooltip ...) once per process.
    static void InitCommonControlsOnce();

    // Subclassing an existing window: Attach, PreSubclassWindow, then our window procedure.
    BOOL SubclassWindow(HWND h);
    BOOL SubclassDlgItem(UINT id, CWnd* parent);
    HWND UnsubclassWindow();
    virtual void PreSubclassWindow();
    // Called after WM_NCDESTROY, once the object has left the map; may delete this.
    virtual void PostNcDestroy();

    // Dispatch
    virtual LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp);
    virtual BOOL OnWndMsg(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result);
    virtual LRESULT DefWindowProc(UINT msg, WPARAM wp, LPARAM lp);
    LRESULT Default();
    static const MSG* GetCurrentMessage();
    virtual BOOL OnCommand(WPARAM wp, LPARAM lp);
    virtual BOOL OnNotify(WPARAM wp, LPARAM lp, LRESULT* result);
    // Reflects a message to the child control or menu it concerns (see WM_REFLECT_BASE).
    BOOL ReflectToChild(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result);

    // Pre-translation: TRUE eats the message before it is translated and dispatched.
    virtual BOOL PreTranslateMessage(MSG* msg);
    // Offers msg to the objects of its window and of each parent up to and
    // including the first top-level window, in that order; TRUE when one ate it.
    static BOOL WalkPreTranslateTree(MSG* msg);

    // Messages
    LRESULT SendMessage(UINT msg, WPARAM wp = 0, LPARAM lp = 0) const;
    BOOL PostMessage(UINT msg, WPARAM wp = 0, LPARAM lp = 0) const;
    LRESULT SendDlgItemMessage(int id, UINT msg, WPARAM wp = 0, LPARAM lp = 0) const;

    // Relatives
    CWnd* GetParent() const;
    CWnd* SetParent(CWnd* parent);
    CWnd* GetOwner() const;
    CWnd* GetTopLevelParent() const;
    CWnd* GetDlgItem(int id) const;
    int GetDlgCtrlID() const;
    int SetDlgCtrlID(int id);
    CWnd* GetWindow(UINT cmd) const;
    CWnd* GetNextDlgTabItem(CWnd* control, BOOL previous = FALSE) const;
    CWnd* ChildWindowFromPoint(POINT p) const;
    BOOL IsChild(const CWnd* wnd) const;
    static CWnd* WindowFromPoint(POINT p);
    static CWnd* GetDesktopWindow();
    static CWnd* GetActiveWindow();
    static CWnd* GetForegroundWindow();
    static CWnd* GetFocus();
    static CWnd* GetCapture();

    // Styles, text, font
    DWORD GetStyle() const;
    DWORD GetExStyle() const;
    // swpFlags non-zero: also SetWindowPos with them (e.g. SWP_FRAMECHANGED).
    BOOL ModifyStyle(DWORD remove, DWORD add, UINT swpFlags = 0);
    BOOL ModifyStyleEx(DWORD remove, DWORD add, UINT swpFlags = 0);
    void SetWindowText(LPCSTR text);
    int GetWindowText(LPSTR buffer, int size) const;
    std::string GetWindowText() const;
    int GetWindowTextLength() const;
    void SetFont(CFont* font, BOOL redraw = TRUE);
    CFont* GetFont() const;
    HICON SetIcon(HICON icon, BOOL big);
    void SetDlgItemText(int id, LPCSTR text);
    std::string GetDlgItemText(int id) const;
    void SetDlgItemInt(int id, UINT value, BOOL isSigned = TRUE);
    UINT GetDlgItemInt(int id, BOOL* translated = nullptr, BOOL isSigned = TRUE) const;
    void CheckDlgButton(int id, UINT check);
    UINT IsDlgButtonChecked(int id) const;

    // State and position
    BOOL ShowWindow(int cmd);
    BOOL IsWindowVisible() const;
    BOOL EnableWindow(BOOL enable = TRUE);
    BOOL IsWindowEnabled() const;
    BOOL IsIconic() const;
    BOOL IsZoomed() const;
    CWnd* SetFocus();
    CWnd* SetCapture();
    BOOL SetForegroundWindow();
    CWnd* SetActiveWindow();
    void BringWindowToTop();
    void MoveWindow(int x, int y, int width, int height, BOOL repaint = TRUE);
    void MoveWindow(const RECT* rect, BOOL repaint = TRUE);
    BOOL SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags);
    void CenterWindow(CWnd* alternateOwner = nullptr);
    void GetWindowRect(RECT* rect) const;
    void GetClientRect(RECT* rect) const;
    void ClientToScreen(POINT* p) const;
    void ClientToScreen(RECT* rect) const;
    void ScreenToClient(POINT* p) const;
    void ScreenToClient(RECT* rect) const;
    void MapWindowPoints(CWnd* to, RECT* rect) const;
    void MapWindowPoints(CWnd* to, POINT* points, UINT count) const;
    int SetWindowRgn(HRGN region, BOOL redraw);

    // Painting
    void Invalidate(BOOL erase = TRUE);
    void InvalidateRect(const RECT* rect, BOOL erase = TRUE);
    void InvalidateRgn(HRGN region, BOOL erase = TRUE);
    void ValidateRect(const RECT* rect);
    void UpdateWindow();
    BOOL RedrawWindow(const RECT* rect = nullptr, HRGN region = nullptr,
                      UINT flags = RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
    void SetRedraw(BOOL redraw = TRUE);
    CDC* GetDC();
    CDC* GetWindowDC();
    int ReleaseDC(CDC* dc);

    // Timers, menus, boxes
    UINT_PTR SetTimer(UINT_PTR id, UINT elapse, TIMERPROC proc = nullptr);
    BOOL KillTimer(UINT_PTR id);
    CMenu* GetSystemMenu(BOOL revert) const;
    int MessageBox(LPCSTR text, LPCSTR caption = nullptr, UINT type = MB_OK);

protected:
    WNDPROC m_pfnSuper = nullptr; // the window procedure before ours

private:
    friend class CDialog;
    friend class CFormView;
    static LRESULT CALLBACK StdWndProc(HWND h, UINT msg, WPARAM wp, LPARAM lp);
    static LRESULT CALLBACK CbtHook(int code, WPARAM wp, LPARAM lp);
    static void HookWindowCreate(CWnd* wnd);
    static void UnhookWindowCreate();
    void FinishNcDestroy();

    bool m_creating = false; // inside Create/CreateEx: a failure keeps the object
};
