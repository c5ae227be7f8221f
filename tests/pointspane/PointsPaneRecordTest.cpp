/*
 * Keeps the score table of up to four players and checks its rows, its columns and the text of its
 * cells. Rows are ordered by chair, and scores are looked up by chair, so seating changes and
 * empty chairs do not shift them. Column 0 is the name, column 1 the total, and the hands follow
 * with the latest first. Enter loads the history of a game under way, AddRoundResult adds one
 * hand, and Reset goes back to no hands.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "game/PointsPaneRecord.h"

namespace {

std::vector<std::string> Names(const PointsPaneRecord& record)
{
    std::vector<std::string> names;
    for (const auto& row : record.Rows())
        names.push_back(row.name);
    return names;
}

// The players are added in the chair order 3, 1, 0, 2, so a record that merely kept the order of
// arrival would fail the tests.
PointsPaneRecord FourPlayers()
{
    PointsPaneRecord record;
    record.AddPlayer(13, 3, "d");
    record.AddPlayer(11, 1, "b");
    record.AddPlayer(10, 0, "a");
    record.AddPlayer(12, 2, "c");
    return record;
}

TEST(PointsPaneRecord, RowsStayInChairOrder)
{
    const PointsPaneRecord record = FourPlayers();
    EXPECT_EQ(Names(record), (std::vector<std::string>{"a", "b", "c", "d"}));
}

TEST(PointsPaneRecord, RowsAreOnePerUserAndPerChair)
{
    PointsPaneRecord record = FourPlayers();
    // The same user moves to another chair: his old row goes.
    EXPECT_TRUE(record.AddPlayer(10, 2, "a2"));
    // Chair 2 belonged to "c", so this one call removes two rows: the user's old one and that of
    // the chair's former player.
    EXPECT_EQ(Names(record), (std::vector<std::string>{"b", "a2", "d"}));
    EXPECT_TRUE(record.RemovePlayer(11));
    // A user who is no longer there is reported with false, and the remaining rows stay.
    EXPECT_FALSE(record.RemovePlayer(11));
    EXPECT_EQ(Names(record), (std::vector<std::string>{"a2", "d"}));
}

TEST(PointsPaneRecord, RecordsWithoutIdNameOrChairAreRefused)
{
    struct Case {
        int32_t userId;
        int32_t chair;
        const char* name;
    };
    // Chairs run from 0 to 3, so 4 is the first refused. User id 0 and an empty name each suffice
    // for a refusal.
    const Case cases[] = {{0, 1, "x"}, {5, 1, ""}, {5, -1, "x"}, {5, 4, "x"}, {5, 7, "x"}, {5, INT32_MIN, "x"}};
    for (const Case& c : cases) {
        PointsPaneRecord record = FourPlayers();
        EXPECT_FALSE(record.AddPlayer(c.userId, c.chair, c.name)) << c.userId << " " << c.chair;
        EXPECT_EQ(record.Rows().size(), 4u);
    }
}

// With an empty chair the rows still show their own chair's scores.
TEST(PointsPaneRecord, ScoresFollowTheChairNotThePosition)
{
    PointsPaneRecord record;
    record.AddPlayer(11, 1, "b");
    record.AddPlayer(13, 3, "d");
    // The four changes are listed by chair. Row 0 is chair 1 and gets 4 - 2 = 2; row 1 is chair 3
    // and gets 4 - 6 = -2.
    ASSERT_TRUE(record.AddRoundResult(1, {-4, 4, -4, 4}));
    ASSERT_TRUE(record.AddRoundResult(2, {2, -2, 2, -6}));
    EXPECT_EQ(record.Cell(0, 0), "b");
    EXPECT_EQ(record.Cell(0, 1), "2");
    EXPECT_EQ(record.Cell(0, 2), "-2");  // hand 2, the latest, leftmost
    EXPECT_EQ(record.Cell(0, 3), "4");
    EXPECT_EQ(record.Cell(1, 1), "-2");
    EXPECT_EQ(record.Cell(1, 2), "-6");
    EXPECT_EQ(record.Cell(1, 3), "4");
    // Cells past the last hand, below the last row or at a negative row give empty text.
    EXPECT_EQ(record.Cell(1, 4), "");
    EXPECT_EQ(record.Cell(2, 0), "");
    EXPECT_EQ(record.Cell(-1, 0), "");
    EXPECT_EQ(record.Hands(), (std::vector<int>{2, 1}));
}

TEST(PointsPaneRecord, ResultsOutsideTheHandRangeChangeNothing)
{
    // Hands 1 to 99 are accepted. Two columns, name and total, are what remains when no hand is
    // recorded.
    for (int hand : {0, -1, 100, 101, INT32_MAX}) {
        PointsPaneRecord record = FourPlayers();
        EXPECT_FALSE(record.AddRoundResult(hand, {5, 5, 5, 5})) << hand;
        EXPECT_EQ(record.ColumnCount(), 2) << hand;
        EXPECT_EQ(record.Total(0), 0) << hand;
    }
    PointsPaneRecord record = FourPlayers();
    EXPECT_TRUE(record.AddRoundResult(99, {5, 5, 5, 5}));
    EXPECT_EQ(record.Change(0, 99), 5);
}

TEST(PointsPaneRecord, AHandIsRecordedOnce)
{
    PointsPaneRecord record = FourPlayers();
    EXPECT_TRUE(record.AddRoundResult(1, {3, -3, 3, -3}));
    // A result that arrives twice must not count twice: the total stays 3 and no second column
    // appears.
    EXPECT_FALSE(record.AddRoundResult(1, {3, -3, 3, -3}));
    EXPECT_EQ(record.Total(0), 3);
    EXPECT_EQ(record.ColumnCount(), 3);
}

TEST(PointsPaneRecord, EnteringInHandFourShowsThreeHandsLatestFirst)
{
    // The first index is the chair. Entry 0 holds the total and entry k the change of hand k, so 6
    // here is 1 + 2 + 3.
    int32_t history[PointsPaneRecord::kChairs][PointsPaneRecord::kEntries] = {};
    history[0][0] = 6;
    history[0][1] = 1;
    history[0][2] = 2;
    history[0][3] = 3;
    PointsPaneRecord record = FourPlayers();
    // Hand 4 is still being played, so only the three before it become columns.
    record.Enter(4, history);
    EXPECT_EQ(record.Hands(), (std::vector<int>{3, 2, 1}));
    EXPECT_EQ(record.Cell(0, 1), "6");
    EXPECT_EQ(record.Cell(0, 2), "3");
    EXPECT_EQ(record.Cell(0, 4), "1");
    EXPECT_EQ(PointsPaneRecord::HandTitle(3), "第3局");
    // The next hand's result then goes leftmost.
    EXPECT_TRUE(record.AddRoundResult(4, {4, 0, 0, 0}));
    EXPECT_EQ(record.Hands().front(), 4);
    // New results add to the total taken from the history: 6 + 4 = 10.
    EXPECT_EQ(record.Cell(0, 1), "10");
}

TEST(PointsPaneRecord, EnteringHoldsTheHandNumberToTheHistory)
{
    struct Case {
        int handNumber;
        size_t columns;
    };
    // The columns are handNumber - 1, held between 0 and 99: 100 gives 99, and so does 101.
    const Case cases[] = {{0, 0}, {1, 0}, {-7, 0}, {2, 1}, {100, 99}, {101, 99}, {INT32_MAX, 99}};
    for (const Case& c : cases) {
        PointsPaneRecord record = FourPlayers();
        // A null history is accepted, and the hand columns still appear.
        record.Enter(c.handNumber, nullptr);
        EXPECT_EQ(record.Hands().size(), c.columns) << c.handNumber;
    }
}

TEST(PointsPaneRecord, ResetZeroesScoresAndKeepsRows)
{
    PointsPaneRecord record = FourPlayers();
    record.AddRoundResult(1, {3, -3, 3, -3});
    record.Reset();
    EXPECT_EQ(record.ColumnCount(), 2);
    EXPECT_EQ(record.Rows().size(), 4u);
    // The total shows as "0", not as empty text, because the player's row is still there.
    EXPECT_EQ(record.Cell(1, 1), "0");
    EXPECT_EQ(record.Change(1, 1), 0);
}

TEST(PointsPaneRecord, FourRowsFillTheList)
{
    struct Case {
        int width;
        int height;
        int strip;
        int columns;
        int rowHeight;
    };
    // The strip, 30 more pixels and, if present, an 18-pixel scroll bar come off the height, and
    // four rows share the rest. The first case gives 113 / 4 = 28, plus 1 in a low pane, so 29;
    // with the scroll bar it is 95 / 4 = 23, plus 1, so 24.
    const Case cases[] = {
        {256, 163, 20, 2, (163 - 20 - 30) / 4 + 1},       // fits: no scroll bar, low pane
        {256, 163, 20, 4, (163 - 20 - 30 - 18) / 4 + 1},  // 325 > 256: scroll bar
        {341, 300, 20, 3, (300 - 20 - 30) / 4},
        {100, 20, 20, 2, 1},                              // never below one pixel
    };
    for (const Case& c : cases)
        EXPECT_EQ(PointsPaneRecord::RowHeight(c.width, c.height, c.strip, c.columns), c.rowHeight)
            << c.width << "x" << c.height << " " << c.columns;
}

}  // namespace
