#pragma once
// Socket helpers of the loopback peers. Every wait is bounded, and a peer's waits
// also end when its wake-up socket becomes readable (it is being stopped).

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "transport/SocketApi.h"

namespace testpeers {

using Bytes = std::vector<std::uint8_t>;

// The longest any peer waits for one thing.
constexpr int kPeerGiveUpMs = 10000;

// Waits for socket to become readable (true) or wake to become readable, or the
// limit to pass (false).
bool WaitReadable(SocketHandle socket, SocketHandle wake, int timeoutMs = kPeerGiveUpMs);

// Sends all bytes of a non-blocking socket, waiting for room at most timeoutMs in all.
bool SendAllBytes(SocketHandle socket, const void* data, std::size_t size, int timeoutMs = kPeerGiveUpMs);
inline bool SendAllBytes(SocketHandle socket, const Bytes& bytes) { return SendAllBytes(socket, bytes.data(), bytes.size()); }
inline bool SendAllBytes(SocketHandle socket, const std::string& text) { return SendAllBytes(socket, text.data(), text.size()); }

// Reads exactly size bytes, or fails when the socket ends, fails, the wake socket
// becomes readable or the limit passes.
bool RecvExactBytes(SocketHandle socket, SocketHandle wake, void* data, std::size_t size,
                    int timeoutMs = kPeerGiveUpMs);

// Connects to 127.0.0.1-style targets: a non-blocking socket connected within
// timeoutMs, or kInvalidSocket.
SocketHandle ConnectTo(std::uint32_t ipv4, std::uint16_t port, int timeoutMs = kPeerGiveUpMs);

}  // namespace testpeers
