/*
 * Fills the pane's card places from codes and checks the points total, the limits on what is
 * accepted and where the places lie. Add puts one card in the next free place, while Set drops the
 * old cards and takes a whole list, skipping bad codes. Total and PresentCount follow from the
 * places in use. Layout sets only the positions, so it is tested without cards.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "game/PointsPaneCards.h"

namespace {

// Codes by suit and rank: suit = code / 26, rank = code % 13 + 1.
constexpr int kFive = 3;     // rank 4
constexpr int kTen = 8;      // rank 9
constexpr int kKing = 11;    // rank 12
constexpr int kAce = 12;     // rank 13, no points
// Codes from 104 on lie past the four suits of 26 (104 / 26 = 4), so the rank formula says nothing
// about their points.
constexpr int kBigJoker = 105;

TEST(PointsPaneCards, TotalCountsFivesTensAndKings)
{
    struct Case {
        std::vector<int32_t> cards;
        int total;
    };
    // The fourth case uses all four suits: 3, 55, 34 and 89 have ranks 4, 4, 9 and 12, which makes
    // 5 + 5 + 10 + 10 = 30.
    const Case cases[] = {
        {{}, 0},
        {{kFive}, 5},
        {{kTen, kKing}, 20},
        {{kFive, kFive + 52, kTen + 26, kKing + 78}, 30},
        {{kAce, kBigJoker, 104}, 0},
    };
    for (const Case& c : cases) {
        PointsPaneCards cards;
        cards.Set(static_cast<int>(c.cards.size()), c.cards.data(), c.cards.size());
        EXPECT_EQ(cards.Total(), c.total) << c.cards.size() << " cards";
    }
}

TEST(PointsPaneCards, EveryPlaceIsUsedAndNoMore)
{
    PointsPaneCards cards;
    for (int i = 0; i < PointsPaneCards::kSlots; ++i)
        EXPECT_TRUE(cards.Add(kTen)) << i;
    EXPECT_EQ(cards.PresentCount(), 24);
    // A card refused for want of room must leave both count and total alone: 24 tens stay at 240.
    // After Clear the filling starts again at place 0.
    EXPECT_FALSE(cards.Add(kKing));
    EXPECT_EQ(cards.PresentCount(), 24);
    EXPECT_EQ(cards.Total(), 240);
    cards.Clear();
    EXPECT_EQ(cards.PresentCount(), 0);
    EXPECT_EQ(cards.Total(), 0);
    EXPECT_TRUE(cards.Add(kFive));
    EXPECT_EQ(cards.Slot(0).card, kFive);
}

TEST(PointsPaneCards, BadCodesAreDropped)
{
    PointsPaneCards cards;
    // 107 is the highest code, so 108 is the first one refused at the top.
    for (int code : {-1, 108, 251, -100000})
        EXPECT_FALSE(cards.Add(code)) << code;
    EXPECT_EQ(cards.PresentCount(), 0);
    const int32_t list[] = {kFive, 300, -1, kTen};
    // The result counts the cards taken, not the entries read. Dropped codes leave no gap: the
    // ten, fourth in the list, lands in place 1.
    EXPECT_EQ(cards.Set(4, list, 4), 2);
    EXPECT_EQ(cards.Slot(0).card, kFive);
    EXPECT_EQ(cards.Slot(1).card, kTen);
    EXPECT_EQ(cards.Total(), 15);
}

// The table state's list holds 36 entries and a count the server wrote.
TEST(PointsPaneCards, SetIsHeldToTheListAndThePlaces)
{
    std::vector<int32_t> list(36, kKing);
    struct Case {
        int count;
        int taken;
    };
    // The number taken is the smallest of the count, the list's length and the 24 places, and 0
    // for a negative count.
    const Case cases[] = {{0, 0}, {-5, 0}, {10, 10}, {24, 24}, {36, 24}, {1000, 24}, {INT32_MAX, 24}};
    for (const Case& c : cases) {
        PointsPaneCards cards;
        EXPECT_EQ(cards.Set(c.count, list.data(), list.size()), c.taken) << c.count;
        EXPECT_EQ(cards.PresentCount(), c.taken) << c.count;
    }
    PointsPaneCards cards;
    // The list's real length wins over a larger count, so nothing is read past its end.
    EXPECT_EQ(cards.Set(5, list.data(), 3), 3);
    EXPECT_EQ(cards.Set(5, nullptr, 0), 0);
}

TEST(PointsPaneCards, SetReplacesTheEarlierCards)
{
    PointsPaneCards cards;
    const int32_t first[] = {kTen, kTen, kTen};
    cards.Set(3, first, 3);
    const int32_t second[] = {kFive};
    cards.Set(1, second, 1);
    EXPECT_EQ(cards.PresentCount(), 1);
    EXPECT_EQ(cards.Total(), 5);
}

TEST(PointsPaneCards, LayoutSpreadsTwoRowsOfTwelve)
{
    // At width 256, a = 183, so step = 16 with 7 left over and start = 9 / 2 = 4. Width 10 would
    // make a negative; it is held at 0, which leaves start 1 and step 0.
    struct Case {
        int width;
        int strip;
        int start;
        int step;
    };
    // a = width - 73; step = a / 11; start = (a mod 11 + 2) / 2.
    const Case cases[] = {{256, 20, 4, 16}, {341, 24, 3, 24}, {73, 20, 1, 0}, {10, 20, 1, 0}};
    for (const Case& c : cases) {
        PointsPaneCards cards;
        cards.Layout(c.width, c.strip);
        for (int i = 0; i < PointsPaneCards::kSlots; ++i) {
            EXPECT_EQ(cards.Slot(i).x, c.start + (i % 12) * c.step) << c.width << " slot " << i;
            EXPECT_EQ(cards.Slot(i).y, c.strip + 2 + 32 * (i / 12)) << c.width << " slot " << i;
        }
        // The last card (71 wide) ends inside the pane.
        if (c.width > 73) {
            // Slot 11 is the last of the upper row. At width 256 it starts at 4 + 11 * 16 = 180
            // and ends at 251.
            EXPECT_LE(cards.Slot(11).x + 71, c.width);
        }
    }
}

TEST(PointsPaneCards, SmallPanesLeaveTheTotalToTheTable)
{
    // A pane is too small at a height of 40 or less, or at a width below 50; either one is enough.
    EXPECT_TRUE(PointsPaneCards::IsTooSmall(256, 40 - 1));
    // A pane 40 pixels high shows no total: the table view shows it.
    EXPECT_TRUE(PointsPaneCards::IsTooSmall(256, 40));
    EXPECT_TRUE(PointsPaneCards::IsTooSmall(49, 200));
    EXPECT_FALSE(PointsPaneCards::IsTooSmall(50, 41));
    EXPECT_FALSE(PointsPaneCards::IsTooSmall(256, 163));
}

}  // namespace
