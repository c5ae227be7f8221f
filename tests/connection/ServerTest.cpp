// The test server itself: it fails loudly on what a client must never send,
// serves several clients at once, and reads its answers from the command line's
// form.

#include "tests/connection/ConnectionTestSupport.h"

#include "tests/peers/PeerSockets.h"
#include "transport/ByteBuffer.h"
#include "transport/Frames.h"
#include "transport/Message.h"

namespace conntest {
namespace {

using testserver::CTestGameServer;
using testserver::ParseAnswerSpec;

// Checks the test server with hand-made clients, because the real connection would not send such
// broken input. RawClient opens a socket and RequestFrames builds the bytes with the transport's
// own functions, so a test can damage exactly one thing. The server reports a violation through
// the handler, which counts it under lock and wakes WaitForFailure; that then looks for the
// expected words in the server's list. Other tests run three real connections side by side, start
// a server on a given port and read answers in their text form.
class ServerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        GenerateKey(key);
        server = std::make_unique<CTestGameServer>(key);
        // The handler is in place before Start, so no failure can slip past the count.
        server->SetFailureHandler([this](const std::string&) {
            std::lock_guard<std::mutex> guard(lock);
            ++failures;
            changed.notify_all();
        });
        ASSERT_TRUE(server->Start());
    }

    bool WaitForFailure(const std::string& part)
    {
        std::unique_lock<std::mutex> guard(lock);
        // The predicate also covers a failure that was counted before the wait began, so no
        // wake-up is lost.
        if (!changed.wait_for(guard, std::chrono::milliseconds(kWaitMs), [this] { return failures > 0; }))
            return false;
        for (const std::string& failure : server->Failures())
            if (failure.find(part) != std::string::npos)
                return true;
        // A wrong failure is printed with its texts, while a time-out just returns false.
        ADD_FAILURE() << "failures: " << ::testing::PrintToString(server->Failures());
        return false;
    }

    // A raw client that has said its hello.
    SocketHandle RawClient(bool hello = true)
    {
        const SocketHandle socket = testpeers::ConnectTo(0x0100007F, server->Port());
        if (socket != kInvalidSocket && hello) {
            uint8_t bytes[kHelloSize];
            WriteHello(bytes);
            testpeers::SendAllBytes(socket, bytes, sizeof(bytes));
        }
        return socket;
    }

    // The frames of one request as a client writes them.
    Bytes RequestFrames(int32_t code, const Bytes& data, bool wait = true)
    {
        StageSettings stages;
        // The frames use the server's own key, so the server can decrypt them and gets as far as
        // checking the record itself.
        stages.key = key;
        stages.keyBits = kTransportKeyBits;
        stages.cipherFlags = kStageAes;
        MessageRecord record;
        record.code = code;
        record.dataLength = int32_t(data.size());
        // The record only points at the caller's bytes, and an empty request is a null pointer
        // with length 0.
        record.data = data.empty() ? nullptr : const_cast<uint8_t*>(data.data());
        CByteBuffer staged, pieces;
        Bytes out;
        EXPECT_TRUE(BuildStagedBody(record, stages, staged));
        EXPECT_GT(SplitBodyIntoPieces(staged, pieces, kPieceSize), 0);
        MessageFrameOptions options;
        options.sequence = 1;
        options.needReply = wait;
        // The serials start at 0 on every call, which suits tests that send one request per new
        // client.
        std::atomic<int32_t> serials{0};
        // The writer hands over one frame at a time; here they are joined in memory instead of
        // going to a socket.
        WriteMessageFrames(pieces, options, serials, [&](const CByteBuffer& frame) {
            out.insert(out.end(), frame.GetAt(0), frame.GetAt(0) + frame.GetSize());
            return true;
        });
        return out;
    }

    uint8_t key[kTransportKeyBytes] = {};
    std::unique_ptr<CTestGameServer> server;
    std::mutex lock;
    std::condition_variable changed;
    int failures = 0;
};

