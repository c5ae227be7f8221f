/*
 * Converts the connection's records between structs and little-endian bytes, field by field, so
 * the result does not depend on the host's byte order. Each Write function has its offsets
 * mirrored by a Read function, except the hello, which is only written; a layout change must be
 * made on both sides. Values are passed through without range checks, which are left to the
 * caller.
 */
#include "transport/WireFormat.h"

#include <cstring>

void WriteHello(uint8_t out[kHelloSize])
{
    StoreLeInt32(out, kHelloTextLength);
    // sizeof counts the NUL, so 21 bytes follow the 4-byte length and fill the 25.
    std::memcpy(out + 4, kHelloText, sizeof(kHelloText));
}

void WriteMessageContext(uint8_t out[kMessageContextSize], const MessageContext& context)
{
    StoreLeInt32(out + 0, context.socket);
    StoreLeInt32(out + 4, context.sequence);
    StoreLeInt32(out + 8, context.needReply);
    StoreLeInt32(out + 12, context.token);
    StoreLeInt32(out + 16, context.reserved[0]);
    StoreLeInt32(out + 20, context.reserved[1]);
}

void ReadMessageContext(const uint8_t in[kMessageContextSize], MessageContext& context)
{
    context.socket = LoadLeInt32(in + 0);
    context.sequence = LoadLeInt32(in + 4);
    context.needReply = LoadLeInt32(in + 8);
    context.token = LoadLeInt32(in + 12);
    context.reserved[0] = LoadLeInt32(in + 16);
    context.reserved[1] = LoadLeInt32(in + 20);
}

// Mode 0x400, input size 300 and body size 120 start with 00 04 00 00, then 2C 01 00 00, and end
// with 78 00 00 00 at offset 16.
void WriteStagePrefix(uint8_t out[kStagePrefixSize], const StageHeader& header, int32_t bodySize)
{
    StoreLeInt32(out + 0, header.mode);
    StoreLeInt32(out + 4, header.inputSize);
    StoreLeInt32(out + 8, header.reserved[0]);
    StoreLeInt32(out + 12, header.reserved[1]);
    StoreLeInt32(out + 16, bodySize);
}

void ReadStagePrefix(const uint8_t in[kStagePrefixSize], StageHeader& header, int32_t& bodySize)
{
    header.mode = LoadLeInt32(in + 0);
    header.inputSize = LoadLeInt32(in + 4);
    header.reserved[0] = LoadLeInt32(in + 8);
    header.reserved[1] = LoadLeInt32(in + 12);
    bodySize = LoadLeInt32(in + 16);
}

void WriteChunkHeader(uint8_t out[kChunkHeaderSize], const ChunkHeader& h)
{
    // The position in this array is the wire offset divided by 4: messageSequence is word 6, at
    // byte 24. The cast of crc keeps its bits, and ReadChunkHeader loads it back unsigned.
    const int32_t words[13] = {h.kind,       h.chunkSerial,     h.crcFlag,    int32_t(h.crc),
                               h.reserved4,  h.reserved5,       h.messageSequence, h.chunkIndex,
                               h.lastChunk,  h.reserved9,       h.needReply,  h.reserved11,
                               h.reserved12};
    for (int i = 0; i < 13; ++i)
        StoreLeInt32(out + 4 * i, words[i]);
}

void ReadChunkHeader(const uint8_t in[kChunkHeaderSize], ChunkHeader& h)
{
    h.kind = LoadLeInt32(in + 0);
    h.chunkSerial = LoadLeInt32(in + 4);
    h.crcFlag = LoadLeInt32(in + 8);
    h.crc = LoadLe32(in + 12);
    h.reserved4 = LoadLeInt32(in + 16);
    h.reserved5 = LoadLeInt32(in + 20);
    h.messageSequence = LoadLeInt32(in + 24);
    h.chunkIndex = LoadLeInt32(in + 28);
    h.lastChunk = LoadLeInt32(in + 32);
    h.reserved9 = LoadLeInt32(in + 36);
    h.needReply = LoadLeInt32(in + 40);
    h.reserved11 = LoadLeInt32(in + 44);
    h.reserved12 = LoadLeInt32(in + 48);
}
