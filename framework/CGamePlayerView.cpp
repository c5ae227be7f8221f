/*
 * Shows the players and lookers-on of a game in a report list that mirrors a separate rows object.
 * Notifications go to the rows through Rows(), and the rows call back as each one is inserted,
 * deleted or changed; only then is the list touched, so row and item indexes have to agree. Clicks
 * and the menu run the other way: an item index becomes a user id, which leads to the chat input,
 * the hall or a call. The menu's commands use the id remembered when it opened, not the row.
 * Callbacks that arrive before the list window exists do nothing.
 */
#include "framework/CGamePlayerView.h"

#include <windowsx.h>

#include "controls/COwnerDrawMenu.h"
#include "framework/AppPaths.h"
#include "framework/CGameApp.h"
#include "framework/CGameChatView.h"
#include "framework/CWatchRequestDlg.h"
#include "framework/HallPlayerTable.h"
#include "framework/SoundResource.h"
#include "platform/CHeaderCtrl.h"
#include "transport/GameConnection.h"
#include "transport/Log.h"

namespace {

// The columns that SetCells fills. One that the current column set lacks is skipped there.
const char* const kCellColumns[] = {kPlayerColumnName, kPlayerColumnLevel, kPlayerColumnScore, kPlayerColumnSilver,
                                    kPlayerColumnWatched};

}  // namespace

CGamePlayerView::CGamePlayerView(UINT templateId) : CGameFormView(templateId) {}

CGamePlayerView::~CGamePlayerView()
{
    // The rows hold a plain pointer to this pane. It is taken back first, so that they cannot call
    // a pane that is already being destroyed.
    if (m_rows) m_rows->SetObserver(nullptr);
}

// Creates the rows on first use and again whenever the application's table is a different one;
// without a table it drops them and answers null. Methods that only read use m_rows directly and
// so create nothing.
PlayerRows* CGamePlayerView::Rows()
{
    HallPlayerTable* players = GetPlayers();
    if (players != m_rowsTable) {
        // Another table of records: the rows start again from it.
        m_rows.reset(players ? new PlayerRows(*players) : nullptr);
        m_rowsTable = players;
        if (m_rows) m_rows->SetObserver(this);
    }
    return m_rows.get();
}

// --- what the pane asks of the application ----------------------------------------------

HallPlayerTable* CGamePlayerView::GetPlayers() const
{
    CGameApp* app = GetApp();
    return app ? &app->Players() : nullptr;
}

// Like the other getters here, it gives a neutral answer when there is no application: false, 0,
// null or an empty text.
bool CGamePlayerView::IsSmallScreen() const
{
    CGameApp* app = GetApp();
    return app && app->IsSmallScreen();
}

int32_t CGamePlayerView::GetGameId() const
{
    CGameApp* app = GetApp();
    return app ? app->GetGameId() : 0;
}

int32_t CGamePlayerView::GetRoomId() const
{
    CGameApp* app = GetApp();
    return app ? app->GetRoomId() : 0;
}

// There are no portraits at this level: no image list here and -1 as the image number below.
// CreateList, OnRowInserted and ShowPlayerMenu take these answers to mean no picture.
CImageList* CGamePlayerView::GetPortraitList(bool) const
{
    return nullptr;
}

int CGamePlayerView::GetPortraitImage(int32_t) const
{
    return -1;
}

HWND CGamePlayerView::GetChatPane() const
{
    return nullptr;
}

HWND CGamePlayerView::GetHallWindow() const
{
    CGameApp* app = GetApp();
    return app ? app->GetHallWindow() : nullptr;
}

std::string CGamePlayerView::GetUserSettingsFile() const
{
    CGameApp* app = GetApp();
    return app ? GetUserDataPath(app->GetUserId()) : std::string();
}

