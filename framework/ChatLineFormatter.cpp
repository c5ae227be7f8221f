/*
 * Turns server records and room events into chat lines in the pane's markup. A method given raw
 * bytes wraps them in a ChatLineRecord, checks the length with LongEnough, reads fields by byte
 * offset and fills a format through ComposeChatLine. Names and foreign texts pass through
 * ChatPlainName, ChatPlayerText or ChatSystemText before they enter a line. An empty ChatLines
 * means there is nothing to show. Names, seat and room are asked of m_context at each call, so a
 * line reflects the state at the time it is made.
 */
#include "framework/ChatLineFormatter.h"

#include <array>
#include <cstdint>

#include "framework/ChatLineContext.h"
#include "framework/ChatLineRecord.h"
#include "framework/ChatLineText.h"
#include "transport/GameRequestRecords.h"
#include "transport/Log.h"

namespace {

// Stands for the user's own name in the alternative chat line, the clothing and membership lines
// and the emoticon echo.
constexpr char kSelfSpeaker[] = "我";
// The polite form, used when the user's own departure from a table is reported.
constexpr char kSelfLeaving[] = "您";
// Its five numbers are, in order: left, played, games per draw, maximum and used. A
// LotteryCountsAt must list its offsets in that order.
constexpr char kLotteryCounts[] = "剩余：%d, 已玩：%d, %d局一抽, 最大：%d, 已用：%d\r\n";

// Record fields the lines read.
constexpr size_t kChatAltKind = 8, kChatAltText = 36;
// Offsets count bytes from the record's start. The sizes here are the least length a method
// accepts, which must reach past the last number it reads.
constexpr size_t kSafeBoxKind = 8, kSafeBoxFirst = 12, kSafeBoxSecond = 16, kSafeBoxBase = 20,
                 kSafeBoxTarget = 24, kSafeBoxSize = 28;
// The flags at 40 are the last field read, hence 44.
constexpr size_t kRechargeDestination = 4, kRechargeCurrency = 8, kRechargeGame = 12, kRechargeBalance = 24,
                 kRechargeAmount = 32, kRechargeFlags = 40, kRechargeSize = 44;
constexpr size_t kResultTable = 4, kResultChair = 8, kResultScore = 12, kResultSize = 16;
// Each list has room for eight 4-byte values, 4 to 36 and 36 to 68. The length check covers the
// loop in MemberAmulet only while kRecordChairs is at most 8.
constexpr size_t kAmuletUsers = 4, kAmuletPoints = 36, kAmuletSize = 68;
constexpr size_t kMembershipOn = 8;
// Both lottery records need the same 24 bytes of numbers; their texts start at or after that
// length and are not part of the check.
constexpr size_t kLotteryText = 40, kLottery2Text = 24, kLotterySize = 24;
// Where each lottery record keeps the five counts its line ends with, in the line's order.
using LotteryCountsAt = std::array<size_t, 5>;
// The same five counts lie in a different order in each record: the number left is at 4 in the
// first and at 12 in the other two.
constexpr LotteryCountsAt kLotteryCountsAt = {4, 8, 12, 16, 20}, kLottery2CountsAt = {12, 16, 8, 4, 20},
                          kWinCountsAt = {12, 20, 24, 28, 16};
// The 32 bytes cover the numbers alone; the prize at 32 and the code at 48 lie beyond the length
// check.
constexpr size_t kWinState = 4, kWinCount = 8, kWinPrize = 32, kWinPrizeBytes = 16, kWinCode = 48, kWinSize = 32;
// The sender's 32 bytes run from 20 to 52, where the message begins and goes on to the record's
// end.
constexpr size_t kBroadcastKind = 16, kBroadcastSender = 20, kBroadcastSenderBytes = 32, kBroadcastMessage = 52;
constexpr size_t kSystemText = 16;

// Logs and refuses a record shorter than bytes. Callers return no line then, and must ask before
// they read a field.
bool LongEnough(const ChatLineRecord& record, size_t bytes, const char* what)
{
    if (record.Has(bytes))
        return true;
    LogWrite("chat line: %s record of %u bytes dropped (needs %u)", what, unsigned(record.Size()), unsigned(bytes));
    return false;
}

// The table's number as shown (counted from 1); a number from the server at the
// int32 limit stays there instead of overflowing.
int32_t ShownTable(int32_t table)
{
    return table == INT32_MAX ? table : table + 1;
}

// Wraps one composed line; an empty one becomes no line at all, so callers need not test for it.
ChatLines One(std::string line)
{
    if (line.empty())
        return {};
    return {std::move(line)};
}

// A lottery line: a head of its own with two arguments, then the record's counts.
ChatLines LotteryLine(const char* head, ChatArg first, ChatArg second, const ChatLineRecord& record,
                      const LotteryCountsAt& at)
{
    // The head must use exactly two arguments. One more or fewer would shift the five counts that
    // follow into the wrong places.
    return One(ComposeChatLine(std::string(head) + kLotteryCounts,
                               {first, second, record.IntOr0(at[0]), record.IntOr0(at[1]), record.IntOr0(at[2]),
                                record.IntOr0(at[3]), record.IntOr0(at[4])}));
}

// Both lottery notices: the system's text where the record has one, else its counts.
ChatLines LotteryNoticeLine(const void* data, size_t size, size_t textAt, const LotteryCountsAt& at, int32_t myId)
{
    const ChatLineRecord record(data, size);
    if (!LongEnough(record, kLotterySize, "lottery"))
        return {};
    // The text is optional: a record of just the 24 checked bytes still gives the line of counts.
    const std::string text = ChatSystemText(record.TextToEnd(textAt));
    if (!text.empty())
        return One(ComposeChatLine("%s", {text}));
    return LotteryLine("myID=%d, ntfID=%d, \r\n", myId, record.IntOr0(0), record, at);
}

}  // namespace

