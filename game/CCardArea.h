#pragma once
// The card area of the table view: its model (CardAreaModel) and the hand
// that runs on it: the new hand and the deal's steps, trump calls, the bottom
// handed to the banker, burying, the exchange round, the checks of a
// selection, tricks and captured points, peeks, card flights, seat marks and
// the rebuild from the table state. It reads and writes the table state and
// reaches the table view, the application, the requests, the seat board and
// the points pane through CardAreaHost.h; the drawing is the painter's.
// User-interface thread only.

#include <cstddef>

#include "game/CTablePainter.h"
#include "game/CardAreaHost.h"
#include "game/CardAreaModel.h"

class CGameState;

class CCardArea : public CTablePainter, public CardAreaModel {
public:
    static constexpr int kBankerExtraFirst = 0;    // the bottom's 8 cards: own slots 0..3 and 29..32
    static constexpr int kBankerExtraLast = 32;
    static constexpr int kSeatRecordSize = 20;     // the chair at byte 16
    static constexpr size_t kBuriedRecordSize = 16 + 10 * 4;   // ten bottom words from byte 16

    CCardArea(const ITableSurface* surface, CGameState& state, const CardAreaHosts& hosts = {});
    ~CCardArea() override;

    void SetHosts(const CardAreaHosts& hosts) { m_hosts = hosts; }
    // The view's size, the looker-on and small-screen flags taken again.
    void RefreshView();
    bool IsPlayer() const;
    int GetSortMainCard() const override;
    bool IsLevelOrJoker(int card) const;

    // Repaints through the table view.
    void RepaintHand(int position);
    void RepaintPlayedArea(int position);
    void RepaintBottom();
    // Clears the area and repaints where its cards were.
    void ErasePlayedArea(int position);
    // Erases and clears every other area that holds cards.
    void ClearOtherPlayed(int position);
    void RepaintDealtCard(int position, int slot);

    // New hand and deal.
    void StartNewHand();
    void StartDeal();
    // One tick of the deal timer; true when the deal is over.
    bool DealStep();
    void FinishDeal();

    // Trump calls.
    bool CanCall(int card, int count) const;
    bool EnableCallButtonFor(int card);
    void EnableCallButtons();
    void OnTrumpCalled();
    // The call card shown 1 or 2 times in the position's played area.
    void ShowCallInPlayedArea(int position, int card, int count);

    // Bottom and bury.
    void OnBottomToBanker();
    bool BurySelected();
    void AutoSelectBury();
    bool IsBuryBoxOpen() const { return m_buryBoxOpen; }

    // Exchange round.
    // The notification's record: ten bottom words from byte 16; false (nothing changed) when shorter.
    bool OnBottomBuried(const void* record, size_t size);
    void ExchangeCards(int position, const int* given, const int* taken, int size = 4);
    void AnimateExchange(int position, int handSlot, int bottomSlot, int given, int taken);
    void OnExchangeFinished();

    // Checks before playing.
    int CheckSelection(int position, bool leads) const;
    int AutoSelectFollow(int* out) const;

    // Tricks and points.
    void ShowTrickFromState();
    void CollectCapturedPointsOf(int chair);
    void FlyPointCards(int winnerPosition);
    bool StartPointFlight(int position, int slot, int card);
    void PlayCardSound(const int* cards);

    // Peeks (players only).
    void PeekBottom();
    void PeekPreviousTrick();
    void PeekCapturedPoints();

    // Flights: steps frames from (x0, y0) to (x1, y1), 10 ms apart.
    void FlyCard(int steps, int card, int x0, int y0, int x1, int y1, FlightKind kind = FlightKind::Card);

    // Seat marks: records with the chair at byte 16; false when shorter or the chair is no seat.
    bool SetSeatMark(const void* record, size_t size);
    bool EndSeatTurn(const void* record, size_t size);
    void KillTurnTimer();

    // The whole table from the table state.
    void RebuildFromState();
    void LayoutHandsFromState();

    CGameState& State() { return m_state; }

private:
    int OwnChair() const;
    int BankerPosition() const;
    void PlaySound(int id);
    void Pause(int milliseconds);
    // The table state's bottom, checked codes, 8 entries.
    void StateBottom(int (&out)[8]) const;

    CGameState& m_state;
    CardAreaHosts m_hosts;
    bool m_buryBoxOpen = false;
};
