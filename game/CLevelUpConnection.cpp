/*
 * Turns the player's actions into request records, sends them and reads the answers of those that
 * wait. Senders refuse when no application is attached, then take one of three ways: Post does not
 * wait, SendAccepted waits and looks at the reply code alone, and PlayCards and RequestTableInfo
 * call Send themselves because they read the reply's data. Both of these work on the record the
 * application lends through TableState: PlayCards takes trump suit and level from it,
 * RequestTableInfo overwrites it.
 */
#include "game/CLevelUpConnection.h"

#include <cstring>

#include "game/CClientRules.h"
#include "game/GameCards.h"
#include "transport/Log.h"

namespace {

constexpr int kChairs = kInfoChairs;

bool IsChair(int chair)
{
    return chair >= 0 && chair < kChairs;
}

bool IsCard(int code)
{
    return code >= 0 && code < kCardCodeCount;
}

// The other copy of a card shown twice: code + 13 or code - 13 within its suit's
// 26 codes, tried in that order (each folded back when it leaves the deck); -1
// for a joker, which has no twin here.
int TwinOf(int code)
{
    if (!IsCard(code) || code >= kFirstJokerCode)
        return kNoCard;
    // With 26 codes to a suit, code 5 gives 18 both ways, since 5 - 13 is folded back up. Code 18
    // tries 31 first, which lies in the next suit and fails the test below, and then takes 5.
    const int up = code + 13 > kCardCodeCount ? code - 13 : code + 13;
    const int down = code - 13 < 0 ? code + 13 : code - 13;
    // This test decides, not the arithmetic: 95 + 13 is 108, which is not folded back and is no
    // card, so the twin found for 95 is 82.
    for (const int candidate : {up, down})
        if (IsCard(candidate) && CardSuitOf(candidate) == CardSuitOf(code) &&
            CardRankOf(candidate) == CardRankOf(code))
            return candidate;
    return kNoCard;
}

template <typename Record>
Record Zeroed()
{
    Record record;
    // Fields a sender does not set go out as 0. Since 0 is a real card code, list places meant to
    // be empty must be set to kNoCard afterwards.
    std::memset(static_cast<void*>(&record), 0, sizeof(record));
    return record;
}

}  // namespace

CLevelUpConnection::CLevelUpConnection(const uint8_t* key, int32_t keyBits, int32_t cipherFlags,
                                       int32_t compressionFlags)
    : CGameConnection(key, keyBits, cipherFlags, compressionFlags)
{
}

CLevelUpConnection::~CLevelUpConnection() = default;

int CLevelUpConnection::TimeoutSeconds(int32_t code)
{
    return code == kRequestPlayCards ? kPlayTimeoutSeconds : CGameConnection::TimeoutSeconds(code);
}

bool CLevelUpConnection::Send(std::string& text, int32_t code, const void* record, int32_t size, int wait,
                              int32_t& replyCode, GameReplyData& reply, int32_t& replySize)
{
    replyCode = 0;
    // One variable serves both directions: Request is given the record's size in it, and the
    // caller finds the reply's size there afterwards.
    replySize = size;
    return Request(text, code, replySize, record, replyCode, reply, wait);
}

bool CLevelUpConnection::Post(int32_t code, const void* record, int32_t size)
{
    std::string text;
    int32_t replyCode = 0;
    int32_t replySize = 0;
    GameReplyData reply;
    // The reply variables merely fill the signature here. True speaks for the sending alone, not
    // for the server's consent.
    return Send(text, code, record, size, 0, replyCode, reply, replySize);
}

bool CLevelUpConnection::SendAccepted(std::string& text, int32_t code, const void* record, int32_t size)
{
    int32_t replyCode = 0;
    int32_t replySize = 0;
    GameReplyData reply;
    // The reply code counts only after Send succeeded. False therefore covers a failed request and
    // a refusal alike, and callers cannot tell them apart by the result.
    return Send(text, code, record, size, 1, replyCode, reply, replySize) && replyCode == kReplyAccepted;
}

