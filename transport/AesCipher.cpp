#include "transport/AesCipher.h"

#include <cstring>

namespace {

uint8_t Times(uint8_t a, uint8_t b)
{
    uint8_t product = 0;
    while (b) {
        if (b & 1)
            product ^= a;
        a = uint8_t((a << 1) ^ ((a & 0x80) ? 0x1B : 0));
        b >>= 1;
    }
    return product;
}

uint32_t RotateRight8(uint32_t x)
{
    return (x >> 8) | (x << 24);
}

// The substitution boxes and the round lookup tables, derived from GF(2^8) once and
// shared by every instance; the function-local static makes the build thread-safe.
struct AesTables
{
    uint8_t sbox[256];
    uint8_t inverse[256];
    uint32_t te[4][256];
    uint32_t td[4][256];
    uint32_t rcon[10];

    AesTables()
    {
        // Multiplicative inverses by walking the powers of the generator 3.
        uint8_t exp[256];
        uint8_t log[256] = {};
        uint8_t x = 1;
        for (int i = 0; i < 255; ++i) {
            exp[i] = x;
            log[x] = uint8_t(i);
            x = Times(x, 3);
        }
        for (int i = 0; i < 256; ++i) {
            const uint8_t inv = i == 0 ? 0 : exp[(255 - log[i]) % 255];
            // The affine transformation of FIPS-197 5.1.1.
            uint8_t s = inv;
            for (int k = 1; k <= 4; ++k)
                s ^= uint8_t((inv << k) | (inv >> (8 - k)));
            s ^= 0x63;
            sbox[i] = s;
            inverse[s] = uint8_t(i);
        }
        for (int i = 0; i < 256; ++i) {
            const uint8_t s = sbox[i];
            te[0][i] = uint32_t(Times(s, 2)) << 24 | uint32_t(s) << 16 | uint32_t(s) << 8 | Times(s, 3);
            const uint8_t v = inverse[i];
            td[0][i] = uint32_t(Times(v, 14)) << 24 | uint32_t(Times(v, 9)) << 16 | uint32_t(Times(v, 13)) << 8 |
                       Times(v, 11);
            for (int k = 1; k < 4; ++k) {
                te[k][i] = RotateRight8(te[k - 1][i]);
                td[k][i] = RotateRight8(td[k - 1][i]);
            }
        }
        uint8_t r = 1;
        for (uint32_t& c : rcon) {
            c = uint32_t(r) << 24;
            r = Times(r, 2);
        }
    }
};

const AesTables& Tables()
{
    static const AesTables tables;
    return tables;
}

uint32_t LoadBe(const uint8_t* p)
{
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

void StoreBe(uint8_t* p, uint32_t v)
{
    p[0] = uint8_t(v >> 24);
    p[1] = uint8_t(v >> 16);
    p[2] = uint8_t(v >> 8);
    p[3] = uint8_t(v);
}

uint32_t SubWord(const AesTables& t, uint32_t w)
{
    return uint32_t(t.sbox[w >> 24]) << 24 | uint32_t(t.sbox[(w >> 16) & 0xFF]) << 16 |
           uint32_t(t.sbox[(w >> 8) & 0xFF]) << 8 | t.sbox[w & 0xFF];
}

// The cipher and the equivalent inverse cipher run the same rounds; they differ in their
// tables, their round keys and the way the rows shift: column c takes row r from column
// c + r * Shift (one to the left enciphering, three, i.e. one to the right, deciphering).
// Every input word is read before out is written, so in and out may be the same block.
template <int Shift>
void CipherBlock(const uint32_t (&table)[4][256], const uint8_t (&last)[256], const uint32_t* rk, int rounds,
                 const uint8_t* in, uint8_t* out)
{
    uint32_t s[4];
    for (int c = 0; c < 4; ++c)
        s[c] = LoadBe(in + 4 * c) ^ rk[c];
    for (int round = 1; round < rounds; ++round) {
        rk += 4;
        uint32_t next[4];
        for (int c = 0; c < 4; ++c)
            next[c] = table[0][s[c] >> 24] ^ table[1][(s[(c + Shift) & 3] >> 16) & 0xFF] ^
                      table[2][(s[(c + 2 * Shift) & 3] >> 8) & 0xFF] ^ table[3][s[(c + 3 * Shift) & 3] & 0xFF] ^
                      rk[c];
        for (int c = 0; c < 4; ++c)
            s[c] = next[c];
    }
    rk += 4;
    for (int c = 0; c < 4; ++c) {
        const uint32_t word = uint32_t(last[s[c] >> 24]) << 24 | uint32_t(last[(s[(c + Shift) & 3] >> 16) & 0xFF]) << 16 |
                              uint32_t(last[(s[(c + 2 * Shift) & 3] >> 8) & 0xFF]) << 8 |
                              last[s[(c + 3 * Shift) & 3] & 0xFF];
        StoreBe(out + 4 * c, word ^ rk[c]);
    }
}

}  // namespace

CAesCipher::~CAesCipher()
{
    // Round keys are key material.
    volatile uint32_t* e = m_encrypt;
    volatile uint32_t* d = m_decrypt;
    for (int i = 0; i < 60; ++i) {
        e[i] = 0;
        d[i] = 0;
    }
}

bool CAesCipher::SetKey(const uint8_t* key, int32_t keyBits)
{
    m_rounds = 0;
    if (!key || keyBits <= 0)
        return false;
    const int nk = (keyBits + 31) / 32;
    if (nk != 4 && nk != 6 && nk != 8)
        return false;
    const AesTables& t = Tables();
    const int rounds = nk + 6;
    const int words = 4 * (rounds + 1);

    uint32_t* w = m_encrypt;
    for (int i = 0; i < nk; ++i)
        w[i] = LoadBe(key + 4 * i);
    for (int i = nk; i < words; ++i) {
        uint32_t temp = w[i - 1];
        if (i % nk == 0)
            temp = SubWord(t, (temp << 8) | (temp >> 24)) ^ t.rcon[i / nk - 1];
        else if (nk > 6 && i % nk == 4)
            temp = SubWord(t, temp);
        w[i] = w[i - nk] ^ temp;
    }

    // The equivalent inverse cipher: round keys in reverse order, the inner ones passed
    // through InvMixColumns (td[k][sbox[b]] undoes the substitution the table holds).
    uint32_t* d = m_decrypt;
    for (int round = 0; round <= rounds; ++round)
        for (int c = 0; c < 4; ++c) {
            const uint32_t v = w[4 * (rounds - round) + c];
            if (round == 0 || round == rounds)
                d[4 * round + c] = v;
            else
                d[4 * round + c] = t.td[0][t.sbox[v >> 24]] ^ t.td[1][t.sbox[(v >> 16) & 0xFF]] ^
                                   t.td[2][t.sbox[(v >> 8) & 0xFF]] ^ t.td[3][t.sbox[v & 0xFF]];
        }
    m_rounds = rounds;
    return true;
}

void CAesCipher::EncryptBlock(const uint8_t in[kBlockSize], uint8_t out[kBlockSize]) const
{
    const AesTables& t = Tables();
    CipherBlock<1>(t.te, t.sbox, m_encrypt, m_rounds, in, out);
}

void CAesCipher::DecryptBlock(const uint8_t in[kBlockSize], uint8_t out[kBlockSize]) const
{
    const AesTables& t = Tables();
    CipherBlock<3>(t.td, t.inverse, m_decrypt, m_rounds, in, out);
}

bool CAesCipher::EncryptEcb(const uint8_t* in, size_t n, uint8_t* out) const
{
    if (!m_rounds || !out || (n && !in))
        return false;
    const size_t whole = n - n % kBlockSize;
    for (size_t i = 0; i < whole; i += kBlockSize)
        EncryptBlock(in + i, out + i);
    uint8_t last[kBlockSize] = {};
    if (n > whole)
        std::memcpy(last, in + whole, n - whole);
    EncryptBlock(last, out + whole);
    return true;
}

bool CAesCipher::DecryptEcb(const uint8_t* in, size_t n, uint8_t* out) const
{
    if (!m_rounds || !out || (n && !in))
        return false;
    const size_t whole = n - n % kBlockSize;
    for (size_t i = 0; i < whole; i += kBlockSize)
        DecryptBlock(in + i, out + i);
    return true;
}
