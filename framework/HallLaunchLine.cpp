/*
 * Reads the command line the hall starts the program with, and writes one for a relaunch.
 * ParseHallLaunchLine splits a copy, checks the field count and the text lengths, and fills a
 * local record that reaches the caller only when it is complete. FormatRelaunchLine writes the
 * fields in the order the parser indexes them, so the two must change together. ShownTextLength
 * stands apart and measures where code page 936 text may be cut.
 */
#include "framework/HallLaunchLine.h"

#include <climits>
#include <cstdio>
#include <cstring>
#include <vector>

#include "transport/Utilities.h"

namespace {

bool IsLeadByte(unsigned char c)
{
    return c >= 0x81 && c <= 0xFE;
}

bool IsTrailByte(unsigned char c)
{
    // The range includes ASCII values such as '\' (0x5C), so a trail byte can be told only by the
    // lead byte before it.
    return c >= 0x40 && c <= 0xFE && c != 0x7F;
}

}  // namespace

int32_t ReadLaunchNumber(const char* text)
{
    if (!text)
        return 0;
    while (*text == ' ' || (*text >= '\t' && *text <= '\r'))
        ++text;
    bool negative = false;
    if (*text == '+' || *text == '-')
        negative = *text++ == '-';
    int64_t value = 0;
    for (; *text >= '0' && *text <= '9'; ++text) {
        value = value * 10 + (*text - '0');
        // Holding the value at 2^31 on each digit keeps a long number from overflowing 64 bits. It
        // is one above INT32_MAX so that -2147483648 still comes out exactly; without a sign the
        // same digits give 2147483647.
        if (value > int64_t(INT32_MAX) + 1)
            value = int64_t(INT32_MAX) + 1;
    }
    if (negative)
        return int32_t(-value);
    return value > INT32_MAX ? INT32_MAX : int32_t(value);
}

LaunchLineStatus ParseHallLaunchLine(const char* commandLine, int32_t defaultPort, HallLaunchLine& line,
                                     int* fieldCount)
{
    std::string text = commandLine ? commandLine : "";
    // The hall quotes the whole line; only a closing quote is dropped at the end.
    if (!text.empty() && text.front() == '"') {
        // A closing quote is dropped only if an opening one was there. A line of just one quote is
        // empty after the erase, hence the second test.
        text.erase(0, 1);
        if (!text.empty() && text.back() == '"')
            text.pop_back();
    }
    std::vector<char> buffer(text.begin(), text.end());
    buffer.push_back(0);
    char* fields[kLaunchMaxSplitFields] = {};
    const int count = SplitFields(buffer.data(), fields, kLaunchMaxSplitFields, nullptr);
    // Set before any refusal, so the caller can report the count of a line that was not accepted.
    if (fieldCount)
        *fieldCount = count;
    if (count < kLaunchRequiredFields)
        return LaunchLineStatus::kTooFewFields;
    const char* title = count > 10 ? fields[10] : "";
    // A text as long as its field is refused too, as it would leave no room for the ending zero.
    if (std::strlen(fields[1]) >= kLaunchServerAddressSize || std::strlen(title) >= kLaunchWindowTitleSize)
        return LaunchLineStatus::kFieldTooLong;

    // Fields past count read as 0, which lets a line of 9 fields pass without touching the unused
    // pointers.
    auto number = [&](int index) { return index < count ? ReadLaunchNumber(fields[index]) : 0; };
    HallLaunchLine parsed;
    parsed.gameId = number(0);
    CopyStringBounded(parsed.serverAddress, fields[1]);
    parsed.roomId = number(2);
    parsed.hallWindow = number(3);
    parsed.hallValue = number(4);
    parsed.userId = number(5);
    parsed.tableNumber = number(6);
    parsed.chair = number(7);
    parsed.lookerOn = number(8);
    parsed.relaunched = number(9);
    CopyStringBounded(parsed.windowTitle, title);
    parsed.port = number(11) != 0 ? number(11) : defaultPort;
    parsed.roomOptions = number(12);
    parsed.roomType = number(13);
    parsed.roomWord14 = number(14);
    line = parsed;
    return LaunchLineStatus::kAccepted;
}

std::string FormatRelaunchLine(const HallLaunchLine& line)
{
    // Each number takes at most 11 characters and a separator, so 12 bytes per field are enough.
    char text[64 + kLaunchServerAddressSize + kLaunchWindowTitleSize + 15 * 12];
    std::snprintf(text, sizeof(text), "\"%d|%s|%d|%d|%d|%d|%d|%d|%d|%d|%s|%d|%d|%d|%d\"", int(line.gameId),
                  line.serverAddress, int(line.roomId), int(line.hallWindow), int(line.hallValue), int(line.userId),
                  int(line.tableNumber), int(line.chair), 0, 1, line.windowTitle, int(line.port),
                  int(line.roomOptions), int(line.roomType), int(line.roomWord14));
    return text;
}

size_t ShownTextLength(const char* text, size_t limit)
{
    if (!text)
        return 0;
    size_t kept = 0;
    // Nothing past limit is read: the text may be a full field without its zero.
    while (kept < limit && text[kept] != 0) {
        const auto lead = static_cast<unsigned char>(text[kept]);
        size_t width = 1;
        if (IsLeadByte(lead)) {
            // A lead byte is a character only with its trail byte.
            if (kept + 2 > limit || !IsTrailByte(static_cast<unsigned char>(text[kept + 1])))
                break;
            width = 2;
        }
        kept += width;
    }
    return kept;
}
