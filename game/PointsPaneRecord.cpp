/*
 * Holds the data behind the record list: player rows in ascending chair order, a score table by
 * chair, and the hands that have a column. Scores belong to chairs and not to users, so removing a
 * player leaves them and a newcomer at that chair shows them. Enter sets the columns for the hands
 * already played, AddRoundResult adds one for a finished hand, and Cell joins the three.
 */
#include "game/PointsPaneRecord.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "transport/Log.h"

namespace {

bool IsChair(int chair)
{
    return chair >= 0 && chair < PointsPaneRecord::kChairs;
}

}  // namespace

int PointsPaneRecord::FindUser(int32_t userId) const
{
    for (size_t i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].userId == userId)
            return static_cast<int>(i);
    return -1;
}

bool PointsPaneRecord::AddPlayer(int32_t userId, int32_t chair, const std::string& name)
{
    if (userId == 0 || name.empty())
        return false;
    if (!IsChair(chair)) {
        LogWrite("Points pane: user %d at chair %d has no row", int(userId), int(chair));
        return false;
    }
    // Runs after the checks, so a refused call leaves the rows alone; it keeps a user who changed
    // chairs from having two rows.
    RemovePlayer(userId);
    // One row per chair: a newer player at the chair takes it.
    m_rows.erase(std::remove_if(m_rows.begin(), m_rows.end(), [chair](const Row& row) { return row.chair == chair; }),
                 m_rows.end());
    const auto at = std::find_if(m_rows.begin(), m_rows.end(), [chair](const Row& row) { return row.chair > chair; });
    // Inserting before the first higher chair keeps the order: chair 2 goes between 1 and 3.
    m_rows.insert(at, Row{userId, chair, name});
    return true;
}

bool PointsPaneRecord::RemovePlayer(int32_t userId)
{
    const int row = FindUser(userId);
    if (row < 0)
        return false;
    m_rows.erase(m_rows.begin() + row);
    return true;
}

void PointsPaneRecord::Reset()
{
    std::memset(m_scores, 0, sizeof(m_scores));
    m_hands.clear();
}

bool PointsPaneRecord::AddRoundResult(int hand, const int32_t (&changes)[kChairs])
{
    if (hand <= 0 || hand > kLastHand) {
        LogWrite("Points pane: the result of hand %d is not recorded", hand);
        return false;
    }
    // A repeated result would be added into the total twice.
    if (std::find(m_hands.begin(), m_hands.end(), hand) != m_hands.end()) {
        LogWrite("Points pane: hand %d is recorded already", hand);
        return false;
    }
    for (int chair = 0; chair < kChairs; ++chair) {
        m_scores[chair][0] += changes[chair];
        m_scores[chair][hand] = changes[chair];
    }
    m_hands.insert(m_hands.begin(), hand);
    return true;
}

void PointsPaneRecord::Enter(int handNumber, const int32_t (*history)[kEntries])
{
    // The history must have all four chairs' rows, as the whole table is copied; without one the
    // present scores stay.
    if (history)
        std::memcpy(m_scores, history, sizeof(m_scores));
    m_hands.clear();
    // Hand 5 gives columns 4, 3, 2, 1; hand 1 gives none.
    const int last = std::clamp(handNumber - 1, 0, kLastHand);
    for (int hand = last; hand >= 1; --hand)
        m_hands.push_back(hand);
}

int PointsPaneRecord::Total(int chair) const
{
    return IsChair(chair) ? m_scores[chair][0] : 0;
}

int PointsPaneRecord::Change(int chair, int hand) const
{
    if (!IsChair(chair) || hand <= 0 || hand > kLastHand)
        return 0;
    return m_scores[chair][hand];
}

std::string PointsPaneRecord::Cell(int row, int column) const
{
    if (row < 0 || row >= static_cast<int>(m_rows.size()) || column < 0 || column >= ColumnCount())
        return std::string();
    const Row& r = m_rows[row];
    if (column == 0)
        return r.name;
    // Column 2 is m_hands[0], the latest hand.
    const int value = column == 1 ? Total(r.chair) : Change(r.chair, m_hands[column - kFixedColumns]);
    return std::to_string(value);
}

std::string PointsPaneRecord::HandTitle(int hand)
{
    char text[32];
    std::snprintf(text, sizeof(text), "第%d局", hand);
    return text;
}

int PointsPaneRecord::RowHeight(int paneWidth, int paneHeight, int stripHeight, int columnCount)
{
    const int columnsWidth = kHandColumnWidth * std::max(0, columnCount) + kColumnSpare;
    // Take a pane 400 wide and 200 high with a strip of 20. Five columns need exactly 400, so no
    // scroll bar: 150 / 4 + 1 = 38. Six need 475, and 132 / 4 + 1 = 34.
    const int scrollBar = columnsWidth > paneWidth ? kScrollBarHeight : 0;
    const int height = (paneHeight - stripHeight - kListSpare - scrollBar) / kRowsShown +
                       (paneHeight < kLowPane ? 1 : 0);
    return std::max(1, height);
}
