#include "transport/FrameReceiver.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "transport/Frames.h"

namespace {

// A frame too short to hold a ChunkHeader; its length is taken as the frame's extent.
constexpr int32_t kHeaderlessFrameLength = 24;

}  // namespace

void CFrameReceiver::Assembly::Reset()
{
    context = MessageContext();
    body.Clear();
    frontSize = 0;
    split = false;
    wireSize = 0;
}

CFrameReceiver::CFrameReceiver(IFrameReceiverSink& sink, int32_t pieceSize, size_t messageLimit)
    : m_sink(sink), m_pieceSize(pieceSize), m_messageLimit(messageLimit)
{
}

void CFrameReceiver::Break()
{
    m_broken = true;
    m_stream.Clear();
    m_notification.Reset();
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
    // A frame begun in an earlier read is completed in the stream, a few bytes at a
    // time: the length field first, then the rest of the frame it announces.
    while (m_stream.GetSize() > 0 && n > 0) {
        const size_t have = m_stream.GetSize();
        size_t want = 0;
        if (have < kFrameLengthFieldSize) {
            want = kFrameLengthFieldSize - have;
        } else {
            // Scan kept these bytes only for a length it accepted.
            const int32_t length = LoadLeInt32(m_stream.GetAt(0));
            const size_t size = length > 0 ? size_t(length) + kFrameLengthFieldSize : 0;
            want = size > have ? size - have : 0;
        }
        if (want == 0) {
            Break();
            return FeedResult::Error;
        }
        const size_t take = n < want ? n : want;
        if (!m_stream.Append(p, take)) {
            Break();
            return FeedResult::Error;
        }
        p += take;
        n -= take;
        size_t consumed = 0;
        const FeedResult step = Scan(m_stream.GetAt(0), m_stream.GetSize(), consumed, context);
        if (m_broken)
            return FeedResult::Error;
        error = error || step == FeedResult::Error;
        m_stream.Discard(consumed);
    }
    // The whole frames are handled where they lie; only a partial one is kept.
    if (n > 0) {
        size_t consumed = 0;
        const FeedResult step = Scan(p, n, consumed, context);
        if (m_broken)
            return FeedResult::Error;
        error = error || step == FeedResult::Error;
        if (consumed < n && !m_stream.Append(p + consumed, n - consumed)) {
            Break();
            return FeedResult::Error;
        }
    }
    return error ? FeedResult::Error : FeedResult::Ok;
}

