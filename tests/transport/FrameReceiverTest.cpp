/*
 * Feeds framed byte streams to a receiver and records the messages it hands to its sink. Helpers
 * build a record, stage it and cut it into frames; the receiver finds frame boundaries, checks
 * each frame, joins the pieces and decomposes the result before calling the sink. Notifications
 * and replies are assembled separately, and a reply counts only after ExpectReply has named its
 * sequence. The tests keep apart outcomes a caller must treat differently: a silent drop, an Error
 * after which the stream still works, and a Broken stream that takes nothing more.
 */
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "transport/FrameReceiver.h"
#include "transport/Log.h"
#include "TransportTestSupport.h"

namespace {

// A copy of one delivery, kept by value so the tests can inspect it after the context and record
// have been released.
struct Delivered
{
    int32_t sequence = 0;   // the reply's sequence; 0 for notifications
    MessageContext context;
    int32_t code = 0;
    Bytes data;
};

// Keeps deliveries in arrival order, in separate lists by kind, so a message sent down the wrong
// path shows up as a wrong count.
class RecordingSink : public IFrameReceiverSink
{
public:
    void OnNotification(MessageContextPtr context, MessageRecordPtr record) override
    {
        notifications.push_back({0, *context, record->code, RecordData(*record)});
    }
    void OnReply(int32_t sequence, MessageContextPtr context, MessageRecordPtr record) override
    {
        replies.push_back({sequence, *context, record->code, RecordData(*record)});
    }

    std::vector<Delivered> notifications;
    std::vector<Delivered> replies;
};

// Shared setup: one key, one feed context and one receiver. Frames and Feed use the same stages,
// so what a test builds is decodable unless it swaps the key.
class Receiver : public ::testing::Test
{
protected:
    void SetUp() override
    {
        LogInit(nullptr, kLogCrLf);   // refusals log; keep them out of files
        m_key = GenerateKey();
        m_context.socket = 17;
        m_context.token = 4;
        m_context.stages = AesStages(m_key);
    }
    void TearDown() override { LogInit(nullptr, kLogDefaultFlags); }

    FeedResult Feed(const Bytes& bytes) { return m_receiver.Feed(bytes.data(), bytes.size(), m_context); }

    // Builds the frames of one complete message with the current stages of the context; a test
    // that changes m_context.stages affects both building and feeding.
    std::vector<Bytes> Frames(int32_t kind, int32_t sequence, const Bytes& data, int32_t code = 100,
                              bool withCrc = true, bool needReply = false)
    {
        MessageRecordPtr record = MakeRecord(code, data);
        return MessageFrames(*record, m_context.stages, kind, sequence, m_serials, withCrc, needReply);
    }

    Bytes m_key;
    FeedContext m_context;
    std::atomic<int32_t> m_serials{0};
    // Declared before the receiver that is given it, so the sink is constructed first and
    // destroyed last.
    RecordingSink m_sink;
    CFrameReceiver m_receiver{m_sink};
};

// Makes the start of a stream with a chosen length field and zeros after it. The total must be at
// least 4, the size of that field.
Bytes WithLength(int32_t length, size_t total)
{
    Bytes b(total, 0);
    StoreLeInt32(b.data(), length);
    return b;
}

}  // namespace

TEST_F(Receiver, ANotificationArrivesWithItsContext)
{
    const Bytes data = PatternBytes(300);
    const auto frames = Frames(kChunkKindMessage, 7, data, 201308, true, true);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(Feed(frames[0]), FeedResult::Ok);
    ASSERT_EQ(m_sink.notifications.size(), 1u);
    const Delivered& d = m_sink.notifications[0];
    EXPECT_EQ(d.code, 201308);
    EXPECT_EQ(d.data, data);
    EXPECT_EQ(d.context.socket, 17);
    EXPECT_EQ(d.context.sequence, 7);
    EXPECT_EQ(d.context.needReply, 1);
    EXPECT_EQ(d.context.token, 4);
    // Zero buffered bytes show that the whole frame was consumed along with the delivery.
    EXPECT_EQ(m_receiver.GetBufferedBytes(), 0u);
}

