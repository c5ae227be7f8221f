/*
 * Turns the table state or a raw record into a chat line and appends it to the pane's window. Each
 * Add method hands the text from its matching line method to AppendLine, which drops an empty
 * string, so a record too short to read prints nothing. The player table is fetched anew for each
 * line that names someone; when it is null the names stay empty and the rest of the line still
 * appears.
 */
#include "game/CChatView.h"

#include <cstring>

#include "framework/CGameApp.h"
#include "framework/ChatLineText.h"
#include "framework/HallPlayerTable.h"
#include "game/CGameState.h"

namespace {

// Copied byte by byte because a record's bytes need not be aligned for an int32_t. There is no
// bounds check here: callers test the size first.
int32_t WordAt(const void* data, size_t offset)
{
    int32_t value = 0;
    std::memcpy(&value, static_cast<const uint8_t*>(data) + offset, sizeof value);
    return value;
}

}  // namespace

CChatView::CChatView() : CGameChatView(kTemplateId) {}

CChatView::~CChatView() = default;

void CChatView::OnInitialUpdate()
{
    CGameChatView::OnInitialUpdate();
    SetEmoticonIcons(kFaceButtonIcon);
    if (m_log.m_hWnd) m_log.SendMessage(EM_SETBKGNDCOLOR, 0, static_cast<LPARAM>(RGB(240, 255, 255)));
}

const HallPlayerTable* CChatView::GetPlayerTable() const
{
    const CGameApp* app = GetApp();
    return app ? &app->Players() : nullptr;
}

void CChatView::AppendLine(const std::string& line)
{
    if (!line.empty() && m_hWnd) AppendChatLine(m_hWnd, line.c_str());
}

std::string CChatView::RoundLine(const CGameState& state) const
{
    return ComposeChatLine("【第%d局】打<c=255>%s <>基础分<c=255>%d<>分\r\n",
                           {state.GetRound(), ChatSystemText(state.GetLevelName()), state.GetBaseScore()});
}

std::string CChatView::StartedLine(const void* data, size_t size) const
{
    if (!data || size < sizeof(int32_t)) return {};
    const HallPlayerTable* players = GetPlayerTable();
    const std::string name = players ? players->GetUserDisplayName(WordAt(data, 0)) : std::string();
    return ComposeChatLine("<c=%d> %s 已经开始\r\n", {kGreyColour, ChatPlainName(name)});
}

std::string CChatView::TrumpAndBankerLine(const CGameState& state) const
{
    const HallPlayerTable* players = GetPlayerTable();
    const int caller = state.GetCallerChair();
    std::string callerName = "系统";
    // A caller chair of -1 means that no player called, and the line then names the system as
    // caller. Other values go through the chair lookup.
    if (caller != -1) callerName = ChatPlainName(players ? players->GetChairName(caller) : std::string());
    const std::string banker = ChatPlainName(players ? players->GetChairName(state.GetBankerChair()) : std::string());
    return ComposeChatLine(" 叫主：<c=255>%s\r\n <>坐庄：<c=255>%s\r\n\r\n", {callerName, banker});
}

std::string CChatView::WatchPermissionLine(const void* data, size_t size) const
{
    constexpr size_t kRecordSize = 6 * sizeof(int32_t);
    // The last word read starts at byte 20 and ends at 24, the full record size, so a 20-byte
    // record gives an empty line.
    if (!data || size < kRecordSize) return {};
    const HallPlayerTable* players = GetPlayerTable();
    auto name = [&](int32_t user) { return ChatPlainName(players ? players->GetUserName(user) : std::string()); };
    return ComposeChatLine(" <c=%d>%s%s%s看牌 \r\n", {kWatchLineColour, name(WordAt(data, 0)),
                                                      WordAt(data, 20) != 0 ? "允许" : "禁止", name(WordAt(data, 16))});
}

void CChatView::AddRoundLine(const CGameState& state)
{
    AppendLine(RoundLine(state));
}

void CChatView::AddStartedLine(const void* data, size_t size)
{
    AppendLine(StartedLine(data, size));
}

void CChatView::AddTrumpAndBankerLine(const CGameState& state)
{
    AppendLine(TrumpAndBankerLine(state));
}

void CChatView::AddWatchPermissionLine(const void* data, size_t size)
{
    AppendLine(WatchPermissionLine(data, size));
}
