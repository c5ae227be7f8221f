#pragma once
// The game's notifications as they travel from the server to the clients: their
// codes and records, little-endian 32-bit words at fixed offsets. Only the fields
// a client reads are named; the others are wordN after their offset. A received
// record is copied out only after its length was checked against the fields it
// needs; its counts, chairs and card codes are checked before they are used.
// The start info (211040) and the round result (211080) are in HandRecords.h.

#include <cstddef>
#include <cstdint>

#include "rules/GameRequests.h"
#include "rules/HandRecords.h"

// --- codes ------------------------------------------------------------------------

constexpr int32_t kNotifyPlayerReady = 201160;
constexpr int32_t kNotifyNewHand = 211040;
constexpr int32_t kNotifyRoundResult = 211080;
constexpr int32_t kNotifyTrickOver = 211090;
constexpr int32_t kNotifyWaitForTable = 211300;
constexpr int32_t kNotifyTablePage = 211400;
constexpr int32_t kNotifyWatchRequest = 221050;
constexpr int32_t kNotifyWatchPermission = 221160;
constexpr int32_t kNotifyCardsPlayed = 221170;
constexpr int32_t kNotifyHandShown = 221175;
constexpr int32_t kNotifyLookerHand = 221200;
constexpr int32_t kNotifyBottomBuried = 225005;
constexpr int32_t kNotifyTrumpCalled = 225100;
constexpr int32_t kNotifyBottomToBanker = 225105;
constexpr int32_t kNotifyExchangeFinished = 225110;
constexpr int32_t kNotifyQuitRequest = 400006;
constexpr int32_t kNotifyQuitReply = 400007;
constexpr int32_t kNotifyExchangeResult = 401000;
constexpr int32_t kNotifyPresenceCheck = 401035;
constexpr int32_t kNotifySeatMarkOn = 401037;
constexpr int32_t kNotifySeatMarkOff = 401038;
constexpr int32_t kNotifyReadyFlags = 401039;

// The most cards one play or one laid-open hand carries.
constexpr int kNotifyPlayCards = kRecordHandUsed;

// --- records ----------------------------------------------------------------------

// 201160: a player pressed start.
struct PlayerReadyRecord {
    int32_t userId;
    int32_t words4[2];
    int32_t chair;
};
static_assert(offsetof(PlayerReadyRecord, chair) == 12);
static_assert(sizeof(PlayerReadyRecord) == 16);

// 211000: the table is over because a chair left.
struct TableOverRecord {
    int32_t word0;
    int32_t chair;              // the chair that left
    int32_t forced;             // non-zero for a forced quit
    int32_t words12[2];
    int32_t pointsLost;
    int32_t silverLost;
    int32_t word28;
    int32_t gains[kInfoChairs - 1];   // the other chairs' points, in ascending chair order
};
static_assert(offsetof(TableOverRecord, forced) == 8);
static_assert(offsetof(TableOverRecord, pointsLost) == 20);
static_assert(offsetof(TableOverRecord, silverLost) == 24);
static_assert(offsetof(TableOverRecord, gains) == 32);
static_assert(sizeof(TableOverRecord) == 44);

// 211090: a trick is over.
struct TrickOverRecord {
    int32_t winner;
    int32_t points[kInfoChairs];   // each chair's point count, in chair order
};
static_assert(offsetof(TrickOverRecord, points) == 4);
static_assert(sizeof(TrickOverRecord) == 20);

// 211400 and 211920: a text from byte 32 to its zero (a web address, a code's text).
constexpr size_t kNotifyTextOffset = 32;
constexpr size_t kNotifyTextLimit = 2048;   // a text without its zero within this is refused

// 221050: a looker-on asks to see the hand.
struct WatchRequestRecord {
    int32_t userId;
};
static_assert(sizeof(WatchRequestRecord) == 4);

// 221160: a player let a looker-on see the hand, or not; the first user id is the player's.
struct WatchPermissionRecord {
    TableRequestHeader header;
    int32_t watcherUserId;
    int32_t allow;              // 1 allowed, 0 refused
};
static_assert(offsetof(WatchPermissionRecord, watcherUserId) == 16);
static_assert(offsetof(WatchPermissionRecord, allow) == 20);
static_assert(sizeof(WatchPermissionRecord) == 24);

