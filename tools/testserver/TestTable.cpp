/*
 * Plays the server's side of a card table: clients take chairs, chairs without a client are played
 * automatically, and the rules object keeps the hand. AttachTable routes requests to OnRequest; a
 * handler checks sender, turn and rules, notifies the clients through the outlet and returns the
 * reply. Advance then lets automatic chairs act until a client has to move. With a turn limit, a
 * clock thread started by StartClock plays for clients whose time ran out. The public entry points
 * and that thread share all state under m_lock, and the private methods expect it to be held.
 */
#include "tools/testserver/TestTable.h"

#include <algorithm>
#include <chrono>
#include <cstring>

#include "framework/HallRecords.h"
#include "framework/NotifyRecords.h"
#include "rules/CardLists.h"
#include "rules/TableRecords.h"
#include "tools/testserver/AutoPlayer.h"
#include "transport/Log.h"
#include "transport/Utilities.h"

namespace testserver {

namespace {

using Clock = std::chrono::steady_clock;

// The briefs sent to the clients and the users given to the rules in StartHandIfReady both take
// their score and silver from these two constants, so that clients and rules start from the same
// amounts.
constexpr int kScore = 100;
constexpr int kSilver = 10000;
constexpr int kScoreBase = 2;
constexpr int kUserFlags = 0x6;
constexpr int kClockTickMs = 1000;   // the longest the clock sleeps with nothing due
constexpr int32_t kMatchGoesOn = 0x1;  // a result's continuation: the clients start the next hand themselves

// Accepts the record's exact size only: a longer request fails as a shorter one does, and out is
// then left as it was. The bytes are copied raw, so Record has to be trivially copyable.
template <typename Record>
bool Take(const ServerRequest& request, Record& out)
{
    if (request.data.size() != sizeof(Record))
        return false;
    std::memcpy(static_cast<void*>(&out), request.data.data(), sizeof(Record));
    return true;
}

// The amounts of every player lie well inside these limits: a silver of 10000 against a least
// deposit of 100, and a score of 100 between -100000 and 100000.
TableStartParams StartParams()
{
    TableStartParams p;
    p.silverBaseSeed = 1;
    p.leastDeposit = 100;
    p.leastScore = -100000;
    p.greatestScore = 100000;
    p.chairBoutLimit = 100000;
    p.tableBoutLimit = 100000;
    p.scoreBase = kScoreBase;
    return p;
}

// Chair numbers arrive in requests and options, so they pass through here before they index
// m_seats.
bool IsChair(int chair)
{
    return chair >= 0 && chair < CTestTable::kChairs;
}

}  // namespace

// Every chair begins with an automatic player, so m_seats holds a user and a brief for each chair
// from the start and the reply to the first enter can already list them all.
CTestTable::CTestTable(const TableOptions& options, ITableOutlet& outlet)
    : m_options(options), m_outlet(outlet), m_rules(std::make_unique<CTableRules>(options.roomId, options.tableNumber))
{
    for (int chair = 0; chair < kChairs; ++chair)
        SeatAutomatic(chair);
}

CTestTable::~CTestTable()
{
    // The clock thread works on this object's members, so it has to be joined before they are
    // destroyed.
    StopClock();
}

// --- requests ---------------------------------------------------------------------

bool CTestTable::OnRequest(const ServerRequest& request, ServerAnswer& answer)
{
    // The lock stays held while the handlers send, and it is not recursive: an outlet that called
    // back into a public method of the table from Notify would block itself.
    std::lock_guard<std::mutex> guard(m_lock);
    const bool taken = Handle(request, answer);
    // Wakes those who wait for results, and also the clock, which has to work out its next
    // deadline anew because the request may have restarted the turn.
    m_changed.notify_all();
    return taken;
}

// False leaves the request to the server's own answers. The first switch alone decides which codes
// belong to the table, so a new code must be listed there as well as handled in the second one.
bool CTestTable::Handle(const ServerRequest& request, ServerAnswer& answer)
{
    switch (request.code) {
    case kRequestEnterGame:
    case kRequestStart:
    case kRequestQueryTableInfo:
    case kRequestCallTrump:
    case kRequestBury:
    case kRequestExchange:
    case kRequestPlayCards:
    case kRequestWatchCards:
    case kRequestWatchPermission:
    case kRequestQuit:
    case kRequestQuitReply:
    case kRequestReportTimeout:
    case kRequestPresenceAnswer:
    case kRequestIsGameRunning:
    case kRequestStandUp:
    case kRequestLeaveGame:
        break;
    default:
        return false;
    }
    // Tested only for the table's own codes. A refusal on order returns before any handler runs,
    // so neither the seats nor the hand change.
    if (m_options.refused.count(request.code)) {
        answer = Refuse(request, "refused as the server was told");
        return true;
    }
    switch (request.code) {
    case kRequestEnterGame:
        answer = Enter(request);
        break;
    case kRequestStart:
        answer = Start(request);
        break;
    case kRequestCallTrump:
        answer = Call(request);
        break;
    case kRequestBury:
        answer = Bury(request);
        break;
    case kRequestExchange:
        answer = Exchange(request);
        break;
    case kRequestPlayCards:
        answer = Play(request);
        break;
    case kRequestStandUp:
    case kRequestLeaveGame:
        answer = SeatChange(request);
        break;
    // The codes let through above that have no case here are told apart once more in OtherRequest.
    default:
        answer = OtherRequest(request);
        break;
    }
    // Runs after refusals too. An accepted request may have started a hand, passed the turn or
    // emptied a chair, and the automatic chairs have to follow without waiting for another
    // request.
    Advance();
    return true;
}

// The client gets the bare code kRefused; the reason goes to the log and to the list that
// Refusals() returns. The handlers refuse before they change a seat or the hand, so a refused
// client can simply try again.
ServerAnswer CTestTable::Refuse(const ServerRequest& request, const std::string& why)
{
    const std::string text = "client " + std::to_string(request.client) + ": request " +
                             std::to_string(request.code) + " refused: " + why;
    LogWrite("test table: %s", text.c_str());
    m_refusals.push_back(text);
    return ServerAnswer::Reply(kRefused);
}

// Client 0 marks a chair without a connection. Without the test for it, a search for client 0
// would find the first automatic chair instead of giving -1.
int CTestTable::ChairOf(int client) const
{
    for (int chair = 0; chair < kChairs; ++chair)
        if (client != 0 && m_seats[chair].client == client)
            return chair;
    return -1;
}

// The index holds only until m_lookers changes, so it is looked up anew for each request.
int CTestTable::LookerIndex(int client) const
{
    for (std::size_t i = 0; i < m_lookers.size(); ++i)
        if (m_lookers[i].client == client)
            return int(i);
    return -1;
}

// Headers of outgoing records are built from the table's own seats, never copied from a request. A
// number that is no chair gets user 0 but is still passed on as it is.
TableRequestHeader CTestTable::HeaderOf(int chair) const
{
    TableRequestHeader header{};
    header.userId = IsChair(chair) ? m_seats[chair].userId : 0;
    header.roomId = m_options.roomId;
    header.tableNumber = m_options.tableNumber;
    header.chair = chair;
    return header;
}

// Only a request of the full size brings a brief of its own. For another size one is made up: with
// the prefix "p", user 7 is called "p7". Enter has checked info.chair before.
bool CTestTable::EntrantBrief(const ServerRequest& request, const EnterGameInfo& info, PlayerBrief& brief) const
{
    brief = PlayerBrief{};
    if (request.data.size() == sizeof(EnterGameRequest)) {
        EnterGameRequest full{};
        std::memcpy(static_cast<void*>(&full), request.data.data(), sizeof(full));
        brief = full.extra.brief;
        // The brief is passed on to the other clients, so both names must end within their arrays
        // and the user must be the one who enters.
        if (brief.userId != info.userId || !std::memchr(brief.name, 0, sizeof(brief.name)) ||
            !std::memchr(brief.secondName, 0, sizeof(brief.secondName)))
            return false;
    } else {
        brief.userId = info.userId;
        brief.portrait = 1;
        brief.level = 1;
        CopyStringBounded(brief.name, (m_options.playerNamePrefix + std::to_string(info.userId)).c_str());
    }
    // The table's own amounts: the rules settle with them.
    brief.tableNumber = m_options.tableNumber;
    brief.chair = info.chair;
    brief.silver = kSilver;
    brief.score = kScore;
    return true;
}

ServerAnswer CTestTable::Enter(const ServerRequest& request)
{
    EnterGameInfo info{};
    // Only the least size is asked for here, because the full request is longer and begins with
    // the same fields.
    if (request.data.size() < sizeof(info))
        return Refuse(request, "short enter");
    std::memcpy(&info, request.data.data(), sizeof(info));
    const int chair = info.chair;
    if (!IsChair(chair))
        return Refuse(request, "no chair " + std::to_string(chair));
    if (info.userId <= 0)
        return Refuse(request, "no user");
    // Has to be read before the insert further down, which would make each entrant look like one
    // that returns.
    const bool again = m_entered.count(info.userId) != 0;
    if (info.lookerOn != 0) {
        // A client that already looks on keeps its first entry, chair included. Lookers-on take no
        // chair and do not count towards m_options.players.
        if (LookerIndex(request.client) < 0)
            m_lookers.push_back({request.client, info.userId, chair, false});
    } else {
        Seat& seat = m_seats[chair];
        // Once the rules have their players, Vacate leaves the user's id on the chair, and that is
        // how a user who comes back is recognised here.
        const bool sameUser = seat.userId == info.userId;
        // A chair of its own, or the user's own chair again after a reconnection.
        if (!sameUser && (seat.client != 0 || m_seated || ChairOf(request.client) >= 0))
            return Refuse(request, "chair " + std::to_string(chair) + " is taken");
        // A user id may stand at one chair only. The user's own chair is skipped, or nobody could
        // reconnect.
        for (int c = 0; c < kChairs; ++c)
            if (c != chair && m_seats[c].userId == info.userId)
                return Refuse(request, "user " + std::to_string(info.userId) + " sits at chair " + std::to_string(c));
        // Counts the chairs with a connection. With players set to 2 and two clients seated, a
        // third newcomer is refused although automatic chairs remain; a returning user is not held
        // to this.
        if (!sameUser && int(std::count_if(std::begin(m_seats), std::end(m_seats),
                                           [](const Seat& s) { return s.client != 0; })) >= m_options.players)
            return Refuse(request, "the table waits for no further player");
        PlayerBrief brief;
        if (!EntrantBrief(request, info, brief))
            return Refuse(request, "the enter carries a brief of another user or without its names' ends");
        // An automatic player gives up its chair first; a user whose old
        // connection still holds the chair is known to the others already.
        const bool announce = seat.client == 0;
        // AnnounceLeft reads the seat, so it must run while the seat still describes the automatic
        // player, before the assignments below.
        if (announce && !sameUser)
            AnnounceLeft(chair, request.client);
        // When a user reconnects before the old connection has ended, this takes the chair from
        // the old client number. OnClientGone then finds no chair for that number and leaves the
        // new connection seated.
        seat.client = request.client;
        seat.userId = info.userId;
        seat.brief = brief;
        // A client has to ask for the start itself; for a hand already running the flag has no
        // effect.
        seat.ready = false;
        if (announce)
            AnnounceEntered(chair, request.client);
    }
    m_entered.insert(info.userId);

    // The players seated, then (for a user coming back to a running hand) the table.
    EnterGameReplyHead head{};
    std::vector<PlayerBriefEntry> entries;
    // No chair is ever empty: it has a client, an automatic player or a user who is played for. So
    // each state is 1 and the count comes to kChairs.
    for (int c = 0; c < kChairs; ++c) {
        head.chairStates[c] = 1;
        PlayerBriefEntry entry{};
        entry.brief = m_seats[c].brief;
        entries.push_back(entry);
    }
    head.count = int32_t(entries.size());
    // The layout is the head, then head.count entries in chair order, the entrant's own among
    // them, then the table record if there is one.
    Bytes data = RecordData(head);
    for (const PlayerBriefEntry& entry : entries) {
        const Bytes bytes = RecordData(entry);
        data.insert(data.end(), bytes.begin(), bytes.end());
    }
    // A returning looker-on gets the table too, with the last argument 1 in place of a player's 0.
    // Someone new to a running hand gets the players only and can ask with a table query.
    if (again && m_running) {
        TableInfoRecord table{};
        m_rules->FillTableInfo(&table, int(sizeof(table)), chair, info.lookerOn != 0 ? 1 : 0);
        const Bytes bytes = RecordData(table);
        data.insert(data.end(), bytes.begin(), bytes.end());
    }
    return ServerAnswer::Reply(kReplyEnterWithPlayers, std::move(data));
}

// Standing up and leaving the game are treated alike. A looker-on is just taken off the list,
// without a notice to the others; a player's chair is vacated and played automatically from then
// on.
ServerAnswer CTestTable::SeatChange(const ServerRequest& request)
{
    SeatChangeRecord change{};
    if (!Take(request, change))
        return Refuse(request, "a seat change of " + std::to_string(request.data.size()) + " bytes");
    const int looker = LookerIndex(request.client);
    if (looker >= 0) {
        m_lookers.erase(m_lookers.begin() + looker);
        return ServerAnswer::Reply(kReplyAccepted);
    }
    const int chair = ChairOf(request.client);
    if (chair < 0)
        return Refuse(request, "a seat change from a stranger");
    // The record must name the sender's own user and chair, so no client can empty another's
    // chair.
    if (change.notMine != 0 || change.userId != m_seats[chair].userId || change.chair != chair)
        return Refuse(request, "a seat change for user " + std::to_string(change.userId) + " at chair " +
                                   std::to_string(change.chair));
    Vacate(chair);
    return ServerAnswer::Reply(kReplyAccepted);
}

ServerAnswer CTestTable::Start(const ServerRequest& request)
{
    const int chair = ChairOf(request.client);
    TableRequestRecord record{};
    if (!Take(request, record))
        return Refuse(request, "a start of " + std::to_string(request.data.size()) + " bytes");
    if (chair < 0 || record.header.chair != chair)
        return Refuse(request, "a start for chair " + std::to_string(record.header.chair));
    if (m_running)
        return Refuse(request, "a start while a hand runs");
    // The ready notices go out before StartHandIfReady, so the clients hear of the last player's
    // readiness before the new hand. The start is accepted even if the table still waits for
    // others.
    m_seats[chair].ready = true;
    PlayerReadyRecord ready{};
    ready.userId = m_seats[chair].userId;
    ready.chair = chair;
    SendAll(kNotifyPlayerReady, RecordData(ready));
    SendReadyFlags();
    StartHandIfReady();
    return ServerAnswer::Reply(kReplyAccepted);
}

// As with bury and exchange, this part checks who asks, while the Do method checks the phase and
// the rules. ActFor uses the same Do methods, so automatic moves obey the same rules as those of
// clients.
ServerAnswer CTestTable::Call(const ServerRequest& request)
{
    CallTrumpRequest call{};
    if (!Take(request, call))
        return Refuse(request, "a call of " + std::to_string(request.data.size()) + " bytes");
    const int chair = ChairOf(request.client);
    if (chair < 0 || call.header.chair != chair)
        return Refuse(request, "a call for chair " + std::to_string(call.header.chair) + " from chair " +
                                   std::to_string(chair));
    std::string why;
    if (!DoCall(chair, call, why))
        return Refuse(request, why);
    return ServerAnswer::Reply(kReplyAccepted);
}

// Takes the call by value because its header is replaced by the table's own. The text in why is
// set only when the result is false.
bool CTestTable::DoCall(int chair, CallTrumpRequest call, std::string& why)
{
    if (!m_running || !(m_rules->Status() & TableStatus::kCalling)) {
        why = "a call outside the calling";
        return false;
    }
    call.header = HeaderOf(chair);
    if (!m_rules->CheckTrumpCall(&call)) {
        why = "the rules refuse the call of card " + std::to_string(call.code) + " x" + std::to_string(call.count);
        return false;
    }
    // A pass, which has no cards, and a call with the automatic marker are accepted without a
    // notice to the others.
    if (call.count > 0 && call.endMarker != kAutoChoiceMarker) {
        TrumpCalledRecord called{};
        called.caller = chair;
        called.card = call.code;
        called.count = call.count;
        SendAll(kNotifyTrumpCalled, RecordData(called));
    }
    // Any accepted call can be the last one, a pass included, so the end is tested after each.
    EndCallingIfDone();
    return true;
}

// Does nothing until the rules say the calling is over. Then each chair gets its own record, since
// the bottom cards are for the banker's eyes only.
void CTestTable::EndCallingIfDone()
{
    if (!m_rules->EndTrumpCalling())
        return;
    const int banker = m_rules->Banker();
    const int caller = m_rules->CallingChair();
    for (int chair = 0; chair < kChairs; ++chair) {
        BottomToBankerRecord record{};
        record.banker = banker;
        // When nobody called, the calling chair is no valid chair, and the record says so with
        // caller -1, card 0 and count 0.
        record.caller = IsChair(caller) ? caller : -1;
        record.callCard = IsChair(caller) ? m_rules->CallOf(caller).code : 0;
        record.trumpSuit = m_rules->Trump();
        record.callCount = IsChair(caller) ? m_rules->StandingCallCount() : 0;
        // The record has room for more entries than the kBuryCards in use; the spare ones, and all
        // of them for the other chairs, are kNoCard.
        for (int i = 0; i < kInfoBottomEntries; ++i)
            record.bottom[i] = chair == banker && i < kBuryCards ? RecordCard(m_rules->BottomCards()[i]) : kNoCard;
        Send(m_seats[chair].client, kNotifyBottomToBanker, RecordData(record));
        // The banker's own copy has gone out by now. The cards are wiped before the same record
        // goes to those who look on at this chair, so the order of the two sends matters.
        if (chair == banker) {
            for (int i = 0; i < kInfoBottomEntries; ++i)
                record.bottom[i] = kNoCard;
        }
        for (const Looker& looker : m_lookers)
            if (looker.chair == chair)
                Send(looker.client, kNotifyBottomToBanker, RecordData(record));
    }
    RestartClocks();
}

ServerAnswer CTestTable::Bury(const ServerRequest& request)
{
    BuryRequest bury{};
    if (!Take(request, bury))
        return Refuse(request, "a bury of " + std::to_string(request.data.size()) + " bytes");
    const int chair = ChairOf(request.client);
    // Another client may bury automatically for a banker whose time ran out; only the banker chooses.
    const bool automatic = bury.marker == kAutoChoiceMarker;
    if (chair < 0 || (!automatic && bury.header.chair != chair))
        return Refuse(request, "a bury for chair " + std::to_string(bury.header.chair) + " from chair " +
                                   std::to_string(chair));
    // TimedOut is also false for a number that is no chair, so this refuses such a number as well.
    // A banker who buries automatically for itself need not wait for its deadline.
    if (automatic && bury.header.chair != chair && !TimedOut(bury.header.chair))
        return Refuse(request, "an automatic bury for chair " + std::to_string(bury.header.chair) +
                                   " before its time ran out");
    std::string why;
    if (!DoBury(bury.header.chair, bury, why))
        return Refuse(request, why);
    return ServerAnswer::Reply(kReplyAccepted);
}

bool CTestTable::DoBury(int chair, BuryRequest bury, std::string& why)
{
    if (!m_running || !(m_rules->Status() & TableStatus::kBurying) || chair != m_rules->Banker()) {
        why = "a bury of chair " + std::to_string(chair) + " while the banker is chair " +
              std::to_string(m_rules->Banker());
        return false;
    }
    bury.header = HeaderOf(chair);
    // On success this also moves the hand to its next phase. The Status() tests below choose
    // between exchange round and play by that new phase, so they must stay after it.
    if (!m_rules->BuryBottom(&bury)) {
        why = "the rules refuse the bury";
        return false;
    }
    // The buried cards to the banker (and its lookers-on); the others see the bury
    // only, or the cards too when the exchange round follows, which takes from them.
    const bool exchangeRound = (m_rules->Status() & TableStatus::kExchange) != 0;
    BottomBuriedRecord buried{};
    buried.header = HeaderOf(chair);
    for (int c = 0; c < kChairs; ++c) {
        for (int i = 0; i < kInfoBottomEntries; ++i)
            buried.bottom[i] = (c == chair || exchangeRound) && i < kBuryCards ? RecordCard(bury.codes[i]) : kNoCard;
        Send(m_seats[c].client, kNotifyBottomBuried, RecordData(buried));
        for (const Looker& looker : m_lookers)
            if (looker.chair == c)
                Send(looker.client, kNotifyBottomBuried, RecordData(buried));
    }
    // Without an exchange round the clients are still told that it has finished, with no card
    // shown, and the play begins.
    if (m_rules->Status() & TableStatus::kPlaying) {
        ExchangeFinishedRecord finished{};
        for (int i = 0; i < kBuryCards; ++i)
            finished.bottom[i] = kNoCard;
        SendAll(kNotifyExchangeFinished, RecordData(finished));
    }
    RestartClocks();
    return true;
}

ServerAnswer CTestTable::Exchange(const ServerRequest& request)
{
    ExchangeRequest exchange{};
    if (!Take(request, exchange))
        return Refuse(request, "an exchange of " + std::to_string(request.data.size()) + " bytes");
    const int chair = ChairOf(request.client);
    const int target = exchange.header.chair;
    // Another client passes for a chair whose time ran out; only the chair itself gives cards.
    const bool forOther = target != chair;
    // Chair 2 may pass for chair 1 once that chair's time is up, with a given count of 0; the same
    // request with 3 cards is refused. For its own chair a client may send either.
    if (chair < 0 || (forOther && (exchange.givenCount != 0 || !IsChair(target) || !TimedOut(target))))
        return Refuse(request, "an exchange for chair " + std::to_string(target) + " from chair " +
                                   std::to_string(chair));
    std::string why;
    if (!DoExchange(target, exchange, why))
        return Refuse(request, why);
    return ServerAnswer::Reply(kReplyAccepted);
}

bool CTestTable::DoExchange(int chair, const ExchangeRequest& exchange, std::string& why)
{
    if (!m_running || !(m_rules->Status() & TableStatus::kExchange) || chair != m_rules->Current()) {
        why = "an exchange of chair " + std::to_string(chair) + " out of its turn";
        return false;
    }
    // The count comes straight from the request, so it is held to the size of the lists before the
    // rules use it.
    if (exchange.givenCount < 0 || exchange.givenCount > kExchangeListSize) {
        why = "an exchange of " + std::to_string(exchange.givenCount) + " cards";
        return false;
    }
    // The rules get working copies, since the request is const and its own lists are sent on to
    // everyone below.
    int given[kExchangeListSize];
    int taken[kExchangeListSize];
    std::copy(std::begin(exchange.given), std::end(exchange.given), given);
    std::copy(std::begin(exchange.taken), std::end(exchange.taken), taken);
    if (!m_rules->CanExchange(chair, exchange.givenCount, given, taken)) {
        why = "the rules refuse the exchange";
        return false;
    }
    // The notification is the request itself with the table's header put in, so all clients see
    // the lists just as the player sent them.
    ExchangeResultRecord result = exchange;
    result.header = HeaderOf(chair);
    SendAll(kNotifyExchangeResult, RecordData(result));
    m_rules->ExchangePhaseAfterStep();
    m_rules->NextExchangeTurn();
    // Read after the phase and the turn have moved on: if that step ended the round, everyone is
    // shown the bottom cards as the exchange left them. After a bury without a round they stay
    // hidden.
    if (m_rules->Status() & TableStatus::kPlaying) {
        ExchangeFinishedRecord finished{};
        for (int i = 0; i < kBuryCards; ++i)
            finished.bottom[i] = RecordCard(m_rules->BottomCards()[i]);
        SendAll(kNotifyExchangeFinished, RecordData(finished));
    }
    RestartClocks();
    return true;
}

ServerAnswer CTestTable::Play(const ServerRequest& request)
{
    PlayCardsRequest play;
    // The length depends on the number of cards, so the request is parsed first and then its size
    // must match that count exactly; extra bytes at the end are refused.
    if (!ReadPlayCardsRequest(request.data.data(), request.data.size(), &play) ||
        request.data.size() != std::size_t(PlayCardsRequestLength(play.count)))
        return Refuse(request, "a play of " + std::to_string(request.data.size()) + " bytes");
    const int chair = ChairOf(request.client);
    const int target = play.header.chair;
    if (chair < 0)
        return Refuse(request, "a play from a client without a chair");
    if (play.count == 0) {
        // The automatic play of an absent chair, which its neighbours ask for.
        if (!IsChair(target) || target == chair || !TimedOut(target) || target != m_rules->Current())
            return Refuse(request, "an automatic play for chair " + std::to_string(target));
        // The request names no cards, so ActFor chooses them. The tests above have made sure that
        // the target is another chair, out of time and in turn.
        if (!ActFor(target))
            return Refuse(request, "no automatic play for chair " + std::to_string(target));
        return ServerAnswer::Reply(kReplyAccepted);
    }
    if (target != chair)
        return Refuse(request, "a play for chair " + std::to_string(target) + " from chair " + std::to_string(chair));
    PlayCardsReply reply{};
    CorrectedPlayReply forced{};
    std::string why;
    const int verdict = DoPlay(chair, play, request.client, reply, forced, why);
    if (verdict == 0)
        return Refuse(request, why);
    // Nothing has been played at this point. The client learns which cards it is held to, and the
    // table goes on waiting for a play from the same chair.
    if (verdict < 0)
        return ServerAnswer::Reply(kReplyPlayCorrected, RecordData(forced));
    return ServerAnswer::Reply(kReplyAccepted, RecordData(reply));
}

// Returns 1 when the cards were played, with reply filled in; 0 when refused, with the reason in
// why; and -1 when the rules cut the throw down. In the last case only forced is filled in and the
// hand is unchanged, so the forced cards must be submitted as a new play.
int CTestTable::DoPlay(int chair, const PlayCardsRequest& play, int actorClient, PlayCardsReply& reply,
                       CorrectedPlayReply& forced, std::string& why)
{
    if (!m_running) {
        why = "a play while no hand runs";
        return 0;
    }
    int out[kPlayListSize];
    const int verdict = m_rules->ValidatePlay(chair, play.cards, kPlayListSize, out);
    if (verdict == 0) {
        why = "the rules refuse the play of chair " + std::to_string(chair);
        return 0;
    }
    if (verdict < 0) {
        forced = CorrectedPlayReply{};
        forced.header = HeaderOf(chair);
        const int n = std::min(CountNonNegative(out, kPlayListSize), kCorrectedPlayCards);
        forced.count = n;
        std::fill(std::begin(forced.cards), std::end(forced.cards), kNoCard);
        // Closes the gaps: an out of 12, -1, 30 becomes 12, 30, followed by kNoCard. The bound n
        // keeps it within the reply's array.
        for (int i = 0, k = 0; i < kPlayListSize && k < n; ++i)
            if (out[i] >= 0)
                forced.cards[k++] = out[i];
        LogWrite("test table: the throw of chair %d is forced down to %d cards", chair, n);
        return -1;
    }
    // Taken before RecordPlay counts this play: with no plays in the trick yet, the leader gets
    // place 1.
    const int place = m_rules->PlaysInTrick() + 1;
    const int type = m_rules->ClassifyCards(out, kPlayListSize, m_rules->Trump(), m_rules->HandLevel());
    // From here on the rules change. The hand count, the next chair and the trick state used for
    // the records below are all those after the play, so they are read after these calls.
    m_rules->RecordPlay(chair, out, type);
    m_rules->RemovePlayed(chair, out);
    m_rules->CollectTrickPoints(out, 0, 0);
    m_rules->AfterPlayStatus();
    const int next = m_rules->AdvanceTurn();
    const int endFlags = m_rules->TrickOverFlags(chair);
    // If the play completed the trick, the new one is still empty after the turn has moved on. The
    // next chair is then the winner of the old trick, and it leads.
    const bool leads = m_rules->PlaysInTrick() == 0;
    reply.nextChair = next;
    reply.leads = leads ? 1 : 0;

    CardsPlayedRecord played{};
    played.chair = chair;
    played.nextChair = next;
    played.leadsNewTrick = leads ? 1 : 0;
    played.cardsLeft = m_rules->HandCount(chair);
    played.cardType = type;
    played.placeInTrick = place;
    int n = 0;
    for (int i = 0; i < kPlayListSize && n < kNotifyPlayCards; ++i)
        if (out[i] >= 0)
            played.cards[n++] = out[i];
    for (int i = n; i < kNotifyPlayCards; ++i)
        played.cards[i] = kNoCard;
    played.count = n;
    // The player's own reply already told it.
    SendAll(kNotifyCardsPlayed, RecordData(played), actorClient);
    // Goes to everyone, the player included, and after the cards, so the clients see the last play
    // before the trick is closed.
    if (leads) {
        TrickOverRecord trick{};
        trick.winner = next;
        for (int c = 0; c < kChairs; ++c)
            trick.points[c] = m_rules->TrickPointsOf(c);
        SendAll(kNotifyTrickOver, RecordData(trick));
    }
    // The low bit says that the hand is over. Settle needs no new deadline, because the next hand
    // sets the clocks when it starts.
    if (endFlags & 0x1)
        Settle();
    else
        RestartClocks();
    return 1;
}

void CTestTable::Settle()
{
    RoundResultRecord result{};
    m_rules->SettleHand(&result, 0, 0, 0, nullptr);
    // The hand just played is already counted: with hands at 3, the second result carries the flag
    // since 2 < 3, and the third does not. Zero hands means no limit.
    if (m_options.startsByItself && (m_options.hands == 0 || m_handsStarted < m_options.hands))
        result.table.continuation |= kMatchGoesOn;
    m_results.push_back(result);
    SendAll(kNotifyRoundResult, RecordData(result));
    // From here a start request is accepted again. The rules take the result along into the next
    // hand.
    m_running = false;
    m_rules->NewHand(&result, 0);
    // Automatic chairs are ready at once; each client has to send a start for the next hand. The
    // chair number comes from the seat's place in the array.
    for (Seat& seat : m_seats)
        seat.ready = IsAutomatic(int(&seat - m_seats));
    LogWrite("test table: hand %d over", m_handsStarted);
}

ServerAnswer CTestTable::OtherRequest(const ServerRequest& request)
{
    const int chair = ChairOf(request.client);
    switch (request.code) {
    case kRequestQueryTableInfo: {
        TableRequestRecord record{};
        if (!Take(request, record))
            return Refuse(request, "a table query of " + std::to_string(request.data.size()) + " bytes");
        const int looker = LookerIndex(request.client);
        // A looker-on sees the table from the chair it watches; a client that is neither player
        // nor looker-on gets -1 and is refused.
        const int seen = chair >= 0 ? chair : looker >= 0 ? m_lookers[std::size_t(looker)].chair : -1;
        if (seen < 0)
            return Refuse(request, "a table query from a stranger");
        TableInfoRecord table{};
        m_rules->FillTableInfo(&table, int(sizeof(table)), seen, chair >= 0 ? 0 : 1);
        return ServerAnswer::Reply(kReplyAccepted, RecordData(table));
    }
    case kRequestWatchCards: {
        const int looker = LookerIndex(request.client);
        if (looker < 0)
            return Refuse(request, "a watch request from a player");
        // The wish is only passed on to the player of the watched chair. The answer comes later as
        // a separate watch permission, so this reply grants nothing.
        WatchRequestRecord ask{};
        ask.userId = m_lookers[std::size_t(looker)].userId;
        Send(m_seats[m_lookers[std::size_t(looker)].chair].client, kNotifyWatchRequest, RecordData(ask));
        return ServerAnswer::Reply(kReplyAccepted);
    }
    case kRequestWatchPermission: {
        WatchPermissionRequest permission{};
        if (!Take(request, permission) || chair < 0)
            return Refuse(request, "a watch permission from a looker-on or of the wrong size");
        WatchPermissionRecord record{};
        record.header = HeaderOf(chair);
        record.watcherUserId = permission.watcherUserId;
        record.allow = permission.allow != 0 ? 1 : 0;
        for (Looker& looker : m_lookers) {
            // A player decides only about those who look on at its own chair; a permission for
            // anyone else's watcher matches nothing and is still accepted.
            if (looker.userId != permission.watcherUserId || looker.chair != chair)
                continue;
            looker.allowed = record.allow != 0;
            Send(looker.client, kNotifyWatchPermission, RecordData(record));
            // The hand follows the permission at once, because the watcher would otherwise see no
            // cards before the next hand.
            if (looker.allowed) {
                LookerHandRecord hand{};
                hand.chair = chair;
                int cards[kHandListSize];
                hand.count = m_rules->GetHandCards(chair, cards, kHandListSize);
                // GetHandCards fills the array only up to its count, so the entries beyond that
                // are never read and become kNoCard.
                for (int i = 0; i < kRecordHandUsed; ++i)
                    hand.cards[i] = i < hand.count ? cards[i] : kNoCard;
                Send(looker.client, kNotifyLookerHand, RecordData(hand));
            }
        }
        return ServerAnswer::Reply(kReplyAccepted);
    }
    case kRequestQuit: {
        QuitRequest quit{};
        if (!Take(request, quit) || chair < 0)
            return Refuse(request, "a quit request from a looker-on or of the wrong size");
        QuitRequestRecord record{};
        record.userId = m_seats[chair].userId;
        std::memcpy(record.reason, quit.reason, sizeof(record.reason));
        // The reason is a client's text on its way to the others, so its last byte is forced to
        // zero in case it fills the whole field.
        record.reason[sizeof(record.reason) - 1] = 0;
        SendAll(kNotifyQuitRequest, RecordData(record), request.client);
        // Automatic chairs answer at once, each with a record of its own and all in the same way.
        // These answers go to the requester too, who needs them to count the votes.
        for (int c = 0; c < kChairs; ++c) {
            if (!IsAutomatic(c))
                continue;
            QuitReplyRecord answer{};
            answer.userId = m_seats[c].userId;
            answer.requesterUserId = record.userId;
            answer.agreed = m_options.agreeToQuit ? 1 : 0;
            SendAll(kNotifyQuitReply, RecordData(answer));
        }
        return ServerAnswer::Reply(kReplyAccepted);
    }
    case kRequestQuitReply: {
        QuitReply reply{};
        if (!Take(request, reply) || chair < 0)
            return Refuse(request, "a quit answer from a looker-on or of the wrong size");
        QuitReplyRecord record{};
        record.userId = m_seats[chair].userId;
        record.requesterUserId = reply.requesterUserId;
        record.agreed = reply.agree != 0 ? 1 : 0;
        // The answering player shows its own answer already.
        SendAll(kNotifyQuitReply, RecordData(record), request.client);
        return ServerAnswer::Reply(kReplyAccepted);
    }
    case kRequestReportTimeout: {
        TimeoutReportRequest report{};
        if (!Take(request, report) || chair < 0 || !IsChair(report.timedOutChair))
            return Refuse(request, "a time-out report of the wrong size or chair");
        // If several clients report the same player, the first report plays for it and restarts
        // the clocks. While the hand goes on, the later ones are then refused because the chair
        // has time again.
        if (!TimedOut(report.timedOutChair))
            return Refuse(request, "chair " + std::to_string(report.timedOutChair) + " still has time");
        ActFor(report.timedOutChair);
        return ServerAnswer::Reply(kReplyAccepted);
    }
    case kRequestIsGameRunning:
        // A player about to leave: while a hand runs it is told so (and asks the others first).
        return ServerAnswer::Reply(m_running ? kReplyGameRunning : kReplyAccepted);
    case kRequestPresenceAnswer:
    default:
        return ServerAnswer::Reply(kReplyAccepted);
    }
}

// --- the course of the hand ---------------------------------------------------------

void CTestTable::Begin()
{
    std::lock_guard<std::mutex> guard(m_lock);
    // Matters only for a table without clients. Its hands are then played inside the Advance
    // below, on the caller's thread, until the hands are used up or the step limit is reached.
    m_begun = true;
    StartHandIfReady();
    Advance();
    m_changed.notify_all();
}

// May be called at any time: it returns without effect while a hand runs, after the last hand, or
// as long as someone is missing or not ready.
void CTestTable::StartHandIfReady()
{
    if (m_running || (m_options.hands > 0 && m_handsStarted >= m_options.hands))
        return;
    int clients = 0;
    // Automatic chairs are made ready on the way, so only clients can hold up the start. With
    // players set to 2, one ready client is not enough.
    for (int chair = 0; chair < kChairs; ++chair) {
        if (!IsAutomatic(chair))
            ++clients;
        else
            m_seats[chair].ready = true;
        if (!m_seats[chair].ready)
            return;
    }
    // A table of automatic chairs only starts when it is told to.
    if (clients < m_options.players || (clients == 0 && !m_begun))
        return;
    // Done once for all hands. From then on Enter admits only returning users to the chairs, and
    // Vacate leaves the user in place, since the rules keep these players.
    if (!m_seated) {
        for (int chair = 0; chair < kChairs; ++chair) {
            auto user = std::make_unique<TableUserEntry>();
            user->userId = m_seats[chair].userId;
            user->score = kScore;
            user->silver = kSilver;
            user->flags = kUserFlags;
            m_rules->SeatPlayer(std::move(user), chair);
        }
        m_seated = true;
    }
    int problem = -1;
    // After a failed check m_running stays false, so the next request or Begin tries again.
    if (m_rules->CheckStart(&problem, StartParams()) != 1) {
        LogWrite("test table: the hand does not start (chair %d)", problem);
        return;
    }
    m_running = true;
    ++m_handsStarted;
    for (int chair = 0; chair < kChairs; ++chair) {
        StartInfoRecord start{};
        m_rules->FillStartInfo(&start, int(sizeof(start)), chair, 0);
        // One record per hand is kept for Starts(), as chair 0 sees it.
        if (chair == 0)
            m_starts.push_back(start);
        Send(m_seats[chair].client, kNotifyNewHand, RecordData(start));
        StartInfoRecord seen{};
        // Those who look on get a record of their own, filled with the last argument 1, in place
        // of the player's.
        m_rules->FillStartInfo(&seen, int(sizeof(seen)), chair, 1);
        for (const Looker& looker : m_lookers)
            if (looker.chair == chair)
                Send(looker.client, kNotifyNewHand, RecordData(seen));
    }
    // Plays a would-be watcher who is not really connected: every player is asked on its behalf at
    // the start of each hand.
    if (m_options.lookerUserId != 0) {
        WatchRequestRecord ask{};
        ask.userId = m_options.lookerUserId;
        for (int chair = 0; chair < kChairs; ++chair)
            Send(m_seats[chair].client, kNotifyWatchRequest, RecordData(ask));
    }
    // Sent with the first hand only. The buffer starts out as zeros, so a text of 5 characters
    // makes 32 + 5 + 1 = 38 bytes, ending in its zero.
    if (!m_options.codeText.empty() && m_handsStarted == 1) {
        // The text from byte 32 to its zero.
        Bytes code(kNotifyTextOffset + m_options.codeText.size() + 1, 0);
        std::memcpy(code.data() + kNotifyTextOffset, m_options.codeText.data(), m_options.codeText.size());
        for (const Seat& seat : m_seats)
            Send(seat.client, kNotify2DCodeText, code);
    }
    // One request for the whole table, not one per hand, and only from a chair that is automatic
    // at that moment.
    if (IsChair(m_options.quitChair) && IsAutomatic(m_options.quitChair) && !m_quitAsked) {
        m_quitAsked = true;
        QuitRequestRecord quit{};
        quit.userId = m_seats[m_options.quitChair].userId;
        CopyStringBounded(quit.reason, "auto player asks to end the match");
        SendAll(kNotifyQuitRequest, RecordData(quit));
    }
    RestartClocks();
}

// Says nothing about whose turn it is, so the callers check that. Automatic chairs never have to
// be waited for, and with a turnMs of 0 a client's time never runs out.
bool CTestTable::TimedOut(int chair) const
{
    if (!IsChair(chair))
        return false;
    if (IsAutomatic(chair))
        return true;
    return m_options.turnMs > 0 && Clock::now() >= m_seats[chair].deadline;
}

// All chairs get the same deadline, also those not in turn. A chair that was not in turn can
// therefore be past its deadline; ActFor then finds nothing for it to do.
void CTestTable::RestartClocks()
{
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(m_options.turnMs);
    for (Seat& seat : m_seats)
        seat.deadline = deadline;
}

// True means that the table has changed, which Advance and the clock rely on to go on. False
// covers a chair that is not in turn as well as a move that failed.
bool CTestTable::ActFor(int chair)
{
    if (!m_running || !IsChair(chair))
        return false;
    std::string why;
    const int status = m_rules->Status();
    // The server passes for a player whose time ran out; an automatic chair chooses.
    const auto failed = [&](const char* what) {
        m_refusals.push_back("automatic chair " + std::to_string(chair) + ": " + what + " refused: " + why);
        LogWrite("test table: %s", m_refusals.back().c_str());
    };
    if (status & TableStatus::kCalling) {
        // A chair that has finished calling must give false here, or Advance would keep passing
        // for it and never get to the next chair.
        if (m_rules->CallingDone(chair))
            return false;
        if (!IsAutomatic(chair))
            return DoCall(chair, AutoCallPass(chair), why);
        // The players have the first word: the automatic chairs call once they are done.
        for (int c = 0; c < kChairs; ++c)
            if (!IsAutomatic(c) && !m_rules->CallingDone(c))
                return false;
        const CallTrumpRequest call = AutoCall(*m_rules, chair);
        if (call.count > 0 && DoCall(chair, call, why))
            return true;
        // Noted before the pass below, whose own failure would overwrite why. The refused call
        // stays visible in Refusals() while the hand goes on.
        if (call.count > 0)
            failed("a call");
        return DoCall(chair, AutoCallPass(chair), why);
    }
    if (status & TableStatus::kBurying)
        return chair == m_rules->Banker() && DoBury(chair, AutoBury(chair), why);
    if (status & TableStatus::kExchange) {
        if (chair != m_rules->Current())
            return false;
        // Only an automatic chair picks cards to exchange; a player who ran out of time gives none
        // away.
        const ExchangeRequest exchange = IsAutomatic(chair) ? AutoExchange(*m_rules, chair) : AutoExchangePass(chair);
        if (exchange.givenCount > 0 && DoExchange(chair, exchange, why))
            return true;
        if (exchange.givenCount > 0)
            failed("an exchange");
        return DoExchange(chair, AutoExchangePass(chair), why);
    }
    if ((status & TableStatus::kPlaying) && chair == m_rules->Current()) {
        PlayCardsRequest play;
        if (!AutoPlay(*m_rules, chair, chair == m_options.throwingChair && IsAutomatic(chair), play))
            return false;
        PlayCardsReply reply{};
        CorrectedPlayReply forced{};
        // Actor 0 leaves out no connected client, so a player whose time ran out is told of the
        // cards played for it.
        int verdict = DoPlay(chair, play, 0, reply, forced, why);
        if (verdict < 0) {
            // The forced cards are what the chair plays.
            std::fill(std::begin(play.cards), std::end(play.cards), kNoCard);
            std::copy(forced.cards, forced.cards + forced.count, play.cards);
            play.count = forced.count;
            verdict = DoPlay(chair, play, 0, reply, forced, why);
        }
        if (verdict <= 0)
            LogWrite("test table: the automatic play of chair %d failed: %s", chair, why.c_str());
        // A failed play must not count as a step, or Advance would repeat the same play until its
        // limit.
        return verdict > 0;
    }
    return false;
}

void CTestTable::Advance()
{
    // Each step changes the table; a table of automatic chairs plays a whole hand here.
    for (int steps = 0; steps < 10000; ++steps) {
        // Repeated in each step because the one before may have ended the hand. If all chairs are
        // ready, the next hand begins here.
        StartHandIfReady();
        if (!m_running)
            return;
        bool acted = false;
        // One action per step, then the search begins again at the first chair, since the action
        // may have changed the turn or the phase.
        for (int chair = 0; chair < kChairs && !acted; ++chair)
            if (IsAutomatic(chair))
                acted = ActFor(chair);
        if (!acted)
            return;
    }
}

void CTestTable::OnClientGone(int client)
{
    std::lock_guard<std::mutex> guard(m_lock);
    // Gives -1 if the user has meanwhile reconnected under a new number; the chair then stays with
    // the new connection.
    const int chair = ChairOf(client);
    if (chair >= 0)
        Vacate(chair);
    m_lookers.erase(std::remove_if(m_lookers.begin(), m_lookers.end(),
                                   [client](const Looker& looker) { return looker.client == client; }),
                    m_lookers.end());
    // The others may be waiting for the very chair that has just become automatic, and no further
    // request would come to move the hand on.
    Advance();
    m_changed.notify_all();
}

// --- the clock ----------------------------------------------------------------------

void CTestTable::StartClock()
{
    std::lock_guard<std::mutex> guard(m_lock);
    // A second call does nothing while the clock runs, and without a turn limit no thread is
    // needed at all.
    if (m_clock.joinable() || m_options.turnMs <= 0)
        return;
    m_clockStop = false;
    m_clock = std::thread([this] { RunClock(); });
}

void CTestTable::StopClock()
{
    {
        // Set under the lock so that the clock cannot test the flag, miss the wake-up and then
        // sleep on. The join comes after the lock is released, because the clock needs it to leave
        // its wait.
        std::lock_guard<std::mutex> guard(m_lock);
        m_clockStop = true;
    }
    m_changed.notify_all();
    if (m_clock.joinable())
        m_clock.join();
}

void CTestTable::RunClock()
{
    // Held for the whole loop and released only inside wait_until, so requests are handled while
    // the clock sleeps.
    std::unique_lock<std::mutex> lock(m_lock);
    while (!m_clockStop) {
        // Sleeps to the nearest deadline, a second at most: with one in 300 ms it wakes after 300
        // ms, with none after 1000 ms.
        Clock::time_point next = Clock::now() + std::chrono::milliseconds(kClockTickMs);
        bool acted = false;
        for (int chair = 0; chair < kChairs; ++chair) {
            if (IsAutomatic(chair) || !m_running)
                continue;
            if (TimedOut(chair)) {
                // A chair past its deadline but not in turn does nothing and does not shorten the
                // sleep; its past deadline would otherwise make the loop spin.
                if (ActFor(chair)) {
                    LogWrite("test table: chair %d ran out of time and was played for", chair);
                    acted = true;
                }
            } else {
                next = std::min(next, m_seats[chair].deadline);
            }
        }
        if (acted) {
            // The automatic chairs follow the play just made, and the loop then starts over,
            // because the deadlines in next are out of date.
            Advance();
            m_changed.notify_all();
            continue;
        }
        m_changed.wait_until(lock, next);
    }
}

// --- sending and observations -------------------------------------------------------

void CTestTable::Send(int client, int32_t code, const Bytes& data)
{
    // Chairs without a connection have client 0, so the loops over the seats need no test of their
    // own.
    if (client != 0)
        m_outlet.Notify(client, code, data);
}

// Reaches the players first and then the lookers-on. An exceptClient of 0 leaves out nobody who is
// connected.
void CTestTable::SendAll(int32_t code, const Bytes& data, int exceptClient)
{
    for (const Seat& seat : m_seats)
        if (seat.client != exceptClient)
            Send(seat.client, code, data);
    for (const Looker& looker : m_lookers)
        if (looker.client != exceptClient)
            Send(looker.client, code, data);
}

void CTestTable::SendReadyFlags()
{
    ReadyFlagsRecord flags{};
    for (int chair = 0; chair < kChairs; ++chair)
        flags.flags[chair] = m_seats[chair].ready ? kReadyFlagBit : 0;
    SendAll(kNotifyReadyFlags, RecordData(flags));
}

void CTestTable::AnnounceEntered(int chair, int exceptClient)
{
    // Reads the brief from the seat, so the new player must be written there before the call.
    PlayerBriefEntry entry{};
    entry.brief = m_seats[chair].brief;
    SendAll(kNotifyPlayerEntered, RecordData(entry), exceptClient);
}

void CTestTable::AnnounceLeft(int chair, int exceptClient)
{
    PlayerLeftRecord left{};
    left.userId = m_seats[chair].userId;
    left.chair = chair;
    left.tableNumber = m_options.tableNumber;
    SendAll(kNotifyPlayerLeft, RecordData(left), exceptClient);
}

void CTestTable::SeatAutomatic(int chair)
{
    // Does not touch the ready flag; StartHandIfReady sets it for automatic chairs. The base plus
    // the chair number gives each automatic player a user id of its own.
    Seat& seat = m_seats[chair];
    seat.client = 0;
    seat.userId = kAutomaticUserBase + chair;
    seat.brief = PlayerBrief{};
    seat.brief.userId = seat.userId;
    seat.brief.tableNumber = m_options.tableNumber;
    seat.brief.chair = chair;
    seat.brief.portrait = 1;
    seat.brief.level = 1;
    seat.brief.silver = kSilver;
    seat.brief.score = kScore;
    CopyStringBounded(seat.brief.name, ("auto " + std::to_string(chair)).c_str());
}

void CTestTable::Vacate(int chair)
{
    Seat& seat = m_seats[chair];
    // Kept because the seat is cleared before the notices go out, which must leave out the
    // departing client.
    const int client = seat.client;
    seat.client = 0;
    // Keeps the next hand from waiting for a start request that would never come.
    seat.ready = true;
    AnnounceLeft(chair, client);
    // Once the rules know the players the chair keeps its user, played automatically;
    // before, an automatic player takes it over, as it took the free chairs.
    if (!m_seated) {
        SeatAutomatic(chair);
        AnnounceEntered(chair, client);
    }
}

std::vector<RoundResultRecord> CTestTable::Results() const
{
    // The observers return copies made under the lock, so a caller can read them while the hand
    // goes on.
    std::lock_guard<std::mutex> guard(m_lock);
    return m_results;
}

std::vector<StartInfoRecord> CTestTable::Starts() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_starts;
}

