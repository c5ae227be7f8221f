#pragma once
// Card codes: 0..103 are the suit cards of two packs (suit = code / 26,
// rank = code % 13 + 1), 104/106 the small jokers and 105/107 the big jokers
// (suit 4, rank 1 small, 2 big). -1 is "no card", the filler of every card list.

constexpr int kNoCard = -1;
// Marker for an automatic choice in trump-call and bury requests; never a card.
constexpr int kAutoChoiceMarker = 251;

constexpr int kFirstJokerCode = 104;
constexpr int kCardCodeCount = 108;

constexpr int kSuitDiamonds = 0;
constexpr int kSuitClubs = 1;
constexpr int kSuitHearts = 2;
constexpr int kSuitSpades = 3;
constexpr int kSuitJokers = 4;   // also "no trump suit" as a trump suit

constexpr int kRankTwo = 1;
constexpr int kRankFive = 4;
constexpr int kRankTen = 9;
constexpr int kRankJack = 10;
constexpr int kRankQueen = 11;
constexpr int kRankKing = 12;
constexpr int kRankAce = 13;
constexpr int kRankSmallJoker = 1;
constexpr int kRankBigJoker = 2;

// Card index = suit x 14 + rank: 1..13 diamonds ... 57 small joker, 58 big joker.
constexpr int kIndexesPerSuit = 14;
constexpr int kIndexSpace = 59;
constexpr int kSmallJokerIndex = kSuitJokers * kIndexesPerSuit + kRankSmallJoker;
constexpr int kBigJokerIndex = kSuitJokers * kIndexesPerSuit + kRankBigJoker;

// A count array holds the copies per card index.
constexpr int kCountArraySize = 64;

// Card list sizes in use.
constexpr int kHandListSize = 33;
constexpr int kPlayListSize = 64;
constexpr int kBottomListSize = 32;

// Suit 0..4 of a code, -1 outside 0..107.
int CardSuitOf(int code);
// Rank 1..13 of a suit card, 1..2 of a joker, 0 outside 0..107.
int CardRankOf(int code);
