/*
 * Runs the client connection against a protocol peer on the loopback address: connect with a hello
 * or a greeting, requests and replies, notifications, reconnect and close. The fixture starts the
 * peer and hands the socket a queue, so a test sees both ends: what the peer received and what the
 * connection's worker posted. A failed connect has to leave no socket handle behind. The plain
 * tests at the end check address resolution, tokens, peer keys and connect time without a peer.
 */
#include <gtest/gtest.h>

#include <thread>

#include "SocketTestSupport.h"

using namespace sockettest;
using testpeers::CNotifyQueue;
using testpeers::CProtocolPeer;
using testpeers::PostedNotify;

namespace {

class SocketConnect : public PeerAndSocket<> {
protected:
    void SetUp() override
    {
        // A failed assertion here keeps the test body from running, so no test connects to a peer
        // that did not start.
        ASSERT_TRUE(peer.Start());
        socket.SetNotifyPoster(&queue);
    }
};

}  // namespace

TEST_F(SocketConnect, HelloRequestsNotificationsAndClose)
{
    ASSERT_TRUE(ConnectDirect(socket, peer.Port(), 4321));
    EXPECT_TRUE(socket.lookups.empty());  // a dotted address needs no lookup
    ASSERT_TRUE(peer.WaitForClient(kWaitMs));
    EXPECT_TRUE(peer.HelloOk());
    EXPECT_TRUE(socket.IsConnected());
    EXPECT_NE(socket.GetToken(), 0);

    // A small request and one that takes three pieces each way.
    for (const Bytes& data : {Text("play"), Pattern(9000)}) {
        const RequestResult r = Request(socket, 221080, data);
        EXPECT_TRUE(r.ok);
        EXPECT_EQ(r.timedOut, 0);
        EXPECT_EQ(r.code, 10);
        // The peer sends the request's data back, so equal bytes show that the pieces were split
        // and joined correctly both ways.
        EXPECT_EQ(r.data, data);
    }
    ASSERT_TRUE(peer.WaitForRequests(2, kWaitMs));
    const auto requests = peer.Requests();
    EXPECT_EQ(requests[0].code, 221080);
    EXPECT_EQ(requests[0].sequence, 1);
    EXPECT_EQ(requests[1].sequence, 2);
    EXPECT_TRUE(requests[1].needReply);

    // Without need reply it returns at once; the server still gets it.
    const RequestResult quiet = Request(socket, 201020, Text("alive"), false);
    EXPECT_TRUE(quiet.ok);
    EXPECT_EQ(quiet.code, 0);
    EXPECT_TRUE(quiet.data.empty());
    // The quiet request did not wait for the server, so its arrival has to be awaited before index
    // 2 is read.
    ASSERT_TRUE(peer.WaitForRequests(3, kWaitMs));
    EXPECT_FALSE(peer.Requests()[2].needReply);

    peer.Notify(300, Text("first"));
    peer.Notify(301, Pattern(12000));
    PostedNotify a, b;
    ASSERT_TRUE(queue.WaitNext(a, kWaitMs));
    ASSERT_TRUE(queue.WaitNext(b, kWaitMs));
    EXPECT_FALSE(a.toWindow);
    EXPECT_EQ(a.thread, 4321u);
    EXPECT_EQ(a.record->code, 300);
    EXPECT_EQ(DataOf(*a.record), Text("first"));
    EXPECT_EQ(b.record->code, 301);
    EXPECT_EQ(DataOf(*b.record), Pattern(12000));
    EXPECT_EQ(a.context->token, socket.GetToken());
    EXPECT_EQ(a.context->socket, int32_t(socket.GetSocket()));
    EXPECT_GT(a.context->sequence, 0);
    // Posted by the connection's worker, not by the thread that connected.
    EXPECT_NE(a.poster, std::this_thread::get_id());
    EXPECT_EQ(a.poster, b.poster);

    socket.Close();
    EXPECT_EQ(socket.GetSocket(), kInvalidSocket);
    EXPECT_EQ(socket.GetToken(), 0);
    EXPECT_FALSE(socket.IsConnected());
    EXPECT_TRUE(peer.WaitForClientGone(kWaitMs));
    EXPECT_FALSE(Request(socket, 221080, Text("late")).ok);
    EXPECT_EQ(queue.Size(), 0u);  // closing ourselves is not a notification
}

