/*
 * Holds the state of the card area during a hand: slots for the hands, the played, previous and
 * captured cards, the bottom and the deal stack, each with a code, a place and flags. The Reset
 * methods lay the slots out; later calls mostly change codes and flags, and the Build and Append
 * methods turn present slots into an ordered drawing list. Slot offsets are relative to their
 * block's rectangle, so a new view size moves everything without a new layout. Nothing here
 * repaints: the caller does that after a change.
 */
#include "game/CardAreaModel.h"

#include <algorithm>
#include <cmath>

#include "game/CClientRules.h"
#include "game/CardAreaLists.h"
#include "game/GameCards.h"

namespace {

using G = CardAreaGeometry;

// s' of the sort: the suits reordered so that colours alternate and the trump suit is highest.
constexpr int kSuitOrder[4][4] = {
    {3, 0, 1, 2},   // diamonds trump
    {0, 3, 2, 1},   // clubs
    {1, 0, 3, 2},   // hearts
    {0, 1, 2, 3},   // spades
};
// Level cards and jokers get keys far above a plain card's, which is its rank plus at most 39. The
// off-trump level cards take 158 to 160, just below the trump level card at 161.
constexpr int kBigJokerKey = 165;
constexpr int kSmallJokerKey = 164;
constexpr int kMainLevelKey = 161;
constexpr int kOtherLevelKey = 158;

// Guards the rules call, so empty slots and padding count as zero points.
int PointsOf(CClientRules& rules, int card)
{
    return IsCardCode(card) ? rules.CardPoints(card) : 0;
}

}  // namespace

CardAreaModel::CardAreaModel()
{
    // Code 0 is a real card, so a zeroed list would read as full of cards; it has to be filled
    // with kNoCard.
    ClearCardList(m_leadCards, kHandListSize);
}

CardAreaModel::~CardAreaModel() = default;

void CardAreaModel::SetViewSize(int width, int height)
{
    // A view without area must not give a negative size, from which the centre is derived.
    m_width = std::max(0, width);
    m_height = std::max(0, height);
}

// ---- faces, keys -----------------------------------------------------------

int CardAreaModel::FaceIndexOfCard(int card)
{
    return FaceIndexOf(card);
}

// A higher key sorts further to the left. Codes that are not cards get -1 and end up last.
int CardAreaModel::HandSortKey(int card, int mainCard)
{
    if (!IsCardCode(card)) return -1;
    // Among the joker codes the odd ones are big jokers; both copies of a kind share one key.
    if (card >= kFirstJokerCode) return (card % 2) ? kBigJokerKey : kSmallJokerKey;
    // Without a usable main card, or when it is a joker, the hand is ordered as if spades were
    // trump at level 0.
    int trump = kSuitSpades;
    int level = 0;
    if (IsCardCode(mainCard) && mainCard < kFirstJokerCode) {
        trump = CardSuitOf(mainCard);
        level = CardRankOf(mainCard);
    }
    const int suit = CardSuitOf(card);
    const int rank = CardRankOf(card);
    if (rank == level) {
        if (suit == trump) return kMainLevelKey;
        // Closes the gap the trump suit leaves. With hearts (2) as trump, diamonds get 158, clubs
        // 159 and spades 158 + 3 - 1 = 160.
        return kOtherLevelKey + suit - (suit > trump ? 1 : 0);
    }
    // Each suit has its own band of 13 keys. With diamonds as trump a diamond gets rank + 39, a
    // spade rank + 26, a heart rank + 13 and a club its bare rank.
    return rank + 13 * kSuitOrder[trump][suit];
}

bool CardAreaModel::IsLevelOrJoker(int card, int level)
{
    if (!IsCardCode(card)) return false;
    return card >= kFirstJokerCode || CardRankOf(card) == level;
}

// ---- geometry --------------------------------------------------------------

int CardAreaModel::HandCardWidth(int position) const
{
    // Only a player sees the own hand in the skin's larger faces; a looker-on gets the library
    // size there.
    return position == kOwnPosition && !m_lookerOn ? G::kOwnFaceWidth : G::kFaceWidth;
}

int CardAreaModel::HandCardHeight(int position) const
{
    return position == kOwnPosition && !m_lookerOn ? G::kOwnFaceHeight : G::kFaceHeight;
}

// For positions 0 to 2 the result is 71 x 96, larger than the backs drawn there, so a repaint of
// it covers them. An absent card gives an empty rectangle.
IntRect CardAreaModel::GetHandSlotRect(int position, int slot) const
{
    const CardSlot* s = HandSlot(position, slot);
    if (!s || !s->present) return IntRect{};
    const IntRect r = GetHandRect(position);
    return G::Sized(r.left + s->x, r.top + s->y, HandCardWidth(position), HandCardHeight(position));
}

IntRect CardAreaModel::GetHandBounds(int position) const
{
    IntRect bounds;
    // Absent slots contribute empty rectangles, which Union ignores, so an empty hand yields empty
    // bounds.
    for (int k = 0; k < kHandSlots; ++k) bounds = G::Union(bounds, GetHandSlotRect(position, k));
    return bounds;
}

IntRect CardAreaModel::AreaSlotRect(int position, int slot, const CardSlot* area) const
{
    if (!ValidPosition(position) || !ValidSlot(slot) || !area[slot].present) return IntRect{};
    const IntRect r = GetPlayedAreaRect(position);
    return G::Sized(r.left + area[slot].x, r.top + area[slot].y, G::kFaceWidth, G::kFaceHeight);
}

IntRect CardAreaModel::GetPlayedSlotRect(int position, int slot) const
{
    // Must come before the row is picked below: AreaSlotRect repeats the check, but only after the
    // index has been used.
    if (!ValidPosition(position)) return IntRect{};
    return AreaSlotRect(position, slot, ShownPlayed()[position]);
}

