#pragma once
// The fixed deck of the clicked hand (test_e2eclick, checked natively by
// test_clickscript): the test server deals it from chair 0 in turn order
// 0, 3, 2, 1, so that card i of the deck goes to chair (4 - i % 4) % 4 for i
// below 100 and the last eight are the bottom, in every hand.
//
// Chair 0, the driven chair, holds both pairs of jokers, the pair of aces of
// spades to call with (the first hand's level is the ace, and nobody else
// calls), spades from the king down as trumps, with the king and queen pairs
// for a tractor, and of the plain suits only the king and the jack of hearts:
// the throw of those two fails, since chair 1 keeps both queens of hearts
// behind seven trumps that follow the three trump leads before it. The bottom
// holds the six and seven of each suit: a plain trump of any suit (none is a
// level card in the first two hands), cards to bury again and cards to take
// in the exchange round, whose jokers chair 0 holds in the second hand too.
// Chairs 2 and 3, one of which is the second hand's banker, hold mostly low
// cards without points, so that the eight their time-out buries leave cards
// to take in the exchange round whatever the trump.

#include <algorithm>
#include <vector>

namespace clickdeck {

constexpr int kDrivenChair = 0;
constexpr int kDiamonds = 0, kClubs = 1, kHearts = 2, kSpades = 3;
constexpr int kSmallJoker = 104, kBigJoker = 105;

// The code of a card: rank 1 is the two .. 13 the ace; copy 0 or 1.
constexpr int Code(int suit, int rank, int copy = 0) { return suit * 26 + rank - 1 + 13 * copy; }

inline std::vector<int> DrivenHand()
{
    std::vector<int> hand = {kBigJoker, kBigJoker + 2, kSmallJoker, kSmallJoker + 2};
    for (int rank : {13, 12, 11, 10, 9, 8, 7})
        for (int copy : {0, 1}) hand.push_back(Code(kSpades, rank, copy));
    for (int rank : {6, 5}) hand.push_back(Code(kSpades, rank, 1));   // seven and six, the others are in the bottom
    for (int rank : {3, 2, 1}) hand.push_back(Code(kSpades, rank, 0));
    hand.push_back(Code(kHearts, 12));   // king of hearts
    hand.push_back(Code(kHearts, 10));   // jack of hearts
    return hand;
}

inline std::vector<int> Bottom()
{
    std::vector<int> bottom;
    for (int suit : {kDiamonds, kClubs, kHearts, kSpades})
        for (int rank : {6, 5}) bottom.push_back(Code(suit, rank));
    return bottom;
}

// Chair 1: both queens of hearts behind seven trumps (four aces, three low spades).
inline std::vector<int> ChairOneFirst()
{
    return {Code(kHearts, 11, 0), Code(kHearts, 11, 1), Code(kDiamonds, 13, 0), Code(kDiamonds, 13, 1),
            Code(kClubs, 13, 0),  Code(kClubs, 13, 1),  Code(kSpades, 4, 0),    Code(kSpades, 4, 1),
            Code(kSpades, 3, 1)};
}

// No points and a rank from the two to the nine: what the exchange round takes.
constexpr bool IsLow(int code) { return code < 104 && code % 13 <= 7 && code % 13 != 3; }

// The four hands by chair.
inline std::vector<std::vector<int>> Hands()
{
    std::vector<std::vector<int>> hands(4);
    hands[0] = DrivenHand();
    hands[1] = ChairOneFirst();
    std::vector<int> taken = hands[0];
    const std::vector<int> bottom = Bottom();
    taken.insert(taken.end(), bottom.begin(), bottom.end());
    taken.insert(taken.end(), hands[1].begin(), hands[1].end());
    std::vector<int> high;
    std::vector<int> low;
    for (int code = 0; code < 108; ++code) {
        if (std::count(taken.begin(), taken.end(), code)) continue;
        (IsLow(code) ? low : high).push_back(code);
    }
    // Chair 1 takes the high cards it still needs; chairs 2 and 3 share the rest in turn.
    const size_t more = 25 - hands[1].size();
    hands[1].insert(hands[1].end(), high.begin(), high.begin() + long(more));
    std::vector<int> rest(high.begin() + long(more), high.end());
    rest.insert(rest.end(), low.begin(), low.end());
    std::sort(rest.begin(), rest.end());
    for (size_t i = 0; i < rest.size(); ++i) hands[2 + i % 2].push_back(rest[i]);
    return hands;
}

// The deck in the order it is dealt.
inline std::vector<int> Deck()
{
    const std::vector<std::vector<int>> hands = Hands();
    std::vector<int> deck;
    size_t next[4] = {};
    for (int i = 0; i < 100; ++i) {
        const int chair = (4 - i % 4) % 4;
        deck.push_back(hands[size_t(chair)][next[chair]++]);
    }
    const std::vector<int> bottom = Bottom();
    deck.insert(deck.end(), bottom.begin(), bottom.end());
    return deck;
}

// The rules' test-deal file that holds the deck.
inline std::string TestDealText()
{
    std::string text = "[Card]\r\nMade=1\r\nTotal=";
    for (int code : Deck()) text += std::to_string(code) + "|";
    return text + "\r\n";
}

}  // namespace clickdeck
