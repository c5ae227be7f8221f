/*
 * Converts message records to wire bodies and back, and cuts bodies into length-prefixed pieces.
 * Sending lays out the record, runs the two stages over it and splits the result; receiving joins
 * the pieces, undoes the stages and parses the record. When both stages are stored, a shorter path
 * builds or reads just the front bytes and leaves the data block where it is. The decomposing
 * functions fill a local record first and hand it to the caller as the last step, so a failure
 * does not expose a half-built one.
 */
#include "transport/Message.h"

#include <cstring>
#include <limits>
#include <new>

#include "transport/Log.h"

// Frees the block but not the record itself. Since the pointer is cleared, a second call is
// harmless, which matters because MessageRecordDeleter calls this again on records already
// emptied.
void FreeMessageData(MessageRecord* record)
{
    if (!record)
        return;
    delete[] record->data;
    record->data = nullptr;
    record->dataLength = 0;
}

int32_t CopyMessageRecord(MessageRecord* destination, const MessageRecord* source)
{
    if (!destination || !source)
        return -1;
    // Must come before the free below, which would otherwise destroy the source's own data.
    if (destination == source)
        return source->dataLength;
    FreeMessageData(destination);
    if (source->dataLength < 0 || (source->dataLength > 0 && !source->data))
        return -1;
    // The copy is made before destination gets its new fields, so running out of memory cannot
    // leave a length without a block behind it.
    uint8_t* copy = nullptr;
    if (source->dataLength > 0) {
        copy = new (std::nothrow) uint8_t[size_t(source->dataLength)];
        if (!copy)
            return -1;
        std::memcpy(copy, source->data, size_t(source->dataLength));
    }
    destination->reserved0 = source->reserved0;
    destination->code = source->code;
    std::memcpy(destination->reserved, source->reserved, sizeof(destination->reserved));
    destination->dataLength = source->dataLength;
    destination->data = copy;
    return destination->dataLength;
}

void MessageRecordDeleter::operator()(MessageRecord* record) const
{
    // The record has no destructor that frees data, so a plain delete would leak the block.
    FreeMessageData(record);
    delete record;
}

MessageRecordPtr NewMessageRecord()
{
    return MessageRecordPtr(new (std::nothrow) MessageRecord());
}

MessageContextPtr NewMessageContext()
{
    return MessageContextPtr(new (std::nothrow) MessageContext());
}

namespace {

// The six header words and the data length.
void WriteBodyPrefix(uint8_t* out, const MessageRecord& record)
{
    const int32_t words[kBodyHeaderWords] = {record.reserved0,    record.code,        record.reserved[0],
                                             record.reserved[1], record.reserved[2], record.reserved[3]};
    for (size_t i = 0; i < kBodyHeaderWords; ++i)
        StoreLeInt32(out + 4 * i, words[i]);
    // The length sits at byte 24, after six words of 4 bytes, and the data follows it.
    StoreLeInt32(out + kBodyHeaderSize, record.dataLength);
}

// The body written after front bytes of room, for the stage prefixes to go in front
// of it without moving it.
bool BuildMessageBodyWithFront(const MessageRecord& record, CByteBuffer& body, size_t front)
{
    body.Clear();
    if (record.dataLength < 0 || (record.dataLength > 0 && !record.data))
        return false;
    const size_t size = kBodyPrefixSize + size_t(record.dataLength);
    if (!body.ClearWithFront(front, size))
        return false;
    // The new bytes are not initialised, so the prefix and the data together have to cover the
    // whole size.
    uint8_t* out = body.ExtendUnset(size);
    if (!out)
        return false;
    WriteBodyPrefix(out, record);
    if (record.dataLength > 0)
        std::memcpy(out + kBodyPrefixSize, record.data, size_t(record.dataLength));
    return true;
}

}  // namespace

bool BuildMessageBody(const MessageRecord& record, CByteBuffer& body)
{
    return BuildMessageBodyWithFront(record, body, 0);
}

bool ParseMessageBody(const uint8_t* body, size_t length, MessageRecord& record)
{
    // The old data goes first, so body must not point into it. After a failure the record has no
    // data, but its header words keep their earlier values.
    FreeMessageData(&record);
    if (!body || length < kBodyPrefixSize)
        return false;
    const int32_t dataLength = LoadLeInt32(body + kBodyHeaderSize);
    // Nothing is allocated from a length the bytes do not back.
    if (dataLength < 0 || size_t(dataLength) > length - kBodyPrefixSize)
        return false;
    uint8_t* data = nullptr;
    if (dataLength > 0) {
        data = new (std::nothrow) uint8_t[size_t(dataLength)];
        if (!data)
            return false;
        std::memcpy(data, body + kBodyPrefixSize, size_t(dataLength));
    }
    record.reserved0 = LoadLeInt32(body + 0);
    record.code = LoadLeInt32(body + 4);
    for (int i = 0; i < 4; ++i)
        record.reserved[i] = LoadLeInt32(body + 8 + 4 * i);
    record.dataLength = dataLength;
    record.data = data;
    return true;
}

