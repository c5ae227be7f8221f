#include "transport/Frames.h"

#include <cstring>

#include "transport/Crc32.h"

uint32_t ComputeFrameCrc(const uint8_t* frame, size_t size)
{
    if (!frame || size < kFrameCrcOffset + 4)
        return 0;
    static const uint8_t zeros[8] = {};
    const uint32_t* table = Crc32Table();
    uint32_t running = CrcUpdate(table, frame, kFrameCrcFlagOffset, 0xFFFFFFFFu);
    running = CrcUpdate(table, zeros, sizeof(zeros), running);
    running = CrcUpdate(table, frame + kFrameCrcOffset + 4, size - (kFrameCrcOffset + 4), running);
    return ~running;
}

bool AppendFrame(CByteBuffer& out, const ChunkHeader& header, const uint8_t* piece, int32_t n, bool withCrc)
{
    if (!piece || n < 1 || n > kMaxPieceSize)
        return false;
    const size_t size = kFramePieceOffset + size_t(n);
    uint8_t* frame = out.Extend(size);
    if (!frame)
        return false;
    ChunkHeader h = header;
    h.crcFlag = 0;
    h.crc = 0;
    StoreLeInt32(frame, kFrameOverhead + n);
    WriteChunkHeader(frame + kFrameHeaderOffset, h);
    StoreLeInt32(frame + kFramePieceLengthOffset, n);
    std::memcpy(frame + kFramePieceOffset, piece, size_t(n));
    if (withCrc) {
        StoreLeInt32(frame + kFrameCrcFlagOffset, 1);
        StoreLe32(frame + kFrameCrcOffset, ComputeFrameCrc(frame, size));
    }
    return true;
}

bool WriteMessageFrames(const CByteBuffer& pieces, const MessageFrameOptions& options,
                        std::atomic<int32_t>& serialCounter, const std::function<bool(const CByteBuffer&)>& send)
{
    const size_t size = pieces.GetSize();
    size_t offset = 0;
    int32_t index = 0;
    CByteBuffer frame;
    while (offset < size) {
        if (size - offset < 4)
            return false;
        const int32_t n = LoadLeInt32(pieces.GetAt(offset));
        if (n < 1 || size_t(n) > size - offset - 4)
            return false;
        const size_t next = offset + 4 + size_t(n);
        ChunkHeader header;
        header.kind = options.kind;
        header.chunkSerial = serialCounter.fetch_add(1) + 1;
        header.messageSequence = options.sequence;
        header.chunkIndex = ++index;
        header.lastChunk = next == size ? 1 : 0;
        header.needReply = options.needReply ? 1 : 0;
        frame.Clear();
        if (!AppendFrame(frame, header, pieces.GetAt(offset + 4), n, options.withCrc) || !send(frame))
            return false;
        offset = next;
    }
    return index > 0;
}
