/*
 * Carries the card table through a hand: deal, trump calls, bury, exchange, tricks and peeks.
 * Handlers read CGameState, change the card slots inherited from the model and then repaint
 * through the view host, so the slots must be right before each repaint. Hosts for view, app,
 * requests, seat board and points pane are optional, and each is tested before use. Chairs are the
 * server's numbering and are turned into screen positions before they index a slot array.
 * RebuildFromState sets up the same slots in one go from a state that is already under way.
 */
#include "game/CCardArea.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "game/CClientRules.h"
#include "game/CGameState.h"
#include "game/CardAreaLists.h"
#include "game/GameCards.h"
#include "transport/Log.h"

namespace {

using G = CardAreaGeometry;
namespace B = CardAreaButton;
namespace T = CardAreaTimer;
namespace S = CardAreaSound;

// Runs parallel to the cards array in EnableCallButtons: entry i here is the button for card i
// there, so both must change together.
constexpr int kCallButtons[] = {B::kCallBigJoker, B::kCallSmallJoker, B::kCallSpades,
                                B::kCallHearts,   B::kCallClubs,      B::kCallDiamonds};
// Indexed by CardSuitOf in EnableCallButtonFor, so the order has to be that of the suit numbers.
constexpr int kLevelCallButtons[] = {B::kCallDiamonds, B::kCallClubs, B::kCallHearts, B::kCallSpades};
constexpr int kBigJokerCode = 107;
constexpr int kSmallJokerCode = 106;
constexpr char kDryPotLine[] = "<c=255>干巴锅</c>\r\n";

// Seconds from the server as timer milliseconds, held to what a timer takes.
int SecondsToTimerMs(int64_t seconds)
{
    // The product is formed in 64 bits before it is clamped: 3,000,000 seconds would be
    // 3,000,000,000 ms and become 2,147,483,647. Negative seconds become 0.
    return static_cast<int>(std::clamp<int64_t>(seconds * 1000, 0, INT32_MAX));
}

int ReadInt32(const void* record, size_t offset)
{
    // Copying the bytes works at any alignment. The length is not checked here, so callers compare
    // the record's size first.
    int32_t value = 0;
    std::memcpy(&value, static_cast<const unsigned char*>(record) + offset, sizeof value);
    return value;
}

bool IsOwnExtraSlot(int slot)
{
    // The slots on either side of the dealt range, which take the bottom cards when a banker picks
    // them up. OnBottomToBanker fills them one by one from an array of kBottomSlots, so there must
    // be no more of them than that.
    return (slot >= 0 && slot < CardAreaModel::kFirstDealtSlot) ||
           (slot > CardAreaModel::kLastDealtSlot && slot < kHandSlots);
}

}  // namespace

CCardArea::CCardArea(const ITableSurface* surface, CGameState& state, const CardAreaHosts& hosts)
    : CTablePainter(surface), m_state(state), m_hosts(hosts)
{
}

CCardArea::~CCardArea() = default;

void CCardArea::RefreshView()
{
    // Brings size, looker-on and small-screen settings up to date for the geometry. Methods that
    // ask for rectangles call it first, or they could work with the layout of an earlier window
    // size.
    SetViewSize(GetViewWidth(), GetViewHeight());
    if (m_hosts.app) {
        SetLookerOn(m_hosts.app->IsLookerOn());
        SetSmallScreen(m_hosts.app->IsSmallScreen());
    }
}

bool CCardArea::IsPlayer() const
{
    // Without an app host the user counts as a player.
    return !(m_hosts.app && m_hosts.app->IsLookerOn());
}

int CCardArea::GetSortMainCard() const
{
    return m_state.GetMainCard();
}

bool CCardArea::IsLevelOrJoker(int card) const
{
    return CardAreaModel::IsLevelOrJoker(card, m_state.GetLevel());
}

int CCardArea::OwnChair() const
{
    // Without a surface the result is -1, which matches no real chair.
    return GetSurface() ? GetSurface()->GetOwnChair() : -1;
}

int CCardArea::BankerPosition() const
{
    return ChairToPosition(m_state.GetBankerChair());
}

void CCardArea::PlaySound(int id)
{
    if (m_hosts.app) m_hosts.app->PlaySound(id);
}

void CCardArea::Pause(int milliseconds)
{
    if (m_hosts.app) m_hosts.app->Pause(milliseconds);
}

void CCardArea::StateBottom(int (&out)[8]) const
{
    // Anything in the record that is not a card code becomes kNoCard, so callers can pass the list
    // on without checking it again.
    for (int i = 0; i < kBottomSlots; ++i) {
        const int card = m_state.Record().bottom[i];
        out[i] = IsCardCode(card) ? card : kNoCard;
    }
}

// ---- repaints --------------------------------------------------------------

void CCardArea::RepaintHand(int position)
{
    if (!m_hosts.view || !ValidPosition(position)) return;
    RefreshView();
    m_hosts.view->Repaint(G::Union(GetHandRect(position), GetHandBounds(position)));
}

