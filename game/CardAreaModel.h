#pragma once
// The card area's model: every card place on the table (the four hands, the
// played areas of the current trick, the previous trick, the captured point
// cards, the bottom and the deal stack), their layout in a view of W x H, hit
// tests, selection, sorting around the trump, the deal's stepping, flight
// paths and the list of pictures a painter draws. No window system here:
// the card area on top of it runs the hand and the painter draws the list.
//
// Everything is indexed by screen position: 0 left, 1 top, 2 right, 3 bottom
// (the local user). Positions, slots and card codes from outside are checked;
// a bad one changes nothing and answers -1 or 0.

#include <vector>

#include "game/CardAreaDrawItem.h"
#include "game/CardAreaGeometry.h"
#include "game/CardSlot.h"
#include "rules/CardCodes.h"

// The deal: which hand slot the next pass fills, whose turn it is, the timer
// that drives it and how many cards left the stack.
struct DealState {
    int nextSlot = 0;
    int nextPosition = 0;
    int timerId = 0;
    int dealtCount = 0;
    int firstPosition = 0;
};

// What one deal step did.
struct DealStepResult {
    bool dealt = false;      // false once the deal is over or was never started
    int stackSlot = -1;      // the stack slot that was emptied
    int position = -1;       // the hand that got the card
    int slot = -1;
    bool finished = false;   // this was the last card of the deal
};

// A card in flight: where it came from, where it goes, its frames.
struct FlightState {
    static constexpr int kMaxFrames = 64;
    int position = -1;
    int slot = -1;
    int paneIndex = -1;      // the points pane's place it goes to
    int card = kNoCard;
    int steps = 0;
    int frame = 0;
    int startX = 0;
    int startY = 0;
    int endX = 0;
    int endY = 0;
    IntRect frames[kMaxFrames];
};

// Which block the played areas show: the peeks put another one in their place.
enum class PlayedView { Played, PreviousTrick, Captured };

class CardAreaModel {
public:
    static constexpr int kDealtCards = 100;       // 25 per hand; the last 8 stack cards are the bottom
    static constexpr int kFirstDealtSlot = 4;     // 25 cards fill slots 4..28
    static constexpr int kLastDealtSlot = 28;
    static constexpr int kOwnSlotStep = 17;
    static constexpr int kPlayedSlotStep = 14;
    static constexpr int kSmallScreenStrip = 13;

    CardAreaModel();
    virtual ~CardAreaModel();

    // The view's client size that the geometry uses.
    void SetViewSize(int width, int height);
    CardAreaGeometry Geometry() const { return CardAreaGeometry(m_width, m_height); }
    void SetLookerOn(bool lookerOn) { m_lookerOn = lookerOn; }
    bool IsLookerOn() const { return m_lookerOn; }
    void SetSmallScreen(bool small) { m_smallScreen = small; }
    bool IsSmallScreen() const { return m_smallScreen; }

    // Geometry of the blocks in the current view.
    IntRect GetHandRect(int position) const { return Geometry().HandRect(position); }
    IntRect GetPlayedAreaRect(int position) const { return Geometry().PlayedAreaRect(position); }
    IntRect GetBottomRect() const { return Geometry().BottomRect(); }
    IntRect GetDealStackRect() const { return Geometry().DealStackRect(); }
    // Unions of the present slots' card rectangles; empty when none is present.
    IntRect GetHandBounds(int position) const;
    IntRect GetPlayedBounds(int position) const;
    // The slot's card on screen; empty when it is not present.
    IntRect GetHandSlotRect(int position, int slot) const;
    IntRect GetPlayedSlotRect(int position, int slot) const;
    IntRect GetBottomSlotRect(int slot) const;
    IntRect GetBottomBounds() const;
    // The own cards' drawn size: the skin's faces for a player, the library's for a looker-on.
    int HandCardWidth(int position) const;
    int HandCardHeight(int position) const;

    // Face index 0..53 of a card code; -1 outside 0..107 (nothing is drawn for it).
    static int FaceIndexOfCard(int card);
    // Sort key of a card around the main card (the level card of the trump
    // suit): higher keys go left; -1 for a code that is no card.
    static int HandSortKey(int card, int mainCard);
    // The card's rank is the level or it is a joker.
    static bool IsLevelOrJoker(int card, int level);

    // The main card the sorts use; the card area on top gives the table state's.
    virtual int GetSortMainCard() const { return m_sortMainCard; }
    void SetSortMainCard(int mainCard) { m_sortMainCard = mainCard; }
    // The shared reference card: the main card of the last sort, a call's card.
    int GetReferenceCard() const { return m_referenceCard; }
    void SetReferenceCard(int card) { m_referenceCard = card; }