template <typename Record, typename Fill>
bool CLevelUpConnection::PostTableRecord(int32_t code, Fill fill)
{
    if (!GetApp())
        return false;
    Record record = Zeroed<Record>();
    // The header must be in place before fill runs: AnswerPresenceCheck copies its chair from
    // record.header.
    record.header = MakeTableHeader();
    fill(record);
    return Post(code, &record, int32_t(sizeof(record)));
}

TableInfoRecord* CLevelUpConnection::TableState()
{
    IGameConnectionHost* app = GetApp();
    size_t size = 0;
    uint8_t* data = app ? app->GetTableStateData(size) : nullptr;
    // The application lends plain bytes. They are viewed as a record only when size and alignment
    // fit exactly, so a differing layout gives null instead of misread fields.
    if (!data || size != sizeof(TableInfoRecord) ||
        reinterpret_cast<uintptr_t>(data) % alignof(TableInfoRecord) != 0)
        return nullptr;
    return reinterpret_cast<TableInfoRecord*>(data);
}

bool CLevelUpConnection::RequestStart(std::string& text, const TableRequestRecord& block)
{
    text.clear();
    if (!GetApp())
        return false;
    int32_t replyCode = 0;
    int32_t replySize = 0;
    GameReplyData reply;
    return Send(text, kRequestStart, &block, int32_t(sizeof(block)), 0, replyCode, reply, replySize);
}

bool CLevelUpConnection::CallTrump(int card, int count)
{
    // A pass (count 0) must name a card of the deck as well, because suit and rank are worked out
    // from the code in every case.
    if (!GetApp() || !IsCard(card) || count < 0 || count > 2) {
        LogWrite("trump call of card %d, count %d not sent", card, count);
        return false;
    }
    CallTrumpRequest record = Zeroed<CallTrumpRequest>();
    record.header = MakeTableHeader();
    record.code = card;
    record.suit = CardSuitOf(card);
    record.rank = CardRankOf(card);
    record.count = count;
    // Only a pair names its second card: card 18 with count 2 sends twin 5. A pair of jokers sends
    // kNoCard, as TwinOf has no answer for them.
    record.twin = count == 2 ? TwinOf(card) : kNoCard;
    std::string text;
    return SendAccepted(text, kRequestCallTrump, &record, int32_t(sizeof(record)));
}

bool CLevelUpConnection::FinishTrumpCalling()
{
    if (!GetApp())
        return false;
    CallTrumpRequest record = Zeroed<CallTrumpRequest>();
    record.header = MakeTableHeader();
    record.code = 0;
    record.suit = 0;
    record.rank = kRankTwo;
    record.count = 0;
    // The request code is the same as for a call, so the markers set this record apart: CallTrump
    // leaves endMarker 0 and puts a card or kNoCard in twin.
    record.twin = kAutoChoiceMarker;
    record.endMarker = kAutoChoiceMarker;
    std::string text;
    return SendAccepted(text, kRequestCallTrump, &record, int32_t(sizeof(record)));
}

bool CLevelUpConnection::Bury(std::string& text, const int (&cards)[8])
{
    if (!GetApp())
        return false;
    BuryRequest record = Zeroed<BuryRequest>();
    record.header = MakeTableHeader();
    // The codes are passed on as they stand, so the caller must have settled on eight cards before
    // calling.
    for (int i = 0; i < kBuryCards; ++i)
        record.codes[i] = cards[i];
    return SendAccepted(text, kRequestBury, &record, int32_t(sizeof(record)));
}

bool CLevelUpConnection::BuryAuto(std::string& text, int chair)
{
    if (!GetApp() || !IsChair(chair)) {
        LogWrite("automatic bury for chair %d not sent", chair);
        return false;
    }
    BuryRequest record = Zeroed<BuryRequest>();
    record.header = MakeTableHeader();
    // Only the chair is replaced: the header keeps the local user's id while naming the seat whose
    // cards are to be buried.
    record.header.chair = chair;
    for (int i = 0; i < kBuryCards; ++i)
        record.codes[i] = kNoCard;
    record.marker = kAutoChoiceMarker;
    return SendAccepted(text, kRequestBury, &record, int32_t(sizeof(record)));
}

