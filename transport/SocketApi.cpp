/*
 * Puts Winsock and POSIX sockets behind one set of calls for IPv4 TCP, polling and waking a
 * waiting thread. IPv4 addresses travel in network order and ports in host order, with the port
 * swapped where a sockaddr_in is filled or read. Creating a TCP socket or resolving text first
 * runs SocketStartup, which starts Winsock on Windows. Errors come back as return values; after a
 * failed send or receive, SocketLastError has to be read before another socket call can change it.
 */
#include "transport/SocketApi.h"

#include <climits>
#include <cstring>
#include <mutex>

#ifdef _WIN32
#include <winsock2.h>
#include <ws2tcpip.h>
#include <mswsock.h>
// Handles are converted by plain casts, so a narrower type would cut off part of a SOCKET.
static_assert(sizeof(SocketHandle) == sizeof(SOCKET));
#else
#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace {

#ifdef _WIN32
SOCKET Native(SocketHandle s) { return static_cast<SOCKET>(s); }
SocketHandle Handle(SOCKET s) { return s == INVALID_SOCKET ? kInvalidSocket : static_cast<SocketHandle>(s); }
#else
int Native(SocketHandle s) { return s; }
// Any negative descriptor becomes the one invalid value that callers compare with.
SocketHandle Handle(int s) { return s < 0 ? kInvalidSocket : s; }
#endif

// Sizes the arrays on SocketPoll's stack; a larger count is refused there.
constexpr int kMaxPollItems = 64;
constexpr int kListenBacklog = 16;

// Winsock takes lengths as int. A larger size is cut to INT_MAX, and the returned count shows how
// much was really moved.
int ClampSize(std::size_t size) { return size > INT_MAX ? INT_MAX : static_cast<int>(size); }

sockaddr_in MakeAddress(std::uint32_t ipv4, std::uint16_t port)
{
    sockaddr_in a;
    std::memset(&a, 0, sizeof a);
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    // Already in network order, so unlike the port it is not swapped.
    a.sin_addr.s_addr = ipv4;
    return a;
}

}  // namespace

bool SocketStartup()
{
#ifdef _WIN32
    static std::once_flag once;
    static bool ready = false;
    // Threads that arrive together wait for the one WSAStartup. Its result is kept, so a failed
    // start is not tried again.
    std::call_once(once, [] {
        WSADATA data;
        ready = WSAStartup(MAKEWORD(2, 2), &data) == 0;
    });
    return ready;
#else
    return true;
#endif
}

SocketHandle SocketCreateTcp()
{
    if (!SocketStartup())
        return kInvalidSocket;
    return Handle(socket(AF_INET, SOCK_STREAM, IPPROTO_TCP));
}

void SocketClose(SocketHandle socket)
{
    if (socket == kInvalidSocket)
        return;
#ifdef _WIN32
    closesocket(Native(socket));
#else
    close(socket);
#endif
}

bool SocketSetNonBlocking(SocketHandle socket)
{
#ifdef _WIN32
    u_long on = 1;
    return ioctlsocket(Native(socket), FIONBIO, &on) == 0;
#else
    int flags = fcntl(socket, F_GETFL, 0);
    // The old flags are read and kept; setting O_NONBLOCK alone would clear the others.
    return flags >= 0 && fcntl(socket, F_SETFL, flags | O_NONBLOCK) == 0;
#endif
}

// Turns off Nagle's algorithm, so a small message does not wait for the acknowledgement of earlier
// data.
bool SocketSetNoDelay(SocketHandle socket)
{
#ifdef _WIN32
    BOOL on = TRUE;
#else
    int on = 1;
#endif
    return setsockopt(Native(socket), IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&on), sizeof on) == 0;
}

bool SocketNoDelay(SocketHandle socket)
{
#ifdef _WIN32
    BOOL on = FALSE;
    int length = sizeof on;
#else
    int on = 0;
    socklen_t length = sizeof on;
#endif
    // A failed query also gives false, so false does not prove that the option is off.
    return getsockopt(Native(socket), IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<char*>(&on), &length) == 0 &&
           on != 0;
}

int SocketLastError()
{
#ifdef _WIN32
    return WSAGetLastError();
#else
    return errno;
#endif
}

void SocketSetLastError(int error)
{
#ifdef _WIN32
    WSASetLastError(error);
#else
    errno = error;
#endif
}