void CCardArea::RepaintPlayedArea(int position)
{
    if (!m_hosts.view) return;
    RefreshView();
    const IntRect bounds = GetPlayedBounds(position);
    if (!G::IsEmpty(bounds)) m_hosts.view->Repaint(bounds);
}

void CCardArea::RepaintBottom()
{
    if (!m_hosts.view) return;
    RefreshView();
    IntRect area = GetBottomRect();
    area.top -= kRaiseOffset;   // a raised bottom card reaches above the rectangle
    m_hosts.view->Repaint(area);
}

void CCardArea::ErasePlayedArea(int position)
{
    RefreshView();
    // The bounds are taken while the cards are still there; after ClearPlayed they might no longer
    // cover what has to be wiped from the screen.
    const IntRect bounds = GetPlayedBounds(position);
    ClearPlayed(position);
    if (m_hosts.view && !G::IsEmpty(bounds)) m_hosts.view->Repaint(bounds);
}

void CCardArea::ClearOtherPlayed(int position)
{
    for (int p = 0; p < kCardAreaPositions; ++p)
        if (p != position && CountPlayed(p) > 0) ErasePlayedArea(p);
}

void CCardArea::RepaintDealtCard(int position, int slot)
{
    if (!m_hosts.view) return;
    RefreshView();
    // DealStep sorts the own hand after a card arrives, so other cards may have moved and the
    // whole hand is repainted. In the other hands one slot is enough.
    if (position == kOwnPosition)
        m_hosts.view->Repaint(GetHandBounds(position));
    else
        m_hosts.view->Repaint(GetHandSlotRect(position, slot));
}

// ---- new hand and deal -----------------------------------------------------

void CCardArea::StartNewHand()
{
    RefreshView();
    ResetPlayedAreas();
    ResetHands();
    ResetDealStack();
    ShowDealStack(true);
    SetReferenceCard(m_state.GetMainCard());
    // Hidden hands hold placeholders; the own hand its 25 cards, shown one by one.
    for (int p = 0; p < kOwnPosition; ++p)
        for (int k = kFirstDealtSlot; k <= kLastDealtSlot; ++k) m_hands[p][k].card = 0;
    const int32_t* own = m_state.Record().hand;
    int next = 0;
    for (int k = kFirstDealtSlot; k <= kLastDealtSlot; ++k) {
        while (next < kRecordHandUsed && !IsCardCode(own[next])) ++next;
        // Gaps in the record are skipped, so card, gap, card fills two neighbouring slots. When
        // the record runs out, a player's slot stays without a card, while a looker-on gets the
        // placeholder 0 that the hidden hands use.
        m_hands[kOwnPosition][k].card = next < kRecordHandUsed ? own[next++] : (IsPlayer() ? kNoCard : 0);
    }
    if (m_hosts.view) {
        m_hosts.view->ShowInfoWindow();
        m_hosts.view->DrawInfoCorner();
    }
    // Comes last because the deal only reveals slots that must already hold their cards.
    StartDeal();
}

void CCardArea::StartDeal()
{
    const int first = ChairToPosition(m_state.GetFirstDealtChair());
    CardAreaModel::StartDeal(first);
    m_deal.timerId = T::kDeal;
    if (!m_hosts.view) return;
    m_hosts.view->SetTimer(T::kDeal, T::kDealMs);
    // A player sees the four suit buttons from the start, but all six call buttons are disabled
    // until a dealt card makes a call possible.
    if (IsPlayer())
        for (int id : kLevelCallButtons) m_hosts.view->ShowButton(id, true);
    for (int id : kCallButtons) m_hosts.view->EnableButton(id, false);
}

bool CCardArea::DealStep()
{
    const DealStepResult r = CardAreaModel::DealStep();
    // True means the deal is over, both here, where nothing was left to deal, and below after the
    // last card.
    if (!r.dealt) return true;
    if (m_hosts.view) {
        RefreshView();
        m_hosts.view->Repaint(GetDealStackRect());
    }
    if (r.position == kOwnPosition) {
        bool callable = false;
        if (IsHandFaceUp(kOwnPosition)) {
            // The slot is read before SortHand, which can move the new card elsewhere. The result
            // also picks the sound: a card that allows a call is announced differently.
            callable = EnableCallButtonFor(m_hands[kOwnPosition][r.slot].card);
            SortHand(kOwnPosition);
        }
        PlaySound(callable ? S::kCallPossible : S::kDealt);
    }
    RepaintDealtCard(r.position, r.slot);
    if (r.finished) FinishDeal();
    return r.finished;
}

void CCardArea::FinishDeal()
{
    SortHand(kOwnPosition);
    RepaintHand(kOwnPosition);
}

// ---- trump calls -----------------------------------------------------------

bool CCardArea::CanCall(int card, int count) const
{
    // Callers are listed in the order of their calls: chairs 2, 2 close the calling for everybody,
    // while 2, 1 leaves it open.
    const auto& callers = m_state.GetCallerChairs();
    // A chair that made the first two calls closed the calling.
    if (callers.size() >= 2 && callers[0] == callers[1]) return false;
    if (!IsCardCode(card)) return false;
    CClientRules rules;
    return rules.CanCallTrump(card, count, OwnChair(), m_state.GetCallCard(), m_state.GetCallCount(),
                              m_state.GetCallerChair(), m_state.GetTrumpSuit(), m_state.GetLevel()) != 0;
}