    // Resets: the hands (offsets laid out; own slots clickable, face up
    // unless a looker-on), the played, previous-trick and captured blocks, the
    // bottom (cleared, compact) and the deal stack (laid out, not present).
    void ResetHands();
    void ResetPlayedAreas();
    void ResetBottom();
    void ResetDealStack();
    void ShowDealStack(bool present);
    void SetDealStackSlotPresent(int slot, bool present);

    // Hands.
    // Fills the position's hand from the list's cards, centred: from slot (33 - n) / 2.
    void SetHand(int position, int n, const int* list);
    // Rewrites only the codes: from the first present slot on, the list's cards in order; others -1.
    void ReplaceHandCards(int position, const int* list);
    // As many placeholder codes 0 as the hand holds beyond the played list; the rest -1. Returns the count.
    int PlaceholderHand(int position, const int* playedList, int* out) const;
    void SetHandPresent(int position, bool present);
    // Slots first..last (clamped to the hand) made present or not.
    void SetHandSlotsPresent(int position, int first, int last, bool present);
    void SetHandFaceDown(int position, bool faceDown);
    bool IsHandFaceUp(int position) const;
    // Sorts the range from the first to the last present slot by descending
    // key around the main card, which becomes the reference card.
    void SortHand(int position);
    void SortHandBy(int position, int mainCard);

    int CountHandCards(int position) const;
    int CountSelected(int position) const;
    int FirstCardSlot(int position) const;
    int LastCardSlot(int position) const;
    int FindHandSlot(int position, int card) const;
    // Present cards of the same suit and rank (both copies, or both jokers of a kind).
    int CountSameCard(int position, int card) const;
    // 33-entry lists, -1 padded; each returns its count.
    int GetHandList(int position, int* out) const;
    int GetSelected(int position, int* out) const;
    int GetUnselected(int position, int* out) const;
    int HandWithout(int position, int* out, const int* list) const;

    // Selection; own cards rise 16 pixels.
    bool IsSelected(int position, int slot) const;
    void SetSelected(int position, int slot, bool selected);
    void SelectAll(int position, bool selected);
    // Lowers all, then raises every present card of the list.
    void SelectCards(int position, const int* list);
    void SelectLast(int position);
    // Raises the last n present cards (after lowering all); returns how many rose.
    int SelectLastCards(int position, int n);

    // Hit tests. Hand: x, y from the own hand's origin; the topmost present
    // clickable slot whose 71 x 96 rectangle holds the point. Bottom: screen
    // coordinates, present face-up slots. -1 when none.
    int HitTestHand(int x, int y) const;
    int HitTestBottom(int x, int y) const;
    // Drag selection: the own slot under x (from the hand's origin).
    int SlotAtX(int x) const;

    // Played areas and their copies.
    // Fills from slot (33 - n) / 2 for positions 1 and 3, from slot 0 for 0 and 2.
    void SetPlayed(int position, int n, const int* list);
    void ClearPlayed(int position);
    // Clears every other played area; returns the positions cleared as bits.
    int ClearOtherPlayed(int position);
    int CountPlayed(int position) const;
    int GetPlayedList(int position, int* out) const;
    // All four areas hold as many cards as the own one, which holds some.
    bool IsTrickComplete() const;
    void CopyPlayedToPreviousTrick();
    // Fills a captured block like a played area and sorts the filled range.
    void SetCapturedCards(int position, int n, const int* list);
    int CountCaptured(int position) const;
    int GetCapturedList(int position, int* out) const;
    // The previous trick's point cards appended to the position's captured cards.
    // Returns the new number of captured cards.
    int CollectCapturedPoints(int position);
    void SetPlayedView(PlayedView view) { m_playedView = view; }
    PlayedView GetPlayedView() const { return m_playedView; }

    // The lead of the current trick.
    void SetLead(const int* list, int type);
    const int* GetLeadCards() const { return m_leadCards; }
    int GetLeadType() const { return m_leadType; }
    int CountLeadCards() const;

    // Bottom.
    // Eight codes; codes outside 0..107 become -1.
    void SetBottomCards(const int* list);
    void SetBottomPresent(bool present);
    void LayoutBottom(bool spread);
    bool IsBottomSpread() const { return m_bottomSpread; }
    int FindBottomSlot(int card) const;   // -1 when none
    int GetBottomCard(int slot) const;
    void SetBottomCard(int slot, int card);
    bool IsBottomSelected(int slot) const;
    void SelectBottom(int slot, bool selected);
    void SelectAllBottom(bool selected);
    int CountSelectedBottom() const;
    int GetSelectedBottom(int* out) const;
    // With exactly 8 own cards raised, they become the bottom's codes; returns the raised count.
    int TakeSelectedAsBottom();
    // Moves the exchangeable cards ("2" to "9" without points, no joker) to the
    // right end with their mark; the others keep their order from slot 0.
    void ReorderBottomForExchange();
    static bool IsExchangeableCard(int card);
    void ClearExchangeMarks();

