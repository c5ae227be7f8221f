/*
 * Builds the status record, chooses its kind, reads it back from bytes and prints it, all without
 * shared state. The sender uses MakeHallStatusRecord and HallStatusKind; the receiver uses
 * ReadHallStatusRecord and then DescribeHallStatus. The bytes are copied as they lie in memory, so
 * both ends need the same struct layout.
 */
#include "framework/HallStatus.h"

#include <cstdio>
#include <cstring>

HallStatusRecord MakeHallStatusRecord(const HallStatusFields& fields)
{
    HallStatusRecord record;
    // Clears the reserved words too, which are not set below and would otherwise hold leftover
    // stack bytes.
    std::memset(&record, 0, sizeof(record));
    record.window = fields.window;
    record.userId = fields.userId;
    record.tableNumber = fields.tableNumber;
    record.chair = fields.chair;
    record.newMajorVersion = fields.newMajorVersion;
    record.lookerOn = fields.lookerOn;
    record.wasPlaying = fields.wasPlaying;
    record.gameId = fields.gameId;
    record.newMinorVersion = fields.newMinorVersion;
    record.roomId = fields.roomId;
    return record;
}

uint32_t HallStatusKind(int32_t wasPlaying)
{
    return wasPlaying != 0 ? kHallCopyDataStatusWasPlaying : kHallCopyDataStatus;
}

bool ReadHallStatusRecord(const void* data, size_t size, HallStatusRecord& record)
{
    // A longer block is refused like a shorter one, and record then keeps its old content.
    if (!data || size != sizeof(HallStatusRecord))
        return false;
    std::memcpy(&record, data, sizeof(record));
    return true;
}

std::string DescribeHallStatus(uint32_t kind, const HallStatusRecord& record)
{
    bool tailZero = true;
    for (int32_t word : record.reserved)
        tailZero = tailZero && word == 0;
    // Eleven numbers of at most 11 characters and about 100 characters of labels fit; snprintf
    // would cut a longer line.
    char line[320];
    std::snprintf(line, sizeof(line),
                  "status kind=%u window=%d user=%d table=%d chair=%d newmajor=%d looker=%d wasplaying=%d game=%d "
                  "newminor=%d room=%d tail=%s",
                  unsigned(kind), int(record.window), int(record.userId), int(record.tableNumber), int(record.chair),
                  int(record.newMajorVersion), int(record.lookerOn), int(record.wasPlaying), int(record.gameId),
                  int(record.newMinorVersion), int(record.roomId), tailZero ? "zero" : "set");
    return line;
}
