#pragma once
// What the notification handler asks of the player list: its rows follow the
// application's player records, and the amount notifications update its cells.

#include <cstddef>

#include "framework/HallRecords.h"

class IGamePlayerViewOps {
public:
    virtual ~IGamePlayerViewOps() = default;

    // A looker-on left: his row, his watch permission, and the record is zeroed.
    virtual void RemovePlayerAndRecord(PlayerRecord& record) = 0;
    virtual void AddPlayer(const PlayerRecord& record) = 0;
    virtual void RemovePlayerRow(const PlayerRecord& record) = 0;
    // After the records were updated from the same data.
    virtual void OnScoresUpdate(const void* data, size_t size) = 0;
    // Every row deleted, then the chair records in chair order.
    virtual void RefillChairs() = 0;
    virtual void RefillChairsMoved() = 0;
    virtual void OnSilverChanged(const void* data, size_t size) = 0;
    virtual void OnRecharge(const void* data, size_t size) = 0;
    virtual void OnGameResult(const void* data, size_t size) = 0;
    virtual void OnAmountUpdate(const void* data, size_t size) = 0;
    virtual void OnClothingChanged(const void* data, size_t size) = 0;
    virtual void OnMembershipChanged(const void* data, size_t size) = 0;
    virtual void OnLotteryNotice(const void* data, size_t size) = 0;
    virtual void OnLotteryNotice2(const void* data, size_t size) = 0;
    virtual void OnLotteryWin(const void* data, size_t size) = 0;
    virtual void OnLotteryBroadcast(const void* data, size_t size) = 0;
    virtual void OnSystemText(const void* data, size_t size) = 0;
};
