// The test driver's script and the cards its steps choose (game/TableTestScript),
// and the fixed deck of the clicked hand (tests/e2eclick/ClickedHandDeck.h) as
// the test server deals it: that every step of test_e2eclick's script finds its
// cards in the driven chair's hand, that its throw fails against the other
// hands, and that the second hand's exchange round has cards to take whatever
// its trump and its banker.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "game/CClientRules.h"
#include "game/CardAreaModel.h"
#include "game/TableTestScript.h"
#include "game/TableViewHand.h"
#include "rules/CardGameLogic.h"
#include "tests/e2eclick/ClickedHandDeck.h"
#include "tools/testserver/TestTable.h"

namespace {

using namespace TableTestScript;
using clickdeck::Code;

constexpr int kAce = 13;

std::vector<int> Sorted(std::vector<int> cards, int trumpSuit, int level)
{
    const int main = trumpSuit * 26 + level - 1;
    std::stable_sort(cards.begin(), cards.end(), [main](int a, int b) {
        return CardAreaModel::HandSortKey(a, main) > CardAreaModel::HandSortKey(b, main);
    });
    return cards;
}

std::vector<int> Without(std::vector<int> hand, const std::vector<int>& played)
{
    for (int card : played) hand.erase(std::remove(hand.begin(), hand.end(), card), hand.end());
    return hand;
}

bool SameSet(std::vector<int> a, std::vector<int> b)
{
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    return a == b;
}

class NoOutlet : public testserver::ITableOutlet {
public:
    void Notify(int, int32_t, const testserver::Bytes&) override {}
};

}  // namespace

TEST(ClickScript, StepsAreReadOneALineWithCommentsAndUnknownLinesLeftOut)
{
    std::vector<std::string> unknown;
    const std::vector<Step> steps =
        ParseScript("# the clicked hand\n call\r\n\nlead   tractor  # the king and queen pairs\nbury\nlead fast\n"
                    "exchange-pass\nplay rest\nauto off",
                    &unknown);
    ASSERT_EQ(steps.size(), 6u);
    EXPECT_EQ(steps[0].kind, StepKind::Call);
    EXPECT_EQ(steps[0].line, 2);
    EXPECT_EQ(steps[1].kind, StepKind::LeadTractor);
    EXPECT_EQ(steps[1].line, 4);
    EXPECT_EQ(steps[2].kind, StepKind::Bury);
    EXPECT_EQ(steps[3].kind, StepKind::ExchangePass);
    EXPECT_EQ(steps[4].kind, StepKind::PlayRest);
    EXPECT_EQ(steps[5].kind, StepKind::AutoOff);
    ASSERT_EQ(unknown.size(), 1u);
    EXPECT_EQ(unknown[0], "lead fast");
    EXPECT_STREQ(StepName(StepKind::LeadThrow), "lead throw");
    EXPECT_STREQ(StepName(StepKind::PeekPrevious), "peek previous");
}

TEST(ClickScript, SameKindIsTheOtherPacksCopyOrAJokerOfTheSameKind)
{
    EXPECT_TRUE(SameKind(Code(3, 12, 0), Code(3, 12, 1)));
    EXPECT_FALSE(SameKind(Code(3, 12, 0), Code(3, 11, 1)));
    EXPECT_FALSE(SameKind(Code(3, 12, 0), Code(3, 12, 0)));
    EXPECT_TRUE(SameKind(104, 106));
    EXPECT_TRUE(SameKind(105, 107));
    EXPECT_FALSE(SameKind(104, 105));
    EXPECT_FALSE(SameKind(-1, 104));
}

TEST(ClickScript, TheCallIsTheSuitOfMostLevelCardsOfTheEnabledButtons)
{
    const std::vector<int> hand = {Code(0, 13, 0), Code(2, 13, 0), Code(2, 13, 1), Code(3, 13, 0), 104};
    const bool all[4] = {true, true, true, true};
    EXPECT_EQ(ChooseCallSuit(hand, kAce, all), 2);
    const bool noHearts[4] = {true, true, false, true};
    // One ace each of diamonds and spades: the higher call kind, diamonds.
    EXPECT_EQ(ChooseCallSuit(hand, kAce, noHearts), 0);
    const bool none[4] = {false, false, false, false};
    EXPECT_EQ(ChooseCallSuit(hand, kAce, none), -1);
    EXPECT_EQ(ChooseCallSuit({104, 105}, kAce, all), -1);
}

TEST(ClickedHandDeck, IsAWholeDeckOfFourHandsOfTwentyFiveAndTheBottom)
{
    std::vector<int> deck = clickdeck::Deck();
    ASSERT_EQ(deck.size(), 108u);
    std::sort(deck.begin(), deck.end());
    for (int i = 0; i < 108; ++i) EXPECT_EQ(deck[size_t(i)], i);
    for (const std::vector<int>& hand : clickdeck::Hands()) EXPECT_EQ(hand.size(), 25u);
}

