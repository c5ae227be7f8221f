#pragma once
// What the loopback servers of the tests and the test server share: a non-blocking
// listening socket on 127.0.0.1, a wake-up pair that ends the serving thread's
// polls, and that thread. The owner's loop polls WakeRead() with Listener(),
// drains the wake-up when it was readable, and returns once Stopping().

#include <atomic>
#include <cstdint>
#include <functional>
#include <thread>

#include "transport/SocketApi.h"

namespace loopback {

class CLoopbackService {
public:
    CLoopbackService() = default;
    ~CLoopbackService();
    CLoopbackService(const CLoopbackService&) = delete;
    CLoopbackService& operator=(const CLoopbackService&) = delete;

    // Listens on 127.0.0.1:port (0: a free port) and runs loop on a new thread.
    // False when it runs already or a socket cannot be had.
    bool Start(std::uint16_t port, std::function<void()> loop);
    // Asks the loop to end, waits for it, then closes the sockets.
    void Stop();

    bool Stopping() const { return m_stop; }
    // Ends the loop's poll, from any thread.
    void Wake() const { SocketWake(m_wakeWrite); }
    SocketHandle Listener() const { return m_listener; }
    SocketHandle WakeRead() const { return m_wakeRead; }
    std::uint16_t Port() const { return m_port; }

private:
    SocketHandle m_listener = kInvalidSocket;
    SocketHandle m_wakeRead = kInvalidSocket;
    SocketHandle m_wakeWrite = kInvalidSocket;
    std::uint16_t m_port = 0;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
};

}  // namespace loopback
