#include <algorithm>
#include <numeric>
#include <vector>

#include <gtest/gtest.h>

#include "tests/hand/HandPlans.h"

namespace handtest {
namespace {

// The first hand of a match, phase by phase. Each test drives the table
// from the seats to its phase through the same operations the server calls.
class FirstHand : public MatchTest {
protected:
    const HandPlan& plan = FirstHandPlan();

    // The cards a chair holds after the bury and the exchange round.
    std::vector<int> PlayingHand(int chair) const
    {
        std::vector<int> cards;
        for (const TrickPlan& trick : plan.tricks)
            for (int code : Cards(trick.plays[chair])) cards.push_back(code);
        return cards;
    }

    // The header words that the start info and the table info share, from
    // the table info's layout (the start info lacks the status word).
    void ExpectSettingsWords(const RecordBytes& b, size_t at)
    {
        EXPECT_EQ(b.Word(at + 0), 15);    // exchange seconds, [Exchange_Wait]
        EXPECT_EQ(b.Word(at + 4), 25);    // think seconds, [FirstThrowTime] of room 7
        EXPECT_EQ(b.Word(at + 8), 5);     // trump-call seconds
        EXPECT_EQ(b.Word(at + 12), 40);   // bury seconds, [Bottom_Wait]
        EXPECT_EQ(b.Word(at + 16), 4);    // table clock A
        EXPECT_EQ(b.Word(at + 20), 2);    // table clock B
        EXPECT_EQ(b.Word(at + 24), 1);    // chair 2's player has flag 0x4000
    }
};

TEST_F(FirstHand, TheStartAndTheDeal)
{
    int chair = -2;
    EXPECT_EQ(r.CheckStart(&chair, Params()), CTableLogic::kStartEmptyChair);
    EXPECT_EQ(chair, 0);
    for (int c = 0; c < 3; ++c) ASSERT_EQ(r.SeatPlayer(tabletest::MakeUser(1001 + c, kScore, kSilver, 0x6), c), 1);
    EXPECT_EQ(r.CheckStart(&chair, Params()), CTableLogic::kStartEmptyChair);
    EXPECT_EQ(chair, 3);
    EXPECT_EQ(r.m_roundNumber, 0);
    EXPECT_EQ(r.m_status, 0);
    ASSERT_EQ(r.SeatPlayer(tabletest::MakeUser(1004, kScore, kSilver, 0x4006), 3), 1);
    ASSERT_NO_FATAL_FAILURE(StartHand(plan));

    // The first hand: banker 2 drawn, calling open, every chair at the ace.
    EXPECT_EQ(r.m_status, kCalling);
    EXPECT_EQ(r.GetCurrentChair(), 2);
    EXPECT_EQ(r.m_banker, 2);
    EXPECT_EQ(r.m_roundNumber, 1);
    EXPECT_EQ(r.m_matchCounter, 1);
    EXPECT_EQ(r.m_trumpSuit, kSuitSpades);
    EXPECT_EQ(r.m_level, kRankAce);
    EXPECT_EQ(std::vector<int>(r.m_team, r.m_team + 4), Ints({0, 1, 0, 1}));
    EXPECT_EQ(r.m_silverMode, 1);
    EXPECT_EQ(r.m_scoreBase, kScoreBase);
    EXPECT_EQ(r.m_silverBase, 64);   // 10000 silver: 64 per unit
    for (int c = 0; c < 4; ++c) EXPECT_EQ(r.HandCount(c), 25) << c;

    // The start info for two chairs, and for a looker-on without a hand.
    for (int recipient : {0, 3}) {
        SCOPED_TRACE(recipient);
        RecordBytes b = StartInfo(recipient);
        EXPECT_EQ(b.Word(0), 1);      // round
        EXPECT_EQ(b.Word(4), 0);      // least rank
        EXPECT_EQ(b.Word(8), 64);     // silver base
        EXPECT_EQ(b.Word(12), kScoreBase);
        EXPECT_EQ(b.Word(16), 2);     // banker
        EXPECT_EQ(b.Word(20), 2);     // current chair
        EXPECT_EQ(b.Word(24), r.m_firstChair);
        EXPECT_GE(b.Word(24), 0);
        EXPECT_LT(b.Word(24), 4);
        EXPECT_EQ(b.Word(28), 2);     // deal banker
        EXPECT_EQ(b.Word(32), kSuitSpades);   // until calling ends
        EXPECT_EQ(b.Word(36), kRankAce);
        ExpectSettingsWords(b, 40);
        EXPECT_EQ(b.Words(68, 39), ListOf(plan.dealt[recipient], 39));
        EXPECT_EQ(b.Words(224, 4), Ints({13, 13, 13, 13}));
    }
    RecordBytes looker = StartInfo(1, 1);
    EXPECT_EQ(looker.Words(68, 39), ListOf("", 39));
    EXPECT_EQ(looker.Word(16), 2);

    // The table as a chair entering now sees it: nobody has called.
    r.clock.Advance(3000);
    RecordBytes b = TableInfo(1);
    EXPECT_EQ(b.Word(0), 1);
    EXPECT_EQ(b.Word(16), 2);
    EXPECT_EQ(b.Word(20), 2);
    EXPECT_EQ(b.Word(24), kCalling);
    EXPECT_EQ(b.Word(28), r.m_firstChair);
    EXPECT_EQ(b.Word(32), 2);
    EXPECT_EQ(b.Word(36), kSuitSpades);
    EXPECT_EQ(b.Word(40), kRankAce);
    ExpectSettingsWords(b, 44);
    EXPECT_EQ(b.Word(72), -1);    // calling chair
    EXPECT_EQ(b.Word(76), 0);
    EXPECT_EQ(b.Word(80), 0);
    EXPECT_EQ(b.Word(84), 0);
    EXPECT_EQ(b.Words(88, 4), Ints({-1, -1, -1, -1}));
    EXPECT_EQ(b.Words(104, 4), Ints({0, 0, 0, 0}));
    EXPECT_EQ(b.Words(120, 4 * 39), ListOf("", 4 * 39));
    EXPECT_EQ(b.Words(744, 10), ListOf("", 10));   // nobody sees the dealt bottom while trump is called
    EXPECT_EQ(b.Words(784, 36), ListOf("", 36));
    EXPECT_EQ(b.Word(928), 0);
    EXPECT_EQ(b.Words(932, 4), Ints({0, 0, 0, 0}));
    EXPECT_EQ(b.Words(948, 4), Ints({25, 25, 25, 25}));
    EXPECT_EQ(b.Words(964, 39), ListOf(plan.dealt[1], 39));
    EXPECT_EQ(b.Words(1120, 4), Ints({13, 13, 13, 13}));
    EXPECT_EQ(b.Words(1136, 4), Ints({0, 0, 0, 0}));
    EXPECT_EQ(b.Word(1152), 0);
    EXPECT_EQ(b.Word(1156), 0);   // no chair plays automatically
    EXPECT_TRUE(b.AllZero(1160, 2760));
    EXPECT_EQ(b.Word(2760), 3);   // the banker's clock
}

TEST_F(FirstHand, TrumpCallsThatStandAndCallsThatAreRefused)
{
    ASSERT_NO_FATAL_FAILURE(StartFirstHand());
    // Nothing of the later phases is taken while trump is called.
    EXPECT_EQ(BuryOf(2, "S3 s4 ST sT s6 D3 dK lj"), 0);
    EXPECT_EQ(ExchangeOf(1, "", ""), 0);
    EXPECT_EQ(Play(2, "DA").validation, 0);
    EXPECT_EQ(r.HandCount(2), 25);

    callstest::LogCapture log;
    EXPECT_EQ(CallOf(3, "SA"), 1);   // a single level card calls first
    EXPECT_EQ(r.m_callingChair, 3);

    // Its own second ace: the client offers it, the server refuses it.
    EXPECT_EQ(r.CanCallTrump(Card("sA"), 2, 3, Card("SA"), 1, 3, r.m_trumpSuit, r.m_level), 1);
    EXPECT_EQ(CallOf(3, "SA sA"), 0);
    std::vector<std::string> lines = log.Lines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2], callstest::NoReinforce(3));
    EXPECT_EQ(lines.back(), callstest::CallFailed(3));