    // Deal.
    void StartDeal(int firstPosition);
    DealStepResult DealStep();
    bool IsDealing() const;
    const DealState& GetDealState() const { return m_deal; }
    DealState& Deal() { return m_deal; }

    // Flights: n frames (2..64) from start to end, 71 x 96 each, the last exactly at the end.
    void ComputeFlightPath();
    void StartFlight(int steps, int card, int x0, int y0, int x1, int y1);
    const FlightState& GetFlight() const { return m_flight; }
    FlightState& Flight() { return m_flight; }

    // Seat marks.
    void SetSeatMarkAt(int position, bool marked);
    bool HasSeatMark(int position) const;
    void ClearSeatMarks();

    int GetTurnTimerId() const { return m_turnTimerId; }
    void SetTurnTimerId(int id) { m_turnTimerId = id; }
    bool IsBottomOnTop() const { return m_bottomOnTop; }
    void SetBottomOnTop(bool onTop) { m_bottomOnTop = onTop; }
    bool GetViewFlag() const { return m_viewFlag; }
    void SetViewFlag(bool flag) { m_viewFlag = flag; }

    // Direct reads for the painter and the tests; null outside the blocks.
    const CardSlot* HandSlot(int position, int slot) const;
    const CardSlot* PlayedSlot(int position, int slot) const;
    const CardSlot* PreviousTrickSlot(int position, int slot) const;
    const CardSlot* CapturedSlot(int position, int slot) const;
    const CardSlot* BottomSlot(int slot) const;
    const CardSlot* DealStackSlot(int slot) const;

    // Pictures, appended in drawing order. A hand's cards of the bottom while
    // burying get the marker: pass the 8 bottom codes, else null.
    void AppendHandItems(std::vector<CardDrawItem>& out, int position, const int* markedBottom = nullptr) const;
    void AppendPlayedItems(std::vector<CardDrawItem>& out, int position) const;
    void AppendBottomItems(std::vector<CardDrawItem>& out) const;
    void AppendDealStackItems(std::vector<CardDrawItem>& out) const;
    // The table's full paint: stack, bottom (unless on top), hands 0..3,
    // played 0..2, bottom (when on top), played 3.
    std::vector<CardDrawItem> BuildTableItems(const int* markedBottom = nullptr) const;
    // The same, only the items that meet the rectangle.
    std::vector<CardDrawItem> BuildItemsIn(const IntRect& area, const int* markedBottom = nullptr) const;
    // A number from the digit strips: styles 0 and 1 a level, 2 a number 0..999. Nothing for value <= 0.
    static std::vector<DigitGlyph> NumberGlyphs(int x, int y, int value, int style);

protected:
    static bool ValidPosition(int position) { return position >= 0 && position < kCardAreaPositions; }
    static bool ValidSlot(int slot) { return slot >= 0 && slot < kHandSlots; }
    CardSlot* MutableHandSlot(int position, int slot);
    // The block the played areas show now.
    const CardSlot (*ShownPlayed() const)[kHandSlots];
    static void FillArea(CardSlot* area, int position, int n, const int* list);
    static void ClearArea(CardSlot* area);
    static int ListArea(const CardSlot* area, int* out);
    // Out cleared and 0 for a position there is not.
    static int ListAreaAt(const CardSlot (&areas)[kCardAreaPositions][kHandSlots], int position, int* out);
    static int CountArea(const CardSlot* area);
    // The present cards of a hand that keep(slot) keeps, into out.
    template <typename Keep>
    int ListHandCards(int position, int* out, Keep keep) const;
    void SortRange(CardSlot* area, int mainCard);
    void AppendAreaItems(std::vector<CardDrawItem>& out, int position, const CardSlot* area) const;
    IntRect AreaSlotRect(int position, int slot, const CardSlot* area) const;

    int m_width = 0;
    int m_height = 0;
    bool m_lookerOn = false;
    bool m_smallScreen = false;

    CardSlot m_hands[kCardAreaPositions][kHandSlots];
    CardSlot m_played[kCardAreaPositions][kHandSlots];
    CardSlot m_previousTrick[kCardAreaPositions][kHandSlots];
    CardSlot m_captured[kCardAreaPositions][kHandSlots];
    CardSlot m_bottom[kBottomSlots];
    CardSlot m_dealStack[kDealStackSlots];
    bool m_bottomSpread = false;
    PlayedView m_playedView = PlayedView::Played;

    int m_leadCards[kHandListSize];
    int m_leadType = 0;
    int m_seatMarks[kCardAreaPositions] = {};
    DealState m_deal;
    bool m_dealing = false;
    FlightState m_flight;
    int m_turnTimerId = 0;
    bool m_bottomOnTop = false;
    bool m_viewFlag = false;
    int m_referenceCard = kNoCard;
    int m_sortMainCard = kNoCard;
};
