/*
 * Checks how a finished hand turns into score and silver changes, how the protection settings
 * alter those changes, and the factor between two chairs. ComputeScoreDeltas reads the level
 * change, ace arrivals and who keeps the deal from the record, and the bases and match rules from
 * the table. ApplyScoreProtection then edits the list of changes in place, using settings, player
 * flags, per-chair counters and the scripted random source. TeamFactor is tested on its own with
 * the bottom, the chair levels and the hands since an ace.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/levels/LevelsTestSupport.h"

namespace levelstest {
namespace {

// Banker chair 1 with chair 3; the defenders are chairs 0 and 2.
class Scores : public LevelsTest {
protected:
    Scores()
    {
        r.Hand(1, Five);
        // With a base of 10 the expected numbers read directly: a level change of 3 is worth 30.
        r.m_scoreBase = 10;
    }
    std::vector<int> Deltas(const RoundResultRecord& result, std::vector<int>* silver = nullptr)
    {
        // The 7s are a filler that no case expects, so an entry the call leaves unwritten shows up
        // in the comparison. Only the four real chairs are returned.
        int scores[8] = {7, 7, 7, 7, 7, 7, 7, 7};
        int silvers[8] = {7, 7, 7, 7, 7, 7, 7, 7};
        EXPECT_EQ(r.ComputeScoreDeltas(&result, 0, scores, silvers), 1);
        if (silver) *silver = std::vector<int>(silvers, silvers + 4);
        return std::vector<int>(scores, scores + 4);
    }
};

// Banker side first: chair 1 and chair 3 gain what chairs 0 and 2 lose.
std::vector<int> BankerSide(int units)
{
    return {-units, units, -units, units};
}

TEST_F(Scores, ScoreChangesByTheLevelChange)
{
    struct Case {
        const char* what;
        int leastRank, leastBout, aces, keeps, change;
        int bankerSide;
    };
    // Normally the change is levels times base, positive for the banker side if it keeps the deal.
    // Under the least rank alone a hand pays nothing until an arrival at the ace, and then 20
    // bases, 200, whatever the level change. With a least bout as well the arrival pays 5 bases,
    // and hands without one pay by levels again.
    const Case cases[] = {
        {"the banker side keeps the deal", 0, 0, 0, 1, 3, 30},
        {"the deal passes", 0, 0, 0, 0, 3, -30},
        {"an arrival at the ace without the match rules", 0, 0, 1, 1, 2, 20},
        {"least rank, no ace yet: nothing", 5, 0, 0, 1, 3, 0},
        {"least rank, a circuit ends", 5, 0, 1, 1, 3, 200},
        {"least rank, a circuit ends, the deal passes", 5, 0, 1, 0, 3, -200},
        {"least rank and bouts, a circuit ends", 5, 8, 1, 0, 3, -50},
        {"least rank and bouts, no ace", 5, 8, 0, 1, 2, 20},
        {"least bout only", 0, 8, 0, 0, 1, -10},
    };
    for (const Case& c : cases) {
        r.m_leastRank = c.leastRank;
        r.m_leastBout = c.leastBout;
        RoundResultRecord result{};
        result.level.aceArrivals = c.aces;
        result.level.levelChange = c.change;
        result.table.bankerSideKeeps = c.keeps;
        EXPECT_EQ(Deltas(result), BankerSide(c.bankerSide)) << c.what;
    }
}

TEST_F(Scores, SilverFollowsTheScoreInTheSilverMode)
{
    RoundResultRecord result{};
    result.level.levelChange = 3;
    result.table.bankerSideKeeps = 1;
    std::vector<int> silver;
    Deltas(result, &silver);
    EXPECT_EQ(silver, std::vector<int>(4, 0)) << "no silver mode";

    r.m_silverMode = 1;
    r.m_silverBase = 7;
    Deltas(result, &silver);
    // Silver is the score converted from one base to the other: 30 * 7 / 10 = 21 for each chair.
    EXPECT_EQ(silver, BankerSide(30 * 7 / 10));
    r.m_silverBase = 0;
    Deltas(result, &silver);
    EXPECT_EQ(silver, std::vector<int>(4, 0));

    // No score base: no score, no silver, and no division.
    r.m_silverBase = 7;
    r.m_scoreBase = 0;
    EXPECT_EQ(Deltas(result, &silver), std::vector<int>(4, 0));
    EXPECT_EQ(silver, std::vector<int>(4, 0));

    // Huge bases stay within the words.
    r.m_scoreBase = 2000000000;
    r.m_silverBase = 2000000000;
    // 20 levels at this base would be 40,000,000,000, far beyond 32 bits, so each side stops at
    // the end of its range. The loser's limit is INT32_MIN, not the negated INT32_MAX.
    result.level.levelChange = 20;
    EXPECT_EQ(Deltas(result, &silver), (std::vector<int>{INT32_MIN, INT32_MAX, INT32_MIN, INT32_MAX}));
    EXPECT_EQ(silver, (std::vector<int>{INT32_MIN, INT32_MAX, INT32_MIN, INT32_MAX}));

    int scores[8] = {};
    EXPECT_EQ(r.ComputeScoreDeltas(nullptr, 0, scores, nullptr), 0);
    EXPECT_EQ(r.ComputeScoreDeltas(&result, 0, nullptr, nullptr), 0);
    // The silver list is optional; the record and the score list are not, and without either of
    // them the call returns 0.
    EXPECT_EQ(r.ComputeScoreDeltas(&result, 0, scores, nullptr), 1);
}

class ScoreProtection : public Scores {
protected:
    // Bit 0x800 in the user flags is what separates the protected chairs from chair 3 here.
    ScoreProtection()
    {
        // Chairs 0 to 2 may be protected, chair 3 not.
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(r.SeatPlayer(tabletest::MakeUser(1001 + c, 100, 10000, c < 3 ? 0x806 : 0x6), c), 1);
    }
    void Settings(int open, int doubleChance, int exempt)
    {
        m_settings.Write("[scoreprotect]\nprotectopen=" + std::to_string(open) + "\ndoublechance=" +
                         std::to_string(doubleChance) + "\nexemptopen=" + std::to_string(exempt) + "\n");
    }
    // The call works in place on eight entries, so the four given changes are padded with 0 first
    // and cut back afterwards.
    std::vector<int> Protect(std::vector<int> deltas)
    {
        deltas.resize(8, 0);
        RoundResultRecord result{};
        EXPECT_EQ(r.ApplyScoreProtection(&result, 0, deltas.data(), 0), 0);
        deltas.resize(4);
        return deltas;
    }
};

TEST_F(ScoreProtection, OffByDefault)
{
    // Both counters are armed so that the missing setting is the only thing that holds protection
    // back. No seeding and no draw may happen either.
    r.m_doubleChance[0] = r.m_exemption[2] = 1;
    EXPECT_EQ(Protect({10, 10, -10, -10}), (std::vector<int>{10, 10, -10, -10}));
    EXPECT_EQ(r.random.seeds, 0);
    Settings(0, 100, 100);
    EXPECT_EQ(Protect({10, 10, -10, -10}), (std::vector<int>{10, 10, -10, -10}));
    EXPECT_EQ(r.random.draws, 0);
}

TEST_F(ScoreProtection, DoublesWinsAndExemptsLossesByChance)
{
    Settings(1, 50, 30);
    r.m_doubleChance[0] = r.m_doubleChance[1] = 1;
    r.m_exemption[2] = r.m_exemption[3] = 1;
    r.clock.now = 4242;
    // Chair 0 draws 49 (below 50: doubled), chair 1 draws 50 (kept), chair 2
    // draws 129 (29 below 30: exempted); chair 3 has no protection.
    r.random.values = {49, 50, 129, 0};
    // The draw is taken modulo 100 and has to lie below the setting. Chair 3 has an armed counter
    // but lacks the flag, so the fourth scripted value is never used.
    EXPECT_EQ(Protect({10, 12, -10, -10}), (std::vector<int>{20, 12, 0, -10}));
    EXPECT_EQ(r.random.seeds, 1);
    EXPECT_EQ(r.random.lastSeed, 4242u);
    EXPECT_EQ(r.random.draws, 3);
    // A counter of 1 becomes 101 when its chance hits and stays 1 when it misses, as for chair 1
    // with its draw of 50. Counters at -1 are left alone.
    EXPECT_EQ(std::vector<int>(r.m_doubleChance, r.m_doubleChance + 4), (std::vector<int>{101, 1, -1, -1}));
    EXPECT_EQ(std::vector<int>(r.m_exemption, r.m_exemption + 4), (std::vector<int>{-1, -1, 101, 1}));
}

TEST_F(ScoreProtection, OnlyForCountersTheServerSetAndTheRightSign)
{
    Settings(1, 100, 100);
    // After a reset every counter is -1: nothing is drawn.
    EXPECT_EQ(Protect({10, -10, 10, -10}), (std::vector<int>{10, -10, 10, -10}));
    EXPECT_EQ(r.random.draws, 0);
    // A chair's double chance does not exempt a loss, nor its exemption double a win.
    r.m_doubleChance[1] = 1;
    r.m_exemption[0] = 1;
    EXPECT_EQ(Protect({10, -10, 0, 0}), (std::vector<int>{10, -10, 0, 0}));
    EXPECT_EQ(r.random.draws, 0);
    // A doubled win stays within the word.
    r.m_doubleChance[0] = 1;
    // Doubling INT32_MAX - 5 would overflow, so the win stops at INT32_MAX.
    EXPECT_EQ(Protect({INT32_MAX - 5, 0, 0, 0})[0], INT32_MAX);
    EXPECT_EQ(r.ApplyScoreProtection(nullptr, 0, nullptr, 0), 0);
}

TEST_F(Scores, TeamFactors)
{
    FillMinusOne(r.m_bottom, kBottomListSize);
    r.m_bottom[0] = kBigJoker;
    r.m_bottom[1] = kSmallJoker;
    // Without the least rank (or with bouts): the bottom's jokers for a chair
    // itself, 1 between opponents, 0 between partners.
    for (int bouts : {0, 6}) {
        r.m_leastRank = bouts ? 4 : 0;
        r.m_leastBout = bouts;
        // The bottom holds a big and a small joker, 3 + 2 = 5, and the chair's own factor is minus
        // twice that.
        EXPECT_EQ(r.TeamFactor(2, 2, 0), -5 - 5);
        EXPECT_EQ(r.TeamFactor(0, 1, 0), 1);
        EXPECT_EQ(r.TeamFactor(1, 3, 0), 0);
    }

    // With the least rank alone: the level lead over the other chair, the ace as 0.
    r.m_leastRank = 4;
    r.m_leastBout = 0;
    struct Case {
        const char* what;
        int a, b;
        std::vector<int> levels;
        int handsSinceAce;
        int factor;
    };
    // Levels compare by rank number: the eight is 7 and the four is 3, a lead of 4. Being behind
    // gives 0 and a tie 1. For partners 0 and 2 the lead is taken against the five at chair 3, 8 -
    // 4 = 4; the ace at chair 1 would give 8. After 6 hands without an ace a lead of 1 is raised
    // to 5, while a lead of 8 stays; after 21 hands 5 is added instead, 1 + 5 = 6.
    const Case cases[] = {
        {"a chair itself", 1, 1, {Five, Five, Five, Five}, 0, -15},
        {"ahead of the opponent", 0, 1, {Eight, Four, Eight, Four}, 0, 4},
        {"behind the opponent", 1, 0, {Eight, Four, Eight, Four}, 0, 0},
        {"level with the opponent", 1, 0, {Four, Four, Four, Four}, 0, 1},
        {"the ace is the lowest", 1, 0, {Ace, Two, Ace, Two}, 0, 1},
        {"over the ace", 0, 1, {Three, Ace, Three, Ace}, 0, Three},
        {"partners: against the chair after the first", 0, 2, {Nine, Ace, Nine, Five}, 0, Nine - Five},
        {"six hands without an ace", 0, 1, {Four, Three, Four, Three}, 6, 5},
        {"six hands, a bigger lead", 0, 1, {Ten, Two, Ten, Two}, 6, Ten - Two},
        {"twenty hands", 0, 1, {Four, Three, Four, Three}, 20, 5},
        {"twenty-one hands", 0, 1, {Four, Three, Four, Three}, 21, 1 + 5},
        {"behind stays 0 however long", 1, 0, {Eight, Four, Eight, Four}, 30, 0},
    };
    for (const Case& c : cases) {
        std::copy(c.levels.begin(), c.levels.end(), r.m_chairLevels);
        r.m_handsSinceAce = c.handsSinceAce;
        EXPECT_EQ(r.TeamFactor(c.a, c.b, 0), c.factor) << c.what;
    }
    // A number that is no chair gives 0 on either side, before any level is looked up for it.
    for (int other : {-1, 4, 9}) {
        EXPECT_EQ(r.TeamFactor(other, 0, 0), 0);
        EXPECT_EQ(r.TeamFactor(0, other, 0), 0);
    }
}

}  // namespace
}  // namespace levelstest
