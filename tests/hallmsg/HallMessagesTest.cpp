/*
 * Checks, without opening a window, how the client handles what the hall sends it: arriving users,
 * a player's quit notice and answers to signature requests. The first groups fill a
 * HallPlayerTable through SeatedTable, or pass plain structs to functions that only judge or build
 * text. The sign answer tests share a cipher and a request list within one test: Add gives a
 * token, Payload enciphers an answer that carries it, Take checks and delivers it, and Wait
 * collects the text. The token links the two ends, so it has to come from Add before an answer can
 * match.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "framework/HallMessages.h"
#include "framework/HallPlayerTable.h"
#include "framework/HallSignRequests.h"
#include "tests/hallrecords/HallRecordsTestSupport.h"

using hallrecordstest::EnterDataBuilder;
using hallrecordstest::MakeRecord;

namespace {

// The hall's window as a number. Quit notices carry it as their hall and Take passes it as the
// sender, so both must use the same value.
constexpr int32_t kHall = 0x00020468;
constexpr int32_t kTable = 12;

// A key of the test's own.
void SetRandomKey(CHallCopyDataCipher& cipher)
{
    std::random_device random;
    uint8_t key[kHallKeyBytes];
    for (uint8_t& b : key)
        b = uint8_t(random());
    // A failed assertion returns from this helper only. When the helper is called from SetUp,
    // googletest then skips the test body, so no test runs without a key.
    ASSERT_TRUE(cipher.SetKey(key));
}

// Seats user 100 in chair 0 and user 101, who has a second name, in chair 1. User 200 takes other
// record 0, so the next new arrival is expected at index 1. The check inside is an EXPECT because
// an ASSERT cannot be used in a function that returns a value.
HallPlayerTable SeatedTable()
{
    HallPlayerTable players;
    players.SetLaunchSeat(100, kTable, 0, 0);
    EnterDataBuilder builder;
    builder.chairs.push_back(MakeRecord(100, 0, "self"));
    PlayerRecord second = MakeRecord(101, 1, "second");
    std::strcpy(second.secondName, "tag");
    builder.chairs.push_back(second);
    builder.others.push_back(MakeRecord(200, 1, "watcher", 1));
    const std::vector<uint8_t> data = builder.Build();
    EXPECT_EQ(players.StoreEnterData(data.data(), data.size()), EnterDataCheck::kAccepted);
    return players;
}

}  // namespace

TEST(HallArrivals, RecordGoesToTheFirstFreeOtherRecordOrOverTheSameUser)
{
    HallPlayerTable players = SeatedTable();
    EXPECT_EQ(StoreArrivedUser(players, MakeRecord(300, 1, "new", 1)), 1) << "after the watcher at 0";
    // The chair differs from the stored one (0, not 1), so only the user id can make this the same
    // user.
    PlayerRecord again = MakeRecord(200, 0, "watcher", 1);
    again.silver = 55;
    EXPECT_EQ(StoreArrivedUser(players, again), 0) << "the same user is not kept twice";
    EXPECT_EQ(players.FindPlayer(200)->silver, 55);
    EXPECT_EQ(players.GetUserName(300), "new");
}

TEST(HallArrivals, RecordsThatCannotBeKeptAreDropped)
{
    HallPlayerTable players = SeatedTable();
    EXPECT_EQ(StoreArrivedUser(players, MakeRecord(0, 1, "nobody")), -1);
    // Chairs run from 0 to 7, and -1 means no chair, as the loop below shows. So 8 and -2 are the
    // nearest values that are refused on either side.
    EXPECT_EQ(StoreArrivedUser(players, MakeRecord(301, 8, "far")), -1);
    EXPECT_EQ(StoreArrivedUser(players, MakeRecord(302, -2, "far")), -1);
    EXPECT_EQ(players.FindPlayer(301), nullptr);
    // The watcher already holds one record, so one less than the maximum fills the list exactly
    // and the next arrival finds no room.
    for (int32_t id = 1000; id < 1000 + kMaxOtherUsers - 1; ++id)
        ASSERT_GE(StoreArrivedUser(players, MakeRecord(id, -1, "many")), 0) << id;
    EXPECT_EQ(StoreArrivedUser(players, MakeRecord(2000, -1, "one too many")), -1);
    EXPECT_EQ(players.FindPlayer(2000), nullptr);
    // A full list drops the newcomer and does not push out someone it already keeps.
    EXPECT_NE(players.FindPlayer(200), nullptr);
}

TEST(HallArrivals, AnUnterminatedNameIsEndedInsideItsField)
{
    HallPlayerTable players = SeatedTable();
    PlayerRecord record = MakeRecord(400, -1, "");
    // No zero byte is left in the field, so the stored copy has to give up its last byte for the
    // terminator and 31 characters come back.
    std::memset(record.name, 'x', sizeof(record.name));
    ASSERT_GE(StoreArrivedUser(players, record), 0);
    EXPECT_EQ(players.GetUserName(400), std::string(31, 'x'));
}

TEST(HallQuit, NoticeEndsOnlyTheLiveTableOfThisHall)
{
    struct Case {
        const char* what;
        HallQuitNotice notice;
        HallQuitContext context;
        bool accepted;
        bool standUp;
    };
    const HallQuitNotice ours{kHall, 101, kTable, 1};
    // A notice counts only if the table is live and both table and hall match. In the "no hall"
    // row both sides hold 0 and are equal, yet it is refused, so equality alone is not enough.
    // Standing up needs more: the user must not be a looker-on and the chair must be in range, so
    // chair 9 is accepted without it.
    const Case cases[] = {
        {"a player of this table", ours, {true, kTable, kHall, false}, true, true},
        {"seen by a looker-on", ours, {true, kTable, kHall, true}, true, false},
        {"another table", {kHall, 101, kTable + 1, 1}, {true, kTable, kHall, false}, false, false},
        {"another hall window", {kHall + 8, 101, kTable, 1}, {true, kTable, kHall, false}, false, false},
        {"the table is over", ours, {false, kTable, kHall, false}, false, false},
        {"no hall", {0, 101, kTable, 1}, {true, kTable, 0, false}, false, false},
        {"a chair that is no chair", {kHall, 101, kTable, 9}, {true, kTable, kHall, false}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const HallQuitDecision decision = JudgeHallQuitNotice(c.notice, c.context);
        EXPECT_EQ(decision.accepted, c.accepted);
        EXPECT_EQ(decision.standUp, c.standUp);
        // The chair is handed on as it came, even 9, so code that uses the decision must check the
        // range before indexing with it.
        if (decision.accepted) {
            EXPECT_EQ(decision.userId, c.notice.userId);
            EXPECT_EQ(decision.chair, c.notice.chair);
        }
    }
}

TEST(HallQuit, TextNamesTheChairsPlayer)
{
    const HallPlayerTable players = SeatedTable();
    EXPECT_EQ(OpponentQuitText(players, 1), "second[tag]已经退出,游戏结束。");
    // Chair 7 exists but is empty and -1 is out of range. Both give the sentence without a name or
    // brackets.
    EXPECT_EQ(OpponentQuitText(players, 7), "已经退出,游戏结束。");
    EXPECT_EQ(OpponentQuitText(players, -1), "已经退出,游戏结束。");
}

TEST(HallSign, QueryJoinsWithAQuestionMarkOrAnAmpersand)
{
    struct Case {
        const char* url;
        const char* sign;
        const char* expected;
    };
    // The query goes before a '#', since what follows it is not sent to a server. The sign is
    // percent-encoded: left as it is, "x&uid=1" would add a second uid to the address.
    const Case cases[] = {
        {"http://a.example/p.htm", "abc123", "http://a.example/p.htm?uid=77&sign=abc123"},
        {"http://a.example/p.htm?x=1", "abc123", "http://a.example/p.htm?x=1&uid=77&sign=abc123"},
        {"http://a.example/p.htm#top", "s", "http://a.example/p.htm?uid=77&sign=s#top"},
        {"http://a.example/", "", "http://a.example/?uid=77&sign="},
        {"http://a.example/", "a+b/c=", "http://a.example/?uid=77&sign=a%2Bb%2Fc%3D"},
        {"http://a.example/", "x&uid=1#y z", "http://a.example/?uid=77&sign=x%26uid%3D1%23y%20z"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AddHallSignQuery(c.url, 77, c.sign), c.expected) << c.url << " " << c.sign;
    EXPECT_EQ(AddHallSignQuery("http://a.example/", -5, "q"), "http://a.example/?uid=-5&sign=q");
}

class HallSignAnswerTest : public testing::Test {
protected:
    // The zeroed struct and the copy of one byte less than the field keep the text terminated,
    // however long it is.
    std::vector<uint8_t> Payload(int32_t userId, uint32_t token, const char* text)
    {
        HallSignAnswer answer{};
        answer.userId = userId;
        answer.token = token;
        std::strncpy(answer.sign, text, sizeof(answer.sign) - 1);
        return cipher.EncipherRecord(&answer, sizeof(answer));
    }
    // Returns whether a waiting request was answered. The optional check receives the reason when
    // the payload itself is refused.
    bool Take(const std::vector<uint8_t>& payload, uint64_t sender = uint64_t(kHall),
              HallCopyDataCheck* check = nullptr)
    {
        return TakeHallSignAnswer(cipher, sender, kHall, kHallCopyDataSignAnswer, payload.data(), payload.size(),
                                  requests, check);
    }

    void SetUp() override { SetRandomKey(cipher); }

    CHallCopyDataCipher cipher;
    CHallSignRequests requests;
};

TEST_F(HallSignAnswerTest, AnswerOfTheRequestsUserGivesItsText)
{
    const uint32_t token = requests.Add(100);
    EXPECT_TRUE(Take(Payload(100, token, "sig-100")));
    EXPECT_EQ(requests.Wait(token, kHallSignWaitMs), "sig-100");
}

// The token matches, but the request was made for user 100 and not 101. Take still returns true,
// because a request was found and closed, while the text is dropped.
TEST_F(HallSignAnswerTest, AnswerOfAnotherUserEndsTheWaitWithoutText)
{
    const uint32_t token = requests.Add(100);
    EXPECT_TRUE(Take(Payload(101, token, "someone else's")));
    // Answered: the wait ends at once, long before its limit.
    EXPECT_EQ(requests.Wait(token, 60 * 60 * 1000), "");
}

TEST_F(HallSignAnswerTest, UnknownTokenAndLateAnswerFindNoRequest)
{
    const uint32_t token = requests.Add(100);
    EXPECT_FALSE(Take(Payload(100, token + 1000, "stray")));
    EXPECT_FALSE(Take(Payload(100, 0, "stray")));
    // A limit of 0 gives up at once and also removes the request, which is why the late answer
    // below finds nothing.
    EXPECT_EQ(requests.Wait(token, 0), "") << "not answered in time";
    EXPECT_FALSE(Take(Payload(100, token, "late")));
    EXPECT_EQ(requests.Pending(), 0u);
}

TEST_F(HallSignAnswerTest, RefusedPayloadLeavesTheRequestWaiting)
{
    const uint32_t token = requests.Add(100);
    std::vector<uint8_t> payload = Payload(100, token, "sig");
    HallCopyDataCheck check = HallCopyDataCheck::kAccepted;
    EXPECT_FALSE(Take(payload, uint64_t(kHall + 4), &check));
    EXPECT_EQ(check, HallCopyDataCheck::kWrongSender);
    // One whole block of 16 bytes less is still a multiple of the block size, so the length check
    // for the record is what refuses it.
    std::vector<uint8_t> cut(payload.begin(), payload.end() - 16);
    EXPECT_FALSE(Take(cut, uint64_t(kHall), &check));
    EXPECT_EQ(check, HallCopyDataCheck::kTooShort);
    // One byte less breaks the block size, and this is reported in place of the short length.
    std::vector<uint8_t> ragged(payload.begin(), payload.end() - 1);
    EXPECT_FALSE(Take(ragged, uint64_t(kHall), &check));
    EXPECT_EQ(check, HallCopyDataCheck::kNotBlocks);
    // Three refusals have not used up the request, so the untouched payload can still answer it.
    EXPECT_EQ(requests.Pending(), 1u);
    EXPECT_TRUE(Take(payload));
    EXPECT_EQ(requests.Wait(token, kHallSignWaitMs), "sig");
}

TEST_F(HallSignAnswerTest, TextIsTakenToItsLimitEvenWithoutATerminator)
{
    const uint32_t token = requests.Add(100);
    HallSignAnswer answer{};
    answer.userId = 100;
    answer.token = token;
    // With every byte filled there is no terminator to stop at, so the reader must be bounded by
    // the field, and the text ends at kHallSignMaxText characters.
    std::memset(answer.sign, 'k', sizeof(answer.sign));
    const std::vector<uint8_t> payload = cipher.EncipherRecord(&answer, sizeof(answer));
    EXPECT_TRUE(Take(payload));
    EXPECT_EQ(requests.Wait(token, kHallSignWaitMs), std::string(kHallSignMaxText, 'k'));
}
