#include "transport/ProfileReader.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// One character of the text: an ASCII byte as itself, anything else tagged
// above 0xFFFF so that it is never a digit, sign, bracket or space.
using Char = uint32_t;
using Text = std::vector<Char>;

constexpr Char kAnsiTag = 0x10000;
constexpr Char kUnicodeTag = 0x200000;

// Settings files are small; a huge one is not read at all.
constexpr long kMaxFileSize = 1 << 20;

// The value is read through a 30-character buffer.
constexpr size_t kValueBuffer = 30;

bool IsTrail936(unsigned char b)
{
    return b >= 0x40 && b <= 0xFE && b != 0x7F;
}

void AppendAnsi(Text& out, const unsigned char* p, size_t n)
{
    for (size_t i = 0; i < n; ++i) {
        unsigned char b = p[i];
        if (b < 0x80) {
            out.push_back(b);
        } else if (b >= 0x81 && b <= 0xFE && i + 1 < n && IsTrail936(p[i + 1])) {
            out.push_back(kAnsiTag | (static_cast<Char>(b) << 8) | p[i + 1]);
            ++i;
        } else {
            out.push_back(kAnsiTag | b);
        }
    }
}

void AppendUtf8(Text& out, const unsigned char* p, size_t n)
{
    for (size_t i = 0; i < n;) {
        unsigned char b = p[i];
        if (b < 0x80) {
            out.push_back(b);
            ++i;
            continue;
        }
        size_t extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
        Char cp = b & (0x3F >> extra);
        size_t j = 1;
        for (; j <= extra && i + j < n && (p[i + j] & 0xC0) == 0x80; ++j) cp = (cp << 6) | (p[i + j] & 0x3F);
        out.push_back(kUnicodeTag | cp);
        i += j;
    }
}

void AppendUtf16(Text& out, const unsigned char* p, size_t n, bool bigEndian)
{
    for (size_t i = 0; i + 1 < n; i += 2) {
        Char unit = bigEndian ? (p[i] << 8 | p[i + 1]) : (p[i + 1] << 8 | p[i]);
        out.push_back(unit < 0x80 ? unit : kUnicodeTag | unit);
    }
}

Text DecodeFile(const std::string& bytes)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    size_t n = bytes.size();
    Text text;
    text.reserve(n);
    if (n >= 3 && p[0] == 0xEF && p[1] == 0xBB && p[2] == 0xBF)
        AppendUtf8(text, p + 3, n - 3);
    else if (n >= 2 && p[0] == 0xFF && p[1] == 0xFE)
        AppendUtf16(text, p + 2, n - 2, false);
    else if (n >= 2 && p[0] == 0xFE && p[1] == 0xFF)
        AppendUtf16(text, p + 2, n - 2, true);
    else
        AppendAnsi(text, p, n);
    return text;
}

bool IsSpace(Char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r') || c == 0x1A;
}

Char Fold(Char c)
{
    return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c;
}

// A half-open range of the decoded text.
struct Span {
    const Char* begin;
    const Char* end;
    size_t size() const { return static_cast<size_t>(end - begin); }
};

Span Trim(Span s)
{
    while (s.begin < s.end && IsSpace(*s.begin)) ++s.begin;
    while (s.end > s.begin && IsSpace(s.end[-1])) --s.end;
    return s;
}

// Names and values are zero-terminated strings: nothing after a NUL counts.
Span CutAtNul(Span s)
{
    for (const Char* c = s.begin; c < s.end; ++c)
        if (*c == 0) return {s.begin, c};
    return s;
}

bool SameName(Span a, const Text& b)
{
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < b.size(); ++i)
        if (Fold(a.begin[i]) != Fold(b[i])) return false;
    return true;
}

Text TrimmedQuery(const char* name)
{
    std::string s(name);
    Text t;
    AppendAnsi(t, reinterpret_cast<const unsigned char*>(s.data()), s.size());
    Span span = Trim(CutAtNul({t.data(), t.data() + t.size()}));
    return Text(span.begin, span.end);
}

int DigitOf(Char c)
{
    if (c >= '0' && c <= '9') return static_cast<int>(c - '0');
    if (c >= 'A' && c <= 'Z') return static_cast<int>(c - 'A') + 10;
    if (c >= 'a' && c <= 'z') return static_cast<int>(c - 'a') + 10;
    return -1;
}

// Optional sign, then digits; base 10 unless "0b", "0o" or "0x" follows the sign.
uint32_t ParseNumber(const Text& s)
{
    size_t i = 0;
    size_t n = s.size();
    while (i < n && s[i] <= ' ') ++i;
    bool minus = false;
    if (i < n && (s[i] == '+' || s[i] == '-')) {
        minus = s[i] == '-';
        ++i;
    }
    uint32_t base = 10;
    if (n - i >= 2 && s[i] == '0') {
        if (s[i + 1] == 'b') base = 2;
        else if (s[i + 1] == 'o') base = 8;
        else if (s[i + 1] == 'x') base = 16;
        if (base != 10) i += 2;
    }
    uint32_t total = 0;
    for (; i < n; ++i) {
        int digit = DigitOf(s[i]);
        if (digit < 0 || static_cast<uint32_t>(digit) >= base) break;
        total = total * base + static_cast<uint32_t>(digit);
    }
    return minus ? 0u - total : total;
}

