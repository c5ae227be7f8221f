/*
 * Turns incoming notifications into changes of the shared player records and calls on the frame's
 * panes, or into a countdown box. HandleServerEvent filters events by connection token and passes
 * the rest to Dispatch, whose switch picks one handler. Where a handler applies new values, it
 * does so before the panes are told, so a pane that reads the player table finds them there. When
 * someone leaves, the order is reversed: the panes get the filled record first and it is emptied
 * last. Frame and panes are looked up again for each use and can be missing, which does not stop
 * the remaining steps.
 */
#include "framework/CGameNotifyHandler.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

#include "controls/Cp936Text.h"
#include "framework/HallPlayerTable.h"
#include "framework/ICountdownBoxOps.h"
#include "framework/IGameAppOps.h"
#include "framework/IGameChatViewOps.h"
#include "framework/IGameFrameOps.h"
#include "framework/IGamePlayerViewOps.h"
#include "framework/IGameTableViewOps.h"
#include "framework/NotifyData.h"
#include "framework/NotifyRecords.h"
#include "transport/GameRequestRecords.h"
#include "transport/Log.h"
#include "transport/WireFormat.h"

namespace {

// How long a box stays up. The shorter time goes with the one-sentence notices, the longer one
// with the opening hours, the server's own text and the result link.
constexpr int kUserBoxSeconds = 30;
constexpr int kLongBoxSeconds = 60;
// Added to the box's height for each opening interval listed, so three intervals ask for 36 more
// and none for 0.
constexpr int kOpenIntervalHeight = 12;

// In these formats the order and type of the placeholders must match the arguments at the
// FormatNotifyText call. kTextPlayerRoundLimit, for example, takes the name first and the number
// second.
constexpr char kTextSilverTooLow[] = "%s的银子不够了，这一桌游戏结束。";
constexpr char kTextScoreTooLow[] = "%s的积分不够了，这一桌游戏结束。";
constexpr char kTextScoreTooHigh[] = "%s的积分超出限制，这一桌游戏结束。";
constexpr char kTextPlayerRoundLimit[] = "%s的总局数超出限制(%d局)，这一桌游戏结束。";
constexpr char kTextTableRoundLimit[] = "这一桌的局数超出限制(%d局)，游戏结束。";
constexpr char kTextOutsideHours[] = "已超出限定时间，不能继续游戏。";
constexpr char kTextOpenHoursHead[] = "下列时间段开放：\r\n\r\n";
// Takes hour, minute, hour, minute. The two-digit minutes make five past nine read 9点05分 and not
// 9点5分.
constexpr char kTextOpenInterval[] = "%d点%02d分 ~ %d点%02d分\r\n";
constexpr char kTextWatchedLeft[] = "%s 已经离开，旁观结束。";
constexpr char kTextViewResult[] = "查看成绩";
constexpr char kTextQuit[] = "退出";

// Must hold before a chair number from the data is used to reach a chair. The number is signed, so
// values below 0 are ruled out as well as those from kRecordChairs up.
bool IsChair(int32_t chair)
{
    return chair >= 0 && chair < kRecordChairs;
}

// ReadText returns this result directly as its own failure, so it has to stay false; the handlers
// ignore it and return on their own.
bool Refuse(int32_t code, size_t size, const char* why)
{
    return RefuseNotification("notification", code, size, why);
}

// The needed size is the least that is accepted and may be smaller than the record. OnCall, for
// instance, asks only for the bytes up to the end of calledUserId.
template <typename Record>
bool ReadRecord(const void* data, size_t size, size_t needed, Record& record, int32_t code)
{
    return ReadNotifyRecord(data, size, needed, record, "notification", code);
}

// A text from offset to its zero, which must lie in the data and within
// kNotifyTextMax bytes.
bool ReadText(const void* data, size_t size, size_t offset, std::string& text, int32_t code)
{
    // With size equal to offset there is no room even for the ending zero. Refusing that here also
    // keeps size - offset below from wrapping round to a huge value.
    if (!data || size <= offset)
        return Refuse(code, size, "too short for its text");
    const char* start = static_cast<const char*>(data) + offset;
    // The search ends with the data or after kNotifyTextMax bytes, whichever comes first. The zero
    // counts towards that limit, so the longest accepted text has kNotifyTextMax - 1 bytes, and a
    // longer one is refused, not cut.
    const size_t room = size - offset < kNotifyTextMax ? size - offset : kNotifyTextMax;
    const void* end = std::memchr(start, 0, room);
    if (!end)
        return Refuse(code, size, "text not terminated");
    // A zero at the very start gives an empty text, which still counts as success.
    text.assign(start, static_cast<const char*>(end) - start);
    return true;
}

// A fixed name field can arrive filled to its last byte, and reading it as a C string would then
// run past it. The length comes from the array type, so a plain pointer cannot be passed by
// mistake.
template <size_t N>
bool Terminated(const char (&field)[N])
{
    return std::memchr(field, 0, N) != nullptr;
}

// The title cut to what the record holds, never inside a character.
void CopyLevelTitle(char (&title)[sizeof(PlayerRecord::levelTitle)], const char (&source)[32])
{
    // The source may use all 32 bytes without a zero; all of them then count as text.
    const void* end = std::memchr(source, 0, sizeof source);
    const std::string_view text(source, end ? static_cast<const char*>(end) - source : sizeof source);
    // One byte is held back for the ending zero. A character in this code page takes one or two
    // bytes, so when the limit falls between the two halves of one, the prefix ends a byte
    // earlier.
    const size_t n = Cp936PrefixLength(text, sizeof title - 1);
    // Clearing the whole field first supplies the ending zero and removes what a longer earlier
    // title would leave behind the new one.
    std::memset(title, 0, sizeof title);
    std::memcpy(title, text.data(), n);
}

}  // namespace

