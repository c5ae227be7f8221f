#pragma once
// The table view's timer plan without the window system: the timer ids and
// periods, periods from the server's seconds held to a sane range, a record of
// the armed timers so that none is armed twice, and the request throttle on a
// monotonic clock.

#include <array>
#include <cstdint>

namespace TableTimer {
constexpr int kPeekBottomEnd = 3;
constexpr int kPeekTrickEnd = 4;
constexpr int kOwnLead = 5;
constexpr int kPeekCapturedEnd = 6;
constexpr int kWatchButton = 7;
constexpr int kFinalBottomEnd = 8;
constexpr int kNeverArmed9 = 9;
constexpr int kReportTimeout = 10;
constexpr int kOtherAutoPlay = 11;
constexpr int kPassCall = 13;
constexpr int kAnimation = 65;
constexpr int kCallCountdown = 71;
constexpr int kChangeTableButton = 80;
constexpr int kStartCountdown = 81;
constexpr int kHide2DCode = 82;
constexpr int kDeal = 123;
constexpr int kWaitingDots = 226;
constexpr int kFinishCalling = 320;
constexpr int kExchangeTimeout = 321;
constexpr int kBuryTimeout = 322;
constexpr int kQuitTick = 323;
constexpr int kQuitCountdownStart = 324;
constexpr int kQuitLeave = 325;
constexpr int kResultClose = 330;

constexpr int kPeekBottomMs = 3000;
constexpr int kPeekTrickMs = 2000;
constexpr int kOwnLeadMs = 1000;
constexpr int kWatchButtonMs = 15000;
constexpr int kFinalBottomMs = 3000;
constexpr int kReportTimeoutMs = 3000;
constexpr int kOtherAutoPlayMs = 5000;
constexpr int kMarkedAutoPlayMs = 3000;
constexpr int kPassCallMs = 10;
constexpr int kAnimationMs = 20;
constexpr int kCountdownMs = 1000;
constexpr int kChangeTableButtonMs = 3000;
constexpr int kDealMs = 100;
constexpr int kWaitingDotsMs = 500;
constexpr int kFinishCallingMs = 5000;
constexpr int kQuitCountdownStartMs = 60000;
constexpr int kQuitLeaveMs = 100000;
constexpr int kResultCloseMs = 30000;

// Server seconds are held to 0..kMaxServerSeconds before they make a period.
constexpr int kMaxServerSeconds = 600;
int ClampServerSeconds(int seconds);
// (seconds + extraSeconds) x 1000 ms with the seconds held to the range; never below 1 ms.
int PeriodFromServerSeconds(int seconds, int extraSeconds);
// The exchange time-out: exchange seconds + 4; the bury time-out: bury seconds + 5.
inline int ExchangeTimeoutMs(int exchangeSeconds) { return PeriodFromServerSeconds(exchangeSeconds, 4); }
inline int BuryTimeoutMs(int burySeconds) { return PeriodFromServerSeconds(burySeconds, 5); }
}  // namespace TableTimer

// Which of the view's timers run. Arm answers whether the window timer is to be
// set: a timer that runs is not armed again (its first period stands).
class TimerPlan {
public:
    static constexpr int kMaxId = 1024;
    bool Arm(int id, int periodMs);
    // True when it ran (the window timer is to be killed).
    bool Kill(int id);
    bool IsArmed(int id) const;
    int Period(int id) const;
    void KillAll();

private:
    static bool Valid(int id) { return id > 0 && id < kMaxId; }
    std::array<int, kMaxId> m_periods{};  // 0: not armed
};

// The throttle of the time-out requests that every client at the table sends:
// one per n seconds. The seconds come from a monotonic clock, so a change of
// the wall clock neither blocks nor floods the requests.
class RequestThrottle {
public:
    // The monotonic clock's whole seconds.
    static int64_t NowSeconds();
    // False (and nothing noted) when the last noted time is less than n seconds ago.
    bool IsAllowed(int n, int64_t now);
    bool IsAllowed(int n) { return IsAllowed(n, NowSeconds()); }
    void Note(int64_t now) { m_last = now; m_set = true; }
    void Note() { Note(NowSeconds()); }
    bool IsSet() const { return m_set; }
    int64_t Last() const { return m_last; }

private:
    int64_t m_last = 0;
    bool m_set = false;
};
