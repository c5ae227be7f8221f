#pragma once
// A SOCKS4, SOCKS4A, SOCKS5 or HTTP CONNECT proxy on 127.0.0.1 for tests. It reads
// the client's handshake byte by byte as a proxy server does (RFC 1928, RFC 1929,
// the SOCKS4 and 4A protocol, HTTP/1.1 CONNECT), connects to the target and relays
// both ways until either end closes. It can also refuse in each of the ways the
// client knows, or never answer. One client at a time.

#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>

#include "tests/peers/PeerSockets.h"
#include "tools/loopback/LoopbackService.h"
#include "transport/ProxyMessages.h"

namespace testpeers {

enum class ProxyBehaviour {
    Relay,
    NeverAnswer,         // reads the first message and says nothing
    Refuse,              // SOCKS4 reply 91, SOCKS5 connect reply 5 (refused), HTTP 403
    WrongVersion,        // SOCKS5: the method reply carries version 4
    NoAcceptableMethod,  // SOCKS5: method 0xFF
    DemandCredentials,   // SOCKS5: method 2 whatever was offered
};

struct ProxyOptions {
    int type = kProxySocks5;
    ProxyBehaviour behaviour = ProxyBehaviour::Relay;
    // SOCKS5 and HTTP: when set, only these credentials pass (SOCKS5 picks method 2,
    // HTTP wants the Basic header); otherwise none are asked for.
    bool requireCredentials = false;
    std::string user;
    std::string password;
    // Host names the proxy can resolve, to dotted addresses; anything else fails.
    std::map<std::string, std::string> names;
};

// What the last client asked for.
struct ProxyRequestSeen {
    std::string host;      // the name, or the dotted address
    std::uint16_t port = 0;
    bool byName = false;
    bool credentialsOffered = false;  // SOCKS5 method 2 offered, or an HTTP Basic header
    std::string user;
    std::string password;
    std::string httpHead;  // the whole HTTP request head
};

class CTestProxy {
public:
    explicit CTestProxy(ProxyOptions options);
    ~CTestProxy();
    CTestProxy(const CTestProxy&) = delete;
    CTestProxy& operator=(const CTestProxy&) = delete;

    bool Start();
    void Stop();
    std::uint16_t Port() const { return m_service.Port(); }

    // Handshakes that reached the relay.
    int Relays() const;
    // Clients accepted.
    int Clients() const;
    ProxyRequestSeen LastRequest() const;
    // Waits until count clients have been accepted and their handshakes have ended
    // (relayed, refused or failed).
    bool WaitForHandshakes(int count, int timeoutMs);

private:
    void Run();
    void Serve(SocketHandle client);
    // The target socket, or kInvalidSocket after the refusal was sent.
    SocketHandle HandshakeSocks4(SocketHandle client, ProxyRequestSeen& seen);
    SocketHandle HandshakeSocks5(SocketHandle client, ProxyRequestSeen& seen);
    SocketHandle HandshakeHttp(SocketHandle client, ProxyRequestSeen& seen);
    SocketHandle ConnectTarget(const std::string& host, std::uint16_t port);
    void Relay(SocketHandle client, SocketHandle target);
    bool Read(SocketHandle socket, void* data, std::size_t size);
    bool ReadText(SocketHandle socket, std::string& text, std::size_t limit);  // up to and without the NUL
    void Hold(SocketHandle client);

    const ProxyOptions m_options;
    loopback::CLoopbackService m_service;

    mutable std::mutex m_lock;
    std::condition_variable m_changed;
    int m_clients = 0;
    int m_handshakes = 0;
    int m_relays = 0;
    ProxyRequestSeen m_last;
};

}  // namespace testpeers
