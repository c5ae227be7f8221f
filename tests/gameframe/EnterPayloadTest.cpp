// The enter data's own length inside the hall's padded payload.

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "framework/HallCopyData.h"
#include "framework/HallEnterPayload.h"
#include "framework/HallRecords.h"

namespace {

// Builds a buffer of the exact length that the counts call for, plus zero bytes as padding. The
// counts are written as given, even when they are out of range.
std::vector<unsigned char> EnterData(int32_t chairs, int32_t others, int32_t rooms, size_t padding)
{
    // A negative count has no meaningful size, so a fixed 2000 bytes are used and EnterDataSize is
    // not asked.
    const size_t exact = chairs >= 0 && others >= 0 && rooms >= 0 ? EnterDataSize(chairs, others, rooms) : 2000;
    std::vector<unsigned char> data(exact + padding, 0);
    RoomInfoBlock room{};
    room.roomCount = rooms;
    HallTableBlock table{};
    table.chairRecordCount = chairs;
    table.otherRecordCount = others;
    std::memcpy(data.data(), &room, sizeof(room));
    // The table block follows the room block directly, which is where the counts are read from.
    std::memcpy(data.data() + sizeof(room), &table, sizeof(table));
    return data;
}

}  // namespace

TEST(EnterPayload, TheCountsGiveTheLengthWithinTheLastBlockOnly)
{
    struct Case {
        int32_t chairs, others, rooms;
        size_t padding;
        bool trimmed;
    };
    // The first row takes its padding from HallPayloadLength itself. Up to 15 bytes pass as
    // padding, so 12 are cut off while 16 leave the length as it was.
    const Case cases[] = {
        {1, 0, 0, HallPayloadLength(EnterDataSize(1, 0, 0)) - EnterDataSize(1, 0, 0), true},
        {4, 2, 3, 12, true},
        {1, 0, 0, 0, true},
        {1, 0, 0, 16, false},   // more than a block behind it: not padding
        {9, 0, 0, 12, false},   // counts out of range
        {1, -1, 0, 12, false},
        {1, 0, 33, 12, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.chairs << "/" << c.others << "/" << c.rooms << "+" << c.padding);
        const std::vector<unsigned char> data = EnterData(c.chairs, c.others, c.rooms, c.padding);
        const size_t length = EnterDataPayloadLength(data.data(), data.size());
        // An untrimmed case must return the full size, not zero or an error.
        EXPECT_EQ(length, c.trimmed ? data.size() - c.padding : data.size());
    }
    // Shorter than its blocks, or nothing at all.
    const std::vector<unsigned char> shortData(100, 0);
    EXPECT_EQ(EnterDataPayloadLength(shortData.data(), shortData.size()), 100u);
    // With no data the given length comes back unchanged, so the pointer must not be read.
    EXPECT_EQ(EnterDataPayloadLength(nullptr, 5), 5u);
}