bool CCardArea::EnableCallButtonFor(int card)
{
    // Jokers are turned away because the button is looked up by suit and that table has four
    // entries. Their buttons are handled by EnableCallButtons.
    if (!IsPlayer() || !IsCardCode(card) || card >= kFirstJokerCode) return false;
    if (!CanCall(card, CountSameCard(kOwnPosition, card))) return false;
    if (m_hosts.view) m_hosts.view->EnableButton(kLevelCallButtons[CardSuitOf(card)], true);
    return true;
}

void CCardArea::EnableCallButtons()
{
    if (!IsPlayer() || !m_hosts.view) return;
    const int level = m_state.GetLevel();
    // Same order as kCallButtons: both jokers, then the current level's card in each suit.
    const int cards[] = {kBigJokerCode,
                         kSmallJokerCode,
                         CardCodeOf(kSuitSpades, level),
                         CardCodeOf(kSuitHearts, level),
                         CardCodeOf(kSuitClubs, level),
                         CardCodeOf(kSuitDiamonds, level)};
    // Sets each button either way, so one that was enabled during the deal goes off again when a
    // later call rules it out.
    for (int i = 0; i < 6; ++i)
        m_hosts.view->EnableButton(kCallButtons[i], CanCall(cards[i], CountSameCard(kOwnPosition, cards[i])));
}

void CCardArea::ShowCallInPlayedArea(int position, int card, int count)
{
    if (!ValidPosition(position) || !IsCardCode(card)) return;
    // A call shows one card or a pair; a count of 0 is drawn as 1 and a count of 3 as 2.
    count = std::clamp(count, 1, 2);
    int list[kHandListSize];
    ClearCardList(list, kHandListSize);
    for (int i = 0; i < count; ++i) list[i] = card;
    // Wipes the old cards with their own bounds first, since the new call may cover a smaller
    // area.
    ErasePlayedArea(position);
    SetPlayed(position, count, list);
    RepaintPlayedArea(position);
}

void CCardArea::OnTrumpCalled()
{
    const int caller = m_state.GetCallerChair();
    const int card = m_state.GetCallCard();
    const int count = std::clamp(m_state.GetCallCount(), 1, 2);
    PlaySound(count == 1 ? S::kSingleCall : S::kPairCall);
    ShowCallInPlayedArea(ChairToPosition(caller), card, count);
    SortHand(kOwnPosition);
    SetReferenceCard(card);
    RepaintHand(kOwnPosition);
    // Has to come before EnableCallButtons, because CanCall reads this list. If chair 2 has now
    // made both of the first two calls, the refresh below turns all six buttons off.
    m_state.AddCallerChair(caller);
    EnableCallButtons();
}

// ---- bottom and bury -------------------------------------------------------

void CCardArea::OnBottomToBanker()
{
    RefreshView();
    const int callCard = m_state.GetCallCard();
    SetReferenceCard(callCard);
    ShowDealStack(false);
    const int banker = BankerPosition();
    int bottom[kBottomSlots];
    StateBottom(bottom);

    // Marks the whole dealt range as present, so the banker's hand is complete even if the deal's
    // animation had not got that far.
    SetHandSlotsPresent(banker, kFirstDealtSlot, kLastDealtSlot, true);
    for (int p = 0; p < kCardAreaPositions; ++p) ClearPlayed(p);
    if (m_hosts.view) m_hosts.view->RepaintAll();

    // Everyone but the banker sees the bottom laid open for four seconds. The banker needs no such
    // display, as the cards go into the own hand further down.
    if (banker != kOwnPosition) {
        SetBottomCards(bottom);
        LayoutBottom(true);
        SetBottomPresent(true);
        RepaintBottom();
        Pause(4000);
        SetBottomPresent(false);
        RepaintBottom();
    }
    LayoutBottom(false);
    SetBottomPresent(false);
    if (ValidPosition(banker)) {
        // Another player's extra slots get the placeholder 0, which makes the hand longer without
        // giving its cards away.
        for (int k = 0; k < kHandSlots; ++k)
            if (IsOwnExtraSlot(k) && banker != kOwnPosition) m_hands[banker][k].card = 0;
        SetHandPresent(banker, true);
    }
    if (banker == kOwnPosition) {
        int i = 0;
        // The bottom cards go into the extra slots in order, beside the dealt ones. They stay
        // there until the sort at the end of this method, and the automatic bury below relies on
        // that.
        for (int k = 0; k < kHandSlots; ++k)
            if (IsOwnExtraSlot(k)) m_hands[kOwnPosition][k].card = bottom[i++];
        if (IsPlayer() && m_hosts.view) m_hosts.view->ShowBuryButton(true);
        RepaintHand(kOwnPosition);
    }
    SelectAll(kOwnPosition, false);
    if (m_hosts.view)
        for (int id : kCallButtons) {
            m_hosts.view->ShowButton(id, false);
            m_hosts.view->EnableButton(id, false);
        }
    // Calling is over. Two equal chairs left in the list would make CanCall refuse every call of
    // the next hand.
    m_state.ClearCallerChairs();

    CClientRules rules;
    // Without a plain trump-suit card in the bottom, the own banker does not choose: the extra
    // slots, which still hold exactly the bottom cards, are raised, shown for a second and buried
    // again. The chat line appears for the other seats too.
    if (!rules.HasPlainCardOfSuit(bottom, kBottomSlots, m_state.GetTrumpSuit(), m_state.GetLevel())) {
        if (banker == kOwnPosition && IsPlayer()) {
            for (int k = 0; k < kHandSlots; ++k) SetSelected(kOwnPosition, k, IsOwnExtraSlot(k));
            RepaintHand(kOwnPosition);
            Pause(1000);
            BurySelected();
        }
        if (m_hosts.app) m_hosts.app->ShowChatLine(kDryPotLine);
    }
    // Sorting any earlier would scatter the bottom cards over the hand, and the slots raised above
    // would be the wrong ones.
    SortHand(kOwnPosition);
    SetReferenceCard(callCard);
}

