/*
 * Checks the arithmetic of rectangles, points and sizes with literal coordinates, so an expected
 * value can be worked out by hand. Rectangle results go through one helper that compares edges,
 * while points and sizes are compared with their own operators. No window is created and no state
 * passes from one test to another. Inside a test, however, a result rectangle may be reused, so a
 * later call must overwrite what an earlier one left there.
 */
#include <gtest/gtest.h>
#include "platform/CRect.h"

namespace {

// The checks are non-fatal, so one wrong result reports every edge that differs instead of
// stopping at the first.
void ExpectRect(const RECT& r, int l, int t, int rr, int b)
{
    EXPECT_EQ(r.left, l);
    EXPECT_EQ(r.top, t);
    EXPECT_EQ(r.right, rr);
    EXPECT_EQ(r.bottom, b);
}

} // namespace

TEST(CRect, ExtentsAndCorners)
{
    CRect r(10, 20, 110, 70);
    EXPECT_EQ(r.Width(), 100);
    EXPECT_EQ(r.Height(), 50);
    EXPECT_EQ(r.Size(), CSize(100, 50));
    EXPECT_EQ(r.TopLeft(), CPoint(10, 20));
    EXPECT_EQ(r.BottomRight(), CPoint(110, 70));
    EXPECT_EQ(r.CenterPoint(), CPoint(60, 45));
    // -5 / 2 gives -2 when truncated; rounding down would give -3.
    EXPECT_EQ(CRect(-5, -5, 0, 0).CenterPoint(), CPoint(-2, -2)); // halves towards zero
    // A point and a size add up: right is 3 + 5 = 8 and bottom is 4 + 6 = 10. With two points, as
    // in the next check, the second is taken as the corner itself.
    ExpectRect(CRect(CPoint(3, 4), CSize(5, 6)), 3, 4, 8, 10);
    ExpectRect(CRect(CPoint(3, 4), CPoint(5, 6)), 3, 4, 5, 6);
    ExpectRect(CRect(static_cast<const RECT*>(nullptr)), 0, 0, 0, 0);
}

TEST(CRect, EmptyNullAndContainment)
{
    EXPECT_TRUE(CRect().IsRectNull());
    EXPECT_TRUE(CRect().IsRectEmpty());
    // Zero width is enough to be empty, whatever the height. Being null is stricter and needs all
    // four edges to be zero.
    EXPECT_TRUE(CRect(5, 5, 5, 9).IsRectEmpty());
    EXPECT_FALSE(CRect(5, 5, 5, 9).IsRectNull());
    EXPECT_TRUE(CRect(8, 2, 4, 6).IsRectEmpty()); // inverted

    CRect r(0, 0, 10, 10);
    EXPECT_TRUE(r.PtInRect(CPoint(0, 0)));
    EXPECT_TRUE(r.PtInRect(CPoint(9, 9)));
    EXPECT_FALSE(r.PtInRect(CPoint(10, 5))); // right and bottom are outside
    EXPECT_FALSE(r.PtInRect(CPoint(5, 10)));
    EXPECT_FALSE(r.PtInRect(CPoint(-1, 5)));
}

TEST(CRect, InflateDeflateOffsetMove)
{
    struct Case {
        const char* what;
        void (*apply)(CRect&);
        int l, t, r, b;
    };
    // Expected edges follow from the start rectangle (10, 20, 30, 40) set in the loop. Inflating
    // by (2, 3) gives 10 - 2 = 8, 20 - 3 = 17, 30 + 2 = 32 and 40 + 3 = 43. The moves keep the 20
    // by 20 extent, so moving to (-3, -4) ends at (17, 16).
    const Case cases[] = {
        {"inflate x y", [](CRect& c) { c.InflateRect(2, 3); }, 8, 17, 32, 43},
        {"inflate size", [](CRect& c) { c.InflateRect(CSize(1, 1)); }, 9, 19, 31, 41},
        {"inflate four", [](CRect& c) { c.InflateRect(1, 2, 3, 4); }, 9, 18, 33, 44},
        {"deflate x y", [](CRect& c) { c.DeflateRect(2, 3); }, 12, 23, 28, 37},
        {"deflate four", [](CRect& c) { c.DeflateRect(1, 2, 3, 4); }, 11, 22, 27, 36},
        {"deflate rect", [](CRect& c) { CRect d(1, 1, 1, 1); c.DeflateRect(&d); }, 11, 21, 29, 39},
        {"offset", [](CRect& c) { c.OffsetRect(-10, 5); }, 0, 25, 20, 45},
        {"offset point", [](CRect& c) { c.OffsetRect(CPoint(1, 2)); }, 11, 22, 31, 42},
        {"move to x", [](CRect& c) { c.MoveToX(0); }, 0, 20, 20, 40},
        {"move to xy", [](CRect& c) { c.MoveToXY(-3, -4); }, -3, -4, 17, 16},
        {"plus point", [](CRect& c) { c = c + CPoint(1, 1); }, 11, 21, 31, 41},
        {"minus size", [](CRect& c) { c -= CSize(10, 20); }, 0, 0, 20, 20},
        {"plus rect inflates", [](CRect& c) { CRect d(1, 2, 3, 4); c += &d; }, 9, 18, 33, 44},
        {"normalize", [](CRect& c) { c.SetRect(30, 40, 10, 20); c.NormalizeRect(); }, 10, 20, 30, 40},
    };
    for (const Case& c : cases) {
        // Adds the row's name to a failure message, since the rows share the same check.
        SCOPED_TRACE(c.what);
        CRect r(10, 20, 30, 40);
        c.apply(r);
        ExpectRect(r, c.l, c.t, c.r, c.b);
    }
}

