/*
 * Creates dialogs from resource templates and runs them modeless or modal. Both ways meet in
 * CreateFromTemplate, which hooks window creation so that DlgProc can find this object when
 * WM_INITDIALOG arrives. DoModal uses the same modeless API call and adds its own message loop.
 * EndDialog stops that loop through m_endModal and leaves the result in m_modalResult, which
 * DoModal returns once the window is gone.
 */
#include "platform/CDialog.h"
#include "platform/CWinApp.h"
#include "platform/CWinThread.h"

CDialog::CDialog(UINT templateId, CWnd* parent) : m_nIDTemplate(templateId), m_pParentWnd(parent) {}

const DLGTEMPLATE* CDialog::LoadTemplate(UINT id)
{
    HINSTANCE module = AfxGetResourceHandle();
    HRSRC found = ::FindResourceA(module, MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(5) /* RT_DIALOG */);
    if (!found) return nullptr;
    HGLOBAL loaded = ::LoadResource(module, found);
    // The pointer leads into the module's resource data and needs no freeing.
    return loaded ? static_cast<const DLGTEMPLATE*>(::LockResource(loaded)) : nullptr;
}

BOOL CDialog::Create(UINT templateId, CWnd* parent)
{
    m_nIDTemplate = templateId;
    const DLGTEMPLATE* dialogTemplate = LoadTemplate(templateId);
    return dialogTemplate ? CreateIndirect(dialogTemplate, parent) : FALSE;
}

BOOL CDialog::CreateIndirect(const DLGTEMPLATE* dialogTemplate, CWnd* parent)
{
    if (!parent) parent = AfxGetMainWnd();
    m_pParentWnd = parent;
    // With this flag off, EndDialog only hides the window and does not destroy it.
    m_modal = false;
    return CreateFromTemplate(dialogTemplate, parent ? parent->m_hWnd : nullptr);
}

BOOL CDialog::CreateFromTemplate(const DLGTEMPLATE* dialogTemplate, HWND parent)
{
    if (m_hWnd || !dialogTemplate) return FALSE;
    InitCommonControlsOnce();
    m_creating = true;
    HookWindowCreate(this);
    HWND h = ::CreateDialogIndirectParamA(AfxGetResourceHandle(), dialogTemplate, parent, DlgProc,
                                          reinterpret_cast<LPARAM>(this));
    UnhookWindowCreate();
    m_creating = false;
    if (!h) {
        // Creation can fail after the window was tied to this object. Detaching clears the handle,
        // so that a later attempt is not refused by the check at the top.
        if (m_hWnd) Detach();
        return FALSE;
    }
    return m_hWnd == h;
}

INT_PTR CDialog::DoModal()
{
    const DLGTEMPLATE* dialogTemplate = LoadTemplate(m_nIDTemplate);
    if (!dialogTemplate || m_hWnd) return -1;

    CWnd* parent = m_pParentWnd ? m_pParentWnd : AfxGetMainWnd();
    // The root owner is taken so that a child window given as parent still blocks its whole
    // top-level window.
    HWND owner = parent && parent->m_hWnd ? ::GetAncestor(parent->m_hWnd, GA_ROOTOWNER) : nullptr;
    bool reenable = false;
    // An owner that is already disabled, perhaps by an outer modal dialog, is left so and is not
    // enabled at the end.
    if (owner && owner != ::GetDesktopWindow() && ::IsWindowEnabled(owner)) {
        ::EnableWindow(owner, FALSE);
        reenable = true;
    }

    m_modal = true;
    // Set before creation, because OnInitDialog may already call EndDialog; the loop is then
    // skipped. The result stays -1 if creation fails.
    m_endModal = false;
    m_modalResult = -1;
    if (CreateFromTemplate(dialogTemplate, owner)) {
        if (!m_endModal) {
            if (!::IsWindowVisible(m_hWnd)) ::ShowWindow(m_hWnd, SW_SHOWNORMAL);
            RunModalLoop();
        }
    }
    // The owner is enabled again before the dialog goes, so that it gets the activation back.
    if (reenable) ::EnableWindow(owner, TRUE);
    if (m_hWnd) {
        if (owner && ::GetActiveWindow() == m_hWnd) ::SetActiveWindow(owner);
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                       SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        DestroyWindow();
    }
    m_modal = false;
    return m_modalResult;
}