bool CCardArea::BurySelected()
{
    // The refused bury's box is open: a timer or an automatic action must not open it again.
    if (m_buryBoxOpen) return false;
    // Only the banker may bury, and only with exactly kBottomSlots cards raised. This check is
    // what allows the copy below to take that many entries from the list.
    if (!IsPlayer() || m_state.GetBankerChair() != OwnChair() || CountSelected(kOwnPosition) != kBottomSlots)
        return false;
    int raised[kHandListSize];
    GetSelected(kOwnPosition, raised);
    int cards[kBottomSlots];
    for (int i = 0; i < kBottomSlots; ++i) cards[i] = raised[i];
    int before[kBottomSlots];
    // Kept for a refusal, because TakeSelectedAsBottom overwrites the bottom before the request is
    // made.
    for (int i = 0; i < kBottomSlots; ++i) before[i] = m_bottom[i].card;
    TakeSelectedAsBottom();

    std::string text;
    // Without a requests host the bury counts as refused, and the text stays empty.
    const bool accepted = m_hosts.requests && m_hosts.requests->Bury(text, cards);
    if (!accepted) {
        // A refused bury leaves hand and bottom as they were.
        SetBottomCards(before);
        m_buryBoxOpen = true;
        if (m_hosts.app) m_hosts.app->ShowMessageBox(text);
        m_buryBoxOpen = false;
        return false;
    }
    if (m_hosts.view) m_hosts.view->ShowBuryButton(false);
    int kept[kHandListSize];
    // The raised cards leave the hand only now, after acceptance: the hand is rebuilt from those
    // that were not raised.
    const int n = GetUnselected(kOwnPosition, kept);
    SetHand(kOwnPosition, n, kept);
    RepaintHand(kOwnPosition);
    // From here on the phase is the exchange; OnBottomBuried sets the same flag when the
    // notification arrives.
    m_state.SetPhaseFlag(PhaseFlag::kExchanging);
    m_state.ClearPhaseFlag(PhaseFlag::kBurying);
    return true;
}

void CCardArea::AutoSelectBury()
{
    if (!IsPlayer() || m_buryBoxOpen) return;
    if (m_hosts.view) m_hosts.view->ShowBuryButton(false);
    // Raises the last cards of the hand and leaves them visible for half a second. The bury then
    // goes out as the button's command instead of a direct call to BurySelected.
    SelectLastCards(kOwnPosition, kBottomSlots);
    RepaintHand(kOwnPosition);
    Pause(500);
    if (m_hosts.view) m_hosts.view->SendCommand(B::kBury);
}

// ---- exchange round --------------------------------------------------------

bool CCardArea::OnBottomBuried(const void* record, size_t size)
{
    // The size is checked before any field is read, and a record that is too short changes
    // nothing.
    if (!record || size < kBuriedRecordSize) {
        LogWrite("bury notification of %u bytes dropped", static_cast<unsigned>(size));
        return false;
    }
    for (int i = 0; i < kInfoBottomEntries; ++i) {
        // The cards start at byte 16 with four bytes each, so entry 2 is read at byte 24. They go
        // into the state first, and the slots are then filled from there.
        const int card = ReadInt32(record, 16 + 4 * i);
        m_state.Record().bottom[i] = IsCardCode(card) ? card : kNoCard;
    }
    int bottom[kBottomSlots];
    StateBottom(bottom);
    SetBottomCards(bottom);
    const int banker = BankerPosition();
    // The slots on both sides of the dealt range are switched off, which brings the banker's hand
    // back to its length before the bottom was picked up.
    SetHandSlotsPresent(banker, 0, kFirstDealtSlot - 1, false);
    SetHandSlotsPresent(banker, kLastDealtSlot + 1, kHandSlots - 1, false);
    RepaintHand(banker);
    ReorderBottomForExchange();
    LayoutBottom(true);
    SetBottomPresent(true);
    RepaintBottom();
    PlaySound(S::kBottomLaidOut);

    const int bankerChair = m_state.GetBankerChair();
    // The exchange starts at the chair numbered one below the banker's, counted round: banker 2
    // gives chair 1, banker 0 gives chair 3.
    const int firstChair = (bankerChair + 3) % 4;
    if (IsPlayer() && bankerChair != OwnChair() && m_hosts.view) {
        if (OwnChair() == firstChair) {
            m_hosts.view->ShowButton(B::kExchange, true);
            m_hosts.view->ShowButton(B::kPass, true);
        } else {
            m_hosts.view->NoteExchangeStart();
            // Those who have to wait get a timeout four seconds longer than the exchange time: 20
            // seconds become 24,000 ms.
            m_hosts.view->SetTimer(T::kExchangeTimeout, SecondsToTimerMs(int64_t(m_state.GetExchangeSeconds()) + 4));
        }
    }
    m_state.SetPhaseFlag(PhaseFlag::kExchanging);
    if (m_hosts.seatBoard) {
        m_hosts.seatBoard->EraseCountdown();
        m_hosts.seatBoard->StartCountdown(ChairToPosition(firstChair), m_state.GetExchangeSeconds());
    }
    return true;
}