bool BuildStagedBody(const MessageRecord& record, const StageSettings& stages, CByteBuffer& staged)
{
    // Room for both stages' prefixes when they are stored.
    if (!BuildMessageBodyWithFront(record, staged, 2 * kStagePrefixSize))
        return false;
    // The transform lives just for this call, so the key in stages need not stay valid after it
    // returns.
    CHzqTransform transform(stages);
    return transform.Process(staged, kTransformWrap);
}

bool BuildStoredFront(const MessageRecord& record, const StageSettings& stages, uint8_t (&front)[kStoredBodyFront])
{
    if (stages.cipherFlags != 0 || stages.compressionFlags != 0 || record.dataLength < 0 ||
        (record.dataLength > 0 && !record.data))
        return false;
    // For 10 data bytes the body is 28 + 10 = 38. Compression's prefix then records 38, and the
    // cipher's records kStagePrefixSize + 38 because it encloses the other prefix.
    const size_t body = kBodyPrefixSize + size_t(record.dataLength);
    const size_t compressed = kStagePrefixSize + body;
    // The larger of the two sizes is tested, which covers both casts below. WrapStored would
    // refuse the same sizes.
    if (compressed > size_t(std::numeric_limits<int32_t>::max()))
        return false;
    // What the stored stages put in front: the cipher's prefix, then compression's.
    StageHeader header;
    // One header serves for both prefixes, since the stored mode is its default and just the size
    // differs.
    header.inputSize = int32_t(compressed);
    WriteStagePrefix(front, header, int32_t(compressed));
    header.inputSize = int32_t(body);
    WriteStagePrefix(front + kStagePrefixSize, header, int32_t(body));
    uint8_t* out = front + 2 * kStagePrefixSize;
    WriteBodyPrefix(out, record);
    return true;
}

namespace {

bool ValidPieceSize(int32_t pieceSize)
{
    return pieceSize >= 1 && pieceSize <= kMaxPieceSize;
}

}  // namespace

int SplitBodyIntoPieces(const CByteBuffer& body, CByteBuffer& pieces, int32_t pieceSize)
{
    // pieces is emptied before body is read, so the two must be different buffers.
    pieces.Clear();
    if (!ValidPieceSize(pieceSize))
        return -1;
    const size_t size = body.GetSize();
    const size_t piece = size_t(pieceSize);
    // Rounds up: 10 bytes in pieces of 4 give (10 + 3) / 4 = 3 entries of 4, 4 and 2 bytes, and 10
    // + 4 * 3 = 22 bytes are reserved.
    const size_t count = (size + piece - 1) / piece;
    if (count > size_t(std::numeric_limits<int>::max()) || !pieces.Reserve(size + 4 * count))
        return -1;
    size_t offset = 0;
    while (offset < size) {
        const size_t n = size - offset > piece ? piece : size - offset;
        uint8_t length[4];
        StoreLeInt32(length, int32_t(n));
        if (!pieces.Append(length, 4) || !pieces.Append(body.GetAt(offset), n))
            return -1;
        offset += n;
    }
    return int(count);
}

int JoinBodyPieces(const CByteBuffer& pieces, CByteBuffer& body, int32_t pieceSize)
{
    return JoinBodyPieces(pieces.GetAt(0), pieces.GetSize(), body, pieceSize);
}

// The pieces must not lie inside body, which is cleared first. An empty list also returns 0, so a
// caller cannot tell it from a failure.
int JoinBodyPieces(const uint8_t* pieces, size_t length, CByteBuffer& body, int32_t pieceSize)
{
    body.Clear();
    // The body is never longer than its pieces: one allocation instead of one per piece.
    if (!pieces || !ValidPieceSize(pieceSize) || !body.Reserve(length))
        return 0;
    int count = 0;
    size_t offset = 0;
    while (offset < length) {
        // Fewer than 4 bytes cannot hold a length, so stray bytes after the last piece fail the
        // whole list. Each failure in the loop clears body so that no partial join is left.
        if (length - offset < 4) {
            LogWrite("packet decompose error! len = %ld", long(length - offset));
            body.Clear();
            return 0;
        }
        const int32_t n = LoadLeInt32(pieces + offset);
        offset += 4;
        // A zero length is refused too, as SplitBodyIntoPieces does not produce one. Shorter
        // pieces are accepted at every position, not just at the end.
        if (n <= 0 || n > pieceSize) {
            LogWrite("packet length error! len = %ld", long(n));
            body.Clear();
            return 0;
        }
        // Compared by subtraction because offset does not exceed length here, whereas adding n to
        // offset could overflow.
        if (size_t(n) > length - offset) {
            LogWrite("packet decompose error! len = %ld", long(n));
            body.Clear();
            return 0;
        }
        if (!body.Append(pieces + offset, size_t(n)) || count == std::numeric_limits<int>::max()) {
            body.Clear();
            return 0;
        }
        offset += size_t(n);
        ++count;
    }
    return count;
}

