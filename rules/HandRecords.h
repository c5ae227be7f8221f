#pragma once
// The records that describe a hand to a client: the start info (a hand
// starts), the table info (a client enters or reads the table again) and the
// round result (a hand ends). The rules fill them, the client reads them, and
// the test server sends them, all with these definitions.
//
// Byte layouts of signed 32-bit little-endian words unless a field says
// otherwise; card lists hold card codes padded with -1; bytes no field covers
// are 0. Read a received buffer only through ViewRecord or ReadRecord, which
// check its size first.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "rules/CardCodes.h"

static_assert(std::endian::native == std::endian::little, "the records' words are little-endian");
static_assert(sizeof(int) == 4, "the rules' int lists are the records' 32-bit words");

// Chairs of the start and table records and of a result's end hands.
constexpr int kInfoChairs = 4;
// Chairs of a result's per-chair words.
constexpr int kResultChairs = 8;
// A hand in the records: room for 39 codes, of which a hand of this game uses 33.
constexpr int kRecordHandEntries = 39;
constexpr int kRecordHandUsed = 33;
// The first entries of each trick play that the table info carries.
constexpr int kInfoPlayEntries = 39;
constexpr int kInfoBottomEntries = 10;
constexpr int kInfoCapturedEntries = 36;
constexpr int kRecordHistoryRounds = 100;
constexpr int kResultBottomEntries = 32;

// A hand starts (notification 211040): what every chair needs to begin.
struct StartInfoRecord {
    int32_t roundNumber;        // 1 in the first hand
    int32_t leastRank;          // 0 off
    int32_t silverBase;
    int32_t scoreBase;
    int32_t banker;
    int32_t currentChair;
    int32_t firstChair;         // of the deal
    int32_t dealBanker;
    int32_t trumpSuit;          // 3 until calling ends
    int32_t level;              // rank 1..13
    int32_t exchangeSeconds;
    int32_t thinkSeconds;
    int32_t trumpCallSeconds;
    int32_t burySeconds;
    int32_t tableClockA;        // non-zero: the client warns about automatic plays
    int32_t tableClockB;
    int32_t noForcedQuit;       // 1 when some seated player's flag word has 0x4000
    // The recipient's hand: 33 codes at most; the last 6 entries (byte 200 on)
    // are room for a bigger hand and stay -1.
    int32_t hand[kRecordHandEntries];
    int32_t levels[kInfoChairs];
};
static_assert(sizeof(StartInfoRecord) == 240, "a start info is 240 bytes");
static_assert(offsetof(StartInfoRecord, banker) == 16);
static_assert(offsetof(StartInfoRecord, firstChair) == 24);
static_assert(offsetof(StartInfoRecord, trumpSuit) == 32);
static_assert(offsetof(StartInfoRecord, exchangeSeconds) == 40);
static_assert(offsetof(StartInfoRecord, burySeconds) == 52);
static_assert(offsetof(StartInfoRecord, tableClockA) == 56);
static_assert(offsetof(StartInfoRecord, noForcedQuit) == 64);
static_assert(offsetof(StartInfoRecord, hand) == 68);
static_assert(offsetof(StartInfoRecord, hand) + kRecordHandUsed * 4 == 200);
static_assert(offsetof(StartInfoRecord, levels) == 224);

