/*
 * Stateless arithmetic on card codes and plain loops over card lists; a null list counts as empty
 * and is left alone when cleared.
 */
#include "game/GameCards.h"

int CardCodeOf(int suit, int rank)
{
    if (suit < kSuitDiamonds || suit > kSuitSpades || rank < kRankTwo || rank > kRankAce)
        return kNoCard;
    return suit * 26 + rank - 1;
}

int MainCardOf(int trumpSuit, int level)
{
    // Only the suit is replaced here; a bad level is left for CardCodeOf to reject.
    if (trumpSuit == kSuitJokers)
        trumpSuit = kSuitSpades;
    return CardCodeOf(trumpSuit, level);
}

int CountListedCards(const int* list, int size)
{
    if (!list)
        return 0;
    int count = 0;
    for (int i = 0; i < size; ++i)
        if (list[i] != kNoCard)
            ++count;
    return count;
}

void ClearCardList(int* list, int size)
{
    if (!list)
        return;
    for (int i = 0; i < size; ++i)
        list[i] = kNoCard;
}

int FaceIndexOf(int code)
{
    if (code < 0 || code >= kCardCodeCount)
        return -1;
    if (code >= kFirstJokerCode)
        return code % 2 == 0 ? 52 : 53;
    // Both copies share a face: codes 0 and 13 give 12, code 1 gives 0.
    return (code / 26) * 13 + (code + 12) % 13;
}
