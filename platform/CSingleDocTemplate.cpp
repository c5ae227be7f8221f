/*
 * Opens one document at a time: the factories make document and frame, LoadFrame receives both
 * through a CCreateContext, and the members are filled only once the window exists. Until then
 * unique_ptrs own the new objects, so an early return frees them.
 */
#include "platform/CSingleDocTemplate.h"
#include "platform/CCreateContext.h"
#include "platform/CDocument.h"
#include "platform/CFrameWnd.h"
#include "platform/CView.h"
#include "platform/CWinThread.h"

CSingleDocTemplate::CSingleDocTemplate(UINT resourceId, DocumentFactory newDocument, FrameFactory newFrame,
                                       ViewFactory newView)
    : m_resourceId(resourceId), m_newDocument(std::move(newDocument)), m_newFrame(std::move(newFrame)),
      m_newView(std::move(newView))
{
}

CSingleDocTemplate::~CSingleDocTemplate() = default;

CFrameWnd* CSingleDocTemplate::GetFrame() const
{
    // The frame goes with its window, so a handle is kept and tested instead of a pointer that
    // could dangle.
    if (!m_frame || !::IsWindow(m_frame)) return nullptr;
    return dynamic_cast<CFrameWnd*>(CWnd::FromHandlePermanent(m_frame));
}

CDocument* CSingleDocTemplate::OpenDocumentFile(BOOL makeVisible)
{
    if (GetFrame() || !m_newDocument || !m_newFrame) return nullptr;
    std::unique_ptr<CDocument> document = m_newDocument();
    if (!document || !document->OnNewDocument()) return nullptr;

    std::unique_ptr<CFrameWnd> frame = m_newFrame();
    if (!frame) return nullptr;
    CCreateContext context;
    context.m_pCurrentDoc = document.get();
    context.m_newView = m_newView;
    context.m_pNewDocTemplate = this;
    context.m_pCurrentFrame = frame.get();
    // A failed creation leaves the object to us; views made so far went with the window.
    if (!frame->LoadFrame(m_resourceId, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, nullptr, &context)) return nullptr;
    // From here the window owns the frame: release gives up the pointer, and m_bAutoDelete takes
    // over the deletion.
    CFrameWnd* made = frame.release();
    made->m_bAutoDelete = TRUE;
    m_frame = made->m_hWnd;
    // Also destroys the document left from an earlier frame that was closed.
    m_document = std::move(document);

    if (CWinThread* thread = AfxGetThread())
        if (!thread->m_pMainWnd) thread->m_pMainWnd = made;
    made->InitialUpdateFrame(m_document.get(), makeVisible);
    return m_document.get();
}
