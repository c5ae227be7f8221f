/*
 * Ties a child window to a document and a frame. Create enters the document and makes the window;
 * WM_INITIALUPDATE then leads through OnInitialUpdate and OnUpdate to an invalidated window, which
 * WM_PAINT fills by calling OnDraw. On the way out, WM_DESTROY clears the frame's active view,
 * PostNcDestroy deletes the object and the destructor leaves the document.
 */
#include "platform/CView.h"
#include "platform/CCreateContext.h"
#include "platform/CDC.h"
#include "platform/CDocument.h"
#include "platform/CFrameWnd.h"
#include "platform/CPaintDC.h"

CView::~CView()
{
    if (m_pDocument) m_pDocument->RemoveView(this);
}

void CView::JoinDocument(LPVOID context)
{
    auto* ctx = static_cast<CCreateContext*>(context);
    if (ctx && ctx->m_pCurrentDoc) ctx->m_pCurrentDoc->AddView(this);
}

BOOL CView::Create(LPCSTR className, LPCSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                   LPVOID context)
{
    if (m_hWnd) return FALSE;
    // The context is used up here; CWnd::Create gets null in its place.
    JoinDocument(context);
    if (CWnd::Create(className, windowName, style, rect, parent, id, nullptr)) return TRUE;
    if (m_pDocument) m_pDocument->RemoveView(this);
    return FALSE;
}

CFrameWnd* CView::GetParentFrame() const
{
    return m_hWnd ? CFrameWnd::FindParentFrame(::GetParent(m_hWnd)) : nullptr;
}

void CView::OnInitialUpdate() { OnUpdate(nullptr, 0, nullptr); }

// Only marks the window for repainting; OnDraw runs when the paint message arrives.
void CView::OnUpdate(CView*, LPARAM, void*) { Invalidate(TRUE); }

void CView::OnDraw(CDC*) {}

BOOL CView::PreCreateWindow(CREATESTRUCTA& cs)
{
    // A class chosen by the caller or a derived view is kept. The default one repaints the whole
    // view whenever its size changes.
    if (!cs.lpszClass)
        cs.lpszClass = RegisterWndClass(CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, ::LoadCursorA(nullptr, IDC_ARROW),
                                        reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1));
    cs.style |= WS_CLIPSIBLINGS;
    return TRUE;
}

BOOL CView::OnWndMsg(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result)
{
    switch (msg) {
    case WM_INITIALUPDATE:
        OnInitialUpdate();
        *result = 0;
        return TRUE;
    case WM_PAINT: {
        CPaintDC dc(this);
        OnDraw(&dc);
        *result = 0;
        return TRUE;
    }
    case WM_PRINTCLIENT:
        if (!wp) break;
        *result = Default(); // a form's dialog paints its own part first
        OnDraw(CDC::FromHandle(reinterpret_cast<HDC>(wp)));
        return TRUE;
    case WM_MOUSEACTIVATE: {
        const LRESULT answer = Default();
        // An answer that refuses activation leaves both the active view and the focus alone.
        if (answer != MA_NOACTIVATE && answer != MA_NOACTIVATEANDEAT) {
            if (CFrameWnd* frame = GetParentFrame()) frame->SetActiveView(this, FALSE);
            HWND focus = ::GetFocus();
            // Focus already inside the view, such as in an edit field of a form, stays there.
            if (focus != m_hWnd && !::IsChild(m_hWnd, focus)) ::SetFocus(m_hWnd);
        }
        *result = answer;
        return TRUE;
    }
    case WM_DESTROY:
        // The frame must not keep a view that is going.
        if (CFrameWnd* frame = GetParentFrame())
            if (frame->GetActiveView() == this) frame->SetActiveView(nullptr, FALSE);
        break;
    default:
        break;
    }
    return CWnd::OnWndMsg(msg, wp, lp, result);
}

BOOL CView::OnCommand(WPARAM wp, LPARAM lp)
{
    if (CWnd::OnCommand(wp, lp)) return TRUE;
    CFrameWnd* frame = GetParentFrame();
    return frame ? frame->OnCommand(wp, lp) : FALSE;
}

void CView::PostNcDestroy()
{
    // The object may be gone after this line, so nothing may touch a member afterwards.
    if (m_bAutoDelete) delete this;
}
