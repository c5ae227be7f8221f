#pragma once
// What the hall and the server tell the client about its room, its table and
// the users there: the enter data, seat lists, table changes, the enter reply
// and name updates, with the lookups the panes ask. Every record is checked
// against its length and the arrays before anything of it is stored.

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "framework/HallRecords.h"
#include "transport/GameRequestRecords.h"

// The answer to a stored or refused enter data. Only kAccepted starts the
// enter sequence; kNotOwnSeat keeps what was stored; the others store nothing.
enum class EnterDataCheck {
    kAccepted,
    kNotOwnSeat,         // stored, but no record of the user at the launch line's seat
    kNoData,
    kWrongLength,        // the length does not follow from the counts
    kBadChairCount,      // P outside 0..8
    kBadOtherCount,      // O outside 0..64
    kBadRoomCount,       // n outside 0..32
    kBadChair,           // a chair record's chair outside 0..7, another record's outside -1..7
    kUnterminatedText,   // a name or room text fills its whole field
    kBadLevelTitles,     // the titles are not terminated or one is longer than a record holds
};
const char* EnterDataCheckText(EnterDataCheck check);

class HallPlayerTable {
public:
    // The game's buffer for the game-specific bytes of the enter reply.
    static constexpr size_t kDefaultExtraEnterCapacity = 8192;

    HallPlayerTable();

    // The user and seat of the launch line; the table and chair change later
    // with seat lists and table changes.
    void SetLaunchSeat(int32_t userId, int32_t tableNo, int32_t chairNo, int32_t lookerFlag);
    void SetExtraEnterCapacity(size_t bytes) { m_extraCapacity = bytes; }

    EnterDataCheck StoreEnterData(const void* data, size_t size);
    // Notification 211028. False (nothing changed) when the record is malformed.
    bool SetSeatList(const void* data, size_t size);
    // Notification 211700.
    bool SetMovedTable(const void* data, size_t size);
    // Reply 200510 to the enter request. True when applied; the caller then
    // loads the chairs' portraits (ChairPortraits).
    bool OnEnterGameReply(const void* data, size_t size);
    // Notification 211910.
    bool UpdateChairNames(const void* data, size_t size);

    // Copies a brief into a record with the title of its level; returns the
    // minutes (the seconds count / 60, toward zero) written into it.
    int ApplyPlayerBrief(PlayerRecord& record, const PlayerBrief& brief) const;
    static void MakePlayerBrief(PlayerBrief& brief, const PlayerRecord& record);

    // Lookups by user id: chairs 0..7 first, then the other records in order;
    // the first match wins. Id 0 marks empty records and finds nothing.
    const PlayerRecord* FindPlayer(int32_t userId) const;
    PlayerRecord* FindPlayer(int32_t userId);
    int GetUserChair(int32_t userId) const;
    int GetUserPortrait(int32_t userId) const;
    std::string GetUserName(int32_t userId) const;
    std::string GetUserDisplayName(int32_t userId) const;
    int IsFriend(int32_t userId) const;
    int IsUnwelcome(int32_t userId) const;
    int IsKnownPlayer(int32_t userId) const;
    int IsMember(int32_t userId) const;
    // 1 only for a user among the other records and at no chair.
    int IsKnownUser(int32_t userId) const;

    // By chair; a chair outside 0..7 gives 0 and empty texts.
    int32_t GetChairUserId(int chair) const;
    std::string GetChairName(int chair) const;
    std::string GetChairDisplayName(int chair) const;
    const PlayerRecord* ChairRecord(int chair) const;
    const PlayerRecord* OtherRecord(int index) const;
    // Writable, for the notifications that fill or clear one record.
    PlayerRecord* ChairRecord(int chair);
    PlayerRecord* OtherRecord(int index);
    // Portrait numbers of the occupied chair records, chair order.
    std::vector<int32_t> ChairPortraits() const;

    // The launch seat as changed by seat lists.
    int32_t GetUserId() const { return m_userId; }
    int32_t GetTableNo() const { return m_tableNo; }
    int32_t GetChairNo() const { return m_chairNo; }
    int32_t GetLookerFlag() const { return m_lookerFlag; }
    bool IsPlayerSeated() const { return m_playerSeated; }
    void SetPlayerSeated(bool seated) { m_playerSeated = seated; }

    // The room block.
    const RoomInfoBlock& RoomBlock() const { return m_room; }
    const HallTableBlock& TableBlock() const { return m_table; }
    int32_t GetRoomOptions() const { return m_room.roomOptions; }
    int32_t GetRoomType() const { return m_room.roomType; }
    int32_t GetEnterParam() const { return m_room.enterParam; }
    int32_t GetNoticeFileKey() const { return m_room.noticeFileKey; }
    std::string GetNoticeHost() const;
    std::string GetRoomName() const;
    std::string GetPlaceName() const;
    std::string GetAdvertWebRoot() const;
    bool GetRoomOptionBit2() const { return (m_room.roomOptions & kRoomOptionSafeBox) != 0; }
    bool GetRoomOptionBit14() const { return (m_room.roomOptions & kRoomOptionNoLeaveInGame) != 0; }
    bool GetRoomTypeBit1() const { return (m_room.roomType & kRoomTypeBit1) != 0; }
    bool IsRandomSeating() const { return (m_room.roomType & kRoomTypeRandomSeating) != 0; }
    bool GetRoomTypeBit6() const { return (m_room.roomType & kRoomTypeBit6) != 0; }
    bool GetRoomTypeBit7() const { return (m_room.roomType & kRoomTypeBit7) != 0; }

    // The level's title, empty when none.
    std::string GetLevelTitle(int32_t level) const;
    const std::vector<RoomEntry>& RoomList() const { return m_roomList; }
    int32_t RoomListMode() const { return m_roomListMode; }
    // The game-specific bytes of the last enter reply that carried them.
    const std::vector<uint8_t>& GetExtraEnterData() const { return m_extraEnterData; }

private:
    int FindChairIndex(int32_t userId) const;
    int FindOtherIndex(int32_t userId) const;
    void ClearChairRecords();

    int32_t m_userId = 0;
    int32_t m_tableNo = 0;
    int32_t m_chairNo = 0;
    int32_t m_lookerFlag = 0;
    bool m_playerSeated = false;
    size_t m_extraCapacity = kDefaultExtraEnterCapacity;

    RoomInfoBlock m_room{};
    HallTableBlock m_table{};
    PlayerRecord m_chairs[kRecordChairs]{};
    PlayerRecord m_others[kMaxOtherUsers]{};
    std::map<int32_t, std::string> m_levelTitles;
    std::vector<RoomEntry> m_roomList;
    int32_t m_roomListMode = 0;
    std::vector<uint8_t> m_extraEnterData;
};
