/*
 * Checks the AES block cipher against published answers and against its own inverse, then checks
 * the ECB wrapper built on it. Hex strings become bytes, a key is scheduled with SetKey, and only
 * then are blocks or buffers put through, since encryption without a schedule is refused. The
 * later tests cover which bit counts are accepted, how ECB output is sized and zero filled, and
 * whether threads scheduling keys at the same time get correct results.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "transport/AesCipher.h"
#include "TransportTestSupport.h"

namespace {

// Two digits make one byte, so "2b7e" gives 0x2b, 0x7e. An odd last digit would be dropped by the
// division, and std::stoi throws on a pair that does not start with a hex digit.
Bytes Hex(const std::string& text)
{
    Bytes out(text.size() / 2);
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = uint8_t(std::stoi(text.substr(2 * i, 2), nullptr, 16));
    return out;
}

// One known answer, held as hex text. The key's length also selects the variant: 32 digits are 16
// bytes, so 128 bits, while 48 and 64 digits give 192 and 256. Plain and cipher must have equal
// length in whole 16-byte blocks.
struct BlockVector
{
    const char* name;
    const char* key;
    const char* plain;
    const char* cipher;
};

// Published known answers: FIPS-197 appendices B and C, and the ECB examples of
// SP 800-38A (F.1.1 to F.1.6, four blocks each).
const BlockVector kVectors[] = {
    {"FIPS-197 B", "2b7e151628aed2a6abf7158809cf4f3c", "3243f6a8885a308d313198a2e0370734",
     "3925841d02dc09fbdc118597196a0b32"},
    {"FIPS-197 C.1", "000102030405060708090a0b0c0d0e0f", "00112233445566778899aabbccddeeff",
     "69c4e0d86a7b0430d8cdb78070b4c55a"},
    {"FIPS-197 C.2", "000102030405060708090a0b0c0d0e0f1011121314151617", "00112233445566778899aabbccddeeff",
     "dda97ca4864cdfe06eaf70a0ec0d7191"},
    {"FIPS-197 C.3", "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f",
     "00112233445566778899aabbccddeeff", "8ea2b7ca516745bfeafc49904b496089"},
    {"SP800-38A ECB-AES128", "2b7e151628aed2a6abf7158809cf4f3c",
     "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51"
     "30c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9b17ad2b417be66c3710",
     "3ad77bb40d7a3660a89ecaf32466ef97f5d3d58503b9699de785895a96fdbaaf"
     "43b1cd7f598ece23881b00e3ed0306887b0c785e27e8ad3f8223207104725dd4"},
    {"SP800-38A ECB-AES192", "8e73b0f7da0e6452c810f32b809079e562f8ead2522c6b7b",
     "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51"
     "30c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9b17ad2b417be66c3710",
     "bd334f1d6e45f25ff712a214571fa5cc974104846d0ad3ad7734ecb3ecee4eef"
     "ef7afd2270e2e60adce0ba2face6444e9a4b41ba738d6c72fb16691603c18e0e"},
    {"SP800-38A ECB-AES256", "603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4",
     "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51"
     "30c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9b17ad2b417be66c3710",
     "f3eed1bdb5d2a03c064b5a7e3db181f8591ccb10d410ed26dc5ba74a31362870"
     "b6ed21b99ca6f4f9f153e7b1beafed1d23304b7a39f9f3ff067d8d8f9e24ecc7"},
};

}  // namespace

TEST(AesCipher, KnownAnswersInBothDirections)
{
    for (const auto& v : kVectors) {
        const Bytes key = Hex(v.key);
        const Bytes plain = Hex(v.plain);
        const Bytes cipher = Hex(v.cipher);
        CAesCipher aes;
        ASSERT_TRUE(aes.SetKey(key.data(), int32_t(key.size() * 8))) << v.name;
        Bytes out(plain.size());
        // The block calls handle 16 bytes each, so the four-block vectors need four steps, at
        // offsets 0, 16, 32 and 48.
        for (size_t i = 0; i < plain.size(); i += 16)
            aes.EncryptBlock(plain.data() + i, out.data() + i);
        EXPECT_EQ(out, cipher) << v.name;
        // The same object decrypts after encrypting, which shows that one SetKey serves both
        // directions. The output overwrites the ciphertext in out, so a decryption that wrote
        // nothing would fail the comparison.
        for (size_t i = 0; i < cipher.size(); i += 16)
            aes.DecryptBlock(cipher.data() + i, out.data() + i);
        EXPECT_EQ(out, plain) << v.name;

        // The ECB loop gives the same blocks and one more for the zero padding.
        Bytes ecb(CAesCipher::EcbOutputLength(plain.size()));
        ASSERT_TRUE(aes.EncryptEcb(plain.data(), plain.size(), ecb.data())) << v.name;
        EXPECT_EQ(Bytes(ecb.begin(), ecb.begin() + long(cipher.size())), cipher) << v.name;
        Bytes back(ecb.size());
        ASSERT_TRUE(aes.DecryptEcb(ecb.data(), ecb.size(), back.data()));
        EXPECT_EQ(Bytes(back.begin(), back.begin() + long(plain.size())), plain) << v.name;
        // The padding block comes back as 16 zero bytes: DecryptEcb returns the padding along with
        // the data, and the caller has to know the true length.
        EXPECT_EQ(Bytes(back.begin() + long(plain.size()), back.end()), Bytes(16, 0)) << v.name;
    }
}

// The accepted counts match rounding up to 32-bit words and then allowing only 4, 6 or 8 of them.
// 97 bits round to 4 words, or 16 bytes, and 161 to 6 words, or 24 bytes, but 129 gives 5 words
// and is refused.
TEST(AesCipher, KeyBitsChooseTheSchedule)
{
    // 32 bytes cover the largest accepted case, so shorter schedules simply use the front of the
    // same key.
    const Bytes key = GenerateKey(32);
    const struct
    {
        int32_t bits;
        bool ok;
        size_t usedBytes;
    } cases[] = {{96, false, 0},  {97, true, 16},  {128, true, 16}, {129, false, 0}, {161, true, 24},
                 {192, true, 24}, {225, true, 32}, {256, true, 32}, {257, false, 0}, {0, false, 0}};
    const Bytes plain = PatternBytes(16);
    for (const auto& c : cases) {
        CAesCipher aes;
        EXPECT_EQ(aes.SetKey(key.data(), c.bits), c.ok) << c.bits;
        if (!c.ok)
            continue;
        // A second cipher takes the rounded-up size directly; equal output for one block shows
        // that both used the same number of key bytes.
        CAesCipher exact;
        ASSERT_TRUE(exact.SetKey(key.data(), int32_t(c.usedBytes * 8)));
        Bytes a(16), b(16);
        aes.EncryptBlock(plain.data(), a.data());
        exact.EncryptBlock(plain.data(), b.data());
        EXPECT_EQ(a, b) << c.bits;
    }
    CAesCipher none;
    EXPECT_FALSE(none.SetKey(nullptr, 128));
    uint8_t out[16];
    // After a refused SetKey the object has no schedule, so encryption reports failure instead of
    // producing output.
    EXPECT_FALSE(none.EncryptEcb(plain.data(), 16, out));
}

TEST(AesCipher, EcbLengthsAndZeroFill)
{
    // The length is (n / 16 + 1) * 16, so a whole number of blocks still gains one: 32 bytes need
    // 48, and empty input needs 16. Output buffers must be sized with this rule.
    EXPECT_EQ(CAesCipher::EcbOutputLength(0), 16u);
    EXPECT_EQ(CAesCipher::EcbOutputLength(20), 32u);
    EXPECT_EQ(CAesCipher::EcbOutputLength(32), 48u);
    EXPECT_EQ(CAesCipher::EcbOutputLength(48), 64u);

    const Bytes key = GenerateKey();
    CAesCipher aes;
    ASSERT_TRUE(aes.SetKey(key.data(), 128));
    const Bytes plain = PatternBytes(20);
    Bytes sealed(32);
    ASSERT_TRUE(aes.EncryptEcb(plain.data(), plain.size(), sealed.data()));
    Bytes tail(16);
    // Decrypting the second block alone exposes its padding: input bytes 16 to 19, followed by 12
    // zeros.
    aes.DecryptBlock(sealed.data() + 16, tail.data());
    Bytes expected(plain.begin() + 16, plain.end());
    expected.resize(16, 0);
    EXPECT_EQ(tail, expected);
}

TEST(AesCipher, TablesBuildOnceUnderConcurrentFirstUse)
{
    // Several threads schedule keys at once; each must get the FIPS-197 C.1 answer.
    const Bytes key = Hex("000102030405060708090a0b0c0d0e0f");
    const Bytes plain = Hex("00112233445566778899aabbccddeeff");
    const Bytes cipher = Hex("69c4e0d86a7b0430d8cdb78070b4c55a");
    std::vector<std::thread> threads;
    // The slots are created up front and each thread writes only its own, so no lock is needed. A
    // slot stays zero if SetKey fails, and the comparison below then catches it.
    std::vector<Bytes> results(6, Bytes(16));
    for (size_t t = 0; t < results.size(); ++t)
        threads.emplace_back([&, t] {
            CAesCipher aes;
            if (aes.SetKey(key.data(), 128))
                aes.EncryptBlock(plain.data(), results[t].data());
        });
    // The threads refer to locals of this test, so they must finish before the results are read
    // and before the locals go out of scope.
    for (auto& th : threads)
        th.join();
    for (const auto& r : results)
        EXPECT_EQ(r, cipher);
}
