#pragma once
// The chat pane's pace: one line or face at most every two seconds. Ticks are
// milliseconds of a monotonic clock that does not wrap (the pane's GetTickCount64).

#include <cstdint>

class ChatLineThrottle {
public:
    static constexpr uint64_t kIntervalMs = 2000;

    // True when nothing was sent yet or at least kIntervalMs have passed since the last send.
    bool MaySend(uint64_t nowMs) const;
    void Accept(uint64_t nowMs);

private:
    bool m_sent = false;
    uint64_t m_lastMs = 0;
};
