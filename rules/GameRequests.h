#pragma once
// The game's requests as they travel: fixed records of little-endian 32-bit
// fields, zero-filled before they are built. Most start with the table request
// header (user id, room id, table number, chair) of the framework's requests.
// The client builds them, the server's rules judge them, the test server reads
// them, all with these definitions.

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "rules/CardCodes.h"
#include "transport/GameRequestRecords.h"

// --- codes ------------------------------------------------------------------------

constexpr int32_t kRequestCallTrump = 225000;
constexpr int32_t kRequestBury = 225005;
constexpr int32_t kRequestPlayCards = 221080;
constexpr int32_t kRequestWatchCards = 221050;
constexpr int32_t kRequestWatchPermission = 221052;
constexpr int32_t kRequestExchange = 401000;
constexpr int32_t kRequestQuit = 400006;
constexpr int32_t kRequestQuitReply = 400007;
constexpr int32_t kRequestReportTimeout = 401034;
constexpr int32_t kRequestPresenceAnswer = 401036;

// A refused play: the data names the cards to play instead.
constexpr int32_t kReplyPlayCorrected = 221100;

// Entries of the card lists in the requests.
constexpr int kBuryRequestCodes = 32;     // the bottom's area; the client fills the first 8
constexpr int kBuryCards = 8;
constexpr int kExchangeListSize = 4;      // at most four cards given for four taken

// The records below are plain, so that they copy as bytes; value-initialise
// them (CallTrumpRequest request{};) to zero-fill them.

// Request 225000: a call, a pass (no cards) or, with twin and end marker both
// 251, the end of calling for every chair.
struct CallTrumpRequest {
    TableRequestHeader header;
    int32_t code;          // the card shown
    int32_t suit;          // its suit and rank, as the sender claims them
    int32_t rank;
    int32_t count;         // cards shown: 0, 1 or 2
    int32_t twin;          // the other copy when two cards are shown, else -1
    int32_t endMarker;     // 0, or 251 when calling is over
    int32_t reserved[2];
};
static_assert(sizeof(CallTrumpRequest) == 48, "a trump-call request is 48 bytes");
static_assert(offsetof(CallTrumpRequest, code) == 16);
static_assert(offsetof(CallTrumpRequest, count) == 28);
static_assert(offsetof(CallTrumpRequest, twin) == 32);
static_assert(offsetof(CallTrumpRequest, endMarker) == 36);

// Request 225005: the eight cards the banker buries, or marker 251 for an
// automatic bury. Past the eighth code the sender's record holds zeros, which
// the rules never read as cards.
struct BuryRequest {
    TableRequestHeader header;
    int32_t codes[kBuryRequestCodes];
    int32_t marker;        // 251 asks for an automatic bury
    int32_t reserved[3];
};
static_assert(sizeof(BuryRequest) == 160, "a bury request is 160 bytes");
static_assert(offsetof(BuryRequest, codes) == 16);
static_assert(offsetof(BuryRequest, marker) == 144);

// Request 401000: jokers given for low cards of the bottom. A count of 0 and
// two empty lists (-1 everywhere) are a pass.
struct ExchangeRequest {
    TableRequestHeader header;
    int32_t givenCount;
    int32_t given[kExchangeListSize];
    int32_t taken[kExchangeListSize];
};
static_assert(sizeof(ExchangeRequest) == 52, "an exchange request is 52 bytes");
static_assert(offsetof(ExchangeRequest, givenCount) == 16);
static_assert(offsetof(ExchangeRequest, given) == 20);
static_assert(offsetof(ExchangeRequest, taken) == 36);

// Request 221052: a player lets a looker-on see the hand, or not.
struct WatchPermissionRequest {
    TableRequestHeader header;
    int32_t watcherUserId;
    int32_t allow;         // 1 allow, 0 refuse
    int32_t reserved[4];
};
static_assert(sizeof(WatchPermissionRequest) == 40, "a watch permission is 40 bytes");
static_assert(offsetof(WatchPermissionRequest, watcherUserId) == 16);
static_assert(offsetof(WatchPermissionRequest, allow) == 20);

// Request 400006: a player asks the others to end the match.
constexpr size_t kQuitReasonSize = 64;    // at most 63 bytes and a zero
struct QuitRequest {
    TableRequestHeader header;
    char reason[kQuitReasonSize];
};
static_assert(sizeof(QuitRequest) == 80, "a quit request is 80 bytes");
static_assert(offsetof(QuitRequest, reason) == 16);

