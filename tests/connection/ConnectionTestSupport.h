/*
 * Gives each test a client connection and a test server that share a fresh random key: the server
 * takes the raw bytes, the client reads them as hex from a temporary file. SetUp ties the
 * connection to a fake application and a notification queue. A test then connects, scripts the
 * server's answers and compares the requests that arrived with records built byte by byte. The
 * fake application hands out preset values and keeps what the connection reports in public
 * members. TearDown closes the client before it stops the server, then turns failures the server
 * noted into test failures.
 */
#pragma once
// What the game connection's tests share: an application with a known state that
// records what the connection tells it, a generated transport key in a file, the
// test server, and byte builders for the expected records.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "framework/HallRecords.h"
#include "tests/peers/NotifyQueue.h"
#include "tools/testserver/TestGameServer.h"
#include "transport/GameConnection.h"
#include "transport/Log.h"
#include "transport/Platform.h"
#include "transport/Utilities.h"
#include "transport/WireFormat.h"

namespace conntest {

using testserver::Bytes;
using testserver::Int32Data;
using testserver::ServerAnswer;

constexpr int kWaitMs = 10000;  // the longest a test waits for something that must come

// --- the application --------------------------------------------------------------

struct FakeHost : IGameConnectionHost {
    int32_t userId = 1234567;
    int32_t gameId = 88;
    int32_t roomId = 301;
    int32_t tableNo = 17;
    int32_t chairNo = 2;
    int32_t looker = 0;
    int32_t roomType = 0;
    int32_t enterParam = 0x5A5A01;
    int32_t optionalObject = 0;
    std::string title = "升级大厅";
    int32_t major = 12;
    int32_t minor = 0;
    std::string machineId = "00e04c6f1a2b0000000000000000000";  // 31 characters
    // When false, MakeOwnPlayerBrief returns false and leaves the caller's brief untouched.
    bool hasOwnRecord = true;
    PlayerBrief ownBrief{};
    // Keyed by user id. The first entry repeats the default userId and chairNo, so a test that
    // changes either of those must change this map as well, or GetUserChair answers for the old
    // values.
    std::map<int32_t, int32_t> chairs{{1234567, 2}, {555, 1}};
    std::map<int32_t, std::string> names{{1234567, "张三"}, {555, "李四"}};
    std::vector<uint8_t> extraEnterData = std::vector<uint8_t>(8, 0xEE);
    int32_t activityNames = 7;

    // What the connection did.
    std::vector<int32_t> roomOptions;
    std::vector<int32_t> seated;
    std::vector<Bytes> enterReplies;
    int initStartTimeouts = 0;
    int disarmStartTimeouts = 0;
    std::vector<SilverLimitRecord> belowMinimum;
    std::vector<SilverLimitRecord> aboveMaximum;
    std::vector<std::string> chatLines;
    std::vector<int32_t> activityEnabled;
    std::vector<int32_t> activeIds;
    std::map<int32_t, ActivityEntry> activityEntries;
    // Rises with BeginWaitCursor and falls with EndWaitCursor, so it is zero again only when the
    // calls balance, which TearDown checks. waitCursors never falls and tells whether a wait was
    // shown at all.
    int waitDepth = 0;
    int waitCursors = 0;

    // The default member values are in place before this body runs, so the brief starts out
    // agreeing with them. They are copied only once: a test that later changes userId, tableNo or
    // chairNo has to change ownBrief too.
    FakeHost()
    {
        ownBrief.userId = userId;
        ownBrief.flags = 0x1;
        ownBrief.status = 3;
        ownBrief.tableNumber = tableNo;
        ownBrief.chair = chairNo;
        // The recordWord fields hold the number in their own name, so a word that lands in the
        // wrong place of a record can be recognised by its value.
        ownBrief.recordWord68 = 68;
        ownBrief.portrait = 5;
        ownBrief.recordWord116 = 116;
        ownBrief.clothing = 9;
        CopyStringBounded(ownBrief.name, "张三");
        CopyStringBounded(ownBrief.secondName, "阿三");
        ownBrief.silver = 50000;
        ownBrief.level = 4;
        ownBrief.score = 777;
        ownBrief.recordWord112 = 112;
        // Gives 120, 124, 128, 132 and 136, distinct values that also reveal a wrong order within
        // the array.
        for (int i = 0; i < 5; ++i)
            ownBrief.recordWords120[i] = 120 + 4 * i;
    }

