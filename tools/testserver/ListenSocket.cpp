#include "tools/testserver/ListenSocket.h"

#ifdef _WIN32
#include <winsock2.h>
#include <ws2tcpip.h>
#else
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#endif

namespace testserver {

SocketHandle ListenOnLoopback(std::uint16_t port, std::uint16_t* bound)
{
    if (port == 0) {
        SocketHandle listener = SocketListenLoopback(bound);
        if (listener != kInvalidSocket && !SocketSetNonBlocking(listener)) {
            SocketClose(listener);
            return kInvalidSocket;
        }
        return listener;
    }
    SocketHandle listener = SocketCreateTcp();
    if (listener == kInvalidSocket)
        return kInvalidSocket;
#ifndef _WIN32
    // A restarted server gets its port back at once; on Windows the same option
    // would let two servers share a port, so it stays off there.
    int reuse = 1;
    setsockopt(int(listener), SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse);
#endif
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
#ifdef _WIN32
    const SOCKET native = static_cast<SOCKET>(listener);
#else
    const int native = listener;
#endif
    if (bind(native, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 || listen(native, 16) != 0 ||
        !SocketSetNonBlocking(listener)) {
        SocketClose(listener);
        return kInvalidSocket;
    }
    if (bound)
        *bound = port;
    return listener;
}

}  // namespace testserver
