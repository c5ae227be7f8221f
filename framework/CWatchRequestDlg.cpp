/*
 * Slides in a popup with a player's portrait and name and two clickable labels, and posts the
 * user's choice to the owner window. ShowRequest creates, places and shows it; OnInitDialog then
 * fills the controls. A click reaches OnCommand and passes through OnAgree or OnRefuse to Answer,
 * which lets the first one count and starts the hiding. A popup that was shown deletes itself, so
 * callers must not delete the returned pointer.
 */
#include "framework/CWatchRequestDlg.h"

#include <cstdio>

#include "framework/DialogHost.h"
#include "framework/DrawingHelpers.h"
#include "framework/SoundResource.h"

namespace {

constexpr int kRequestSound = 29015;
constexpr int kClickSound = 29010;
const COLORREF kTeal = RGB(0, 128, 128);
const COLORREF kBlack = RGB(0, 0, 0);
const COLORREF kWhite = RGB(255, 255, 255);

} // namespace

// The owner is kept as a window handle, not as a CWnd pointer, so the popup does not depend on
// that object's lifetime; posting to a window that is gone merely fails.
CWatchRequestDlg::CWatchRequestDlg(CWnd* owner, int32_t requesterId)
    : m_owner(owner ? owner->m_hWnd : nullptr), m_requesterId(requesterId)
{
}

CWatchRequestDlg::~CWatchRequestDlg()
{
    // Frees the picture loaded from a file; the default one belongs to m_defaultPortrait.
    if (m_portrait) ::DeleteObject(m_portrait);
}

CWatchRequestDlg* CWatchRequestDlg::ShowRequest(CWnd* owner, CWnd* mainWnd, int32_t requesterId)
{
    RECT work{};
    ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    PlaySoundResource(kRequestSound);

    auto* popup = new CWatchRequestDlg(owner, requesterId);
    popup->SetTopColor(kTeal);
    popup->SetBottomColor(kTeal);
    popup->SetSize(ScaleX(kWidth), ScaleY(kHeight));
    // Above the right end of the main window's bottom edge; a minimised or
    // missing main window leaves the popup at the work area's corner.
    if (mainWnd && mainWnd->m_hWnd && !::IsIconic(mainWnd->m_hWnd)) {
        RECT main{};
        ::GetWindowRect(mainWnd->m_hWnd, &main);
        // Leaves a scaled gap of 10 to the main window's right edge: unscaled, a right edge at
        // 1000 gives 1000 - 160 - 10 = 830.
        popup->SetLeft(main.right - ScaleX(kWidth) - ScaleX(10));
        // Unscaled, a work area ending at 1040 and a main window ending at 900 give 10 + 1040 -
        // 900 = 150. A window reaching below the work area can make this negative, and 0 is used.
        const int raise = ScaleY(10) + work.bottom - main.bottom;
        popup->RaiseBottom(raise > 0 ? raise : 0);
    }
    popup->SetStayTime(kStaySeconds);
    // A popup that was not shown will not delete itself, so it is deleted here.
    if (!popup->Show(IDD_WATCH_REQUEST, CWnd::GetForegroundWindow())) {
        delete popup;
        return nullptr;
    }
    return popup;
}

BOOL CWatchRequestDlg::OnInitDialog()
{
    CSlidePopupDlg::OnInitDialog();
    LoadPortrait();
    m_agree.SubclassDlgItem(IDC_WATCH_AGREE, this);
    m_agree.SetColors(kBlack, kBlack, kWhite);
    m_refuse.SubclassDlgItem(IDC_WATCH_REFUSE, this);
    m_refuse.SetColors(kBlack, kBlack, kWhite);
    // The name is another player's text: shown as it stands.
    SetDlgItemText(IDC_WATCH_NAME, GetDialogHost().GetUserName(m_requesterId).c_str());
    m_name.SubclassDlgItem(IDC_WATCH_NAME, this);
    m_name.SetColors(kWhite, kWhite, kWhite);
    // The name is no link: OnCommand has no case for its id.
    m_name.SetLinkCursor(nullptr);
    return TRUE;
}

// Portrait 12 is looked for as "12_0.bmp", appended directly to the folder, which must therefore
// end in a separator. An empty folder, a negative number, a missing file or a failed load all lead
// to the default picture.
void CWatchRequestDlg::LoadPortrait()
{
    const std::string folder = GetDialogHost().GetPortraitDir();
    const int portrait = GetDialogHost().GetUserPortrait(m_requesterId);
    if (!folder.empty() && portrait >= 0) {
        char file[32];
        std::snprintf(file, sizeof(file), "%d_0.bmp", portrait);
        const std::string path = folder + file;
        if (::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES)
            m_portrait = static_cast<HBITMAP>(::LoadImageA(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
    }
    HBITMAP shown = m_portrait;
    if (!shown) {
        if (!m_defaultPortrait.m_hObject) m_defaultPortrait.LoadBitmap(IDB_DEFAULT_PORTRAIT);
        shown = m_defaultPortrait;
    }
    // The static control does not take the bitmap over, so both pictures stay members for as long
    // as the popup lives.
    SendDlgItemMessage(IDC_WATCH_PORTRAIT, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(shown));
}

void CWatchRequestDlg::Answer(int agree)
{
    ::ReleaseCapture();
    if (m_answered) return; // a second click while sinking
    m_answered = true;
    PlaySoundResource(kClickSound);
    StartHiding();
    // Posted, so the owner acts after this click has been handled; the requester's id tells it
    // which request was answered.
    if (m_owner) ::PostMessageA(m_owner, WM_WATCH_ANSWER, static_cast<WPARAM>(m_requesterId), agree);
}

void CWatchRequestDlg::OnAgree() { Answer(1); }
void CWatchRequestDlg::OnRefuse() { Answer(0); }

BOOL CWatchRequestDlg::OnCommand(WPARAM wp, LPARAM lp)
{
    // STN_CLICKED is 0, the code that menu commands and button clicks also carry, so the control
    // id has to decide.
    if (HIWORD(wp) == STN_CLICKED) {
        switch (LOWORD(wp)) {
        case IDC_WATCH_AGREE:
            OnAgree();
            return TRUE;
        case IDC_WATCH_REFUSE:
            OnRefuse();
            return TRUE;
        default:
            break;
        }
    }
    return CSlidePopupDlg::OnCommand(wp, lp);
}
