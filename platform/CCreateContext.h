#pragma once
#include <functional>
#include <memory>

class CDocument;
class CFrameWnd;
class CSingleDocTemplate;
class CView;

// What a frame needs to make its view while it is being created: the
// document the view shows and how to make the view. Handed to
// CFrameWnd::Create / LoadFrame and passed on to CView::Create.
struct CCreateContext {
    CDocument* m_pCurrentDoc = nullptr;
    std::function<std::unique_ptr<CView>()> m_newView; // empty: the frame makes no view
    CSingleDocTemplate* m_pNewDocTemplate = nullptr;
    CFrameWnd* m_pCurrentFrame = nullptr;
    CView* m_pLastView = nullptr; // the view made last through this context
};
