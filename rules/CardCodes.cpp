#include "rules/CardCodes.h"

int CardSuitOf(int code)
{
    if (code < 0 || code > 107) return -1;
    return code / 26;
}

int CardRankOf(int code)
{
    if (code < 0 || code > 107) return 0;
    if (code >= 104) return (code - 104) % 2 + 1;
    return code % 13 + 1;
}
