/*
 * Receives the card game's notifications, checks them, brings the table state up to date and then
 * tells the panes. Dispatch chooses the handler by code and leaves codes it does not list to the
 * base class. A handler copies the data into a local record and tests the chairs, counts and card
 * codes it relies on; apart from OnTableOver, one that refuses a record leaves state and panes as
 * they were. Where both change, the state is written before the table view is called, because
 * several view calls carry no arguments and leave the view to read the state.
 */
#include "game/CLevelUpNotifyHandler.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "controls/Cp936Text.h"
#include "framework/ChatLineText.h"
#include "framework/HallPlayerTable.h"
#include "framework/NotifyData.h"
#include "framework/NotifyRecords.h"
#include "game/CGameState.h"
#include "game/ICardAreaOps.h"
#include "game/ILevelUpAppOps.h"
#include "game/ILevelUpChatViewOps.h"
#include "game/ILevelUpFrameOps.h"
#include "game/ILevelUpPlayerViewOps.h"
#include "game/ILevelUpTableViewOps.h"
#include "game/IPointsPaneOps.h"
#include "game/ISeatBoardOps.h"
#include "game/QuitRequestRule.h"
#include "rules/GameNotifyRecords.h"
#include "transport/Log.h"

namespace {

constexpr int kSoundBottomToBanker = 2008;
constexpr int kTableOverBoxSeconds = 10;
constexpr int kMaxCallCount = 2;

constexpr char kTextForcedQuit[] = "%s 已经强行退出，游戏结束。(扣除%s两,%s分)";
constexpr char kTextForcedQuitGain[] = "\r\n%s 加 %d分";
constexpr char kTextLeft[] = "%s 已经离开，游戏结束。";
constexpr char kTextQuitReply[] = " <c=%d>%s%s%s的退出请求 \r\n";
constexpr char kTextAgreed[] = "答应";
constexpr char kTextRefused[] = "拒绝";

// The readers below return this result as their own failure, so it has to be false.
bool Refuse(int32_t code, size_t size, const char* why)
{
    return RefuseNotification("game notification", code, size, why);
}

// The argument needed is the smallest size accepted. A counted card list may end early, so its
// readers ask only for the bytes before the cards and leave the rest to ReadCountedCards;
// ReadWhole asks for the full record.
template <typename Record>
bool ReadPrefix(const void* data, size_t size, size_t needed, Record& record, int32_t code)
{
    return ReadNotifyRecord(data, size, needed, record, "game notification", code);
}

template <typename Record>
bool ReadWhole(const void* data, size_t size, Record& record, int32_t code)
{
    return ReadPrefix(data, size, sizeof record, record, code);
}

bool IsSeat(int32_t chair)
{
    return chair >= 0 && chair < kInfoChairs;
}

bool IsSeatOrNone(int32_t chair)
{
    return chair == -1 || IsSeat(chair);
}

bool IsCard(int32_t code)
{
    return code >= 0 && code < kCardCodeCount;
}

bool IsCardOrNone(int32_t code)
{
    return code == kNoCard || IsCard(code);
}

// The first `cards` entries are cards, the rest cards or empty.
bool ListValid(const int32_t* list, int entries, int cards = 0)
{
    // With cards left at 0, empty places may stand anywhere in the list, also between two cards.
    for (int i = 0; i < entries; ++i)
        if (i < cards ? !IsCard(list[i]) : !IsCardOrNone(list[i]))
            return false;
    return true;
}

// A counted list of codes after its count: the count within 0..capacity (at
// least `least`), its codes within the data and each a card; the entries past
// the count become -1.
bool ReadCountedCards(size_t size, size_t listOffset, int32_t count, int least, int32_t* list, int capacity,
                      int32_t code)
{
    // The range comes first because a negative count would wrap in the size sum below. A count of
    // 3 needs 12 bytes after listOffset.
    if (count < least || count > capacity)
        return Refuse(code, size, "card count out of range");
    if (size < listOffset + size_t(count) * sizeof(int32_t))
        return Refuse(code, size, "shorter than its cards");
    // Works on the caller's copy in place. With count 2 and capacity 4 the last two entries become
    // -1, whatever the data held there. After a failure the list may be half tidied, so the caller
    // must drop the record.
    for (int i = 0; i < capacity; ++i) {
        if (i >= count)
            list[i] = kNoCard;
        else if (!IsCard(list[i]))
            return Refuse(code, size, "not a card code");
    }
    return true;
}

// A text from byte offset to its zero, which must lie in the data and within kNotifyTextLimit.
bool ReadText(const void* data, size_t size, size_t offset, std::string& text, int32_t code)
{
    // Must precede the subtraction below, which is unsigned and would wrap if the offset lay past
    // the end.
    if (!data || size <= offset)
        return Refuse(code, size, "too short for its text");
    const char* start = static_cast<const char*>(data) + offset;
    // The search for the zero stays within both limits. With 12 bytes and offset 8 there is room
    // for 4, so the text can have at most three bytes before its zero.
    const size_t room = size - offset < kNotifyTextLimit ? size - offset : kNotifyTextLimit;
    const void* end = std::memchr(start, 0, room);
    if (!end)
        return Refuse(code, size, "text not terminated");
    text.assign(start, static_cast<const char*>(end) - start);
    return true;
}

// A lost amount shown as a positive number, also for the smallest int32.
long long Magnitude(int32_t value)
{
    // Widened before the sign is dropped: -2147483648 becomes 2147483648, which does not fit an
    // int32.
    return std::llabs(static_cast<long long>(value));
}

}  // namespace