void CGamePlayerView::SendCall(const CallRecord& call)
{
    CGameApp* app = GetApp();
    CGameConnection* connection = app ? app->GetConnection() : nullptr;
    // The server hears of the call only while there is a connection; the sound and the chat line
    // below follow in either case.
    if (connection) connection->CallPlayer(call.calledUserId);
    PlaySoundResource(kCallSound);
    // The cast gives null both for a missing pane and for a window of another class, so OnCall
    // runs only on a real chat pane.
    if (auto* chat = dynamic_cast<CGameChatView*>(CWnd::FromHandlePermanent(GetChatPane())))
        chat->OnCall(&call, sizeof call);
}

void CGamePlayerView::TrackMenu(COwnerDrawMenu& popup, POINT p)
{
    // The pane is the menu's owner, so the chosen item arrives in OnCommand.
    popup.TrackPopupMenu(TPM_RIGHTBUTTON, p.x, p.y, this);
}

void CGamePlayerView::SendChatInput(const std::string& text)
{
    HWND chat = GetChatPane();
    if (chat && !text.empty()) SendChatText(chat, WM_CHAT_SET_INPUT, text.c_str());
}

void CGamePlayerView::PostShowInHall(int32_t userId)
{
    HWND hall = GetHallWindow();
    CWnd* frame = GetTopLevelParent();
    // The handle can belong to a window that has since closed, hence IsWindow. The message is
    // posted, so the pane does not wait for the hall to act on it.
    if (!hall || !::IsWindow(hall) || userId == 0) return;
    ::PostMessageA(hall, WM_HALL_SHOW_PLAYER, reinterpret_cast<WPARAM>(frame ? frame->m_hWnd : m_hWnd),
                   static_cast<LPARAM>(userId));
}

// --- the rows ---------------------------------------------------------------------------

void CGamePlayerView::OnLookerArrived(const PlayerRecord& record)
{
    AddPlayer(record);
}

// Neither this method nor the forwarding ones after it touch the list: the rows report each change
// through the observer methods below.
void CGamePlayerView::AddPlayer(const PlayerRecord& record)
{
    if (PlayerRows* rows = Rows()) rows->AddPlayer(record);
}

void CGamePlayerView::RemovePlayerRow(const PlayerRecord& record)
{
    if (PlayerRows* rows = Rows()) rows->RemovePlayerRow(record.userId);
}

void CGamePlayerView::RemovePlayerAndRecord(PlayerRecord& record)
{
    // The rows get the record itself and may change it, while RemovePlayerRow hands over only the
    // user id.
    if (PlayerRows* rows = Rows()) rows->RemovePlayerAndRecord(record);
}

void CGamePlayerView::UpdateFromResult(const void* data, size_t size)
{
    if (PlayerRows* rows = Rows()) rows->UpdateFromResult(data, size);
}

void CGamePlayerView::OnScoresUpdate(const void* data, size_t size)
{
    if (PlayerRows* rows = Rows()) rows->OnScoresUpdate(data, size);
}

void CGamePlayerView::RefillChairs()
{
    if (PlayerRows* rows = Rows()) rows->RefillChairs();
}

void CGamePlayerView::RefillChairsMoved()
{
    RefillChairs();
}

void CGamePlayerView::OnSilverChanged(const void* data, size_t size)
{
    if (PlayerRows* rows = Rows()) rows->OnSilverChanged(data, size);
}

void CGamePlayerView::OnRecharge(const void* data, size_t size)
{
    if (PlayerRows* rows = Rows()) rows->OnRecharge(data, size, GetGameId());
}

void CGamePlayerView::OnGameResult(const void* data, size_t size)
{
    if (PlayerRows* rows = Rows()) rows->OnGameResult(data, size);
}

void CGamePlayerView::OnAmountUpdate(const void* data, size_t size)
{
    if (PlayerRows* rows = Rows()) rows->OnAmountUpdate(data, size);
}