// Only references are kept, so the application and the box operations must outlive the handler.
CGameNotifyHandler::CGameNotifyHandler(IGameAppOps& app, ICountdownBoxOps& boxes) : m_app(app), m_boxes(boxes) {}

CGameNotifyHandler::~CGameNotifyHandler() = default;

HallPlayerTable& CGameNotifyHandler::Players()
{
    return m_app.Players();
}

// Asked of the frame at every call and not remembered, so a pane that is created or closed between
// two notifications is noticed. Each caller therefore has to test the result.
IGameTableViewOps* CGameNotifyHandler::TableView()
{
    IGameFrameOps* frame = m_app.GetFrameOps();
    return frame ? frame->GetTableView() : nullptr;
}

IGameChatViewOps* CGameNotifyHandler::ChatView()
{
    IGameFrameOps* frame = m_app.GetFrameOps();
    return frame ? frame->GetChatView() : nullptr;
}

IGamePlayerViewOps* CGameNotifyHandler::PlayerView()
{
    IGameFrameOps* frame = m_app.GetFrameOps();
    return frame ? frame->GetPlayerView() : nullptr;
}

// Covers boxes that carry nothing but a text. OnResultLink fills in its own request because it
// also needs an address and button texts.
void CGameNotifyHandler::ShowNoticeBox(const std::string& text, int seconds, int extraHeight)
{
    ModelessBoxRequest request;
    request.text = text;
    request.seconds = seconds;
    request.extraHeight = extraHeight;
    m_boxes.ShowModelessBox(request);
}

// The order of the tests matters. The token is compared before the code, so the closing of an
// older connection is dropped and cannot be taken for the loss of the current one.
ServerEventRoute CGameNotifyHandler::HandleServerEvent(MessageContextPtr context, MessageRecordPtr record,
                                                       int32_t currentToken)
{
    if (!context || !record)
        return ServerEventRoute::kDropped;
    if (context->token != currentToken)
        return ServerEventRoute::kDropped;
    if (record->code == kNotifyClosed || record->code == kNotifyError)
        return ServerEventRoute::kDisconnected;
    // A length of 0 without data is consistent and goes on as an empty notification. A negative
    // length, or a positive one with no data behind it, is not.
    if (record->dataLength < 0 || (record->dataLength > 0 && !record->data)) {
        LogWrite("notification %d dropped: inconsistent data", record->code);
        return ServerEventRoute::kDropped;
    }
    // The length is known to be 0 or more here, so the cast cannot turn a negative value into a
    // huge size.
    Dispatch(record->code, record->data, size_t(record->dataLength));
    return ServerEventRoute::kDispatched;
}

