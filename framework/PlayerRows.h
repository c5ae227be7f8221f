#pragma once
// The rows of the player list: one per user at the table, the players at the
// chairs in chair order ahead of the lookers-on, each with its name, level
// title, score, silver and, for a looker-on, the name of the player watched.
// They are kept in step with the application's player records, which the
// amount notifications also update here. The list window mirrors the rows
// through IPlayerRowsObserver; every record from the server is checked
// against its length and the arrays before it is read.

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "framework/HallRecords.h"
#include "transport/GameRequestRecords.h"

class HallPlayerTable;

// Column names of the list; cells are found by name, never by position.
inline constexpr char kPlayerColumnName[] = "用户名";
inline constexpr char kPlayerColumnLevel[] = "级别";
inline constexpr char kPlayerColumnScore[] = "积分";
inline constexpr char kPlayerColumnSilver[] = "银子";
inline constexpr char kPlayerColumnWatched[] = "旁观对象";

// The column spec of the room: silver second with room option bit 2.
const char* PlayerColumnSpec(bool silverFirst);

struct PlayerRow {
    int32_t userId = 0;
    bool lookerOn = false;
    int32_t portrait = 0;        // shown for players only
    std::string name;
    std::string levelTitle;
    std::string score;
    std::string silver;
    std::string watched;         // a looker-on's player
};

// The texts and states of a row's context menu.
struct PlayerMenuItems {
    std::string displayName;     // item 1900, with '&' doubled for the menu
    bool hasRecord = false;      // the user has a record: item 1900 gets the portrait
    int32_t portrait = 0;
    bool silverFirst = false;    // the silver item goes before the level item
    std::string levelText;       // items 1902, 1903, 1904
    std::string scoreText;
    std::string silverText;
    bool callEnabled = false;    // item 1905
};

// Told about every change of the rows, with the row's index at that moment.
class IPlayerRowsObserver {
public:
    virtual ~IPlayerRowsObserver() = default;
    virtual void OnRowsCleared() = 0;
    virtual void OnRowInserted(int index) = 0;
    virtual void OnRowDeleted(int index) = 0;
    // The level, score or silver cell changed.
    virtual void OnRowChanged(int index) = 0;
};

class PlayerRows {
public:
    // A menu text holds at most this many bytes.
    static constexpr size_t kMenuTextMax = 127;

    explicit PlayerRows(HallPlayerTable& players) : m_players(players) {}

    void SetObserver(IPlayerRowsObserver* observer) { m_observer = observer; }

    // Entering: every row deleted, then the chair records in chair order and
    // the other users' records.
    void Refill();
    // Seat lists and table moves: every row deleted, then the chair records.
    void RefillChairs();
    void Clear();

    // A user's row in its place, replacing his old one; the index, or -1 when
    // the record is not listed.
    int AddPlayer(const PlayerRecord& record);
    void RemovePlayerRow(int32_t userId);
    // A looker-on left: his row, his watch permission and the record itself.
    void RemovePlayerAndRecord(PlayerRecord& record);

    // The amount notifications and the hand's result, as received. False when
    // the record was refused (short, a count or chair outside its array) or
    // concerned nobody listed.
    bool OnScoresUpdate(const void* data, size_t size);     // 211030
    bool OnSilverChanged(const void* data, size_t size);    // 211420
    bool OnRecharge(const void* data, size_t size, int32_t gameId);  // 230000
    bool OnAmountUpdate(const void* data, size_t size);     // 230001
    bool OnGameResult(const void* data, size_t size);       // 230002
    bool UpdateFromResult(const void* data, size_t size);   // the hand's result

    int Count() const { return static_cast<int>(m_rows.size()); }
    const PlayerRow* Row(int index) const;
    int FindRow(int32_t userId) const;
    // The cell of the named column; empty for an unknown column or row.
    std::string CellText(int index, const char* column) const;

    // The context menu of a row; false when there is no such row.
    bool MenuItems(int index, PlayerMenuItems& items) const;
    // "%s," with the row's name for the chat input; empty without a row or name.
    std::string ChatInputName(int index) const;
    // The same with the user's name from his record, while he still has a row.
    std::string ChatInputForUser(int32_t userId) const;
    // The call of a user who still has a record (none in random-seating rooms);
    // false when there is nobody to call.
    bool MakeCall(int32_t userId, int32_t roomId, CallRecord& call) const;

    // Users allowed to watch the user's cards.
    void SetWatchAllowed(int32_t userId, bool allowed);
    bool IsWatchAllowed(int32_t userId) const { return m_watchAllowed.count(userId) != 0; }

private:
    bool ListsOnlySelf() const;
    int InsertPosition(const PlayerRecord& record) const;
    void DeleteRow(int index);
    // The levels, score and silver cells from the record.
    void SetAmounts(int index, const PlayerRecord& record);
    // The chair's record when a user sits there, writable.
    PlayerRecord* ChairRecord(int chair);

    HallPlayerTable& m_players;
    IPlayerRowsObserver* m_observer = nullptr;
    std::vector<PlayerRow> m_rows;
    std::set<int32_t> m_watchAllowed;
};
