#pragma once
// The AES block cipher (FIPS-197) with 128-, 192- and 256-bit keys, and its ECB loops.

#include <cstddef>
#include <cstdint>

class CAesCipher
{
public:
    static constexpr size_t kBlockSize = 16;

    CAesCipher() = default;
    ~CAesCipher();
    CAesCipher(const CAesCipher&) = delete;
    CAesCipher& operator=(const CAesCipher&) = delete;

    // Schedules the key; the word count is (keyBits + 31) / 32 and must be 4, 6 or 8,
    // and key must hold that many words.
    bool SetKey(const uint8_t* key, int32_t keyBits);
    bool HasKey() const { return m_rounds != 0; }

    void EncryptBlock(const uint8_t in[kBlockSize], uint8_t out[kBlockSize]) const;
    void DecryptBlock(const uint8_t in[kBlockSize], uint8_t out[kBlockSize]) const;

    // Both directions report n - n % 16 + 16 bytes of output.
    static size_t EcbOutputLength(size_t n) { return n - n % kBlockSize + kBlockSize; }
    // Enciphers the whole blocks, then the remaining bytes padded with zeros (16 zeros
    // when n is a multiple of 16); out holds EcbOutputLength(n) bytes.
    bool EncryptEcb(const uint8_t* in, size_t n, uint8_t* out) const;
    // Deciphers the whole blocks of the input into the first n - n % 16 bytes of out;
    // the caller knows the true length.
    bool DecryptEcb(const uint8_t* in, size_t n, uint8_t* out) const;

private:
    uint32_t m_encrypt[60] = {};
    uint32_t m_decrypt[60] = {};
    int m_rounds = 0;
};
