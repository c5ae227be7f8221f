#pragma once
// The game's notifications: each one's record is checked (its length before any
// field, its chairs, counts and card codes), then it changes the table state and
// tells the game's panes. A record that fails changes nothing and is logged. Codes
// that are not the game's go to the framework's handler; the ready flags go to
// both. The data is only lent: nothing keeps a pointer into it.

#include <cstddef>
#include <cstdint>

#include "framework/CGameNotifyHandler.h"

class CGameState;
class ICardAreaOps;
class ILevelUpAppOps;
class ILevelUpChatViewOps;
class ILevelUpPlayerViewOps;
class ILevelUpTableViewOps;
class IPointsPaneOps;
class ISeatBoardOps;

class CLevelUpNotifyHandler : public CGameNotifyHandler {
public:
    CLevelUpNotifyHandler(IGameAppOps& app, ICountdownBoxOps& boxes, ILevelUpAppOps& game, CGameState& state);
    ~CLevelUpNotifyHandler() override;

    bool Dispatch(int32_t code, const void* data, size_t size) override;
    void OnTableOver(const void* data, size_t size) override;
    void On2DCodeText(const void* data, size_t size) override;
    void OnSeatsAssigned(const void* tail, size_t size) override;
    virtual void OnWaitForTable(const void* data, size_t size);
    virtual void OnReadyFlags(const void* data, size_t size);

    void OnPlayerStarted(const void* data, size_t size);
    void OnNewHand(const void* data, size_t size);
    void OnRoundResult(const void* data, size_t size);
    void OnTrickOver(const void* data, size_t size);
    void OnTableText(const void* data, size_t size);
    void OnWatchRequest(const void* data, size_t size);
    void OnWatchPermission(const void* data, size_t size);
    void OnCardsPlayed(const void* data, size_t size);
    void OnHandShown(const void* data, size_t size);
    void OnLookerHand(const void* data, size_t size);
    void OnBottomBuried(const void* data, size_t size);
    void OnTrumpCalled(const void* data, size_t size);
    void OnBottomToBanker(const void* data, size_t size);
    void OnExchangeFinished(const void* data, size_t size);
    void OnQuitRequest(const void* data, size_t size);
    void OnQuitReply(const void* data, size_t size);
    void OnExchangeResult(const void* data, size_t size);
    void OnPresenceCheck(const void* data, size_t size);
    void OnSeatMarkOn(const void* data, size_t size);
    void OnSeatMarkOff(const void* data, size_t size);

private:
    // The game's panes; null without a main window or without that pane.
    ILevelUpTableViewOps* GameTableView();
    ICardAreaOps* CardArea();
    ISeatBoardOps* SeatBoard();
    IPointsPaneOps* PointsPane();
    ILevelUpChatViewOps* GameChatView();
    ILevelUpPlayerViewOps* GamePlayerView();
    // A start record, from 211040 or after a seat list.
    void StartHand(const void* data, size_t size, int32_t code);

    ILevelUpAppOps& m_game;
    CGameState& m_state;
};
