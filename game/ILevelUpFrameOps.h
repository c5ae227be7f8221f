#pragma once
// The game's panes as the main frame hands them out; each may be missing.

class ICardAreaOps;
class ILevelUpChatViewOps;
class ILevelUpPlayerViewOps;
class ILevelUpTableViewOps;
class IPointsPaneOps;
class ISeatBoardOps;

class ILevelUpFrameOps {
public:
    virtual ~ILevelUpFrameOps() = default;

    virtual ILevelUpTableViewOps* GetGameTableView() = 0;
    virtual ICardAreaOps* GetCardArea() = 0;
    virtual ISeatBoardOps* GetSeatBoard() = 0;
    virtual IPointsPaneOps* GetPointsPane() = 0;
    virtual ILevelUpChatViewOps* GetGameChatView() = 0;
    virtual ILevelUpPlayerViewOps* GetGamePlayerView() = 0;
};