bool CGamePlayerView::IsWatchAllowed(int32_t userId) const
{
    // Before there are any rows the answer is false; SetWatchAllowed creates them if need be.
    return m_rows && m_rows->IsWatchAllowed(userId);
}

void CGamePlayerView::SetWatchAllowed(int32_t userId, bool allowed)
{
    if (PlayerRows* rows = Rows()) rows->SetWatchAllowed(userId, allowed);
}

void CGamePlayerView::ShowWatchRequest(int32_t requesterId)
{
    CWatchRequestDlg::ShowRequest(this, GetTopLevelParent(), requesterId);
}

// --- the list follows the rows -------------------------------------------------------------

void CGamePlayerView::OnRowsCleared()
{
    // The rows can exist and report before the list window does, so each observer method tests the
    // handle.
    if (m_list.m_hWnd) m_list.DeleteAllItems();
}

void CGamePlayerView::OnRowInserted(int index)
{
    const PlayerRow* row = m_rows ? m_rows->Row(index) : nullptr;
    if (!m_list.m_hWnd || !row) return;
    LVITEMA item{};
    item.mask = LVIF_TEXT | LVIF_PARAM | LVIF_IMAGE;
    item.iItem = index;
    item.pszText = const_cast<LPSTR>("");
    // OnCustomDraw reads the user id back from here, so drawing needs no look at the rows.
    item.lParam = static_cast<LPARAM>(row->userId);
    // A looker-on has no portrait.
    const int image = row->lookerOn ? -1 : GetPortraitImage(row->portrait);
    // -1 cannot be passed on: in a list item it means that the list should ask its parent for the
    // image. I_IMAGENONE says that there is none.
    item.iImage = image >= 0 ? image : I_IMAGENONE;
    const int at = m_list.InsertItem(&item);
    // Later deletions and cell changes use the row's index as the item's, so a difference between
    // the two is worth a log line.
    if (at != index) LogWrite("player list: row %d went to %d", index, at);
    SetCells(index);
}

void CGamePlayerView::OnRowDeleted(int index)
{
    if (m_list.m_hWnd) m_list.DeleteItem(index);
}

void CGamePlayerView::OnRowChanged(int index)
{
    SetCells(index);
}

void CGamePlayerView::SetCells(int index)
{
    if (!m_list.m_hWnd || !m_rows) return;
    for (const char* column : kCellColumns) {
        // The position is looked up by name each time, since the columns and their order can
        // change with SetColumns.
        const int at = m_list.FindColumn(column);
        if (at >= 0) m_list.SetItemText(index, at, m_rows->CellText(index, column).c_str());
    }
}

// --- creation ---------------------------------------------------------------------------------

void CGamePlayerView::CreateFonts()
{
    LOGFONTA logFont{};
    ::GetObjectA(::GetStockObject(DEFAULT_GUI_FONT), sizeof(logFont), &logFont);
    // The old font is released before the new one is made, so the method can be called again.
    m_normalFont.DeleteObject();
    m_normalFont.CreateFontIndirect(&logFont);
    // The bold font differs from the normal one only in weight. OnCustomDraw uses it for the
    // user's own row.
    logFont.lfWeight = FW_BOLD;
    m_boldFont.DeleteObject();
    m_boldFont.CreateFontIndirect(&logFont);
}

BOOL CGamePlayerView::CreateList()
{
    const RECT rect{0, 0, 0, 0};
    // The empty rectangle is only a start; OnSize gives the list its real size.
    if (!m_list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SHOWSELALWAYS, rect, this, kListId)) return FALSE;
    m_list.AddExtendedStyle(LVS_EX_FULLROWSELECT);
    if (CImageList* images = GetPortraitList(IsSmallScreen())) m_list.SetImageList(images, LVSIL_SMALL);
    // The list borrows the font and does not own it, so m_normalFont must exist before this call
    // and last as long as the list.
    m_list.SetFont(&m_normalFont);
    return TRUE;
}

