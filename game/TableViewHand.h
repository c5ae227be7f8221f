#pragma once
// The table view's decisions about a hand that are not drawing: the replay of
// a refused play and the relaunch after a failed table read (each at most
// once), the drag selection over the own hand, the end-of-hand display data,
// a looker-on's hand, the banker mark of the next hand and the steps of
// entering a table. Platform-neutral.

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "game/RoundSummary.h"
#include "rules/CardCodes.h"
#include "rules/HandRecords.h"

// A play refused with a corrected list is played again once with that list;
// a second refusal of the replay goes to the table read instead.
class PlayReplayGuard {
public:
    // A play the user (or an automatic play) started.
    void BeginPlay() { m_replayed = false; }
    // True once per play: the corrected list may be played.
    bool MayReplay()
    {
        if (m_replayed) return false;
        m_replayed = true;
        return true;
    }

private:
    bool m_replayed = false;
};

// After a failed table read the client asks to be relaunched when it exits,
// once; a client that a relaunch started does not ask again for the same cause.
class RelaunchGuard {
public:
    explicit RelaunchGuard(bool startedByRelaunch = false) : m_startedByRelaunch(startedByRelaunch) {}
    bool MayRelaunch()
    {
        if (m_startedByRelaunch || m_asked) return false;
        m_asked = true;
        return true;
    }

private:
    bool m_startedByRelaunch;
    bool m_asked = false;
};

// The own hand's strip as the drag sees it.
struct HandStrip {
    std::function<int(int x)> slotAtX;  // -1 outside every slot's strip
    int firstSlot = -1;                 // the first and last present slots
    int firstX = 0;
    int lastSlot = -1;
    int lastX = 0;
};

// Dragging over the own hand toggles each card the pointer passes.
class HandDrag {
public:
    void Press(int slot, int x, int y);
    void Release() { m_anchor = -1; }
    bool IsDragging() const { return m_anchor >= 0; }
    int Anchor() const { return m_anchor; }
    // The slots to toggle, in order, for a move to (x, y) from the hand's origin.
    std::vector<int> Move(int x, int y, const HandStrip& strip);

private:
    int m_anchor = -1;
    int m_firstPressed = -1;
    int m_lastX = 0;
    int m_lastY = 0;
};

// What the end of a hand shows. Built on a copy of the received record, which
// stays as it came.
struct RoundResultView {
    std::string summary;
    NextHand next;
    std::array<int, 8> bottom{};                     // eight codes, -1 for a bad one
    std::array<int32_t, 4> scoreByPosition{};        // screen positions 0..3
    bool autoStart = false;                          // the force-quit timers are armed
    RoundResultRecord record{};                      // the checked copy the dialog shows
};
// positionOfChair maps a chair to its screen position (-1 none).
RoundResultView MakeRoundResultView(const RoundResultRecord& received, const RoundSummaryContext& context,
                                    const std::function<int(int chair)>& positionOfChair);

// A looker-on's view of the watched hand (221200): the first n entries of the
// hand list take the codes, n held to the list's size. -1 (nothing changed)
// when a code is no card; otherwise the number written.
int OverwriteLookerHand(int (&hand)[kHandListSize], const int* codes, int n);

// The chair that gets the banker mark when the table is cleared for the next
// hand: none after a player left or for a banker outside the chairs.
int BankerMarkChair(bool playerLeft, int nextBanker);
// The table is cleared for the next hand only when no deal, no game and no own cards remain.
bool MayClearForNextHand(bool dealing, bool gameRuns, int ownCards);

// The bury button is enabled for exactly eight raised cards that the rules take as the bottom.
bool IsBuryAllowed(const int* raised, int n, const int (&dealtBottom)[8], int trumpSuit, int level);
// The exchange: at least one own and one bottom card raised, accepted by the rules.
bool IsExchangeAllowed(const int* given, int nGiven, const int* taken, int nTaken, int trumpSuit, int level);

// The steps of entering a table (the entered-game broadcast).
struct RefreshInput {
    bool lookerOn = false;
    bool seatedInRunningGame = false;
    bool roomTypeBit1 = false;
    bool relaunched = false;
};
struct RefreshPlan {
    bool answerPresence = false;
    bool rebuildFromState = false;
    bool showDealStack = false;
    bool startWaiting = false;
    bool stopWaitingAndShowStart = false;
    bool showWatchButton = false;
};
RefreshPlan PlanRefresh(const RefreshInput& in);
