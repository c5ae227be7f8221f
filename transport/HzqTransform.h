#pragma once
// The two message stages. Sending wraps the body in the compression stage, then in the
// cipher stage; receiving undoes them in the opposite order, following the modes it
// finds in each StageHeader.

#include <cstddef>
#include <cstdint>

#include "transport/ByteBuffer.h"
#include "transport/HzqCipher.h"
#include "transport/HzqCompressor.h"
#include "transport/WireFormat.h"

constexpr int kTransformWrap = 1;     // send
constexpr int kTransformUnwrap = 2;   // receive

// A connection's stage settings; the key is not owned and must outlive its users.
struct StageSettings
{
    const uint8_t* key = nullptr;
    int32_t keyBits = 0;
    int32_t cipherFlags = 0;        // 0 stored, 0x100 AES
    int32_t compressionFlags = 0;   // 0 stored, 0x400 zlib
};

enum class StageResult
{
    Ok,
    Failed,
    TooLarge,   // an inflated body would pass the limit
};

class CHzqTransform
{
public:
    CHzqTransform() = default;
    explicit CHzqTransform(const StageSettings& settings) : m_settings(settings) {}
    virtual ~CHzqTransform() = default;

    // Wrap: compression, then cipher; unwrap: cipher, then compression. The second stage
    // runs only when the first succeeded; the buffer is replaced by the result.
    virtual bool Process(CByteBuffer& buffer, int direction);
    virtual void Init(const uint8_t* key, int32_t keyBits, int32_t cipherFlags, int32_t compressionFlags);
    virtual bool CompressStage(CByteBuffer& buffer, int direction);
    virtual bool CipherStage(CByteBuffer& buffer, int direction);

    // Process with the reason of a failure; unwrapped bodies are capped at limit bytes.
    StageResult Run(CByteBuffer& buffer, int direction);
    void SetInflateLimit(size_t limit) { m_inflateLimit = limit; }
    const StageSettings& Settings() const { return m_settings; }

private:
    StageResult Compress(CByteBuffer& buffer, int direction);
    StageResult Cipher(CByteBuffer& buffer, int direction);

    StageSettings m_settings;
    size_t m_inflateLimit = kMaxMessageBytes;
    CHzqCompressor m_compressor;
    CHzqCipher m_cipher;
};