void CGamePlayerView::SetColumns()
{
    const HallPlayerTable* players = GetPlayers();
    // Without a player table the option counts as not set.
    m_list.SetColumnSpec(PlayerColumnSpec(players && players->GetRoomOptionBit2()));
    m_list.RebuildColumns();
    // New columns start with the relation colours off, so OnCustomDraw leaves the backgrounds
    // alone.
    m_relationColors = false;
}

void CGamePlayerView::OnInitialUpdate()
{
    CGameFormView::OnInitialUpdate();
    // No scroll range for the form itself: the list fills the pane and scrolls its own rows.
    SetScrollSizes(MM_TEXT, SIZE{0, 0});
    const std::string file = GetUserSettingsFile();
    if (file.empty()) return;
    // The file holds a colour as a plain number with red in the lowest byte, so 255 is pure red. A
    // missing key keeps the colour the member already has.
    auto colour = [&](const char* key, COLORREF fallback) {
        return static_cast<COLORREF>(::GetPrivateProfileIntA("PLAYER", key, static_cast<INT>(fallback), file.c_str()));
    };
    m_knownColour = colour("KnowColor", m_knownColour);
    m_friendColour = colour("FriendColor", m_friendColour);
    m_unwelcomeColour = colour("UnwelcomeColor", m_unwelcomeColour);
}

void CGamePlayerView::OnEnterGame()
{
    // The columns come first, because Refill writes into them through SetCells. The list is
    // emptied separately, so no old items stay when there are no rows.
    SetColumns();
    OnRowsCleared();
    if (PlayerRows* rows = Rows()) rows->Refill();
}

bool CGamePlayerView::OnSize(UINT type, int cx, int cy)
{
    const bool changed = CGameFormView::OnSize(type, cx, cy);
    // The first size message can arrive before the list has been created.
    if (changed && m_list.m_hWnd) m_list.MoveWindow(0, 0, cx, cy);
    return changed;
}

// --- clicks and the menu ---------------------------------------------------------------------

void CGamePlayerView::PutNameIntoChat(int row)
{
    if (m_rows) SendChatInput(m_rows->ChatInputName(row));
}

void CGamePlayerView::ShowPlayerInHall(int row)
{
    const PlayerRow* entry = m_rows ? m_rows->Row(row) : nullptr;
    if (entry) PostShowInHall(entry->userId);
}

void CGamePlayerView::OnRowClick()
{
    // The click has already moved the focus to its row by the time the notification arrives.
    const int row = m_list.GetNextItem(-1, LVNI_FOCUSED);
    if (row >= 0) PutNameIntoChat(row);
}

void CGamePlayerView::OnRowDblClk()
{
    const int row = m_list.GetNextItem(-1, LVNI_FOCUSED);
    const PlayerRow* entry = m_rows ? m_rows->Row(row) : nullptr;
    if (!entry) return;
    // Remembered just as for the menu, and the result is the same as choosing kMenuDetails there.
    m_menuRow = row;
    m_menuUser = entry->userId;
    ShowPlayerInHall(row);
}

