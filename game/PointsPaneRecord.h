#pragma once
// The record list of the points pane: one row per seated player, kept in chair
// order and keyed by chair, with the total and each finished hand's score
// change. Platform-neutral; the window's list shows what it answers.

#include <cstdint>
#include <string>
#include <vector>

class PointsPaneRecord {
public:
    static constexpr int kChairs = 4;
    static constexpr int kEntries = 100;    // entry 0 the total, entry k hand k
    static constexpr int kLastHand = kEntries - 1;
    static constexpr int kFixedColumns = 2; // the name and the total
    static constexpr int kHandColumnWidth = 75;
    static constexpr int kColumnSpare = 25;
    static constexpr int kRowsShown = 4;
    static constexpr int kScrollBarHeight = 18;
    static constexpr int kListSpare = 30;
    static constexpr int kLowPane = 240;

    struct Row {
        int32_t userId = 0;
        int32_t chair = 0;
        std::string name;
    };

    // A player's row at his chair; a row of the same user id goes first. False,
    // changing nothing, for no user id, no name or a chair outside 0..3.
    bool AddPlayer(int32_t userId, int32_t chair, const std::string& name);
    bool RemovePlayer(int32_t userId);
    void ClearRows() { m_rows.clear(); }
    // Every score zeroed and the hand columns gone; the rows stay.
    void Reset();

    // A finished hand: false, changing nothing, unless 0 < hand < 100 and the
    // hand has no column yet. changes[c] is chair c's score change.
    bool AddRoundResult(int hand, const int32_t (&changes)[kChairs]);
    // Entering in hand handNumber: columns for hands 1 .. handNumber - 1 (at
    // most 99); the scores from the history when one is given.
    void Enter(int handNumber, const int32_t (*history)[kEntries]);

    const std::vector<Row>& Rows() const { return m_rows; }
    int FindUser(int32_t userId) const;
    // The hands with a column, the latest first (column 2 onwards).
    const std::vector<int>& Hands() const { return m_hands; }
    int ColumnCount() const { return kFixedColumns + static_cast<int>(m_hands.size()); }
    // 0 for a chair outside 0..3.
    int Total(int chair) const;
    int Change(int chair, int hand) const;
    // The text of a cell; empty outside the list.
    std::string Cell(int row, int column) const;
    static std::string HandTitle(int hand);

    // Each row's height so that four rows fill the list below the strip.
    static int RowHeight(int paneWidth, int paneHeight, int stripHeight, int columnCount);

private:
    std::vector<Row> m_rows;
    std::vector<int> m_hands;
    int32_t m_scores[kChairs][kEntries] = {};
};
