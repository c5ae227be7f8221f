// Start-up against the test server: connect with the hello, the version check in
// each of its outcomes, and the activity list.

#include "tests/connection/ConnectionTestSupport.h"

#include "transport/GameStartupReplies.h"

namespace conntest {
namespace {

// Takes a connection through the steps before play: connecting, the version check and loading the
// activity list. The fixture leaves it unconnected, so each test that needs a server connects for
// itself and sets the server's answers before the call that asks for them. Results are read from
// the return values, the text and the fake host. The comparison of versions and the parsing of the
// list are also called directly, to reach inputs that are awkward to send through the server.
class StartupTest : public ConnectionFixture {};

TEST_F(StartupTest, ConnectSaysHelloAndKeepsTheServer)
{
    int proxyFailed = 0;
    ASSERT_TRUE(connection.Connect("game", "127.0.0.1", server->Port(), &proxyFailed));
    // The server reads the hello on its own time, so the test waits instead of checking the count
    // at once.
    EXPECT_TRUE(server->WaitForClients(1, kWaitMs)) << "the server took the hello";
    EXPECT_EQ(proxyFailed, 0);
    EXPECT_TRUE(connection.IsConnected());
    EXPECT_STREQ(connection.GetServerName(), "game");
    EXPECT_STREQ(connection.GetServerAddress(), "127.0.0.1");
    EXPECT_EQ(connection.GetServerPort(), server->Port());
    EXPECT_GT(host.waitCursors, 0);

    // Every connect starts with a close: a second one is a new client.
    ASSERT_TRUE(connection.Connect("game", "127.0.0.1", server->Port(), &proxyFailed));
    EXPECT_TRUE(server->WaitForClients(2, kWaitMs));
    std::string text;
    int32_t major = 0;
    int32_t minor = 0;
    // A full request and reply show that the second connection really works and is not just
    // counted.
    EXPECT_TRUE(connection.CheckVersion(text, major, minor)) << text;
}

TEST_F(StartupTest, ConnectFailsWithoutServerOrKey)
{
    std::uint16_t port = 0;
    // Holding the port for the whole test keeps other programs from listening on it, so the
    // connect has nothing to reach.
    const SocketHandle refusing = SocketBindLoopback(&port);
    ASSERT_NE(refusing, kInvalidSocket);
    int proxyFailed = 0;
    EXPECT_FALSE(connection.Connect("", "127.0.0.1", port, &proxyFailed));
    EXPECT_EQ(proxyFailed, 0) << "no proxy was involved";
    EXPECT_STREQ(connection.GetServerAddress(), "") << "only a successful connect is kept";
    SocketClose(refusing);

    CGameConnection other(nullptr, 0, 0, 0);
    EXPECT_FALSE(other.UseTransportKey("/nonexistent/dir/transport.key"));
    // The file exists, but its 16 characters are not a key, so this fails on the content where the
    // line before failed on the path.
    TempFile notAKey("0123456789abcdef");
    EXPECT_FALSE(other.UseTransportKey(notAKey.Path()));
}

TEST_F(StartupTest, VersionCheckOutcomes)
{
    ASSERT_TRUE(ConnectDirect());
    struct Case {
        const char* what;
        int32_t major;  // -1: a reply without data
        int32_t minor;
        bool equal;
        const char* text;
        int32_t newMajor;
        int32_t newMinor;
    };
    // The program's own version is 12.0. Only the part that is newer is handed back: 12.1 gives 0
    // and 1, 13.0 gives 13 and 0, and older versions give 0 for both.
    const Case cases[] = {
        {"accepted", 12, 0, true, "", 0, 0},
        {"newer minor", 12, 1, false, "您的游戏程序需要更新。", 0, 1},
        {"newer major", 13, 0, false, "您的游戏程序太旧了,必须下载新的程序才能玩游戏。", 13, 0},
        {"older major", 11, 5, false, "服务正在更新中，请稍候再试。", 0, 0},
        {"older minor", 12, -1, false, "服务正在更新中，请稍候再试。", 0, 0},
        {"no data", -1, 0, false, "服务器繁忙，请稍候再试。", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A negative major is only this table's mark for a reply without data. The -1 as a minor
        // is really sent, being the one step below 0.
        if (c.major < 0)
            server->Answers().SetVersionWithoutData();
        else
            server->Answers().SetVersion(c.major, c.minor);
        std::string text;
        int32_t newMajor = 0;
        int32_t newMinor = 0;
        EXPECT_EQ(connection.CheckVersion(text, newMajor, newMinor), c.equal);
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(newMajor, c.newMajor);
        EXPECT_EQ(newMinor, c.newMinor);
    }
    for (const auto& request : server->Requests()) {
        EXPECT_EQ(request.code, kRequestCheckVersion);
        EXPECT_TRUE(request.data.empty());
        EXPECT_TRUE(request.needReply);
    }
}

TEST_F(StartupTest, VersionCheckReadsShortRepliesAsZeroFilledAndFailsOnRefusals)
{
    ASSERT_TRUE(ConnectDirect());
    // Set here because the short replies below are made to match 12.0 exactly.
    host.major = 12;
    host.minor = 0;
    // Only the major version came: the minor reads as 0, so the versions are equal.
    Answer(kRequestCheckVersion, ServerAnswer::Reply(10, Int32Data({12})));
    std::string text;
    int32_t major = 0;
    int32_t minor = 0;
    EXPECT_TRUE(connection.CheckVersion(text, major, minor));
    // Two bytes of the major version.
    Answer(kRequestCheckVersion, ServerAnswer::Reply(10, {13, 0}));
    EXPECT_FALSE(connection.CheckVersion(text, major, minor));
    EXPECT_EQ(major, 13);
    // The server's own text, a time-out: busy.
    Answer(kRequestCheckVersion, ServerAnswer::Text("维护中"));
    // The server's own text is replaced by the busy message here, whereas SendCode201161 passes
    // such a text on.
    EXPECT_FALSE(connection.CheckVersion(text, major, minor));
    EXPECT_EQ(text, "服务器繁忙，请稍候再试。");
    Answer(kRequestCheckVersion, ServerAnswer::Silent());
    connection.OverrideRequestTimeout(200);
    // The expected text is the same as in the step before, so the old one must go first.
    text.clear();
    EXPECT_FALSE(connection.CheckVersion(text, major, minor));
    EXPECT_EQ(text, "服务器繁忙，请稍候再试。");
}

TEST(VersionCompare, EveryBranch)
{
    EXPECT_TRUE(CompareGameVersion(12, 0, 12, 0).equal);
    // The server's version comes first, then the program's own. The major number decides alone:
    // 13.0 against 12.4 counts as newer although its minor is lower.
    const VersionCheckResult newerMajorOlderMinor = CompareGameVersion(13, 0, 12, 4);
    EXPECT_TRUE(newerMajorOlderMinor.majorNewer);
    EXPECT_FALSE(newerMajorOlderMinor.minorNewer);
    EXPECT_STREQ(newerMajorOlderMinor.text, "您的游戏程序太旧了,必须下载新的程序才能玩游戏。");
    // The reverse case: the 9 in 11.9 against 12.0 must not count as a newer minor.
    const VersionCheckResult olderMajorNewerMinor = CompareGameVersion(11, 9, 12, 0);
    EXPECT_FALSE(olderMajorNewerMinor.majorNewer || olderMajorNewerMinor.minorNewer);
    EXPECT_STREQ(olderMajorNewerMinor.text, "服务正在更新中，请稍候再试。");
}

// The count is given apart from the ids, so a test can claim more or fewer than it supplies. The
// caller must not pass more ids than the record's array holds.
ActivityListRecord MakeList(int32_t enabled, std::initializer_list<int32_t> ids, int32_t count, const char* text)
{
    ActivityListRecord record;
    std::memset(&record, 0, sizeof(record));
    record.enabled = enabled;
    record.count = count;
    int i = 0;
    for (int32_t id : ids)
        record.ids[i++] = id;
    // The closing zero is not copied but comes from the memset above, so the text must be shorter
    // than its field.
    std::memcpy(record.text, text, std::strlen(text));
    return record;
}

TEST_F(StartupTest, ActivityListThroughTheServer)
{
    ASSERT_TRUE(ConnectDirect());
    // With seven names the known ids are 0 to 6. Of the ids below, -1 and 99 are unknown, and 4 is
    // known but lies past the count of 3.
    host.activityNames = 7;
    server->Answers().SetActivityList(MakeList(1, {2, -1, 99, 4}, 3, "800x600!http://a/sign|1x2!b|3x4!c|5x6!d"));
    EXPECT_TRUE(connection.LoadActiveConfig());
    EXPECT_EQ(host.activityEnabled, std::vector<int32_t>{1});
    EXPECT_EQ(host.activeIds, std::vector<int32_t>{2}) << "only ids the application knows, only up to the count";
    ASSERT_EQ(host.activityEntries.count(2), 1u);
    // Texts go by position in the list and not by id: id 2 stands first and gets the first entry,
    // 800x600, not the third.
    EXPECT_EQ(host.activityEntries[2].first, 800);
    EXPECT_EQ(host.activityEntries[2].second, 600);
    EXPECT_EQ(host.activityEntries[2].text, "http://a/sign");
    const auto request = Received(1);
    EXPECT_EQ(request.code, kRequestActiveConfig);
    EXPECT_TRUE(request.data.empty());
}

TEST_F(StartupTest, ActivityListFailuresAreReported)
{
    ASSERT_TRUE(ConnectDirect());
    Answer(kRequestActiveConfig, ServerAnswer::Reply(10));
    EXPECT_FALSE(connection.LoadActiveConfig()) << "no data";
    Answer(kRequestActiveConfig, ServerAnswer::Text("不行"));
    EXPECT_FALSE(connection.LoadActiveConfig());
    // Neither failure may reach the application: it gets no enabled flag and no ids, not even zero
    // ones.
    EXPECT_TRUE(host.activityEnabled.empty());
    EXPECT_TRUE(host.activeIds.empty());
}

TEST_F(StartupTest, ActivityCountIsLogged)
{
    // The capture has to exist before the call whose line it is to catch.
    LogCapture log;
    ASSERT_TRUE(ConnectDirect());
    ActivityListRecord list;
    std::memset(&list, 0, sizeof(list));
    list.count = 3;
    server->Answers().SetActivityList(list);
    EXPECT_TRUE(connection.LoadActiveConfig());
    EXPECT_NE(log.Contents().find("ACTIVECONFIG count=[3]"), std::string::npos);
}

TEST(ActivityList, EntriesAsTheRecordGivesThem)
{
    struct Case {
        const char* what;
        ActivityListRecord record;
        int32_t nameCount;
        std::vector<int32_t> ids;
        std::vector<ActivityEntry> entries;
    };
    // An entry has the form number, 'x', number, '!', text, and entries are divided by '|'. What
    // is missing reads as 0 or empty, and the first '!' ends the numbers. The ids and entries of a
    // case must be equally long, as the loop below uses one index for both.
    const Case cases[] = {
        {"the three ids, one known", MakeList(1, {2, -1, 99}, 3, "1x1!a|2x2!b|3x3!c"), 7, {2}, {{1, 1, "a"}}},
        {"an id equal to the name count is unknown", MakeList(0, {7, 6}, 2, "a|b"), 7, {6}, {{0, 0, ""}}},
        {"an entry without '!' has no text", MakeList(0, {0}, 1, "3x4"), 7, {0}, {{3, 4, ""}}},
        {"an 'x' first does not count", MakeList(0, {0}, 1, "x4!t"), 7, {0}, {{0, 0, "t"}}},
        {"a missing text entry is empty", MakeList(0, {0, 1}, 2, "9x9!only"), 7, {0, 1}, {{9, 9, "only"}, {}}},
        {"the text after '!' keeps its own 'x' and '!'", MakeList(0, {1}, 1, "2x3!ax!b"), 7, {1}, {{2, 3, "ax!b"}}},
        {"numbers are held to int32", MakeList(0, {1}, 1, "99999999999x-99999999999!n"), 7, {1},
         {{INT32_MAX, INT32_MIN, "n"}}},
        {"a count above ten reads ten", MakeList(0, {0, 1, 2, 3, 4, 5, 6, 0, 1, 2}, 1000, ""), 7,
         {0, 1, 2, 3, 4, 5, 6, 0, 1, 2}, std::vector<ActivityEntry>(10)},
        {"a negative count reads none", MakeList(0, {0}, -3, "1x1!a"), 7, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ActivityList list =
            ParseActivityList(reinterpret_cast<const uint8_t*>(&c.record), int32_t(sizeof(c.record)), c.nameCount);
        // An assert and not an expect, because the loop would otherwise index past a list that is
        // too short.
        ASSERT_EQ(list.active.size(), c.ids.size());
        for (size_t i = 0; i < c.ids.size(); ++i) {
            EXPECT_EQ(list.active[i].id, c.ids[i]);
            EXPECT_EQ(list.active[i].entry.first, c.entries[i].first);
            EXPECT_EQ(list.active[i].entry.second, c.entries[i].second);
            EXPECT_EQ(list.active[i].entry.text, c.entries[i].text);
        }
    }
}

TEST(ActivityList, ShortAndUnterminatedData)
{
    // Only the enabled flag and a count: the ids read as 0.
    const Bytes head = Int32Data({1, 2});
    ActivityList list = ParseActivityList(head.data(), int32_t(head.size()), 7);
    EXPECT_EQ(list.enabled, 1);
    ASSERT_EQ(list.active.size(), 2u);
    EXPECT_EQ(list.active[0].id, 0);

    // A text that fills the record to its last byte without a zero.
    ActivityListRecord full = MakeList(0, {0}, 1, "");
    // Overwrites the zeros that MakeList left, so nothing inside the field ends the text.
    std::memset(full.text, 'a', sizeof(full.text));
    full.text[0] = '5';
    full.text[1] = 'x';
    full.text[2] = '6';
    full.text[3] = '!';
    list = ParseActivityList(reinterpret_cast<const uint8_t*>(&full), int32_t(sizeof(full)), 7);
    ASSERT_EQ(list.active.size(), 1u);
    EXPECT_EQ(list.active[0].entry.first, 5);
    // One byte is given up for the closing zero and four are used by "5x6!".
    EXPECT_EQ(list.active[0].entry.text.size(), kActivityTextSize - 1 - 4) << "cut before the record's end";

    // No data at all gives an empty list.
    list = ParseActivityList(nullptr, 0, 7);
    EXPECT_TRUE(list.active.empty());
}

TEST(ActivityList, DecimalParsing)
{
    // Leading spaces and one sign are accepted, and reading ends at the first character that is no
    // digit, so "  42abc" gives 42.
    const auto parse = [](const char* text) { return ParseDecimalClamped(text, text + std::strlen(text)); };
    EXPECT_EQ(parse("  42abc"), 42);
    EXPECT_EQ(parse("-17"), -17);
    EXPECT_EQ(parse("+8"), 8);
    EXPECT_EQ(parse("2147483647"), INT32_MAX);
    // One above the largest int32 is held at the maximum and does not wrap to a negative number.
    EXPECT_EQ(parse("2147483648"), INT32_MAX);
    EXPECT_EQ(parse("-2147483648"), INT32_MIN);
    // With 23 digits even a 64-bit sum would overflow, so the limit has to be applied in a way
    // that does not depend on the full value.
    EXPECT_EQ(parse("-99999999999999999999999"), INT32_MIN);
    EXPECT_EQ(parse(""), 0);
    EXPECT_EQ(parse("x"), 0);
    const char bounded[] = "123";
    // The end pointer is exclusive and no closing zero is needed, which lets the parser work on a
    // slice of a longer text.
    EXPECT_EQ(ParseDecimalClamped(bounded, bounded + 2), 12) << "stops at the end it is given";
}

}  // namespace
}  // namespace conntest
