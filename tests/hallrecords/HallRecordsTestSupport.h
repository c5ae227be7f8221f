/*
 * Test input is made here from zeroed records, so fields a test doesn't set are 0. A test edits
 * the builder's members and then calls Build, which can produce consistent payloads as well as
 * contradictory ones. Build works on copies of the two header blocks, so a builder can be edited
 * and built again.
 */
#pragma once
// Enter data and server records put together byte by byte, as the hall and
// the server send them.

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "framework/HallRecords.h"

namespace hallrecordstest {

inline PlayerRecord MakeRecord(int32_t userId, int32_t chair, const char* name, int32_t looker = 0)
{
    PlayerRecord record{};
    record.userId = userId;
    record.chair = chair;
    record.lookerOn = looker;
    // Copies at most one byte less than the field, so the zeroed last byte always ends the text; a
    // longer name is cut.
    std::strncpy(record.name, name, sizeof record.name - 1);
    return record;
}

struct EnterDataBuilder {
    RoomInfoBlock room{};
    HallTableBlock table{};
    std::vector<PlayerRecord> chairs;
    std::vector<PlayerRecord> others;
    char titles[kLevelTitlesSize] = {};
    RoomListHead head{};
    std::vector<RoomEntry> rooms;
    // Counts written as they are when set, else taken from the vectors.
    int chairCount = -100;
    // -100 means not set. Tests use -1 and -2 as deliberately wrong counts, so those values can't
    // serve as the mark.
    int otherCount = -100;
    int roomCount = -100;

    void SetTitles(const char* text)
    {
        room.levelTitlesFlag = 1;
        std::memset(titles, 0, sizeof titles);
        // No terminating zero is copied; the memset supplies it. Text as long as the field or
        // longer leaves none.
        std::memcpy(titles, text, std::min(std::strlen(text), sizeof titles));
    }

    std::vector<uint8_t> Build() const
    {
        RoomInfoBlock r = room;
        HallTableBlock t = table;
        t.chairRecordCount = chairCount != -100 ? chairCount : int(chairs.size());
        t.otherRecordCount = otherCount != -100 ? otherCount : int(others.size());
        r.roomCount = roomCount != -100 ? roomCount : int(rooms.size());
        std::vector<uint8_t> bytes;
        auto put = [&](const void* p, size_t n) {
            const uint8_t* b = static_cast<const uint8_t*>(p);
            bytes.insert(bytes.end(), b, b + n);
        };
        // Counts must be in the copies before this point. The order of the puts is the payload's
        // layout.
        put(&r, sizeof r);
        put(&t, sizeof t);
        for (const PlayerRecord& record : chairs)
            put(&record, sizeof record);
        for (const PlayerRecord& record : others)
            put(&record, sizeof record);
        put(titles, sizeof titles);
        // No rooms means no list head either, so setting only roomCount to 2 claims a list that
        // isn't there.
        if (!rooms.empty()) {
            put(&head, sizeof head);
            for (const RoomEntry& entry : rooms)
                put(&entry, sizeof entry);
        }
        return bytes;
    }
};

inline PlayerBriefEntry MakeBriefEntry(int32_t userId, int32_t chair, const char* name)
{
    PlayerBriefEntry entry{};
    entry.brief.userId = userId;
    entry.brief.chair = chair;
    std::strncpy(entry.brief.name, name, sizeof entry.brief.name - 1);
    // Nonzero filler makes the tail stand out if it is ever read as part of the brief.
    std::memset(entry.tail, 0xEE, sizeof entry.tail);
    return entry;
}

}  // namespace hallrecordstest
