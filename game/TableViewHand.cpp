/*
 * Decides what the table view does around a hand and returns the result as values, so the caller
 * does the drawing and the sending. HandDrag is the one piece here that keeps state between calls:
 * Press sets the anchor and Move advances it. The rest are free functions that work from their
 * arguments, and lists of card codes are range-checked before they are copied or given to
 * CClientRules.
 */
#include "game/TableViewHand.h"

#include <algorithm>
#include <cstdio>

#include "game/CClientRules.h"

void HandDrag::Press(int slot, int x, int y)
{
    m_anchor = slot;
    m_firstPressed = slot;
    m_lastX = x;
    m_lastY = y;
}

// The anchor is the last slot handled, so each move returns the slots after it up to the one under
// the pointer. After a press on slot 5, a move right to slot 8 gives 6, 7, 8, and a move back to
// slot 6 then gives 7, 6. The pressed slot itself is not in the first list.
std::vector<int> HandDrag::Move(int x, int y, const HandStrip& strip)
{
    std::vector<int> out;
    if (m_anchor < 0) return out;
    const int end = strip.slotAtX ? strip.slotAtX(x) : -1;
    const int before = m_anchor;
    if (end < 0) {
        // Outside every strip: the drag ends until the next press.
        m_anchor = -1;
    } else if (x > m_lastX) {
        for (int s = before + 1; s <= end; ++s) out.push_back(s);
        m_anchor = end;
        // A fast move can jump over the strip's edge between two pointer events, so the edge is
        // tested against the last and the new x.
        if (strip.firstSlot >= 0 && strip.firstX > m_lastX && strip.firstX < x) out.push_back(strip.firstSlot);
    } else {
        for (int s = before - 1; s >= end; --s) out.push_back(s);
        m_anchor = end;
        if (before != m_firstPressed && strip.lastSlot >= 0 && strip.lastX > x && strip.lastX < m_lastX)
            out.push_back(strip.lastSlot);
    }
    m_lastX = x;
    m_lastY = y;
    return out;
}

RoundResultView MakeRoundResultView(const RoundResultRecord& received, const RoundSummaryContext& context,
                                    const std::function<int(int chair)>& positionOfChair)
{
    RoundResultView view;
    view.record = received;
    view.summary = ComposeRoundSummary(view.record, context);
    view.next = NextHandOf(view.record, context.banker);
    for (int i = 0; i < 8; ++i) {
        const int code = view.record.level.bottom[i];
        // A code outside the card range becomes kNoCard here, while the copy in view.record keeps
        // the received value.
        view.bottom[i] = code >= 0 && code < kCardCodeCount ? code : kNoCard;
    }
    for (int chair = 0; chair < kInfoChairs; ++chair) {
        const int position = positionOfChair ? positionOfChair(chair) : -1;
        // A chair without a screen position is skipped, and a position that no chair maps to keeps
        // its initial score of 0.
        if (position >= 0 && position < 4) view.scoreByPosition[position] = view.record.table.scoreChange[chair];
    }
    view.autoStart = StartsNextHandByItself(view.record);
    return view;
}

int OverwriteLookerHand(int (&hand)[kHandListSize], const int* codes, int n)
{
    if (!codes && n > 0) return -1;
    const int count = std::clamp(n, 0, kHandListSize);
    if (count != n) std::fprintf(stderr, "looker hand: %d codes held to %d\n", n, count);
    // All codes are checked before the first is copied, so a refused list leaves the hand as it
    // was. Entries past count keep their old values.
    for (int i = 0; i < count; ++i)
        if (codes[i] < 0 || codes[i] >= kCardCodeCount) return -1;
    std::copy(codes, codes + count, hand);
    return count;
}

int BankerMarkChair(bool playerLeft, int nextBanker)
{
    if (playerLeft || nextBanker < 0 || nextBanker >= kInfoChairs) return -1;
    return nextBanker;
}

bool MayClearForNextHand(bool dealing, bool gameRuns, int ownCards) { return !dealing && !gameRuns && ownCards <= 0; }

RefreshPlan PlanRefresh(const RefreshInput& in)
{
    RefreshPlan plan;
    const bool reentering = !in.lookerOn && in.seatedInRunningGame;
    plan.answerPresence = reentering;
    plan.rebuildFromState = reentering || in.lookerOn;
    if (!in.lookerOn && !in.seatedInRunningGame) {
        plan.showDealStack = true;
        if (in.roomTypeBit1 && !in.relaunched)
            plan.startWaiting = true;
        else
            plan.stopWaitingAndShowStart = true;
    }
    plan.showWatchButton = in.lookerOn;
    return plan;
}

namespace {
// A -1 padded copy of a checked list; false for a bad count or code.
bool PaddedList(const int* list, int n, int (&out)[kHandListSize + 1])
{
    std::fill(std::begin(out), std::end(out), kNoCard);
    if (n < 0 || n > kHandListSize || (n > 0 && !list)) return false;
    for (int i = 0; i < n; ++i) {
        if (list[i] < 0 || list[i] >= kCardCodeCount) return false;
        out[i] = list[i];
    }
    return true;
}
}  // namespace

bool IsBuryAllowed(const int* raised, int n, const int (&dealtBottom)[8], int trumpSuit, int level)
{
    int chosen[kHandListSize + 1];
    if (n != 8 || !PaddedList(raised, n, chosen)) return false;
    int bottom[kHandListSize + 1];
    std::fill(std::begin(bottom), std::end(bottom), kNoCard);
    std::copy(std::begin(dealtBottom), std::end(dealtBottom), bottom);
    CClientRules rules;
    return rules.IsValidBottom(chosen, bottom, n, trumpSuit, level) != 0;
}

bool IsExchangeAllowed(const int* given, int nGiven, const int* taken, int nTaken, int trumpSuit, int level)
{
    if (nGiven < 1 || nTaken < 1) return false;
    int g[kHandListSize + 1];
    int t[kHandListSize + 1];
    if (!PaddedList(given, nGiven, g) || !PaddedList(taken, nTaken, t)) return false;
    CClientRules rules;
    // The longer count is passed, so unequal lists reach the rules as such: with 2 given and 3
    // taken the count is 3 and g[2] is kNoCard.
    return rules.CheckExchangeSets(g, t, std::max(nGiven, nTaken), trumpSuit, level) != 0;
}
