/*
 * Exercises CardAreaModel without a window. A fixture gives each model test a fixed view size and
 * freshly reset areas; the test then fills hands, bottom, played areas or deal stack and reads the
 * result back through slots, counts, hit tests or lists of draw items. Slots tie these together:
 * whether a slot is present, which card it holds and how far it is offset decide both what a click
 * finds and what is drawn. Face indexes, sort keys and number glyphs are static functions and are
 * tested without the fixture.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/CardAreaModel.h"
#include "game/GameCards.h"
#include "tests/cardarea/CardAreaTestSupport.h"

namespace cardareatest {
namespace {

// The same size as the first geometry case, so the bottom lies at 300, 268 to 469, 380 and the own
// hand at 71, 555 to 697, 681. The literal view coordinates in the tests rely on this.
constexpr int kWidth = 768;
constexpr int kHeight = 705;

class CardAreaModelTest : public testing::Test {
protected:
    // Runs before each test on a new fixture object, so no cards, selection or previous trick
    // carry over from one test to the next.
    void SetUp() override
    {
        m.SetViewSize(kWidth, kHeight);
        m.ResetHands();
        m.ResetPlayedAreas();
        m.ResetBottom();
        m.ResetDealStack();
    }
    // Only the first n entries of the buffer are taken, as the rest is not initialised here. Slots
    // that are present but hold no known card are part of the list and read as -1.
    std::vector<int> Hand(int position) const
    {
        int out[33];
        const int n = m.GetHandList(position, out);
        return std::vector<int>(out, out + n);
    }
    // Fills position 3, the hand of the player at this screen. The count comes from the cards
    // given, not from the length of the list passed on.
    void SetOwn(std::vector<int> cards)
    {
        const int n = static_cast<int>(cards.size());
        std::vector<int> list = List(cards);
        m.SetHand(3, n, list.data());
    }
    CardAreaModel m;
};

// ---- face index ------------------------------------------------------------

TEST(CardAreaFaces, EveryCodeHasItsFace)
{
    // Within a suit the "3" is face 0 up to the ace at 11, the "2" is 12; suits
    // diamonds, clubs, hearts, spades; both copies share a face.
    for (int suit = 0; suit < 4; ++suit)
        for (int rank = 1; rank <= 13; ++rank)
            for (int copy = 0; copy < 2; ++copy) {
                // Rank 1 is the "2" and rank 13 the ace. Suit 2 with rank 13 gives 2 * 13 + 11 =
                // 37, and with rank 1 it gives 26 + 12 = 38.
                const int expected = suit * 13 + (rank == 1 ? 12 : rank - 2);
                EXPECT_EQ(CardAreaModel::FaceIndexOfCard(Card(suit, rank, copy)), expected)
                    << "suit " << suit << " rank " << rank << " copy " << copy;
            }
    // The suits use faces 0..51, so the jokers follow at 52 and 53. The copies of a joker are two
    // codes apart: 104 with 106, 105 with 107.
    EXPECT_EQ(CardAreaModel::FaceIndexOfCard(104), 52);
    EXPECT_EQ(CardAreaModel::FaceIndexOfCard(106), 52);
    EXPECT_EQ(CardAreaModel::FaceIndexOfCard(105), 53);
    EXPECT_EQ(CardAreaModel::FaceIndexOfCard(107), 53);
    // 108 is the first code past the deck. Codes outside 0..107 must give -1, since any other
    // result would be taken for a picture.
    for (int bad : {-1, -2, 108, 251, 1 << 30}) EXPECT_EQ(CardAreaModel::FaceIndexOfCard(bad), -1) << bad;
}

TEST_F(CardAreaModelTest, CardsWithoutAFaceAreNotDrawn)
{
    SetOwn({Card(S, 13), Card(H, 2)});
    m.SetBottomCards(List({Card(D, 3), 200, -1, 5, 6, 7, 8, 9}).data());
    EXPECT_EQ(m.GetBottomCard(1), kNoCard);   // 200 is kept out
    m.LayoutBottom(true);
    // The whole bottom is made present, so the two items missing below can only be due to slots
    // without a card.
    m.SetBottomPresent(true);
    std::vector<CardDrawItem> items;
    m.AppendBottomItems(items);
    EXPECT_EQ(items.size(), 6u);   // slots 1 and 2 hold no card
}

// ---- sorting ---------------------------------------------------------------

struct SortCase {
    const char* name;
    // kSuitJokers stands for a game without a trump suit.
    int trumpSuit;
    // Counted like the card ranks: 1 is the "2", 5 the "6", 13 the ace.
    int level;
    std::vector<int> expected;   // the hand as it reads from the left
};

// Each expected hand reads jokers, level cards, trump suit, side suits. Among the level cards the
// trump one leads and the others follow as spades, hearts, clubs, diamonds. The suits after that
// alternate in colour starting from the trump, which is why the order of the side suits changes
// with it: clubs trump gives hearts, spades, diamonds, but diamonds trump gives spades, hearts,
// clubs.
std::vector<SortCase> SortCases()
{
    return {
        // Hearts trump, level "6" (5): jokers, level hearts, spades, clubs,
        // diamonds, then hearts, spades, diamonds, clubs from the ace down.
        {"hearts",
         H,
         5,
         {kBigJoker, kBigJoker2, kSmallJoker, Card(H, 5), Card(S, 5), Card(C, 5), Card(D, 5), Card(H, 13), Card(H, 1),
          Card(S, 13), Card(S, 12), Card(S, 4), Card(D, 9), Card(D, 1), Card(C, 13), Card(C, 2)}},
        // No trump sorts like spades with the level spade as the main card.
        {"no trump",
         kSuitJokers,
         1,
         {kBigJoker, kSmallJoker, Card(S, 1), Card(H, 1), Card(C, 1), Card(D, 1), Card(S, 13), Card(S, 5), Card(H, 13),
          Card(H, 12), Card(C, 9), Card(D, 13), Card(D, 2)}},
        {"spades",
         S,
         13,
         {kSmallJoker2, Card(S, 13), Card(H, 13), Card(C, 13), Card(D, 13), Card(S, 12), Card(S, 1), Card(H, 12),
          Card(C, 10), Card(D, 4)}},
        // Diamonds trump: diamonds, then spades, hearts, clubs.
        {"diamonds",
         D,
         9,
         {kBigJoker, Card(D, 9), Card(S, 9), Card(H, 9), Card(C, 9), Card(D, 13), Card(D, 1), Card(S, 11), Card(H, 13),
          Card(C, 13), Card(C, 8)}},
        // Clubs trump: clubs, hearts, spades, diamonds.
        {"clubs",
         C,
         2,
         {Card(C, 2), Card(S, 2), Card(H, 2), Card(D, 2), Card(C, 13), Card(C, 1), Card(H, 5), Card(S, 13),
          Card(S, 3), Card(D, 13)}},
    };
}

TEST_F(CardAreaModelTest, OwnHandSortsAroundTheTrump)
{
    for (const SortCase& c : SortCases()) {
        SCOPED_TRACE(c.name);
        // Dealt in reverse order of the expected reading.
        std::vector<int> dealt(c.expected.rbegin(), c.expected.rend());
        SetOwn(dealt);
        m.SortHandBy(3, MainCardOf(c.trumpSuit, c.level));
        EXPECT_EQ(Hand(3), c.expected);
        // Sorting also stores its main card as the reference card. Checking it in each round shows
        // that the value of the round before was replaced.
        EXPECT_EQ(m.GetReferenceCard(), MainCardOf(c.trumpSuit, c.level));
    }
}

TEST_F(CardAreaModelTest, SortKeepsTheFilledSlotsAndBothCopies)
{
    SetOwn({Card(D, 3), Card(S, 13, 1), Card(S, 13, 0), Card(H, 7)});
    m.SortHandBy(3, MainCardOf(H, 7));
    // 4 cards fill slots 14..17.
    EXPECT_EQ(m.FirstCardSlot(3), 14);
    EXPECT_EQ(m.LastCardSlot(3), 17);
    // The two spade aces were dealt with copy 1 first. Copy 0 must still come out on the left, so
    // cards with the same face have a fixed order too.
    EXPECT_EQ(Hand(3), (std::vector<int>{Card(H, 7), Card(S, 13, 0), Card(S, 13, 1), Card(D, 3)}));
    // An empty hand and a single card are left alone.
    m.SetHand(0, 0, nullptr);
    // A null list is passed together with a count of 0, so there is nothing to read from it.
    m.SortHandBy(0, MainCardOf(H, 7));
    EXPECT_EQ(m.CountHandCards(0), 0);
}

// A larger key reads further left. With spades as trump the level cards run 161, 160, 159, 158 for
// spades, hearts, clubs and diamonds, below the jokers at 164 and 165. This is the order the
// sorting test expects for its "spades" case.
TEST(CardAreaKeys, LevelCardsAndJokers)
{
    const int main = MainCardOf(S, 4);
    EXPECT_EQ(CardAreaModel::HandSortKey(105, main), 165);
    EXPECT_EQ(CardAreaModel::HandSortKey(106, main), 164);
    EXPECT_EQ(CardAreaModel::HandSortKey(Card(S, 4, 1), main), 161);
    EXPECT_EQ(CardAreaModel::HandSortKey(Card(D, 4), main), 158);
    EXPECT_EQ(CardAreaModel::HandSortKey(Card(C, 4), main), 159);
    EXPECT_EQ(CardAreaModel::HandSortKey(Card(H, 4), main), 160);
    // The key of an empty slot lies below those of real cards.
    EXPECT_EQ(CardAreaModel::HandSortKey(-1, main), -1);
    EXPECT_TRUE(CardAreaModel::IsLevelOrJoker(Card(H, 4), 4));
    EXPECT_TRUE(CardAreaModel::IsLevelOrJoker(104, 4));
    EXPECT_FALSE(CardAreaModel::IsLevelOrJoker(Card(H, 5), 4));
    // 300 lies above the joker codes, so a check for "104 or more" alone would wrongly accept it.
    EXPECT_FALSE(CardAreaModel::IsLevelOrJoker(300, 4));
}

// ---- filling ---------------------------------------------------------------

TEST_F(CardAreaModelTest, HandsFillCentred)
{
    std::vector<int> cards;
    for (int i = 0; i < 25; ++i) cards.push_back(i);
    SetOwn(cards);
    // The first slot is (33 - count) / 2: 25 cards start at 8 / 2 = 4 and end at 4 + 24 = 28.
    EXPECT_EQ(m.FirstCardSlot(3), 4);
    EXPECT_EQ(m.LastCardSlot(3), 28);
    for (int i = 25; i < 33; ++i) cards.push_back(i);
    SetOwn(cards);
    EXPECT_EQ(m.FirstCardSlot(3), 0);
    EXPECT_EQ(m.LastCardSlot(3), 32);
    // A count beyond the hand is held to its 33 slots; codes outside 0..107 are dropped.
    std::vector<int> bad = List({1, 2, 500, 3});
    m.SetHand(3, 99, bad.data());
    // The dropped 500 leaves no entry behind: 3 follows 2 directly in the list.
    EXPECT_EQ(Hand(3), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(m.FirstCardSlot(3), 0);
}

TEST_F(CardAreaModelTest, ReplaceAndPlaceholders)
{
    SetOwn({10, 11, 12, 13, 14});
    std::vector<int> now = List({20, 21, 22});
    // No count is passed: the five slots filled before stay present and only their cards change.
    // The two slots without a new card hold -1, a card that is there but not known.
    m.ReplaceHandCards(3, now.data());
    EXPECT_EQ(Hand(3), (std::vector<int>{20, 21, 22, -1, -1}));
    std::vector<int> played = List({20, 21});
    int out[33];
    // Five held less two played leaves three placeholders, written as 0, and then -1 ends the
    // list. It depends on how many cards there are, not on which: 20 and 21 need not be known to
    // the hand.
    EXPECT_EQ(m.PlaceholderHand(3, played.data(), out), 3);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[2], 0);
    EXPECT_EQ(out[3], -1);
    // More played than held gives none.
    std::vector<int> many = List({1, 2, 3, 4, 5, 6, 7});
    // Seven played from five held must not give a negative count.
    EXPECT_EQ(m.PlaceholderHand(3, many.data(), out), 0);
}

TEST_F(CardAreaModelTest, QueriesOnTheHand)
{
    SetOwn({Card(H, 5, 0), Card(H, 5, 1), Card(S, 5), 104, 106, 105});
    // Copies are matched by face: copy 0 finds both hearts, 104 also finds 106, and 107 is counted
    // through the 105 in the hand although 107 itself is not held.
    EXPECT_EQ(m.CountSameCard(3, Card(H, 5)), 2);
    EXPECT_EQ(m.CountSameCard(3, Card(S, 5)), 1);
    EXPECT_EQ(m.CountSameCard(3, 104), 2);
    EXPECT_EQ(m.CountSameCard(3, 107), 1);
    // Six cards start at slot 13, so the spade, third in the hand, is in slot 15.
    EXPECT_EQ(m.FindHandSlot(3, Card(S, 5)), m.FirstCardSlot(3) + 2);
    EXPECT_EQ(m.FindHandSlot(3, Card(D, 5)), -1);
    std::vector<int> without = List({Card(H, 5, 1), 104});
    int out[33];
    // Here the exact code counts, unlike in CountSameCard: removing copy 1 of the heart and 104
    // keeps copy 0 and 106.
    EXPECT_EQ(m.HandWithout(3, out, without.data()), 4);
    EXPECT_EQ(out[0], Card(H, 5, 0));
    EXPECT_EQ(out[1], Card(S, 5));
    // Positions outside 0..3 are answered as an empty hand.
    EXPECT_EQ(m.FirstCardSlot(7), -1);
    EXPECT_EQ(m.CountHandCards(-1), 0);
}

// ---- hit tests and selection -------------------------------------------------

struct HitCase {
    // Measured from the top left corner of the own hand's rectangle, not of the view.
    int x, y;
    int raisedSlot;   // -1 none
    // A slot index, not a card code; -1 when nothing is hit.
    int expected;
};

TEST_F(CardAreaModelTest, HitTestFindsTheTopmostOwnCard)
{
    std::vector<int> cards;
    for (int i = 0; i < 25; ++i) cards.push_back(i);   // slots 4..28, x = 17 k
    // Slot k covers x from 17 k to 17 k + 70, and rows 16..111 when lowered or 0..95 when raised.
    // At x = 175 that takes in slots 7 (119..189) to 10 (170..240). Row 100 is below a raised slot
    // 10, so slot 9 answers there, while with slot 9 raised instead the lowered slot 10 does.
    const HitCase cases[] = {
        {175, 20, -1, 10},    // slots 7..10 overlap here: the last drawn wins
        {175, 111, -1, 10},   // the last row of the 96-pixel rectangle
        {175, 112, -1, -1},   // the lowest 14 pixels of an 82 x 110 face hit nothing
        {175, 10, -1, -1},    // above the lowered cards
        {175, 10, 9, 9},      // a raised card answers above the others
        {175, 95, 10, 10},    // a raised card answers down to its 96th row
        {175, 100, 10, 9},    // below it the card behind answers
        {175, 100, 9, 10},
        {67, 50, -1, -1},     // left of slot 4
        {68, 50, -1, 4},
        {546, 50, -1, 28},
        {547, 50, -1, -1},    // right of the last card's 71 pixels
    };
    for (const HitCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y << " raised " << c.raisedSlot);
        // Filling the hand again also lowers the card raised by the previous case. Without that,
        // slot 9 would still be up when it is expected to answer at row 100.
        SetOwn(cards);
        if (c.raisedSlot >= 0) m.SetSelected(3, c.raisedSlot, true);
        EXPECT_EQ(m.HitTestHand(c.x, c.y), c.expected);
    }
}

TEST_F(CardAreaModelTest, HitTestSkipsSlotsThatAreNotPresent)
{
    SetOwn({1, 2, 3});
    const int first = m.FirstCardSlot(3);
    // Three cards start at slot 15, so x is 295. All three faces cover it, and the rightmost must
    // win.
    const int x = 17 * first + 40;
    EXPECT_EQ(m.HitTestHand(x, 50), first + 2);
    m.SetHandPresent(3, false);
    EXPECT_EQ(m.HitTestHand(x, 50), -1);
}

TEST_F(CardAreaModelTest, SelectionRaisesSixteenPixels)
{
    SetOwn({1, 2, 3});
    const int slot = m.FirstCardSlot(3);
    // Offsets in the own hand are 16 for a lowered card and 0 for a raised one, so raising makes y
    // smaller.
    EXPECT_EQ(m.HandSlot(3, slot)->y, 16);
    const IntRect low = m.GetHandSlotRect(3, slot);
    m.SetSelected(3, slot, true);
    EXPECT_TRUE(m.IsSelected(3, slot));
    EXPECT_EQ(m.GetHandSlotRect(3, slot).top, low.top - 16);
    m.SetSelected(3, slot, false);
    EXPECT_EQ(m.GetHandSlotRect(3, slot), low);
    // Other hands keep their offsets.
    std::vector<int> list = List({0, 0});
    m.SetHand(1, 2, list.data());
    const int top = m.FirstCardSlot(1);
    const int y = m.HandSlot(1, top)->y;
    // Position 1 lies along the top edge and shows backs; selecting there must not move anything.
    m.SetSelected(1, top, true);
    EXPECT_EQ(m.HandSlot(1, top)->y, y);
    // Slots outside the hand change nothing.
    m.SetSelected(3, 33, true);
    m.SetSelected(3, -1, true);
    m.SetSelected(4, 0, true);
    EXPECT_EQ(m.CountSelected(3), 0);
}

TEST_F(CardAreaModelTest, SelectCardsLastAndAll)
{
    SetOwn({1, 2, 3, 4, 5});
    // 99 is not in the hand and is passed over without raising anything else.
    std::vector<int> chosen = List({2, 4, 99});
    m.SelectCards(3, chosen.data());
    int out[33];
    EXPECT_EQ(m.GetSelected(3, out), 2);
    EXPECT_EQ(out[0], 2);
    EXPECT_EQ(out[1], 4);
    EXPECT_EQ(m.GetUnselected(3, out), 3);
    // The earlier choice is lowered first, which is why only the 5 is selected now and no longer 2
    // and 4.
    m.SelectLast(3);
    EXPECT_EQ(m.GetSelected(3, out), 1);
    EXPECT_EQ(out[0], 5);
    m.SelectAll(3, true);
    EXPECT_EQ(m.CountSelected(3), 5);
    // Raising more than the hand holds raises what it holds.
    EXPECT_EQ(m.SelectLastCards(3, 40), 5);
}

TEST_F(CardAreaModelTest, SlotAtXForDrags)
{
    std::vector<int> cards;
    for (int i = 0; i < 25; ++i) cards.push_back(i);
    SetOwn(cards);
    // A drag has no miss at the sides: x before the first card gives the first slot, x beyond the
    // last card the last one. In between, x / 17 decides, as 173 / 17 = 10.
    EXPECT_EQ(m.SlotAtX(0), 4);
    EXPECT_EQ(m.SlotAtX(68), 4);
    EXPECT_EQ(m.SlotAtX(900), 28);
    EXPECT_EQ(m.SlotAtX(17 * 10 + 3), 10);
    m.SetSmallScreen(true);
    // On the small screen only the left part of each 17-pixel step counts. 185 is 15 pixels into
    // slot 10 and gives none, though the normal division would still yield 10.
    EXPECT_EQ(m.SlotAtX(17 * 10 + 15), -1);   // past the 13-pixel strip
    EXPECT_EQ(m.SlotAtX(17 * 10 + 13), 10);
    m.SetHandPresent(3, false);
    // With no slot present there is no first or last card to fall back on.
    EXPECT_EQ(m.SlotAtX(100), -1);
}

// ---- bottom ----------------------------------------------------------------

TEST_F(CardAreaModelTest, BottomLayoutsAndHitTest)
{
    const std::vector<int> cards = List({1, 2, 3, 4, 5, 6, 7, 8});
    m.SetBottomCards(cards.data());
    m.SetBottomPresent(true);
    // The point lies inside the bottom's rectangle, so the miss comes from the layout and not from
    // the position.
    EXPECT_EQ(m.HitTestBottom(310, 300), -1);   // compact and face down
    m.LayoutBottom(true);
    const IntRect bottom = m.GetBottomRect();
    // Slot i at (left + 14 i, top + 16); the topmost slot wins.
    EXPECT_EQ(m.HitTestBottom(bottom.left + 1, bottom.top + 16), 0);
    // The last pixel of the last card: 98 + 70 = 168 and 16 + 95 = 111, the far corner of the 169
    // x 112 rectangle.
    EXPECT_EQ(m.HitTestBottom(bottom.left + 14 * 7 + 70, bottom.top + 16 + 95), 7);
    // x = 20 is covered by slot 0 (0..70) and slot 1 (14..84); slot 2 begins at 28.
    EXPECT_EQ(m.HitTestBottom(bottom.left + 20, bottom.top + 20), 1);
    EXPECT_EQ(m.HitTestBottom(bottom.left + 20, bottom.top + 16 + 96), -1);
    m.SelectBottom(1, true);
    // Bottom offsets count from the lowered row, so raised is -16, while a raised card in the own
    // hand has 0.
    EXPECT_EQ(m.BottomSlot(1)->y, -16);
    EXPECT_EQ(m.HitTestBottom(bottom.left + 20, bottom.top + 5), 1);   // raised into the 16 pixels above
    EXPECT_EQ(m.CountSelectedBottom(), 1);
    int out[33];
    EXPECT_EQ(m.GetSelectedBottom(out), 1);
    EXPECT_EQ(out[0], 2);
    m.SelectAllBottom(false);
    EXPECT_EQ(m.CountSelectedBottom(), 0);
    // A card not in the bottom has no slot, never slot 0.
    EXPECT_EQ(m.FindBottomSlot(3), 2);
    // The -1 for "not found" must be tested before it is used as a slot.
    EXPECT_EQ(m.FindBottomSlot(50), -1);
    EXPECT_EQ(m.FindBottomSlot(-1), -1);
}

TEST_F(CardAreaModelTest, TakeSelectedAsBottomNeedsExactlyEight)
{
    std::vector<int> cards;
    for (int i = 0; i < 33; ++i) cards.push_back(i + 40);
    SetOwn(cards);
    const std::vector<int> before = List({1, 2, 3, 4, 5, 6, 7, 8});
    // The refused counts come first, so the bottom is still the old one until the round with
    // eight.
    for (int raised : {7, 9, 8}) {
        SCOPED_TRACE(raised);
        m.SetBottomCards(before.data());
        // This lowers what the previous round raised. Going from 9 to 8 would otherwise leave nine
        // cards selected.
        m.SelectLastCards(3, raised);
        // The number of raised cards is returned even when the bottom is left as it was, so a
        // caller has to compare it with 8.
        EXPECT_EQ(m.TakeSelectedAsBottom(), raised);
        // The hand holds 40..72 in slots 0..32, so the last eight are slots 25..32 with cards
        // 65..72.
        EXPECT_EQ(m.GetBottomCard(0), raised == 8 ? 65 : 1);
        EXPECT_EQ(m.GetBottomCard(7), raised == 8 ? 72 : 8);
    }
}

TEST_F(CardAreaModelTest, ExchangeableCardsMoveRight)
{
    // 2, 5, 9, 10, K, small joker, 3, 8.
    const std::vector<int> bottom = {Card(H, 1), Card(H, 4), Card(S, 8), Card(D, 9),
                                     Card(C, 12), kSmallJoker, Card(D, 2), Card(C, 7)};
    m.SetBottomCards(bottom.data());
    m.ReorderBottomForExchange();
    // Jokers and point cards (5, 10, K) fill from the left in their old order. The others fill
    // from the right, which reverses them: 2, 9, 3, 8 become 8, 3, 9, 2.
    const int expected[8] = {Card(H, 4), Card(D, 9), Card(C, 12), kSmallJoker,
                             Card(C, 7), Card(D, 2), Card(S, 8), Card(H, 1)};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(m.GetBottomCard(i), expected[i]) << i;
        EXPECT_EQ(m.BottomSlot(i)->exchangeMark, i >= 4 ? 1 : 0) << i;
    }
    EXPECT_FALSE(CardAreaModel::IsExchangeableCard(Card(H, 4)));   // the "5" carries points
    EXPECT_TRUE(CardAreaModel::IsExchangeableCard(Card(H, 8)));
    EXPECT_FALSE(CardAreaModel::IsExchangeableCard(Card(H, 9)));
    EXPECT_FALSE(CardAreaModel::IsExchangeableCard(105));
}

// ---- played areas ------------------------------------------------------------

TEST_F(CardAreaModelTest, PlayedAreasAndThePreviousTrick)
{
    const std::vector<int> two = List({Card(S, 13), Card(S, 12)});
    // Two cards centred in 33 slots start at (33 - 2) / 2 = 15.
    for (int p = 0; p < 4; ++p) m.SetPlayed(p, 2, two.data());
    // 1 and 3 are centred, 0 and 2 start at slot 0.
    EXPECT_TRUE(m.PlayedSlot(1, 15)->present);
    EXPECT_TRUE(m.PlayedSlot(3, 16)->present);
    EXPECT_TRUE(m.PlayedSlot(0, 0)->present);
    EXPECT_TRUE(m.PlayedSlot(2, 1)->present);
    EXPECT_TRUE(m.IsTrickComplete());
    // Position 2 reads from right to left: its first card rightmost, drawn last.
    EXPECT_GT(m.GetPlayedSlotRect(2, 0).left, m.GetPlayedSlotRect(2, 1).left);
    std::vector<CardDrawItem> items;
    m.AppendPlayedItems(items, 2);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].face, CardAreaModel::FaceIndexOfCard(Card(S, 12)));
    EXPECT_EQ(items[1].face, CardAreaModel::FaceIndexOfCard(Card(S, 13)));
    // Cards of position 2 are placed from the right edge inwards, so even a short play touches
    // that edge.
    EXPECT_EQ(items[1].rect.right, m.GetPlayedAreaRect(2).right);

    // The copy has to come before the areas are cleared, or the previous trick would be lost.
    m.CopyPlayedToPreviousTrick();
    // The result has one bit for each position that was cleared: 0, 1 and 2 give binary 111, and
    // position 3 was spared.
    EXPECT_EQ(m.ClearOtherPlayed(3), 0b0111);
    m.ClearPlayed(3);
    EXPECT_EQ(m.CountPlayed(3), 0);
    EXPECT_FALSE(m.IsTrickComplete());
    EXPECT_EQ(m.PreviousTrickSlot(2, 0)->card, Card(S, 13));
    // The peek shows the previous trick in the played areas' places.
    m.SetPlayedView(PlayedView::PreviousTrick);
    // Two cards: one step of 14 and a full face of 71. The live area of position 0 is already
    // empty, so these bounds can only come from the copy.
    EXPECT_EQ(m.GetPlayedBounds(0), (CardAreaGeometry::Sized(m.GetPlayedAreaRect(0).left, m.GetPlayedAreaRect(0).top, 14 + 71, 96)));
    m.SetPlayedView(PlayedView::Played);
    EXPECT_EQ(m.GetPlayedBounds(0), IntRect{});

    const std::vector<int> one = List({Card(D, 3)});
    m.SetPlayed(3, 1, one.data());
    m.SetPlayed(0, 1, one.data());
    // Two of the four positions have played, so the trick is still open.
    EXPECT_FALSE(m.IsTrickComplete());
}

TEST_F(CardAreaModelTest, CapturedPointsFromThePreviousTrick)
{
    // Set before collecting, because the captured cards are sorted around this main card.
    m.SetSortMainCard(MainCardOf(H, 2));
    const std::vector<int> a = List({Card(S, 4), Card(S, 3)});    // 5 and 4 of spades
    const std::vector<int> b = List({Card(S, 9), Card(S, 12)});   // 10 and K
    const std::vector<int> c = List({Card(S, 1), Card(S, 6)});
    const std::vector<int> d = List({Card(H, 4), Card(S, 13)});
    m.SetPlayed(0, 2, a.data());
    m.SetPlayed(1, 2, b.data());
    m.SetPlayed(2, 2, c.data());
    m.SetPlayed(3, 2, d.data());
    m.CopyPlayedToPreviousTrick();
    // The return value counts cards, not points: 5, 10, K and the hearts 5 are four cards, though
    // they are worth 30 points.
    EXPECT_EQ(m.CollectCapturedPoints(1), 4);
    int out[33];
    ASSERT_EQ(m.GetCapturedList(1, out), 4);
    // Sorted around hearts: the hearts 5, then spades K, 10, 5.
    EXPECT_EQ(out[0], Card(H, 4));
    EXPECT_EQ(out[1], Card(S, 12));
    EXPECT_EQ(out[2], Card(S, 9));
    EXPECT_EQ(out[3], Card(S, 4));
    // A second trick adds to them; centred for position 1.
    EXPECT_EQ(m.CollectCapturedPoints(1), 8);
    EXPECT_TRUE(m.CapturedSlot(1, 12)->present);
    EXPECT_FALSE(m.CapturedSlot(1, 11)->present);
    EXPECT_EQ(m.CollectCapturedPoints(9), 0);
}

// ---- deal ------------------------------------------------------------------

TEST_F(CardAreaModelTest, DealStepsToTwentyFivePerHand)
{
    m.ShowDealStack(true);
    m.StartDeal(1);
    std::vector<int> order;
    int steps = 0;
    DealStepResult r;
    do {
        r = m.DealStep();
        // This must be a fatal check: if dealing stopped early, finished would never be set and
        // the loop would not end.
        ASSERT_TRUE(r.dealt);
        // Cards leave the stack from slot 0 upwards, one for each step.
        EXPECT_EQ(r.stackSlot, steps);
        if (steps < 8) order.push_back(r.position);
        // A card goes straight to its place in the full hand of 25, so hands do not shift while
        // they grow. Step 0 goes to slot 4, step 99 to 4 + 24 = 28.
        EXPECT_EQ(r.slot, 4 + steps / 4);
        ++steps;
    } while (!r.finished);
    EXPECT_EQ(steps, 100);
    // From the starting position the deal counts down and wraps from 0 to 3.
    EXPECT_EQ(order, (std::vector<int>{1, 0, 3, 2, 1, 0, 3, 2}));
    for (int p = 0; p < 4; ++p) {
        EXPECT_EQ(m.CountHandCards(p), 25);
        EXPECT_EQ(m.FirstCardSlot(p), 4);
        EXPECT_EQ(m.LastCardSlot(p), 28);
    }
    // The last 8 stack slots stay: they are the bottom.
    for (int i = 0; i < 108; ++i) EXPECT_EQ(m.DealStackSlot(i)->present, i >= 100 ? 1 : 0) << i;
    EXPECT_FALSE(m.DealStep().dealt);
    EXPECT_FALSE(m.IsDealing());
}

TEST_F(CardAreaModelTest, DealStackLayoutAndDrawingOrder)
{
    EXPECT_EQ(m.DealStackSlot(0)->x, 0);
    EXPECT_EQ(m.DealStackSlot(53)->y, 52);
    // Slot 54 begins the second pile, 58 pixels to the right of the first.
    EXPECT_EQ(m.DealStackSlot(54)->x, 58);
    EXPECT_EQ(m.DealStackSlot(107)->y, 52);
    m.ShowDealStack(true);
    std::vector<CardDrawItem> items;
    m.AppendDealStackItems(items);
    ASSERT_EQ(items.size(), 108u);
    const IntRect stack = m.GetDealStackRect();
    // The highest slot is drawn first and slot 0 last, so slot 0 lies on top and is also the first
    // one dealt.
    EXPECT_EQ(items.front().rect, CardAreaGeometry::Sized(stack.left + 58, stack.top + 52, 50, 68));   // slot 107 first
    EXPECT_EQ(items.back().rect, CardAreaGeometry::Sized(stack.left, stack.top, 50, 68));
    EXPECT_EQ(CardAreaGeometry::Union(stack, items.front().rect), stack);
}

// ---- flights ---------------------------------------------------------------

struct FlightCase {
    int steps, x0, y0, x1, y1;
    // The length of this list is also the number of frames expected, which can differ from the
    // steps asked for.
    std::vector<std::pair<int, int>> expected;   // top-left of each frame
};

TEST_F(CardAreaModelTest, FlightFrames)
{
    // Frame i lies i / (steps - 1) of the way, so the first and last frames are exact. The
    // position itself is truncated, not the distance moved: from 10 down to 0 in four frames, the
    // second is at 6.67 and gives 6, where a truncated distance of 3 would give 7.
    const FlightCase cases[] = {
        {10, 0, 0, 90, 45, {{0, 0}, {10, 5}, {20, 10}, {30, 15}, {40, 20}, {50, 25}, {60, 30}, {70, 35}, {80, 40}, {90, 45}}},
        {4, 0, 0, 10, 0, {{0, 0}, {3, 0}, {6, 0}, {10, 0}}},   // truncated
        {4, 10, 7, 0, 0, {{10, 7}, {6, 4}, {3, 2}, {0, 0}}},
        {1, 5, 5, 50, 60, {{5, 5}, {50, 60}}},                   // at least two frames
    };
    for (const FlightCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.steps << " frames to " << c.x1 << ", " << c.y1);
        m.StartFlight(c.steps, 5, c.x0, c.y0, c.x1, c.y1);
        const FlightState& f = m.GetFlight();
        // Fatal, because the loop below uses the model's frame count to index the expected list.
        ASSERT_EQ(f.steps, static_cast<int>(c.expected.size()));
        for (int i = 0; i < f.steps; ++i) {
            EXPECT_EQ(f.frames[i], CardAreaGeometry::Sized(c.expected[i].first, c.expected[i].second, 71, 96)) << i;
        }
    }
    m.StartFlight(1000, 5, 0, 0, 630, 0);
    // Held to 64 frames, which leave 63 gaps: 630 / 63 = 10 pixels each.
    EXPECT_EQ(m.GetFlight().steps, 64);
    EXPECT_EQ(m.GetFlight().frames[63].left, 630);
    EXPECT_EQ(m.GetFlight().frames[1].left, 10);
}

// ---- pictures --------------------------------------------------------------

TEST_F(CardAreaModelTest, TablePicturesInPaintOrder)
{
    SetOwn({Card(S, 13), Card(H, 2)});
    // Cards of the other players are not known; 0 fills a slot that is only drawn as a back.
    const std::vector<int> zeros = List({0, 0, 0});
    m.SetHand(0, 3, zeros.data());
    m.SetHand(1, 3, zeros.data());
    m.SetHand(2, 3, zeros.data());
    m.SetSelected(3, m.FirstCardSlot(3), true);
    // The spade ace is also in the own hand. This list is later passed to BuildTableItems, and the
    // card it shares with the hand gets the bury marker.
    const std::vector<int> bottom = List({Card(S, 13), Card(D, 1), 3, 4, 5, 6, 7, 8});
    m.SetBottomCards(bottom.data());
    m.LayoutBottom(true);
    m.SetBottomPresent(true);
    m.ReorderBottomForExchange();
    const std::vector<int> played = List({Card(C, 5)});
    m.SetPlayed(3, 1, played.data());

    const std::vector<CardDrawItem> items = m.BuildTableItems(bottom.data());
    std::vector<CardImage> kinds;
    for (const CardDrawItem& i : items) kinds.push_back(i.image);
    const int own = m.FirstCardSlot(3);
    const IntRect hand = m.GetHandRect(3);
    // Bottom (8 faces, the exchangeable ones marked), backs 0..2, own faces with the bury marker, played 3.
    std::vector<CardImage> expected;
    for (int i = 0; i < 8; ++i) {
        expected.push_back(CardImage::Face);
        // Read from the model, because a mark follows its own card directly and so shifts the
        // items after it.
        if (m.BottomSlot(i)->exchangeMark) expected.push_back(CardImage::ExchangeMark);
    }
    for (CardImage back : {CardImage::LeftBack, CardImage::TopBack, CardImage::RightBack})
        for (int i = 0; i < 3; ++i) expected.push_back(back);
    // The marker comes between the two own cards. It takes x 2..11 of its card, inside the 17
    // pixels that the next card leaves uncovered, so it stays visible.
    expected.insert(expected.end(), {CardImage::OwnFace, CardImage::BuryMarker, CardImage::OwnFace, CardImage::Face});
    EXPECT_EQ(kinds, expected);
    // Counted from the end: raised card, its marker, the second own card, the card played at
    // position 3.
    const CardDrawItem& raised = items[items.size() - 4];
    EXPECT_TRUE(raised.raised);
    EXPECT_EQ(raised.rect, CardAreaGeometry::Sized(hand.left + 17 * own, hand.top, 82, 110));
    // 98 + 10 = 108, so the marker ends 2 pixels above the lower edge of the 110-pixel face.
    EXPECT_EQ(items[items.size() - 3].rect, CardAreaGeometry::Sized(hand.left + 17 * own + 2, hand.top + 98, 10, 10));
    // With the bottom on top it comes after the other played areas, before position 3's.
    m.SetBottomOnTop(true);
    const std::vector<CardDrawItem> onTop = m.BuildTableItems();
    EXPECT_EQ(onTop.front().image, CardImage::LeftBack);
    EXPECT_EQ(onTop.back().image, CardImage::Face);
    EXPECT_EQ(onTop.back().face, CardAreaModel::FaceIndexOfCard(Card(C, 5)));
    // Only what meets a rectangle.
    const std::vector<CardDrawItem> inHand = m.BuildItemsIn(hand, bottom.data());
    // Both own faces and the marker. The played area of position 3 ends at 543, above the hand's
    // top at 555, and the bottom and the other hands end higher still.
    EXPECT_EQ(inHand.size(), 3u);
}

TEST(CardAreaNumbers, GlyphsOfLevelsAndNumbers)
{
    // Zero and negative values draw nothing, for numbers as well as levels.
    EXPECT_TRUE(CardAreaModel::NumberGlyphs(0, 0, 0, 2).empty());
    EXPECT_TRUE(CardAreaModel::NumberGlyphs(0, 0, -3, 0).empty());
    // The "10" is glyphs 1 and 0, magenta keyed; other levels one white-keyed glyph.
    EXPECT_EQ(CardAreaModel::NumberGlyphs(5, 6, 9, 0),
              (std::vector<DigitGlyph>{{DigitStrip::Level2, 1, 5, 6, true}, {DigitStrip::Level2, 0, 18, 6, true}}));
    // Level 3 is the "4" and takes glyph 4, yet level 13 takes glyph 13, so the glyph is not
    // simply the level plus one.
    EXPECT_EQ(CardAreaModel::NumberGlyphs(5, 6, 3, 1), (std::vector<DigitGlyph>{{DigitStrip::Level, 4, 5, 6, false}}));
    EXPECT_EQ(CardAreaModel::NumberGlyphs(5, 6, 13, 1), (std::vector<DigitGlyph>{{DigitStrip::Level, 13, 5, 6, false}}));
    EXPECT_TRUE(CardAreaModel::NumberGlyphs(5, 6, 14, 1).empty());
    EXPECT_EQ(CardAreaModel::NumberGlyphs(0, 0, 7, 2), (std::vector<DigitGlyph>{{DigitStrip::Number, 7, 0, 0, true}}));
    // The zero inside the number is kept, and each digit moves on by 13 pixels: 0, 13, 26.
    EXPECT_EQ(CardAreaModel::NumberGlyphs(0, 0, 405, 2),
              (std::vector<DigitGlyph>{{DigitStrip::Number, 4, 0, 0, true},
                                       {DigitStrip::Number, 0, 13, 0, true},
                                       {DigitStrip::Number, 5, 26, 0, true}}));
    // A fourth digit adds no fourth glyph.
    EXPECT_EQ(CardAreaModel::NumberGlyphs(0, 0, 5000, 2).size(), 3u);
}

}  // namespace
}  // namespace cardareatest
