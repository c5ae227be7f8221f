/*
 * Drives the client's proxy handshake for SOCKS4, SOCKS4a, SOCKS5 and HTTP against a test proxy
 * that stands before the protocol peer. One socket object makes the handshake with the proxy; when
 * that succeeds, the game connection takes over its handle and talks to the peer through the
 * relay. The first table lists routes that work, the second the ways a handshake fails, with the
 * error code for each. The last two tests cover a proxy that cannot be reached and a target that
 * is refused before connecting.
 */
#include <gtest/gtest.h>

#include "SocketTestSupport.h"
#include "tests/peers/TestProxy.h"

using namespace sockettest;
using testpeers::CNotifyQueue;
using testpeers::CProtocolPeer;
using testpeers::CTestProxy;
using testpeers::PostedNotify;
using testpeers::ProxyBehaviour;
using testpeers::ProxyOptions;

namespace {

// User "player01" with the password given; "game.test" is known to the proxy only.
ProxyOptions ProxyFor(int type, ProxyBehaviour behaviour, bool requireCredentials, const char* password)
{
    ProxyOptions options;
    options.type = type;
    options.behaviour = behaviour;
    options.requireCredentials = requireCredentials;
    options.user = "player01";
    options.password = password;
    // This is the proxy's own name table: a route to "game.test" works only if the name is passed
    // on to the proxy unresolved.
    options.names["game.test"] = "127.0.0.1";
    return options;
}

// A working route: which proxy type, what target the client asks for, and whether the proxy should
// receive it as a name. byName is an expected result, not a setting.
struct Route {
    const char* name;
    int type;
    const char* target;  // "game.test" is known only to the proxy
    bool credentials;    // the proxy wants user and password
    bool byName;
};

class SocketThroughProxy : public ::testing::TestWithParam<Route> {};

}  // namespace

TEST_P(SocketThroughProxy, HelloRequestNotificationAndClose)
{
    const Route route = GetParam();
    const Bytes key = GenerateKey();
    CProtocolPeer peer(PeerStages(key));
    ASSERT_TRUE(peer.Start());
    CTestProxy proxy(ProxyFor(route.type, ProxyBehaviour::Relay, route.credentials, "pw-in-test"));
    ASSERT_TRUE(proxy.Start());

    OfflineProxySocket handshake;
    ASSERT_TRUE(handshake.BlockingConnect(route.target, peer.Port(), route.type, "127.0.0.1", proxy.Port(),
                                          route.credentials ? "player01" : nullptr,
                                          route.credentials ? "pw-in-test" : nullptr))
        << handshake.GetLastError();
    CNotifyQueue queue;
    TestSocket socket(key);
    socket.SetNotifyPoster(&queue);
    ASSERT_TRUE(AttachAfterProxy(socket, handshake, 55));
    EXPECT_EQ(handshake.GetSocket(), kInvalidSocket);  // the connection owns the handle now

    ASSERT_TRUE(peer.WaitForClient(kWaitMs));
    EXPECT_TRUE(peer.HelloOk());
    const auto seen = proxy.LastRequest();
    EXPECT_EQ(seen.host, route.target);
    EXPECT_EQ(seen.port, peer.Port());
    EXPECT_EQ(seen.byName, route.byName);
    if (route.credentials) {
        EXPECT_TRUE(seen.credentialsOffered);
        // User and password are compared only for SOCKS5; for HTTP the test checks just that
        // credentials were offered.
        if (route.type == kProxySocks5) {
            EXPECT_EQ(seen.user, "player01");
            EXPECT_EQ(seen.password, "pw-in-test");
        }
    }

    const RequestResult r = Request(socket, 201001, Pattern(6000));
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.code, 10);
    EXPECT_EQ(r.data, Pattern(6000));

    peer.Notify(900, Text("through"));
    PostedNotify n;
    ASSERT_TRUE(queue.WaitNext(n, kWaitMs));
    EXPECT_EQ(n.record->code, 900);
    EXPECT_EQ(n.thread, 55u);

    // The server's end closing travels back through the relay.
    peer.CloseClient();
    ASSERT_TRUE(queue.WaitNext(n, kWaitMs));
    EXPECT_EQ(n.record->code, kNotifyClosed);
    socket.Close();
    EXPECT_EQ(proxy.Relays(), 1);
}

