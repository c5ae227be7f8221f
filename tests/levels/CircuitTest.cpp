/*
 * Checks how a single chair's level climbs round the circuit from two to ace, in this game's rule
 * and in the family's base rule. Tables of raises run through one helper, which compares the level
 * returned, the level stored and the arrivals at the ace. The stop at the ace hangs on a rule flag
 * that some tests clear before raising. The last tests cover chairs that do not exist and the
 * distance between two levels.
 */
#include <gtest/gtest.h>

#include "tests/levels/LevelsTestSupport.h"

namespace levelstest {
namespace {

// The last member is the number of times the raise reaches or passes the ace, not whether it ends
// there.
struct RaiseCase {
    int from;
    int steps;
    int to;
    int aces;
};

void ExpectRaises(LevelsProbe& r, const RaiseCase* cases, size_t n, bool base, const char* what)
{
    for (size_t i = 0; i < n; ++i) {
        const RaiseCase& c = cases[i];
        r.Levels({Five, c.from, Five, Five});
        int aces = 0;
        // The qualified call runs the base rule even though the object belongs to this game; the
        // plain call takes this game's override.
        const int to = base ? r.CTrumpGameLogic::RaiseLevel(1, c.steps, &aces) : r.RaiseLevel(1, c.steps, &aces);
        EXPECT_EQ(to, c.to) << what << ": from " << c.from << " by " << c.steps;
        EXPECT_EQ(r.m_chairLevels[1], c.to) << what;
        EXPECT_EQ(aces, c.aces) << what << ": from " << c.from << " by " << c.steps;
        // The other three chairs start at five, so a change to one of them shows in the sum.
        EXPECT_EQ(r.m_chairLevels[0] + r.m_chairLevels[2] + r.m_chairLevels[3], 3 * Five) << "other chairs";
    }
}

TEST_F(LevelsTest, TheCircuitStartsAtTheAceAndEveryCourtLevelIsPlayed)
{
    const RaiseCase cases[] = {
        {Two, 1, Three, 0},
        {Two, 3, Five, 0},
        {Six, 0, Six, 0},
        {Six, -2, Six, 0},
        // Ten, jack, queen and king stop a raise.
        {Eight, 3, Ten, 0},
        {Nine, 1, Ten, 0},
        {Ten, 3, Jack, 0},
        {Jack, 7, Queen, 0},
        {Queen, 5, King, 0},
        // Past the king lies the ace, where the circuit ends.
        {King, 1, Ace, 1},
        {King, 6, Ace, 1},
        // From the ace the circuit starts again at the two.
        {Ace, 1, Two, 0},
        {Ace, 3, Four, 0},
        {Ace, 7, Eight, 0},
        {Ace, 9, Ten, 0},
        {Ace, 12, Ten, 0},
        // A level that is none counts as before the two.
        {0, 1, Two, 0},
        {-4, 2, Three, 0},
        {40, 1, Two, 0},
    };
    ExpectRaises(r, cases, std::size(cases), false, "this game");
}

TEST_F(LevelsTest, WithoutTheStopAtTheAceTheRaiseGoesOn)
{
    r.m_ruleFlags &= ~RuleFlags::kStopAtAce;
    // Clearing the flag opens only the ace; the court stops remain. King plus 11 would come to
    // jack, but ten catches it, and queen plus 4 gets no further than king.
    const RaiseCase cases[] = {
        {King, 1, Ace, 1},
        {King, 3, Three, 1},
        {King, 11, Ten, 1},
        {Queen, 4, King, 0},
    };
    ExpectRaises(r, cases, std::size(cases), false, "no stop at the ace");
}

TEST_F(LevelsTest, TheFamilysCircuitHasNoCourtStops)
{
    const RaiseCase withStop[] = {
        {Two, 3, Five, 0},
        {Eight, 3, Jack, 0},
        {Ten, 3, King, 0},
        {Queen, 5, Ace, 1},
        {Ace, 2, Three, 0},
    };
    ExpectRaises(r, withStop, std::size(withStop), true, "base, stop at the ace");
    r.m_ruleFlags &= ~RuleFlags::kStopAtAce;
    // The circuit has 13 levels. Queen plus 5 runs king, ace, two, three, four and passes the ace
    // once; 26 steps from two are two full rounds, with two arrivals.
    const RaiseCase withoutStop[] = {
        {Queen, 5, Four, 1},
        {Two, 26, Two, 2},
    };
    ExpectRaises(r, withoutStop, std::size(withoutStop), true, "base, no stop");
}

TEST_F(LevelsTest, RaisingAChairThatIsNone)
{
    r.Levels({Five, Five, Five, Five});
    int aces = 0;
    // Chair 4 is refused although the level array has a place for it: eight entries are checked
    // below, and the upper four must stay 0.
    for (int chair : {-1, 4, 8, 100}) {
        EXPECT_EQ(r.RaiseLevel(chair, 3, &aces), 0) << chair;
        EXPECT_EQ(r.CTrumpGameLogic::RaiseLevel(chair, 3, &aces), 0) << chair;
    }
    EXPECT_EQ(aces, 0);
    for (int c = 0; c < 8; ++c) EXPECT_EQ(r.m_chairLevels[c], c < 4 ? Five : 0) << c;
    // The count of ace arrivals is the caller's to want.
    r.Levels({King, King, King, King});
    EXPECT_EQ(r.RaiseLevel(2, 1, nullptr), Ace);
}

TEST_F(LevelsTest, LevelDistanceWithTheAceAsZero)
{
    struct Case {
        int a, b, distance;
    };
    // The ace counts as 0, below the two, and the order of the arguments does not matter. Ace to
    // five is therefore the value of Five itself, and king to two is 12 - 1 = 11.
    const Case cases[] = {
        {Ace, Five, Five}, {Five, Ace, Five}, {Three, Ten, 7}, {Ten, Three, 7}, {King, Two, 11}, {Six, Six, 0},
        // Both at the ace are at no distance.
        {Ace, Ace, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(r.LevelDistance(c.a, c.b), c.distance) << c.a << " " << c.b;
}

}  // namespace
}  // namespace levelstest
