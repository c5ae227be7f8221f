// The proxy settings of the hall's settings file, and connections through each
// kind of test proxy to the test server.

#include "tests/connection/ConnectionTestSupport.h"

#include "tests/peers/TestProxy.h"
#include "transport/ProxyMessages.h"

namespace conntest {
namespace {

using testpeers::CTestProxy;
using testpeers::ProxyBehaviour;
using testpeers::ProxyOptions;

TEST(ProxySettings, ReadFromTheHallsSettingsFile)
{
    struct Case {
        const char* what;
        const char* file;
        int32_t needed;
        int32_t port;
        int32_t type;
        const char* host;
        const char* user;
        const char* password;
    };
    // Need, Port and Sock fall back to 0, 1080 and 3 when the key is missing, and an empty Port=
    // does the same. The long host has 40 digits, of which the first 31 remain.
    const Case cases[] = {
        {"empty file: the defaults", "", 0, 1080, 3, "", "", ""},
        {"every key", "[PROXY]\r\nNeed=1\r\nPort=8080\r\nSock=4\r\nHost=proxy.example\r\nUser=me\r\npwd=s3cret\r\n", 1,
         8080, 4, "proxy.example", "me", "s3cret"},
        {"names in any case, quotes and blanks", "[proxy]\nneed = 2\nHOST = \"10.0.0.1\" \nuser='a b'\n", 2, 1080, 3,
         "10.0.0.1", "a b", ""},
        {"another section does not count", "[HALL]\nNeed=1\nHost=x\n[PROXY]\nPort=99\n", 0, 99, 3, "", "", ""},
        {"texts are cut to 31 characters", "[PROXY]\nHost=0123456789012345678901234567890123456789\n", 0, 1080, 3,
         "0123456789012345678901234567890", "", ""},
        {"an empty value is an empty text", "[PROXY]\nHost=\nPort=\n", 0, 1080, 3, "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFile file(c.file, ".ini");
        // A new connection for each case, so that no setting of the case before can stand in for a
        // missing default.
        CGameConnection connection(nullptr, 0, 0, 0);
        connection.ReadProxySettings(file.Path());
        const ProxySettings& settings = connection.GetProxySettings();
        EXPECT_EQ(settings.needed, c.needed);
        EXPECT_EQ(settings.port, c.port);
        EXPECT_EQ(settings.type, c.type);
        EXPECT_STREQ(settings.host, c.host);
        EXPECT_STREQ(settings.user, c.user);
        EXPECT_STREQ(settings.password, c.password);
        EXPECT_EQ(connection.GetProxyHost(), c.host);
    }
    // A file that does not exist must leave the same default port as an empty one.
    CGameConnection connection(nullptr, 0, 0, 0);
    connection.ReadProxySettings("/nonexistent/DiziDora.ini");
    EXPECT_EQ(connection.GetProxySettings().port, 1080);
}

// type goes into Sock as a plain number, so the kProxy constants must have the values the settings
// file uses. Empty credentials still write their keys, which read back as empty texts.
std::string SettingsFile(int need, int port, int type, const char* user, const char* password)
{
    return "[PROXY]\r\nNeed=" + std::to_string(need) + "\r\nPort=" + std::to_string(port) + "\r\nSock=" +
           std::to_string(type) + "\r\nHost=127.0.0.1\r\nUser=" + user + "\r\npwd=" + password + "\r\n";
}

struct Route {
    // Becomes the end of the test's name, so it must be unique and made of letters and digits
    // only.
    const char* name;
    int type;
    bool credentials;  // the proxy wants these user and password
};

// Uses WithParamInterface because ConnectionFixture already derives from ::testing::Test;
// TestWithParam would bring in a second copy of that base.
class ConnectThroughProxy : public ConnectionFixture, public ::testing::WithParamInterface<Route> {};

TEST_P(ConnectThroughProxy, RequestsReachTheServerTheSameWay)
{
    const Route route = GetParam();
    ProxyOptions options;
    options.type = route.type;
    options.requireCredentials = route.credentials;
    options.user = "player01";
    options.password = "pw-in-test";
    // The proxy knows the credentials on every route but insists on them only when the route says
    // so. On the other routes the settings file below leaves them empty.
    CTestProxy proxy(options);
    ASSERT_TRUE(proxy.Start());
    // Written only after the proxy has started, because its port goes into the file.
    TempFile settings(SettingsFile(1, proxy.Port(), route.type, route.credentials ? "player01" : "",
                                   route.credentials ? "pw-in-test" : ""),
                      ".ini");
    connection.ReadProxySettings(settings.Path());

    int proxyFailed = 0;
    ASSERT_TRUE(connection.Connect("", "127.0.0.1", server->Port(), &proxyFailed));
    EXPECT_EQ(proxyFailed, 0);
    ASSERT_TRUE(server->WaitForClients(1, kWaitMs));
    // Shows that the traffic really went through the proxy: a direct connection would have
    // satisfied the wait for a client just as well.
    EXPECT_EQ(proxy.Relays(), 1);
    const auto seen = proxy.LastRequest();
    EXPECT_EQ(seen.host, "127.0.0.1");
    EXPECT_EQ(seen.port, server->Port());
    if (route.credentials) {
        EXPECT_TRUE(seen.credentialsOffered);
    }

    std::string text;
    int32_t major = 0;
    int32_t minor = 0;
    EXPECT_TRUE(connection.CheckVersion(text, major, minor)) << text;
    Answer(kRequestIsGameRunning, ServerAnswer::Reply(kReplyGameRunning, Int32Data({6})));
    EXPECT_TRUE(connection.IsGameRunning());
    // CheckVersion was request 1, so this one is number 2 and the keep-alive below is number 3.
    const auto request = Received(2);
    EXPECT_EQ(request.code, kRequestIsGameRunning);
    // The first 16 bytes are the ids from host, and the other 16 must be zero.
    EXPECT_EQ(request.data, RecordBytes(32).Header(host.userId, host.roomId, host.tableNo, host.chairNo).bytes);
    EXPECT_TRUE(connection.KeepAlive());
    EXPECT_EQ(Received(3).code, kRequestKeepAlive);

    // Closing closes the one handle: the server sees its client go, the proxy too.
    connection.Close();
    EXPECT_FALSE(connection.IsConnected());
    EXPECT_TRUE(connection.Connect("", "127.0.0.1", server->Port(), &proxyFailed)) << "and connects again";
    // The client that left still counts, so the second connection brings the number to 2. The
    // proxy settings were not read again and must have outlasted Close.
    EXPECT_TRUE(server->WaitForClients(2, kWaitMs));
}

// The lambda puts the route's name in place of an index, so a failing test ends in /Socks4 and not
// in /0.
INSTANTIATE_TEST_SUITE_P(Proxies, ConnectThroughProxy,
                         ::testing::Values(Route{"Socks4", kProxySocks4, false}, Route{"Socks4a", kProxySocks4a, false},
                                           Route{"Socks5", kProxySocks5, false},
                                           Route{"Socks5WithPassword", kProxySocks5, true},
                                           Route{"Http", kProxyHttp, false},
                                           Route{"HttpWithPassword", kProxyHttp, true}),
                         [](const ::testing::TestParamInfo<Route>& info) { return std::string(info.param.name); });

// Adds nothing to the fixture and only gives these tests a suite name of their own.
class ProxyFailure : public ConnectionFixture {};

TEST_F(ProxyFailure, UnreachableProxySetsTheFlagAndKeepsThePasswordOutOfTheLog)
{
    LogCapture log;
    std::uint16_t port = 0;
    // Holding the bound socket keeps the port from other programs, while nothing accepts
    // connections on it, so connecting to it fails.
    const SocketHandle refusing = SocketBindLoopback(&port);
    ASSERT_NE(refusing, kInvalidSocket);
    TempFile settings(SettingsFile(1, port, kProxySocks5, "someone", "pw-never-logged"), ".ini");
    connection.ReadProxySettings(settings.Path());
    int proxyFailed = 0;
    EXPECT_FALSE(connection.Connect("", "127.0.0.1", server->Port(), &proxyFailed));
    // Connect returns false for other failures as well; the flag is what tells the caller that the
    // proxy was at fault.
    EXPECT_EQ(proxyFailed, 1);
    EXPECT_EQ(connection.GetProxyHost(), "127.0.0.1");
    // The client must not fall back to a direct connection when the proxy fails.
    EXPECT_EQ(server->Clients(), 0);
    SocketClose(refusing);

    // The first check proves that the log was captured and the failure written to it. Without it,
    // the search for the password would also succeed on an empty log.
    const std::string lines = log.Contents();
    EXPECT_NE(lines.find("Proxy connect to 127.0.0.1:" + std::to_string(port) + " failed"), std::string::npos)
        << lines;
    EXPECT_EQ(lines.find("pw-never-logged"), std::string::npos);
}

// Unlike the test above, the proxy can be reached here and turns the request down itself. The
// caller must see the same flag in both cases.
TEST_F(ProxyFailure, RefusingProxySetsTheFlag)
{
    ProxyOptions options;
    options.type = kProxySocks5;
    options.behaviour = ProxyBehaviour::Refuse;
    CTestProxy proxy(options);
    ASSERT_TRUE(proxy.Start());
    TempFile settings(SettingsFile(1, proxy.Port(), kProxySocks5, "", ""), ".ini");
    connection.ReadProxySettings(settings.Path());
    int proxyFailed = 0;
    EXPECT_FALSE(connection.Connect("", "127.0.0.1", server->Port(), &proxyFailed));
    EXPECT_EQ(proxyFailed, 1);
    EXPECT_FALSE(connection.IsConnected());
}

}  // namespace
}  // namespace conntest
