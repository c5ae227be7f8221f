/*
 * Adds two exchanges to the framework's player list: letting a looker-on see the local hand, and
 * answering another player's request to leave. The menu command sends the pane a message with the
 * wanted state, and its handler tells the connection, records the permission and writes a chat
 * line. A quit request sounds, opens a popup and comes back as an answer message, which is
 * reported in the chat and sent on. Application, connection, player table and chat pane are looked
 * up at each use and may be missing.
 */
#include "game/CPlayerView.h"

#include <algorithm>
#include <cstring>

#include "controls/COwnerDrawMenu.h"
#include "framework/CGameApp.h"
#include "framework/ChatLineText.h"
#include "framework/HallPlayerTable.h"
#include "framework/IGameFrameOps.h"
#include "framework/SoundResource.h"
#include "platform/CWinThread.h"
#include "game/CChatView.h"
#include "game/CLevelUpConnection.h"
#include "game/CQuitRequestPopup.h"
#include "transport/Log.h"

namespace {

// A menu text shows '&' as itself.
std::string MenuPlainText(const std::string& text)
{
    // A single '&' in a menu would underline the next character, so "Tom&Amy" becomes "Tom&&Amy".
    std::string out;
    for (char c : text) {
        out += c;
        if (c == '&') out += '&';
    }
    return out;
}

}  // namespace

CPlayerView::CPlayerView() : CGamePlayerView(kTemplateId) {}

CPlayerView::~CPlayerView() = default;

void CPlayerView::OnEnterGame()
{
    CGamePlayerView::OnEnterGame();
    if (m_list.m_hWnd) {
        // Both colours are set, as the text cells would otherwise stand out as boxes against the
        // list.
        m_list.SendMessage(LVM_SETBKCOLOR, 0, static_cast<LPARAM>(kListColour));
        m_list.SendMessage(LVM_SETTEXTBKCOLOR, 0, static_cast<LPARAM>(kListColour));
    }
}

void CPlayerView::UpdateMenu(int row, COwnerDrawMenu& menu)
{
    UpdateWatchMenuItem(row, menu);
}

void CPlayerView::UpdateWatchMenuItem(int row, COwnerDrawMenu& menu)
{
    // The item starts out grey, so each early return below leaves it disabled.
    menu.EnableMenuItem(kMenuAllowWatch, MF_BYCOMMAND | MF_DISABLED | MF_GRAYED);
    const HallPlayerTable* players = GetPlayers();
    if (!players || row < 0) return;
    const int32_t user = GetMenuUser();
    // Only a looker-on, only for a player, and only while the own hand holds cards.
    if (!players->IsKnownUser(user) || players->GetLookerFlag() != 0 || CountOwnHandCards() <= 0) return;
    // Equal chair numbers mean the user is at the local player's own seat. For a looker-on at
    // another chair the item stays grey, though its caption is still updated.
    if (players->GetUserChair(user) == players->GetChairNo())
        menu.EnableMenuItem(kMenuAllowWatch, MF_BYCOMMAND | MF_ENABLED);
    const std::string name = m_list.m_hWnd ? MenuPlainText(m_list.GetItemText(row, 0)) : std::string();
    // The caption names what a click will do, the opposite of the present state: while Tom is
    // allowed to watch it reads "禁止Tom看牌".
    const std::string text = (IsWatchAllowed(user) ? "禁止" : "允许") + name + "看牌";
    menu.SetMenuText(kMenuAllowWatch, text.c_str(), MF_BYCOMMAND);
}

void CPlayerView::OnToggleWatchPermission()
{
    // The user may have left the list while the menu was open, so the row is looked up again.
    PlayerRows* rows = Rows();
    const int32_t user = GetMenuUser();
    if (!rows || user == 0 || rows->FindRow(user) < 0) return;
    // The last argument is the new state, not the present one: 0 for a user now allowed, 1 for one
    // who is not.
    SendMessage(kSetWatchPermissionMessage, static_cast<WPARAM>(user), IsWatchAllowed(user) ? 0 : 1);
}

void CPlayerView::OnSetWatchPermission(int32_t userId, bool allow)
{
    if (userId == 0) return;
    // Sending comes first. If it fails, the stored permission and the menu caption stay as they
    // were and no chat line appears.
    if (!SendWatchPermission(userId, allow)) {
        LogWrite("player list: the watch permission for %d did not go out", userId);
        return;
    }
    SetWatchAllowed(userId, allow);
    CChatView* chat = GetGameChatView();
    const HallPlayerTable* players = GetPlayers();
    if (!chat || !players) return;
    // Six 32-bit values, 24 bytes: own id, room, table, chair, the looker-on's id and 1 for
    // allowed or 0 for forbidden. AddWatchPermissionLine receives them as raw bytes, so order and
    // width matter.
    const int32_t record[6] = {players->GetUserId(), GetRoomId(),  players->GetTableNo(),
                               players->GetChairNo(), userId, allow ? 1 : 0};
    chat->AddWatchPermissionLine(record, sizeof record);
}

