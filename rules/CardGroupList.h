#pragma once
#include <array>
#include <vector>

#include "rules/CardCodes.h"

// One component of a decomposed hand or play: a tractor, a group of equal
// cards or a single card, as its own count array.
struct CardGroupNode {
    std::array<int, kCountArraySize> counts{};

    int Total() const;
};

// The components with the same number of units, in the order they were found.
struct CardGroupList {
    std::vector<CardGroupNode> nodes;
};

// List u holds the components of u units: 0 single cards, 1 pairs (or
// triples), u >= 2 tractors of u groups. Values own their nodes: clearing a
// list frees it.
constexpr int kCardGroupListCount = 16;
using CardGroupLists = std::array<CardGroupList, kCardGroupListCount>;

// Cards per unit of a node of list u: its cards / u; a single card of list 0
// is one unit of one card. 0 for an empty node or a list index out of range.
int GroupUnitSize(const CardGroupNode& node, int listIndex);
