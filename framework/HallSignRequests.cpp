/*
 * Hands an answer from one thread to another through a list guarded by one mutex. Add appends a
 * request, Answer marks it and wakes the sleepers, and Wait copies the text out and erases the
 * entry. The mutex is released only while Wait sleeps. Answer may come before Wait has begun,
 * because the mark stays in the list.
 */
#include "framework/HallSignRequests.h"

#include <algorithm>
#include <chrono>

uint32_t CHallSignRequests::Add(int32_t userId)
{
    std::lock_guard<std::mutex> guard(m_lock);
    // The counter wraps from 0xFFFFFFFF to 0, which is skipped. HasToken takes no lock itself:
    // m_lock is held here and a std::mutex cannot be locked twice by one thread.
    do
        ++m_lastToken;
    while (m_lastToken == 0 || HasToken(m_lastToken));
    if (m_requests.size() >= kMaxPending)
        m_requests.pop_front();
    Request request;
    request.token = m_lastToken;
    request.userId = userId;
    m_requests.push_back(std::move(request));
    return m_lastToken;
}

bool CHallSignRequests::Answer(uint32_t token, int32_t userId, const char* text, size_t length)
{
    std::lock_guard<std::mutex> guard(m_lock);
    auto it = std::find_if(m_requests.begin(), m_requests.end(),
                           [token](const Request& request) { return request.token == token; });
    if (it == m_requests.end())
        return false;
    if (it->userId == userId && text) {
        size_t n = 0;
        // The bounds are tested before text[n] is read, so text needs no terminator: "abcd" with
        // length 3 keeps "abc".
        while (n < length && n < kHallSignMaxText && text[n] != 0)
            ++n;
        it->text.assign(text, n);
    }
    it->answered = true;
    // Waits for different tokens share this condition variable; notify_one could wake the wrong
    // one, which would just sleep on.
    m_answered.notify_all();
    return true;
}

std::string CHallSignRequests::Wait(uint32_t token, int timeoutMs)
{
    std::unique_lock<std::mutex> guard(m_lock);
    auto find = [this, token] {
        return std::find_if(m_requests.begin(), m_requests.end(),
                            [token](const Request& request) { return request.token == token; });
    };
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(timeoutMs, 0));
    m_answered.wait_until(guard, deadline, [&] {
        // Looked up again at each wake, since Add may have dropped the request while the lock was
        // released.
        auto it = find();
        return it == m_requests.end() || it->answered;
    });
    auto it = find();
    if (it == m_requests.end())
        return std::string();
    std::string text = it->answered ? it->text : std::string();
    m_requests.erase(it);
    return text;
}

size_t CHallSignRequests::Pending() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_requests.size();
}

bool CHallSignRequests::HasToken(uint32_t token) const
{
    return std::any_of(m_requests.begin(), m_requests.end(),
                       [token](const Request& request) { return request.token == token; });
}
