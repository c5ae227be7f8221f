/*
 * Sends the start request in one of two ways: as code 201161 when the server seats the players,
 * otherwise with a table record filled from the connection's host.
 */
#include "game/TableViewRequests.h"

#include "transport/GameRequestRecords.h"

bool CTableViewRequests::RequestStart(std::string& text, bool serverSeats)
{
    if (serverSeats) return m_connection.SendCode201161(text);
    IGameConnectionHost* app = m_connection.GetApp();
    if (!app) return false;
    // The table header of the user, the rest zero.
    TableRequestRecord block{};
    block.header.userId = app->GetUserId();
    block.header.roomId = app->GetRoomId();
    block.header.tableNumber = app->GetTableNo();
    block.header.chair = app->GetChairNo();
    return m_connection.RequestStart(text, block);
}
