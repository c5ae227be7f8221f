/*
 * Shows one quit request as a slide-in popup and posts the user's choice back to the owner window.
 * ShowRequest configures the popup before Show makes its window; OnInitDialog then fills in
 * portrait, name and reason, and a click on either label goes through OnCommand to Answer. The
 * requester id keys the name and portrait lookups and returns in the posted message.
 */
#include "game/CQuitRequestPopup.h"

#include "framework/DialogHost.h"
#include "framework/SoundResource.h"
#include "game/PlayerDetails.h"
#include "game/TableTestHooks.h"
#include "res/FrameworkDialogsRes.h"
#include "res/GameDialogsRes.h"

namespace {

constexpr int kClickSound = 29010;
const COLORREF kTeal = RGB(0, 128, 128);
const COLORREF kBlack = RGB(0, 0, 0);
const COLORREF kWhite = RGB(255, 255, 255);

}  // namespace

// Only the owner's window handle is kept, read at this moment: an owner that is null or has no
// window yet gets no answer posted.
CQuitRequestPopup::CQuitRequestPopup(CWnd* owner, int32_t requesterId, const char* reason, size_t size)
    : m_owner(owner ? owner->m_hWnd : nullptr), m_requesterId(requesterId), m_reason(RecordFieldText(reason, size))
{
}

CQuitRequestPopup::~CQuitRequestPopup()
{
    if (m_portrait) ::DeleteObject(m_portrait);
}

CQuitRequestPopup* CQuitRequestPopup::ShowRequest(CWnd* owner, int32_t requesterId, const char* reason, size_t size)
{
    auto* popup = new CQuitRequestPopup(owner, requesterId, reason, size);
    popup->SetTopColor(kTeal);
    popup->SetBottomColor(kTeal);
    popup->SetSize(kWidth, kHeight);
    popup->SetStayTime(kStaySeconds);
    if (!popup->Show(IDD_QUIT_POPUP, CWnd::GetForegroundWindow())) {
        // Without a window the popup never sinks, so it would never delete itself.
        delete popup;
        return nullptr;
    }
    return popup;
}

BOOL CQuitRequestPopup::OnInitDialog()
{
    CSlidePopupDlg::OnInitDialog();
    LoadPortrait();
    m_agree.SubclassDlgItem(IDC_QUITPOP_AGREE, this);
    m_agree.SetColors(kBlack, kBlack, kWhite);
    m_refuse.SubclassDlgItem(IDC_QUITPOP_REFUSE, this);
    m_refuse.SetColors(kBlack, kBlack, kWhite);
    // The name and the reason are other people's texts: shown as they stand.
    SetDlgItemText(IDC_QUITPOP_NAME, GetDialogHost().GetUserName(m_requesterId).c_str());
    m_name.SubclassDlgItem(IDC_QUITPOP_NAME, this);
    m_name.SetColors(kWhite, kWhite, kWhite);
    m_name.SetLinkCursor(nullptr);
    SetDlgItemText(IDC_QUITPOP_REASON, m_reason.c_str());
    return TRUE;
}

void CQuitRequestPopup::OnRisen()
{
    TableTestHooks::OnQuitPopupRisen(m_hWnd);
}

void CQuitRequestPopup::LoadPortrait()
{
    const std::string path =
        PortraitFilePath(GetDialogHost().GetPortraitDir(), GetDialogHost().GetUserPortrait(m_requesterId));
    if (!path.empty() && ::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES)
        m_portrait = static_cast<HBITMAP>(::LoadImageA(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
    // m_portrait stays null when the default picture is shown, so the destructor deletes only a
    // bitmap loaded from file; the default one belongs to m_defaultPortrait.
    HBITMAP shown = m_portrait;
    if (!shown) {
        if (!m_defaultPortrait.m_hObject) m_defaultPortrait.LoadBitmap(IDB_DEFAULT_PORTRAIT);
        shown = m_defaultPortrait;
    }
    SendDlgItemMessage(IDC_QUITPOP_PORTRAIT, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(shown));
}

void CQuitRequestPopup::Answer(int agree)
{
    ::ReleaseCapture();
    if (m_answered) return;  // a second click while sinking
    m_answered = true;
    PlaySoundResource(kClickSound);
    StartHiding();
    // Posted, not sent: the popup does not wait for the owner to handle the answer.
    if (m_owner) ::PostMessageA(m_owner, WM_QUIT_ANSWER, static_cast<WPARAM>(m_requesterId), agree);
}

BOOL CQuitRequestPopup::OnCommand(WPARAM wp, LPARAM lp)
{
    // STN_CLICKED is 0, a code that buttons and menus send as well, so the control id decides and
    // other ids go to the base class.
    if (HIWORD(wp) == STN_CLICKED) {
        switch (LOWORD(wp)) {
        case IDC_QUITPOP_AGREE:
            Answer(1);
            return TRUE;
        case IDC_QUITPOP_REFUSE:
            Answer(0);
            return TRUE;
        default:
            break;
        }
    }
    return CSlidePopupDlg::OnCommand(wp, lp);
}