TEST_F(ServerTest, FrameWithBadCrcFails)
{
    const SocketHandle client = RawClient();
    ASSERT_NE(client, kInvalidSocket);
    Bytes frames = RequestFrames(kRequestCheckVersion, {});
    ASSERT_GT(frames.size(), kFramePieceOffset);
    // XOR with a non-zero value is sure to change the byte. The frame's header stays intact, so
    // only the checksum can give the damage away.
    frames[kFramePieceOffset] ^= 0x5A;
    testpeers::SendAllBytes(client, frames);
    EXPECT_TRUE(WaitForFailure("malformed frame"));
    EXPECT_TRUE(server->Requests().empty());
    SocketClose(client);
}

TEST_F(ServerTest, SomethingElseThanTheHelloFails)
{
    const SocketHandle client = RawClient(false);
    ASSERT_NE(client, kInvalidSocket);
    const std::string get = "GET / HTTP/1.1\r\nHost: a\r\n\r\n";
    testpeers::SendAllBytes(client, get);
    EXPECT_TRUE(WaitForFailure("not the hello"));
    EXPECT_EQ(server->Clients(), 0);
    SocketClose(client);
}

TEST_F(ServerTest, WellFormedFramesOfAWrongRecordFail)
{
    struct Case {
        const char* what;
        int32_t code;
        Bytes data;
        bool wait;
        const char* failure;
    };
    // Each case breaks one rule and keeps the rest valid: 200 bytes is neither of the enter
    // record's lengths, 108 and 244, while the case sent without waiting has the right 108.
    const Case cases[] = {
        {"a keep-alive of 12 bytes", kRequestKeepAlive, Bytes(12), false, "12 bytes, expected 16"},
        {"a keep-alive that waits", kRequestKeepAlive, Bytes(16), true, "waits for a reply it never gets"},
        {"an enter request of 200 bytes", kRequestEnterGame, Bytes(200), true, "200 bytes"},
        {"an enter request sent without waiting", kRequestEnterGame, Bytes(108), false, "sent without waiting"},
        {"a chat text without its zero", kRequestChat, Bytes(128, 'a'), false, "without its zero"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        {
            std::lock_guard<std::mutex> guard(lock);
            // Without the reset, the wait would end at once on the failure of the case before. The
            // server's list is not cleared here, so each case looks for different words.
            failures = 0;
        }
        const SocketHandle client = RawClient();
        ASSERT_NE(client, kInvalidSocket);
        testpeers::SendAllBytes(client, RequestFrames(c.code, c.data, c.wait));
        EXPECT_TRUE(WaitForFailure(c.failure));
        SocketClose(client);
    }
}

TEST_F(ServerTest, ServesSeveralClientsEachTheirOwnReplies)
{
    uint8_t fileKey[kTransportKeyBytes];
    std::memcpy(fileKey, key, sizeof(key));
    TempFile keyFile(KeyFileText(fileKey), ".key");
    FakeHost hosts[3];
    // Declared after the hosts and so destroyed before them, as each connection keeps a pointer to
    // its host.
    std::unique_ptr<CGameConnection> connections[3];
    for (int i = 0; i < 3; ++i) {
        hosts[i].userId = 100 + i;
        connections[i] = std::make_unique<CGameConnection>(nullptr, 0, 0, 0);
        connections[i]->SetApp(&hosts[i]);
        ASSERT_TRUE(connections[i]->UseTransportKey(keyFile.Path()));
        int proxyFailed = 0;
        ASSERT_TRUE(connections[i]->Connect("", "127.0.0.1", server->Port(), &proxyFailed));
    }
    ASSERT_TRUE(server->WaitForClients(3, kWaitMs));
    server->Answers().Set(kRequestIsGameRunning, ServerAnswer::Reply(kReplyGameRunning, Int32Data({9})));
    // Called in reverse, so that the order of requests differs from the order of connecting. Each
    // call waits for its reply before the next one starts, which makes the order certain.
    for (int i = 2; i >= 0; --i)
        EXPECT_TRUE(connections[i]->IsGameRunning());
    const auto requests = server->Requests();
    ASSERT_EQ(requests.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        // The first request comes from the third client with user 102, the last from client 1 with
        // user 100. The user id is the record's first number.
        EXPECT_EQ(requests[size_t(i)].client, 3 - i);
        EXPECT_EQ(LoadLeInt32(requests[size_t(i)].data.data()), 102 - i);
        EXPECT_EQ(hosts[i].roomOptions, std::vector<int32_t>{9});
    }
    for (auto& connection : connections)
        connection->Close();
    EXPECT_TRUE(server->Failures().empty());
}

TEST(ServerPort, ListensOnTheGivenPort)
{
    // A port that was free a moment ago.
    std::uint16_t port = 0;
    const SocketHandle probe = SocketListenLoopback(&port);
    ASSERT_NE(probe, kInvalidSocket);
    // The probe is closed first, or the server could not take over its port.
    SocketClose(probe);
    uint8_t key[kTransportKeyBytes];
    GenerateKey(key);
    CTestGameServer server(key);
    ASSERT_TRUE(server.Start(port));
    EXPECT_EQ(server.Port(), port);
    CTestGameServer second(key);
    EXPECT_FALSE(second.Start(port)) << "a port in use is refused";
}

TEST(ServerAnswers, CommandLineForms)
{
    int32_t code = 0;
    testserver::ServerAnswer answer;
    // The form is the request code, an equals sign, the reply code and then optional numbers,
    // which become 4-byte values in the data.
    ASSERT_TRUE(ParseAnswerSpec("201130=210030,5,-6", code, answer));
    EXPECT_EQ(code, 201130);
    EXPECT_FALSE(answer.silent);
    EXPECT_EQ(answer.code, 210030);
    EXPECT_EQ(answer.data, Int32Data({5, -6}));
    ASSERT_TRUE(ParseAnswerSpec("201125=text:稍等", code, answer));
    EXPECT_EQ(answer.code, kReplyServerText);
    // The text is sent in the double-byte encoding, two bytes for each of these characters, with a
    // closing zero.
    EXPECT_EQ(answer.data, (Bytes{0xC9, 0xD4, 0xB5, 0xC8, 0}));
    ASSERT_TRUE(ParseAnswerSpec("200110=silent", code, answer));
    EXPECT_TRUE(answer.silent);
    // These fail, in order, for being empty, having no equals sign, no request code, no reply
    // code, a trailing comma, a request code that is no number, a reply code beyond int32, and a
    // word that only begins like "silent".
    for (const char* bad : {"", "201130", "=10", "201130=", "201130=10,", "x=10", "201130=99999999999", "1=silent2"})
        EXPECT_FALSE(ParseAnswerSpec(bad, code, answer)) << bad;

    testserver::ServerAnswers answers;
    EXPECT_EQ(answers.For(kRequestCheckVersion).data, Int32Data({12, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(answers.For(kRequestActiveConfig).data.size(), sizeof(ActivityListRecord));
    // A request without an answer of its own is simply accepted.
    EXPECT_EQ(answers.For(201120).code, kReplyAccepted);
    ASSERT_TRUE(testserver::ParseVersionSpec("13.2", answers));
    EXPECT_EQ(answers.For(kRequestCheckVersion).data, Int32Data({13, 2, 0, 0, 0, 0, 0}));
    ASSERT_TRUE(testserver::ParseVersionSpec("none", answers));
    EXPECT_TRUE(answers.For(kRequestCheckVersion).data.empty());
    // A version needs both parts; the major number alone is refused.
    EXPECT_FALSE(testserver::ParseVersionSpec("13", answers));
    answers.Set(kRequestCheckVersion, ServerAnswer::Silent());
    EXPECT_TRUE(answers.For(kRequestCheckVersion).silent);
    // Reset brings back a built-in answer, so the silent one no longer applies.
    answers.Reset(kRequestCheckVersion);
    EXPECT_FALSE(answers.For(kRequestCheckVersion).silent);
}

}  // namespace
}  // namespace conntest
