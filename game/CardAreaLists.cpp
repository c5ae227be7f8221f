/*
 * Linear scans that treat a null list as empty and look past padding, so a list may have gaps.
 */
#include "game/CardAreaLists.h"

int FirstListedCard(const int* list, int size)
{
    if (!list) return kNoCard;
    for (int i = 0; i < size; ++i)
        if (list[i] != kNoCard) return list[i];
    return kNoCard;
}

bool ListContainsCard(const int* list, int card, int size)
{
    if (!list || card == kNoCard) return false;
    for (int i = 0; i < size; ++i)
        if (list[i] == card) return true;
    return false;
}
