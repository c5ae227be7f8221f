/*
 * Acts as a SOCKS4, SOCKS4A, SOCKS5 or HTTP CONNECT proxy whose answers can be made to fail on
 * purpose. Run accepts clients and serves them one after another on the service's thread. Serve
 * picks the handshake for the configured type, which records what the client asked for and returns
 * a connected target or kInvalidSocket. The outcome is then published under m_lock, and a
 * successful handshake goes on to Relay until an end closes or the proxy stops. Run owns the
 * client socket and Serve the target.
 */
#include "tests/peers/TestProxy.h"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "transport/Base64Coder.h"

namespace testpeers {

namespace {

constexpr std::size_t kMaxText = 255;
constexpr std::size_t kMaxHttpHead = 8192;
constexpr int kTargetConnectMs = 5000;

std::uint16_t LoadPort(const std::uint8_t* p)
{
    // Ports travel high byte first: 0x1F, 0x90 gives 31 * 256 + 144 = 8080. StorePort does the
    // reverse.
    return static_cast<std::uint16_t>((p[0] << 8) | p[1]);
}

void StorePort(std::uint8_t* p, std::uint16_t port)
{
    p[0] = static_cast<std::uint8_t>(port >> 8);
    p[1] = static_cast<std::uint8_t>(port & 0xFF);
}

// Sends a handshake's last answer: the target when it went out; otherwise the
// target is closed and the handshake has failed.
SocketHandle Answer(SocketHandle client, const void* answer, std::size_t size, SocketHandle target)
{
    // For a refusal target is already kInvalidSocket, so the result is the same whether or not the
    // answer went out.
    if (SendAllBytes(client, answer, size))
        return target;
    SocketClose(target);
    return kInvalidSocket;
}

}  // namespace

CTestProxy::CTestProxy(ProxyOptions options) : m_options(std::move(options))
{
}

CTestProxy::~CTestProxy()
{
    Stop();
}

bool CTestProxy::Start()
{
    return m_service.Start(0, [this] { Run(); });
}

void CTestProxy::Stop()
{
    m_service.Stop();
}

int CTestProxy::Relays() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_relays;
}

int CTestProxy::Clients() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_clients;
}

ProxyRequestSeen CTestProxy::LastRequest() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_last;
}

// Failed handshakes count as well; Relays tells how many reached a target. Waiting here before
// LastRequest matters, because the client can receive its answer before the record is published.
bool CTestProxy::WaitForHandshakes(int count, int timeoutMs)
{
    std::unique_lock<std::mutex> lock(m_lock);
    return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                              [this, count] { return m_handshakes >= count; });
}

void CTestProxy::Run()
{
    while (!m_service.Stopping()) {
        if (!WaitReadable(m_service.Listener(), m_service.WakeRead()))
            continue;  // the limit passed, or Stop: the loop condition decides
        const SocketHandle client = SocketAccept(m_service.Listener());
        if (client == kInvalidSocket)
            continue;
        if (SocketSetNonBlocking(client)) {
            {
                std::lock_guard<std::mutex> guard(m_lock);
                ++m_clients;
            }
            Serve(client);
        }
        // Closes the client on every path after a successful accept, so Serve and the handshakes
        // must leave it open.
        SocketClose(client);
    }
}

// The default limit applies to each call, not to the whole handshake, and Stop ends the wait
// through the wake socket. A size of 0 succeeds at once, which lets empty names and passwords
// through.
bool CTestProxy::Read(SocketHandle socket, void* data, std::size_t size)
{
    return RecvExactBytes(socket, m_service.WakeRead(), data, size);
}

bool CTestProxy::ReadText(SocketHandle socket, std::string& text, std::size_t limit)
{
    text.clear();
    // The length is unknown in advance, so bytes are taken singly to leave the next field unread.
    // With a limit of 255 the loop reads up to 256 bytes: 255 characters and the terminator. A
    // longer text fails.
    for (std::size_t i = 0; i <= limit; ++i) {
        char c = 0;
        if (!Read(socket, &c, 1))
            return false;
        if (c == '\0')
            return true;
        text += c;
    }
    return false;
}

void CTestProxy::Hold(SocketHandle client)
{
    // Takes what comes and never answers, until the client gives up or Stop.
    std::uint8_t sink[512];
    for (int pass = 0; pass < 1000000 && !m_service.Stopping(); ++pass) {
        // A false result may be the time limit or a stop; the loop condition tells them apart.
        if (!WaitReadable(client, m_service.WakeRead()))
            continue;
        const int n = SocketRecv(client, sink, sizeof sink);
        if (n == 0 || (n < 0 && !SocketErrorIsWouldBlock(SocketLastError())))
            return;
    }
}

