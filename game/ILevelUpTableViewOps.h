#pragma once
// What the game's notification handler asks of the table view: one hook for each
// notification that concerns the table. Every record handed over was checked
// first: its chairs, counts and card codes are in range.

#include <string>

#include "rules/GameNotifyRecords.h"

class ILevelUpTableViewOps {
public:
    virtual ~ILevelUpTableViewOps() = default;

    virtual void OnPlayerReady(const PlayerReadyRecord& record) = 0;
    virtual void UpdateReadyMarks(const ReadyFlagsRecord& record) = 0;
    // The table state already holds the new hand.
    virtual void OnNewHand() = 0;
    // The state already holds the call, or the banker and the bottom.
    virtual void OnTrumpCalled() = 0;
    virtual void OnBottomToBanker() = 0;
    virtual void OnBottomBuried(const BottomBuriedRecord& record) = 0;
    virtual void OnExchangeResult(const ExchangeResultRecord& record) = 0;
    virtual void OnExchangeFinished() = 0;
    virtual void OnCardsPlayed(const CardsPlayedRecord& record) = 0;
    virtual void OnTrickOver(const TrickOverRecord& record) = 0;
    virtual void OnHandShown(const HandShownRecord& record) = 0;
    virtual void OnLookerHand(const LookerHandRecord& record) = 0;
    virtual void OnLookerRefused(const WatchPermissionRecord& record) = 0;
    virtual void OnRoundResult(const RoundResultRecord& record) = 0;
    virtual void ShowWaitingForTable() = 0;
    // Sends the presence answer.
    virtual void AnswerPresenceCheck() = 0;
    virtual void Set2DCodeText(const std::string& text) = 0;
    // The information corner repainted from the table state.
    virtual void RedrawInfo() = 0;
};