IntRect CardAreaModel::GetPlayedBounds(int position) const
{
    IntRect bounds;
    for (int k = 0; k < kHandSlots; ++k) bounds = G::Union(bounds, GetPlayedSlotRect(position, k));
    return bounds;
}

// The size follows the slot's layout: a spread card is 71 x 96, a compact one 50 x 68.
IntRect CardAreaModel::GetBottomSlotRect(int slot) const
{
    const CardSlot* s = BottomSlot(slot);
    if (!s || !s->present) return IntRect{};
    const CardAreaGeometry g = Geometry();
    const int w = s->large ? G::kFaceWidth : G::kSmallBackWidth;
    const int h = s->large ? G::kFaceHeight : G::kSmallBackHeight;
    return G::Sized(g.BottomOriginX() + s->x, g.BottomOriginY() + s->y, w, h);
}

IntRect CardAreaModel::GetBottomBounds() const
{
    IntRect bounds;
    for (int i = 0; i < kBottomSlots; ++i) bounds = G::Union(bounds, GetBottomSlotRect(i));
    return bounds;
}

// ---- slot access -----------------------------------------------------------

const CardSlot* CardAreaModel::HandSlot(int position, int slot) const
{
    return ValidPosition(position) && ValidSlot(slot) ? &m_hands[position][slot] : nullptr;
}

CardSlot* CardAreaModel::MutableHandSlot(int position, int slot)
{
    return ValidPosition(position) && ValidSlot(slot) ? &m_hands[position][slot] : nullptr;
}

const CardSlot* CardAreaModel::PlayedSlot(int position, int slot) const
{
    return ValidPosition(position) && ValidSlot(slot) ? &m_played[position][slot] : nullptr;
}

const CardSlot* CardAreaModel::PreviousTrickSlot(int position, int slot) const
{
    return ValidPosition(position) && ValidSlot(slot) ? &m_previousTrick[position][slot] : nullptr;
}

const CardSlot* CardAreaModel::CapturedSlot(int position, int slot) const
{
    return ValidPosition(position) && ValidSlot(slot) ? &m_captured[position][slot] : nullptr;
}

const CardSlot* CardAreaModel::BottomSlot(int slot) const
{
    return slot >= 0 && slot < kBottomSlots ? &m_bottom[slot] : nullptr;
}

const CardSlot* CardAreaModel::DealStackSlot(int slot) const
{
    return slot >= 0 && slot < kDealStackSlots ? &m_dealStack[slot] : nullptr;
}

// Picks the block that is on view. Drawing and the played rectangles follow this choice, while
// SetPlayed, CountPlayed and GetPlayedList work on the current trick whatever is shown.
const CardSlot (*CardAreaModel::ShownPlayed() const)[kHandSlots]
{
    switch (m_playedView) {
    case PlayedView::PreviousTrick: return m_previousTrick;
    case PlayedView::Captured: return m_captured;
    default: return m_played;
    }
}

// ---- resets ----------------------------------------------------------------

void CardAreaModel::ResetHands()
{
    for (int p = 0; p < kCardAreaPositions; ++p) {
        for (int k = 0; k < kHandSlots; ++k) {
            CardSlot& s = m_hands[p][k];
            s = CardSlot{};
            s.card = kNoCard;
            // Positions 1 and 2 run backwards, so slot 0 lies at offset 64 and slot 32 at 0. The
            // own hand rests at kRaiseOffset to leave room above for raised cards.
            switch (p) {
            case 0: s.x = 0; s.y = 2 * k; break;
            case 1: s.x = 2 * (32 - k); s.y = 0; break;
            case 2: s.x = 0; s.y = 2 * (32 - k); break;
            default: s.x = kOwnSlotStep * k; s.y = kRaiseOffset; break;
            }
            if (p == kOwnPosition) {
                s.clickable = 1;
                // Read once here, so the looker-on flag has to be set before the hands are reset.
                s.faceUp = m_lookerOn ? 0 : 1;
            }
        }
    }
}

// Leaves the offsets and the face-up flag alone, so the layout made by ResetPlayedAreas survives
// from trick to trick.
void CardAreaModel::ClearArea(CardSlot* area)
{
    for (int k = 0; k < kHandSlots; ++k) {
        area[k].card = kNoCard;
        area[k].present = 0;
        area[k].selected = 0;
    }
}

void CardAreaModel::ResetPlayedAreas()
{
    CardSlot (*blocks[])[kHandSlots] = {m_played, m_previousTrick, m_captured};
    for (auto* block : blocks) {
        for (int p = 0; p < kCardAreaPositions; ++p) {
            for (int k = 0; k < kHandSlots; ++k) {
                CardSlot& s = block[p][k];
                s = CardSlot{};
                s.card = kNoCard;
                // Position 2 starts at the right end: 448 is the 519-pixel area less one 71-pixel
                // face, and later slots move left from there.
                s.x = p == 2 ? 448 - kPlayedSlotStep * k : kPlayedSlotStep * k;
                s.faceUp = 1;
            }
        }
    }
    ClearCardList(m_leadCards, kHandListSize);
    m_leadType = 0;
    m_playedView = PlayedView::Played;
}

void CardAreaModel::ResetBottom()
{
    for (CardSlot& s : m_bottom) {
        s = CardSlot{};
        s.card = kNoCard;
    }
    // The slots were just wiped, so the compact layout has to give them their places again.
    LayoutBottom(false);
}

void CardAreaModel::ResetDealStack()
{
    for (int i = 0; i < kDealStackSlots; ++i) {
        CardSlot& s = m_dealStack[i];
        s = CardSlot{};
        s.card = kNoCard;
        // Two piles of small backs, the second 58 pixels to the right. Two cards share each
        // 2-pixel step: slot 5 lies at y 4, slot 60 at x 58, y 6.
        s.x = i < 54 ? 0 : 58;
        s.y = i < 54 ? 2 * (i / 2) : 2 * ((i - 54) / 2);
    }
    // Also stops a deal in progress: DealStep does nothing until StartDeal is called again.
    m_deal = DealState{};
    m_dealing = false;
}