void CPlayerView::CreateQuitRequestPopup(int32_t requesterId, const char* reason, size_t size)
{
    PlayQuitRequestSound();
    // The field need not be terminated.
    const size_t limit = reason ? std::min(size, kQuitReasonBytes) : 0;
    // The text ends at the first zero byte or at the limit, whichever comes first; a null reason
    // gives an empty string.
    OpenQuitRequestPopup(requesterId, std::string(reason ? reason : "", strnlen(reason ? reason : "", limit)));
}

void CPlayerView::OnAnswerQuitRequest(int32_t requesterId, bool agree)
{
    const HallPlayerTable* players = GetPlayers();
    // Without a player table both names stay empty, but the line and the answer are still
    // attempted.
    const std::string own = players ? players->GetUserName(players->GetUserId()) : std::string();
    const std::string requester = players ? players->GetUserName(requesterId) : std::string();
    ShowAppChatLine(ComposeChatLine(" <c=%d>%s%s%s的退出请求 \r\n", {kQuitLineColour, ChatPlainName(own),
                                                                    agree ? "答应" : "拒绝", ChatPlainName(requester)}));
    SendQuitAnswer(requesterId, agree);
}

// --- what the pane asks of the application ---------------------------------------------------

int CPlayerView::CountOwnHandCards() const
{
    // With no counter set the hand counts as empty, which keeps the watch item grey.
    return m_handCounter ? m_handCounter() : 0;
}

bool CPlayerView::SendWatchPermission(int32_t userId, bool allow)
{
    CGameApp* app = GetApp();
    // The cast gives null for a connection of another kind, so the result is false just as with no
    // application.
    auto* connection = app ? dynamic_cast<CLevelUpConnection*>(app->GetConnection()) : nullptr;
    return connection && connection->SetWatchPermission(userId, allow);
}

bool CPlayerView::SendQuitAnswer(int32_t requesterId, bool agree)
{
    CGameApp* app = GetApp();
    auto* connection = app ? dynamic_cast<CLevelUpConnection*>(app->GetConnection()) : nullptr;
    return connection && connection->AnswerQuitRequest(requesterId, agree);
}

void CPlayerView::ShowAppChatLine(const std::string& line)
{
    if (line.empty()) return;
    if (CGameApp* app = GetApp()) app->ShowChatLine(line.c_str());
}

void CPlayerView::PlayQuitRequestSound()
{
    // Played directly: the silence option does not apply.
    PlaySoundResource(kQuitRequestSound);
}

void CPlayerView::OpenQuitRequestPopup(int32_t requesterId, const std::string& reason)
{
    // An opener that has been set replaces the popup entirely; the answer then has to arrive as
    // kAnswerQuitRequestMessage from elsewhere.
    if (m_quitPopupOpener) {
        m_quitPopupOpener(*this, requesterId, reason);
        return;
    }
    // Its answer comes back to this pane as WM_USER+35104.
    CQuitRequestPopup::ShowRequest(this, requesterId, reason.c_str(), reason.size());
}

CChatView* CPlayerView::GetGameChatView() const
{
    // The main frame hands out its panes.
    auto* frame = dynamic_cast<IGameFrameOps*>(AfxGetMainWnd());
    // Null when the main window is missing or of another kind, or when its chat pane is not a
    // CChatView; callers must check.
    return frame ? dynamic_cast<CChatView*>(frame->GetChatView()) : nullptr;
}

HWND CPlayerView::GetChatPane() const
{
    CChatView* chat = GetGameChatView();
    return chat ? chat->m_hWnd : nullptr;
}

// --- messages --------------------------------------------------------------------------------

BOOL CPlayerView::OnWndMsg(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result)
{
    switch (msg) {
    case kSetWatchPermissionMessage:
        // The sender packs the user id into wp and the wanted state into lp, where anything but 0
        // means allow.
        OnSetWatchPermission(static_cast<int32_t>(wp), lp != 0);
        *result = 0;
        return TRUE;
    case kAnswerQuitRequestMessage:
        OnAnswerQuitRequest(static_cast<int32_t>(wp), lp != 0);
        *result = 0;
        return TRUE;
    default:
        return CGamePlayerView::OnWndMsg(msg, wp, lp, result);
    }
}

BOOL CPlayerView::OnCommand(WPARAM wp, LPARAM lp)
{
    // A menu command has a zero lParam, whereas a control's notification carries its window handle
    // there, so a control with the same id is not taken for the menu item.
    if (lp == 0 && LOWORD(wp) == kMenuAllowWatch) {
        OnToggleWatchPermission();
        return TRUE;
    }
    return CGamePlayerView::OnCommand(wp, lp);
}
