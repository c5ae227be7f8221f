/*
 * Checks the table layout as plain numbers. Each case pairs a view size with the rectangles
 * expected for the four hands, the played areas, the bottom and the deal stack. CardAreaGeometry
 * is asked for them directly first, then a CardAreaModel of the same size is filled with 33 cards
 * to show that full blocks fit those rectangles. The rectangle helpers are covered last.
 */
#include <gtest/gtest.h>

#include "game/CardAreaGeometry.h"
#include "game/CardAreaModel.h"

namespace cardareatest {
namespace {

// Rectangles read left, top, right, bottom; array index is the position: 0 left, 1 top, 2 right, 3
// the own hand. Centring rounds down: the own hand is 626 wide, so at width 1025 it starts at 399
// / 2 = 199.
struct GeometryCase {
    int width, height;
    IntRect hands[4];
    IntRect played[4];
    IntRect bottom;
    IntRect stack;
};

// The table view beside the side panes at 1024 x 768 and 1366 x 768, and an odd size.
const GeometryCase kCases[] = {
    {768, 705,
     {{24, 275, 92, 389}, {327, 24, 441, 92}, {676, 275, 744, 389}, {71, 555, 697, 681}},
     {{102, 284, 621, 380}, {125, 102, 644, 198}, {147, 284, 666, 380}, {125, 447, 644, 543}},
     {300, 268, 469, 380},
     {330, 272, 438, 393}},
    {1025, 769,
     {{24, 307, 92, 421}, {455, 24, 569, 92}, {933, 307, 1001, 421}, {199, 619, 825, 745}},
     {{102, 316, 621, 412}, {253, 102, 772, 198}, {404, 316, 923, 412}, {253, 511, 772, 607}},
     {428, 300, 597, 412},
     {458, 304, 566, 425}},
    {1024, 705,
     {{24, 275, 92, 389}, {455, 24, 569, 92}, {932, 275, 1000, 389}, {199, 555, 825, 681}},
     {{102, 284, 621, 380}, {253, 102, 772, 198}, {403, 284, 922, 380}, {253, 447, 772, 543}},
     {428, 268, 597, 380},
     {458, 272, 566, 393}},
};

TEST(CardAreaGeometry, RectanglesForViewSizes)
{
    for (const GeometryCase& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        const CardAreaGeometry g(c.width, c.height);
        for (int p = 0; p < 4; ++p) {
            EXPECT_EQ(g.HandRect(p), c.hands[p]) << "hand " << p;
            EXPECT_EQ(g.PlayedAreaRect(p), c.played[p]) << "played " << p;
        }
        EXPECT_EQ(g.BottomRect(), c.bottom);
        EXPECT_EQ(g.DealStackRect(), c.stack);
        // A position outside 0..3 gives the empty rectangle.
        EXPECT_EQ(g.HandRect(4), IntRect{});
        EXPECT_EQ(g.PlayedAreaRect(-1), IntRect{});
    }
}

// A full own hand, raised or not, and full played areas stay inside their rectangles.
TEST(CardAreaGeometry, FullBlocksStayInsideTheirRectangles)
{
    for (const GeometryCase& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        CardAreaModel m;
        m.SetViewSize(c.width, c.height);
        m.ResetHands();
        m.ResetPlayedAreas();
        int list[33];
        for (int i = 0; i < 33; ++i) list[i] = i;
        m.SetHand(3, 33, list);
        const IntRect own = m.GetHandRect(3);
        EXPECT_EQ(CardAreaGeometry::Union(own, m.GetHandBounds(3)), own);
        m.SelectAll(3, true);
        EXPECT_EQ(CardAreaGeometry::Union(own, m.GetHandBounds(3)), own);
        // Raised cards use up the 16 pixels kept free above the lowered ones.
        EXPECT_EQ(m.GetHandBounds(3).top, own.top);
        for (int p = 0; p < 4; ++p) {
            m.SetPlayed(p, 33, list);
            // 33 cards at 14 pixels, the last 71 wide: 32 * 14 + 71 = 519, the exact area width.
            EXPECT_EQ(m.GetPlayedBounds(p), m.GetPlayedAreaRect(p)) << "played " << p;
        }
    }
}

TEST(CardAreaGeometry, UnionAndIntersection)
{
    const IntRect a{0, 0, 10, 10}, b{5, 5, 20, 8}, empty{};
    EXPECT_EQ(CardAreaGeometry::Union(a, b), (IntRect{0, 0, 20, 10}));
    // An empty rectangle must not pull the union to the origin.
    EXPECT_EQ(CardAreaGeometry::Union(empty, b), b);
    EXPECT_EQ(CardAreaGeometry::Intersection(a, b), (IntRect{5, 5, 10, 8}));
    EXPECT_FALSE(CardAreaGeometry::Intersects(a, IntRect{10, 0, 20, 10}));   // edges touch only
    EXPECT_TRUE(CardAreaGeometry::Contains(a, 9, 9));
    EXPECT_FALSE(CardAreaGeometry::Contains(a, 10, 9));
}

}  // namespace
}  // namespace cardareatest
