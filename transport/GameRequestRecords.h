#pragma once
// The framework's requests to the game server: their codes, the reply codes they
// look at, and the records they send and read. One definition of each layout, for
// the client and the test server alike. Records are little-endian int32 words and
// zero-terminated texts in fixed fields; every byte not named is 0.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "framework/HallRecords.h"

static_assert(std::endian::native == std::endian::little, "records are sent as they lie in memory");

// --- request codes ------------------------------------------------------------------

constexpr int32_t kRequestCheckVersion = 201001;
constexpr int32_t kRequestActiveConfig = 201308;
constexpr int32_t kRequestEnterGame = 200110;
constexpr int32_t kRequestKeepAlive = 201020;
constexpr int32_t kRequestStandUp = 201120;
constexpr int32_t kRequestLeaveGame = 201125;
constexpr int32_t kRequestIsGameRunning = 201130;
constexpr int32_t kRequestQueryTableInfo = 201140;
constexpr int32_t kRequestStart = 201160;
constexpr int32_t kRequestCode201161 = 201161;
constexpr int32_t kRequestCode201180 = 201180;
constexpr int32_t kRequestCallPlayer = 201200;
constexpr int32_t kRequestChat = 201210;
constexpr int32_t kRequestChat2 = 201211;
constexpr int32_t kRequestChangeTable = 201300;
constexpr int32_t kRequestCode201302 = 201302;
constexpr int32_t kRequestSilverReward = 201303;
constexpr int32_t kRequestLowIncomeClaim = 214000;
constexpr int32_t kRequestLowIncomeClaim2 = 214001;
constexpr int32_t kRequestLowIncomeConfig = 214010;
constexpr int32_t kRequestLottery1 = 214102;
constexpr int32_t kRequestLottery2 = 214104;
constexpr int32_t kRequestOpenSafeBox = 200040;
constexpr int32_t kRequestTransferToGame = 200041;
constexpr int32_t kRequestTransferFromGame = 200042;
constexpr int32_t kRequestCode200043 = 200043;

// --- reply codes --------------------------------------------------------------------

constexpr int32_t kReplyAccepted = 10;
constexpr int32_t kReplyTimedOut = 1030;      // made locally
constexpr int32_t kReplyNotConnected = 1031;  // made locally
constexpr int32_t kReplyServerText = 60031;   // the data is the server's own text
constexpr int32_t kReplyEnterSeated = 200500;
constexpr int32_t kReplyEnterWithPlayers = 200510;
constexpr int32_t kReplyGameRunning = 210030;
constexpr int32_t kReplyLeaveWaitSeconds = 210085;
constexpr int32_t kReplyLeaveKeepPlaying = 210086;
constexpr int32_t kReplyResultPending = 210087;
constexpr int32_t kReplySilverBelowMinimum = 210090;
constexpr int32_t kReplySilverAboveMaximum = 210091;
constexpr int32_t kReplyChangeTableTooOften = 210092;
constexpr int32_t kReplyRequestFailed = 10100;
constexpr int32_t kReplySilverAboveRoomLimit = 211425;
constexpr int32_t kReplySilverNotAllowed = 60042;

// --- room type word -----------------------------------------------------------------

// Bit n of the room type word is 1 << n.
constexpr int32_t kRoomTypeBit1 = 1 << 1;
constexpr int32_t kRoomTypeBit6 = 1 << 6;  // leave instead of stand-up; the enter request carries the brief
constexpr int32_t kRoomTypeBit7 = 1 << 7;

// --- records ------------------------------------------------------------------------

// The machine identifier text: at most 31 characters and a zero.
constexpr size_t kMachineIdSize = 32;

// The start of most request records.
struct TableRequestHeader {
    int32_t userId;
    int32_t roomId;
    int32_t tableNumber;
    int32_t chair;
};
static_assert(sizeof(TableRequestHeader) == 16);
static_assert(offsetof(TableRequestHeader, roomId) == 4 && offsetof(TableRequestHeader, tableNumber) == 8);
static_assert(offsetof(TableRequestHeader, chair) == 12);

