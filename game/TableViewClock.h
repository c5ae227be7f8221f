#pragma once
// The seat clock's tick, the automatic-play rule when a clock runs out, the
// countdowns (call, start, force-quit) and the guard that keeps a modal box
// opened from a timer from starting the automatic play again while its loop
// runs. Platform-neutral; the table view carries out what these decide.

#include "game/CardSlot.h"  // kOwnPosition

struct SeatClockTickInput {
    bool running = false;
    int seconds = 0;
    int position = -1;
    bool sound = false;          // the seat board's last-seconds sound flag
    bool ownAutoPlay = false;
    bool positionMarked = false; // the clock's position carries a seat mark
    int playSeconds = 0;
};

struct SeatClockTick {
    bool ticked = false;  // one second less, the clock redrawn
    int seconds = 0;      // the new seconds
    int sound = 0;        // 29000 + seconds, or 0
    bool autoPlay = false;
};

SeatClockTick TickSeatClock(const SeatClockTickInput& in);

// What the table is doing when a clock runs out.
enum class TablePhase { Idle, Dealing, Calling, Burying, Exchanging, Playing };

struct AutoPlayInput {
    bool lookerOn = false;
    bool gameRuns = false;
    TablePhase phase = TablePhase::Idle;
    int clockPosition = -1;
    bool positionMarked = false;
    int ownHandCount = 0;
    bool ownAutoPlay = false;
};

enum class AutoPlayAction {
    None,
    WatchOther,      // another chair: timer 11 repeats the automatic-play request
    BuryOwn,         // the last eight raised and buried; the clock set to 1 s
    PassExchange,
    PlayOwnAuto,     // auto-play mode: not counted
    PlayOwnTimeout,  // the clock ran out: counted by the table state
};

struct AutoPlayDecision {
    AutoPlayAction action = AutoPlayAction::None;
    int reportPosition = -1;     // timer 10 reports this position's time-out
    int requestIntervalMs = 0;   // timer 11's interval
};

AutoPlayDecision DecideAutoPlay(const AutoPlayInput& in);

// A countdown of whole seconds stepped by a one-second timer.
struct CountdownStep {
    int seconds = 0;
    bool finished = false;  // reached 0: the timer is killed
    int sound = 0;
};
// The call and start countdowns: one less while above 0; finished at 0.
CountdownStep StepCountdown(int seconds);
// The force-quit countdown: sound 2013 from 15 down; at 0 the table is left.
CountdownStep StepQuitCountdown(int seconds);
constexpr int kQuitCountdownSeconds = 30;
constexpr int kQuitWarnSound = 2013;
constexpr int kClockSoundBase = 29000;

// The start time-out: 15 s when the three other plates are highlighted, else 45 s.
int StartTimeoutSeconds(bool othersReady);

// Held while a modal loop runs from a timer handler; automatic play started by
// a timer is skipped while any is held, so it never runs inside its own box.
class ModalGuard {
public:
    class Scope {
    public:
        explicit Scope(ModalGuard& guard) : m_guard(guard) { ++m_guard.m_depth; }
        ~Scope() { --m_guard.m_depth; }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        ModalGuard& m_guard;
    };
    bool InModal() const { return m_depth > 0; }

private:
    int m_depth = 0;
};
