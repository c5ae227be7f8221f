#pragma once
// A TCP socket that reaches its target through a SOCKS4, SOCKS4A, SOCKS5 or HTTP
// CONNECT proxy. It is driven by readiness events (OnConnect once the connect has
// finished, OnReceive when the socket is readable); CBlockingProxySocket runs them
// from a poll loop. After a successful handshake the socket is connected to the
// target, no handshake byte is left unread, and Detach hands the handle on.

#include <cstdint>
#include <string>
#include <vector>

#include "transport/ProxyMessages.h"
#include "transport/SocketApi.h"

class CProxySocket {
public:
    CProxySocket() = default;
    virtual ~CProxySocket();
    CProxySocket(const CProxySocket&) = delete;
    CProxySocket& operator=(const CProxySocket&) = delete;

    void SetProxyType(int type);
    void SetProxy(int type, const char* host, int port);
    void SetProxyWithAuth(int type, const char* host, int port, const char* user, const char* password);

    // Empties the reply buffers, state and step 0, closes the socket.
    virtual void Close();
    virtual void OnReceive();
    // error: 0 when the connect has finished, else its failure.
    virtual void OnConnect(int error);
    // Starts the connect to the proxy (or, type 0, to the target) for a target in
    // network order. True while the connect is under way; false with the last error set.
    virtual bool ConnectAddr(std::uint32_t targetIPv4, int targetPort);
    // The target as a dotted address or a host name; a name that cannot be resolved
    // here is left to SOCKS4A, SOCKS5 and HTTP proxies.
    virtual bool ConnectHost(const char* targetHost, int targetPort);

    SocketHandle GetSocket() const { return m_socket; }
    // Gives up the socket without closing it (the connection takes it over).
    SocketHandle Detach();
    int GetLastError() const { return m_lastError; }
    int GetState() const { return m_state; }
    int GetStep() const { return m_step; }
    // Set only by the completion paths of the handshake (or of a direct connect).
    bool IsHandshakeComplete() const { return m_complete; }

protected:
    virtual void OnProxyError(int state);
    // Name lookup of the target and the proxy host; dotted addresses never get here.
    virtual bool LookupHost(const char* name, std::uint32_t* ipv4);

    // Records the error, closes the socket and tells OnProxyError.
    void Fail(int error);

private:
    enum { kStateIdle = 0, kStateConnecting = 1 };

    bool Resolve(const char* host, std::uint32_t* ipv4);
    bool StartConnect(std::uint32_t targetIPv4, int targetPort);
    bool SendMessage(const std::uint8_t* data, std::size_t size);
    bool SendMessage(const std::vector<std::uint8_t>& bytes) { return SendMessage(bytes.data(), bytes.size()); }
    // Forgets the handshake's progress; complete tells whether it ended well.
    void ResetHandshake(bool complete);
    void Complete();
    void ExpectReply(std::size_t size);
    // 1 when the expected bytes are in, 0 when the socket has no more for now, -1 on failure.
    int CollectReply();
    void ReceiveSocks4();
    void ReceiveSocks5();
    void ReceiveHttp();
    void SendSocks5Connect();

    std::string m_targetHost;
    std::uint8_t m_reply[kProxyMaxReply] = {};
    std::size_t m_expected = 0;
    std::size_t m_received = 0;
    std::string m_httpResponse;
    int m_step = 0;
    int m_state = kStateIdle;
    std::uint16_t m_targetPort = 0;  // host order
    std::uint32_t m_targetIPv4 = 0;  // network order; 0 when the proxy resolves the name
    int m_lastError = kProxyOk;
    int m_proxyType = kProxyNone;
    std::string m_proxyHost;
    int m_proxyPort = 0;
    std::string m_user;
    std::string m_password;
    bool m_useCredentials = false;
    SocketHandle m_socket = kInvalidSocket;
    bool m_complete = false;
};