TEST_F(SocketConnect, ReconnectInPlaceTakesANewToken)
{
    ASSERT_TRUE(ConnectDirect(socket, peer.Port()));
    const int32_t first = socket.GetToken();
    ASSERT_TRUE(Request(socket, 1, Text("a")).ok);
    // A second connect on a live connection ends the first one.
    ASSERT_TRUE(ConnectDirect(socket, peer.Port()));
    EXPECT_NE(socket.GetToken(), first);
    EXPECT_NE(socket.GetToken(), 0);
    const RequestResult r = Request(socket, 2, Text("b"));
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.data, Text("b"));
    // The peer counts both connections, and its request list runs on across them: index 0 is "a"
    // from the first, index 1 is "b" from the second.
    EXPECT_EQ(peer.Clients(), 2);
    // Sequences start again at 1 on the new connection.
    ASSERT_TRUE(peer.WaitForRequests(2, kWaitMs));
    EXPECT_EQ(peer.Requests()[1].sequence, 1);
}

TEST_F(SocketConnect, UnresolvableHostFailsBeforeAnyByteIsSent)
{
    const Bytes hello = HelloBytes();
    EXPECT_FALSE(socket.CreateAndConnect("game.invalid", peer.Port(), 10, 0, 1, 0, hello.data(), int(hello.size()),
                                         10000));
    EXPECT_EQ(socket.lookups, std::vector<std::string>{"game.invalid"});
    EXPECT_EQ(socket.GetSocket(), kInvalidSocket);
    EXPECT_EQ(socket.GetToken(), 0);
    // The lookup fails before a connect is tried, so the peer sees no client at all.
    EXPECT_EQ(peer.Clients(), 0);
    EXPECT_EQ(peer.BytesReceived(), 0u);
    EXPECT_FALSE(Request(socket, 1, Text("x")).ok);
}

TEST_F(SocketConnect, HostNameIsLookedUp)
{
    socket.names["game.test"] = "127.0.0.1";
    const Bytes hello = HelloBytes();
    ASSERT_TRUE(socket.CreateAndConnect("game.test", peer.Port(), 10, 0, 1, 0, hello.data(), int(hello.size()), 10000));
    EXPECT_EQ(socket.lookups, std::vector<std::string>{"game.test"});
    EXPECT_TRUE(Request(socket, 1, Text("x")).ok);
}

TEST_F(SocketConnect, RefusedConnectFails)
{
    std::uint16_t port = 0;
    // The port is bound but does not listen, so a connect is refused; holding it until the end
    // keeps another program from taking it.
    const SocketHandle closedPort = SocketBindLoopback(&port);
    ASSERT_NE(closedPort, kInvalidSocket);
    EXPECT_FALSE(ConnectDirect(socket, port));
    EXPECT_EQ(socket.GetSocket(), kInvalidSocket);
    SocketClose(closedPort);
}

TEST_F(SocketConnect, GreetingInsteadOfHello)
{
    // The server speaks first; those bytes only open the connection.
    peer.SetExpectHello(false);
    peer.SetGreeting(Text("welcome"));
    // The sixth argument is 1 here and 0 where a hello is sent: the connect then waits for the
    // server's first bytes, up to the limit in the last argument.
    ASSERT_TRUE(socket.CreateAndConnect("127.0.0.1", peer.Port(), 10, 0, 1, 1, nullptr, 0, kWaitMs));
    const RequestResult r = Request(socket, 5, Text("after greeting"));
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.data, Text("after greeting"));
    EXPECT_EQ(queue.Size(), 0u);  // the greeting is not a notification
}

