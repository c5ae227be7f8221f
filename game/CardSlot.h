#pragma once
// One card place of the card area and the sizes of its blocks. Every field is
// a 32-bit signed word; a block built empty is all zero.

#include <cstdint>

struct CardSlot {
    int32_t card = 0;           // code 0..107, -1 none; hidden hands hold the placeholder 0
    int32_t x = 0;              // offset from the block's origin
    int32_t y = 0;
    int32_t large = 0;          // bottom only: 1 drawn 71 x 96, 0 the small back
    int32_t present = 0;        // holds a card and is drawn
    int32_t faceUp = 0;
    int32_t clickable = 0;      // own hand only: answers the hit test
    int32_t selected = 0;       // raised
    int32_t exchangeMark = 0;   // bottom only: the exchangeable overlay
};

constexpr int kCardAreaPositions = 4;
constexpr int kHandSlots = 33;
constexpr int kBottomSlots = 8;
constexpr int kDealStackSlots = 108;
constexpr int kOwnPosition = 3;
// An own card is raised by this much; a raised bottom card too.
constexpr int kRaiseOffset = 16;

using CardSlotBlock = CardSlot[kCardAreaPositions][kHandSlots];
