/*
 * Runs a window that shares its client area between bars and one pane. Create passes the creation
 * context to WM_CREATE through m_pCreateContext, and OnCreateClient makes the view there;
 * LoadFrame collects resources and ends in Create. RecalcLayout lets the bars cut strips off the
 * client rectangle and gives the pane the rest. InitialUpdateFrame belongs after creation: it
 * settles the active view, on which the document, the title and the focus depend.
 */
#include "platform/CFrameWnd.h"
#include "platform/CCreateContext.h"
#include "platform/CDocument.h"
#include "platform/CMenu.h"
#include "platform/CView.h"
#include "platform/CWinApp.h"
#include "platform/CWinThread.h"
#include "platform/SizeParent.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// Every descendant with an object, parents before their children. A handler
// may make or destroy windows: each window is looked up again before use.
void SendToDescendants(HWND parent, UINT msg, WPARAM wp, LPARAM lp)
{
    // Collected before anything is sent, because a handler that destroys or reorders siblings
    // would break a walk with GetWindow.
    std::vector<HWND> children;
    for (HWND c = ::GetWindow(parent, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT)) children.push_back(c);
    for (HWND c : children) {
        if (!::IsWindow(c)) continue;
        if (CWnd* wnd = CWnd::FromHandlePermanent(c)) wnd->SendMessage(msg, wp, lp);
        if (::IsWindow(c)) SendToDescendants(c, msg, wp, lp);
    }
}

// Searches depth first. A window that has the id but is no view, such as a splitter, does not end
// the search: its children are looked at next.
CView* FindViewWithId(HWND parent, int id)
{
    for (HWND c = ::GetWindow(parent, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT)) {
        if (::GetDlgCtrlID(c) == id)
            if (auto* view = dynamic_cast<CView*>(CWnd::FromHandlePermanent(c))) return view;
        if (CView* view = FindViewWithId(c, id)) return view;
    }
    return nullptr;
}

bool HasResource(UINT id, LPCSTR type)
{
    return ::FindResourceA(AfxGetResourceHandle(), MAKEINTRESOURCEA(id), type) != nullptr;
}

} // namespace

// GetParent gives a popup's owner too, so the search also climbs from an owned popup to its owner.
CFrameWnd* CFrameWnd::FindParentFrame(HWND h)
{
    for (; h; h = ::GetParent(h))
        if (auto* frame = dynamic_cast<CFrameWnd*>(FromHandlePermanent(h))) return frame;
    return nullptr;
}

BOOL CFrameWnd::Create(LPCSTR className, LPCSTR title, DWORD style, const RECT& rect, CWnd* parent,
                       LPCSTR menuName, DWORD exStyle, CCreateContext* context)
{
    if (m_hWnd) return FALSE;
    m_strTitle = title ? title : "";
    HMENU menu = menuName ? ::LoadMenuA(AfxGetResourceHandle(), menuName) : nullptr;
    int x = CW_USEDEFAULT, y = CW_USEDEFAULT, cx = CW_USEDEFAULT, cy = CW_USEDEFAULT;
    // CW_USEDEFAULT is the lowest int and must stay out of the subtractions below; in left alone
    // it stands for all four values.
    if (rect.left != CW_USEDEFAULT) {
        x = rect.left;
        y = rect.top;
        cx = rect.right - rect.left;
        cy = rect.bottom - rect.top;
    }
    // WM_CREATE arrives inside CreateEx and reads this member. It is reset right after, so the
    // caller's context need not outlive the call.
    m_pCreateContext = context;
    BOOL made = CreateEx(exStyle, className, title, style, x, y, cx, cy, parent ? parent->m_hWnd : nullptr, menu);
    m_pCreateContext = nullptr;
    if (!made && menu) ::DestroyMenu(menu);
    return made;
}

