#pragma once
// The status record that tells the hall how the client ended, and its reading
// on the hall's side (the test hall logs it).

#include <cstddef>
#include <cstdint>
#include <string>

#include "framework/HallRecords.h"

struct HallStatusFields {
    int32_t window = 0;
    int32_t userId = 0;
    int32_t tableNumber = 0;
    int32_t chair = 0;
    int32_t newMajorVersion = 0;
    int32_t lookerOn = 0;
    int32_t wasPlaying = 0;
    int32_t gameId = 0;
    int32_t newMinorVersion = 0;
    int32_t roomId = 0;
};

// The record, words 10 to 46 zero.
HallStatusRecord MakeHallStatusRecord(const HallStatusFields& fields);
// Kind 5 when the connection was lost during a game, else 2.
uint32_t HallStatusKind(int32_t wasPlaying);
// False unless data is one whole record.
bool ReadHallStatusRecord(const void* data, size_t size, HallStatusRecord& record);
// One line naming every field, e.g. "status kind=2 window=0 user=7 ...".
std::string DescribeHallStatus(uint32_t kind, const HallStatusRecord& record);