    struct Refused {
        const char* what;
        CallTrumpRequest request;
    };
    CallTrumpRequest single = callstest::Call(0, Card("CA"), 1);
    CallTrumpRequest notHeldTwin = callstest::Call(0, Card("CA"), 2);   // chair 3 holds the other ace
    CallTrumpRequest sameCardTwice = callstest::Call(0, Card("CA"), 2);
    sameCardTwice.twin = Card("CA");
    CallTrumpRequest notHeld = callstest::Call(2, Card("HA"), 1);
    CallTrumpRequest otherSuit = callstest::Call(2, Card("DA"), 2);
    otherSuit.suit = kSuitHearts;   // the suit is the card's, not the request's
    CallTrumpRequest noChair = callstest::Call(4, Card("CA"), 1);
    const Refused refused[] = {
        {"another chair's single", single},
        {"a pair whose twin the chair does not hold", notHeldTwin},
        {"a count forged with the same card twice", sameCardTwice},
        {"a card the chair does not hold", notHeld},
        {"a suit the card does not have", otherSuit},
        {"no such chair", noChair},
    };
    for (const Refused& c : refused) {
        CallTrumpRequest request = c.request;
        EXPECT_EQ(r.CheckTrumpCall(&request), 0) << c.what;
        EXPECT_EQ(r.m_callingChair, 3) << c.what;
        EXPECT_EQ(r.m_calls[3].count, 1) << c.what;
    }

