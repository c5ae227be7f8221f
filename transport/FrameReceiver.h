#pragma once
// The receiving half of a peer: the frame scanner over the received byte stream, the
// reassembly of server messages (kind 1) and of the awaited reply (kind 2), and their
// decomposition. The socket's worker only feeds it bytes; nothing here touches a socket.

#include <cstddef>
#include <cstdint>
#include <mutex>

#include "transport/ByteBuffer.h"
#include "transport/HzqTransform.h"
#include "transport/Message.h"
#include "transport/WireFormat.h"

// Receives what the frames complete; called on the feeding thread, with no lock held.
class IFrameReceiverSink
{
public:
    virtual ~IFrameReceiverSink() = default;
    // A complete server message; the sink owns both records from here on.
    virtual void OnNotification(MessageContextPtr context, MessageRecordPtr record) = 0;
    // The complete reply to the awaited sequence; the awaiting is already cancelled.
    virtual void OnReply(int32_t sequence, MessageContextPtr context, MessageRecordPtr record) = 0;
};

// What the connection tells the receiver with each read.
struct FeedContext
{
    int32_t socket = 0;
    int32_t token = 0;
    StageSettings stages;
};

enum class FeedResult
{
    Ok,       // nothing to report
    Error,    // post one transport-error notification (code 2) for this read
    Broken,   // the stream broke earlier and was reported then; the bytes were dropped
};

class CFrameReceiver
{
public:
    // A piece size outside 1..kMaxPieceSize breaks the stream at the first byte.
    explicit CFrameReceiver(IFrameReceiverSink& sink, int32_t pieceSize = kPieceSize,
                            size_t messageLimit = kMaxMessageBytes);
    CFrameReceiver(const CFrameReceiver&) = delete;
    CFrameReceiver& operator=(const CFrameReceiver&) = delete;

    // Appends received bytes and handles every frame they complete. Only the worker
    // thread feeds.
    FeedResult Feed(const void* bytes, size_t n, const FeedContext& context);

    // Registers the reply sequence a request waits for (before its first frame goes
    // out) and empties the reply assembly. 0 awaits nothing. Any thread.
    void ExpectReply(int32_t sequence);
    int32_t GetExpectedReply() const;

    bool IsBroken() const { return m_broken; }
    // Received bytes that wait for the rest of their frame.
    size_t GetBufferedBytes() const { return m_stream.GetSize(); }

private:
    // A message being reassembled: its pieces are joined as they come. With both stages
    // stored (seen in the first piece) the prefixes are kept apart from the data, which
    // then starts its block and becomes the record's data as it is.
    struct Assembly
    {
        MessageContext context;
        CByteBuffer body;
        uint8_t front[kStoredBodyFront] = {};
        size_t frontSize = 0;
        bool split = false;
        size_t wireSize = 0;   // context plus [n][piece] per chunk: what the cap counts
        void Reset();
    };

    // One complete frame; false when it counts as a transport error.
    bool HandleFrame(const uint8_t* frame, size_t size, const FeedContext& context);
    bool HandleMessageChunk(const ChunkHeader& header, const uint8_t* piece, int32_t n, const FeedContext& context);
    bool HandleReplyChunk(const ChunkHeader& header, const uint8_t* piece, int32_t n, const FeedContext& context);
    // Starts an assembly with the context of its first chunk, or appends a chunk.
    bool AppendChunk(Assembly& assembly, const ChunkHeader& header, const uint8_t* piece, int32_t n,
                     const FeedContext& context);
    DecomposeResult Decompose(Assembly& assembly, MessageContextPtr& context, MessageRecordPtr& record,
                              const FeedContext& feed);
    // Handles the whole frames at the start of bytes; consumed is how many bytes they
    // took. Breaks the stream (and returns Error) at a length it cannot have.
    FeedResult Scan(const uint8_t* bytes, size_t size, size_t& consumed, const FeedContext& context);
    void Break();
    void CancelReplyLocked();

    IFrameReceiverSink& m_sink;
    const int32_t m_pieceSize;
    const size_t m_messageLimit;

    // Worker thread only.
    CByteBuffer m_stream;
    bool m_broken = false;
    Assembly m_notification;
    int32_t m_assemblingSequence = 0;
    int32_t m_lastNotificationIndex = 0;

    // Shared with the requesting thread, under m_replyLock.
    mutable std::mutex m_replyLock;
    Assembly m_reply;
    int32_t m_awaitedSequence = 0;
    int32_t m_lastReplyIndex = 0;
    bool m_replyFinished = false;   // the awaited reply completed but did not decompose
};
