/*
 * Checks the card area of the table window against fake hosts: dealing, calls, bottom and bury,
 * exchange, tricks, points, peeks, seat marks and rebuilding from a table record. A test fills the
 * shared CGameState, often through its Record(), calls the handler under test and then reads back
 * the slots along with what the fakes noted, such as timers, sounds, pauses and requests. State
 * and record count by chair while the area counts by screen position, so most expectations pass
 * through that mapping: with own chair 2, position is (chair + 1) % 4.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "game/CCardArea.h"
#include "game/CGameState.h"
#include "game/GameCards.h"
#include "tests/cardarea/CardAreaTestSupport.h"

namespace cardareatest {
namespace {

namespace B = CardAreaButton;

// Own chair 2: chair 2 sits at the bottom (3), chair 3 left (0), 0 top (1), 1 right (2).
constexpr int kOwnChair = 2;

// Rank numbers are not face values: the point checks below give rank 4 five points and ranks 9 and
// 12 ten. SetUp makes hearts trumps at level 5, so Card(H, 5) is the main level card throughout.
class CCardAreaTest : public testing::Test {
protected:
    // Members are built in the order they are declared, so area must stay last: Hosts() gives it
    // the addresses of the fakes, which have to exist by then.
    CCardAreaTest() : surface(kOwnChair, 768, 705), state(&surface), area(&surface, state, Hosts()) {}

    CardAreaHosts Hosts()
    {
        CardAreaHosts h;
        h.view = &view;
        h.app = &app;
        h.requests = &requests;
        h.seatBoard = &seats;
        h.pointsPane = &pane;
        return h;
    }
    void SetUp() override
    {
        // Every block of slots is emptied before trump and level are set, so a test starts from a
        // known table and fills only what it needs.
        area.RefreshView();
        area.ResetHands();
        area.ResetPlayedAreas();
        area.ResetBottom();
        area.ResetDealStack();
        state.SetTrumpSuit(H);
        state.SetLevel(5);
    }
    // The own hand from the record's list, 33 entries.
    void SetOwnRecordHand(const std::vector<int>& cards)
    {
        // Entries behind the given cards are set to kNoCard, so nothing from an earlier, longer
        // hand remains.
        for (int i = 0; i < kRecordHandEntries; ++i)
            state.Record().hand[i] = i < static_cast<int>(cards.size()) ? cards[i] : kNoCard;
    }
    std::vector<int> OwnHand() const
    {
        int out[33];
        const int n = area.GetHandList(3, out);
        return std::vector<int>(out, out + n);
    }
    // 25 dealt cards of the own hand without a level card or joker.
    static std::vector<int> PlainHand()
    {
        // Leaving out rank 5 gives 12 cards a suit, so the 25 are two whole suits and one card of
        // the third. No level card means that no call button is enabled and that each card makes
        // the plain deal sound.
        std::vector<int> cards;
        for (int s = 0; s < 4 && cards.size() < 25; ++s)
            for (int r = 1; r <= 13 && cards.size() < 25; ++r)
                if (r != 5) cards.push_back(Card(s, r));
        return cards;
    }
    // The banker (own chair) holds 25 cards and the 8 bottom cards in slots 0..3 and 29..32.
    void GiveBottomToOwnBanker(const std::vector<int>& bottom)
    {
        // Hand, banker, bottom and call must be in the state before the deal starts, since the
        // handlers read them from there. The deal is then run to its end, and only a full hand of
        // 25 takes the bottom.
        SetOwnRecordHand(PlainHand());
        state.SetBankerChair(kOwnChair);
        for (int i = 0; i < 8; ++i) state.Record().bottom[i] = bottom[i];
        state.SetCallCard(Card(H, 5));
        state.SetCallCount(1);
        area.StartNewHand();
        while (!area.DealStep()) {
        }
        area.OnBottomToBanker();
    }

    FakeSurface surface;
    CGameState state;
    FakeView view;
    FakeApp app;
    FakeRequests requests;
    FakeSeatBoard seats;
    FakePointsPane pane;
    CCardArea area;
};

// Bottom cards with a plain heart, so that no dry pot is buried.
const std::vector<int> kBottom = {Card(H, 1, 1), Card(H, 2, 1), Card(S, 3, 1), Card(S, 4, 1),
                                  Card(C, 6, 1), Card(C, 7, 1), Card(D, 8, 1), kSmallJoker};

// ---- new hand and deal -------------------------------------------------------

TEST_F(CCardAreaTest, NewHandDealsTwentyFiveCardsEachInTurnOrder)
{
    SetOwnRecordHand(PlainHand());
    state.Record().firstChair = 3;   // position 0
    area.StartNewHand();
    // The deal is driven by a timer of 100 ms; the test calls DealStep() itself in place of the
    // ticks.
    EXPECT_EQ(view.timers[123], 100);
    EXPECT_EQ(area.GetDealState().timerId, 123);
    for (int id : {B::kCallDiamonds, B::kCallClubs, B::kCallHearts, B::kCallSpades}) EXPECT_TRUE(view.IsShown(id));
    EXPECT_FALSE(view.IsEnabled(B::kCallBigJoker));
    for (int i = 0; i < 108; ++i) ASSERT_TRUE(area.DealStackSlot(i)->present);
    EXPECT_EQ(area.CountHandCards(3), 0);

    std::vector<int> firstPositions;
    int steps = 0;
    bool done = false;
    while (!done) {
        // The counts before and after a step show which position received the card. The first four
        // are kept, which is one full turn: chairs 3, 2, 1, 0 are positions 0, 3, 2, 1.
        const int before[4] = {area.CountHandCards(0), area.CountHandCards(1), area.CountHandCards(2),
                               area.CountHandCards(3)};
        done = area.DealStep();
        ++steps;
        for (int p = 0; p < 4; ++p)
            if (area.CountHandCards(p) != before[p] && firstPositions.size() < 4) firstPositions.push_back(p);
    }
    // One card a step, 4 times 25; the last step is the one that reports the end.
    EXPECT_EQ(steps, 100);
    EXPECT_EQ(firstPositions, (std::vector<int>{0, 3, 2, 1}));
    for (int p = 0; p < 4; ++p) EXPECT_EQ(area.CountHandCards(p), 25);
    EXPECT_TRUE(area.DealStep());   // past the end nothing more
    // The own hand holds the dealt cards, sorted around the trump.
    std::vector<int> expected = PlainHand();
    // Higher keys come first, and the key depends on the main card, so trump and level decide the
    // order.
    std::sort(expected.begin(), expected.end(), [](int a, int b) {
        return CardAreaModel::HandSortKey(a, MainCardOf(H, 5)) > CardAreaModel::HandSortKey(b, MainCardOf(H, 5));
    });
    EXPECT_EQ(OwnHand(), expected);
    // Only cards dealt to the own hand make this sound, hence 25 and not 100.
    EXPECT_EQ(std::count(app.sounds.begin(), app.sounds.end(), 2000), 25);
    // The last eight slots of the stack are the bottom and stay until it is handed over.
    for (int i = 100; i < 108; ++i) EXPECT_TRUE(area.DealStackSlot(i)->present);
}

TEST_F(CCardAreaTest, DealtLevelCardEnablesItsCallButton)
{
    std::vector<int> cards = PlainHand();
    cards[0] = Card(S, 5);   // the level card of spades comes first
    SetOwnRecordHand(cards);
    // The own chair is dealt to first, so a single step brings the level card. It makes sound 2003
    // in place of the plain 2000.
    state.Record().firstChair = kOwnChair;
    area.StartNewHand();
    area.DealStep();
    EXPECT_TRUE(view.IsEnabled(B::kCallSpades));
    EXPECT_FALSE(view.IsEnabled(B::kCallHearts));
    EXPECT_EQ(app.sounds.back(), 2003);
}

TEST_F(CCardAreaTest, LookerOnGetsNoCallButtons)
{
    app.lookerOn = true;
    // The view was already set up for a player in SetUp(), so it is refreshed after the flag
    // changes.
    area.RefreshView();
    area.StartNewHand();
    EXPECT_FALSE(view.IsShown(B::kCallSpades));
    EXPECT_FALSE(area.EnableCallButtonFor(Card(S, 5)));
}

// ---- calls -----------------------------------------------------------------

TEST_F(CCardAreaTest, AChairCallingTwiceFirstClosesTheCalling)
{
    // Both copies are in hand, so a refusal below can come only from the list of callers.
    SetOwnRecordHand({Card(S, 5, 0), Card(S, 5, 1)});
    area.LayoutHandsFromState();
    EXPECT_TRUE(area.CanCall(Card(S, 5), 1));
    state.AddCallerChair(1);
    EXPECT_TRUE(area.CanCall(Card(S, 5), 2));
    // The list is now 1, 1, which closes the calling; with 1, 3 it stays open, as the last check
    // shows.
    state.AddCallerChair(1);
    EXPECT_FALSE(area.CanCall(Card(S, 5), 2));
    state.ClearCallerChairs();
    state.AddCallerChair(1);
    state.AddCallerChair(3);
    EXPECT_TRUE(area.CanCall(Card(S, 5), 2));
}

TEST_F(CCardAreaTest, CallShownInTheCallersPlayedArea)
{
    state.SetCallerChair(0);   // position 1
    state.SetCallCard(Card(D, 5));
    // At most two copies of a card exist, so a larger count from the state shows two cards.
    state.SetCallCount(7);     // held to two
    area.OnTrumpCalled();
    EXPECT_EQ(area.CountPlayed(1), 2);
    EXPECT_EQ(area.GetReferenceCard(), Card(D, 5));
    EXPECT_EQ(app.sounds.back(), 2004);
    ASSERT_EQ(state.GetCallerChairs().size(), 1u);
    EXPECT_EQ(state.GetCallerChairs()[0], 0);
    state.SetCallCount(1);
    state.SetCallerChair(3);
    area.OnTrumpCalled();
    EXPECT_EQ(area.CountPlayed(0), 1);
    // The cards of the earlier caller stay on the table when another chair calls.
    EXPECT_EQ(area.CountPlayed(1), 2);
    EXPECT_EQ(app.sounds.back(), 2001);
}

// ---- bottom and bury ---------------------------------------------------------

TEST_F(CCardAreaTest, OwnBankerTakesTheBottomIntoTheOuterSlots)
{
    // The bottom uses the second copy of each suited card while the plain hand uses the first, so
    // no card appears twice among the 33.
    GiveBottomToOwnBanker(kBottom);
    EXPECT_EQ(area.CountHandCards(3), 33);
    for (int p = 0; p < 3; ++p) EXPECT_EQ(area.CountHandCards(p), 25);
    // The bury button was shown exactly once; a second call would add another entry.
    EXPECT_EQ(view.buryShown, (std::vector<bool>{true}));
    EXPECT_TRUE(state.GetCallerChairs().empty());
    EXPECT_FALSE(view.IsShown(B::kCallHearts));
    EXPECT_TRUE(app.chat.empty());
    EXPECT_EQ(area.GetReferenceCard(), Card(H, 5));
    for (int c : kBottom) EXPECT_GE(area.FindHandSlot(3, c), 0);
    // No 4-second show of the bottom for the banker.
    EXPECT_EQ(std::count(app.pauses.begin(), app.pauses.end(), 4000), 0);
}

TEST_F(CCardAreaTest, OtherBankerShowsTheBottomForFourSeconds)
{
    state.SetBankerChair(0);   // position 1
    for (int i = 0; i < 8; ++i) state.Record().bottom[i] = kBottom[i];
    area.StartNewHand();
    while (!area.DealStep()) {
    }
    area.OnBottomToBanker();
    // This is the only pause of the whole handover, and afterwards the bottom slots are empty and
    // gathered again.
    EXPECT_EQ(app.pauses, (std::vector<int>{4000}));
    EXPECT_EQ(area.CountHandCards(1), 33);
    EXPECT_FALSE(area.BottomSlot(0)->present);
    EXPECT_FALSE(area.IsBottomSpread());
    EXPECT_TRUE(view.buryShown.empty());
}

TEST_F(CCardAreaTest, DryPotIsBuriedUnchanged)
{
    // No plain heart in the bottom: jokers, level cards and other suits only.
    const std::vector<int> dry = {kSmallJoker, Card(H, 5, 1), Card(S, 3, 1), Card(S, 4, 1),
                                  Card(C, 6, 1), Card(C, 7, 1), Card(D, 8, 1), kBigJoker};
    // Nothing is raised or buried by the test itself: the handover finds no plain heart, as the
    // level card does not count as one, and sends the bury on its own.
    GiveBottomToOwnBanker(dry);
    ASSERT_EQ(requests.buried.size(), 1u);
    std::vector<int> sent = requests.buried[0];
    std::vector<int> want = dry;
    // The cards are sent in the order they lie in the hand, not in that of the bottom, so both
    // lists are sorted before comparing.
    std::sort(sent.begin(), sent.end());
    std::sort(want.begin(), want.end());
    EXPECT_EQ(sent, want);
    EXPECT_NE(std::find(app.pauses.begin(), app.pauses.end(), 1000), app.pauses.end());
    EXPECT_EQ(area.CountHandCards(3), 25);
    EXPECT_EQ(app.chat, (std::vector<std::string>{"<c=255>干巴锅</c>\r\n"}));
    EXPECT_TRUE(state.GetPhaseFlags() & PhaseFlag::kExchanging);
}

TEST_F(CCardAreaTest, BuryNeedsTheBankerAndExactlyEightRaised)
{
    GiveBottomToOwnBanker(kBottom);
    area.SelectLastCards(3, 7);
    EXPECT_FALSE(area.BurySelected());
    area.SelectLastCards(3, 9);
    EXPECT_FALSE(area.BurySelected());
    EXPECT_TRUE(requests.buried.empty());
    // Eight cards are raised now, so only the wrong banker can stop this bury. The selection is
    // kept for the one that succeeds.
    state.SetBankerChair(1);
    area.SelectLastCards(3, 8);
    EXPECT_FALSE(area.BurySelected());
    state.SetBankerChair(kOwnChair);
    state.SetPhaseFlag(PhaseFlag::kBurying);
    int raised[33];
    // The raised cards are noted before the bury, because it takes them out of the hand.
    area.GetSelected(3, raised);
    EXPECT_TRUE(area.BurySelected());
    ASSERT_EQ(requests.buried.size(), 1u);
    EXPECT_EQ(requests.buried[0], std::vector<int>(raised, raised + 8));
    for (int i = 0; i < 8; ++i) EXPECT_EQ(area.GetBottomCard(i), raised[i]);
    EXPECT_EQ(area.CountHandCards(3), 25);
    // After the outer cards are gone the 25 left are centred in the 33 slots, in slots 4 to 28.
    EXPECT_EQ(area.FirstCardSlot(3), 4);
    EXPECT_EQ(view.buryShown.back(), false);
    // The phase moves on in one step: the bury flag is gone and the exchange flag is set.
    EXPECT_EQ(state.GetPhaseFlags() & (PhaseFlag::kBurying | PhaseFlag::kExchanging), PhaseFlag::kExchanging);
}

TEST_F(CCardAreaTest, RefusedBuryChangesNothingAndItsBoxOpensOnce)
{
    GiveBottomToOwnBanker(kBottom);
    requests.accept = false;
    requests.replyText = "refused";
    // A known bottom is laid first, so the check at the end can tell that the refused cards did
    // not replace it.
    area.SetBottomCards(kBottom.data());
    area.SelectLastCards(3, 8);
    const std::vector<int> hand = OwnHand();
    int reentered = 0;
    // A message box runs its own loop, so timers still fire while it is open. The callback plays
    // such a timer and tries a second bury from inside the first.
    app.onBox = [&] {
        // A timer's automatic bury while the box's loop runs.
        EXPECT_TRUE(area.IsBuryBoxOpen());
        area.AutoSelectBury();
        if (!area.BurySelected()) ++reentered;
    };
    EXPECT_FALSE(area.BurySelected());
    EXPECT_EQ(app.boxes, (std::vector<std::string>{"refused"}));
    // The inner attempt returned false without a request or another box, which is why one request
    // and one box are counted.
    EXPECT_EQ(reentered, 1);
    EXPECT_EQ(requests.buried.size(), 1u);
    EXPECT_EQ(OwnHand(), hand);
    EXPECT_EQ(area.CountSelected(3), 8);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(area.GetBottomCard(i), kBottom[i]);
    EXPECT_FALSE(area.IsBuryBoxOpen());
}

TEST_F(CCardAreaTest, AutomaticBuryRaisesTheLastEight)
{
    GiveBottomToOwnBanker(kBottom);
    area.AutoSelectBury();
    EXPECT_EQ(area.CountSelected(3), 8);
    // The hand is full with 33 cards, so the last eight are slots 25 to 32.
    for (int k = 25; k < 33; ++k) EXPECT_TRUE(area.IsSelected(3, k));
    EXPECT_EQ(app.pauses.back(), 500);
    // The bury is not done directly: after a pause the button's command goes to the view, as if it
    // had been pressed. A looker-on sends none.
    EXPECT_EQ(view.commands, (std::vector<int>{B::kBury}));
    app.lookerOn = true;
    view.commands.clear();
    area.AutoSelectBury();
    EXPECT_TRUE(view.commands.empty());
}

// ---- exchange round ----------------------------------------------------------

std::vector<unsigned char> BuriedRecord(const std::vector<int>& bottom, size_t size = 56)
{
    std::vector<unsigned char> record(size, 0);
    // The cards start behind 16 bytes, four bytes each. With 56 bytes ten entries fit, the last
    // ending at 16 + 36 + 4 = 56; with 55 the tenth is left out so that nothing is written past
    // the end.
    for (size_t i = 0; i < bottom.size() && 16 + 4 * i + 4 <= size; ++i) {
        const int32_t v = bottom[i];
        std::memcpy(record.data() + 16 + 4 * i, &v, 4);
    }
    return record;
}

TEST_F(CCardAreaTest, BuriedBottomIsSpreadWithTheExchangeableCardsMarked)
{
    state.SetBankerChair(0);   // position 1; the first to exchange is chair 3, position 0
    const std::vector<int> bottom = {Card(H, 1), Card(H, 4), Card(S, 8), Card(D, 9),
                                     Card(C, 12), kSmallJoker, Card(D, 2), Card(C, 7), -1, -1};
    // A short record is dropped before anything is read.
    const std::vector<unsigned char> shortRecord = BuriedRecord(bottom, 55);
    EXPECT_FALSE(area.OnBottomBuried(shortRecord.data(), shortRecord.size()));
    // The state must be untouched after a refused record, so the entry still has its initial
    // value.
    EXPECT_EQ(state.Record().bottom[0], 0);
    const std::vector<unsigned char> record = BuriedRecord(bottom);
    ASSERT_TRUE(area.OnBottomBuried(record.data(), record.size()));
    EXPECT_EQ(state.Record().bottom[0], Card(H, 1));
    // The state keeps the record's order while the shown bottom is rearranged: the first card goes
    // to slot 7, and the point card Card(H, 4) to slot 0. Slot 4 already belongs to the marked
    // cards.
    EXPECT_EQ(area.GetBottomCard(7), Card(H, 1));
    EXPECT_EQ(area.GetBottomCard(0), Card(H, 4));
    EXPECT_TRUE(area.BottomSlot(4)->exchangeMark);
    EXPECT_TRUE(area.IsBottomSpread());
    EXPECT_EQ(app.sounds.back(), 2009);
    // Own chair 2 is not the first to exchange: the time-out is armed.
    EXPECT_EQ(view.timers[321], (state.GetExchangeSeconds() + 4) * 1000);
    EXPECT_EQ(view.exchangeNoted, 1);
    EXPECT_FALSE(view.IsShown(B::kExchange));
    EXPECT_EQ(seats.started.back().first, 0);
    EXPECT_TRUE(state.GetPhaseFlags() & PhaseFlag::kExchanging);
    // With the banker at chair 3 the own chair 2 exchanges first.
    state.SetBankerChair(3);
    area.OnBottomBuried(record.data(), record.size());
    EXPECT_TRUE(view.IsShown(B::kExchange));
    EXPECT_TRUE(view.IsShown(B::kPass));
}

TEST_F(CCardAreaTest, TheServersExchangeSecondsNeverOverflowTheTimeOut)
{
    state.SetBankerChair(0);
    const std::vector<unsigned char> record = BuriedRecord({Card(H, 1), Card(H, 4)});
    struct Case {
        int32_t seconds;
        int ms;
    };
    // The time-out is (seconds + 4) * 1000, held between 0 and INT32_MAX. 20 gives 24000;
    // INT32_MAX - 3 would already overflow when 4 is added; -100 would be negative and becomes 0.
    const Case cases[] = {{20, 24000}, {INT32_MAX, INT32_MAX}, {INT32_MAX - 3, INT32_MAX}, {-100, 0}};
    for (const Case& c : cases) {
        state.Record().exchangeSeconds = c.seconds;
        ASSERT_TRUE(area.OnBottomBuried(record.data(), record.size()));
        EXPECT_EQ(view.timers[321], c.ms) << c.seconds;
    }
}

TEST_F(CCardAreaTest, ExchangeFliesEachPairAndSkipsCardsNotInTheBottom)
{
    area.SetBottomCards(kBottom.data());
    area.LayoutBottom(true);
    area.SetBottomPresent(true);
    const std::vector<int> own = List({kBigJoker, Card(S, 13)});
    area.SetHand(3, 2, own.data());
    const int given[4] = {kBigJoker, Card(S, 13), -1, -1};
    // The pairs go by place in the lists: the joker for the three of the first pair, Card(S, 13)
    // for a card that is not there. The second pair is left out whole, so its given card stays in
    // the hand.
    const int taken[4] = {Card(S, 3, 1), Card(D, 13), -1, -1};   // the second is not in the bottom
    area.ExchangeCards(3, given, taken);
    EXPECT_EQ(area.FindBottomSlot(kBigJoker) >= 0, true);
    EXPECT_EQ(area.FindBottomSlot(Card(S, 3, 1)), -1);
    EXPECT_GE(area.FindHandSlot(3, Card(S, 3, 1)), 0);
    EXPECT_GE(area.FindHandSlot(3, Card(S, 13)), 0);   // kept: its pair was skipped
    // One pair makes two flights, one for the given card and one for the taken card; the first of
    // the 10 frames is the starting place and needs no move.
    EXPECT_EQ(view.frames.size(), 18u);                 // two flights of 10 frames, 9 moves each
    EXPECT_EQ(view.selectionCleared, 1);
    EXPECT_EQ(std::count(app.pauses.begin(), app.pauses.end(), 500), 2);
    // Lists of different lengths do nothing.
    const int one[4] = {Card(S, 13), -1, -1, -1};
    const int two[4] = {Card(H, 1, 1), Card(H, 2, 1), -1, -1};
    view.frames.clear();
    area.ExchangeCards(0, one, two);
    EXPECT_TRUE(view.frames.empty());
}

TEST_F(CCardAreaTest, ExchangeFinishedShowsTheFinalBottomAndStartsPlay)
{
    state.SetBankerChair(kOwnChair);
    for (int i = 0; i < 8; ++i) state.Record().bottom[i] = kBottom[i];
    // The bottom is first rearranged and marked as in an exchange round, so the checks below prove
    // that the record's order returns and the marks go.
    area.ReorderBottomForExchange();
    area.OnExchangeFinished();
    EXPECT_TRUE(view.IsShown(B::kPlay));
    EXPECT_FALSE(view.IsShown(B::kExchange));
    for (int id : {B::kPeekBottom, B::kPeekCaptured, B::kPeekPreviousTrick}) EXPECT_TRUE(view.IsShown(id));
    EXPECT_EQ(view.timers[8], 3000);
    EXPECT_TRUE(state.IsPlaying());
    for (int i = 0; i < 8; ++i) {
        // The slots match the record again, place by place.
        EXPECT_EQ(area.GetBottomCard(i), kBottom[i]);
        EXPECT_FALSE(area.BottomSlot(i)->exchangeMark);
        EXPECT_TRUE(area.BottomSlot(i)->present);
    }
}

// ---- checks ----------------------------------------------------------------

TEST_F(CCardAreaTest, SelectionChecksLeadAndFollow)
{
    SetOwnRecordHand({Card(S, 13), Card(S, 12), Card(S, 12, 1), Card(D, 3), Card(C, 8)});
    area.LayoutHandsFromState();
    EXPECT_EQ(area.CheckSelection(3, true), 0);   // nothing raised
    const std::vector<int> pair = List({Card(S, 12), Card(S, 12, 1)});
    area.SelectCards(3, pair.data());
    // The result is the kind of play, not just yes or no: 2 stands for the pair, and 0 means that
    // the selection cannot be played.
    EXPECT_EQ(area.CheckSelection(3, true), 2);
    EXPECT_EQ(area.CheckSelection(2, true), 0);
    // Following a lead of one spade: one card, and a spade while the hand holds them.
    const std::vector<int> lead = List({Card(S, 1)});
    area.SetLead(lead.data(), 1);
    // The pair is still raised, and two cards cannot follow a lead of one.
    EXPECT_EQ(area.CheckSelection(3, false), 0);
    const std::vector<int> diamond = List({Card(D, 3)});
    area.SelectCards(3, diamond.data());
    // The number is right, but the hand still holds spades and so must follow with one.
    EXPECT_EQ(area.CheckSelection(3, false), 0);
    const std::vector<int> spade = List({Card(S, 13)});
    area.SelectCards(3, spade.data());
    EXPECT_NE(area.CheckSelection(3, false), 0);
    int out[33];
    // The automatic choice obeys the same rule and puts a spade first. Without a lead there is
    // nothing to follow, so it returns 0.
    EXPECT_NE(area.AutoSelectFollow(out), 0);
    EXPECT_EQ(CardSuitOf(out[0]), S);
    area.SetLead(nullptr, 0);
    EXPECT_EQ(area.AutoSelectFollow(out), 0);
}

// ---- tricks and points -------------------------------------------------------

TEST_F(CCardAreaTest, TrickFromTheStateGoesToEachChairsPosition)
{
    TableInfoRecord& r = state.Record();
    r.playsInTrick = 3;
    const int chairs[3] = {1, 0, 3};
    for (int i = 0; i < 3; ++i) {
        r.playChairs[i] = chairs[i];
        // The unused places of a play are filled with -1, so that only the two cards set below
        // count.
        for (int k = 0; k < kInfoPlayEntries; ++k) r.plays[i][k] = -1;
        r.plays[i][0] = Card(S, 2 + i);
        r.plays[i][1] = Card(S, 2 + i, 1);
    }
    r.playTypes[0] = 2;
    r.plays[2][2] = 999;   // no card: dropped
    area.ShowTrickFromState();
    EXPECT_EQ(area.CountPlayed(2), 2);   // chair 1
    EXPECT_EQ(area.CountPlayed(1), 2);   // chair 0
    EXPECT_EQ(area.CountPlayed(0), 2);   // chair 3
    EXPECT_EQ(area.CountPlayed(3), 0);
    // The first play in the record is the lead, whichever chair made it, and its type comes from
    // playTypes[0].
    EXPECT_EQ(area.CountLeadCards(), 2);
    EXPECT_EQ(area.GetLeadType(), 2);
    EXPECT_EQ(area.GetLeadCards()[0], Card(S, 2));
    // A count of plays beyond the chairs is held to four.
    r.playsInTrick = 1000;
    r.playChairs[3] = 7;
    area.ShowTrickFromState();
    EXPECT_EQ(area.CountPlayed(3), 0);
}

TEST_F(CCardAreaTest, PointCardsFlyOnlyForTheDefenders)
{
    state.SetBankerChair(kOwnChair);   // the banker's side: positions 3 and 1
    const std::vector<int> a = List({Card(S, 4)});    // 5 points
    const std::vector<int> b = List({Card(S, 12)});   // 10
    const std::vector<int> c = List({Card(S, 2)});
    const std::vector<int> d = List({Card(S, 9)});    // 10
    area.SetPlayed(0, 1, a.data());
    area.SetPlayed(1, 1, b.data());
    area.SetPlayed(2, 1, c.data());
    area.SetPlayed(3, 1, d.data());
    // Positions 1 and 3 are the banker's side, so a trick won there moves no points.
    area.FlyPointCards(1);
    area.FlyPointCards(3);
    EXPECT_TRUE(view.frames.empty());
    area.FlyPointCards(0);
    // The winner collects from the whole trick, in order of position; the card without points at
    // position 2 stays behind.
    EXPECT_EQ(pane.cards, (std::vector<int>{Card(S, 4), Card(S, 12), Card(S, 9)}));
    // Frames: 30 from position 0, 15 from 1, 20 from 3; each flight one move fewer.
    EXPECT_EQ(view.frames.size(), 29u + 14u + 19u);
    EXPECT_EQ(view.frameKinds.front(), FlightKind::PointCard);
    // The third card lands at pane index 2, 14 further right for each card before it: 768 + 10 +
    // 28 = 806.
    EXPECT_EQ(view.frames.back().second.left, 768 + 10 + 14 * 2);
    EXPECT_EQ(app.soundsStopped, 1);
    // Cards the pane lists already, or a full pane, do not fly.
    view.frames.clear();
    area.FlyPointCards(2);
    EXPECT_TRUE(view.frames.empty());
    pane.cards.clear();
    // With no capacity left the pane takes no card, so there is no flight even though its list is
    // empty.
    pane.capacity = 0;
    area.FlyPointCards(2);
    EXPECT_TRUE(view.frames.empty());
}

// ---- peeks -----------------------------------------------------------------

TEST_F(CCardAreaTest, PeeksShowTheOtherBlocksOnlyOnScreen)
{
    const std::vector<int> old = List({Card(D, 3)});
    area.SetPlayed(0, 1, old.data());
    // The trick is copied before the played area is cleared, so that the peek has something to
    // show while the present trick is empty.
    area.CopyPlayedToPreviousTrick();
    area.ClearPlayed(0);
    area.PeekPreviousTrick();
    EXPECT_EQ(view.timers[4], 2000);
    // The peek leaves the current view and trick as they were; only the screen shows the older
    // cards until the timer runs out.
    EXPECT_EQ(area.GetPlayedView(), PlayedView::Played);
    EXPECT_EQ(area.CountPlayed(0), 0);
    EXPECT_EQ(app.sounds.back(), 29010);
    area.PeekCapturedPoints();
    EXPECT_EQ(view.timers[6], 2000);
    area.SetBottomCards(kBottom.data());
    area.SetBottomPresent(true);
    area.PeekBottom();
    EXPECT_EQ(view.timers[3], 3000);
    EXPECT_FALSE(area.IsBottomSpread());
    EXPECT_TRUE(area.BottomSlot(0)->present);
    // A looker-on gets no peeks.
    app.lookerOn = true;
    // The peeks above left their timers in the fake, so they are cleared to make any new one
    // visible.
    view.timers.clear();
    area.PeekBottom();
    area.PeekPreviousTrick();
    area.PeekCapturedPoints();
    EXPECT_TRUE(view.timers.empty());
}

// ---- seat marks ------------------------------------------------------------

TEST_F(CCardAreaTest, SeatMarksByRecordChair)
{
    std::vector<unsigned char> record(20, 0);
    // The chair is a four-byte number behind 16 bytes, so a record needs at least 20 bytes; 19 are
    // refused.
    const int32_t chair = 3;   // position 0
    std::memcpy(record.data() + 16, &chair, 4);
    EXPECT_FALSE(area.SetSeatMark(record.data(), 19));
    EXPECT_TRUE(area.SetSeatMark(record.data(), record.size()));
    EXPECT_TRUE(area.HasSeatMark(0));
    // The seat board is set to position 0, the place of chair 3, so the record and the running
    // turn concern the same seat.
    seats.position = 0;
    state.SetPhaseFlag(PhaseFlag::kPlaying);
    area.SetTurnTimerId(77);
    EXPECT_TRUE(area.EndSeatTurn(record.data(), record.size()));
    EXPECT_FALSE(area.HasSeatMark(0));
    // The running turn timer is killed and its id set to 0, so it cannot fire for a turn that is
    // over.
    EXPECT_EQ(view.killed, (std::vector<int>{77}));
    EXPECT_EQ(area.GetTurnTimerId(), 0);
    EXPECT_EQ(seats.started.back(), (std::pair<int, int>{0, state.GetPlaySeconds()}));
    EXPECT_TRUE(view.IsShown(B::kAutoPlay));
    const int32_t bad = 9;
    std::memcpy(record.data() + 16, &bad, 4);
    EXPECT_FALSE(area.SetSeatMark(record.data(), record.size()));
}

// ---- rebuild ---------------------------------------------------------------

TEST_F(CCardAreaTest, RebuildWhilePlaying)
{
    TableInfoRecord& r = state.Record();
    r.status = PhaseFlag::kGameRunning | PhaseFlag::kPlaying;
    r.currentChair = kOwnChair;
    r.banker = 0;
    // The counts go by chair and serve the hidden hands. The own count of 22 is not used: the own
    // hand comes from the card list, which has four valid cards.
    const int counts[4] = {20, 21, 22, 200};   // a count past the hand is held to 33
    for (int c = 0; c < 4; ++c) r.handCounts[c] = counts[c];
    // The list is unsorted and ends with 400, which is no card. The rebuilt hand drops it and
    // orders the rest around the trump.
    std::vector<int> own = {Card(D, 3), Card(S, 13), kBigJoker, Card(H, 5), 400};
    for (int i = 0; i < kRecordHandEntries; ++i) r.hand[i] = i < 5 ? own[i] : -1;
    for (int i = 0; i < 8; ++i) r.bottom[i] = kBottom[i];
    r.playsInTrick = 1;
    r.playChairs[0] = 1;
    for (int k = 0; k < kInfoPlayEntries; ++k) r.plays[0][k] = -1;
    r.plays[0][0] = Card(C, 13);
    r.playTypes[0] = 1;
    r.autoPlay[3] = 1;   // position 0
    // A player who comes back is taken to play in person, so the own automatic play is switched
    // off and its mark is missing.
    r.autoPlay[2] = 1;   // the own: cleared
    area.RebuildFromState();

    EXPECT_EQ(area.CountHandCards(1), 20);   // chair 0
    EXPECT_EQ(area.CountHandCards(2), 21);   // chair 1
    EXPECT_EQ(area.CountHandCards(0), 33);   // chair 3
    EXPECT_FALSE(area.IsHandFaceUp(0));
    EXPECT_EQ(OwnHand(), (std::vector<int>{kBigJoker, Card(H, 5), Card(S, 13), Card(D, 3)}));
    EXPECT_TRUE(area.IsHandFaceUp(3));
    EXPECT_EQ(area.CountPlayed(2), 1);
    EXPECT_EQ(area.GetLeadCards()[0], Card(C, 13));
    EXPECT_TRUE(area.BottomSlot(0)->present);
    EXPECT_FALSE(area.IsBottomSpread());
    for (int i = 0; i < 108; ++i) ASSERT_FALSE(area.DealStackSlot(i)->present);
    for (int id : {B::kPeekBottom, B::kPlay, B::kPeekPreviousTrick, B::kPeekCaptured, B::kAutoPlay})
        EXPECT_TRUE(view.IsShown(id)) << id;
    EXPECT_TRUE(area.HasSeatMark(0));
    EXPECT_FALSE(area.HasSeatMark(3));
    EXPECT_EQ(view.clockStarted, 1);
    // The record holds no call here, so the reference card is derived from trump suit and level.
    EXPECT_EQ(area.GetReferenceCard(), MainCardOf(H, 5));
}

TEST_F(CCardAreaTest, RebuildWhileCallingAndIdle)
{
    TableInfoRecord& r = state.Record();
    r.status = PhaseFlag::kGameRunning | PhaseFlag::kCalling;
    r.callCount = 1;
    r.callCard = Card(S, 5, 1);
    area.RebuildFromState();
    // Rebuilding during the calling sends one request with card 0 and count 0 for the own chair.
    EXPECT_EQ(requests.calls, (std::vector<std::pair<int, int>>{{0, 0}}));
    // The hands are already dealt at this point, so just the eight bottom cards, slots 100 to 107,
    // remain in the stack.
    for (int i = 0; i < 108; ++i) EXPECT_EQ(area.DealStackSlot(i)->present, i >= 100 ? 1 : 0) << i;
    EXPECT_EQ(area.GetReferenceCard(), Card(S, 5, 1));

    r.status = 0;
    // The rebuild above may have started the clock, so the counter is reset to check the idle
    // table alone.
    view.clockStarted = 0;
    area.RebuildFromState();
    for (int i = 0; i < 108; ++i) ASSERT_TRUE(area.DealStackSlot(i)->present);
    EXPECT_EQ(view.clockStarted, 0);
    // A looker-on sends no call.
    app.lookerOn = true;
    requests.calls.clear();
    r.status = PhaseFlag::kCalling;
    area.RebuildFromState();
    EXPECT_TRUE(requests.calls.empty());
}

TEST_F(CCardAreaTest, RebuildWhileExchangingOnTheOwnTurn)
{
    TableInfoRecord& r = state.Record();
    r.status = PhaseFlag::kExchanging;
    r.currentChair = kOwnChair;
    for (int i = 0; i < 8; ++i) r.bottom[i] = kBottom[i];
    area.RebuildFromState();
    EXPECT_TRUE(view.IsShown(B::kExchange));
    EXPECT_TRUE(view.IsShown(B::kPass));
    EXPECT_TRUE(area.IsBottomSpread());
    // The spread bottom starts with nothing chosen, so the player begins the exchange from a clear
    // selection.
    EXPECT_EQ(area.CountSelectedBottom(), 0);
    // A point just inside the left edge and 20 down meets the first card, so hit testing follows
    // the spread layout.
    EXPECT_EQ(area.HitTestBottom(area.GetBottomRect().left + 1, area.GetBottomRect().top + 20), 0);
}

}  // namespace
}  // namespace cardareatest