// True means that the code is known here, not that anything changed: a handler that refuses its
// record still counts as having taken it.
bool CGameNotifyHandler::Dispatch(int32_t code, const void* data, size_t size)
{
    // Without data the size is forced to 0, so the length the handlers see never promises bytes
    // that are not there.
    if (!data)
        size = 0;
    switch (code) {
    case kNotifySystemText: OnSystemText(data, size); return true;
    case kNotifyCall: OnCall(data, size); return true;
    case kNotifyChat: OnChat(data, size); return true;
    case kNotifyTableOver: OnTableOver(data, size); return true;
    case kNotifyPlayerLeft: OnPlayerLeft(data, size); return true;
    case kNotifyPlayerEntered: OnPlayerEntered(data, size); return true;
    case kNotifyLookerLeft: OnLookerLeft(data, size); return true;
    case kNotifyHallNotice: OnHallNotice(data, size); return true;
    case kNotifySeatList: OnSeatList(data, size); return true;
    case kNotifyScoresUpdate: OnScoresUpdate(data, size); return true;
    case kNotifySilverTooLow: OnSilverTooLow(data, size); return true;
    case kNotifyScoreTooLow: OnScoreTooLow(data, size); return true;
    case kNotifyScoreTooHigh: OnScoreTooHigh(data, size); return true;
    case kNotifyPlayerRoundLimit: OnPlayerRoundLimit(data, size); return true;
    case kNotifyTableRoundLimit: OnTableRoundLimit(data, size); return true;
    case kNotifyOutsideOpenHours: OnOutsideOpenHours(data, size); return true;
    case kNotifyServerMessage: OnServerMessage(data, size); return true;
    case kNotifyChatAlt: OnChatAlt(data, size); return true;
    case kNotifyResultLink: OnResultLink(data, size); return true;
    case kNotifySafeBox: OnSafeBoxNotice(data, size); return true;
    case kNotifyClothing: OnClothingChanged(data, size); return true;
    case kNotifyMembership: OnMembershipChanged(data, size); return true;
    case kNotifyMovedTable: OnMovedTable(data, size); return true;
    case kNotifyMemberAmulet: OnMemberAmulet(data, size); return true;
    case kNotifyNamesUpdate: OnNamesUpdate(data, size); return true;
    case kNotify2DCodeText: On2DCodeText(data, size); return true;
    case kNotifyLotteryNotice: OnLotteryNotice(data, size); return true;
    case kNotifyLotteryNotice2: OnLotteryNotice2(data, size); return true;
    case kNotifyLotteryWin: OnLotteryWin(data, size); return true;
    case kNotifyLotteryBroadcast: OnLotteryBroadcast(data, size); return true;
    case kNotifyRecharge: OnRecharge(data, size); return true;
    case kNotifyAmountUpdate: OnAmountUpdate(data, size); return true;
    case kNotifyGameResult: OnGameResult(data, size); return true;
    // False lets the caller tell an unknown code from one that was handled.
    default: return false;
    }
}

void CGameNotifyHandler::OnScoresUpdate(const void* data, size_t size)
{
    ScoreUpdateHead head;
    if (!ReadRecord(data, size, sizeof head, head, kNotifyScoresUpdate))
        return;
    // The count is bounded before it enters the size calculation below, where a negative value
    // cast to size_t would become enormous.
    if (head.count < 0 || head.count > kMaxScoreEntries) {
        Refuse(kNotifyScoresUpdate, size, "entry count out of range");
        return;
    }
    // The data may be longer than its entries need, but not shorter: with a count of 3 it must
    // hold the head and three whole entries.
    if (size < sizeof head + size_t(head.count) * sizeof(ScoreUpdateEntry)) {
        Refuse(kNotifyScoresUpdate, size, "shorter than its entries");
        return;
    }
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    for (int32_t i = 0; i < head.count; ++i) {
        ScoreUpdateEntry entry;
        // Copied out and not read through a cast pointer, since nothing guarantees that an entry
        // in the data is aligned for its type.
        std::memcpy(&entry, bytes + sizeof head + size_t(i) * sizeof entry, sizeof entry);
        PlayerRecord* record = Players().FindPlayer(entry.userId);
        // A user without a record here is passed over, and the remaining entries are still
        // applied.
        if (!record)
            continue;
        record->silver = entry.silver;
        record->score = entry.score;
        record->level = entry.level;
        CopyLevelTitle(record->levelTitle, entry.levelTitle);
    }
    // The pane gets the whole block once all records hold the new values.
    if (IGamePlayerViewOps* view = PlayerView())
        view->OnScoresUpdate(data, size);
}

