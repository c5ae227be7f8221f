/*
 * Checks where the table's buttons stand and which of them are visible, using plain rectangles,
 * ids and phases with no window. The hand's state is turned into a phase, and the phase into a
 * list of buttons to show or hide, so the tests follow that chain from both ends. Smaller tests
 * cover the overlay for a wrong number of buried cards, the calls and the label texts.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "game/TableViewLayout.h"

namespace {

namespace B = TableButton;

TEST(TableViewLayout, PlacesAtFullScreen)
{
    // The expected rectangles are left, top, right and bottom. Play and bury share one place,
    // which works because no phase below shows both. The kCode2D rectangle reaches past the client
    // area on purpose of its numbers: left is -10 and bottom 718 in a height of 700.
    const TableViewLayout l = LayoutTableView(1000, 700, false);
    struct Case {
        int id;
        IntRect rect;
    } cases[] = {
        {B::kExchange, {510, 516, 574, 546}},   {B::kPass, {410, 516, 474, 546}},
        {B::kLevelsLabel, {958, 4, 996, 19}},   {B::kStart, {460, 516, 536, 546}},
        {B::kPlay, {460, 516, 524, 546}},       {B::kBury, {460, 516, 524, 546}},
        {B::kAskToWatch, {0, 672, 76, 694}},    {B::kChangeTable, {919, 665, 995, 695}},
        {B::kCode2D, {-10, 580, 104, 718}},     {B::kAutoPlayOn, {925, 540, 989, 567}},
        {B::kPeekBottom, {925, 660, 989, 687}}, {B::kCallSpades, {755, 518, 784, 555}},
        {B::kCallDiamonds, {860, 518, 889, 555}},
    };
    for (const auto& c : cases) {
        const IntRect* r = l.Find(c.id);
        // Find returns null for an id without a place, so this has to stop the test before the
        // rectangle is read.
        ASSERT_NE(r, nullptr) << c.id;
        EXPECT_EQ(r->left, c.rect.left) << c.id;
        EXPECT_EQ(r->top, c.rect.top) << c.id;
        EXPECT_EQ(r->right, c.rect.right) << c.id;
        EXPECT_EQ(r->bottom, c.rect.bottom) << c.id;
    }
    EXPECT_EQ(l.callFrame.left, 745);
    EXPECT_EQ(l.callFrame.right, 915);
    EXPECT_EQ(l.Find(B::kTest), nullptr);
}

TEST(TableViewLayout, SmallScreenMovesTheCallButtons)
{
    // The flag moves the diamonds button from 860 to 890 and the frame from 745 to 775, both 30 to
    // the right, so the button keeps its place inside the frame.
    const TableViewLayout l = LayoutTableView(1000, 700, true);
    EXPECT_EQ(l.Find(B::kCallDiamonds)->left, 890);
    EXPECT_EQ(l.Find(B::kCallDiamonds)->top, 540);
    EXPECT_EQ(l.callFrame.left, 775);
}

TEST(TableViewLayout, ButtonsByPhase)
{
    using P = ButtonPhase;
    struct Case {
        P phase;
        bool looker;
        bool exchangeOver;
        // Compared as a whole, so the order of the ids counts as well as their presence.
        std::vector<int> shown;
    } cases[] = {
        {P::BetweenHands, false, false, {B::kStart}},
        {P::Calling, false, false, {B::kCallDiamonds, B::kCallClubs, B::kCallHearts, B::kCallSpades}},
        {P::BankerBuries, false, false, {B::kBury}},
        {P::OwnExchangeTurn, false, false, {B::kExchange, B::kPass}},
        {P::OwnPlayTurn, false, false, {B::kPlay}},
        {P::OwnPlayTurn, false, true, {B::kPlay, B::kAutoPlayOn}},
        {P::OthersTurn, false, true, {B::kAutoPlayOn}},
        {P::OthersTurn, false, false, {}},
        {P::OwnPlayTurn, true, true, {B::kAskToWatch}},  // a looker-on never gets play buttons
        {P::OwnExchangeTurn, true, false, {B::kAskToWatch}},
    };
    for (const auto& c : cases) EXPECT_EQ(ButtonsShownIn(c.phase, c.looker, c.exchangeOver), c.shown);
    // The joker call buttons are never shown.
    for (P p : {P::BetweenHands, P::Calling, P::BankerBuries, P::OwnExchangeTurn, P::OwnPlayTurn, P::OthersTurn}) {
        // Asked with the exchange over and no looker-on, the combination in which the auto-play
        // button is added as well.
        const auto shown = ButtonsShownIn(p, false, true);
        EXPECT_EQ(std::count(shown.begin(), shown.end(), B::kCallBigJoker), 0);
        EXPECT_EQ(std::count(shown.begin(), shown.end(), B::kCallSmallJoker), 0);
    }
}

TEST(TableViewLayout, PhaseChangesCoverEveryGovernedButton)
{
    using P = ButtonPhase;
    // Keeps the ids to be shown, in list order, and drops the ones to be hidden.
    auto shownIds = [](const std::vector<ButtonChange>& changes) {
        std::vector<int> ids;
        for (const ButtonChange& c : changes)
            if (c.show) ids.push_back(c.id);
        return ids;
    };
    for (P p : {P::BetweenHands, P::Calling, P::BankerBuries, P::OwnExchangeTurn, P::OwnPlayTurn, P::OthersTurn,
                P::Over}) {
        const auto changes = PhaseButtonChanges(p, false, true);
        // Each phase yields one change for every governed button, in the order of kPhaseButtons.
        // Hides are listed too, so applying the list gives the right buttons whatever phase came
        // before. The size is asserted first because the loop indexes both lists.
        ASSERT_EQ(changes.size(), std::size(kPhaseButtons));
        for (size_t i = 0; i < changes.size(); ++i) EXPECT_EQ(changes[i].id, kPhaseButtons[i]);
    }
    // The start button goes when the deal starts, the call buttons when the banker buries.
    EXPECT_EQ(shownIds(PhaseButtonChanges(P::Calling, false, false)),
              (std::vector<int>{B::kCallDiamonds, B::kCallClubs, B::kCallHearts, B::kCallSpades}));
    EXPECT_EQ(shownIds(PhaseButtonChanges(P::BankerBuries, false, false)), (std::vector<int>{B::kBury}));
    EXPECT_EQ(shownIds(PhaseButtonChanges(P::OthersTurn, false, true)), (std::vector<int>{B::kAutoPlayOn}));
    EXPECT_TRUE(shownIds(PhaseButtonChanges(P::Over, false, true)).empty());
    // A looker-on's governed buttons are all hidden; the watch button is not among them.
    EXPECT_TRUE(shownIds(PhaseButtonChanges(P::OwnPlayTurn, true, true)).empty());
}

TEST(TableViewLayout, PhaseOfAHandReadAgain)
{
    using P = ButtonPhase;
    ButtonPhaseInput in;
    EXPECT_EQ(ButtonPhaseOf(in), P::BetweenHands);
    in.gameRuns = true;
    in.calling = true;
    EXPECT_EQ(ButtonPhaseOf(in), P::Over);  // the pass was sent: no call buttons
    in = {};
    // The input is cleared before each group, so flags from the phase before cannot decide the
    // result. Being banker is not enough to bury: the phase changes only when the bottom cards are
    // in the hand.
    in.gameRuns = in.burying = true;
    in.ownBanker = true;
    EXPECT_EQ(ButtonPhaseOf(in), P::OthersTurn);  // the bottom not in the hand yet
    in.ownHoldsBottom = true;
    EXPECT_EQ(ButtonPhaseOf(in), P::BankerBuries);
    in = {};
    in.gameRuns = in.exchanging = in.ownTurn = true;
    EXPECT_EQ(ButtonPhaseOf(in), P::OwnExchangeTurn);
    in.ownBanker = true;  // the banker never exchanges
    EXPECT_EQ(ButtonPhaseOf(in), P::OthersTurn);
    in = {};
    in.gameRuns = in.playing = true;
    // Playing without the own turn counts as somebody else's turn; ownTurn alone makes the
    // difference below.
    EXPECT_EQ(ButtonPhaseOf(in), P::OthersTurn);
    in.ownTurn = true;
    EXPECT_EQ(ButtonPhaseOf(in), P::OwnPlayTurn);
}

TEST(TableViewLayout, BuryOverlay)
{
    // The overlay shows the distance from 8 cards: 7 raised is 1 short, 9 is 1 over, 0 is 8 short.
    // At exactly 8 there is no bitmap.
    EXPECT_STREQ(BuryButtonOverlay(7).bitmap, "shao");
    EXPECT_EQ(BuryButtonOverlay(7).number, 1);
    EXPECT_STREQ(BuryButtonOverlay(9).bitmap, "duo");
    EXPECT_EQ(BuryButtonOverlay(9).number, 1);
    EXPECT_EQ(BuryButtonOverlay(8).bitmap, nullptr);
    EXPECT_EQ(BuryButtonOverlay(0).number, 8);
}

TEST(TableViewLayout, CallCountAndButton)
{
    EXPECT_EQ(CallCountToSend(2, true), 1);   // both copies, a single already overrides
    EXPECT_EQ(CallCountToSend(2, false), 2);
    EXPECT_EQ(CallCountToSend(1, true), 1);
    EXPECT_EQ(CallButtonForCard(0), B::kCallDiamonds);
    // 3 * 26 + 13 = 91 is a card of the second copy, so both copies of a spade lead to the same
    // button.
    EXPECT_EQ(CallButtonForCard(3 * 26 + 13), B::kCallSpades);
    // 104 to 107 are the jokers, -1 and 108 lie just outside the codes; 0 stands for no button in
    // all six cases.
    for (int joker : {104, 105, 106, 107, -1, 108}) EXPECT_EQ(CallButtonForCard(joker), 0) << joker;
}

TEST(TableViewLayout, Texts)
{
    EXPECT_EQ(LevelsLabelText("2", "A"), "2:A");
    // A null level name counts as empty text and the colon stays.
    EXPECT_EQ(LevelsLabelText(nullptr, "5"), ":5");
    const std::string base = WaitingText(0);
    // The dot is taken from the function's own output, so the test holds whatever character is
    // used. substr relies on the text for 1 beginning with the text for 0.
    const std::string dot = WaitingText(1).substr(base.size());
    EXPECT_FALSE(dot.empty());
    EXPECT_EQ(WaitingText(3), base + dot + dot + dot);
    EXPECT_EQ(WaitingText(4), base);
    // The dots cycle through four states. A plain remainder of -1 by 4 would be -1 in C++, so
    // negative steps need wrapping to reach three dots.
    EXPECT_EQ(WaitingText(-1), base + dot + dot + dot);
    EXPECT_NE(QuitCountdownText(30).find("30"), std::string::npos);
}

}  // namespace
