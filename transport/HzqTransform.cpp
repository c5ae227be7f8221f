/*
 * Puts a message body through two reversible stages, each of which leaves a prefix with a mode, an
 * input size and a body size in front of its output. Run picks the order from the direction and
 * hands the same buffer from one stage to the next. Each stage builds its result in a separate
 * buffer and swaps it in at the end, except for stored stages, which just add or remove the
 * prefix. Wrapping takes its modes from m_settings, while unwrapping takes them from the prefix it
 * reads and needs just the key from m_settings.
 */
#include "transport/HzqTransform.h"

#include <cstring>
#include <limits>

#include "transport/AesCipher.h"

namespace {

// The direction bits a stage passes down replace whatever the mode carried, so a
// peer's stray bits cannot turn a decipher into an encipher.
int32_t WithDirection(int32_t mode, int32_t direction)
{
    return (mode & ~kStageDirectionMask) | direction;
}

// Sizes travel as int32, so 2147483647 is the largest that may be cast; one more would turn
// negative in the prefix.
bool FitsInt32(size_t n)
{
    return n <= size_t(std::numeric_limits<int32_t>::max());
}

// Replaces buffer by [header][body size][body].
bool WrapStage(CByteBuffer& buffer, int32_t mode, size_t inputSize, const uint8_t* body, size_t bodySize)
{
    if (!FitsInt32(inputSize) || !FitsInt32(bodySize))
        return false;
    // The result is built aside and swapped in last, so a failure leaves buffer as it was.
    // Compress relies on this when it falls back to storing.
    CByteBuffer result;
    uint8_t prefix[kStagePrefixSize];
    StageHeader header;
    header.mode = mode;
    header.inputSize = int32_t(inputSize);
    WriteStagePrefix(prefix, header, int32_t(bodySize));
    if (!result.Reserve(sizeof(prefix) + bodySize) || !result.Append(prefix, sizeof(prefix)) ||
        !result.Append(body, bodySize))
        return false;
    buffer.Swap(result);
    return true;
}

bool WrapStored(CByteBuffer& buffer)
{
    const size_t n = buffer.GetSize();
    if (!FitsInt32(n))
        return false;
    uint8_t prefix[kStagePrefixSize];
    // The mode is left at StageHeader's default, which has to be kStageStored for OpenStage to
    // recognise the stage. Both size fields hold n because storing does not change the length.
    StageHeader header;
    header.inputSize = int32_t(n);
    WriteStagePrefix(prefix, header, int32_t(n));
    return buffer.Prepend(prefix, sizeof(prefix));
}

enum class Opened { Bad, Stored, Body };

// Reads the prefix of a stage being undone. A stored stage is taken off here; any
// other must be followed by exactly its body size.
Opened OpenStage(CByteBuffer& buffer, StageHeader& header)
{
    // This check comes first because the prefix read and the subtraction below both need at least
    // kStagePrefixSize bytes.
    if (buffer.GetSize() < kStagePrefixSize)
        return Opened::Bad;
    int32_t bodySize = 0;
    ReadStagePrefix(buffer.GetAt(0), header, bodySize);
    if (header.mode == kStageStored) {
        // Stored: what follows is the body, whatever the size field says.
        buffer.Discard(kStagePrefixSize);
        return Opened::Stored;
    }
    // The prefix is still in the buffer on Body, so callers read from kStagePrefixSize onwards.
    // Trailing bytes are refused as well as missing ones: a body size of 32 followed by 33 bytes
    // is Bad.
    if (bodySize < 0 || size_t(bodySize) != buffer.GetSize() - kStagePrefixSize)
        return Opened::Bad;
    return Opened::Body;
}

}  // namespace

void CHzqTransform::Init(const uint8_t* key, int32_t keyBits, int32_t cipherFlags, int32_t compressionFlags)
{
    // Just the pointer is kept, so the key bytes must stay valid for later Process calls. The
    // inflate limit is not touched here.
    m_settings.key = key;
    m_settings.keyBits = keyBits;
    m_settings.cipherFlags = cipherFlags;
    m_settings.compressionFlags = compressionFlags;
}

bool CHzqTransform::Process(CByteBuffer& buffer, int direction)
{
    return Run(buffer, direction) == StageResult::Ok;
}

bool CHzqTransform::CompressStage(CByteBuffer& buffer, int direction)
{
    return Compress(buffer, direction) == StageResult::Ok;
}

bool CHzqTransform::CipherStage(CByteBuffer& buffer, int direction)
{
    return Cipher(buffer, direction) == StageResult::Ok;
}

// The second stage works on what the first left in buffer. If the second fails, buffer therefore
// holds the first stage's output and not the caller's bytes, so it should not be retried as if it
// were unchanged.
StageResult CHzqTransform::Run(CByteBuffer& buffer, int direction)
{
    if (direction == kTransformWrap) {
        const StageResult first = Compress(buffer, direction);
        return first == StageResult::Ok ? Cipher(buffer, direction) : first;
    }
    if (direction == kTransformUnwrap) {
        const StageResult first = Cipher(buffer, direction);
        return first == StageResult::Ok ? Compress(buffer, direction) : first;
    }
    return StageResult::Failed;
}