bool CLevelUpConnection::PlayCards(const int (&cards)[kHandListSize], int (&corrected)[kHandListSize],
                                   int& nextChair, bool& leads)
{
    IGameConnectionHost* app = GetApp();
    const TableInfoRecord* state = TableState();
    if (!app || !state)
        return false;
    int type = 0;
    {
        CClientRules rules;
        // The type depends on trump suit and level, so the table state must hold the current
        // hand's values before a play is sent.
        type = rules.ClassifyCards(cards, kHandListSize, state->trumpSuit, state->level);
    }
    PlayCardsRequest record;
    record.header = MakeTableHeader();
    record.senderTable = record.header.tableNumber;
    record.senderChair = record.header.chair;
    record.senderUserId = record.header.userId;
    GetMachineId(record.machineId);
    record.cardType = type;
    // Packs the list, dropping empty places wherever they are: 5, -1, 18 becomes 5, 18 with count
    // 2, and the length sent follows that count.
    int n = 0;
    for (const int code : cards)
        if (code != kNoCard)
            record.cards[n++] = code;
    record.count = n;

    std::string text;
    int32_t replyCode = 0;
    int32_t replySize = 0;
    GameReplyData reply;
    if (!Send(text, kRequestPlayCards, &record, PlayCardsRequestLength(n), 1, replyCode, reply, replySize) ||
        !reply || replySize <= 0)
        return false;
    // The size was tested to be positive above; a negative one would become a huge unsigned number
    // here.
    const size_t size = size_t(replySize);
    if (replyCode == kReplyAccepted) {
        PlayCardsReply accepted;
        if (!ReadRecord(reply.get(), size, &accepted) || !IsChair(accepted.nextChair)) {
            LogWrite("play reply of %d bytes refused: next chair unreadable", replySize);
            return false;
        }
        nextChair = accepted.nextChair;
        leads = accepted.leads != 0;
        return true;
    }
    if (replyCode == kReplyPlayCorrected) {
        // The server's layout holds at most 33 codes; a shorter reply must hold every code it counts.
        CorrectedPlayReply forced = Zeroed<CorrectedPlayReply>();
        const size_t head = offsetof(CorrectedPlayReply, cards);
        // Copies no more than either side holds. The missing end of a short reply stays zero, and
        // the size tests below decide whether what arrived is enough.
        std::memcpy(&forced, reply.get(), size < sizeof(forced) ? size : sizeof(forced));
        const int count = forced.count;
        // The count's range is tested before it is multiplied, since a negative one would wrap as
        // size_t. A count of 3 needs the head and 12 more bytes.
        if (size < head || count < 0 || count > kCorrectedPlayCards || size < head + sizeof(int32_t) * size_t(count)) {
            LogWrite("corrected play of %d bytes refused: count %d", replySize, size < head ? -1 : count);
            return false;
        }
        // All codes are checked before corrected is cleared, so a bad reply leaves the caller's
        // list as it was.
        for (int i = 0; i < count; ++i)
            if (!IsCard(forced.cards[i])) {
                LogWrite("corrected play refused: card code %d", forced.cards[i]);
                return false;
            }
        ClearCardList(corrected, kHandListSize);
        for (int i = 0; i < count; ++i)
            corrected[i] = forced.cards[i];
    }
    // False also after a correction, as the play that was sent did not stand; the caller learns of
    // the replacement from corrected alone.
    return false;
}

bool CLevelUpConnection::RequestAutoPlay(int chair)
{
    IGameConnectionHost* app = GetApp();
    if (!app || !IsChair(chair)) {
        LogWrite("automatic play for chair %d not sent", chair);
        return false;
    }
    PlayCardsRequest record;
    const TableRequestHeader own = MakeTableHeader();
    record.header = own;
    // The header speaks for the absent player, user id and chair both, while the sender fields
    // keep the local player who asks on their behalf.
    record.header.userId = app->GetChairUserId(chair);
    record.header.chair = chair;
    record.senderTable = own.tableNumber;
    record.senderChair = own.chair;
    record.senderUserId = own.userId;
    GetMachineId(record.machineId);
    record.cardType = 0;
    record.count = 0;
    return Post(kRequestPlayCards, &record, PlayCardsRequestLength(0));
}