TEST_F(SocketConnect, MissingGreetingFailsAndCloses)
{
    peer.SetExpectHello(false);
    // No greeting is set, so the connect has to give up after 100 ms and close the socket it had
    // opened, which the peer then sees.
    EXPECT_FALSE(socket.CreateAndConnect("127.0.0.1", peer.Port(), 10, 0, 1, 1, nullptr, 0, 100));
    EXPECT_EQ(socket.GetSocket(), kInvalidSocket);
    EXPECT_TRUE(peer.WaitForClientGone(kWaitMs));
}

TEST_F(SocketConnect, RequestsWithoutAConnectionFailAtOnce)
{
    const RequestResult r = Request(socket, 1, Text("x"));
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.timedOut, 0);
    socket.Close();  // closing what was never open is harmless
    socket.Close();
}

TEST(ResolveAddress, Hosts)
{
    std::vector<std::string> asked;
    const HostLookup lookup = [&](const char* name, std::uint32_t* ipv4) {
        asked.push_back(name);
        // The address is written only for the known name, because && stops at the first false
        // part.
        return std::string(name) == "known.test" && SocketParseIPv4("10.1.2.3", ipv4);
    };
    std::uint32_t ten;
    ASSERT_TRUE(SocketParseIPv4("10.1.2.3", &ten));
    std::uint32_t loopback;
    ASSERT_TRUE(SocketParseIPv4("127.0.0.1", &loopback));
    const struct {
        std::string host;
        int port;
        bool ok;
        std::uint32_t ipv4;
        bool looksUp;
    } cases[] = {
        {"", 80, true, 0, false},
        {"127.0.0.1", 7000, true, loopback, false},
        {"known.test", 65535, true, ten, true},
        {"unknown.test", 1, false, 0, true},
        {std::string(127, 'a'), 1, false, 0, true},
        {std::string(128, 'a'), 1, false, 0, false},  // refused, never cut to 127
        {"127.0.0.1", -1, false, 0, false},
        {"127.0.0.1", 65536, false, 0, false},
    };
    for (const auto& c : cases) {
        asked.clear();
        SocketAddress4 address;
        // Cleared so that the error checked after a failure comes from this call and not from the
        // row before.
        SocketSetLastError(0);
        EXPECT_EQ(ResolveAddress(c.host.c_str(), c.port, address, lookup), c.ok) << c.host;
        EXPECT_EQ(!asked.empty(), c.looksUp) << c.host;
        if (c.ok) {
            EXPECT_EQ(address.ipv4, c.ipv4) << c.host;
            EXPECT_EQ(address.port, c.port) << c.host;
        } else {
            EXPECT_EQ(SocketLastError(), SocketErrorInvalidArgument()) << c.host;
        }
    }
    SocketAddress4 any;
    EXPECT_TRUE(ResolveAddress(nullptr, 0, any));
    EXPECT_EQ(any.ipv4, 0u);
}

TEST(ConnectionToken, CountsUpAndIsNeverZero)
{
    const int32_t a = NextConnectionToken();
    const int32_t b = NextConnectionToken();
    EXPECT_NE(a, 0);
    EXPECT_EQ(b, a + 1);
}

TEST(PeerKey, HostAndPort)
{
    EXPECT_EQ(MakePeerKey("game.test", 7000), "game.test:7000");
    EXPECT_EQ(MakePeerKey(nullptr, 0), ":0");
}

TEST(ConnectTime, NoSocketIsNotConnected)
{
    EXPECT_EQ(GetConnectTime(kInvalidSocket), -1);
    // This handle is valid but was never connected, so the check has to look at the socket's state
    // and not just at the handle.
    const SocketHandle s = SocketCreateTcp();
    ASSERT_NE(s, kInvalidSocket);
    EXPECT_FALSE(IsSocketConnected(s));
    SocketClose(s);
}
