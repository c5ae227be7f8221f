#pragma once
#include <string>
#include "platform/CSplitterWnd.h"
#include "platform/CWnd.h"

class CDocument;
class CMenu;
class CView;
struct CCreateContext;

// A frame style bit kept in the window's style (the frame's window class
// ignores it): the frame's title shows its document's title in front.
constexpr DWORD FWS_ADDTOTITLE = 0x00008000;

// A top-level window that holds control bars and, in the rest of its client
// area, one child with the id AFX_IDW_PANE_FIRST (a view or a splitter).
//
// Creation: Create / LoadFrame; during WM_CREATE the frame calls
// OnCreateClient with the creation context, whose default makes the context's
// view as the pane. Layout (RecalcLayout, on every WM_SIZE): every other child
// gets WM_SIZEPARENT (see platform/SizeParent.h) and cuts its part off the
// client rectangle; the pane gets what is left. Control bars (CDialogBar,
// the tab strip) answer it, other children ignore it.
//
// WM_CLOSE calls OnClose, which destroys the window; when it is its thread's
// main window that ends the thread's message loop. A frame with m_bAutoDelete
// (the template sets it: it makes the frame on the heap) deletes itself in
// PostNcDestroy.
class CFrameWnd : public CWnd {
public:
    CFrameWnd() = default;

    BOOL m_bAutoDelete = FALSE;
    std::string m_strTitle; // the frame's own title (the document's goes in front)

    // rect left at CW_USEDEFAULT: the system places and sizes the frame.
    // menuName: a menu resource of the resource module, or null.
    BOOL Create(LPCSTR className, LPCSTR title, DWORD style = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                const RECT& rect = RECT{CW_USEDEFAULT, CW_USEDEFAULT, 0, 0}, CWnd* parent = nullptr,
                LPCSTR menuName = nullptr, DWORD exStyle = 0, CCreateContext* context = nullptr);
    // Creation from the resources of one id: the title from the string, the
    // class's icon from the icon, the menu from the menu of that id, each
    // when it exists (title else the application's name).
    virtual BOOL LoadFrame(UINT resourceId, DWORD style = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                           CWnd* parent = nullptr, CCreateContext* context = nullptr);

    // FALSE makes the creation fail. The frame's own: the context's view, if any.
    virtual BOOL OnCreateClient(CREATESTRUCTA* cs, CCreateContext* context);
    // Makes the context's view as a visible child with that id; null when it cannot be made.
    CView* CreateView(CCreateContext* context, UINT id = AFX_IDW_PANE_FIRST);

    virtual void RecalcLayout();
    // Shows the frame with the command and brings it to the top. -1: the
    // application's show command for the main window, SW_SHOW for others.
    virtual void ActivateFrame(int showCmd = -1);
    // Once everything is made: chooses the active view when there is none,
    // sends WM_INITIALUPDATE to all the frame's windows, then shows the frame
    // when makeVisible, and sets its title.
    void InitialUpdateFrame(CDocument* doc, BOOL makeVisible = TRUE);
    // With FWS_ADDTOTITLE and addToTitle: "document title - frame title"; else the frame title.
    virtual void OnUpdateFrameTitle(BOOL addToTitle);

    CView* GetActiveView() const { return m_pViewActive; }
    // notify: the view takes the focus when the frame is active and the focus is not inside it.
    void SetActiveView(CView* view, BOOL notify = TRUE);
    CDocument* GetActiveDocument() const;
    CMenu* GetMenu() const;
    BOOL SetMenu(CMenu* menu);

    // The close command; the frame's own destroys the window.
    virtual void OnClose();

    // The nearest window from h upwards (h included) whose object is a frame.
    static CFrameWnd* FindParentFrame(HWND h);

    BOOL PreCreateWindow(CREATESTRUCTA& cs) override;
    BOOL OnWndMsg(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) override;
    void PostNcDestroy() override;

protected:
    CView* m_pViewActive = nullptr;

private:
    CCreateContext* m_pCreateContext = nullptr; // during Create only
    bool m_inRecalcLayout = false;
};