TEST_F(Receiver, MessagesOfManyPiecesReassemble)
{
    // AES stages: 20 + the enciphered 48 + L bytes, in pieces of 4000.
    for (const auto& [size, count] : {std::pair<size_t, size_t>{100, 1}, {3932, 2}, {20000, 6}}) {
        // For 3932 bytes, 48 + 3932 = 3980 enciphers to 3984, and the 20 in front make 4004, just
        // past one piece. For 20000 the total is 20084, so a sixth piece carries the last 84
        // bytes.
        const Bytes data = PatternBytes(size, uint32_t(size));
        const auto frames = Frames(kChunkKindMessage, 1, data);
        EXPECT_EQ(frames.size(), count) << size;
        for (const auto& f : frames)
            EXPECT_EQ(Feed(f), FeedResult::Ok);
        ASSERT_EQ(m_sink.notifications.size(), 1u) << size;
        EXPECT_EQ(m_sink.notifications[0].data, data);
        m_sink.notifications.clear();
    }
}

TEST_F(Receiver, AFrameSplitOverReadsWaitsForItsLastByte)
{
    const Bytes frame = Frames(kChunkKindMessage, 1, PatternBytes(500))[0];
    // Three bytes do not even complete the length field, so the receiver must hold them without
    // reading a length.
    EXPECT_EQ(Feed(Bytes(frame.begin(), frame.begin() + 3)), FeedResult::Ok);
    EXPECT_EQ(Feed(Bytes(frame.begin() + 3, frame.begin() + 200)), FeedResult::Ok);
    EXPECT_EQ(Feed(Bytes(frame.begin() + 200, frame.end() - 1)), FeedResult::Ok);
    EXPECT_TRUE(m_sink.notifications.empty());
    // The frame stays buffered in full until its last byte is in; parts of it are not consumed
    // early.
    EXPECT_EQ(m_receiver.GetBufferedBytes(), frame.size() - 1);
    EXPECT_EQ(Feed(Bytes(frame.end() - 1, frame.end())), FeedResult::Ok);
    EXPECT_EQ(m_sink.notifications.size(), 1u);
}

TEST_F(Receiver, ByteByByteAndAllAtOnceGiveTheSameMessages)
{
    // The first message takes three frames and the second one, so the stream has boundaries both
    // inside a message and between messages.
    const auto a = Frames(kChunkKindMessage, 1, PatternBytes(9000, 1), 1);
    const auto b = Frames(kChunkKindMessage, 2, PatternBytes(10, 2), 2);
    const Bytes stream = Join({Join(a), Join(b)});
    for (uint8_t byte : stream)
        ASSERT_EQ(m_receiver.Feed(&byte, 1, m_context), FeedResult::Ok);
    ASSERT_EQ(m_sink.notifications.size(), 2u);
    EXPECT_EQ(m_sink.notifications[0].code, 1);
    EXPECT_EQ(m_sink.notifications[1].code, 2);

    RecordingSink sink;
    // A second receiver gets the same stream in one call and must loop over four frames. How the
    // reads are cut must not affect the result.
    CFrameReceiver whole(sink);
    EXPECT_EQ(whole.Feed(stream.data(), stream.size(), m_context), FeedResult::Ok);
    ASSERT_EQ(sink.notifications.size(), 2u);
    EXPECT_EQ(sink.notifications[0].data, m_sink.notifications[0].data);
    EXPECT_EQ(sink.notifications[1].data, m_sink.notifications[1].data);
}

