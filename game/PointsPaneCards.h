#pragma once
// The points pane's captured point cards: 24 places in two rows of 12 for the
// defenders' point cards of the current hand, and their total. Platform-neutral.

#include <cstddef>
#include <cstdint>

#include "game/CardSlot.h"

class PointsPaneCards {
public:
    static constexpr int kSlots = 24;
    static constexpr int kPerRow = 12;
    static constexpr int kRowStep = 32;
    static constexpr int kSideMargin = 73;   // the pane's width less the cards' spread
    static constexpr int kTopGap = 2;
    static constexpr int kMinWidth = 50;     // narrower: the table view shows the total
    static constexpr int kMinHeight = 40;    // this high or lower: the table view shows it

    // The first free place takes the card; false for a code outside 0..107 or
    // when every place is taken (the card is not shown).
    bool Add(int card);
    void Clear();
    // The places take the list's first count cards in order, after a clear; the
    // count is held to the list's size and to the places, codes outside 0..107
    // are skipped. Answers how many were taken.
    int Set(int count, const int32_t* list, size_t listSize);
    // The card points of the present cards (a 5 counts 5, a 10 or a K 10).
    int Total() const;
    int PresentCount() const;

    // Places for a pane of that width below a strip of that height.
    void Layout(int paneWidth, int stripHeight);
    const CardSlot& Slot(int index) const { return m_slots[index]; }

    // Too small for the pane to show the total itself.
    // A pane 40 high leaves no room below the strip for the total's line.
    static bool IsTooSmall(int width, int height) { return width < kMinWidth || height <= kMinHeight; }

private:
    CardSlot m_slots[kSlots];
};