// With self given, the user's own id yields that word in place of the name; with null the own name
// is shown like any other. An id without a record has no name, which some callers take as a reason
// to drop the line.
std::string ChatLineFormatter::NameOf(int32_t userId, const char* self) const
{
    if (self && userId == m_context.GetUserId())
        return self;
    return ChatPlainName(m_context.GetUserName(userId));
}

// A looker-on in a random-seating room does not count, and so still gets the lines with table
// numbers.
bool ChatLineFormatter::IsRandomSeatingPlayer() const
{
    return m_context.IsRandomSeating() && !m_context.IsLookerOn();
}

// The user's own changes always pass. Others pass unless they are known merely as other users of
// the room, without a chair.
bool ChatLineFormatter::PassesChangeFilter(int32_t userId) const
{
    return userId == m_context.GetUserId() || !m_context.IsOtherUserOnly(userId);
}

ChatLines ChatLineFormatter::EnterGame() const
{
    const std::string room = ChatPlainName(m_context.GetRoomName());
    const std::string place = ChatPlainName(m_context.GetPlaceName());
    // A randomly seated player is told the room and place but no table number.
    if (IsRandomSeatingPlayer())
        return One(ComposeChatLine(" 欢迎来到<s=180,c=%d,e=b>%s\r\n<> 您的位置：%s \r\n",
                                   {kChatRoomColour, room, place}));
    return One(ComposeChatLine(" 欢迎来到<s=180,c=%d,e=b>%s\r\n<> 您的位置：%s 第%d桌\r\n",
                               {kChatRoomColour, room, place, ShownTable(m_context.GetTableNo())}));
}

ChatLines ChatLineFormatter::LookerArrived(const PlayerRecord& record) const
{
    return One(ComposeChatLine(" <c=%d>%s进入旁观 \r\n", {kChatLookerColour, NameOf(record.userId)}));
}

ChatLines ChatLineFormatter::LookerLeft(const PlayerRecord& record) const
{
    return One(ComposeChatLine(" <c=%d>%s退出旁观 \r\n", {kChatLookerColour, NameOf(record.userId)}));
}