DecomposeResult DecomposeBody(CByteBuffer& body, MessageRecordPtr& record, const StageSettings& stages, size_t limit)
{
    record.reset();
    // Running out of memory here is reported as Malformed, before body has been touched.
    MessageRecordPtr newRecord = NewMessageRecord();
    if (!newRecord)
        return DecomposeResult::Malformed;
    CHzqTransform transform(stages);
    transform.SetInflateLimit(limit);
    const StageResult staged = transform.Run(body, kTransformUnwrap);
    if (staged == StageResult::TooLarge)
        return DecomposeResult::TooLarge;
    if (staged != StageResult::Ok)
        return DecomposeResult::Malformed;
    // The record gets its own copy of the data, so body may be reused or freed afterwards.
    if (!ParseMessageBody(body.GetAt(0), body.GetSize(), *newRecord))
        return DecomposeResult::Malformed;
    record = std::move(newRecord);
    return DecomposeResult::Ok;
}

bool IsStoredBodyFront(const uint8_t* front, size_t n)
{
    if (!front || n < 2 * kStagePrefixSize)
        return false;
    StageHeader cipher, compression;
    int32_t size = 0;
    ReadStagePrefix(front, cipher, size);
    // Just the modes decide; the size fields are read into the same variable and ignored, as
    // OpenStage does for stored stages.
    ReadStagePrefix(front + kStagePrefixSize, compression, size);
    return cipher.mode == kStageStored && compression.mode == kStageStored;
}

bool DecomposeStoredBody(const uint8_t* front, CByteBuffer& rest, MessageRecordPtr& record)
{
    record.reset();
    // The full constant is passed as the length, so a non-null front must really have
    // kStoredBodyFront readable bytes.
    if (!IsStoredBodyFront(front, kStoredBodyFront))
        return false;
    // Both stages stored: what follows their prefixes is the body, as unwrapping finds.
    const uint8_t* body = front + 2 * kStagePrefixSize;
    const int32_t dataLength = LoadLeInt32(body + kBodyHeaderSize);
    // Checked before the block is taken, so rest is still whole for the caller's fallback.
    if (dataLength < 0 || size_t(dataLength) > rest.GetSize())
        return false;
    MessageRecordPtr newRecord = NewMessageRecord();
    if (!newRecord)
        return false;
    if (dataLength > 0) {
        // The record will free this block with delete[], so it must come from a matching array
        // allocation. It may be larger than dataLength; the surplus is ignored. With no data, rest
        // keeps its block and the pointer stays null.
        newRecord->data = rest.ReleaseBlock();
        if (!newRecord->data)
            return false;
    }
    newRecord->reserved0 = LoadLeInt32(body + 0);
    newRecord->code = LoadLeInt32(body + 4);
    for (int i = 0; i < 4; ++i)
        newRecord->reserved[i] = LoadLeInt32(body + 8 + 4 * i);
    newRecord->dataLength = dataLength;
    record = std::move(newRecord);
    return true;
}

DecomposeResult DecomposeMessage(const uint8_t* bytes, size_t length, MessageContextPtr& context,
                                 MessageRecordPtr& record, const StageSettings& stages, int32_t pieceSize,
                                 size_t limit)
{
    context.reset();
    record.reset();
    if (!bytes || length < kMessageContextSize)
        return DecomposeResult::Malformed;
    // The limit is used twice: here on the bytes as received, and in DecomposeBody on the inflated
    // body, since a small message can expand.
    if (length > limit)
        return DecomposeResult::TooLarge;
    MessageContextPtr newContext = NewMessageContext();
    if (!newContext)
        return DecomposeResult::Malformed;
    ReadMessageContext(bytes, *newContext);

    CByteBuffer body;
    // A message with a context but no pieces gives 0 and is refused as well.
    if (JoinBodyPieces(bytes + kMessageContextSize, length - kMessageContextSize, body, pieceSize) == 0)
        return DecomposeResult::Malformed;
    MessageRecordPtr newRecord;
    const DecomposeResult result = DecomposeBody(body, newRecord, stages, limit);
    if (result != DecomposeResult::Ok)
        return result;
    // Both results are handed over together after the last step that can fail, so the caller does
    // not get a context without its record.
    context = std::move(newContext);
    record = std::move(newRecord);
    return DecomposeResult::Ok;
}