TEST_F(Receiver, CrcIsCheckedWhenItsFlagIsSet)
{
    Bytes frame = Frames(kChunkKindMessage, 1, PatternBytes(40))[0];
    // Damages the stored CRC and leaves the data alone. The frame's length is still good, so the
    // receiver can skip it and the stream stays usable.
    frame[kFrameCrcOffset] ^= 0x01;
    EXPECT_EQ(Feed(frame), FeedResult::Error);
    EXPECT_TRUE(m_sink.notifications.empty());
    EXPECT_FALSE(m_receiver.IsBroken());

    // With the flag at 0 the wrong CRC is not looked at. Acceptance also shows that the earlier
    // refusal left no partial state behind.
    StoreLeInt32(frame.data() + kFrameCrcFlagOffset, 0);   // same frame, no CRC claimed
    EXPECT_EQ(Feed(frame), FeedResult::Ok);
    EXPECT_EQ(m_sink.notifications.size(), 1u);

    const Bytes unsealed = Frames(kChunkKindMessage, 2, PatternBytes(40), 5, false)[0];
    EXPECT_EQ(LoadLeInt32(unsealed.data() + kFrameCrcFlagOffset), 0);
    EXPECT_EQ(Feed(unsealed), FeedResult::Ok);
    EXPECT_EQ(m_sink.notifications.size(), 2u);
}

TEST_F(Receiver, ABadFrameIsReportedOnceAndTheNextFrameStillCounts)
{
    Bytes bad = Frames(kChunkKindMessage, 1, PatternBytes(40))[0];
    bad.back() ^= 0xFF;   // CRC mismatch
    const Bytes good = Frames(kChunkKindMessage, 2, PatternBytes(40))[0];
    // All three frames arrive in one call. The result is Error even though the last frame was good
    // and delivered, so Error does not mean that the call delivered nothing.
    EXPECT_EQ(Feed(Join({bad, bad, good})), FeedResult::Error);
    EXPECT_EQ(m_sink.notifications.size(), 1u);
    EXPECT_EQ(Feed(good), FeedResult::Ok);
    EXPECT_EQ(m_sink.notifications.size(), 2u);
}

TEST_F(Receiver, LengthsOutsideTheRangeBreakTheStreamAtOnce)
{
    // The length counts what follows its own four bytes: 56 of header plus a piece of 1 to 4000.
    // Valid values are therefore 57 to 4056, and 56, an empty piece, is refused. 24 is a special
    // case with its own test below.
    const int32_t cases[] = {0, -1, 1, 23, 25, 56, 4057, 1 << 30, std::numeric_limits<int32_t>::max(),
                             std::numeric_limits<int32_t>::min()};
    const Bytes good = Frames(kChunkKindMessage, 1, PatternBytes(40))[0];
    for (int32_t length : cases) {
        RecordingSink sink;
        CFrameReceiver receiver(sink);
        // Only the four length bytes are in: the length is judged before more arrives.
        const Bytes head = WithLength(length, 4);
        // The first call reports Error and later ones Broken. Without a trusted length the next
        // boundary cannot be found, so the connection's stream is lost, unlike after a bad CRC.
        EXPECT_EQ(receiver.Feed(head.data(), head.size(), m_context), FeedResult::Error) << length;
        EXPECT_TRUE(receiver.IsBroken()) << length;
        EXPECT_EQ(receiver.GetBufferedBytes(), 0u) << length;
        // Nothing more is taken from this stream and nothing more is reported.
        EXPECT_EQ(receiver.Feed(good.data(), good.size(), m_context), FeedResult::Broken) << length;
        EXPECT_TRUE(sink.notifications.empty()) << length;
        EXPECT_EQ(receiver.GetBufferedBytes(), 0u) << length;
    }
}

TEST_F(Receiver, TheLargestFramePassesAndOneByteMoreBreaks)
{
    // A full piece gives 56 + 4000 = 4056, the upper limit. The chunk has index 2, so it passes
    // the frame checks without starting a message.
    const Bytes largest = MakeFrame(Chunk(kChunkKindMessage, 1, 2, false), PatternBytes(4000));
    EXPECT_EQ(LoadLeInt32(largest.data()), 4056);
    EXPECT_EQ(Feed(largest), FeedResult::Ok);   // ignored chunk: nothing in assembly
    EXPECT_FALSE(m_receiver.IsBroken());
    EXPECT_EQ(Feed(WithLength(4057, 8)), FeedResult::Error);
    EXPECT_TRUE(m_receiver.IsBroken());
}