ChatLines ChatLineFormatter::ChatReceived(const void* data, size_t size) const
{
    const ChatLineRecord record(data, size);
    // Just the part before the text is required, so a record with a short text is still accepted.
    if (!LongEnough(record, offsetof(ChatRecord, text), "chat"))
        return {};
    // No self word is passed, so the user's own speech appears under the user's name here, unlike
    // in ChatReceivedAlt.
    const std::string name = NameOf(record.IntOr0(0));
    if (name.empty())
        return {};
    const std::string text = ChatPlayerText(record.Text(offsetof(ChatRecord, text), kChatTextSize));
    return One(ComposeChatLine(" %s说：<c=%d>%s\r\n", {name, kChatSpeechColour, text}));
}

ChatLines ChatLineFormatter::ChatReceivedAlt(const void* data, size_t size) const
{
    const ChatLineRecord record(data, size);
    if (!LongEnough(record, kChatAltKind + 4, "chat"))
        return {};
    // Kind 2 is a system text that makes up the whole line, without a speaker or an added line
    // break. Kind 8 is a player's speech; other kinds show nothing.
    const int32_t kind = record.IntOr0(kChatAltKind);
    if (kind == 2)
        return One(ComposeChatLine("%s", {ChatSystemText(record.TextToEnd(kChatAltText))}));
    if (kind != 8)
        return {};
    const std::string name = NameOf(record.IntOr0(0), kSelfSpeaker);
    if (name.empty())
        return {};
    // The player's line breaks are gone, so the line ends here.
    return One(ComposeChatLine(" %s说：%s\r\n", {name, ChatPlayerText(record.TextToEnd(kChatAltText))}));
}

// Gives up to two lines: one for the kind of change, then one for the base silver when that is
// above 0. An unknown kind has no line of its own but can still bring the second.
ChatLines ChatLineFormatter::SafeBoxNotice(const void* data, size_t size) const
{
    const ChatLineRecord record(data, size);
    if (!LongEnough(record, kSafeBoxSize, "safe box"))
        return {};
    const std::string name = NameOf(record.IntOr0(0));
    const int32_t kind = record.IntOr0(kSafeBoxKind);
    const int32_t first = record.IntOr0(kSafeBoxFirst);
    const int32_t second = record.IntOr0(kSafeBoxSecond);
    const int32_t base = record.IntOr0(kSafeBoxBase);
    ChatLines lines;
    switch (kind) {
    // In kinds 1, 2 and 4 first is the amount moved and second the amount held afterwards.
    case 1:
        lines.push_back(ComposeChatLine(
            "【保险箱】<c=255>%s<>从保险箱中取出<c=255>%d<>两银子, 现有<c=255>%d<>两银子 \r\n",
            {name, first, second}));
        break;
    case 2:
        lines.push_back(ComposeChatLine(
            "【保险箱】<c=255>%s<>存入<c=255>%d<>两银子到保险箱, 现有<c=255>%d<>两银子 \r\n",
            {name, first, second}));
        break;
    case 3:
        // Kind 3 shows just first, as the total; a nonzero target names the reserve box instead of
        // the game.
        lines.push_back(ComposeChatLine("<c=255>【系统】<>%s领取了低保到%s, 共<c=255>%d<>两银子 \r\n",
                                        {name, record.IntOr0(kSafeBoxTarget) != 0 ? "后备箱" : "游戏", first}));
        break;
    case 4:
        lines.push_back(ComposeChatLine(
            " <z=qv系统通知> <c=255>%s<>领取了<c=255>%d<>两银子奖励到游戏, 现有<c=255>%d<>两银子 \r\n",
            {name, first, second}));
        break;
    default:
        break;
    }
    if (base > 0) {
        // The second line keeps the heading of the first: system for kinds 3 and 4, safe box for
        // the rest.
        if (kind == 3 || kind == 4)
            lines.push_back(ComposeChatLine("<c=255>【系统】<>当前基础银为<c=255>%d<>两 \r\n", {base}));
        else
            lines.push_back(ComposeChatLine("【保险箱】当前基础银为<c=255>%d<>两 \r\n", {base}));
    }
    return lines;
}