// The whole state of a running hand as one chair sees it (the tail of the
// enter reply, the reply to request 201140). The client keeps it as its table state.
struct TableInfoRecord {
    int32_t roundNumber;
    int32_t leastRank;
    int32_t silverBase;
    int32_t scoreBase;
    int32_t banker;
    int32_t currentChair;
    int32_t status;             // the table's status word
    int32_t firstChair;
    int32_t dealBanker;
    int32_t trumpSuit;
    int32_t level;
    int32_t exchangeSeconds;
    int32_t thinkSeconds;
    int32_t trumpCallSeconds;
    int32_t burySeconds;
    int32_t tableClockA;
    int32_t tableClockB;
    int32_t noForcedQuit;
    int32_t callingChair;       // -1 nobody
    int32_t callCard;           // 0 when nobody called
    int32_t callCount;          // 0 when nobody called
    int32_t playsInTrick;       // plays before the current one in the open trick
    int32_t playChairs[kInfoChairs];
    int32_t playTypes[kInfoChairs];
    int32_t plays[kInfoChairs][kInfoPlayEntries];   // the last trick's plays stay until overwritten
    int32_t bottom[kInfoBottomEntries];             // 8 codes, then -1
    int32_t capturedPoints[kInfoCapturedEntries];   // the defenders', chair by chair
    int32_t capturedCount;      // valid entries of capturedPoints
    int32_t trickPoints[kInfoChairs];
    int32_t handCounts[kInfoChairs];
    int32_t hand[kRecordHandEntries];               // the recipient's, 33 used
    int32_t levels[kInfoChairs];
    int32_t quitCounters[kInfoChairs];
    int32_t reservedWord;       // the server's
    uint8_t autoPlay[kInfoChairs];                  // non-zero while a chair plays automatically
    int32_t history[kInfoChairs][kRecordHistoryRounds];   // entry 0 the total, entry r round r
    int32_t turnSeconds;        // since the current chair's clock started
};
static_assert(sizeof(TableInfoRecord) == 2764, "a table info is 2764 bytes");
static_assert(offsetof(TableInfoRecord, status) == 24);
static_assert(offsetof(TableInfoRecord, firstChair) == 28);
static_assert(offsetof(TableInfoRecord, trumpSuit) == 36);
static_assert(offsetof(TableInfoRecord, exchangeSeconds) == 44);
static_assert(offsetof(TableInfoRecord, tableClockA) == 60);
static_assert(offsetof(TableInfoRecord, noForcedQuit) == 68);
static_assert(offsetof(TableInfoRecord, callingChair) == 72);
static_assert(offsetof(TableInfoRecord, callCard) == 76);
static_assert(offsetof(TableInfoRecord, callCount) == 80);
static_assert(offsetof(TableInfoRecord, playsInTrick) == 84);
static_assert(offsetof(TableInfoRecord, playChairs) == 88);
static_assert(offsetof(TableInfoRecord, playTypes) == 104);
static_assert(offsetof(TableInfoRecord, plays) == 120);
static_assert(offsetof(TableInfoRecord, bottom) == 744);
static_assert(offsetof(TableInfoRecord, capturedPoints) == 784);
static_assert(offsetof(TableInfoRecord, capturedCount) == 928);
static_assert(offsetof(TableInfoRecord, trickPoints) == 932);
static_assert(offsetof(TableInfoRecord, handCounts) == 948);
static_assert(offsetof(TableInfoRecord, hand) == 964);
static_assert(offsetof(TableInfoRecord, levels) == 1120);
static_assert(offsetof(TableInfoRecord, quitCounters) == 1136);
static_assert(offsetof(TableInfoRecord, reservedWord) == 1152);
static_assert(offsetof(TableInfoRecord, autoPlay) == 1156);
static_assert(offsetof(TableInfoRecord, history) == 1160);
static_assert(offsetof(TableInfoRecord, turnSeconds) == 2760);

// The table's part of a hand's result: its first 560 bytes, the settlement.
struct ResultTablePart {
    int32_t endFlags;
    int32_t continuation;       // 0x1 the match must go on, 0x2 a chair stopped at the ace
    int32_t chairCount;
    int32_t roundNumber;
    int32_t banker;
    int32_t teams[kResultChairs];           // -1 beyond the chair count
    int32_t bankerSideKeeps;
    int32_t levelUnits[kResultChairs];
    int32_t trickPoints[kResultChairs];
    int32_t outcomeUnits[kResultChairs];
    int32_t scoreBase;
    int32_t silverBase;
    int32_t scoreBefore[kResultChairs];
    int32_t silverBefore[kResultChairs];
    int32_t scoreUnits[kResultChairs];      // score base x outcome unit
    int32_t silverUnits[kResultChairs];     // silver base x outcome unit
    int32_t scoreChange[kResultChairs];
    int32_t silverChange[kResultChairs];    // after loss limit, tax or fee
    int32_t tax[kResultChairs];             // tax or fee
    int32_t levelIndex[kResultChairs];      // of the new score
    char titles[kResultChairs][16];
    int32_t settlementSilverBase;
    int32_t reserved[3];
};
static_assert(sizeof(ResultTablePart) == 560, "the table part of a result is 560 bytes");
static_assert(offsetof(ResultTablePart, teams) == 20);
static_assert(offsetof(ResultTablePart, bankerSideKeeps) == 52);
static_assert(offsetof(ResultTablePart, levelUnits) == 56);
static_assert(offsetof(ResultTablePart, trickPoints) == 88);
static_assert(offsetof(ResultTablePart, outcomeUnits) == 120);
static_assert(offsetof(ResultTablePart, scoreBase) == 152);
static_assert(offsetof(ResultTablePart, silverBase) == 156);
static_assert(offsetof(ResultTablePart, scoreBefore) == 160);
static_assert(offsetof(ResultTablePart, silverBefore) == 192);
static_assert(offsetof(ResultTablePart, scoreUnits) == 224);
static_assert(offsetof(ResultTablePart, silverUnits) == 256);
static_assert(offsetof(ResultTablePart, scoreChange) == 288);
static_assert(offsetof(ResultTablePart, silverChange) == 320);
static_assert(offsetof(ResultTablePart, tax) == 352);
static_assert(offsetof(ResultTablePart, levelIndex) == 384);
static_assert(offsetof(ResultTablePart, titles) == 416);
static_assert(offsetof(ResultTablePart, settlementSilverBase) == 544);

