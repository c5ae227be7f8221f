/*
 * Finds the enter data's own length in a padded payload by copying out the two leading blocks and
 * computing the size from their counts.
 */
#include "framework/HallEnterPayload.h"

#include <cstring>

#include "framework/HallRecords.h"
#include "transport/AesCipher.h"

size_t EnterDataPayloadLength(const void* payload, size_t size)
{
    if (!payload || size < kEnterDataRecordsOffset)
        return size;
    RoomInfoBlock room;
    HallTableBlock table;
    const auto* bytes = static_cast<const unsigned char*>(payload);
    std::memcpy(&room, bytes, sizeof(room));
    std::memcpy(&table, bytes + sizeof(room), sizeof(table));
    const int32_t chairs = table.chairRecordCount;
    const int32_t others = table.otherRecordCount;
    const int32_t rooms = room.roomCount;
    if (chairs < 0 || chairs > kRecordChairs || others < 0 || others > kMaxOtherUsers || rooms < 0 ||
        rooms > kMaxRoomEntries)
        return size;
    const size_t exact = EnterDataSize(chairs, others, rooms);
    // The gap must be under one block: in a payload of 112 bytes, an exact size of 100 is
    // returned, but 96 leaves a gap of 16 and gives 112.
    return exact <= size && size - exact < CAesCipher::kBlockSize ? exact : size;
}
