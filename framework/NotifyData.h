#pragma once
// Reading a server notification's lent data: every read checked against its size,
// every refusal logged with the code and the size.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "transport/Log.h"

// The formatted text, or empty when it cannot be made; at most 1023 bytes.
std::string FormatNotifyText(const char* format, ...) HZQ_PRINTF_FORMAT(1, 2);

// Logs "<kind> <code> of <size> bytes refused: <why>" and answers false.
bool RefuseNotification(const char* kind, int32_t code, size_t size, const char* why);

// The record when the data holds at least `needed` bytes of it; the bytes
// beyond the data stay zero.
template <typename Record>
bool ReadNotifyRecord(const void* data, size_t size, size_t needed, Record& record, const char* kind, int32_t code)
{
    record = Record{};
    if (!data || size < needed)
        return RefuseNotification(kind, code, size, "too short");
    std::memcpy(&record, data, size < sizeof record ? size : sizeof record);
    return true;
}
