#pragma once
#include "platform/CView.h"

// A view made from a dialog template: a modeless child dialog with the
// template's controls, acting as a view of its frame. The template's style is
// taken with WS_CHILD on and WS_POPUP off; Create then gives the window its id,
// rectangle and (with WS_VISIBLE in its style) shows it.
//
// As in any dialog, the dialog manager runs under OnWndMsg: tab order and the
// Enter and Escape keys (PreTranslateMessage passes keyboard messages through
// IsDialogMessage). The Enter key's command (IDOK, or the default button's id)
// reaches OnCommand like any other command; the form does not end on it.
// WM_INITDIALOG leaves the focus where it is.
class CFormView : public CView {
public:
    explicit CFormView(UINT templateId) : m_nIDTemplate(templateId) {}

    // className and windowName are not used: the template gives both.
    BOOL Create(LPCSTR className, LPCSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                LPVOID context = nullptr) override;

    UINT GetTemplateId() const { return m_nIDTemplate; }

    // The form never scrolls: the sizes are kept and no scroll bar is shown.
    void SetScrollSizes(int mapMode, SIZE total, SIZE page = SIZE{0, 0}, SIZE line = SIZE{0, 0});
    SIZE GetTotalSize() const { return m_totalSize; }

    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    UINT m_nIDTemplate = 0;

private:
    static INT_PTR CALLBACK DlgProc(HWND h, UINT msg, WPARAM wp, LPARAM lp);
    int m_mapMode = MM_TEXT;
    SIZE m_totalSize{0, 0};
};