int SocketErrorInvalidArgument()
{
#ifdef _WIN32
    return WSAEINVAL;
#else
    return EINVAL;
#endif
}

bool SocketErrorIsWouldBlock(int error)
{
#ifdef _WIN32
    return error == WSAEWOULDBLOCK;
#else
    // POSIX allows these two codes to differ, so both are tested.
    return error == EAGAIN || error == EWOULDBLOCK;
#endif
}

int SocketSend(SocketHandle socket, const void* data, std::size_t size)
{
#ifdef _WIN32
    return send(Native(socket), static_cast<const char*>(data), ClampSize(size), 0);
#else
    // A peer that has gone must give an error here, not end the process.
    return static_cast<int>(send(socket, data, static_cast<std::size_t>(ClampSize(size)), MSG_NOSIGNAL));
#endif
}

// Returns the bytes read, 0 when the peer has closed its side, or -1 on an error, which includes a
// non-blocking socket with nothing to read.
int SocketRecv(SocketHandle socket, void* data, std::size_t size)
{
#ifdef _WIN32
    return recv(Native(socket), static_cast<char*>(data), ClampSize(size), 0);
#else
    return static_cast<int>(recv(socket, data, static_cast<std::size_t>(ClampSize(size)), 0));
#endif
}

SocketConnectStart SocketStartConnect(SocketHandle socket, std::uint32_t ipv4, std::uint16_t port)
{
    sockaddr_in a = MakeAddress(ipv4, port);
    if (connect(Native(socket), reinterpret_cast<const sockaddr*>(&a), sizeof a) == 0)
        return kSocketConnectDone;
    int error = SocketLastError();
#ifdef _WIN32
    if (error == WSAEWOULDBLOCK)
        return kSocketConnectPending;
#else
    // An interrupted connect goes on in the background, so it is waited for like one in progress
    // and not started again.
    if (error == EINPROGRESS || error == EINTR)
        return kSocketConnectPending;
#endif
    return kSocketConnectFailed;
}

SocketConnectWait SocketWaitConnected(SocketHandle socket, int timeoutMs)
{
    // Negative means no wait here, whereas SocketPoll takes it as a wait without limit.
    if (timeoutMs < 0)
        timeoutMs = 0;
#ifdef _WIN32
    // select, not WSAPoll: older WSAPoll never reports a refused connect.
    fd_set writable, failed;
    FD_ZERO(&writable);
    FD_ZERO(&failed);
    FD_SET(Native(socket), &writable);
    FD_SET(Native(socket), &failed);
    timeval limit;
    limit.tv_sec = timeoutMs / 1000;
    // The part below a second, in microseconds: 2500 ms gives 2 s and 500000 µs.
    limit.tv_usec = (timeoutMs % 1000) * 1000;
    int n = select(0, nullptr, &writable, &failed, &limit);
    if (n == 0)
        return kSocketWaitTimedOut;
    // Winsock reports a failed connect in the exception set, not as writable.
    if (n < 0 || FD_ISSET(Native(socket), &failed))
        return kSocketWaitFailed;
#else
    SocketPollItem item{socket, kSocketWritable, 0};
    // An interrupted wait also returns 0 and so reads as timed out.
    int n = SocketPoll(&item, 1, timeoutMs);
    if (n == 0)
        return kSocketWaitTimedOut;
    if (n < 0)
        return kSocketWaitFailed;
#endif
    int error = 0;
    socklen_t length = sizeof error;
    // A failed connect can make the socket writable too, so SO_ERROR decides. Reading it clears
    // it, and a later query no longer sees this error.
    if (getsockopt(Native(socket), SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&error), &length) != 0 ||
        error != 0)
        return kSocketWaitFailed;
    return kSocketWaitConnected;
}