void CGamePlayerView::OnContextMenu(POINT p)
{
    if (!m_list.m_hWnd || !m_rows) return;
    int row = -1;
    // Windows sends -1, -1 when the menu is called up from the keyboard. The selected row is used
    // then, and the menu opens at the middle of its icon: edges at 10 and 26 give 18.
    if (p.x == -1 && p.y == -1) {
        row = m_list.GetNextItem(-1, LVNI_SELECTED);
        RECT icon{};
        if (row < 0 || !m_list.GetItemRect(row, &icon, LVIR_ICON)) return;
        p = POINT{(icon.left + icon.right) / 2, (icon.top + icon.bottom) / 2};
        // The item's rectangle is in the list's coordinates, while the menu wants screen
        // coordinates.
        m_list.ClientToScreen(&p);
    } else {
        RECT window{};
        m_list.GetWindowRect(&window);
        // A click outside the list opens no menu and only clears the selection.
        if (!::PtInRect(&window, p)) {
            m_list.ClearSelection();
            return;
        }
        POINT client = p;
        m_list.ScreenToClient(&client);
        RECT headerItem{};
        CHeaderCtrl* header = m_list.GetHeaderCtrl();
        // The header covers the top of the list's client area. If it is 20 high, a click at 12
        // opens no menu, while one at 25 goes on to the hit test.
        if (header && header->GetItemRect(0, &headerItem) && client.y < headerItem.bottom - headerItem.top) return;
        row = m_list.HitTest(client);
        if (row < 0) return;
    }
    const PlayerRow* entry = m_rows->Row(row);
    if (!entry) return;
    m_menuRow = row;
    // Rows can come and go while the menu is open, so its commands go by this id.
    m_menuUser = entry->userId;
    ShowPlayerMenu(row, p);
}

void CGamePlayerView::ShowPlayerMenu(int row, POINT p)
{
    PlayerMenuItems items;
    if (!m_rows || !m_rows->MenuItems(row, items)) return;
    COwnerDrawMenu menu;
    if (!menu.LoadMenu(kMenuId)) {
        LogWrite("player list: menu %u missing", kMenuId);
        return;
    }
    auto* popup = dynamic_cast<COwnerDrawMenu*>(menu.GetSubMenu(0));
    // The calls below need the owner-drawn kind of popup. Without it the loaded menu is freed and
    // nothing is shown.
    if (!popup) {
        menu.DestroyMenu();
        return;
    }
    const int image = items.hasRecord ? GetPortraitImage(items.portrait) : -1;
    CImageList* small = image >= 0 ? GetPortraitList(true) : nullptr;
    popup->ModifyMenu(items.displayName.c_str(), kMenuHello, small, image);
    if (items.silverFirst) {
        // The items follow the columns' order.
        popup->RemoveMenu(kMenuSilver, MF_BYCOMMAND);
        // Goes in before the level item with an empty text that ModifyMenu fills in below, so this
        // has to happen before those calls.
        popup->InsertMenu(kMenuLevel, MF_BYCOMMAND | MF_STRING, kMenuSilver, "");
    }
    popup->ModifyMenu(items.levelText.c_str(), kMenuLevel, nullptr, -1);
    popup->ModifyMenu(items.scoreText.c_str(), kMenuScore, nullptr, -1);
    popup->ModifyMenu(items.silverText.c_str(), kMenuSilver, nullptr, -1);
    if (!items.callEnabled) popup->EnableMenuItem(kMenuCall, MF_BYCOMMAND | MF_GRAYED);
    popup->SetBoldItem(kMenuDetails);
    // Gets the popup with its texts and states already set, so changes made there are the last
    // before it is shown.
    UpdateMenu(row, *popup);
    TrackMenu(*popup, p);
    // Tracking ends only when the popup has closed, so the menu can go now. The command still to
    // come relies on m_menuUser, not on the menu.
    menu.DestroyMenu();
}

void CGamePlayerView::OnPutNameIntoChat()
{
    if (m_rows) SendChatInput(m_rows->ChatInputForUser(m_menuUser));
}

void CGamePlayerView::OnShowInHall()
{
    // A user who has left the rows since the menu opened is not looked up in the hall.
    if (m_rows && m_rows->FindRow(m_menuUser) >= 0) PostShowInHall(m_menuUser);
}

void CGamePlayerView::OnCallPlayer()
{
    CallRecord call{};
    // The call is sent only if MakeCall accepts the user and fills in the record.
    if (m_rows && m_rows->MakeCall(m_menuUser, GetRoomId(), call)) SendCall(call);
}

