/*
 * Plays the own seat of a table view by posting mouse clicks, following a script of steps read
 * from a file. A timer runs Poll, which waits for a step's moment, raises the cards it needs,
 * waits until the model shows them raised, clicks the button and waits for the effect. Posted
 * clicks are handled later, so these waits span several polls. The state sits in the one Driver g,
 * whose view must be set before the small accessors are used. HoldsOwnTurn claims a turn for the
 * driver, and Poll gives it back once nothing needs it.
 */
#include "game/TableTestDriver.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/CGameState.h"
#include "game/CTableView.h"
#include "game/CardAreaLists.h"
#include "game/GameCards.h"
#include "game/TableTestHooks.h"
#include "game/TableTestScript.h"
#include "game/TableViewLayout.h"
#include "rules/CardCodes.h"
#include "transport/Log.h"

namespace {

namespace B = TableButton;
namespace G = TableTestScript;
using G::StepKind;

constexpr UINT kPollMs = 100;
// A step that shows no effect this long after its clicks, or whose moment
// shows no button this long, is given up (a broken step, never a slow one).
constexpr DWORD kStepLimitMs = 15000;
constexpr int kOwnCardsAfterBury = 25;
constexpr int kHitWidth = CardAreaGeometry::kFaceWidth;
constexpr int kHitHeight = CardAreaGeometry::kFaceHeight;

// Idle has nothing under way. Raised waits for the posted card clicks to show in the model,
// Clicked for the effect of the last click; Finish leads back to Idle from either.
enum class Stage { Idle, Raised, Clicked };

struct Driver {
    CTableView* view = nullptr;
    HWND window = nullptr;
    UINT_PTR timer = 0;
    std::vector<G::Step> steps;
    size_t next = 0;
    bool finishLogged = false;
    bool playRest = false;
    // The running step, or the own turn that "play rest" plays (restTurn).
    Stage stage = Stage::Idle;
    bool restTurn = false;
    std::vector<int> hand;     // raised own cards
    std::vector<int> bottom;   // raised bottom cards
    int button = 0;
    // Own cards when the button was clicked; Effect subtracts the present count to learn how many
    // were played.
    int handBefore = 0;
    int callCard = kNoCard;
    // Tick count at the start of the present stage. The differences taken from it are unsigned, so
    // they stay right when GetTickCount wraps.
    DWORD since = 0;
    // Since when the current step's moment waits for its button.
    DWORD dueSince = 0;
    bool dueWaiting = false;
    // The own cards when automatic play went on.
    int autoOnCards = -1;
    // A time-out the driver held, and the own cards then.
    bool held = false;
    int heldCards = 0;
    // The own cards of a turn that "play rest" gave up: its time-out plays it.
    int restGivenUp = -1;
};

Driver g;

CCardArea& Area() { return g.view->CardArea(); }
CGameState& State() { return g.view->CardArea().State(); }
int OwnChair() { return g.view->GetOwnChair(); }
int OwnCards() { return Area().CountHandCards(kOwnPosition); }
bool OwnClock() { return g.view->SeatBoard().GetClockPosition() == kOwnPosition; }

HWND Button(int id) { return ::GetDlgItem(g.window, id); }
// Reads the button's own style bit; IsWindowVisible would also ask the parents and answer false
// while the whole window is hidden.
bool Visible(int id)
{
    HWND b = Button(id);
    return b && (::GetWindowLongA(b, GWL_STYLE) & WS_VISIBLE) != 0;
}
bool Enabled(int id)
{
    HWND b = Button(id);
    return b && ::IsWindowEnabled(b);
}

// Jokers are sorted out first, as kRanks has no entry for them; an odd joker code is BJ, an even
// one SJ. Otherwise rank 1 of suit 3 reads 2S and rank 13 of suit 0 reads AD.
std::string CardName(int card)
{
    if (card >= kFirstJokerCode && card < kCardCodeCount) return card % 2 ? "BJ" : "SJ";
    if (card < 0 || card >= kFirstJokerCode) return "?";
    static const char* const kRanks[] = {"", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K", "A"};
    static const char kSuits[] = "DCHS";
    return std::string(kRanks[CardRankOf(card)]) + kSuits[CardSuitOf(card)];
}

std::string Names(const std::vector<int>& cards)
{
    std::string out;
    for (int card : cards) out += (out.empty() ? "" : " ") + CardName(card);
    return out.empty() ? "none" : out;
}

// The own hand in its order on the table.
std::vector<int> OwnHand()
{
    std::vector<int> cards;
    for (int k = 0; k < kHandSlots; ++k)
        if (const CardSlot* s = Area().HandSlot(kOwnPosition, k); s && s->present && IsCardCode(s->card))
            cards.push_back(s->card);
    return cards;
}

std::vector<int> RaisedOwn()
{
    std::vector<int> cards;
    for (int k = 0; k < kHandSlots; ++k)
        if (const CardSlot* s = Area().HandSlot(kOwnPosition, k); s && s->present && s->selected)
            cards.push_back(s->card);
    return cards;
}

// The bottom's cards a click reaches (face up).
std::vector<int> OpenBottom()
{
    std::vector<int> cards;
    for (int i = 0; i < kBottomSlots; ++i)
        if (const CardSlot* s = Area().BottomSlot(i); s && s->present && s->faceUp && IsCardCode(s->card))
            cards.push_back(s->card);
    return cards;
}

std::vector<int> RaisedBottom()
{
    std::vector<int> cards;
    for (int i = 0; i < kBottomSlots; ++i)
        if (const CardSlot* s = Area().BottomSlot(i); s && s->present && s->selected) cards.push_back(s->card);
    return cards;
}

// Takes copies so that it can sort them. Repeated cards count: {9, 5} equals {5, 9} but not {5, 9,
// 9}.
bool SameSet(std::vector<int> a, std::vector<int> b)
{
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    return a == b;
}

bool Contains(const std::vector<int>& cards, int card)
{
    return std::find(cards.begin(), cards.end(), card) != cards.end();
}

void PostClick(HWND window, int x, int y)
{
    ::PostMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    ::PostMessageA(window, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
}

// The middle of the visible part of an own card: the later slots are drawn over
// the earlier ones from their own x on; the model's hit test must answer the slot.
bool ClickHandSlot(int slot)
{
    const CardSlot* s = Area().HandSlot(kOwnPosition, slot);
    if (!s || !s->present) return false;
    // Starts from the full face width and is cut at the next present slot. A card at x 40 with the
    // next one at 58 shows a strip of 18 pixels, and the click goes to x 49.
    int right = s->x + kHitWidth;
    for (int k = slot + 1; k < kHandSlots; ++k)
        if (const CardSlot* later = Area().HandSlot(kOwnPosition, k); later && later->present) {
            right = std::min(right, int(later->x));
            break;
        }
    const int hx = (s->x + right) / 2;
    const int hy = s->y + kHitHeight / 2;
    // This hit test takes coordinates within the hand area while the window wants client
    // coordinates, so the origin is added only afterwards. A different answer means that the click
    // would not reach this card.
    if (Area().HitTestHand(hx, hy) != slot) return false;
    const IntRect origin = Area().GetHandRect(kOwnPosition);
    PostClick(g.window, origin.left + hx, origin.top + hy);
    return true;
}

bool ClickBottomSlot(int slot)
{
    const CardSlot* s = Area().BottomSlot(slot);
    if (!s || !s->present) return false;
    const CardAreaGeometry geometry = Area().Geometry();
    int right = s->x + kHitWidth;
    for (int i = slot + 1; i < kBottomSlots; ++i)
        if (const CardSlot* later = Area().BottomSlot(i); later && later->present && later->faceUp) {
            right = std::min(right, int(later->x));
            break;
        }
    // Unlike the hand's, the bottom's hit test takes view coordinates, so the origin is added
    // before it.
    const int x = geometry.BottomOriginX() + (s->x + right) / 2;
    const int y = geometry.BottomOriginY() + s->y + kHitHeight / 2;
    if (Area().HitTestBottom(x, y) != slot) return false;
    PostClick(g.window, x, y);
    return true;
}

// A click on the table where no card answers it.
bool ClickTable()
{
    const CardAreaGeometry geometry = Area().Geometry();
    const IntRect hand = Area().GetHandRect(kOwnPosition);
    const int w = geometry.Width();
    const int h = geometry.Height();
    // Tried in order; the first point that hits neither a bottom card nor an own card gets the
    // click. The hand test needs the point relative to the hand area.
    const int candidates[][2] = {{w / 4, h / 3}, {w / 2, h / 3}, {w / 3, h / 2}, {10, 10}};
    for (const auto& c : candidates) {
        if (Area().HitTestBottom(c[0], c[1]) >= 0 || Area().HitTestHand(c[0] - hand.left, c[1] - hand.top) >= 0)
            continue;
        PostClick(g.window, c[0], c[1]);
        return true;
    }
    return false;
}

// The click goes to the button's own window, so the point is the centre of the button's client
// area, not a place on the table.
void ClickButton(int id)
{
    HWND b = Button(id);
    RECT r{};
    ::GetClientRect(b, &r);
    PostClick(b, r.right / 2, r.bottom / 2);
}

// Clicks every card whose raised state differs from the wanted one.
bool Raise(const std::vector<int>& own, const std::vector<int>& bottom)
{
    // Clicks are taken to toggle a card: with A raised and B wanted, both get one click. The model
    // does not change during the loops, because the clicks are still in the queue. A false result
    // may come after some clicks were already posted.
    for (int k = 0; k < kHandSlots; ++k) {
        const CardSlot* s = Area().HandSlot(kOwnPosition, k);
        if (!s || !s->present || (s->selected != 0) == Contains(own, s->card)) continue;
        if (!ClickHandSlot(k)) return false;
    }
    for (int i = 0; i < kBottomSlots; ++i) {
        const CardSlot* s = Area().BottomSlot(i);
        if (!s || !s->present || !s->faceUp || (s->selected != 0) == Contains(bottom, s->card)) continue;
        if (!ClickBottomSlot(i)) return false;
    }
    return true;
}

const G::Step* Current() { return g.next < g.steps.size() ? &g.steps[g.next] : nullptr; }
int StepNumber() { return int(g.next) + 1; }

// Ends the running step or rest turn, done or not; a step that fails is passed over, so the script
// goes on.
void Finish(bool done, const std::string& text)
{
    // Tested first, because a script step may be waiting for its moment while a rest turn is
    // played, and that step must not be counted as finished.
    if (g.restTurn) {
        if (done) {
            LogWrite("Test driver: own turn played by clicks: %s", text.c_str());
        } else {
            LogWrite("Test driver: own turn by clicks given up: %s", text.c_str());
            // Remembered by card count: RestTurn refuses the turn while the count is the same and
            // accepts the next one, when fewer cards are left.
            g.restGivenUp = OwnCards();
        }
    } else if (const G::Step* step = Current()) {
        LogWrite("Test driver: step %d %s %s: %s", StepNumber(), G::StepName(step->kind), done ? "done" : "skipped",
                 text.c_str());
        ++g.next;
    }
    g.stage = Stage::Idle;
    g.restTurn = false;
    g.dueWaiting = false;
    g.hand.clear();
    g.bottom.clear();
}

bool OwnPlayTurn() { return State().IsPlaying() && OwnClock() && OwnCards() > 0; }
// An own turn that "play rest" plays.
bool RestTurn() { return g.playRest && OwnPlayTurn() && OwnCards() != g.restGivenUp; }

bool HasPreviousTrick()
{
    for (int p = 0; p < kCardAreaPositions; ++p)
        for (int k = 0; k < kHandSlots; ++k)
            if (const CardSlot* s = Area().PreviousTrickSlot(p, k); s && s->present) return true;
    return false;
}

// The step's moment: the phase and the own turn it belongs to.
bool IsDue(const G::Step& step)
{
    CGameState& state = State();
    const bool banker = state.GetBankerChair() == OwnChair();
    switch (step.kind) {
    case StepKind::Call: return state.IsCalling() && !Area().IsDealing() && OwnCards() > 0;
    // Told by the card count rather than the phase: the banker must hold the bottom's cards as
    // well as his own.
    case StepKind::Bury: return banker && OwnCards() == CTableView::kOwnHandCardsWithBottom;
    case StepKind::Exchange:
    case StepKind::ExchangePass: return state.IsExchanging() && !banker && OwnClock();
    case StepKind::LeadSingle:
    case StepKind::LeadPair:
    case StepKind::LeadTractor:
    case StepKind::LeadThrow: return OwnPlayTurn() && g.view->SeatBoard().IsLeadTurn();
    case StepKind::PeekPrevious: return state.IsPlaying() && HasPreviousTrick();
    case StepKind::AutoOn: return state.IsPlaying() && !g.view->SeatBoard().IsAutoPlay();
    case StepKind::AutoOff:
        // Waits until the hand is smaller than when automatic play went on, so that it has played
        // at least one card: on at 20 cards, due from 19. The initial -1 keeps the step from
        // coming due before an AutoOn has taken effect.
        return g.view->SeatBoard().IsAutoPlay() && g.autoOnCards >= 0 && OwnCards() < g.autoOnCards;
    case StepKind::PlayRest: return true;
    }
    return false;
}

// The buttons the step's moment shows, so that a user could act.
bool IsReady(const G::Step& step)
{
    switch (step.kind) {
    case StepKind::Call:
        return Visible(B::kCallDiamonds) || Visible(B::kCallClubs) || Visible(B::kCallHearts) ||
               Visible(B::kCallSpades);
    case StepKind::Bury: return Visible(B::kBury);
    case StepKind::Exchange:
    case StepKind::ExchangePass: return Visible(B::kExchange) && Visible(B::kPass);
    case StepKind::LeadSingle:
    case StepKind::LeadPair:
    case StepKind::LeadTractor:
    case StepKind::LeadThrow: return Visible(B::kPlay);
    case StepKind::PeekPrevious: return Visible(B::kPeekPreviousTrick);
    case StepKind::AutoOn: return Visible(B::kAutoPlayOn) && Enabled(B::kAutoPlayOn);
    // AutoOff clicks the table and PlayRest sets a flag, so neither has a button to wait for.
    case StepKind::AutoOff:
    case StepKind::PlayRest: return true;
    }
    return false;
}

// Raises the cards, or gives the step up when there are none or a click cannot reach them.
void StartRaise(const std::vector<int>& own, const std::vector<int>& bottom, int button, const char* none)
{
    if (own.empty()) {
        Finish(false, none);
        return;
    }
    // Kept for later polls: ContinueRaised compares them with the raised cards, and Effect names
    // them in the log.
    g.hand = own;
    g.bottom = bottom;
    g.button = button;
    if (!Raise(own, bottom)) {
        Finish(false, "no click point reaches the chosen cards " + Names(own));
        return;
    }
    g.stage = Stage::Raised;
    g.since = ::GetTickCount();
}

void StartClicked(int button)
{
    // The click is only queued, so the card count read below is still the one before the play.
    ClickButton(button);
    g.button = button;
    g.handBefore = OwnCards();
    g.stage = Stage::Clicked;
    g.since = ::GetTickCount();
}

void Start(const G::Step& step)
{
    CGameState& state = State();
    const int trump = state.GetTrumpSuit();
    const int level = state.GetLevel();
    const std::vector<int> hand = OwnHand();
    switch (step.kind) {
    case StepKind::Call: {
        bool enabled[4];
        for (int suit = 0; suit < 4; ++suit)
            enabled[suit] = Visible(B::kCallDiamonds + suit) && Enabled(B::kCallDiamonds + suit);
        const int suit = G::ChooseCallSuit(hand, level, enabled);
        if (suit < 0) {
            Finish(false, "no call button is enabled for a level card of the hand");
            return;
        }
        // Effect compares this card and the caller's chair with the table's call, so that another
        // call is not taken for this step's.
        g.callCard = CardCodeOf(suit, level);
        StartClicked(B::kCallDiamonds + suit);
        return;
    }
    case StepKind::Bury: {
        int dealt[8];
        for (int i = 0; i < 8; ++i) dealt[i] = state.Record().bottom[i];
        StartRaise(G::ChooseBury(hand, dealt, trump, level), {}, B::kBury, "no eight cards of the hand may be buried");
        return;
    }
    case StepKind::Exchange: {
        int given = kNoCard;
        int taken = kNoCard;
        if (!G::ChooseExchange(hand, OpenBottom(), trump, level, given, taken)) {
            Finish(false, "no joker of the hand and bottom card make an exchange");
            return;
        }
        StartRaise({given}, {taken}, B::kExchange, "");
        return;
    }
    case StepKind::ExchangePass: StartClicked(B::kPass); return;
    case StepKind::LeadSingle:
    case StepKind::LeadPair:
    case StepKind::LeadTractor:
    case StepKind::LeadThrow:
        StartRaise(G::ChooseLead(step.kind, hand, trump, level), {}, B::kPlay, "the hand holds no such lead");
        return;
    case StepKind::PeekPrevious: StartClicked(B::kPeekPreviousTrick); return;
    case StepKind::AutoOn: StartClicked(B::kAutoPlayOn); return;
    case StepKind::AutoOff:
        if (!ClickTable()) {
            Finish(false, "no place of the table is free of cards");
            return;
        }
        // There is no button: the click on the table is the whole action, so the stage goes
        // straight to Clicked.
        g.button = 0;
        g.handBefore = OwnCards();
        g.stage = Stage::Clicked;
        g.since = ::GetTickCount();
        return;
    case StepKind::PlayRest:
        // No stage is entered, so the loop in Poll goes on to the next step at once.
        g.playRest = true;
        Finish(true, "every other own turn is played by clicks from now on");
        return;
    }
}

// An own turn of "play rest": the cards the automatic play would take.
void StartRestTurn()
{
    // Set before StartRaise, because a failure there calls Finish, which must see a rest turn and
    // not advance the script.
    g.restTurn = true;
    std::vector<int> cards;
    if (g.view->SeatBoard().IsLeadTurn()) {
        const std::vector<int> hand = OwnHand();
        if (!hand.empty()) cards.push_back(hand.back());
    } else {
        int follow[kHandListSize];
        const int n = Area().AutoSelectFollow(follow);
        // The count is held to the array's size, and entries that are no card codes are passed
        // over.
        for (int i = 0; i < n && i < kHandListSize; ++i)
            if (IsCardCode(follow[i])) cards.push_back(follow[i]);
    }
    StartRaise(cards, {}, B::kPlay, "no cards to play");
}

const char* CaptureName()
{
    if (g.restTurn) return nullptr;
    const G::Step* step = Current();
    if (!step) return nullptr;
    switch (step->kind) {
    case StepKind::Bury: return "bury-raised";
    case StepKind::Exchange: return "exchange-raised";
    case StepKind::LeadThrow: return "throw-raised";
    default: return nullptr;
    }
}

void ContinueRaised()
{
    // Waits for the exact set in both areas, since the button acts on whatever is raised. Clicks
    // still in the queue look the same as clicks that went astray, hence the time limit.
    if (!SameSet(RaisedOwn(), g.hand) || !SameSet(RaisedBottom(), g.bottom)) {
        if (::GetTickCount() - g.since > kStepLimitMs)
            Finish(false, "the raised cards " + Names(RaisedOwn()) + " are not the chosen " + Names(g.hand));
        return;
    }
    if (!Visible(g.button) || !Enabled(g.button)) {
        if (::GetTickCount() - g.since > kStepLimitMs)
            Finish(false, "the button " + std::to_string(g.button) + " stays disabled for " + Names(g.hand));
        return;
    }
    // Captured before the click, while the chosen cards are still raised.
    if (const char* name = CaptureName()) TableTestHooks::CapturePhase(g.window, name);
    StartClicked(g.button);
}

// The step's effect, once its button was clicked; empty while it has not shown.
std::string Effect(StepKind kind)
{
    CGameState& state = State();
    const int cards = OwnCards();
    char text[256];
    switch (kind) {
    case StepKind::Call:
        if (state.GetCallerChair() != OwnChair() || state.GetCallCard() != g.callCard) return {};
        std::snprintf(text, sizeof text, "called %s x%d with button %d", CardName(g.callCard).c_str(),
                      state.GetCallCount(), g.button);
        return text;
    case StepKind::Bury:
        if (cards != kOwnCardsAfterBury || state.IsBurying()) return {};
        return "buried " + Names(g.hand);
    case StepKind::Exchange:
        // A missing exchange button alone would not prove the exchange, so the taken card must be
        // in the hand too. bottom holds that one card, which Start passed to StartRaise.
        if (Visible(B::kExchange) || !Contains(OwnHand(), g.bottom.front())) return {};
        return "gave " + Names(g.hand) + " for " + Names(g.bottom);
    case StepKind::ExchangePass: return Visible(B::kPass) ? std::string() : "passed";
    case StepKind::PeekPrevious:
        return g.view->Timers().IsArmed(TableTimer::kPeekTrickEnd) ? "the previous trick shown" : std::string();
    case StepKind::AutoOn:
        if (!g.view->SeatBoard().IsAutoPlay()) return {};
        // Noted for AutoOff, which comes due once the hand is smaller than this.
        g.autoOnCards = cards;
        return "automatic play on";
    case StepKind::AutoOff:
        if (g.view->SeatBoard().IsAutoPlay()) return {};
        std::snprintf(text, sizeof text, "automatic play off by a click on the table, after it played %d card(s)",
                      g.autoOnCards - cards);
        return text;
    default: {
        // The leads and the rest turns come here. With 20 cards before and 19 now, one was played;
        // if four were raised, the text adds that the throw was forced down to one.
        if (cards >= g.handBefore) return {};
        const int played = g.handBefore - cards;
        std::snprintf(text, sizeof text, "%s raised, %d card(s) played", Names(g.hand).c_str(), played);
        std::string out = text;
        if (played < int(g.hand.size())) {
            std::snprintf(text, sizeof text, "; the server forced the throw down to %d card(s)", played);
            out += text;
        }
        return out;
    }
    }
}

void ContinueClicked()
{
    // During a rest turn Current() may be null or a step still waiting, so a lead's kind is passed
    // to reach the default branch of Effect.
    const StepKind kind = g.restTurn ? StepKind::LeadSingle : Current()->kind;
    const std::string effect = Effect(kind);
    if (!effect.empty()) {
        Finish(true, effect);
        return;
    }
    if (::GetTickCount() - g.since > kStepLimitMs) Finish(false, "the click had no effect");
}

// A modal box or a request keeps the user from clicking.
bool MayClick()
{
    // A modal box disables its owner window, but posted messages would still reach a disabled
    // window, so the driver has to hold back by itself.
    HWND root = ::GetAncestor(g.window, GA_ROOT);
    return root && ::IsWindowEnabled(root) && !g.view->IsLookerOn();
}

void GiveBackHeldTurn()
{
    if (!g.held) return;
    // Cleared first, so that a held time-out is acted on once at most. If the card count has
    // changed since, the turn was played meanwhile and nothing is left to do.
    g.held = false;
    // The own turn whose time-out was held is still open: its automatic action now.
    if (OwnClock() && OwnCards() == g.heldCards) g.view->AutoPlay();
}

void Poll()
{
    // A step under way is carried on alone; no new one starts until Finish has set Idle.
    if (g.stage == Stage::Raised) {
        ContinueRaised();
        return;
    }
    if (g.stage == Stage::Clicked) {
        ContinueClicked();
        return;
    }
    // Loops because a step can end inside Start, as PlayRest does, or one skipped for want of
    // cards. It stops at the first step that is not due, lacks its button or waits for its clicks.
    while (const G::Step* step = Current()) {
        if (!IsDue(*step)) {
            g.dueWaiting = false;
            break;
        }
        if (!IsReady(*step)) {
            if (!g.dueWaiting) {
                g.dueWaiting = true;
                g.dueSince = ::GetTickCount();
            } else if (::GetTickCount() - g.dueSince > kStepLimitMs) {
                Finish(false, "its moment came without its button");
                continue;
            }
            // Leaves rest turns and the held time-out alone, because the due step still claims the
            // turn.
            return;
        }
        g.dueWaiting = false;
        Start(*step);
        if (g.stage != Stage::Idle) return;
    }
    if (!Current() && !g.finishLogged) {
        g.finishLogged = true;
        LogWrite("Test driver: the script is finished");
    }
    if (RestTurn() && Visible(B::kPlay)) {
        StartRestTurn();
        if (g.stage != Stage::Idle) return;
    }
    // A rest turn just given up no longer counts in RestTurn(), so its held time-out is acted on
    // in this same poll.
    if (!RestTurn()) GiveBackHeldTurn();
}

void CALLBACK OnPoll(HWND, UINT, UINT_PTR, DWORD)
{
    if (!g.view) return;
    if (!::IsWindow(g.window)) {
        ::KillTimer(nullptr, g.timer);
        g.view = nullptr;
        return;
    }
    if (MayClick()) Poll();
}

std::string ReadFile(const char* path)
{
    // A file that cannot be opened gives an empty text. Reading stops once 65536 bytes are held.
    std::string text;
    if (std::FILE* file = std::fopen(path, "rb")) {
        char chunk[1024];
        size_t got;
        while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0 && text.size() < 65536) text.append(chunk, got);
        std::fclose(file);
    }
    return text;
}

}  // namespace

namespace TableTestDriver {

void Attach(CTableView& view)
{
    const char* path = std::getenv("HZQ_TEST_SCRIPT");
    // Does nothing without a script path, while a view is attached already, or before the view has
    // a window to post clicks to.
    if (!path || !*path || g.view || !view.m_hWnd) return;
    std::vector<std::string> unknown;
    g.steps = G::ParseScript(ReadFile(path), &unknown);
    for (const std::string& line : unknown)
        LogWrite("Test driver: no step is named \"%s\"; the line is left out", line.c_str());
    g.view = &view;
    g.window = view.m_hWnd;
    // A timer without a window: its callback comes through this thread's message loop, and the id
    // returned here is the one KillTimer needs.
    g.timer = ::SetTimer(nullptr, 0, kPollMs, OnPoll);
    LogWrite("Test driver: %d steps from %s", int(g.steps.size()), path);
}

bool HoldsOwnTurn(const CTableView& view)
{
    if (!g.view || g.view != &view) return false;
    bool hold = g.stage != Stage::Idle;
    if (!hold) {
        // An idle driver still holds the turn when the next step is due or a rest turn is open;
        // otherwise the time-out could play the cards before the next poll gets to them.
        const G::Step* step = Current();
        hold = (step && IsDue(*step)) || RestTurn();
    }
    if (hold) {
        // Leaves word for GiveBackHeldTurn, which acts later if the hand still has this many
        // cards. Asking this function therefore changes the driver's state.
        g.held = true;
        g.heldCards = OwnCards();
    }
    return hold;
}

}  // namespace TableTestDriver