void CCardArea::ExchangeCards(int position, const int* given, const int* taken, int size)
{
    if (!ValidPosition(position) || !given || !taken) return;
    size = std::clamp(size, 0, kBottomSlots);
    // Entry i of one list is swapped for entry i of the other, so both must hold equally many
    // cards; otherwise nothing is exchanged.
    if (CountListedCards(given, size) != CountListedCards(taken, size)) return;
    for (int i = 0; i < size; ++i) {
        if (!IsCardCode(given[i]) || !IsCardCode(taken[i])) continue;
        // Looked up again for each pair, since AnimateExchange reorders the bottom at its end and
        // an earlier slot number may no longer fit.
        const int bottomSlot = FindBottomSlot(taken[i]);
        if (bottomSlot < 0) continue;   // not in the bottom: nothing to take
        // Stays -1 for the other hands, which hold placeholders: there is no slot to find, and
        // AnimateExchange uses the number for the own hand only.
        int handSlot = -1;
        if (position == kOwnPosition) {
            handSlot = FindHandSlot(kOwnPosition, given[i]);
            if (handSlot < 0) continue;
        }
        AnimateExchange(position, handSlot, bottomSlot, given[i], taken[i]);
        if (position == kOwnPosition) RepaintHand(kOwnPosition);
    }
}

void CCardArea::AnimateExchange(int position, int handSlot, int bottomSlot, int given, int taken)
{
    if (!ValidPosition(position) || bottomSlot < 0 || bottomSlot >= kBottomSlots) return;
    RefreshView();
    PlaySound(S::kFlight);
    const IntRect hand = GetHandRect(position);
    int x0 = 0, y0 = 0;
    IntRect startRect;
    if (position == kOwnPosition) {
        startRect = GetHandSlotRect(kOwnPosition, handSlot);
        x0 = startRect.left;
        y0 = startRect.top;
    } else {
        // Other hands have no known slot, so the flight starts at a corner of the hand's
        // rectangle. For the last case the corner is moved left by a card's width, which keeps the
        // card inside the right edge.
        if (position == 0) { x0 = hand.left; y0 = hand.bottom; }
        else if (position == 1) { x0 = hand.right; y0 = hand.top; }
        else { x0 = hand.right - G::kFaceWidth; y0 = hand.bottom; }
        startRect = G::Sized(x0, y0, G::kFaceWidth, G::kFaceHeight);
    }
    // The card lands where the slot is drawn.
    const CardAreaGeometry g = Geometry();
    const int x1 = g.BottomOriginX() + m_bottom[bottomSlot].x;
    const int y1 = g.BottomOriginY() + m_bottom[bottomSlot].y;
    FlyCard(10, given, x0, y0, x1, y1);
    // The given card is put down between the two flights, so the slot already shows it when the
    // taken card leaves.
    SetBottomCard(bottomSlot, given);
    RepaintBottom();
    Pause(500);
    FlyCard(10, taken, x1, y1, x0, y0);
    Pause(500);
    // Waits until both flights are done, because bottomSlot and the target point belong to the old
    // order.
    ReorderBottomForExchange();
    if (position == kOwnPosition) {
        // The own slot simply changes its code, and ExchangeCards repaints the hand afterwards.
        // Other hands keep their placeholders, so only the flight's traces need a repaint there.
        if (CardSlot* s = MutableHandSlot(kOwnPosition, handSlot)) s->card = taken;
        if (m_hosts.view) m_hosts.view->ClearSelection();
    } else if (m_hosts.view) {
        IntRect bottomArea = GetBottomRect();
        bottomArea.top -= kRaiseOffset;
        m_hosts.view->Repaint(G::Union(G::Union(bottomArea, startRect), hand));
    }
}

