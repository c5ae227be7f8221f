/*
 * Supplies a millisecond tick from the steady clock, which setting the system time does not move,
 * and turns a start tick into elapsed seconds and minutes.
 */
#include "rules/RulesClock.h"

#include <chrono>

uint32_t TickCountMs()
{
    auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

int ElapsedSeconds(uint32_t startTick, int* seconds, int* minutes, int limit)
{
    return ElapsedSecondsAt(startTick, TickCountMs(), seconds, minutes, limit);
}

int ElapsedSecondsAt(uint32_t startTick, uint32_t nowTick, int* seconds, int* minutes, int limit)
{
    int s = 0;
    int m = 0;
    int result = 0;
    if (startTick != 0) {
        // Unsigned difference stays right across the counter's wrap.
        s = static_cast<int>((nowTick - startTick) / 1000u);
        // With a limit of 60000, 125 s gives 125 and 2 minutes, while 60001 s gives 0 and 0.
        if (s > limit) s = 0;
        m = s / 60;
        result = 1;
    }
    if (seconds) *seconds = s;
    if (minutes) *minutes = m;
    return result;
}