CLevelUpNotifyHandler::CLevelUpNotifyHandler(IGameAppOps& app, ICountdownBoxOps& boxes, ILevelUpAppOps& game,
                                             CGameState& state)
    : CGameNotifyHandler(app, boxes), m_game(game), m_state(state)
{
}

CLevelUpNotifyHandler::~CLevelUpNotifyHandler() = default;

// Looked up afresh at each use, like the four getters after it, so no pointer to a pane is kept
// between notifications. Null means there is no frame or no such pane, and callers then skip that
// step.
ILevelUpTableViewOps* CLevelUpNotifyHandler::GameTableView()
{
    ILevelUpFrameOps* frame = m_game.GetGameFrame();
    return frame ? frame->GetGameTableView() : nullptr;
}

ICardAreaOps* CLevelUpNotifyHandler::CardArea()
{
    ILevelUpFrameOps* frame = m_game.GetGameFrame();
    return frame ? frame->GetCardArea() : nullptr;
}

ISeatBoardOps* CLevelUpNotifyHandler::SeatBoard()
{
    ILevelUpFrameOps* frame = m_game.GetGameFrame();
    return frame ? frame->GetSeatBoard() : nullptr;
}

IPointsPaneOps* CLevelUpNotifyHandler::PointsPane()
{
    ILevelUpFrameOps* frame = m_game.GetGameFrame();
    return frame ? frame->GetPointsPane() : nullptr;
}

ILevelUpChatViewOps* CLevelUpNotifyHandler::GameChatView()
{
    ILevelUpFrameOps* frame = m_game.GetGameFrame();
    return frame ? frame->GetGameChatView() : nullptr;
}

ILevelUpPlayerViewOps* CLevelUpNotifyHandler::GamePlayerView()
{
    ILevelUpFrameOps* frame = m_game.GetGameFrame();
    return frame ? frame->GetGamePlayerView() : nullptr;
}

