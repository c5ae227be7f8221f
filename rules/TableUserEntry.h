#pragma once
#include <cstdint>

// A user known to a table: a player on a chair or a looker-on. The server's
// driver creates the entries; the table's user map owns them and deletes an
// entry when it is removed.
struct TableUserEntry {
    virtual ~TableUserEntry();
    // Whether the user is still taking part (counted by the table under its lock).
    virtual bool IsActive() const;

    int32_t userId = 0;
    int32_t followWords[3] = {};   // the three words after the id, saved with the player's values
    int32_t score = 0;
    int32_t silver = 0;
    int32_t levelIndex = 0;
    int32_t total = 0;
    int32_t nextWord = 0;
    int32_t flags = 0;             // 0x1 loss rebate allowed, 0x800 score protection allowed
    int32_t secondFlags = 0;
    int32_t lookerFlag = 0;        // 0 = player
    int32_t boutCounter = 0;
    int32_t value = 0;             // read by UserValue
    // Changed when a user leaves: whom this user follows, and the table owner it knows.
    int32_t followedUserId = 0;
    int32_t ownerUserId = 0;
    int32_t active = 1;
};