// Prepares two texts from the currency and lets the destination choose: piece holds the amount
// alone and serves destinations 0 and 1, while line adds the new balance and serves destination 2.
ChatLines ChatLineFormatter::Recharge(const void* data, size_t size) const
{
    const ChatLineRecord record(data, size);
    if (!LongEnough(record, kRechargeSize, "recharge"))
        return {};
    const int32_t userId = record.IntOr0(0);
    const int32_t destination = record.IntOr0(kRechargeDestination);
    const int32_t currency = record.IntOr0(kRechargeCurrency);
    const int32_t balance = record.IntOr0(kRechargeBalance);
    const int32_t amount = record.IntOr0(kRechargeAmount);
    const int32_t flags = record.IntOr0(kRechargeFlags);
    // Bit 0 goes before bit 1: flags of 3 give the plain recharge wording.
    const char* prefix = (flags & 1) ? "充值成功 " : (flags & 2) ? "充值活动奖励成功 " : "";

    const char* pieceFormat = nullptr;
    const char* lineFormat = nullptr;
    switch (currency) {
    case 0:
        pieceFormat = "银子<c=255>%d<>两";
        lineFormat = "%s得到了<c=255>%d<>两银子, 现有<c=255>%d<>两银子 \r\n";
        break;
    case 1:
        pieceFormat = "积分<c=255>%d<>";
        lineFormat = "%s得到了<c=255>%d<>积分, 现有<c=255>%d<>积分 \r\n";
        break;
    case 2:
        pieceFormat = "福珠<c=255>%d<>";
        lineFormat = "%s得到了<c=255>%d<>福珠, 现有<c=255>%d<>福珠 \r\n";
        break;
    default:
        // An unknown currency cannot be worded, so a general success line is returned whatever the
        // destination.
        return One(ComposeChatLine(" <z=qv系统通知> 充值成功 \r\n", {}));
    }
    // Both pieces are the program's own markup around numbers.
    const std::string piece = ComposeChatLine(pieceFormat, {amount});
    // With flags 1, currency 0, amount 500 and balance 1500 this reads, without its colour tags,
    // "充值成功 得到了500两银子, 现有1500两银子".
    const std::string line = ComposeChatLine(lineFormat, {prefix, amount, balance});
    switch (destination) {
    case 2:
        // The game is compared first, so for another game the user id plays no part in the
        // wording. The formats of this case add no line break because line already ends with one.
        if (record.IntOr0(kRechargeGame) != m_context.GetGameId())
            return One(ComposeChatLine(" <z=qv系统通知> 您在其他游戏%s", {line}));
        if (userId == m_context.GetUserId())
            return One(ComposeChatLine(" <z=qv系统通知> 您%s", {line}));
        return One(ComposeChatLine(" <z=qv系统通知> 玩家[%s]%s", {NameOf(userId), line}));
    case 0:
        // piece has no line break, so the format brings it.
        return One(ComposeChatLine(" <z=qv系统通知> 您%s得到了%s, 请到保险箱领取 \r\n", {prefix, piece}));
    case 1:
        return One(ComposeChatLine(" <z=qv系统通知> 您%s得到了%s, 请到后备箱领取 \r\n", {prefix, piece}));
    default:
        return {};
    }
}

ChatLines ChatLineFormatter::GameResult(const void* data, size_t size) const
{
    const ChatLineRecord record(data, size);
    if (!LongEnough(record, kResultSize, "game result"))
        return {};
    // Table and chair are printed as the record gives them, without the step through ShownTable.
    return One(ComposeChatLine(
        "<c=255>【系统】<>您刚刚进行的[%s]游戏桌号[%d]，椅子号[%d],结果为：积分<c=255>%d<>。 \r\n",
        {ChatPlainName(m_context.GetWindowTitle()), record.IntOr0(kResultTable), record.IntOr0(kResultChair),
         record.IntOr0(kResultScore)}));
}