void CCardArea::OnExchangeFinished()
{
    int bottom[kBottomSlots];
    StateBottom(bottom);
    // The state's bottom replaces whatever the swaps left in the slots, so a pair that
    // ExchangeCards skipped does no lasting harm.
    SetBottomCards(bottom);
    ClearExchangeMarks();
    const int banker = BankerPosition();
    SetHandSlotsPresent(banker, 0, kFirstDealtSlot - 1, false);
    SetHandSlotsPresent(banker, kLastDealtSlot + 1, kHandSlots - 1, false);
    if (IsPlayer() && m_hosts.view) {
        m_hosts.view->ShowButton(B::kExchange, false);
        m_hosts.view->ShowButton(B::kPass, false);
        // The banker leads the first trick, so only the banker gets the play button here.
        if (m_state.GetBankerChair() == OwnChair()) m_hosts.view->ShowButton(B::kPlay, true);
    }
    RepaintHand(banker);
    LayoutBottom(true);
    SetBottomPresent(true);
    SelectAllBottom(false);
    RepaintBottom();
    m_state.SetPhaseFlag(PhaseFlag::kPlaying);
    PlaySound(S::kBottomLaidOut);
    if (IsPlayer() && m_hosts.view) {
        m_hosts.view->ShowButton(B::kPeekBottom, true);
        m_hosts.view->ShowButton(B::kPeekCaptured, true);
        m_hosts.view->ShowButton(B::kPeekPreviousTrick, true);
    }
    // The final bottom is left lying open; hiding it again is up to whoever handles this timer.
    if (m_hosts.view) m_hosts.view->SetTimer(T::kFinalBottomEnd, T::kFinalBottomMs);
    SelectAll(kOwnPosition, false);
    RepaintHand(kOwnPosition);
}

// ---- checks ----------------------------------------------------------------

int CCardArea::CheckSelection(int position, bool leads) const
{
    // Returns 0 for a selection that cannot be played. Other positions and an empty selection end
    // here, before any rule is asked.
    if (position != kOwnPosition || CountSelected(kOwnPosition) == 0) return 0;
    int hand[kHandListSize];
    int raised[kHandListSize];
    GetHandList(kOwnPosition, hand);
    const int n = GetSelected(kOwnPosition, raised);
    const int trump = m_state.GetTrumpSuit();
    const int level = m_state.GetLevel();
    CClientRules rules;
    if (leads) return rules.CheckLeadPlay(hand, raised, kHandListSize, trump, level);
    const int leadCount = CountLeadCards();
    // A follower has to raise as many cards as were led: with a pair led, one or three raised
    // cards fail without a look at the rules.
    if (leadCount == 0 || n != leadCount) return 0;
    // The first card led stands for the whole lead when its suit, or trump, is determined.
    const int leadClass = rules.SuitOrTrump(m_leadCards[0], trump, level);
    return rules.CheckFollowPlay(hand, kHandListSize, raised, kHandListSize, leadClass, leadCount, m_leadCards,
                                 trump, level);
}

int CCardArea::AutoSelectFollow(int* out) const
{
    if (!out) return 0;
    // The caller's array needs room for kHandListSize entries. It is emptied first, so a result of
    // 0 for a missing lead comes with an empty list.
    ClearCardList(out, kHandListSize);
    const int leadCount = CountLeadCards();
    if (leadCount == 0) return 0;
    int hand[kHandListSize];
    GetHandList(kOwnPosition, hand);
    const int trump = m_state.GetTrumpSuit();
    const int level = m_state.GetLevel();
    CClientRules rules;
    const int leadClass = rules.SuitOrTrump(m_leadCards[0], trump, level);
    return rules.PickFollowCards(hand, kHandListSize, out, leadClass, leadCount, m_leadCards, trump, level);
}

// ---- tricks and points -----------------------------------------------------

void CCardArea::ShowTrickFromState()
{
    const TableInfoRecord& r = m_state.Record();
    // The count comes from the record and indexes its arrays, so it is held to the number of
    // chairs.
    const int plays = std::clamp<int>(r.playsInTrick, 0, kInfoChairs);
    for (int i = 0; i < plays; ++i) {
        int list[kHandListSize];
        for (int k = 0; k < kHandListSize; ++k) list[k] = IsCardCode(r.plays[i][k]) ? r.plays[i][k] : kNoCard;
        // The first play of the trick is the lead that followers are checked against. It is stored
        // even if its chair has no position on the screen.
        if (i == 0) SetLead(list, r.playTypes[0]);
        const int position = ChairToPosition(r.playChairs[i]);
        if (position < 0) continue;
        SetPlayed(position, CountListedCards(list, kHandListSize), list);
    }
}

void CCardArea::CollectCapturedPointsOf(int chair)
{
    CollectCapturedPoints(ChairToPosition(chair));
}

void CCardArea::FlyPointCards(int winnerPosition)
{
    const int banker = BankerPosition();
    // Points fly only when the banker's opponents win the trick. With the banker at position 1,
    // winners 1 and 3 return here, while 0 and 2 go on.
    if (!ValidPosition(winnerPosition) || winnerPosition == banker || winnerPosition == (banker + 2) % 4) return;
    CClientRules rules;
    bool flew = false;
    for (int p = 0; p < kCardAreaPositions; ++p)
        for (int k = 0; k < kHandSlots; ++k) {
            const CardSlot& s = m_played[p][k];
            if (!s.present || !IsCardCode(s.card) || rules.CardPoints(s.card) <= 0) continue;
            // The call stands left of the || on purpose: the other way round, the first success
            // would keep all later cards from flying.
            flew = StartPointFlight(p, k, s.card) || flew;
        }
    if (flew && m_hosts.app) m_hosts.app->StopSound();
}