TEST_F(Receiver, AFrameOfLength24HoldsNoHeaderAndIsSkipped)
{
    const Bytes good = Frames(kChunkKindMessage, 1, PatternBytes(40))[0];
    EXPECT_EQ(Feed(WithLength(24, 10)), FeedResult::Ok);   // waits for its 28 bytes
    // The 18 bytes complete the 28 of the short frame (4 + 24). It is reported as an error but its
    // end is known, so the good frame right behind it is still delivered.
    EXPECT_EQ(Feed(Join({Bytes(18, 0xAA), good})), FeedResult::Error);
    EXPECT_FALSE(m_receiver.IsBroken());
    EXPECT_EQ(m_sink.notifications.size(), 1u);
}

TEST_F(Receiver, FrameRefusals)
{
    const Bytes piece = PatternBytes(30);
    // Built without a CRC, so changing the piece length afterwards cannot be mistaken for a CRC
    // mismatch. With a 30-byte piece F is 86, and only 30 agrees with F - 56.
    auto withPieceLength = [&](int32_t n) {
        Bytes f = MakeFrame(Chunk(kChunkKindMessage, 1, 1, true), piece, false);
        StoreLeInt32(f.data() + kFramePieceLengthOffset, n);
        return f;
    };
    const struct
    {
        const char* what;
        Bytes frame;
    } cases[] = {
        {"piece length below F - 56", withPieceLength(29)},
        {"piece length above F - 56", withPieceLength(31)},
        {"negative piece length", withPieceLength(-30)},
        {"kind 0", MakeFrame(Chunk(0, 1, 1, true), piece)},
        {"kind 3", MakeFrame(Chunk(3, 1, 1, true), piece)},
        {"sequence 0", MakeFrame(Chunk(kChunkKindMessage, 0, 1, true), piece)},
        {"negative sequence", MakeFrame(Chunk(kChunkKindMessage, -4, 1, true), piece)},
        {"chunk index 0", MakeFrame(Chunk(kChunkKindMessage, 1, 0, true), piece)},
        {"negative chunk index", MakeFrame(Chunk(kChunkKindMessage, 1, -1, true), piece)},
    };
    // One receiver takes all the cases in turn. Each refused frame must be consumed whole, or its
    // leftovers would spoil the next case.
    for (const auto& c : cases) {
        EXPECT_EQ(Feed(c.frame), FeedResult::Error) << c.what;
        EXPECT_FALSE(m_receiver.IsBroken()) << c.what;
        EXPECT_EQ(m_receiver.GetBufferedBytes(), 0u) << c.what;
    }
    EXPECT_TRUE(m_sink.notifications.empty());
}

TEST_F(Receiver, NotificationChunksOutOfOrderAreDroppedSilently)
{
    const auto frames = Frames(kChunkKindMessage, 5, PatternBytes(12000));   // 4 frames
    ASSERT_EQ(frames.size(), 4u);
    // Index 2 with nothing in assembly: ignored.
    EXPECT_EQ(Feed(frames[1]), FeedResult::Ok);
    // Index 3 after index 1: the partial message goes.
    EXPECT_EQ(Feed(frames[0]), FeedResult::Ok);
    // Index 3 arrives where 2 was due. Losing a notification this way returns Ok, so the caller
    // gets no sign of it.
    EXPECT_EQ(Feed(frames[2]), FeedResult::Ok);
    // The peer is idle again: the remaining chunks are ignored too.
    EXPECT_EQ(Feed(frames[1]), FeedResult::Ok);
    EXPECT_EQ(Feed(frames[3]), FeedResult::Ok);
    EXPECT_TRUE(m_sink.notifications.empty());
    // A chunk of another sequence in the middle drops both.
    const auto other = Frames(kChunkKindMessage, 6, PatternBytes(12000));
    EXPECT_EQ(Feed(frames[0]), FeedResult::Ok);
    // Sequence 6 interrupts sequence 5. Its index is 2, so it cannot start a message of its own,
    // and the partial one is given up as well.
    EXPECT_EQ(Feed(other[1]), FeedResult::Ok);
    // This would have been the right next chunk for sequence 5, and is ignored because that
    // assembly is gone.
    EXPECT_EQ(Feed(frames[1]), FeedResult::Ok);
    EXPECT_TRUE(m_sink.notifications.empty());
    // A whole message afterwards goes through.
    for (const auto& f : other)
        EXPECT_EQ(Feed(f), FeedResult::Ok);
    ASSERT_EQ(m_sink.notifications.size(), 1u);
    EXPECT_EQ(m_sink.notifications[0].context.sequence, 6);
}

