#pragma once
// What the game's notification handler asks of the player list.

#include <cstdint>
#include <string>

#include "rules/HandRecords.h"

class ILevelUpPlayerViewOps {
public:
    virtual ~ILevelUpPlayerViewOps() = default;

    // The chairs' levels, titles, scores and silver after a hand.
    virtual void UpdateFromResult(const RoundResultRecord& record) = 0;
    // The watch-request popup for the asking user.
    virtual void ShowWatchRequest(int32_t userId) = 0;
    // The quit-request popup for the requester; the reason is at most 63 bytes.
    virtual void CreateQuitRequestPopup(int32_t userId, const std::string& reason) = 0;
};
