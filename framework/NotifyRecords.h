#pragma once
// The server's notifications that every table game shares: their codes and the
// records that only they carry. Records that other messages carry too are
// defined once elsewhere: the call in transport/GameRequestRecords.h, the
// player brief, seat list, table change and chair names in HallRecords.h.
// Little-endian int32 words; words the client does not read are named wordN
// after their offset.

#include <cstddef>
#include <cstdint>

#include "framework/HallRecords.h"

// --- codes --------------------------------------------------------------------------

constexpr int32_t kNotifySystemText = 60031;
constexpr int32_t kNotifyCall = 201200;
constexpr int32_t kNotifyChat = 201210;
constexpr int32_t kNotifyTableOver = 211000;
constexpr int32_t kNotifyPlayerLeft = 211010;
constexpr int32_t kNotifyPlayerEntered = 211011;
constexpr int32_t kNotifyLookerLeft = 211020;
constexpr int32_t kNotifyHallNotice = 211025;
constexpr int32_t kNotifySeatList = 211028;
constexpr int32_t kNotifyScoresUpdate = 211030;
constexpr int32_t kNotifySilverTooLow = 211110;
constexpr int32_t kNotifyScoreTooLow = 211130;
constexpr int32_t kNotifyScoreTooHigh = 211132;
constexpr int32_t kNotifyPlayerRoundLimit = 211134;
constexpr int32_t kNotifyTableRoundLimit = 211136;
constexpr int32_t kNotifyOutsideOpenHours = 211137;
constexpr int32_t kNotifyServerMessage = 211138;
constexpr int32_t kNotifyChatAlt = 211200;
constexpr int32_t kNotifyResultLink = 211410;
constexpr int32_t kNotifySafeBox = 211420;
constexpr int32_t kNotifyClothing = 211430;
constexpr int32_t kNotifyMembership = 211440;
constexpr int32_t kNotifyMovedTable = 211700;
constexpr int32_t kNotifyMemberAmulet = 211900;
constexpr int32_t kNotifyNamesUpdate = 211910;
constexpr int32_t kNotify2DCodeText = 211920;
constexpr int32_t kNotifyLotteryNotice = 214100;
constexpr int32_t kNotifyLotteryNotice2 = 214101;
constexpr int32_t kNotifyLotteryWin = 214102;
constexpr int32_t kNotifyLotteryBroadcast = 214103;
constexpr int32_t kNotifyRecharge = 230000;
constexpr int32_t kNotifyAmountUpdate = 230001;
constexpr int32_t kNotifyGameResult = 230002;

// The sound of a call for the user.
constexpr int kSoundCalled = 29012;

// --- records ------------------------------------------------------------------------

// A user named by the first word (211020, 211110, 211130, 211132) or a value
// passed on to the hall (211025).
struct UserNoticeRecord {
    int32_t userId;
};
static_assert(sizeof(UserNoticeRecord) == 4);

// A player left a chair (211010).
struct PlayerLeftRecord {
    int32_t userId;
    int32_t chair;
    int32_t words8[5];
    int32_t tableNumber;
};
static_assert(offsetof(PlayerLeftRecord, chair) == 4);
static_assert(offsetof(PlayerLeftRecord, tableNumber) == 28);
static_assert(sizeof(PlayerLeftRecord) == 32);

// New scores (211030): the head, then count entries, at most one a chair.
struct ScoreUpdateHead {
    int32_t count;
    int32_t words4[4];
};
static_assert(sizeof(ScoreUpdateHead) == 20);
struct ScoreUpdateEntry {
    int32_t userId;
    int32_t word4;
    int32_t score;
    int32_t silver;
    int32_t level;
    char levelTitle[32];
};
static_assert(offsetof(ScoreUpdateEntry, score) == 8);
static_assert(offsetof(ScoreUpdateEntry, silver) == 12);
static_assert(offsetof(ScoreUpdateEntry, level) == 16);
static_assert(offsetof(ScoreUpdateEntry, levelTitle) == 20);
static_assert(sizeof(ScoreUpdateEntry) == 52);
constexpr int kMaxScoreEntries = kRecordChairs;

// The user's rounds over the limit (211134).
struct PlayerRoundLimitRecord {
    int32_t userId;
    int32_t words4[2];
    int32_t count;
};
static_assert(offsetof(PlayerRoundLimitRecord, count) == 12);
static_assert(sizeof(PlayerRoundLimitRecord) == 16);

// The table's rounds over the limit (211136).
struct TableRoundLimitRecord {
    int32_t words0[2];
    int32_t count;
};
static_assert(offsetof(TableRoundLimitRecord, count) == 8);
static_assert(sizeof(TableRoundLimitRecord) == 12);

// Outside the open hours (211137): count intervals of hhmm numbers.
constexpr int kMaxOpenIntervals = 8;
struct OpenHoursRecord {
    int32_t words0[2];
    int32_t count;
    int32_t words12[4];
    int32_t starts[kMaxOpenIntervals];
    int32_t ends[kMaxOpenIntervals];
};
static_assert(offsetof(OpenHoursRecord, count) == 8);
static_assert(offsetof(OpenHoursRecord, starts) == 28);
static_assert(offsetof(OpenHoursRecord, ends) == 60);
static_assert(sizeof(OpenHoursRecord) == 92);

// Texts that run from a fixed offset to their zero, which must lie in the data
// and within kNotifyTextMax bytes of the start.
constexpr size_t kServerMessageTextOffset = 8;   // 211138
constexpr size_t kResultLinkTextOffset = 32;     // 211410: "message|address"
constexpr size_t kNotifyTextMax = 1024;

// The safe box or allowance changed (211420); the chat pane reads the rest.
struct SafeBoxNoticeRecord {
    int32_t userId;
    int32_t chair;
    int32_t kind;                // 0: nothing to show
    int32_t firstAmount;
    int32_t secondAmount;
    int32_t baseSilver;
    int32_t targetFlag;
};
static_assert(offsetof(SafeBoxNoticeRecord, chair) == 4);
static_assert(offsetof(SafeBoxNoticeRecord, kind) == 8);
static_assert(sizeof(SafeBoxNoticeRecord) == 28);

// The account notifications: the last word each of them needs (the chair).
constexpr size_t kRechargeNoticeSize = 116;      // 230000, chair at +112
constexpr size_t kAmountNoticeSize = 156;        // 230001, chair at +152
constexpr size_t kGameResultNoticeSize = 16;     // 230002, score change at +12
constexpr size_t kClothingNoticeSize = 12;       // 211430, clothing at +8
constexpr size_t kMembershipNoticeSize = 12;     // 211440, membership at +8