SocketHandle CTestProxy::ConnectTarget(const std::string& host, std::uint16_t port)
{
    std::string dotted = host;
    // The table is searched before parsing, so it can redirect a dotted address as well as a name.
    // A host that is in neither form fails, as no DNS lookup is made.
    const auto named = m_options.names.find(host);
    if (named != m_options.names.end())
        dotted = named->second;
    std::uint32_t ipv4 = 0;
    if (!SocketParseIPv4(dotted.c_str(), &ipv4))
        return kInvalidSocket;
    return ConnectTo(ipv4, port, kTargetConnectMs);
}

void CTestProxy::Serve(SocketHandle client)
{
    ProxyRequestSeen seen;
    SocketHandle target = kInvalidSocket;
    switch (m_options.type) {
    case kProxySocks4:
    case kProxySocks4a:
        target = HandshakeSocks4(client, seen);
        break;
    case kProxySocks5:
        target = HandshakeSocks5(client, seen);
        break;
    case kProxyHttp:
        target = HandshakeHttp(client, seen);
        break;
    default:
        break;
    }
    {
        std::lock_guard<std::mutex> guard(m_lock);
        // Stored for failed handshakes too, holding whatever had been read by then.
        m_last = seen;
        ++m_handshakes;
        if (target != kInvalidSocket)
            ++m_relays;
    }
    m_changed.notify_all();
    if (target != kInvalidSocket) {
        Relay(client, target);
        SocketClose(target);
    } else if (m_options.behaviour == ProxyBehaviour::NeverAnswer) {
        // Keeps the connection open and silent; returning instead would let Run close it, which
        // the client would notice.
        Hold(client);
    }
}

SocketHandle CTestProxy::HandshakeSocks4(SocketHandle client, ProxyRequestSeen& seen)
{
    std::uint8_t head[8];
    std::string userId;
    // The fixed part holds version, command, port and address; 4 and 1 mean a SOCKS4 connect. The
    // user id must be read to reach what follows, but it is not compared with anything.
    if (!Read(client, head, sizeof head) || head[0] != 4 || head[1] != 1 || !ReadText(client, userId, kMaxText))
        return kInvalidSocket;
    seen.port = LoadPort(head + 2);
    // 0.0.0.x with x not 0: the SOCKS4A form, a name follows the user id.
    if (m_options.type == kProxySocks4a && head[4] == 0 && head[5] == 0 && head[6] == 0 && head[7] != 0) {
        if (!ReadText(client, seen.host, kMaxText))
            return kInvalidSocket;
        seen.byName = true;
    } else {
        std::uint32_t ipv4;
        std::memcpy(&ipv4, head + 4, 4);
        seen.host = FormatIPv4(ipv4);
    }
    // Comes after the parsing, so LastRequest shows the request even though no answer is sent.
    if (m_options.behaviour == ProxyBehaviour::NeverAnswer)
        return kInvalidSocket;
    SocketHandle target = kInvalidSocket;
    // Behaviours other than Relay make no connection and so end in the refusal below.
    if (m_options.behaviour == ProxyBehaviour::Relay)
        target = ConnectTarget(seen.host, seen.port);
    // In SOCKS4, 90 grants the request and 91 rejects it. The client's port and address bytes are
    // echoed behind the code.
    std::uint8_t reply[8] = {0, static_cast<std::uint8_t>(target != kInvalidSocket ? 90 : 91)};
    std::memcpy(reply + 2, head + 2, 6);
    return Answer(client, reply, sizeof reply, target);
}

