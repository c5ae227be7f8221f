/*
 * Turns a short text file into the 16-byte transport key. LoadTransportKey builds the path from
 * the module directory, LoadTransportKeyFile reads the text into a stack buffer, and
 * ParseTransportKey trims it and hands the digits to HexToBytes.
 */
#include "transport/TransportKey.h"

#include <cstdio>
#include <string>

#include "transport/Platform.h"
#include "transport/Utilities.h"

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// A key file is a line, not a document.
constexpr size_t kMaxKeyFileBytes = 256;

// The volatile pointer keeps the compiler from dropping these stores to a buffer that is not read
// again.
void Wipe(volatile char* p, size_t n)
{
    while (n--)
        *p++ = 0;
}

}  // namespace

bool ParseTransportKey(const char* text, size_t length, uint8_t key[kTransportKeyBytes])
{
    if (!text || !key)
        return false;
    size_t begin = 0;
    if (length >= 3 && uint8_t(text[0]) == 0xEF && uint8_t(text[1]) == 0xBB && uint8_t(text[2]) == 0xBF)
        begin = 3;   // a UTF-8 mark left by an editor
    size_t end = length;
    while (begin < end && IsBlank(text[begin]))
        ++begin;
    while (end > begin && IsBlank(text[end - 1]))
        --end;
    // A bad digit late in the text leaves earlier bytes of key already overwritten.
    return HexToBytes(text + begin, end - begin, key, kTransportKeyBytes);
}

bool LoadTransportKeyFile(const char* path, uint8_t key[kTransportKeyBytes])
{
    if (!path || !key)
        return false;
    std::FILE* file = std::fopen(path, "rb");
    if (!file)
        return false;
    // The extra byte exposes an overlong file: 257 bytes read means it exceeds 256.
    char text[kMaxKeyFileBytes + 1];
    const size_t n = std::fread(text, 1, sizeof(text), file);
    std::fclose(file);
    const bool ok = n <= kMaxKeyFileBytes && ParseTransportKey(text, n, key);
    Wipe(text, sizeof(text));
    return ok;
}

bool LoadTransportKey(uint8_t key[kTransportKeyBytes])
{
    std::string path;
    if (!GetModuleDirectory(path))
        return false;
    path += kTransportKeyFileName;
    return LoadTransportKeyFile(path.c_str(), key);
}
