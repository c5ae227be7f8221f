/*
 * Checks the two stages a message body passes through, first the cipher and compression tools
 * alone, then the transform that joins them. On wrapping, the compression stage adds its prefix
 * and the cipher stage encloses the result, so the cipher prefix is outermost and unwrapping
 * starts there. A stage rewrites its CByteBuffer in place, so the round trips hand one buffer to
 * both directions. Stage bytes built by hand play the peer and show which prefix fields the
 * receiver believes. In the numeric flags 0x100 selects AES, 0x400 selects zlib and the two lowest
 * bits carry the direction.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <zlib.h>

#include "transport/AesCipher.h"
#include "transport/Compression.h"
#include "transport/HzqCipher.h"
#include "transport/HzqCompressor.h"
#include "transport/HzqTransform.h"
#include "TransportTestSupport.h"

namespace {

// The decoded front of one stage; bodySize stands apart because it follows the header on the wire
// and is not a member of it.
struct Prefix
{
    StageHeader header;
    int32_t bodySize = 0;
};

// Takes the raw address and passes no length on, so bytes must hold a whole prefix from offset
// onwards. An offset of kStagePrefixSize reaches the inner stage of a stored message.
Prefix PrefixAt(const Bytes& bytes, size_t offset = 0)
{
    Prefix p;
    ReadStagePrefix(bytes.data() + offset, p.header, p.bodySize);
    return p;
}

// The transform works on a CByteBuffer in place, so this copy leaves the caller's bytes intact for
// the later comparison. Empty input gives the empty buffer that the n = 0 cipher case starts from.
CByteBuffer Buffer(const Bytes& bytes)
{
    CByteBuffer b;
    b.Append(bytes.data(), bytes.size());
    return b;
}

// A stage as a peer would write it: header, body size, body.
Bytes Stage(int32_t mode, int32_t inputSize, int32_t bodySize, const Bytes& body)
{
    // The two sizes are written as given and not derived from body, which lets a test claim 48
    // bytes and supply 32. Room for the prefix comes first, since WriteStagePrefix fills existing
    // bytes; the body is appended after it.
    Bytes out(kStagePrefixSize);
    StageHeader h;
    h.mode = mode;
    h.inputSize = inputSize;
    WriteStagePrefix(out.data(), h, bodySize);
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

// Reference ciphertext made with the block cipher directly, for comparison with what the higher
// layers produce. The output must be sized before the call: 20 plain bytes need
// EcbOutputLength(20) = 32.
Bytes AesEncrypt(const Bytes& key, const Bytes& plain)
{
    CAesCipher aes;
    aes.SetKey(key.data(), int32_t(key.size() * 8));
    Bytes out(CAesCipher::EcbOutputLength(plain.size()));
    aes.EncryptEcb(plain.data(), plain.size(), out.data());
    return out;
}

}  // namespace

TEST(HzqCipher, LengthQueryThenWork)
{
    const Bytes key = GenerateKey();
    const Bytes plain = PatternBytes(20);
    CHzqCipher cipher;
    size_t length = 0;
    // A null output asks for the length alone. The size is (n / 16 + 1) * 16, so 20 bytes give 32.
    ASSERT_TRUE(cipher.Process(key.data(), 128, plain.data(), plain.size(), nullptr, length, 0x101));
    EXPECT_EQ(length, 32u);
    Bytes sealed(length);
    ASSERT_TRUE(cipher.Process(key.data(), 128, plain.data(), plain.size(), sealed.data(), length, 0x101));
    EXPECT_EQ(sealed, AesEncrypt(key, plain));
    // Deciphering reports its length by the same formula, (32 / 16 + 1) * 16 = 48, so the buffer
    // has 48 bytes although 32 go in.
    Bytes opened(48, 0xEE);
    ASSERT_TRUE(cipher.Process(key.data(), 128, sealed.data(), 32, opened.data(), length, 0x102));
    EXPECT_EQ(length, 48u);   // the reported length; only the whole input blocks hold data
    EXPECT_EQ(Bytes(opened.begin(), opened.begin() + 20), plain);
}

TEST(HzqCipher, RefusesFlagWordsWithoutAesOrDirection)
{
    const Bytes key = GenerateKey();
    const Bytes plain = PatternBytes(16);
    CHzqCipher cipher;
    size_t length = 99;
    // 0x1 and 0x2 have a direction but no cipher, 0x100 has a cipher but no direction, 0x103 has
    // both directions, 0x401 names the compressor's bit and 0 names nothing.
    for (int32_t flags : {0x1, 0x2, 0x100, 0x103, 0x401, 0})
        EXPECT_FALSE(cipher.Process(key.data(), 128, plain.data(), plain.size(), nullptr, length, flags)) << flags;
    Bytes out(32);
    // With valid flags, a missing key or a key length that AES does not have (64 bits) still fails
    // the call.
    EXPECT_FALSE(cipher.Process(nullptr, 128, plain.data(), plain.size(), out.data(), length, 0x101));
    EXPECT_FALSE(cipher.Process(key.data(), 64, plain.data(), plain.size(), out.data(), length, 0x101));
}

TEST(Compression, SyncFlushedStreamWithoutEndInflates)
{
    Bytes plain;
    // Repeats a nine-character text, so the 3000 bytes are highly redundant and the size check
    // below must find a shorter stream.
    for (int i = 0; i < 3000; ++i)
        plain.push_back(uint8_t("level-up "[i % 9]));
    CByteBuffer packed;
    ASSERT_TRUE(CompressBuffer(plain.data(), plain.size(), packed));
    const Bytes bytes = ToBytes(packed);
    // Two bytes of zlib header and four of flush marker are the least possible; the assertion also
    // keeps end() - 4 inside the vector.
    ASSERT_GE(bytes.size(), 6u);
    // A sync flush ends on an empty stored block: 00 00 ff ff, and no Adler trailer.
    EXPECT_EQ(Bytes(bytes.end() - 4, bytes.end()), (Bytes{0x00, 0x00, 0xFF, 0xFF}));
    EXPECT_LT(bytes.size(), plain.size());

    CByteBuffer back;
    ASSERT_EQ(DecompressBuffer(bytes.data(), bytes.size(), back, kMaxMessageBytes), InflateResult::Ok);
    EXPECT_EQ(ToBytes(back), plain);

    // zlib itself reads the stream up to its last flush point.
    Bytes viaZlib(plain.size());
    // Zeroing the structure matters: inflateInit reads the allocator pointers and next_in, and
    // null allocators select zlib's own.
    z_stream z{};
    ASSERT_EQ(inflateInit(&z), Z_OK);
    // zlib declares next_in without const by default; inflate reads through the pointer and does
    // not write.
    z.next_in = const_cast<Bytef*>(bytes.data());
    z.avail_in = uInt(bytes.size());
    z.next_out = viaZlib.data();
    z.avail_out = uInt(viaZlib.size());
    // Z_OK and not Z_STREAM_END, because the stream has no final block. A reader that waits for
    // the end marker would take this complete message for a truncated one.
    EXPECT_EQ(inflate(&z, Z_SYNC_FLUSH), Z_OK);
    EXPECT_EQ(z.total_out, plain.size());
    inflateEnd(&z);
    EXPECT_EQ(viaZlib, plain);
}

TEST(Compression, LargeInputsCrossEveryBlockBoundary)
{
    // Pseudo-random bytes leave deflate nothing to shorten, so the packed form is about as long as
    // the input and both directions have to handle a large output.
    const Bytes plain = PatternBytes(100000, 5);   // incompressible: many output blocks
    CByteBuffer packed;
    ASSERT_TRUE(CompressBuffer(plain.data(), plain.size(), packed));
    CByteBuffer back;
    ASSERT_EQ(DecompressBuffer(packed.GetAt(0), packed.GetSize(), back, kMaxMessageBytes), InflateResult::Ok);
    EXPECT_EQ(ToBytes(back), plain);
}

TEST(Compression, InflateRefusesCorruptDataAndCapsItsOutput)
{
    const Bytes zeros(300000, 0);
    CByteBuffer packed;
    ASSERT_TRUE(CompressBuffer(zeros.data(), zeros.size(), packed));
    CByteBuffer back;
    // 300000 zeros pack into very few bytes, so the size of the input says nothing about the
    // output. Passing the limit of 100000 gives TooLarge and leaves no partial data in back.
    EXPECT_EQ(DecompressBuffer(packed.GetAt(0), packed.GetSize(), back, 100000), InflateResult::TooLarge);
    EXPECT_EQ(back.GetSize(), 0u);
    // The limit is inclusive: 300000 bytes under a limit of 300000 succeed.
    EXPECT_EQ(DecompressBuffer(packed.GetAt(0), packed.GetSize(), back, 300000), InflateResult::Ok);

    // Valid start, then garbage: partial output does not make it a success.
    Bytes corrupt = ToBytes(packed);
    // This pattern hardly compresses, so roughly 2500 good bytes come before the damage and the
    // inflater has produced output by the time it fails.
    const Bytes plain = PatternBytes(5000, 9);
    CByteBuffer mixed;
    ASSERT_TRUE(CompressBuffer(plain.data(), plain.size(), mixed));
    corrupt = ToBytes(mixed);
    for (size_t i = corrupt.size() / 2; i < corrupt.size(); ++i)
        corrupt[i] = 0xFF;
    EXPECT_EQ(DecompressBuffer(corrupt.data(), corrupt.size(), back, kMaxMessageBytes), InflateResult::Failed);
    const Bytes notZlib = PatternBytes(64, 2);
    EXPECT_EQ(DecompressBuffer(notZlib.data(), notZlib.size(), back, kMaxMessageBytes), InflateResult::Failed);
    // Empty input is a failure too, not a stream that yields an empty message.
    EXPECT_EQ(DecompressBuffer(nullptr, 0, back, kMaxMessageBytes), InflateResult::Failed);
}

TEST(HzqCompressor, NeedsTheZlibFlagAndOneDirection)
{
    const Bytes plain = PatternBytes(100);
    CHzqCompressor compressor;
    CByteBuffer out;
    EXPECT_EQ(compressor.Process(plain.data(), plain.size(), out, 0, 0x401), InflateResult::Ok);
    // 0x1 lacks the zlib bit, 0x400 lacks a direction, 0x403 has two directions and 0x101 carries
    // the cipher's bit instead.
    for (int32_t flags : {0x1, 0x400, 0x403, 0x101})
        EXPECT_EQ(compressor.Process(plain.data(), plain.size(), out, 0, flags), InflateResult::Failed) << flags;
}

TEST(HzqTransform, AesStagedBodiesHaveThePublishedSizes)
{
    // Body sizes as the stages see them, and the cipher body they become.
    const Bytes key = GenerateKey();
    // Padding always adds at least one byte, so whole-block inputs grow by a full block: 32
    // becomes 48, while 20 becomes 32 and an empty body still becomes 16.
    for (const auto& [n, sealedSize] : {std::pair<size_t, size_t>{0, 16}, {20, 32}, {32, 48}, {48, 64}}) {
        // The cipher stage alone, on the stored compression stage's output.
        CHzqTransform transform(AesStages(key));
        const Bytes plain = PatternBytes(n, uint32_t(n + 1));
        CByteBuffer buffer = Buffer(plain);
        // The stage replaces the buffer's contents with prefix and ciphertext; the unwrap call
        // further down takes this same buffer back to the plain bytes.
        ASSERT_TRUE(transform.CipherStage(buffer, kTransformWrap)) << n;
        const Bytes wire = ToBytes(buffer);
        ASSERT_EQ(wire.size(), kStagePrefixSize + sealedSize) << n;
        const Prefix p = PrefixAt(wire);
        EXPECT_EQ(p.header.mode, 0x100);
        // The prefix records the length before padding. Unwrapping needs it to cut the zeros off,
        // as they cannot be told from data that ends in zeros.
        EXPECT_EQ(p.header.inputSize, int32_t(n));
        EXPECT_EQ(p.header.reserved[0], 0);
        EXPECT_EQ(p.header.reserved[1], 0);
        EXPECT_EQ(p.bodySize, int32_t(sealedSize));
        EXPECT_EQ(Bytes(wire.begin() + kStagePrefixSize, wire.end()), AesEncrypt(key, plain)) << n;

        ASSERT_TRUE(transform.CipherStage(buffer, kTransformUnwrap)) << n;
        EXPECT_EQ(ToBytes(buffer), plain) << n;
    }
}

TEST(HzqTransform, A48ByteBodyEndsInAWholeZeroBlock)
{
    const Bytes key = GenerateKey();
    CHzqTransform transform(AesStages(key));
    const Bytes plain = PatternBytes(48, 3);
    CByteBuffer buffer = Buffer(plain);
    ASSERT_TRUE(transform.CipherStage(buffer, kTransformWrap));
    const Bytes wire = ToBytes(buffer);
    ASSERT_EQ(wire.size(), kStagePrefixSize + 64);
    CAesCipher aes;
    ASSERT_TRUE(aes.SetKey(key.data(), 128));
    Bytes last(16);
    // Blocks are enciphered independently in ECB mode, so the fourth one, at body offset 48, can
    // be opened without the three before it.
    aes.DecryptBlock(wire.data() + kStagePrefixSize + 48, last.data());
    EXPECT_EQ(last, Bytes(16, 0));
}

TEST(HzqTransform, StoredStagesWrapAndUnwrap)
{
    CHzqTransform transform(StoredStages());
    const Bytes plain = PatternBytes(33);
    CByteBuffer buffer = Buffer(plain);
    ASSERT_TRUE(transform.Process(buffer, kTransformWrap));
    const Bytes wire = ToBytes(buffer);
    // Even when neither stage changes the data, both write a prefix, so the receiver can parse
    // every message the same way.
    ASSERT_EQ(wire.size(), 2 * kStagePrefixSize + plain.size());
    const Prefix outer = PrefixAt(wire);
    // The inner prefix starts right behind the outer one. The outer body size therefore counts the
    // inner prefix plus 33 bytes, and the inner one just the 33.
    const Prefix inner = PrefixAt(wire, kStagePrefixSize);
    EXPECT_EQ(outer.header.mode, 0);
    EXPECT_EQ(outer.header.inputSize, int32_t(kStagePrefixSize + plain.size()));
    EXPECT_EQ(outer.bodySize, int32_t(kStagePrefixSize + plain.size()));
    EXPECT_EQ(inner.header.mode, 0);
    EXPECT_EQ(inner.bodySize, 33);
    ASSERT_TRUE(transform.Process(buffer, kTransformUnwrap));
    EXPECT_EQ(ToBytes(buffer), plain);
}

TEST(HzqTransform, CompressedAndEncipheredRoundTrip)
{
    const Bytes key = GenerateKey();
    CHzqTransform transform(AesStages(key, kStageZlib));
    Bytes plain(5000, 'a');
    CByteBuffer buffer = Buffer(plain);
    ASSERT_TRUE(transform.Process(buffer, kTransformWrap));
    // The result shrinks because compression runs before the cipher; enciphered bytes would offer
    // it no repetition to remove.
    EXPECT_LT(buffer.GetSize(), plain.size());
    EXPECT_EQ(PrefixAt(ToBytes(buffer)).header.mode, 0x100);
    ASSERT_TRUE(transform.Process(buffer, kTransformUnwrap));
    EXPECT_EQ(ToBytes(buffer), plain);
}

TEST(HzqTransform, CompressionFailureFallsBackToStored)
{
    CHzqTransform transform;
    transform.Init(nullptr, 0, 0, 0x800);   // not a compression this stage knows
    const Bytes plain = PatternBytes(40);
    CByteBuffer buffer = Buffer(plain);
    // Failing to compress does not fail the send: the stage succeeds with mode 0 and the 40
    // original bytes, which a receiver can read without knowing what was tried.
    ASSERT_TRUE(transform.CompressStage(buffer, kTransformWrap));
    const Prefix p = PrefixAt(ToBytes(buffer));
    EXPECT_EQ(p.header.mode, 0);
    EXPECT_EQ(p.bodySize, 40);
}

TEST(HzqTransform, ReceivedStoredCompressionIgnoresItsSizeField)
{
    CHzqTransform transform;
    const Bytes body = PatternBytes(30);
    // Both sizes are wrong on purpose: the prefix claims 999 input bytes and a body of 7, yet 30
    // bytes follow. A stored compression stage takes everything behind the prefix.
    CByteBuffer buffer = Buffer(Stage(0, 999, 7, body));
    ASSERT_TRUE(transform.CompressStage(buffer, kTransformUnwrap));
    EXPECT_EQ(ToBytes(buffer), body);
}

TEST(HzqTransform, ReceivedCipherStageRefusals)
{
    const Bytes key = GenerateKey();
    CHzqTransform transform(AesStages(key));
    const Bytes plain = PatternBytes(20);
    const Bytes sealed = AesEncrypt(key, plain);   // 32 bytes
    // Apart from the short header, the cases start from the valid stage (0x100, 20, 32) and
    // disturb one property. The 31-byte case shortens body and size together, so the sizes agree
    // and the block check has to refuse it.
    const struct
    {
        const char* what;
        Bytes wire;
    } cases[] = {
        {"body size differs from what follows", Stage(0x100, 20, 48, sealed)},
        {"input size above the body size", Stage(0x100, 33, 32, sealed)},
        {"negative input size", Stage(0x100, -1, 32, sealed)},
        {"negative body size", Stage(0x100, 20, -32, sealed)},
        {"not whole blocks", Stage(0x100, 20, 31, Bytes(sealed.begin(), sealed.end() - 1))},
        {"mode without AES", Stage(0x400, 20, 32, sealed)},
        {"shorter than a header", Bytes(19, 0)},
    };
    for (const auto& c : cases) {
        CByteBuffer buffer = Buffer(c.wire);
        EXPECT_FALSE(transform.CipherStage(buffer, kTransformUnwrap)) << c.what;
    }
    // The undisturbed stage passes, which ties the refusals above to the altered fields and not to
    // the key or the ciphertext.
    CByteBuffer good = Buffer(Stage(0x100, 20, 32, sealed));
    ASSERT_TRUE(transform.CipherStage(good, kTransformUnwrap));
    EXPECT_EQ(ToBytes(good), plain);
}

TEST(HzqTransform, StrayDirectionBitsFromThePeerCannotFlipTheDirection)
{
    // 0x101 on the wire would read as "encipher" if the receiver added 0x2 to it.
    const Bytes key = GenerateKey();
    CHzqTransform transform(AesStages(key));
    const Bytes plain = PatternBytes(20);
    // The receiver takes the cipher from the mode and the direction from its own call, so all
    // three words must decipher to the same 20 bytes.
    for (int32_t mode : {0x101, 0x103, 0x102}) {
        CByteBuffer buffer = Buffer(Stage(mode, 20, 32, AesEncrypt(key, plain)));
        ASSERT_TRUE(transform.CipherStage(buffer, kTransformUnwrap)) << mode;
        EXPECT_EQ(ToBytes(buffer), plain) << mode;
    }
    const Bytes text(200, 'z');
    CByteBuffer packed;
    ASSERT_TRUE(CompressBuffer(text.data(), text.size(), packed));
    // The same rule for the other stage: 0x401 carries the compress bit, yet unwrapping has to
    // inflate.
    CByteBuffer buffer = Buffer(Stage(0x401, 200, int32_t(packed.GetSize()), ToBytes(packed)));
    ASSERT_TRUE(transform.CompressStage(buffer, kTransformUnwrap));
    EXPECT_EQ(ToBytes(buffer), text);
}

TEST(HzqTransform, ReceivedCompressionStageRefusals)
{
    CHzqTransform transform;
    const Bytes text(200, 'z');
    CByteBuffer packed;
    ASSERT_TRUE(CompressBuffer(text.data(), text.size(), packed));
    const Bytes deflated = ToBytes(packed);
    const int32_t n = int32_t(deflated.size());
    // Unlike a stored body, a compressed one must match its size field exactly; one byte too many
    // is refused.
    CByteBuffer wrongSize = Buffer(Stage(0x400, 200, n + 1, deflated));
    EXPECT_FALSE(transform.CompressStage(wrongSize, kTransformUnwrap));
    CByteBuffer wrongMode = Buffer(Stage(0x100, 200, n, deflated));
    EXPECT_FALSE(transform.CompressStage(wrongMode, kTransformUnwrap));
    // The sizes agree here, so the refusal has to come from the inflater.
    CByteBuffer garbage = Buffer(Stage(0x400, 200, 16, PatternBytes(16)));
    EXPECT_FALSE(transform.CompressStage(garbage, kTransformUnwrap));

    transform.SetInflateLimit(100);
    CByteBuffer tooLarge = Buffer(Stage(0x400, 200, n, deflated));
    EXPECT_EQ(transform.Run(tooLarge, kTransformUnwrap), StageResult::Failed);   // cipher stage first: not a stage
    // Adds a stored cipher stage in front, so Run gets as far as the inflater. The text has 200
    // bytes against a limit of 100, and the caller can tell TooLarge from Failed.
    CByteBuffer inner = Buffer(Stage(0, 0, 0, Stage(0x400, 200, n, deflated)));
    EXPECT_EQ(transform.Run(inner, kTransformUnwrap), StageResult::TooLarge);
}

TEST(HzqTransform, SendingWithACipherFlagButNoKeyFails)
{
    CHzqTransform transform;
    // A cipher that cannot run stops the send, in contrast to compression: falling back to stored
    // here would put the plain text on the wire.
    transform.Init(nullptr, 128, kStageAes, 0);
    CByteBuffer buffer = Buffer(PatternBytes(10));
    EXPECT_FALSE(transform.Process(buffer, kTransformWrap));
    EXPECT_FALSE(transform.Process(buffer, 3));
}
