#pragma once
// Records of the hall and the game server that carry players: the hall's
// enter data with its room and table blocks and player records, the player
// brief, the seat list, the moved-table record, the chair names and the head
// of the enter reply. Byte layouts of little-endian int32 words and
// zero-terminated texts in fixed fields.

#include <cstddef>
#include <cstdint>

// Records carry at most this many chairs.
constexpr int kRecordChairs = 8;
// The application keeps this many records of users who are not at a chair.
constexpr int kMaxOtherUsers = 64;
// The room list holds at most this many rooms.
constexpr int kMaxRoomEntries = 32;

// The hall's full record of a user (also sent alone by the hall). Words the
// client does not use are carried unchanged.
struct PlayerRecord {
    int32_t userId;              // 0 marks an empty record
    int32_t flags;               // bit 0: member
    int32_t status;
    int32_t word12;
    int32_t word16;
    char name[32];
    char secondName[16];
    int32_t recordWord68;
    int32_t portrait;
    int32_t clothing;
    int32_t silver;
    int32_t level;
    char levelTitle[16];
    int32_t score;
    int32_t minutes;             // the seconds count divided by 60
    int32_t recordWord112;
    int32_t recordWord116;
    int32_t recordWords120[5];   // the last one is the seconds count
    int32_t tableNumber;
    int32_t chair;
    int32_t lookerOn;
    int32_t word152;
    int32_t word156;
    int32_t friendFlag;
    int32_t unwelcomeFlag;
    int32_t knownFlag;
    int32_t reserved[37];
};
static_assert(sizeof(PlayerRecord) == 320, "a player record is 320 bytes");
static_assert(offsetof(PlayerRecord, status) == 8);
static_assert(offsetof(PlayerRecord, name) == 20);
static_assert(offsetof(PlayerRecord, secondName) == 52);
static_assert(offsetof(PlayerRecord, recordWord68) == 68);
static_assert(offsetof(PlayerRecord, portrait) == 72);
static_assert(offsetof(PlayerRecord, clothing) == 76);
static_assert(offsetof(PlayerRecord, silver) == 80);
static_assert(offsetof(PlayerRecord, level) == 84);
static_assert(offsetof(PlayerRecord, levelTitle) == 88);
static_assert(offsetof(PlayerRecord, score) == 104);
static_assert(offsetof(PlayerRecord, minutes) == 108);
static_assert(offsetof(PlayerRecord, recordWord112) == 112);
static_assert(offsetof(PlayerRecord, recordWord116) == 116);
static_assert(offsetof(PlayerRecord, recordWords120) == 120);
static_assert(offsetof(PlayerRecord, tableNumber) == 140);
static_assert(offsetof(PlayerRecord, chair) == 144);
static_assert(offsetof(PlayerRecord, lookerOn) == 148);
static_assert(offsetof(PlayerRecord, friendFlag) == 160);
static_assert(offsetof(PlayerRecord, unwelcomeFlag) == 164);
static_assert(offsetof(PlayerRecord, knownFlag) == 168);

// The room's settings at the head of the enter data.
struct RoomInfoBlock {
    int32_t words0[3];
    int32_t noticeFileKey;       // first number of the local notice file's name
    int32_t roomOptions;         // replaces launch field 12
    char roomName[64];
    char advertWebRoot[64];
    char noticeHost[64];
    char placeName[64];
    int32_t hallId;
    int32_t noticeRefreshSeconds;
    int32_t words284[2];
    int32_t roomType;            // replaces launch field 13
    int32_t words296[2];
    int32_t enterParam;          // copied into the enter request
    int32_t launchField14;       // replaces launch field 14
    int32_t words312[2];
    int32_t levelTitlesFlag;     // non-zero: the level titles are read
    int32_t word324;
    int32_t roomCount;           // entries of the room list that follows
    int32_t reserved[28];
};
static_assert(sizeof(RoomInfoBlock) == 444, "a room block is 444 bytes");
static_assert(offsetof(RoomInfoBlock, noticeFileKey) == 12);
static_assert(offsetof(RoomInfoBlock, roomOptions) == 16);
static_assert(offsetof(RoomInfoBlock, roomName) == 20);
static_assert(offsetof(RoomInfoBlock, advertWebRoot) == 84);
static_assert(offsetof(RoomInfoBlock, noticeHost) == 148);
static_assert(offsetof(RoomInfoBlock, placeName) == 212);
static_assert(offsetof(RoomInfoBlock, hallId) == 276);
static_assert(offsetof(RoomInfoBlock, noticeRefreshSeconds) == 280);
static_assert(offsetof(RoomInfoBlock, roomType) == 292);
static_assert(offsetof(RoomInfoBlock, enterParam) == 304);
static_assert(offsetof(RoomInfoBlock, launchField14) == 308);
static_assert(offsetof(RoomInfoBlock, levelTitlesFlag) == 320);
static_assert(offsetof(RoomInfoBlock, roomCount) == 328);