// The levels' part of a result (bytes 560..775).
struct ResultLevelPart {
    int32_t aceArrivals;        // in this hand
    int32_t reserved1[4];
    int32_t defendersPoints;
    int32_t defendersTookLastTrick;
    int32_t bottomMultiplier;   // 0 in this game
    int32_t bottomCount;        // joker weights of the bottom, adjusted
    int32_t bottom[kResultBottomEntries];   // 8 codes, then -1
    int32_t levels[kResultChairs];          // after the hand
    int32_t nextBanker;
    int32_t levelChange;        // at least 1
    int32_t lastTrickRule;      // 1 when the last trick's winning play made the defenders go up
    int32_t reserved2[2];
};
static_assert(sizeof(ResultLevelPart) == 216, "the level part of a result is 216 bytes");

// This game's part of a result (bytes 776..1415).
struct ResultGamePart {
    int32_t hands[kInfoChairs][kRecordHandEntries];   // what each chair still holds, 33 used
    int32_t reserved[4];
};
static_assert(sizeof(ResultGamePart) == 640, "the game part of a result is 640 bytes");

// A hand ends (notification 211080). The filler's buffer is cleared by its caller.
struct RoundResultRecord {
    ResultTablePart table;
    ResultLevelPart level;
    ResultGamePart game;
};
static_assert(sizeof(RoundResultRecord) == 1416, "a round result is 1416 bytes");
static_assert(offsetof(RoundResultRecord, level) == 560);
static_assert(offsetof(RoundResultRecord, level.reserved1) == 564);
static_assert(offsetof(RoundResultRecord, level.defendersPoints) == 580);
static_assert(offsetof(RoundResultRecord, level.defendersTookLastTrick) == 584);
static_assert(offsetof(RoundResultRecord, level.bottomMultiplier) == 588);
static_assert(offsetof(RoundResultRecord, level.bottomCount) == 592);
static_assert(offsetof(RoundResultRecord, level.bottom) == 596);
static_assert(offsetof(RoundResultRecord, level.levels) == 724);
static_assert(offsetof(RoundResultRecord, level.nextBanker) == 756);
static_assert(offsetof(RoundResultRecord, level.levelChange) == 760);
static_assert(offsetof(RoundResultRecord, level.lastTrickRule) == 764);
static_assert(offsetof(RoundResultRecord, level.reserved2) == 768);
static_assert(offsetof(RoundResultRecord, game) == 776);
static_assert(offsetof(RoundResultRecord, game.reserved) == 1400);

template <class Record>
concept WireRecord = std::is_trivially_copyable_v<Record> && std::is_standard_layout_v<Record>;

// A received record in place: null when the buffer is missing, shorter than
// the record or not aligned for its words. Bytes beyond the record are ignored.
template <WireRecord Record>
const Record* ViewRecord(const void* data, size_t size)
{
    if (!data || size < sizeof(Record)) return nullptr;
    if (reinterpret_cast<uintptr_t>(data) % alignof(Record) != 0) return nullptr;
    return static_cast<const Record*>(data);
}

// A received record copied out, wherever it lies: false (out untouched) when
// the buffer is missing or shorter than the record.
template <WireRecord Record>
bool ReadRecord(const void* data, size_t size, Record* out)
{
    if (!data || !out || size < sizeof(Record)) return false;
    std::memcpy(out, data, sizeof(Record));
    return true;
}

// What a filler writes for a card code or a chair of its state: the value
// when it is one, else the "none" of the records (-1).
constexpr int32_t RecordCard(int code)
{
    return code >= 0 && code < kCardCodeCount ? code : kNoCard;
}

constexpr int32_t RecordChair(int chair, int chairs)
{
    return chair >= 0 && chair < chairs ? chair : -1;
}

// Fillers: clears the caller's size bytes; false (nothing to fill) when they
// are missing or cannot hold a record of need bytes.
inline bool ClearRecordBuffer(void* buffer, int size, size_t need)
{
    if (!buffer || size <= 0) return false;
    std::memset(buffer, 0, static_cast<size_t>(size));
    return static_cast<size_t>(size) >= need;
}