// 221170: a chair played. Codes past the count are -1 once the record was read.
struct CardsPlayedRecord {
    int32_t word0;
    int32_t chair;
    int32_t nextChair;
    int32_t leadsNewTrick;      // non-zero when the next play opens a trick
    int32_t word16;
    int32_t cardsLeft;          // in the player's hand
    int32_t words24[8];
    int32_t cardType;
    int32_t placeInTrick;       // 1 the lead
    int32_t words64[4];
    int32_t count;
    int32_t cards[kNotifyPlayCards];
};
static_assert(offsetof(CardsPlayedRecord, nextChair) == 8);
static_assert(offsetof(CardsPlayedRecord, leadsNewTrick) == 12);
static_assert(offsetof(CardsPlayedRecord, cardsLeft) == 20);
static_assert(offsetof(CardsPlayedRecord, cardType) == 56);
static_assert(offsetof(CardsPlayedRecord, placeInTrick) == 60);
static_assert(offsetof(CardsPlayedRecord, count) == 80);
static_assert(offsetof(CardsPlayedRecord, cards) == 84);

// 221175: a chair's hand laid open.
struct HandShownRecord {
    int32_t word0;
    int32_t chair;
    int32_t words8[18];
    int32_t count;
    int32_t cards[kNotifyPlayCards];
};
static_assert(offsetof(HandShownRecord, count) == 80);
static_assert(offsetof(HandShownRecord, cards) == 84);

// 221200: the hand a looker-on watches.
struct LookerHandRecord {
    int32_t word0;
    int32_t chair;
    int32_t count;
    int32_t cards[kRecordHandUsed];
};
static_assert(offsetof(LookerHandRecord, count) == 8);
static_assert(offsetof(LookerHandRecord, cards) == 12);

// 225005: the bury was accepted; ten bottom words (eight codes, then -1).
struct BottomBuriedRecord {
    TableRequestHeader header;
    int32_t bottom[kInfoBottomEntries];
};
static_assert(offsetof(BottomBuriedRecord, bottom) == 16);
static_assert(sizeof(BottomBuriedRecord) == 56);

// 225100: a chair called trump.
struct TrumpCalledRecord {
    int32_t word0;
    int32_t caller;
    int32_t card;
    int32_t words12[2];
    int32_t count;              // cards shown: 1 or 2
};
static_assert(offsetof(TrumpCalledRecord, card) == 8);
static_assert(offsetof(TrumpCalledRecord, count) == 20);
static_assert(sizeof(TrumpCalledRecord) == 24);

// 225105: calling is over and the bottom goes to the banker.
struct BottomToBankerRecord {
    int32_t banker;
    int32_t caller;             // -1 when nobody called
    int32_t callCard;
    int32_t trumpSuit;
    int32_t word16;
    int32_t callCount;          // 0 when nobody called
    int32_t bottom[kInfoBottomEntries];
};
static_assert(offsetof(BottomToBankerRecord, trumpSuit) == 12);
static_assert(offsetof(BottomToBankerRecord, callCount) == 20);
static_assert(offsetof(BottomToBankerRecord, bottom) == 24);
static_assert(sizeof(BottomToBankerRecord) == 64);

// 225110: the exchange round is over; the final bottom.
struct ExchangeFinishedRecord {
    int32_t word0;
    int32_t bottom[kBuryCards];
};
static_assert(offsetof(ExchangeFinishedRecord, bottom) == 4);
static_assert(sizeof(ExchangeFinishedRecord) == 36);

// 400006: a player asks to end the match; the reason as the request carries it.
struct QuitRequestRecord {
    int32_t userId;
    int32_t words4[3];
    char reason[kQuitReasonSize];
};
static_assert(offsetof(QuitRequestRecord, reason) == 16);
static_assert(sizeof(QuitRequestRecord) == 80);

// 400007: the answer to a quit request.
struct QuitReplyRecord {
    int32_t userId;             // who answered
    int32_t words4[3];
    int32_t requesterUserId;
    int32_t agreed;             // non-zero agreed
};
static_assert(offsetof(QuitReplyRecord, requesterUserId) == 16);
static_assert(offsetof(QuitReplyRecord, agreed) == 20);
static_assert(sizeof(QuitReplyRecord) == 24);

// 401000: a chair exchanged (or passed), in the request's own layout: the
// header's chair is the chair that exchanged.
using ExchangeResultRecord = ExchangeRequest;

// 401037, 401038: a chair's seat mark on or off.
struct SeatMarkRecord {
    TableRequestHeader header;
    int32_t chair;
};
static_assert(offsetof(SeatMarkRecord, chair) == 16);
static_assert(sizeof(SeatMarkRecord) == 20);

// 401039: one word per chair; bit 0x2 set when the chair is ready.
constexpr int32_t kReadyFlagBit = 0x2;
struct ReadyFlagsRecord {
    int32_t flags[kInfoChairs];
};
static_assert(sizeof(ReadyFlagsRecord) == 16);
