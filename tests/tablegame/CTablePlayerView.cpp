/*
 * Passes each overridden row change to the framework's player list and then logs all rows, so a
 * log line shows the list as it stands after the change. LogRows can also be called on its own,
 * for the state at some other moment.
 */
#include "tests/tablegame/CTablePlayerView.h"

#include <string>

#include "res/PlayerListRes.h"
#include "transport/Log.h"

namespace {

constexpr int kLoggedColumns = 2;

}  // namespace

CTablePlayerView::CTablePlayerView() : CGamePlayerView(IDD_PLAYER_PANE)
{
    m_bAutoDelete = FALSE;
}

void CTablePlayerView::LogRows(const char* why)
{
    CColumnListCtrl& list = GetList();
    std::string rows;
    // Without a list window the count is 0 and the line ends in empty brackets.
    const int count = list.GetSafeHwnd() ? list.GetItemCount() : 0;
    for (int row = 0; row < count; ++row) {
        if (row)
            rows += "|";
        // Separators precede all but the first cell and row, giving "a,b|c,d" for two rows.
        for (int column = 0; column < kLoggedColumns; ++column)
            rows += (column ? "," : "") + list.GetItemText(row, column);
    }
    LogWrite("Player list (%s): %d rows [%s]", why, count, rows.c_str());
}

void CTablePlayerView::AddPlayer(const PlayerRecord& record)
{
    CGamePlayerView::AddPlayer(record);
    LogRows("added");
}

void CTablePlayerView::RemovePlayerRow(const PlayerRecord& record)
{
    CGamePlayerView::RemovePlayerRow(record);
    LogRows("removed");
}

void CTablePlayerView::OnLookerArrived(const PlayerRecord& record)
{
    CGamePlayerView::OnLookerArrived(record);
    LogRows("looker arrived");
}

void CTablePlayerView::RemovePlayerAndRecord(PlayerRecord& record)
{
    CGamePlayerView::RemovePlayerAndRecord(record);
    LogRows("looker left");
}