TEST_F(Receiver, ANotificationThatDoesNotDecomposeIsDroppedWithoutAnError)
{
    // Enciphered with a key this side does not hold.
    const Bytes otherKey = GenerateKey();
    MessageRecordPtr record = MakeRecord(1, PatternBytes(100));
    const auto frames = MessageFrames(*record, AesStages(otherKey), kChunkKindMessage, 1, m_serials);
    // The frame itself is sound, so Feed returns Ok; the failure comes only when the joined body
    // is decomposed.
    EXPECT_EQ(Feed(frames[0]), FeedResult::Ok);
    EXPECT_TRUE(m_sink.notifications.empty());
}

TEST_F(Receiver, MessagesOverTheCapAreDroppedAndReported)
{
    RecordingSink sink;
    // The third argument caps the size of a message, here at 10000 bytes, while pieces keep their
    // normal size.
    CFrameReceiver small(sink, kPieceSize, 10000);
    const auto frames = Frames(kChunkKindMessage, 1, PatternBytes(15000));
    ASSERT_EQ(frames.size(), 4u);
    EXPECT_EQ(small.Feed(frames[0].data(), frames[0].size(), m_context), FeedResult::Ok);
    EXPECT_EQ(small.Feed(frames[1].data(), frames[1].size(), m_context), FeedResult::Ok);
    // Two pieces hold 8000 bytes and a third would make 12000, so the message is dropped before it
    // is complete. The cap thus limits memory during assembly, too.
    EXPECT_EQ(small.Feed(frames[2].data(), frames[2].size(), m_context), FeedResult::Error);
    EXPECT_EQ(small.Feed(frames[3].data(), frames[3].size(), m_context), FeedResult::Ok);   // idle: ignored
    EXPECT_TRUE(sink.notifications.empty());
    EXPECT_FALSE(small.IsBroken());

    // A small deflated message whose body inflates past the cap.
    FeedContext zipped = m_context;
    zipped.stages = AesStages(m_key, kStageZlib);
    // 200000 zero bytes deflate into a single frame, so the assembly check cannot catch them. The
    // cap has to hold for the inflated size as well, and this failure is reported, unlike a body
    // that merely does not decompose.
    MessageRecordPtr bomb = MakeRecord(1, Bytes(200000, 0));
    const auto bombFrames = MessageFrames(*bomb, zipped.stages, kChunkKindMessage, 2, m_serials);
    ASSERT_EQ(bombFrames.size(), 1u);
    EXPECT_EQ(small.Feed(bombFrames[0].data(), bombFrames[0].size(), zipped), FeedResult::Error);
    EXPECT_TRUE(sink.notifications.empty());
}

TEST_F(Receiver, AReplyIsDeliveredOnlyWhenAwaited)
{
    const auto reply = Frames(kChunkKindReply, 3, PatternBytes(9000), 10);
    ASSERT_EQ(reply.size(), 3u);
    // The refused chunk is not kept, which is why the loop below has to send the reply again from
    // its first frame.
    EXPECT_EQ(Feed(reply[0]), FeedResult::Error);   // nothing awaited
    // Must come before the reply's frames are fed. It sets the one sequence being waited for; 0
    // means none.
    m_receiver.ExpectReply(3);
    EXPECT_EQ(m_receiver.GetExpectedReply(), 3);
    for (const auto& f : reply)
        EXPECT_EQ(Feed(f), FeedResult::Ok);
    ASSERT_EQ(m_sink.replies.size(), 1u);
    EXPECT_EQ(m_sink.replies[0].sequence, 3);
    EXPECT_EQ(m_sink.replies[0].code, 10);
    EXPECT_EQ(m_sink.replies[0].context.sequence, 3);
    EXPECT_EQ(m_receiver.GetExpectedReply(), 0);   // the awaiting ends with the reply
    EXPECT_TRUE(m_sink.notifications.empty());
}