LRESULT CGamePlayerView::OnCustomDraw(NMLVCUSTOMDRAW* draw)
{
    const DWORD stage = draw->nmcd.dwDrawStage;
    // The list first asks about the whole drawing and then about each item. The flags requesting
    // item and subitem notices have the same value, so one answer leads from either stage to the
    // next.
    if (stage == CDDS_PREPAINT || stage == CDDS_ITEMPREPAINT) return CDRF_NOTIFYSUBITEMDRAW;
    if (stage != (CDDS_ITEMPREPAINT | CDDS_SUBITEM)) return CDRF_DODEFAULT;
    const int32_t user = static_cast<int32_t>(draw->nmcd.lItemlParam);
    const HallPlayerTable* players = GetPlayers();
    // An id of 0 never counts as the user's own. The font is selected for every cell, since the
    // bold one would otherwise remain in use for the rows drawn after it.
    const bool own = players && user != 0 && user == players->GetUserId();
    ::SelectObject(draw->nmcd.hdc, (own ? m_boldFont : m_normalFont).m_hObject);
    if (m_relationColors && players) {
        // The first match decides: a friend who is also a known player gets the friend colour.
        if (players->IsFriend(user))
            draw->clrTextBk = m_friendColour;
        else if (players->IsKnownPlayer(user))
            draw->clrTextBk = m_knownColour;
        else if (players->IsUnwelcome(user))
            draw->clrTextBk = m_unwelcomeColour;
    }
    return CDRF_NEWFONT;
}

// --- messages ---------------------------------------------------------------------------------

BOOL CGamePlayerView::OnWndMsg(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result)
{
    switch (msg) {
    case WM_CREATE:
        *result = Default();
        if (*result == -1) return TRUE;
        // The fonts must exist before CreateList hands one to the list. If the list cannot be
        // made, the result -1 makes the creation of the pane fail too.
        CreateFonts();
        if (!CreateList()) *result = -1;
        return TRUE;
    case WM_CONTEXTMENU:
        // These macros keep the sign, which the -1, -1 of the keyboard and screens left of the
        // main one need.
        OnContextMenu(POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)});
        *result = 0;
        return TRUE;
    case kEnterGameMessage:
        OnEnterGame();
        *result = 0;
        return TRUE;
    default:
        return CGameFormView::OnWndMsg(msg, wp, lp, result);
    }
}

BOOL CGamePlayerView::OnCommand(WPARAM wp, LPARAM lp)
{
    // Only menus and accelerators send 0 here; a control's notification carries its window handle.
    if (lp == 0) {
        switch (LOWORD(wp)) {
        case kMenuHello:
            OnPutNameIntoChat();
            return TRUE;
        case kMenuDetails:
            OnShowInHall();
            return TRUE;
        case kMenuCall:
            OnCallPlayer();
            return TRUE;
        default:
            break;
        }
    }
    return CGameFormView::OnCommand(wp, lp);
}

BOOL CGamePlayerView::OnNotify(WPARAM wp, LPARAM lp, LRESULT* result)
{
    const auto* header = reinterpret_cast<const NMHDR*>(lp);
    // Both the number and the window must match, so another sender that happens to use the same
    // number goes to the base class.
    if (header && header->idFrom == kListId && header->hwndFrom == m_list.m_hWnd) {
        switch (header->code) {
        case NM_CUSTOMDRAW:
            *result = OnCustomDraw(reinterpret_cast<NMLVCUSTOMDRAW*>(lp));
            return TRUE;
        case NM_CLICK:
            // A click beside the rows names no item.
            if (reinterpret_cast<const NMITEMACTIVATE*>(lp)->iItem >= 0) OnRowClick();
            *result = 0;
            return TRUE;
        case NM_DBLCLK:
            if (reinterpret_cast<const NMITEMACTIVATE*>(lp)->iItem >= 0) OnRowDblClk();
            *result = 0;
            return TRUE;
        default:
            break;
        }
    }
    return CGameFormView::OnNotify(wp, lp, result);
}
