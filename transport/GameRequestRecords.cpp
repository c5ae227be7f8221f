/*
 * Reads single words from reply data that may end early.
 */
#include "transport/GameRequestRecords.h"

#include "transport/WireFormat.h"

int32_t ReadReplyInt32(const uint8_t* data, int32_t size, size_t offset)
{
    uint8_t word[4] = {};
    if (data && size > 0 && offset < size_t(size)) {
        // Size 6 and offset 4 leave 2 bytes to copy; the upper two stay 0.
        const size_t available = size_t(size) - offset;
        std::memcpy(word, data + offset, available < sizeof(word) ? available : sizeof(word));
    }
    return LoadLeInt32(word);
}
