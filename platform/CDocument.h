#pragma once
#include <windows.h>
#include <string>
#include <vector>

class CView;

// The data a frame's views show. The document does not own its views: a view
// enters the list when it is created for the document and leaves it when it
// goes; a document that goes first leaves its views without a document.
class CDocument {
public:
    CDocument() = default;
    virtual ~CDocument();
    CDocument(const CDocument&) = delete;
    CDocument& operator=(const CDocument&) = delete;

    // Called once by the template after construction; FALSE abandons the document.
    virtual BOOL OnNewDocument();

    void AddView(CView* view);
    void RemoveView(CView* view);
    const std::vector<CView*>& GetViews() const { return m_views; }
    // OnUpdate of every view but sender.
    void UpdateAllViews(CView* sender, LPARAM hint = 0, void* hintObject = nullptr);

    const std::string& GetTitle() const { return m_title; }
    // Also refreshes the titles of the frames of its views.
    virtual void SetTitle(LPCSTR title);

private:
    std::vector<CView*> m_views;
    std::string m_title;
};
