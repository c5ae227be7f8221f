#pragma once
#include "tests/hand/HandTestSupport.h"

namespace handtest {

// The first hand of a match, at the ace. Banker 2 is drawn for the deal;
// chair 3 calls with the ace of spades, chair 1 overturns it with both aces
// of hearts and so becomes the banker, hearts trump. The dealt bottom holds
// the three of hearts, a plain trump, so the banker may bury other cards,
// and its new bottom holds low cards that the defenders take for jokers:
// chair 0 its small joker for the three of clubs, chair 2 the other for the
// two of diamonds. Chair 1 leads a pair, chair 3 a tractor; the defenders
// take 35 points, the banker side the last trick.
inline const HandPlan& FirstHandPlan()
{
    static const HandPlan plan = {
        {
            "CA H2 H4 H6 h6 h4 s3 s2 SQ sQ s5 sJ d3 D5 d4 DJ d7 d9 dJ LJ c2 C4 C6 c7 c9",
            "HA hA H9 h9 HT hT H5 h5 bj S4 S7 s7 s8 D4 D9 DT dT CT c5 C8 C3 D2 S5 CK cT",
            "DA dA H7 H8 h2 h3 h7 h8 S3 s4 ST sT s6 D3 dK lj d2 d5 d8 C2 C5 c3 c4 c6 c8",
            "SA sA cA HK hK HJ hJ HQ hQ BJ SK sK S9 s9 SJ DK D6 d6 DQ dQ cK CQ cQ CJ cJ",
        },
        "H3 C9 S8 D7 S6 C7 D8 S2",
        {
            // leader, plays of chairs 0..3, winner, points
            {1, {"H2 H4", "H9 h9", "H7 H8", "HK hK"}, 3, 20},
            {3, {"H6 h6 h4 CA", "HT hT H5 h5", "h2 h3 h7 h8", "HJ hJ HQ hQ"}, 3, 30},
            {3, {"s3", "S4", "S3", "SK"}, 3, 10},
            {3, {"s2", "S7", "s4", "sK"}, 3, 10},
            {3, {"SQ", "s7", "ST", "S9"}, 0, 10},
            {0, {"sQ", "S8", "sT", "s9"}, 0, 10},
            {0, {"s5", "s8", "s6", "SJ"}, 3, 5},
            {3, {"d3", "D4", "D3", "DK"}, 3, 10},
            {3, {"D5", "D9", "dK", "D6"}, 2, 15},
            {2, {"d4", "DT", "D2", "d6"}, 1, 10},
            {1, {"DJ", "dT", "d2", "DQ"}, 3, 10},
            {3, {"d7", "D7", "d5", "dQ"}, 3, 5},
            {3, {"C3", "C7", "C2", "cK"}, 3, 10},
            {3, {"c2", "C9", "C5", "CQ"}, 3, 5},
            {3, {"C4", "CT", "c3", "cQ"}, 3, 10},
            {3, {"C6", "c5", "c4", "CJ"}, 3, 5},
            {3, {"c7", "C8", "c6", "cJ"}, 3, 0},
            // The second big joker ties with the first and loses to it.
            {3, {"d9", "bj", "DA", "BJ"}, 3, 0},
            // Two aces of suits that are not trump rank alike: the first stays in front.
            {3, {"sJ", "H3", "dA", "SA"}, 3, 0},
            // The ace of hearts, the trump suit's own level card, ranks above them.
            {3, {"dJ", "HA", "d8", "sA"}, 1, 0},
            {1, {"c9", "hA", "c8", "cA"}, 1, 0},
        },
    };
    return plan;
}

// The first hand's bury and the bottom after the exchange round.
inline const char* const kFirstBury = "C3 D2 S5 CK cT S2 S6 D8";
inline const char* const kFirstFinalBottom = "S5 CK cT S2 S6 D8 LJ lj";

// The second hand, at seven: banker 3 (the first hand's banker's partner)
// keeps the deal although chair 0 calls spades with both sevens, a first
// call made with a pair that nobody can overturn. The dealt bottom holds no
// plain spade, so it stays as dealt and no exchange round follows. Chair 2
// tries to throw its two hearts and is forced down to the three; chair 3
// throws four hearts that nobody can beat. The defenders take 95 points and
// the last trick with a single big joker.
inline const HandPlan& SecondHandPlan()
{
    static const HandPlan plan = {
        {
            "S7 s7 SA sA SK sK SQ sQ ST HJ HT hT H2 h8 h9 D8 d6 DQ d4 dQ C2 c2 C3 c3 c4",
            "lj C7 c7 S2 s2 S3 s3 S4 H4 H5 h5 h2 h3 h4 h6 DA dA DT dT dJ C5 c5 cT CQ cQ",
            "BJ bj D7 d7 SJ sJ sT S9 s9 HA H3 d2 D3 d3 D4 d8 d9 C6 c6 C8 c8 C9 c9 CJ cJ",
            "H7 h7 s4 S5 s5 S6 s6 S8 s8 H6 hK hA HQ hQ hJ H8 DK dK D5 DJ d5 CA cA CK cK",
        },
        "LJ D2 C4 H9 D6 CT HK D9",
        {
            {3, {"SA", "S2", "S9", "S8"}, 0, 0},
            {0, {"SK", "s2", "s9", "S5"}, 0, 15},
            {0, {"sK", "S3", "sT", "s5"}, 0, 25},
            {0, {"ST", "s3", "sJ", "S6"}, 2, 10},
            {2, {"HJ", "H4", "H3", "H6"}, 0, 0, "HA H3"},
            {0, {"HT", "H5", "HA", "hK"}, 2, 25},
            {2, {"D8", "DA", "d2", "DK"}, 1, 10},
            {1, {"d6", "dA", "D3", "dK"}, 1, 10},
            {1, {"DQ", "DT", "d3", "D5"}, 0, 15},
            {0, {"d4", "dT", "D4", "DJ"}, 3, 10},
            {3, {"dQ", "dJ", "d8", "d5"}, 0, 5},
            {0, {"C2", "C5", "C6", "CA"}, 3, 5},
            {3, {"c2", "c5", "c6", "cA"}, 3, 5},
            {3, {"C3", "cT", "C8", "CK"}, 3, 20},
            {3, {"c3", "CQ", "c8", "cK"}, 3, 10},
            {3, {"hT H2 h8 h9", "h5 h2 h3 h4", "C9 CJ cJ d9", "hA HQ hQ hJ"}, 3, 15},
            {3, {"c4", "h6", "c9", "H8"}, 3, 0},
            {3, {"sA", "S4", "SJ", "s4"}, 0, 0},
            // Sevens of other suits rank above every plain spade.
            {0, {"SQ", "C7", "D7", "s6"}, 2, 0},
            {2, {"sQ", "c7", "d7", "s8"}, 2, 0},
            {2, {"S7", "lj", "bj", "H7"}, 2, 0},
            {2, {"s7", "cQ", "BJ", "h7"}, 2, 0},
        },
    };
    return plan;
}

// A match driven hand by hand: the accepted operations of each hand's plan.
class MatchTest : public HandTest {
protected:
    void StartFirstHand()
    {
        ASSERT_NO_FATAL_FAILURE(SeatAll());
        ASSERT_NO_FATAL_FAILURE(StartHand(FirstHandPlan()));
    }
    // The calls that stand and the end of calling.
    void FirstHandCalls()
    {
        ASSERT_EQ(CallOf(3, "SA"), 1);
        ASSERT_EQ(CallOf(1, "HA hA"), 1);
        ASSERT_EQ(EndCalling(2), 1);
        ASSERT_EQ(r.EndTrumpCalling(), 1);
    }
    void FirstHandBuryAndExchange()
    {
        ASSERT_EQ(BuryOf(1, kFirstBury), 1);
        ASSERT_EQ(ExchangeOf(0, "LJ", "C3"), 1);
        ASSERT_NO_FATAL_FAILURE(EndExchangeTurn(kExchanging, 3));
        ASSERT_EQ(ExchangeOf(3, "", ""), 1);
        ASSERT_NO_FATAL_FAILURE(EndExchangeTurn(kExchanging, 2));
        ASSERT_EQ(ExchangeOf(2, "lj", "D2"), 1);
        ASSERT_NO_FATAL_FAILURE(EndExchangeTurn(kPlaying, 1));
    }
    void PlayTricks(const HandPlan& plan)
    {
        for (size_t t = 0; t < plan.tricks.size(); ++t) ASSERT_NO_FATAL_FAILURE(PlayTrick(plan, t));
    }
    void PlayFirstHand()
    {
        ASSERT_NO_FATAL_FAILURE(StartFirstHand());
        ASSERT_NO_FATAL_FAILURE(FirstHandCalls());
        ASSERT_NO_FATAL_FAILURE(FirstHandBuryAndExchange());
        ASSERT_NO_FATAL_FAILURE(PlayTricks(FirstHandPlan()));
    }

    // The next hand prepared from a result, then started on the plan's deck.
    void NextHand(const RecordBytes& result, const HandPlan& plan)
    {
        ASSERT_EQ(r.NewHand(static_cast<const RoundResultRecord*>(result.Data()), 0), 1);
        ASSERT_NO_FATAL_FAILURE(StartHand(plan));
    }
    void SecondHandCalls()
    {
        ASSERT_EQ(CallOf(0, "S7 s7"), 1);
        ASSERT_EQ(EndCalling(1), 1);
        ASSERT_EQ(r.EndTrumpCalling(), 1);
    }
    int AutomaticBury(int chair)
    {
        BuryRequest request = callstest::BuryAuto(chair);
        return r.BuryBottom(&request);
    }
};

}  // namespace handtest
