/*
 * Checks the decisions behind the player's own hand and the course of a round, each as a function
 * or small object that needs no window. Some tests fix allowances that are spent after one use,
 * others the cards a drag toggles, and others how received data is copied, bounded or refused. The
 * inputs often hold bad codes or counts, because refusal without a partial write is part of the
 * expected behaviour.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "game/TableViewHand.h"

namespace {

// Codes run in blocks of 26 for each suit and 13 for each copy, with ranks from 1: Code(1, 3) is
// 26 + 0 + 2 = 28.
int Code(int suit, int rank, int copy = 0) { return suit * 26 + copy * 13 + rank - 1; }

TEST(TableViewHand, RefusedPlayReplayedOnce)
{
    // BeginPlay grants one replay and MayReplay spends it, so the question must be asked only when
    // a replay will follow. This stops a play that is refused again from looping.
    PlayReplayGuard guard;
    guard.BeginPlay();
    EXPECT_TRUE(guard.MayReplay());   // the corrected list is played
    EXPECT_FALSE(guard.MayReplay());  // the replay refused again: the table is read instead
    guard.BeginPlay();                // the next play of the user
    EXPECT_TRUE(guard.MayReplay());
}

TEST(TableViewHand, FailedTableReadRelaunchesOnce)
{
    // The constructor's argument says whether the one relaunch has been used up already. It has to
    // be handed to the new client, because a fresh guard would allow another relaunch each time.
    RelaunchGuard fresh(false);
    EXPECT_TRUE(fresh.MayRelaunch());
    EXPECT_FALSE(fresh.MayRelaunch());
    RelaunchGuard relaunched(true);  // a client that a relaunch started
    EXPECT_FALSE(relaunched.MayRelaunch());
}

// Slots 15 pixels apart, slots 0..20 present.
HandStrip Strip()
{
    HandStrip s;
    // Covers x from 0 to 314 and gives -1 elsewhere: 125 falls on slot 8, while 315 is past the
    // end.
    s.slotAtX = [](int x) { return x >= 0 && x < 21 * 15 ? x / 15 : -1; };
    s.firstSlot = 0;
    s.firstX = 0;
    s.lastSlot = 20;
    s.lastX = 300;
    return s;
}

TEST(TableViewHand, DragTogglesEachPassedCard)
{
    HandDrag drag;
    // The pressed slot 5 is not in the first result, since Move returns just the slots reached
    // after it.
    drag.Press(5, 80, 40);
    EXPECT_EQ(drag.Move(125, 40, Strip()), (std::vector<int>{6, 7, 8}));
    EXPECT_EQ(drag.Move(127, 40, Strip()), (std::vector<int>{}));  // still over slot 8
    // Going back from slot 8 to slot 5 leaves out the slot the pointer was on and includes the one
    // it arrives at. A card crossed twice is therefore reported twice and ends as it began.
    EXPECT_EQ(drag.Move(80, 40, Strip()), (std::vector<int>{7, 6, 5}));
    EXPECT_EQ(drag.Move(130, 40, Strip()), (std::vector<int>{6, 7, 8}));
    drag.Release();
    EXPECT_EQ(drag.Move(200, 40, Strip()), (std::vector<int>{}));
}

TEST(TableViewHand, DragOutsideTheStripsEndsIt)
{
    HandDrag drag;
    drag.Press(3, 50, 40);
    // A position with no slot ends the drag for good: coming back over the cards at 100 no longer
    // toggles any, and a new Press is needed.
    EXPECT_EQ(drag.Move(-20, 40, Strip()), (std::vector<int>{}));
    EXPECT_FALSE(drag.IsDragging());
    EXPECT_EQ(drag.Move(100, 40, Strip()), (std::vector<int>{}));
}

TEST(TableViewHand, DragPassingTheEnds)
{
    HandStrip s = Strip();
    // Moving from 30 to 50 goes from slot 2 to slot 3 and also crosses x 40, so slot 0 is reported
    // after the slot reached by position.
    s.firstX = 40;  // the first present card sits between the pointer's positions
    HandDrag drag;
    drag.Press(2, 30, 40);
    EXPECT_EQ(drag.Move(50, 40, s), (std::vector<int>{3, 0}));
    HandDrag back;
    s = Strip();
    s.lastX = 100;
    back.Press(8, 125, 40);
    back.Move(130, 40, s);  // the anchor stays 8 (first pressed)
    EXPECT_EQ(back.Move(95, 40, s), (std::vector<int>{7, 6}));  // the anchor before was the pressed one
    EXPECT_EQ(back.Move(140, 40, s), (std::vector<int>{7, 8, 9}));
    EXPECT_EQ(back.Move(95, 40, s), (std::vector<int>{8, 7, 6, 20}));  // passed the last card's x
}

TEST(TableViewHand, RoundResultOnACopy)
{
    RoundResultRecord received{};
    received.table.banker = 0;
    received.table.continuation = kResultAutoStart;
    // Levels below 1 are raised to 1 in the view's copy, so 0 and -3 both become 1 while 5 stays.
    // The next banker is chair 2, whose level 5 must become the next level.
    received.level.levels[0] = 0;
    received.level.levels[1] = -3;
    received.level.levels[2] = 5;
    received.level.levels[3] = 1;
    received.level.nextBanker = 2;
    for (int i = 0; i < 8; ++i) received.level.bottom[i] = Code(1, i + 1);
    received.level.bottom[3] = 999;
    for (int c = 0; c < 4; ++c) received.table.scoreChange[c] = 10 * (c + 1);
    // A byte copy taken before the call lets the whole record be compared afterwards, so a write
    // to a field with no check of its own is noticed too.
    RoundResultRecord before;
    std::memcpy(&before, &received, sizeof before);

    RoundSummaryContext context;
    context.banker = 0;
    context.levelName = [](int level) { return std::to_string(level); };
    // Own chair 1 at position 3: chair c at position (c - 1 + 3) mod 4.
    const RoundResultView view = MakeRoundResultView(received, context, [](int chair) { return (chair + 2) % 4; });

    EXPECT_EQ(std::memcmp(&before, &received, sizeof before), 0) << "the received record was written";
    EXPECT_EQ(view.record.level.levels[0], 1);
    EXPECT_EQ(view.record.level.levels[1], 1);
    EXPECT_EQ(view.record.level.levels[2], 5);
    EXPECT_EQ(view.next.banker, 2);
    EXPECT_EQ(view.next.level, 5);
    EXPECT_TRUE(view.autoStart);
    EXPECT_FALSE(view.summary.empty());
    EXPECT_EQ(view.bottom[0], Code(1, 1));
    EXPECT_EQ(view.bottom[3], kNoCard);  // a bad code is shown as none
    EXPECT_EQ(view.scoreByPosition[3], 20);  // chair 1
    EXPECT_EQ(view.scoreByPosition[2], 10);  // chair 0
    EXPECT_EQ(view.scoreByPosition[0], 30);  // chair 2
}

TEST(TableViewHand, LookerHandHeldToTheHandSize)
{
    int hand[kHandListSize];
    // The 7 marks entries that were not written. It is filled in again for each case, so one
    // case's cards cannot pass for another's.
    std::fill(std::begin(hand), std::end(hand), 7);
    int codes[kHandListSize + 20];
    // The source is 20 entries longer than the hand, so the oversized count reads real data. The
    // remainder keeps each code valid, leaving the count as the only thing that varies.
    for (int i = 0; i < kHandListSize + 20; ++i) codes[i] = i % kCardCodeCount;
    struct Case {
        // A negative count writes nothing and returns 0, unlike bad codes or a null list below,
        // which return -1.
        int n;
        int written;
    } cases[] = {{5, 5}, {0, 0}, {kHandListSize, kHandListSize}, {kHandListSize + 20, kHandListSize}, {-4, 0}};
    for (const auto& c : cases) {
        std::fill(std::begin(hand), std::end(hand), 7);
        EXPECT_EQ(OverwriteLookerHand(hand, codes, c.n), c.written) << c.n;
        for (int i = 0; i < kHandListSize; ++i) EXPECT_EQ(hand[i], i < c.written ? codes[i] : 7) << c.n << "@" << i;
    }
    // The bad code sits at index 2, behind two good ones. That hand[0] is still 7 shows that the
    // codes are checked before the first is written.
    codes[2] = 108;
    std::fill(std::begin(hand), std::end(hand), 7);
    EXPECT_EQ(OverwriteLookerHand(hand, codes, 5), -1);
    EXPECT_EQ(hand[0], 7);
    EXPECT_EQ(OverwriteLookerHand(hand, nullptr, 3), -1);
}

TEST(TableViewHand, BankerMarkAndClearing)
{
    EXPECT_EQ(BankerMarkChair(false, 2), 2);
    EXPECT_EQ(BankerMarkChair(true, 2), -1);   // a player left
    EXPECT_EQ(BankerMarkChair(false, -1), -1); // banker -1 after a player left: no mark
    // Chairs run from 0 to 3, so 4 is refused like -1.
    EXPECT_EQ(BankerMarkChair(false, 4), -1);
    // Clearing is allowed only with both flags off and the last argument 0; each refusal changes
    // one of them.
    EXPECT_TRUE(MayClearForNextHand(false, false, 0));
    EXPECT_FALSE(MayClearForNextHand(true, false, 0));
    EXPECT_FALSE(MayClearForNextHand(false, true, 0));
    EXPECT_FALSE(MayClearForNextHand(false, false, 3));
}

TEST(TableViewHand, BuryAndExchangeChecksThroughTheRules)
{
    // Trump hearts, level "2": a bottom of plain clubs and diamonds.
    const int dealt[8] = {Code(1, 3), Code(1, 4), Code(1, 5), Code(1, 6), Code(0, 3), Code(0, 4), Code(0, 5), Code(2, 7)};
    // Nine entries, so that the count of 9 below stays inside the array. Only a count of exactly 8
    // can be accepted.
    int raised[9] = {Code(1, 3), Code(1, 4), Code(1, 5), Code(1, 6), Code(0, 3), Code(0, 4), Code(0, 5), Code(0, 6),
                     Code(0, 7)};
    EXPECT_TRUE(IsBuryAllowed(raised, 8, dealt, 2, 1));
    EXPECT_FALSE(IsBuryAllowed(raised, 7, dealt, 2, 1));
    EXPECT_FALSE(IsBuryAllowed(raised, 9, dealt, 2, 1));
    // The last two arguments are trump suit 2 and level rank 1, which makes the two of spades a
    // level card outside the trump suit.
    raised[0] = Code(3, 1);  // a level card may not be buried
    EXPECT_FALSE(IsBuryAllowed(raised, 8, dealt, 2, 1));
    raised[0] = 200;
    EXPECT_FALSE(IsBuryAllowed(raised, 8, dealt, 2, 1));

    const int given[1] = {Code(1, 3)};
    const int taken[1] = {Code(1, 4)};
    EXPECT_FALSE(IsExchangeAllowed(given, 0, taken, 1, 2, 1));
    EXPECT_FALSE(IsExchangeAllowed(given, 1, taken, 0, 2, 1));
    const int bad[1] = {-7};
    EXPECT_FALSE(IsExchangeAllowed(bad, 1, taken, 1, 2, 1));
    // The array holds one card, so this call stays in bounds only if the count is refused before
    // the cards are read.
    EXPECT_FALSE(IsExchangeAllowed(given, 40, taken, 1, 2, 1));
}

TEST(TableViewHand, RefreshPlans)
{
    // The braces are matched by position, so a field moved in either struct would silently change
    // these rows. The last two rows differ in the final input alone: a relaunched client shows the
    // start button where a fresh one starts waiting.
    struct Case {
        const char* name;
        RefreshInput in;
        RefreshPlan plan;
    } cases[] = {
        {"looker-on", {true, false, false, false}, {false, true, false, false, false, true}},
        {"re-entering player", {false, true, false, false}, {true, true, false, false, false, false}},
        {"fresh player", {false, false, false, false}, {false, false, true, false, true, false}},
        {"fresh player, seated by the server", {false, false, true, false}, {false, false, true, true, false, false}},
        {"relaunched, seated by the server", {false, false, true, true}, {false, false, true, false, true, false}},
    };
    for (const auto& c : cases) {
        const RefreshPlan p = PlanRefresh(c.in);
        EXPECT_EQ(p.answerPresence, c.plan.answerPresence) << c.name;
        EXPECT_EQ(p.rebuildFromState, c.plan.rebuildFromState) << c.name;
        EXPECT_EQ(p.showDealStack, c.plan.showDealStack) << c.name;
        EXPECT_EQ(p.startWaiting, c.plan.startWaiting) << c.name;
        EXPECT_EQ(p.stopWaitingAndShowStart, c.plan.stopWaitingAndShowStart) << c.name;
        EXPECT_EQ(p.showWatchButton, c.plan.showWatchButton) << c.name;
    }
}

}  // namespace
