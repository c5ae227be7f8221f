// A proxy's answers to the handshake: the reply checkers on their own, then the
// proxy socket's whole handshake against a loopback listener that plays the proxy
// and sends the fuzzed bytes, cut into arbitrary writes.
//
// Input: [type][flags][cut seed][proxy bytes...]. type % 4 picks SOCKS4, SOCKS4A,
// SOCKS5 or HTTP CONNECT; flags bit 0 sends credentials, bit 1 names the target
// instead of giving its address.
//
// A model of each handshake says whether the bytes must be accepted and how many
// of them the handshake takes: the socket must agree, and must leave every byte
// after the handshake unread (they belong to the game server's stream).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <sys/socket.h>

#include "FuzzSupport.h"
#include "transport/ProxyMessages.h"
#include "transport/ProxySocket.h"
#include "transport/SocketApi.h"

namespace {

using Bytes = std::vector<uint8_t>;

constexpr int kWaitMs = 2000;
constexpr uint16_t kTargetPort = 4321;
constexpr char kTargetName[] = "game.example";

// Names are never looked up: a fuzz run asks no resolver.
class FuzzProxySocket : public CProxySocket
{
protected:
    bool LookupHost(const char*, uint32_t*) override { return false; }
};

struct Listener {
    SocketHandle socket = kInvalidSocket;
    uint16_t port = 0;
};

Listener& TheListener()
{
    static Listener listener;
    return listener;
}

// What the handshake must do with these bytes: accept them after `length` bytes,
// or refuse them (length unused).
struct Expected {
    bool accepted = false;
    size_t length = 0;
};

Expected Model(int type, bool withCredentials, const Bytes& b)
{
    Expected e;
    switch (type) {
    case kProxySocks4:
    case kProxySocks4a:
        e.accepted = b.size() >= 8 && b[0] == 0 && b[1] == 90;
        e.length = 8;
        return e;
    case kProxySocks5: {
        if (b.size() < 2 || b[0] != 5)
            return e;
        size_t p = 2;
        if (b[1] == 2 && withCredentials) {
            if (b.size() < 4 || b[3] != 0)
                return e;
            p = 4;
        } else if (b[1] != 0) {
            return e;
        }
        if (b.size() < p + 5 || b[p] != 5 || b[p + 1] != 0)
            return e;
        size_t total = 0;
        switch (b[p + 3]) {
        case 1: total = 10; break;
        case 3: total = 7 + size_t(b[p + 4]); break;
        case 4: total = 22; break;
        default: return e;
        }
        e.accepted = b.size() >= p + total;
        e.length = p + total;
        return e;
    }
    case kProxyHttp: {
        std::string text;
        for (size_t i = 0; i < b.size(); ++i) {
            text += char(b[i]);
            const HttpResponseState state = CheckHttpConnectResponse(text);
            if (state == kHttpRefused)
                return e;
            if (state == kHttpComplete) {
                e.accepted = true;
                e.length = i + 1;
                return e;
            }
        }
        return e;
    }
    default:
        return e;
    }
}

// The checkers alone, on the first bytes (zero-filled when short).
void CheckParsers(bool withCredentials, const Bytes& b)
{
    uint8_t head[kProxyMaxReply] = {};
    if (!b.empty())
        std::memcpy(head, b.data(), b.size() < sizeof head ? b.size() : sizeof head);

    if ((ParseSocks4Reply(head) == kProxyOk) != (head[0] == 0 && head[1] == 90))
        std::abort();
    int method = -1;
    const int methodResult = ParseSocks5MethodReply(head, withCredentials, method);
    if (method != head[1])
        std::abort();
    if (methodResult == kProxyOk && (head[0] != 5 || !(method == 0 || (method == 2 && withCredentials))))
        std::abort();
    if ((ParseSocks5AuthReply(head) == kProxyOk) != (head[1] == 0))
        std::abort();
    size_t total = 12345;
    const int headResult = ParseSocks5ReplyHead(head, total);
    if (headResult == kProxyOk ? (total < 7 || total > kProxyMaxReply || head[0] != 5 || head[1] != 0)
                               : total != 0)
        std::abort();

    const std::string text(b.begin(), b.end());
    const HttpResponseState http = CheckHttpConnectResponse(text);
    if (http == kHttpComplete &&
        (text.compare(0, 5, "HTTP/") != 0 || text.size() < 4 || text.compare(text.size() - 4, 4, "\r\n\r\n") != 0))
        std::abort();

    // The same bytes as a target: only a plain host name or address goes into a request.
    if (IsValidProxyTarget(text)) {
        if (text.empty() || text.size() > kProxyMaxNameLength)
            std::abort();
        for (char c : text)
            if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                  c == '.'))
                std::abort();
    }
}

