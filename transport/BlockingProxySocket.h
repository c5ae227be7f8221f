#pragma once
// Connects through a proxy and runs its handshake to the end on the calling thread,
// waiting on the socket itself (poll) so that it works before any window exists.

#include "transport/ProxySocket.h"

class CBlockingProxySocket : public CProxySocket {
public:
    // Proxy type 0 connects straight to the target. SOCKS5 and HTTP offer
    // credentials whenever a user is passed (even an empty one); SOCKS4 and SOCKS4A
    // never do. The whole connect and handshake must end within timeoutMs.
    // On success the socket (GetSocket, non-blocking) is connected to the target
    // with no handshake byte left unread; on failure it is closed and GetLastError
    // tells why (kProxyTimedOut when the limit passed).
    virtual bool BlockingConnect(const char* target, int targetPort, int proxyType, const char* proxyHost,
                                 int proxyPort, const char* user, const char* password,
                                 int timeoutMs = kProxyTimeoutMs);
};