void CardAreaModel::ShowDealStack(bool present)
{
    for (CardSlot& s : m_dealStack) s.present = present ? 1 : 0;
}

void CardAreaModel::SetDealStackSlotPresent(int slot, bool present)
{
    if (slot >= 0 && slot < kDealStackSlots) m_dealStack[slot].present = present ? 1 : 0;
}

// ---- hands -----------------------------------------------------------------

template <typename Keep>
int CardAreaModel::ListHandCards(int position, int* out, Keep keep) const
{
    // The buffer must hold kHandListSize entries, because all of them are cleared first. Without a
    // buffer the result is 0, even for a full hand, so use CountHandCards for a plain count.
    if (!out) return 0;
    ClearCardList(out, kHandListSize);
    if (!ValidPosition(position)) return 0;
    int n = 0;
    for (const CardSlot& s : m_hands[position])
        if (s.present && keep(s)) out[n++] = s.card;
    return n;
}

// Replaces the hand with the list's cards in adjoining slots around the middle, all lowered. A
// null list just empties the hand.
void CardAreaModel::SetHand(int position, int n, const int* list)
{
    if (!ValidPosition(position)) return;
    CardSlot* hand = m_hands[position];
    for (int k = 0; k < kHandSlots; ++k) {
        hand[k].present = 0;
        hand[k].selected = 0;
        if (position == kOwnPosition) hand[k].y = kRaiseOffset;
    }
    if (!list) return;
    n = std::clamp(n, 0, kHandSlots);
    // n serves only to centre the cards: 25 cards in 33 slots start at slot 4. How many are placed
    // depends on the valid codes in the list, so n should match their number.
    int k = (kHandSlots - n) / 2;
    for (int i = 0; i < kHandListSize && k < kHandSlots; ++i) {
        if (!IsCardCode(list[i])) continue;
        hand[k].card = list[i];
        hand[k].present = 1;
        ++k;
    }
}

// Swaps the codes under cards already on the table. Presence, selection and places stay, so the
// picture keeps its shape while the faces change.
void CardAreaModel::ReplaceHandCards(int position, const int* list)
{
    if (!ValidPosition(position)) return;
    CardSlot* hand = m_hands[position];
    const int first = FirstCardSlot(position);
    int next = 0;
    for (int k = 0; k < kHandSlots; ++k) {
        int card = kNoCard;
        // Codes go in from the first present slot onwards, also into slots not yet present. With
        // an empty hand or a null list all codes become kNoCard.
        if (first >= 0 && k >= first && list) {
            while (next < kHandListSize && !IsCardCode(list[next])) ++next;
            if (next < kHandListSize) card = list[next++];
        }
        hand[k].card = card;
    }
}

int CardAreaModel::PlaceholderHand(int position, const int* playedList, int* out) const
{
    if (!out) return 0;
    ClearCardList(out, kHandListSize);
    const int count = std::clamp(CountHandCards(position) - CountListedCards(playedList, kHandListSize), 0,
                                 kHandListSize);
    // Zero is a valid code, so SetHand accepts these entries as cards; only their number means
    // anything.
    for (int i = 0; i < count; ++i) out[i] = 0;
    return count;
}

void CardAreaModel::SetHandPresent(int position, bool present)
{
    SetHandSlotsPresent(position, 0, kHandSlots - 1, present);
}

void CardAreaModel::SetHandSlotsPresent(int position, int first, int last, bool present)
{
    if (!ValidPosition(position)) return;
    // The range is inclusive and trimmed to the slots; a first beyond last changes nothing.
    first = std::max(first, 0);
    last = std::min(last, kHandSlots - 1);
    for (int k = first; k <= last; ++k) {
        CardSlot& s = m_hands[position][k];
        s.present = present ? 1 : 0;
        if (!present) {
            // A hidden card must not stay raised, or it would come back raised when the slot is
            // shown again.
            s.selected = 0;
            if (position == kOwnPosition) s.y = kRaiseOffset;
        }
    }
}

void CardAreaModel::SetHandFaceDown(int position, bool faceDown)
{
    if (!ValidPosition(position)) return;
    // Covers absent slots too, so cards that appear later face the same way.
    for (CardSlot& s : m_hands[position]) s.faceUp = faceDown ? 0 : 1;
}

bool CardAreaModel::IsHandFaceUp(int position) const
{
    // The first present card speaks for the whole hand; an empty hand counts as not face up.
    const int first = FirstCardSlot(position);
    return first >= 0 && m_hands[position][first].faceUp != 0;
}

// Sorts from the highest key to the lowest by moving codes only. Presence and selection stay with
// the slot, so the present cards should be contiguous, and a raised slot may hold another card
// afterwards.
void CardAreaModel::SortRange(CardSlot* area, int mainCard)
{
    int first = -1, last = -1;
    for (int k = 0; k < kHandSlots; ++k) {
        if (!area[k].present) continue;
        if (first < 0) first = k;
        last = k;
    }
    if (first < 0 || last <= first) return;
    int codes[kHandSlots];
    const int n = last - first + 1;
    for (int i = 0; i < n; ++i) codes[i] = area[first + i].card;
    // Equal keys are copies of one card or the two jokers of a kind; the
    // code orders them only so that a sort is repeatable.
    std::sort(codes, codes + n, [mainCard](int a, int b) {
        const int ka = HandSortKey(a, mainCard), kb = HandSortKey(b, mainCard);
        return ka != kb ? ka > kb : a < b;
    });
    for (int i = 0; i < n; ++i) area[first + i].card = codes[i];
}

void CardAreaModel::SortHandBy(int position, int mainCard)
{
    if (!ValidPosition(position)) return;
    // The card sorted by is remembered, also when the call comes through SortHand.
    m_referenceCard = mainCard;
    SortRange(m_hands[position], mainCard);
}

