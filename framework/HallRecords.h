#pragma once
// Records of the hall and the game server that carry players: the player
// brief, the seat list and the head of the enter reply. Byte layouts of
// little-endian int32 words and zero-terminated texts in fixed fields.

#include <cstddef>
#include <cstdint>

// Records carry at most this many chairs.
constexpr int kRecordChairs = 8;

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
