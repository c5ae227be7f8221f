#pragma once
// What the notification handler asks of the table pane: one hook for each
// notification that concerns the table. The signatures are the table pane's own.

#include <cstddef>

#include "framework/HallRecords.h"

class IGameTableViewOps {
public:
    virtual ~IGameTableViewOps() = default;

    // Entering and leaving players come as the application's record of them.
    virtual void OnPlayerEntered(const PlayerRecord& record) = 0;
    virtual void OnPlayerLeft(const PlayerRecord& record) = 0;
    virtual void OnSeatList() = 0;
    virtual void OnMovedTable(const void* data, size_t size) = 0;
    virtual void OnMemberAmulet(const void* data, size_t size) = 0;
    virtual void OnSafeBoxNotice(const void* data, size_t size) = 0;
    virtual void OnNamesUpdate() = 0;
    virtual void Set2DCodeText(const void* data, size_t size) = 0;
    virtual void OnClothingChanged(const void* data, size_t size) = 0;
    virtual void OnMembershipChanged(const void* data, size_t size) = 0;
    virtual void OnLotteryNotice(const void* data, size_t size) = 0;
    virtual void OnLotteryNotice2(const void* data, size_t size) = 0;
    virtual void OnLotteryWin(const void* data, size_t size) = 0;
    virtual void OnLotteryBroadcast(const void* data, size_t size) = 0;
    virtual void OnSystemText(const void* data, size_t size) = 0;
    // The table is over or the connection went.
    virtual void ResetTable() = 0;
};
