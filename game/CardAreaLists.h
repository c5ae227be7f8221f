#pragma once
// More helpers on the 33-entry card lists (-1 padded) beside GameCards.h.

#include "rules/CardCodes.h"

// The first entry that is not -1, else -1.
int FirstListedCard(const int* list, int size = kHandListSize);
// The list holds the code (never true for -1).
bool ListContainsCard(const int* list, int card, int size = kHandListSize);
// A code of one of the 108 cards.
inline bool IsCardCode(int card) { return card >= 0 && card < kCardCodeCount; }