bool CLevelUpNotifyHandler::Dispatch(int32_t code, const void* data, size_t size)
{
    // Null data becomes size 0, so the length checks refuse it. OnWaitForTable and OnPresenceCheck
    // read no data and still run.
    if (!data)
        size = 0;
    switch (code) {
    case kNotifyPlayerReady: OnPlayerStarted(data, size); return true;
    case kNotifyNewHand: OnNewHand(data, size); return true;
    case kNotifyRoundResult: OnRoundResult(data, size); return true;
    case kNotifyTrickOver: OnTrickOver(data, size); return true;
    case kNotifyWaitForTable: OnWaitForTable(data, size); return true;
    case kNotifyTablePage: OnTableText(data, size); return true;
    case kNotifyWatchRequest: OnWatchRequest(data, size); return true;
    case kNotifyWatchPermission: OnWatchPermission(data, size); return true;
    case kNotifyCardsPlayed: OnCardsPlayed(data, size); return true;
    case kNotifyHandShown: OnHandShown(data, size); return true;
    case kNotifyLookerHand: OnLookerHand(data, size); return true;
    case kNotifyBottomBuried: OnBottomBuried(data, size); return true;
    case kNotifyTrumpCalled: OnTrumpCalled(data, size); return true;
    case kNotifyBottomToBanker: OnBottomToBanker(data, size); return true;
    case kNotifyExchangeFinished: OnExchangeFinished(data, size); return true;
    case kNotifyQuitRequest: OnQuitRequest(data, size); return true;
    case kNotifyQuitReply: OnQuitReply(data, size); return true;
    case kNotifyExchangeResult: OnExchangeResult(data, size); return true;
    case kNotifyPresenceCheck: OnPresenceCheck(data, size); return true;
    case kNotifySeatMarkOn: OnSeatMarkOn(data, size); return true;
    case kNotifySeatMarkOff: OnSeatMarkOff(data, size); return true;
    case kNotifyReadyFlags:
        // The framework sees the ready flags too.
        OnReadyFlags(data, size);
        // The base class gets the flags even when OnReadyFlags refused them, and its result is
        // dropped: the code counts as handled either way.
        CGameNotifyHandler::Dispatch(code, data, size);
        return true;
    default: return CGameNotifyHandler::Dispatch(code, data, size);
    }
}

void CLevelUpNotifyHandler::OnTableOver(const void* data, size_t size)
{
    // The table is over whatever the record holds; only the box needs its fields.
    CGameNotifyHandler::OnTableOver(data, size);
    TableOverRecord over;
    // Reads only as far as the forced field, because the notice for an ordinary leave needs
    // nothing beyond it. A forced quit needs the amounts as well, so the full size is asked for
    // below once forced is known.
    if (!ReadPrefix(data, size, offsetof(TableOverRecord, forced) + sizeof over.forced, over, kNotifyTableOver))
        return;
    if (!IsSeat(over.chair)) {
        Refuse(kNotifyTableOver, size, "no chair");
        return;
    }
    if (over.forced != 0 && size < sizeof over) {
        Refuse(kNotifyTableOver, size, "too short for a forced quit");
        return;
    }
    std::string text;
    const std::string leaver = Players().GetChairDisplayName(over.chair);
    if (over.forced != 0) {
        // Both losses go in as text because the template has %s for them; Magnitude returns a long
        // long, which a %d would not match.
        text = FormatNotifyText(kTextForcedQuit, leaver.c_str(), std::to_string(Magnitude(over.silverLost)).c_str(),
                      std::to_string(Magnitude(over.pointsLost)).c_str());
        // The gains are packed without a place for the leaver, so they have an index of their own.
        // If chair 1 left, gains 0, 1 and 2 belong to chairs 0, 2 and 3.
        int gain = 0;
        for (int chair = 0; chair < kInfoChairs; ++chair) {
            if (chair == over.chair)
                continue;
            text += FormatNotifyText(kTextForcedQuitGain, Players().GetChairDisplayName(chair).c_str(), over.gains[gain++]);
        }
    } else {
        text = FormatNotifyText(kTextLeft, leaver.c_str());
    }
    m_game.BringMainWindowToFront();
    ShowNoticeBox(text, kTableOverBoxSeconds);
}

void CLevelUpNotifyHandler::On2DCodeText(const void* data, size_t size)
{
    std::string text;
    if (!ReadText(data, size, kNotifyTextOffset, text, kNotify2DCodeText))
        return;
    if (ILevelUpTableViewOps* view = GameTableView())
        view->Set2DCodeText(text);
}

