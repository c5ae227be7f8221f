#pragma once
// The points of a hand's result, counted by the tests apart from the rules' own count.

#include "rules/CardCodes.h"
#include "rules/GameNotifyRecords.h"

namespace tabletest {

inline int PointsOf(int code)
{
    if (code < 0 || code >= kFirstJokerCode)
        return 0;
    const int rank = code % 13 + 1;
    return rank == kRankFive ? 5 : (rank == kRankTen || rank == kRankKing) ? 10 : 0;
}

// Every point of the deck lies in a trick or in the bottom: this is 200.
inline int TrickAndBottomPoints(const RoundResultRecord& result)
{
    int points = 0;
    for (int c = 0; c < 4; ++c)
        points += result.table.trickPoints[c];
    for (int i = 0; i < kBuryCards; ++i)
        points += PointsOf(result.level.bottom[i]);
    return points;
}

}  // namespace tabletest
