#include "framework/ChatLineThrottle.h"

bool ChatLineThrottle::MaySend(uint64_t nowMs) const
{
    // A clock that went back counts as no time passed.
    return !m_sent || (nowMs >= m_lastMs && nowMs - m_lastMs >= kIntervalMs);
}

void ChatLineThrottle::Accept(uint64_t nowMs)
{
    m_sent = true;
    m_lastMs = nowMs;
}
