#pragma once
// What the game connection needs from the application: who the user is and where
// they sit, the room's words, the machine id, the player records, and the panes
// that the replies call back. The application implements it; the connection only
// calls it on the user-interface thread.

#include <cstddef>
#include <cstdint>
#include <string>

#include "framework/HallRecords.h"
#include "transport/GameRequestRecords.h"
#include "transport/GameStartupReplies.h"

class IGameConnectionHost {
public:
    virtual ~IGameConnectionHost() = default;

    // The launch line and the room block.
    virtual int32_t GetUserId() const = 0;
    virtual int32_t GetGameId() const = 0;
    virtual int32_t GetRoomId() const = 0;
    virtual int32_t GetTableNo() const = 0;
    virtual int32_t GetChairNo() const = 0;
    virtual int32_t GetLookerFlag() const = 0;
    virtual int32_t GetRoomType() const = 0;
    virtual int32_t GetEnterParam() const = 0;
    virtual void SetRoomOptions(int32_t options) = 0;
    virtual std::string GetWindowTitle() const = 0;
    // The program's own version.
    virtual int32_t GetMajorVersion() const = 0;
    virtual int32_t GetMinorVersion() const = 0;
    // The application's optional-object hook, carried by the enter request.
    virtual int32_t GetOptionalObject() const = 0;
    // The machine identifier text (at most 31 characters and a zero).
    virtual void GetMachineId(char (&id)[kMachineIdSize]) = 0;

    // Player records. The own brief is false when there is no own record.
    virtual bool MakeOwnPlayerBrief(PlayerBrief& brief) const = 0;
    // The chair of a user's record, -1 when no record has the id.
    virtual int32_t GetUserChair(int32_t userId) const = 0;
    // The name of a user's record, empty when none has the id.
    virtual std::string GetUserName(int32_t userId) const = 0;
    // The user id of the player at a chair, 0 when nobody sits there.
    virtual int32_t GetChairUserId(int32_t chair) const
    {
        (void)chair;
        return 0;
    }
    // The game's table state in the server's table-info layout, which the game's
    // table-info request replaces; null (size 0) when the game keeps none.
    virtual uint8_t* GetTableStateData(size_t& size)
    {
        size = 0;
        return nullptr;
    }

    // Entering.
    virtual void SetPlayerSeated(int32_t seated) = 0;
    // The buffer for the game's part of the enter reply and its size; null for none.
    virtual uint8_t* GetExtraEnterData(size_t& size) = 0;
    // The players' part of the enter reply (reply code 200510).
    virtual void OnEnterGameReply(const uint8_t* data, int32_t size) = 0;

    // The panes.
    virtual void InitStartTimeout() = 0;
    virtual void DisarmStartTimeout() = 0;
    virtual void OnSilverBelowMinimum(const SilverLimitRecord& record) = 0;
    virtual void OnSilverAboveMaximum(const SilverLimitRecord& record) = 0;
    virtual void ShowChatLine(const char* line) = 0;

    // Activities.
    virtual void SetActivityEnabled(int32_t enabled) = 0;
    virtual int32_t GetActivityNameCount() const = 0;
    virtual void AddActiveActivity(int32_t id) = 0;
    virtual void SetActivityEntry(int32_t id, const ActivityEntry& entry) = 0;

    // Shown while a request blocks the user-interface thread.
    virtual void BeginWaitCursor() = 0;
    virtual void EndWaitCursor() = 0;
};
