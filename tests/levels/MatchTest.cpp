/*
 * Checks how a match begins, passes from hand to hand and ends, using a probe with four seated
 * players and scripted random numbers. CheckStart opens a hand and sets banker, teams and level;
 * NewHand then carries the next banker, that chair's level and the ace arrivals from a result
 * record into the table. MustContinueMatch and IsMatchOver weigh the least rank and least bout
 * rules against round, level and counter. The first of them also writes the restart flag, which
 * CanRestart reads together with the table status.
 */
#include <vector>

#include <gtest/gtest.h>

#include "tests/levels/LevelsTestSupport.h"

namespace levelstest {
namespace {

class Match : public LevelsTest {
protected:
    Match() { r.SeatAll(); }
    // Returns 1 when the hand has started. The chair passed in begins as -1 and its final value is
    // not examined.
    int Start()
    {
        int chair = -1;
        return r.CheckStart(&chair, tabletest::OpenParams());
    }
};

TEST_F(Match, AMatchStartsAtTheAce)
{
    // A long run of the same value makes the outcome independent of how many draws come before the
    // banker's: 13 % 4 puts the deal at chair 1, so chairs 1 and 3 form team 0.
    r.random.values.assign(40, 13);
    ASSERT_EQ(Start(), 1);
    EXPECT_EQ(r.m_roundNumber, 1);
    EXPECT_EQ(r.m_trumpSuit, 3);
    EXPECT_EQ(r.m_level, Ace);
    for (int c = 0; c < 4; ++c) EXPECT_EQ(r.m_chairLevels[c], Ace) << c;
    EXPECT_EQ(r.m_banker, 13 % 4) << "drawn";
    EXPECT_EQ(r.m_team[1], 0);
    EXPECT_EQ(r.m_team[3], 0);
    EXPECT_EQ(r.m_team[0], 1);
    EXPECT_EQ(r.m_matchCounter, 1);
    EXPECT_EQ(r.m_restartFlag, 0);
    EXPECT_EQ(r.CanRestart(), 0);
}

TEST_F(Match, EveryPlayerAskingForARandomFirstLevel)
{
    for (int c = 0; c < 4; ++c) r.m_chairPlayer[c]->flags |= 0x10;
    r.random.values.assign(40, 13);
    ASSERT_EQ(Start(), 1);
    // Drawn once, from two to ten, and kept for the whole hand.
    EXPECT_EQ(r.m_level, 13 % 9 + 1);
    for (int c = 0; c < 4; ++c) EXPECT_EQ(r.m_chairLevels[c], 13 % 9 + 1) << c;
    EXPECT_EQ(r.m_randomTrumpRank, 13 % 9 + 1);
    // The script now yields 0, so a fresh draw would give level 1. Getting 13 % 9 + 1 = 5 again
    // proves that the stored rank is reused.
    r.random.values.assign(40, 0);
    EXPECT_EQ(r.TrumpRankOfHand(), 13 % 9 + 1);

    // The draws cover two to ten.
    for (int draw : {0, 8, 9, 1000}) {
        // A stored rank of 0 means not drawn yet and forces a new draw: 8 gives 9, the ten, while
        // 9 wraps round to 1, the two, and 1000 gives 2.
        r.m_randomTrumpRank = 0;
        r.random.values = {draw};
        EXPECT_EQ(r.TrumpRankOfHand(), draw % 9 + 1) << draw;
    }
}

TEST_F(Match, OnePlayerWithoutTheWishStartsAtTheAce)
{
    for (int c = 0; c < 3; ++c) r.m_chairPlayer[c]->flags |= 0x10;
    r.random.values.assign(40, 13);
    ASSERT_EQ(Start(), 1);
    EXPECT_EQ(r.m_level, Ace);
}

TEST_F(Match, TheNextHandIsPlayedAtTheNextBankersLevel)
{
    r.random.values.assign(40, 13);
    ASSERT_EQ(Start(), 1);
    RoundResultRecord previous{};
    previous.level.nextBanker = 2;
    const int levels[8] = {Four, Ace, Seven, Ace, 0, 0, 0, 0};
    std::copy(levels, levels + 8, previous.level.levels);
    std::copy(levels, levels + 8, r.m_chairLevels);
    previous.level.aceArrivals = 0;
    r.m_status = 0;
    // A suit other than 3 is planted so that the check after NewHand can tell a reset from a
    // leftover.
    r.m_trumpSuit = 1;
    ASSERT_EQ(r.NewHand(&previous, 0), 1);
    EXPECT_EQ(r.m_banker, 2);
    EXPECT_EQ(r.m_level, Seven);
    EXPECT_EQ(r.m_trumpSuit, 3);
    EXPECT_EQ(r.m_matchCounter, 1);

    // The script still offers 13, which would draw chair 1; the banker stays at chair 2 because
    // the draw belongs to the first hand only.
    ASSERT_EQ(Start(), 1);
    EXPECT_EQ(r.m_roundNumber, 2);
    EXPECT_EQ(r.m_banker, 2) << "no draw after the first hand";
    EXPECT_EQ(r.m_level, Seven);
    EXPECT_EQ(std::vector<int>(r.m_chairLevels, r.m_chairLevels + 4), (std::vector<int>{Four, Ace, Seven, Ace}));
    EXPECT_EQ(r.m_team[2], 0);
    EXPECT_EQ(r.m_team[0], 0);
    EXPECT_EQ(r.m_team[1], 1);
    EXPECT_EQ(r.m_randomTrumpRank, 0);
}

TEST_F(Match, ANextBankerThatIsNoneKeepsTheBanker)
{
    r.Hand(3, Six);
    r.Levels({Two, Three, Four, Six});
    for (int next : {-1, 4, 9}) {
        RoundResultRecord previous{};
        previous.level.nextBanker = next;
        // The king at index 0 is a decoy: a bad next banker that was turned into chair 0 would
        // bring this level instead of the six.
        previous.level.levels[0] = King;
        EXPECT_EQ(r.BankerForNewHand(&previous, 0), 3) << next;
        EXPECT_EQ(r.LevelForNewHand(&previous, 0), Six) << next;
    }
    RoundResultRecord previous{};
    previous.level.nextBanker = 0;
    previous.level.levels[0] = 77;   // no level
    EXPECT_EQ(r.LevelForNewHand(&previous, 0), Six);
    previous.level.levels[0] = Nine;
    EXPECT_EQ(r.LevelForNewHand(&previous, 0), Nine);
    EXPECT_EQ(r.BankerForNewHand(nullptr, 0), 3);
    EXPECT_EQ(r.LevelForNewHand(nullptr, 0), Six);
    // When the current banker is no chair either, chair 0 takes the deal.
    r.m_banker = 5;
    EXPECT_EQ(r.BankerForNewHand(nullptr, 0), 0);
}

TEST_F(Match, TheMatchCounterCountsTheArrivalsAtTheAce)
{
    r.m_matchCounter = 1;
    RoundResultRecord previous{};
    previous.level.aceArrivals = 2;
    // The sum is stored as well as returned: 1 + 2 gives 3, and the following calls with 0, -4 and
    // no record find 3 and leave it there.
    EXPECT_EQ(r.CountMatchEvents(&previous, 0), 3);
    previous.level.aceArrivals = 0;
    EXPECT_EQ(r.CountMatchEvents(&previous, 0), 3);
    previous.level.aceArrivals = -4;
    EXPECT_EQ(r.CountMatchEvents(&previous, 0), 3);
    EXPECT_EQ(r.CountMatchEvents(nullptr, 0), 3);
    previous.level.aceArrivals = 1;
    r.m_status = 0;
    r.NewHand(&previous, 0);
    EXPECT_EQ(r.m_matchCounter, 4);
}

TEST_F(Match, MustTheMatchGoOn)
{
    struct Case {
        const char* what;
        int leastRank, leastBout, round, aces, nextBankerLevel;
        int expected;
    };
    // Rank 5 is the six. With the least rank alone the match goes on while the next banker's level
    // is at most that rank, the ace counting as 0, and no chair has reached the ace. Once a least
    // bout is set the round number decides: round 9 of 10 goes on and round 10 does not, whatever
    // the level.
    const Case cases[] = {
        {"no match rules", 0, 0, 3, 0, Four, 0},
        {"below the least rank", 5, 0, 3, 0, Four, 1},
        {"at the least rank", 5, 0, 3, 0, Six, 1},
        {"the ace counts as nothing", 5, 0, 3, 0, Ace, 1},
        {"above the least rank", 5, 0, 3, 0, Seven, 0},
        {"a chair reached the ace", 5, 0, 3, 1, Four, 0},
        {"below the rank, bouts left", 5, 10, 9, 0, Four, 1},
        {"below the rank, no bouts left", 5, 10, 10, 0, Four, 0},
        {"bouts left", 0, 10, 3, 0, King, 1},
        {"bouts left, after an ace", 5, 10, 3, 2, Four, 1},
        {"above the rank, bouts left", 5, 10, 3, 0, King, 1},
        {"no round yet", 0, 10, 0, 0, King, 0},
        {"the last bout", 0, 10, 10, 0, King, 0},
    };
    for (const Case& c : cases) {
        r.m_leastRank = c.leastRank;
        r.m_leastBout = c.leastBout;
        r.m_roundNumber = c.round;
        // An answer of 0 sets this flag, so it has to be cleared before each case or an earlier
        // case would show through.
        r.m_restartFlag = 0;
        RoundResultRecord result{};
        result.level.aceArrivals = c.aces;
        result.level.nextBanker = 2;
        result.level.levels[2] = c.nextBankerLevel;
        EXPECT_EQ(r.MustContinueMatch(&result), c.expected) << c.what;
        EXPECT_EQ(r.m_restartFlag, c.expected ? 0 : 1) << c.what;
    }
    // Without a next banker the least rank keeps nothing going.
    r.m_leastRank = 5;
    r.m_leastBout = 0;
    RoundResultRecord result{};
    result.level.nextBanker = -1;
    EXPECT_EQ(r.MustContinueMatch(&result), 0);
    result.level.nextBanker = 8;
    EXPECT_EQ(r.MustContinueMatch(&result), 0);
    EXPECT_EQ(r.MustContinueMatch(nullptr), 0);
    EXPECT_EQ(r.m_restartFlag, 1);
}

TEST_F(Match, IsTheMatchOver)
{
    struct Case {
        const char* what;
        int running, limit, counter, leastRank, leastBout, round, level, level0, level1;
        int goesOn;
    };
    // The expected value is 1 while the match goes on and 0 once it is over. A running game comes
    // first, then the match limit: a counter of 3 is within a limit of 3 but past a limit of 2.
    // After that come the bouts, then the least rank: 5 against a level of 5 goes on, 3 against 5
    // does not. At the ace the match goes on only while the other side is still at another level.
    const Case cases[] = {
        {"a game runs", 1, 0, 1, 0, 0, 3, Five, Five, Five, 1},
        {"under the match limit", 0, 5, 3, 0, 0, 3, Five, Five, Five, 1},
        {"at the match limit", 0, 3, 3, 0, 0, 3, Five, Five, Five, 1},
        {"past the match limit", 0, 2, 3, 0, 0, 3, Five, Five, Five, 0},
        {"no match rules", 0, 0, 3, 0, 0, 3, Five, Five, Five, 0},
        {"bouts left", 0, 0, 3, 0, 10, 3, Five, Five, Five, 1},
        {"no bouts left", 0, 0, 3, 0, 10, 10, Five, Five, Five, 0},
        {"least rank below the level", 0, 0, 3, 3, 0, 3, Six, Six, Six, 0},
        {"least rank below the level, bouts left", 0, 0, 3, 3, 10, 3, Six, Six, Six, 1},
        {"least rank at or above the level", 0, 0, 3, 5, 0, 3, Six, Six, Six, 1},
        {"at the ace, the teams apart", 0, 0, 3, 5, 0, 3, Ace, Ace, Four, 1},
        {"at the ace, the teams together", 0, 0, 3, 5, 0, 3, Ace, Ace, Ace, 0},
        {"least rank above the level, no bouts left", 0, 0, 3, 5, 10, 12, Six, Six, Six, 0},
    };
    for (const Case& c : cases) {
        r.m_status = c.running ? TableStatus::kGameRunning : 0;
        r.m_matchCounter = c.counter;
        r.m_leastRank = c.leastRank;
        r.m_leastBout = c.leastBout;
        r.m_roundNumber = c.round;
        r.m_level = c.level;
        // Partners sit opposite each other, so chairs 0 and 2 share one level and chairs 1 and 3
        // the other.
        r.Levels({c.level0, c.level1, c.level0, c.level1});
        EXPECT_EQ(r.IsMatchOver(0, c.limit), c.goesOn) << c.what;
    }
}

TEST_F(Match, ARestartNeedsTheFlagAndNoGame)
{
    r.m_status = 0;
    r.m_restartFlag = 1;
    EXPECT_EQ(r.CanRestart(), 1);
    r.m_status = TableStatus::kGameRunning;
    EXPECT_EQ(r.CanRestart(), 0);
    r.m_status = 0;
    r.m_restartFlag = 0;
    EXPECT_EQ(r.CanRestart(), 0);
    r.Reset(1);
    EXPECT_EQ(r.CanRestart(), 1);
}

}  // namespace
}  // namespace levelstest
