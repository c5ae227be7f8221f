#pragma once
// A small HTTP responder on 127.0.0.1 that serves the room's notice file, so
// that the client's notice download runs for real: one path answers with the
// body it is given, every other with 404. Each request line is kept.

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "tools/loopback/LoopbackService.h"

namespace testserver {

class CNoticeHttpResponder {
public:
    CNoticeHttpResponder() = default;
    ~CNoticeHttpResponder();
    CNoticeHttpResponder(const CNoticeHttpResponder&) = delete;
    CNoticeHttpResponder& operator=(const CNoticeHttpResponder&) = delete;

    // What GET path answers (any thread).
    void Serve(const std::string& path, const std::string& body);
    bool Start(std::uint16_t port = 0);
    void Stop();
    std::uint16_t Port() const { return m_service.Port(); }
    // "127.0.0.1:port", as the room block's notice host.
    std::string Host() const;

    std::vector<std::string> Requests() const;
    // Waits (bounded) until count requests came.
    bool WaitForRequests(std::size_t count, int timeoutMs) const;

private:
    void Run();
    void Answer(SocketHandle client);

    loopback::CLoopbackService m_service;
    mutable std::mutex m_lock;
    std::string m_path;
    std::string m_body;
    std::vector<std::string> m_requests;
};

}  // namespace testserver