void CLevelUpNotifyHandler::OnSeatsAssigned(const void* tail, size_t size)
{
    // A first enter's seat list has no start record after it.
    if (size == 0)
        return;
    // The tail is read as the same start record a new-hand notification carries; the seat list's
    // code is passed along so that a refusal names the notification that really came.
    StartHand(tail, size, kNotifySeatList);
}

void CLevelUpNotifyHandler::OnWaitForTable(const void*, size_t)
{
    if (ILevelUpTableViewOps* view = GameTableView())
        view->ShowWaitingForTable();
}

void CLevelUpNotifyHandler::OnReadyFlags(const void* data, size_t size)
{
    ReadyFlagsRecord flags;
    if (!ReadWhole(data, size, flags, kNotifyReadyFlags))
        return;
    if (ILevelUpTableViewOps* view = GameTableView())
        view->UpdateReadyMarks(flags);
}

void CLevelUpNotifyHandler::OnPlayerStarted(const void* data, size_t size)
{
    PlayerReadyRecord ready;
    if (!ReadWhole(data, size, ready, kNotifyPlayerReady))
        return;
    if (!IsSeat(ready.chair)) {
        Refuse(kNotifyPlayerReady, size, "no chair");
        return;
    }
    if (ILevelUpChatViewOps* chat = GameChatView())
        chat->AddStartedLine(ready);
    if (ILevelUpTableViewOps* view = GameTableView())
        view->OnPlayerReady(ready);
}

void CLevelUpNotifyHandler::OnNewHand(const void* data, size_t size)
{
    StartHand(data, size, kNotifyNewHand);
}

// The common path of a new hand and of a seat list with a start record. Everything is checked
// before LoadStartData, so a bad record leaves the previous hand in place.
void CLevelUpNotifyHandler::StartHand(const void* data, size_t size, int32_t code)
{
    StartInfoRecord start;
    if (!ReadWhole(data, size, start, code))
        return;
    // The banker is -1 when the next hand's banker is still to be found (a player left).
    if (!IsSeatOrNone(start.banker) || !IsSeatOrNone(start.currentChair) || !IsSeatOrNone(start.firstChair) ||
        !IsSeatOrNone(start.dealBanker)) {
        Refuse(code, size, "chair out of range");
        return;
    }
    if (!ListValid(start.hand, kRecordHandEntries)) {
        Refuse(code, size, "not a card code in the hand");
        return;
    }
    // Loaded before the panes are told: AddRoundLine and OnNewHand take no arguments, so what they
    // show has to come from the state.
    m_state.LoadStartData(start);
    if (ILevelUpChatViewOps* chat = GameChatView())
        chat->AddRoundLine();
    if (ILevelUpTableViewOps* view = GameTableView())
        view->OnNewHand();
    if (IPointsPaneOps* pane = PointsPane())
        pane->ClearCapturedPoints();
    // The mask has every bit set, so no phase and no seat mark of the last hand is carried into
    // the new one. OnNewHand has already run by now, so a view that asks for the phase inside that
    // call does not yet find kCalling set here.
    m_state.ClearPhaseFlag(~int32_t{0});
    m_state.SetPhaseFlag(PhaseFlag::kCalling);
}

void CLevelUpNotifyHandler::OnRoundResult(const void* data, size_t size)
{
    // A copy: the panes read it, and the next hand's levels are worked out on
    // their own copies, never in the received data.
    RoundResultRecord result;
    if (!ReadWhole(data, size, result, kNotifyRoundResult))
        return;
    // The count is limited to the places the record has, so a pane that loops up to it stays
    // inside the per-chair tables.
    if (result.table.chairCount < 0 || result.table.chairCount > kResultChairs) {
        Refuse(kNotifyRoundResult, size, "chair count out of range");
        return;
    }
    if (!IsSeatOrNone(result.table.banker) || !IsSeatOrNone(result.level.nextBanker)) {
        Refuse(kNotifyRoundResult, size, "banker out of range");
        return;
    }
    bool cards = ListValid(result.level.bottom, kResultBottomEntries);
    // The hands of all four chairs are tested whatever chairCount says, and the loop stops at the
    // first bad one. Empty places are fine.
    for (int chair = 0; chair < kInfoChairs && cards; ++chair)
        cards = ListValid(result.game.hands[chair], kRecordHandEntries);
    if (!cards) {
        Refuse(kNotifyRoundResult, size, "not a card code");
        return;
    }
    // Both views are handed this local copy, which ends with the method, so a view that needs the
    // result later must copy it.
    if (ILevelUpPlayerViewOps* players = GamePlayerView())
        players->UpdateFromResult(result);
    if (ILevelUpTableViewOps* view = GameTableView())
        view->OnRoundResult(result);
}

