/*
 * Checks who may call trump and when a standing call gives way to another. CanCallTrump answers
 * from the values passed in, while CheckTrumpCall judges a request against the hands, the calls
 * kept so far and the status; the tests show where the second is stricter. CallingTest plays
 * sequences on one fixed deal, and their order matters, since an accepted call becomes the one the
 * next is measured against. The tests on TrumpProbe run the base class's own comparison and
 * judging, the latter under different rule words and with its log lines compared.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "rules/RuleFlags.h"
#include "tests/calls/CallsTestSupport.h"

namespace callstest {
namespace {

using rulestest::RulesTest;

constexpr int kFiveD = Code(D, kFive), kFiveC = Code(C, kFive), kFiveH = Code(H, kFive), kFiveS = Code(S, kFive);

TEST_F(CallsTest, CallKindsRankHeartsDiamondsSpadesClubs)
{
    // Strongest first. Two different suits are compared both ways, so swapping the arguments has
    // to flip the sign.
    const int order[] = {H, D, S, C};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(r.CompareCallKinds(order[i], order[i]), 0) << order[i];
        for (int j = i + 1; j < 4; ++j) {
            EXPECT_EQ(r.CompareCallKinds(order[i], order[j]), 1) << order[i] << " over " << order[j];
            EXPECT_EQ(r.CompareCallKinds(order[j], order[i]), -1) << order[j] << " under " << order[i];
        }
    }
    // A joker call, where the rules allow one, is above every suit.
    for (int suit : order) EXPECT_EQ(r.CompareCallKinds(kSuitJokers, suit), 1) << suit;
}

TEST_F(RulesTest, TheBaseOrdersCallKindsBySuitNumber)
{
    TrumpProbe base(RuleFlags::kGame);
    // The base goes by the bare number: diamonds, with number 0, are lowest here but second in the
    // game's own order.
    for (int a = 0; a <= 4; ++a)
        for (int b = 0; b <= 4; ++b) EXPECT_EQ(base.CompareCallKinds(a, b), a > b ? 1 : (a < b ? -1 : 0));
}

// The client's check before it offers a call (level five).
struct CanCallCase {
    const char* name;
    int code, count, chair;
    // The values -1, 0, -1 mean that no call stands yet.
    int standingCode, standingCount, standingChair;
    int expected;
    // Has a default, so a row names it just when it changes a rule bit.
    int flags = RuleFlags::kGame;
};

TEST_F(RulesTest, CanCallTrumpTable)
{
    const int kNoOwnOverturn = RuleFlags::kGame & ~RuleFlags::kOverturnOwnCall;
    // Two cards beat one whatever the suits: a pair of clubs goes over a single heart. With two
    // against two the suit decides, so the same clubs fail against a pair of hearts, and an equal
    // suit fails too. A single beats no standing call in these rows. Code(H, 6) is the seven, as
    // rank 1 is the two.
    const CanCallCase cases[] = {
        {"no card shown", kFiveH, 0, 0, -1, 0, -1, 0},
        {"more cards than packs", kFiveH, 3, 0, -1, 0, -1, 0},
        {"a single big joker", kBigJoker, 1, 0, -1, 0, -1, 0},
        {"two small jokers", kSmallJoker, 2, 0, -1, 0, -1, 0},
        {"a card of another rank", Code(H, 6), 1, 0, -1, 0, -1, 0},
        {"no card at all", 251, 1, 0, -1, 0, -1, 0},
        {"first call with one card", kFiveH, 1, 0, -1, 0, -1, 1},
        {"first call with a pair", kFiveC, 2, 0, -1, 0, -1, 1},
        {"own single reinforced to a pair", kFiveS, 2, 1, kFiveS, 1, 1, 1},
        {"own single again", Second(kFiveS), 1, 1, kFiveS, 1, 1, 0},
        {"own pair again", kFiveS, 2, 1, kFiveS, 2, 1, 0},
        {"own call, other suit, single", kFiveH, 1, 1, kFiveS, 1, 1, 0},
        {"own single overturned by a pair", kFiveC, 2, 1, kFiveS, 1, 1, 1},
        {"own single, pair, without bit 0x4", kFiveC, 2, 1, kFiveS, 1, 1, 0, kNoOwnOverturn},
        {"own pair overturned by a higher pair", kFiveH, 2, 1, kFiveC, 2, 1, 1},
        {"own pair, lower pair", kFiveC, 2, 1, kFiveH, 2, 1, 0},
        {"other chair, single over single", kFiveH, 1, 2, kFiveC, 1, 1, 0},
        {"other chair, lower pair over a single", kFiveC, 2, 2, kFiveH, 1, 1, 1},
        {"other chair, higher pair over a pair", kFiveH, 2, 2, kFiveC, 2, 1, 1},
        {"other chair, lower pair over a pair", kFiveC, 2, 2, kFiveH, 2, 1, 0},
        {"other chair, same suit pair over a pair", kFiveH, 2, 2, kFiveH, 2, 1, 0},
        {"diamonds over spades", kFiveD, 2, 3, kFiveS, 2, 0, 1},
        {"spades over diamonds", kFiveS, 2, 3, kFiveD, 2, 0, 0},
        {"clubs under spades", kFiveC, 2, 3, kFiveS, 2, 0, 0},
    };
    for (const CanCallCase& c : cases) {
        // The rule word is given on construction, so each row gets its own object. No deal is
        // needed, because cards and standing call are passed as arguments.
        CallsProbe rules(c.flags);
        EXPECT_EQ(rules.CanCallTrump(c.code, c.count, c.chair, c.standingCode, c.standingCount, c.standingChair, 3,
                                     kFive),
                  c.expected)
            << c.name;
    }
}

// Level five: chair 0 holds both fives of diamonds and a five of spades,
// chair 1 both fives of clubs, chair 2 both fives of hearts, chair 3 the
// other five of spades.
class CallingTest : public CallsTest {
protected:
    // Runs before each test on a new r, so no call carries over. All eight fives are placed by
    // name, and the filling from the rest of the deck cannot give one to another chair. If an
    // ASSERT fails here, the test body does not run.
    void SetUp() override
    {
        ASSERT_TRUE(BuildDeal(r, {{{kFiveD, Second(kFiveD), kFiveS},
                                   {kFiveC, Second(kFiveC)},
                                   {kFiveH, Second(kFiveH)},
                                   {Second(kFiveS), kSmallJoker, kSmallJoker2}},
                                  {Code(C, Two), Code(C, Three), Code(C, Four), Code(C, Six), Code(S, Two), Code(S, Three),
                                   Code(H, Seven), Code(D, Ace)}}));
        r.OpenCalling(kFive, 0);
    }

    int Judge(CallTrumpRequest request) { return r.CheckTrumpCall(&request); }

    // Suit and rank are worked out from the code again, so an entry that had taken over a false
    // claim from the request would show.
    void ExpectStanding(int chair, int code, int count)
    {
        ASSERT_EQ(r.m_callingChair, chair);
        const TrumpCallEntry& e = r.m_calls[chair];
        EXPECT_EQ(e.code, code);
        EXPECT_EQ(e.suit, CardSuitOf(code));
        EXPECT_EQ(e.rank, CardRankOf(code));
        EXPECT_EQ(e.count, count);
        // A pair keeps its other card as well; for a single the place holds -1.
        EXPECT_EQ(e.second, count == 2 ? TwinOf(code) : -1);
    }
};

TEST_F(CallingTest, SinglesAreOverturnedByPairsAndPairsByHigherPairs)
{
    // Made before the first call: it turns the log to a file named after this test and removes an
    // old one, so Lines sees what the calls below write.
    LogCapture log;
    EXPECT_EQ(Judge(Call(0, kFiveD, 1)), 1);
    ExpectStanding(0, kFiveD, 1);
    EXPECT_EQ(Judge(Call(1, kFiveC, 2)), 1);
    ExpectStanding(1, kFiveC, 2);
    EXPECT_EQ(Judge(Call(2, kFiveH, 2)), 1);
    ExpectStanding(2, kFiveH, 2);
    // Spades rank below hearts; the first caller's diamonds too.
    EXPECT_EQ(Judge(Call(0, kFiveD, 2)), 0);
    EXPECT_EQ(Judge(Call(3, kSmallJoker, 2)), 0);
    ExpectStanding(2, kFiveH, 2);
    // The overturned single stays in chair 0's own entry, and the refused pair has not replaced
    // it.
    EXPECT_EQ(r.m_calls[0].count, 1);
    // The client's check refuses them before the server's texts are written.
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(CallingTest, AFirstCallWithAPairIsNeverOverturned)
{
    LogCapture log;
    // Showing two cards in the first call is what locks the calling. In the test before, the same
    // clubs came after a single and the same hearts overturned them.
    EXPECT_EQ(Judge(Call(1, kFiveC, 2)), 1);
    EXPECT_EQ(r.CanCallTrump(kFiveH, 2, 2, kFiveC, 2, 1, 3, kFive), 1);   // the client would offer it
    EXPECT_EQ(Judge(Call(2, kFiveH, 2)), 0);
    EXPECT_EQ(Judge(Call(0, kFiveD, 2)), 0);
    ExpectStanding(1, kFiveC, 2);
    EXPECT_EQ(r.m_calls[2].count, 0);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(CallingTest, AChairMayNotReinforceItsOwnSingle)
{
    // Deals again over the hand from SetUp, where the two fives of spades lie with different
    // chairs. The bottom leaves out code 3, the five of diamonds, so no level card lies in it.
    BuildDeal(r, {{{kFiveS, Second(kFiveS)}, {}, {}, {}}, {0, 1, 2, 4, 5, 6, 7, 8}});
    r.OpenCalling(kFive, 0);
    LogCapture log;
    EXPECT_EQ(Judge(Call(0, kFiveS, 1)), 1);
    // CanCallTrump would let the chair raise its single to a pair, so the refusal below is
    // CheckTrumpCall's own.
    EXPECT_EQ(r.CanCallTrump(kFiveS, 2, 0, kFiveS, 1, 0, 3, kFive), 1);
    EXPECT_EQ(Judge(Call(0, kFiveS, 2)), 0);
    ExpectStanding(0, kFiveS, 1);
    // One refusal writes two lines, the reason first and then the general text.
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{NoReinforce(0), CallFailed(0)}));
}

TEST_F(CallingTest, AChairMayOverturnItsOwnSingleWithAPairOfAnotherSuit)
{
    BuildDeal(r, {{{kFiveS, kFiveC, Second(kFiveC)}, {}, {}, {}}, {0, 1, 2, 4, 5, 6, 7, 8}});
    r.OpenCalling(kFive, 0);
    EXPECT_EQ(Judge(Call(0, kFiveS, 1)), 1);
    // Clubs rank below spades, but two cards against one need no higher suit. As the suit changes,
    // this is an overturn and not a reinforcement, which the test above shows refused.
    EXPECT_EQ(Judge(Call(0, kFiveC, 2)), 1);
    ExpectStanding(0, kFiveC, 2);
}

// Calls that no chair can make honestly change nothing.
struct ForgedCase {
    const char* name;
    CallTrumpRequest request;
};

// Alters one field, named by a pointer to member, of a request that Call has filled consistently.
// The parameter is a copy, so the caller's request stays as it was.
CallTrumpRequest With(CallTrumpRequest r, int CallTrumpRequest::*field, int value)
{
    r.*field = value;
    return r;
}

TEST_F(CallingTest, CallsOfCardsNotHeldOrForgedAreRefused)
{
    // A single stands, overturned by a pair: a later pair of higher rank could overturn it.
    ASSERT_EQ(Judge(Call(0, kFiveS, 1)), 1);
    ASSERT_EQ(Judge(Call(1, kFiveC, 2)), 1);
    // Pairs of diamonds or hearts from their real holders would beat the standing clubs, so such
    // rows fail for the altered field or the wrong chair. The rows share one table without a
    // reset; a refusal must therefore leave the standing call, the other entries and
    // m_finishedCalling unchanged.
    const ForgedCase cases[] = {
        {"cards of another chair", Call(3, kFiveH, 2)},
        {"a pair whose twin another chair holds", Call(3, Second(kFiveS), 2)},
        {"a pair whose card another chair holds", With(Call(0, Second(kFiveS), 2), &CallTrumpRequest::twin, kFiveS)},
        {"a pair shown with one card", With(Call(3, Second(kFiveS), 2), &CallTrumpRequest::twin, -1)},
        {"a pair of the same card twice", With(Call(0, kFiveD, 2), &CallTrumpRequest::twin, kFiveD)},
        {"a pair of two different cards", With(Call(0, kFiveD, 2), &CallTrumpRequest::twin, kFiveS)},
        {"a single with a twin", With(Call(0, kFiveD, 1), &CallTrumpRequest::twin, Second(kFiveD))},
        {"hearts claimed as clubs", With(Call(2, kFiveH, 2), &CallTrumpRequest::suit, C)},
        {"clubs claimed as hearts", With(Call(1, kFiveC, 2), &CallTrumpRequest::suit, H)},
        {"diamonds claimed as hearts", With(Call(0, kFiveD, 2), &CallTrumpRequest::suit, H)},
        {"a rank claimed that the card has not", With(Call(0, kFiveD, 2), &CallTrumpRequest::rank, 5)},
        {"three cards", With(Call(0, kFiveD, 2), &CallTrumpRequest::count, 3)},
        {"a negative count", With(Call(0, kFiveD, 2), &CallTrumpRequest::count, -2)},
        {"the marker as a card", With(Call(0, kFiveD, 1), &CallTrumpRequest::code, kAutoChoiceMarker)},
        {"a code past the deck", With(Call(0, kFiveD, 1), &CallTrumpRequest::code, 108)},
        {"chair 4", Call(4, kFiveD, 2)},
        {"chair -1", Call(-1, kFiveD, 2)},
        {"a pass of chair 4", Pass(4)},
        {"the end of calling from chair -1", EndOfCalling(-1)},
    };
    for (const ForgedCase& c : cases) {
        EXPECT_EQ(Judge(c.request), 0) << c.name;
        ExpectStanding(1, kFiveC, 2);
        EXPECT_EQ(r.m_calls[0].count, 1) << c.name;
        EXPECT_EQ(r.m_calls[2].count + r.m_calls[3].count, 0) << c.name;
        EXPECT_EQ(r.m_finishedCalling, 0) << c.name;
    }
    // The same calls made honestly.
    EXPECT_EQ(Judge(Call(2, kFiveH, 2)), 1);
    ExpectStanding(2, kFiveH, 2);
}

TEST_F(CallingTest, AForgedPairCannotLockTheCalling)
{
    EXPECT_EQ(Judge(Call(3, kFiveH, 1)), 0);   // chair 2's card
    // Had this been taken as a first call with two cards, no later pair could overturn it. It must
    // leave no standing call at all.
    EXPECT_EQ(Judge(With(Call(3, Second(kFiveS), 2), &CallTrumpRequest::twin, -1)), 0);
    EXPECT_EQ(r.m_callingChair, -1);
    // Chair 3's honest single leaves the calling open to a pair.
    EXPECT_EQ(Judge(Call(3, Second(kFiveS), 1)), 1);
    EXPECT_EQ(Judge(Call(2, kFiveH, 2)), 1);
    ExpectStanding(2, kFiveH, 2);
}

TEST_F(CallingTest, NoCallOutsideTheCallingPhase)
{
    for (int status : {0, TableStatus::kGameRunning, TableStatus::kGameRunning | TableStatus::kBurying,
                       TableStatus::kGameRunning | TableStatus::kPlaying}) {
        // The deal stays in place and just the status changes, so this pair, which would be good
        // as a first call, fails for the phase. A pass and the end of calling are refused too and
        // leave m_finishedCalling at 0.
        r.m_status = status;
        EXPECT_EQ(Judge(Call(2, kFiveH, 2)), 0) << status;
        EXPECT_EQ(Judge(Pass(2)), 0) << status;
        EXPECT_EQ(Judge(EndOfCalling(2)), 0) << status;
        EXPECT_EQ(r.m_callingChair, -1);
        EXPECT_EQ(r.m_finishedCalling, 0);
    }
    EXPECT_EQ(r.CheckTrumpCall(nullptr), 0);
}

// The judging of the base class under each rule bit, with jokers that the
// game itself never lets call.
struct Step {
    int chair, code, count, expected;
};
struct BitCase {
    const char* name;
    int flags;
    std::vector<Step> steps;
    // The chair whose call stands after the last step, or -1 for none.
    int standingChair;
    // The lines written over all steps, in order; an empty list demands that nothing is logged.
    std::vector<std::string> log;
};

TEST_F(RulesTest, CallJudgingUnderTheRuleBits)
{
    const int game = RuleFlags::kGame;
    const int jokers = game | RuleFlags::kJokerCall;
    // A refusal under 0x10, 0x8 or 0x4 writes its own text before the general one; losing by count
    // or suit writes the general one alone. Unlike in CallingTest, a first call with a pair can be
    // overturned here: under 0x2 the pair of clubs gives way to spades.
    const BitCase cases[] = {
        {"0x10: nothing after the first call", game | RuleFlags::kNoCallAfterStanding,
         {{0, kFiveS, 1, 1}, {1, kFiveC, 2, 0}}, 0, {NoLaterCall(1), CallFailed(1)}},
        {"0x8: a chair reinforces its own single", game | RuleFlags::kReinforceOwnCall,
         {{0, kFiveS, 1, 1}, {0, kFiveS, 2, 1}}, 0, {}},
        {"no 0x8: it may not", game, {{0, kFiveS, 1, 1}, {0, kFiveS, 2, 0}}, 0, {NoReinforce(0), CallFailed(0)}},
        {"0x4: a chair overturns itself", game, {{0, kFiveS, 1, 1}, {0, kFiveC, 2, 1}}, 0, {}},
        {"no 0x4: it may not", game & ~RuleFlags::kOverturnOwnCall, {{0, kFiveS, 1, 1}, {0, kFiveC, 2, 0}}, 0,
         {NoOwnOverturn(0), CallFailed(0)}},
        {"0x2: an equal pair of a higher suit", game, {{0, kFiveC, 2, 1}, {1, kFiveS, 2, 1}}, 1, {}},
        {"no 0x2: no equal overturn", game & ~RuleFlags::kOverturnLowerSuit, {{0, kFiveC, 2, 1}, {1, kFiveS, 2, 0}},
         0, {CallFailed(1)}},
        {"0x2: not by a lower suit", game, {{0, kFiveS, 2, 1}, {1, kFiveC, 2, 0}}, 0, {CallFailed(1)}},
        {"more cards overturn any suit", game, {{0, kFiveS, 1, 1}, {1, kFiveD, 2, 1}}, 1, {}},
        {"a single never overturns a single", game, {{0, kFiveD, 1, 1}, {1, kFiveS, 1, 0}}, 0, {CallFailed(1)}},
        {"no 0x1: jokers do not call", game, {{2, kSmallJoker, 2, 0}}, -1, {CallFailed(2)}},
        {"0x1: a pair of jokers calls", jokers, {{2, kSmallJoker, 2, 1}}, 2, {}},
        {"0x1: one joker is too few", jokers, {{2, kSmallJoker, 1, 0}}, -1, {CallFailed(2)}},
        {"0x1: jokers over a suit pair", jokers, {{0, kFiveC, 2, 1}, {2, kSmallJoker, 2, 1}}, 2, {}},
        {"0x1: big jokers over small ones", jokers, {{2, kSmallJoker, 2, 1}, {3, kBigJoker, 2, 1}}, 3, {}},
        {"0x1: small jokers under big ones", jokers, {{3, kBigJoker, 2, 1}, {2, kSmallJoker, 2, 0}}, 3,
         {CallFailed(2)}},
        {"0x1: a suit pair under jokers", jokers, {{2, kSmallJoker, 2, 1}, {0, kFiveS, 2, 0}}, 2, {CallFailed(0)}},
        {"0x1: one joker over a suit single", jokers, {{0, kFiveS, 1, 1}, {2, kSmallJoker, 1, 0}}, 0,
         {CallFailed(2)}},
    };
    for (const BitCase& c : cases) {
        SCOPED_TRACE(c.name);
        TrumpProbe base(c.flags);
        // Each chair holds the cards it shows.
        for (const Step& s : c.steps) {
            // A card can appear in two steps, such as the five of spades as a single and then in
            // its pair. Giving it twice would count it twice in the hand, so a card with an owner
            // is passed over. The -1 fills the twin's place for a single.
            for (int card : {s.code, s.count == 2 ? TwinOf(s.code) : -1})
                if (card >= 0 && base.OwnerOf(card) < 0) base.Give({{s.chair, card}});
        }
        base.OpenCalling(kFive);
        // Made inside the loop: the rows share one file name, and creating the capture removes
        // that file, so lines of one row do not turn up in the next.
        LogCapture log;
        for (const Step& s : c.steps) {
            CallTrumpRequest request = Call(s.chair, s.code, s.count);
            EXPECT_EQ(base.CheckTrumpCall(&request), s.expected) << s.chair << " " << s.code;
        }
        // A refused step must leave the earlier call standing: the row for 0x10 ends with chair 0,
        // although chair 1 showed two cards against one.
        EXPECT_EQ(base.m_callingChair, c.standingChair);
        EXPECT_EQ(log.Lines(), c.log);
    }
}

}  // namespace
}  // namespace callstest