void CardAreaModel::SortHand(int position)
{
    SortHandBy(position, GetSortMainCard());
}

int CardAreaModel::CountHandCards(int position) const
{
    return ValidPosition(position) ? CountArea(m_hands[position]) : 0;
}

int CardAreaModel::CountSelected(int position) const
{
    if (!ValidPosition(position)) return 0;
    int n = 0;
    // Presence is checked as well because SelectAll also flags absent slots.
    for (const CardSlot& s : m_hands[position]) n += (s.present && s.selected) ? 1 : 0;
    return n;
}

int CardAreaModel::FirstCardSlot(int position) const
{
    if (!ValidPosition(position)) return -1;
    for (int k = 0; k < kHandSlots; ++k)
        if (m_hands[position][k].present) return k;
    return -1;
}

int CardAreaModel::LastCardSlot(int position) const
{
    if (!ValidPosition(position)) return -1;
    for (int k = kHandSlots - 1; k >= 0; --k)
        if (m_hands[position][k].present) return k;
    return -1;
}

// Looks for this exact code, so the other copy of the same card does not match; CountSameCard
// counts both copies.
int CardAreaModel::FindHandSlot(int position, int card) const
{
    if (!ValidPosition(position) || !IsCardCode(card)) return -1;
    for (int k = 0; k < kHandSlots; ++k)
        if (m_hands[position][k].present && m_hands[position][k].card == card) return k;
    return -1;
}

int CardAreaModel::CountSameCard(int position, int card) const
{
    if (!ValidPosition(position) || !IsCardCode(card)) return 0;
    int n = 0;
    // The two copies of a card have different codes, so suit and rank are compared instead.
    for (const CardSlot& s : m_hands[position])
        if (s.present && IsCardCode(s.card) && CardSuitOf(s.card) == CardSuitOf(card) &&
            CardRankOf(s.card) == CardRankOf(card))
            ++n;
    return n;
}

int CardAreaModel::GetHandList(int position, int* out) const
{
    return ListAreaAt(m_hands, position, out);
}

int CardAreaModel::GetSelected(int position, int* out) const
{
    return ListHandCards(position, out, [&](const CardSlot& s) { return s.selected; });
}

int CardAreaModel::GetUnselected(int position, int* out) const
{
    return ListHandCards(position, out, [&](const CardSlot& s) { return !s.selected; });
}

int CardAreaModel::HandWithout(int position, int* out, const int* list) const
{
    // Removes by exact code, so a listed card does not take its twin with it. A null list leaves
    // the whole hand.
    return ListHandCards(position, out, [&](const CardSlot& s) { return !ListContainsCard(list, s.card, kHandListSize); });
}

// ---- selection -------------------------------------------------------------

bool CardAreaModel::IsSelected(int position, int slot) const
{
    const CardSlot* s = HandSlot(position, slot);
    return s && s->selected;
}

void CardAreaModel::SetSelected(int position, int slot, bool selected)
{
    CardSlot* s = MutableHandSlot(position, slot);
    if (!s) return;
    s->selected = selected ? 1 : 0;
    // The own hand shows selection by height: y 0 is raised, kRaiseOffset is at rest. Elsewhere
    // only the flag changes.
    if (position == kOwnPosition) s->y = selected ? 0 : kRaiseOffset;
}

void CardAreaModel::SelectAll(int position, bool selected)
{
    for (int k = 0; k < kHandSlots; ++k) SetSelected(position, k, selected);
}

void CardAreaModel::SelectCards(int position, const int* list)
{
    if (!ValidPosition(position)) return;
    // Lowers everything first, so that afterwards exactly the listed cards found in the hand are
    // raised.
    SelectAll(position, false);
    for (int k = 0; k < kHandSlots; ++k) {
        const CardSlot& s = m_hands[position][k];
        if (s.present && ListContainsCard(list, s.card, kHandListSize)) SetSelected(position, k, true);
    }
}

void CardAreaModel::SelectLast(int position)
{
    SelectLastCards(position, 1);
}

// Raises up to n cards from the right end, which in a sorted hand are the lowest ones. The result
// is smaller than n when the hand runs out.
int CardAreaModel::SelectLastCards(int position, int n)
{
    if (!ValidPosition(position)) return 0;
    SelectAll(position, false);
    int raised = 0;
    for (int k = kHandSlots - 1; k >= 0 && raised < n; --k) {
        if (!m_hands[position][k].present) continue;
        SetSelected(position, k, true);
        ++raised;
    }
    return raised;
}

// ---- hit tests -------------------------------------------------------------

int CardAreaModel::HitTestHand(int x, int y) const
{
    // Cards overlap and higher slots lie on top, so the search starts at the last one. The point
    // is relative to the own hand's rectangle, whereas HitTestBottom takes table coordinates.
    for (int k = kHandSlots - 1; k >= 0; --k) {
        const CardSlot& s = m_hands[kOwnPosition][k];
        if (!s.present || !s.clickable) continue;
        if (G::Contains(G::Sized(s.x, s.y, G::kFaceWidth, G::kFaceHeight), x, y)) return k;
    }
    return -1;
}

int CardAreaModel::HitTestBottom(int x, int y) const
{
    const CardAreaGeometry g = Geometry();
    for (int i = kBottomSlots - 1; i >= 0; --i) {
        const CardSlot& s = m_bottom[i];
        // LayoutBottom turns cards face up only when it spreads them, so the compact bottom cannot
        // be hit and the full face size applies.
        if (!s.present || !s.faceUp || !IsCardCode(s.card)) continue;
        if (G::Contains(G::Sized(g.BottomOriginX() + s.x, g.BottomOriginY() + s.y, G::kFaceWidth, G::kFaceHeight), x,
                        y))
            return i;
    }
    return -1;
}