void CLevelUpNotifyHandler::OnTrickOver(const void* data, size_t size)
{
    TrickOverRecord trick;
    if (!ReadWhole(data, size, trick, kNotifyTrickOver))
        return;
    // A finished trick has a winner, so -1 is refused here, unlike the next chair of a play.
    if (!IsSeat(trick.winner)) {
        Refuse(kNotifyTrickOver, size, "no winning chair");
        return;
    }
    if (ILevelUpTableViewOps* view = GameTableView())
        view->OnTrickOver(trick);
}

void CLevelUpNotifyHandler::OnTableText(const void* data, size_t size)
{
    std::string address;
    if (!ReadText(data, size, kNotifyTextOffset, address, kNotifyTablePage))
        return;
    // An empty address is refused, whereas On2DCodeText passes an empty text on to the view.
    if (address.empty()) {
        Refuse(kNotifyTablePage, size, "no address");
        return;
    }
    if (IPointsPaneOps* pane = PointsPane())
        pane->OnTableText(address);
}

void CLevelUpNotifyHandler::OnWatchRequest(const void* data, size_t size)
{
    WatchRequestRecord request;
    if (!ReadWhole(data, size, request, kNotifyWatchRequest))
        return;
    if (request.userId == 0) {
        Refuse(kNotifyWatchRequest, size, "no user");
        return;
    }
    // The record is in order, so it is dropped without Refuse; no popup appears and no answer is
    // sent from here.
    if (m_game.IsRejectingWatchRequests() || Players().IsUnwelcome(request.userId))
        return;
    if (ILevelUpPlayerViewOps* players = GamePlayerView())
        players->ShowWatchRequest(request.userId);
}

void CLevelUpNotifyHandler::OnWatchPermission(const void* data, size_t size)
{
    WatchPermissionRecord permission;
    if (!ReadWhole(data, size, permission, kNotifyWatchPermission))
        return;
    if (ILevelUpTableViewOps* view = GameTableView())
        view->OnLookerRefused(permission);
    if (ILevelUpChatViewOps* chat = GameChatView())
        chat->AddWatchPermissionLine(permission);
}

void CLevelUpNotifyHandler::OnCardsPlayed(const void* data, size_t size)
{
    CardsPlayedRecord play;
    if (!ReadPrefix(data, size, offsetof(CardsPlayedRecord, cards), play, kNotifyCardsPlayed))
        return;
    // The player must be a real seat, while the next chair may be -1 for none.
    if (!IsSeat(play.chair) || !IsSeatOrNone(play.nextChair)) {
        Refuse(kNotifyCardsPlayed, size, "chair out of range");
        return;
    }
    // Places in a trick count from 1 to 4, not from 0 like chairs. No cards left is valid: it is
    // the player's last play.
    if (play.cardsLeft < 0 || play.cardsLeft > kRecordHandUsed || play.placeInTrick < 1 ||
        play.placeInTrick > kInfoChairs) {
        Refuse(kNotifyCardsPlayed, size, "hand or trick place out of range");
        return;
    }
    // At least one card is asked for, since a play without cards means nothing to the view; the
    // two shown-hand handlers accept an empty list.
    if (!ReadCountedCards(size, offsetof(CardsPlayedRecord, cards), play.count, 1, play.cards, kNotifyPlayCards,
                          kNotifyCardsPlayed))
        return;
    if (ILevelUpTableViewOps* view = GameTableView())
        view->OnCardsPlayed(play);
}