BOOL CFrameWnd::LoadFrame(UINT resourceId, DWORD style, CWnd* parent, CCreateContext* context)
{
    std::string title;
    // A longer string is cut to 255 characters.
    char text[256] = "";
    if (::LoadStringA(AfxGetResourceHandle(), resourceId, text, sizeof text) > 0) title = text;
    else if (CWinApp* app = AfxGetApp()) title = app->m_appName;
    HICON icon = HasResource(resourceId, MAKEINTRESOURCEA(14) /* RT_GROUP_ICON */)
                     ? ::LoadIconA(AfxGetResourceHandle(), MAKEINTRESOURCEA(resourceId))
                     : nullptr;
    LPCSTR className = RegisterWndClass(CS_DBLCLKS, ::LoadCursorA(nullptr, IDC_ARROW),
                                        reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1), icon);
    LPCSTR menuName = HasResource(resourceId, MAKEINTRESOURCEA(4) /* RT_MENU */) ? MAKEINTRESOURCEA(resourceId)
                                                                                  : nullptr;
    return Create(className, title.c_str(), style, RECT{CW_USEDEFAULT, CW_USEDEFAULT, 0, 0}, parent, menuName, 0,
                  context);
}

BOOL CFrameWnd::PreCreateWindow(CREATESTRUCTA& cs)
{
    // For a Create without a class name; LoadFrame brings a class of its own, which may carry an
    // icon.
    if (!cs.lpszClass)
        cs.lpszClass = RegisterWndClass(CS_DBLCLKS, ::LoadCursorA(nullptr, IDC_ARROW),
                                        reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1));
    // Keeps the frame's own painting off its bars and pane.
    cs.style |= WS_CLIPCHILDREN;
    return TRUE;
}

BOOL CFrameWnd::OnCreateClient(CREATESTRUCTA*, CCreateContext* context)
{
    // Having no view to make is not a failure: the frame is created without a pane.
    if (!context || !context->m_newView) return TRUE;
    return CreateView(context) != nullptr;
}

CView* CFrameWnd::CreateView(CCreateContext* context, UINT id)
{
    if (!context || !context->m_newView || !m_hWnd) return nullptr;
    std::unique_ptr<CView> view = context->m_newView();
    if (!view) return nullptr;
    // A failed Create leaves the object to us (no PostNcDestroy).
    if (!view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, RECT{0, 0, 0, 0}, this, id, context))
        return nullptr;
    // Set only once Create has worked. Until release gives up ownership, every early return lets
    // the unique_ptr delete the view.
    view->m_bAutoDelete = TRUE;
    context->m_pLastView = view.get();
    return view.release();
}