// Request 400007: the answer to another player's quit request.
struct QuitReply {
    TableRequestHeader header;
    int32_t requesterUserId;
    int32_t agree;         // 1 agree, 0 refuse
    int32_t reserved[4];
};
static_assert(sizeof(QuitReply) == 40, "a quit reply is 40 bytes");
static_assert(offsetof(QuitReply, requesterUserId) == 16);
static_assert(offsetof(QuitReply, agree) == 20);

// Request 401034: the clock of a chair ran out.
struct TimeoutReportRequest {
    TableRequestHeader header;
    int32_t timedOutChair;
};
static_assert(sizeof(TimeoutReportRequest) == 20, "a time-out report is 20 bytes");
static_assert(offsetof(TimeoutReportRequest, timedOutChair) == 16);

// Request 401036: the answer to the server's presence check, naming the own chair.
struct PresenceAnswerRequest {
    TableRequestHeader header;
    int32_t ownChair;
};
static_assert(sizeof(PresenceAnswerRequest) == 20, "a presence answer is 20 bytes");
static_assert(offsetof(PresenceAnswerRequest, ownChair) == 16);

// Request 221080: a play of n cards, 104 + 4n bytes on the wire. The request
// for an absent chair's automatic play carries no cards (104 bytes); the
// record here always has room for a whole play list, so the cards filled in
// for it never run past it.
constexpr int kPlayRequestHeadBytes = 104;
constexpr int kPlayRequestMaxCards = kPlayListSize;

struct PlayCardsRequest {
    TableRequestHeader header{};
    int32_t reserved16 = 0;
    int32_t senderTable = 0;
    int32_t senderChair = 0;   // the sender's own chair (the chair above for its own play)
    int32_t senderUserId = 0;
    char machineId[kMachineIdSize] = {};
    int32_t reserved64[4] = {};
    int32_t cardType = 0;
    int32_t reserved84[4] = {};
    int32_t count = 0;
    int32_t cards[kPlayRequestMaxCards] = {};
};
static_assert(offsetof(PlayCardsRequest, header) == 0);
static_assert(offsetof(PlayCardsRequest, senderTable) == 20);
static_assert(offsetof(PlayCardsRequest, senderChair) == 24);
static_assert(offsetof(PlayCardsRequest, senderUserId) == 28);
static_assert(offsetof(PlayCardsRequest, machineId) == 32);
static_assert(offsetof(PlayCardsRequest, cardType) == 80);
static_assert(offsetof(PlayCardsRequest, count) == 100);
static_assert(offsetof(PlayCardsRequest, cards) == kPlayRequestHeadBytes);

// The reply to an accepted play (reply 10): who plays next and whether that play leads.
struct PlayCardsReply {
    int32_t nextChair;     // after a complete trick, its winner
    int32_t leads;         // non-zero when the next play opens a new trick
};
static_assert(sizeof(PlayCardsReply) == 8, "a play reply is 8 bytes");

// The reply to a refused play (reply 221100): the cards to play instead.
constexpr int kCorrectedPlayCards = kHandListSize;
struct CorrectedPlayReply {
    TableRequestHeader header;
    int32_t count;
    int32_t cards[kCorrectedPlayCards];
    int32_t reserved;
};
static_assert(sizeof(CorrectedPlayReply) == 156, "a corrected play is 156 bytes");
static_assert(offsetof(CorrectedPlayReply, count) == 16);
static_assert(offsetof(CorrectedPlayReply, cards) == 20);

// Wire length of a play of count cards; 0 for a count no record holds.
inline int PlayCardsRequestLength(int count)
{
    if (count < 0 || count > kPlayRequestMaxCards) return 0;
    return kPlayRequestHeadBytes + 4 * count;
}

// Copies a received play request into a whole record, the places after its
// cards -1. False (out untouched) when the data is shorter than its head, the
// count is negative or above a play list, or the cards it counts are missing.
inline bool ReadPlayCardsRequest(const void* data, size_t length, PlayCardsRequest* out)
{
    if (!data || !out || length < static_cast<size_t>(kPlayRequestHeadBytes)) return false;
    PlayCardsRequest record;
    std::memcpy(static_cast<void*>(&record), data, kPlayRequestHeadBytes);
    const int count = record.count;
    if (count < 0 || count > kPlayRequestMaxCards ||
        length < static_cast<size_t>(PlayCardsRequestLength(count)))
        return false;
    std::memcpy(record.cards, static_cast<const unsigned char*>(data) + kPlayRequestHeadBytes,
                sizeof(int32_t) * static_cast<size_t>(count));
    for (int i = count; i < kPlayRequestMaxCards; ++i) record.cards[i] = kNoCard;
    *out = record;
    return true;
}
