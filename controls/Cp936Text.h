#pragma once
// Byte-level walking of code page 936 texts (chat lines, faces, hosts): where a
// character starts and ends, so that no cut or search splits a double-byte character.
//
// A double-byte character is a lead byte 0x81..0xFE followed by a trail byte
// 0x40..0x7E or 0x80..0xFE. A lead byte without a valid trail byte after it stands
// alone, so that a broken pair never swallows the '<', '>' or ',' that follows it.
// Every markup delimiter ('<', '>', ',', '=', blanks, digits) is below 0x40 and can
// never be a trail byte; letters can, so letter searches walk by characters.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

constexpr bool IsCp936LeadByte(uint8_t b)
{
    return b >= 0x81 && b <= 0xFE;
}

constexpr bool IsCp936TrailByte(uint8_t b)
{
    return b >= 0x40 && b <= 0xFE && b != 0x7F;
}

// The length (1 or 2) of the character that starts at text[at]; at < text.size().
size_t Cp936CharLength(std::string_view text, size_t at);

// The longest prefix of text of at most maxBytes bytes that ends on a character boundary.
size_t Cp936PrefixLength(std::string_view text, size_t maxBytes);

// Lowers the single-byte capitals A..Z; double-byte characters stay as they are.
void Cp936LowerAscii(std::string& text);