TEST_F(Receiver, ReplySequencesBelowAreIgnoredAndAboveCancel)
{
    m_receiver.ExpectReply(5);
    // A lower sequence belongs to an earlier request, so it is passed over with Ok and the wait
    // goes on.
    EXPECT_EQ(Feed(Frames(kChunkKindReply, 4, PatternBytes(20))[0]), FeedResult::Ok);
    EXPECT_EQ(m_receiver.GetExpectedReply(), 5);
    // A higher sequence cannot belong to the awaited request. It ends the wait with an Error, and
    // the sink is not called.
    EXPECT_EQ(Feed(Frames(kChunkKindReply, 6, PatternBytes(20))[0]), FeedResult::Error);
    EXPECT_EQ(m_receiver.GetExpectedReply(), 0);
    EXPECT_TRUE(m_sink.replies.empty());
}

TEST_F(Receiver, ReplyChunkIndexes)
{
    const auto reply = Frames(kChunkKindReply, 2, PatternBytes(9000), 10);
    ASSERT_EQ(reply.size(), 3u);
    m_receiver.ExpectReply(2);
    EXPECT_EQ(Feed(reply[0]), FeedResult::Ok);
    EXPECT_EQ(Feed(reply[0]), FeedResult::Ok);   // a repeated index is ignored
    EXPECT_EQ(Feed(reply[1]), FeedResult::Ok);
    EXPECT_EQ(Feed(reply[2]), FeedResult::Ok);
    ASSERT_EQ(m_sink.replies.size(), 1u);
    // The repeated first chunk must not be appended a second time; equal data proves that it was
    // not.
    EXPECT_EQ(m_sink.replies[0].data, PatternBytes(9000));

    // An index that skips one cancels the awaiting.
    m_receiver.ExpectReply(2);
    EXPECT_EQ(Feed(reply[0]), FeedResult::Ok);
    // Index 3 follows index 1. For a notification this gap is silent, but for a reply it is an
    // Error and the wait ends.
    EXPECT_EQ(Feed(reply[2]), FeedResult::Error);
    EXPECT_EQ(m_receiver.GetExpectedReply(), 0);
    EXPECT_EQ(m_sink.replies.size(), 1u);
    // A first chunk that is not index 1 cancels too.
    m_receiver.ExpectReply(2);
    EXPECT_EQ(Feed(reply[1]), FeedResult::Error);
    EXPECT_EQ(m_receiver.GetExpectedReply(), 0);
}

TEST_F(Receiver, ANewAwaitedSequenceStartsAFreshAssembly)
{
    const auto late = Frames(kChunkKindReply, 1, PatternBytes(9000), 11);
    const auto own = Frames(kChunkKindReply, 2, PatternBytes(30), 12);
    m_receiver.ExpectReply(1);
    EXPECT_EQ(Feed(late[0]), FeedResult::Ok);
    // The request gave up; the next one waits for sequence 2.
    m_receiver.ExpectReply(2);
    EXPECT_EQ(Feed(late[1]), FeedResult::Ok);   // lower: ignored
    // This reply fits in one frame, so index 1 is also its last chunk and it is delivered at once.
    EXPECT_EQ(Feed(own[0]), FeedResult::Ok);
    ASSERT_EQ(m_sink.replies.size(), 1u);
    EXPECT_EQ(m_sink.replies[0].code, 12);
}

