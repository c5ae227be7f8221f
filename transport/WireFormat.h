#pragma once
// The one definition of every record and constant that crosses the connection to the
// game server. The client, the test server and the test hall all use these; no other
// copy of a layout exists. Every integer on the wire is 32-bit little-endian.

#include <cstddef>
#include <cstdint>

// --- little-endian access -------------------------------------------------------------

inline uint32_t LoadLe32(const uint8_t* p)
{
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

inline int32_t LoadLeInt32(const uint8_t* p)
{
    return static_cast<int32_t>(LoadLe32(p));
}

inline void StoreLe32(uint8_t* p, uint32_t v)
{
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
    p[2] = uint8_t(v >> 16);
    p[3] = uint8_t(v >> 24);
}

inline void StoreLeInt32(uint8_t* p, int32_t v)
{
    StoreLe32(p, static_cast<uint32_t>(v));
}

// --- constants ------------------------------------------------------------------------

// Largest piece of a frame on the client's connection.
constexpr int32_t kPieceSize = 4000;
// Piece sizes a connection may be configured with; keeps every length sum inside int32.
constexpr int32_t kMaxPieceSize = 1 << 20;

// Frame kinds (ChunkHeader::kind).
constexpr int32_t kChunkKindMessage = 1;   // request or server notification
constexpr int32_t kChunkKindReply = 2;

// Stage flag words: direction bits are added by the stage that runs.
constexpr int32_t kStageStored = 0;
constexpr int32_t kStageEncode = 0x1;
constexpr int32_t kStageDecode = 0x2;
constexpr int32_t kStageDirectionMask = 0x3;
constexpr int32_t kStageAes = 0x100;
constexpr int32_t kStageZlib = 0x400;

// The transport key: AES-128.
constexpr int32_t kTransportKeyBytes = 16;
constexpr int32_t kTransportKeyBits = 128;

// Local events carried as WM_SERVER_NOTIFY codes.
constexpr int32_t kNotifyClosed = 1;
constexpr int32_t kNotifyError = 2;
constexpr uint32_t kWmUser = 0x0400;
constexpr uint32_t WM_SERVER_NOTIFY = kWmUser + 1001;

// A reassembled message and an inflated body never grow beyond this: a peer that
// announces more is dropped instead of being buffered.
constexpr size_t kMaxMessageBytes = size_t(1) << 20;

// --- hello ----------------------------------------------------------------------------

// Sent once, raw, before any frame: [int32 21]["Hello! Game Channel." NUL].
constexpr char kHelloText[] = "Hello! Game Channel.";
constexpr int32_t kHelloTextLength = int32_t(sizeof(kHelloText));   // 21, with the NUL
constexpr size_t kHelloSize = 4 + sizeof(kHelloText);
static_assert(kHelloTextLength == 21 && kHelloSize == 25);

// Writes the 25 hello bytes.
void WriteHello(uint8_t out[kHelloSize]);

// --- MessageContext -------------------------------------------------------------------

// Comes with every received message; also the first 24 bytes of a reassembled message.
struct MessageContext
{
    int32_t socket = 0;
    int32_t sequence = 0;      // 0 for locally made events
    int32_t needReply = 0;     // 0 for locally made events
    int32_t token = 0;         // token of the connection that received it
    int32_t reserved[2] = {};
};
static_assert(sizeof(MessageContext) == 24);
static_assert(offsetof(MessageContext, sequence) == 4 && offsetof(MessageContext, needReply) == 8);
static_assert(offsetof(MessageContext, token) == 12 && offsetof(MessageContext, reserved) == 16);

constexpr size_t kMessageContextSize = 24;
void WriteMessageContext(uint8_t out[kMessageContextSize], const MessageContext& context);
void ReadMessageContext(const uint8_t in[kMessageContextSize], MessageContext& context);

// --- message body ---------------------------------------------------------------------

// [6 x int32 header words][int32 data length L][L data bytes]
constexpr size_t kBodyHeaderWords = 6;
constexpr size_t kBodyHeaderSize = 4 * kBodyHeaderWords;   // 24
constexpr size_t kBodyPrefixSize = kBodyHeaderSize + 4;    // 28, then the data
constexpr size_t kBodyCodeOffset = 4;

// --- StageHeader ----------------------------------------------------------------------

// Written by each stage in front of its output, followed by the int32 body size.
struct StageHeader
{
    int32_t mode = 0;        // 0 stored, else the stage's flag word (0x100 AES, 0x400 zlib)
    int32_t inputSize = 0;   // length of the stage's input
    int32_t reserved[2] = {};
};
static_assert(sizeof(StageHeader) == 16);
static_assert(offsetof(StageHeader, inputSize) == 4 && offsetof(StageHeader, reserved) == 8);

constexpr size_t kStageHeaderSize = 16;
constexpr size_t kStagePrefixSize = kStageHeaderSize + 4;   // header, then the body size

// Writes the header and the body size (20 bytes).
void WriteStagePrefix(uint8_t out[kStagePrefixSize], const StageHeader& header, int32_t bodySize);
void ReadStagePrefix(const uint8_t in[kStagePrefixSize], StageHeader& header, int32_t& bodySize);

// --- frames and ChunkHeader -----------------------------------------------------------

// [int32 F = 56 + n][ChunkHeader (52)][int32 n][n piece bytes]; a frame is F + 4 bytes.
struct ChunkHeader
{
    int32_t kind = 0;              // 1 request or notification, 2 reply
    int32_t chunkSerial = 0;       // per-peer frame counter, first frame 1
    int32_t crcFlag = 0;           // 1: crc is valid
    uint32_t crc = 0;              // CRC-32 of the frame with crcFlag and crc zeroed
    int32_t reserved4 = 0;
    int32_t reserved5 = 0;
    int32_t messageSequence = 0;   // per-peer message counter, first message 1
    int32_t chunkIndex = 0;        // 1, 2, ... within the message
    int32_t lastChunk = 0;         // 1 on the last piece
    int32_t reserved9 = 0;
    int32_t needReply = 0;         // 1 when the sender waits for a reply
    int32_t reserved11 = 0;
    int32_t reserved12 = 0;
};
static_assert(sizeof(ChunkHeader) == 52);
static_assert(offsetof(ChunkHeader, chunkSerial) == 4 && offsetof(ChunkHeader, crcFlag) == 8);
static_assert(offsetof(ChunkHeader, crc) == 12 && offsetof(ChunkHeader, messageSequence) == 24);
static_assert(offsetof(ChunkHeader, chunkIndex) == 28 && offsetof(ChunkHeader, lastChunk) == 32);
static_assert(offsetof(ChunkHeader, needReply) == 40 && offsetof(ChunkHeader, reserved12) == 48);

constexpr size_t kChunkHeaderSize = 52;
constexpr size_t kFrameLengthFieldSize = 4;
constexpr size_t kFrameHeaderOffset = 4;                       // ChunkHeader in the frame
constexpr size_t kFrameCrcFlagOffset = kFrameHeaderOffset + 8;
constexpr size_t kFrameCrcOffset = kFrameHeaderOffset + 12;
constexpr size_t kFramePieceLengthOffset = 4 + kChunkHeaderSize;   // 56
constexpr size_t kFramePieceOffset = kFramePieceLengthOffset + 4;  // 60
constexpr int32_t kFrameOverhead = 56;                           // F = 56 + n
static_assert(kFramePieceLengthOffset == 56 && kFramePieceOffset == 60);

// The largest F a receiver with this piece size accepts.
constexpr int32_t MaxFrameLength(int32_t pieceSize)
{
    return kFrameOverhead + pieceSize;
}

void WriteChunkHeader(uint8_t out[kChunkHeaderSize], const ChunkHeader& header);
void ReadChunkHeader(const uint8_t in[kChunkHeaderSize], ChunkHeader& header);
