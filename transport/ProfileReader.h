#pragma once

#include <cstddef>

// Reads an integer from an INI file the way the platform's private-profile
// call does: section and key names match case-insensitively (ASCII letters)
// after trimming, only the first section of a name counts and in it the first
// key of a name; a missing file, section, key or value gives the default.
// The value loses one pair of matching quotes, is cut to 29 characters and is
// read as an optionally signed number that stops at the first non-digit; the
// prefixes "0x", "0o" and "0b" (lower case) switch to base 16, 8 and 2, and
// the result wraps like a 32-bit unsigned number.
// Files are read as code page 936, or as UTF-8 / UTF-16 after a byte-order mark.
int ReadProfileInt(const char* section, const char* key, int defaultValue, const char* path);

// Reads a text the way the platform's private-profile call does, with the same
// lookup: a missing file, section or key (or a key without '=') gives the
// default without its trailing blanks; a value loses one pair of matching
// quotes. At most size - 1 bytes are copied, never half of a double-byte
// character, and the text is always terminated. Characters of a Unicode file
// outside ASCII read as '?'. Returns the number of bytes copied.
size_t ReadProfileString(const char* section, const char* key, const char* defaultValue, char* buffer,
                         size_t size, const char* path);
