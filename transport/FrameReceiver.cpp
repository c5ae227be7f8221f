#include "transport/FrameReceiver.h"

#include <algorithm>

#include "transport/Frames.h"

namespace {

// Bytes appended to the stream before it is scanned: a large read never sits in memory
// whole.
constexpr size_t kScanStep = 65536;
// A frame too short to hold a ChunkHeader; its length is taken as the frame's extent.
constexpr int32_t kHeaderlessFrameLength = 24;

}  // namespace

CFrameReceiver::CFrameReceiver(IFrameReceiverSink& sink, int32_t pieceSize, size_t messageLimit)
    : m_sink(sink), m_pieceSize(pieceSize), m_messageLimit(messageLimit)
{
}

void CFrameReceiver::Break()
{
    m_broken = true;
    m_stream.Clear();
    m_notification.Clear();
    m_assemblingSequence = 0;
    m_lastNotificationIndex = 0;
}

FeedResult CFrameReceiver::Feed(const void* bytes, size_t n, const FeedContext& context)
{
    if (m_broken)
        return FeedResult::Broken;
    if (m_pieceSize < 1 || m_pieceSize > kMaxPieceSize) {
        Break();
        return FeedResult::Error;
    }
    if (n && !bytes)
        return FeedResult::Ok;
    const uint8_t* p = static_cast<const uint8_t*>(bytes);
    bool error = false;
    do {
        const size_t take = n < kScanStep ? n : kScanStep;
        if (!m_stream.Append(p, take)) {
            Break();
            return FeedResult::Error;
        }
        p += take;
        n -= take;
        const FeedResult step = Scan(context);
        if (m_broken)
            return FeedResult::Error;
        error = error || step == FeedResult::Error;
    } while (n > 0);
    return error ? FeedResult::Error : FeedResult::Ok;
}

FeedResult CFrameReceiver::Scan(const FeedContext& context)
{
    const int32_t maxLength = MaxFrameLength(m_pieceSize);
    bool error = false;
    size_t offset = 0;
    for (;;) {
        const size_t available = m_stream.GetSize() - offset;
        if (available < kFrameLengthFieldSize)
            break;
        const uint8_t* frame = m_stream.GetAt(offset);
        const int32_t length = LoadLeInt32(frame);
        if (length == kHeaderlessFrameLength) {
            // Passes the length check but cannot hold a header: skipped as a bad frame.
            if (available < size_t(length) + kFrameLengthFieldSize)
                break;
            offset += size_t(length) + kFrameLengthFieldSize;
            error = true;
            continue;
        }
        if (length <= kFrameOverhead || length > maxLength) {
            // Checked as soon as the four bytes are in: nothing after a length the
            // stream cannot have can be trusted to start a frame.
            Break();
            return FeedResult::Error;
        }
        const size_t size = size_t(length) + kFrameLengthFieldSize;
        if (available < size)
            break;
        if (!HandleFrame(frame, size, context))
            error = true;
        offset += size;
    }
    m_stream.Discard(offset);
    return error ? FeedResult::Error : FeedResult::Ok;
}

bool CFrameReceiver::HandleFrame(const uint8_t* frame, size_t size, const FeedContext& context)
{
    const int32_t n = LoadLeInt32(frame + kFramePieceLengthOffset);
    if (n < 1 || size_t(n) != size - kFramePieceOffset)
        return false;
    ChunkHeader header;
    ReadChunkHeader(frame + kFrameHeaderOffset, header);
    if (header.crcFlag != 0 && ComputeFrameCrc(frame, size) != header.crc)
        return false;
    if (header.messageSequence <= 0 || header.chunkIndex <= 0)
        return false;
    const uint8_t* piece = frame + kFramePieceOffset;
    switch (header.kind) {
    case kChunkKindMessage:
        return HandleMessageChunk(header, piece, n, context);
    case kChunkKindReply:
        return HandleReplyChunk(header, piece, n, context);
    default:
        return false;
    }
}

bool CFrameReceiver::AppendChunk(CByteBuffer& assembly, const ChunkHeader& header, const uint8_t* piece, int32_t n,
                                 const FeedContext& context)
{
    if (header.chunkIndex == 1) {
        assembly.Clear();
        MessageContext start;
        start.socket = context.socket;
        start.sequence = header.messageSequence;
        start.needReply = header.needReply;
        start.token = context.token;
        uint8_t bytes[kMessageContextSize];
        WriteMessageContext(bytes, start);
        if (!assembly.Append(bytes, sizeof(bytes)))
            return false;
    }
    const size_t added = 4 + size_t(n);
    if (assembly.GetSize() > m_messageLimit || added > m_messageLimit - assembly.GetSize())
        return false;
    // Doubling, not growing by each chunk: a message of many frames would otherwise be
    // copied once per frame.
    const size_t needed = assembly.GetSize() + added;
    if (needed > assembly.GetCapacity() &&
        !assembly.Reserve(std::min(std::max(needed, assembly.GetCapacity() * 2), m_messageLimit + kMessageContextSize)))
        return false;
    uint8_t length[4];
    StoreLeInt32(length, n);
    return assembly.Append(length, sizeof(length)) && assembly.Append(piece, size_t(n));
}

