/*
 * Feeds payloads assembled by EnterDataBuilder to HallPlayerTable and checks both the returned
 * EnterDataCheck and what the table's getters report afterwards. The tests start from MakeRoom,
 * whose data is accepted for the seat set by MakeTable, and alter only the fields in question, so
 * a different result can be traced to that change. The launch seat has to be set before Store,
 * because acceptance depends on finding the user's own record there. Several tests store twice
 * into one table to show what a later payload replaces and what it leaves alone.
 */
#include <functional>

#include <gtest/gtest.h>

#include "framework/HallPlayerTable.h"
#include "tests/hallrecords/HallRecordsTestSupport.h"

namespace hallrecordstest {
namespace {

// MakeTable launches with this user and chair, and MakeRoom's second chair record carries the same
// pair. If the two drift apart, the baseline payload is no longer accepted.
constexpr int32_t kOwnId = 501;
constexpr int32_t kOwnChair = 2;

// Positions in the chairs vector are not chair numbers: chairs[0], [1] and [2] sit at chairs 0, 2
// and 3. Chair 1 is left empty on purpose, and user 600 has no chair at all (-1).
EnterDataBuilder MakeRoom()
{
    EnterDataBuilder b;
    std::strcpy(b.room.roomName, "休闲一区");
    std::strcpy(b.room.placeName, "东城");
    std::strcpy(b.room.noticeHost, "notice.example");
    // With just these two options set, GetRoomOptionBit2 and GetRoomOptionBit14 are both expected
    // to be true.
    b.room.roomOptions = kRoomOptionSafeBox | kRoomOptionNoLeaveInGame;
    b.room.roomType = kRoomTypeRandomSeating;
    b.room.enterParam = 77;
    b.room.noticeFileKey = 9;
    b.table.tableNumber = 7;
    b.chairs = {MakeRecord(500, 0, "甲"), MakeRecord(kOwnId, kOwnChair, "乙"), MakeRecord(502, 3, "丙")};
    b.others = {MakeRecord(600, -1, "看客")};
    return b;
}

// A looker of 1 launches the user as a looker-on, and then the user's own record must have
// lookerOn set as well.
HallPlayerTable MakeTable(int32_t looker = 0)
{
    HallPlayerTable t;
    t.SetLaunchSeat(kOwnId, 7, kOwnChair, looker);
    return t;
}

// The byte buffer is gone once this returns, so whatever a test reads from t afterwards must not
// depend on it.
EnterDataCheck Store(HallPlayerTable& t, const EnterDataBuilder& b)
{
    const std::vector<uint8_t> bytes = b.Build();
    return t.StoreEnterData(bytes.data(), bytes.size());
}

TEST(EnterDataTest, SoundDataIsStoredAndAccepted)
{
    HallPlayerTable t = MakeTable();
    EnterDataBuilder b = MakeRoom();
    // The record starts zeroed, so writing one character still leaves terminated text. It shows up
    // in brackets in the display name, while chair 0, with an empty second name, displays its
    // plain name.
    b.chairs[1].secondName[0] = 'Q';
    b.chairs[1].flags = 1;
    b.chairs[1].friendFlag = 1;
    b.chairs[1].portrait = 33;
    ASSERT_EQ(Store(t, b), EnterDataCheck::kAccepted);

    EXPECT_EQ(t.GetRoomName(), "休闲一区");
    EXPECT_EQ(t.GetPlaceName(), "东城");
    EXPECT_EQ(t.GetNoticeHost(), "notice.example");
    EXPECT_EQ(t.GetEnterParam(), 77);
    EXPECT_EQ(t.GetNoticeFileKey(), 9);
    EXPECT_TRUE(t.GetRoomOptionBit2());
    EXPECT_TRUE(t.GetRoomOptionBit14());
    EXPECT_TRUE(t.IsRandomSeating());
    EXPECT_FALSE(t.GetRoomTypeBit6());
    // MakeRoom never sets this count; Build derives it from the three chair records.
    EXPECT_EQ(t.TableBlock().chairRecordCount, 3);
    EXPECT_EQ(t.TableBlock().tableNumber, 7);

    EXPECT_EQ(t.GetChairUserId(0), 500);
    EXPECT_EQ(t.GetChairUserId(1), 0);
    EXPECT_EQ(t.GetChairName(3), "丙");
    EXPECT_EQ(t.GetUserChair(kOwnId), kOwnChair);
    EXPECT_EQ(t.GetUserPortrait(kOwnId), 33);
    EXPECT_EQ(t.GetUserDisplayName(kOwnId), "乙[Q]");
    EXPECT_EQ(t.GetChairDisplayName(0), "甲");
    EXPECT_EQ(t.IsMember(kOwnId), 1);
    EXPECT_EQ(t.IsFriend(kOwnId), 1);
    EXPECT_EQ(t.IsMember(500), 0);
    EXPECT_EQ(t.GetUserName(600), "看客");
    // A known user without a chair and an unknown user both give -1, so the chair number alone
    // can't tell them apart. The name can: it is empty for 999.
    EXPECT_EQ(t.GetUserChair(600), -1);
    EXPECT_EQ(t.GetUserChair(999), -1);
    EXPECT_EQ(t.GetUserName(999), "");
    EXPECT_EQ(t.GetUserDisplayName(999), "");
    EXPECT_EQ(t.GetUserPortrait(999), 0);
    // Chair numbers outside the table give empty values, the same as an unoccupied chair does.
    EXPECT_EQ(t.GetChairName(8), "");
    EXPECT_EQ(t.GetChairUserId(-1), 0);
    // One entry for each occupied chair, in chair order: chairs 0, 2 and 3. The empty chair 1 adds
    // no entry, so an index here is not a chair number.
    EXPECT_EQ(t.ChairPortraits(), (std::vector<int32_t>{0, 33, 0}));
}

// Each malformed payload is refused whole: what was stored before stays.
TEST(EnterDataTest, MalformedDataIsRefusedAndNothingStored)
{
    // Of the two hooks, change edits the builder before Build and cut edits the finished bytes. A
    // null hook is skipped.
    struct Case {
        const char* what;
        std::function<void(EnterDataBuilder&)> change;
        std::function<void(std::vector<uint8_t>&)> cut;
        EnterDataCheck expected;
    };
    // A count outside its range has its own code, reported even though the length no longer fits
    // either: 9 chair records claimed over 3 real ones gives kBadChairCount. A count within range
    // that disagrees with the bytes, such as 4 or 2 over those 3, gives kWrongLength.
    const Case cases[] = {
        {"one byte short", nullptr, [](std::vector<uint8_t>& v) { v.pop_back(); }, EnterDataCheck::kWrongLength},
        {"one byte over", nullptr, [](std::vector<uint8_t>& v) { v.push_back(0); }, EnterDataCheck::kWrongLength},
        {"no titles", nullptr, [](std::vector<uint8_t>& v) { v.resize(v.size() - kLevelTitlesSize); },
         EnterDataCheck::kWrongLength},
        {"blocks cut", nullptr, [](std::vector<uint8_t>& v) { v.resize(500); }, EnterDataCheck::kWrongLength},
        {"more chair records claimed", [](EnterDataBuilder& b) { b.chairCount = 4; }, nullptr,
         EnterDataCheck::kWrongLength},
        {"fewer chair records claimed", [](EnterDataBuilder& b) { b.chairCount = 2; }, nullptr,
         EnterDataCheck::kWrongLength},
        {"nine chair records", [](EnterDataBuilder& b) { b.chairCount = 9; }, nullptr, EnterDataCheck::kBadChairCount},
        {"negative chair records", [](EnterDataBuilder& b) { b.chairCount = -1; }, nullptr,
         EnterDataCheck::kBadChairCount},
        {"huge chair records", [](EnterDataBuilder& b) { b.chairCount = 0x7fffffff; }, nullptr,
         EnterDataCheck::kBadChairCount},
        {"65 others", [](EnterDataBuilder& b) { b.otherCount = 65; }, nullptr, EnterDataCheck::kBadOtherCount},
        {"negative others", [](EnterDataBuilder& b) { b.otherCount = -2; }, nullptr, EnterDataCheck::kBadOtherCount},
        {"33 rooms", [](EnterDataBuilder& b) { b.roomCount = 33; }, nullptr, EnterDataCheck::kBadRoomCount},
        {"negative rooms", [](EnterDataBuilder& b) { b.roomCount = -1; }, nullptr, EnterDataCheck::kBadRoomCount},
        {"rooms without a list", [](EnterDataBuilder& b) { b.roomCount = 2; }, nullptr, EnterDataCheck::kWrongLength},
        {"chair 8", [](EnterDataBuilder& b) { b.chairs[2].chair = 8; }, nullptr, EnterDataCheck::kBadChair},
        {"chair -1 at a chair", [](EnterDataBuilder& b) { b.chairs[0].chair = -1; }, nullptr,
         EnterDataCheck::kBadChair},
        {"looker-on's chair 8", [](EnterDataBuilder& b) { b.others[0].chair = 8; }, nullptr,
         EnterDataCheck::kBadChair},
        {"status-12 record's chair 9", [](EnterDataBuilder& b) {
             // In this room type a status-12 record away from the user's own chair would be
             // dropped, yet its chair 9 still refuses the whole payload. A record's chair is thus
             // checked even if the record would not be kept.
             b.room.roomType = kRoomTypeBit6;
             b.chairs[0].status = 12;
             b.chairs[0].chair = 9;
         }, nullptr, EnterDataCheck::kBadChair},
        {"name fills its field", [](EnterDataBuilder& b) { std::memset(b.chairs[0].name, 'A', 32); }, nullptr,
         EnterDataCheck::kUnterminatedText},
        {"second name fills its field", [](EnterDataBuilder& b) { std::memset(b.others[0].secondName, 'B', 16); },
         nullptr, EnterDataCheck::kUnterminatedText},
        {"level title fills its field", [](EnterDataBuilder& b) { std::memset(b.chairs[1].levelTitle, 'C', 16); },
         nullptr, EnterDataCheck::kUnterminatedText},
        {"room name fills its field", [](EnterDataBuilder& b) { std::memset(b.room.roomName, 'D', 64); }, nullptr,
         EnterDataCheck::kUnterminatedText},
        {"notice host fills its field", [](EnterDataBuilder& b) { std::memset(b.room.noticeHost, 'E', 64); },
         nullptr, EnterDataCheck::kUnterminatedText},
        {"titles fill their bytes", [](EnterDataBuilder& b) {
             // The flag is needed here: without it the titles are not read, and bytes lacking a
             // terminating zero would go unnoticed.
             b.room.levelTitlesFlag = 1;
             std::memset(b.titles, 'x', sizeof b.titles);
         }, nullptr, EnterDataCheck::kBadLevelTitles},
        {"a title of 16 bytes", [](EnterDataBuilder& b) { b.SetTitles("a|0123456789abcdef|c"); }, nullptr,
         EnterDataCheck::kBadLevelTitles},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HallPlayerTable t = MakeTable();
        EnterDataBuilder good = MakeRoom();
        good.SetTitles("新手|入门");
        // This first store provides the state that must survive. ASSERT stops the test if it
        // fails, since the later checks would then mean nothing.
        ASSERT_EQ(Store(t, good), EnterDataCheck::kAccepted);

        EnterDataBuilder b = MakeRoom();
        // The second payload differs from the first in room name and in two user ids, so even a
        // partly stored payload would show up in the checks below.
        std::strcpy(b.room.roomName, "other room");
        b.chairs[0].userId = 900;
        b.others[0].userId = 901;
        if (c.change)
            c.change(b);
        // The order matters: change has to act before the bytes are laid out, cut after.
        std::vector<uint8_t> bytes = b.Build();
        if (c.cut)
            c.cut(bytes);
        EXPECT_EQ(t.StoreEnterData(bytes.data(), bytes.size()), c.expected);
        EXPECT_EQ(t.GetRoomName(), "休闲一区");
        EXPECT_EQ(t.GetChairUserId(0), 500);
        EXPECT_EQ(t.FindPlayer(900), nullptr);
        EXPECT_EQ(t.FindPlayer(901), nullptr);
        // A forged count, such as 4 or 2, must not reach the stored table block either.
        EXPECT_EQ(t.TableBlock().chairRecordCount, 3);
        EXPECT_EQ(t.GetLevelTitle(1), "入门");
    }
    HallPlayerTable t = MakeTable();
    // A null pointer is refused whatever length comes with it, and a valid pointer with length 0
    // gives the same result.
    EXPECT_EQ(t.StoreEnterData(nullptr, 980), EnterDataCheck::kNoData);
    const uint8_t byte = 0;
    EXPECT_EQ(t.StoreEnterData(&byte, 0), EnterDataCheck::kNoData);
}

// Data that is sound but has no record of the user at the launch seat is
// kept without starting the enter sequence.
TEST(EnterDataTest, OwnRecordMustMatchTheLaunchSeat)
{
    {
        SCOPED_TRACE("no chair records");
        HallPlayerTable t = MakeTable();
        EnterDataBuilder b = MakeRoom();
        // Zero chair records is a valid count, so the room name and the user without a chair are
        // still stored; only the own record is missing.
        b.chairs.clear();
        EXPECT_EQ(Store(t, b), EnterDataCheck::kNotOwnSeat);
        EXPECT_EQ(t.GetRoomName(), "休闲一区");
        EXPECT_EQ(t.GetUserName(600), "看客");
    }
    {
        SCOPED_TRACE("a looker-on whose record says seated");
        // Launched as a looker-on, while the own record from MakeRoom has lookerOn 0: user and
        // chair agree, but this field does not.
        HallPlayerTable t = MakeTable(1);
        EXPECT_EQ(Store(t, MakeRoom()), EnterDataCheck::kNotOwnSeat);
    }
    {
        SCOPED_TRACE("a looker-on recorded as one");
        HallPlayerTable t = MakeTable(1);
        EnterDataBuilder b = MakeRoom();
        b.chairs[1].lookerOn = 1;
        EXPECT_EQ(Store(t, b), EnterDataCheck::kAccepted);
    }
    {
        SCOPED_TRACE("another chair");
        HallPlayerTable t = MakeTable();
        EnterDataBuilder b = MakeRoom();
        // The own record moves from chair 2 to chair 5. It is stored there, as GetUserChair shows,
        // but no longer matches the launch seat.
        b.chairs[1].chair = 5;
        EXPECT_EQ(Store(t, b), EnterDataCheck::kNotOwnSeat);
        EXPECT_EQ(t.GetUserChair(kOwnId), 5);
    }
    {
        SCOPED_TRACE("user id 0 never matches an empty record");
        HallPlayerTable t;
        // Chair 1 is the one MakeRoom leaves empty. An empty record also has user id 0, so a plain
        // comparison of ids would find a match there; id 0 has to be ruled out explicitly.
        t.SetLaunchSeat(0, 7, 1, 0);
        EXPECT_EQ(Store(t, MakeRoom()), EnterDataCheck::kNotOwnSeat);
        EXPECT_EQ(t.FindPlayer(0), nullptr);
    }
}

// A record with status 12 is left out when the room type has bit 6 but not bit 1, unless it sits
// at the user's own chair. Dropping it does not refuse the payload.
TEST(EnterDataTest, StatusTwelveElsewhereIsDroppedOnlyWithBit6WithoutBit1)
{
    struct Case {
        int32_t roomType;
        int32_t chair;
        bool stored;
    };
    const Case cases[] = {
        {kRoomTypeBit6, 3, false},
        {kRoomTypeBit6 | kRoomTypeBit1, 3, true},
        {0, 3, true},
        {kRoomTypeBit6, kOwnChair, true},   // the user's own chair is kept
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.roomType << " chair " << c.chair);
        HallPlayerTable t = MakeTable();
        EnterDataBuilder b = MakeRoom();
        b.room.roomType = c.roomType;
        // Turns the chair number into a position in MakeRoom's vector: own chair 2 is chairs[1],
        // chair 3 is chairs[2].
        const int index = c.chair == kOwnChair ? 1 : 2;
        b.chairs[index].status = 12;
        EXPECT_EQ(Store(t, b), EnterDataCheck::kAccepted);
        EXPECT_EQ(t.GetChairUserId(c.chair) != 0, c.stored);
        // The stored count covers the records kept, not those sent: three arrive, and two remain
        // when one is dropped.
        EXPECT_EQ(t.TableBlock().chairRecordCount, c.stored ? 3 : 2);
    }
}

// Chair records are merged by chair, while the first slot of the others is taken over by the new
// payload's record. After the second store chairs 0 and 3 still hold users 500 and 502.
TEST(EnterDataTest, ChairsNotMentionedKeepTheirRecords)
{
    HallPlayerTable t = MakeTable();
    ASSERT_EQ(Store(t, MakeRoom()), EnterDataCheck::kAccepted);
    EnterDataBuilder b = MakeRoom();
    b.chairs = {MakeRecord(kOwnId, kOwnChair, "乙2")};
    b.others = {MakeRecord(601, -1, "b")};
    ASSERT_EQ(Store(t, b), EnterDataCheck::kAccepted);
    EXPECT_EQ(t.GetChairName(kOwnChair), "乙2");
    EXPECT_EQ(t.GetChairUserId(0), 500);
    EXPECT_EQ(t.GetChairUserId(3), 502);
    // The count belongs to the latest payload: 1, although three chairs are occupied. It can't be
    // used as the number of people at the table.
    EXPECT_EQ(t.TableBlock().chairRecordCount, 1);
    EXPECT_EQ(t.OtherRecord(0)->userId, 601);
}

TEST(EnterDataTest, LevelTitlesStopAtTheFirstEmptyField)
{
    HallPlayerTable t = MakeTable();
    EnterDataBuilder b = MakeRoom();
    // The third field is empty, so reading ends there: titles 2 and 3 are both empty, and the text
    // after the gap is never reached.
    b.SetTitles("新手|入门||高手");
    ASSERT_EQ(Store(t, b), EnterDataCheck::kAccepted);
    EXPECT_EQ(t.GetLevelTitle(0), "新手");
    EXPECT_EQ(t.GetLevelTitle(1), "入门");
    EXPECT_EQ(t.GetLevelTitle(2), "");
    EXPECT_EQ(t.GetLevelTitle(3), "");
    EXPECT_EQ(t.GetLevelTitle(-1), "");

    // Without the flag the titles are not read.
    EnterDataBuilder off = MakeRoom();
    // Written directly because SetTitles would also set the flag.
    std::strcpy(off.titles, "甲|乙");
    ASSERT_EQ(Store(t, off), EnterDataCheck::kAccepted);
    // The titles of the previous store remain; skipping the field does not clear them.
    EXPECT_EQ(t.GetLevelTitle(0), "新手");

    // 60 fields at most; the 61st and on are not titles.
    std::string many;
    // Field i holds the last digit of i, so title 59 is "9". Were a 61st field taken, title 60
    // would read "0" instead of being empty.
    for (int i = 0; i < 62; ++i)
        many += std::to_string(i % 10) + "|";
    EnterDataBuilder full = MakeRoom();
    full.SetTitles(many.c_str());
    ASSERT_EQ(Store(t, full), EnterDataCheck::kAccepted);
    EXPECT_EQ(t.GetLevelTitle(59), "9");
    EXPECT_EQ(t.GetLevelTitle(60), "");
}

TEST(EnterDataTest, RoomListIsReplacedOnlyWhenItsHeadAgrees)
{
    HallPlayerTable t = MakeTable();
    EnterDataBuilder b = MakeRoom();
    b.rooms.resize(3);
    for (int i = 0; i < 3; ++i)
        b.rooms[size_t(i)].roomId = 100 + i;
    // Build derives the count in the room block from the vector but writes the list head as it
    // stands, so a test has to set this one itself.
    b.head.count = 3;
    b.head.listMode = 1;
    ASSERT_EQ(Store(t, b), EnterDataCheck::kAccepted);
    ASSERT_EQ(t.RoomList().size(), 3u);
    EXPECT_EQ(t.RoomList()[2].roomId, 102);
    EXPECT_EQ(t.RoomListMode(), 1);

    EnterDataBuilder other = MakeRoom();
    other.rooms.resize(2);
    // The head claims 5 entries where 2 follow. The payload is still accepted, but the list is
    // ignored as a whole: both the three old rooms and the old list mode stay.
    other.head.count = 5;
    other.head.listMode = 0;
    ASSERT_EQ(Store(t, other), EnterDataCheck::kAccepted);
    EXPECT_EQ(t.RoomList().size(), 3u);
    EXPECT_EQ(t.RoomListMode(), 1);

    // Without rooms Build writes no list head at all, and the stored list is kept rather than
    // emptied.
    EnterDataBuilder none = MakeRoom();
    ASSERT_EQ(Store(t, none), EnterDataCheck::kAccepted);
    EXPECT_EQ(t.RoomList().size(), 3u);

    // The largest list allowed is accepted, so the limit itself is inclusive.
    EnterDataBuilder most = MakeRoom();
    most.rooms.resize(kMaxRoomEntries);
    most.head.count = kMaxRoomEntries;
    ASSERT_EQ(Store(t, most), EnterDataCheck::kAccepted);
    EXPECT_EQ(t.RoomList().size(), size_t(kMaxRoomEntries));
}

TEST(EnterDataTest, ChairsAreSearchedBeforeTheOthers)
{
    HallPlayerTable t = MakeTable();
    EnterDataBuilder b = MakeRoom();
    // The same user id as the record at chair 3, but with another chair, name and knownFlag, so
    // each getter reveals which of the two records it found.
    PlayerRecord twin = MakeRecord(502, 4, "丙的另一份");
    twin.knownFlag = 1;
    b.others = {MakeRecord(600, -1, "看客"), twin};
    b.others[0].unwelcomeFlag = 1;
    b.others[0].knownFlag = 1;
    // Fills up to the limit with zeroed records. Their user id is 0, and looking up user 0 must
    // still find nobody.
    b.others.resize(kMaxOtherUsers);
    ASSERT_EQ(Store(t, b), EnterDataCheck::kAccepted);
    EXPECT_EQ(t.GetUserChair(502), 3);
    EXPECT_EQ(t.GetUserName(502), "丙");
    EXPECT_EQ(t.IsKnownPlayer(502), 0);
    // The twin's knownFlag of 1 must not show through: the search ends at the chair record, whose
    // flag is 0.
    EXPECT_EQ(t.IsKnownUser(502), 0);
    EXPECT_EQ(t.IsKnownUser(600), 1);
    EXPECT_EQ(t.IsKnownUser(kOwnId), 0);
    EXPECT_EQ(t.IsKnownUser(999), 0);
    EXPECT_EQ(t.IsKnownUser(0), 0);
    EXPECT_EQ(t.IsUnwelcome(600), 1);
    EXPECT_EQ(t.IsKnownPlayer(600), 1);
    // The first index past each list gives a null pointer.
    EXPECT_EQ(t.OtherRecord(64), nullptr);
    EXPECT_EQ(t.ChairRecord(8), nullptr);
}

}  // namespace
}  // namespace hallrecordstest
