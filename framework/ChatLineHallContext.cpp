/*
 * Passes each question on to the hall player table at the moment it is asked and keeps no copy, so
 * an answer is as current as the table itself.
 */
#include "framework/ChatLineHallContext.h"

#include "framework/HallPlayerTable.h"

std::string ChatLineHallContext::GetUserName(int32_t userId) const
{
    return m_players.GetUserName(userId);
}

int32_t ChatLineHallContext::GetUserId() const
{
    return m_players.GetUserId();
}

int32_t ChatLineHallContext::GetTableNo() const
{
    return m_players.GetTableNo();
}

bool ChatLineHallContext::IsRandomSeating() const
{
    return m_players.IsRandomSeating();
}

bool ChatLineHallContext::IsLookerOn() const
{
    // As with the two flag answers below, any nonzero value becomes true.
    return m_players.GetLookerFlag() != 0;
}

bool ChatLineHallContext::IsMember(int32_t userId) const
{
    return m_players.IsMember(userId) != 0;
}

bool ChatLineHallContext::IsOtherUserOnly(int32_t userId) const
{
    return m_players.IsKnownUser(userId) != 0;
}

std::string ChatLineHallContext::GetRoomName() const
{
    return m_players.GetRoomName();
}

std::string ChatLineHallContext::GetPlaceName() const
{
    return m_players.GetPlaceName();
}