// The value as the platform copies it into a buffer of that many characters:
// one pair of matching quotes goes; when the value fits the buffer with its
// closing quote, that last character is dropped.
Text CopyValue(Span value, size_t buffer = kValueBuffer)
{
    bool quoted = false;
    if (value.size() >= 2 && (*value.begin == '\'' || *value.begin == '"') && value.end[-1] == *value.begin) {
        quoted = true;
        ++value.begin;
    }
    size_t length = value.size() < buffer - 1 ? value.size() : buffer - 1;
    Text copy(value.begin, value.begin + length);
    if (quoted && buffer >= value.size() && !copy.empty()) copy.pop_back();
    return copy;
}

bool ReadFile(const char* path, std::string& bytes)
{
    std::FILE* file = std::fopen(path, "rb");
    if (!file) return false;
    bool ok = true;
    char chunk[4096];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
        if (bytes.size() + got > static_cast<size_t>(kMaxFileSize)) {
            ok = false;
            break;
        }
        bytes.append(chunk, got);
    }
    if (std::ferror(file)) ok = false;
    std::fclose(file);
    return ok;
}

// Finds the value of a key; false when the file, section or key is missing or
// the key's first line has no '='. text keeps the decoded file that value
// points into.
bool FindValue(const char* section, const char* key, const char* path, Text& text, Span& value)
{
    if (!section || !key || !path) return false;
    std::string bytes;
    if (!ReadFile(path, bytes)) return false;

    text = DecodeFile(bytes);
    const Text wantSection = TrimmedQuery(section);
    const Text wantKey = TrimmedQuery(key);

    // Lines before the first header belong to a section with an empty name.
    bool inSection = wantSection.empty();
    const Char* p = text.data();
    const Char* end = p + text.size();
    while (p < end) {
        const Char* lineStart = p;
        while (p < end && *p != '\n' && *p != '\r') ++p;
        Span line = Trim({lineStart, p});
        while (p < end && (*p == '\n' || *p == '\r')) ++p;
        if (line.size() == 0) continue;

        if (*line.begin == '[') {
            const Char* close = line.end - 1;
            while (close > line.begin && *close != ']') --close;
            if (close > line.begin) {
                // Only the first section of a name is searched.
                if (inSection) return false;
                inSection = SameName(Trim(CutAtNul({line.begin + 1, close})), wantSection);
                continue;
            }
        }
        if (!inSection) continue;

        const Char* equals = line.begin;
        while (equals < line.end && *equals != '=') ++equals;
        Span name = CutAtNul(Trim({line.begin, equals}));
        if (!SameName(name, wantKey)) continue;
        // The first key of a name decides, even one without a value.
        if (equals == line.end) return false;
        value = CutAtNul(Trim({equals + 1, line.end}));
        return true;
    }
    return false;
}

// The bytes of one character in code page 936; a character of a Unicode file
// that is not ASCII has no such bytes here and becomes '?'.
size_t EncodeAnsi(Char c, char out[2])
{
    if (c < 0x80) {
        out[0] = static_cast<char>(c);
        return 1;
    }
    if ((c & ~Char(0xFFFF)) == kAnsiTag) {
        if (c > (kAnsiTag | 0xFF)) {
            out[0] = static_cast<char>((c >> 8) & 0xFF);
            out[1] = static_cast<char>(c & 0xFF);
            return 2;
        }
        out[0] = static_cast<char>(c & 0xFF);
        return 1;
    }
    out[0] = '?';
    return 1;
}

}  // namespace

int ReadProfileInt(const char* section, const char* key, int defaultValue, const char* path)
{
    Text text;
    Span value{nullptr, nullptr};
    if (!FindValue(section, key, path, text, value)) return defaultValue;
    Text copy = CopyValue(value);
    if (copy.empty()) return defaultValue;
    return static_cast<int>(ParseNumber(copy));
}

size_t ReadProfileString(const char* section, const char* key, const char* defaultValue, char* buffer,
                         size_t size, const char* path)
{
    if (!buffer || size == 0) return 0;
    Text text;
    Span value{nullptr, nullptr};
    Text chars;
    if (FindValue(section, key, path, text, value)) {
        chars = CopyValue(value, size);
    } else if (defaultValue) {
        // The default loses its trailing blanks and nothing else.
        AppendAnsi(chars, reinterpret_cast<const unsigned char*>(defaultValue), std::strlen(defaultValue));
        while (!chars.empty() && IsSpace(chars.back())) chars.pop_back();
    }
    size_t length = 0;
    for (Char c : chars) {
        char bytes[2];
        size_t n = EncodeAnsi(c, bytes);
        // A double-byte character that does not fit is left out whole.
        if (length + n > size - 1) break;
        for (size_t i = 0; i < n; ++i) buffer[length++] = bytes[i];
    }
    buffer[length] = 0;
    return length;
}
