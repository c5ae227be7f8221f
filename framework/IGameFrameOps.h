#pragma once
// What the notification handler asks of the main frame: its panes (each may be
// missing), the table-live flag and the notice it passes on to the hall.

#include <cstdint>

class IGameTableViewOps;
class IGameChatViewOps;
class IGamePlayerViewOps;

class IGameFrameOps {
public:
    virtual ~IGameFrameOps() = default;

    virtual IGameTableViewOps* GetTableView() = 0;
    virtual IGameChatViewOps* GetChatView() = 0;
    virtual IGamePlayerViewOps* GetPlayerView() = 0;
    // 0 once the server has closed the table.
    virtual void SetTableLive(int live) = 0;
    // Posts WM_USER+36103 with the frame's window and the value to the hall.
    virtual void PostHallNotice(int32_t value) = 0;
};
