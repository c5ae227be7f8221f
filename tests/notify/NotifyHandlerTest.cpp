/*
 * Checks what a server notification does to the player table, and which calls it makes on the
 * application and its panes. StoreTable sets up a known table, Snapshot turns it into bytes, and
 * the calls are logged as text in one shared list, so their order across panes is compared too.
 * Small builders lay out notification bodies, and two case tables send them through Dispatch:
 * well-formed ones with their expected calls, malformed ones that must leave both log and records
 * alone. The last test sends whole socket events through HandleServerEvent, which picks by
 * connection token and takes over the event.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "framework/NotifyRecords.h"
#include "tests/hallrecords/HallRecordsTestSupport.h"
#include "tests/notify/NotifyTestSupport.h"
#include "transport/GameRequestRecords.h"
#include "transport/WireFormat.h"

namespace notifytest {
namespace {

using hallrecordstest::EnterDataBuilder;
using hallrecordstest::MakeBriefEntry;
using hallrecordstest::MakeRecord;

constexpr int32_t kOwnId = 501;
constexpr int32_t kPlayerId = 502;      // at chair 2
constexpr int32_t kLookerId = 601;      // watches chair 2
constexpr int32_t kPasserId = 602;      // among the other users, at no chair
constexpr int32_t kTable = 7;

// The game's handler: it sees the seat list's tail.
class TestHandler : public CGameNotifyHandler {
public:
    // The fake application fills both places in the base class constructor.
    TestHandler(FakeApp& app, Calls& calls) : CGameNotifyHandler(app, app), m_calls(calls) {}
    void OnSeatsAssigned(const void* tail, size_t size) override
    {
        // The tail has no closing zero, so the text is built from its size; an empty tail logs the
        // size 0 alone.
        std::string text = Sized("handler.OnSeatsAssigned", size);
        if (size > 0)
            text += " " + std::string(static_cast<const char*>(tail), size);
        m_calls.push_back(text);
    }

private:
    Calls& m_calls;
};

PlayerRecord Seated(int32_t id, int32_t chair, const char* name, int32_t looker = 0)
{
    PlayerRecord r = MakeRecord(id, chair, name, looker);
    r.tableNumber = kTable;
    // Gives the seated users different portraits: 501 becomes 1 and 502 becomes 2.
    r.portrait = id % 100;
    return r;
}

// The user at chair 1 (or looking on at chair 2), a player at chair 2, a
// looker-on of chair 2 and a user of the room at no chair.
void StoreTable(HallPlayerTable& players, bool ownLooker = false)
{
    // The seat says who the user is: with ownLooker he is 601 looking on at chair 2, otherwise 501
    // playing at chair 1. The stored records are the same in both cases.
    if (ownLooker)
        players.SetLaunchSeat(kLookerId, kTable, 2, 1);
    else
        players.SetLaunchSeat(kOwnId, kTable, 1, 0);
    EnterDataBuilder b;
    b.chairs = {Seated(kOwnId, 1, "我自己"), Seated(kPlayerId, 2, "甲")};
    b.others = {Seated(kLookerId, 2, "看客", 1), Seated(kPasserId, -1, "路人", 1)};
    // Titles are counted from 0 by level, so a player who enters with level 2 is shown with the
    // third one, 高手.
    b.SetTitles("新手|入门|高手");
    const std::vector<uint8_t> bytes = b.Build();
    // A failed assertion leaves this function but not the test that called it, which then goes on
    // with an incomplete table.
    ASSERT_EQ(players.StoreEnterData(bytes.data(), bytes.size()), EnterDataCheck::kAccepted);
}

// Every record and the seat, as bytes, to see that nothing changed.
std::vector<uint8_t> Snapshot(const HallPlayerTable& players)
{
    std::vector<uint8_t> bytes;
    auto put = [&](const void* p, size_t n) {
        const uint8_t* b = static_cast<const uint8_t*>(p);
        bytes.insert(bytes.end(), b, b + n);
    };
    // Comparing raw records catches a change in a field that no single check names.
    for (int i = 0; i < kRecordChairs; ++i)
        put(players.ChairRecord(i), sizeof(PlayerRecord));
    for (int i = 0; i < kMaxOtherUsers; ++i)
        put(players.OtherRecord(i), sizeof(PlayerRecord));
    // The user's own seat is kept apart from the records, so it is added here; a notification that
    // moved the user and left the records alone would otherwise go unnoticed.
    const int32_t seat[3] = {players.GetTableNo(), players.GetChairNo(), players.TableBlock().tableNumber};
    put(seat, sizeof seat);
    return bytes;
}

class NotifyHandlerTest : public ::testing::Test {
protected:
    void SetUp() override { StoreTable(app.players); }

    // The result tells whether the code is one the handler knows, not whether the notification had
    // an effect: a player-left notice for another table also returns true.
    bool Send(int32_t code, const Data& data) { return handler.Dispatch(code, data.data(), data.size()); }

    // The order of these members matters: app and handler refer to calls, and handler to app, and
    // members are built in the order they are declared.
    Calls calls;
    FakeApp app{calls};
    TestHandler handler{app, calls};
};

// --- notification data --------------------------------------------------------------

Data Brief(int32_t id, int32_t chair, const char* name, int32_t portrait = 9, int32_t level = 1)
{
    // Table, portrait, level and silver are set here because the player-entered case expects to
    // find them in the record afterwards.
    PlayerBriefEntry entry = MakeBriefEntry(id, chair, name);
    entry.brief.tableNumber = kTable;
    entry.brief.portrait = portrait;
    entry.brief.level = level;
    entry.brief.silver = 1000;
    return Data::Of(entry);
}

// The body stops after the entries in use and the tail follows directly. With three users and GAME
// that is 64 + 3 * 136 + 4 = 476 bytes, the size the chat pane must report. The handler has to
// find the tail from the count.
Data SeatList(std::initializer_list<int32_t> ids, const char* tail = "")
{
    SeatListRecord list{};
    list.tableNumber = 12;
    list.count = int32_t(ids.size());
    int chair = 0;
    for (int32_t id : ids) {
        list.userIds[chair] = id;
        // Users take the chairs in the order given, counted from 0, so the place of kOwnId in the
        // list decides which chair the user gets.
        list.entries[chair] = MakeBriefEntry(id, chair, id == kOwnId ? "我自己" : "新人");
        list.entries[chair].brief.tableNumber = 12;
        ++chair;
    }
    const size_t used = offsetof(SeatListRecord, entries) + size_t(chair) * sizeof(PlayerBriefEntry);
    Data d = Data::Of(list, used);
    d.Raw(used, tail, std::strlen(tail));
    return d;
}

// The first id gets the chair passed in, unaltered, so a malformed case can send chair 8. Later
// ids take the next chairs and wrap around. Two users make 68 + 2 * 136 = 340 bytes.
Data MovedTable(int32_t chair, std::initializer_list<int32_t> ids)
{
    MovedTableRecord moved{};
    moved.tableNumber = 20;
    moved.chair = chair;
    moved.count = int32_t(ids.size());
    int i = 0;
    for (int32_t id : ids) {
        moved.entries[i] = MakeBriefEntry(id, i == 0 ? chair : (chair + i) % kRecordChairs, "换桌");
        ++i;
    }
    return Data::Of(moved, offsetof(MovedTableRecord, entries) + size_t(i) * sizeof(PlayerBriefEntry));
}

// A names notification has one fixed size, 416 bytes, with the other chairs left zero. strcpy does
// no check, so the name must fit its field.
Data Names(int chair, int32_t id, const char* name)
{
    ChairNamesRecord names{};
    names.entries[chair].userId = id;
    std::strcpy(names.entries[chair].name, name);
    return Data::Of(names);
}

// The size follows from the number of entries: 20 bytes of head and 52 for each, so three entries
// make 176 and none makes 20.
Data Scores(std::initializer_list<ScoreUpdateEntry> entries)
{
    Data d(sizeof(ScoreUpdateHead));
    d.Int(0, int32_t(entries.size()));
    size_t at = sizeof(ScoreUpdateHead);
    for (const ScoreUpdateEntry& e : entries) {
        d.Raw(at, &e, sizeof e);
        at += sizeof e;
    }
    return d;
}

ScoreUpdateEntry Score(int32_t id, int32_t score, int32_t silver, int32_t level, const char* title)
{
    ScoreUpdateEntry e{};
    e.userId = id;
    e.score = score;
    e.silver = silver;
    e.level = level;
    // Copied without a closing zero on purpose of the layout: a short title ends in the zeros set
    // above, while one as long as the field fills it completely, and the handler must not read on
    // past it.
    std::memcpy(e.levelTitle, title, std::min(std::strlen(title), sizeof e.levelTitle));
    return e;
}

// The count is independent of the intervals given, which allows a count of 9 with eight intervals
// or of -1 with none. The body is the full record whatever the count. Times are hours * 100 +
// minutes, so 1330 is 13:30.
Data OpenHours(int32_t n, std::vector<std::pair<int32_t, int32_t>> intervals)
{
    OpenHoursRecord hours{};
    hours.count = n;
    for (size_t i = 0; i < intervals.size() && i < size_t(kMaxOpenIntervals); ++i) {
        hours.starts[i] = intervals[i].first;
        hours.ends[i] = intervals[i].second;
    }
    return Data::Of(hours);
}

// The caller is the player at chair 2 in both cases. The sound depends on who is called: it is
// played when that is the user himself.
Data Call(int32_t called)
{
    CallRecord call{};
    call.header.userId = kPlayerId;
    call.calledUserId = called;
    return Data::Of(call);
}

// --- the table of notifications ------------------------------------------------------

struct NotifyCase {
    const char* name;
    int32_t code;
    Data data;
    // The expected log, in order; a call too many, one missing or two swapped all fail the case.
    Calls calls;
    // The records it leaves; null when nothing of them changes.
    std::function<void(const HallPlayerTable&)> check = nullptr;
};

// A player-left notice carries the user at byte 0, the chair at 4 and the table at 28, and takes
// effect when the three agree with the stored records. Three cases change one of them and expect
// no call at all. A safe box notice has its chair at 4 and its flag at 8; a flag of 0 or a chair
// with nobody in it stops it. The low-silver notice shows its box even for an unknown user, with
// the name left out.
std::vector<NotifyCase> NotifyCases()
{
    const Data text = Data(24).Text(16, "公告");
    return {
        {"system text", kNotifySystemText, text,
         {"table.OnSystemText 24", "player.OnSystemText 24", "chat.OnSystemText 24"}},
        {"call for the user", kNotifyCall, Call(kOwnId), {"chat.OnCall 40", "app.PlaySound 29012 1"}},
        {"call for another", kNotifyCall, Call(kPlayerId), {"chat.OnCall 40"}},
        {"chat", kNotifyChat, Data(128), {"chat.OnChatReceived 128"}},
        {"chat, second form", kNotifyChatAlt, Data(40), {"chat.OnChatReceivedAlt 40"}},
        {"table over", kNotifyTableOver, Data(),
         {"frame.SetTableLive 0", "table.ResetTable", "app.ShowWaitingText hide", "app.CloseConnection"}},
        {"player left his chair", kNotifyPlayerLeft, Data(32).Int(0, kPlayerId).Int(4, 2).Int(28, kTable),
         {"chat.OnPlayerLeft 502", "player.RemovePlayerRow 502", "table.OnPlayerLeft 502"},
         [](const HallPlayerTable& p) {
             // Both ways of finding the player have to fail, by chair and by id.
             EXPECT_EQ(p.GetChairUserId(2), 0);
             EXPECT_EQ(p.FindPlayer(kPlayerId), nullptr);
         }},
        {"player left, another chair", kNotifyPlayerLeft, Data(32).Int(0, kPlayerId).Int(4, 3).Int(28, kTable), {}},
        {"player left, another table", kNotifyPlayerLeft, Data(32).Int(0, kPlayerId).Int(4, 2).Int(28, 8), {}},
        {"player left, unknown user", kNotifyPlayerLeft, Data(32).Int(0, 999).Int(4, 2).Int(28, kTable), {}},
        {"player entered", kNotifyPlayerEntered, Brief(503, 3, "乙", 33, 2),
         {"app.LoadPortrait 33", "chat.OnPlayerEntered 503", "player.AddPlayer 503", "table.OnPlayerEntered 503"},
         [](const HallPlayerTable& p) {
             // The title is not set in the notification: level 2 picks 高手 from the titles stored
             // with the table.
             const PlayerRecord* r = p.ChairRecord(3);
             EXPECT_EQ(r->userId, 503);
             EXPECT_STREQ(r->name, "乙");
             EXPECT_STREQ(r->levelTitle, "高手");
             EXPECT_EQ(r->silver, 1000);
             EXPECT_EQ(r->tableNumber, kTable);
         }},
        {"player entered over an old record", kNotifyPlayerEntered, Brief(504, 2, "丙"),
         {"app.LoadPortrait 9", "chat.OnPlayerEntered 504", "player.AddPlayer 504", "table.OnPlayerEntered 504"},
         [](const HallPlayerTable& p) {
             // The newcomer takes over the record at chair 2, so the earlier player must no longer
             // be found there.
             EXPECT_EQ(p.GetChairUserId(2), 504);
             EXPECT_EQ(p.FindPlayer(kPlayerId), nullptr);
         }},
        {"looker-on left", kNotifyLookerLeft, Data(4).Int(0, kLookerId),
         {"chat.OnLookerLeft 601", "player.RemovePlayerAndRecord 601"},
         [](const HallPlayerTable& p) { EXPECT_EQ(p.FindPlayer(kLookerId), nullptr); }},
        // A looker-left notice for a player at a chair finds no looker-on.
        {"looker-left for a seated player", kNotifyLookerLeft, Data(4).Int(0, kPlayerId), {}},
        {"looker-left for nobody", kNotifyLookerLeft, Data(4).Int(0, 999), {}},
        {"notice for the hall", kNotifyHallNotice, Data(4).Int(0, 77), {"frame.PostHallNotice 77"}},
        {"seat list", kNotifySeatList, SeatList({70, kOwnId, 72}, "GAME"),
         {"app.LoadChairPortraits", "chat.OnSeatList 476", "player.RefillChairs", "table.OnSeatList",
          "handler.OnSeatsAssigned 4 GAME"},
         [](const HallPlayerTable& p) {
             // The user's own table and chair follow the entry that bears his id, here the second
             // one, so chair 1 at table 12.
             EXPECT_EQ(p.GetTableNo(), 12);
             EXPECT_EQ(p.GetChairNo(), 1);
             EXPECT_EQ(p.GetChairUserId(0), 70);
             EXPECT_EQ(p.GetChairUserId(2), 72);
         }},
        {"seat list without a tail", kNotifySeatList, SeatList({kOwnId}),
         {"app.LoadChairPortraits", "chat.OnSeatList 200", "player.RefillChairs", "table.OnSeatList",
          "handler.OnSeatsAssigned 0"},
         [](const HallPlayerTable& p) { EXPECT_EQ(p.GetChairNo(), 0); }},
        {"scores, an unknown user skipped", kNotifyScoresUpdate,
         Scores({Score(999, 1, 1, 1, "x"), Score(kPlayerId, 300, 4000, 2, "高手"), Score(kLookerId, 5, 6, 0, "新手")}),
         {"player.OnScoresUpdate 176"},
         [](const HallPlayerTable& p) {
             // The unknown user 999 comes first and is skipped without stopping the entries behind
             // it. The pane still gets the whole notification, 20 + 3 * 52 = 176 bytes.
             const PlayerRecord* r = p.FindPlayer(kPlayerId);
             EXPECT_EQ(r->score, 300);
             EXPECT_EQ(r->silver, 4000);
             EXPECT_EQ(r->level, 2);
             EXPECT_STREQ(r->levelTitle, "高手");
             EXPECT_EQ(p.FindPlayer(kLookerId)->silver, 6);
         }},
        // Sixteen bytes of title: the record keeps fifteen, so the eighth character goes whole.
        {"scores, a long title cut between characters", kNotifyScoresUpdate,
         Scores({Score(kPlayerId, 1, 2, 3, "一二三四五六七八")}), {"player.OnScoresUpdate 72"},
         [](const HallPlayerTable& p) { EXPECT_STREQ(p.FindPlayer(kPlayerId)->levelTitle, "一二三四五六七"); }},
        {"scores, a title of single bytes filling its field", kNotifyScoresUpdate,
         Scores({Score(kPlayerId, 1, 2, 3, "abcdefghijklmnopqrstuvwxyz0123456789")}), {"player.OnScoresUpdate 72"},
         [](const HallPlayerTable& p) { EXPECT_STREQ(p.FindPlayer(kPlayerId)->levelTitle, "abcdefghijklmno"); }},
        {"scores, no entries", kNotifyScoresUpdate, Scores({}), {"player.OnScoresUpdate 20"}},
        {"silver too low", kNotifySilverTooLow, Data(4).Int(0, kPlayerId), {"box 30 甲的银子不够了，这一桌游戏结束。"}},
        {"silver too low, nobody's", kNotifySilverTooLow, Data(4).Int(0, 999), {"box 30 的银子不够了，这一桌游戏结束。"}},
        {"score too low", kNotifyScoreTooLow, Data(4).Int(0, kPlayerId), {"box 30 甲的积分不够了，这一桌游戏结束。"}},
        {"score too high", kNotifyScoreTooHigh, Data(4).Int(0, kOwnId),
         {"box 30 我自己的积分超出限制，这一桌游戏结束。"}},
        {"player's rounds", kNotifyPlayerRoundLimit, Data(16).Int(0, kPlayerId).Int(12, 40),
         {"box 30 甲的总局数超出限制(40局)，这一桌游戏结束。"}},
        {"table's rounds", kNotifyTableRoundLimit, Data(12).Int(8, 9), {"box 30 这一桌的局数超出限制(9局)，游戏结束。"}},
        {"outside the open hours, two intervals", kNotifyOutsideOpenHours, OpenHours(2, {{800, 1200}, {1330, 2200}}),
         {"box 60 已超出限定时间，不能继续游戏。下列时间段开放：\r\n\r\n8点00分 ~ 12点00分\r\n13点30分 ~ 22点00分\r\n"}},
        {"outside the open hours, none listed", kNotifyOutsideOpenHours, Data(12),
         {"box 60 已超出限定时间，不能继续游戏。"}},
        {"server message", kNotifyServerMessage, Data(8).Text(8, "服务器维护"), {"box 60 服务器维护"}},
        {"result link", kNotifyResultLink, Data(32).Text(32, "本局结束|http://example.test/r?id=1|x"),
         {"app.CloseConnection", "box 60 本局结束"}},
        {"result link without a bar", kNotifyResultLink, Data(32).Text(32, "http://example.test/r"),
         {"app.CloseConnection", "box 60 "}},
        {"safe box", kNotifySafeBox, Data(28).Int(0, kPlayerId).Int(4, 2).Int(8, 1),
         {"player.OnSilverChanged 28", "chat.OnSafeBoxNotice 28", "table.OnSafeBoxNotice 28"}},
        {"safe box, flag 0", kNotifySafeBox, Data(28).Int(0, kPlayerId).Int(4, 2).Int(8, 0), {}},
        {"safe box, empty chair", kNotifySafeBox, Data(28).Int(4, 5).Int(8, 1), {}},
        {"clothing", kNotifyClothing, Data(12),
         {"app.SetPlayerClothing 12", "table.OnClothingChanged 12", "player.OnClothingChanged 12",
          "chat.OnClothingChanged 12"}},
        {"membership", kNotifyMembership, Data(12),
         {"app.SetPlayerMember 12", "table.OnMembershipChanged 12", "player.OnMembershipChanged 12",
          "chat.OnMembershipChanged 12"}},
        {"moved table", kNotifyMovedTable, MovedTable(4, {kOwnId, 90}),
         {"app.LoadChairPortraits", "chat.OnMovedTable 340", "table.OnMovedTable 340", "player.RefillChairsMoved"},
         [](const HallPlayerTable& p) {
             // A move replaces the seating: the new chairs are filled and chair 2, taken at the
             // old table, is empty.
             EXPECT_EQ(p.GetTableNo(), 20);
             EXPECT_EQ(p.GetChairNo(), 4);
             EXPECT_EQ(p.GetChairUserId(4), kOwnId);
             EXPECT_EQ(p.GetChairUserId(5), 90);
             EXPECT_EQ(p.GetChairUserId(2), 0);
         }},
        {"member amulet", kNotifyMemberAmulet, Data(68), {"chat.OnMemberAmulet 68", "table.OnMemberAmulet 68"}},
        {"names", kNotifyNamesUpdate, Names(2, kPlayerId, "甲改"), {"chat.OnNamesUpdate 416", "table.OnNamesUpdate"},
         [](const HallPlayerTable& p) { EXPECT_EQ(p.GetChairName(2), "甲改"); }},
        {"two-dimensional code", kNotify2DCodeText, Data(64), {"table.Set2DCodeText 64"}},
        {"lottery notice", kNotifyLotteryNotice, Data(48),
         {"table.OnLotteryNotice 48", "player.OnLotteryNotice 48", "chat.OnLotteryNotice 48"}},
        {"lottery notice 2", kNotifyLotteryNotice2, Data(48),
         {"table.OnLotteryNotice2 48", "player.OnLotteryNotice2 48", "chat.OnLotteryNotice2 48"}},
        {"lottery win", kNotifyLotteryWin, Data(64),
         {"table.OnLotteryWin 64", "player.OnLotteryWin 64", "chat.OnLotteryWin 64"}},
        {"lottery broadcast", kNotifyLotteryBroadcast, Data(64),
         {"table.OnLotteryBroadcast 64", "player.OnLotteryBroadcast 64", "chat.OnLotteryBroadcast 64"}},
        {"recharge", kNotifyRecharge, Data(116), {"app.SetPlayerAmount 116", "player.OnRecharge 116", "chat.OnRecharge 116"}},
        {"amount", kNotifyAmountUpdate, Data(156),
         {"app.SetPlayerAmountAlt 156", "player.OnAmountUpdate 156", "app.AfterAmountUpdate 156"}},
        {"game result", kNotifyGameResult, Data(16),
         {"app.AddPlayerScore 16", "player.OnGameResult 16", "chat.OnGameResult 16"}},
    };
}

TEST_F(NotifyHandlerTest, EachNotificationLeavesItsRecordsAndCalls)
{
    for (const NotifyCase& c : NotifyCases()) {
        SCOPED_TRACE(c.name);
        calls.clear();
        // A fresh table for each case, so that one case's changes do not reach the next. The
        // snapshot is taken after storing, as it is the state the notification meets.
        app.players = HallPlayerTable();
        StoreTable(app.players);
        const std::vector<uint8_t> before = Snapshot(app.players);
        EXPECT_TRUE(Send(c.code, c.data));
        EXPECT_EQ(calls, c.calls);
        if (c.check)
            c.check(app.players);
        else
            EXPECT_EQ(Snapshot(app.players), before) << "records changed";
    }
}

// --- malformed notifications ---------------------------------------------------------

struct MalformedCase {
    const char* name;
    int32_t code;
    Data data;
};

// Most bodies here differ from an accepted one in a single respect, so that one check is met at a
// time. They use filled name fields, sizes one byte too small, and counts or chairs outside their
// range; no case lists calls, because none are allowed.
std::vector<MalformedCase> MalformedCases()
{
    PlayerBriefEntry noName = MakeBriefEntry(503, 3, "");
    // Fills the whole field and leaves no closing zero. Such a name has to be refused, since
    // reading it as a string would run on into the next field.
    std::memset(noName.brief.name, 'n', sizeof noName.brief.name);
    PlayerBriefEntry noSecond = MakeBriefEntry(503, 3, "乙");
    std::memset(noSecond.brief.secondName, 's', sizeof noSecond.brief.secondName);
    Data listBadName = SeatList({kOwnId, 71});
    // The bad name is in the second entry, at 64 + 136 plus the offset of the name. The first
    // entry is good, so the list must be checked to its end before a record is changed.
    listBadName.Fill(offsetof(SeatListRecord, entries) + sizeof(PlayerBriefEntry) + offsetof(PlayerBrief, name),
                     sizeof(PlayerBrief::name), 'n');
    Data listBadChair = SeatList({kOwnId});
    // Chairs run from 0 to 7, so 9 points outside the table although the entry is otherwise sound.
    listBadChair.Int(offsetof(SeatListRecord, entries) + offsetof(PlayerBrief, chair), 9);

    // The nine-entry seat list is enlarged to 64 + 9 * 136 bytes, so its size is right and the
    // count alone must refuse it; the nine scores work alike. Two seat entries need 64 + 272
    // bytes, and 64 + 136 + 135 is one byte less. The open hours cut to 67 bytes are refused
    // although just two intervals are in use.
    return {
        {"call, short", kNotifyCall, Data(19)},
        {"player left, short", kNotifyPlayerLeft, Data(31).Int(0, kPlayerId).Int(4, 2)},
        {"player entered, short", kNotifyPlayerEntered, Brief(503, 3, "乙").Resize(sizeof(PlayerBrief) - 1)},
        {"player entered, chair 8", kNotifyPlayerEntered, Brief(503, 8, "乙")},
        {"player entered, chair -1", kNotifyPlayerEntered, Brief(503, -1, "乙")},
        {"player entered, no user", kNotifyPlayerEntered, Brief(0, 3, "乙")},
        {"player entered, unterminated name", kNotifyPlayerEntered, Data::Of(noName)},
        {"player entered, unterminated second name", kNotifyPlayerEntered, Data::Of(noSecond)},
        {"looker left, short", kNotifyLookerLeft, Data(3)},
        {"hall notice, short", kNotifyHallNotice, Data(3)},
        {"seat list, short head", kNotifySeatList, Data(63).Int(8, 0)},
        {"seat list, nine entries", kNotifySeatList, SeatList({kOwnId}).Int(8, 9).Resize(64 + 9 * 136)},
        {"seat list, negative count", kNotifySeatList, SeatList({kOwnId}).Int(8, -1)},
        {"seat list, entries missing", kNotifySeatList, SeatList({kOwnId, 71}).Resize(64 + 136 + 135)},
        {"seat list, unterminated name", kNotifySeatList, listBadName},
        {"seat list, bad chair", kNotifySeatList, listBadChair},
        {"scores, short head", kNotifyScoresUpdate, Data(19)},
        {"scores, nine entries", kNotifyScoresUpdate, Data(20 + 9 * 52).Int(0, 9)},
        {"scores, negative count", kNotifyScoresUpdate, Data(20 + 52).Int(0, -1)},
        {"scores, entries missing", kNotifyScoresUpdate, Scores({Score(kPlayerId, 1, 1, 1, "x")}).Int(0, 2)},
        {"silver too low, no data", kNotifySilverTooLow, Data()},
        {"score too low, short", kNotifyScoreTooLow, Data(3)},
        {"score too high, short", kNotifyScoreTooHigh, Data(3)},
        {"player's rounds, short", kNotifyPlayerRoundLimit, Data(15)},
        {"table's rounds, short", kNotifyTableRoundLimit, Data(11)},
        {"open hours, short", kNotifyOutsideOpenHours, Data(11)},
        {"open hours, negative count", kNotifyOutsideOpenHours, OpenHours(-1, {})},
        {"open hours, intervals missing", kNotifyOutsideOpenHours, OpenHours(2, {{800, 900}, {1000, 1100}}).Resize(67)},
        {"server message, no text", kNotifyServerMessage, Data(8)},
        {"server message, unterminated", kNotifyServerMessage, Data(8).Fill(8, 20)},
        {"server message, longer than its bound", kNotifyServerMessage,
         Data(8).Text(8, std::string(kNotifyTextMax, 'a'))},
        {"result link, no text", kNotifyResultLink, Data(32)},
        {"result link, unterminated", kNotifyResultLink, Data(32).Fill(32, 40)},
        {"safe box, short", kNotifySafeBox, Data(11).Int(4, 2)},
        {"safe box, chair 8", kNotifySafeBox, Data(28).Int(4, 8).Int(8, 1)},
        {"safe box, chair -1", kNotifySafeBox, Data(28).Int(4, -1).Int(8, 1)},
        {"clothing, short", kNotifyClothing, Data(11)},
        {"membership, short", kNotifyMembership, Data(11)},
        {"moved table, short", kNotifyMovedTable, Data(67)},
        {"moved table, chair 8", kNotifyMovedTable, MovedTable(8, {kOwnId})},
        {"moved table, nine entries", kNotifyMovedTable, MovedTable(1, {kOwnId}).Int(16, 9)},
        {"names, short", kNotifyNamesUpdate, Names(2, kPlayerId, "甲改").Resize(415)},
        {"recharge, short", kNotifyRecharge, Data(115)},
        {"amount, short", kNotifyAmountUpdate, Data(155)},
        {"game result, short", kNotifyGameResult, Data(15)},
    };
}

TEST_F(NotifyHandlerTest, MalformedNotificationsAreRefusedWithoutAChange)
{
    // The table is not stored again between cases: as none may change it, the snapshot before each
    // case equals the one from the start.
    for (const MalformedCase& c : MalformedCases()) {
        SCOPED_TRACE(c.name);
        calls.clear();
        const std::vector<uint8_t> before = Snapshot(app.players);
        Send(c.code, c.data);
        // An empty log matters as much as unchanged records: no pane may hear of a notification
        // that is then refused.
        EXPECT_EQ(calls, Calls{});
        EXPECT_EQ(Snapshot(app.players), before) << "records changed";
    }
}

// --- rules around the table ---------------------------------------------------------

TEST_F(NotifyHandlerTest, EnteringLeavingAndMovingWaitWhileAHandRunsButSeatListsDoNot)
{
    // With a hand running, the next three notifications are well formed and fit the table, so
    // playing is the one reason for them to have no effect.
    app.playing = 1;
    const std::vector<uint8_t> before = Snapshot(app.players);
    Send(kNotifyPlayerEntered, Brief(503, 3, "乙"));
    Send(kNotifyPlayerLeft, Data(32).Int(0, kPlayerId).Int(4, 2).Int(28, kTable));
    Send(kNotifyMovedTable, MovedTable(4, {kOwnId}));
    EXPECT_EQ(calls, Calls{});
    EXPECT_EQ(Snapshot(app.players), before);

    // playing is still 1 here. The seat list is accepted all the same and moves the user to table
    // 12.
    Send(kNotifySeatList, SeatList({kOwnId}));
    EXPECT_EQ(app.players.GetTableNo(), 12);
    EXPECT_FALSE(calls.empty());
}

TEST_F(NotifyHandlerTest, ALookerOnIsToldWhenTheWatchedPlayerLeaves)
{
    // SetUp has already stored the table with the user as a player, so it is replaced before the
    // user becomes the looker-on of chair 2.
    app.players = HallPlayerTable();
    StoreTable(app.players, true);
    Send(kNotifyPlayerLeft, Data(32).Int(0, kPlayerId).Int(4, 2).Int(28, kTable));
    // The closing box comes after the panes and names the player who left. His record is gone by
    // the end, so the name must be read before the record is cleared.
    EXPECT_EQ(calls, (Calls{"chat.OnPlayerLeft 502", "player.RemovePlayerRow 502", "table.OnPlayerLeft 502",
                            "box 30 甲 已经离开，旁观结束。"}));
    EXPECT_EQ(app.players.GetChairUserId(2), 0);
}

// The count says 9 while the record has room for 8, so the text and the box height must both stop
// at 8 instead of reading behind the arrays.
TEST_F(NotifyHandlerTest, OpenHoursListAtMostEightIntervalsAndGrowTheBox)
{
    std::vector<std::pair<int32_t, int32_t>> intervals;
    // Gives 5 to 59, 105 to 159 and so on up to 705 to 759. The small minutes show that they are
    // written with two digits and the hours without a leading zero.
    for (int i = 0; i < kMaxOpenIntervals; ++i)
        intervals.push_back({i * 100 + 5, i * 100 + 59});
    Send(kNotifyOutsideOpenHours, OpenHours(9, intervals));
    ASSERT_EQ(app.boxes.size(), 1u);
    const ModelessBoxRequest& box = app.boxes[0];
    // The box grows by 12 for each interval shown: 8 * 12 = 96 here, and 24 for the two intervals
    // below.
    EXPECT_EQ(box.extraHeight, kMaxOpenIntervals * 12);
    EXPECT_EQ(box.seconds, 60);
    size_t lines = 0;
    // The separator occurs once in each line, so counting it counts the lines.
    for (size_t at = box.text.find(" ~ "); at != std::string::npos; at = box.text.find(" ~ ", at + 1))
        ++lines;
    EXPECT_EQ(lines, size_t(kMaxOpenIntervals));
    EXPECT_NE(box.text.find("0点05分 ~ 0点59分\r\n"), std::string::npos);
    EXPECT_NE(box.text.find("7点05分 ~ 7点59分\r\n"), std::string::npos);

    app.boxes.clear();
    Send(kNotifyOutsideOpenHours, OpenHours(2, {{800, 1200}, {1330, 2200}}));
    ASSERT_EQ(app.boxes.size(), 1u);
    EXPECT_EQ(app.boxes[0].extraHeight, 24);
}

TEST_F(NotifyHandlerTest, BoxesCarryTheirButtonsAndTheResultLink)
{
    Send(kNotifySilverTooLow, Data(4).Int(0, kPlayerId));
    // The text is split at its first bar: the part before is shown and the rest is the link, a
    // second bar included. Without a bar the whole text is the link and the box shows nothing.
    Send(kNotifyResultLink, Data(32).Text(32, "本局结束|http://example.test/r?id=1|x"));
    Send(kNotifyResultLink, Data(32).Text(32, "http://example.test/r"));
    ASSERT_EQ(app.boxes.size(), 3u);
    EXPECT_EQ(app.boxes[0].okText, "确定");
    EXPECT_EQ(app.boxes[0].cancelText, "取消");
    EXPECT_EQ(app.boxes[0].type, 65);
    EXPECT_TRUE(app.boxes[0].url.empty());

    const ModelessBoxRequest& link = app.boxes[1];
    EXPECT_EQ(link.text, "本局结束");
    EXPECT_EQ(link.url, "http://example.test/r?id=1|x");
    EXPECT_EQ(link.okText, "查看成绩");
    EXPECT_EQ(link.cancelText, "退出");
    EXPECT_EQ(link.type, 65);
    EXPECT_EQ(link.seconds, 60);
    // The request marks the link to be signed; the url field itself still holds it as it was
    // received.
    EXPECT_TRUE(link.signUrl);
    EXPECT_EQ(app.boxes[2].text, "");
    EXPECT_EQ(app.boxes[2].url, "http://example.test/r");
}

TEST_F(NotifyHandlerTest, UnchangedClothingOrMembershipTellsNoPane)
{
    // Makes the fake application report that nothing changed. The handler has to ask it first and
    // tell the panes afterwards, so the log ends with the application's own calls.
    app.changes = false;
    Send(kNotifyClothing, Data(12));
    Send(kNotifyMembership, Data(12));
    EXPECT_EQ(calls, (Calls{"app.SetPlayerClothing 12", "app.SetPlayerMember 12"}));
}

TEST_F(NotifyHandlerTest, MissingPanesAreSkipped)
{
    // Two panes are missing while the frame and the player pane are there. The remaining calls
    // must keep their order, and the missing ones must not hold up the record at chair 3.
    app.frame.hasTable = false;
    app.frame.hasChat = false;
    Send(kNotifyPlayerEntered, Brief(503, 3, "乙", 33));
    Send(kNotifyTableOver, Data());
    EXPECT_EQ(calls, (Calls{"app.LoadPortrait 33", "player.AddPlayer 503", "frame.SetTableLive 0",
                            "app.ShowWaitingText hide", "app.CloseConnection"}));
    EXPECT_EQ(app.players.GetChairUserId(3), 503);

    // Without a frame the records still follow and the looker's record is still cleared.
    calls.clear();
    app.hasFrame = false;
    Send(kNotifyLookerLeft, Data(4).Int(0, kLookerId));
    Send(kNotifyHallNotice, Data(4).Int(0, 1));
    EXPECT_EQ(calls, Calls{});
    EXPECT_EQ(app.players.FindPlayer(kLookerId), nullptr);
}

TEST_F(NotifyHandlerTest, OtherCodesAreIgnored)
{
    const std::vector<uint8_t> before = Snapshot(app.players);
    // kNotifyClosed and kNotifyError are among these: Dispatch does not know them, and
    // HandleServerEvent deals with them as the end of a connection.
    for (int32_t code : {0, kNotifyClosed, kNotifyError, 211001, 214104, 230003, -1}) {
        SCOPED_TRACE(code);
        // The body is 512 nonzero bytes, so the code and not a short body is the reason for being
        // ignored.
        EXPECT_FALSE(Send(code, Data(512).Fill(0, 512)));
    }
    EXPECT_EQ(calls, Calls{});
    EXPECT_EQ(Snapshot(app.players), before);
    // No data at all reaches a handler as an empty record.
    EXPECT_TRUE(handler.Dispatch(kNotifyHallNotice, nullptr, 4));
    // The code is known, so Dispatch returns true, but the empty record is shorter than the four
    // bytes a hall notice needs and nothing is posted.
    EXPECT_EQ(calls, Calls{});
}

// --- socket events ------------------------------------------------------------------

struct Event {
    MessageContextPtr context;
    MessageRecordPtr record;
};

// Builds an event as the socket side would deliver it: the token in the context, the code and a
// copy of the data in the record. The copy is allocated with new[] and belongs to the record. For
// empty data no buffer is allocated, which the broken event further down relies on.
Event MakeEvent(int32_t token, int32_t code, const Data& data)
{
    Event e{NewMessageContext(), NewMessageRecord()};
    e.context->token = token;
    e.record->code = code;
    e.record->dataLength = int32_t(data.size());
    if (data.size() > 0) {
        e.record->data = new uint8_t[data.size()];
        std::memcpy(e.record->data, data.data(), data.size());
    }
    return e;
}

TEST_F(NotifyHandlerTest, SocketEventsOfTheCurrentConnectionAloneAreDispatched)
{
    // The token has to be equal, not merely recent: 43 and 45 are both dropped. A close that
    // belongs to another connection is dropped as well, so it cannot end the current one.
    constexpr int32_t kToken = 44;
    struct Row {
        const char* name;
        int32_t token;
        int32_t code;
        ServerEventRoute route;
        Calls calls;
    };
    const Row rows[] = {
        {"current", kToken, kNotifyHallNotice, ServerEventRoute::kDispatched, {"frame.PostHallNotice 9"}},
        {"older connection", kToken - 1, kNotifyHallNotice, ServerEventRoute::kDropped, {}},
        {"closed", kToken, kNotifyClosed, ServerEventRoute::kDisconnected, {}},
        {"error", kToken, kNotifyError, ServerEventRoute::kDisconnected, {}},
        {"older connection closed", kToken + 1, kNotifyClosed, ServerEventRoute::kDropped, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        calls.clear();
        Event e = MakeEvent(row.token, row.code, Data(4).Int(0, 9));
        // The event is the handler's from here; the sanitizer tells a leak.
        EXPECT_EQ(handler.HandleServerEvent(std::move(e.context), std::move(e.record), kToken), row.route);
        EXPECT_EQ(calls, row.calls);
    }

    Event broken = MakeEvent(kToken, kNotifyHallNotice, Data());
    // Now the length promises four bytes and there is no buffer behind it. The event must be
    // dropped before its data is read.
    broken.record->dataLength = 4;
    EXPECT_EQ(handler.HandleServerEvent(std::move(broken.context), std::move(broken.record), kToken),
              ServerEventRoute::kDropped);
    // A missing context leaves no token to compare, so this event is dropped too.
    EXPECT_EQ(handler.HandleServerEvent(nullptr, NewMessageRecord(), kToken), ServerEventRoute::kDropped);
    EXPECT_EQ(calls, Calls{});
}

}  // namespace
}  // namespace notifytest
