/*
 * Checks the small rules that the level count is built on: what a card, a trick or a bottom is
 * worth, who plays with whom, and who won the last trick. BottomPoints has two meanings here,
 * joker weights in this game's form and card points in the base form. Team questions depend on
 * AssignTeams having filled m_team from m_banker, and the last-trick question on the current chair
 * as well.
 */
#include <algorithm>
#include <numeric>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "tests/levels/LevelsTestSupport.h"

namespace levelstest {
namespace {

TEST_F(LevelsTest, CardPointsOfEachRank)
{
    for (int suit = 0; suit < 4; ++suit) {
        for (int rank = Two; rank <= Ace; ++rank) {
            const int expected = rank == Five ? 5 : (rank == Ten || rank == King) ? 10 : 0;
            EXPECT_EQ(r.CardPoints(Code(suit, rank)), expected) << suit << " " << rank;
            EXPECT_EQ(r.CardPoints(Code(suit, rank) + 13), expected) << "second copy";
        }
    }
    // The last three codes are no cards: -1 marks an empty place and 108 is one past the last
    // joker. They are worth 0 and must not be taken for a suit card.
    for (int code : {kSmallJoker, kBigJoker, kSmallJoker2, kBigJoker2, -1, 108, 251}) EXPECT_EQ(r.CardPoints(code), 0);
}

// Property: however the deck is dealt into lists, its points total 200.
TEST_F(LevelsTest, TheDecksPointsTotal200)
{
    std::vector<int> deck(kCardCodeCount);
    std::iota(deck.begin(), deck.end(), 0);
    int total = 0;
    for (int code : deck) total += r.CardPoints(code);
    // Each suit holds 5 + 10 + 10 points in two copies, so four suits make 4 * 2 * 25 = 200.
    EXPECT_EQ(total, 200);

    // The fixed seed gives the same deals on each run with the same library, so a failure can be
    // repeated.
    std::mt19937 shuffle(20240611);
    for (int round = 0; round < 50; ++round) {
        std::shuffle(deck.begin(), deck.end(), shuffle);
        // Eight-card lists, the last one padded with -1.
        int byBottoms = 0;
        // 108 cards make 13 full lists and a last one of 4. The std::min below stops the copy at
        // the end of the deck, and the remaining places keep their -1.
        for (size_t at = 0; at < deck.size(); at += 8) {
            int list[8];
            FillMinusOne(list, 8);
            std::copy(deck.begin() + at, deck.begin() + std::min(at + 8, deck.size()), list);
            byBottoms += r.CTrumpGameLogic::BottomPoints(list);
        }
        EXPECT_EQ(byBottoms, 200);
        // And as the trick points of four hands.
        int byHands = 0;
        for (int c = 0; c < 4; ++c) {
            int hand[kPlayListSize];
            FillMinusOne(hand, kPlayListSize);
            // Four hands of 27 use up the 108 cards; the places behind them stay -1 and add
            // nothing.
            std::copy(deck.begin() + 27 * c, deck.begin() + 27 * (c + 1), hand);
            byHands += r.TrickPoints(hand);
        }
        EXPECT_EQ(byHands, 200);
    }
}

TEST_F(LevelsTest, BottomCountsTheJokers)
{
    struct Case {
        const char* what;
        std::vector<int> cards;
        int jokers;   // this game: 2 per small, 3 per big joker
        int points;   // the family's base form: card points
    };
    const Case cases[] = {
        {"no joker, no points", Bottom(), 0, 0},
        {"points but no joker", Bottom({Code(S, Five), Code(H, Ten), Code(C, King)}), 0, 25},
        {"a small joker", Bottom({kSmallJoker}), 2, 0},
        {"a big joker", Bottom({kBigJoker2}), 3, 0},
        {"small and big", Bottom({kSmallJoker2, kBigJoker}), 5, 0},
        {"two big jokers", Bottom({kBigJoker, kBigJoker2}), 6, 0},
        {"all four and a king", Bottom({kSmallJoker, kBigJoker, kSmallJoker2, kBigJoker2, Code(D, King)}), 10, 10},
        {"empty places and the automatic marker", {-1, kAutoChoiceMarker, kSmallJoker, -1, -1, -1, -1, -1}, 2, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(r.BottomPoints(c.cards.data()), c.jokers) << c.what;
        EXPECT_EQ(r.CTrumpGameLogic::BottomPoints(c.cards.data()), c.points) << c.what;
    }
    // Only the bottom's eight places count.
    int longer[kPlayListSize];
    FillMinusOne(longer, kPlayListSize);
    // Index 8 is the ninth place, so a big joker worth 3 and a king worth 10 both have to be
    // ignored.
    longer[8] = kBigJoker;
    longer[9] = Code(S, King);
    EXPECT_EQ(r.BottomPoints(longer), 0);
    EXPECT_EQ(r.CTrumpGameLogic::BottomPoints(longer), 0);
    EXPECT_EQ(r.BottomPoints(nullptr), 0);
    EXPECT_EQ(r.CTrumpGameLogic::BottomPoints(nullptr), 0);
    EXPECT_EQ(r.BottomMultiplier(longer), 0);
}

TEST_F(LevelsTest, TheBankerAndThePartnerAgainstTheOtherTwo)
{
    for (int banker = 0; banker < 4; ++banker) {
        r.m_banker = banker;
        EXPECT_EQ(r.AssignTeams(), 2);
        const int partner = (banker + 2) % 4;
        for (int c = 0; c < 4; ++c) EXPECT_EQ(r.m_team[c], c == banker || c == partner ? 0 : 1) << banker << c;
        // The team array has eight entries for a table of four, and the unused ones must read as
        // no team.
        for (int c = 4; c < 8; ++c) EXPECT_EQ(r.m_team[c], -1);
        EXPECT_EQ(r.IsSameTeam(banker, partner), 1);
        EXPECT_EQ(r.IsSameTeam(partner, banker), 1);
        EXPECT_EQ(r.IsSameTeam(banker, (banker + 1) % 4), 0);
        EXPECT_EQ(r.IsSameTeam((banker + 1) % 4, (banker + 3) % 4), 1);
        EXPECT_EQ(r.IsSameTeam(banker, banker), 1);
    }
    // Chairs that are none are in no team.
    for (int other : {-1, 4, 7, 8, 1000}) {
        EXPECT_EQ(r.IsSameTeam(other, 1), 0) << other;
        EXPECT_EQ(r.IsSameTeam(1, other), 0) << other;
    }
    // Two equal numbers are not enough for a team: the chair itself has to exist.
    EXPECT_EQ(r.IsSameTeam(-1, -1), 0);

    // No banker, no teams.
    r.m_banker = 6;
    // A banker outside the table also wipes the teams left by the loop above.
    EXPECT_EQ(r.AssignTeams(), 0);
    for (int c = 0; c < 8; ++c) EXPECT_EQ(r.m_team[c], -1);
    EXPECT_EQ(r.IsSameTeam(0, 2), 0);
    // A chair is its own partner even without teams, while chairs 0 and 2, both at -1, are not
    // taken for a team.
    EXPECT_EQ(r.IsSameTeam(3, 3), 1);
}

TEST_F(LevelsTest, WhoTookTheLastTrick)
{
    r.Hand(1, Five);
    const int unused[kPlayListSize] = {};
    struct Case {
        int winner;
        int defenders;
    };
    for (const Case& c : {Case{0, 1}, Case{2, 1}, Case{1, 0}, Case{3, 0}}) {
        r.LastTrickWonBy(c.winner, CardType::kSingle, {Code(S, Ace)});
        EXPECT_EQ(r.DefendersTookLastTrick(unused), c.defenders) << c.winner;
    }
    // The plays of the last trick are still in place, but without a current chair nobody counts as
    // the winner.
    r.m_currentChair = -1;
    EXPECT_EQ(r.DefendersTookLastTrick(unused), 0);
}

}  // namespace
}  // namespace levelstest
