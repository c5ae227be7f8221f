/*
 * Edits a form copy of the game options in a dialog and writes options to a settings file. The
 * check boxes are filled from m_form at the start and read back in OnOK, which converts the form
 * into m_options; until then GetOptions returns what the constructor was given. A chosen colour
 * goes into m_form at once, so the colour button shows it before OK is pressed.
 */
#include "game/CGameSettingsDlg.h"

#include <commdlg.h>

#include "framework/SkinLibrary.h"
#include "game/TableTestHooks.h"
#include "res/GameDialogsRes.h"

namespace {

// The chooser's custom colours, kept for the process.
COLORREF g_customColours[16];

}  // namespace

CGameSettingsDlg::CGameSettingsDlg(const GameOptions& options, CWnd* parent)
    : CDialog(IDD_GAME_SETTINGS, parent), m_options(options), m_form(FormFromOptions(options))
{
}

BOOL CGameSettingsDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    CheckDlgButton(IDC_SET_QUIET, m_form.quiet ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_SET_REFUSE_WATCH, m_form.refuseWatch ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_SET_DRAG_SELECT, m_form.dragSelect ? BST_CHECKED : BST_UNCHECKED);
    if (CWnd* colour = GetDlgItem(IDC_SET_BANKER_COLOUR)) {
        CSkinLibrary::Instance().SetSelfPainted(colour->m_hWnd, 0);
        // Owner-draw makes Windows send WM_DRAWITEM for this button, which OnWndMsg answers. The
        // type bits hold one number and not separate flags, so the old type is cleared before the
        // new one is set.
        const LONG style = ::GetWindowLongA(colour->m_hWnd, GWL_STYLE);
        ::SetWindowLongA(colour->m_hWnd, GWL_STYLE, (style & ~BS_TYPEMASK) | BS_OWNERDRAW);
        colour->Invalidate();
    }
    TableTestHooks::OnSettingsDialog(m_hWnd);
    return TRUE;
}

void CGameSettingsDlg::OnOK()
{
    m_form.quiet = IsDlgButtonChecked(IDC_SET_QUIET) == BST_CHECKED;
    m_form.refuseWatch = IsDlgButtonChecked(IDC_SET_REFUSE_WATCH) == BST_CHECKED;
    m_form.dragSelect = IsDlgButtonChecked(IDC_SET_DRAG_SELECT) == BST_CHECKED;
    m_options = OptionsFromForm(m_form);
    EndDialog(IDOK);
}

bool CGameSettingsDlg::ChooseColour(COLORREF& colour)
{
    CHOOSECOLORA choose{};
    choose.lStructSize = sizeof(choose);
    choose.hwndOwner = m_hWnd;
    choose.rgbResult = colour;
    choose.lpCustColors = g_customColours;
    // CC_RGBINIT makes the chooser start from rgbResult; without it the current colour would be
    // ignored.
    choose.Flags = CC_FULLOPEN | CC_RGBINIT;
    // A zero return covers both a cancel and a failure, and the caller's colour is then left
    // untouched.
    if (!::ChooseColorA(&choose)) return false;
    colour = choose.rgbResult;
    return true;
}

void CGameSettingsDlg::OnBankerColour()
{
    COLORREF colour = m_form.bankerColour;
    if (!ChooseColour(colour)) return;
    // A COLORREF keeps red, green and blue in its low 24 bits; the mask drops the top byte.
    m_form.bankerColour = colour & 0xFFFFFF;
    Invalidate();
    if (CWnd* button = GetDlgItem(IDC_SET_BANKER_COLOUR)) button->Invalidate();
}

BOOL CGameSettingsDlg::OnCommand(WPARAM wp, LPARAM lp)
{
    if (LOWORD(wp) == IDC_SET_BANKER_COLOUR && HIWORD(wp) == BN_CLICKED) {
        OnBankerColour();
        return TRUE;
    }
    return CDialog::OnCommand(wp, lp);
}

BOOL CGameSettingsDlg::OnWndMsg(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result)
{
    if (msg == WM_DRAWITEM && wp == IDC_SET_BANKER_COLOUR) {
        const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lp);
        // The brush lives for one paint. It is swapped out of the context before deletion, as a
        // selected object must not be deleted.
        HBRUSH brush = ::CreateSolidBrush(m_form.bankerColour);
        HGDIOBJ old = ::SelectObject(item->hDC, brush);
        ::Rectangle(item->hDC, item->rcItem.left, item->rcItem.top, item->rcItem.right, item->rcItem.bottom);
        ::SelectObject(item->hDC, old);
        ::DeleteObject(brush);
        *result = TRUE;
        return TRUE;
    }
    return CDialog::OnWndMsg(msg, wp, lp, result);
}

bool WriteGameOptions(const GameOptions& options, const std::string& iniPath)
{
    // SaveGameOptions calls this lambda for the actual write, so the platform call stays here and
    // its BOOL becomes a plain bool.
    return SaveGameOptions(options, iniPath, [](const char* section, const char* key, const char* value, const char* path) {
        return ::WritePrivateProfileStringA(section, key, value, path) != FALSE;
    });
}
