// Screen positions of the table painter: every own chair, the round trip, the
// deal's next position and the orientations.

#include <gtest/gtest.h>

#include "game/CTablePainter.h"

namespace {

// Stands in for the real table. The painter holds a pointer to it and asks for the own chair on
// each call, so a test can change own while the painter lives.
struct Surface : ITableSurface {
    int own = 0;
    int GetOwnChair() const override { return own; }
    int GetViewWidth() const override { return 1024; }
    int GetViewHeight() const override { return 738; }
};

TEST(TablePainter, PositionsOfEveryChairForEveryOwnChair)
{
    // Row: own chair; columns: the position of chairs 0..3. The own chair is at
    // the bottom (3), own + 1 at the left, own + 2 at the top, own + 3 at the right.
    const int expected[4][4] = {
        {3, 0, 1, 2},
        {2, 3, 0, 1},
        {1, 2, 3, 0},
        {0, 1, 2, 3},
    };
    Surface surface;
    CTablePainter painter(&surface);
    for (int own = 0; own < 4; ++own) {
        surface.own = own;
        for (int chair = 0; chair < 4; ++chair) {
            // The table follows (chair - own + 3) % 4. For own 2 and chair 0 that is 1 % 4,
            // position 1.
            EXPECT_EQ(painter.ChairToPosition(chair), expected[own][chair]) << "own " << own << " chair " << chair;
            // The way back is (position + own + 1) % 4: position 1 with own 2 gives 4 % 4, chair 0
            // again.
            EXPECT_EQ(painter.PositionToChair(expected[own][chair]), chair) << "own " << own;
        }
        for (const int bad : {-1, 4, 100})
            EXPECT_EQ(painter.ChairToPosition(bad), -1) << bad;
        for (const int bad : {-1, 4, 5})
            EXPECT_EQ(painter.PositionToChair(bad), -1) << bad;
    }
}

TEST(TablePainter, OwnChairTwo)
{
    // The static overloads take the own chair as second argument and need no painter or surface.
    EXPECT_EQ(CTablePainter::ChairToPosition(2, 2), 3);
    EXPECT_EQ(CTablePainter::ChairToPosition(3, 2), 0);
    EXPECT_EQ(CTablePainter::ChairToPosition(0, 2), 1);
    EXPECT_EQ(CTablePainter::ChairToPosition(1, 2), 2);
    EXPECT_EQ(CTablePainter::ChairToPosition(4, 2), -1);
    EXPECT_EQ(CTablePainter::ChairToPosition(-1, 2), -1);
}

TEST(TablePainter, AnOwnChairOutsideTheTableOrNoSurfaceMapsNothing)
{
    // Adding to 0x7FFFFFFF would overflow an int, so the own chair has to be range-checked before
    // any arithmetic is done with it.
    for (const int own : {-1, 4, 0x7FFFFFFF}) {
        EXPECT_EQ(CTablePainter::ChairToPosition(0, own), -1);
        EXPECT_EQ(CTablePainter::PositionToChair(3, own), -1);
    }
    // A painter built without a surface has nothing to ask, so chairs map to -1 and both view
    // sizes are 0.
    CTablePainter painter;
    EXPECT_EQ(painter.ChairToPosition(0), -1);
    EXPECT_EQ(painter.PositionToChair(3), -1);
    EXPECT_EQ(painter.GetViewWidth(), 0);
    EXPECT_EQ(painter.GetViewHeight(), 0);
}

TEST(TablePainter, SizesComeFromTheSurface)
{
    Surface surface;
    CTablePainter painter(&surface);
    EXPECT_EQ(painter.GetViewWidth(), 1024);
    EXPECT_EQ(painter.GetViewHeight(), 738);
    // The stub supplies no plate sizes, so these two are pinned as plain numbers for this view.
    EXPECT_EQ(painter.GetPlateLength(), 220);
    EXPECT_EQ(painter.GetPlateThickness(), 24);
}

TEST(TablePainter, TheDealPassesToTheNextPosition)
{
    // A step is (position + 3) % 4, so 0 wraps round to 3. Positions off the table give -1 and do
    // not wrap.
    EXPECT_EQ(CTablePainter::NextPosition(3), 2);
    EXPECT_EQ(CTablePainter::NextPosition(2), 1);
    EXPECT_EQ(CTablePainter::NextPosition(1), 0);
    EXPECT_EQ(CTablePainter::NextPosition(0), 3);
    EXPECT_EQ(CTablePainter::NextPosition(-1), -1);
    EXPECT_EQ(CTablePainter::NextPosition(4), -1);
    // The next position holds the chair next in turn order.
    for (int own = 0; own < 4; ++own)
        for (int chair = 0; chair < 4; ++chair)
            EXPECT_EQ(CTablePainter::NextPosition(CTablePainter::ChairToPosition(chair, own)),
                      CTablePainter::ChairToPosition((chair + 3) % 4, own));
}

TEST(TablePainter, Orientations)
{
    struct Case {
        int position;
        int first;
        int second;
    };
    // Opposite positions share a pair. For 5 and -1 both outputs must stay untouched, which the
    // preset 77 and 88 make visible.
    const Case cases[] = {{0, 1, 3}, {2, 1, 3}, {1, 0, 2}, {3, 0, 2}, {5, 77, 88}, {-1, 77, 88}};
    for (const Case& c : cases) {
        int first = 77;
        int second = 88;
        CTablePainter::GetPositionOrientation(c.position, first, second);
        EXPECT_EQ(first, c.first) << c.position;
        EXPECT_EQ(second, c.second) << c.position;
    }
}

}  // namespace
