/*
 * Checks the bytes of the greeting and of single frames, and how a staged message body is cut into
 * frames. The tests read fields back with little-endian loads at fixed offsets, so they hold the
 * layout itself rather than the structs behind it. Frames come about in two ways, from a list of
 * pieces or straight from the body's bytes, and the last test holds both to the same output. Every
 * serial counter is an atomic owned by the test and passed in, so numbering goes on from whatever
 * the test put there.
 */
#include <gtest/gtest.h>

#include "transport/Crc32.h"
#include "transport/Frames.h"
#include "TransportTestSupport.h"

TEST(Hello, Bytes)
{
    uint8_t hello[kHelloSize];
    WriteHello(hello);
    // The leading word counts the 20 characters and the closing zero but not itself, so the
    // greeting takes 4 + 21 = 25 bytes.
    const Bytes expected = {21, 0, 0, 0, 'H', 'e', 'l', 'l', 'o', '!', ' ', 'G', 'a', 'm', 'e',
                            ' ', 'C', 'h', 'a', 'n', 'n', 'e', 'l', '.', 0};
    EXPECT_EQ(Bytes(hello, hello + kHelloSize), expected);
}

TEST(Frames, LayoutOfOneFrame)
{
    ChunkHeader h = Chunk(kChunkKindMessage, 3, 2, true, 9);
    h.needReply = 1;
    const Bytes piece = PatternBytes(5);
    const Bytes frame = MakeFrame(h, piece, false);
    // 60 bytes stand before the piece, so a piece of 5 gives 65.
    ASSERT_EQ(frame.size(), 65u);
    // The first word counts the bytes after itself, 65 - 4 = 61, and the last of the 15 is the
    // piece length. The arguments 3, 2 and 9 differ so that swapped fields show up.
    const int32_t expectedWords[] = {61, 1, 9, 0, 0, 0, 0, 3, 2, 1, 0, 1, 0, 0, 5};
    for (size_t i = 0; i < 15; ++i)
        EXPECT_EQ(LoadLeInt32(frame.data() + 4 * i), expectedWords[i]) << "word " << i;
    EXPECT_EQ(Bytes(frame.begin() + 60, frame.end()), piece);
}

TEST(Frames, CrcCoversTheWholeFrameWithItsFieldsZeroed)
{
    const Bytes piece = PatternBytes(100);
    // Both frames have the same header and piece and differ only in the checksum switch, so the
    // plain one serves as the sealed one with its checksum fields still zero.
    const Bytes plain = MakeFrame(Chunk(1, 1, 1, true), piece, false);
    const Bytes sealed = MakeFrame(Chunk(1, 1, 1, true), piece, true);
    EXPECT_EQ(LoadLeInt32(sealed.data() + kFrameCrcFlagOffset), 1);
    EXPECT_EQ(LoadLe32(sealed.data() + kFrameCrcOffset), ComputeCrc32(plain.data(), plain.size()));
    // Here the checksum fields are already filled in, and the frame is const. The sum can only
    // match if the function counts those fields as zero without changing the frame.
    EXPECT_EQ(ComputeFrameCrc(sealed.data(), sealed.size()), ComputeCrc32(plain.data(), plain.size()));
}

TEST(Frames, StagedBodiesOf4000And4001Bytes)
{
    // Stored stages add 40 bytes and the body header 28: data of L bytes stages to 68 + L.
    for (const auto& [dataLength, pieces] : {std::pair<size_t, std::vector<int32_t>>{3932, {4000}},
                                             {3933, {4000, 1}}}) {
        std::atomic<int32_t> serials{0};
        // 68 + 3932 = 4000 fills one piece exactly; one more data byte spills into a second frame
        // with a piece of 1.
        MessageRecordPtr record = MakeRecord(7, PatternBytes(dataLength));
        const auto frames = MessageFrames(*record, StoredStages(), kChunkKindMessage, 1, serials);
        ASSERT_EQ(frames.size(), pieces.size());
        for (size_t i = 0; i < frames.size(); ++i) {
            // The length word leaves out its own 4 bytes: 60 + piece - 4 is 56 + piece.
            EXPECT_EQ(LoadLeInt32(frames[i].data()), 56 + pieces[i]);
            EXPECT_EQ(LoadLeInt32(frames[i].data() + kFramePieceLengthOffset), pieces[i]);
            EXPECT_EQ(frames[i].size(), 60u + size_t(pieces[i]));
        }
        EXPECT_EQ(LoadLeInt32(frames[0].data()), 4056);
    }
}

