#pragma once
#include <windows.h>
#include <functional>
#include <memory>

class CDocument;
class CFrameWnd;
class CView;

// The single-document start: makes the document, then the frame from the
// resource id (CFrameWnd::LoadFrame), whose creation makes the view, then
// runs the initial update and shows the frame with the application's show
// command. The first frame made on a thread without a main window becomes it,
// so that closing it ends the thread's loop.
//
// The template owns the document; the frame and the view live on the heap and
// go with their windows.
class CSingleDocTemplate {
public:
    using DocumentFactory = std::function<std::unique_ptr<CDocument>()>;
    using FrameFactory = std::function<std::unique_ptr<CFrameWnd>()>;
    using ViewFactory = std::function<std::unique_ptr<CView>()>;

    CSingleDocTemplate(UINT resourceId, DocumentFactory newDocument, FrameFactory newFrame, ViewFactory newView);
    ~CSingleDocTemplate();
    CSingleDocTemplate(const CSingleDocTemplate&) = delete;
    CSingleDocTemplate& operator=(const CSingleDocTemplate&) = delete;

    template <class Document, class Frame, class View>
    static std::unique_ptr<CSingleDocTemplate> Make(UINT resourceId)
    {
        return std::make_unique<CSingleDocTemplate>(
            resourceId, [] { return std::unique_ptr<CDocument>(std::make_unique<Document>()); },
            [] { return std::unique_ptr<CFrameWnd>(std::make_unique<Frame>()); },
            [] { return std::unique_ptr<CView>(std::make_unique<View>()); });
    }

    // The new document; null when any of the three cannot be made (nothing is
    // left then), or while the frame of the open document still exists.
    CDocument* OpenDocumentFile(BOOL makeVisible = TRUE);

    UINT GetResourceId() const { return m_resourceId; }
    CDocument* GetDocument() const { return m_document.get(); }
    // The frame of the open document while its window exists.
    CFrameWnd* GetFrame() const;

private:
    UINT m_resourceId;
    DocumentFactory m_newDocument;
    FrameFactory m_newFrame;
    ViewFactory m_newView;
    std::unique_ptr<CDocument> m_document;
    HWND m_frame = nullptr;
};
