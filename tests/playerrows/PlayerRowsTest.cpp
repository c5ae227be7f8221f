/*
 * Exercises the player list of a hall table through its public calls: records are loaded, the list
 * is filled from them, and server messages, given as raw bytes, are applied to the rows. Records
 * and rows hold separate values, so several cases change a record by hand and then check whether a
 * message carries the new value into the row or leaves the old one standing. Small builders write
 * the message words at fixed offsets, and a recording observer notes which rows were reported as
 * inserted, deleted or changed. Menu, chat and call data are checked on the same kind of loaded
 * table.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "controls/ColumnSpec.h"
#include "framework/HallPlayerTable.h"
#include "framework/PlayerRows.h"
#include "tests/hallrecords/HallRecordsTestSupport.h"

namespace playerrowstest {
namespace {

using hallrecordstest::EnterDataBuilder;
using hallrecordstest::MakeRecord;

// Table hands this id to SetLaunchSeat, which makes it the user's own: the random seating cases
// and the call item depend on it.
constexpr int32_t kOwnId = 501;

// The portrait is derived from the id, so id 10 gives portrait 10 and id 501 gives 1; the menu
// test relies on this.
PlayerRecord Player(int32_t id, int32_t chair, const char* name, int32_t score = 0, int32_t silver = 0,
                    const char* title = "")
{
    PlayerRecord r = MakeRecord(id, chair, name);
    r.score = score;
    r.silver = silver;
    r.portrait = id % 100;
    // The copy stops one byte short of the array, so the last byte stays as MakeRecord left it.
    std::strncpy(r.levelTitle, title, sizeof r.levelTitle - 1);
    return r;
}

// The chair here is the one being watched, not one sat on; -1 means that nobody is watched.
PlayerRecord Looker(int32_t id, int32_t watchedChair, const char* name)
{
    PlayerRecord r = MakeRecord(id, watchedChair, name, 1);
    r.portrait = 9;
    return r;
}

// The records together with the list over them. The rows are constructed from players, and members
// are initialised in the order of declaration, so players has to stay first.
struct Table {
    HallPlayerTable players;
    PlayerRows rows{players};

    // The user sits at ownChair (or looks on it) of table 7.
    Table(std::vector<PlayerRecord> chairs, std::vector<PlayerRecord> others, int32_t ownChair, int32_t looker = 0,
          int32_t roomOptions = 0, int32_t roomType = 0)
    {
        players.SetLaunchSeat(kOwnId, 7, ownChair, looker);
        EnterDataBuilder b;
        b.room.roomOptions = roomOptions;
        b.room.roomType = roomType;
        b.chairs = std::move(chairs);
        b.others = std::move(others);
        const std::vector<uint8_t> bytes = b.Build();
        // The ASSERT macros return from the enclosing function, which a constructor does not
        // allow, so refused data is only reported here and the test runs on.
        EXPECT_EQ(players.StoreEnterData(bytes.data(), bytes.size()), EnterDataCheck::kAccepted);
        // The list takes its rows from the stored records, so it is filled only after they are in.
        // No observer is set yet, which keeps these first rows out of a test's recorded events.
        rows.Refill();
    }

    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (int i = 0; i < rows.Count(); ++i)
            names.push_back(rows.CellText(i, kPlayerColumnName));
        return names;
    }
    // Looks the cell up by user, so a test need not know the row. FindRow gives -1 for a user
    // without one, and that index goes on to CellText unchanged.
    std::string Cell(int32_t user, const char* column) const { return rows.CellText(rows.FindRow(user), column); }
};

// The ids as they stand in the list.
std::vector<std::string> V(std::initializer_list<const char*> names)
{
    // Turns the literals into strings so that they compare by content with the vectors from
    // Names() and from the observer.
    return std::vector<std::string>(names.begin(), names.end());
}

// Writes each notification down as text in the order of arrival, so one comparison checks the
// kind, the row and the sequence, and also that nothing else was reported.
class RecordingObserver : public IPlayerRowsObserver {
public:
    void OnRowsCleared() override { events.push_back("clear"); }
    void OnRowInserted(int index) override { events.push_back("insert " + std::to_string(index)); }
    void OnRowDeleted(int index) override { events.push_back("delete " + std::to_string(index)); }
    void OnRowChanged(int index) override { events.push_back("change " + std::to_string(index)); }
    std::vector<std::string> events;
};

// A score update as the server sends it: the count, then 52-byte entries from +20.
std::vector<uint8_t> ScoreUpdate(const std::vector<int32_t>& users, int32_t count = -1)
{
    // Everything except the count and the user ids stays zero, so a new score seen in a row can't
    // have come from the message.
    std::vector<uint8_t> bytes(20 + 52 * users.size());
    // With count left at -1 the true number of users is written. A count of 0 or more is written
    // as it is, even if it disagrees with the entries: 2 with one user claims 124 bytes but gives
    // 72. Since -1 is taken as the default, -2 is the way to get a -1 into the message.
    const int32_t n = count >= 0 || count == -2 ? count : int32_t(users.size());
    const int32_t written = count == -2 ? -1 : n;
    std::memcpy(bytes.data(), &written, 4);
    for (size_t i = 0; i < users.size(); ++i)
        std::memcpy(bytes.data() + 20 + 52 * i, &users[i], 4);
    return bytes;
}

// Builds a zeroed message of the given size and sets 32-bit words at byte offsets. Nothing checks
// the offsets, so each must be at least 4 below the size.
std::vector<uint8_t> Words(size_t size, std::initializer_list<std::pair<size_t, int32_t>> words)
{
    std::vector<uint8_t> bytes(size);
    for (const auto& [offset, value] : words)
        std::memcpy(bytes.data() + offset, &value, 4);
    return bytes;
}

TEST(PlayerColumnsTest, BothSpecsNameTheSameColumnsWithSilverSecondForOptionBit2)
{
    for (const bool silverFirst : {false, true}) {
        const ColumnSpec spec(PlayerColumnSpec(silverFirst));
        const std::vector<ColumnSpecEntry> columns = spec.Columns();
        // Fatal, because the entries up to index 4 are read next.
        ASSERT_EQ(columns.size(), 5u) << silverFirst;
        EXPECT_EQ(columns[0].name, kPlayerColumnName);
        EXPECT_EQ(columns[0].width, 140);
        EXPECT_EQ(columns[1].name, silverFirst ? kPlayerColumnSilver : kPlayerColumnLevel);
        EXPECT_EQ(columns[4].name, kPlayerColumnWatched);
        // An index of 1 or more says that the column exists and stands after the name.
        for (const char* name : {kPlayerColumnLevel, kPlayerColumnScore, kPlayerColumnSilver})
            EXPECT_GE(spec.Find(name), 1) << name;
    }
    EXPECT_EQ(ColumnSpec(PlayerColumnSpec(true)).Find(kPlayerColumnSilver), 1);
    EXPECT_EQ(ColumnSpec(PlayerColumnSpec(false)).Find(kPlayerColumnSilver), 3);
}

// The chairs are handed over as 3, 0, 1, so the expected order comes from the chair numbers and
// not from the order of the records. AddPlayer returns the index of the new row.
TEST(PlayerRowsTest, PlayersStandInChairOrderAheadOfTheLookersOn)
{
    Table t({Player(30, 3, "c3"), Player(kOwnId, 0, "me"), Player(10, 1, "c1")}, {Looker(40, 3, "watcher")}, 0);
    EXPECT_EQ(t.Names(), V({"me", "c1", "c3", "watcher"}));

    // A player arriving at chair 2 goes between chairs 1 and 3; one at chair 6 after chair 3 but before the looker-on.
    PlayerRecord c2 = Player(20, 2, "c2");
    EXPECT_EQ(t.rows.AddPlayer(c2), 2);
    EXPECT_EQ(t.rows.AddPlayer(Player(60, 6, "c6")), 4);
    EXPECT_EQ(t.Names(), V({"me", "c1", "c2", "c3", "c6", "watcher"}));
    // A second looker-on goes to the end.
    EXPECT_EQ(t.rows.AddPlayer(Looker(41, -1, "nobody")), 6);
}

// The watched column is filled through the chair: looker-on 40 watches chair 3 and gets the name
// of the player there, while 41 watches -1 and gets an empty cell. A player's own cell in that
// column is empty too.
TEST(PlayerRowsTest, ALookerOnShowsTheWatchedPlayerAndNoPortrait)
{
    Table t({Player(kOwnId, 0, "me"), Player(30, 3, "谁<c=255>")}, {Looker(40, 3, "watcher"), Looker(41, -1, "idle")},
            0);
    const PlayerRow* looker = t.rows.Row(t.rows.FindRow(40));
    ASSERT_NE(looker, nullptr);
    EXPECT_TRUE(looker->lookerOn);
    // The name is text: what the player chose is shown as it is.
    EXPECT_EQ(t.Cell(40, kPlayerColumnWatched), "谁<c=255>");
    EXPECT_EQ(t.Cell(41, kPlayerColumnWatched), "");
    EXPECT_FALSE(t.rows.Row(t.rows.FindRow(30))->lookerOn);
    EXPECT_EQ(t.Cell(30, kPlayerColumnWatched), "");
}

TEST(PlayerRowsTest, CellsCarryTitleScoreAndSilverInDecimal)
{
    Table t({Player(kOwnId, 0, "me", -12, 3000000, "高手")}, {}, 0);
    EXPECT_EQ(t.Cell(kOwnId, kPlayerColumnLevel), "高手");
    EXPECT_EQ(t.Cell(kOwnId, kPlayerColumnScore), "-12");
    EXPECT_EQ(t.Cell(kOwnId, kPlayerColumnSilver), "3000000");
    // An unknown column and a row past the end both give an empty text rather than a failure.
    EXPECT_EQ(t.rows.CellText(0, "no such column"), "");
    EXPECT_EQ(t.rows.CellText(5, kPlayerColumnName), "");
}

TEST(PlayerRowsTest, AddingAUserWithARowReplacesIt)
{
    Table t({Player(kOwnId, 0, "me"), Player(10, 1, "old")}, {}, 0);
    RecordingObserver observer;
    t.rows.SetObserver(&observer);
    // The old row is taken out before the new one goes in, so an observer sees a delete and an
    // insert and no change. The chair is the same, so the row comes back at index 1.
    EXPECT_EQ(t.rows.AddPlayer(Player(10, 1, "new", 5)), 1);
    EXPECT_EQ(t.Names(), V({"me", "new"}));
    EXPECT_EQ(observer.events, V({"delete 1", "insert 1"}));
    EXPECT_EQ(t.Cell(10, kPlayerColumnScore), "5");
}

TEST(PlayerRowsTest, EnteringAndLeavingChangeOnlyThatRow)
{
    Table t({Player(kOwnId, 0, "me"), Player(10, 1, "c1")}, {Looker(40, 1, "watcher")}, 0);
    RecordingObserver observer;
    t.rows.SetObserver(&observer);
    // Looker-on 40 watches the chair of the player who leaves, yet his row is not reported as
    // changed; the one event is the deletion.
    t.rows.RemovePlayerRow(10);
    t.rows.RemovePlayerRow(10);  // no row: nothing
    t.rows.RemovePlayerRow(0);
    EXPECT_EQ(t.Names(), V({"me", "watcher"}));
    EXPECT_EQ(observer.events, V({"delete 1"}));
}

// AddPlayer answers -1 for a record it doesn't list and leaves the rows alone. Chairs run from 0
// to 7. For a looker-on -1 is also accepted, meaning nobody is watched, so his first bad value
// below zero is -2.
TEST(PlayerRowsTest, RecordsWithoutIdNameOrSoundChairAreNotListed)
{
    Table t({Player(kOwnId, 0, "me")}, {}, 0);
    struct Case {
        const char* what;
        PlayerRecord record;
    };
    const Case cases[] = {
        {"no id", Player(0, 1, "x")},
        {"no name", Player(11, 1, "")},
        {"player beyond the chairs", Player(12, 8, "x")},
        {"player at no chair", Player(13, -1, "x")},
        {"looker-on watching chair 8", Looker(14, 8, "x")},
        {"looker-on watching chair -2", Looker(15, -2, "x")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(t.rows.AddPlayer(c.record), -1) << c.what;
    EXPECT_EQ(t.rows.Count(), 1);
}

TEST(PlayerRowsTest, ControlCharactersOfANameAreShownAsBlanks)
{
    Table t({Player(kOwnId, 0, "me"), Player(10, 1, "a\r\n\tb")}, {}, 0);
    // Each control character becomes one blank, so the three between the letters give three blanks
    // and the length of the name is kept.
    EXPECT_EQ(t.Cell(10, kPlayerColumnName), "a   b");
}

// The restriction holds for the first filling and for later arrivals: AddPlayer refuses chair 3
// with -1 although the record itself is sound.
TEST(PlayerRowsTest, InARandomSeatingRoomAPlayerListsOnlyHimself)
{
    Table t({Player(10, 1, "c1"), Player(kOwnId, 2, "me")}, {Looker(40, 1, "watcher")}, 2, 0, 0,
            kRoomTypeRandomSeating);
    EXPECT_EQ(t.Names(), V({"me"}));
    EXPECT_EQ(t.rows.AddPlayer(Player(20, 3, "c3")), -1);
}

TEST(PlayerRowsTest, InARandomSeatingRoomALookerOnListsEverybody)
{
    // The same kind of room as in the case before, but the looker argument is 1, and that alone
    // lifts the restriction.
    Table t({Player(10, 1, "c1"), Player(20, 2, "c2")}, {Looker(kOwnId, 1, "me")}, 1, 1, 0, kRoomTypeRandomSeating);
    EXPECT_EQ(t.Names(), V({"c1", "c2", "me"}));
}

TEST(PlayerRowsTest, ScoresUpdateEveryListedUserFromHisRecord)
{
    Table t({Player(kOwnId, 0, "me", 1, 2), Player(10, 1, "c1", 3, 4)}, {Looker(40, 1, "watcher")}, 0);
    for (const int32_t id : {kOwnId, int32_t(10), int32_t(40)}) {
        // FindPlayer gives access to the stored record itself. Writing through it leaves the row
        // as it was until a message refreshes it.
        PlayerRecord* r = t.players.FindPlayer(id);
        r->score = id * 2;
        r->silver = id * 3;
        std::strcpy(r->levelTitle, "新");
    }
    RecordingObserver observer;
    t.rows.SetObserver(&observer);
    // An entry without a record is skipped; the others still update.
    const std::vector<uint8_t> update = ScoreUpdate({999, 10, kOwnId, 40});
    EXPECT_TRUE(t.rows.OnScoresUpdate(update.data(), update.size()));
    // The events follow the order of the entries, not of the rows: user 10 stands in row 1, the
    // own user in row 0 and the looker-on in row 2. The unknown 999 leaves no event.
    EXPECT_EQ(observer.events, V({"change 1", "change 0", "change 2"}));
    EXPECT_EQ(t.Cell(10, kPlayerColumnScore), "20");
    EXPECT_EQ(t.Cell(10, kPlayerColumnSilver), "30");
    EXPECT_EQ(t.Cell(40, kPlayerColumnLevel), "新");
    EXPECT_EQ(t.Cell(kOwnId, kPlayerColumnScore), std::to_string(kOwnId * 2));
}

// Entries count by chair here. The user sits on chair 2, so only the entry at index 2 is looked
// at, and it must hold his own id; his id at index 0 or 1 doesn't help.
TEST(PlayerRowsTest, ScoresInARandomSeatingRoomChangeOnlyTheOwnRowFromTheOwnChairsEntry)
{
    struct Case {
        const char* what;
        std::vector<int32_t> entries;
        bool changes;
    };
    const Case cases[] = {
        {"own id at the own chair's index", {10, 20, kOwnId}, true},
        {"own id at another index", {kOwnId, 20, 30}, false},
        {"another id at the own chair's index", {kOwnId, kOwnId, 30}, false},
        {"fewer entries than the own chair", {10, kOwnId}, false},
    };
    for (const Case& c : cases) {
        // A new table for each case, since the case that applies leaves 77 in the row and would
        // hide a wrong change in a later one.
        Table t({Player(10, 1, "c1"), Player(kOwnId, 2, "me", 1, 1)}, {}, 2, 0, 0, kRoomTypeRandomSeating);
        t.players.FindPlayer(kOwnId)->score = 77;
        const std::vector<uint8_t> update = ScoreUpdate(c.entries);
        EXPECT_EQ(t.rows.OnScoresUpdate(update.data(), update.size()), c.changes) << c.what;
        EXPECT_EQ(t.Cell(kOwnId, kPlayerColumnScore), c.changes ? "77" : "1") << c.what;
    }
}

// A refused message must not refresh anything: the record already says 9, so a row still showing 1
// proves that no entry was applied before the refusal.
TEST(PlayerRowsTest, MalformedScoreUpdatesAreRefused)
{
    Table t({Player(kOwnId, 0, "me", 1)}, {}, 0);
    t.players.FindPlayer(kOwnId)->score = 9;
    const std::vector<uint8_t> one = ScoreUpdate({kOwnId});
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        // Kept apart from the bytes so that a case can announce fewer bytes than the buffer holds:
        // 71 of 72 for the cut entry, and 3 for a count that needs 4.
        size_t size;
    };
    const Case cases[] = {
        {"negative count", ScoreUpdate({kOwnId}, -2), one.size()},
        {"count beyond the bytes", ScoreUpdate({kOwnId}, 2), one.size()},
        {"count beyond every user", ScoreUpdate(std::vector<int32_t>(73, kOwnId)), 20 + 52 * 73},
        {"cut entry", one, one.size() - 1},
        {"no count", one, 3},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(t.rows.OnScoresUpdate(c.bytes.data(), c.size)) << c.what;
        EXPECT_EQ(t.Cell(kOwnId, kPlayerColumnScore), "1") << c.what;
    }
    // A null pointer is refused even when the size claims that there is data.
    EXPECT_FALSE(t.rows.OnScoresUpdate(nullptr, 100));
}

// Here the new amount is in the message, at offset 16 after the user and the chair, and goes into
// both the record and the row. It applies only if the named user is the one on the named chair.
TEST(PlayerRowsTest, SilverChangedWritesTheChairsRecordAndRow)
{
    Table t({Player(kOwnId, 0, "me"), Player(10, 1, "c1", 0, 5)}, {}, 0);
    struct Case {
        const char* what;
        int32_t user, chair;
        bool applies;
    };
    const Case cases[] = {
        {"the chair's user", 10, 1, true},
        {"another user than the chair's", kOwnId, 1, false},
        {"chair 8", 10, 8, false},
        {"chair -1", 10, -1, false},
        {"empty chair", 10, 5, false},
    };
    for (const Case& c : cases) {
        const std::vector<uint8_t> bytes = Words(28, {{0, c.user}, {4, c.chair}, {16, 600}});
        // Puts record and row back to 5, since the first case leaves 600 in both. AddPlayer
        // replaces the row and so renews its cells.
        t.players.FindPlayer(10)->silver = 5;
        t.rows.AddPlayer(*t.players.FindPlayer(10));
        EXPECT_EQ(t.rows.OnSilverChanged(bytes.data(), bytes.size()), c.applies) << c.what;
        EXPECT_EQ(t.players.FindPlayer(10)->silver, c.applies ? 600 : 5) << c.what;
        EXPECT_EQ(t.Cell(10, kPlayerColumnSilver), c.applies ? "600" : "5") << c.what;
        EXPECT_EQ(t.Cell(kOwnId, kPlayerColumnSilver), "0") << c.what;
    }
    // Sixteen bytes end just before the amount at offset 16, while user and chair are valid, so
    // only the length can be the reason for the refusal.
    const std::vector<uint8_t> cut = Words(16, {{0, 10}, {4, 1}});
    EXPECT_FALSE(t.rows.OnSilverChanged(cut.data(), cut.size()));
}

// The message only says which cell to refresh; the value comes from the record. The record holds
// 700 silver and score 80 against 5 and 8 in the row, so currency 0 must change the silver alone
// and currency 1 the score alone. Every other case spoils one field and must leave both cells as
// they were.
TEST(PlayerRowsTest, RechargeShowsTheRecordsAmountForThisGameOnly)
{
    constexpr int32_t kGameId = 33;
    struct Case {
        const char* what;
        int32_t user, account, currency, game, chair;
        const char* silver;
        const char* score;
    };
    const Case cases[] = {
        {"silver", 10, 2, 0, kGameId, 1, "700", "8"},
        {"score", 10, 2, 1, kGameId, 1, "5", "80"},
        {"kind of account 1", 10, 1, 0, kGameId, 1, "5", "8"},
        {"currency 2", 10, 2, 2, kGameId, 1, "5", "8"},
        {"another game", 10, 2, 0, kGameId + 1, 1, "5", "8"},
        {"another user", kOwnId, 2, 0, kGameId, 1, "5", "8"},
        {"chair 8", 10, 2, 0, kGameId, 8, "5", "8"},
    };
    for (const Case& c : cases) {
        Table t({Player(kOwnId, 0, "me"), Player(10, 1, "c1", 8, 5)}, {}, 0);
        PlayerRecord* r = t.players.FindPlayer(10);
        r->silver = 700;
        r->score = 80;
        const std::vector<uint8_t> bytes =
            Words(120, {{0, c.user}, {4, c.account}, {8, c.currency}, {12, c.game}, {112, c.chair}});
        t.rows.OnRecharge(bytes.data(), bytes.size(), kGameId);
        EXPECT_EQ(t.Cell(10, kPlayerColumnSilver), c.silver) << c.what;
        EXPECT_EQ(t.Cell(10, kPlayerColumnScore), c.score) << c.what;
    }
}

// Both messages name a user and a chair that must belong together, and both take their values from
// the record. The amount update refreshes silver and score and has its chair at offset 152; the
// game result has it at offset 8.
TEST(PlayerRowsTest, AmountUpdateAndGameResultNeedTheChairsOwnUser)
{
    Table t({Player(kOwnId, 0, "me"), Player(10, 1, "c1", 8, 5)}, {}, 0);
    PlayerRecord* r = t.players.FindPlayer(10);
    r->silver = 700;
    r->score = 80;
    const std::vector<uint8_t> wrongUser = Words(156, {{0, kOwnId}, {152, 1}});
    const std::vector<uint8_t> chair8 = Words(156, {{0, 10}, {152, 8}});
    // The message ends where the chair would begin.
    const std::vector<uint8_t> cut = Words(152, {{0, 10}});
    EXPECT_FALSE(t.rows.OnAmountUpdate(wrongUser.data(), wrongUser.size()));
    EXPECT_FALSE(t.rows.OnAmountUpdate(chair8.data(), chair8.size()));
    EXPECT_FALSE(t.rows.OnAmountUpdate(cut.data(), cut.size()));
    EXPECT_EQ(t.Cell(10, kPlayerColumnSilver), "5");
    const std::vector<uint8_t> update = Words(156, {{0, 10}, {152, 1}});
    EXPECT_TRUE(t.rows.OnAmountUpdate(update.data(), update.size()));
    EXPECT_EQ(t.Cell(10, kPlayerColumnSilver), "700");
    EXPECT_EQ(t.Cell(10, kPlayerColumnScore), "80");

    // A new value, so that the score shown after the game result can't be left over from the
    // amount update.
    r->score = 90;
    const std::vector<uint8_t> result8 = Words(16, {{0, 10}, {8, 8}});
    const std::vector<uint8_t> resultOther = Words(16, {{0, kOwnId}, {8, 1}});
    EXPECT_FALSE(t.rows.OnGameResult(result8.data(), result8.size()));
    EXPECT_FALSE(t.rows.OnGameResult(resultOther.data(), resultOther.size()));
    EXPECT_EQ(t.Cell(kOwnId, kPlayerColumnScore), "0");
    const std::vector<uint8_t> result = Words(16, {{0, 10}, {8, 1}});
    EXPECT_TRUE(t.rows.OnGameResult(result.data(), result.size()));
    EXPECT_EQ(t.Cell(10, kPlayerColumnScore), "90");
}

// A hand's result with the words the list reads, for chairs 0..n-1.
std::vector<uint8_t> HandResult(int32_t n)
{
    // Each field is a run of eight 32-bit values, one for each chair. The titles follow from 416
    // with 16 bytes each, so the last of them ends at 416 + 16 * 8 = 544.
    std::vector<uint8_t> bytes(1416);
    std::memcpy(bytes.data() + 8, &n, 4);
    // All eight chairs are filled whatever n says, so values read past the count would show up as
    // wrong numbers.
    for (int32_t i = 0; i < 8; ++i) {
        auto put = [&](size_t offset, int32_t value) { std::memcpy(bytes.data() + offset + 4 * i, &value, 4); };
        put(160, 100 * i);   // score before
        put(288, 1 + i);     // score change
        put(192, 1000 * i);  // silver before
        put(320, -(10 + i)); // silver change
        put(384, 20 + i);    // level
        std::snprintf(reinterpret_cast<char*>(bytes.data() + 416 + 16 * i), 16, "title%d", i);
    }
    return bytes;
}

// Values are found by chair and rows by user. With chair 1 empty, chair 2's user stands in row 1,
// and taking the row number for the chair would give him 102 instead of 203.
TEST(PlayerRowsTest, AHandsResultUpdatesEachChairsRecordAndItsUsersRow)
{
    // Chair 1 is empty: chair 2's user stands in the list's second row.
    Table t({Player(kOwnId, 0, "me"), Player(20, 2, "c2"), Player(30, 3, "c3")}, {Looker(40, 2, "watcher")}, 0);
    std::vector<uint8_t> result = HandResult(4);
    // Chair 3's title fills its 16 bytes.
    std::memset(result.data() + 416 + 48, 'T', 16);
    EXPECT_TRUE(t.rows.UpdateFromResult(result.data(), result.size()));
    const PlayerRecord* c2 = t.players.FindPlayer(20);
    EXPECT_EQ(c2->level, 22);
    EXPECT_STREQ(c2->levelTitle, "title2");
    // Score before plus change for chair 2: 200 + 3. The silver below goes the same way with a
    // negative change.
    EXPECT_EQ(c2->score, 203);
    EXPECT_EQ(c2->silver, 2000 - 12);
    EXPECT_EQ(t.rows.CellText(1, kPlayerColumnName), "c2");
    EXPECT_EQ(t.rows.CellText(1, kPlayerColumnScore), "203");
    EXPECT_EQ(t.rows.CellText(1, kPlayerColumnLevel), "title2");
    // The 16 bytes hold no terminator, so the title is cut to 15 characters to leave room for one.
    EXPECT_EQ(t.Cell(30, kPlayerColumnLevel), std::string(15, 'T'));
    // Chair 0 starts with 0 silver and changes by -10; a negative sum is kept and shown.
    EXPECT_EQ(t.Cell(kOwnId, kPlayerColumnSilver), "-10");
    // The looker-on's row is not a chair's.
    EXPECT_EQ(t.Cell(40, kPlayerColumnScore), "0");
}

TEST(PlayerRowsTest, AHandsResultInARandomSeatingRoomChangesOnlyTheOwnChair)
{
    Table t({Player(10, 1, "c1"), Player(kOwnId, 2, "me")}, {}, 2, 0, 0, kRoomTypeRandomSeating);
    const std::vector<uint8_t> result = HandResult(4);
    EXPECT_TRUE(t.rows.UpdateFromResult(result.data(), result.size()));
    // Chair 1's values would add up to 102; the record stays at 0 although the message covers that
    // chair.
    EXPECT_EQ(t.players.FindPlayer(10)->score, 0);
    EXPECT_EQ(t.players.FindPlayer(kOwnId)->score, 203);
    EXPECT_EQ(t.Cell(kOwnId, kPlayerColumnScore), "203");
}

// Nine is one more than there are chairs, and 543 is one byte short of the end of the eighth
// title. Neither the record nor the row may change.
TEST(PlayerRowsTest, MalformedHandResultsAreRefused)
{
    Table t({Player(kOwnId, 0, "me", 1)}, {}, 0);
    const std::vector<uint8_t> nine = HandResult(9);
    const std::vector<uint8_t> negative = HandResult(-1);
    const std::vector<uint8_t> four = HandResult(4);
    EXPECT_FALSE(t.rows.UpdateFromResult(nine.data(), nine.size()));
    EXPECT_FALSE(t.rows.UpdateFromResult(negative.data(), negative.size()));
    EXPECT_FALSE(t.rows.UpdateFromResult(four.data(), 543));
    EXPECT_EQ(t.players.FindPlayer(kOwnId)->score, 1);
    EXPECT_EQ(t.Cell(kOwnId, kPlayerColumnScore), "1");
}

// Twice 0x7FFFFFF0 doesn't fit in 32 signed bits, so the sum stops at the largest value instead of
// wrapping to a negative score.
TEST(PlayerRowsTest, SumsOfAHandsResultStayInRange)
{
    Table t({Player(kOwnId, 0, "me")}, {}, 0);
    std::vector<uint8_t> result = HandResult(1);
    const int32_t big = 0x7FFFFFF0;
    std::memcpy(result.data() + 160, &big, 4);
    std::memcpy(result.data() + 288, &big, 4);
    EXPECT_TRUE(t.rows.UpdateFromResult(result.data(), result.size()));
    EXPECT_EQ(t.players.FindPlayer(kOwnId)->score, 0x7FFFFFFF);
}

TEST(PlayerRowsTest, ALookerOnLeavingTakesHisRowPermissionAndRecord)
{
    Table t({Player(kOwnId, 0, "me")}, {Looker(40, 0, "watcher")}, 0);
    t.rows.SetWatchAllowed(40, true);
    // Id 0 stands for no user, so a permission given to it isn't kept.
    t.rows.SetWatchAllowed(0, true);
    EXPECT_TRUE(t.rows.IsWatchAllowed(40));
    EXPECT_FALSE(t.rows.IsWatchAllowed(0));
    t.rows.RemovePlayerAndRecord(*t.players.FindPlayer(40));
    EXPECT_EQ(t.rows.FindRow(40), -1);
    EXPECT_FALSE(t.rows.IsWatchAllowed(40));
    EXPECT_EQ(t.players.FindPlayer(40), nullptr);
    // The only looker-on was stored in the first slot; it has to be zero throughout, so that
    // nothing of him is left behind.
    const PlayerRecord* slot = t.players.OtherRecord(0);
    const PlayerRecord zero{};
    EXPECT_EQ(std::memcmp(slot, &zero, sizeof zero), 0);
}

TEST(PlayerMenuTest, ItemsOfARowFollowItsCells)
{
    Table t({Player(kOwnId, 0, "me"), Player(10, 1, "A&B", 12, 3400, "高手")}, {Looker(40, 1, "watcher")}, 0,
            0, kRoomOptionSafeBox);
    PlayerMenuItems items;
    ASSERT_TRUE(t.rows.MenuItems(1, items));
    // In menu text a single ampersand marks the access key, so it is doubled to show as one.
    EXPECT_EQ(items.displayName, "A&&B");
    EXPECT_TRUE(items.hasRecord);
    EXPECT_EQ(items.portrait, 10);
    // Follows from the room option given to the table above.
    EXPECT_TRUE(items.silverFirst);
    EXPECT_EQ(items.levelText, "级别：高手");
    EXPECT_EQ(items.scoreText, "积分：12分");
    EXPECT_EQ(items.silverText, "银子：3400两");
    // The table has three rows, so 3 is the first index without one.
    EXPECT_FALSE(t.rows.MenuItems(3, items));
}

// A call needs a user who sits at the table himself and a row of another seated player; each of
// the last three cases breaks one of these conditions.
TEST(PlayerMenuTest, TheCallItemIsGreyForTheUserHimselfLookersOnAndAsALookerOn)
{
    struct Case {
        const char* what;
        int32_t looker;
        int32_t menuUser;
        bool enabled;
    };
    const Case cases[] = {
        {"another player", 0, 10, true},
        {"the user's own row", 0, kOwnId, false},
        {"a looker-on's row", 0, 40, false},
        {"the user looks on", 1, 10, false},
    };
    for (const Case& c : cases) {
        std::vector<PlayerRecord> others = {Looker(40, 1, "watcher")};
        std::vector<PlayerRecord> chairs = {Player(10, 1, "c1")};
        // The user is entered either among the lookers-on or on chair 0, never in both, to match
        // the looker flag passed to Table.
        if (c.looker)
            others.push_back(Looker(kOwnId, 1, "me"));
        else
            chairs.push_back(Player(kOwnId, 0, "me"));
        Table t(chairs, others, c.looker ? 1 : 0, c.looker);
        PlayerMenuItems items;
        ASSERT_TRUE(t.rows.MenuItems(t.rows.FindRow(c.menuUser), items)) << c.what;
        EXPECT_EQ(items.callEnabled, c.enabled) << c.what;
    }
}

TEST(PlayerMenuTest, ChatInputAndCallNeedTheUserStillThere)
{
    Table t({Player(kOwnId, 2, "me"), Player(10, 1, "c1")}, {}, 2);
    // Chair 1 comes before the user's chair 2, so c1 is in row 0. The text is the name followed by
    // a comma, ready for typing on.
    EXPECT_EQ(t.rows.ChatInputName(0), "c1,");
    EXPECT_EQ(t.rows.ChatInputName(7), "");
    EXPECT_EQ(t.rows.ChatInputForUser(10), "c1,");
    CallRecord call{};
    // The header describes the caller: the room comes from the argument, table and chair from the
    // launch seat. The called user's chair comes from his own record.
    ASSERT_TRUE(t.rows.MakeCall(10, 55, call));
    EXPECT_EQ(call.header.userId, kOwnId);
    EXPECT_EQ(call.header.roomId, 55);
    EXPECT_EQ(call.header.tableNumber, 7);
    EXPECT_EQ(call.header.chair, 2);
    EXPECT_EQ(call.calledUserId, 10);
    EXPECT_EQ(call.calledChair, 1);
    t.rows.RemovePlayerRow(10);
    // Row 0 now belongs to the user himself. Asking by id gives an empty text rather than the name
    // of whoever moved up.
    EXPECT_EQ(t.rows.ChatInputForUser(10), "");
    EXPECT_FALSE(t.rows.MakeCall(999, 55, call));
}

TEST(PlayerMenuTest, NobodyIsCalledInARandomSeatingRoom)
{
    // User 10 has a record at this table, so the refusal comes from the room type and not from an
    // unknown user.
    Table t({Player(kOwnId, 2, "me"), Player(10, 1, "c1")}, {}, 2, 0, 0, kRoomTypeRandomSeating);
    CallRecord call{};
    EXPECT_FALSE(t.rows.MakeCall(10, 55, call));
}

}  // namespace
}  // namespace playerrowstest
