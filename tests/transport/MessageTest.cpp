/*
 * Checks the message body from both ends: building and parsing it, copying records, cutting a body
 * into pieces and joining them, and turning reassembled bytes back into a record. The helpers make
 * input in the order a message takes: a record becomes a staged body, the body a list of pieces,
 * and the context goes in front. Malformed input sits in tables, and each row must be refused with
 * the outputs left empty. The last test covers the form in which stored data stays apart from the
 * bytes in front of it.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "transport/Log.h"
#include "transport/Message.h"
#include "TransportTestSupport.h"

namespace {

class Messages : public ::testing::Test
{
protected:
    // The refusals log; keep those lines out of any file.
    void SetUp() override { LogInit(nullptr, kLogCrLf); }
    // The log's flags outlive a single test, so the default ones go back for whatever runs next.
    void TearDown() override { LogInit(nullptr, kLogDefaultFlags); }
};

// Low byte first, with negative numbers in two's complement: Le(-2) is FE FF FF FF.
Bytes Le(int32_t v)
{
    Bytes b(4);
    StoreLeInt32(b.data(), v);
    return b;
}

// Lets a test write an expected layout field by field, including broken ones that the builders
// would refuse to make.
Bytes Cat(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const auto& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

Bytes ContextBytes(const MessageContext& c)
{
    Bytes b(kMessageContextSize);
    WriteMessageContext(b.data(), c);
    return b;
}

// A reassembled message as the receiver collects it: context, then [n][piece] entries.
Bytes Reassembled(const MessageContext& context, const Bytes& staged, int32_t pieceSize = kPieceSize)
{
    CByteBuffer body;
    body.Append(staged.data(), staged.size());
    CByteBuffer pieces;
    // The split already writes each piece behind its length, so the list can follow the context
    // unchanged.
    SplitBodyIntoPieces(body, pieces, pieceSize);
    return Cat({ContextBytes(context), ToBytes(pieces)});
}

// Uses EXPECT because ASSERT can only stand in functions that return nothing. After a failure the
// caller still gets whatever the buffer holds.
Bytes Staged(const MessageRecord& record, const StageSettings& stages)
{
    CByteBuffer staged;
    EXPECT_TRUE(BuildStagedBody(record, stages, staged));
    return ToBytes(staged);
}

// A body the stages pass through untouched (both stored), with any data length field.
Bytes StoredBody(const Bytes& body)
{
    Bytes inner(kStagePrefixSize);
    StageHeader h;
    // Storing leaves the size as it is, so the header's input size and the length beside it are
    // the same number.
    h.inputSize = int32_t(body.size());
    WriteStagePrefix(inner.data(), h, int32_t(body.size()));
    inner.insert(inner.end(), body.begin(), body.end());
    Bytes outer(kStagePrefixSize);
    // The outer stage wraps the inner one together with its prefix, so its size is the body plus
    // one prefix. Both sizes have to agree with the bytes behind them, or a test would fail on the
    // wrapping instead of on the body it means to check.
    h.inputSize = int32_t(inner.size());
    WriteStagePrefix(outer.data(), h, int32_t(inner.size()));
    outer.insert(outer.end(), inner.begin(), inner.end());
    return outer;
}

}  // namespace

TEST_F(Messages, BodyLayout)
{
    MessageRecord record;
    record.reserved0 = 7;
    record.code = 221080;
    record.reserved[3] = -2;
    Bytes data = {1, 2, 3};
    record.dataLength = 3;
    // The record only points into the vector here, so it must not be handed to FreeMessageData.
    record.data = data.data();
    CByteBuffer body;
    ASSERT_TRUE(BuildMessageBody(record, body));
    // Seven words make 28 bytes and the data follows at once, 31 in all. The odd values 7 and -2
    // show that the first reserved word leads and that reserved[3] is the sixth word.
    EXPECT_EQ(ToBytes(body), Cat({Le(7), Le(221080), Le(0), Le(0), Le(0), Le(-2), Le(3), data}));

    MessageRecord parsed;
    // Parsing gives the record a block of its own, which has to be released with FreeMessageData
    // below.
    ASSERT_TRUE(ParseMessageBody(body.GetAt(0), body.GetSize(), parsed));
    EXPECT_EQ(parsed.reserved0, 7);
    EXPECT_EQ(parsed.code, 221080);
    EXPECT_EQ(parsed.reserved[3], -2);
    EXPECT_EQ(RecordData(parsed), data);
    FreeMessageData(&parsed);
    // Freeing also clears the pointer and the length, so the record no longer claims data it has
    // lost.
    EXPECT_EQ(parsed.data, nullptr);
    EXPECT_EQ(parsed.dataLength, 0);
    FreeMessageData(nullptr);

    MessageRecord bad;
    bad.dataLength = 4;   // no data behind it
    EXPECT_FALSE(BuildMessageBody(bad, body));
    bad.dataLength = -1;
    EXPECT_FALSE(BuildMessageBody(bad, body));
}

TEST_F(Messages, ParsingNeverAllocatesFromAnUnbackedLength)
{
    // Six words without the data length; each case below adds its own length, or none.
    const Bytes header = Cat({Le(0), Le(10), Le(0), Le(0), Le(0), Le(0)});
    MessageRecord record;
    // The length claims 5 bytes but only 4 follow: 24 + 4 + 4 = 32. The temporary vector lives
    // until the end of the full expression, so its pointer holds for the call.
    EXPECT_FALSE(ParseMessageBody(Cat({header, Le(5), Bytes(4, 9)}).data(), 32, record));
    // Nothing at all follows this length, so it has to be checked against the bytes present before
    // any memory is asked for.
    EXPECT_FALSE(ParseMessageBody(Cat({header, Le(0x7FFFFFFF)}).data(), 28, record));
    EXPECT_FALSE(ParseMessageBody(Cat({header, Le(-1)}).data(), 28, record));
    // 24 bytes end just before the length word, which must not be read.
    EXPECT_FALSE(ParseMessageBody(header.data(), 24, record));
    const Bytes empty = Cat({header, Le(0)});
    // A length of zero is valid and leaves the data pointer null.
    ASSERT_TRUE(ParseMessageBody(empty.data(), empty.size(), record));
    EXPECT_EQ(record.code, 10);
    EXPECT_EQ(record.data, nullptr);
    // Bytes after the data are not part of it.
    const Bytes longer = Cat({header, Le(2), Bytes{5, 6, 7, 8}});
    ASSERT_TRUE(ParseMessageBody(longer.data(), longer.size(), record));
    EXPECT_EQ(RecordData(record), (Bytes{5, 6}));
    FreeMessageData(&record);
}

TEST_F(Messages, CopyGivesTheDestinationItsOwnData)
{
    MessageRecordPtr source = MakeRecord(60031, {4, 5, 6});
    source->reserved[1] = 3;
    MessageRecord copy;
    // The result is the number of data bytes copied, so 0 is a success with an empty record and -1
    // is a refusal.
    EXPECT_EQ(CopyMessageRecord(&copy, source.get()), 3);
    // Each record frees its own data, so a shared block would be freed twice.
    EXPECT_NE(copy.data, source->data);
    EXPECT_EQ(RecordData(copy), (Bytes{4, 5, 6}));
    EXPECT_EQ(copy.code, 60031);
    EXPECT_EQ(copy.reserved[1], 3);
    // Copying over a record with data frees the old block (the sanitizers check it).
    MessageRecordPtr empty = MakeRecord(10, {});
    EXPECT_EQ(CopyMessageRecord(&copy, empty.get()), 0);
    EXPECT_EQ(copy.data, nullptr);
    EXPECT_EQ(copy.code, 10);

    MessageRecord broken;
    broken.dataLength = 8;
    // The source claims 8 bytes but has no data pointer. The copy is refused, and the destination
    // must not take over the claim.
    EXPECT_EQ(CopyMessageRecord(&copy, &broken), -1);
    EXPECT_EQ(copy.dataLength, 0);
    EXPECT_EQ(CopyMessageRecord(nullptr, &broken), -1);
}

TEST_F(Messages, SplitCutsFullPiecesAndNoEmptyOne)
{
    for (const auto& [size, expected] : {std::pair<size_t, std::vector<int32_t>>{0, {}},
                                         {1, {1}},
                                         {4000, {4000}},
                                         {4001, {4000, 1}},
                                         {8000, {4000, 4000}},
                                         {9999, {4000, 4000, 1999}}}) {
        const Bytes data = PatternBytes(size);
        CByteBuffer body;
        body.Append(data.data(), data.size());
        CByteBuffer pieces;
        // 9999 is cut into 4000, 4000 and 1999, and 8000 into two full pieces with no empty third.
        // An empty body gives no piece at all.
        ASSERT_EQ(SplitBodyIntoPieces(body, pieces, 4000), int(expected.size())) << size;
        const Bytes list = ToBytes(pieces);
        size_t offset = 0;
        for (int32_t n : expected) {
            // Guards the load below: a list that is too short stops the test instead of being read
            // past its end.
            ASSERT_LE(offset + 4, list.size());
            EXPECT_EQ(LoadLeInt32(list.data() + offset), n) << size;
            offset += 4 + size_t(n);
        }
        // The list holds nothing beyond the entries. For 9999 bytes the offset ends at 9999 + 3 *
        // 4 = 10011.
        EXPECT_EQ(offset, list.size());

        CByteBuffer joined;
        // For size 0 the list is empty and the join answers 0, which is also its answer to a list
        // it refuses.
        EXPECT_EQ(JoinBodyPieces(pieces, joined, 4000), int(expected.size()));
        EXPECT_EQ(ToBytes(joined), data);
    }
    CByteBuffer body, pieces;
    // A piece size out of range gives -1, which sets it apart from the 0 pieces of an empty body.
    EXPECT_EQ(SplitBodyIntoPieces(body, pieces, 0), -1);
    EXPECT_EQ(SplitBodyIntoPieces(body, pieces, kMaxPieceSize + 1), -1);
}

TEST_F(Messages, JoinRefusesEntriesThatDoNotFit)
{
    const Bytes piece = PatternBytes(10);
    // Each entry is a 4-byte length and then that many bytes. The rows break this by one step
    // each: 4001 is one over the piece size, 11 claims one byte more than the 10 that follow, and
    // two stray bytes are too few for another length.
    const struct
    {
        const char* what;
        Bytes list;
    } cases[] = {
        {"piece longer than the piece size", Cat({Le(4001), PatternBytes(4001)})},
        {"negative piece length", Cat({Le(-5), piece})},
        {"empty piece", Cat({Le(0), piece})},
        {"piece longer than what remains", Cat({Le(11), piece})},
        {"stray bytes after the last piece", Cat({Le(10), piece, Bytes{1, 2}})},
        {"nothing at all", Bytes{}},
    };
    for (const auto& c : cases) {
        CByteBuffer joined;
        // Old content shows that a refusal empties the buffer. In the stray bytes row a good piece
        // comes first, and that must not stay behind either.
        joined.Append("old", 3);
        EXPECT_EQ(JoinBodyPieces(c.list.data(), c.list.size(), joined, 4000), 0) << c.what;
        EXPECT_EQ(joined.GetSize(), 0u) << c.what;
    }
}

TEST_F(Messages, DecomposeUndoesBothStages)
{
    const Bytes key = GenerateKey();
    for (int32_t compression : {0, kStageZlib}) {
        const StageSettings stages = AesStages(key, compression);
        // Without compression, 9000 bytes need at least three pieces, so joining is tested along
        // with the stages.
        MessageRecordPtr sent = MakeRecord(4711, PatternBytes(9000, 4));
        MessageContext context;
        // The numbers all differ, so a context field read from the wrong place shows up.
        context.socket = 33;
        context.sequence = 5;
        context.needReply = 1;
        context.token = 8;
        const Bytes bytes = Reassembled(context, Staged(*sent, stages));
        MessageContextPtr gotContext;
        MessageRecordPtr got;
        ASSERT_EQ(DecomposeMessage(bytes.data(), bytes.size(), gotContext, got, stages, kPieceSize),
                  DecomposeResult::Ok);
        EXPECT_EQ(gotContext->socket, 33);
        EXPECT_EQ(gotContext->sequence, 5);
        EXPECT_EQ(gotContext->needReply, 1);
        EXPECT_EQ(gotContext->token, 8);
        EXPECT_EQ(got->code, 4711);
        EXPECT_EQ(RecordData(*got), RecordData(*sent));
    }
}

TEST_F(Messages, DecomposeRefusals)
{
    const Bytes key = GenerateKey();
    const StageSettings stages = AesStages(key);
    MessageContext context;
    // Everything up to the data length, which the rows add themselves to make it wrong.
    const Bytes header = Cat({Le(0), Le(10), Le(0), Le(0), Le(0), Le(0)});
    // Most rows miss by little: 23 bytes are one short of a context, 27 one short of the 28-byte
    // body header, and 4001 one over the piece size. Others claim more than is there, such as 100
    // bytes with 10 present or a piece of 50 with 40.
    const struct
    {
        const char* what;
        Bytes bytes;
    } cases[] = {
        {"shorter than a context", Bytes(23, 0)},
        {"a context and nothing else", ContextBytes(context)},
        {"data length beyond the body", Reassembled(context, StoredBody(Cat({header, Le(100), Bytes(10, 1)})))},
        {"negative data length", Reassembled(context, StoredBody(Cat({header, Le(-1)})))},
        {"body shorter than its header", Reassembled(context, StoredBody(Bytes(27, 0)))},
        {"piece over the piece size", Cat({ContextBytes(context), Le(4001), PatternBytes(4001)})},
        {"piece past the end", Cat({ContextBytes(context), Le(50), PatternBytes(40)})},
        {"enciphered with another key", Reassembled(context, Staged(*MakeRecord(1, PatternBytes(64)),
                                                                    AesStages(GenerateKey())))},
    };
    for (const auto& c : cases) {
        // Fresh pointers for each row, so a null afterwards tells about this call and not about an
        // earlier one.
        MessageContextPtr gotContext;
        MessageRecordPtr got;
        // The rows fail at different steps, so the test only asks for some refusal and not for one
        // particular result.
        EXPECT_NE(DecomposeMessage(c.bytes.data(), c.bytes.size(), gotContext, got, stages, kPieceSize),
                  DecomposeResult::Ok)
            << c.what;
        EXPECT_EQ(gotContext, nullptr) << c.what;
        EXPECT_EQ(got, nullptr) << c.what;
    }
}

TEST_F(Messages, DecomposeCapsTheMessageAndTheInflatedBody)
{
    const Bytes key = GenerateKey();
    const StageSettings stages = AesStages(key, kStageZlib);
    MessageContext context;
    const Bytes bytes = Reassembled(context, Staged(*MakeRecord(1, Bytes(50000, 0)), stages));
    // The message itself is far below the limit of 20000 used next, so only the inflated size of
    // over 50000 bytes can exceed it.
    ASSERT_LT(bytes.size(), 5000u);   // zeros deflate well
    MessageContextPtr gotContext;
    MessageRecordPtr got;
    EXPECT_EQ(DecomposeMessage(bytes.data(), bytes.size(), gotContext, got, stages, kPieceSize, 20000),
              DecomposeResult::TooLarge);
    EXPECT_EQ(got, nullptr);
    // The same bytes pass under a higher limit, which shows that the limit alone caused the
    // refusal above.
    EXPECT_EQ(DecomposeMessage(bytes.data(), bytes.size(), gotContext, got, stages, kPieceSize, 100000),
              DecomposeResult::Ok);
    EXPECT_EQ(DecomposeMessage(bytes.data(), bytes.size(), gotContext, got, stages, kPieceSize, 100),
              DecomposeResult::TooLarge);
}

TEST_F(Messages, StoredFrontIsTheStagedBodyWithoutItsData)
{
    for (const size_t size : {size_t(0), size_t(1), size_t(5000)}) {
        MessageRecordPtr record = MakeRecord(-3, PatternBytes(size, 9));
        record->reserved0 = 11;
        record->reserved[2] = -7;
        // Holds all that a stored body has ahead of its data: the two stage prefixes and the body
        // header.
        uint8_t front[kStoredBodyFront];
        ASSERT_TRUE(BuildStoredFront(*record, StoredStages(), front));
        Bytes joined(front, front + sizeof(front));
        const Bytes data = RecordData(*record);
        joined.insert(joined.end(), data.begin(), data.end());
        // Front and data joined must equal the staged body byte for byte, so a receiver cannot
        // tell which way the body was built.
        EXPECT_EQ(joined, Staged(*record, StoredStages())) << size;
        EXPECT_TRUE(IsStoredBodyFront(front, sizeof(front)));

        // The rest at the start of its block becomes the record's data as it is.
        CByteBuffer rest;
        ASSERT_TRUE(rest.Append(data.data(), data.size()));
        // The address is noted before the call because the record takes over this very block when
        // there is data. Equal pointers afterwards prove that nothing was copied.
        const uint8_t* block = rest.GetAt(0);
        MessageRecordPtr got;
        ASSERT_TRUE(DecomposeStoredBody(front, rest, got));
        EXPECT_EQ(got->code, -3);
        EXPECT_EQ(got->reserved0, 11);
        EXPECT_EQ(got->reserved[2], -7);
        EXPECT_EQ(RecordData(*got), data);
        if (size > 0)
            EXPECT_EQ(got->data, block);
        else
            EXPECT_EQ(got->data, nullptr);
    }
    const Bytes key = GenerateKey();
    MessageRecordPtr record = MakeRecord(1, PatternBytes(10));
    uint8_t front[kStoredBodyFront];
    // The front announces data that follows as it is. Once a cipher is set, the bytes behind it
    // would no longer be the record's own, so no front is built.
    EXPECT_FALSE(BuildStoredFront(*record, AesStages(key), front));
    EXPECT_FALSE(BuildStoredFront(*record, AesStages(key, kStageZlib), front));

    // A data length the rest does not hold takes nothing.
    ASSERT_TRUE(BuildStoredFront(*record, StoredStages(), front));
    CByteBuffer shortRest;
    // The front claims 10 bytes and the rest holds 9. The call must fail and leave the buffer with
    // all 9, still owned by the caller.
    ASSERT_TRUE(shortRest.Append("123456789", 9));
    MessageRecordPtr got;
    EXPECT_FALSE(DecomposeStoredBody(front, shortRest, got));
    EXPECT_EQ(got, nullptr);
    EXPECT_EQ(shortRest.GetSize(), 9u);
}