bool CCardArea::StartPointFlight(int position, int slot, int card)
{
    ICardAreaPointsPane* pane = m_hosts.pointsPane;
    // A card that the pane already holds does not fly again, and without a free place there is no
    // flight either.
    if (!pane || !ValidPosition(position) || !ValidSlot(slot) || !IsCardCode(card) || pane->HasCard(card)) return false;
    int px = 0, py = 0;
    if (!pane->FindFreePlace(px, py)) return false;
    RefreshView();
    // Steps per position; more of them make the flight longer, as FlyCard pauses between frames.
    static constexpr int kFrames[kCardAreaPositions] = {30, 15, 10, 20};
    const IntRect origin = GetPlayedAreaRect(position);
    m_flight.position = position;
    m_flight.slot = slot;
    PlaySound(S::kFlight);
    // The pane lies right of the table view.
    FlyCard(kFrames[position], card, origin.left + m_played[position][slot].x, origin.top + m_played[position][slot].y,
            GetViewWidth() + px, py, FlightKind::PointCard);
    // The pane gets the card only after the flight has ended, so it does not show up there while
    // still in the air.
    pane->AddCapturedCard(card);
    if (m_hosts.view) m_hosts.view->RepaintAll();
    return true;
}

void CCardArea::PlayCardSound(const int* /*cards*/)
{
    // The sound is the same whatever cards are played.
    PlaySound(S::kSingleCall);
}

// ---- peeks -----------------------------------------------------------------

void CCardArea::PeekBottom()
{
    if (!IsPlayer()) return;
    PlaySound(S::kPeek);
    // The first slot speaks for the whole bottom, which is switched on and off as one.
    const bool wasPresent = m_bottom[0].present != 0;
    LayoutBottom(true);
    SetBottomPresent(true);
    RepaintBottom();
    // The model goes back at once, while the open cards remain on the screen until the timer's
    // repaint. This needs a Repaint that draws before it returns.
    LayoutBottom(false);
    SetBottomPresent(wasPresent);
    if (m_hosts.view) m_hosts.view->SetTimer(T::kPeekBottomEnd, T::kPeekBottomMs);
}

void CCardArea::PeekPreviousTrick()
{
    if (!IsPlayer()) return;
    PlaySound(S::kPeek);
    RefreshView();
    IntRect areas;
    for (int p = 0; p < kCardAreaPositions; ++p) areas = G::Union(areas, GetPlayedAreaRect(p));
    // The view is switched only for the one repaint below and then set back, so any later repaint
    // shows the current trick again. The timer marks the end of the peek.
    SetPlayedView(PlayedView::PreviousTrick);
    if (m_hosts.view) m_hosts.view->Repaint(areas);
    SetPlayedView(PlayedView::Played);
    if (m_hosts.view) m_hosts.view->SetTimer(T::kPeekPreviousTrickEnd, T::kPeekTrickMs);
}

void CCardArea::PeekCapturedPoints()
{
    if (!IsPlayer()) return;
    PlaySound(S::kPeek);
    RefreshView();
    IntRect areas;
    for (int p = 0; p < kCardAreaPositions; ++p) areas = G::Union(areas, GetPlayedAreaRect(p));
    // Works like PeekPreviousTrick, with the captured cards as the view that is drawn once.
    SetPlayedView(PlayedView::Captured);
    if (m_hosts.view) m_hosts.view->Repaint(areas);
    SetPlayedView(PlayedView::Played);
    if (m_hosts.view) m_hosts.view->SetTimer(T::kPeekCapturedEnd, T::kPeekTrickMs);
}

// ---- flights ---------------------------------------------------------------

void CCardArea::FlyCard(int steps, int card, int x0, int y0, int x1, int y1, FlightKind kind)
{
    StartFlight(steps, card, x0, y0, x1, y1);
    const int face = FaceIndexOfCard(card);
    // Each pass moves the card from frame i to frame i + 1, so a flight of 10 steps paints 9
    // times. A card without a face still takes its time but draws nothing.
    for (int i = 0; i + 1 < m_flight.steps; ++i) {
        m_flight.frame = i + 1;
        Pause(10);
        if (m_hosts.view && face >= 0)
            m_hosts.view->PaintFlightFrame(m_flight.frames[i], m_flight.frames[i + 1], face, kind);
    }
}

// ---- seat marks ------------------------------------------------------------

bool CCardArea::SetSeatMark(const void* record, size_t size)
{
    if (!record || size < kSeatRecordSize) return false;
    // The chair is read from byte 16, so kSeatRecordSize has to be at least 20.
    const int position = ChairToPosition(ReadInt32(record, 16));
    if (position < 0) return false;
    SetSeatMarkAt(position, true);
    return true;
}