// The data is not looked at. The table is marked as no longer live and reset before the connection
// is closed, and both application calls are made even when there is no frame.
void CGameNotifyHandler::OnTableOver(const void*, size_t)
{
    if (IGameFrameOps* frame = m_app.GetFrameOps())
        frame->SetTableLive(0);
    if (IGameTableViewOps* view = TableView())
        view->ResetTable();
    m_app.ShowWaitingText(nullptr, 0);
    m_app.CloseConnection();
}

// The bytes go to the chat pane as they came, together with their length. Without a chat pane the
// notification has no effect.
void CGameNotifyHandler::OnChat(const void* data, size_t size)
{
    if (IGameChatViewOps* view = ChatView())
        view->OnChatReceived(data, size);
}

void CGameNotifyHandler::OnChatAlt(const void* data, size_t size)
{
    if (IGameChatViewOps* view = ChatView())
        view->OnChatReceivedAlt(data, size);
}

void CGameNotifyHandler::OnCall(const void* data, size_t size)
{
    CallRecord call;
    // Only the part up to calledUserId is required, because that is the last field this handler
    // needs; the chat pane gets the actual size along with the data.
    if (!ReadRecord(data, size, offsetof(CallRecord, calledUserId) + sizeof call.calledUserId, call, kNotifyCall))
        return;
    if (IGameChatViewOps* view = ChatView())
        view->OnCall(data, size);
    const int32_t own = Players().GetUserId();
    // An own id of 0 means that no user is known yet. Without this test a call that names user 0
    // would then play the sound.
    if (own != 0 && call.calledUserId == own)
        m_app.PlaySound(kSoundCalled, 1);
}

void CGameNotifyHandler::OnHallNotice(const void* data, size_t size)
{
    UserNoticeRecord notice;
    if (!ReadRecord(data, size, sizeof notice, notice, kNotifyHallNotice))
        return;
    if (IGameFrameOps* frame = m_app.GetFrameOps())
        frame->PostHallNotice(notice.userId);
}

void CGameNotifyHandler::OnLookerLeft(const void* data, size_t size)
{
    UserNoticeRecord notice;
    // An id of 0 marks an unused record, so without this test the search below would match the
    // first free slot.
    if (!ReadRecord(data, size, sizeof notice, notice, kNotifyLookerLeft) || notice.userId == 0)
        return;
    // Lookers-on are among the other users only; a player's chair record is never his.
    PlayerRecord* record = nullptr;
    for (int i = 0; i < kMaxOtherUsers && !record; ++i) {
        PlayerRecord* other = Players().OtherRecord(i);
        if (other->userId == notice.userId)
            record = other;
    }
    if (!record)
        return;
    // Both panes are told while the record still holds the user's data. It is emptied at the end
    // in any case, so the slot becomes free even when there is no player pane.
    if (IGameChatViewOps* view = ChatView())
        view->OnLookerLeft(*record);
    if (IGamePlayerViewOps* view = PlayerView())
        view->RemovePlayerAndRecord(*record);
    *record = PlayerRecord{};
}

// Shared by the three notices that name one user. The format must hold exactly one %s for the
// name, and the code serves only to identify the notification if its record is refused.
void CGameNotifyHandler::ShowUserBox(const void* data, size_t size, int32_t code, const char* format)
{
    UserNoticeRecord notice;
    if (!ReadRecord(data, size, sizeof notice, notice, code))
        return;
    ShowNoticeBox(FormatNotifyText(format, Players().GetUserName(notice.userId).c_str()), kUserBoxSeconds);
}

void CGameNotifyHandler::OnSilverTooLow(const void* data, size_t size)
{
    ShowUserBox(data, size, kNotifySilverTooLow, kTextSilverTooLow);
}

