/*
 * Replaces the objects around a notification handler with recorders, so a test can compare the
 * calls made with an expected list of strings. The test owns one Calls vector and passes it to
 * FakeApp, which hands the same reference to its frame and, through that, to the three panes, so
 * calls to different objects stay in the order they happened. Public flags and values on FakeApp
 * and FakeFrame decide what the getters and setters answer. Data builds the input block, and its
 * pointer and size are what a test feeds in.
 */
#pragma once
// Stand-ins for the application, the frame, the panes and the boxes that write
// each call they get into one list, and notification data put together byte by
// byte as the server sends it.

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "framework/CGameNotifyHandler.h"
#include "framework/HallPlayerTable.h"
#include "framework/ICountdownBoxOps.h"
#include "framework/IGameAppOps.h"
#include "framework/IGameChatViewOps.h"
#include "framework/IGameFrameOps.h"
#include "framework/IGamePlayerViewOps.h"
#include "framework/IGameTableViewOps.h"

namespace notifytest {

using Calls = std::vector<std::string>;

// Gives the line for a call that carries a raw block: 12 bytes to chat.OnRecharge become
// "chat.OnRecharge 12". The bytes themselves are not recorded, so two blocks of equal size leave
// the same line.
inline std::string Sized(const char* what, size_t size)
{
    return std::string(what) + " " + std::to_string(size);
}

// Identifies a player in the line by userId alone. A record with userId 7 gives
// "table.OnPlayerLeft 7", whatever its other fields hold.
inline std::string Of(const char* what, const PlayerRecord& record)
{
    return std::string(what) + " " + std::to_string(record.userId);
}

// Records without keeping any table state. The "table." prefix tells its lines from those of the
// other panes, which have methods of the same name. OnSeatList and OnNamesUpdate log no size
// because they receive no block here, unlike their chat counterparts.
class FakeTableView : public IGameTableViewOps {
public:
    explicit FakeTableView(Calls& calls) : m_calls(calls) {}
    void OnPlayerEntered(const PlayerRecord& r) override { m_calls.push_back(Of("table.OnPlayerEntered", r)); }
    void OnPlayerLeft(const PlayerRecord& r) override { m_calls.push_back(Of("table.OnPlayerLeft", r)); }
    void OnSeatList() override { m_calls.push_back("table.OnSeatList"); }
    void OnMovedTable(const void*, size_t n) override { m_calls.push_back(Sized("table.OnMovedTable", n)); }
    void OnMemberAmulet(const void*, size_t n) override { m_calls.push_back(Sized("table.OnMemberAmulet", n)); }
    void OnSafeBoxNotice(const void*, size_t n) override { m_calls.push_back(Sized("table.OnSafeBoxNotice", n)); }
    void OnNamesUpdate() override { m_calls.push_back("table.OnNamesUpdate"); }
    void Set2DCodeText(const void*, size_t n) override { m_calls.push_back(Sized("table.Set2DCodeText", n)); }
    void OnClothingChanged(const void*, size_t n) override { m_calls.push_back(Sized("table.OnClothingChanged", n)); }
    void OnMembershipChanged(const void*, size_t n) override
    {
        m_calls.push_back(Sized("table.OnMembershipChanged", n));
    }
    void OnLotteryNotice(const void*, size_t n) override { m_calls.push_back(Sized("table.OnLotteryNotice", n)); }
    void OnLotteryNotice2(const void*, size_t n) override { m_calls.push_back(Sized("table.OnLotteryNotice2", n)); }
    void OnLotteryWin(const void*, size_t n) override { m_calls.push_back(Sized("table.OnLotteryWin", n)); }
    void OnLotteryBroadcast(const void*, size_t n) override
    {
        m_calls.push_back(Sized("table.OnLotteryBroadcast", n));
    }
    void OnSystemText(const void*, size_t n) override { m_calls.push_back(Sized("table.OnSystemText", n)); }
    void ResetTable() override { m_calls.push_back("table.ResetTable"); }

private:
    // A reference, not a copy: the lines land in the caller's list, which has to outlive this
    // object.
    Calls& m_calls;
};

// The block pointers are never read, so a null one does no harm here. A seat list or names update
// is logged with its size, so an expected line needs the number, as in "chat.OnSeatList 24".
class FakeChatView : public IGameChatViewOps {
public:
    explicit FakeChatView(Calls& calls) : m_calls(calls) {}
    void OnLookerLeft(const PlayerRecord& r) override { m_calls.push_back(Of("chat.OnLookerLeft", r)); }
    void OnChatReceived(const void*, size_t n) override { m_calls.push_back(Sized("chat.OnChatReceived", n)); }
    void OnChatReceivedAlt(const void*, size_t n) override { m_calls.push_back(Sized("chat.OnChatReceivedAlt", n)); }
    void OnSafeBoxNotice(const void*, size_t n) override { m_calls.push_back(Sized("chat.OnSafeBoxNotice", n)); }
    void OnRecharge(const void*, size_t n) override { m_calls.push_back(Sized("chat.OnRecharge", n)); }
    void OnGameResult(const void*, size_t n) override { m_calls.push_back(Sized("chat.OnGameResult", n)); }
    void OnMovedTable(const void*, size_t n) override { m_calls.push_back(Sized("chat.OnMovedTable", n)); }
    void OnCall(const void*, size_t n) override { m_calls.push_back(Sized("chat.OnCall", n)); }
    void OnPlayerEntered(const PlayerRecord& r) override { m_calls.push_back(Of("chat.OnPlayerEntered", r)); }
    void OnPlayerLeft(const PlayerRecord& r) override { m_calls.push_back(Of("chat.OnPlayerLeft", r)); }
    void OnSeatList(const void*, size_t n) override { m_calls.push_back(Sized("chat.OnSeatList", n)); }
    void OnMemberAmulet(const void*, size_t n) override { m_calls.push_back(Sized("chat.OnMemberAmulet", n)); }
    void OnNamesUpdate(const void*, size_t n) override { m_calls.push_back(Sized("chat.OnNamesUpdate", n)); }
    void OnClothingChanged(const void*, size_t n) override { m_calls.push_back(Sized("chat.OnClothingChanged", n)); }
    void OnMembershipChanged(const void*, size_t n) override
    {
        m_calls.push_back(Sized("chat.OnMembershipChanged", n));
    }
    void OnLotteryNotice(const void*, size_t n) override { m_calls.push_back(Sized("chat.OnLotteryNotice", n)); }
    void OnLotteryNotice2(const void*, size_t n) override { m_calls.push_back(Sized("chat.OnLotteryNotice2", n)); }
    void OnLotteryWin(const void*, size_t n) override { m_calls.push_back(Sized("chat.OnLotteryWin", n)); }
    void OnLotteryBroadcast(const void*, size_t n) override { m_calls.push_back(Sized("chat.OnLotteryBroadcast", n)); }
    void OnSystemText(const void*, size_t n) override { m_calls.push_back(Sized("chat.OnSystemText", n)); }

private:
    Calls& m_calls;
};

// Apart from RemovePlayerAndRecord, the methods leave their arguments untouched and only add a
// line.
class FakePlayerView : public IGamePlayerViewOps {
public:
    explicit FakePlayerView(Calls& calls) : m_calls(calls) {}
    // Like the real list, it zeroes the record it is given.
    void RemovePlayerAndRecord(PlayerRecord& r) override
    {
        // Logged before the record is cleared, because the line is built from userId and would
        // otherwise lose the player's number. The argument is the caller's own record, so the
        // caller must take what it needs from it before this call.
        m_calls.push_back(Of("player.RemovePlayerAndRecord", r));
        r = PlayerRecord{};
    }
    void AddPlayer(const PlayerRecord& r) override { m_calls.push_back(Of("player.AddPlayer", r)); }
    void RemovePlayerRow(const PlayerRecord& r) override { m_calls.push_back(Of("player.RemovePlayerRow", r)); }
    void OnScoresUpdate(const void*, size_t n) override { m_calls.push_back(Sized("player.OnScoresUpdate", n)); }
    void RefillChairs() override { m_calls.push_back("player.RefillChairs"); }
    void RefillChairsMoved() override { m_calls.push_back("player.RefillChairsMoved"); }
    void OnSilverChanged(const void*, size_t n) override { m_calls.push_back(Sized("player.OnSilverChanged", n)); }
    void OnRecharge(const void*, size_t n) override { m_calls.push_back(Sized("player.OnRecharge", n)); }
    void OnGameResult(const void*, size_t n) override { m_calls.push_back(Sized("player.OnGameResult", n)); }
    void OnAmountUpdate(const void*, size_t n) override { m_calls.push_back(Sized("player.OnAmountUpdate", n)); }
    void OnClothingChanged(const void*, size_t n) override
    {
        m_calls.push_back(Sized("player.OnClothingChanged", n));
    }
    void OnMembershipChanged(const void*, size_t n) override
    {
        m_calls.push_back(Sized("player.OnMembershipChanged", n));
    }
    void OnLotteryNotice(const void*, size_t n) override { m_calls.push_back(Sized("player.OnLotteryNotice", n)); }
    void OnLotteryNotice2(const void*, size_t n) override { m_calls.push_back(Sized("player.OnLotteryNotice2", n)); }
    void OnLotteryWin(const void*, size_t n) override { m_calls.push_back(Sized("player.OnLotteryWin", n)); }
    void OnLotteryBroadcast(const void*, size_t n) override
    {
        m_calls.push_back(Sized("player.OnLotteryBroadcast", n));
    }
    void OnSystemText(const void*, size_t n) override { m_calls.push_back(Sized("player.OnSystemText", n)); }

private:
    Calls& m_calls;
};

class FakeFrame : public IGameFrameOps {
public:
    // Passes the one list on to all three panes, which keeps their lines interleaved in call
    // order.
    explicit FakeFrame(Calls& calls) : m_calls(calls), table(calls), chat(calls), players(calls) {}
    // The getters add no line, so looking up a pane never disturbs an expected list. The flag is
    // read at each call, so a test can take a pane away between two notifications; the pane object
    // itself lives on, and a pointer fetched earlier stays valid.
    IGameTableViewOps* GetTableView() override { return hasTable ? &table : nullptr; }
    IGameChatViewOps* GetChatView() override { return hasChat ? &chat : nullptr; }
    IGamePlayerViewOps* GetPlayerView() override { return hasPlayers ? &players : nullptr; }
    void SetTableLive(int live) override { m_calls.push_back("frame.SetTableLive " + std::to_string(live)); }
    void PostHallNotice(int32_t value) override { m_calls.push_back("frame.PostHallNotice " + std::to_string(value)); }

private:
    Calls& m_calls;

public:
    FakeTableView table;
    FakeChatView chat;
    FakePlayerView players;
    bool hasTable = true;
    bool hasChat = true;
    bool hasPlayers = true;
};

// One object serves both interfaces, so boxes and application calls end up in the same ordered
// list.
class FakeApp : public IGameAppOps, public ICountdownBoxOps {
public:
    explicit FakeApp(Calls& calls) : m_calls(calls), frame(calls) {}
    // Hands out the table held by value below. Changes made through the reference leave no line in
    // the list, so a test fills and inspects players directly.
    HallPlayerTable& Players() override { return players; }
    // With hasFrame false the panes are out of reach too, since they are obtained through the
    // frame, whatever the frame's own flags say.
    IGameFrameOps* GetFrameOps() override { return hasFrame ? &frame : nullptr; }
    int IsGamePlaying() override { return playing; }
    void PlaySound(int id, int flag) override
    {
        m_calls.push_back("app.PlaySound " + std::to_string(id) + " " + std::to_string(flag));
    }
    void ShowWaitingText(const char* text, int show) override
    {
        // Null text or a zero show both give "app.ShowWaitingText hide", and any text passed with
        // a zero show is dropped from the line. The text "wait" with show 1 gives
        // "app.ShowWaitingText wait".
        m_calls.push_back(text && show ? std::string("app.ShowWaitingText ") + text : "app.ShowWaitingText hide");
    }
    void CloseConnection() override { m_calls.push_back("app.CloseConnection"); }
    void LoadPortrait(int portrait) override { m_calls.push_back("app.LoadPortrait " + std::to_string(portrait)); }
    void LoadChairPortraits() override { m_calls.push_back("app.LoadChairPortraits"); }
    void SetPlayerAmount(const void*, size_t n) override { m_calls.push_back(Sized("app.SetPlayerAmount", n)); }
    void SetPlayerAmountAlt(const void*, size_t n) override { m_calls.push_back(Sized("app.SetPlayerAmountAlt", n)); }
    void AddPlayerScore(const void*, size_t n) override { m_calls.push_back(Sized("app.AddPlayerScore", n)); }
    void AfterAmountUpdate(const void*, size_t n) override { m_calls.push_back(Sized("app.AfterAmountUpdate", n)); }
    // The answer comes from changes and not from the block, and SetPlayerMember shares the same
    // flag. Set it to false to exercise the path where the setter reports false; the call is
    // logged either way.
    bool SetPlayerClothing(const void*, size_t n) override
    {
        m_calls.push_back(Sized("app.SetPlayerClothing", n));
        return changes;
    }
    bool SetPlayerMember(const void*, size_t n) override
    {
        m_calls.push_back(Sized("app.SetPlayerMember", n));
        return changes;
    }

