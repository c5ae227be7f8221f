/*
 * Runs the blocking proxy client against a scripted proxy on loopback and checks the exact bytes
 * sent, the error reported and the state of the socket. Each script lists what the client must
 * send and what the proxy answers; a wrong byte surfaces in proxy.Finish(). Successful cases end
 * in ExpectStreamHandedOver, which takes the socket over and uses it as the game would. Failing
 * cases expect an error code and no socket left behind. Name lookups are replaced, so the tests
 * need no outside network.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FakeProxy.h"
#include "transport/BlockingProxySocket.h"

namespace {

// Keeps the tests off the network: names resolve only from this list.
class TestProxySocket : public CBlockingProxySocket {
public:
    // Names are noted in the order of the calls, so a test can check which were looked up, in what
    // order, or that none was.
    std::vector<std::string> lookups;
    int errorsSeen = 0;

protected:
    // Two names resolve to loopback, and the rest fail like unknown hosts. Whether the target
    // resolves decides what a SOCKS4a request carries.
    bool LookupHost(const char* name, std::uint32_t* ipv4) override
    {
        lookups.push_back(name);
        if (std::string(name) == "proxy.test" || std::string(name) == "known.test")
            return SocketParseIPv4("127.0.0.1", ipv4);
        return false;
    }
    void OnProxyError(int) override { ++errorsSeen; }
};

// High byte first, as SOCKS wants it: 7000 is 0x1B58 and becomes the bytes 0x1B, 0x58.
std::string Port(std::uint16_t port) { return Bin({port >> 8, port & 0xFF}); }

const std::string kGame = "GAME";    // the target's first bytes, right behind the proxy's answer
const std::string kHello = "hello";  // the client's first bytes after the handshake

// After a handshake: the game's bytes are the next on the socket, and the client's
// next bytes reach the target untouched.
void ExpectStreamHandedOver(TestProxySocket& s, FakeProxy& proxy)
{
    ASSERT_TRUE(s.IsHandshakeComplete());
    EXPECT_EQ(s.GetLastError(), kProxyOk);
    EXPECT_EQ(s.GetState(), 0);
    EXPECT_EQ(s.GetStep(), 0);
    // From here on the test owns the handle: the client no longer knows it, so the Close below
    // cannot reach it and the test has to close it itself.
    SocketHandle socket = s.Detach();
    ASSERT_NE(socket, kInvalidSocket);
    EXPECT_EQ(s.GetSocket(), kInvalidSocket);
    s.Close();  // the detached handle stays open
    // These bytes were sent together with the proxy's last answer. A client that read past the end
    // of that answer would have swallowed some of them.
    EXPECT_EQ(RecvExactly(socket, kGame.size()), kGame);
    EXPECT_TRUE(SendAll(socket, kHello));
    // The script's last step waits for the client's bytes, so Finish may be called only after they
    // are sent.
    EXPECT_EQ(proxy.Finish(), "");
    SocketClose(socket);
}

TEST(ProxyHandshake, Socks4WithDottedTarget)
{
    // The request is version 4, command 1 (connect), the port, the address and a user id ended by
    // zero. The id is empty here although "u" is passed. In the 8-byte reply, 90 means granted.
    FakeProxy proxy({{Bin({4, 1, 0x1B, 0x58, 10, 9, 8, 7, 0}), Bin({0, 90, 0, 0, 0, 0, 0, 0}) + kGame},
                     {kHello, ""}});
    TestProxySocket s;
    ASSERT_TRUE(s.BlockingConnect("10.9.8.7", 7000, kProxySocks4, "127.0.0.1", proxy.Port(), "u", "p"));
    EXPECT_TRUE(s.lookups.empty());  // neither address needed a lookup
    ExpectStreamHandedOver(s, proxy);
}

TEST(ProxyHandshake, Socks4aPassesAnUnresolvedName)
{
    FakeProxy proxy({{Bin({4, 1, 0x1B, 0x58, 0, 0, 0, 1, 0}) + "game.test" + Bin({0}),
                      Bin({0, 90, 0, 0, 0, 0, 0, 0}) + kGame},
                     {kHello, ""}});
    TestProxySocket s;
    ASSERT_TRUE(s.BlockingConnect("game.test", 7000, kProxySocks4a, "proxy.test", proxy.Port(), nullptr, nullptr));
    // The target is looked up before the proxy. Its failure is not an error for SOCKS4a, which can
    // pass the name on.
    EXPECT_EQ(s.lookups, (std::vector<std::string>{"game.test", "proxy.test"}));
    ExpectStreamHandedOver(s, proxy);
}

TEST(ProxyHandshake, Socks4aWithAResolvedNameSendsTheAddress)
{
    FakeProxy proxy({{Bin({4, 1, 0, 80, 127, 0, 0, 1, 0}), Bin({0, 90, 0, 0, 0, 0, 0, 0}) + kGame}, {kHello, ""}});
    TestProxySocket s;
    ASSERT_TRUE(s.BlockingConnect("known.test", 80, kProxySocks4a, "127.0.0.1", proxy.Port(), nullptr, nullptr));
    ExpectStreamHandedOver(s, proxy);
}

TEST(ProxyHandshake, Socks4RefusalsAndBrokenReplies)
{
    const std::string request = Bin({4, 1, 0, 80, 10, 0, 0, 1, 0});
    // A whole reply is 8 bytes starting with 0. The third script sends 4 of them and closes, the
    // fourth closes without sending any.
    const std::vector<ProxyStep> scripts[] = {
        {{request, Bin({0, 91, 0, 0, 0, 0, 0, 0})}},              // rejected
        {{request, Bin({4, 90, 0, 0, 0, 0, 0, 0})}},              // wrong first byte
        {{request, Bin({0, 90, 0, 0}), true}},                    // closed in the middle of the reply
        {{request, "", true}},                                    // closed without a reply
    };
    for (const auto& script : scripts) {
        FakeProxy proxy(script);
        TestProxySocket s;
        EXPECT_FALSE(s.BlockingConnect("10.0.0.1", 80, kProxySocks4, "127.0.0.1", proxy.Port(), nullptr, nullptr));
        EXPECT_EQ(s.GetLastError(), kProxyProtocolError);
        EXPECT_EQ(s.GetSocket(), kInvalidSocket);
        EXPECT_FALSE(s.IsHandshakeComplete());
        EXPECT_EQ(s.errorsSeen, 1);
        // An empty result shows that the request was right, so the failure comes from the reply
        // alone.
        EXPECT_EQ(proxy.Finish(), "");
    }
}

// Fails before any byte goes anywhere: the proxy's listener never sees a connection.
void ExpectRefusedWithoutContact(int type, const char* target, int port, const char* user, const char* password,
                                 int error)
{
    std::uint16_t proxyPort = 0;
    // Nobody accepts on this listener. A connection attempt would wait in its queue and make it
    // readable, which the poll with no waiting time detects.
    SocketHandle listener = SocketListenLoopback(&proxyPort);
    ASSERT_NE(listener, kInvalidSocket);
    TestProxySocket s;
    EXPECT_FALSE(s.BlockingConnect(target, port, type, "127.0.0.1", proxyPort, user, password));
    EXPECT_EQ(s.GetLastError(), error) << "type " << type << " target " << target;
    EXPECT_EQ(s.GetSocket(), kInvalidSocket);
    SocketPollItem item{listener, kSocketReadable, 0};
    EXPECT_EQ(SocketPoll(&item, 1, 0), 0) << "the proxy was contacted";
    SocketClose(listener);
}

TEST(ProxyHandshake, RefusedBeforeContactingTheProxy)
{
    // SOCKS4 cannot pass a name.
    ExpectRefusedWithoutContact(kProxySocks4, "game.test", 80, nullptr, nullptr, kProxyNameUnresolvable);
    // Targets that would change the request's bytes, or that no length byte can carry.
    const std::string longName(256, 'a');
    for (int type : {kProxySocks4, kProxySocks4a, kProxySocks5, kProxyHttp}) {
        ExpectRefusedWithoutContact(type, "game.test\r\nX-Injected: 1", 80, "u", "p", kProxyBadTarget);
        ExpectRefusedWithoutContact(type, "game.test:81", 80, "u", "p", kProxyBadTarget);
        ExpectRefusedWithoutContact(type, longName.c_str(), 80, "u", "p", kProxyBadTarget);
        ExpectRefusedWithoutContact(type, "", 80, "u", "p", kProxyBadTarget);
        ExpectRefusedWithoutContact(type, "0.0.0.5", 80, "u", "p", kProxyBadTarget);
        ExpectRefusedWithoutContact(type, "10.0.0.1", 0, "u", "p", kProxyBadTarget);
        ExpectRefusedWithoutContact(type, "10.0.0.1", 65536, "u", "p", kProxyBadTarget);
    }
    // SOCKS5 user names and passwords have one length byte each.
    const std::string over(256, 'x'), max(255, 'x');
    // 255 is the most a length byte can hold, so 256 is the first length refused. User name and
    // password are tried separately because each has its own length byte.
    ExpectRefusedWithoutContact(kProxySocks5, "10.0.0.1", 80, over.c_str(), "p", kProxyCredentialsTooLong);
    ExpectRefusedWithoutContact(kProxySocks5, "10.0.0.1", 80, "u", over.c_str(), kProxyCredentialsTooLong);
    ExpectRefusedWithoutContact(7, "10.0.0.1", 80, nullptr, nullptr, kProxyBadSettings);
    ExpectRefusedWithoutContact(-1, "10.0.0.1", 80, nullptr, nullptr, kProxyBadSettings);
}

TEST(ProxyHandshake, BadProxySettings)
{
    TestProxySocket s;
    // A proxy port outside 1 to 65535 is an error in the settings, while a proxy host that is
    // unknown, empty or null counts as unreachable. One object serves for all five calls, so each
    // must set its error afresh.
    EXPECT_FALSE(s.BlockingConnect("10.0.0.1", 80, kProxySocks5, "127.0.0.1", 0, nullptr, nullptr));
    EXPECT_EQ(s.GetLastError(), kProxyBadSettings);
    EXPECT_FALSE(s.BlockingConnect("10.0.0.1", 80, kProxySocks5, "127.0.0.1", 70000, nullptr, nullptr));
    EXPECT_EQ(s.GetLastError(), kProxyBadSettings);
    EXPECT_FALSE(s.BlockingConnect("10.0.0.1", 80, kProxySocks5, "nowhere.test", 1080, nullptr, nullptr));
    EXPECT_EQ(s.GetLastError(), kProxyUnreachable);
    EXPECT_FALSE(s.BlockingConnect("10.0.0.1", 80, kProxySocks5, "", 1080, nullptr, nullptr));
    EXPECT_EQ(s.GetLastError(), kProxyUnreachable);
    EXPECT_FALSE(s.BlockingConnect("10.0.0.1", 80, kProxySocks5, nullptr, 1080, nullptr, nullptr));
    EXPECT_EQ(s.GetLastError(), kProxyUnreachable);
    EXPECT_EQ(s.GetSocket(), kInvalidSocket);
}

TEST(ProxyHandshake, UnreachableProxy)
{
    // A bound port that does not listen refuses the connect.
    std::uint16_t port = 0;
    // The port stays bound during the test, so no other program can start listening on it in the
    // meantime.
    SocketHandle bound = SocketBindLoopback(&port);
    ASSERT_NE(bound, kInvalidSocket);
    TestProxySocket s;
    EXPECT_FALSE(s.BlockingConnect("10.0.0.1", 80, kProxySocks5, "127.0.0.1", port, nullptr, nullptr));
    EXPECT_EQ(s.GetLastError(), kProxyUnreachable);
    EXPECT_EQ(s.GetSocket(), kInvalidSocket);
    EXPECT_EQ(s.errorsSeen, 1);
    SocketClose(bound);
}

TEST(ProxyHandshake, Socks5WithoutCredentials)
{
    // Without credentials the greeting offers one method, 0, for no login. The request is version
    // 5, connect, a reserved zero, type 1 for IPv4, then address and port. The reply has the same
    // shape, 10 bytes in all.
    FakeProxy proxy({{Bin({5, 1, 0}), Bin({5, 0})},
                     {Bin({5, 1, 0, 1, 10, 1, 2, 3}) + Port(6000), Bin({5, 0, 0, 1, 1, 2, 3, 4, 0, 1}) + kGame},
                     {kHello, ""}});
    TestProxySocket s;
    ASSERT_TRUE(s.BlockingConnect("10.1.2.3", 6000, kProxySocks5, "127.0.0.1", proxy.Port(), nullptr, nullptr));
    ExpectStreamHandedOver(s, proxy);
}

TEST(ProxyHandshake, Socks5WithCredentialsAndANamedTarget)
{
    // The bound address comes back as a 9-character name: a 16-byte reply.
    FakeProxy proxy({{Bin({5, 2, 2, 0}), Bin({5, 2})},
                     {Bin({1, 5}) + "alice" + Bin({6}) + "secret", Bin({1, 0})},
                     {Bin({5, 1, 0, 3, 9}) + "game.test" + Port(6000),
                      Bin({5, 0, 0, 3, 9}) + "bound.abc" + Port(4321) + kGame},
                     {kHello, ""}});
    // With credentials the greeting offers methods 2 and 0. The proxy picks 2, so the login goes
    // first, with a length byte before each part, and the request follows only after its 0 for
    // success. Type 3 sends the target as a name with its length in front.
    TestProxySocket s;
    ASSERT_TRUE(s.BlockingConnect("game.test", 6000, kProxySocks5, "127.0.0.1", proxy.Port(), "alice", "secret"));
    ExpectStreamHandedOver(s, proxy);
}

TEST(ProxyHandshake, Socks5RepliesInPieces)
{
    // The reply arrives split; what the client reads stays within each reply.
    FakeProxy proxy({{Bin({5, 2, 2, 0}), Bin({5})},
                     {"", Bin({0})},
                     {Bin({5, 1, 0, 1, 10, 0, 0, 9}) + Port(80), Bin({5, 0, 0})},
                     {"", Bin({4})},
                     {"", std::string(16, '\x01')},
                     {"", Port(80) + kGame},
                     {kHello, ""}});
    TestProxySocket s;
    // Empty credentials are not the same as null ones: the greeting still offers the login. The
    // proxy picks 0, so no login is sent. The reply has type 4, a 16-byte address, which makes 4 +
    // 16 + 2 = 22 bytes gathered from four sends.
    ASSERT_TRUE(s.BlockingConnect("10.0.0.9", 80, kProxySocks5, "127.0.0.1", proxy.Port(), "", ""));
    ExpectStreamHandedOver(s, proxy);
}

TEST(ProxyHandshake, Socks5Refusals)
{
    // The greeting depends on whether credentials are given, so each script must start with the
    // one that matches its flag.
    const std::string greeting = Bin({5, 2, 2, 0}), plain = Bin({5, 1, 0});
    const std::string auth = Bin({1, 1}) + "u" + Bin({1}) + "p";
    const std::string connect = Bin({5, 1, 0, 1, 10, 0, 0, 1, 0, 80});
    const struct {
        const char* what;
        bool credentials;
        std::vector<ProxyStep> script;
        int error;
    } cases[] = {
        {"version 4", true, {{greeting, Bin({4, 0})}}, kProxySocks5BadVersion},
        {"no acceptable method", true, {{greeting, Bin({5, 0xFF})}}, kProxySocks5NoMethod},
        {"a method not offered", false, {{plain, Bin({5, 1})}}, kProxySocks5NoMethod},
        {"credentials wanted, none set", false, {{plain, Bin({5, 2})}}, kProxySocks5AuthNeeded},
        {"credentials refused", true, {{greeting, Bin({5, 2})}, {auth, Bin({1, 1})}}, kProxySocks5AuthRefused},
        {"connect refused", true, {{greeting, Bin({5, 0})}, {connect, Bin({5, 5, 0, 1, 0, 0, 0, 0, 0, 0})}},
         kProxyProtocolError},
        {"connect reply version", true, {{greeting, Bin({5, 0})}, {connect, Bin({4, 0, 0, 1, 0, 0, 0, 0, 0, 0})}},
         kProxyProtocolError},
        {"unknown address type", true, {{greeting, Bin({5, 0})}, {connect, Bin({5, 0, 0, 7, 0, 0, 0, 0, 0, 0})}},
         kProxyProtocolError},
        {"closed after the head", true, {{greeting, Bin({5, 0})}, {connect, Bin({5, 0, 0, 1, 0}), true}},
         kProxyProtocolError},
        {"closed after the greeting", true, {{greeting, "", true}}, kProxyProtocolError},
    };
    // Failures in the greeting and the login have error codes of their own; a refused or malformed
    // connect reply, or an early close, gives the general protocol error. OnProxyError must run
    // exactly once per failed attempt.
    for (const auto& c : cases) {
        FakeProxy proxy(c.script);
        TestProxySocket s;
        EXPECT_FALSE(s.BlockingConnect("10.0.0.1", 80, kProxySocks5, "127.0.0.1", proxy.Port(),
                                       c.credentials ? "u" : nullptr, c.credentials ? "p" : nullptr))
            << c.what;
        EXPECT_EQ(s.GetLastError(), c.error) << c.what;
        EXPECT_EQ(s.GetSocket(), kInvalidSocket) << c.what;
        EXPECT_EQ(s.errorsSeen, 1) << c.what;
        EXPECT_EQ(proxy.Finish(), "") << c.what;
    }
}

TEST(ProxyHandshake, HttpConnectSucceedsAndLeavesTheStream)
{
    // Base64 of 31 'u', ':', 31 'p' (63 bytes): 84 characters, no fill.
    const std::string basic =
        "dXV1dXV1dXV1dXV1dXV1dXV1dXV1dXV1dXV1dXV1dTpwcHBwcHBwcHBwcHBwcHBwcHBwcHBwcHBwcHBwcHBw";
    // A line break inside the encoded pair would end the header early, so the long credentials
    // must come out as one unbroken run.
    ASSERT_EQ(basic.size(), 84u);
    // The credentials go out twice, as Authorization and as Proxy-Authorization. Of the answer,
    // the status decides and the other headers are passed over; the client has to stop right
    // behind the empty line, where the game's bytes begin.
    FakeProxy proxy({{"CONNECT game.test:7000 HTTP/1.1\r\nHost: game.test:7000\r\n"
                      "Authorization: Basic " + basic + "\r\nProxy-Authorization: Basic " + basic + "\r\n\r\n",
                      "HTTP/1.1 200 Connection established\r\nProxy-Agent: fake\r\nVia: 1.1 x\r\n\r\n" + kGame},
                     {kHello, ""}});
    TestProxySocket s;
    ASSERT_TRUE(s.BlockingConnect("game.test", 7000, kProxyHttp, "127.0.0.1", proxy.Port(), std::string(31, 'u').c_str(),
                                  std::string(31, 'p').c_str()));
    ExpectStreamHandedOver(s, proxy);
}

TEST(ProxyHandshake, HttpConnectWithoutCredentials)
{
    // Without credentials neither authorization header is sent. A status line with HTTP/1.0 is
    // accepted as well.
    FakeProxy proxy({{"CONNECT 10.0.0.2:80 HTTP/1.1\r\nHost: 10.0.0.2:80\r\n\r\n", "HTTP/1.0 200 OK\r\n\r\n" + kGame},
                     {kHello, ""}});
    TestProxySocket s;
    ASSERT_TRUE(s.BlockingConnect("10.0.0.2", 80, kProxyHttp, "127.0.0.1", proxy.Port(), nullptr, nullptr));
    ExpectStreamHandedOver(s, proxy);
}

TEST(ProxyHandshake, HttpRefusals)
{
    const std::string request = "CONNECT 10.0.0.2:80 HTTP/1.1\r\nHost: 10.0.0.2:80\r\n\r\n";
    // The padding alone is as long as the limit, so with the status line in front the limit is
    // passed before the empty line arrives. Without such a limit, a proxy could keep the client
    // reading a header for ever.
    const std::string huge = "HTTP/1.1 200 OK\r\nX-Pad: " + std::string(kProxyMaxHttpResponse, 'a') + "\r\n\r\n";
    const struct { const char* what; std::vector<ProxyStep> script; } cases[] = {
        {"407", {{request, "HTTP/1.1 407 Proxy Authentication Required\r\nProxy-Authenticate: Basic\r\n\r\n"}}},
        {"not HTTP", {{request, "SSH-2.0-OpenSSH\r\n"}}},
        {"no status", {{request, "HTTP/1.1\r\n\r\n"}}},
        {"no end of the header", {{request, huge}}},
        {"closed before the empty line", {{request, "HTTP/1.1 200 OK\r\n", true}}},
    };
    for (const auto& c : cases) {
        FakeProxy proxy(c.script);
        TestProxySocket s;
        EXPECT_FALSE(s.BlockingConnect("10.0.0.2", 80, kProxyHttp, "127.0.0.1", proxy.Port(), nullptr, nullptr))
            << c.what;
        EXPECT_EQ(s.GetLastError(), kProxyProtocolError) << c.what;
        EXPECT_EQ(s.GetSocket(), kInvalidSocket) << c.what;
        EXPECT_EQ(proxy.Finish(), "") << c.what;
    }
}

TEST(ProxyHandshake, ProxiesThatStopAnsweringHitTheTimeLimit)
{
    // The scripts end without closing, and the proxy keeps the connection open until it is
    // destroyed. The client therefore meets silence, not a close, which would be reported as a
    // protocol error. Two of the scripts send part of an answer, which must not count as success.
    const struct { const char* what; int type; std::vector<ProxyStep> script; } cases[] = {
        {"SOCKS5 silent", kProxySocks5, {{Bin({5, 1, 0}), ""}}},
        {"SOCKS5 half a reply", kProxySocks5, {{Bin({5, 1, 0}), Bin({5})}}},
        {"SOCKS4 silent", kProxySocks4, {{Bin({4, 1, 0, 80, 10, 0, 0, 1, 0}), ""}}},
        {"HTTP without the empty line", kProxyHttp,
         {{"CONNECT 10.0.0.1:80 HTTP/1.1\r\nHost: 10.0.0.1:80\r\n\r\n", "HTTP/1.1 200 OK\r\nX: 1\r\n"}}},
    };
    for (const auto& c : cases) {
        FakeProxy proxy(c.script);
        TestProxySocket s;
        // The last argument is the time limit, set low here so that four silent proxies do not
        // hold up the run.
        EXPECT_FALSE(s.BlockingConnect("10.0.0.1", 80, c.type, "127.0.0.1", proxy.Port(), nullptr, nullptr, 200))
            << c.what;
        EXPECT_EQ(s.GetLastError(), kProxyTimedOut) << c.what;
        EXPECT_EQ(s.GetSocket(), kInvalidSocket) << c.what;
        EXPECT_EQ(s.errorsSeen, 1) << c.what;
        EXPECT_EQ(proxy.Finish(), "") << c.what;
    }
}

TEST(ProxyHandshake, TypeNoneConnectsStraightToTheTarget)
{
    // The server speaks first: its first step expects nothing and sends at once. No proxy bytes
    // may go out, since the next step would report them in place of the client's greeting.
    FakeProxy server({{"", kGame}, {kHello, ""}});
    TestProxySocket s;
    ASSERT_TRUE(s.BlockingConnect("127.0.0.1", server.Port(), kProxyNone, "ignored", 1, nullptr, nullptr));
    ExpectStreamHandedOver(s, server);

    TestProxySocket unresolved;
    // With no proxy to pass the name to, a target that does not resolve is an error. A null proxy
    // host and port 0 are accepted here because this type does not use them.
    EXPECT_FALSE(unresolved.BlockingConnect("game.test", 80, kProxyNone, nullptr, 0, nullptr, nullptr));
    EXPECT_EQ(unresolved.GetLastError(), kProxyNameUnresolvable);
}

TEST(ProxyHandshake, ReconnectAfterAFailureStartsClean)
{
    // One client object goes through both attempts. Neither the error nor the handshake position
    // of the first may carry over; the final helper checks that the error is back to kProxyOk and
    // that state and step are 0.
    TestProxySocket s;
    {
        FakeProxy proxy({{Bin({5, 1, 0}), Bin({5, 0xFF})}});
        EXPECT_FALSE(s.BlockingConnect("10.0.0.1", 80, kProxySocks5, "127.0.0.1", proxy.Port(), nullptr, nullptr));
        EXPECT_EQ(s.GetLastError(), kProxySocks5NoMethod);
    }
    FakeProxy proxy({{Bin({5, 1, 0}), Bin({5, 0})},
                     {Bin({5, 1, 0, 1, 10, 0, 0, 1, 0, 80}), Bin({5, 0, 0, 1, 0, 0, 0, 0, 0, 0}) + kGame},
                     {kHello, ""}});
    ASSERT_TRUE(s.BlockingConnect("10.0.0.1", 80, kProxySocks5, "127.0.0.1", proxy.Port(), nullptr, nullptr));
    ExpectStreamHandedOver(s, proxy);
}

}  // namespace