void CFrameWnd::RecalcLayout()
{
    // Moving the windows can lead back here through their handlers; the flag turns such an inner
    // call into nothing.
    if (m_inRecalcLayout || !m_hWnd) return;
    m_inRecalcLayout = true;
    // Kept out of the list, because the pane's place is known only after the others have answered.
    HWND pane = ::GetDlgItem(m_hWnd, AFX_IDW_PANE_FIRST);
    std::vector<HWND> bars;
    for (HWND c = ::GetWindow(m_hWnd, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT))
        if (c != pane) bars.push_back(c);

    SizeParentParams params{};
    GetClientRect(&params.rect);
    params.bStretch = TRUE;
    // One place for each bar and one for the pane. The number is a starting size, not a limit.
    params.hDWP = ::BeginDeferWindowPos(static_cast<int>(bars.size()) + 1);
    // The order of the siblings matters, as each bar shrinks the rectangle for the next. In 800 by
    // 600, a top bar of 30 followed by a left bar of 100 leaves the pane 100,30,800,600; the left
    // bar is then 570 high, but would be 600 if it came first.
    for (HWND bar : bars) ::SendMessageA(bar, WM_SIZEPARENT, 0, reinterpret_cast<LPARAM>(&params));
    if (pane) {
        const RECT& r = params.rect;
        // Bars larger than the client area can push one side past the other; the pane then gets 0.
        const int width = std::max<LONG>(r.right - r.left, 0);
        const int height = std::max<LONG>(r.bottom - r.top, 0);
        if (params.hDWP)
            params.hDWP = ::DeferWindowPos(params.hDWP, pane, nullptr, r.left, r.top, width, height,
                                           SWP_NOZORDER | SWP_NOACTIVATE);
        else
            ::SetWindowPos(pane, nullptr, r.left, r.top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // The collected moves take effect together here.
    if (params.hDWP) ::EndDeferWindowPos(params.hDWP);
    m_inRecalcLayout = false;
}

void CFrameWnd::ActivateFrame(int showCmd)
{
    if (showCmd == -1) {
        showCmd = SW_SHOW;
        CWinApp* app = AfxGetApp();
        if (app && AfxGetMainWnd() == this) showCmd = app->m_nCmdShow;
        // SW_SHOW would leave a minimized frame minimized. Any other show command of the
        // application is kept as it is.
        if (showCmd == SW_SHOW && IsIconic()) showCmd = SW_RESTORE;
    }
    ShowWindow(showCmd);
    // A frame that was just hidden or minimized is not raised.
    if (showCmd != SW_HIDE && showCmd != SW_MINIMIZE && showCmd != SW_SHOWMINIMIZED &&
        showCmd != SW_SHOWMINNOACTIVE)
        BringWindowToTop();
}

void CFrameWnd::InitialUpdateFrame(CDocument* doc, BOOL makeVisible)
{
    // Chosen before the updates are sent, so that their handlers already find an active view and
    // document. The focus is not moved here; WM_SETFOCUS passes it on when the frame gets it.
    if (!m_pViewActive)
        if (CView* view = FindViewWithId(m_hWnd, AFX_IDW_PANE_FIRST)) SetActiveView(view, FALSE);
    SendToDescendants(m_hWnd, WM_INITIALUPDATE, 0, 0);
    if (!m_hWnd) return; // an initial update may close the frame
    if (makeVisible) ActivateFrame();
    // doc only decides whether a document title may appear; the text comes from the active view's
    // document.
    OnUpdateFrameTitle(doc != nullptr);
}

void CFrameWnd::OnUpdateFrameTitle(BOOL addToTitle)
{
    std::string title = m_strTitle;
    CDocument* doc = GetActiveDocument();
    // "Report" in a frame titled "Editor" gives "Report - Editor"; an untitled document leaves
    // "Editor".
    if (addToTitle && (GetStyle() & FWS_ADDTOTITLE) && doc && !doc->GetTitle().empty())
        title = doc->GetTitle() + " - " + m_strTitle;
    // Compared first, so that an unchanged title does not redraw the caption.
    if (GetWindowText() != title) SetWindowText(title.c_str());
}

void CFrameWnd::SetActiveView(CView* view, BOOL notify)
{
    m_pViewActive = view;
    // The view is recorded in any case, even null. The focus moves only while this frame is the
    // active window, so it is not taken from another one.
    if (!notify || !view || !view->m_hWnd || ::GetActiveWindow() != m_hWnd) return;
    HWND focus = ::GetFocus();
    // A focus already inside the view, for example on a control of a form, stays there.
    if (focus != view->m_hWnd && !::IsChild(view->m_hWnd, focus)) view->SetFocus();
}

CDocument* CFrameWnd::GetActiveDocument() const
{
    return m_pViewActive ? m_pViewActive->GetDocument() : nullptr;
}

CMenu* CFrameWnd::GetMenu() const
{
    HMENU menu = ::GetMenu(m_hWnd);
    return menu ? CMenu::FromHandle(menu) : nullptr;
}

BOOL CFrameWnd::SetMenu(CMenu* menu)
{
    return ::SetMenu(m_hWnd, menu ? menu->m_hMenu : nullptr);
}

void CFrameWnd::OnClose() { DestroyWindow(); }

BOOL CFrameWnd::OnWndMsg(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result)
{
    switch (msg) {
    case WM_CREATE: {
        *result = Default();
        if (*result == -1) return TRUE;
        // FALSE becomes -1, on which the system destroys the window and the creation fails.
        if (!OnCreateClient(reinterpret_cast<CREATESTRUCTA*>(lp), m_pCreateContext)) {
            *result = -1;
            return TRUE;
        }
        RecalcLayout();
        return TRUE;
    }
    case WM_SIZE:
        *result = Default();
        // A minimized frame has no client area to share out; a layout would shrink the pane to
        // nothing.
        if (wp != SIZE_MINIMIZED) RecalcLayout();
        return TRUE;
    case WM_CLOSE:
        OnClose();
        *result = 0;
        return TRUE;
    case WM_SETFOCUS:
        // The frame hands the focus to its active view, so that typing reaches the view when the
        // user comes back to the window.
        if (m_pViewActive && m_pViewActive->m_hWnd) {
            m_pViewActive->SetFocus();
            *result = 0;
            return TRUE;
        }
        break;
    default:
        break;
    }
    return CWnd::OnWndMsg(msg, wp, lp, result);
}

void CFrameWnd::PostNcDestroy()
{
    // Nothing may touch the object after this. A frame without the flag belongs to whoever made
    // it.
    if (m_bAutoDelete) delete this;
}
