#pragma once
// The server's listening socket on 127.0.0.1.

#include <cstdint>

#include "transport/SocketApi.h"

namespace testserver {

// A non-blocking listening socket on 127.0.0.1:port (0: a port the system picks);
// *bound receives the port. kInvalidSocket when the port cannot be had.
SocketHandle ListenOnLoopback(std::uint16_t port, std::uint16_t* bound);

}  // namespace testserver