// Room option bits the framework reads.
constexpr int32_t kRoomOptionSafeBox = 1 << 2;       // with kRoomTypeSafeBox; also the player list's columns
constexpr int32_t kRoomOptionNoLeaveInGame = 1 << 14;
// Room type bits the framework reads besides bits 1, 6 and 7 of the requests
// (transport/GameRequestRecords.h).
constexpr int32_t kRoomTypeRandomSeating = 1 << 3;
constexpr int32_t kRoomTypeSafeBox = 1 << 24;

// The table the user was placed at.
struct HallTableBlock {
    int32_t tableNumber;
    int32_t word4;
    int32_t chairRecordCount;    // P
    int32_t otherRecordCount;    // O
    int32_t reserved[40];
};
static_assert(sizeof(HallTableBlock) == 176, "a table block is 176 bytes");
static_assert(offsetof(HallTableBlock, chairRecordCount) == 8);
static_assert(offsetof(HallTableBlock, otherRecordCount) == 12);

// The head of the room list; only the count and the mode are read.
struct RoomListHead {
    int32_t words0[2];
    int32_t count;               // must equal the room block's count
    int32_t listMode;
    int32_t reserved[28];
};
static_assert(sizeof(RoomListHead) == 128, "a room list head is 128 bytes");
static_assert(offsetof(RoomListHead, count) == 8);
static_assert(offsetof(RoomListHead, listMode) == 12);

struct RoomEntry {
    int32_t roomId;
    int32_t bounds[2];           // used in list mode 1
    int32_t scoreBounds[2];      // used in list mode 0
    int32_t reserved[11];
};
static_assert(sizeof(RoomEntry) == 64, "a room entry is 64 bytes");
static_assert(offsetof(RoomEntry, scoreBounds) == 12);

// The enter data: the room block, the table block, P chair records, O other
// records, the level titles, then (when the room count n is above 0) the room
// list head and n room entries. Its length follows from P, O and n exactly.
constexpr size_t kEnterDataRecordsOffset = sizeof(RoomInfoBlock) + sizeof(HallTableBlock);
static_assert(kEnterDataRecordsOffset == 620);
constexpr size_t kLevelTitlesSize = 360;
constexpr int kMaxLevelTitles = 60;
constexpr size_t kLevelTitleMaxLength = sizeof(PlayerRecord::levelTitle) - 1;
constexpr size_t EnterDataSize(int chairRecords, int otherRecords, int roomCount)
{
    return kEnterDataRecordsOffset + sizeof(PlayerRecord) * size_t(chairRecords + otherRecords) + kLevelTitlesSize +
           (roomCount > 0 ? sizeof(RoomListHead) + sizeof(RoomEntry) * size_t(roomCount) : 0);
}
static_assert(EnterDataSize(0, 0, 0) == 980);
static_assert(EnterDataSize(1, 2, 3) == 980 + 960 + 128 + 192);

// The short form of a player record that the server sends and the enter
// request carries. The words named by a player-record offset are carried
// to and from that offset unchanged.
struct PlayerBrief {
    int32_t userId;
    int32_t flags;
    int32_t status;
    int32_t tableNumber;
    int32_t chair;
    int32_t recordWord68;
    int32_t portrait;
    int32_t recordWord116;
    int32_t clothing;
    char name[32];
    char secondName[16];
    int32_t silver;
    int32_t level;
    int32_t score;
    int32_t recordWord112;
    int32_t recordWords120[5];   // the last one is the seconds count
};
static_assert(sizeof(PlayerBrief) == 120, "a player brief is 120 bytes");
static_assert(offsetof(PlayerBrief, chair) == 16);
static_assert(offsetof(PlayerBrief, recordWord68) == 20);
static_assert(offsetof(PlayerBrief, portrait) == 24);
static_assert(offsetof(PlayerBrief, recordWord116) == 28);
static_assert(offsetof(PlayerBrief, clothing) == 32);
static_assert(offsetof(PlayerBrief, name) == 36);
static_assert(offsetof(PlayerBrief, secondName) == 68);
static_assert(offsetof(PlayerBrief, silver) == 84);
static_assert(offsetof(PlayerBrief, level) == 88);
static_assert(offsetof(PlayerBrief, score) == 92);
static_assert(offsetof(PlayerBrief, recordWord112) == 96);
static_assert(offsetof(PlayerBrief, recordWords120) == 100);

// A brief as the server sends it: 16 more bytes that the client does not read.
struct PlayerBriefEntry {
    PlayerBrief brief;
    uint8_t tail[16];
};
static_assert(sizeof(PlayerBriefEntry) == 136, "a brief entry is 136 bytes");

