/*
 * Checks the exchange round, in which the chairs other than the banker may give jokers for low
 * cards of the buried bottom. Two table tests cover the pure rules for a single pair and for whole
 * lists. The ExchangeTest cases play a hand up to the bury with Start(), act through Exchange() or
 * PassTurn(), and let Step() advance phase and turn. ExpectConsistent() compares the card records
 * with the derived hand counts and bottom list, which must not drift apart.
 */
#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "tests/calls/CallsTestSupport.h"

namespace callstest {
namespace {

constexpr int kFiveH = Code(H, kFive);
constexpr int kRunning = TableStatus::kGameRunning;
constexpr int kExchanging = kRunning | TableStatus::kExchange;
constexpr int kPlaying = kRunning | TableStatus::kPlaying;

// A pair is allowed when a joker is given and the card taken lies between two and nine and carries
// no points. Being a trump does not protect a card: the seven of hearts may be taken although
// hearts are trumps.
TEST_F(CallsTest, IsExchangePairAllowedTable)
{
    struct Case {
        const char* name;
        int given, taken, expected;
    };
    const Case cases[] = {
        {"small joker for a two", kSmallJoker, Code(C, Two), 1},
        {"big joker for a nine", kBigJoker, Code(S, Nine), 1},
        {"second small joker for a four", kSmallJoker2, Second(Code(D, Four)), 1},
        {"second big joker for a trump seven", kBigJoker2, Code(H, Seven), 1},
        {"a five carries points", kSmallJoker, Code(C, kFive), 0},
        {"a ten carries points", kSmallJoker, Code(C, Ten), 0},
        {"a jack is above nine", kBigJoker, Code(D, Jack), 0},
        {"a king", kBigJoker, Code(D, King), 0},
        {"an ace", kBigJoker, Code(S, Ace), 0},
        {"a joker for a joker", kSmallJoker, kBigJoker, 0},
        {"a two given for a three", Code(C, Two), Code(C, Three), 0},
        {"no card given", -1, Code(C, Three), 0},
        {"no card taken", kSmallJoker, -1, 0},
        {"the marker taken", kSmallJoker, kAutoChoiceMarker, 0},
        {"the marker given", kAutoChoiceMarker, Code(C, Three), 0},
        {"a code past the deck", 108, Code(C, Three), 0},
    };
    for (const Case& c : cases) EXPECT_EQ(r.IsExchangePairAllowed(c.given, c.taken, H, kFive), c.expected) << c.name;
}

// The lists are padded with -1, which may stand in any place. The real cards in both lists must be
// equal in number, at least one, and without repeats; any other negative code spoils the whole
// set.
TEST_F(CallsTest, CheckExchangeSetsTable)
{
    struct Case {
        const char* name;
        std::vector<int> given, taken;
        int expected;
    };
    const int c4 = Code(C, Four), c9 = Code(C, Nine);
    const Case cases[] = {
        {"two jokers for the four and the nine of clubs", {kSmallJoker, kBigJoker, -1, -1}, {c4, c9, -1, -1}, 1},
        {"in any places of the lists", {-1, kSmallJoker, -1, kBigJoker}, {c9, -1, c4, -1}, 1},
        {"four for four", {kSmallJoker, kBigJoker, kSmallJoker2, kBigJoker2},
         {c4, c9, Code(S, Two), Code(D, Eight)}, 1},
        {"taking a five", {kSmallJoker, -1, -1, -1}, {Code(C, kFive), -1, -1, -1}, 0},
        {"taking a ten", {kSmallJoker, -1, -1, -1}, {Code(C, Ten), -1, -1, -1}, 0},
        {"giving a card that is no joker", {Code(S, Three), -1, -1, -1}, {c4, -1, -1, -1}, 0},
        {"one given, two taken", {kSmallJoker, -1, -1, -1}, {c4, c9, -1, -1}, 0},
        {"two given, one taken", {kSmallJoker, kBigJoker, -1, -1}, {c4, -1, -1, -1}, 0},
        {"nothing at all", {-1, -1, -1, -1}, {-1, -1, -1, -1}, 0},
        {"the same joker twice", {kSmallJoker, kSmallJoker, -1, -1}, {c4, c9, -1, -1}, 0},
        {"the same bottom card twice", {kSmallJoker, kBigJoker, -1, -1}, {c4, c4, -1, -1}, 0},
        {"the marker among them", {kSmallJoker, -1, -1, -1}, {kAutoChoiceMarker, -1, -1, -1}, 0},
        {"a negative code that is no filler", {kSmallJoker, -1, -1, -1}, {c4, -5, -1, -1}, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(r.CheckExchangeSets(c.given.data(), c.taken.data(), 4, H, kFive), c.expected) << c.name;

    // More than four cards are never exchanged, whatever the length of the lists.
    const int fiveGiven[5] = {kSmallJoker, kBigJoker, kSmallJoker2, kBigJoker2, kSmallJoker};
    // The pack has just four jokers, so a fifth given card has to repeat one. With length 4 the
    // repeat is not looked at, and the same arrays pass.
    const int fiveTaken[5] = {c4, c9, Code(S, Two), Code(D, Eight), Code(D, Two)};
    EXPECT_EQ(r.CheckExchangeSets(fiveGiven, fiveTaken, 5, H, kFive), 0);
    EXPECT_EQ(r.CheckExchangeSets(fiveGiven, fiveTaken, 4, H, kFive), 1);   // the first four alone
    EXPECT_EQ(r.CheckExchangeSets(nullptr, fiveTaken, 4, H, kFive), 0);
    // A length of zero is refused like a missing list; an exchange without cards is not a valid
    // set.
    EXPECT_EQ(r.CheckExchangeSets(fiveGiven, fiveTaken, 0, H, kFive), 0);
}

// Banker 0 calls hearts at level five and buries the dealt bottom as it is;
// chair 3 holds two jokers, chairs 2 and 1 one each.
const std::vector<int> kExchangeBottom = {Code(C, Four), Code(C, Nine), Code(S, Three), Code(H, Seven),
                                          Code(D, Ace),  Code(S, King), Code(C, Ten),   Code(H, Ace)};

class ExchangeTest : public CallsTest {
protected:
    // Leaves r at the start of the exchange round. The order matters: the banker gets the bottom
    // when the calling closes, and only then can bury it. The banker is given the five of hearts
    // so that it can call hearts itself and remain banker.
    void Start(int banker, const std::vector<int>& bottom = kExchangeBottom)
    {
        FixedDeal deal;
        deal.hands[banker] = {kFiveH};
        const int jokers[4][2] = {{kSmallJoker, kBigJoker}, {kSmallJoker2, -1}, {kBigJoker2, -1}};
        for (int k = 1; k < 4; ++k) {
            // Chairs in turn after the banker: two jokers, one, one.
            int chair = (banker + 4 - k) % 4;
            for (int code : jokers[k - 1])
                if (code >= 0) deal.hands[chair].push_back(code);
        }
        deal.bottom = bottom;
        ASSERT_TRUE(BuildDeal(r, deal));
        r.OpenCalling(kFive, banker);
        CallTrumpRequest call = Call(banker, kFiveH, 1);
        ASSERT_EQ(r.CheckTrumpCall(&call), 1);
        ASSERT_EQ(r.CloseCalling(), 1);
        BuryRequest bury = Bury(banker, bottom);
        ASSERT_EQ(r.BuryBottom(&bury), 1);
    }

    // CanExchange() does more than ask: on success it also moves the cards. Short lists are filled
    // to four with -1, and the count is taken from the given cards alone, so lists of unequal
    // length still reach the rules and can be refused there.
    int Exchange(int chair, std::vector<int> given, std::vector<int> taken)
    {
        given.resize(4, -1);
        taken.resize(4, -1);
        int n = static_cast<int>(std::count_if(given.begin(), given.end(), [](int c) { return c >= 0; }));
        return r.CanExchange(chair, n, given.data(), taken.data());
    }
    // A pass is an exchange with count 0 and nothing but fillers in both lists.
    int PassTurn(int chair) { return Exchange(chair, {}, {}); }

    // One chair's turn done: the phase after it, then whose turn it is.
    void Step(int expectedStatus, int expectedChair)
    {
        // The phase is settled before the turn, because the next chair depends on it: the next
        // exchanger while the round lasts, the banker once play begins.
        EXPECT_EQ(r.ExchangePhaseAfterStep(), expectedStatus);
        EXPECT_EQ(r.NextExchangeTurn(), expectedChair);
        EXPECT_EQ(r.GetCurrentChair(), expectedChair);
    }

    // Counts and records agree for every chair; the bottom list is the bottom's records in record order.
    void ExpectConsistent()
    {
        // The stored counts of each hand are recounted from its card list, over all 64 index
        // places, so a card moved in only one of the two shows up.
        for (int chair = 0; chair < 4; ++chair) {
            std::vector<int> hand = r.Hand(chair);
            int counts[64] = {};
            r.CountCards(hand.data(), static_cast<int>(hand.size()), counts);
            for (int index = 0; index < 64; ++index)
                EXPECT_EQ(r.m_handCounts[chair][index], counts[index]) << chair << " " << index;
        }
        std::vector<int> bottom;
        for (const CardOwnerEntry& e : r.m_records)
            if (e.state == kCardInBottom) bottom.push_back(e.code);
        // Bottom() has 32 entries with -1 behind the cards, so the collected codes are filled up
        // to the same length before comparing.
        bottom.resize(32, -1);
        EXPECT_EQ(r.Bottom(), bottom);
    }
};

TEST_F(ExchangeTest, AnExchangeRoundFromTheBuryToTheFirstLead)
{
    Start(0);
    ASSERT_EQ(r.m_status, kExchanging);
    ASSERT_EQ(r.GetCurrentChair(), 3);
    const int c4 = Code(C, Four), c9 = Code(C, Nine), s3 = Code(S, Three);
    // Chair 3's two jokers were fixed first, so the entry at index 2 is one of the cards filled in
    // by the deal. The assertion makes sure that it is no joker.
    const int heldByChair3 = r.Hand(3)[2];
    ASSERT_LT(heldByChair3, 104);

    struct Refused {
        const char* name;
        int chair;
        std::vector<int> given, taken;
    };
    // Each entry breaks one rule. Chair 2, for example, offers its own joker for a card that may
    // be taken, so the turn alone is the reason for refusal.
    const Refused refused[] = {
        {"not its turn", 2, {kSmallJoker2}, {c4}},
        {"not its turn to pass", 2, {}, {}},
        {"the banker", 0, {}, {}},
        {"the same bottom card twice", 3, {kSmallJoker, kBigJoker}, {c4, c4}},
        {"a card that is not in the bottom", 3, {kSmallJoker}, {Code(C, Two)}},
        {"a joker of another chair", 3, {kSmallJoker2}, {c4}},
        {"a card that is no joker", 3, {heldByChair3}, {c4}},
        {"a ten", 3, {kSmallJoker}, {Code(C, Ten)}},
        {"two given, one taken", 3, {kSmallJoker, kBigJoker}, {c4}},
    };
    // A refusal must change nothing, so the bottom, the joker, the wanted card and the hand size
    // are checked after every attempt.
    const std::vector<int> bottomBefore = r.Bottom();
    for (const Refused& c : refused) {
        EXPECT_EQ(Exchange(c.chair, c.given, c.taken), 0) << c.name;
        EXPECT_EQ(r.Bottom(), bottomBefore) << c.name;
        EXPECT_EQ(r.IsInHand(3, kSmallJoker), 1) << c.name;
        EXPECT_EQ(r.StateOf(c4), kCardInBottom) << c.name;
        EXPECT_EQ(r.HandCount(3), 25) << c.name;
    }
    // A count that is not the number of cards given.
    int given[4] = {kSmallJoker, -1, -1, -1};
    int taken[4] = {c4, -1, -1, -1};
    // The count must equal the cards really listed: here one card is given, while 2, 5 and -1 are
    // claimed.
    EXPECT_EQ(r.CanExchange(3, 2, given, taken), 0);
    EXPECT_EQ(r.CanExchange(3, 5, given, taken), 0);
    EXPECT_EQ(r.CanExchange(3, -1, given, taken), 0);
    EXPECT_EQ(r.CanExchange(3, 1, nullptr, taken), 0);

    // Chair 3 gives two jokers for the four and the nine of clubs.
    EXPECT_EQ(Exchange(3, {kSmallJoker, kBigJoker}, {c4, c9}), 1);
    EXPECT_EQ(r.IsInHand(3, c4), 1);
    EXPECT_EQ(r.IsInHand(3, c9), 1);
    EXPECT_EQ(r.IsInHand(3, kSmallJoker), 0);
    // Two cards left and two came in, so the hand size stays at 25.
    EXPECT_EQ(r.HandCount(3), 25);
    for (int joker : {kSmallJoker, kBigJoker}) {
        EXPECT_EQ(r.StateOf(joker), kCardInBottom);
        // A joker laid into the bottom is recorded under banker 0, no longer under the chair that
        // gave it.
        EXPECT_EQ(r.OwnerOf(joker), 0);
    }
    // The jokers' records come first, where chair 3 was dealt them.
    const std::vector<int> expected = {kSmallJoker, kBigJoker, s3, Code(H, Seven), Code(D, Ace), Code(S, King),
                                       Code(C, Ten), Code(H, Ace)};
    EXPECT_EQ(std::vector<int>(r.m_bottom, r.m_bottom + 8), expected);
    ExpectConsistent();
    Step(kExchanging, 2);

    // Chair 2 passes; chair 1 gives its joker for the three of spades.
    EXPECT_EQ(PassTurn(2), 1);
    ExpectConsistent();
    Step(kExchanging, 1);
    // After this the seven of hearts can still be taken, so it is the turn reaching the banker
    // that ends the round, not a lack of cards.
    EXPECT_EQ(Exchange(1, {kBigJoker2}, {s3}), 1);
    ExpectConsistent();
    // The chair after chair 1 is the banker: play, and the banker leads.
    Step(kPlaying, 0);
    // Once play has begun, even a pass is refused.
    EXPECT_EQ(Exchange(1, {}, {}), 0);

    // The hands as they stand are kept: level, banker, banker, the 100 hand cards, the bottom.
    EXPECT_EQ(r.m_savedDeal[0], kFive);
    EXPECT_EQ(r.m_savedDeal[1], 0);
    EXPECT_EQ(r.m_savedDeal[2], 0);
    // Three leading entries, 100 hand cards and 8 bottom cards make 111. Sorted, the 108 codes
    // must be the full deck, which shows that no card was lost or doubled by the exchanges.
    std::vector<int> codes(r.m_savedDeal + 3, r.m_savedDeal + 111);
    std::vector<int> sorted = codes;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, dealtest::OrderedDeck());
    EXPECT_EQ(std::vector<int>(codes.begin() + 100, codes.end()), std::vector<int>(r.m_bottom, r.m_bottom + 8));
}

TEST_F(ExchangeTest, EachChairAfterTheBankerHasOneTurnInTurnOrder)
{
    for (int banker = 0; banker < 4; ++banker) {
        SCOPED_TRACE(banker);
        // The same rules object serves all four bankers, so the previous hand is cleared first.
        r.Reset(0);
        Start(banker);
        // Turns run downwards: for banker 1 the chairs are 0, 3 and 2, and then banker 1 leads.
        const int first = (banker + 3) % 4, second = (banker + 2) % 4, third = (banker + 1) % 4;
        ASSERT_EQ(r.m_status, kExchanging);
        ASSERT_EQ(r.GetCurrentChair(), first);
        EXPECT_EQ(PassTurn(first), 1);
        Step(kExchanging, second);
        EXPECT_EQ(PassTurn(second), 1);
        Step(kExchanging, third);
        EXPECT_EQ(PassTurn(third), 1);
        Step(kPlaying, banker);
        EXPECT_EQ(r.m_savedDeal[1], banker);
    }
}

TEST_F(ExchangeTest, TheRoundEndsWhenTheBottomHoldsNoExchangeableCard)
{
    // The four of clubs is the only card a joker can take.
    Start(0, {Code(C, Four), Code(C, Jack), Code(S, King), Code(H, Ten), Code(D, Ace), Code(S, Queen),
              Code(C, Ten), Code(H, Ace)});
    ASSERT_EQ(r.m_status, kExchanging);
    EXPECT_EQ(Exchange(3, {kSmallJoker}, {Code(C, Four)}), 1);
    // The bottom now holds the joker and seven cards that no joker can take, so play starts at
    // once and chairs 2 and 1 get no turn.
    Step(kPlaying, 0);
    ExpectConsistent();
}

TEST_F(ExchangeTest, ThePhaseStepsWaitForTheExchangeRound)
{
    FixedDeal deal;
    deal.hands[0] = {kFiveH};
    deal.bottom = kExchangeBottom;
    ASSERT_TRUE(BuildDeal(r, deal));
    r.OpenCalling(kFive, 0);
    // The calling is closed but nothing is buried yet, so the exchange round has not started.
    ASSERT_EQ(r.CloseCalling(), 1);
    const int status = r.m_status;
    // Outside the exchange round both steps report what stands, the present status and the
    // banker's turn, and change neither.
    EXPECT_EQ(r.ExchangePhaseAfterStep(), status);
    EXPECT_EQ(r.NextExchangeTurn(), 0);
    EXPECT_EQ(r.m_status, status);
    EXPECT_EQ(PassTurn(3), 0);
}

}  // namespace
}  // namespace callstest