ChatLines ChatLineFormatter::MovedTable() const
{
    // Asks for random seating alone, so lookers-on in such a room get no line either, unlike in
    // PlayerEntered.
    if (m_context.IsRandomSeating())
        return {};
    return One(ComposeChatLine(" <c=255>您已经被换到第%d桌\r\n", {ShownTable(m_context.GetTableNo())}));
}

ChatLines ChatLineFormatter::Call(const void* data, size_t size) const
{
    const ChatLineRecord record(data, size);
    // The record must reach past the called user's id, the last field read.
    if (!LongEnough(record, offsetof(CallRecord, calledUserId) + 4, "call"))
        return {};
    return One(ComposeChatLine(" %s呼叫 <c=%d>%s\r\n",
                               {NameOf(record.IntOr0(0)), kChatCalledColour,
                                NameOf(record.IntOr0(offsetof(CallRecord, calledUserId)))}));
}

ChatLines ChatLineFormatter::PlayerEntered(const PlayerRecord& record) const
{
    // A randomly seated player is not told who comes to which table; PlayerLeft keeps the same
    // rule.
    if (IsRandomSeatingPlayer())
        return {};
    return One(ComposeChatLine(" <c=%d>%s进入第%d桌 \r\n",
                               {kChatSystemColour, NameOf(record.userId), ShownTable(record.tableNumber)}));
}

ChatLines ChatLineFormatter::PlayerLeft(const PlayerRecord& record) const
{
    if (IsRandomSeatingPlayer())
        return {};
    return One(ComposeChatLine(" <c=%d>%s离开第%d桌 \r\n",
                               {kChatSystemColour, NameOf(record.userId, kSelfLeaving), ShownTable(record.tableNumber)}));
}

// Random seating has two wordings: a player learns just that the game starts, anyone else gets the
// table number.
ChatLines ChatLineFormatter::SeatList() const
{
    if (IsRandomSeatingPlayer())
        return One(ComposeChatLine(" <c=255>随机分桌成功，游戏开始\r\n", {}));
    return One(ComposeChatLine(" <c=255>您已经被随机分配到第%d桌\r\n", {ShownTable(m_context.GetTableNo())}));
}

ChatLines ChatLineFormatter::MemberAmulet(const void* data, size_t size) const
{
    const ChatLineRecord record(data, size);
    // The length is tested first, so the flag is read from a record known to hold it. A clear bit
    // 0 ends the call without a log entry.
    if (!LongEnough(record, kAmuletSize, "amulet") || (record.IntOr0(0) & 1) == 0)
        return {};
    ChatLines lines;
    for (int chair = 0; chair < kRecordChairs; ++chair) {
        const int32_t userId = record.IntOr0(kAmuletUsers + 4 * size_t(chair));
        const int32_t points = record.IntOr0(kAmuletPoints + 4 * size_t(chair));
        // Chairs that got no points back, and users who are not members, give no line; a record
        // can thus yield none or several.
        if (points <= 0 || !m_context.IsMember(userId))
            continue;
        lines.push_back(ComposeChatLine(" <c=%d>%s<>发动<c=%d>会员积分护身符<>技能，补回<c=%d>%d<>分\r\n",
                                        {kChatAmuletColour, NameOf(userId), kChatAmuletColour,
                                         kChatSystemColour, points}));
    }
    return lines;
}

// An empty result stands for a short record, a user stopped by the filter or a user without a
// name, and callers drop the line for each. bytes must cover the caller's own fields too, as it
// reads them after a non-empty result without checking again.
std::string ChatLineFormatter::ChangedUserName(const ChatLineRecord& record, size_t bytes, const char* what) const
{
    if (!LongEnough(record, bytes, what))
        return {};
    const int32_t userId = record.IntOr0(0);
    if (!PassesChangeFilter(userId))
        return {};
    return NameOf(userId, kSelfSpeaker);
}

