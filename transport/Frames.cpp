/*
 * Turns message pieces into wire frames, one frame per piece, and finds the borders between frames
 * in a finished run. Both ways of framing end in AppendFrameOfRuns, which writes one frame into
 * the output buffer: the piece-list functions reach it through ForEachPiece and AppendFrame, the
 * whole-body functions call it directly. Chunk serials come from a counter the caller shares, so
 * concurrent messages draw distinct numbers, while chunk indexes start again at 1 for each
 * message. A serial is taken before its frame is written, so a refused frame still uses one up.
 */
#include "transport/Frames.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "transport/Crc32.h"

uint32_t ComputeFrameCrc(const uint8_t* frame, size_t size)
{
    // Too short to hold the CRC field, or null, gives 0, which is also a possible CRC value.
    if (!frame || size < kFrameCrcOffset + 4)
        return 0;
    static const uint8_t zeros[8] = {};
    const uint32_t* table = Crc32Table();
    uint32_t running = CrcUpdate(table, frame, kFrameCrcFlagOffset, 0xFFFFFFFFu);
    // Eight zero bytes stand in for the flag and the CRC field, which lie side by side. The sum is
    // therefore the same before and after both are filled in, and a receiver can check a frame
    // without changing it.
    running = CrcUpdate(table, zeros, sizeof(zeros), running);
    running = CrcUpdate(table, frame + kFrameCrcOffset + 4, size - (kFrameCrcOffset + 4), running);
    return ~running;
}

namespace {

// One frame whose piece is a then b (b may be empty).
bool AppendFrameOfRuns(CByteBuffer& out, const ChunkHeader& header, const uint8_t* a, size_t na, const uint8_t* b,
                       size_t nb, bool withCrc)
{
    // Testing nb first keeps the subtraction from wrapping. The first run may not be empty, so a
    // caller whose head is used up passes the tail as a. These checks precede the extension, so
    // refused arguments leave out as it was.
    if (!a || na < 1 || (nb && !b) || nb > size_t(kMaxPieceSize) || na > size_t(kMaxPieceSize) - nb)
        return false;
    const int32_t n = int32_t(na + nb);
    const size_t size = kFramePieceOffset + size_t(n);
    // Every byte is written below: the header in whole, then the piece.
    uint8_t* frame = out.ExtendUnset(size);
    if (!frame)
        return false;
    ChunkHeader h = header;
    h.crcFlag = 0;
    h.crc = 0;
    // The length field does not count its own four bytes; IsFrameBoundary adds them back when it
    // steps over a frame.
    StoreLeInt32(frame, kFrameOverhead + n);
    WriteChunkHeader(frame + kFrameHeaderOffset, h);
    StoreLeInt32(frame + kFramePieceLengthOffset, n);
    std::memcpy(frame + kFramePieceOffset, a, na);
    if (nb)
        std::memcpy(frame + kFramePieceOffset + na, b, nb);
    // The CRC covers the piece, so it comes after the copies.
    if (withCrc) {
        StoreLeInt32(frame + kFrameCrcFlagOffset, 1);
        StoreLe32(frame + kFrameCrcOffset, ComputeFrameCrc(frame, size));
    }
    return true;
}

}  // namespace

bool AppendFrame(CByteBuffer& out, const ChunkHeader& header, const uint8_t* piece, int32_t n, bool withCrc)
{
    if (!piece || n < 1 || n > kMaxPieceSize)
        return false;
    return AppendFrameOfRuns(out, header, piece, size_t(n), nullptr, 0, withCrc);
}

namespace {

// Walks a piece list, handing each piece with its header to frame; the serials are
// taken in order. Stops at the first refusal; true when every piece was taken.
template <class Frame>
bool ForEachPiece(const CByteBuffer& pieces, const MessageFrameOptions& options, std::atomic<int32_t>& serialCounter,
                  Frame&& frame)
{
    const size_t size = pieces.GetSize();
    size_t offset = 0;
    int32_t index = 0;
    while (offset < size) {
        // Offset never exceeds size, so comparing against what remains cannot overflow, even with
        // a huge length in the list. Pieces handed over before a malformed entry stay handed over.
        if (size - offset < 4)
            return false;
        const int32_t n = LoadLeInt32(pieces.GetAt(offset));
        if (n < 1 || size_t(n) > size - offset - 4)
            return false;
        const size_t next = offset + 4 + size_t(n);
        ChunkHeader header;
        header.kind = options.kind;
        // fetch_add returns the old value, so a counter at 0 gives the first frame serial 1.
        header.chunkSerial = serialCounter.fetch_add(1) + 1;
        header.messageSequence = options.sequence;
        header.chunkIndex = ++index;
        // Only the piece that ends the list is marked last. Pieces of 3 and 2 bytes make a 13-byte
        // list: the first entry ends at 7, the second at 13, which equals size.
        header.lastChunk = next == size ? 1 : 0;
        header.needReply = options.needReply ? 1 : 0;
        if (!frame(header, pieces.GetAt(offset + 4), n))
            return false;
        offset = next;
    }
    // An empty list produced no frame and counts as a failure.
    return index > 0;
}

}  // namespace