int SocketPoll(SocketPollItem* items, int count, int timeoutMs)
{
    if (count <= 0 || count > kMaxPollItems)
        return -1;
#ifdef _WIN32
    WSAPOLLFD fds[kMaxPollItems];
    const short readBits = POLLRDNORM, writeBits = POLLWRNORM;
#else
    pollfd fds[kMaxPollItems];
    const short readBits = POLLIN, writeBits = POLLOUT;
#endif
    for (int i = 0; i < count; ++i) {
        fds[i].fd = Native(items[i].socket);
        fds[i].events = static_cast<short>(((items[i].wanted & kSocketReadable) ? readBits : 0) |
                                           ((items[i].wanted & kSocketWritable) ? writeBits : 0));
        fds[i].revents = 0;
        // Cleared before the wait, so a timeout leaves no results from an earlier call.
        items[i].ready = 0;
    }
#ifdef _WIN32
    int n = WSAPoll(fds, static_cast<ULONG>(count), timeoutMs < 0 ? -1 : timeoutMs);
#else
    int n = poll(fds, static_cast<nfds_t>(count), timeoutMs < 0 ? -1 : timeoutMs);
    // A signal ends the wait early; the callers loop against their own deadlines.
    if (n < 0 && errno == EINTR)
        return 0;
#endif
    if (n <= 0)
        return n < 0 ? -1 : 0;
    for (int i = 0; i < count; ++i) {
        short r = fds[i].revents;
        if (r & (readBits | POLLRDBAND | POLLPRI))
            items[i].ready |= kSocketReadable;
        if (r & writeBits)
            items[i].ready |= kSocketWritable;
        // These conditions are reported even when not asked for. They can come together with
        // readable, as when a peer sends its last data and hangs up.
        if (r & (POLLERR | POLLHUP | POLLNVAL))
            items[i].ready |= kSocketFailed;
    }
    return n;
}

bool SocketParseIPv4(const char* text, std::uint32_t* ipv4)
{
    if (text == nullptr || *text == '\0' || !SocketStartup())
        return false;
    in_addr a;
    // inet_pton wants four decimal parts, so "10.1" is refused. On failure the caller's value is
    // left unchanged.
    if (inet_pton(AF_INET, text, &a) != 1)
        return false;
    *ipv4 = a.s_addr;
    return true;
}

bool SocketLookupIPv4(const char* name, std::uint32_t* ipv4)
{
    if (name == nullptr || *name == '\0' || !SocketStartup())
        return false;
    addrinfo hints;
    std::memset(&hints, 0, sizeof hints);
    // Limits the answers to IPv4; the socket type keeps an address from being listed once per
    // type.
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(name, nullptr, &hints, &found) != 0 || found == nullptr)
        return false;
    bool ok = false;
    // The first IPv4 entry wins. Its address is copied out before the list is freed.
    for (addrinfo* p = found; p != nullptr && !ok; p = p->ai_next) {
        if (p->ai_family == AF_INET && p->ai_addrlen >= sizeof(sockaddr_in)) {
            *ipv4 = reinterpret_cast<const sockaddr_in*>(p->ai_addr)->sin_addr.s_addr;
            ok = true;
        }
    }
    freeaddrinfo(found);
    return ok;
}

namespace {

// wanted 0: a port the system picks.
SocketHandle BindLoopback(std::uint16_t wanted, std::uint16_t* port, bool listening)
{
    SocketHandle s = SocketCreateTcp();
    if (s == kInvalidSocket)
        return kInvalidSocket;
#ifndef _WIN32
    if (wanted != 0) {
        // A restarted server gets its port back at once; on Windows the same option
        // would let two servers share a port, so it stays off there.
        int reuse = 1;
        setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse);
    }
#endif
    sockaddr_in a = MakeAddress(htonl(INADDR_LOOPBACK), wanted);
    socklen_t length = sizeof a;
    // getsockname overwrites the address with the one really bound, which is how the caller learns
    // the port picked for wanted 0.
    if (bind(Native(s), reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0 ||
        (listening && listen(Native(s), kListenBacklog) != 0) ||
        getsockname(Native(s), reinterpret_cast<sockaddr*>(&a), &length) != 0) {
        SocketClose(s);
        return kInvalidSocket;
    }
    if (port)
        *port = ntohs(a.sin_port);
    return s;
}

}  // namespace

SocketHandle SocketListenLoopback(std::uint16_t* port)
{
    return BindLoopback(0, port, true);
}

SocketHandle SocketListenLoopbackAt(std::uint16_t port, std::uint16_t* bound)
{
    return BindLoopback(port, bound, true);
}

// Holds a port without listening on it, so connects to that port are refused.
SocketHandle SocketBindLoopback(std::uint16_t* port)
{
    return BindLoopback(0, port, false);
}