ChatLines ChatLineFormatter::ClothingChanged(const void* data, size_t size) const
{
    const ChatLineRecord record(data, size);
    const std::string name = ChangedUserName(record, 4, "clothing");
    if (name.empty())
        return {};
    return One(ComposeChatLine(" <c=255>%s穿上了一件新服装! \r\n", {name}));
}

ChatLines ChatLineFormatter::MembershipChanged(const void* data, size_t size) const
{
    const ChatLineRecord record(data, size);
    // Asks for 12 bytes, so that the membership flag at 8 can be read below.
    const std::string name = ChangedUserName(record, kMembershipOn + 4, "membership");
    if (name.empty())
        return {};
    if (record.IntOr0(kMembershipOn) != 0)
        return One(ComposeChatLine(" <c=255>%s成为了会员 \r\n", {name}));
    return One(ComposeChatLine(" <c=255>%s的会员身份到期 \r\n", {name}));
}

ChatLines ChatLineFormatter::LotteryNotice(const void* data, size_t size) const
{
    return LotteryNoticeLine(data, size, kLotteryText, kLotteryCountsAt, m_context.GetUserId());
}

ChatLines ChatLineFormatter::LotteryNotice2(const void* data, size_t size) const
{
    return LotteryNoticeLine(data, size, kLottery2Text, kLottery2CountsAt, m_context.GetUserId());
}

// Chooses among three wordings: the prize text alone, the prize with its code, or the prize with
// its count. The last two end with the five counts.
ChatLines ChatLineFormatter::LotteryWin(const void* data, size_t size) const
{
    const ChatLineRecord record(data, size);
    if (!LongEnough(record, kWinSize, "lottery win"))
        return {};
    const int32_t state = record.IntOr0(kWinState);
    const int32_t count = record.IntOr0(kWinCount);
    const std::string prize = ChatSystemText(record.Text(kWinPrize, kWinPrizeBytes));
    // A negative state, or state 0 with a count of 0, shows the prize field's text as a system
    // message, without the counts.
    if (state < 0 || (state == 0 && count == 0))
        return One(ComposeChatLine("<c=255>【系统】<>%s\r\n", {prize}));
    const std::string code = ChatSystemText(record.TextToEnd(kWinCode));
    if (!code.empty())
        return LotteryLine("抽中%s, 代号%s\r\n", prize, code, record, kWinCountsAt);
    // Prize and count are joined directly: "福珠" and 5 read "抽中福珠5".
    return LotteryLine("抽中%s%d\r\n", prize, count, record, kWinCountsAt);
}

ChatLines ChatLineFormatter::LotteryBroadcast(const void* data, size_t size) const
{
    const ChatLineRecord record(data, size);
    // Kinds other than 1 are dropped silently. The 20 bytes asked for end at the kind, so sender
    // and message are not covered by the check.
    if (!LongEnough(record, kBroadcastKind + 4, "broadcast") || record.IntOr0(kBroadcastKind) != 1)
        return {};
    return One(ComposeChatLine("<c=255>【系统】<>收到广播[抽奖]\r\n来自:%s, 信息:%s\r\n",
                               {ChatPlainName(record.Text(kBroadcastSender, kBroadcastSenderBytes)),
                                ChatPlayerText(record.TextToEnd(kBroadcastMessage))}));
}

ChatLines ChatLineFormatter::SystemText(const void* data, size_t size) const
{
    const ChatLineRecord record(data, size);
    // A record may end right where the text would begin; the line then has just its heading.
    if (!LongEnough(record, kSystemText, "system text"))
        return {};
    return One(ComposeChatLine("<c=255>【系统】<>%s\r\n", {ChatSystemText(record.TextToEnd(kSystemText))}));
}

std::string ChatLineFormatter::EmoticonText(int face)
{
    return ChatFaceTag(face);
}

// Words the user's own emoticon like the speech line of ChatReceivedAlt. A face without a tag
// gives no line.
std::string ChatLineFormatter::EmoticonEcho(int face)
{
    const std::string tag = ChatFaceTag(face);
    if (tag.empty())
        return {};
    return ComposeChatLine(" 我说：%s\r\n", {tag});
}