void CLevelUpNotifyHandler::OnHandShown(const void* data, size_t size)
{
    HandShownRecord hand;
    if (!ReadPrefix(data, size, offsetof(HandShownRecord, cards), hand, kNotifyHandShown))
        return;
    if (!IsSeat(hand.chair)) {
        Refuse(kNotifyHandShown, size, "no chair");
        return;
    }
    if (!ReadCountedCards(size, offsetof(HandShownRecord, cards), hand.count, 0, hand.cards, kNotifyPlayCards,
                          kNotifyHandShown))
        return;
    if (ILevelUpTableViewOps* view = GameTableView())
        view->OnHandShown(hand);
}

void CLevelUpNotifyHandler::OnLookerHand(const void* data, size_t size)
{
    LookerHandRecord hand;
    if (!ReadPrefix(data, size, offsetof(LookerHandRecord, cards), hand, kNotifyLookerHand))
        return;
    if (!IsSeat(hand.chair)) {
        Refuse(kNotifyLookerHand, size, "no chair");
        return;
    }
    // The limit is that of a hand, kRecordHandUsed, as in the cardsLeft test of OnCardsPlayed;
    // plays and shown hands are limited by kNotifyPlayCards.
    if (!ReadCountedCards(size, offsetof(LookerHandRecord, cards), hand.count, 0, hand.cards, kRecordHandUsed,
                          kNotifyLookerHand))
        return;
    if (ILevelUpTableViewOps* view = GameTableView())
        view->OnLookerHand(hand);
}

void CLevelUpNotifyHandler::OnBottomBuried(const void* data, size_t size)
{
    BottomBuriedRecord buried;
    if (!ReadWhole(data, size, buried, kNotifyBottomBuried))
        return;
    if (!ListValid(buried.bottom, kInfoBottomEntries)) {
        Refuse(kNotifyBottomBuried, size, "not a card code in the bottom");
        return;
    }
    // Cleared before the view is called, so that it finds the burying phase over. The buried cards
    // themselves are handed to the view and not stored in the state here.
    m_state.ClearPhaseFlag(PhaseFlag::kBurying);
    if (ILevelUpTableViewOps* view = GameTableView())
        view->OnBottomBuried(buried);
}

void CLevelUpNotifyHandler::OnTrumpCalled(const void* data, size_t size)
{
    TrumpCalledRecord call;
    if (!ReadWhole(data, size, call, kNotifyTrumpCalled))
        return;
    if (!IsSeat(call.caller)) {
        Refuse(kNotifyTrumpCalled, size, "no caller");
        return;
    }
    // Only real calls are accepted, of one or two cards. A count of 0, which CallTrump uses for a
    // pass, is refused.
    if (!IsCard(call.card) || call.count < 1 || call.count > kMaxCallCount) {
        Refuse(kNotifyTrumpCalled, size, "not a call");
        return;
    }
    m_state.SetCallCard(call.card);
    m_state.SetCallCount(call.count);
    m_state.SetCallerChair(call.caller);
    // The call is stored but the trump suit is not touched here, so GetMainCard works from the
    // suit and level already in the state. OnBottomToBanker brings the suit that holds for the
    // hand.
    if (ICardAreaOps* area = CardArea())
        area->SetReferenceCard(m_state.GetMainCard());
    ILevelUpTableViewOps* view = GameTableView();
    if (view) {
        view->RedrawInfo();
        view->OnTrumpCalled();
    }
}