void CGameNotifyHandler::OnScoreTooLow(const void* data, size_t size)
{
    ShowUserBox(data, size, kNotifyScoreTooLow, kTextScoreTooLow);
}

void CGameNotifyHandler::OnScoreTooHigh(const void* data, size_t size)
{
    ShowUserBox(data, size, kNotifyScoreTooHigh, kTextScoreTooHigh);
}

void CGameNotifyHandler::OnPlayerRoundLimit(const void* data, size_t size)
{
    PlayerRoundLimitRecord limit;
    if (!ReadRecord(data, size, sizeof limit, limit, kNotifyPlayerRoundLimit))
        return;
    // The number in the record is shown as the limit that was exceeded, not as the rounds played.
    ShowNoticeBox(FormatNotifyText(kTextPlayerRoundLimit, Players().GetUserName(limit.userId).c_str(), limit.count),
                  kUserBoxSeconds);
}

void CGameNotifyHandler::OnTableRoundLimit(const void* data, size_t size)
{
    TableRoundLimitRecord limit;
    if (!ReadRecord(data, size, sizeof limit, limit, kNotifyTableRoundLimit))
        return;
    ShowNoticeBox(FormatNotifyText(kTextTableRoundLimit, limit.count), kUserBoxSeconds);
}

void CGameNotifyHandler::OnOutsideOpenHours(const void* data, size_t size)
{
    OpenHoursRecord hours;
    // Only the bytes up to the count are required at first, since a notice with no intervals needs
    // nothing after it. The bytes for the intervals are checked once their number is known.
    if (!ReadRecord(data, size, offsetof(OpenHoursRecord, count) + sizeof hours.count, hours,
                    kNotifyOutsideOpenHours))
        return;
    int32_t n = hours.count;
    if (n < 0) {
        Refuse(kNotifyOutsideOpenHours, size, "negative interval count");
        return;
    }
    // Too many intervals are cut to the maximum and not refused, so the user still sees the first
    // ones. The cut also keeps the loop below inside the record's arrays.
    if (n > kMaxOpenIntervals) {
        LogWrite("open hours: %d intervals, the first %d shown", n, kMaxOpenIntervals);
        n = kMaxOpenIntervals;
    }
    // The required length is measured to the n-th entry of ends: with n = 2 the data must run at
    // least 8 bytes past the start of that array.
    if (n > 0 && size < offsetof(OpenHoursRecord, ends) + size_t(n) * sizeof(int32_t)) {
        Refuse(kNotifyOutsideOpenHours, size, "shorter than its intervals");
        return;
    }
    std::string text = kTextOutsideHours;
    if (n > 0) {
        text += kTextOpenHoursHead;
        for (int32_t i = 0; i < n; ++i) {
            // A time is stored as hour times 100 plus minutes: 930 splits into 9 and 30, and 2205
            // into 22 and 5, which is shown as 05.
            const int32_t start = hours.starts[i], end = hours.ends[i];
            text += FormatNotifyText(kTextOpenInterval, start / 100, start % 100, end / 100, end % 100);
        }
    }
    ShowNoticeBox(text, kLongBoxSeconds, n * kOpenIntervalHeight);
}

void CGameNotifyHandler::OnServerMessage(const void* data, size_t size)
{
    std::string text;
    // The text is handed over directly and not through FormatNotifyText, so a percent sign in it
    // is not taken for a placeholder.
    if (ReadText(data, size, kServerMessageTextOffset, text, kNotifyServerMessage))
        ShowNoticeBox(text, kLongBoxSeconds);
}

void CGameNotifyHandler::OnResultLink(const void* data, size_t size)
{
    std::string text;
    if (!ReadText(data, size, kResultLinkTextOffset, text, kNotifyResultLink))
        return;
    // By now the text is a copy of its own and no longer depends on the lent data. A refused text
    // returns above and leaves the connection open.
    m_app.CloseConnection();
    // The first bar separates message and address: "a|b|c" gives the text "a" and the address
    // "b|c". Without a bar the whole is the address and no text is set.
    const size_t bar = text.find('|');
    ModelessBoxRequest request;
    if (bar == std::string::npos) {
        request.url = text;
    } else {
        request.text = text.substr(0, bar);
        request.url = text.substr(bar + 1);
    }
    // This box asks a question, so both buttons get their own captions, and the request also asks
    // for the address to be signed.
    request.okText = kTextViewResult;
    request.cancelText = kTextQuit;
    request.seconds = kLongBoxSeconds;
    request.signUrl = true;
    m_boxes.ShowModelessBox(request);
}