// The 32-byte table requests (201130, 201140, 201160, 201161, 201300, 201302).
struct TableRequestRecord {
    TableRequestHeader header;
    int32_t reserved[4];
};
static_assert(sizeof(TableRequestRecord) == 32);

// The enter request (200110).
struct EnterGameInfo {
    int32_t userId;
    int32_t playerFlags;
    int32_t gameId;
    int32_t roomId;
    int32_t tableNumber;
    int32_t chair;
    char machineId[kMachineIdSize];
    int32_t lookerOn;
    int32_t reserved60[3];
    int32_t optionalObject;
    int32_t reserved76[3];
    int32_t enterParam;
    int32_t reserved92[4];
};
static_assert(sizeof(EnterGameInfo) == 108);
static_assert(offsetof(EnterGameInfo, playerFlags) == 4 && offsetof(EnterGameInfo, gameId) == 8);
static_assert(offsetof(EnterGameInfo, roomId) == 12 && offsetof(EnterGameInfo, tableNumber) == 16);
static_assert(offsetof(EnterGameInfo, chair) == 20 && offsetof(EnterGameInfo, machineId) == 24);
static_assert(offsetof(EnterGameInfo, lookerOn) == 56 && offsetof(EnterGameInfo, optionalObject) == 72);
static_assert(offsetof(EnterGameInfo, enterParam) == 88);

// The enter request with the own brief (rooms with room type bit 6).
struct EnterGameRequest {
    EnterGameInfo info;
    PlayerBriefEntry extra;  // the own brief and 16 zero bytes
};
static_assert(sizeof(EnterGameRequest) == 244);
static_assert(offsetof(EnterGameRequest, extra) == 108);

// Stand-up (201120) and leave (201125).
struct SeatChangeRecord {
    int32_t userId;     // the user the request is about
    int32_t roomId;
    int32_t tableNumber;
    int32_t chair;      // the chair the request is about
    int32_t notMine;    // 1 when userId is not the own user id
    int32_t myTableNumber;
    int32_t myChair;
    int32_t myUserId;
    char machineId[kMachineIdSize];
    int32_t reserved[8];
};
static_assert(sizeof(SeatChangeRecord) == 96);
static_assert(offsetof(SeatChangeRecord, chair) == 12 && offsetof(SeatChangeRecord, notMine) == 16);
static_assert(offsetof(SeatChangeRecord, myTableNumber) == 20 && offsetof(SeatChangeRecord, myChair) == 24);
static_assert(offsetof(SeatChangeRecord, myUserId) == 28 && offsetof(SeatChangeRecord, machineId) == 32);
static_assert(offsetof(SeatChangeRecord, reserved) == 64);

// Both chat requests (201210, 201211).
constexpr size_t kChatTextSize = 62;  // at most 61 bytes and a zero
struct ChatRecord {
    TableRequestHeader header;
    char machineId[kMachineIdSize];
    char text[kChatTextSize];
    char reserved[18];
};
static_assert(sizeof(ChatRecord) == 128);
static_assert(offsetof(ChatRecord, machineId) == 16 && offsetof(ChatRecord, text) == 48);
static_assert(offsetof(ChatRecord, reserved) == 110);

// Calling a player (201200).
struct CallRecord {
    TableRequestHeader header;
    int32_t calledUserId;
    int32_t calledChair;  // -1 when the user is not among the player records
    int32_t reserved[4];
};
static_assert(sizeof(CallRecord) == 40);
static_assert(offsetof(CallRecord, calledUserId) == 16 && offsetof(CallRecord, calledChair) == 20);

// The keep-alive (201020).
constexpr uint32_t kKeepAliveTimeCap = 60000;
struct KeepAliveRecord {
    int32_t userId;
    uint32_t averageMs;  // both capped at kKeepAliveTimeCap
    uint32_t maximumMs;
    int32_t reserved;
};
static_assert(sizeof(KeepAliveRecord) == 16);
static_assert(offsetof(KeepAliveRecord, averageMs) == 4 && offsetof(KeepAliveRecord, maximumMs) == 8);

