#pragma once
// What the game's notification handler asks of the seat board.

class ISeatBoardOps {
public:
    virtual ~ISeatBoardOps() = default;

    // The clock on the banker's plate with the table state's play seconds.
    virtual void StartBankerClock() = 0;
};
