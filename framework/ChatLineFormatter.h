#pragma once
// The chat pane's lines: each notification, hall record and own action that shows in
// the chat log, composed as a markup line (or none). Every record is read through a
// bounded view: one too short for the words a line needs gives no line (logged).
// Names are shown without markup and players' texts keep only their face tags, so
// nobody but the program itself can write a system line, a colour, a size, a picture
// path or a link; the system's own texts keep their markup.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "framework/HallRecords.h"

class ChatLineRecord;
class IChatLineContext;

using ChatLines = std::vector<std::string>;

// Colours of the lines (decimal COLORREF values in "c=" tags).
constexpr int32_t kChatLookerColour = 2906200;
constexpr int32_t kChatSpeechColour = 8421440;
constexpr int32_t kChatSystemColour = 255;
constexpr int32_t kChatCalledColour = 32768;
constexpr int32_t kChatAmuletColour = 15114240;
constexpr int32_t kChatRoomColour = 10715996;

class ChatLineFormatter {
public:
    explicit ChatLineFormatter(const IChatLineContext& context) : m_context(context) {}

    // Entering the table.
    ChatLines EnterGame() const;
    // A user record from the hall; 211020.
    ChatLines LookerArrived(const PlayerRecord& record) const;
    ChatLines LookerLeft(const PlayerRecord& record) const;
    // 201210 (a ChatRecord), 211200.
    ChatLines ChatReceived(const void* data, size_t size) const;
    ChatLines ChatReceivedAlt(const void* data, size_t size) const;
    // 211420, 230000, 230002.
    ChatLines SafeBoxNotice(const void* data, size_t size) const;
    ChatLines Recharge(const void* data, size_t size) const;
    ChatLines GameResult(const void* data, size_t size) const;
    // 211700.
    ChatLines MovedTable() const;
    // 201200 and the player list's call (a CallRecord).
    ChatLines Call(const void* data, size_t size) const;
    // 211011, 211010 with the application's record of the user.
    ChatLines PlayerEntered(const PlayerRecord& record) const;
    ChatLines PlayerLeft(const PlayerRecord& record) const;
    // 211028.
    ChatLines SeatList() const;
    // 211900: at most one line per chair.
    ChatLines MemberAmulet(const void* data, size_t size) const;
    // 211910: nothing.
    ChatLines NamesUpdate() const { return {}; }
    // 211430, 211440.
    ChatLines ClothingChanged(const void* data, size_t size) const;
    ChatLines MembershipChanged(const void* data, size_t size) const;
    // 214100 to 214103 and 60031: these go out through the application's chat line.
    ChatLines LotteryNotice(const void* data, size_t size) const;
    ChatLines LotteryNotice2(const void* data, size_t size) const;
    ChatLines LotteryWin(const void* data, size_t size) const;
    ChatLines LotteryBroadcast(const void* data, size_t size) const;
    ChatLines SystemText(const void* data, size_t size) const;

    // What a chosen face sends (201210), and the echo the pane writes for it; both
    // empty for a face outside 1..256.
    static std::string EmoticonText(int face);
    static std::string EmoticonEcho(int face);

private:
    // The name of a user, made plain; self (when given) for the user himself.
    std::string NameOf(int32_t userId, const char* self = nullptr) const;
    bool IsRandomSeatingPlayer() const;
    bool PassesChangeFilter(int32_t userId) const;
    // The name of the user a change record (its first word) is about, empty when
    // the record is shorter than bytes (logged) or the change is filtered out.
    std::string ChangedUserName(const ChatLineRecord& record, size_t bytes, const char* what) const;

    const IChatLineContext& m_context;
};
