#pragma once
// Records of the rules' base classes that the server fills for its own use
// and never sends to a client: the table brief and the table snapshot. Byte
// layouts of signed 32-bit little-endian words, as the hand records.

#include "rules/HandRecords.h"

constexpr int kSnapshotChairs = 8;
constexpr int kSnapshotListEntries = 64;

// The table in a few words (88 bytes).
struct TableBriefRecord {
    int32_t roomId;
    int32_t tableNumber;
    int32_t chairCount;
    int32_t scoreBase;
    int32_t silverBase;
    int32_t chairStates[kSnapshotChairs];
    int32_t roundNumber;
    int32_t fixedValue;         // 120
    int32_t reserved[7];
};
static_assert(sizeof(TableBriefRecord) == 88, "a table brief is 88 bytes");
static_assert(offsetof(TableBriefRecord, chairStates) == 20);
static_assert(offsetof(TableBriefRecord, roundNumber) == 52);
static_assert(offsetof(TableBriefRecord, fixedValue) == 56);

// The table's part of a snapshot (bytes 0..443).
struct SnapshotTablePart {
    int32_t tableNumber;
    int32_t levelIndexFactor;
    int32_t chairCount;
    int32_t ruleFlags;
    int32_t chairLimit;
    int32_t chairUsers[kSnapshotChairs];    // user id of each chair's player, 0 for none
    int32_t chairFlags[kSnapshotChairs];
    int32_t allHaveFlag2;
    int32_t allHaveFlag4;
    int32_t allHaveFlag4000;
    int32_t startParams[5];     // silver base seed, least deposit, tax rate, loss cap, its fee percent
    int32_t reserved0;
    int32_t matchCounter;
    int32_t roundNumber;
    int32_t banker;
    int32_t teams[kSnapshotChairs];
    int32_t dice[4];
    int32_t status;
    int32_t currentChair;
    int32_t thinkTimeTotals[kSnapshotChairs];   // ms
    int32_t counterA[kSnapshotChairs];
    int32_t counterB[kSnapshotChairs];
    int32_t chairStates[kSnapshotChairs];
    int32_t scoreBase;
    int32_t silverBase;
    int32_t endFlags;
    int32_t trickPoints[kSnapshotChairs];
    int32_t outcomeUnits[kSnapshotChairs];
    int32_t eventCounters[kSnapshotChairs];
    int32_t clockMs;            // since the current chair's clock started, 0 with no chair current
    int32_t newHandMode;
    int32_t anyHasSecondFlag1;
    int32_t reserved1[2];
};
static_assert(sizeof(SnapshotTablePart) == 444, "the table part of a snapshot is 444 bytes");
static_assert(offsetof(SnapshotTablePart, chairUsers) == 20);
static_assert(offsetof(SnapshotTablePart, chairFlags) == 52);
static_assert(offsetof(SnapshotTablePart, allHaveFlag2) == 84);
static_assert(offsetof(SnapshotTablePart, startParams) == 96);
static_assert(offsetof(SnapshotTablePart, matchCounter) == 120);
static_assert(offsetof(SnapshotTablePart, teams) == 132);
static_assert(offsetof(SnapshotTablePart, dice) == 164);
static_assert(offsetof(SnapshotTablePart, status) == 180);
static_assert(offsetof(SnapshotTablePart, currentChair) == 184);
static_assert(offsetof(SnapshotTablePart, thinkTimeTotals) == 188);
static_assert(offsetof(SnapshotTablePart, counterA) == 220);
static_assert(offsetof(SnapshotTablePart, counterB) == 252);
static_assert(offsetof(SnapshotTablePart, chairStates) == 284);
static_assert(offsetof(SnapshotTablePart, scoreBase) == 316);
static_assert(offsetof(SnapshotTablePart, endFlags) == 324);
static_assert(offsetof(SnapshotTablePart, trickPoints) == 328);
static_assert(offsetof(SnapshotTablePart, clockMs) == 424);
static_assert(offsetof(SnapshotTablePart, newHandMode) == 428);
static_assert(offsetof(SnapshotTablePart, anyHasSecondFlag1) == 432);