void CLevelUpNotifyHandler::OnBottomToBanker(const void* data, size_t size)
{
    BottomToBankerRecord bottom;
    if (!ReadWhole(data, size, bottom, kNotifyBottomToBanker))
        return;
    if (!IsSeat(bottom.banker) || !IsSeatOrNone(bottom.caller)) {
        Refuse(kNotifyBottomToBanker, size, "chair out of range");
        return;
    }
    // Looser than OnTrumpCalled: the card may be -1 and the count 0, so the bottom can go to a
    // banker without a call behind it. The suit may also be kSuitJokers.
    if (!IsCardOrNone(bottom.callCard) || bottom.callCount < 0 || bottom.callCount > kMaxCallCount ||
        bottom.trumpSuit < kSuitDiamonds || bottom.trumpSuit > kSuitJokers) {
        Refuse(kNotifyBottomToBanker, size, "not a call");
        return;
    }
    if (!ListValid(bottom.bottom, kInfoBottomEntries)) {
        Refuse(kNotifyBottomToBanker, size, "not a card code in the bottom");
        return;
    }
    m_game.PlaySound(kSoundBottomToBanker);
    m_state.SetBankerChair(bottom.banker);
    // Counts 0 and 1 are both stored as 1 and 2 stays 2, so whoever reads the call count after
    // this step finds at least 1.
    m_state.SetCallCount(bottom.callCount == 0 ? 1 : bottom.callCount);
    m_state.SetTrumpSuit(bottom.trumpSuit);
    m_state.SetCallCard(bottom.callCard);
    m_state.SetCallerChair(bottom.caller);
    // The copy takes its length from the notification, so the build must stop if the two bottoms
    // ever differ in size; otherwise it could write past the state's list or leave part of it old.
    static_assert(sizeof m_state.Record().bottom == sizeof bottom.bottom);
    std::memcpy(m_state.Record().bottom, bottom.bottom, sizeof bottom.bottom);
    // The phase moves from calling to burying once banker, trump and bottom are stored, and before
    // the view and the chat are called. Both calls carry no arguments, so an earlier call would
    // leave them with the old values.
    m_state.ClearPhaseFlag(PhaseFlag::kCalling);
    m_state.SetPhaseFlag(PhaseFlag::kBurying);
    if (ILevelUpTableViewOps* view = GameTableView())
        view->OnBottomToBanker();
    if (ILevelUpChatViewOps* chat = GameChatView())
        chat->AddTrumpAndBankerLine();
}

void CLevelUpNotifyHandler::OnExchangeFinished(const void* data, size_t size)
{
    ExchangeFinishedRecord finished;
    if (!ReadWhole(data, size, finished, kNotifyExchangeFinished))
        return;
    if (!ListValid(finished.bottom, kBuryCards)) {
        Refuse(kNotifyExchangeFinished, size, "not a card code in the bottom");
        return;
    }
    m_state.ClearPhaseFlag(PhaseFlag::kExchanging);
    // SetBottomCards is given a bare pointer and takes eight codes, so the list must be complete;
    // the check above has gone through it.
    m_state.SetBottomCards(finished.bottom);
    // The banker's clock starts only after the exchange phase is closed and the new bottom is
    // stored, and before the view redraws the table.
    if (ISeatBoardOps* board = SeatBoard())
        board->StartBankerClock();
    if (ILevelUpTableViewOps* view = GameTableView())
        view->OnExchangeFinished();
}

void CLevelUpNotifyHandler::OnQuitRequest(const void* data, size_t size)
{
    QuitRequestRecord request;
    if (!ReadWhole(data, size, request, kNotifyQuitRequest))
        return;
    if (request.userId == 0) {
        Refuse(kNotifyQuitRequest, size, "no user");
        return;
    }
    // Up to its zero, at most 63 bytes, never inside a character.
    const void* end = std::memchr(request.reason, 0, sizeof request.reason);
    // A sender may fill the field without a zero, so the search is bounded and the whole field is
    // taken when none is found.
    const std::string_view field(request.reason,
                                 end ? static_cast<const char*>(end) - request.reason : sizeof request.reason);
    // The cut matters for a full field: 64 bytes of two-byte characters leave 62, as a limit of 63
    // would split the last pair.
    const std::string reason(field.substr(0, Cp936PrefixLength(field, sizeof request.reason - 1)));
    if (ILevelUpPlayerViewOps* players = GamePlayerView())
        players->CreateQuitRequestPopup(request.userId, reason);
    const std::string line = QuitRequestChatLine(Players().GetUserName(request.userId));
    if (!line.empty())
        m_game.ShowChatLine(line.c_str());
}

