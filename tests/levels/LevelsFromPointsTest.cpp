/*
 * Feeds finished-hand records with chosen points, bottom cards and last-trick winner to the level
 * rules and checks three outputs: the number of levels returned, the side written through the
 * pointer (0 for the banker side, 1 for the defenders) and the last-trick rule stored back in the
 * record. The state on the probe r has to be set before the record is built, because the
 * defenders' last-trick flag is worked out from its teams and current chair. Calls qualified with
 * CTrumpGameLogic run the base form, the unqualified ones this game's own.
 */
#include <vector>

#include <gtest/gtest.h>

#include "tests/levels/LevelsTestSupport.h"

namespace levelstest {
namespace {

// Banker chair 1 with chair 3; the defenders are chairs 0 and 2.
class LevelsFromPoints : public LevelsTest {
protected:
    LevelsFromPoints() { r.Hand(1, Five); }
};

// The last-trick flag stays 0 here, so points and bottom alone decide. With 35 points the
// defenders are 45 short of 80, and 45 / 40 rounded up gives 2 levels. With 75 they are 5 short,
// which gives 1, and both jokers in the bottom make that 1 + 2 + 3 = 6.
TEST_F(LevelsFromPoints, ThresholdsAndTheJokersOfTheBottom)
{
    struct Case {
        int points;
        std::vector<int> bottom;
        int up;
        int levels;
    };
    const std::vector<int> small = Bottom({kSmallJoker});
    const std::vector<int> big = Bottom({kBigJoker});
    const std::vector<int> both = Bottom({kSmallJoker, kBigJoker2});
    const Case cases[] = {
        // The banker side: three levels for a clean sweep, then one per 40 points short, rounded up.
        {0, Bottom(), 0, 3},
        {5, Bottom(), 0, 2},
        {35, Bottom(), 0, 2},
        {40, Bottom(), 0, 1},
        {45, Bottom(), 0, 1},
        {75, Bottom(), 0, 1},
        // The defenders go up at 80 by no level of their own, whatever their points.
        {80, Bottom(), 1, 0},
        {120, Bottom(), 1, 0},
        {200, Bottom(), 1, 0},
        // The bottom's jokers add 2 or 3 each, one less when the defenders go up.
        {0, small, 0, 5},
        {0, big, 0, 6},
        {20, both, 0, 7},
        {40, Bottom({kBigJoker, kBigJoker2}), 0, 7},
        {75, both, 0, 6},
        {80, small, 1, 1},
        {80, big, 1, 2},
        {160, both, 1, 4},
        {80, Bottom({kSmallJoker, kBigJoker, kSmallJoker2, kBigJoker2}), 1, 9},
    };
    for (const Case& c : cases) {
        RoundResultRecord result = ResultOf(c.points, c.bottom);
        // The stale 7 shows that the call itself puts the rule back to 0 when no last-trick rule
        // applies.
        result.level.lastTrickRule = 7;
        // No side is -1, so a call that leaves up unwritten fails the check below.
        int up = -1;
        EXPECT_EQ(r.LevelsFromPoints(&result, 0, &up), c.levels) << c.points << " " << c.bottom[0];
        EXPECT_EQ(up, c.up) << c.points;
        EXPECT_EQ(result.level.lastTrickRule, 0) << c.points;
    }
}

TEST_F(LevelsFromPoints, TheLastTricksWinningPlay)
{
    struct Case {
        const char* what;
        int level;
        int points;
        std::vector<int> bottom;
        int winner;
        int type;
        std::vector<int> cards;
        int up;
        int levels;
        int rule;
    };
    const std::vector<int> none = Bottom();
    // A winning single or pair of jokers brings 2 levels per small and 3 per big joker, and only
    // the bottom's share loses one: 4 from the small pair plus 3 - 1 from the bottom makes 6. Rule
    // 1 lifts the defenders even below 80 points. Jacks, queens and kings do so when they are the
    // hand's level, but bring no levels of their own.
    const Case cases[] = {
        {"a defender's small joker at 40 points", Five, 40, none, 0, CardType::kSingle, {kSmallJoker}, 1, 2, 1},
        {"a defender's big joker at no point", Seven, 0, none, 2, CardType::kSingle, {kBigJoker2}, 1, 3, 1},
        {"a pair of big jokers", Five, 30, none, 0, CardType::kPair, {kBigJoker, kBigJoker2}, 1, 6, 1},
        {"a pair of small jokers, a joker in the bottom", Five, 10, Bottom({kBigJoker}), 2, CardType::kPair,
         {kSmallJoker, kSmallJoker2}, 1, 4 + 3 - 1, 1},
        {"a tractor of jokers lifts but counts no weight", Five, 10, none, 0, CardType::kPairTractor,
         {kSmallJoker, kSmallJoker2, kBigJoker, kBigJoker2}, 1, 0, 1},
        {"a joker thrown first does not count", Five, 10, none, 0, CardType::kThrow,
         {kBigJoker, kBigJoker2, kSmallJoker}, 0, 2, 0},
        {"a triple of nothing", Five, 10, none, 0, CardType::kTriple, {kBigJoker}, 0, 2, 0},
        {"the banker side's joker", Five, 10, none, 3, CardType::kSingle, {kBigJoker}, 0, 2, 0},
        {"the banker's own joker", Five, 0, none, 1, CardType::kSingle, {kBigJoker}, 0, 3, 0},
        {"a single jack at jack", Jack, 40, none, 0, CardType::kSingle, {Code(H, Jack)}, 1, 0, 1},
        {"a pair of queens at queen", Queen, 0, none, 2, CardType::kPair, {Code(C, Queen), Code(C, Queen) + 13}, 1, 0,
         1},
        {"a single king at king", King, 75, Bottom({kSmallJoker}), 0, CardType::kSingle, {Code(S, King)}, 1, 1, 1},
        {"a tractor from the level cards at jack", Jack, 20, none, 0, CardType::kPairTractor,
         {Code(D, Jack), Code(D, Jack) + 13, Code(D, Queen), Code(D, Queen) + 13}, 1, 0, 1},
        {"a single ten at ten is no court card", Ten, 40, none, 0, CardType::kSingle, {Code(H, Ten)}, 0, 1, 0},
        {"a single five at five", Five, 40, none, 2, CardType::kSingle, {Code(H, Five)}, 0, 1, 0},
        {"a jack at queen is no level card", Queen, 40, none, 0, CardType::kSingle, {Code(H, Jack)}, 0, 1, 0},
        {"a jack won by the banker side at jack", Jack, 40, none, 3, CardType::kSingle, {Code(H, Jack)}, 0, 1, 0},
        {"the defenders above 80 with a joker single", Five, 100, none, 0, CardType::kSingle, {kSmallJoker}, 1, 2, 1},
    };
    for (const Case& c : cases) {
        r.Hand(1, c.level);
        // The play is passed empty and filled in by the next line, since a vector cannot become an
        // initializer_list. The copy has to come second, because this call overwrites the first
        // play with -1.
        r.LastTrickWonBy(c.winner, c.type, std::initializer_list<int>());
        std::copy(c.cards.begin(), c.cards.end(), r.m_plays[0]);
        const int unused[kPlayListSize] = {};
        RoundResultRecord result = ResultOf(c.points, c.bottom, r.DefendersTookLastTrick(unused));
        int up = -1;
        EXPECT_EQ(r.LevelsFromPoints(&result, 0, &up), c.levels) << c.what;
        EXPECT_EQ(up, c.up) << c.what;
        EXPECT_EQ(result.level.lastTrickRule, c.rule) << c.what;
    }
}

TEST_F(LevelsFromPoints, TheFamilysBaseForm)
{
    struct Case {
        int points;
        int up;
        int levels;
    };
    // The base form gives the defenders 0 levels at 80 and one more per full 40 above it: 119
    // still gives 0, 120 gives 1. Points below 0 count like a clean sweep.
    const Case cases[] = {{0, 0, 3}, {-10, 0, 3}, {1, 0, 2}, {35, 0, 2}, {40, 0, 1}, {79, 0, 1},
                          {80, 1, 0}, {119, 1, 0}, {120, 1, 1}, {160, 1, 2}, {200, 1, 3}};
    for (const Case& c : cases) {
        // Jokers in the bottom and the last trick do not matter here.
        r.LastTrickWonBy(0, CardType::kSingle, {kBigJoker});
        RoundResultRecord result = ResultOf(c.points, Bottom({kBigJoker}), 1);
        int up = -1;
        EXPECT_EQ(r.CTrumpGameLogic::LevelsFromPoints(&result, 0, &up), c.levels) << c.points;
        EXPECT_EQ(up, c.up) << c.points;
    }
}

TEST_F(LevelsFromPoints, NoRecordOrNoStep)
{
    int up = -1;
    EXPECT_EQ(r.LevelsFromPoints(nullptr, 0, &up), 0);
    EXPECT_EQ(up, 0);
    EXPECT_EQ(r.CTrumpGameLogic::LevelsFromPoints(nullptr, 0, nullptr), 0);

    // A step of 0 points per level gives no level from the points, and no division.
    r.m_pointsPerLevel = 0;
    // The 3 levels expected from this record are the big joker's share alone; the clean sweep adds
    // nothing.
    RoundResultRecord result = ResultOf(0, Bottom({kBigJoker}));
    EXPECT_EQ(r.LevelsFromPoints(&result, 0, &up), 3);
    EXPECT_EQ(up, 0);
    result = ResultOf(30);
    EXPECT_EQ(r.LevelsFromPoints(&result, 0, nullptr), 0);
    result = ResultOf(150);
    // The side is still decided by the 80-point line, so the defenders go up with 0 levels.
    EXPECT_EQ(r.CTrumpGameLogic::LevelsFromPoints(&result, 0, &up), 0);
    EXPECT_EQ(up, 1);
    int units[8] = {};
    EXPECT_EQ(r.LevelUnits(&result, 0, units), 1);
    EXPECT_EQ(units[0], 1);
}

}  // namespace
}  // namespace levelstest