TEST(Frames, SerialsRunAcrossMessagesAndIndexesWithin)
{
    std::atomic<int32_t> serials{0};
    // 6000 bytes stage to 6068, which makes pieces of 4000 and 2068, so each message takes two
    // frames.
    MessageRecordPtr record = MakeRecord(1, PatternBytes(6000));
    // Both messages draw on one counter: the serials run 1 to 4, while the chunk index starts
    // again at 1 for the second message.
    const auto first = MessageFrames(*record, StoredStages(), kChunkKindMessage, 1, serials, true, true);
    const auto second = MessageFrames(*record, StoredStages(), kChunkKindMessage, 2, serials, true, false);
    ASSERT_EQ(first.size(), 2u);
    ASSERT_EQ(second.size(), 2u);
    int32_t expectedSerial = 1;
    for (const auto* frames : {&first, &second})
        for (size_t i = 0; i < frames->size(); ++i) {
            ChunkHeader h;
            ReadChunkHeader((*frames)[i].data() + kFrameHeaderOffset, h);
            EXPECT_EQ(h.kind, 1);
            EXPECT_EQ(h.chunkSerial, expectedSerial++);
            EXPECT_EQ(h.messageSequence, frames == &first ? 1 : 2);
            EXPECT_EQ(h.chunkIndex, int32_t(i) + 1);
            EXPECT_EQ(h.lastChunk, i + 1 == frames->size() ? 1 : 0);
            EXPECT_EQ(h.needReply, frames == &first ? 1 : 0);
            EXPECT_EQ(h.crcFlag, 1);
        }
}

TEST(Frames, TheFirstRefusedFrameEndsTheMessage)
{
    std::atomic<int32_t> serials{0};
    MessageRecordPtr record = MakeRecord(1, PatternBytes(12000));
    CByteBuffer staged, pieces;
    ASSERT_TRUE(BuildStagedBody(*record, StoredStages(), staged));
    // 12000 bytes stage to 12068: three pieces of 4000 and one of 68.
    ASSERT_EQ(SplitBodyIntoPieces(staged, pieces, kPieceSize), 4);
    int sent = 0;
    MessageFrameOptions options;
    options.sequence = 1;
    // The callback takes the first frame and refuses the second. A count of 2 at the end shows
    // that frames three and four were never offered.
    EXPECT_FALSE(WriteMessageFrames(pieces, options, serials, [&](const CByteBuffer&) { return ++sent < 2; }));
    EXPECT_EQ(sent, 2);
}

TEST(Frames, AppendFrameRefusesPiecesOutsideTheRange)
{
    CByteBuffer out;
    const Bytes piece(4);
    EXPECT_FALSE(AppendFrame(out, Chunk(1, 1, 1, true), piece.data(), 0, true));
    EXPECT_FALSE(AppendFrame(out, Chunk(1, 1, 1, true), nullptr, 4, true));
    // Only 4 bytes stand behind the pointer, so the length has to be refused before any of the
    // piece is read.
    EXPECT_FALSE(AppendFrame(out, Chunk(1, 1, 1, true), piece.data(), kMaxPieceSize + 1, true));
    EXPECT_EQ(out.GetSize(), 0u);
}

TEST(Frames, BodyFramesAreThePieceListsFramesInOneOrTwoRuns)
{
    // 7 divides none of the sizes below, so those runs end in a short piece; 1 gives each byte a
    // frame of its own.
    for (const int32_t pieceSize : {1, 7, 4000}) {
        for (const size_t size : {size_t(1), size_t(68), size_t(4000), size_t(4001), size_t(12345)}) {
            const Bytes body = PatternBytes(size, uint32_t(size));
            CByteBuffer staged, pieces, expected;
            ASSERT_TRUE(staged.Append(body.data(), body.size()));
            ASSERT_GT(SplitBodyIntoPieces(staged, pieces, pieceSize), 0);
            MessageFrameOptions options;
            options.kind = kChunkKindReply;
            options.sequence = 5;
            options.needReply = true;
            // Starting at 3 shows that numbering goes on from the counter's value and does not
            // restart.
            std::atomic<int32_t> expectedSerials{3};
            ASSERT_TRUE(AppendMessageFrames(expected, pieces, options, expectedSerials));
            // The cut may leave one run empty or fall inside a piece. With size 4000, cut 2000 and
            // piece size 4000, one frame has to be filled from both runs.
            for (const size_t cut : {size_t(0), size_t(1), size / 2, size}) {
                std::atomic<int32_t> serials{3};
                CByteBuffer out;
                ASSERT_TRUE(out.Append("x", 1));   // what the buffer held stays in front
                ASSERT_TRUE(AppendBodyFrames(out, body.data(), cut, body.data() + cut, size - cut, pieceSize,
                                             options, serials));
                EXPECT_EQ(Bytes(out.GetAt(1), out.GetAt(0) + out.GetSize()), ToBytes(expected))
                    << "piece size " << pieceSize << ", size " << size << ", cut " << cut;
                EXPECT_EQ(serials.load(), expectedSerials.load());
            }
        }
    }
    std::atomic<int32_t> serials{0};
    CByteBuffer out;
    const uint8_t byte = 1;
    // An empty body, a piece size of zero and a null run with a length are each refused.
    EXPECT_FALSE(AppendBodyFrames(out, &byte, 0, 4000, MessageFrameOptions(), serials));
    EXPECT_FALSE(AppendBodyFrames(out, &byte, 1, 0, MessageFrameOptions(), serials));
    EXPECT_FALSE(AppendBodyFrames(out, nullptr, 1, 4000, MessageFrameOptions(), serials));
    EXPECT_EQ(out.GetSize(), 0u);
    // A refused call uses up no serial, so the next good frame would leave no gap.
    EXPECT_EQ(serials.load(), 0);
}