bool WaitReadable(SocketHandle s, int ms)
{
    SocketPollItem item{s, kSocketReadable, 0};
    return SocketPoll(&item, 1, ms) > 0;
}

// Closes the proxy's end with a reset, so that no connection lingers in TIME_WAIT
// over a long run.
void CloseHard(SocketHandle s)
{
    linger l{1, 0};
    setsockopt(s, SOL_SOCKET, SO_LINGER, &l, sizeof l);
    SocketClose(s);
}

void RunHandshake(int type, bool withCredentials, bool byName, uint32_t cut, const Bytes& b)
{
    const Listener& listener = TheListener();
    if (listener.socket == kInvalidSocket)
        return;
    FuzzProxySocket proxy;
    if (withCredentials)
        proxy.SetProxyWithAuth(type, "127.0.0.1", listener.port, "player", "pass-word");
    else
        proxy.SetProxy(type, "127.0.0.1", listener.port);
    uint32_t target = 0;
    SocketParseIPv4("127.0.0.2", &target);
    const bool started = byName ? proxy.ConnectHost(kTargetName, kTargetPort) : proxy.ConnectAddr(target, kTargetPort);
    if (!started) {
        // Only SOCKS4 cannot pass a name on.
        if (!(byName && type == kProxySocks4 && proxy.GetLastError() == kProxyNameUnresolvable))
            std::abort();
        return;
    }
    if (!WaitReadable(listener.socket, kWaitMs))
        return;  // the machine's trouble, not the handshake's
    const SocketHandle peer = SocketAccept(listener.socket);
    if (peer == kInvalidSocket)
        return;
    if (SocketWaitConnected(proxy.GetSocket(), kWaitMs) != kSocketWaitConnected) {
        CloseHard(peer);
        return;
    }
    proxy.OnConnect(0);
    if (proxy.GetSocket() == kInvalidSocket)
        std::abort();  // the request could not go out on a fresh loopback connection

    const Expected expected = Model(type, withCredentials, b);
    size_t written = 0;
    bool closed = false;
    for (int round = 0; round < 100000; ++round) {
        if (proxy.GetSocket() == kInvalidSocket || proxy.IsHandshakeComplete())
            break;
        if (written < b.size()) {
            cut = cut * 1103515245u + 12345u;
            size_t take = 1 + (cut >> 16) % 300;
            if (take > b.size() - written)
                take = b.size() - written;
            if (SocketSend(peer, b.data() + written, take) != int(take))
                break;
            written += take;
        } else if (!closed) {
            // No more from the proxy: the handshake must end one way or the other.
            shutdown(peer, SHUT_WR);
            closed = true;
        }
        if (!WaitReadable(proxy.GetSocket(), kWaitMs))
            break;
        proxy.OnReceive();
    }

    const bool complete = proxy.IsHandshakeComplete();
    if (complete != expected.accepted)
        std::abort();
    if (!complete && proxy.GetSocket() != kInvalidSocket)
        std::abort();  // every refusal closes the socket
    if (complete) {
        if (proxy.GetLastError() != kProxyOk || written < expected.length)
            std::abort();
        // What follows the handshake is still there for the connection, byte for byte.
        const SocketHandle s = proxy.GetSocket();
        size_t left = written - expected.length;
        size_t offset = expected.length;
        uint8_t buffer[512];
        while (left > 0) {
            if (!WaitReadable(s, kWaitMs))
                std::abort();  // the handshake took bytes past its end
            const int n = SocketRecv(s, buffer, left < sizeof buffer ? left : sizeof buffer);
            if (n <= 0)
                std::abort();
            if (std::memcmp(buffer, b.data() + offset, size_t(n)) != 0)
                std::abort();
            left -= size_t(n);
            offset += size_t(n);
        }
        if (WaitReadable(s, 0) && SocketRecv(s, buffer, 1) > 0)
            std::abort();  // the handshake left some of its own bytes unread
    }
    CloseHard(peer);
    proxy.Close();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    QuietLog();
    SocketStartup();
    Listener& listener = TheListener();
    listener.socket = SocketListenLoopback(&listener.port);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 3)
        return 0;
    const int type = kProxySocks4 + data[0] % 4;
    const bool withCredentials = (data[1] & 1) != 0;
    const bool byName = (data[1] & 2) != 0;
    const uint32_t cut = data[2] * 2654435761u + 1;
    const Bytes bytes(data + 3, data + size);
    CheckParsers(withCredentials, bytes);
    RunHandshake(type, withCredentials, byName, cut, bytes);
    return 0;
}
