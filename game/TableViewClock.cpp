/*
 * Works out what a timer tick or an expired clock leads to, from its arguments alone.
 * TickSeatClock says when automatic play is due, and DecideAutoPlay chooses the action for the
 * position and phase; the caller stores the new seconds and acts.
 */
#include "game/TableViewClock.h"

SeatClockTick TickSeatClock(const SeatClockTickInput& in)
{
    SeatClockTick out;
    out.seconds = in.seconds;
    if (!in.running || in.seconds <= 0) return out;
    out.ticked = true;
    out.seconds = in.seconds - 1;
    const bool own = in.position == kOwnPosition;
    if (in.sound && out.seconds < 7 && own && !in.ownAutoPlay) out.sound = kClockSoundBase + out.seconds;
    // With playSeconds 20, a marked position plays at 18, on the second tick, and the own
    // automatic play at 16, on the fourth; otherwise the clock runs down to 0.
    out.autoPlay = out.seconds == 0 || (in.positionMarked && out.seconds < in.playSeconds - 1) ||
                   (own && in.ownAutoPlay && out.seconds < in.playSeconds - 3);
    return out;
}

AutoPlayDecision DecideAutoPlay(const AutoPlayInput& in)
{
    AutoPlayDecision out;
    if (in.lookerOn || !in.gameRuns) return out;
    if (in.clockPosition < 0 || in.clockPosition > kOwnPosition) return out;
    if (in.clockPosition != kOwnPosition) {
        if (in.phase == TablePhase::Burying || in.phase == TablePhase::Exchanging) return out;
        out.action = AutoPlayAction::WatchOther;
        if (in.positionMarked) {
            out.requestIntervalMs = 3000;
        } else {
            out.reportPosition = in.clockPosition;
            out.requestIntervalMs = 5000;
        }
        return out;
    }
    // The banker still holds the bottom while the hand has 33 cards.
    if (in.ownHandCount == 33) {
        // Tested before the phase, so a hand of 33 is buried whatever phase is given.
        out.action = AutoPlayAction::BuryOwn;
    } else if (in.phase == TablePhase::Exchanging) {
        out.action = AutoPlayAction::PassExchange;
    } else if (in.phase == TablePhase::Playing) {
        out.action = in.ownAutoPlay ? AutoPlayAction::PlayOwnAuto : AutoPlayAction::PlayOwnTimeout;
    }
    return out;
}

CountdownStep StepCountdown(int seconds)
{
    CountdownStep out;
    // Going from 1 to 0 does not finish yet; the next call does. StepQuitCountdown finishes on
    // reaching 0.
    if (seconds > 0) {
        out.seconds = seconds - 1;
        return out;
    }
    out.finished = true;
    return out;
}

CountdownStep StepQuitCountdown(int seconds)
{
    CountdownStep out;
    out.seconds = seconds > 0 ? seconds - 1 : 0;
    if (out.seconds == 0) {
        out.finished = true;
        return out;
    }
    if (out.seconds <= 15) out.sound = kQuitWarnSound;
    return out;
}

int StartTimeoutSeconds(bool othersReady) { return othersReady ? 15 : 45; }