bool CCardArea::EndSeatTurn(const void* record, size_t size)
{
    if (!record || size < kSeatRecordSize) return false;
    const int position = ChairToPosition(ReadInt32(record, 16));
    if (position < 0) return false;
    // The countdown and the turn timer are touched only if this seat's countdown is the one
    // running. In play it starts again with the play time, otherwise with -1 seconds.
    if (m_hosts.seatBoard && m_hosts.seatBoard->GetCountdownPosition() == position) {
        KillTurnTimer();
        const bool playing = m_state.IsPlaying();
        m_hosts.seatBoard->StartCountdown(position, playing ? m_state.GetPlaySeconds() : -1);
        if (playing && m_hosts.view) {
            m_hosts.view->EnableButton(B::kAutoPlay, true);
            m_hosts.view->ShowButton(B::kAutoPlay, true);
        }
    }
    // Happens whether or not the countdown was at this seat.
    SetSeatMarkAt(position, false);
    RepaintHand(position);
    return true;
}

void CCardArea::KillTurnTimer()
{
    if (m_turnTimerId && m_hosts.view) m_hosts.view->KillTimer(m_turnTimerId);
    // Zero means that no timer is set, so a second call does nothing.
    m_turnTimerId = 0;
}

// ---- rebuild ---------------------------------------------------------------

void CCardArea::LayoutHandsFromState()
{
    const TableInfoRecord& r = m_state.Record();
    int placeholders[kHandListSize];
    for (int chair = 0; chair < kInfoChairs; ++chair) {
        const int position = ChairToPosition(chair);
        if (position < 0) continue;
        const int n = std::clamp<int>(r.handCounts[chair], 0, kHandSlots);
        ClearCardList(placeholders, kHandListSize);
        // Every hand, the own one included, is first laid out as face-down placeholders of the
        // recorded length. For a looker-on it stays that way.
        for (int i = 0; i < n; ++i) placeholders[i] = 0;
        SetHand(position, n, placeholders);
        SetHandFaceDown(position, true);
    }
    if (!IsPlayer()) return;
    int own[kHandListSize];
    for (int i = 0; i < kHandListSize; ++i) own[i] = IsCardCode(r.hand[i]) ? r.hand[i] : kNoCard;
    // A player's own hand replaces its placeholders. Its length is counted from the valid cards in
    // the list, not taken from handCounts.
    SetHand(kOwnPosition, CountListedCards(own, kHandListSize), own);
    SortHand(kOwnPosition);
    SetHandFaceDown(kOwnPosition, false);
}

void CCardArea::RebuildFromState()
{
    RefreshView();
    SetReferenceCard(m_state.GetMainCard());
    const int current = ChairToPosition(m_state.GetCurrentChair());
    ResetDealStack();
    ShowTrickFromState();
    LayoutHandsFromState();
    SetReferenceCard(m_state.GetMainCard());
    const TableInfoRecord& r = m_state.Record();
    int bottom[kBottomSlots];
    StateBottom(bottom);
    ICardAreaView* view = m_hosts.view;
    const bool player = IsPlayer();
    bool running = true;
    // The latest phase is tested first. OnExchangeFinished sets the playing flag without clearing
    // the exchange flag itself, so an earlier phase may still be marked.
    if (m_state.IsPlaying()) {
        SetBottomCards(bottom);
        LayoutBottom(false);
        SetBottomPresent(true);
        if (player && view) {
            view->ShowButton(B::kPeekBottom, true);
            if (current == kOwnPosition) view->ShowButton(B::kPlay, true);
            view->ShowButton(B::kPeekPreviousTrick, true);
            view->ShowButton(B::kPeekCaptured, true);
            view->EnableButton(B::kAutoPlay, true);
            view->ShowButton(B::kAutoPlay, true);
        }
        for (int chair = 0; chair < kInfoChairs; ++chair) SetSeatMarkAt(ChairToPosition(chair), r.autoPlay[chair] != 0);
        // The own seat starts without a mark, whatever the record says about it.
        SetSeatMarkAt(kOwnPosition, false);
    } else if (m_state.IsExchanging()) {
        if (player && current == kOwnPosition && view) {
            view->ShowButton(B::kExchange, true);
            view->ShowButton(B::kPass, true);
        }
        SetBottomCards(bottom);
        LayoutBottom(true);
        SetBottomPresent(true);
    } else if (m_state.IsBurying()) {
        if (player && current == kOwnPosition && view) view->ShowBuryButton(true);
    } else if (m_state.IsCalling()) {
        // ResetDealStack has cleared the way; here the slots beyond the dealt cards are switched
        // on, the part of the stack that no hand receives in the deal.
        for (int i = kDealtCards; i < kDealStackSlots; ++i) SetDealStackSlotPresent(i, true);
        if (player && m_hosts.requests) m_hosts.requests->CallTrump(0, 0);
        if (m_state.GetCallCount() > 0) {
            SortHand(kOwnPosition);
            SetReferenceCard(m_state.GetCallCard());
        }
    } else {
        // No phase is running: the full stack is shown, and the clock and info window are left
        // alone.
        ShowDealStack(true);
        running = false;
    }
    if (running && view) {
        view->StartClock();
        view->ShowInfoWindow();
        view->DrawInfoCorner();
    }
}
