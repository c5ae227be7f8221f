/*
 * Links a document with its views and passes updates and title changes on to them. AddView and
 * RemoveView change the list and the view's back pointer together, so neither end should be
 * changed alone.
 */
#include "platform/CDocument.h"
#include "platform/CFrameWnd.h"
#include "platform/CView.h"

#include <algorithm>

CDocument::~CDocument()
{
    for (CView* view : m_views) view->m_pDocument = nullptr;
}

BOOL CDocument::OnNewDocument() { return TRUE; }

void CDocument::AddView(CView* view)
{
    if (!view || view->m_pDocument == this) return;
    // A view belongs to one document at a time, so it leaves the former list first.
    if (view->m_pDocument) view->m_pDocument->RemoveView(view);
    m_views.push_back(view);
    view->m_pDocument = this;
}

void CDocument::RemoveView(CView* view)
{
    auto it = std::find(m_views.begin(), m_views.end(), view);
    if (it == m_views.end()) return;
    m_views.erase(it);
    view->m_pDocument = nullptr;
}

void CDocument::UpdateAllViews(CView* sender, LPARAM hint, void* hintObject)
{
    // A copy: an update may make or destroy views.
    const std::vector<CView*> views = m_views;
    // Looked up again in the live list, since an earlier update may have removed the view.
    for (CView* view : views)
        if (view != sender && std::find(m_views.begin(), m_views.end(), view) != m_views.end())
            view->OnUpdate(sender, hint, hintObject);
}

void CDocument::SetTitle(LPCSTR title)
{
    m_title = title ? title : "";
    for (CView* view : m_views)
        if (CFrameWnd* frame = view->GetParentFrame()) frame->OnUpdateFrameTitle(TRUE);
}