    void ShowModelessBox(const ModelessBoxRequest& request) override
    {
        // The line holds only the seconds and the text, such as "box 10 Leave?", without the
        // "app." prefix. The whole request is kept in boxes, in the order shown, for checks on its
        // other fields.
        m_calls.push_back("box " + std::to_string(request.seconds) + " " + request.text);
        boxes.push_back(request);
    }

private:
    Calls& m_calls;

public:
    // Public so that a test can set up state before a notification and look at it afterwards, for
    // example app.frame.hasChat = false.
    HallPlayerTable players;
    FakeFrame frame;
    std::vector<ModelessBoxRequest> boxes;
    int playing = 0;
    bool changes = true;
    bool hasFrame = true;
};

// Notification data: words and texts at their offsets in a block of zeros.
class Data {
public:
    explicit Data(size_t size = 0) : m_bytes(size, 0) {}
    // Copies the record's raw bytes, so Record has to be trivially copyable. A size below
    // sizeof(Record) cuts the tail off, for short-data cases; a larger one leaves zeros after the
    // record. With a 16-byte record, size 10 keeps its first 10 bytes and size 20 adds 4 zeros.
    template <typename Record>
    static Data Of(const Record& record, size_t size = sizeof(Record))
    {
        Data d(size);
        std::memcpy(d.m_bytes.data(), &record, size < sizeof record ? size : sizeof record);
        return d;
    }
    // Writes four bytes in the machine's own byte order; memcpy lets the offset be unaligned. On
    // an empty block, Int(8, 5) gives 12 bytes, the first 8 of them zero. Returning the object
    // lets writes be chained.
    Data& Int(size_t offset, int32_t value)
    {
        Grow(offset + 4);
        std::memcpy(m_bytes.data() + offset, &value, 4);
        return *this;
    }
    // The text with its zero.
    Data& Text(size_t offset, const std::string& text)
    {
        // The extra byte is for the terminator: "ab" at offset 4 needs 7 bytes, with the zero at
        // offset 6.
        Grow(offset + text.size() + 1);
        std::memcpy(m_bytes.data() + offset, text.data(), text.size());
        m_bytes[offset + text.size()] = 0;
        return *this;
    }
    // The source must not lie inside this same block, because Grow may move the storage before the
    // copy.
    Data& Raw(size_t offset, const void* bytes, size_t count)
    {
        Grow(offset + count);
        std::memcpy(m_bytes.data() + offset, bytes, count);
        return *this;
    }
    // Non-zero bytes, no terminator.
    Data& Fill(size_t offset, size_t count, uint8_t byte = 'x')
    {
        // Bytes after the filled range keep their values, so in a longer block a zero may follow
        // directly. To leave a text field unterminated, count has to cover the whole field.
        Grow(offset + count);
        std::memset(m_bytes.data() + offset, byte, count);
        return *this;
    }
    // The one call that can shorten the block, so use it last to truncate: a later write past the
    // end grows it again, with zeros in the gap.
    Data& Resize(size_t size)
    {
        m_bytes.resize(size, 0);
        return *this;
    }
    // An empty block yields null together with size 0. The pointer holds only until a later write
    // or Resize reallocates the storage, so fetch it after the block is complete.
    const uint8_t* data() const { return m_bytes.empty() ? nullptr : m_bytes.data(); }
    size_t size() const { return m_bytes.size(); }

private:
    // Never shrinks, so fields can be written in any order: Int(8, 1) followed by Int(0, 2) still
    // leaves 12 bytes.
    void Grow(size_t size)
    {
        if (m_bytes.size() < size)
            m_bytes.resize(size, 0);
    }
    std::vector<uint8_t> m_bytes;
};

}  // namespace notifytest