bool CLevelUpConnection::AskToWatchCards()
{
    return PostTableRecord<TableRequestRecord>(kRequestWatchCards, [](TableRequestRecord&) {});
}

bool CLevelUpConnection::SetWatchPermission(int32_t watcherUserId, bool allow)
{
    return PostTableRecord<WatchPermissionRequest>(kRequestWatchPermission, [&](WatchPermissionRequest& record) {
        record.watcherUserId = watcherUserId;
        record.allow = allow ? 1 : 0;
    });
}

bool CLevelUpConnection::RequestTableInfo()
{
    // The reply is read straight into this record, so a success replaces the client's phase bits
    // in the status word along with everything else.
    TableInfoRecord* state = TableState();
    if (!GetApp() || !state)
        return false;
    TableRequestRecord record = Zeroed<TableRequestRecord>();
    record.header = MakeTableHeader();
    std::string text;
    int32_t replyCode = 0;
    int32_t replySize = 0;
    GameReplyData reply;
    if (!Send(text, kRequestQueryTableInfo, &record, int32_t(sizeof(record)), 1, replyCode, reply, replySize) ||
        replyCode != kReplyAccepted || !reply || replySize <= 0)
        return false;
    // A reply shorter than the record would leave the table half replaced.
    if (!ReadRecord(reply.get(), size_t(replySize), state)) {
        LogWrite("table info of %d bytes refused, %d expected", replySize, int(sizeof(TableInfoRecord)));
        return false;
    }
    return true;
}

bool CLevelUpConnection::ExchangeWithBottom(std::span<const int> given, std::span<const int> taken, int chair)
{
    const int givenCount = CountListedCards(given.data(), int(given.size()));
    const int takenCount = CountListedCards(taken.data(), int(taken.size()));
    if (!GetApp() || !IsChair(chair) || givenCount > kExchangeListSize || takenCount > kExchangeListSize) {
        LogWrite("exchange of %d for %d cards for chair %d not sent", givenCount, takenCount, chair);
        return false;
    }
    ExchangeRequest record = Zeroed<ExchangeRequest>();
    record.header = MakeTableHeader();
    record.header.chair = chair;
    // One count stands for both lists; takenCount is used for the limit and the log line only.
    record.givenCount = givenCount;
    for (int i = 0; i < kExchangeListSize; ++i) {
        // Short lists are filled up: 7, 9 goes out as 7, 9, -1, -1, and an empty list as four
        // times -1.
        record.given[i] = size_t(i) < given.size() ? given[size_t(i)] : kNoCard;
        record.taken[i] = size_t(i) < taken.size() ? taken[size_t(i)] : kNoCard;
    }
    std::string text;
    return SendAccepted(text, kRequestExchange, &record, int32_t(sizeof(record)));
}

bool CLevelUpConnection::AskToQuit(const char* reason)
{
    return PostTableRecord<QuitRequest>(kRequestQuit, [&](QuitRequest& record) {
        if (reason) {
            // One byte is held back so that the zeroed record keeps a zero at the end of the text.
            // A null reason sends an empty text.
            const size_t kept = CutChatText(reason, kQuitReasonSize - 1);
            std::memcpy(record.reason, reason, kept);
        }
    });
}

bool CLevelUpConnection::AnswerQuitRequest(int32_t requesterUserId, bool agree)
{
    return PostTableRecord<QuitReply>(kRequestQuitReply, [&](QuitReply& record) {
        record.requesterUserId = requesterUserId;
        record.agree = agree ? 1 : 0;
    });
}

bool CLevelUpConnection::ReportTimeout(int chair)
{
    if (!GetApp() || !IsChair(chair)) {
        LogWrite("time-out report for chair %d not sent", chair);
        return false;
    }
    // The header still names the local seat as the reporter; the late player's seat travels in
    // timedOutChair.
    return PostTableRecord<TimeoutReportRequest>(
        kRequestReportTimeout, [&](TimeoutReportRequest& record) { record.timedOutChair = chair; });
}

bool CLevelUpConnection::AnswerPresenceCheck()
{
    return PostTableRecord<PresenceAnswerRequest>(
        kRequestPresenceAnswer, [](PresenceAnswerRequest& record) { record.ownChair = record.header.chair; });
}
