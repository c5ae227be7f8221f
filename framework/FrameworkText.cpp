/*
 * Plain functions that turn settings text into values and values into text, keeping no state
 * between calls. ParseColor is built on two local helpers: LeadingNumber reads a component and
 * AfterSpace finds where the next one starts. Both skip blanks through IsBlank, which TrimSpaces
 * uses too, so the same four characters count as blank throughout.
 */
#include "framework/FrameworkText.h"

#include <cstring>

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The optionally signed decimal number at the start (after blanks), as atoi
// reads it but wrapping instead of overflowing.
uint32_t LeadingNumber(const char* text)
{
    while (IsBlank(*text))
        ++text;
    bool negative = false;
    if (*text == '+' || *text == '-')
        negative = *text++ == '-';
    uint32_t value = 0;
    for (; *text >= '0' && *text <= '9'; ++text)
        value = value * 10u + uint32_t(*text - '0');
    // Arithmetic is modulo 2^32, so "-1" gives 0xFFFFFFFF, which ParseColor then masks to 255.
    return negative ? 0u - value : value;
}

// The trimmed text after the first space of part, or null when it has none.
const char* AfterSpace(const char* part)
{
    const char* space = std::strchr(part, ' ');
    if (!space)
        return nullptr;
    ++space;
    while (IsBlank(*space))
        ++space;
    return space;
}

}  // namespace

void TrimSpaces(std::string& text)
{
    size_t begin = 0;
    while (begin < text.size() && IsBlank(text[begin]))
        ++begin;
    size_t end = text.size();
    while (end > begin && IsBlank(text[end - 1]))
        --end;
    text = text.substr(begin, end - begin);
}

uint32_t ParseColor(const char* text, uint32_t defaultColor)
{
    if (!text || !*text)
        return defaultColor;
    const char* part = text;
    const uint32_t red = LeadingNumber(part);
    // part stays where it is when no further part follows, so the next component reads the same
    // number again: "10 20" gives 10, 20, 20, packed as 0x0014140A.
    if (const char* next = AfterSpace(part))
        part = next;
    const uint32_t green = LeadingNumber(part);
    if (const char* next = AfterSpace(part))
        part = next;
    const uint32_t blue = LeadingNumber(part);
    // The mask wraps rather than clamps: a component of 300 becomes 44.
    return (red & 0xFF) | (green & 0xFF) << 8 | (blue & 0xFF) << 16;
}

std::vector<std::string> SplitLines(std::string_view text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end = text.find('\n'); end != std::string_view::npos; end = text.find('\n', start)) {
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.emplace_back(line);
        start = end + 1;
    }
    // A text that ends in LF leaves start at its size, so no empty line is added: "a\nb\n" gives
    // two lines and an empty text gives none.
    if (start < text.size())
        lines.emplace_back(text.substr(start));
    return lines;
}

std::string IntToString(int n)
{
    return std::to_string(n);
}

std::string EnsureHttpPrefix(const std::string& url)
{
    static const char kPrefix[] = "http://";
    // sizeof counts the closing zero, so n is 7.
    const size_t n = sizeof kPrefix - 1;
    if (url.size() >= n) {
        bool same = true;
        for (size_t i = 0; i < n && same; ++i) {
            char c = url[i];
            if (c >= 'A' && c <= 'Z')
                c = char(c - 'A' + 'a');
            same = c == kPrefix[i];
        }
        if (same)
            return url;
    }
    return kPrefix + url;
}

const char* GetWealthTitle(int64_t amount)
{
    // From the top: the title of 100 x 2^k at index 18 - k.
    static const char* const kTitles[] = {
        "世界首富", "超级大富豪", "超级富豪", "大富豪", "富豪", "董事长", "副董事长",
        "董事", "总裁", "副总裁", "总经理", "副总经理", "经理", "副经理",
        "主管", "副主管", "正式工", "合同工", "临时工",
    };
    // The loop below indexes with 18 - k, so table and loop bounds must change together.
    static_assert(sizeof kTitles / sizeof kTitles[0] == 19);
    if (amount < 0)
        return "负债";
    // The highest threshold is tried first, so the first hit is the right one. For 350, k = 2
    // (400) fails and k = 1 (200) holds, giving index 17. Amounts from 0 to 99 match none.
    for (int k = 18; k >= 0; --k) {
        if (amount >= int64_t(100) << k)
            return kTitles[18 - k];
    }
    return "待业";
}