void CGameNotifyHandler::OnSafeBoxNotice(const void* data, size_t size)
{
    SafeBoxNoticeRecord notice;
    if (!ReadRecord(data, size, offsetof(SafeBoxNoticeRecord, kind) + sizeof notice.kind, notice, kNotifySafeBox))
        return;
    // Has to come before GetChairUserId below, which is given this number.
    if (!IsChair(notice.chair)) {
        Refuse(kNotifySafeBox, size, "no chair");
        return;
    }
    // A kind of 0 or an empty chair is not an error: the notice ends here without a log entry and
    // no pane hears of it.
    if (notice.kind == 0 || Players().GetChairUserId(notice.chair) == 0)
        return;
    // This handler changes no record itself. The player pane gets the notice as a change of
    // silver, the other two as a safe box notice.
    if (IGamePlayerViewOps* view = PlayerView())
        view->OnSilverChanged(data, size);
    if (IGameChatViewOps* view = ChatView())
        view->OnSafeBoxNotice(data, size);
    if (IGameTableViewOps* view = TableView())
        view->OnSafeBoxNotice(data, size);
}

void CGameNotifyHandler::OnMovedTable(const void* data, size_t size)
{
    // Seats are left alone while a game is running; OnPlayerEntered and OnPlayerLeft begin with
    // the same test.
    if (m_app.IsGamePlaying())
        return;
    // SetMovedTable applies the data to the player table. If it reports failure, no portrait is
    // loaded and no pane is told.
    if (!Players().SetMovedTable(data, size))
        return;
    // Must follow the change of the chairs, whose new users decide which portraits are needed, and
    // precede the panes, which may show them.
    m_app.LoadChairPortraits();
    if (IGameChatViewOps* view = ChatView())
        view->OnMovedTable(data, size);
    if (IGameTableViewOps* view = TableView())
        view->OnMovedTable(data, size);
    if (IGamePlayerViewOps* view = PlayerView())
        view->RefillChairsMoved();
}

void CGameNotifyHandler::OnMemberAmulet(const void* data, size_t size)
{
    if (IGameChatViewOps* view = ChatView())
        view->OnMemberAmulet(data, size);
    if (IGameTableViewOps* view = TableView())
        view->OnMemberAmulet(data, size);
}

void CGameNotifyHandler::OnNamesUpdate(const void* data, size_t size)
{
    // If the table does not take the names, the panes are not told and keep showing the old ones.
    if (!Players().UpdateChairNames(data, size))
        return;
    if (IGameChatViewOps* view = ChatView())
        view->OnNamesUpdate(data, size);
    // Gets no bytes, because the new names are already in the player table.
    if (IGameTableViewOps* view = TableView())
        view->OnNamesUpdate();
}

void CGameNotifyHandler::OnRecharge(const void* data, size_t size)
{
    if (!data || size < kRechargeNoticeSize) {
        Refuse(kNotifyRecharge, size, "too short");
        return;
    }
    // The application takes in the amount first, so that a pane asking it for the player's state
    // does not find the old one.
    m_app.SetPlayerAmount(data, size);
    if (IGamePlayerViewOps* view = PlayerView())
        view->OnRecharge(data, size);
    if (IGameChatViewOps* view = ChatView())
        view->OnRecharge(data, size);
}

void CGameNotifyHandler::OnAmountUpdate(const void* data, size_t size)
{
    if (!data || size < kAmountNoticeSize) {
        Refuse(kNotifyAmountUpdate, size, "too short");
        return;
    }
    m_app.SetPlayerAmountAlt(data, size);
    if (IGamePlayerViewOps* view = PlayerView())
        view->OnAmountUpdate(data, size);
    // Comes last, after the pane has been told, and runs even when there is no player pane.
    m_app.AfterAmountUpdate(data, size);
}

