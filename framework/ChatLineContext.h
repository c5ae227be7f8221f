#pragma once
// What the chat lines ask of the application: names, the own seat, the room's kind
// and this game's identity. The pane answers from the application's player records;
// tests answer from their own.

#include <cstdint>
#include <string>

class IChatLineContext {
public:
    virtual ~IChatLineContext() = default;
    // Empty when no record has the id.
    virtual std::string GetUserName(int32_t userId) const = 0;
    virtual int32_t GetUserId() const = 0;
    virtual int32_t GetTableNo() const = 0;
    virtual bool IsRandomSeating() const = 0;
    virtual bool IsLookerOn() const = 0;
    virtual bool IsMember(int32_t userId) const = 0;
    // True for a user found among the room's other users and at no chair.
    virtual bool IsOtherUserOnly(int32_t userId) const = 0;
    virtual int32_t GetGameId() const = 0;
    virtual std::string GetWindowTitle() const = 0;
    virtual std::string GetRoomName() const = 0;
    virtual std::string GetPlaceName() const = 0;
};
