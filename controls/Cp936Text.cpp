/*
 * Walks code page 936 bytes by whole characters: cutting and lowering both advance by
 * Cp936CharLength, so a text must begin on a character boundary.
 */
#include "controls/Cp936Text.h"

size_t Cp936CharLength(std::string_view text, size_t at)
{
    if (at + 1 < text.size() && IsCp936LeadByte(uint8_t(text[at])) && IsCp936TrailByte(uint8_t(text[at + 1])))
        return 2;
    return 1;
}

size_t Cp936PrefixLength(std::string_view text, size_t maxBytes)
{
    if (text.size() <= maxBytes)
        return text.size();
    size_t at = 0;
    while (at < text.size()) {
        const size_t next = at + Cp936CharLength(text, at);
        if (next > maxBytes)
            break;
        at = next;
    }
    return at;
}

void Cp936LowerAscii(std::string& text)
{
    for (size_t at = 0; at < text.size();) {
        const size_t n = Cp936CharLength(text, at);
        // The bytes 0x81 0x41 are one character: n is 2 and the 0x41 is not taken for 'A'.
        if (n == 1 && text[at] >= 'A' && text[at] <= 'Z')
            text[at] = char(text[at] - 'A' + 'a');
        at += n;
    }
}
