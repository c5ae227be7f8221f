#pragma once
// The game's play, trump-call, bury and exchange requests as they travel: fixed
// records of little-endian 32-bit fields, zero-filled before they are built.
// Each starts with the table request header: user id, room id, table number
// and chair. The client builds them, the server's rules judge them.

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "rules/CardCodes.h"

// Entries of the card lists in the requests.
constexpr int kBuryRequestCodes = 32;     // the bottom's area; the client fills the first 8
constexpr int kExchangeListSize = 4;      // at most four cards given for four taken

// The records below are plain, so that they copy as bytes; value-initialise
// them (CallTrumpRequest request{};) to zero-fill them.

// Request 225000: a call, a pass (no cards) or, with twin and end marker both
// 251, the end of calling for every chair.
struct CallTrumpRequest {
    int32_t userId;
    int32_t roomId;
    int32_t tableNumber;
    int32_t chair;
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
    int32_t userId;
    int32_t roomId;
    int32_t tableNumber;
    int32_t chair;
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
    int32_t userId;
    int32_t roomId;
    int32_t tableNumber;
    int32_t chair;
    int32_t givenCount;
    int32_t given[kExchangeListSize];
    int32_t taken[kExchangeListSize];
};
static_assert(sizeof(ExchangeRequest) == 52, "an exchange request is 52 bytes");
static_assert(offsetof(ExchangeRequest, givenCount) == 16);
static_assert(offsetof(ExchangeRequest, given) == 20);
static_assert(offsetof(ExchangeRequest, taken) == 36);

// Request 221080: a play of n cards, 104 + 4n bytes on the wire. The request
// for an absent chair's automatic play carries no cards (104 bytes); the
// record here always has room for a whole play list, so the cards filled in
// for it never run past it.
constexpr int kPlayRequestHeadBytes = 104;
constexpr int kPlayRequestMaxCards = kPlayListSize;

struct PlayCardsRequest {
    int32_t userId = 0;
    int32_t roomId = 0;
    int32_t tableNumber = 0;
    int32_t chair = 0;
    int32_t reserved16 = 0;
    int32_t senderTable = 0;
    int32_t senderChair = 0;   // the sender's own chair (the chair above for its own play)
    int32_t senderUserId = 0;
    char machineId[32] = {};
    int32_t reserved64[4] = {};
    int32_t cardType = 0;
    int32_t reserved84[4] = {};
    int32_t count = 0;
    int32_t cards[kPlayRequestMaxCards] = {};
};
static_assert(offsetof(PlayCardsRequest, chair) == 12);
static_assert(offsetof(PlayCardsRequest, machineId) == 32);
static_assert(offsetof(PlayCardsRequest, cardType) == 80);
static_assert(offsetof(PlayCardsRequest, count) == 100);
static_assert(offsetof(PlayCardsRequest, cards) == kPlayRequestHeadBytes);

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