// The card game's part of a snapshot (bytes 444..5763).
struct SnapshotCardPart {
    int32_t cards;
    int32_t packs;
    int32_t handListSize;
    int32_t bottomCards;
    int32_t indexSpace;
    int32_t indexesPerSuit;
    int32_t orderSize;
    int32_t tractorMinLengths[16];
    int32_t thinkSeconds;
    int32_t tableClockA;
    int32_t tableClockB;
    int32_t highestBid;
    int32_t lowestBid;
    int32_t defaultBid;
    int32_t firstChair;
    int32_t dealBanker;
    int32_t bottom[kBottomListSize];        // only in the banker's own snapshot, else -1
    int32_t hands[kSnapshotChairs][kSnapshotListEntries];   // only the requester's own, else -1
    int32_t bidCount;
    int32_t bids[32][7];        // chair, pass flag, amount, four further words
    int32_t currentBid;
    int32_t dealStartIndex;
    int32_t turnedCardIndex;
    int32_t turnedCardCode;
    int32_t trickPointAccumulator;
    int32_t captured[kSnapshotChairs][kSnapshotListEntries];
    int32_t capturedCounts[kSnapshotChairs];
    int32_t playsInTrick;
    int32_t reserved[4];
};
static_assert(sizeof(SnapshotCardPart) == 5764 - 444, "the card part of a snapshot ends at byte 5764");

// The trump game's part of a snapshot (bytes 5764..8479).
struct SnapshotTrumpPart {
    int32_t leastRank;
    int32_t trumpCallSeconds;
    int32_t burySeconds;
    int32_t trumpSuit;
    int32_t level;
    int32_t levels[kSnapshotChairs];
    int32_t finishedCalling;
    int32_t callingChair;
    int32_t calls[kSnapshotChairs][8];      // card code, suit, rank, count, second field, 3 reserved
    int32_t callCount;
    int32_t winningPlay;
    int32_t leadCount;
    int32_t leadClass;
    int32_t reserved0[64];
    int32_t playChairs[kSnapshotChairs];
    int32_t playTypes[kSnapshotChairs];
    int32_t plays[kSnapshotChairs][kSnapshotListEntries];
    int32_t reserved1[4];
};
static_assert(sizeof(SnapshotTrumpPart) == 8480 - 5764, "the trump part of a snapshot ends at byte 8480");

// The server's picture of the table, as far as the filling class knows it:
// 444 bytes from the table, 5764 with the card game, 8480 with the trump game.
struct TableSnapshotRecord {
    SnapshotTablePart table;
    SnapshotCardPart card;
    SnapshotTrumpPart trump;
};
static_assert(sizeof(TableSnapshotRecord) == 8480, "a snapshot is 8480 bytes");
static_assert(offsetof(TableSnapshotRecord, card) == 444);
static_assert(offsetof(TableSnapshotRecord, card.tractorMinLengths) == 472);
static_assert(offsetof(TableSnapshotRecord, card.thinkSeconds) == 536);
static_assert(offsetof(TableSnapshotRecord, card.tableClockA) == 540);
static_assert(offsetof(TableSnapshotRecord, card.tableClockB) == 544);
static_assert(offsetof(TableSnapshotRecord, card.dealBanker) == 564);
static_assert(offsetof(TableSnapshotRecord, card.bottom) == 568);
static_assert(offsetof(TableSnapshotRecord, card.hands) == 696);
static_assert(offsetof(TableSnapshotRecord, card.bidCount) == 2744);
static_assert(offsetof(TableSnapshotRecord, card.bids) == 2748);
static_assert(offsetof(TableSnapshotRecord, card.currentBid) == 3644);
static_assert(offsetof(TableSnapshotRecord, card.turnedCardCode) == 3656);
static_assert(offsetof(TableSnapshotRecord, card.trickPointAccumulator) == 3660);
static_assert(offsetof(TableSnapshotRecord, card.captured) == 3664);
static_assert(offsetof(TableSnapshotRecord, card.capturedCounts) == 5712);
static_assert(offsetof(TableSnapshotRecord, card.playsInTrick) == 5744);
static_assert(offsetof(TableSnapshotRecord, trump) == 5764);
static_assert(offsetof(TableSnapshotRecord, trump.levels) == 5784);
static_assert(offsetof(TableSnapshotRecord, trump.finishedCalling) == 5816);
static_assert(offsetof(TableSnapshotRecord, trump.callingChair) == 5820);
static_assert(offsetof(TableSnapshotRecord, trump.calls) == 5824);
static_assert(offsetof(TableSnapshotRecord, trump.callCount) == 6080);
static_assert(offsetof(TableSnapshotRecord, trump.leadClass) == 6092);
static_assert(offsetof(TableSnapshotRecord, trump.playChairs) == 6352);
static_assert(offsetof(TableSnapshotRecord, trump.playTypes) == 6384);
static_assert(offsetof(TableSnapshotRecord, trump.plays) == 6416);
static_assert(offsetof(TableSnapshotRecord, trump.reserved1) == 8464);