// Maps an x within the hand's rectangle to a card; points beyond either end go to the nearest end
// card.
int CardAreaModel::SlotAtX(int x) const
{
    const int first = FirstCardSlot(kOwnPosition);
    const int last = LastCardSlot(kOwnPosition);
    if (first < 0) return -1;
    const CardSlot* hand = m_hands[kOwnPosition];
    if (x <= hand[first].x) return first;
    if (x >= hand[last].x) return last;
    const int strip = m_smallScreen ? kSmallScreenStrip : kOwnSlotStep;
    // Both ends of a strip count, and the scan goes upwards, so with the normal strip an x on the
    // border of two cards belongs to the lower slot. The last card's left edge was already handled
    // above.
    for (int k = first; k <= last; ++k)
        if (hand[k].x <= x && x <= hand[k].x + strip) return k;
    return -1;
}

// ---- played areas ----------------------------------------------------------

void CardAreaModel::FillArea(CardSlot* area, int position, int n, const int* list)
{
    ClearArea(area);
    if (!list) return;
    n = std::clamp(n, 0, kHandSlots);
    // Positions 1 and 3 centre their cards: 4 cards start at slot (33 - 4) / 2 = 14. Positions 0
    // and 2 start at slot 0, the end nearest to the player's hand.
    int k = (position == 1 || position == 3) ? (kHandSlots - n) / 2 : 0;
    for (int i = 0; i < kHandListSize && k < kHandSlots; ++i) {
        if (!IsCardCode(list[i])) continue;
        area[k].card = list[i];
        area[k].present = 1;
        area[k].faceUp = 1;
        ++k;
    }
}

int CardAreaModel::ListArea(const CardSlot* area, int* out)
{
    if (!out) return 0;
    ClearCardList(out, kHandListSize);
    int n = 0;
    for (int k = 0; k < kHandSlots; ++k)
        if (area[k].present) out[n++] = area[k].card;
    return n;
}

int CardAreaModel::ListAreaAt(const CardSlot (&areas)[kCardAreaPositions][kHandSlots], int position, int* out)
{
    if (!ValidPosition(position)) {
        // The buffer is cleared even for a bad position, so a caller never reads stale cards from
        // it.
        if (out) ClearCardList(out, kHandListSize);
        return 0;
    }
    return ListArea(areas[position], out);
}

int CardAreaModel::CountArea(const CardSlot* area)
{
    int n = 0;
    for (int k = 0; k < kHandSlots; ++k) n += area[k].present ? 1 : 0;
    return n;
}

void CardAreaModel::SetPlayed(int position, int n, const int* list)
{
    if (ValidPosition(position)) FillArea(m_played[position], position, n, list);
}

void CardAreaModel::ClearPlayed(int position)
{
    if (ValidPosition(position)) ClearArea(m_played[position]);
}

int CardAreaModel::ClearOtherPlayed(int position)
{
    int cleared = 0;
    for (int p = 0; p < kCardAreaPositions; ++p) {
        if (p == position || CountPlayed(p) == 0) continue;
        ClearArea(m_played[p]);
        // The result has one bit per position that really lost cards: clearing positions 0 and 2
        // gives 1 + 4 = 5. An invalid position spares nobody.
        cleared |= 1 << p;
    }
    return cleared;
}

int CardAreaModel::CountPlayed(int position) const
{
    return ValidPosition(position) ? CountArea(m_played[position]) : 0;
}

int CardAreaModel::GetPlayedList(int position, int* out) const
{
    return ListAreaAt(m_played, position, out);
}

// Complete means that all positions show as many cards as the own one, and at least one. Whose
// turn came last does not matter.
bool CardAreaModel::IsTrickComplete() const
{
    const int own = CountPlayed(kOwnPosition);
    if (own == 0) return false;
    for (int p = 0; p < kOwnPosition; ++p)
        if (CountPlayed(p) != own) return false;
    return true;
}

// Copies whole slots with places and flags, so the previous trick is shown just as it lay. It must
// run before the played areas are cleared and before CollectCapturedPoints, which reads this copy.
void CardAreaModel::CopyPlayedToPreviousTrick()
{
    for (int p = 0; p < kCardAreaPositions; ++p)
        for (int k = 0; k < kHandSlots; ++k) m_previousTrick[p][k] = m_played[p][k];
}

void CardAreaModel::SetCapturedCards(int position, int n, const int* list)
{
    if (!ValidPosition(position)) return;
    FillArea(m_captured[position], position, n, list);
    SortRange(m_captured[position], GetSortMainCard());
}

int CardAreaModel::CountCaptured(int position) const
{
    return ValidPosition(position) ? CountArea(m_captured[position]) : 0;
}

int CardAreaModel::GetCapturedList(int position, int* out) const
{
    return ListAreaAt(m_captured, position, out);
}

// Adds the previous trick's point cards to those the position already holds and returns the new
// total. Call it once per trick: a second call would add the same cards again.
int CardAreaModel::CollectCapturedPoints(int position)
{
    if (!ValidPosition(position)) return 0;
    int list[kHandListSize];
    int n = GetCapturedList(position, list);
    CClientRules rules;
    // Cards of all four positions count, since the taker gets the whole trick. The bound on n
    // keeps the writes inside the list.
    for (int p = 0; p < kCardAreaPositions; ++p)
        for (int k = 0; k < kHandSlots && n < kHandListSize; ++k) {
            const CardSlot& s = m_previousTrick[p][k];
            if (s.present && PointsOf(rules, s.card) > 0) list[n++] = s.card;
        }
    SetCapturedCards(position, n, list);
    return n;
}

// Packs the valid codes to the front of the lead list; a null list leaves it empty, but the type
// is stored all the same.
void CardAreaModel::SetLead(const int* list, int type)
{
    ClearCardList(m_leadCards, kHandListSize);
    int n = 0;
    if (list)
        for (int i = 0; i < kHandListSize; ++i)
            if (IsCardCode(list[i])) m_leadCards[n++] = list[i];
    m_leadType = type;
}

