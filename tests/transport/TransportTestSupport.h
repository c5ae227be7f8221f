/*
 * Builds transport test data from plain byte vectors and turns results back into vectors, which
 * compare with ==. Messages take the sender's own path: a record becomes a staged body, the body
 * is split into pieces, and the pieces are written as frames. Tests can also build single frames
 * from a header of their choice.
 */
#pragma once
// Helpers shared by the transport tests: generated keys, records and frames.

#include <atomic>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "transport/ByteBuffer.h"
#include "transport/Frames.h"
#include "transport/HzqTransform.h"
#include "transport/Message.h"
#include "transport/Platform.h"
#include "transport/WireFormat.h"

using Bytes = std::vector<uint8_t>;

// GetAt(0) can return null, which becomes an empty vector instead of a range built on null.
inline Bytes ToBytes(const CByteBuffer& buffer)
{
    const uint8_t* p = buffer.GetAt(0);
    return p ? Bytes(p, p + buffer.GetSize()) : Bytes();
}

// The same seed gives the same bytes on every run and platform, as the standard fixes the output
// of mt19937; one low byte is kept per draw.
inline Bytes PatternBytes(size_t n, uint32_t seed = 1)
{
    std::mt19937 random(seed);
    Bytes out(n);
    for (auto& b : out)
        b = uint8_t(random());
    return out;
}

// A fresh key for each test: keys are never written into the sources.
inline Bytes GenerateKey(size_t bytes = kTransportKeyBytes)
{
    Bytes key(bytes);
    // If the platform source fails, random_device fills the key instead, so the caller gets a
    // full-length key either way.
    if (!FillRandomBytes(key.data(), key.size())) {
        std::random_device device;
        for (auto& b : key)
            b = uint8_t(device());
    }
    return key;
}

inline StageSettings AesStages(const Bytes& key, int32_t compression = 0)
{
    StageSettings s;
    // Borrowed, not copied: the key vector must outlive these settings, so a temporary must not be
    // kept this way beyond its statement.
    s.key = key.data();
    s.keyBits = int32_t(key.size() * 8);
    s.cipherFlags = kStageAes;
    s.compressionFlags = compression;
    return s;
}

inline StageSettings StoredStages()
{
    return StageSettings{};
}

// A record that owns a copy of data.
inline MessageRecordPtr MakeRecord(int32_t code, const Bytes& data)
{
    MessageRecordPtr record = NewMessageRecord();
    MessageRecord source;
    source.code = code;
    source.dataLength = int32_t(data.size());
    // source merely lends the caller's bytes for the copy below; the cast is there because the
    // field is not const. Empty data is passed as null with length 0.
    source.data = data.empty() ? nullptr : const_cast<uint8_t*>(data.data());
    CopyMessageRecord(record.get(), &source);
    return record;
}

inline Bytes RecordData(const MessageRecord& record)
{
    // A length of zero or below gives an empty vector without touching the data pointer.
    return record.dataLength > 0 ? Bytes(record.data, record.data + record.dataLength) : Bytes();
}

// One frame as raw bytes.
inline Bytes MakeFrame(const ChunkHeader& header, const Bytes& piece, bool withCrc = true)
{
    CByteBuffer out;
    AppendFrame(out, header, piece.data(), int32_t(piece.size()), withCrc);
    return ToBytes(out);
}

inline ChunkHeader Chunk(int32_t kind, int32_t sequence, int32_t index, bool last, int32_t serial = 1)
{
    ChunkHeader h;
    h.kind = kind;
    h.chunkSerial = serial;
    h.messageSequence = sequence;
    h.chunkIndex = index;
    h.lastChunk = last ? 1 : 0;
    return h;
}

// The frames of one message, as the sending side builds them.
inline std::vector<Bytes> MessageFrames(const MessageRecord& record, const StageSettings& stages, int32_t kind,
                                        int32_t sequence, std::atomic<int32_t>& serials, bool withCrc = true,
                                        bool needReply = false, int32_t pieceSize = kPieceSize)
{
    CByteBuffer staged;
    CByteBuffer pieces;
    std::vector<Bytes> frames;
    // A failed build or split returns no frames, so callers should check for an empty result.
    if (!BuildStagedBody(record, stages, staged) || SplitBodyIntoPieces(staged, pieces, pieceSize) < 0)
        return frames;
    MessageFrameOptions options;
    options.kind = kind;
    options.sequence = sequence;
    options.needReply = needReply;
    options.withCrc = withCrc;
    // Frames are copied out inside the callback. The serial counter belongs to the caller, so
    // several messages can draw on the same one.
    WriteMessageFrames(pieces, options, serials, [&](const CByteBuffer& frame) {
        frames.push_back(ToBytes(frame));
        return true;
    });
    return frames;
}

inline Bytes Join(const std::vector<Bytes>& parts)
{
    Bytes out;
    for (const auto& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}