bool WriteMessageFrames(const CByteBuffer& pieces, const MessageFrameOptions& options,
                        std::atomic<int32_t>& serialCounter, const std::function<bool(const CByteBuffer&)>& send)
{
    // One buffer serves all frames, so send sees each frame only until the next one is built.
    CByteBuffer frame;
    return ForEachPiece(pieces, options, serialCounter, [&](const ChunkHeader& header, const uint8_t* piece, int32_t n) {
        frame.Clear();
        return AppendFrame(frame, header, piece, n, options.withCrc) && send(frame);
    });
}

bool AppendMessageFrames(CByteBuffer& out, const CByteBuffer& pieces, const MessageFrameOptions& options,
                         std::atomic<int32_t>& serialCounter)
{
    // The whole run is reserved at once instead of growing frame by frame: each frame
    // is its piece's list entry plus the frame's fixed part.
    size_t count = 0;
    // This pass refuses a bad length before any serial is taken. One to three stray bytes at the
    // end merely stop it; ForEachPiece refuses them later, after the frames before them were
    // appended.
    for (size_t at = 0; pieces.GetSize() - at >= 4; ++count) {
        const int32_t n = LoadLeInt32(pieces.GetAt(at));
        if (n < 1 || size_t(n) > pieces.GetSize() - at - 4)
            return false;
        at += 4 + size_t(n);
    }
    // The list's own four length bytes per piece are already in its size, hence the subtraction.
    if (!out.Reserve(out.GetSize() + pieces.GetSize() + count * (kFramePieceOffset - 4)))
        return false;
    return ForEachPiece(pieces, options, serialCounter, [&](const ChunkHeader& header, const uint8_t* piece, int32_t n) {
        return AppendFrame(out, header, piece, n, options.withCrc);
    });
}

bool AppendBodyFrames(CByteBuffer& out, const uint8_t* body, size_t size, int32_t pieceSize,
                      const MessageFrameOptions& options, std::atomic<int32_t>& serialCounter)
{
    return AppendBodyFrames(out, body, size, nullptr, 0, pieceSize, options, serialCounter);
}

bool AppendBodyFrames(CByteBuffer& out, const uint8_t* head, size_t headSize, const uint8_t* tail, size_t tailSize,
                      int32_t pieceSize, const MessageFrameOptions& options, std::atomic<int32_t>& serialCounter)
{
    // Each size is held to a quarter of the size_t range, so their sum cannot wrap.
    if ((headSize && !head) || (tailSize && !tail) || tailSize > (size_t(-1) >> 2) ||
        headSize > (size_t(-1) >> 2) || headSize + tailSize == 0 || pieceSize < 1 || pieceSize > kMaxPieceSize)
        return false;
    const size_t size = headSize + tailSize;
    const size_t piece = size_t(pieceSize);
    // Rounds up: 10 bytes in pieces of 4 give (10 + 3) / 4 = 3 frames.
    const size_t count = (size + piece - 1) / piece;
    // The index is an int32, which bounds the count; the division checks the product used in
    // Reserve before it is formed.
    if (count > size_t(INT32_MAX) || (size_t(-1) >> 2) / kFramePieceOffset < count ||
        !out.Reserve(out.GetSize() + size + count * kFramePieceOffset))
        return false;
    int32_t index = 0;
    for (size_t offset = 0; offset < size;) {
        const size_t n = size - offset > piece ? piece : size - offset;
        // The piece as it lies in the two runs.
        const size_t inHead = offset < headSize ? std::min(n, headSize - offset) : 0;
        // With a head of 3, a tail of 5 and pieces of 4, the first piece takes 3 bytes from head
        // and 1 from tail. The second starts at offset 4, which is tail + 1, and lies wholly in
        // tail. A piece that crosses over always continues at the tail's first byte.
        const uint8_t* a = inHead ? head + offset : tail + (offset - headSize);
        const uint8_t* b = inHead ? tail : nullptr;
        const size_t na = inHead ? inHead : n;
        const size_t nb = n - na;
        ChunkHeader header;
        header.kind = options.kind;
        header.chunkSerial = serialCounter.fetch_add(1) + 1;
        header.messageSequence = options.sequence;
        header.chunkIndex = ++index;
        header.lastChunk = offset + n == size ? 1 : 0;
        header.needReply = options.needReply ? 1 : 0;
        if (!AppendFrameOfRuns(out, header, a, na, b, nb, options.withCrc))
            return false;
        offset += n;
    }
    return true;
}

bool IsFrameBoundary(const uint8_t* frames, size_t size, size_t offset)
{
    if (offset > size || (frames == nullptr && size > 0))
        return false;
    size_t at = 0;
    while (at < offset) {
        if (size - at < 4)
            return false;
        const int32_t length = LoadLeInt32(frames + at);
        // A length of 0 is accepted, since the step is still at least 4 and the walk ends.
        if (length < 0 || size_t(length) > size - at - 4)
            return false;
        at += 4 + size_t(length);
    }
    // For frames of 20 and 30 bytes, offsets 0, 20 and 50 match; 25 makes the walk overshoot to 50
    // and gives false.
    return at == offset;
}
