/*
 * Compares the messages that the SOCKS4, SOCKS5 and HTTP CONNECT builders produce with complete
 * literal ones, so a wrong length prefix, byte order or terminator fails a test. The parsers are
 * fed replies from tables and must give a kProxy result code or an HTTP response state for each.
 * Ip and Cat supply the numeric addresses and the expected bytes. The tests share no state and
 * need no connection, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "transport/ProxyMessages.h"
#include "transport/SocketApi.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// A parse failure is reported but does not stop the test, and 0 comes back. The request builders
// take 0 as "no address, use the host name", so a mistyped literal also changes the form of the
// request being compared.
std::uint32_t Ip(const char* text)
{
    std::uint32_t ipv4 = 0;
    EXPECT_TRUE(SocketParseIPv4(text, &ipv4)) << text;
    return ipv4;
}

// Taking the first argument by value lets calls nest: Cat(Cat({1, 3}, "bob", {6}), "s3cret") gives
// 1, 3, the name, 6, the password.
Bytes Cat(Bytes a, const std::string& s, Bytes b = {})
{
    a.insert(a.end(), s.begin(), s.end());
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

}  // namespace

TEST(ProxyMessages, TargetHostsThatMayEnterARequest)
{
    // 255 characters is the limit because SOCKS5 sends a name's length in one byte. A CR LF inside
    // the host would start a new header line in a CONNECT request, and the port is a separate
    // argument, so a colon is refused too. The row with the embedded NUL needs its explicit length
    // 5; without it the string would end at "ho", which is a valid name.
    const struct { std::string host; bool ok; } cases[] = {
        {"10.1.2.3", true},
        {"game-01.example.net", true},
        {"A", true},
        {std::string(255, 'a'), true},
        {std::string(256, 'a'), false},
        {"", false},
        {"host\r\nX-Evil: 1", false},
        {"host name", false},
        {"host:80", false},
        {"host/path", false},
        {"h\xC3\xA9te", false},
        {std::string("ho\0st", 5), false},
        {"[::1]", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsValidProxyTarget(c.host), c.ok) << c.host;
}

TEST(ProxyMessages, Socks4AndSocks4aRequests)
{
    // The port goes out high byte first: 0x1F90 is 8080. A nonzero address makes the builder leave
    // out the host text, and the closing 0 is an empty user id.
    EXPECT_EQ(BuildSocks4Request(1, 0x1F90, Ip("192.168.1.20"), "ignored"),
              (Bytes{4, 1, 0x1F, 0x90, 192, 168, 1, 20, 0}));
    EXPECT_EQ(BuildSocks4Request(1, 443, 0, "game.example"),
              Cat({4, 1, 0x01, 0xBB, 0, 0, 0, 1, 0}, "game.example", {0}));
    // Eight fixed bytes and two zero terminators make 10, and the name adds 12.
    EXPECT_EQ(BuildSocks4Request(1, 443, 0, "game.example").size(), 10u + 12u);
}

TEST(ProxyMessages, Socks5GreetingAndCredentials)
{
    // The second byte counts the methods offered. With credentials both are listed, user and
    // password (2) ahead of none (0).
    EXPECT_EQ(BuildSocks5Greeting(false), (Bytes{5, 1, 0}));
    EXPECT_EQ(BuildSocks5Greeting(true), (Bytes{5, 2, 2, 0}));

    Bytes out;
    EXPECT_EQ(BuildSocks5AuthRequest("bob", "s3cret", out), kProxyOk);
    EXPECT_EQ(out, Cat(Cat({1, 3}, "bob", {6}), "s3cret"));
    // The buffer still holds the previous 12-byte request, so this also shows that the builder
    // replaces the contents and does not append.
    EXPECT_EQ(BuildSocks5AuthRequest("", "", out), kProxyOk);
    EXPECT_EQ(out, (Bytes{1, 0, 0}));

    // Each length has one byte, so 256 would wrap to 0 and must be refused.
    const std::string max(255, 'x'), over(256, 'x');
    EXPECT_EQ(BuildSocks5AuthRequest(max, max, out), kProxyOk);
    EXPECT_EQ(out.size(), 3u + 255u + 255u);
    EXPECT_EQ(out[1], 255);
    // The buffer holds 513 bytes from the success above. Emptying it on failure leaves a caller no
    // stale request to send.
    EXPECT_EQ(BuildSocks5AuthRequest(over, "p", out), kProxyCredentialsTooLong);
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(BuildSocks5AuthRequest("u", over, out), kProxyCredentialsTooLong);
    EXPECT_TRUE(out.empty());
}

TEST(ProxyMessages, Socks5ConnectRequests)
{
    Bytes out;
    // Address type 1 is followed by four address bytes, type 3 by a length byte and the name. Port
    // 6000 is 0x1770 in both.
    EXPECT_EQ(BuildSocks5ConnectRequest(1, 6000, Ip("10.0.0.7"), "ignored", out), kProxyOk);
    EXPECT_EQ(out, (Bytes{5, 1, 0, 1, 10, 0, 0, 7, 0x17, 0x70}));

    EXPECT_EQ(BuildSocks5ConnectRequest(1, 6000, 0, "game.test", out), kProxyOk);
    EXPECT_EQ(out, Cat({5, 1, 0, 3, 9}, "game.test", {0x17, 0x70}));

    const std::string max(255, 'n');
    EXPECT_EQ(BuildSocks5ConnectRequest(1, 1, 0, max, out), kProxyOk);
    EXPECT_EQ(out.size(), 5u + 255u + 2u);
    EXPECT_EQ(out[4], 255);
    EXPECT_EQ(BuildSocks5ConnectRequest(1, 1, 0, max + "n", out), kProxyBadTarget);
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(BuildSocks5ConnectRequest(1, 1, 0, "", out), kProxyBadTarget);
}

TEST(ProxyMessages, HttpConnectRequests)
{
    // With the flag false, the user and password passed in must leave no trace.
    EXPECT_EQ(BuildHttpConnectRequest("game.test", 8080, false, "u", "p"),
              "CONNECT game.test:8080 HTTP/1.1\r\nHost: game.test:8080\r\n\r\n");
    // The encoded text is "user:pass", and both headers carry the same value ahead of the blank
    // line that ends the request.
    EXPECT_EQ(BuildHttpConnectRequest("10.0.0.1", 443, true, "user", "pass"),
              "CONNECT 10.0.0.1:443 HTTP/1.1\r\nHost: 10.0.0.1:443\r\n"
              "Authorization: Basic dXNlcjpwYXNz\r\n"
              "Proxy-Authorization: Basic dXNlcjpwYXNz\r\n\r\n");
    // Empty credentials are still offered: Basic of ":".
    EXPECT_EQ(BuildHttpConnectRequest("h", 1, true, "", ""),
              "CONNECT h:1 HTTP/1.1\r\nHost: h:1\r\nAuthorization: Basic Og==\r\n"
              "Proxy-Authorization: Basic Og==\r\n\r\n");
}

TEST(ProxyMessages, Socks4Replies)
{
    // Success needs 0 in the first byte and 90 in the second. The other six are ignored, as the
    // second row shows. The parser is given a pointer without a length, so each row holds a full
    // eight-byte reply.
    const struct { Bytes reply; int error; } cases[] = {
        {{0, 90, 0, 0, 0, 0, 0, 0}, kProxyOk},
        {{0, 90, 0x12, 0x34, 1, 2, 3, 4}, kProxyOk},
        {{0, 91, 0, 0, 0, 0, 0, 0}, kProxyProtocolError},
        {{0, 92, 0, 0, 0, 0, 0, 0}, kProxyProtocolError},
        {{4, 90, 0, 0, 0, 0, 0, 0}, kProxyProtocolError},
        {{5, 0, 0, 0, 0, 0, 0, 0}, kProxyProtocolError},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseSocks4Reply(c.reply.data()), c.error) << int(c.reply[0]) << "," << int(c.reply[1]);
}

TEST(ProxyMessages, Socks5MethodAndAuthReplies)
{
    // The version is checked before the method, so {0, 90} is a bad version. Method 2 is accepted
    // only when there are credentials to send, and a method that was not offered, such as 1,
    // counts as no method.
    const struct { Bytes reply; bool credentials; int error; int method; } cases[] = {
        {{5, 0}, false, kProxyOk, 0},
        {{5, 0}, true, kProxyOk, 0},
        {{5, 2}, true, kProxyOk, 2},
        {{5, 2}, false, kProxySocks5AuthNeeded, 2},
        {{5, 0xFF}, true, kProxySocks5NoMethod, 0xFF},
        {{5, 0xFF}, false, kProxySocks5NoMethod, 0xFF},
        {{5, 1}, true, kProxySocks5NoMethod, 1},
        {{4, 0}, false, kProxySocks5BadVersion, 0},
        {{0, 90}, true, kProxySocks5BadVersion, 90},
    };
    for (const auto& c : cases) {
        // No byte can yield -1, so a success that leaves the method unset is caught.
        int method = -1;
        EXPECT_EQ(ParseSocks5MethodReply(c.reply.data(), c.credentials, method), c.error)
            << int(c.reply[0]) << "," << int(c.reply[1]) << " credentials " << c.credentials;
        if (c.error == kProxyOk) {
            EXPECT_EQ(method, c.method);
        }
    }
    // The status byte alone decides here; a version byte of 5 instead of 1 is tolerated.
    const Bytes ok{1, 0}, refused{1, 1}, oddVersion{5, 0};
    EXPECT_EQ(ParseSocks5AuthReply(ok.data()), kProxyOk);
    EXPECT_EQ(ParseSocks5AuthReply(refused.data()), kProxySocks5AuthRefused);
    EXPECT_EQ(ParseSocks5AuthReply(oddVersion.data()), kProxyOk);
}

TEST(ProxyMessages, Socks5ConnectReplyLengths)
{
    // Five bytes are enough to know the full length: 4 + 4 + 2 = 10 for IPv4, 4 + 1 + 9 + 2 = 16
    // for a nine-letter name, 4 + 16 + 2 = 22 for IPv6. The fifth byte is a length only for type
    // 3; otherwise it is the first address byte.
    const struct { Bytes head; int error; std::size_t total; } cases[] = {
        {{5, 0, 0, 1, 127}, kProxyOk, 10},
        {{5, 0, 0, 3, 9}, kProxyOk, 16},
        {{5, 0, 0, 3, 0}, kProxyOk, 7},
        {{5, 0, 0, 3, 255}, kProxyOk, 262},
        {{5, 0, 0, 4, 0x20}, kProxyOk, 22},
        {{5, 1, 0, 1, 0}, kProxyProtocolError, 0},  // general failure
        {{5, 5, 0, 1, 0}, kProxyProtocolError, 0},  // refused
        {{4, 0, 0, 1, 0}, kProxyProtocolError, 0},
        {{5, 0, 0, 0, 0}, kProxyProtocolError, 0},  // unknown address type
        {{5, 0, 0, 2, 0}, kProxyProtocolError, 0},
        {{5, 0, 0, 9, 0}, kProxyProtocolError, 0},
    };
    for (const auto& c : cases) {
        // Starting from 99 shows that a failed parse sets the total to 0.
        std::size_t total = 99;
        EXPECT_EQ(ParseSocks5ReplyHead(c.head.data(), total), c.error) << int(c.head[1]) << "," << int(c.head[3]);
        EXPECT_EQ(total, c.total);
        // A buffer of kProxyMaxReply bytes must hold the longest reply, 262 bytes.
        EXPECT_LE(total, kProxyMaxReply);
    }
}

TEST(ProxyMessages, HttpResponsesByteByByte)
{
    // A refusal comes as soon as the text can no longer succeed: "HTTQ" fails at its fourth byte,
    // and 407 fails without waiting for the blank line. A success needs the blank line, and 204
    // and 299 pass as 200 does.
    const struct { std::string text; HttpResponseState state; } cases[] = {
        {"", kHttpIncomplete},
        {"H", kHttpIncomplete},
        {"HTTP", kHttpIncomplete},
        {"HTTP/1.1 200 Connection established\r\n", kHttpIncomplete},
        {"HTTP/1.1 200 Connection established\r\n\r\n", kHttpComplete},
        {"HTTP/1.0 204\r\nVia: x\r\nServer: y\r\n\r\n", kHttpComplete},
        {"HTTP/1.1 299 Odd\r\n\r\n", kHttpComplete},
        {"HTTP/1.1 407 Proxy Authentication Required\r\n", kHttpRefused},
        {"HTTP/1.1 301 Moved\r\n\r\n", kHttpRefused},
        {"HTTP/1.1\r\n", kHttpRefused},       // no status
        {"HTTP/1.1 \r\n", kHttpRefused},      // empty status
        {"X", kHttpRefused},
        {"HTTQ", kHttpRefused},
        {"http/1.1 200 OK\r\n\r\n", kHttpRefused},
        {"SSH-2.0-x\r\n", kHttpRefused},
        {"HTTP/1.1 200 OK\n\n", kHttpIncomplete},  // only CR LF ends lines
    };
    for (const auto& c : cases)
        EXPECT_EQ(CheckHttpConnectResponse(c.text), c.state) << c.text;

    // Every prefix of a good response is incomplete until the last byte.
    const std::string good = "HTTP/1.1 200 OK\r\nProxy-Agent: test\r\n\r\n";
    for (std::size_t n = 0; n < good.size(); ++n)
        EXPECT_EQ(CheckHttpConnectResponse(good.substr(0, n)), kHttpIncomplete) << n;
}

TEST(ProxyMessages, HttpResponseSizeIsCapped)
{
    std::string text = "HTTP/1.1 200 OK\r\nX: ";
    // The opening is 20 characters and the ending 4, so the filler brings the text to exactly the
    // cap.
    text.append(kProxyMaxHttpResponse - 4 - text.size(), 'a');
    text += "\r\n\r\n";
    ASSERT_EQ(text.size(), kProxyMaxHttpResponse);
    EXPECT_EQ(CheckHttpConnectResponse(text), kHttpComplete);
    // Position 20 is the start of the filler. The extra byte pushes the final LF past the cap: one
    // byte below the cap more input is still awaited, at the cap an unfinished response is
    // refused.
    text.insert(20, "a");
    EXPECT_EQ(CheckHttpConnectResponse(text.substr(0, kProxyMaxHttpResponse - 1)), kHttpIncomplete);
    EXPECT_EQ(CheckHttpConnectResponse(text.substr(0, kProxyMaxHttpResponse)), kHttpRefused);
}

TEST(ProxyMessages, DottedAddresses)
{
    EXPECT_EQ(FormatIPv4(Ip("127.0.0.1")), "127.0.0.1");
    EXPECT_EQ(FormatIPv4(Ip("255.1.20.3")), "255.1.20.3");
    std::uint32_t ipv4 = 7;
    // The whole text must be used up, so a trailing space or a fifth part fails.
    for (const char* text : {"", "1.2.3", "1.2.3.4.5", "256.1.1.1", "a.b.c.d", "1.2.3.4 "})
        EXPECT_FALSE(SocketParseIPv4(text, &ipv4)) << text;
}