    // A pair of another chair overturns the single; a lower suit's pair cannot follow.
    EXPECT_EQ(CallOf(1, "HA hA"), 1);
    EXPECT_EQ(CallOf(2, "DA dA"), 0);
    EXPECT_EQ(CallOf(3, "SA sA"), 0);
    EXPECT_EQ(r.m_callingChair, 1);
    EXPECT_EQ(r.m_calls[1].code, Card("HA"));
    EXPECT_EQ(r.m_calls[1].count, 2);
    EXPECT_EQ(r.m_calls[1].second, Card("hA"));

    // Calling ends when every chair is done: two pass, then the end of calling for all.
    EXPECT_EQ(PassOf(0), 1);
    EXPECT_EQ(PassOf(2), 1);
    EXPECT_EQ(r.EndTrumpCalling(), 0);
    EXPECT_EQ(r.m_status, kCalling);
    // Five seconds after calling began, the clients are told to end it for the chairs still calling.
    r.clock.Advance(4999);
    EXPECT_EQ(r.ChairForTimeout(3, 5), 3);
    r.clock.Advance(1);
    EXPECT_EQ(r.ChairForTimeout(3, 5), 1);
    EXPECT_EQ(EndCalling(3), 1);
    for (int c = 0; c < 4; ++c) EXPECT_EQ(r.Finished(c), 1) << c;
    EXPECT_EQ(r.EndTrumpCalling(), 1);
    EXPECT_EQ(r.EndTrumpCalling(), 0);   // once only

    // The calling chair of the first hand becomes the banker; the teams follow it.
    EXPECT_EQ(r.m_status, kBurying);
    EXPECT_EQ(r.m_banker, 1);
    EXPECT_EQ(r.GetCurrentChair(), 1);
    EXPECT_EQ(r.m_trumpSuit, kSuitHearts);
    EXPECT_EQ(r.m_callCount, 2);
    EXPECT_EQ(std::vector<int>(r.m_team, r.m_team + 4), Ints({1, 0, 1, 0}));
    EXPECT_EQ(r.IsSameTeam(1, 3), 1);
    EXPECT_EQ(r.IsSameTeam(1, 2), 0);
    EXPECT_EQ(r.HandCount(1), 33);
    for (int code : Cards(plan.bottom)) {
        EXPECT_EQ(r.IsInHand(1, code), 1) << code;
    }

    // After the calling no call is taken.
    EXPECT_EQ(CallOf(2, "DA dA"), 0);
    EXPECT_EQ(r.m_callingChair, 1);

    // The banker's view while it buries.
    r.clock.Advance(5000);
    RecordBytes b = TableInfo(1);
    EXPECT_EQ(b.Word(16), 1);
    EXPECT_EQ(b.Word(20), 1);
    EXPECT_EQ(b.Word(24), kBurying);
    EXPECT_EQ(b.Word(32), 2);     // the deal banker stays the drawn one
    EXPECT_EQ(b.Word(36), kSuitHearts);
    EXPECT_EQ(b.Word(40), kRankAce);
    EXPECT_EQ(b.Word(72), 1);
    EXPECT_EQ(b.Word(76), Card("HA"));
    EXPECT_EQ(b.Word(80), 2);
    EXPECT_EQ(b.Words(744, 10), ListOf(plan.bottom, 10));
    EXPECT_EQ(TableInfo(3).Words(744, 10), ListOf("", 10));   // nor anyone else while the banker buries
    EXPECT_EQ(b.Words(948, 4), Ints({25, 33, 25, 25}));
    std::vector<int> banker = Cards(plan.dealt[1]);
    for (int code : Cards(plan.bottom)) banker.push_back(code);
    EXPECT_EQ(b.Words(964, 39), ListOf(banker, 39));   // the dealt cards, then the bottom's
    EXPECT_EQ(b.Word(2760), 5);
}