TEST(ClickedHandDeck, TheTestServerDealsItFromChairZeroInEveryHand)
{
    // A whole path: the Windows profile reader looks for a bare name in the system's folder.
    const std::string path = std::filesystem::absolute("clickscript-test-deal.ini").string();
    if (std::FILE* out = std::fopen(path.c_str(), "wb")) {
        const std::string text = clickdeck::TestDealText();
        std::fwrite(text.data(), 1, text.size(), out);
        std::fclose(out);
    }
    SetTestDealPathForTest(path.c_str());
    NoOutlet outlet;
    testserver::TableOptions options;
    options.hands = 2;
    testserver::CTestTable table(options, outlet);
    table.Begin();
    SetTestDealPathForTest(nullptr);
    std::remove(path.c_str());
    const std::vector<StartInfoRecord> starts = table.Starts();
    ASSERT_EQ(starts.size(), 2u);
    for (const StartInfoRecord& start : starts) {
        std::vector<int> hand;
        for (int code : start.hand)
            if (code >= 0) hand.push_back(code);
        EXPECT_TRUE(SameSet(hand, clickdeck::DrivenHand())) << "hand " << start.roundNumber;
    }
    EXPECT_EQ(starts[0].level, kAce);
    EXPECT_EQ(table.Results().size(), 2u);
}

// The first hand: chair 0 calls the ace of spades, buries the bottom again and leads.
TEST(ClickedHandDeck, TheDrivenChairsStepsFindTheirCardsAndItsThrowFails)
{
    const int trump = clickdeck::kSpades;
    std::vector<int> hand = Sorted(clickdeck::DrivenHand(), trump, kAce);
    const bool all[4] = {true, true, true, true};
    EXPECT_EQ(ChooseCallSuit(hand, kAce, all), trump);

    std::vector<int> withBottom = clickdeck::DrivenHand();
    const std::vector<int> bottom = clickdeck::Bottom();
    withBottom.insert(withBottom.end(), bottom.begin(), bottom.end());
    int dealt[8];
    std::copy(bottom.begin(), bottom.end(), dealt);
    EXPECT_TRUE(SameSet(ChooseBury(Sorted(withBottom, trump, kAce), dealt, trump, kAce), bottom));

    const std::vector<int> single = ChooseLead(StepKind::LeadSingle, hand, trump, kAce);
    ASSERT_EQ(single.size(), 1u);
    EXPECT_EQ(single[0] % 2, 1) << "a big joker";
    hand = Without(hand, single);
    const std::vector<int> pair = ChooseLead(StepKind::LeadPair, hand, trump, kAce);
    EXPECT_TRUE(SameSet(pair, {104, 106})) << "the small jokers";
    hand = Without(hand, pair);
    const std::vector<int> tractor = ChooseLead(StepKind::LeadTractor, hand, trump, kAce);
    EXPECT_TRUE(SameSet(tractor, {Code(3, 12, 0), Code(3, 12, 1), Code(3, 11, 0), Code(3, 11, 1)}));
    hand = Without(hand, tractor);
    const std::vector<int> thrown = ChooseLead(StepKind::LeadThrow, hand, trump, kAce);
    ASSERT_TRUE(SameSet(thrown, {Code(2, 12), Code(2, 10)})) << "the king and jack of hearts";

    // The server's check against the hands: chair 1's queens of hearts beat the jack.
    CClientRules rules;
    int counts[4][kCountArraySize] = {};
    const std::vector<std::vector<int>> hands = clickdeck::Hands();
    for (int chair = 0; chair < 4; ++chair)
        for (int code : chair == 0 ? hand : hands[size_t(chair)]) ++counts[chair][rules.CardIndexOf(code)];
    int list[kPlayListSize];
    std::fill(std::begin(list), std::end(list), -1);
    std::copy(thrown.begin(), thrown.end(), list);
    int out[kPlayListSize];
    EXPECT_EQ(rules.CheckThrowList(list, 0, counts, 0, out, trump, kAce), 0) << "the throw fails";
    // Chair 1 follows the three trump leads with its seven trumps and keeps the queens.
    int trumps = 0;
    for (int code : hands[1]) trumps += rules.SuitOrTrump(code, trump, kAce) == trump ? 1 : 0;
    EXPECT_EQ(trumps, 1 + 2 + 4);
}

// The second hand: its banker (chair 2 when the first hand's bankers kept, else
// chair 3) buries its last eight on its time-out, with a trump the server may
// have drawn; the jokers of chair 0 are then given for one of them.
TEST(ClickedHandDeck, TheSecondHandsExchangeRoundHasACardToTakeForAJoker)
{
    const std::vector<std::vector<int>> hands = clickdeck::Hands();
    const std::vector<int> bottom = clickdeck::Bottom();
    int dealt[8];
    std::copy(bottom.begin(), bottom.end(), dealt);
    for (int banker : {2, 3})
        for (int trump = 0; trump < 4; ++trump)
            for (int level : {1, 2, 3, kAce}) {
                SCOPED_TRACE("banker " + std::to_string(banker) + " trump " + std::to_string(trump) + " level " +
                             std::to_string(level));
                std::vector<int> cards = hands[size_t(banker)];
                cards.insert(cards.end(), bottom.begin(), bottom.end());
                cards = Sorted(cards, trump, level);
                const std::vector<int> buried(cards.end() - 8, cards.end());
                EXPECT_TRUE(IsBuryAllowed(buried.data(), 8, dealt, trump, level));
                int given = -1;
                int taken = -1;
                EXPECT_TRUE(ChooseExchange(Sorted(hands[0], trump, level), buried, trump, level, given, taken));
                EXPECT_GE(given, 104);
            }
}