SocketHandle SocketAccept(SocketHandle listener)
{
    const SocketHandle accepted = Handle(accept(Native(listener), nullptr, nullptr));
    // A failure to set the option is ignored; the connection still works, with small sends
    // possibly delayed.
    if (accepted != kInvalidSocket)
        SocketSetNoDelay(accepted);
    return accepted;
}

int SocketConnectedSeconds(SocketHandle socket)
{
    if (socket == kInvalidSocket)
        return -1;
#ifdef _WIN32
#ifndef SO_CONNECT_TIME
#define SO_CONNECT_TIME 0x700C
#endif
    DWORD seconds = 0;
    int length = sizeof seconds;
    // Windows gives 0xFFFFFFFF for a socket that is not connected.
    if (getsockopt(Native(socket), SOL_SOCKET, SO_CONNECT_TIME, reinterpret_cast<char*>(&seconds), &length) != 0 ||
        seconds == 0xFFFFFFFF)
        return -1;
    return seconds > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(seconds);
#else
    sockaddr_in a;
    socklen_t length = sizeof a;
    // There is no age here: 0 says just that the socket has a peer, -1 that it has none.
    return getpeername(socket, reinterpret_cast<sockaddr*>(&a), &length) == 0 ? 0 : -1;
#endif
}

bool SocketCreateWakePair(SocketHandle* readEnd, SocketHandle* writeEnd)
{
    *readEnd = kInvalidSocket;
    *writeEnd = kInvalidSocket;
#ifdef _WIN32
    std::uint16_t port = 0;
    // Windows has no socketpair, so a short-lived loopback listener joins two TCP sockets.
    SocketHandle listener = SocketListenLoopback(&port);
    if (listener == kInvalidSocket)
        return false;
    SocketHandle writer = SocketCreateTcp();
    SocketHandle reader = kInvalidSocket;
    sockaddr_in target = MakeAddress(htonl(INADDR_LOOPBACK), port);
    sockaddr_in local, remote;
    int localLength = sizeof local, remoteLength = sizeof remote;
    // The blocking connect can finish before SocketAccept runs on this same thread, because the
    // listener's backlog takes it.
    bool ok = writer != kInvalidSocket &&
              connect(Native(writer), reinterpret_cast<const sockaddr*>(&target), sizeof target) == 0 &&
              getsockname(Native(writer), reinterpret_cast<sockaddr*>(&local), &localLength) == 0;
    if (ok) {
        reader = SocketAccept(listener);
        // Only our own end may be the other half: nobody else's connect is taken.
        ok = reader != kInvalidSocket &&
             getpeername(Native(reader), reinterpret_cast<sockaddr*>(&remote), &remoteLength) == 0 &&
             remote.sin_port == local.sin_port && remote.sin_addr.s_addr == local.sin_addr.s_addr;
    }
    SocketClose(listener);
    if (ok) {
        SocketSetNoDelay(writer);
        // The reading end must not block once it is drained, nor the writing end when its buffer
        // is full.
        ok = SocketSetNonBlocking(reader) && SocketSetNonBlocking(writer);
    }
    if (!ok) {
        // Either handle may still be invalid here; SocketClose ignores such a handle.
        SocketClose(reader);
        SocketClose(writer);
        return false;
    }
    *readEnd = reader;
    *writeEnd = writer;
    return true;
#else
    int fds[2];
    if (socketpair(AF_UNIX, SOCK_STREAM, 0, fds) != 0)
        return false;
    if (!SocketSetNonBlocking(fds[0]) || !SocketSetNonBlocking(fds[1])) {
        close(fds[0]);
        close(fds[1]);
        return false;
    }
    *readEnd = fds[0];
    *writeEnd = fds[1];
    return true;
#endif
}

void SocketWake(SocketHandle writeEnd)
{
    const char byte = 1;
    // The result is ignored on purpose: if the buffer is full, unread wake bytes already make the
    // other end readable.
    SocketSend(writeEnd, &byte, 1);
}

void SocketDrainWake(SocketHandle readEnd)
{
    char bytes[256];
    // Bounded: a pair holds at most what its buffers hold, and every wake is one byte.
    for (int pass = 0; pass < 64; ++pass) {
        // A short read means the buffer is empty, as do 0 and -1. With 300 bytes waiting, the
        // first read takes 256 and the second takes 44 and ends the loop.
        if (SocketRecv(readEnd, bytes, sizeof bytes) < static_cast<int>(sizeof bytes))
            return;
    }
}