FeedResult CFrameReceiver::Scan(const uint8_t* bytes, size_t size, size_t& consumed, const FeedContext& context)
{
    const int32_t maxLength = MaxFrameLength(m_pieceSize);
    bool error = false;
    size_t offset = 0;
    consumed = 0;
    for (;;) {
        const size_t available = size - offset;
        if (available < kFrameLengthFieldSize)
            break;
        const uint8_t* frame = bytes + offset;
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
        const size_t frameSize = size_t(length) + kFrameLengthFieldSize;
        if (available < frameSize)
            break;
        if (!HandleFrame(frame, frameSize, context))
            error = true;
        offset += frameSize;
    }
    consumed = offset;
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

bool CFrameReceiver::AppendChunk(Assembly& assembly, const ChunkHeader& header, const uint8_t* piece, int32_t n,
                                 const FeedContext& context)
{
    if (header.chunkIndex == 1) {
        assembly.Reset();
        assembly.context.socket = context.socket;
        assembly.context.sequence = header.messageSequence;
        assembly.context.needReply = header.needReply;
        assembly.context.token = context.token;
        assembly.wireSize = kMessageContextSize;
        assembly.split = IsStoredBodyFront(piece, size_t(n));
    }
    // The cap counts the message as it was sent: its context and each [n][piece].
    const size_t added = 4 + size_t(n);
    if (assembly.wireSize > m_messageLimit || added > m_messageLimit - assembly.wireSize)
        return false;
    // n cannot pass the piece size (the frame length is checked against it); a join
    // would refuse it.
    if (n < 1 || n > m_pieceSize)
        return false;
    assembly.wireSize += added;
    size_t taken = 0;
    if (assembly.split && assembly.frontSize < kStoredBodyFront) {
        taken = std::min(kStoredBodyFront - assembly.frontSize, size_t(n));
        std::memcpy(assembly.front + assembly.frontSize, piece, taken);
        assembly.frontSize += taken;
    }
    const size_t rest = size_t(n) - taken;
    if (rest == 0)
        return true;
    CByteBuffer& body = assembly.body;
    size_t needed = body.GetSize() + rest;
    if (header.chunkIndex == 1 && header.lastChunk == 0) {
        // The first piece tells the size the rest will have (the data length, or the
        // outer stage's body size); that much is reserved at once, within the cap.
        size_t announced = 0;
        if (assembly.split) {
            if (assembly.frontSize == kStoredBodyFront) {
                const int32_t dataLength = LoadLeInt32(assembly.front + 2 * kStagePrefixSize + kBodyHeaderSize);
                announced = dataLength > 0 ? size_t(dataLength) : 0;
            }
        } else if (size_t(n) >= kStagePrefixSize) {
            StageHeader stage;
            int32_t bodySize = 0;
            ReadStagePrefix(piece, stage, bodySize);
            announced = bodySize > 0 ? kStagePrefixSize + size_t(bodySize) : 0;
        }
        needed = std::max(needed, std::min(announced, m_messageLimit));
    }
    // Doubling, not growing by each chunk: a message of many frames would otherwise be
    // copied once per frame.
    if (needed > body.GetCapacity() &&
        !body.Reserve(std::min(std::max(needed, body.GetCapacity() * 2), m_messageLimit + kMessageContextSize)))
        return false;
    return body.Append(piece + taken, rest);
}

DecomposeResult CFrameReceiver::Decompose(Assembly& assembly, MessageContextPtr& context, MessageRecordPtr& record,
                                          const FeedContext& feed)
{
    context.reset();
    record.reset();
    MessageContextPtr newContext = NewMessageContext();
    if (!newContext)
        return DecomposeResult::Malformed;
    *newContext = assembly.context;
    MessageRecordPtr newRecord;
    if (!assembly.split || assembly.frontSize != kStoredBodyFront ||
        !DecomposeStoredBody(assembly.front, assembly.body, newRecord)) {
        // The joined body as one run, with the stages undone in place.
        if (assembly.split && !assembly.body.Prepend(assembly.front, assembly.frontSize))
            return DecomposeResult::Malformed;
        assembly.split = false;
        assembly.frontSize = 0;
        const DecomposeResult result = DecomposeBody(assembly.body, newRecord, feed.stages, m_messageLimit);
        if (result != DecomposeResult::Ok)
            return result;
    }
    context = std::move(newContext);
    record = std::move(newRecord);
    return DecomposeResult::Ok;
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
        m_notification.Reset();
        m_assemblingSequence = 0;
        m_lastNotificationIndex = 0;
        return true;
    }
    if (!AppendChunk(m_notification, header, piece, n, context)) {
        // Over the size cap (or out of memory): the message is dropped and reported.
        m_notification.Reset();
        m_assemblingSequence = 0;
        m_lastNotificationIndex = 0;
        return false;
    }
    m_assemblingSequence = header.messageSequence;
    m_lastNotificationIndex = header.chunkIndex;
    if (header.lastChunk == 0)
        return true;

    m_assemblingSequence = 0;
    m_lastNotificationIndex = 0;
    MessageContextPtr messageContext;
    MessageRecordPtr record;
    const DecomposeResult result = Decompose(m_notification, messageContext, record, context);
    // The next message is assembled in the same block, unless the record took it.
    m_notification.Reset();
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
    m_reply.Reset();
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
    Assembly complete;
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
        std::swap(complete, m_reply);
        m_replyFinished = true;
    }

    MessageContextPtr messageContext;
    MessageRecordPtr record;
    const DecomposeResult result = Decompose(complete, messageContext, record, context);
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
