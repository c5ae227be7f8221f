#include <vector>

#include <gtest/gtest.h>

#include "tests/levels/LevelsTestSupport.h"

namespace levelstest {
namespace {

// Whole ends of a hand through the result record: banker chair 1 with chair
// 3, the defenders chairs 0 and 2, a score base of 10.
class EndOfHand : public LevelsTest {
protected:
    EndOfHand()
    {
        r.SeatAll();
        r.m_scoreBase = 10;
    }
    void Points(int chair0, int chair2)
    {
        std::fill(std::begin(r.m_trickPoints), std::end(r.m_trickPoints), 0);
        r.m_trickPoints[0] = chair0;
        r.m_trickPoints[2] = chair2;
        r.m_trickPoints[1] = 200 - chair0 - chair2;
    }
    void SetBottom(const std::vector<int>& cards)
    {
        FillMinusOne(r.m_bottom, kBottomListSize);
        std::copy(cards.begin(), cards.end(), r.m_bottom);
    }
    RoundResultRecord Fill()
    {
        RoundResultRecord result{};
        EXPECT_EQ(r.FillResultRecord(&result, 0, 0), 1);
        return result;
    }
    static std::vector<int> LevelsOf(const RoundResultRecord& result)
    {
        return std::vector<int>(result.level.levels, result.level.levels + 4);
    }
    static std::vector<int> ScoresOf(const RoundResultRecord& result)
    {
        return std::vector<int>(result.table.scoreChange, result.table.scoreChange + 4);
    }
};

TEST_F(EndOfHand, DefendersPointsAreThoseOutsideTheBankersTeam)
{
    r.Hand(1, Five);
    const int points[4] = {20, 35, 45, 100};
    std::copy(points, points + 4, r.m_trickPoints);
    EXPECT_EQ(r.DefendersPoints(), 20 + 45);
    r.m_banker = 0;
    r.AssignTeams();
    EXPECT_EQ(r.DefendersPoints(), 35 + 100);
}

TEST_F(EndOfHand, TheBankerSideHoldsTheDefendersTo30)
{
    r.Hand(1, Five);
    Points(20, 10);
    SetBottom(Bottom({kSmallJoker}));
    r.LastTrickWonBy(3, CardType::kSingle, {Code(S, Ace)});
    const RoundResultRecord result = Fill();
    EXPECT_EQ(result.level.defendersPoints, 30);
    EXPECT_EQ(result.level.defendersTookLastTrick, 0);
    EXPECT_EQ(result.level.aceArrivals, 0);
    // 2 levels from the points, 2 for the small joker: five to nine.
    EXPECT_EQ(LevelsOf(result), (std::vector<int>{Five, Nine, Five, Nine}));
    EXPECT_EQ(result.level.levelChange, 4);
    EXPECT_EQ(result.level.nextBanker, 3);
    EXPECT_EQ(result.level.lastTrickRule, 0);
    EXPECT_EQ(result.level.bottomCount, 2);
    EXPECT_EQ(result.table.bankerSideKeeps, 1);
    EXPECT_EQ(ScoresOf(result), (std::vector<int>{-40, 40, -40, 40}));
    EXPECT_EQ(std::vector<int>(result.table.levelUnits, result.table.levelUnits + 4),
              (std::vector<int>{-2, 2, -2, 2}));
    EXPECT_EQ(result.table.endFlags, 0);
    EXPECT_EQ(result.table.continuation, 0);
    EXPECT_EQ(r.m_restartFlag, 1);

    // The next hand: chair 3 deals at nine.
    r.m_status = 0;
    r.NewHand(&result, 0);
    EXPECT_EQ(r.m_banker, 3);
    EXPECT_EQ(r.m_level, Nine);
    EXPECT_EQ(r.m_trumpSuit, 3);
}

TEST_F(EndOfHand, ADefendersJackAtJack)
{
    r.Hand(1, Jack);
    Points(20, 20);
    SetBottom(Bottom({kBigJoker}));
    r.LastTrickWonBy(2, CardType::kSingle, {Code(H, Jack)});
    const RoundResultRecord result = Fill();
    EXPECT_EQ(result.level.defendersTookLastTrick, 1);
    EXPECT_EQ(result.level.lastTrickRule, 1);
    // The defenders go up by the big joker's 3 less 1: jack, queen (a stop).
    EXPECT_EQ(LevelsOf(result), (std::vector<int>{Queen, Ace, Queen, Ace}));
    EXPECT_EQ(result.level.levelChange, 2 + 10);
    EXPECT_EQ(result.table.endFlags & 0x10, 0x10);
    EXPECT_EQ(result.level.nextBanker, 0);
    EXPECT_EQ(result.table.bankerSideKeeps, 0);
    // The deal passes: the bottom's 3 less 1.
    EXPECT_EQ(result.level.bottomCount, 2);
    EXPECT_EQ(ScoresOf(result), (std::vector<int>{120, -120, 120, -120}));

    r.m_status = 0;
    r.NewHand(&result, 0);
    EXPECT_EQ(r.m_banker, 0);
    EXPECT_EQ(r.m_level, Queen);
}

TEST_F(EndOfHand, ACrushingDefenceAtNine)
{
    r.Hand(1, Nine);
    Points(100, 45);
    SetBottom(Bottom());
    r.LastTrickWonBy(0, CardType::kPair, {Code(C, Three), Code(C, Three) + 13});
    const RoundResultRecord result = Fill();
    EXPECT_EQ(result.level.defendersPoints, 145);
    EXPECT_EQ(LevelsOf(result), (std::vector<int>{Nine, Ace, Nine, Ace}));
    EXPECT_EQ(result.level.levelChange, Nine);
    EXPECT_EQ(result.table.endFlags, 0x80);
    EXPECT_EQ(result.level.nextBanker, 0);
    EXPECT_EQ(ScoresOf(result), (std::vector<int>{80, -80, 80, -80}));
}

TEST_F(EndOfHand, TheCircuitEndsInALeastRankRoom)
{
    r.m_leastRank = 6;
    r.Hand(1, King);
    Points(10, 0);
    SetBottom(Bottom());
    r.m_matchCounter = 1;
    r.m_status = TableStatus::kGameRunning | TableStatus::kPlaying;
    r.LastTrickWonBy(1, CardType::kSingle, {Code(S, Ace)});
    const RoundResultRecord result = Fill();
    EXPECT_EQ(result.level.aceArrivals, 2);
    EXPECT_EQ(LevelsOf(result), (std::vector<int>{Ace, Ace, Ace, Ace}));
    // A finished circuit scores 20 units whatever the levels.
    EXPECT_EQ(result.level.levelChange, 20);
    EXPECT_EQ(ScoresOf(result), (std::vector<int>{-200, 200, -200, 200}));
    EXPECT_EQ(result.level.nextBanker, 3);
    // Stopped at the ace; the least rank does not hold the match after an ace.
    EXPECT_EQ(result.table.continuation, 0x2);
    EXPECT_EQ(r.CanRestart(), 0) << "the game still runs";
    r.m_status = 0;
    EXPECT_EQ(r.CanRestart(), 1);

    r.NewHand(&result, 0);
    EXPECT_EQ(r.m_matchCounter, 3);
    EXPECT_EQ(r.m_banker, 3);
    EXPECT_EQ(r.m_level, Ace);
}

TEST_F(EndOfHand, TheLeastRankKeepsTheMatchGoing)
{
    r.m_leastRank = 6;
    r.Hand(1, Three);
    r.m_restartFlag = 0;   // as every hand's start leaves it
    Points(50, 0);
    SetBottom(Bottom());
    r.LastTrickWonBy(3, CardType::kSingle, {Code(S, Ace)});
    const RoundResultRecord result = Fill();
    // One level up to four, at or below the least rank: the match goes on, no score yet.
    EXPECT_EQ(LevelsOf(result), (std::vector<int>{Three, Four, Three, Four}));
    EXPECT_EQ(result.table.continuation, 0x1);
    EXPECT_EQ(ScoresOf(result), (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ(r.m_restartFlag, 0);
}

}  // namespace
}  // namespace levelstest
