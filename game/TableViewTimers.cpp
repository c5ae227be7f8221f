/*
 * Turns server seconds into timer periods, records which timers run, and spaces out repeated
 * requests.
 */
#include "game/TableViewTimers.h"

#include <algorithm>
#include <chrono>

namespace TableTimer {

int ClampServerSeconds(int seconds) { return std::clamp(seconds, 0, kMaxServerSeconds); }

int PeriodFromServerSeconds(int seconds, int extraSeconds)
{
    const int total = ClampServerSeconds(seconds) + std::clamp(extraSeconds, 0, kMaxServerSeconds);
    // 30 seconds plus 4 give 34000 ms. A sum of zero becomes 1 ms, because Arm refuses a period of
    // 0.
    return std::max(1, total * 1000);
}

}  // namespace TableTimer

bool TimerPlan::Arm(int id, int periodMs)
{
    if (!Valid(id) || periodMs <= 0) return false;
    if (m_periods[id] != 0) return false;
    m_periods[id] = periodMs;
    return true;
}

bool TimerPlan::Kill(int id)
{
    if (!Valid(id) || m_periods[id] == 0) return false;
    m_periods[id] = 0;
    return true;
}

bool TimerPlan::IsArmed(int id) const { return Valid(id) && m_periods[id] != 0; }

int TimerPlan::Period(int id) const { return Valid(id) ? m_periods[id] : 0; }

void TimerPlan::KillAll() { m_periods.fill(0); }

int64_t RequestThrottle::NowSeconds()
{
    using namespace std::chrono;
    return duration_cast<seconds>(steady_clock::now().time_since_epoch()).count();
}

// An allowed call notes its own time, so with n = 3 and a call allowed at 10, the next passes at
// 13.
bool RequestThrottle::IsAllowed(int n, int64_t now)
{
    if (m_set && now - m_last < n) return false;
    Note(now);
    return true;
}