void CGameNotifyHandler::OnGameResult(const void* data, size_t size)
{
    if (!data || size < kGameResultNoticeSize) {
        Refuse(kNotifyGameResult, size, "too short");
        return;
    }
    // As in OnRecharge, the application works in the result before the player and chat panes are
    // told of it.
    m_app.AddPlayerScore(data, size);
    if (IGamePlayerViewOps* view = PlayerView())
        view->OnGameResult(data, size);
    if (IGameChatViewOps* view = ChatView())
        view->OnGameResult(data, size);
}

void CGameNotifyHandler::On2DCodeText(const void* data, size_t size)
{
    if (IGameTableViewOps* view = TableView())
        view->Set2DCodeText(data, size);
}

void CGameNotifyHandler::OnClothingChanged(const void* data, size_t size)
{
    if (!data || size < kClothingNoticeSize) {
        Refuse(kNotifyClothing, size, "too short");
        return;
    }
    // When the application does not take the change, the panes are not told either, so they cannot
    // show clothing that the application does not have.
    if (!m_app.SetPlayerClothing(data, size))
        return;
    if (IGameTableViewOps* view = TableView())
        view->OnClothingChanged(data, size);
    if (IGamePlayerViewOps* view = PlayerView())
        view->OnClothingChanged(data, size);
    if (IGameChatViewOps* view = ChatView())
        view->OnClothingChanged(data, size);
}

void CGameNotifyHandler::OnMembershipChanged(const void* data, size_t size)
{
    if (!data || size < kMembershipNoticeSize) {
        Refuse(kNotifyMembership, size, "too short");
        return;
    }
    // Works like OnClothingChanged: the application decides first, and only a change it accepts
    // reaches the panes, the table pane before the others.
    if (!m_app.SetPlayerMember(data, size))
        return;
    if (IGameTableViewOps* view = TableView())
        view->OnMembershipChanged(data, size);
    if (IGamePlayerViewOps* view = PlayerView())
        view->OnMembershipChanged(data, size);
    if (IGameChatViewOps* view = ChatView())
        view->OnMembershipChanged(data, size);
}

// The lottery notices and the system text change no record here. Their bytes go to each pane that
// exists, table first and chat last, and a missing pane does not hold up the others.
void CGameNotifyHandler::OnLotteryNotice(const void* data, size_t size)
{
    if (IGameTableViewOps* view = TableView())
        view->OnLotteryNotice(data, size);
    if (IGamePlayerViewOps* view = PlayerView())
        view->OnLotteryNotice(data, size);
    if (IGameChatViewOps* view = ChatView())
        view->OnLotteryNotice(data, size);
}

void CGameNotifyHandler::OnLotteryNotice2(const void* data, size_t size)
{
    if (IGameTableViewOps* view = TableView())
        view->OnLotteryNotice2(data, size);
    if (IGamePlayerViewOps* view = PlayerView())
        view->OnLotteryNotice2(data, size);
    if (IGameChatViewOps* view = ChatView())
        view->OnLotteryNotice2(data, size);
}

void CGameNotifyHandler::OnLotteryWin(const void* data, size_t size)
{
    if (IGameTableViewOps* view = TableView())
        view->OnLotteryWin(data, size);
    if (IGamePlayerViewOps* view = PlayerView())
        view->OnLotteryWin(data, size);
    if (IGameChatViewOps* view = ChatView())
        view->OnLotteryWin(data, size);
}

void CGameNotifyHandler::OnLotteryBroadcast(const void* data, size_t size)
{
    if (IGameTableViewOps* view = TableView())
        view->OnLotteryBroadcast(data, size);
    if (IGamePlayerViewOps* view = PlayerView())
        view->OnLotteryBroadcast(data, size);
    if (IGameChatViewOps* view = ChatView())
        view->OnLotteryBroadcast(data, size);
}

void CGameNotifyHandler::OnSystemText(const void* data, size_t size)
{
    if (IGameTableViewOps* view = TableView())
        view->OnSystemText(data, size);
    if (IGamePlayerViewOps* view = PlayerView())
        view->OnSystemText(data, size);
    if (IGameChatViewOps* view = ChatView())
        view->OnSystemText(data, size);
}