int CardAreaModel::CountLeadCards() const
{
    return CountListedCards(m_leadCards, kHandListSize);
}

// ---- bottom ----------------------------------------------------------------

void CardAreaModel::SetBottomCards(const int* list)
{
    // Keeps each code in its own slot, with kNoCard for an invalid one. The list needs
    // kBottomSlots entries; presence and layout are set separately.
    for (int i = 0; i < kBottomSlots; ++i) m_bottom[i].card = (list && IsCardCode(list[i])) ? list[i] : kNoCard;
}

void CardAreaModel::SetBottomPresent(bool present)
{
    for (CardSlot& s : m_bottom) s.present = present ? 1 : 0;
}

void CardAreaModel::LayoutBottom(bool spread)
{
    m_bottomSpread = spread;
    for (int i = 0; i < kBottomSlots; ++i) {
        CardSlot& s = m_bottom[i];
        if (spread) {
            s.x = kPlayedSlotStep * i;
            // Selected cards stay raised when the bottom is spread. The negative offset stays
            // within the room that BottomOriginY leaves above.
            s.y = s.selected ? -kRaiseOffset : 0;
            s.large = 1;
            s.faceUp = 1;
        } else {
            // Compact backs overlap with 6 pixels showing, so slot 2 lies at x 50. Selection is
            // dropped, as these cards cannot be picked.
            s.x = 38 + 6 * i;
            s.y = 14;
            s.large = 0;
            s.faceUp = 0;
            s.selected = 0;
        }
    }
}

int CardAreaModel::FindBottomSlot(int card) const
{
    if (!IsCardCode(card)) return -1;
    // Presence is not checked, so a card is found here even while the bottom is hidden.
    for (int i = 0; i < kBottomSlots; ++i)
        if (m_bottom[i].card == card) return i;
    return -1;
}

int CardAreaModel::GetBottomCard(int slot) const
{
    const CardSlot* s = BottomSlot(slot);
    return s ? s->card : kNoCard;
}

void CardAreaModel::SetBottomCard(int slot, int card)
{
    if (slot >= 0 && slot < kBottomSlots) m_bottom[slot].card = IsCardCode(card) ? card : kNoCard;
}

bool CardAreaModel::IsBottomSelected(int slot) const
{
    const CardSlot* s = BottomSlot(slot);
    return s && s->selected;
}

void CardAreaModel::SelectBottom(int slot, bool selected)
{
    if (slot < 0 || slot >= kBottomSlots) return;
    m_bottom[slot].selected = selected ? 1 : 0;
    // These are the heights of the spread layout; the compact layout uses y 14.
    m_bottom[slot].y = selected ? -kRaiseOffset : 0;
}

void CardAreaModel::SelectAllBottom(bool selected)
{
    for (int i = 0; i < kBottomSlots; ++i) SelectBottom(i, selected);
}

int CardAreaModel::CountSelectedBottom() const
{
    int n = 0;
    for (const CardSlot& s : m_bottom) n += (s.present && s.selected) ? 1 : 0;
    return n;
}

// The buffer needs kHandListSize entries although the bottom is smaller, because the whole list is
// cleared.
int CardAreaModel::GetSelectedBottom(int* out) const
{
    if (!out) return 0;
    ClearCardList(out, kHandListSize);
    int n = 0;
    for (const CardSlot& s : m_bottom)
        if (s.present && s.selected) out[n++] = s.card;
    return n;
}

int CardAreaModel::TakeSelectedAsBottom()
{
    int raised[kHandListSize];
    const int n = GetSelected(kOwnPosition, raised);
    // The bottom changes only when exactly kBottomSlots cards are raised. The count is returned
    // either way, so the caller can tell, and the hand itself keeps its cards.
    if (n == kBottomSlots) SetBottomCards(raised);
    return n;
}

// Exchangeable are plain cards below ten that carry no points.
bool CardAreaModel::IsExchangeableCard(int card)
{
    if (!IsCardCode(card) || card >= kFirstJokerCode || CardRankOf(card) >= kRankTen) return false;
    CClientRules rules;
    return rules.CardPoints(card) == 0;
}

// Moves the exchangeable cards to the right end and marks them there; the others close up on the
// left in their old order. Selection flags stay with the slots, not with the cards.
void CardAreaModel::ReorderBottomForExchange()
{
    CClientRules rules;
    int codes[kBottomSlots];
    bool marks[kBottomSlots] = {};
    int kept = 0;
    int moved = kBottomSlots - 1;
    int keptCodes[kBottomSlots];
    int movedCodes[kBottomSlots];
    int movedCount = 0;
    for (int i = 0; i < kBottomSlots; ++i) {
        const int card = m_bottom[i].card;
        const bool exchangeable = IsCardCode(card) && card < kFirstJokerCode && CardRankOf(card) < kRankTen &&
                                  PointsOf(rules, card) == 0;
        if (exchangeable)
            movedCodes[movedCount++] = card;
        else
            keptCodes[kept++] = card;
    }
    for (int i = 0; i < kept; ++i) codes[i] = keptCodes[i];
    // Filled from the last slot backwards, which reverses their order. In a row of four, A x B y
    // with x and y exchangeable becomes A B y x.
    for (int j = 0; j < movedCount; ++j, --moved) {
        codes[moved] = movedCodes[j];
        marks[moved] = true;
    }
    for (int i = 0; i < kBottomSlots; ++i) {
        m_bottom[i].card = codes[i];
        m_bottom[i].exchangeMark = marks[i] ? 1 : 0;
    }
}

void CardAreaModel::ClearExchangeMarks()
{
    for (CardSlot& s : m_bottom) s.exchangeMark = 0;
}

// ---- deal ------------------------------------------------------------------