StageResult CHzqTransform::Compress(CByteBuffer& buffer, int direction)
{
    if (direction == kTransformWrap) {
        const size_t n = buffer.GetSize();
        if (m_settings.compressionFlags != 0) {
            CByteBuffer packed;
            // The direction bits go to the compressor alone; the prefix carries the configured
            // flags without them. If either call fails, buffer still holds the original n bytes
            // for WrapStored.
            if (m_compressor.Process(buffer.GetAt(0), n, packed, 0,
                                     WithDirection(m_settings.compressionFlags, kStageEncode)) == InflateResult::Ok &&
                WrapStage(buffer, m_settings.compressionFlags, n, packed.GetAt(0), packed.GetSize()))
                return StageResult::Ok;
            // A body that does not compress still goes out: stored.
        }
        return WrapStored(buffer) ? StageResult::Ok : StageResult::Failed;
    }
    if (direction != kTransformUnwrap)
        return StageResult::Failed;

    StageHeader header;
    const Opened opened = OpenStage(buffer, header);
    if (opened != Opened::Body)
        return opened == Opened::Stored ? StageResult::Ok : StageResult::Failed;
    // The receiver follows the mode in the prefix and not its own compressionFlags, so a sender
    // may store one body and compress the next.
    if (!(header.mode & kStageZlib))
        return StageResult::Failed;
    const size_t remaining = buffer.GetSize() - kStagePrefixSize;
    CByteBuffer inflated;
    // The limit applies while inflating, and TooLarge is kept apart from Failed so that
    // DecomposeBody can report it separately.
    const InflateResult rc = m_compressor.Process(buffer.GetAt(kStagePrefixSize), remaining, inflated,
                                                  m_inflateLimit, WithDirection(header.mode, kStageDecode));
    if (rc == InflateResult::TooLarge)
        return StageResult::TooLarge;
    if (rc != InflateResult::Ok)
        return StageResult::Failed;
    buffer.Swap(inflated);
    return StageResult::Ok;
}

StageResult CHzqTransform::Cipher(CByteBuffer& buffer, int direction)
{
    if (direction == kTransformWrap) {
        const size_t n = buffer.GetSize();
        if (m_settings.cipherFlags == 0)
            return WrapStored(buffer) ? StageResult::Ok : StageResult::Failed;
        const int32_t flags = WithDirection(m_settings.cipherFlags, kStageEncode);
        size_t length = 0;
        // With a null output this call just reports the output length, which is needed to size the
        // buffer before the second call does the work.
        if (!m_cipher.Process(m_settings.key, m_settings.keyBits, buffer.GetAt(0), n, nullptr, length, flags) ||
            !FitsInt32(length))
            return StageResult::Failed;
        CByteBuffer sealed;
        // Room for the prefix is taken together with the body, so the cipher writes straight to
        // its final place. The prefix is filled in afterwards, once length is settled.
        uint8_t* out = sealed.Extend(kStagePrefixSize + length);
        if (!out || !m_cipher.Process(m_settings.key, m_settings.keyBits, buffer.GetAt(0), n,
                                      out + kStagePrefixSize, length, flags))
            return StageResult::Failed;
        StageHeader header;
        header.mode = m_settings.cipherFlags;
        // The length before encryption is recorded because the cipher works in whole blocks and
        // the receiver must know where the real bytes end.
        header.inputSize = int32_t(n);
        WriteStagePrefix(out, header, int32_t(length));
        buffer.Swap(sealed);
        return StageResult::Ok;
    }
    if (direction != kTransformUnwrap)
        return StageResult::Failed;

    StageHeader header;
    const Opened opened = OpenStage(buffer, header);
    if (opened != Opened::Body)
        return opened == Opened::Stored ? StageResult::Ok : StageResult::Failed;
    const size_t remaining = buffer.GetSize() - kStagePrefixSize;
    // A body that is not whole blocks cannot have come from the cipher, and its tail
    // would never be written.
    if (remaining % CAesCipher::kBlockSize != 0 || header.inputSize < 0 || size_t(header.inputSize) > remaining ||
        !(header.mode & kStageAes))
        return StageResult::Failed;
    const int32_t flags = WithDirection(header.mode, kStageDecode);
    size_t length = 0;
    if (!m_cipher.Process(m_settings.key, m_settings.keyBits, buffer.GetAt(kStagePrefixSize), remaining, nullptr,
                          length, flags) ||
        length == 0)
        return StageResult::Failed;
    CByteBuffer plain;
    uint8_t* out = plain.Extend(length);
    if (!out || !m_cipher.Process(m_settings.key, m_settings.keyBits, buffer.GetAt(kStagePrefixSize), remaining,
                                  out, length, flags))
        return StageResult::Failed;
    // Cuts the block fill off again: 32 deciphered bytes with an inputSize of 20 leave 20.
    plain.Truncate(size_t(header.inputSize));
    buffer.Swap(plain);
    return StageResult::Ok;
}
