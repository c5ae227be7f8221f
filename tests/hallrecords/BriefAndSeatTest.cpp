/*
 * Checks how HallPlayerTable takes in the hall's briefs, seat lists, table moves, enter replies
 * and chair names. MakeTableWithTitles gives a known start, user 501 in chair 1 of table 7; a test
 * then feeds in a record and reads the result through the getters. Seat lists, moves and enter
 * replies have a fixed head and as many entries as their count says, so the byte length is passed
 * separately and checked against it. A refused record must leave the earlier state as it was.
 */
#include <gtest/gtest.h>

#include "framework/HallPlayerTable.h"
#include "tests/hallrecords/HallRecordsTestSupport.h"

namespace hallrecordstest {
namespace {

constexpr int32_t kOwnId = 501;

HallPlayerTable MakeTableWithTitles()
{
    HallPlayerTable t;
    t.SetLaunchSeat(kOwnId, 7, 1, 0);
    EnterDataBuilder b;
    b.chairs = {MakeRecord(kOwnId, 1, "me")};
    // The titles are split at '|' and counted from 0, so level 2 is the third one.
    b.SetTitles("新手|入门|高手");
    const std::vector<uint8_t> bytes = b.Build();
    EXPECT_EQ(t.StoreEnterData(bytes.data(), bytes.size()), EnterDataCheck::kAccepted);
    return t;
}

// Nearly every field gets a different value, so two that are swapped in a copy show up. The struct
// is zeroed first, which also fixes the bytes behind the names for the later memcmp.
PlayerBrief FullBrief()
{
    PlayerBrief b{};
    b.userId = 42;
    b.flags = 3;
    b.status = 5;
    b.tableNumber = 11;
    b.chair = 6;
    b.recordWord68 = 68;
    b.portrait = 72;
    b.recordWord116 = 116;
    b.clothing = 76;
    std::strcpy(b.name, "名字");
    std::strcpy(b.secondName, "别名");
    b.silver = 80;
    b.level = 2;
    b.score = 104;
    b.recordWord112 = 112;
    for (int i = 0; i < 5; ++i)
        b.recordWords120[i] = 120 + 4 * i;
    // The last of these words is a time in seconds, from which the record's minutes are worked
    // out: 150 gives 2.
    b.recordWords120[4] = 150;
    return b;
}

TEST(PlayerBriefTest, ApplyFillsTheRecordWithTitleAndMinutes)
{
    const HallPlayerTable t = MakeTableWithTitles();
    PlayerRecord record{};
    // Set beforehand so that a copy which clears the whole record would be noticed.
    record.friendFlag = 1;
    record.lookerOn = 1;
    record.reserved[0] = 0x1234;
    EXPECT_EQ(t.ApplyPlayerBrief(record, FullBrief()), 2);
    EXPECT_EQ(record.userId, 42);
    EXPECT_EQ(record.flags, 3);
    EXPECT_EQ(record.status, 5);
    EXPECT_EQ(record.tableNumber, 11);
    EXPECT_EQ(record.chair, 6);
    EXPECT_EQ(record.recordWord68, 68);
    EXPECT_EQ(record.portrait, 72);
    EXPECT_EQ(record.recordWord116, 116);
    EXPECT_EQ(record.clothing, 76);
    EXPECT_STREQ(record.name, "名字");
    EXPECT_STREQ(record.secondName, "别名");
    EXPECT_EQ(record.silver, 80);
    EXPECT_EQ(record.level, 2);
    EXPECT_STREQ(record.levelTitle, "高手");
    EXPECT_EQ(record.score, 104);
    EXPECT_EQ(record.recordWord112, 112);
    EXPECT_EQ(record.recordWords120[0], 120);
    EXPECT_EQ(record.recordWords120[3], 132);
    EXPECT_EQ(record.recordWords120[4], 150);
    EXPECT_EQ(record.minutes, 2);
    // Words the brief does not carry are left alone.
    EXPECT_EQ(record.friendFlag, 1);
    EXPECT_EQ(record.lookerOn, 1);
    EXPECT_EQ(record.reserved[0], 0x1234);

    // Left without initial values: MakePlayerBrief has to write every byte, including those after
    // the names, for the comparison below to hold.
    PlayerBrief back;
    HallPlayerTable::MakePlayerBrief(back, record);
    const PlayerBrief original = FullBrief();
    EXPECT_EQ(std::memcmp(&back, &original, sizeof back), 0);
}

TEST(PlayerBriefTest, MinutesTruncateTowardZeroAndUnknownLevelHasNoTitle)
{
    const HallPlayerTable t = MakeTableWithTitles();
    // Whole minutes by integer division, which drops the fraction toward zero: -150 gives -2,
    // where rounding down would give -3.
    const struct {
        int32_t seconds;
        int minutes;
    } cases[] = {{150, 2}, {-150, -2}, {59, 0}, {-59, 0}, {60, 1}, {0, 0}};
    for (const auto& c : cases) {
        PlayerBrief b = FullBrief();
        b.recordWords120[4] = c.seconds;
        b.level = 9;
        PlayerRecord record{};
        // An old title must be cleared and not kept when the level, here 9, is beyond the three
        // known titles.
        std::strcpy(record.levelTitle, "old");
        EXPECT_EQ(t.ApplyPlayerBrief(record, b), c.minutes) << c.seconds;
        EXPECT_STREQ(record.levelTitle, "");
    }
}

TEST(PlayerBriefTest, AnUnterminatedBriefNameStaysInsideTheRecord)
{
    const HallPlayerTable t = MakeTableWithTitles();
    PlayerBrief b = FullBrief();
    std::memset(b.name, 'N', sizeof b.name);
    std::memset(b.secondName, 'S', sizeof b.secondName);
    PlayerRecord record{};
    t.ApplyPlayerBrief(record, b);
    // The fields hold 32 and 16 bytes, and the last byte of each goes to the terminator.
    EXPECT_EQ(std::strlen(record.name), 31u);
    EXPECT_EQ(std::strlen(record.secondName), 15u);
}

// Puts each id into the id list and into the entry at the same index, which is also its chair. An
// id of 0 makes an empty chair without a name, and it still counts.
SeatListRecord MakeSeatList(std::initializer_list<int32_t> ids)
{
    SeatListRecord list{};
    list.tableNumber = 12;
    int i = 0;
    for (int32_t id : ids) {
        list.userIds[i] = id;
        list.entries[i] = MakeBriefEntry(id, i, id ? "p" : "");
        ++i;
    }
    list.count = i;
    return list;
}

TEST(SeatListTest, ChairsAreReplacedAndTheUsersChairFollows)
{
    HallPlayerTable t = MakeTableWithTitles();
    // The user's own id is at index 2, so the user is expected to move from chair 1 to chair 2.
    SeatListRecord list = MakeSeatList({70, 71, kOwnId, 0});
    list.entries[3].brief.chair = 55;   // an empty entry's chair is not read
    ASSERT_TRUE(t.SetSeatList(&list, sizeof list));
    EXPECT_EQ(t.GetChairNo(), 2);
    EXPECT_EQ(t.GetTableNo(), 12);
    EXPECT_EQ(t.TableBlock().tableNumber, 12);
    EXPECT_EQ(t.TableBlock().chairRecordCount, 4);
    EXPECT_EQ(t.GetChairUserId(0), 70);
    EXPECT_EQ(t.GetChairUserId(2), kOwnId);
    EXPECT_EQ(t.GetChairUserId(3), 0);

    // Absent from the ids: the chair stays; records past the count are cleared.
    SeatListRecord other = MakeSeatList({80, 81});
    // Only the head and the two counted entries are passed. A list need not have the full size of
    // the struct.
    ASSERT_TRUE(t.SetSeatList(&other, offsetof(SeatListRecord, entries) + 2 * sizeof(PlayerBriefEntry)));
    EXPECT_EQ(t.GetChairNo(), 2);
    EXPECT_EQ(t.GetChairUserId(1), 81);
    // Chair 2 held the user in the list before. It is emptied although the user's chair number
    // still says 2.
    EXPECT_EQ(t.GetChairUserId(2), 0);
}

TEST(SeatListTest, MalformedSeatListsChangeNothing)
{
    // Each row spoils one thing in a good list. With a head of 64 bytes and entries of 136, the
    // two entries need 336 bytes, so 335 is one too few, and 63 cuts the head itself.
    const struct {
        const char* what;
        void (*change)(SeatListRecord&);
        size_t size;
    } cases[] = {
        {"nine entries", [](SeatListRecord& l) { l.count = 9; }, sizeof(SeatListRecord)},
        {"negative count", [](SeatListRecord& l) { l.count = -1; }, sizeof(SeatListRecord)},
        {"entries past the bytes", [](SeatListRecord&) {}, 64 + 2 * 136 - 1},
        {"head cut", [](SeatListRecord&) {}, 63},
        {"chair 8", [](SeatListRecord& l) { l.entries[1].brief.chair = 8; }, sizeof(SeatListRecord)},
        {"unterminated name", [](SeatListRecord& l) { std::memset(l.entries[0].brief.name, 'x', 32); },
         sizeof(SeatListRecord)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        HallPlayerTable t = MakeTableWithTitles();
        SeatListRecord list = MakeSeatList({70, kOwnId});
        c.change(list);
        EXPECT_FALSE(t.SetSeatList(&list, c.size));
        // Chair, table and record are still those of the start, so the list has to be checked as a
        // whole before any part of it is stored.
        EXPECT_EQ(t.GetChairNo(), 1);
        EXPECT_EQ(t.GetTableNo(), 7);
        EXPECT_EQ(t.GetChairUserId(1), kOwnId);
    }
    HallPlayerTable t = MakeTableWithTitles();
    EXPECT_FALSE(t.SetSeatList(nullptr, sizeof(SeatListRecord)));
}

TEST(MovedTableTest, EntriesGoToTheChairsTheyName)
{
    HallPlayerTable t = MakeTableWithTitles();
    MovedTableRecord moved{};
    moved.tableNumber = 30;
    moved.chair = 3;
    moved.count = 2;
    // Entries go to the chair named in the brief and not to their index: entry 0 lands in chair 3
    // and entry 1 in chair 0.
    moved.entries[0] = MakeBriefEntry(kOwnId, 3, "me");
    moved.entries[1] = MakeBriefEntry(90, 0, "q");
    ASSERT_TRUE(t.SetMovedTable(&moved, offsetof(MovedTableRecord, entries) + 2 * sizeof(PlayerBriefEntry)));
    EXPECT_EQ(t.GetTableNo(), 30);
    EXPECT_EQ(t.GetChairNo(), 3);
    // Counts the entries received. It is not the highest chair in use, which is 3 here.
    EXPECT_EQ(t.TableBlock().chairRecordCount, 2);
    EXPECT_EQ(t.GetChairUserId(3), kOwnId);
    EXPECT_EQ(t.GetChairUserId(0), 90);
    EXPECT_EQ(t.GetChairUserId(1), 0);

    // The head has 68 bytes, so 68 + 136 has room for only one of the two entries. An empty
    // entry's chair is checked here too, unlike in a seat list, where 55 was ignored.
    const struct {
        const char* what;
        void (*change)(MovedTableRecord&);
        size_t size;
    } bad[] = {
        {"new chair 8", [](MovedTableRecord& m) { m.chair = 8; }, sizeof moved},
        {"count 9", [](MovedTableRecord& m) { m.count = 9; }, sizeof moved},
        {"entries cut", [](MovedTableRecord&) {}, 68 + 136},
        {"entry chair -1", [](MovedTableRecord& m) { m.entries[1].brief.chair = -1; }, sizeof moved},
        {"empty entry chair 8", [](MovedTableRecord& m) { m.entries[1] = MakeBriefEntry(0, 8, ""); }, sizeof moved},
    };
    for (const auto& c : bad) {
        SCOPED_TRACE(c.what);
        MovedTableRecord m = moved;
        // A new table number makes even a partly stored record visible, since the table must still
        // say 30.
        m.tableNumber = 31;
        c.change(m);
        EXPECT_FALSE(t.SetMovedTable(&m, c.size));
        EXPECT_EQ(t.GetTableNo(), 30);
        EXPECT_EQ(t.GetChairUserId(0), 90);
    }
}

// Builds the head, the entries and then extra game bytes with the values 0, 1, 2 and so on. Their
// length is not stored anywhere; they are whatever follows the counted entries.
std::vector<uint8_t> MakeEnterReply(std::initializer_list<PlayerBriefEntry> entries, size_t extra)
{
    EnterGameReplyHead head{};
    head.count = int32_t(entries.size());
    std::vector<uint8_t> bytes(sizeof head);
    std::memcpy(bytes.data(), &head, sizeof head);
    for (const PlayerBriefEntry& e : entries) {
        const uint8_t* p = reinterpret_cast<const uint8_t*>(&e);
        bytes.insert(bytes.end(), p, p + sizeof e);
    }
    for (size_t i = 0; i < extra; ++i)
        bytes.push_back(uint8_t(i));
    return bytes;
}

TEST(EnterReplyTest, EntriesFillChairsExceptTheUsersOwn)
{
    HallPlayerTable t = MakeTableWithTitles();
    // Sets the room for game bytes before the reply comes. 16 bytes just fit, and the test for bad
    // replies shows that 17 do not.
    t.SetExtraEnterCapacity(16);
    // The user's own chair keeps its record, so the name stays "me" although the reply carries
    // another.
    PlayerBriefEntry own = MakeBriefEntry(kOwnId, 1, "changed");
    const std::vector<uint8_t> reply = MakeEnterReply({MakeBriefEntry(60, 0, "a"), own}, 16);
    ASSERT_TRUE(t.OnEnterGameReply(reply.data(), reply.size()));
    EXPECT_EQ(t.GetChairName(0), "a");
    EXPECT_EQ(t.GetChairName(1), "me");
    // The seated flag is set by a reply that brings game bytes. One with entries alone leaves it
    // unset, as the next test shows.
    EXPECT_TRUE(t.IsPlayerSeated());
    ASSERT_EQ(t.GetExtraEnterData().size(), 16u);
    EXPECT_EQ(t.GetExtraEnterData()[15], 15);
}

TEST(EnterReplyTest, MalformedRepliesChangeNothing)
{
    // 60 bytes of head, 136 for the entry and 4 game bytes make 200. The cut cases below end one
    // byte before the head or the entry is complete.
    const std::vector<uint8_t> sound = MakeEnterReply({MakeBriefEntry(60, 0, "a")}, 4);
    std::vector<uint8_t> nine = sound;
    // The count is at offset 8 with its low byte first, so one byte changes it from 1 to 9. Four
    // bytes of 0xFF at the same place make it -1.
    nine[8] = 9;
    std::vector<uint8_t> negative = sound;
    std::memset(negative.data() + 8, 0xFF, 4);
    std::vector<uint8_t> badChair = MakeEnterReply({MakeBriefEntry(60, 8, "a")}, 0);
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"entries cut", std::vector<uint8_t>(sound.begin(), sound.begin() + 60 + 135)},
        {"head cut", std::vector<uint8_t>(sound.begin(), sound.begin() + 59)},
        {"nine entries", nine},
        {"negative count", negative},
        {"chair 8", badChair},
        {"game bytes over the buffer", MakeEnterReply({MakeBriefEntry(60, 0, "a")}, 17)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        HallPlayerTable t = MakeTableWithTitles();
        t.SetExtraEnterCapacity(16);
        EXPECT_FALSE(t.OnEnterGameReply(c.bytes.data(), c.bytes.size()));
        EXPECT_EQ(t.GetChairUserId(0), 0);
        EXPECT_FALSE(t.IsPlayerSeated());
        EXPECT_TRUE(t.GetExtraEnterData().empty());
    }
    HallPlayerTable t = MakeTableWithTitles();
    // A null pointer is refused whatever length comes with it, and so is a length of 0 with a
    // valid pointer.
    EXPECT_FALSE(t.OnEnterGameReply(nullptr, 100));
    EXPECT_FALSE(t.OnEnterGameReply(sound.data(), 0));
    // Without game bytes the seated flag and the buffer stay.
    const std::vector<uint8_t> bare = MakeEnterReply({MakeBriefEntry(60, 0, "a")}, 0);
    EXPECT_TRUE(t.OnEnterGameReply(bare.data(), bare.size()));
    EXPECT_FALSE(t.IsPlayerSeated());
}

TEST(ChairNamesTest, NamesChangeOnlyForTheSameUser)
{
    HallPlayerTable t = MakeTableWithTitles();
    SeatListRecord list = MakeSeatList({70, kOwnId, 72});
    ASSERT_TRUE(t.SetSeatList(&list, sizeof list));
    ChairNamesRecord names{};
    names.entries[0].userId = 70;
    std::strcpy(names.entries[0].name, "新名");
    // Chair 1 holds the user's own id and not 999, so this name belongs to someone else and is
    // skipped.
    names.entries[1].userId = 999;
    std::strcpy(names.entries[1].name, "wrong");
    names.entries[2].userId = 72;
    // A name that does not fit is ignored as a whole. It is not cut down, so the chair keeps "p".
    std::memset(names.entries[2].name, 'L', 40);   // longer than a record holds
    // The empty chair's id is 0 as well, so the ids match, but an empty chair gets no name.
    names.entries[3].userId = 0;
    std::strcpy(names.entries[3].name, "empty");
    // Returns true although only the first of the four names was taken over. The result tells that
    // the record was well formed, not how many names changed.
    ASSERT_TRUE(t.UpdateChairNames(&names, sizeof names));
    EXPECT_EQ(t.GetChairName(0), "新名");
    EXPECT_EQ(t.GetChairName(1), "p");
    EXPECT_EQ(t.GetChairName(2), "p");
    EXPECT_EQ(t.GetChairName(3), "");
    EXPECT_FALSE(t.UpdateChairNames(&names, sizeof names - 1));
    EXPECT_FALSE(t.UpdateChairNames(nullptr, sizeof names));
}

}  // namespace
}  // namespace hallrecordstest
