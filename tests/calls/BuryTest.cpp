/*
 * Checks how the banker puts eight cards into the bottom, which requests are refused, what the
 * automatic choice takes and which phase follows. The two tests named Table pass bare lists to
 * HasPlainCardOfSuit and IsValidBottom, without a deal. The bury tests first take a hand through
 * deal, hearts call and closing of the calling, because BuryBottom judges by the owners, hand
 * counts and status those steps leave behind. The last test runs the base class's own bury on
 * records filled by hand.
 */
#include <vector>

#include <gtest/gtest.h>

#include "rules/RuleFlags.h"
#include "tests/calls/CallsTestSupport.h"

namespace callstest {
namespace {

constexpr int kFiveH = Code(H, kFive), kFiveS = Code(S, kFive);
using rulestest::RulesTest;

constexpr int kRunning = TableStatus::kGameRunning;

// Places with -1 are passed over and codes outside the deck count as no card, so a list may be
// given with its unused tail. At level five the five of hearts is a level card, not a plain heart:
// the first row yields 0, and the seven of hearts makes the second yield 1.
TEST_F(CallsTest, HasPlainCardOfSuitTable)
{
    struct Case {
        const char* name;
        std::vector<int> list;
        int suit;
        int expected;
    };
    const Case cases[] = {
        {"level card, jokers and other suits", {kFiveH, kBigJoker, kSmallJoker, Code(S, Two)}, H, 0},
        {"a plain heart among them", {kFiveH, kBigJoker, Code(H, Seven), Code(S, Two)}, H, 1},
        {"the second copy counts", {Second(Code(H, Ace)), -1, -1}, H, 1},
        {"other suits only", {Code(S, Two), Code(C, King), Code(D, Ace)}, H, 0},
        {"jokers are never plain", {kBigJoker, kSmallJoker2}, kSuitJokers, 0},
        {"no suit", {Code(H, Seven)}, -1, 0},
        {"an empty list", {-1, -1, -1, -1}, H, 0},
        {"codes that are no cards", {251, 108, -7}, H, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(r.HasPlainCardOfSuit(c.list.data(), static_cast<int>(c.list.size()), c.suit, kFive), c.expected)
            << c.name;
    EXPECT_EQ(r.HasPlainCardOfSuit(nullptr, 8, H, kFive), 0);
}

// Trump hearts, level five.
const std::vector<int> kPlainBottom = {Code(H, Seven), Code(C, Two), Code(C, Three), Code(C, Four),
                                       Code(S, Two),   Code(S, Three), Code(D, Ace), Code(C, Ten)};
// No heart but the level card: such a bottom stays as dealt.
const std::vector<int> kDryBottom = {Code(C, Two), Code(C, Three), Code(C, Four), Code(S, Two),
                                     Code(S, Three), Code(D, Ace), Code(C, Ten), Second(kFiveS)};

// If the dealt bottom holds a plain trump, the chosen eight must be different cards of the deck
// without a level card, though jokers and plain trumps may go. If it holds none, they must be the
// dealt cards in any order, and then a level card passes too: kDryBottom itself contains the
// second five of spades.
TEST_F(CallsTest, IsValidBottomTable)
{
    struct Case {
        const char* name;
        std::vector<int> chosen;
        const std::vector<int>* dealt;
        int expected;
    };
    const std::vector<int> plainOthers = {Code(D, Two), Code(D, Three), Code(D, King), Code(S, Ace),
                                          Code(C, Ace), Code(D, Four), Code(D, Six), Code(D, Seven)};
    std::vector<int> dryReordered(kDryBottom.rbegin(), kDryBottom.rend());
    std::vector<int> dryChanged = kDryBottom;
    dryChanged[0] = Code(D, Two);
    const Case cases[] = {
        {"the dealt bottom itself", kPlainBottom, &kPlainBottom, 1},
        {"eight other plain cards", plainOthers, &kPlainBottom, 1},
        {"jokers and trumps", {kBigJoker, kSmallJoker, Code(H, Ace), Code(H, King), Code(H, Ten), Code(D, King),
                               Code(S, Ten), Code(C, Six)}, &kPlainBottom, 1},
        {"a level card of another suit", {kFiveS, Code(D, Two), Code(D, Three), Code(D, King), Code(S, Ace),
                                          Code(C, Ace), Code(D, Four), Code(D, Six)}, &kPlainBottom, 0},
        {"the trump suit's level card", {kFiveH, Code(D, Two), Code(D, Three), Code(D, King), Code(S, Ace),
                                         Code(C, Ace), Code(D, Four), Code(D, Six)}, &kPlainBottom, 0},
        {"seven cards", {Code(D, Two), Code(D, Three), Code(D, King), Code(S, Ace), Code(C, Ace), Code(D, Four),
                         Code(D, Six), -1}, &kPlainBottom, 0},
        {"a card twice", {Code(D, Two), Code(D, Two), Code(D, King), Code(S, Ace), Code(C, Ace), Code(D, Four),
                          Code(D, Six), Code(D, Seven)}, &kPlainBottom, 0},
        {"the marker among them", {251, Code(D, Three), Code(D, King), Code(S, Ace), Code(C, Ace), Code(D, Four),
                                   Code(D, Six), Code(D, Seven)}, &kPlainBottom, 0},
        {"a dry bottom as dealt, its level card too", dryReordered, &kDryBottom, 1},
        {"a dry bottom changed by one card", dryChanged, &kDryBottom, 0},
        {"other cards for a dry bottom", plainOthers, &kDryBottom, 0},
    };
    for (const Case& c : cases) {
        // IsValidBottom reads eight entries through a bare pointer, so a shorter row would be read
        // past its end; this stops the test first.
        ASSERT_EQ(c.chosen.size(), 8u) << c.name;
        EXPECT_EQ(r.IsValidBottom(c.chosen.data(), c.dealt->data(), 8, H, kFive), c.expected) << c.name;
    }
    // Equal lists do not help when the count is not eight.
    EXPECT_EQ(r.IsValidBottom(kPlainBottom.data(), kPlainBottom.data(), 7, H, kFive), 0);
    EXPECT_EQ(r.IsValidBottom(nullptr, kPlainBottom.data(), 8, H, kFive), 0);
}

// Chair 0, the banker, calls hearts at level five; its dealt hand in record order.
const std::vector<int> kBankerHand = {
    kFiveH,       kBigJoker,      kFiveS,       Code(H, Two), Code(H, Three), Code(H, Ace), Code(D, Two),
    Code(D, Three), Code(D, King), Code(S, Ace), Code(C, Ace), Code(D, Four), Code(D, Six), Code(D, Seven),
    Code(D, Eight), Code(D, Nine), Code(D, Ten), Code(D, Jack), Code(D, Queen), Code(S, Four), Code(S, Six),
    Code(S, Seven), Code(S, Eight), Code(S, Nine), Code(S, Ten)};

class BuryTest : public CallsTest {
protected:
    // Takes r to the point just before the bury. Chair 0 calls with one five of hearts, so
    // bankerHand must hold kFiveH; closing the calling makes hearts trump and adds the bottom to
    // the banker's hand, 25 + 8 = 33 cards. ASSERT macros need a function returning void, and a
    // failure leaves this function, not the test that called it.
    void Start(const std::vector<int>& bankerHand, const std::vector<int>& bottom)
    {
        ASSERT_TRUE(BuildDeal(r, {{bankerHand, {Second(Code(C, Two))}, {}, {}}, bottom}));
        r.OpenCalling(kFive, 0);
        CallTrumpRequest call = Call(0, kFiveH, 1);
        ASSERT_EQ(r.CheckTrumpCall(&call), 1);
        ASSERT_EQ(r.CloseCalling(), 1);
        ASSERT_EQ(r.m_trumpSuit, H);
        ASSERT_EQ(r.m_status, kRunning | TableStatus::kBurying);
        ASSERT_EQ(r.HandCount(0), 33);
    }
    // Works on a copy, because BuryBottom writes into the record it gets; tests that look at those
    // writes call it directly.
    int Submit(BuryRequest request) { return r.BuryBottom(&request); }

    // Buried: the eight codes in the bottom list and the records, the banker back at 25 cards.
    void ExpectBuried(const std::vector<int>& codes)
    {
        // The list has 32 places: the codes in the order of the request, then -1.
        std::vector<int> expected = codes;
        expected.resize(32, -1);
        EXPECT_EQ(r.Bottom(), expected);
        for (int code : codes) {
            EXPECT_EQ(r.StateOf(code), kCardInBottom) << code;
            // The banker remains the owner of a buried card; it is the state that takes the card
            // out of the hand.
            EXPECT_EQ(r.OwnerOf(code), 0) << code;
            EXPECT_EQ(r.IsInHand(0, code), 0) << code;
        }
        EXPECT_EQ(r.HandCount(0), 25);
        EXPECT_EQ(r.Hand(0).size(), 25u);
        // Counts the remaining hand afresh and compares it with the stored counts, which could
        // still include buried cards while the hand size is right.
        int counts[64] = {};
        std::vector<int> hand = r.Hand(0);
        r.CountCards(hand.data(), 25, counts);
        for (int index = 0; index < 64; ++index) EXPECT_EQ(r.m_handCounts[0][index], counts[index]) << index;
    }
};

TEST_F(BuryTest, OnlyTheBankerBuriesAndOnlyCardsOfItsHand)
{
    Start(kBankerHand, kPlainBottom);
    // Cards chair 1 really holds, so ownership is not what refuses its request.
    const std::vector<int> chair1Cards = [this] {
        std::vector<int> hand = r.Hand(1);
        return std::vector<int>(hand.begin(), hand.begin() + 8);
    }();
    // Seven cards of the banker and the second two of clubs, which Start gave to chair 1. The
    // banker holds the first copy, picked up with the bottom, so the check must go by code and not
    // by suit and rank.
    std::vector<int> withOtherCard = {Code(D, Three), Code(D, King), Code(S, Ace), Code(C, Ace),
                                      Code(D, Four), Code(D, Six), Code(D, Seven), Second(Code(C, Two))};
    struct Case {
        const char* name;
        BuryRequest request;
    };
    BuryRequest notBanker = Bury(1, chair1Cards);
    BuryRequest autoForOther = BuryAuto(2);
    BuryRequest chairOut = Bury(7, kPlainBottom);
    const Case cases[] = {
        {"another chair's own cards", notBanker},
        {"another chair's automatic bury", autoForOther},
        {"no chair of the table", chairOut},
        {"a card of another chair", Bury(0, withOtherCard)},
        {"seven cards", Bury(0, {Code(D, Three), Code(D, King), Code(S, Ace), Code(C, Ace), Code(D, Four),
                                 Code(D, Six), Code(D, Seven), -1})},
        {"a card twice", Bury(0, {Code(D, Three), Code(D, Three), Code(S, Ace), Code(C, Ace), Code(D, Four),
                                  Code(D, Six), Code(D, Seven), Code(D, Eight)})},
        {"the marker as a card", Bury(0, {251, Code(D, King), Code(S, Ace), Code(C, Ace), Code(D, Four),
                                          Code(D, Six), Code(D, Seven), Code(D, Eight)})},
        {"a level card", Bury(0, {kFiveS, Code(D, King), Code(S, Ace), Code(C, Ace), Code(D, Four), Code(D, Six),
                                  Code(D, Seven), Code(D, Eight)})},
    };
    // The requests go to one table without a new deal, so a refusal must also leave status, hands,
    // bottom list and records as they were, or the rows after it would start from a changed state.
    for (const Case& c : cases) {
        EXPECT_EQ(Submit(c.request), 0) << c.name;
        EXPECT_EQ(r.m_status, kRunning | TableStatus::kBurying) << c.name;
        EXPECT_EQ(r.HandCount(0), 33) << c.name;
        EXPECT_EQ(r.HandCount(1), 25) << c.name;
        EXPECT_EQ(std::vector<int>(r.m_bottom, r.m_bottom + 8), kPlainBottom) << c.name;
        EXPECT_EQ(r.StateOf(Second(Code(C, Two))), kCardInHand) << c.name;
    }
    EXPECT_EQ(r.BuryBottom(nullptr), 0);
}

TEST_F(BuryTest, TheEightCodesAreBuriedAndTheRestOfTheRecordIsNoCard)
{
    Start(kBankerHand, kPlainBottom);
    // The record is zero-filled after the eight codes; a zero is the two of diamonds, which the banker keeps.
    const std::vector<int> codes = {kBigJoker, Code(D, Three), Code(D, King), Code(S, Ace), Code(C, Ace),
                                    Code(D, Four), Code(D, Six), Code(D, Seven)};
    BuryRequest request = Bury(0, codes);
    // Without a real zero here, the check that the two of diamonds stays in hand would prove
    // nothing.
    ASSERT_EQ(request.codes[8], 0);
    EXPECT_EQ(r.BuryBottom(&request), 1);
    ExpectBuried(codes);
    EXPECT_EQ(r.IsInHand(0, Code(D, Two)), 1);
    for (int i = 8; i < 32; ++i) EXPECT_EQ(request.codes[i], -1) << i;
    // No heart was buried, yet the value is 0: it tells of the bottom as dealt, which had the
    // seven of hearts.
    EXPECT_EQ(r.m_bottomNoPlainTrump, 0);
    // Low diamonds lie in the bottom: the chair after the banker opens the exchange round.
    EXPECT_EQ(r.m_status, kRunning | TableStatus::kExchange);
    EXPECT_EQ(r.GetCurrentChair(), 3);

    // Buried once: a second request finds no bury to judge.
    EXPECT_EQ(Submit(BuryAuto(0)), 0);
    // These eight are still in the banker's hand and hold no level card, so it is the phase that
    // refuses them.
    EXPECT_EQ(Submit(Bury(0, {Code(D, Eight), Code(D, Nine), Code(D, Ten), Code(D, Jack), Code(D, Queen),
                              Code(S, Four), Code(S, Six), Code(S, Seven)})),
              0);
    ExpectBuried(codes);
}

TEST_F(BuryTest, ABottomOfPointsAndHighCardsGoesStraightToPlay)
{
    // The same deal as in the test before, so the different phase comes from the buried cards:
    // nothing below a ten lies there, no exchange round opens and the banker is current at once.
    Start(kBankerHand, kPlainBottom);
    const std::vector<int> codes = {Code(D, King), Code(S, Ace), Code(C, Ace), Code(D, Ten),
                                    Code(D, Jack), Code(D, Queen), Code(S, Ten), kBigJoker};
    EXPECT_EQ(Submit(Bury(0, codes)), 1);
    ExpectBuried(codes);
    EXPECT_EQ(r.m_status, kRunning | TableStatus::kPlaying);
    EXPECT_EQ(r.GetCurrentChair(), 0);
}

struct AutoCase {
    const char* name;
    std::vector<int> hand;
    std::vector<int> bottom;
    std::vector<int> buried;
    int status;
};

TEST_F(CallsTest, AutomaticBuries)
{
    // Beside hearts, jokers and level cards there are just the twos of clubs, spades and diamonds.
    // The automatic choice takes these three, then five hearts in record order, passing both
    // fives: two, three, four, six and seven, 3 + 5 = 8.
    const std::vector<int> trumpHeavy = {
        Code(C, Two),  Code(S, Two),  Code(D, Two),  kFiveH,        Second(kFiveH), kSmallJoker, kBigJoker,
        kSmallJoker2,  kBigJoker2,    kFiveS,        Code(D, kFive), Code(H, Two),  Code(H, Three), Code(H, Four),
        Code(H, Six),  Code(H, Seven), Code(H, Eight), Code(H, Nine), Code(H, Ten),  Code(H, Jack), Code(H, Queen),
        Code(H, King), Code(H, Ace),  Second(Code(H, Two)), Second(Code(H, Three))};
    const std::vector<int> heartBottom = {Second(Code(H, Four)), Second(Code(H, Six)), Second(Code(H, Seven)),
                                          Second(Code(H, Eight)), Second(Code(H, Nine)), Second(Code(H, Ten)),
                                          Second(Code(H, Jack)), Second(Code(H, Queen))};
    const AutoCase cases[] = {
        {"plain cards first, in record order", kBankerHand, kPlainBottom,
         {Code(D, Two), Code(D, Three), Code(D, King), Code(S, Ace), Code(C, Ace), Code(D, Four), Code(D, Six),
          Code(D, Seven)},
         kRunning | TableStatus::kExchange},
        {"then plain trumps, never a level card or a joker", trumpHeavy, heartBottom,
         {Code(C, Two), Code(S, Two), Code(D, Two), Code(H, Two), Code(H, Three), Code(H, Four), Code(H, Six),
          Code(H, Seven)},
         kRunning | TableStatus::kExchange},
        {"a dry bottom stays as dealt", kBankerHand, kDryBottom, kDryBottom, kRunning | TableStatus::kPlaying},
    };
    for (const AutoCase& c : cases) {
        SCOPED_TRACE(c.name);
        CallsProbe rules;
        ASSERT_TRUE(BuildDeal(rules, {{c.hand, {}, {}, {}}, c.bottom}));
        rules.OpenCalling(kFive, 0);
        CallTrumpRequest call = Call(0, kFiveH, 1);
        ASSERT_EQ(rules.CheckTrumpCall(&call), 1);
        ASSERT_EQ(rules.CloseCalling(), 1);
        int chosen[32];
        // For the dry bottom the choice is not asked directly; BuryBottom has to bring back the
        // dealt cards.
        if (c.bottom != kDryBottom) {
            // Choosing must not change the table: the bury below starts from the same hand and has
            // to come to the same eight.
            EXPECT_EQ(rules.AutoChooseBury(0, chosen), 8);
            EXPECT_EQ(std::vector<int>(chosen, chosen + 8), c.buried);
            for (int i = 8; i < 32; ++i) EXPECT_EQ(chosen[i], -1);
        }
        BuryRequest request = BuryAuto(0);
        EXPECT_EQ(rules.BuryBottom(&request), 1);
        std::vector<int> expected = c.buried;
        expected.resize(32, -1);
        EXPECT_EQ(rules.Bottom(), expected);
        // The request went in with -1 in its first eight places; the codes picked are written back
        // into it.
        EXPECT_EQ(std::vector<int>(request.codes, request.codes + 32), expected);
        EXPECT_EQ(rules.HandCount(0), 25);
        EXPECT_EQ(rules.m_status, c.status);
        // The & binds tighter than ?:, so chair 0 is expected when the playing bit is set,
        // otherwise chair 3, the next after the banker.
        EXPECT_EQ(rules.GetCurrentChair(), c.status & TableStatus::kPlaying ? 0 : 3);
    }
}

TEST_F(BuryTest, ADryBottomCannotBeChangedAndOpensNoExchangeRound)
{
    Start(kBankerHand, kDryBottom);
    // The automatic bury takes these very cards from this hand when the bottom is kPlainBottom;
    // here they fail because the dealt bottom has no plain heart.
    EXPECT_EQ(Submit(Bury(0, {Code(D, Two), Code(D, Three), Code(D, King), Code(S, Ace), Code(C, Ace), Code(D, Four),
                              Code(D, Six), Code(D, Seven)})),
              0);
    std::vector<int> reordered(kDryBottom.rbegin(), kDryBottom.rend());
    EXPECT_EQ(Submit(Bury(0, reordered)), 1);
    ExpectBuried(reordered);
    EXPECT_EQ(r.m_bottomNoPlainTrump, 1);
    EXPECT_EQ(r.m_status, kRunning | TableStatus::kPlaying);
    EXPECT_EQ(r.GetCurrentChair(), 0);
    // BuildDeal fills free places in code order, which brings this small joker to chair 3, and the
    // two of clubs lies in the bottom. Neither card is missing, so the refusal has another ground.
    int given[4] = {kSmallJoker, -1, -1, -1};
    int taken[4] = {Code(C, Two), -1, -1, -1};
    EXPECT_EQ(r.CanExchange(3, 1, given, taken), 0);
}

TEST_F(RulesTest, TheBaseBuriesOnlyFromTheBankersHand)
{
    // No deal and no calling: Give creates the records on first use, and banker and status are set
    // by hand. Codes 0 to 7 are the two to the nine of diamonds, 8 is the ten.
    TrumpProbe base(RuleFlags::kGame);
    const std::vector<int> codes = {0, 1, 2, 3, 4, 5, 6, 7};
    for (int code : codes) base.Give({{1, code}});
    base.Give({{2, 8}});
    base.m_banker = 1;
    base.m_status = kRunning | TableStatus::kBurying;
    BuryRequest notBanker = Bury(2, codes);
    // One code of chair 2 fails the whole request; the hand count of 8 afterwards shows that the
    // seven own cards were not taken first.
    BuryRequest otherCard = Bury(1, {0, 1, 2, 3, 4, 5, 6, 8});
    EXPECT_EQ(base.BuryBottom(&notBanker), 0);
    EXPECT_EQ(base.BuryBottom(&otherCard), 0);
    EXPECT_EQ(base.HandCount(1), 8);
    BuryRequest request = Bury(1, codes);
    EXPECT_EQ(base.BuryBottom(&request), 1);
    EXPECT_EQ(base.HandCount(1), 0);
    for (int i = 0; i < 32; ++i) EXPECT_EQ(base.m_bottom[i], i < 8 ? codes[i] : -1) << i;
    // Low diamonds are buried here too, but the base goes on to play without an exchange round.
    EXPECT_EQ(base.m_status, kRunning | TableStatus::kPlaying);
    EXPECT_EQ(base.m_currentChair, 1);
}

}  // namespace
}  // namespace callstest