// Claiming the silver reward (201303).
struct SilverRewardRecord {
    int32_t userId;
    int32_t gameId;
    int32_t roomId;
    int32_t tableNumber;
    int32_t chair;
    int32_t value;
    int32_t reserved24;
    char machineId[kMachineIdSize];
    uint8_t reserved[132];
};
static_assert(sizeof(SilverRewardRecord) == 192);
static_assert(offsetof(SilverRewardRecord, chair) == 16 && offsetof(SilverRewardRecord, value) == 20);
static_assert(offsetof(SilverRewardRecord, machineId) == 28 && offsetof(SilverRewardRecord, reserved) == 60);

// The allowance configuration (214010).
struct AllowanceConfigRecord {
    TableRequestHeader header;
    int32_t reserved16;
    int32_t value;
    uint8_t reserved[296];
};
static_assert(sizeof(AllowanceConfigRecord) == 320);
static_assert(offsetof(AllowanceConfigRecord, value) == 20);

// What the allowance configuration reply gives the caller.
constexpr size_t kAllowanceConfigSize = 124;

// The allowance claims: the first kAllowanceClaimShortSize bytes for 214000, all of
// them (with the machine id) for 214001.
constexpr size_t kUserNameFieldSize = 36;
struct AllowanceClaimRecord {
    TableRequestHeader header;
    char userName[kUserNameFieldSize];
    int32_t firstValue;
    int32_t secondValue;  // 0 or 1
    int32_t reserved60[3];
    char machineId[kMachineIdSize];
    int32_t reserved[8];
};
constexpr size_t kAllowanceClaimShortSize = 104;
static_assert(sizeof(AllowanceClaimRecord) == 136);
static_assert(offsetof(AllowanceClaimRecord, userName) == 16 && offsetof(AllowanceClaimRecord, firstValue) == 52);
static_assert(offsetof(AllowanceClaimRecord, secondValue) == 56 && offsetof(AllowanceClaimRecord, machineId) == 72);
static_assert(offsetof(AllowanceClaimRecord, machineId) + kMachineIdSize == kAllowanceClaimShortSize,
              "the short claim ends where the machine id ends, and leaves it zero");

// --- reply records ------------------------------------------------------------------

// The version check's reply: seven words, the first two the server's version.
struct VersionReplyRecord {
    int32_t major;
    int32_t minor;
    int32_t reserved[5];
};
static_assert(sizeof(VersionReplyRecord) == 28);

// The activity list (reply to 201308).
constexpr int32_t kMaxActivityEntries = 10;
constexpr size_t kActivityTextSize = 1056;
struct ActivityListRecord {
    int32_t enabled;
    int32_t count;
    int32_t ids[kMaxActivityEntries];
    char text[kActivityTextSize];  // entries "AxB!text" separated by '|'
};
static_assert(sizeof(ActivityListRecord) == 1104);
static_assert(offsetof(ActivityListRecord, count) == 4 && offsetof(ActivityListRecord, ids) == 8);
static_assert(offsetof(ActivityListRecord, text) == 48);

// The silver-limit reply data of 201161 and 201302 (codes 210090 and 210091).
struct SilverLimitRecord {
    int32_t word0;
    int32_t word4;
    int32_t carried;  // the silver the user carries
    int32_t limit;    // the room's minimum (210090) or maximum (210091)
};
static_assert(sizeof(SilverLimitRecord) == 16);
static_assert(offsetof(SilverLimitRecord, carried) == 8 && offsetof(SilverLimitRecord, limit) == 12);

// --- reading reply data -------------------------------------------------------------

// Reply data read as a record: what is missing reads as zero, nothing beyond the
// data is read, and extra data is ignored.
template <typename Record>
Record ReadReplyRecord(const uint8_t* data, int32_t size)
{
    Record record;
    std::memset(&record, 0, sizeof(record));
    if (data && size > 0)
        std::memcpy(&record, data, size_t(size) < sizeof(record) ? size_t(size) : sizeof(record));
    return record;
}

// The int32 at offset, zero-filled past the data (0 without data).
int32_t ReadReplyInt32(const uint8_t* data, int32_t size, size_t offset = 0);