// The lambda names each test after its row; Google Test wants such names unique and without spaces
// or punctuation. SOCKS4 carries only an IPv4 address, hence a dotted target there, while SOCKS4a
// can carry a name.
INSTANTIATE_TEST_SUITE_P(EachKind, SocketThroughProxy,
                         ::testing::Values(Route{"Socks4", kProxySocks4, "127.0.0.1", false, false},
                                           Route{"Socks4a", kProxySocks4a, "game.test", false, true},
                                           Route{"Socks5", kProxySocks5, "127.0.0.1", false, false},
                                           Route{"Socks5NameAndCredentials", kProxySocks5, "game.test", true, true},
                                           Route{"Http", kProxyHttp, "127.0.0.1", false, false},
                                           Route{"HttpNameAndCredentials", kProxyHttp, "game.test", true, true}),
                         [](const ::testing::TestParamInfo<Route>& info) { return std::string(info.param.name); });

namespace {

// A handshake that has to fail: how the proxy behaves, what the client offers, and the code
// expected from GetLastError. reachesProxy is false where the client gives up before it connects
// to the proxy.
struct Refusal {
    const char* name;
    int type;
    ProxyBehaviour behaviour;
    bool requireCredentials;
    const char* user;      // what the client offers
    const char* password;
    const char* target;
    int error;
    bool reachesProxy;
};

class ProxyRefusal : public ::testing::TestWithParam<Refusal> {};

}  // namespace

TEST_P(ProxyRefusal, MapsToItsCode)
{
    const Refusal c = GetParam();
    const Bytes key = GenerateKey();
    CProtocolPeer peer(PeerStages(key));
    ASSERT_TRUE(peer.Start());
    // The proxy expects the password "right", so a row with "wrong" is refused by the credentials
    // check and not by the behaviour set.
    CTestProxy proxy(ProxyFor(c.type, c.behaviour, c.requireCredentials, "right"));
    ASSERT_TRUE(proxy.Start());

    OfflineProxySocket handshake;
    // A short limit in place of the 10 s: the proxy that never answers only needs
    // to be outwaited.
    const int limit = c.behaviour == ProxyBehaviour::NeverAnswer ? 300 : kProxyTimeoutMs;
    EXPECT_FALSE(handshake.BlockingConnect(c.target, peer.Port(), c.type, "127.0.0.1", proxy.Port(), c.user,
                                           c.password, limit));
    EXPECT_EQ(handshake.GetLastError(), c.error);
    EXPECT_EQ(handshake.GetSocket(), kInvalidSocket);
    if (c.reachesProxy) {
        // The proxy counts on its own side, possibly after the client has returned, so the count
        // is awaited.
        EXPECT_TRUE(proxy.WaitForHandshakes(1, kWaitMs));
    } else {
        EXPECT_EQ(proxy.Clients(), 0);
    }
    // Nothing may get past a failed handshake: no relay is opened and the peer sees no client.
    EXPECT_EQ(proxy.Relays(), 0);
    EXPECT_EQ(peer.Clients(), 0);
}

