/*
 * Moves bytes over non-blocking sockets as if they were blocking, but with time limits. The send
 * and receive loops try the socket first and poll when it would block, measuring the remaining
 * time against one deadline fixed at entry. RecvExactBytes waits through WaitReadable, which gives
 * the wake socket priority over data. ConnectTo produces sockets in the non-blocking mode these
 * loops rely on.
 */
#include "tests/peers/PeerSockets.h"

#include <chrono>

#include "transport/Utilities.h"

namespace testpeers {

namespace {

using Clock = std::chrono::steady_clock;

}  // namespace

bool WaitReadable(SocketHandle socket, SocketHandle wake, int timeoutMs)
{
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (int pass = 0; pass < 1000; ++pass) {
        SocketPollItem items[2] = {{socket, kSocketReadable, 0}, {wake, kSocketReadable, 0}};
        // Without a wake socket the second item stays out of the poll, and its ready field is not
        // consulted.
        const int count = wake == kInvalidSocket ? 1 : 2;
        const int left = RemainingMs(deadline);
        const int ready = SocketPoll(items, count, left);
        if (ready < 0)
            return false;
        // Checked before the data socket, so a stop wins even when both are readable.
        if (count == 2 && items[1].ready != 0)
            return false;
        if (items[0].ready != 0)
            return true;
        // Tested after the poll, so a timeout of 0 still finds data that has already arrived.
        if (left == 0)
            return false;
    }
    return false;
}

bool SendAllBytes(SocketHandle socket, const void* data, std::size_t size, int timeoutMs)
{
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    std::size_t sent = 0;
    // A size of 0 skips the loop and succeeds without touching the socket.
    for (int pass = 0; sent < size && pass < 1000000; ++pass) {
        const int n = SocketSend(socket, bytes + sent, size - sent);
        if (n > 0) {
            sent += std::size_t(n);
            continue;
        }
        // A full send buffer is the one error that leads to waiting; others end the send, with
        // part of the data possibly gone out.
        if (n < 0 && !SocketErrorIsWouldBlock(SocketLastError()))
            return false;
        const int left = RemainingMs(deadline);
        if (left == 0)
            return false;
        SocketPollItem item{socket, kSocketWritable, 0};
        if (SocketPoll(&item, 1, left) < 0)
            return false;
    }
    return sent == size;
}

bool RecvExactBytes(SocketHandle socket, SocketHandle wake, void* data, std::size_t size, int timeoutMs)
{
    auto* bytes = static_cast<std::uint8_t*>(data);
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    std::size_t got = 0;
    for (int pass = 0; got < size && pass < 1000000; ++pass) {
        const int n = SocketRecv(socket, bytes + got, size - got);
        if (n > 0) {
            got += std::size_t(n);
            continue;
        }
        // Zero means the other end has closed. It is tested first because the last error has
        // meaning just for a negative result.
        if (n == 0 || !SocketErrorIsWouldBlock(SocketLastError()))
            return false;
        if (!WaitReadable(socket, wake, RemainingMs(deadline)))
            return false;
    }
    return got == size;
}

SocketHandle ConnectTo(std::uint32_t ipv4, std::uint16_t port, int timeoutMs)
{
    SocketHandle socket = SocketCreateTcp();
    if (socket == kInvalidSocket)
        return kInvalidSocket;
    bool ok = SocketSetNonBlocking(socket) && SocketSetNoDelay(socket);
    if (ok) {
        switch (SocketStartConnect(socket, ipv4, port)) {
        case kSocketConnectDone:
            break;
        case kSocketConnectPending:
            ok = SocketWaitConnected(socket, timeoutMs) == kSocketWaitConnected;
            break;
        case kSocketConnectFailed:
            ok = false;
            break;
        }
    }
    // The socket is still owned here, so a failed setup or connect must close it before returning.
    if (!ok) {
        SocketClose(socket);
        return kInvalidSocket;
    }
    return socket;
}

}  // namespace testpeers