std::vector<std::string> CTestTable::Refusals() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_refusals;
}

bool CTestTable::Running() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_running;
}

TableInfoRecord CTestTable::TableInfo(int chair) const
{
    std::lock_guard<std::mutex> guard(m_lock);
    TableInfoRecord table{};
    // The chair is shown as its own player sees it, with the last argument 0.
    m_rules->FillTableInfo(&table, int(sizeof(table)), chair, 0);
    return table;
}

bool CTestTable::WaitForResults(std::size_t count, int timeoutMs) const
{
    std::unique_lock<std::mutex> lock(m_lock);
    // The count is the total since the table was made, not the new results since the call, so it
    // returns at once if there are enough. False means that the time ran out first.
    return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return m_results.size() >= count; });
}

void CTableOutlet::Notify(int client, int32_t code, const Bytes& data)
{
    // The result is ignored: a notification for a server that does not run is simply lost.
    m_server.PushNotification(client, code, data);
}

void AttachTable(CTestGameServer& server, CTestTable& table)
{
    // Both handlers hold a reference to the table and run on the server's thread, so the table
    // must live until the server has stopped.
    server.SetAnswerHandler(
        [&table](const ServerRequest& request, ServerAnswer& answer) { return table.OnRequest(request, answer); });
    server.SetGoneHandler([&table](int client) { table.OnClientGone(client); });
}

}  // namespace testserver
