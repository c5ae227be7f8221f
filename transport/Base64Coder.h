#pragma once
// Base64 with the standard alphabet and '=' fill, no line breaks.

#include <cstddef>
#include <string>
#include <vector>

class CBase64Coder {
public:
    // Every 3 bytes give 4 characters; a last single byte gives 2 and "==", a last
    // pair 3 and "=".
    static void Encode(const void* data, std::size_t size, std::string& text);

    // The inverse of Encode. Refuses (false, bytes emptied) a length that is not a
    // multiple of 4, any character outside the alphabet, fill anywhere but at the
    // end, and fill bits that are not zero, so each byte string has one text.
    static bool Decode(const char* text, std::size_t length, std::vector<unsigned char>& bytes);
};
