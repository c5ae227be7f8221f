/*
 * Sums a component's counts from index 1 up and divides by its list number: 8 cards in list 2 give
 * 4.
 */
#include "rules/CardGroupList.h"

int CardGroupNode::Total() const
{
    int total = 0;
    for (int i = 1; i < kCountArraySize; ++i) total += counts[i];
    return total;
}

int GroupUnitSize(const CardGroupNode& node, int listIndex)
{
    if (listIndex < 0 || listIndex >= kCardGroupListCount) return 0;
    int total = node.Total();
    if (total <= 0) return 0;
    return listIndex == 0 ? total : total / listIndex;
}