void CDialog::RunModalLoop()
{
    while (!m_endModal) {
        MSG msg;
        // No window filter is given, so the thread's other windows keep getting their messages.
        BOOL r = ::GetMessageA(&msg, nullptr, 0, 0);
        if (r == 0) {
            ::PostQuitMessage(static_cast<int>(msg.wParam)); // the thread's own loop must see it too
            break;
        }
        if (r == -1) break;
        if (!AfxPreTranslateMessage(&msg)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
        if (!m_hWnd) break; // destroyed under the loop
    }
}

void CDialog::EndDialog(int result)
{
    m_modalResult = result;
    if (m_modal) {
        m_endModal = true;
        // GetMessageA sleeps until a message comes, so setting the flag alone would not end the
        // loop.
        if (m_hWnd) ::PostMessageA(m_hWnd, WM_NULL, 0, 0); // wakes the loop
    } else if (m_hWnd) {
        ::ShowWindow(m_hWnd, SW_HIDE);
    }
}

INT_PTR CALLBACK CDialog::DlgProc(HWND h, UINT msg, WPARAM, LPARAM)
{
    // FALSE leaves the message to the dialog manager's default handling.
    if (msg != WM_INITDIALOG) return FALSE;
    auto* dialog = dynamic_cast<CDialog*>(CWnd::FromHandlePermanent(h));
    // TRUE lets the system set the focus to the first control; an override that sets the focus
    // itself returns FALSE.
    return dialog ? dialog->OnInitDialog() : TRUE;
}

BOOL CDialog::OnInitDialog() { return TRUE; }
void CDialog::OnOK() { EndDialog(IDOK); }
void CDialog::OnCancel() { EndDialog(IDCANCEL); }

BOOL CDialog::OnCommand(WPARAM wp, LPARAM lp)
{
    // Buttons send BN_CLICKED; the dialog manager and accelerators send lParam 0.
    if (lp && HIWORD(wp) != BN_CLICKED) return FALSE;
    switch (LOWORD(wp)) {
    case IDOK:
        OnOK();
        return TRUE;
    case IDCANCEL:
        OnCancel();
        return TRUE;
    default:
        return FALSE;
    }
}

BOOL CDialog::PreTranslateMessage(MSG* msg)
{
    // Only keys are offered to the dialog manager, which handles Tab, arrows, Enter and Escape.
    // TRUE tells the loop not to dispatch the message again.
    if (msg->message < WM_KEYFIRST || msg->message > WM_KEYLAST || !m_hWnd) return FALSE;
    return ::IsDialogMessageA(m_hWnd, msg);
}

void CDialog::GotoDlgCtrl(CWnd* control)
{
    // TRUE marks wParam as a window handle. The message also updates the default button, which
    // SetFocus would not.
    if (control) ::SendMessageA(m_hWnd, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(control->m_hWnd), TRUE);
}

// FALSE makes wParam a direction: 0 goes to the next control, 1 to the previous one.
void CDialog::NextDlgCtrl() const { ::SendMessageA(m_hWnd, WM_NEXTDLGCTL, 0, FALSE); }
void CDialog::PrevDlgCtrl() const { ::SendMessageA(m_hWnd, WM_NEXTDLGCTL, 1, FALSE); }
void CDialog::SetDefID(UINT id) { ::SendMessageA(m_hWnd, DM_SETDEFID, id, 0); }
DWORD CDialog::GetDefID() const { return static_cast<DWORD>(::SendMessageA(m_hWnd, DM_GETDEFID, 0, 0)); }
// Converts dialog units to pixels in place, using the dialog's font.
void CDialog::MapDialogRect(RECT* rect) const { ::MapDialogRect(m_hWnd, rect); }
