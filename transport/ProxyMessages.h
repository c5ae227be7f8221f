#pragma once
// The bytes of the proxy handshakes (SOCKS4, SOCKS4A, SOCKS5 with RFC 1929 user
// and password, HTTP/1.1 CONNECT with Basic credentials) and the checks of the
// proxies' replies. No sockets here.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// [PROXY] Sock of the hall's settings.
enum ProxyType {
    kProxyNone = 0,
    kProxySocks4 = 1,
    kProxySocks4a = 2,
    kProxySocks5 = 3,
    kProxyHttp = 4,
};

// The proxy socket's last error.
enum ProxyError {
    kProxyOk = 0,
    kProxyUnreachable = 1,         // the proxy cannot be reached
    kProxyProtocolError = 2,       // a message did not go out, a reply was wrong, or the socket failed
    kProxySocks5BadVersion = 3,    // the SOCKS5 proxy answered with another version than 5
    kProxySocks5NoMethod = 4,      // the SOCKS5 proxy accepted none of the offered methods
    kProxySocks5AuthRefused = 5,   // the SOCKS5 user name and password were refused
    kProxySocks5AuthNeeded = 6,    // the SOCKS5 proxy wants user and password but none are set
    kProxyNameUnresolvable = 7,    // the target's name cannot be resolved and cannot be passed on
    kProxyTimedOut = 8,            // the handshake did not end within its time limit
    kProxyBadTarget = 9,           // the target is not an IPv4 address or a plain host name that fits
    kProxyCredentialsTooLong = 10, // a SOCKS5 user name or password longer than 255 bytes
    kProxyBadSettings = 11,        // an unknown proxy type or a port outside 1..65535
};

inline constexpr int kProxyTimeoutMs = 10000;
// SOCKS5 carries names, user names and passwords behind one length byte.
inline constexpr std::size_t kProxyMaxNameLength = 255;
// An HTTP proxy's answer up to its empty line; a longer one is refused.
inline constexpr std::size_t kProxyMaxHttpResponse = 8192;
// The longest SOCKS5 connect reply: 4 + 1 + 255 + 2 bytes.
inline constexpr std::size_t kProxyMaxReply = 262;

inline constexpr int kProxyCommandConnect = 1;

// A target that may go into a request: a dotted IPv4 address, or a host name of
// letters, digits, '-' and '.' of 1..255 characters. Nothing else (no spaces, no
// CR LF, no ':') can then reach the request bytes.
bool IsValidProxyTarget(const std::string& host);

// "a.b.c.d" of an address in network order.
std::string FormatIPv4(std::uint32_t ipv4);

// 4, command, port, IPv4, empty user id (9 bytes). With ipv4 0 the SOCKS4A form:
// address 0.0.0.1, empty user id, the name and its terminating 0.
std::vector<std::uint8_t> BuildSocks4Request(int command, std::uint16_t port, std::uint32_t ipv4,
                                             const std::string& name);

// 5, 1, 0 (no authentication), or with credentials 5, 2, 2, 0 (user/password, none).
std::vector<std::uint8_t> BuildSocks5Greeting(bool withCredentials);

// 1, user length, user, password length, password. kProxyCredentialsTooLong when
// either is longer than 255 bytes.
int BuildSocks5AuthRequest(const std::string& user, const std::string& password,
                           std::vector<std::uint8_t>& out);

// 5, command, 0, then address type 1 and the IPv4, or (ipv4 0) address type 3, the
// name's length and the name; then the port. kProxyBadTarget for an empty name or
// one longer than 255 bytes.
int BuildSocks5ConnectRequest(int command, std::uint16_t port, std::uint32_t ipv4, const std::string& name,
                              std::vector<std::uint8_t>& out);

// "CONNECT host:port HTTP/1.1", "Host: host:port", with credentials the
// "Authorization" and "Proxy-Authorization" lines with Basic user:password, and the
// empty line.
std::string BuildHttpConnectRequest(const std::string& host, std::uint16_t port, bool withCredentials,
                                    const std::string& user, const std::string& password);

// The 8-byte SOCKS4 reply: byte 0 must be 0 and byte 1 90 (granted).
int ParseSocks4Reply(const std::uint8_t* reply);

// The 2-byte SOCKS5 method choice. kProxyOk with method 0 (go on with the connect
// request) or 2 (send the user and password; only when offered), else an error.
int ParseSocks5MethodReply(const std::uint8_t* reply, bool withCredentials, int& method);

// The 2-byte RFC 1929 answer: byte 1 must be 0.
int ParseSocks5AuthReply(const std::uint8_t* reply);

// The first 5 bytes of the SOCKS5 connect reply: version 5, status 0, and the
// length of the whole reply from its address type (1: 10 bytes, 3: 7 + the name's
// length, 4: 22). Any other address type leaves the length unknown: refused.
int ParseSocks5ReplyHead(const std::uint8_t* head, std::size_t& totalLength);

enum HttpResponseState { kHttpIncomplete, kHttpComplete, kHttpRefused };
// The HTTP proxy's answer collected so far. It must start as "HTTP/"; its first
// line needs a space followed by a 2xx status; an empty line ends it. Longer than
// kProxyMaxHttpResponse without the end: refused.
HttpResponseState CheckHttpConnectResponse(const std::string& text);
