/*
 * Translates between raw bytes and Base64 text, three bytes to four characters at a time. Both
 * directions gather a group into one 24-bit number: encoding cuts it into 6-bit indexes for the
 * alphabet, decoding maps characters back through ValueOf and cuts it into bytes. No state is kept
 * between calls, and both replace whatever the output held.
 */
#include "transport/Base64Coder.h"

namespace {

const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int ValueOf(char c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    // '=' lands here too, so fill in any place Decode does not expect is refused like a foreign
    // character.
    return -1;
}

}  // namespace

void CBase64Coder::Encode(const void* data, std::size_t size, std::string& text)
{
    const unsigned char* p = static_cast<const unsigned char*>(data);
    text.clear();
    // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
    text.reserve((size + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= size; i += 3) {
        unsigned v = (p[i] << 16) | (p[i + 1] << 8) | p[i + 2];
        text += kAlphabet[(v >> 18) & 63];
        text += kAlphabet[(v >> 12) & 63];
        text += kAlphabet[(v >> 6) & 63];
        text += kAlphabet[v & 63];
    }
    if (size - i == 1) {
        unsigned v = p[i] << 16;
        text += kAlphabet[(v >> 18) & 63];
        text += kAlphabet[(v >> 12) & 63];
        text += "==";
    } else if (size - i == 2) {
        unsigned v = (p[i] << 16) | (p[i + 1] << 8);
        text += kAlphabet[(v >> 18) & 63];
        text += kAlphabet[(v >> 12) & 63];
        text += kAlphabet[(v >> 6) & 63];
        text += '=';
    }
}

bool CBase64Coder::Decode(const char* text, std::size_t length, std::vector<unsigned char>& bytes)
{
    bytes.clear();
    if (length % 4 != 0 || (length > 0 && text == nullptr))
        return false;
    bytes.reserve(length / 4 * 3);
    for (std::size_t i = 0; i < length; i += 4) {
        const bool last = i + 4 == length;
        int fill = 0;
        // Only the last group may be filled. In "A===" fill is 2, so the second character is still
        // looked up and refused.
        if (last && text[i + 3] == '=')
            fill = text[i + 2] == '=' ? 2 : 1;
        unsigned v = 0;
        for (int k = 0; k < 4 - fill; ++k) {
            int d = ValueOf(text[i + k]);
            if (d < 0) {
                bytes.clear();
                return false;
            }
            v = (v << 6) | static_cast<unsigned>(d);
        }
        // Moves a short group to the top of the 24 bits. "TQ==" gives 19 and 16, so 1232 << 12 =
        // 0x4D0000 and the byte 0x4D; "TR==" gives 0x4D1000 and is refused below.
        v <<= 6 * fill;
        // The bits under the fill must be zero.
        if ((fill == 1 && (v & 0xFF) != 0) || (fill == 2 && (v & 0xFFFF) != 0)) {
            bytes.clear();
            return false;
        }
        bytes.push_back(static_cast<unsigned char>(v >> 16));
        if (fill < 2)
            bytes.push_back(static_cast<unsigned char>(v >> 8));
        if (fill < 1)
            bytes.push_back(static_cast<unsigned char>(v));
    }
    return true;
}
