/*
 * Stateless text, path, number and time helpers. They report bad input through their return value
 * or an empty result, and two lean on others here: MakeUniqueId formats its random bytes with
 * BytesToHex, and HexToBytes reads digits through HexDigit.
 */
#include "transport/Utilities.h"

#include <chrono>
#include <cstring>
#include <random>

#include "transport/Platform.h"

// With maxFields 2, "a|b|c" gives "a", "b" and rest "c", while "a|b" gives the same fields and a
// null rest. The fields point into text, so they last only as long as it does.
int SplitFields(char* text, char** fields, int maxFields, char** rest)
{
    if (rest)
        *rest = nullptr;
    if (!text || !fields || maxFields <= 0)
        return 0;
    int count = 0;
    char* p = text;
    for (;;) {
        fields[count++] = p;
        char* bar = std::strchr(p, '|');
        if (!bar)
            return count;
        *bar = 0;
        p = bar + 1;
        if (count == maxFields) {
            if (rest)
                *rest = p;
            return count;
        }
    }
}

size_t CopyStringBounded(char* destination, const char* source, size_t size)
{
    if (!destination || !source || size == 0)
        return 0;
    size_t n = 0;
    // Testing n + 1 keeps one byte free for the terminator: size 4 copies at most 3 characters.
    while (n + 1 < size && source[n]) {
        destination[n] = source[n];
        ++n;
    }
    destination[n] = 0;
    return n;
}

void BytesToHex(const void* bytes, size_t n, std::string& text)
{
    static const char digits[] = "0123456789abcdef";
    if (!bytes)
        return;
    const uint8_t* p = static_cast<const uint8_t*>(bytes);
    text.reserve(text.size() + 2 * n);
    for (size_t i = 0; i < n; ++i) {
        text.push_back(digits[p[i] >> 4]);
        text.push_back(digits[p[i] & 0xF]);
    }
}

namespace {

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

}  // namespace

bool HexToBytes(const char* text, size_t length, uint8_t* bytes, size_t n)
{
    // The length is checked before any character is read, so text needs no terminator.
    if (!text || !bytes || length != 2 * n)
        return false;
    for (size_t i = 0; i < n; ++i) {
        const int hi = HexDigit(text[2 * i]);
        const int lo = HexDigit(text[2 * i + 1]);
        if (hi < 0 || lo < 0)
            return false;
        // "4f" gives 4 << 4 | 15, which is 0x4F. Pairs before a bad one have already been stored
        // when false is returned.
        bytes[i] = uint8_t(hi << 4 | lo);
    }
    return true;
}

// "C:\dir\a.tar.gz" splits into "C:", "\dir\", "a.tar" and ".gz"; the separators stay with their
// parts, so joining all four restores the path. A name such as ".profile" counts wholly as
// extension.
void SplitPathParts(const char* path, int mask, std::string& result)
{
    result.clear();
    if (!path)
        return;
    size_t length = std::strlen(path);
    if (length > kMaxPathText)
        length = kMaxPathText;
    const std::string text(path, length);

    size_t pos = 0;
    std::string drive;
    if (text.size() >= 2 && text[1] == ':') {
        drive = text.substr(0, 2);
        pos = 2;
    }
    const size_t slash = text.find_last_of("\\/");
    std::string directory;
    // A slash before pos, as in "/:x", lies inside the drive part; taking it would make the substr
    // length wrap.
    if (slash != std::string::npos && slash >= pos) {
        directory = text.substr(pos, slash + 1 - pos);
        pos = slash + 1;
    }
    std::string name = text.substr(pos);
    std::string extension;
    const size_t dot = name.find_last_of('.');
    if (dot != std::string::npos) {
        extension = name.substr(dot);
        name.resize(dot);
    }
    if (mask & kPathDrive)
        result += drive;
    if (mask & kPathDirectory)
        result += directory;
    if (mask & kPathFileName)
        result += name;
    if (mask & kPathExtension)
        result += extension;
}

int MakeUniqueId(char* field, size_t size)
{
    // A field that already holds text is kept, so an existing id survives repeated calls.
    if (!field || size < kUniqueIdDigits + 1 || field[0] != 0)
        return 0;
    uint8_t random[32];
    if (!FillRandomBytes(random, sizeof(random))) {
        // No system generator: the id only has to differ between machines, so time and
        // the runtime's own entropy source will do.
        std::random_device device;
        std::mt19937_64 mix(device() ^ uint64_t(std::chrono::steady_clock::now().time_since_epoch().count()) ^
                            uint64_t(std::chrono::system_clock::now().time_since_epoch().count()));
        for (uint8_t& b : random)
            b = uint8_t(mix());
    }
    std::string hex;
    BytesToHex(random, sizeof(random), hex);
    // The 32 bytes make 64 digits, of which the first 30 are used.
    std::memcpy(field, hex.data(), kUniqueIdDigits);
    field[kUniqueIdDigits] = 0;
    return 1;
}

// 10 goes 5, 2, 1, giving 3.
int FloorLog2(int64_t n)
{
    int count = 0;
    while (n > 1) {
        n >>= 1;
        ++count;
    }
    return count;
}

uint32_t PowerOfTwo(int n)
{
    if (n <= 0)
        return 1;
    // Shifting a 32-bit value by 32 or more is undefined, so it is caught here.
    if (n >= 32)
        return 0;
    return uint32_t(1) << n;
}

int RemainingMs(std::chrono::steady_clock::time_point deadline)
{
    using namespace std::chrono;
    // The cast truncates, so less than one millisecond left counts as 0.
    const auto left = duration_cast<milliseconds>(deadline - steady_clock::now()).count();
    if (left <= 0)
        return 0;
    return left > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(left);
}
