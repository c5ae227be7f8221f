#pragma once
#include "platform/CWnd.h"

// A dialog from a template of the program's resources.
//
// Modeless: Create makes the window and returns; the object outlives it unless
// PostNcDestroy deletes it. Modal: DoModal disables the owner, runs the
// layer's own loop (every message passes AfxPreTranslateMessage, so the
// PreTranslateMessage chain works inside the dialog, unlike the platform's
// DialogBox loop) until EndDialog, then destroys the window and returns the
// result given to EndDialog; -1 when the dialog could not be made, or when the
// loop ended without EndDialog (WM_QUIT, which is posted again, or the window
// destroyed under it).
//
// The dialog window is subclassed like any other CWnd: messages go through
// OnWndMsg first, then to the dialog manager. WM_INITDIALOG calls
// OnInitDialog; IDOK and IDCANCEL commands call OnOK and OnCancel.
class CDialog : public CWnd {
public:
    explicit CDialog(UINT templateId = 0, CWnd* parent = nullptr);

    // parent null: the main window.
    virtual BOOL Create(UINT templateId, CWnd* parent = nullptr);
    BOOL CreateIndirect(const DLGTEMPLATE* dialogTemplate, CWnd* parent = nullptr);
    virtual INT_PTR DoModal();
    // Modal: ends the loop with result. Modeless: hides the dialog.
    void EndDialog(int result);

    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();

    BOOL OnCommand(WPARAM wp, LPARAM lp) override;
    // Keyboard messages for the dialog's windows go through IsDialogMessage
    // (tab order, default button, Escape).
    BOOL PreTranslateMessage(MSG* msg) override;

    void GotoDlgCtrl(CWnd* control);
    void NextDlgCtrl() const;
    void PrevDlgCtrl() const;
    void SetDefID(UINT id);
    DWORD GetDefID() const;
    void MapDialogRect(RECT* rect) const;

protected:
    UINT m_nIDTemplate = 0;
    CWnd* m_pParentWnd = nullptr;

private:
    static INT_PTR CALLBACK DlgProc(HWND h, UINT msg, WPARAM wp, LPARAM lp);
    static const DLGTEMPLATE* LoadTemplate(UINT id);
    BOOL CreateFromTemplate(const DLGTEMPLATE* dialogTemplate, HWND parent);
    void RunModalLoop();

    bool m_modal = false;
    bool m_endModal = false;
    int m_modalResult = -1;
};