bool CFrameReceiver::HandleMessageChunk(const ChunkHeader& header, const uint8_t* piece, int32_t n,
                                        const FeedContext& context)
{
    if (m_assemblingSequence == 0) {
        if (header.chunkIndex != 1)
            return true;   // the rest of a message whose start was missed
    } else if (header.messageSequence != m_assemblingSequence ||
               int64_t(header.chunkIndex) != int64_t(m_lastNotificationIndex) + 1) {
        // Out of order: the partial message and this chunk are dropped.
        m_notification.Clear();
        m_assemblingSequence = 0;
        m_lastNotificationIndex = 0;
        return true;
    }
    if (!AppendChunk(m_notification, header, piece, n, context)) {
        // Over the size cap (or out of memory): the message is dropped and reported.
        m_notification.Clear();
        m_assemblingSequence = 0;
        m_lastNotificationIndex = 0;
        return false;
    }
    m_assemblingSequence = header.messageSequence;
    m_lastNotificationIndex = header.chunkIndex;
    if (header.lastChunk == 0)
        return true;

    CByteBuffer complete;
    complete.Swap(m_notification);
    m_assemblingSequence = 0;
    m_lastNotificationIndex = 0;
    MessageContextPtr messageContext;
    MessageRecordPtr record;
    const DecomposeResult result = DecomposeMessage(complete.GetAt(0), complete.GetSize(), messageContext, record,
                                                    context.stages, m_pieceSize, m_messageLimit);
    // The next message is assembled in the same block instead of growing a new one.
    complete.Clear();
    m_notification.Swap(complete);
    switch (result) {
    case DecomposeResult::Ok:
        m_sink.OnNotification(std::move(messageContext), std::move(record));
        return true;
    case DecomposeResult::TooLarge:
        return false;
    case DecomposeResult::Malformed:
    default:
        return true;   // dropped without a notification
    }
}

void CFrameReceiver::CancelReplyLocked()
{
    m_reply.Clear();
    m_awaitedSequence = 0;
    m_lastReplyIndex = 0;
    m_replyFinished = false;
}

void CFrameReceiver::ExpectReply(int32_t sequence)
{
    std::lock_guard<std::mutex> guard(m_replyLock);
    CancelReplyLocked();
    m_awaitedSequence = sequence > 0 ? sequence : 0;
}

int32_t CFrameReceiver::GetExpectedReply() const
{
    std::lock_guard<std::mutex> guard(m_replyLock);
    return m_awaitedSequence;
}

bool CFrameReceiver::HandleReplyChunk(const ChunkHeader& header, const uint8_t* piece, int32_t n,
                                      const FeedContext& context)
{
    const int32_t sequence = header.messageSequence;
    CByteBuffer complete;
    {
        std::lock_guard<std::mutex> guard(m_replyLock);
        if (m_awaitedSequence == 0)
            return false;
        if (sequence < m_awaitedSequence)
            return true;   // a late reply to an abandoned request
        if (sequence > m_awaitedSequence) {
            CancelReplyLocked();
            return false;
        }
        if (m_replyFinished || header.chunkIndex <= m_lastReplyIndex)
            return true;   // repeats what was taken
        if (int64_t(header.chunkIndex) != int64_t(m_lastReplyIndex) + 1) {
            CancelReplyLocked();
            return false;
        }
        if (!AppendChunk(m_reply, header, piece, n, context)) {
            CancelReplyLocked();
            return false;
        }
        m_lastReplyIndex = header.chunkIndex;
        if (header.lastChunk == 0)
            return true;
        complete.Swap(m_reply);
        m_replyFinished = true;
    }

    MessageContextPtr messageContext;
    MessageRecordPtr record;
    const DecomposeResult result = DecomposeMessage(complete.GetAt(0), complete.GetSize(), messageContext, record,
                                                    context.stages, m_pieceSize, m_messageLimit);
    if (result == DecomposeResult::Malformed)
        return true;   // never delivered; the request runs into its time-out
    {
        std::lock_guard<std::mutex> guard(m_replyLock);
        // A request that gave up may have registered a newer sequence meanwhile.
        if (m_awaitedSequence != sequence)
            return result == DecomposeResult::Ok;
        CancelReplyLocked();
    }
    if (result == DecomposeResult::TooLarge)
        return false;
    m_sink.OnReply(sequence, std::move(messageContext), std::move(record));
    return true;
}