// Goes through method choice, optional user name and password, and the connect request. Each step
// reads exactly its own bytes, since anything beyond them belongs to the next step or to the
// relayed stream.
SocketHandle CTestProxy::HandshakeSocks5(SocketHandle client, ProxyRequestSeen& seen)
{
    std::uint8_t greeting[2];
    if (!Read(client, greeting, 2) || greeting[0] != 5 || greeting[1] == 0)
        return kInvalidSocket;
    // The count is one byte, so 255 entries hold the longest possible list.
    std::uint8_t methods[255];
    if (!Read(client, methods, greeting[1]))
        return kInvalidSocket;
    bool offersNone = false, offersCredentials = false;
    for (int i = 0; i < greeting[1]; ++i) {
        // Method 0 is no authentication, method 2 is user name and password.
        offersNone = offersNone || methods[i] == 0;
        offersCredentials = offersCredentials || methods[i] == 2;
    }
    seen.credentialsOffered = offersCredentials;
    std::uint8_t choice[2] = {5, 0};
    bool askCredentials = false;
    switch (m_options.behaviour) {
    case ProxyBehaviour::NeverAnswer:
        return kInvalidSocket;
    case ProxyBehaviour::WrongVersion:
        choice[0] = 4;
        SendAllBytes(client, choice, 2);
        return kInvalidSocket;
    case ProxyBehaviour::NoAcceptableMethod:
        choice[1] = 0xFF;
        SendAllBytes(client, choice, 2);
        return kInvalidSocket;
    case ProxyBehaviour::DemandCredentials:
        // Chooses method 2 even if the client did not offer it, unlike the default case.
        askCredentials = true;
        break;
    default:
        // The method the proxy needs must be on offer. A client offering just method 0 while
        // credentials are required gets 0xFF, the code for no acceptable method.
        if (m_options.requireCredentials ? !offersCredentials : !offersNone) {
            choice[1] = 0xFF;
            SendAllBytes(client, choice, 2);
            return kInvalidSocket;
        }
        askCredentials = m_options.requireCredentials;
        break;
    }
    choice[1] = askCredentials ? 2 : 0;
    if (!SendAllBytes(client, choice, 2))
        return kInvalidSocket;

    if (askCredentials) {
        std::uint8_t length[2];
        char text[256];
        // Here length[0] is the version of the login exchange, which is 1, and length[1] the size
        // of the user name.
        if (!Read(client, length, 2) || length[0] != 1 || !Read(client, text, length[1]))
            return kInvalidSocket;
        // Copied out now because the password is read into the same buffer, and its size into
        // length[0].
        seen.user.assign(text, length[1]);
        if (!Read(client, length, 1) || !Read(client, text, length[0]))
            return kInvalidSocket;
        seen.password.assign(text, length[0]);
        const bool pass = seen.user == m_options.user && seen.password == m_options.password;
        const std::uint8_t answer[2] = {1, static_cast<std::uint8_t>(pass ? 0 : 1)};
        // A wrong login is answered with 1 before the handshake ends, so the client learns why.
        if (!SendAllBytes(client, answer, 2) || !pass)
            return kInvalidSocket;
    }

    std::uint8_t request[4];
    if (!Read(client, request, 4) || request[0] != 5 || request[1] != 1)
        return kInvalidSocket;
    // Address type 1 is four IPv4 bytes; type 3 is a length byte followed by a name.
    if (request[3] == 1) {
        std::uint32_t ipv4;
        if (!Read(client, &ipv4, 4))
            return kInvalidSocket;
        seen.host = FormatIPv4(ipv4);
    } else if (request[3] == 3) {
        std::uint8_t length;
        char name[256];
        if (!Read(client, &length, 1) || !Read(client, name, length))
            return kInvalidSocket;
        seen.host.assign(name, length);
        seen.byName = true;
    } else {
        return kInvalidSocket;
    }
    std::uint8_t port[2];
    if (!Read(client, port, 2))
        return kInvalidSocket;
    seen.port = LoadPort(port);

    SocketHandle target = kInvalidSocket;
    // DemandCredentials gets here after a correct login and then relays normally. The remaining
    // behaviours skip the connection and answer with code 5, connection refused.
    if (m_options.behaviour == ProxyBehaviour::Relay || m_options.behaviour == ProxyBehaviour::DemandCredentials)
        target = ConnectTarget(seen.host, seen.port);
    std::uint8_t reply[10] = {5, static_cast<std::uint8_t>(target != kInvalidSocket ? 0 : 5), 0, 1, 127, 0, 0, 1};
    StorePort(reply + 8, m_service.Port());
    return Answer(client, reply, sizeof reply, target);
}

