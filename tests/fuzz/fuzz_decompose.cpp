// Decomposes arbitrary reassembled messages with both stages, and unwraps arbitrary
// staged bodies directly.
//
// Input: [options][bytes...]. options bit 0: zlib settings; bit 1: piece size 100;
// bit 2: the bytes are a staged body rather than a reassembled message.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "FuzzSupport.h"
#include "transport/Message.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const uint8_t options = data[0];
    ++data;
    --size;
    const StageSettings stages = FuzzStages((options & 1) ? kStageZlib : 0);

    if (options & 4) {
        CByteBuffer body;
        if (!body.Append(data, size))
            return 0;
        CHzqTransform transform(stages);
        if (transform.Run(body, kTransformUnwrap) == StageResult::Ok) {
            if (body.GetSize() > kMaxMessageBytes)
                std::abort();
            MessageRecord record;
            ParseMessageBody(body.GetAt(0), body.GetSize(), record);
            FreeMessageData(&record);
        }
        return 0;
    }

    MessageContextPtr context;
    MessageRecordPtr record;
    const DecomposeResult result =
        DecomposeMessage(data, size, context, record, stages, (options & 2) ? 100 : kPieceSize);
    if ((result == DecomposeResult::Ok) != (context && record))
        std::abort();
    if (record && (record->dataLength < 0 || (record->dataLength > 0) != (record->data != nullptr)))
        std::abort();
    return 0;
}