TEST_F(FirstHand, TheBuryAndTheExchangeRound)
{
    ASSERT_NO_FATAL_FAILURE(StartFirstHand());
    ASSERT_NO_FATAL_FAILURE(FirstHandCalls());

    struct Refused {
        const char* what;
        int chair;
        const char* cards;
    };
    const Refused refused[] = {
        {"a chair that is not the banker", 0, "CA H2 H4 H6 h6 h4 s3 s2"},
        {"a level card", 1, "HA D2 S5 CK cT S2 S6 D8"},
        {"a card of another chair", 1, "C3 D2 S5 CK cT S2 S6 SK"},
        {"seven cards", 1, "C3 D2 S5 CK cT S2 S6"},
        {"a card twice", 1, "C3 D2 S5 CK cT S2 S6 C3"},
    };
    for (const Refused& c : refused) {
        EXPECT_EQ(BuryOf(c.chair, c.cards), 0) << c.what;
        EXPECT_EQ(r.m_status, kBurying) << c.what;
        EXPECT_EQ(r.HandCount(1), 33) << c.what;
    }

    // Points, kings and low cards may be buried; the dealt bottom holds a plain trump.
    ASSERT_EQ(BuryOf(1, kFirstBury), 1);
    EXPECT_EQ(r.m_bottomNoPlainTrump, 0);
    EXPECT_EQ(r.HandCount(1), 25);
    EXPECT_EQ(r.Bottom(), ListOf(kFirstBury, 32));
    for (int code : Cards(kFirstBury)) {
        EXPECT_EQ(r.StateOf(code), kCardInBottom) << code;
        EXPECT_EQ(r.OwnerOf(code), 1) << code;
    }
    // Low cards lie in the bottom: the chair after the banker opens the exchange round.
    EXPECT_EQ(r.m_status, kExchanging);
    EXPECT_EQ(r.GetCurrentChair(), 0);
    EXPECT_EQ(BuryOf(1, kFirstBury), 0);   // buried once

    RecordBytes b = TableInfo(0);
    EXPECT_EQ(b.Word(20), 0);
    EXPECT_EQ(b.Word(24), kExchanging);
    EXPECT_EQ(b.Words(744, 10), ListOf(kFirstBury, 10));
    EXPECT_EQ(b.Words(948, 4), Ints({25, 25, 25, 25}));
    EXPECT_EQ(b.Words(964, 39), ListOf(plan.dealt[0], 39));

    struct RefusedExchange {
        const char* what;
        int chair;
        const char* given;
        const char* taken;
    };
    const RefusedExchange refusedExchanges[] = {
        {"a chair whose turn it is not", 3, "BJ", "S2"},
        {"the banker", 1, "", ""},
        {"a five carries points", 0, "LJ", "S5"},
        {"a king is above nine", 0, "LJ", "CK"},
        {"a card that is no joker", 0, "sJ", "C3"},
        {"another chair's joker", 0, "lj", "C3"},
        {"a card that is not in the bottom", 0, "LJ", "H2"},
        {"one joker for two cards", 0, "LJ", "C3 D2"},
    };
    for (const RefusedExchange& c : refusedExchanges) {
        EXPECT_EQ(ExchangeOf(c.chair, c.given, c.taken), 0) << c.what;
        EXPECT_EQ(r.Bottom(), ListOf(kFirstBury, 32)) << c.what;
        EXPECT_EQ(r.IsInHand(0, Card("LJ")), 1) << c.what;
        EXPECT_EQ(r.GetCurrentChair(), 0) << c.what;
    }
    // Nobody leads before the round is over.
    EXPECT_EQ(Play(1, "H9 h9").validation, 0);
    EXPECT_EQ(r.HandCount(1), 25);

    // Chair 0 gives its small joker for the three of clubs.
    EXPECT_EQ(ExchangeOf(0, "LJ", "C3"), 1);
    EXPECT_EQ(r.IsInHand(0, Card("C3")), 1);
    EXPECT_EQ(r.StateOf(Card("LJ")), kCardInBottom);
    EXPECT_EQ(r.OwnerOf(Card("LJ")), 1);
    EXPECT_EQ(r.HandCount(0), 25);
    std::vector<int> bottom = Cards("D2 S5 CK cT S2 S6 D8 LJ");
    EXPECT_EQ(r.Bottom(), ListOf(plan.InRecordOrder(bottom), 32));   // rebuilt in record order
    ASSERT_NO_FATAL_FAILURE(EndExchangeTurn(kExchanging, 3));
    EXPECT_EQ(ExchangeOf(0, "", ""), 0);   // one turn each

    // The banker's partner passes; chair 2 gives the other small joker for the two of diamonds.
    EXPECT_EQ(ExchangeOf(3, "", ""), 1);
    ASSERT_NO_FATAL_FAILURE(EndExchangeTurn(kExchanging, 2));
    EXPECT_EQ(ExchangeOf(2, "lj", "D2"), 1);
    // The chair after chair 2 is the banker: the round is over and the banker leads.
    ASSERT_NO_FATAL_FAILURE(EndExchangeTurn(kPlaying, 1));
    EXPECT_EQ(ExchangeOf(2, "", ""), 0);
    const std::vector<int> finalBottom = plan.InRecordOrder(Cards(kFirstFinalBottom));
    EXPECT_EQ(r.Bottom(), ListOf(finalBottom, 32));
    for (int c = 0; c < 4; ++c) {
        EXPECT_EQ(r.HandCount(c), 25) << c;
        EXPECT_EQ(r.Hand(c), plan.InRecordOrder(PlayingHand(c))) << c;
    }

    // The hands as they stand are kept: level, banker, banker, the hands round by round from the banker, the bottom.
    EXPECT_EQ(r.m_savedDeal[0], kRankAce);
    EXPECT_EQ(r.m_savedDeal[1], 1);
    EXPECT_EQ(r.m_savedDeal[2], 1);
    EXPECT_EQ(std::vector<int>(r.m_savedDeal + 3, r.m_savedDeal + 7),
              Ints({r.Hand(1)[0], r.Hand(2)[0], r.Hand(3)[0], r.Hand(0)[0]}));
    EXPECT_EQ(std::vector<int>(r.m_savedDeal + 103, r.m_savedDeal + 111), finalBottom);
    std::vector<int> saved(r.m_savedDeal + 3, r.m_savedDeal + 111);
    std::sort(saved.begin(), saved.end());
    EXPECT_EQ(saved, dealtest::OrderedDeck());

    // The table as the banker leads.
    r.clock.Advance(2000);
    b = TableInfo(2);
    EXPECT_EQ(b.Word(16), 1);
    EXPECT_EQ(b.Word(20), 1);
    EXPECT_EQ(b.Word(24), kPlaying);
    EXPECT_EQ(b.Words(744, 10), ListOf(finalBottom, 10));
    EXPECT_EQ(b.Words(964, 39), ListOf(plan.InRecordOrder(PlayingHand(2)), 39));
    EXPECT_EQ(b.Word(2760), 2);
    EXPECT_EQ(PointsOf(finalBottom), 25);
}