void CLevelUpNotifyHandler::OnQuitReply(const void* data, size_t size)
{
    QuitReplyRecord reply;
    if (!ReadWhole(data, size, reply, kNotifyQuitReply))
        return;
    if (reply.userId == 0 || reply.requesterUserId == 0) {
        Refuse(kNotifyQuitReply, size, "no user");
        return;
    }
    // The order of the values must follow the template: colour, who answers, the answer, who
    // asked. Any agreed value but 0 counts as consent. The template has a colour tag of its own,
    // so the names go through ChatPlainName first.
    const std::string line =
        ComposeChatLine(kTextQuitReply, {kQuitChatColour, ChatPlainName(Players().GetUserName(reply.userId)),
                                         reply.agreed != 0 ? kTextAgreed : kTextRefused,
                                         ChatPlainName(Players().GetUserName(reply.requesterUserId))});
    if (!line.empty())
        m_game.ShowChatLine(line.c_str());
}

void CLevelUpNotifyHandler::OnExchangeResult(const void* data, size_t size)
{
    ExchangeResultRecord exchange;
    if (!ReadWhole(data, size, exchange, kNotifyExchangeResult))
        return;
    if (!IsSeat(exchange.header.chair)) {
        Refuse(kNotifyExchangeResult, size, "no chair");
        return;
    }
    if (exchange.givenCount < 0 || exchange.givenCount > kExchangeListSize) {
        Refuse(kNotifyExchangeResult, size, "card count out of range");
        return;
    }
    // One count governs both lists, as cards are swapped one for one. With a count of 2 the first
    // two entries of each must be cards and the other two may be -1; with 0, a pass, all may be
    // empty.
    if (!ListValid(exchange.given, kExchangeListSize, exchange.givenCount) ||
        !ListValid(exchange.taken, kExchangeListSize, exchange.givenCount)) {
        Refuse(kNotifyExchangeResult, size, "not a card code");
        return;
    }
    if (ILevelUpTableViewOps* view = GameTableView())
        view->OnExchangeResult(exchange);
}

// Nothing is read from the data, so an empty notification is answered too. The reply is left to
// the table view, and without one no answer goes out from here.
void CLevelUpNotifyHandler::OnPresenceCheck(const void*, size_t)
{
    if (ILevelUpTableViewOps* view = GameTableView())
        view->AnswerPresenceCheck();
}

void CLevelUpNotifyHandler::OnSeatMarkOn(const void* data, size_t size)
{
    SeatMarkRecord mark;
    if (!ReadWhole(data, size, mark, kNotifySeatMarkOn))
        return;
    if (!IsSeat(mark.chair)) {
        Refuse(kNotifySeatMarkOn, size, "no chair");
        return;
    }
    // The own seat is never marked.
    if (mark.chair == Players().GetChairNo())
        return;
    // One bit serves all chairs and does not tell which is marked; the chair goes to the card area
    // with the record.
    m_state.SetPhaseFlag(PhaseFlag::kSeatMark);
    if (ICardAreaOps* area = CardArea())
        area->SetSeatMark(mark);
}

void CLevelUpNotifyHandler::OnSeatMarkOff(const void* data, size_t size)
{
    SeatMarkRecord mark;
    if (!ReadWhole(data, size, mark, kNotifySeatMarkOff))
        return;
    if (!IsSeat(mark.chair)) {
        Refuse(kNotifySeatMarkOff, size, "no chair");
        return;
    }
    // As the bit is shared, a mark-off for any valid chair clears it. The own seat is not singled
    // out here as it is when a mark is set.
    m_state.ClearPhaseFlag(PhaseFlag::kSeatMark);
    if (ICardAreaOps* area = CardArea())
        area->EndSeatTurn(mark);
}
