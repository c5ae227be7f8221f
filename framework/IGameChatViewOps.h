/*
 * Declares a stateless interface of pure virtual hooks, through which the chat pane is driven
 * without its class being known. Hooks for a player entering or leaving take a PlayerRecord; the
 * others take untyped bytes with their size, whose layout the implementation has to know for each
 * hook.
 */
#pragma once
// What the notification handler asks of the chat pane: the line of each
// notification. The pane reads the data itself, within the size it is given.

#include <cstddef>

#include "framework/HallRecords.h"

class IGameChatViewOps {
public:
    virtual ~IGameChatViewOps() = default;

    // The player list's RemovePlayerAndRecord zeroes this record, so a line that shows its fields
    // has to be made before that call.
    virtual void OnLookerLeft(const PlayerRecord& record) = 0;
    virtual void OnChatReceived(const void* data, size_t size) = 0;
    virtual void OnChatReceivedAlt(const void* data, size_t size) = 0;
    virtual void OnSafeBoxNotice(const void* data, size_t size) = 0;
    virtual void OnRecharge(const void* data, size_t size) = 0;
    virtual void OnGameResult(const void* data, size_t size) = 0;
    virtual void OnMovedTable(const void* data, size_t size) = 0;
    virtual void OnCall(const void* data, size_t size) = 0;
    virtual void OnPlayerEntered(const PlayerRecord& record) = 0;
    virtual void OnPlayerLeft(const PlayerRecord& record) = 0;
    virtual void OnSeatList(const void* data, size_t size) = 0;
    virtual void OnMemberAmulet(const void* data, size_t size) = 0;
    virtual void OnNamesUpdate(const void* data, size_t size) = 0;
    virtual void OnClothingChanged(const void* data, size_t size) = 0;
    virtual void OnMembershipChanged(const void* data, size_t size) = 0;
    // The data hooks share one signature, so calling this one in place of OnLotteryNotice2 still
    // compiles.
    virtual void OnLotteryNotice(const void* data, size_t size) = 0;
    virtual void OnLotteryNotice2(const void* data, size_t size) = 0;
    virtual void OnLotteryWin(const void* data, size_t size) = 0;
    virtual void OnLotteryBroadcast(const void* data, size_t size) = 0;
    virtual void OnSystemText(const void* data, size_t size) = 0;
};
