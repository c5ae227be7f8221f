/*
 * Shows one user's record in a popup that is kept and refilled. CreatePopup has to come first,
 * because OnInitDialog makes the image list that Fill puts the portrait into. Fill stores the
 * record, and from it come the portrait, the texts and the user id that a refresh request carries.
 * The portrait has no control of its own: it is drawn together with the white face when the
 * background is erased.
 */
#include "game/CPlayerInfoDlg.h"

#include <cstring>

#include "framework/DialogHost.h"
#include "framework/HallWindow.h"
#include "framework/SkinLibrary.h"
#include "framework/SoundResource.h"
#include "game/PlayerDetails.h"
#include "res/GameDialogsRes.h"

namespace {

constexpr int kClickSound = 29010;
// Pixels of this colour become transparent when a portrait enters the image list.
const COLORREF kPortraitKey = RGB(0, 128, 128);

bool IsStaticControl(HWND control)
{
    // A class name too long for the buffer is cut to 15 characters, which still cannot equal
    // "Static".
    char name[16] = "";
    ::GetClassNameA(control, name, sizeof(name));
    return ::lstrcmpiA(name, "Static") == 0;
}

}  // namespace

CPlayerInfoDlg::CPlayerInfoDlg() : CDialog(IDD_PLAYER_INFO)
{
    std::memset(&m_record, 0, sizeof(m_record));
}

BOOL CPlayerInfoDlg::CreatePopup(CWnd* frame, HWND hall)
{
    // The frame's handle is kept for OnRefresh, which passes it to the hall along with the
    // request.
    m_frame = frame ? frame->m_hWnd : nullptr;
    m_hall = hall;
    return Create(IDD_PLAYER_INFO, frame);
}

BOOL CPlayerInfoDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    CSkinLibrary::Instance().SetDialogEraseBkgnd(m_hWnd, 1);
    // ILC_MASK gives the list the mask that the colour key is turned into; without it the
    // portrait's background would not be transparent.
    m_portraits.Create(kPortraitSize, kPortraitSize, ILC_COLOR24 | ILC_MASK, 1, 1);
    m_refresh.SubclassDlgItem(IDC_INFO_REFRESH, this);
    m_close.SubclassDlgItem(IDC_INFO_CLOSE, this);
    return TRUE;
}

void CPlayerInfoDlg::Fill(const PlayerRecord& record)
{
    m_record = record;
    LoadPortrait();
    const PlayerDetailsTexts texts = MakePlayerDetailsTexts(m_record);
    // The rows hold references into texts, so texts must outlive the loop below.
    const struct {
        int id;
        const std::string& text;
    } fields[] = {
        {IDC_INFO_NAME, texts.name},
        {IDC_INFO_SECOND_NAME, texts.secondName},
        {IDC_INFO_WEALTH, texts.wealthTitle},
        {IDC_INFO_SILVER, texts.silver},
        {IDC_INFO_LEVEL, texts.levelTitle},
        {IDC_INFO_SCORE, texts.score},
        {IDC_INFO_EXPERIENCE, texts.experience},
        {IDC_INFO_DISCONNECT, texts.disconnectRate},
        {IDC_INFO_SPEED, texts.speed},
        {IDC_INFO_WINS, texts.wins},
        {IDC_INFO_LOSSES, texts.losses},
        {IDC_INFO_DRAWS, texts.draws},
        {IDC_INFO_WIN_RATE, texts.winRate},
        {IDC_INFO_FRIEND, texts.isFriend},
        {IDC_INFO_UNWELCOME, texts.isUnwelcome},
        {IDC_INFO_WATCHING, texts.watching},
    };
    for (const auto& field : fields) SetDlgItemText(field.id, field.text.c_str());
    // Repaints the face as well as the portrait: the captions have no background of their own, and
    // old letters would otherwise remain under the new ones.
    Invalidate();
}