TEST_F(FirstHand, EveryTrickToTheLastCard)
{
    ASSERT_NO_FATAL_FAILURE(StartFirstHand());
    ASSERT_NO_FATAL_FAILURE(FirstHandCalls());
    ASSERT_NO_FATAL_FAILURE(FirstHandBuryAndExchange());

    // The banker leads: not another chair, and only cards of its own.
    EXPECT_EQ(Play(0, "H2").validation, 0);
    EXPECT_EQ(Play(1, "SK").validation, 0);
    EXPECT_EQ(r.m_playsInTrick, 0);
    EXPECT_EQ(r.HandCount(0), 25);

    // Trick 1: a pair of trumps; the followers must give two trumps.
    {
        SCOPED_TRACE("trick 1");
        ASSERT_EQ(Play(1, "H9 h9").validation, 1);
        EXPECT_EQ(r.m_status, kTrickOpen);
        EXPECT_EQ(r.GetCurrentChair(), 0);
        EXPECT_EQ(Play(0, "H2").validation, 0);      // one card for two
        EXPECT_EQ(Play(0, "H2 s3").validation, 0);   // a spade while trumps are held
        EXPECT_EQ(Play(3, "HK hK").validation, 0);   // not chair 3's turn
        EXPECT_EQ(r.m_playsInTrick, 1);
        ASSERT_EQ(Play(0, "H2 H4").validation, 1);
        ASSERT_EQ(Play(3, "HK hK").validation, 1);
        EXPECT_EQ(r.GetTrickWinnerChair(), 3);       // the higher pair, so far
        ASSERT_EQ(Play(2, "H7 H8").validation, 1);
        EXPECT_EQ(r.GetCurrentChair(), 3);
        EXPECT_EQ(r.m_trickPoints[3], 20);
        EXPECT_EQ(r.m_status, kPlaying);
    }

    // Trick 2 up to its third play: the tractor led, one follow.
    {
        SCOPED_TRACE("trick 2");
        ASSERT_EQ(Play(3, "HJ hJ HQ hQ").validation, 1);
        ASSERT_EQ(Play(2, "h2 h3 h7 h8").validation, 1);
        r.clock.Advance(4000);
        RecordBytes b = TableInfo(1);
        EXPECT_EQ(b.Word(16), 1);
        EXPECT_EQ(b.Word(20), 1);
        EXPECT_EQ(b.Word(24), kTrickOpen);
        EXPECT_EQ(b.Word(72), 1);              // the standing call stays on the record
        EXPECT_EQ(b.Word(76), Card("HA"));
        EXPECT_EQ(b.Word(80), 2);
        EXPECT_EQ(b.Word(84), 2);
        // The first two places hold this trick; the others still hold trick 1's last two plays.
        EXPECT_EQ(b.Words(88, 4), Ints({3, 2, 3, 2}));
        EXPECT_EQ(b.Words(104, 4), Ints({CardType::kPairTractor, CardType::kThrow, CardType::kPair, CardType::kThrow}));
        EXPECT_EQ(b.Words(120, 39), ListOf("HJ hJ HQ hQ", 39));
        EXPECT_EQ(b.Words(120 + 156, 39), ListOf("h2 h3 h7 h8", 39));
        EXPECT_EQ(b.Words(120 + 2 * 156, 39), ListOf("HK hK", 39));
        EXPECT_EQ(b.Words(120 + 3 * 156, 39), ListOf("H7 H8", 39));
        EXPECT_EQ(b.Words(744, 10), ListOf(plan.InRecordOrder(Cards(kFirstFinalBottom)), 10));
        EXPECT_EQ(b.Words(784, 36), ListOf("", 36));
        EXPECT_EQ(b.Word(928), 0);
        EXPECT_EQ(b.Words(932, 4), Ints({0, 0, 0, 20}));
        EXPECT_EQ(b.Words(948, 4), Ints({23, 23, 19, 19}));
        std::vector<int> hand = r.Hand(1);
        EXPECT_EQ(b.Words(964, 39), ListOf(hand, 39));
        EXPECT_EQ(hand.size(), 23u);
        EXPECT_EQ(b.Word(2760), 4);
        ASSERT_EQ(Play(1, "HT hT H5 h5").validation, 1);
        ASSERT_EQ(Play(0, "H6 h6 h4 CA").validation, 1);
        EXPECT_EQ(r.GetCurrentChair(), 3);   // no follower matches the tractor
        EXPECT_EQ(r.m_trickPoints[3], 50);
    }

    for (size_t t = 2; t < plan.tricks.size(); ++t) {
        if (t == 2) {
            // Trick 3: chair 2 holds spades, and the leader has played.
            ASSERT_EQ(Play(3, "SK").validation, 1);
            EXPECT_EQ(Play(2, "C2").validation, 0);
            EXPECT_EQ(Play(3, "sK").validation, 0);
            EXPECT_EQ(r.m_playsInTrick, 1);
            ASSERT_EQ(Play(2, "S3").validation, 1);
            ASSERT_EQ(Play(1, "S4").validation, 1);
            ASSERT_EQ(Play(0, "s3").validation, 1);
            EXPECT_EQ(r.GetCurrentChair(), 3);
            continue;
        }
        if (t == 19) {
            // Trick 20: chair 0's time runs out, and every other client asks
            // for its automatic play. Think seconds are the room's 25.
            ASSERT_EQ(Play(3, "sA").validation, 1);
            ASSERT_EQ(Play(2, "d8").validation, 1);
            ASSERT_EQ(Play(1, "HA").validation, 1);
            ASSERT_EQ(r.GetCurrentChair(), 0);
            r.clock.Advance(25000);
            EXPECT_EQ(r.IsThinkTimeOver(0), 0);
            EXPECT_EQ(r.ChairForTimeout(3, 25), 3);
            r.clock.Advance(1000);
            EXPECT_EQ(r.IsThinkTimeOver(0), 1);
            EXPECT_EQ(r.ChairForTimeout(3, 25), 0);
            EXPECT_EQ(r.ChairForTimeout(0, 25), 0);   // its own client waits
            PlayCardsRequest request{};
            request.header.chair = 0;
            ASSERT_EQ(r.FillAutoPlay(&request), 1);
            // Void in trumps, it follows with its first card in record order.
            EXPECT_EQ(request.cardType, CardType::kSingle);
            EXPECT_EQ(request.count, 1);
            EXPECT_EQ(request.cards[0], Card("dJ"));
            PlayOutcome outcome = Play(0, "dJ");
            ASSERT_EQ(outcome.validation, 1);
            EXPECT_EQ(outcome.next, 1);
            // The same request from a second client finds the trick closed
            // and the turn with chair 1: it must not open the next trick.
            ASSERT_EQ(r.FillAutoPlay(&request), 1);
            EXPECT_EQ(request.cards[0], Card("c9"));
            std::vector<int> out(kPlayListSize, 77);
            EXPECT_EQ(r.ValidatePlay(0, request.cards, request.count, out.data()), 0);
            EXPECT_EQ(r.IsInHand(0, Card("c9")), 1);
            EXPECT_EQ(r.m_playsInTrick, 0);
            EXPECT_EQ(r.GetCurrentChair(), 1);
            continue;
        }
        ASSERT_NO_FATAL_FAILURE(PlayTrick(plan, t));
        if (t == 4) {
            // After trick 5, the defenders' first points.
            RecordBytes b = TableInfo(2);
            EXPECT_EQ(b.Word(20), 0);
            EXPECT_EQ(b.Word(24), kPlaying);
            EXPECT_EQ(b.Word(84), 0);
            EXPECT_EQ(b.Words(88, 4), Ints({3, 2, 1, 0}));
            EXPECT_EQ(b.Words(104, 4), Ints({1, 1, 1, 1}));
            EXPECT_EQ(b.Words(120, 39), ListOf("S9", 39));
            EXPECT_EQ(b.Words(120 + 156, 39), ListOf("ST", 39));
            EXPECT_EQ(b.Words(120 + 2 * 156, 39), ListOf("s7", 39));
            EXPECT_EQ(b.Words(120 + 3 * 156, 39), ListOf("SQ", 39));
            EXPECT_EQ(b.Words(784, 36), ListOf("ST", 36));
            EXPECT_EQ(b.Word(928), 1);
            EXPECT_EQ(b.Words(932, 4), Ints({10, 0, 0, 70}));
            EXPECT_EQ(b.Words(948, 4), Ints({16, 16, 16, 16}));
            EXPECT_EQ(b.Words(964, 39), ListOf(r.Hand(2), 39));
            EXPECT_EQ(b.Word(2760), 0);
        }
    }

    // Every card is played; the last trick went to the banker.
    EXPECT_EQ(r.m_endFlags, 0x1);
    EXPECT_EQ(r.m_status, kPlaying);
    EXPECT_EQ(r.GetCurrentChair(), 1);
    for (int c = 0; c < 4; ++c) EXPECT_EQ(r.HandCount(c), 0) << c;
    const std::array<int, 4> points = TrickPointsAfter(plan, plan.tricks.size());
    EXPECT_EQ(std::vector<int>(r.m_trickPoints, r.m_trickPoints + 4), Ints({points[0], points[1], points[2], points[3]}));
    EXPECT_EQ(r.DefendersPoints(), 35);
    // Every point of the deck lies in a trick or in the bottom.
    EXPECT_EQ(std::accumulate(points.begin(), points.end(), 0) + PointsOf(r.Bottom()), 200);

    RecordBytes b = TableInfo(0);
    const std::vector<int> captured = DefendersCapturedAfter(plan, plan.tricks.size(), 1);
    EXPECT_EQ(captured, Cards("ST sT dK D5"));
    EXPECT_EQ(b.Words(784, 36), ListOf(captured, 36));
    EXPECT_EQ(b.Word(928), 4);
    EXPECT_EQ(b.Words(948, 4), Ints({0, 0, 0, 0}));
    EXPECT_EQ(b.Words(964, 39), ListOf("", 39));
}