// Two rows with "game.test" show the difference between the types. Socks4CannotPassNames has a
// willing proxy, yet the client cannot turn the name into an address, so it fails with
// kProxyNameUnresolvable and the proxy sees no client. Socks4aRejected passes the name on, reaches
// the proxy and gets its refusal as kProxyProtocolError.
INSTANTIATE_TEST_SUITE_P(
    EachWay, ProxyRefusal,
    ::testing::Values(
        Refusal{"Socks4Rejected", kProxySocks4, ProxyBehaviour::Refuse, false, nullptr, nullptr, "127.0.0.1",
                kProxyProtocolError, true},
        Refusal{"Socks4CannotPassNames", kProxySocks4, ProxyBehaviour::Relay, false, nullptr, nullptr, "game.test",
                kProxyNameUnresolvable, false},
        Refusal{"Socks4aRejected", kProxySocks4a, ProxyBehaviour::Refuse, false, nullptr, nullptr, "game.test",
                kProxyProtocolError, true},
        Refusal{"Socks5WrongVersion", kProxySocks5, ProxyBehaviour::WrongVersion, false, nullptr, nullptr,
                "127.0.0.1", kProxySocks5BadVersion, true},
        Refusal{"Socks5NoMethod", kProxySocks5, ProxyBehaviour::NoAcceptableMethod, false, "player01", "right",
                "127.0.0.1", kProxySocks5NoMethod, true},
        Refusal{"Socks5WrongPassword", kProxySocks5, ProxyBehaviour::Relay, true, "player01", "wrong", "127.0.0.1",
                kProxySocks5AuthRefused, true},
        Refusal{"Socks5WantsCredentialsNoneSet", kProxySocks5, ProxyBehaviour::DemandCredentials, false, nullptr,
                nullptr, "127.0.0.1", kProxySocks5AuthNeeded, true},
        Refusal{"Socks5ConnectRefused", kProxySocks5, ProxyBehaviour::Refuse, false, nullptr, nullptr, "game.test",
                kProxyProtocolError, true},
        Refusal{"HttpForbidden", kProxyHttp, ProxyBehaviour::Refuse, false, nullptr, nullptr, "127.0.0.1",
                kProxyProtocolError, true},
        Refusal{"HttpWrongCredentials", kProxyHttp, ProxyBehaviour::Relay, true, "player01", "wrong", "game.test",
                kProxyProtocolError, true},
        Refusal{"Socks4NeverAnswers", kProxySocks4, ProxyBehaviour::NeverAnswer, false, nullptr, nullptr,
                "127.0.0.1", kProxyTimedOut, true},
        Refusal{"Socks5NeverAnswers", kProxySocks5, ProxyBehaviour::NeverAnswer, false, nullptr, nullptr,
                "127.0.0.1", kProxyTimedOut, true},
        Refusal{"HttpNeverAnswers", kProxyHttp, ProxyBehaviour::NeverAnswer, false, nullptr, nullptr, "127.0.0.1",
                kProxyTimedOut, true}),
    [](const ::testing::TestParamInfo<Refusal>& info) { return std::string(info.param.name); });

TEST(ProxyRefusalUnreachable, AProxyThatCannotBeReached)
{
    std::uint16_t port = 0;
    // A bound port that does not listen refuses the connect, and holding it keeps another program
    // from listening there meanwhile.
    const SocketHandle closed = SocketBindLoopback(&port);
    ASSERT_NE(closed, kInvalidSocket);
    OfflineProxySocket handshake;
    EXPECT_FALSE(handshake.BlockingConnect("127.0.0.1", 7000, kProxySocks5, "127.0.0.1", port, nullptr, nullptr));
    EXPECT_EQ(handshake.GetLastError(), kProxyUnreachable);
    SocketClose(closed);
}

TEST(ProxyTarget, ATargetThatCouldChangeTheRequestIsRefused)
{
    ProxyOptions options;
    options.type = kProxyHttp;
    CTestProxy proxy(options);
    ASSERT_TRUE(proxy.Start());
    OfflineProxySocket handshake;
    // The CR LF in the host would end the request line and start a header of the caller's making,
    // so the target is refused before any connection: the proxy counts no client.
    EXPECT_FALSE(handshake.BlockingConnect("game.test\r\nX-Injected: 1", 7000, kProxyHttp, "127.0.0.1", proxy.Port(),
                                           nullptr, nullptr));
    EXPECT_EQ(handshake.GetLastError(), kProxyBadTarget);
    EXPECT_EQ(proxy.Clients(), 0);
}