    int32_t GetUserId() const override { return userId; }
    int32_t GetGameId() const override { return gameId; }
    int32_t GetRoomId() const override { return roomId; }
    int32_t GetTableNo() const override { return tableNo; }
    int32_t GetChairNo() const override { return chairNo; }
    int32_t GetLookerFlag() const override { return looker; }
    int32_t GetRoomType() const override { return roomType; }
    int32_t GetEnterParam() const override { return enterParam; }
    void SetRoomOptions(int32_t options) override { roomOptions.push_back(options); }
    std::string GetWindowTitle() const override { return title; }
    int32_t GetMajorVersion() const override { return major; }
    int32_t GetMinorVersion() const override { return minor; }
    int32_t GetOptionalObject() const override { return optionalObject; }
    void GetMachineId(char (&id)[kMachineIdSize]) override { CopyStringBounded(id, machineId.c_str()); }
    bool MakeOwnPlayerBrief(PlayerBrief& brief) const override
    {
        if (hasOwnRecord)
            brief = ownBrief;
        return hasOwnRecord;
    }
    // A user who is not in the map gets -1: with the default map, 555 gives 1 and 556 gives -1.
    int32_t GetUserChair(int32_t id) const override
    {
        const auto found = chairs.find(id);
        return found == chairs.end() ? -1 : found->second;
    }
    std::string GetUserName(int32_t id) const override
    {
        const auto found = names.find(id);
        return found == names.end() ? std::string() : found->second;
    }
    void SetPlayerSeated(int32_t value) override { seated.push_back(value); }
    // Hands out a pointer into the vector, not a copy, so it holds only until a test resizes or
    // reassigns extraEnterData. Clearing the vector gives the case of no extra data: size 0 and a
    // null pointer.
    uint8_t* GetExtraEnterData(size_t& size) override
    {
        size = extraEnterData.size();
        return extraEnterData.empty() ? nullptr : extraEnterData.data();
    }
    // Copies the bytes, so the entry stays valid whatever becomes of the caller's buffer. Null
    // data or a size of zero or less is recorded as an empty entry, which keeps
    // enterReplies.size() equal to the number of calls.
    void OnEnterGameReply(const uint8_t* data, int32_t size) override
    {
        enterReplies.push_back(data && size > 0 ? Bytes(data, data + size) : Bytes());
    }
    void InitStartTimeout() override { ++initStartTimeouts; }
    void DisarmStartTimeout() override { ++disarmStartTimeouts; }
    void OnSilverBelowMinimum(const SilverLimitRecord& record) override { belowMinimum.push_back(record); }
    void OnSilverAboveMaximum(const SilverLimitRecord& record) override { aboveMaximum.push_back(record); }
    // line must not be null, since a std::string is built from it.
    void ShowChatLine(const char* line) override { chatLines.push_back(line); }
    void SetActivityEnabled(int32_t enabled) override { activityEnabled.push_back(enabled); }
    int32_t GetActivityNameCount() const override { return activityNames; }
    void AddActiveActivity(int32_t id) override { activeIds.push_back(id); }
    // A second entry for the same id replaces the first, whereas activeIds keeps repeated ids in
    // the order of the calls.
    void SetActivityEntry(int32_t id, const ActivityEntry& entry) override { activityEntries[id] = entry; }
    void BeginWaitCursor() override
    {
        ++waitDepth;
        ++waitCursors;
    }
    void EndWaitCursor() override { --waitDepth; }
};

// --- key ----------------------------------------------------------------------------

inline void GenerateKey(uint8_t (&key)[kTransportKeyBytes])
{
    // If the platform's random source reports failure, the whole key is drawn again from
    // std::random_device, one byte per draw, so it is filled either way.
    if (!FillRandomBytes(key, sizeof(key))) {
        std::random_device device;
        for (auto& b : key)
            b = uint8_t(device());
    }
}

// A file that is removed with its owner.
class TempFile {
public:
    // The counter keeps names apart within one process, and the twelve random hex digits keep them
    // apart between test programs that run at the same time. Binary mode matters: the tests depend
    // on exact \r\n and \n line ends, which text mode would change on Windows.
    explicit TempFile(const std::string& contents, const char* suffix = ".txt")
    {
        static int counter = 0;
        uint8_t tag[6];
        GenerateTag(tag);
        std::string name;
        BytesToHex(tag, sizeof(tag), name);
        m_path = (std::filesystem::temp_directory_path() /
                  ("conntest_" + name + "_" + std::to_string(++counter) + suffix))
                     .string();
        std::FILE* file = std::fopen(m_path.c_str(), "wb");
        if (file) {
            std::fwrite(contents.data(), 1, contents.size(), file);
            std::fclose(file);
        }
    }
    ~TempFile() { std::remove(m_path.c_str()); }
    // A copy would share the path, and the first of the two to be destroyed would remove the file
    // under the other.
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    const char* Path() const { return m_path.c_str(); }

private:
    static void GenerateTag(uint8_t (&tag)[6])
    {
        if (!FillRandomBytes(tag, sizeof(tag))) {
            std::random_device device;
            for (auto& b : tag)
                b = uint8_t(device());
        }
    }
    std::string m_path;
};

// Two hex digits per key byte and a line end, the form in which SetUp passes the key to
// UseTransportKey.
inline std::string KeyFileText(const uint8_t (&key)[kTransportKeyBytes])
{
    std::string hex;
    BytesToHex(key, sizeof(key), hex);
    return hex + "\r\n";
}

// --- expected bytes -----------------------------------------------------------------

struct RecordBytes {
    // Starts from zeros, so a test names only the fields that differ from zero while the
    // comparison still covers every other byte.
    explicit RecordBytes(size_t size) : bytes(size, 0) {}
    // The caller keeps offset + 4 within the size given to the constructor. Returning the object
    // lets calls chain: RecordBytes(16).Int(0, 7).Int(4, 200) is 07 00 00 00 C8 00 00 00 followed
    // by eight zeros.
    RecordBytes& Int(size_t offset, int32_t value)
    {
        StoreLeInt32(bytes.data() + offset, value);
        return *this;
    }
    // Writes no terminator. The zero after the text comes from the initial fill, so the field must
    // be longer than the text if the record is to hold a terminated string.
    RecordBytes& Text(size_t offset, const std::string& text)
    {
        std::memcpy(bytes.data() + offset, text.data(), text.size());
        return *this;
    }
    // Fills offsets 0 to 15, so the record needs at least 16 bytes and a request's own fields
    // start at 16.
    RecordBytes& Header(int32_t user, int32_t room, int32_t table, int32_t chair)
    {
        return Int(0, user).Int(4, room).Int(8, table).Int(12, chair);
    }
    Bytes bytes;
};

// --- the log ----------------------------------------------------------------------

inline std::string ReadFile(const std::string& path)
{
    std::string contents;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return contents;
    char block[4096];
    size_t n;
    while ((n = std::fread(block, 1, sizeof(block), file)) > 0)
        contents.append(block, n);
    std::fclose(file);
    return contents;
}

// The log of this test program, from the day a run began to the day it ended.
class LogCapture {
public:
    // The path is taken now because it contains the date: after midnight LogPath names another
    // file, and the lines written before would be lost to Contents.
    LogCapture()
    {
        LogInit("ConnectionTestLog", 0);
        m_first = LogPath();
    }
    std::string Contents() const
    {
        const std::string last = LogPath();
        return ReadFile(m_first) + (last != m_first ? ReadFile(last) : std::string());
    }

private:
    // Must build the same name as the log itself uses, or Contents finds no file and returns
    // nothing. The name is appended directly, so the directory has to end with a separator.
    static std::string LogPath()
    {
        LocalDateTime now;
        std::string directory;
        if (!GetLocalDateTime(now) || !GetModuleDirectory(directory))
            return std::string();
        char date[32];
        std::snprintf(date, sizeof(date), "%04d%02d%02d", now.year, now.month, now.day);
        return directory + "ConnectionTestLog" + date + ".log";
    }
    std::string m_first;
};

// --- the fixture --------------------------------------------------------------------

// A test server with a generated key, and the client's connection to it.
class ConnectionFixture : public ::testing::Test {
protected:
    // The order matters: the key file must exist before UseTransportKey reads it, and the server
    // needs the same key from its start. A failed ASSERT here skips the test body, but TearDown
    // still runs.
    void SetUp() override
    {
        GenerateKey(m_key);
        m_keyFile = std::make_unique<TempFile>(KeyFileText(m_key), ".key");
        server = std::make_unique<testserver::CTestGameServer>(m_key);
        ASSERT_TRUE(server->Start());
        connection.SetApp(&host);
        connection.SetNotifyPoster(&notifications);
        connection.SetNotifyThread(77);
        ASSERT_TRUE(connection.UseTransportKey(m_keyFile->Path()));
    }

