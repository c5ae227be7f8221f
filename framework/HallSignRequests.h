#pragma once
// The hall signature requests that are waiting for the hall's answer. Each is
// named by a 32-bit token from a counter (never 0, never one still in the
// list), which the hall echoes. A request leaves the list when its wait ends,
// answered or not, so the list stays small and an answer that comes later
// finds nothing and is ignored.
//
// The user-interface thread adds a request and waits; the thread of the
// waiting dialog hands in the answer.

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <list>
#include <mutex>
#include <string>

// Characters of an answer's text that are kept.
constexpr size_t kHallSignMaxText = 255;

class CHallSignRequests {
public:
    // At most this many requests wait at once; a new one beyond it drops the oldest.
    static constexpr size_t kMaxPending = 8;

    // A new request of userId; returns its token.
    uint32_t Add(int32_t userId);
    // The hall's answer. False when the token names no waiting request. With the
    // same user id the text is kept (at most kHallSignMaxText characters, up to
    // its first zero within length); either way the wait ends.
    bool Answer(uint32_t token, int32_t userId, const char* text, size_t length);
    // Waits at most timeoutMs for the answer, then drops the request. The text
    // kept, empty when none came in time or the token names no request.
    std::string Wait(uint32_t token, int timeoutMs);

    size_t Pending() const;

private:
    struct Request {
        uint32_t token = 0;
        int32_t userId = 0;
        bool answered = false;
        std::string text;
    };

    bool HasToken(uint32_t token) const;

    mutable std::mutex m_lock;
    std::condition_variable m_answered;
    std::list<Request> m_requests;
    uint32_t m_lastToken = 0;
};