void CGameNotifyHandler::OnPlayerEntered(const void* data, size_t size)
{
    if (m_app.IsGamePlaying())
        return;
    PlayerBrief brief;
    if (!ReadRecord(data, size, sizeof brief, brief, kNotifyPlayerEntered))
        return;
    if (!IsChair(brief.chair)) {
        Refuse(kNotifyPlayerEntered, size, "no chair");
        return;
    }
    // A chair whose user id is 0 counts as empty, so a record with that id could not stand for
    // someone sitting there.
    if (brief.userId == 0) {
        Refuse(kNotifyPlayerEntered, size, "no user");
        return;
    }
    // Both names have to end inside their fields before anything reads them as text. This is
    // checked while the chair's old record is still untouched.
    if (!Terminated(brief.name) || !Terminated(brief.secondName)) {
        Refuse(kNotifyPlayerEntered, size, "name not terminated");
        return;
    }
    // A reference to the chair's own record, so the next lines change the table itself. Emptying
    // it first removes whatever the previous user left in fields that the brief does not fill.
    PlayerRecord& record = *Players().ChairRecord(brief.chair);
    record = PlayerRecord{};
    Players().ApplyPlayerBrief(record, brief);
    // Needs the portrait number that ApplyPlayerBrief has just written, and comes before the panes
    // that may draw it.
    m_app.LoadPortrait(record.portrait);
    if (IGameChatViewOps* view = ChatView())
        view->OnPlayerEntered(record);
    if (IGamePlayerViewOps* view = PlayerView())
        view->AddPlayer(record);
    if (IGameTableViewOps* view = TableView())
        view->OnPlayerEntered(record);
}

void CGameNotifyHandler::OnPlayerLeft(const void* data, size_t size)
{
    if (m_app.IsGamePlaying())
        return;
    PlayerLeftRecord left;
    if (!ReadRecord(data, size, sizeof left, left, kNotifyPlayerLeft))
        return;
    PlayerRecord* record = Players().FindPlayer(left.userId);
    // Table and chair must match as well as the user. A late notice about someone who has since
    // sat down elsewhere would otherwise empty his new seat.
    if (!record || record->tableNumber != left.tableNumber || record->chair != left.chair)
        return;
    if (IGameChatViewOps* view = ChatView())
        view->OnPlayerLeft(*record);
    // Takes away the row only; the record is still needed below and is emptied at the end of this
    // method.
    if (IGamePlayerViewOps* view = PlayerView())
        view->RemovePlayerRow(*record);
    if (IGameTableViewOps* view = TableView())
        view->OnPlayerLeft(*record);
    // Applies when the user is looking on and the leaver sat on the chair with the user's own
    // number. The name must be fetched now, as it goes with the record.
    if (Players().GetLookerFlag() != 0 && left.chair == Players().GetChairNo())
        ShowNoticeBox(FormatNotifyText(kTextWatchedLeft, Players().GetChairDisplayName(left.chair).c_str()), kUserBoxSeconds);
    *record = PlayerRecord{};
}

void CGameNotifyHandler::OnSeatList(const void* data, size_t size)
{
    if (!Players().SetSeatList(data, size))
        return;
    // The list was accepted, so its count is 0..8 and its entries lie in the data.
    int32_t count;
    // Copied byte by byte, because the count need not be aligned within the data.
    std::memcpy(&count, static_cast<const uint8_t*>(data) + offsetof(SeatListRecord, count), sizeof count);
    // Where the entries end: with a count of 3, right behind the third one, however many the
    // record type has room for.
    const size_t tail = offsetof(SeatListRecord, entries) + size_t(count) * sizeof(PlayerBriefEntry);
    m_app.LoadChairPortraits();
    if (IGameChatViewOps* view = ChatView())
        view->OnSeatList(data, size);
    if (IGamePlayerViewOps* view = PlayerView())
        view->RefillChairs();
    if (IGameTableViewOps* view = TableView())
        view->OnSeatList();
    // The comparison comes before the subtraction, so the remaining size cannot wrap. When nothing
    // follows the entries, the hook is still called, with size 0.
    if (tail <= size)
        OnSeatsAssigned(static_cast<const uint8_t*>(data) + tail, size - tail);
}

void CGameNotifyHandler::OnSeatsAssigned(const void*, size_t) {}
