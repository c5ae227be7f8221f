#pragma once
// Writing frames: one per piece, each with its ChunkHeader and, when asked, a CRC-32
// over the whole frame computed with the CRC flag and field at 0.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>

#include "transport/ByteBuffer.h"
#include "transport/WireFormat.h"

// The CRC of a frame of F + 4 bytes, as if its CRC flag and CRC field were 0.
uint32_t ComputeFrameCrc(const uint8_t* frame, size_t size);

// Appends one frame for the piece. header's crcFlag and crc are set here: with CRC on,
// flag 1 and the frame's CRC; otherwise both 0. n must lie in 1..kMaxPieceSize.
bool AppendFrame(CByteBuffer& out, const ChunkHeader& header, const uint8_t* piece, int32_t n, bool withCrc);

// What a message's frames carry besides the pieces.
struct MessageFrameOptions
{
    int32_t kind = kChunkKindMessage;
    int32_t sequence = 0;   // taken by the caller from the peer's message counter
    bool needReply = false;
    bool withCrc = true;
};

// Turns a piece list (SplitBodyIntoPieces) into frames, taking one chunk serial per
// frame from serialCounter (increment first), and hands each to send. Stops at the
// first frame that send refuses; true when every frame went out.
bool WriteMessageFrames(const CByteBuffer& pieces, const MessageFrameOptions& options,
                        std::atomic<int32_t>& serialCounter, const std::function<bool(const CByteBuffer&)>& send);

// The same frames appended to out, one after the other, so that a message can go out
// in one send. out keeps what it held before; false (out then holds a partial run)
// for a malformed piece list.
bool AppendMessageFrames(CByteBuffer& out, const CByteBuffer& pieces, const MessageFrameOptions& options,
                         std::atomic<int32_t>& serialCounter);

// The frames of a whole body, cut into pieces of pieceSize (the last holds the rest),
// appended to out: the same bytes as SplitBodyIntoPieces and AppendMessageFrames give,
// without the piece list in between. False for an empty body or a piece size outside
// 1..kMaxPieceSize (out unchanged), or when memory runs out.
bool AppendBodyFrames(CByteBuffer& out, const uint8_t* body, size_t size, int32_t pieceSize,
                      const MessageFrameOptions& options, std::atomic<int32_t>& serialCounter);
// The same for a body that lies in two runs, tail following head (either may be
// empty), so that a record's data can be framed where it lies.
bool AppendBodyFrames(CByteBuffer& out, const uint8_t* head, size_t headSize, const uint8_t* tail, size_t tailSize,
                      int32_t pieceSize, const MessageFrameOptions& options, std::atomic<int32_t>& serialCounter);

// Whether the first offset bytes of a run of frames end between two frames (0 and the
// run's whole size included).
bool IsFrameBoundary(const uint8_t* frames, size_t size, size_t offset);