void CardAreaModel::StartDeal(int firstPosition)
{
    m_deal.nextSlot = kFirstDealtSlot;
    m_deal.nextPosition = ValidPosition(firstPosition) ? firstPosition : kOwnPosition;
    m_deal.firstPosition = m_deal.nextPosition;
    m_deal.dealtCount = 0;
    m_dealing = true;
}

bool CardAreaModel::IsDealing() const
{
    return m_dealing;
}

// Moves one card from the stack to a hand by flipping two presence flags and reports which slots
// changed, so that only those need a repaint. When no deal runs it returns the default result.
DealStepResult CardAreaModel::DealStep()
{
    DealStepResult r;
    if (!m_dealing || m_deal.dealtCount >= kDealtCards || !ValidPosition(m_deal.nextPosition) ||
        !ValidSlot(m_deal.nextSlot))
        return r;
    r.dealt = true;
    // The number of cards dealt so far is also the stack slot to take, so the stack is used up
    // from slot 0.
    r.stackSlot = m_deal.dealtCount;
    m_dealStack[m_deal.dealtCount].present = 0;
    ++m_deal.dealtCount;
    r.position = m_deal.nextPosition;
    r.slot = m_deal.nextSlot;
    m_hands[r.position][r.slot].present = 1;
    // Adding 3 modulo 4 steps one position back: a deal starting at 1 goes 1, 0, 3, 2.
    m_deal.nextPosition = (m_deal.nextPosition + 3) % kCardAreaPositions;
    // A round ends when the turn is back at the first position; only then does the next card go
    // one slot further.
    if (m_deal.nextPosition == m_deal.firstPosition) ++m_deal.nextSlot;
    if (m_deal.dealtCount >= kDealtCards) {
        // Reported together with the last card, not by an extra step after it.
        r.finished = true;
        m_dealing = false;
    }
    return r;
}

// ---- flights ---------------------------------------------------------------

void CardAreaModel::StartFlight(int steps, int card, int x0, int y0, int x1, int y1)
{
    m_flight.steps = steps;
    m_flight.card = card;
    m_flight.startX = x0;
    m_flight.startY = y0;
    m_flight.endX = x1;
    m_flight.endY = y1;
    m_flight.frame = 0;
    ComputeFlightPath();
}

void CardAreaModel::ComputeFlightPath()
{
    FlightState& f = m_flight;
    // At least two frames are needed, or the division by n - 1 below would be by zero.
    f.steps = std::clamp(f.steps, 2, FlightState::kMaxFrames);
    const int n = f.steps;
    for (int i = 0; i < n; ++i) {
        // Evenly spaced points with both ends included: from x 0 to 100 in 5 steps gives 0, 25,
        // 50, 75 and 100.
        const int x = static_cast<int>(f.startX + static_cast<double>(i) * (f.endX - f.startX) / (n - 1));
        const int y = static_cast<int>(f.startY + static_cast<double>(i) * (f.endY - f.startY) / (n - 1));
        f.frames[i] = G::Sized(x, y, G::kFaceWidth, G::kFaceHeight);
    }
    // Set outright, so that rounding down cannot leave the card a pixel short of its goal.
    f.frames[n - 1] = G::Sized(f.endX, f.endY, G::kFaceWidth, G::kFaceHeight);
}

// ---- seat marks ------------------------------------------------------------

void CardAreaModel::SetSeatMarkAt(int position, bool marked)
{
    if (ValidPosition(position)) m_seatMarks[position] = marked ? 1 : 0;
}

bool CardAreaModel::HasSeatMark(int position) const
{
    return ValidPosition(position) && m_seatMarks[position] != 0;
}

void CardAreaModel::ClearSeatMarks()
{
    for (int& m : m_seatMarks) m = 0;
}

// ---- pictures --------------------------------------------------------------

void CardAreaModel::AppendHandItems(std::vector<CardDrawItem>& out, int position, const int* markedBottom) const
{
    if (!ValidPosition(position)) return;
    const IntRect origin = GetHandRect(position);
    for (int k = 0; k < kHandSlots; ++k) {
        const CardSlot& s = m_hands[position][k];
        if (!s.present) continue;
        const int x = origin.left + s.x, y = origin.top + s.y;
        CardDrawItem item;
        item.raised = s.selected != 0;
        if (position == kOwnPosition) {
            if (s.faceUp) {
                item.face = FaceIndexOfCard(s.card);
                // A card without a face index is left out instead of being drawn with a wrong
                // picture.
                if (item.face < 0) continue;
                item.image = CardImage::OwnFace;
                item.rect = G::Sized(x, y, G::kOwnFaceWidth, G::kOwnFaceHeight);
                out.push_back(item);
                if (markedBottom && ListContainsCard(markedBottom, s.card, kBottomSlots)) {
                    CardDrawItem marker;
                    marker.image = CardImage::BuryMarker;
                    // Added right after its face so that it lies on top of it. It ends at y + 108,
                    // inside the 110-pixel card.
                    marker.rect = G::Sized(x + 2, y + 98, G::kMarkerSize, G::kMarkerSize);
                    marker.masked = false;
                    out.push_back(marker);
                }
            } else {
                item.image = CardImage::LargeBack;
                item.rect = G::Sized(x, y, G::kFaceWidth, G::kFaceHeight);
                out.push_back(item);
            }
            continue;
        }
        if (s.faceUp) continue;   // only backs are drawn for the others' hands
        if (position == 1) {
            item.image = CardImage::TopBack;
            item.rect = G::Sized(x, y, G::kSmallBackWidth, G::kSmallBackHeight);
        } else {
            item.image = position == 0 ? CardImage::LeftBack : CardImage::RightBack;
            item.rect = G::Sized(x, y, G::kSideBackWidth, G::kSideBackHeight);
        }
        out.push_back(item);
    }
}

