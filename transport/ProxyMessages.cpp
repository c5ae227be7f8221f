/*
 * Builds the requests a client sends to a SOCKS4, SOCKS5 or HTTP proxy and judges the answers,
 * without doing any input or output itself. For SOCKS5 the order is greeting, method reply, the
 * credentials exchange if method 2 was chosen, then the connect request and its reply. An ipv4 of
 * 0 means that the proxy is to resolve the name. The reply parsers get a bare pointer, so the
 * caller must have read enough bytes first.
 */
#include "transport/ProxyMessages.h"

#include <cstdio>
#include <cstring>

#include "transport/Base64Coder.h"

namespace {

// High byte first, as the wire wants: 1080 is sent as 4, 56.
void PutPort(std::vector<std::uint8_t>& out, std::uint16_t port)
{
    out.push_back(static_cast<std::uint8_t>(port >> 8));
    out.push_back(static_cast<std::uint8_t>(port & 0xFF));
}

void PutIPv4(std::vector<std::uint8_t>& out, std::uint32_t ipv4)
{
    std::uint8_t b[4];
    std::memcpy(b, &ipv4, 4);  // network order: already the wire's bytes
    out.insert(out.end(), b, b + 4);
}

}  // namespace

// Allows ASCII letters, digits, '-' and '.' only, so spaces, line breaks and colons cannot enter a
// request. The builders do not check these characters themselves. An empty name is refused.
bool IsValidProxyTarget(const std::string& host)
{
    if (host.empty() || host.size() > kProxyMaxNameLength)
        return false;
    for (char c : host) {
        bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                  c == '.';
        if (!ok)
            return false;
    }
    return true;
}

std::string FormatIPv4(std::uint32_t ipv4)
{
    std::uint8_t b[4];
    std::memcpy(b, &ipv4, 4);
    // Fits the longest address, 15 characters, and the terminator.
    char text[16];
    std::snprintf(text, sizeof text, "%u.%u.%u.%u", b[0], b[1], b[2], b[3]);
    return text;
}

// With an address the name is ignored. Without one the SOCKS4a form is used, where the name
// follows the user id and ends at a zero byte, so it must not contain one.
std::vector<std::uint8_t> BuildSocks4Request(int command, std::uint16_t port, std::uint32_t ipv4,
                                             const std::string& name)
{
    std::vector<std::uint8_t> out;
    out.reserve(10 + name.size());
    out.push_back(4);
    out.push_back(static_cast<std::uint8_t>(command));
    PutPort(out, port);
    if (ipv4 != 0) {
        PutIPv4(out, ipv4);
        out.push_back(0);
        return out;
    }
    const std::uint8_t marker[] = {0, 0, 0, 1, 0};  // address 0.0.0.1, then the empty user id
    out.insert(out.end(), marker, marker + sizeof marker);
    out.insert(out.end(), name.begin(), name.end());
    out.push_back(0);
    return out;
}

// Version, number of methods, then the methods: 2 is user name and password, 0 is no
// authentication. With credentials both are offered, and the proxy picks.
std::vector<std::uint8_t> BuildSocks5Greeting(bool withCredentials)
{
    if (withCredentials)
        return {5, 2, 2, 0};
    return {5, 1, 0};
}

// Each length travels as a single byte, hence the check before anything is written; on failure out
// stays empty. The leading 1 is the version of this exchange, not of SOCKS. "ab" and "xyz" give 1,
// 2, 'a', 'b', 3, 'x', 'y', 'z'.
int BuildSocks5AuthRequest(const std::string& user, const std::string& password, std::vector<std::uint8_t>& out)
{
    out.clear();
    if (user.size() > kProxyMaxNameLength || password.size() > kProxyMaxNameLength)
        return kProxyCredentialsTooLong;
    out.reserve(3 + user.size() + password.size());
    out.push_back(1);
    out.push_back(static_cast<std::uint8_t>(user.size()));
    out.insert(out.end(), user.begin(), user.end());
    out.push_back(static_cast<std::uint8_t>(password.size()));
    out.insert(out.end(), password.begin(), password.end());
    return kProxyOk;
}