// Who sits where at a table (notification 211028): the ids of the seated
// players in chair order and their briefs.
struct SeatListRecord {
    int32_t word0;
    int32_t tableNumber;
    int32_t count;
    int32_t userIds[kRecordChairs];
    int32_t reserved[5];
    PlayerBriefEntry entries[kRecordChairs];
};
static_assert(offsetof(SeatListRecord, tableNumber) == 4);
static_assert(offsetof(SeatListRecord, count) == 8);
static_assert(offsetof(SeatListRecord, userIds) == 12);
static_assert(offsetof(SeatListRecord, entries) == 64);
static_assert(sizeof(SeatListRecord) == 64 + kRecordChairs * 136, "a seat list holds eight entries");

// A table change (notification 211700): the new table, the user's new chair
// and the briefs of the players there, each for the chair its brief names.
struct MovedTableRecord {
    int32_t words0[2];
    int32_t tableNumber;
    int32_t chair;
    int32_t count;
    int32_t reserved[12];
    PlayerBriefEntry entries[kRecordChairs];
};
static_assert(offsetof(MovedTableRecord, tableNumber) == 8);
static_assert(offsetof(MovedTableRecord, chair) == 12);
static_assert(offsetof(MovedTableRecord, count) == 16);
static_assert(offsetof(MovedTableRecord, entries) == 68);
static_assert(sizeof(MovedTableRecord) == 68 + kRecordChairs * 136, "a moved-table record holds eight entries");

// New names of the chairs' players (notification 211910), one entry a chair.
struct ChairNameEntry {
    int32_t userId;
    char name[48];
};
static_assert(sizeof(ChairNameEntry) == 52, "a chair name entry is 52 bytes");
struct ChairNamesRecord {
    ChairNameEntry entries[kRecordChairs];
};
static_assert(sizeof(ChairNamesRecord) == 416);

// The head of the enter reply (reply code 200510). The count entries of 136
// bytes follow it, then the game's own bytes.
struct EnterGameReplyHead {
    int32_t word0;
    int32_t word4;
    int32_t count;
    int32_t chairStates[kRecordChairs];
    int32_t reserved[4];
};
static_assert(offsetof(EnterGameReplyHead, count) == 8);
static_assert(offsetof(EnterGameReplyHead, chairStates) == 12);
static_assert(sizeof(EnterGameReplyHead) == 60, "the enter reply head is 60 bytes");
constexpr int kEnterReplyEntrySize = static_cast<int>(sizeof(PlayerBriefEntry));

// The hall key (the cipher of the hall's records) is a setting: 32 hex digits in
// this file beside each program, read like the transport key.
constexpr char kHallKeyFileName[] = "hall.key";

// WM_COPYDATA kinds of the records the client sends the hall.
constexpr uint32_t kHallCopyDataStatus = 2;            // how the client ended
constexpr uint32_t kHallCopyDataStatusWasPlaying = 5;  // the same, the connection lost during a game
// WM_COPYDATA kind of the hall's answer to a signature request.
constexpr uint32_t kHallCopyDataSignAnswer = 14;
// WM_COPYDATA kinds of the hall's records for the frame.
constexpr uint32_t kHallCopyDataEnterData = 1;       // the enter data
constexpr uint32_t kHallCopyDataLookerArrived = 4;   // a PlayerRecord: a user came to watch
constexpr uint32_t kHallCopyDataQuitNotice = 6;      // a HallQuitNotice
constexpr uint32_t kHallCopyDataPlayerDetails = 7;   // a PlayerRecord to show
constexpr uint32_t kHallCopyDataGameData = 13;       // the game's own record

// A player of a table quit the hall.
struct HallQuitNotice {
    int32_t hallWindow;          // the hall's main window
    int32_t userId;
    int32_t tableNumber;
    int32_t chair;
};
static_assert(sizeof(HallQuitNotice) == 16, "a quit notice is 16 bytes");
static_assert(offsetof(HallQuitNotice, chair) == 12);

// How the client ended, sent plain to the hall: 47 int32 words.
struct HallStatusRecord {
    int32_t window;              // the frame, or 0 when start-up failed
    int32_t userId;
    int32_t tableNumber;
    int32_t chair;
    int32_t newMajorVersion;     // 0 unless the server reported a newer one
    int32_t lookerOn;
    int32_t wasPlaying;
    int32_t gameId;
    int32_t newMinorVersion;
    int32_t roomId;
    int32_t reserved[37];
};
static_assert(sizeof(HallStatusRecord) == 188, "a status record is 188 bytes");
static_assert(offsetof(HallStatusRecord, wasPlaying) == 24);
static_assert(offsetof(HallStatusRecord, roomId) == 36);

// The hall's answer to a signature request (enciphered like every hall record).
struct HallSignAnswer {
    int32_t userId;
    int32_t word4;
    char sign[260];              // zero-terminated; at most 255 characters are used
    uint32_t token;              // the request's token
};
static_assert(offsetof(HallSignAnswer, sign) == 8);
static_assert(offsetof(HallSignAnswer, token) == 268);
static_assert(sizeof(HallSignAnswer) == 272, "a signature answer is 272 bytes");
