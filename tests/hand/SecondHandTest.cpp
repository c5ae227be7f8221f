#include <algorithm>
#include <numeric>
#include <vector>

#include <gtest/gtest.h>

#include "tests/hand/HandPlans.h"

namespace handtest {
namespace {

// The second hand of the match, after the first one was played and settled:
// the defenders reach the threshold, so the levels and the next banker go
// their way.
class SecondHand : public MatchTest {
protected:
    const HandPlan& plan = SecondHandPlan();

    // The first hand's score changes: the banker side 1 and 3 won six levels at 2 each.
    static constexpr int kFirstChanges[4] = {-12, 12, -12, 12};

    void StartSecondHand()
    {
        ASSERT_NO_FATAL_FAILURE(PlayFirstHand());
        first = Settle();
        ASSERT_NO_FATAL_FAILURE(NextHand(first, plan));
    }
    void ToTheTricks()
    {
        ASSERT_NO_FATAL_FAILURE(StartSecondHand());
        ASSERT_NO_FATAL_FAILURE(SecondHandCalls());
        ASSERT_EQ(AutomaticBury(3), 1);
    }

    RecordBytes first{0};
};

TEST_F(SecondHand, TheNextHandStartsWithTheResultsBankerAndLevel)
{
    ASSERT_NO_FATAL_FAILURE(StartSecondHand());

    // The first hand's next banker deals at its own level; the teams are drawn again around it.
    EXPECT_EQ(r.m_roundNumber, 2);
    EXPECT_EQ(r.m_matchCounter, 1);   // no circuit ended
    EXPECT_EQ(r.m_status, kCalling);
    EXPECT_EQ(r.m_banker, 3);
    EXPECT_EQ(r.GetCurrentChair(), 3);
    EXPECT_EQ(r.m_trumpSuit, kSuitSpades);
    EXPECT_EQ(r.m_level, 6);
    EXPECT_EQ(std::vector<int>(r.m_chairLevels, r.m_chairLevels + 4), Ints({13, 6, 13, 6}));
    EXPECT_EQ(std::vector<int>(r.m_team, r.m_team + 4), Ints({1, 0, 1, 0}));
    EXPECT_EQ(r.m_silverBase, 64);   // 9616 silver at the least: still 64
    EXPECT_EQ(r.m_callingChair, -1);
    EXPECT_EQ(r.m_endFlags, 0);
    EXPECT_EQ(Play(3, "S8").validation, 0);   // the last hand's tricks are over
    EXPECT_EQ(r.m_playsInTrick, 0);
    for (int c = 0; c < 4; ++c) {
        EXPECT_EQ(r.m_trickPoints[c], 0) << c;
        EXPECT_EQ(r.Finished(c), 0) << c;
        EXPECT_EQ(r.HandCount(c), 25) << c;
    }

    for (int recipient : {3, 0}) {
        SCOPED_TRACE(recipient);
        RecordBytes b = StartInfo(recipient);
        EXPECT_EQ(b.Word(0), 2);
        EXPECT_EQ(b.Word(8), 64);
        EXPECT_EQ(b.Word(12), kScoreBase);
        EXPECT_EQ(b.Word(16), 3);
        EXPECT_EQ(b.Word(20), 3);
        EXPECT_EQ(b.Word(24), r.m_firstChair);
        EXPECT_EQ(b.Word(28), 3);
        EXPECT_EQ(b.Word(32), kSuitSpades);
        EXPECT_EQ(b.Word(36), 6);
        EXPECT_EQ(b.Word(44), 25);
        EXPECT_EQ(b.Words(68, 39), ListOf(plan.dealt[recipient], 39));
        EXPECT_EQ(b.Words(224, 4), Ints({13, 6, 13, 6}));
    }

    // A chair entering now: nothing of the last hand's calls, tricks and
    // points, but the round history of the match.
    RecordBytes b = TableInfo(2);
    EXPECT_EQ(b.Word(0), 2);
    EXPECT_EQ(b.Word(24), kCalling);
    EXPECT_EQ(b.Word(36), kSuitSpades);
    EXPECT_EQ(b.Word(40), 6);
    EXPECT_EQ(b.Word(72), -1);
    EXPECT_EQ(b.Word(76), 0);
    EXPECT_EQ(b.Word(80), 0);
    EXPECT_EQ(b.Word(84), 0);
    EXPECT_EQ(b.Words(88, 4), Ints({-1, -1, -1, -1}));
    EXPECT_EQ(b.Words(120, 4 * 39), ListOf("", 4 * 39));
    EXPECT_EQ(b.Words(784, 36), ListOf("", 36));
    EXPECT_EQ(b.Word(928), 0);
    EXPECT_EQ(b.Words(932, 4), Ints({0, 0, 0, 0}));
    EXPECT_EQ(b.Words(948, 4), Ints({25, 25, 25, 25}));
    EXPECT_EQ(b.Words(964, 39), ListOf(plan.dealt[2], 39));
    EXPECT_EQ(b.Words(1120, 4), Ints({13, 6, 13, 6}));
    for (int c = 0; c < 4; ++c) {
        SCOPED_TRACE(c);
        const size_t row = 1160 + 400 * static_cast<size_t>(c);
        EXPECT_EQ(b.Words(row, 3), Ints({kFirstChanges[c], kFirstChanges[c], 0}));
        EXPECT_TRUE(b.AllZero(row + 12, row + 400));
    }
}

TEST_F(SecondHand, APairCalledFirstStandsAndTheBankerKeepsTheDeal)
{
    ASSERT_NO_FATAL_FAILURE(StartSecondHand());
    callstest::LogCapture log;
    EXPECT_EQ(CallOf(0, "S7 s7"), 1);
    // Hearts rank above spades, so the client offers the pair, but nobody
    // overturns a first call made with a pair.
    EXPECT_EQ(r.CanCallTrump(Card("H7"), 2, 3, Card("S7"), 2, 0, r.m_trumpSuit, r.m_level), 1);
    EXPECT_EQ(CallOf(3, "H7 h7"), 0);
    EXPECT_EQ(CallOf(1, "C7 c7"), 0);
    EXPECT_EQ(CallOf(2, "D7"), 0);
    EXPECT_EQ(CallOf(2, "BJ bj"), 0);   // jokers never call
    EXPECT_EQ(r.m_callingChair, 0);
    for (int c = 1; c < 4; ++c) EXPECT_EQ(r.m_calls[c].count, 0) << c;

    EXPECT_EQ(EndCalling(1), 1);
    EXPECT_EQ(r.EndTrumpCalling(), 1);
    // After the first hand the call names the trump only: banker 3 stays, and so do the teams.
    EXPECT_EQ(r.m_status, kBurying);
    EXPECT_EQ(r.m_banker, 3);
    EXPECT_EQ(r.GetCurrentChair(), 3);
    EXPECT_EQ(r.m_trumpSuit, kSuitSpades);
    EXPECT_EQ(r.m_callCount, 2);
    EXPECT_EQ(std::vector<int>(r.m_team, r.m_team + 4), Ints({1, 0, 1, 0}));
    EXPECT_EQ(r.HandCount(3), 33);
    EXPECT_EQ(r.HandCount(0), 25);

    RecordBytes b = TableInfo(0);
    EXPECT_EQ(b.Word(16), 3);
    EXPECT_EQ(b.Word(20), 3);
    EXPECT_EQ(b.Word(24), kBurying);
    EXPECT_EQ(b.Word(72), 0);
    EXPECT_EQ(b.Word(76), Card("S7"));
    EXPECT_EQ(b.Word(80), 2);
    EXPECT_EQ(b.Words(744, 10), ListOf("", 10));
    EXPECT_EQ(TableInfo(3).Words(744, 10), ListOf(plan.bottom, 10));
    EXPECT_EQ(b.Words(948, 4), Ints({25, 25, 25, 33}));
    EXPECT_EQ(b.Words(964, 39), ListOf(plan.dealt[0], 39));
}

TEST_F(SecondHand, ADryBottomStaysAsDealtAndNoExchangeFollows)
{
    ASSERT_NO_FATAL_FAILURE(StartSecondHand());
    ASSERT_NO_FATAL_FAILURE(SecondHandCalls());

    // No plain spade lies in the dealt bottom: the banker cannot change it.
    const std::vector<int> dealt = ListOf(plan.bottom, 8);
    const std::vector<int> reordered = Cards("D9 HK CT D6 H9 C4 D2 LJ");
    const std::vector<int> other = Cards("H6 H8 D5 DJ d5 CA cA CK");
    EXPECT_EQ(r.IsValidBottom(reordered.data(), dealt.data(), 8, r.m_trumpSuit, r.m_level), 1);
    EXPECT_EQ(r.IsValidBottom(other.data(), dealt.data(), 8, r.m_trumpSuit, r.m_level), 0);
    EXPECT_EQ(BuryOf(3, "H6 H8 D5 DJ d5 CA cA CK"), 0);
    EXPECT_EQ(BuryOf(3, "H6 LJ D2 C4 H9 D6 CT HK"), 0);
    EXPECT_EQ(AutomaticBury(0), 0);   // only the banker
    EXPECT_EQ(r.m_status, kBurying);
    EXPECT_EQ(r.HandCount(3), 33);

    // The automatic bury lays the dealt bottom back; the banker leads at once.
    EXPECT_EQ(AutomaticBury(3), 1);
    EXPECT_EQ(r.m_bottomNoPlainTrump, 1);
    EXPECT_EQ(r.m_status, kPlaying);
    EXPECT_EQ(r.GetCurrentChair(), 3);
    EXPECT_EQ(r.Bottom(), ListOf(plan.bottom, 32));
    EXPECT_EQ(r.HandCount(3), 25);
    EXPECT_EQ(r.Hand(3), Cards(plan.dealt[3]));
    EXPECT_EQ(AutomaticBury(3), 0);
    for (int chair : {2, 1, 0}) {
        EXPECT_EQ(ExchangeOf(chair, "", ""), 0) << chair;
        EXPECT_EQ(ExchangeOf(chair, "BJ", "D2"), 0) << chair;
    }
    EXPECT_EQ(r.IsInHand(2, Card("BJ")), 1);
    EXPECT_EQ(r.GetCurrentChair(), 3);

    RecordBytes b = TableInfo(1);
    EXPECT_EQ(b.Word(24), kPlaying);
    EXPECT_EQ(b.Word(20), 3);
    EXPECT_EQ(b.Words(744, 10), ListOf(plan.bottom, 10));
}

TEST_F(SecondHand, TheDefendersTakeTheirPointsAndTheLastTrick)
{
    ASSERT_NO_FATAL_FAILURE(ToTheTricks());
    for (size_t t = 0; t < plan.tricks.size(); ++t) {
        if (t == 4) {
            // Chair 2 throws both its hearts; the client lets it, as they are all it holds.
            EXPECT_EQ(ClientCheck(2, "HA H3"), CardType::kThrow);
        }
        if (t == 15) {
            // Chair 3 keeps only the eight of hearts back: below every card it throws.
            EXPECT_EQ(ClientCheck(3, "hA HQ hQ hJ"), CardType::kThrow);
        }
        ASSERT_NO_FATAL_FAILURE(PlayTrick(plan, t));
        if (t == 4) {
            // The failed throw went down as its lowest card; the ace stays in hand.
            EXPECT_EQ(r.IsInHand(2, Card("HA")), 1);
            RecordBytes b = TableInfo(2);
            EXPECT_EQ(b.Word(84), 0);
            EXPECT_EQ(b.Words(88, 4), Ints({2, 1, 0, 3}));
            EXPECT_EQ(b.Words(104, 4), Ints({1, 1, 1, 1}));
            EXPECT_EQ(b.Words(120, 39), ListOf("H3", 39));
            const std::array<int, 4> points = TrickPointsAfter(plan, 5);
            EXPECT_EQ(b.Words(932, 4), Ints({points[0], points[1], points[2], points[3]}));
            EXPECT_EQ(points[0] + points[2], 50);
            const std::vector<int> captured = DefendersCapturedAfter(plan, 5, 3);
            EXPECT_EQ(captured, Cards("SK S5 sK s5 sT ST"));
            EXPECT_EQ(b.Words(784, 36), ListOf(captured, 36));
            EXPECT_EQ(b.Word(928), 6);
            EXPECT_EQ(b.Words(948, 4), Ints({20, 20, 20, 20}));
            EXPECT_EQ(b.Words(964, 39), ListOf(r.Hand(2), 39));
        }
        if (t == 15) {
            // The throw held: four plays of four cards, the thrower's winning.
            RecordBytes b = TableInfo(0);
            EXPECT_EQ(b.Word(20), 3);
            EXPECT_EQ(b.Words(88, 4), Ints({3, 2, 1, 0}));
            EXPECT_EQ(b.Words(104, 4), Ints({CardType::kThrow, CardType::kThrow, CardType::kThrow, CardType::kThrow}));
            EXPECT_EQ(b.Words(120, 39), ListOf("hA HQ hQ hJ", 39));
            EXPECT_EQ(b.Words(120 + 2 * 156, 39), ListOf("h5 h2 h3 h4", 39));
            const std::array<int, 4> points = TrickPointsAfter(plan, 16);
            EXPECT_EQ(b.Words(932, 4), Ints({points[0], points[1], points[2], points[3]}));
            EXPECT_EQ(b.Words(948, 4), Ints({6, 6, 6, 6}));
        }
    }

    EXPECT_EQ(r.m_endFlags, 0x1);
    EXPECT_EQ(r.GetCurrentChair(), 2);   // with the big joker
    const std::array<int, 4> points = TrickPointsAfter(plan, plan.tricks.size());
    EXPECT_EQ(std::vector<int>(r.m_trickPoints, r.m_trickPoints + 4), Ints({points[0], points[1], points[2], points[3]}));
    EXPECT_EQ(r.DefendersPoints(), 95);
    EXPECT_EQ(std::accumulate(points.begin(), points.end(), 0) + PointsOf(r.Bottom()), 200);
    RecordBytes b = TableInfo(3);
    const std::vector<int> captured = DefendersCapturedAfter(plan, plan.tricks.size(), 3);
    EXPECT_EQ(b.Words(784, 36), ListOf(captured, 36));
    EXPECT_EQ(b.Word(928), static_cast<int>(captured.size()));
    EXPECT_EQ(PointsOf(captured), 95);
}

TEST_F(SecondHand, TheDefendersGoUpAndOneOfThemDealsNext)
{
    ASSERT_NO_FATAL_FAILURE(ToTheTricks());
    ASSERT_NO_FATAL_FAILURE(PlayTricks(plan));
    RecordBytes b = Settle();

    EXPECT_EQ(b.Word(0), 0x1);
    EXPECT_EQ(b.Word(4), 0);
    EXPECT_EQ(b.Word(12), 2);
    EXPECT_EQ(b.Word(16), 3);
    EXPECT_EQ(b.Words(20, 8), Ints({1, 0, 1, 0, -1, -1, -1, -1}));
    EXPECT_EQ(b.Word(52), 0);     // the deal passes to the defenders
    EXPECT_EQ(b.Words(56, 8), Ints({1, -1, 1, -1, 0, 0, 0, 0}));
    EXPECT_EQ(b.Words(88, 8), Ints({60, 20, 35, 65, 0, 0, 0, 0}));
    EXPECT_EQ(b.Words(160, 8), Ints({88, 112, 88, 112, 0, 0, 0, 0}));
    EXPECT_EQ(b.Words(192, 8), Ints({9616, 10384, 9616, 10384, 0, 0, 0, 0}));
    // Four levels at a score base of 2, the other way round.
    EXPECT_EQ(b.Words(288, 8), Ints({8, -8, 8, -8, 0, 0, 0, 0}));
    EXPECT_EQ(b.Words(320, 8), Ints({256, -256, 256, -256, 0, 0, 0, 0}));
    EXPECT_EQ(b.Words(384, 8), Ints({3, 4, 3, 4, 0, 0, 0, 0}));   // 96 and 104
    EXPECT_EQ(b.Word(544), 64);

    // 95 points lift the defenders by nothing of their own; the big joker
    // that took the last trick adds 3, the small joker of the bottom 2, less
    // 1 for a joker in the bottom: four levels from the ace to the five.
    EXPECT_EQ(b.Word(560), 0);
    EXPECT_EQ(b.Word(580), 95);
    EXPECT_EQ(b.Word(584), 1);
    EXPECT_EQ(b.Word(588), 0);
    // The bottom's joker weight less one as the deal passes, and the last trick's big joker.
    EXPECT_EQ(b.Word(592), 2 - 1 + 3);
    EXPECT_EQ(b.Words(596, 32), ListOf(plan.bottom, 32));
    EXPECT_EQ(b.Words(724, 8), Ints({4, 6, 4, 6, 0, 0, 0, 0}));
    EXPECT_EQ(b.Word(756), 2);    // the first defender after the banker in turn
    EXPECT_EQ(b.Word(760), 4);
    EXPECT_EQ(b.Word(764), 1);    // the joker of the last trick
    EXPECT_EQ(b.Words(776, 4 * 39), ListOf("", 4 * 39));

    for (int c = 0; c < 4; ++c) {
        EXPECT_EQ(r.m_roundHistory[c][0], kFirstChanges[c] + b.Word(288 + 4 * static_cast<size_t>(c))) << c;
        EXPECT_EQ(r.m_roundHistory[c][2], b.Word(288 + 4 * static_cast<size_t>(c))) << c;
    }

    // The third hand: chair 2 deals at its new level, the five.
    r.random.values = {1, 1, 1, 1};
    ASSERT_EQ(r.NewHand(static_cast<const RoundResultRecord*>(b.Data()), 0), 1);
    EXPECT_EQ(r.m_banker, 2);
    EXPECT_EQ(r.m_level, 4);
    int chair = -1;
    ASSERT_EQ(r.CheckStart(&chair, Params()), 1);
    EXPECT_EQ(r.m_roundNumber, 3);
    EXPECT_EQ(r.m_status, kCalling);
    EXPECT_EQ(r.m_banker, 2);
    EXPECT_EQ(r.GetCurrentChair(), 2);
    EXPECT_EQ(std::vector<int>(r.m_team, r.m_team + 4), Ints({0, 1, 0, 1}));
    RecordBytes start = StartInfo(2);
    EXPECT_EQ(start.Word(0), 3);
    EXPECT_EQ(start.Word(16), 2);
    EXPECT_EQ(start.Word(28), 2);
    EXPECT_EQ(start.Word(32), kSuitSpades);
    EXPECT_EQ(start.Word(36), 4);
    EXPECT_EQ(start.Words(224, 4), Ints({4, 6, 4, 6}));
    EXPECT_EQ(CountNonNegative(start.Words(68, 39).data(), 39), 25);
}

}  // namespace
}  // namespace handtest