TEST_F(FirstHand, TheResultLevelsAndTheNextBanker)
{
    ASSERT_NO_FATAL_FAILURE(PlayFirstHand());
    RecordBytes b = Settle();

    // The table's part.
    EXPECT_EQ(b.Word(0), 0x1);    // the hand is over
    EXPECT_EQ(b.Word(4), 0);      // nothing keeps the match going, no chair at the ace
    EXPECT_EQ(b.Word(8), 4);
    EXPECT_EQ(b.Word(12), 1);
    EXPECT_EQ(b.Word(16), 1);
    EXPECT_EQ(b.Words(20, 8), Ints({1, 0, 1, 0, -1, -1, -1, -1}));
    EXPECT_EQ(b.Word(52), 1);     // the banker's partner deals next
    EXPECT_EQ(b.Words(56, 8), Ints({-2, 2, -2, 2, 0, 0, 0, 0}));
    EXPECT_EQ(b.Words(88, 8), Ints({20, 10, 15, 130, 0, 0, 0, 0}));
    EXPECT_EQ(b.Words(120, 8), Ints({0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(b.Word(152), kScoreBase);
    EXPECT_EQ(b.Word(156), 64);
    EXPECT_EQ(b.Words(160, 8), Ints({100, 100, 100, 100, 0, 0, 0, 0}));
    EXPECT_EQ(b.Words(192, 8), Ints({kSilver, kSilver, kSilver, kSilver, 0, 0, 0, 0}));
    EXPECT_TRUE(b.AllZero(224, 288));   // no outcome units
    // Six levels at a score base of 2, 64 silver per unit of score base.
    EXPECT_EQ(b.Words(288, 8), Ints({-12, 12, -12, 12, 0, 0, 0, 0}));
    EXPECT_EQ(b.Words(320, 8), Ints({-384, 384, -384, 384, 0, 0, 0, 0}));
    EXPECT_TRUE(b.AllZero(352, 384));   // no tax in fee mode 0
    EXPECT_EQ(b.Words(384, 8), Ints({3, 4, 3, 4, 0, 0, 0, 0}));   // 88 and 112
    EXPECT_TRUE(b.AllZero(416, 544));   // no titles given
    EXPECT_EQ(b.Word(544), 64);
    EXPECT_TRUE(b.AllZero(548, 560));

    // The levels' part: 35 points give the banker side two levels, the two
    // small jokers of the bottom four more; from the ace to the seven.
    EXPECT_EQ(b.Word(560), 0);
    EXPECT_TRUE(b.AllZero(564, 580));
    EXPECT_EQ(b.Word(580), 35);
    EXPECT_EQ(b.Word(584), 0);
    EXPECT_EQ(b.Word(588), 0);
    EXPECT_EQ(b.Word(592), 4);
    EXPECT_EQ(b.Words(596, 32), ListOf(plan.InRecordOrder(Cards(kFirstFinalBottom)), 32));
    EXPECT_EQ(b.Words(724, 8), Ints({13, 6, 13, 6, 0, 0, 0, 0}));
    EXPECT_EQ(b.Word(756), 3);
    EXPECT_EQ(b.Word(760), 6);
    EXPECT_EQ(b.Word(764), 0);
    EXPECT_TRUE(b.AllZero(768, 776));
    // This game's part: nobody holds a card.
    EXPECT_EQ(b.Words(776, 4 * 39), ListOf("", 4 * 39));
    EXPECT_TRUE(b.AllZero(1400, 1416));

    // The settlement reached the players and the round history.
    const int scores[4] = {88, 112, 88, 112};
    const int silver[4] = {kSilver - 384, kSilver + 384, kSilver - 384, kSilver + 384};
    for (int c = 0; c < 4; ++c) {
        const TableUserEntry* player = r.m_chairPlayer[c];
        ASSERT_NE(player, nullptr);
        EXPECT_EQ(player->score, scores[c]) << c;
        EXPECT_EQ(player->silver, silver[c]) << c;
        EXPECT_EQ(r.m_roundHistory[c][0], scores[c] - kScore) << c;
        EXPECT_EQ(r.m_roundHistory[c][1], scores[c] - kScore) << c;
    }
    EXPECT_EQ(std::vector<int>(r.m_chairLevels, r.m_chairLevels + 4), Ints({13, 6, 13, 6}));
}

}  // namespace
}  // namespace handtest