TEST_F(Receiver, AReplyThatDoesNotDecomposeIsNeverDelivered)
{
    const Bytes otherKey = GenerateKey();
    MessageRecordPtr record = MakeRecord(10, PatternBytes(100));
    const auto frames = MessageFrames(*record, AesStages(otherKey), kChunkKindReply, 9, m_serials);
    m_receiver.ExpectReply(9);
    // The reply is complete but enciphered with a key that the feed context does not have. Feed
    // still returns Ok, so neither the result nor the sink tells the waiting side.
    EXPECT_EQ(Feed(frames[0]), FeedResult::Ok);
    EXPECT_TRUE(m_sink.replies.empty());
    // Nothing changes for the waiting request; repeats of the reply are ignored.
    EXPECT_EQ(m_receiver.GetExpectedReply(), 9);
    EXPECT_EQ(Feed(frames[0]), FeedResult::Ok);
    EXPECT_TRUE(m_sink.replies.empty());
}

TEST_F(Receiver, RepliesOverTheCapAreReported)
{
    RecordingSink sink;
    CFrameReceiver small(sink, kPieceSize, 10000);
    const auto frames = Frames(kChunkKindReply, 1, PatternBytes(15000));
    small.ExpectReply(1);
    FeedResult last = FeedResult::Ok;
    // The loop stops at the first result that is not Ok, because the frames after it no longer
    // belong to an awaited reply and would give errors of their own.
    for (const auto& f : frames) {
        last = small.Feed(f.data(), f.size(), m_context);
        if (last != FeedResult::Ok)
            break;
    }
    EXPECT_EQ(last, FeedResult::Error);
    // The wait is cancelled along with the oversized reply, so a new ExpectReply is needed before
    // another reply can be taken.
    EXPECT_EQ(small.GetExpectedReply(), 0);
    EXPECT_TRUE(sink.replies.empty());
}

TEST_F(Receiver, RepliesAndNotificationsInterleave)
{
    const auto note = Frames(kChunkKindMessage, 1, PatternBytes(6000, 1), 1);
    const auto reply = Frames(kChunkKindReply, 1, PatternBytes(6000, 2), 10);
    m_receiver.ExpectReply(1);
    // Both messages have sequence 1 and take two frames each. Only the kind separates them, so a
    // shared assembly would mix or drop their pieces.
    EXPECT_EQ(Feed(Join({note[0], reply[0], note[1], reply[1]})), FeedResult::Ok);
    ASSERT_EQ(m_sink.notifications.size(), 1u);
    ASSERT_EQ(m_sink.replies.size(), 1u);
    EXPECT_EQ(m_sink.notifications[0].data, PatternBytes(6000, 1));
    EXPECT_EQ(m_sink.replies[0].data, PatternBytes(6000, 2));
}

TEST_F(Receiver, AnInvalidPieceSizeRefusesEverything)
{
    RecordingSink sink;
    // A piece size of 0 leaves no valid frame length. The receiver accepts construction and fails
    // on the first Feed, then stays broken.
    CFrameReceiver receiver(sink, 0);
    const Bytes frame = Frames(kChunkKindMessage, 1, PatternBytes(10))[0];
    EXPECT_EQ(receiver.Feed(frame.data(), frame.size(), m_context), FeedResult::Error);
    EXPECT_EQ(receiver.Feed(frame.data(), frame.size(), m_context), FeedResult::Broken);
    EXPECT_TRUE(sink.notifications.empty());
}

TEST_F(Receiver, ASmallerPieceSizeIsHonoured)
{
    RecordingSink sink;
    CFrameReceiver receiver(sink, 100);
    MessageRecordPtr record = MakeRecord(3, PatternBytes(1000));
    const auto frames = MessageFrames(*record, m_context.stages, kChunkKindMessage, 1, m_serials, true, false, 100);
    // 1000 data bytes become 1076 staged bytes, which makes 11 pieces of at most 100.
    EXPECT_GT(frames.size(), 10u);
    const Bytes stream = Join(frames);
    EXPECT_EQ(receiver.Feed(stream.data(), stream.size(), m_context), FeedResult::Ok);
    ASSERT_EQ(sink.notifications.size(), 1u);
    // The staged body is 276 bytes in one piece, so its length field is 332. This receiver's limit
    // is 100 + 56 = 156, so both ends must agree on the piece size or the stream breaks.
    const Bytes tooLong = Frames(kChunkKindMessage, 2, PatternBytes(200))[0];   // pieces of 4000
    EXPECT_EQ(receiver.Feed(tooLong.data(), tooLong.size(), m_context), FeedResult::Error);
    EXPECT_TRUE(receiver.IsBroken());
}

