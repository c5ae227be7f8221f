/*
 * Keeps captured cards in a fixed array of places, where the present flag alone says whether a
 * place counts. Set empties the places and fills them through Add, Total and PresentCount read the
 * flagged ones, and Layout moves places without touching their cards.
 */
#include "game/PointsPaneCards.h"

#include <algorithm>

#include "game/CClientRules.h"
#include "rules/CardCodes.h"
#include "transport/Log.h"

namespace {

bool IsCardCode(int card)
{
    return card >= 0 && card < kCardCodeCount;
}

}  // namespace

bool PointsPaneCards::Add(int card)
{
    if (!IsCardCode(card)) {
        LogWrite("Points pane: card code %d dropped", card);
        return false;
    }
    for (CardSlot& slot : m_slots) {
        if (!slot.present) {
            slot.card = card;
            slot.present = 1;
            slot.faceUp = 1;
            return true;
        }
    }
    LogWrite("Points pane: no free place for card %d", card);
    return false;
}

void PointsPaneCards::Clear()
{
    // Only the flag goes: positions from Layout stay valid for the next cards.
    for (CardSlot& slot : m_slots)
        slot.present = 0;
}

int PointsPaneCards::Set(int count, const int32_t* list, size_t listSize)
{
    Clear();
    if (!list || count <= 0)
        return 0;
    const size_t wanted = std::min(static_cast<size_t>(count), listSize);
    if (wanted < static_cast<size_t>(count))
        LogWrite("Points pane: %d captured cards asked, the list holds %u", count, unsigned(listSize));
    int taken = 0;
    for (size_t i = 0; i < wanted; ++i) {
        // taken counts accepted cards, not list entries, so a skipped code uses up no place.
        if (taken == kSlots) {
            LogWrite("Points pane: %u captured cards for %d places", unsigned(wanted), kSlots);
            break;
        }
        if (Add(list[i]))
            ++taken;
    }
    return taken;
}

int PointsPaneCards::Total() const
{
    CClientRules rules;
    int total = 0;
    for (const CardSlot& slot : m_slots)
        if (slot.present)
            total += rules.CardPoints(slot.card);
    return total;
}

int PointsPaneCards::PresentCount() const
{
    return static_cast<int>(std::count_if(std::begin(m_slots), std::end(m_slots),
                                          [](const CardSlot& slot) { return slot.present != 0; }));
}

void PointsPaneCards::Layout(int paneWidth, int stripHeight)
{
    const int spread = std::max(0, paneWidth - kSideMargin);
    const int step = spread / (kPerRow - 1);
    // Half of the division's remainder, plus one, shifts the row right. A pane 300 wide gives
    // spread 227, step 20, remainder 7 and start 4, so the twelfth card lies at x 224.
    const int start = (spread % (kPerRow - 1) + 2) / 2;
    for (int i = 0; i < kSlots; ++i) {
        const int row = i / kPerRow;
        const int column = i % kPerRow;
        m_slots[i].x = start + column * step;
        m_slots[i].y = stripHeight + kTopGap + kRowStep * row;
    }
}
