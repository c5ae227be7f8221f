#pragma once
// What the game's notification handler asks of the card area directly.

#include "rules/GameNotifyRecords.h"

class ICardAreaOps {
public:
    virtual ~ICardAreaOps() = default;

    // The card the hand is sorted by and the bury is checked against.
    virtual void SetReferenceCard(int card) = 0;
    // The record's chair is a seat (0..3).
    virtual void SetSeatMark(const SeatMarkRecord& record) = 0;
    virtual void EndSeatTurn(const SeatMarkRecord& record) = 0;
};