// Leaves exactly one picture in the list if loading succeeds, the user's file or else the built-in
// default. Before OnInitDialog there is no list and nothing is loaded.
void CPlayerInfoDlg::LoadPortrait()
{
    if (!m_portraits.m_hImageList) return;
    // Index -1 removes all images, so the next one added gets index 0, the one WM_ERASEBKGND
    // draws.
    m_portraits.Remove(-1);
    m_portraitFromFile = false;
    const std::string path = PortraitFilePath(GetDialogHost().GetPortraitDir(), m_record.portrait);
    if (!path.empty() && ::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES) {
        auto bitmap = static_cast<HBITMAP>(
            ::LoadImageA(nullptr, path.c_str(), IMAGE_BITMAP, kPortraitSize, kPortraitSize, LR_LOADFROMFILE));
        if (bitmap) {
            // The list copies the pixels, so the bitmap is deleted here either way. A result of -1
            // leaves the flag false and leads to the default picture.
            m_portraitFromFile = ::ImageList_AddMasked(m_portraits, bitmap, kPortraitKey) >= 0;
            ::DeleteObject(bitmap);
        }
    }
    if (!m_portraitFromFile) {
        auto bitmap = static_cast<HBITMAP>(::LoadImageA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDB_PLAYER_INFO_DEFAULT),
                                                        IMAGE_BITMAP, kPortraitSize, kPortraitSize, 0));
        if (bitmap) {
            ::ImageList_AddMasked(m_portraits, bitmap, kPortraitKey);
            ::DeleteObject(bitmap);
        }
    }
}

// Hides the window without destroying it, so the next Fill finds the controls and image list in
// place.
void CPlayerInfoDlg::OnClose()
{
    ::ReleaseCapture();
    PlaySoundResource(kClickSound);
    ShowWindow(SW_HIDE);
}

void CPlayerInfoDlg::OnRefresh()
{
    ::ReleaseCapture();
    PlaySoundResource(kClickSound);
    // This is just a posted request: the popup goes on showing the old record until Fill is called
    // again.
    PostToHallWindow(m_hall, kMsgHallShowPlayer, reinterpret_cast<WPARAM>(m_frame), m_record.userId);
}

void CPlayerInfoDlg::OnCancel()
{
    // Escape hides the popup like "关闭"; the object stays for the next showing.
    ShowWindow(SW_HIDE);
}

BOOL CPlayerInfoDlg::OnCommand(WPARAM wp, LPARAM lp)
{
    // STN_CLICKED is 0, the same value as a button's click or a menu command, so the control id
    // has to decide. Other ids go to the base class.
    if (HIWORD(wp) == STN_CLICKED) {
        switch (LOWORD(wp)) {
        case IDC_INFO_CLOSE:
            OnClose();
            return TRUE;
        case IDC_INFO_REFRESH:
            OnRefresh();
            return TRUE;
        default:
            break;
        }
    }
    return CDialog::OnCommand(wp, lp);
}

BOOL CPlayerInfoDlg::OnWndMsg(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result)
{
    switch (msg) {
    case WM_ERASEBKGND: {
        HDC dc = reinterpret_cast<HDC>(wp);
        RECT client;
        ::GetClientRect(m_hWnd, &client);
        ::FillRect(dc, &client, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
        // If neither picture could be loaded the list is empty, and the face stays plain white.
        if (m_portraits.m_hImageList && m_portraits.GetImageCount() > 0)
            ::ImageList_Draw(m_portraits, 0, dc, kPortraitX, kPortraitY, ILD_TRANSPARENT);
        *result = TRUE;
        return TRUE;
    }
    // Windows sends this message for read-only and disabled edits too, hence the test of the class
    // name. The null brush lets the white face show through.
    case WM_CTLCOLORSTATIC:
        // Captions stand on the white face; read-only edits keep the platform's colours.
        if (IsStaticControl(reinterpret_cast<HWND>(lp))) {
            ::SetBkMode(reinterpret_cast<HDC>(wp), TRANSPARENT);
            *result = reinterpret_cast<LRESULT>(::GetStockObject(NULL_BRUSH));
            return TRUE;
        }
        break;
    default:
        break;
    }
    return CDialog::OnWndMsg(msg, wp, lp, result);
}
