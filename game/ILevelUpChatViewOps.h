#pragma once
// What the game's notification handler asks of the chat pane: the game's own
// lines. The pane composes them, names shown without markup.

#include "rules/GameNotifyRecords.h"

class ILevelUpChatViewOps {
public:
    virtual ~ILevelUpChatViewOps() = default;

    // "... 已经开始" for the record's user.
    virtual void AddStartedLine(const PlayerReadyRecord& record) = 0;
    // The hand's number, level and base score from the table state.
    virtual void AddRoundLine() = 0;
    // The caller and the banker from the table state.
    virtual void AddTrumpAndBankerLine() = 0;
    virtual void AddWatchPermissionLine(const WatchPermissionRecord& record) = 0;
};
