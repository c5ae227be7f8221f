/*
 * Picks deflate or inflate from the stage flags and refuses flags that name neither or both.
 */
#include "transport/HzqCompressor.h"

#include "transport/WireFormat.h"

InflateResult CHzqCompressor::Process(const uint8_t* input, size_t length, CByteBuffer& output, size_t limit,
                                      int32_t flags)
{
    if (!(flags & kStageZlib))
        return InflateResult::Failed;
    switch (flags & kStageDirectionMask) {
    case kStageEncode:
        // Deflating reports only success or failure, and limit plays no part in it.
        return CompressBuffer(input, length, output) ? InflateResult::Ok : InflateResult::Failed;
    case kStageDecode:
        return DecompressBuffer(input, length, output, limit);
    default:
        return InflateResult::Failed;
    }
}
