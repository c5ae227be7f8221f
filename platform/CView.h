#pragma once
#include "platform/CWnd.h"

class CDC;
class CDocument;
class CFrameWnd;

// Sent by CFrameWnd::InitialUpdateFrame to every window of the frame that has
// an object; a view answers with OnInitialUpdate.
constexpr UINT WM_INITIALUPDATE = 0x0364;

// A child window that shows its document inside a frame.
//
// Creation: Create's param is the frame's CCreateContext* (or null); the view
// joins the context's document before its window exists, so the document is
// there from WM_CREATE on. WM_PAINT and WM_PRINTCLIENT paint through OnDraw.
// A mouse click makes the view its frame's active view and gives it the focus.
// Commands the view does not handle go on to its frame's OnCommand (buttons of
// a form view reach the frame's handlers that way).
//
// A view lives on the heap and goes with its window (PostNcDestroy deletes it)
// unless m_bAutoDelete is cleared; it leaves its document when it is deleted.
class CView : public CWnd {
public:
    CView() = default;
    ~CView() override;

    BOOL m_bAutoDelete = TRUE;

    BOOL Create(LPCSTR className, LPCSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                LPVOID context = nullptr) override;

    CDocument* GetDocument() const { return m_pDocument; }
    // The nearest frame among the parents; null when there is none.
    CFrameWnd* GetParentFrame() const;

    // Once the frame and all its views exist (CFrameWnd::InitialUpdateFrame).
    // The view's own: OnUpdate(nullptr, 0, nullptr).
    virtual void OnInitialUpdate();
    // The document changed (CDocument::UpdateAllViews). The view's own: repaint.
    virtual void OnUpdate(CView* sender, LPARAM hint, void* hintObject);
    // Paints the view; the view's own paints nothing.
    virtual void OnDraw(CDC* dc);

    BOOL PreCreateWindow(CREATESTRUCTA& cs) override;
    BOOL OnWndMsg(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) override;
    BOOL OnCommand(WPARAM wp, LPARAM lp) override;
    void PostNcDestroy() override;

protected:
    // Enters the context's document (before the window is made) and leaves it
    // again when creation failed.
    void JoinDocument(LPVOID context);

private:
    friend class CDocument;
    CDocument* m_pDocument = nullptr;
};