SocketHandle CTestProxy::HandshakeHttp(SocketHandle client, ProxyRequestSeen& seen)
{
    // A reference, so even an incomplete head ends up in LastRequest.
    std::string& head = seen.httpHead;
    // Reads single bytes up to the blank line, because bytes after it already belong to the tunnel
    // and must stay in the socket for Relay.
    while (head.size() < 4 || head.compare(head.size() - 4, 4, "\r\n\r\n") != 0) {
        char c;
        if (head.size() >= kMaxHttpHead || !Read(client, &c, 1))
            return kInvalidSocket;
        head += c;
    }
    // "CONNECT host:port HTTP/1.1"
    const std::size_t lineEnd = head.find("\r\n");
    const std::string line = head.substr(0, lineEnd);
    const std::string prefix = "CONNECT ";
    const std::size_t space = line.rfind(' ');
    // In "CONNECT localhost:80 HTTP/1.1" the prefix is 8 long and the last space is at 20, leaving
    // 12 characters for the target. A space at 8 or earlier would mean an empty target or none.
    if (line.compare(0, prefix.size(), prefix) != 0 || space == std::string::npos || space <= prefix.size() ||
        line.substr(space) != " HTTP/1.1")
        return kInvalidSocket;
    const std::string authority = line.substr(prefix.size(), space - prefix.size());
    const std::size_t colon = authority.rfind(':');
    if (colon == std::string::npos)
        return kInvalidSocket;
    seen.host = authority.substr(0, colon);
    seen.port = static_cast<std::uint16_t>(std::atoi(authority.c_str() + colon + 1));
    std::uint32_t ipv4;
    // A host that does not parse as a dotted address counts as a name.
    seen.byName = !SocketParseIPv4(seen.host.c_str(), &ipv4);

    const std::string authHeader = "\r\nProxy-Authorization: Basic ";
    // Starting the search text with a line break matches the header just at the beginning of a
    // line. The spelling must be exact.
    const std::size_t auth = head.find(authHeader);
    std::string offered;
    if (auth != std::string::npos) {
        const std::size_t start = auth + authHeader.size();
        // The head ends with a blank line, so a line end after the value is certain to be found.
        offered = head.substr(start, head.find("\r\n", start) - start);
        seen.credentialsOffered = true;
    }
    if (m_options.behaviour == ProxyBehaviour::NeverAnswer)
        return kInvalidSocket;
    std::string expected;
    const std::string pair = m_options.user + ":" + m_options.password;
    // Basic credentials are compared in encoded form: user a with password b makes a:b, which is
    // YTpi in Base64.
    CBase64Coder::Encode(pair.data(), pair.size(), expected);
    const char* status = nullptr;
    // Behaviours other than Relay get 403 whatever the credentials; 407 is for a relaying proxy
    // that requires them. Either way no target is contacted.
    if (m_options.behaviour != ProxyBehaviour::Relay)
        status = "HTTP/1.1 403 Forbidden\r\n\r\n";
    else if (m_options.requireCredentials && offered != expected)
        status = "HTTP/1.1 407 Proxy Authentication Required\r\nProxy-Authenticate: Basic realm=\"test\"\r\n\r\n";
    SocketHandle target = kInvalidSocket;
    // A null status means that nothing has refused the request so far.
    if (status == nullptr) {
        target = ConnectTarget(seen.host, seen.port);
        status = target != kInvalidSocket ? "HTTP/1.1 200 Connection established\r\nProxy-Agent: test\r\n\r\n"
                                          : "HTTP/1.1 502 Bad Gateway\r\n\r\n";
    }
    return Answer(client, status, std::strlen(status), target);
}

// Copies in both directions on one thread, at most one block per side and round, so a busy side
// cannot shut out the other. Neither socket is closed here.
void CTestProxy::Relay(SocketHandle client, SocketHandle target)
{
    std::vector<std::uint8_t> block(65536);
    for (int pass = 0; pass < 100000000 && !m_service.Stopping(); ++pass) {
        SocketPollItem items[3] = {{m_service.WakeRead(), kSocketReadable, 0}, {client, kSocketReadable, 0},
                                   {target, kSocketReadable, 0}};
        const int ready = SocketPoll(items, 3, kPeerGiveUpMs);
        // A poll that just times out continues, so an idle connection is kept. The wake socket
        // comes first and ends the relay without reading further data.
        if (ready < 0 || items[0].ready != 0)
            return;
        for (int side = 1; side <= 2; ++side) {
            if (items[side].ready == 0)
                continue;
            const SocketHandle from = items[side].socket;
            // Item 1 is the client, so its bytes go to the target, and the other way round for
            // item 2.
            const SocketHandle to = side == 1 ? target : client;
            const int n = SocketRecv(from, block.data(), block.size());
            if (n == 0 || (n < 0 && !SocketErrorIsWouldBlock(SocketLastError())))
                return;  // either end closing ends both
            // The block is sent completely before the buffer is reused. While the receiver is slow
            // the opposite direction waits as well, up to the send limit.
            if (n > 0 && !SendAllBytes(to, block.data(), std::size_t(n)))
                return;
        }
    }
}

}  // namespace testpeers