int BuildSocks5ConnectRequest(int command, std::uint16_t port, std::uint32_t ipv4, const std::string& name,
                              std::vector<std::uint8_t>& out)
{
    out.clear();
    // The name matters only when there is no address; its length must fit the one byte written
    // below.
    if (ipv4 == 0 && (name.empty() || name.size() > kProxyMaxNameLength))
        return kProxyBadTarget;
    out.reserve(7 + (ipv4 != 0 ? 4 : name.size()));
    out.push_back(5);
    out.push_back(static_cast<std::uint8_t>(command));
    out.push_back(0);
    if (ipv4 != 0) {
        out.push_back(1);
        PutIPv4(out, ipv4);
    } else {
        out.push_back(3);
        out.push_back(static_cast<std::uint8_t>(name.size()));
        out.insert(out.end(), name.begin(), name.end());
    }
    PutPort(out, port);
    return kProxyOk;
}

std::string BuildHttpConnectRequest(const std::string& host, std::uint16_t port, bool withCredentials,
                                    const std::string& user, const std::string& password)
{
    const std::string target = host + ":" + std::to_string(port);
    std::string request = "CONNECT " + target + " HTTP/1.1\r\nHost: " + target + "\r\n";
    if (withCredentials) {
        // The receiver splits the pair at the first colon, so a user name must not contain one,
        // while a password may.
        const std::string pair = user + ":" + password;
        std::string basic;
        CBase64Coder::Encode(pair.data(), pair.size(), basic);
        request += "Authorization: Basic " + basic + "\r\n";
        request += "Proxy-Authorization: Basic " + basic + "\r\n";
    }
    request += "\r\n";
    return request;
}

// Reads two bytes. 90 is the SOCKS4 code for a granted request; other codes all give the same
// error.
int ParseSocks4Reply(const std::uint8_t* reply)
{
    return reply[0] == 0 && reply[1] == 90 ? kProxyOk : kProxyProtocolError;
}

int ParseSocks5MethodReply(const std::uint8_t* reply, bool withCredentials, int& method)
{
    // Stored before the checks, so it is set on failure too; on success it tells the caller
    // whether the credentials exchange must follow.
    method = reply[1];
    if (reply[0] != 5)
        return kProxySocks5BadVersion;
    if (reply[1] == 0)
        return kProxyOk;
    if (reply[1] == 2)
        return withCredentials ? kProxyOk : kProxySocks5AuthNeeded;
    return kProxySocks5NoMethod;
}

int ParseSocks5AuthReply(const std::uint8_t* reply)
{
    return reply[1] == 0 ? kProxyOk : kProxySocks5AuthRefused;
}

// Needs the first five bytes, because the address type and, for a name, its length decide how long
// the reply is. Four bytes of head and two of port surround the address: 4 + 4 + 2 = 10 for IPv4,
// 4 + 16 + 2 = 22 for IPv6. A name adds its length byte, so 11 characters make 18. On failure
// totalLength is 0.
int ParseSocks5ReplyHead(const std::uint8_t* head, std::size_t& totalLength)
{
    totalLength = 0;
    if (head[0] != 5 || head[1] != 0)
        return kProxyProtocolError;
    switch (head[3]) {
    case 1:
        totalLength = 10;
        return kProxyOk;
    case 3:
        totalLength = 7 + static_cast<std::size_t>(head[4]);
        return kProxyOk;
    case 4:
        totalLength = 22;
        return kProxyOk;
    default:
        return kProxyProtocolError;
    }
}

HttpResponseState CheckHttpConnectResponse(const std::string& text)
{
    static const char kStart[] = "HTTP/";
    const std::size_t startLength = sizeof kStart - 1;
    // Compares only what has arrived: "HT" may still become a valid answer, while "SS" is refused
    // at once.
    const std::size_t compared = text.size() < startLength ? text.size() : startLength;
    if (text.compare(0, compared, kStart, compared) != 0)
        return kHttpRefused;
    const std::size_t lineEnd = text.find("\r\n");
    if (lineEnd != std::string::npos) {
        // The first digit of the status decides, so 200 and 204 both pass. The space must lie
        // before the line end, which also keeps the index after it inside the text.
        const std::size_t space = text.find(' ');
        if (space == std::string::npos || space >= lineEnd || text[space + 1] != '2')
            return kHttpRefused;
        // The text must end exactly with the blank line. Bytes read beyond it would hide the end,
        // so the caller has to stop reading there.
        if (text.size() >= 4 && text.compare(text.size() - 4, 4, "\r\n\r\n") == 0)
            return kHttpComplete;
    }
    // Checked last, so an answer that completes right at the limit still counts.
    if (text.size() >= kProxyMaxHttpResponse)
        return kHttpRefused;
    return kHttpIncomplete;
}