TEST(CRect, IntersectionUnionSubtraction)
{
    CRect a(0, 0, 10, 10), b(5, 5, 20, 20), distant(30, 30, 40, 40);
    CRect r;
    EXPECT_TRUE(r.IntersectRect(&a, &b));
    ExpectRect(r, 5, 5, 10, 10);
    // r still holds the previous intersection here, so a failed call must empty it, not just
    // return FALSE.
    EXPECT_FALSE(r.IntersectRect(&a, &distant));
    EXPECT_TRUE(r.IsRectEmpty());
    EXPECT_TRUE(r.UnionRect(&a, &b));
    ExpectRect(r, 0, 0, 20, 20);
    ExpectRect(a & b, 5, 5, 10, 10);
    // The union is the bounding box, so it also covers the gap between 10 and 30 that belongs to
    // neither rectangle.
    ExpectRect(a | distant, 0, 0, 40, 40);
    CRect c = a;
    c &= distant;
    EXPECT_TRUE(c.IsRectEmpty());

    // Subtraction only cuts when the remainder is a rectangle.
    CRect whole(0, 0, 10, 10), leftHalf(0, 0, 5, 10), middle(3, 3, 6, 6);
    // leftHalf spans the full height, so what remains is one rectangle from x = 5 to 10.
    EXPECT_TRUE(r.SubtractRect(&whole, &leftHalf));
    ExpectRect(r, 5, 0, 10, 10);
    // Removing the middle would leave a frame, which no single rectangle can describe, so the
    // result is the whole source rectangle.
    r.SubtractRect(&whole, &middle);
    ExpectRect(r, 0, 0, 10, 10);
}

TEST(CRect, Equality)
{
    EXPECT_TRUE(CRect(1, 2, 3, 4) == CRect(1, 2, 3, 4));
    EXPECT_TRUE(CRect(1, 2, 3, 4) != CRect(1, 2, 3, 5));
    RECT raw{1, 2, 3, 4};
    CRect copy(raw);
    EXPECT_TRUE(copy.EqualRect(&raw));
}

TEST(CPointAndCSize, Arithmetic)
{
    CPoint p(3, 4);
    p += CSize(1, 1);
    EXPECT_EQ(p, CPoint(4, 5));
    p -= CPoint(4, 5);
    EXPECT_EQ(p, CPoint(0, 0));
    // The operand type decides the result type: point minus point is a size, point minus size is a
    // point.
    EXPECT_EQ(CPoint(5, 7) - CPoint(2, 3), CSize(3, 4));
    EXPECT_EQ(CPoint(5, 7) + CPoint(2, 3), CPoint(7, 10));
    EXPECT_EQ(CPoint(5, 7) - CSize(5, 7), CPoint(0, 0));
    EXPECT_EQ(-CPoint(1, -2), CPoint(-1, 2));
    CPoint q;
    q.Offset(CSize(2, -2));
    EXPECT_EQ(q, CPoint(2, -2));

    EXPECT_EQ(CSize(1, 2) + CSize(3, 4), CSize(4, 6));
    EXPECT_EQ(CSize(1, 2) - CSize(3, 4), CSize(-2, -2));
    EXPECT_EQ(-CSize(1, 2), CSize(-1, -2));
    EXPECT_NE(CSize(1, 2), CSize(2, 1));
}

TEST(CPoint, FromMouseLParamKeepsTheSign)
{
    // Mouse co-ordinates are signed 16-bit values (negative left of or above a window).
    LPARAM lp = MAKELPARAM(static_cast<WORD>(-5), static_cast<WORD>(-300));
    // As a WORD, -5 is 65531 and -300 is 65236. Each half must be sign-extended from 16 bits to
    // give the negative values back.
    EXPECT_EQ(CPoint(lp), CPoint(-5, -300));
    EXPECT_EQ(CPoint(MAKELPARAM(640, 480)), CPoint(640, 480));
}