TEST_F(Receiver, StoredStagesComeThroughWholeAndInSmallPieces)
{
    m_context.stages = StoredStages();
    // Pieces of 7 bytes cut through the prefixes and headers of the body as well as its data, so
    // decoding cannot rely on a header lying within one piece. The sizes run from no data to
    // several full pieces.
    for (const int32_t pieceSize : {7, 50, 4000}) {
        for (const size_t size : {size_t(0), size_t(1), size_t(40), size_t(3932), size_t(9000)}) {
            // The code is size + 1, so that it tells the sizes apart and is not 0 for the empty
            // record.
            MessageRecordPtr record = MakeRecord(int32_t(size) + 1, PatternBytes(size, uint32_t(pieceSize)));
            CByteBuffer staged, wire;
            ASSERT_TRUE(BuildStagedBody(*record, m_context.stages, staged));
            MessageFrameOptions options;
            options.sequence = 3;
            ASSERT_TRUE(AppendBodyFrames(wire, staged.GetAt(0), staged.GetSize(), pieceSize, options, m_serials));
            const Bytes stream = ToBytes(wire);
            RecordingSink whole, bytewise;
            // Two receivers take the same stream, one in a single call and one byte by byte, and
            // are held to the same results.
            CFrameReceiver a(whole, pieceSize), b(bytewise, pieceSize);
            EXPECT_EQ(a.Feed(stream.data(), stream.size(), m_context), FeedResult::Ok);
            for (uint8_t byte : stream)
                ASSERT_EQ(b.Feed(&byte, 1, m_context), FeedResult::Ok);
            for (const RecordingSink* sink : {&whole, &bytewise}) {
                ASSERT_EQ(sink->notifications.size(), 1u) << pieceSize << " " << size;
                EXPECT_EQ(sink->notifications[0].code, int32_t(size) + 1);
                // Compared with the record's own data, so the expected value follows whatever
                // MakeRecord stored, including for size 0.
                EXPECT_EQ(sink->notifications[0].data, RecordData(*record));
                EXPECT_EQ(sink->notifications[0].context.sequence, 3);
            }
            EXPECT_EQ(a.GetBufferedBytes(), 0u);
            EXPECT_EQ(b.GetBufferedBytes(), 0u);
        }
    }
    // A stored body whose data length passes its bytes is dropped without a word.
    MessageRecordPtr record = MakeRecord(9, PatternBytes(100));
    CByteBuffer staged, wire;
    ASSERT_TRUE(BuildStagedBody(*record, m_context.stages, staged));
    // Skips two stage prefixes and the body header to reach the data length, and claims 101 bytes
    // where 100 exist. The change comes before the frames are built, so the frames agree with
    // their contents and only decomposing can notice it.
    StoreLeInt32(staged.GetAt(2 * kStagePrefixSize + kBodyHeaderSize), 101);
    MessageFrameOptions options;
    options.sequence = 4;
    ASSERT_TRUE(AppendBodyFrames(wire, staged.GetAt(0), staged.GetSize(), 50, options, m_serials));
    RecordingSink sink;
    CFrameReceiver receiver(sink, 50);
    // Fed in pieces of 50, the frames are accepted and the result is Ok. The length must be
    // checked against the bytes present, or the read would run one byte past the body.
    EXPECT_EQ(receiver.Feed(wire.GetAt(0), wire.GetSize(), m_context), FeedResult::Ok);
    EXPECT_TRUE(sink.notifications.empty());
}
