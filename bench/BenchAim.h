#pragma once
// Every benchmark figure that has an aim is printed through ReportAim, which marks it
// met or missed; a program returns AimsExitCode() so that scripts/bench fails on a miss.
#include <cstdio>

namespace bench {

inline int& AimsMissed()
{
    static int missed = 0;
    return missed;
}

// op is "<=" (at most) or ">=" (at least).
inline bool ReportAim(const char* what, double value, const char* op, double target)
{
    const bool atMost = op[0] == '<';
    const bool met = atMost ? value <= target : value >= target;
    std::printf("aim %-52s %12.3f  (%s %g)  %s\n", what, value, atMost ? "at most" : "at least", target,
                met ? "met" : "MISSED");
    if (!met)
        ++AimsMissed();
    return met;
}

inline int AimsExitCode() { return AimsMissed() ? 1 : 0; }

}  // namespace bench
