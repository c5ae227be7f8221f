#pragma once
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/CComboBox.h"
#include "platform/CDC.h"
#include "platform/CDialogBar.h"
#include "platform/CDocument.h"
#include "platform/CFormView.h"
#include "platform/CFrameWnd.h"
#include "platform/CView.h"
#include "tests/platform/TestSupport.h"
#include "tests/platform2/Platform2TestRes.h"

inline void PrintTo(const CRect& r, std::ostream* os)
{
    *os << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}
inline void PrintTo(const CSize& s, std::ostream* os) { *os << s.cx << " x " << s.cy; }

// What the document, frame and views did, in order (one test at a time).
inline EventLog& FrameLog()
{
    static EventLog log;
    return log;
}

inline void Note(const std::string& event) { FrameLog().push_back(event); }

class LoggedDocument : public CDocument {
public:
    LoggedDocument() { Note("document"); }
    ~LoggedDocument() override { Note("document deleted"); }
    BOOL OnNewDocument() override
    {
        Note("new document");
        return TRUE;
    }
};

constexpr COLORREF kViewColour = RGB(40, 120, 200);

// A view painted in one colour; notes its creation and initial update.
class LoggedView : public CView {
public:
    LoggedView() { Note("view"); }
    ~LoggedView() override { Note("view deleted"); }
    void OnInitialUpdate() override
    {
        Note("initial update");
        CView::OnInitialUpdate();
    }
    void OnDraw(CDC* dc) override
    {
        CRect client;
        GetClientRect(&client);
        dc->FillSolidRect(&client, kViewColour);
    }
    BOOL OnWndMsg(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) override
    {
        if (msg == WM_CREATE) Note(GetDocument() ? "view create with document" : "view create without document");
        if (msg == WM_ERASEBKGND) {
            *result = TRUE;
            return TRUE;
        }
        return CView::OnWndMsg(msg, wp, lp, result);
    }
};

// A view that refuses to be made.
class RefusingView : public LoggedView {
public:
    BOOL OnWndMsg(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) override
    {
        if (msg == WM_CREATE) {
            *result = -1;
            return TRUE;
        }
        return LoggedView::OnWndMsg(msg, wp, lp, result);
    }
};

// The main frame's shape: the base's creation, then a dialog bar at the top;
// creation fails when the bar cannot be made.
class BarFrame : public CFrameWnd {
public:
    BarFrame() { Note("frame"); }
    ~BarFrame() override { Note("frame deleted"); }

    CDialogBar m_bar;
    UINT m_barTemplate = IDD_TEST_BAR;
    std::vector<int> m_commands; // clicks and menu commands

    BOOL OnCreateClient(CREATESTRUCTA* cs, CCreateContext* context) override
    {
        Note("create client");
        return CFrameWnd::OnCreateClient(cs, context);
    }
    BOOL OnCommand(WPARAM wp, LPARAM) override
    {
        if (HIWORD(wp) == BN_CLICKED) m_commands.push_back(LOWORD(wp));
        return TRUE;
    }
    BOOL OnWndMsg(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) override
    {
        if (msg != WM_CREATE) return CFrameWnd::OnWndMsg(msg, wp, lp, result);
        Note("frame create");
        CFrameWnd::OnWndMsg(msg, wp, lp, result);
        if (*result == -1) return TRUE;
        if (!m_bar.Create(this, m_barTemplate, CBRS_TOP | CBRS_FLYBY | CBRS_TOOLTIPS, IDD_TEST_BAR)) {
            Note("no bar");
            *result = -1;
            return TRUE;
        }
        Note("bar");
        return TRUE;
    }
};

// A frame whose bar template does not exist.
class BrokenBarFrame : public BarFrame {
public:
    BrokenBarFrame() { m_barTemplate = 9999; }
};

// A form on the test template: its combo is bound at the initial update and
// it handles the Enter key's command itself.
class TestForm : public CFormView {
public:
    TestForm() : CFormView(IDD_TEST_FORM) { Note("form"); }
    ~TestForm() override { Note("form deleted"); }

    CComboBox m_combo;
    int m_okCount = 0;

    void OnInitialUpdate() override
    {
        Note("form initial update");
        CFormView::OnInitialUpdate();
        SetScrollSizes(MM_TEXT, SIZE{0, 0});
        m_combo.SubclassDlgItem(IDC_FORM_COMBO, this);
        m_combo.AddString("first");
    }
    BOOL OnCommand(WPARAM wp, LPARAM lp) override
    {
        if (LOWORD(wp) == IDOK) {
            ++m_okCount;
            return TRUE;
        }
        return CFormView::OnCommand(wp, lp);
    }
};

// A frame's window rectangle of a child in the frame's client co-ordinates.
inline CRect RectInParent(HWND child)
{
    CRect r;
    ::GetWindowRect(child, &r);
    ::MapWindowPoints(nullptr, ::GetParent(child), reinterpret_cast<POINT*>(&r), 2);
    return r;
}
