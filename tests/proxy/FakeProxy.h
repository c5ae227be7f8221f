#pragma once
// A proxy on 127.0.0.1 that takes one connection and plays a script: each step
// reads exactly the bytes it expects (a mismatch ends the script) and then
// answers. The connection stays open until the proxy is destroyed, unless a step
// says to close it.

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "transport/SocketApi.h"

struct ProxyStep {
    std::string expect;
    std::string answer;
    bool closeAfter = false;
};

class FakeProxy {
public:
    explicit FakeProxy(std::vector<ProxyStep> script);
    ~FakeProxy();
    FakeProxy(const FakeProxy&) = delete;
    FakeProxy& operator=(const FakeProxy&) = delete;

    std::uint16_t Port() const { return m_port; }
    // Waits for the script to end and tells what went wrong; empty when every
    // expected byte came.
    std::string Finish();

private:
    void Run();
    bool WaitReadable(SocketHandle socket);

    std::vector<ProxyStep> m_script;
    SocketHandle m_listener = kInvalidSocket;
    SocketHandle m_peer = kInvalidSocket;
    std::uint16_t m_port = 0;
    std::atomic<bool> m_stop{false};
    std::string m_failure;  // the thread's; read after the join
    std::thread m_thread;
};

// Bytes of a text with embedded zeros: Bin({5, 0}).
std::string Bin(std::initializer_list<int> bytes);
// Reads exactly n bytes from a (non-blocking) socket, waiting at most 10 s.
std::string RecvExactly(SocketHandle socket, std::size_t n);
bool SendAll(SocketHandle socket, const std::string& bytes);
std::string Hex(const std::string& bytes);
