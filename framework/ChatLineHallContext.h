/*
 * Puts the hall player table behind the IChatLineContext interface. The game id and window title
 * are fixed at construction, while the other answers are fetched from the table at each call.
 */
#pragma once
// The chat lines' questions answered from the hall player table, with this game's id
// and window title beside it.

#include <string>

#include "framework/ChatLineContext.h"

class HallPlayerTable;

class ChatLineHallContext : public IChatLineContext {
public:
    ChatLineHallContext(const HallPlayerTable& players, int32_t gameId, std::string windowTitle)
        : m_players(players), m_gameId(gameId), m_windowTitle(std::move(windowTitle))
    {
    }

    std::string GetUserName(int32_t userId) const override;
    int32_t GetUserId() const override;
    int32_t GetTableNo() const override;
    bool IsRandomSeating() const override;
    bool IsLookerOn() const override;
    bool IsMember(int32_t userId) const override;
    bool IsOtherUserOnly(int32_t userId) const override;
    int32_t GetGameId() const override { return m_gameId; }
    std::string GetWindowTitle() const override { return m_windowTitle; }
    std::string GetRoomName() const override;
    std::string GetPlaceName() const override;

private:
    // Held by reference and not owned, so the table must outlive this object.
    const HallPlayerTable& m_players;
    int32_t m_gameId;
    std::string m_windowTitle;
};