    // Failures are read after Stop, so those noted while the server was shutting down count too.
    // The wait cursor is checked after Close, when no request can still be under way.
    void TearDown() override
    {
        connection.Close();
        server->Stop();
        for (const std::string& failure : server->Failures())
            ADD_FAILURE() << "test server: " << failure;
        EXPECT_EQ(host.waitDepth, 0) << "every wait cursor ends";
    }

    // Connect can return before the server has counted its new client, so this waits until the
    // count has risen by one. Taking the count first makes a second connection in the same test
    // work as well.
    bool ConnectDirect()
    {
        int proxyFailed = 0;
        const int before = server->Clients();
        return connection.Connect("", "127.0.0.1", server->Port(), &proxyFailed) &&
               server->WaitForClients(before + 1, kWaitMs);
    }

    // The last request the server received; waits for the count-th.
    testserver::ServerRequest Received(size_t count)
    {
        // count starts at 1 and includes every request since the server started, so after one
        // earlier request the next is number 2. If the wait fails, the test goes on with a default
        // request and its comparisons fail instead of reading past the end.
        EXPECT_TRUE(server->WaitForRequests(count, kWaitMs));
        const auto requests = server->Requests();
        return requests.size() >= count ? requests[count - 1] : testserver::ServerRequest();
    }

    // Set the answer before sending the request it is meant for. A later call for the same code
    // replaces it.
    void Answer(int32_t code, ServerAnswer answer) { server->Answers().Set(code, std::move(answer)); }

    const char* KeyFile() const { return m_keyFile->Path(); }

    // host and notifications are declared before connection, which is given pointers to both, so
    // they are destroyed after it.
    FakeHost host;
    testpeers::CNotifyQueue notifications;
    CGameConnection connection{nullptr, 0, 0, 0};
    std::unique_ptr<testserver::CTestGameServer> server;

private:
    uint8_t m_key[kTransportKeyBytes] = {};
    // Held for the whole test, so that the pointer from KeyFile stays valid and a test can load
    // the same key again.
    std::unique_ptr<TempFile> m_keyFile;
};

}  // namespace conntest
