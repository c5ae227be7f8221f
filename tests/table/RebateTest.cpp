/*
 * Checks how part of a lost amount is given back at random, from the table of chances through a
 * single loss to a whole table of changes. Scripted random values fix the outcome, and the draw
 * counter shows when no number may be used up. RebateProbe switches the feature on, while a plain
 * TableProbe shows that the same calls then leave changes alone.
 */
#include <gtest/gtest.h>

#include <array>

#include "tests/table/TableTestSupport.h"

using tabletest::TableProbe;

namespace {

// A table that gives loss rebates; the base table never does.
class RebateProbe : public TableProbe {
public:
    int RebateEnabled() override { return 1; }
};

}  // namespace

TEST(LossRebate, ChancesAndShares)
{
    TableProbe t;
    int chance = 0;
    int weights[4] = {};
    int percentages[4] = {};
    // The weights 84, 12 and 4 add up to 100 and belong to shares of 10, 50 and 100 per cent. The
    // fourth entry is cleared to 0.
    EXPECT_EQ(t.RebateChances(&chance, weights, percentages, 4), 1);
    EXPECT_EQ(chance, 55);
    EXPECT_EQ((std::array<int, 4>{weights[0], weights[1], weights[2], weights[3]}), (std::array<int, 4>{84, 12, 4, 0}));
    EXPECT_EQ((std::array<int, 4>{percentages[0], percentages[1], percentages[2], percentages[3]}),
              (std::array<int, 4>{10, 50, 100, 0}));
    int few[3] = {7, 7, 7};
    EXPECT_EQ(t.RebateChances(&chance, few, few, 3), 1);
    EXPECT_EQ(few[0], 7);   // shorter arrays are left alone
    EXPECT_EQ(t.RebateEnabled(), 0);
}

TEST(LossRebate, OneLossWithAFixedRandomSource)
{
    struct Case {
        const char* what;
        int change;
        int chanceDraw;
        int shareDraw;
        int result;
        int draws;
    };
    // The first draw decides whether there is a rebate, and 55 still counts as a hit. The second
    // picks the share: 0 to 83 gives 10 per cent, 84 to 95 half, 96 to 99 everything. A loss of 5
    // would get 0 back by integer division, so it is raised to 1 and leaves -4.
    const Case cases[] = {
        {"a win stays", 500, 0, 0, 500, 0},
        {"no change stays", 0, 0, 0, 0, 0},
        {"the chance missed", -1000, 56, 0, -1000, 1},
        {"the chance just met", -1000, 55, 0, -900, 2},
        {"ten per cent", -1000, 0, 83, -900, 2},
        {"half", -1000, 0, 84, -500, 2},
        {"half, last step", -1000, 0, 95, -500, 2},
        {"all of it", -1000, 0, 96, 0, 2},
        {"all of it, last step", -1000, 0, 199, 0, 2},   // drawn numbers count modulo 100
        {"at least one back", -5, 0, 0, -4, 2},
    };
    for (const Case& c : cases) {
        TableProbe t;
        t.random.values = {c.chanceDraw, c.shareDraw};
        EXPECT_EQ(t.ApplyLossRebate(c.change), c.result) << c.what;
        EXPECT_EQ(t.random.draws, c.draws) << c.what;
    }
}

TEST(LossRebate, OnlyChairsThatMayHaveOneGetIt)
{
    RebateProbe t;
    t.SeatAll(100, 10000, 0x6);
    t.m_chairPlayer[0]->flags |= 0x1;
    t.m_chairPlayer[2]->flags |= 0x1;
    t.m_chairPlayer[3]->flags |= 0x1;
    t.m_rebateAmount[1] = 99;   // left from an earlier hand
    // Two draws each for chairs 0 and 3. Chair 1 lacks flag 0x1 and chair 2 won, so neither may
    // consume a number; otherwise the 96 would miss chair 3, which gets its whole 200 back.
    t.random.values = {0, 0, 0, 96};
    int changes[4] = {-100, -100, 50, -200};
    EXPECT_EQ(t.ApplyLossRebates(nullptr, 0, changes), 1);
    // The source is seeded once per call, not once per chair.
    EXPECT_EQ(t.random.seeds, 1);
    EXPECT_EQ(t.random.lastSeed, t.clock.now);
    EXPECT_EQ((std::array<int, 4>{changes[0], changes[1], changes[2], changes[3]}), (std::array<int, 4>{-90, -100, 50, 0}));
    EXPECT_EQ(t.m_rebateAmount[0], 10);
    EXPECT_EQ(t.m_rebateAmount[1], 0);
    EXPECT_EQ(t.m_rebateAmount[3], 200);

    int ids[4] = {};
    int amounts[4] = {};
    EXPECT_EQ(t.ListRebates(ids, amounts), 1);
    EXPECT_EQ(ids[0], 1001);
    EXPECT_EQ(amounts[0], 10);
    // Entries are placed by chair, so a chair without a rebate leaves a zero gap instead of moving
    // later ones up.
    EXPECT_EQ(ids[1], 0);
    EXPECT_EQ(ids[3], 1004);
    EXPECT_EQ(amounts[3], 200);

    // Without rebates in the game nothing is listed.
    TableProbe plain;
    plain.SeatAll();
    EXPECT_EQ(plain.ListRebates(ids, amounts), 0);
}

TEST(LossRebate, ScoreProtectionOfTheBaseGivesTheRebates)
{
    RebateProbe t;
    t.SeatAll(100, 10000, 0x7);
    // Draw 0 grants the rebate and 84 selects half, turning -40 into -20.
    t.random.values = {0, 84};
    int deltas[4] = {-40, 40, 0, 0};
    EXPECT_EQ(t.ApplyScoreProtection(nullptr, 0, deltas, 0), 0);
    EXPECT_EQ(deltas[0], -20);

    TableProbe plain;
    plain.SeatAll(100, 10000, 0x7);
    int same[4] = {-40, 40, 0, 0};
    plain.ApplyScoreProtection(nullptr, 0, same, 0);
    EXPECT_EQ(same[0], -40);
    EXPECT_EQ(plain.random.draws, 0);
}
