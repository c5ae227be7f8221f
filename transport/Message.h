#pragma once
// A message in memory (MessageRecord), its body on the wire, the piece list, and the
// decomposition of a reassembled message.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "transport/ByteBuffer.h"
#include "transport/HzqTransform.h"
#include "transport/WireFormat.h"

// A request, reply or server notification. The six header words travel as they are;
// only the code means something to the client. The record owns its data block.
struct MessageRecord
{
    int32_t reserved0 = 0;
    int32_t code = 0;
    int32_t reserved[4] = {};
    int32_t dataLength = 0;      // never negative
    uint8_t* data = nullptr;     // null when dataLength is 0; freed by FreeMessageData
};
static_assert(offsetof(MessageRecord, code) == kBodyCodeOffset);
static_assert(offsetof(MessageRecord, dataLength) == kBodyHeaderSize);

// Frees the data block and clears the pointer and length; a null record is ignored.
void FreeMessageData(MessageRecord* record);
// Gives destination the header, the length and its own copy of the data (null when
// the length is 0), freeing what destination held. Returns the data length, or -1
// when the source is inconsistent or memory runs out (destination is then empty).
int32_t CopyMessageRecord(MessageRecord* destination, const MessageRecord* source);

// Heap records handed between threads: the final receiver frees them.
struct MessageRecordDeleter
{
    void operator()(MessageRecord* record) const;
};
using MessageRecordPtr = std::unique_ptr<MessageRecord, MessageRecordDeleter>;
using MessageContextPtr = std::unique_ptr<MessageContext>;
// Null when memory runs out.
MessageRecordPtr NewMessageRecord();
MessageContextPtr NewMessageContext();

// Replaces body by [6 header words][data length][data]; false for a record whose
// length is negative or whose data is missing.
bool BuildMessageBody(const MessageRecord& record, CByteBuffer& body);
// Reads a body into record (whose old data is freed); the data length must be
// non-negative and no larger than the bytes that follow.
bool ParseMessageBody(const uint8_t* body, size_t length, MessageRecord& record);

// Builds the body of record and applies both stages: what is cut into pieces.
bool BuildStagedBody(const MessageRecord& record, const StageSettings& stages, CByteBuffer& staged);

// Both stage prefixes and the body prefix: a body whose stages are both stored can be
// kept apart from its data, so that the data need not be copied.
constexpr size_t kStoredBodyFront = 2 * kStagePrefixSize + kBodyPrefixSize;
// With both stages stored, the staged body is these front bytes and then the record's
// data as it lies: front is written as BuildStagedBody would begin. False for a record
// it would refuse or for stages that are not both stored.
bool BuildStoredFront(const MessageRecord& record, const StageSettings& stages, uint8_t (&front)[kStoredBodyFront]);

// Replaces pieces by [int32 n][n bytes] entries: full pieces of pieceSize while more
// remain, then the remainder; an empty body gives none. Returns the number of pieces,
// or -1 for a piece size outside 1..kMaxPieceSize or when memory runs out.
int SplitBodyIntoPieces(const CByteBuffer& body, CByteBuffer& pieces, int32_t pieceSize);
// Replaces body by the joined pieces; every n must lie in 1..pieceSize and fit in what
// remains, and no stray bytes may follow. Returns the number of pieces, 0 on failure.
int JoinBodyPieces(const CByteBuffer& pieces, CByteBuffer& body, int32_t pieceSize);
int JoinBodyPieces(const uint8_t* pieces, size_t length, CByteBuffer& body, int32_t pieceSize);

enum class DecomposeResult
{
    Ok,
    Malformed,   // dropped silently
    TooLarge,    // over the size cap: dropped, reported as a transport error
};

// Turns a reassembled message ([MessageContext][int32 n][piece]...) back into a context
// and a record. On success the caller owns both; on failure both are null.
DecomposeResult DecomposeMessage(const uint8_t* bytes, size_t length, MessageContextPtr& context,
                                 MessageRecordPtr& record, const StageSettings& stages, int32_t pieceSize,
                                 size_t limit = kMaxMessageBytes);

// The same for a body already joined: the stages are undone in place (body is left
// in an unspecified state). On success the caller owns the record.
DecomposeResult DecomposeBody(CByteBuffer& body, MessageRecordPtr& record, const StageSettings& stages,
                              size_t limit = kMaxMessageBytes);

// Whether the first n bytes of a body show both stages stored (false when n is short).
bool IsStoredBodyFront(const uint8_t* front, size_t n);
// A body of both stages stored, as its kStoredBodyFront bytes and the rest, which must
// start at the beginning of its buffer's block: the record takes that block as its data.
// False (nothing taken) for a front that is not both stored or a data length the rest
// does not hold; the caller then decomposes the joined body instead.
bool DecomposeStoredBody(const uint8_t* front, CByteBuffer& rest, MessageRecordPtr& record);
