#pragma once
// Small card helpers of the client: the level card of a trump suit and the
// 33-entry card lists (-1 padded) that the table's panes pass around.

#include "rules/CardCodes.h"

// suit x 26 + rank - 1, the first copy of a suit card; -1 for a suit outside
// 0..3 or a rank outside 1..13.
int CardCodeOf(int suit, int rank);
// The level card of the trump suit: the card the hand is sorted by. No trump
// (suit 4) counts as spades; -1 for a suit or level outside the records' range.
int MainCardOf(int trumpSuit, int level);
// Entries of the first size that are not -1.
int CountListedCards(const int* list, int size = kHandListSize);
// size entries of -1.
void ClearCardList(int* list, int size = kHandListSize);
// The face of a card in the card images and the skin's own-hand faces:
// (code / 26) x 13 + (code + 12) mod 13 below 104, 52 the small jokers, 53 the
// big jokers; -1 outside 0..107.
int FaceIndexOf(int code);