void CardAreaModel::AppendAreaItems(std::vector<CardDrawItem>& out, int position, const CardSlot* area) const
{
    const IntRect origin = GetPlayedAreaRect(position);
    // Position 2 grows leftwards: its leftmost card lies underneath.
    for (int i = 0; i < kHandSlots; ++i) {
        // Runs from slot 32 down to 0, which puts slot 0 on top at the right end.
        const int k = position == 2 ? kHandSlots - 1 - i : i;
        const CardSlot& s = area[k];
        if (!s.present) continue;
        CardDrawItem item;
        item.face = FaceIndexOfCard(s.card);
        if (item.face < 0) continue;
        item.image = CardImage::Face;
        item.rect = G::Sized(origin.left + s.x, origin.top + s.y, G::kFaceWidth, G::kFaceHeight);
        out.push_back(item);
    }
}

void CardAreaModel::AppendPlayedItems(std::vector<CardDrawItem>& out, int position) const
{
    if (ValidPosition(position)) AppendAreaItems(out, position, ShownPlayed()[position]);
}

void CardAreaModel::AppendBottomItems(std::vector<CardDrawItem>& out) const
{
    const CardAreaGeometry g = Geometry();
    for (int i = 0; i < kBottomSlots; ++i) {
        const CardSlot& s = m_bottom[i];
        if (!s.present) continue;
        const int x = g.BottomOriginX() + s.x, y = g.BottomOriginY() + s.y;
        CardDrawItem item;
        item.raised = s.selected != 0;
        if (s.large && s.faceUp) {
            item.face = FaceIndexOfCard(s.card);
            if (item.face < 0) continue;
            item.image = CardImage::Face;
            item.rect = G::Sized(x, y, G::kFaceWidth, G::kFaceHeight);
            out.push_back(item);
            // The mark covers the same rectangle as its face and follows it in the list, so it
            // moves along with a raised card.
            if (s.exchangeMark) {
                CardDrawItem mark;
                mark.image = CardImage::ExchangeMark;
                mark.rect = item.rect;
                mark.raised = item.raised;
                mark.masked = false;
                out.push_back(mark);
            }
        } else if (s.large) {
            item.image = CardImage::LargeBack;
            item.rect = G::Sized(x, y, G::kFaceWidth, G::kFaceHeight);
            out.push_back(item);
        } else {
            item.image = CardImage::SmallBack;
            item.rect = G::Sized(x, y, G::kSmallBackWidth, G::kSmallBackHeight);
            out.push_back(item);
        }
    }
}

void CardAreaModel::AppendDealStackItems(std::vector<CardDrawItem>& out) const
{
    const IntRect origin = GetDealStackRect();
    // Drawn from the last slot to the first, so slot 0 lies on top, and that is the one DealStep
    // takes next.
    for (int i = kDealStackSlots - 1; i >= 0; --i) {
        const CardSlot& s = m_dealStack[i];
        if (!s.present) continue;
        CardDrawItem item;
        item.image = CardImage::SmallBack;
        item.rect = G::Sized(origin.left + s.x, origin.top + s.y, G::kSmallBackWidth, G::kSmallBackHeight);
        out.push_back(item);
    }
}

// Fixes which block covers which: stack, bottom, hands, the others' plays, then the own play.
std::vector<CardDrawItem> CardAreaModel::BuildTableItems(const int* markedBottom) const
{
    std::vector<CardDrawItem> items;
    AppendDealStackItems(items);
    if (!m_bottomOnTop) AppendBottomItems(items);
    for (int p = 0; p < kCardAreaPositions; ++p) AppendHandItems(items, p, markedBottom);
    for (int p = 0; p < kOwnPosition; ++p) AppendPlayedItems(items, p);
    // On top means above the hands and the other three plays, yet still below the own play.
    if (m_bottomOnTop) AppendBottomItems(items);
    AppendPlayedItems(items, kOwnPosition);
    return items;
}

std::vector<CardDrawItem> CardAreaModel::BuildItemsIn(const IntRect& area, const int* markedBottom) const
{
    // The full list is built and then filtered, so the remaining items keep their covering order.
    // Items are kept whole, and clipping to the area is left to the caller.
    std::vector<CardDrawItem> all = BuildTableItems(markedBottom);
    std::vector<CardDrawItem> items;
    for (const CardDrawItem& item : all)
        if (G::Intersects(item.rect, area)) items.push_back(item);
    return items;
}

std::vector<DigitGlyph> CardAreaModel::NumberGlyphs(int x, int y, int value, int style)
{
    std::vector<DigitGlyph> glyphs;
    // Zero and negative values draw nothing, not a "0".
    if (value <= 0) return glyphs;
    if (style == 0 || style == 1) {
        const DigitStrip strip = style == 0 ? DigitStrip::Level2 : DigitStrip::Level;
        if (value > kRankAce) return glyphs;   // past the strip's glyphs
        // Ten is the one value that needs two glyphs, 1 and 0, placed 13 pixels apart.
        if (value == kRankTen) {
            glyphs.push_back(DigitGlyph{strip, 1, x, y, true});
            glyphs.push_back(DigitGlyph{strip, 0, x + 13, y, true});
        } else {
            // Below 10 the glyph is one past the value: 5 uses glyph 6, the column at x 78. From
            // 10 upwards value and glyph are equal.
            glyphs.push_back(DigitGlyph{strip, value < 10 ? value + 1 : value, x, y, false});
        }
        return glyphs;
    }
    if (style != 2) return glyphs;
    value = std::min(value, 999);
    int digits[3] = {value / 100, (value / 10) % 10, value % 10};
    // Skips leading zeros: 45 splits into 0, 4, 5 and starts at index 1, giving 4 at x and 5 at x
    // + 13. Anything above 999 shows as 999.
    int first = value >= 100 ? 0 : (value >= 10 ? 1 : 2);
    for (int i = first, dx = 0; i < 3; ++i, dx += 13) glyphs.push_back(DigitGlyph{DigitStrip::Number, digits[i], x + dx, y, true});
    return glyphs;
}
