#pragma once
// The few socket calls the transport needs, the same on Winsock and POSIX.
// This is the only place that includes the platform's socket headers.
//
// IPv4 addresses are uint32_t in network byte order (the bytes in memory are the
// bytes on the wire); ports are in host byte order.

#include <cstddef>
#include <cstdint>

#ifdef _WIN32
using SocketHandle = std::uintptr_t;  // SOCKET
#else
using SocketHandle = int;
#endif

// INVALID_SOCKET on Winsock, -1 on POSIX.
inline constexpr SocketHandle kInvalidSocket = static_cast<SocketHandle>(-1);

// Runs WSAStartup once per process on Windows; nothing elsewhere. False when
// sockets cannot be used.
bool SocketStartup();

// A TCP socket over IPv4, or kInvalidSocket.
SocketHandle SocketCreateTcp();
void SocketClose(SocketHandle socket);
bool SocketSetNonBlocking(SocketHandle socket);
// TCP_NODELAY: each send goes out at once instead of waiting for the peer's
// acknowledgement of the last one (Nagle), which against a delayed acknowledgement
// costs a request tens of milliseconds. SocketNoDelay tells whether it is on.
bool SocketSetNoDelay(SocketHandle socket);
bool SocketNoDelay(SocketHandle socket);

// The error of the last failed socket call on this thread (WSAGetLastError or errno).
int SocketLastError();
void SocketSetLastError(int error);
bool SocketErrorIsWouldBlock(int error);
// WSAEINVAL or EINVAL.
int SocketErrorInvalidArgument();

// Bytes sent or received, or -1 with SocketLastError() set. Receive gives 0 when
// the peer has closed. Send never raises SIGPIPE.
int SocketSend(SocketHandle socket, const void* data, std::size_t size);
int SocketRecv(SocketHandle socket, void* data, std::size_t size);

enum SocketConnectStart { kSocketConnectDone, kSocketConnectPending, kSocketConnectFailed };
// Starts a connect; on a non-blocking socket it is normally pending.
SocketConnectStart SocketStartConnect(SocketHandle socket, std::uint32_t ipv4, std::uint16_t port);

enum SocketConnectWait { kSocketWaitConnected, kSocketWaitFailed, kSocketWaitTimedOut };
// Waits at most timeoutMs for a pending connect and checks its outcome (SO_ERROR).
SocketConnectWait SocketWaitConnected(SocketHandle socket, int timeoutMs);

enum SocketPollFlags { kSocketReadable = 1, kSocketWritable = 2, kSocketFailed = 4 };
struct SocketPollItem {
    SocketHandle socket;
    int wanted;  // kSocketReadable and/or kSocketWritable
    int ready;   // set by SocketPoll; kSocketFailed for an error or hang-up
};
// poll / WSAPoll over at most 64 items. timeoutMs < 0 waits without limit.
// Returns the number of items with something ready, 0 on time-out (or a signal),
// -1 on failure.
int SocketPoll(SocketPollItem* items, int count, int timeoutMs);

// A dotted IPv4 text ("a.b.c.d"), without any lookup.
bool SocketParseIPv4(const char* text, std::uint32_t* ipv4);
// The first IPv4 address of a host-name lookup.
bool SocketLookupIPv4(const char* name, std::uint32_t* ipv4);

// An IPv4 address in network order and a port in host order.
struct SocketAddress4 {
    std::uint32_t ipv4 = 0;
    std::uint16_t port = 0;
};

// Seconds the socket has been connected, or -1 when it is not connected (or the
// question fails). Windows answers with SO_CONNECT_TIME; elsewhere only the state
// is known and a connected socket gives 0.
int SocketConnectedSeconds(SocketHandle socket);

// Two connected non-blocking sockets: a byte written to writeEnd makes readEnd
// readable, so that another thread can end a poll. A local socket pair on POSIX, a
// loopback TCP pair on Windows (WSAPoll waits on sockets only).
bool SocketCreateWakePair(SocketHandle* readEnd, SocketHandle* writeEnd);
// Makes readEnd readable; a full pair is already awake.
void SocketWake(SocketHandle writeEnd);
// Reads what the wakes left, without blocking.
void SocketDrainWake(SocketHandle readEnd);

// A listening socket on 127.0.0.1 with a port chosen by the system (for local peers).
SocketHandle SocketListenLoopback(std::uint16_t* port);
// A listening socket on 127.0.0.1:port for a server that others are told the port
// of (0: a port the system picks); *bound receives the port. kInvalidSocket when the
// port cannot be had.
SocketHandle SocketListenLoopbackAt(std::uint16_t port, std::uint16_t* bound);
// A socket bound to 127.0.0.1 that does not listen: connects to its port are refused.
SocketHandle SocketBindLoopback(std::uint16_t* port);
// The next pending connection (with TCP_NODELAY set), or kInvalidSocket.
SocketHandle SocketAccept(SocketHandle listener);
