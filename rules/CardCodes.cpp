/*
 * Splits a card code into suit and rank by division and remainder, after a range check.
 */
#include "rules/CardCodes.h"

int CardSuitOf(int code)
{
    if (code < 0 || code >= kCardCodeCount) return -1;
    return code / 26;
}

int CardRankOf(int code)
{
    if (code < 0 || code >= kCardCodeCount) return 0;
    if (code >= kFirstJokerCode) return (code - kFirstJokerCode) % 2 + 1;
    return code % 13 + 1;
}
