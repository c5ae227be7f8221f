// Feeds arbitrary bytes, cut into arbitrary reads, to the frame scanner and both
// reassembly machines.
//
// Input: [options][cut seed][stream...]. options bits 0-1: awaited reply sequence
// (0 none); bit 2: a small message cap; bit 3: piece size 100; bit 4: zlib settings.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "FuzzSupport.h"
#include "transport/FrameReceiver.h"

namespace {

// Receives what the scanner delivers and aborts on a message that breaks the rules below, which
// the fuzzer records as a crash.
class CheckingSink : public IFrameReceiverSink
{
public:
    void OnNotification(MessageContextPtr context, MessageRecordPtr record) override { Check(*context, *record); }
    void OnReply(int32_t sequence, MessageContextPtr context, MessageRecordPtr record) override
    {
        if (sequence <= 0 || context->sequence != sequence)
            std::abort();
        Check(*context, *record);
    }

private:
    static void Check(const MessageContext& context, const MessageRecord& record)
    {
        // The data pointer must be set exactly when the length is above zero.
        if (context.sequence <= 0 || record.dataLength < 0 || size_t(record.dataLength) > kMaxMessageBytes ||
            (record.dataLength > 0) != (record.data != nullptr))
            std::abort();
        // Volatile keeps the compiler from dropping the reads, so a length larger than its buffer
        // can show up under a memory checker.
        volatile uint8_t sum = 0;
        for (int32_t i = 0; i < record.dataLength; ++i)
            sum = uint8_t(sum + record.data[i]);
    }
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const uint8_t options = data[0];
    // Spreads the one seed byte over 32 bits; the arithmetic is unsigned and may wrap.
    uint32_t cut = data[1] * 2654435761u + 1;
    data += 2;
    size -= 2;

    CheckingSink sink;
    CFrameReceiver receiver(sink, (options & 8) ? 100 : kPieceSize, (options & 4) ? 16384 : kMaxMessageBytes);
    if (options & 3)
        receiver.ExpectReply(options & 3);
    FeedContext context;
    // Socket and token stay the same for the whole run, so all reads count as one connection.
    context.socket = 1;
    context.token = 1;
    context.stages = FuzzStages((options & 16) ? kStageZlib : 0);

    while (size > 0) {
        cut = cut * 1103515245u + 12345u;
        // Gives 1 to 700 bytes, so the loop always advances. The upper bits are used because the
        // low bits of such a generator repeat quickly.
        size_t take = 1 + (cut >> 16) % 700;
        if (take > size)
            take = size;
        if (receiver.Feed(data, take, context) == FeedResult::Broken)
            break;
        data += take;
        size -= take;
    }
    return 0;
}
