/*
 * Exercises reading the line the hall starts the game with, writing a relaunch line from it, and
 * cutting text to a byte limit. A line is split at the bars and its fields are stored by position;
 * fewer than nine are refused, and trailing fields left out take defaults. The round-trip tests
 * parse a line, format the result and parse that again, so reader and writer have to agree on
 * order, quoting and port. The last two tests measure how many bytes of a text can be shown
 * without splitting a two-byte character.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <memory>
#include <string>

#include "framework/HallLaunchLine.h"

namespace {

// Passed to each parse as the fallback port. It differs from the ports written in the lines below,
// so a result equal to it shows that the fallback was taken.
constexpr int32_t kDefaultPort = 21230;

// Numbers the fields from 1, so a stored value tells which position it came from: Join(3) gives
// "1|2|3".
std::string Join(int count, const std::string& stem = "")
{
    std::string line;
    for (int i = 0; i < count; ++i)
        line += (i ? "|" : "") + stem + std::to_string(i + 1);
    return line;
}

// The two texts need EXPECT_STREQ, since EXPECT_EQ on two char arrays would compare their
// addresses. A field added to HallLaunchLine has to be added here too, or the round-trip tests
// will not notice when it is lost.
void ExpectSameFields(const HallLaunchLine& a, const HallLaunchLine& b)
{
    EXPECT_EQ(a.gameId, b.gameId);
    EXPECT_STREQ(a.serverAddress, b.serverAddress);
    EXPECT_EQ(a.roomId, b.roomId);
    EXPECT_EQ(a.hallWindow, b.hallWindow);
    EXPECT_EQ(a.hallValue, b.hallValue);
    EXPECT_EQ(a.userId, b.userId);
    EXPECT_EQ(a.tableNumber, b.tableNumber);
    EXPECT_EQ(a.chair, b.chair);
    EXPECT_EQ(a.lookerOn, b.lookerOn);
    EXPECT_EQ(a.relaunched, b.relaunched);
    EXPECT_STREQ(a.windowTitle, b.windowTitle);
    EXPECT_EQ(a.port, b.port);
    EXPECT_EQ(a.roomOptions, b.roomOptions);
    EXPECT_EQ(a.roomType, b.roomType);
    EXPECT_EQ(a.roomWord14, b.roomWord14);
}

}  // namespace

// Nine fields are the least that count as a hall line. A program started by itself gets just its
// own path, which gives one field, or two when the path contains a bar. The field count is
// reported for a refused line too, and null or empty text counts as one field.
TEST(LaunchLine, NotFromTheHallIsRefused)
{
    struct Case {
        const char* name;
        const char* commandLine;
        int fields;
    };
    const Case cases[] = {
        {"own quoted path alone", "\"C:\\games\\LevelUp.exe\"", 1},
        {"own path with a bar", "\"C:\\a|b\\LevelUp.exe\"", 2},
        {"empty", "", 1},
        {"a lone quote", "\"", 1},
        {"null", nullptr, 1},
        {"eight fields", "1|host|3|4|5|6|7|8", 8},
    };
    for (const Case& c : cases) {
        HallLaunchLine line;
        // A value none of the lines contains, so a parser that stores fields before it has counted
        // them would be caught.
        line.gameId = 99;
        int fields = -1;
        EXPECT_EQ(ParseHallLaunchLine(c.commandLine, kDefaultPort, line, &fields), LaunchLineStatus::kTooFewFields)
            << c.name;
        EXPECT_EQ(fields, c.fields) << c.name;
        EXPECT_EQ(line.gameId, 99) << c.name << ": a refused line changes nothing";
    }
}

// Nine is the smallest accepted count, and the quotes around the line must not end up in the first
// or last field. With them left in, gameId would read 0 instead of 7.
TEST(LaunchLine, NineFieldsTakeDefaultsForTheRest)
{
    HallLaunchLine line;
    int fields = 0;
    ASSERT_EQ(ParseHallLaunchLine("\"7|10.0.0.5|3|65540|9|1001|12|2|1\"", kDefaultPort, line, &fields),
              LaunchLineStatus::kAccepted);
    EXPECT_EQ(fields, 9);
    EXPECT_EQ(line.gameId, 7);
    EXPECT_STREQ(line.serverAddress, "10.0.0.5");
    EXPECT_EQ(line.roomId, 3);
    EXPECT_EQ(line.hallWindow, 65540);
    EXPECT_EQ(line.hallValue, 9);
    EXPECT_EQ(line.userId, 1001);
    EXPECT_EQ(line.tableNumber, 12);
    EXPECT_EQ(line.chair, 2);
    EXPECT_EQ(line.lookerOn, 1);
    EXPECT_EQ(line.relaunched, 0);
    EXPECT_STREQ(line.windowTitle, "");
    EXPECT_EQ(line.port, kDefaultPort);
    EXPECT_EQ(line.roomOptions, 0);
    EXPECT_EQ(line.roomType, 0);
    EXPECT_EQ(line.roomWord14, 0);
}

TEST(LaunchLine, FifteenFieldsAreAllStored)
{
    HallLaunchLine line;
    // Fields are separated by bars alone, so the space inside the title stays part of it. The
    // negative and the large number show that the room values are stored as full signed 32-bit
    // numbers.
    ASSERT_EQ(ParseHallLaunchLine("\"7|game.example|3|4|5|6|7|1|0|1|升级 房间|4321|-8|16777216|33\"", kDefaultPort,
                                  line),
              LaunchLineStatus::kAccepted);
    EXPECT_STREQ(line.serverAddress, "game.example");
    EXPECT_EQ(line.relaunched, 1);
    EXPECT_STREQ(line.windowTitle, "升级 房间");
    EXPECT_EQ(line.port, 4321);
    EXPECT_EQ(line.roomOptions, -8);
    EXPECT_EQ(line.roomType, 16777216);
    EXPECT_EQ(line.roomWord14, 33);
}

TEST(LaunchLine, PortZeroOrEmptyMeansTheDefault)
{
    // The port is read as a number first and the default replaces a result of 0. That is why "x",
    // which has no digits, ends up the same as an empty field.
    for (const char* port : {"0", "", "x"}) {
        HallLaunchLine line;
        const std::string text = std::string("1|h|2|3|4|5|6|7|0|0|t|") + port + "|0|0|0";
        ASSERT_EQ(ParseHallLaunchLine(text.c_str(), kDefaultPort, line), LaunchLineStatus::kAccepted) << port;
        EXPECT_EQ(line.port, kDefaultPort) << port;
    }
}

TEST(LaunchLine, EmptyFieldsCountAndReadAsZero)
{
    HallLaunchLine line;
    int fields = 0;
    // Eight bars enclose nine empty fields, just enough to be accepted. Emptiness is no reason for
    // refusal; only the count decides here.
    ASSERT_EQ(ParseHallLaunchLine("||||||||", kDefaultPort, line, &fields), LaunchLineStatus::kAccepted);
    EXPECT_EQ(fields, 9);
    EXPECT_EQ(line.gameId, 0);
    EXPECT_STREQ(line.serverAddress, "");
    EXPECT_EQ(line.chair, 0);
    EXPECT_EQ(line.port, kDefaultPort);
}

TEST(LaunchLine, AtMostThirtyFieldsAreSplit)
{
    // Beyond the 30th field the text is ignored, however long.
    const std::string text = Join(30) + "|" + std::string(5000, 'x') + "|" + Join(10);
    HallLaunchLine line;
    int fields = 0;
    ASSERT_EQ(ParseHallLaunchLine(text.c_str(), kDefaultPort, line, &fields), LaunchLineStatus::kAccepted);
    EXPECT_EQ(fields, 30);
    // Field n holds the number n, so these checks pin the positions: the title is field 11, the
    // port field 12 and roomWord14 field 15, which is index 14 counted from zero.
    EXPECT_EQ(line.gameId, 1);
    EXPECT_STREQ(line.serverAddress, "2");
    EXPECT_STREQ(line.windowTitle, "11");
    EXPECT_EQ(line.port, 12);
    EXPECT_EQ(line.roomWord14, 15);
}

// A text that does not fit is refused rather than cut. The limits leave one byte for the
// terminating zero: 31 bytes of address and 127 of title pass, one more fails.
TEST(LaunchLine, TextsMustFitTheirFieldsWhole)
{
    struct Case {
        const char* name;
        std::string address;
        std::string title;
        LaunchLineStatus status;
    };
    // One 'a' and 63 characters of two bytes make 1 + 126 = 127 bytes. This holds only while the
    // compiler stores narrow literals in a double-byte encoding; in UTF-8 the character takes
    // three bytes and the title would be 190 bytes long.
    const std::string chinese127 = std::string(1, 'a') + [] {
        std::string s;
        for (int i = 0; i < 63; ++i)
            s += "升";
        return s;
    }();
    const Case cases[] = {
        {"address of 31", std::string(31, 'a'), "t", LaunchLineStatus::kAccepted},
        {"address of 32", std::string(32, 'a'), "t", LaunchLineStatus::kFieldTooLong},
        {"title of 127", "h", std::string(127, 'b'), LaunchLineStatus::kAccepted},
        {"title of 128", "h", std::string(128, 'b'), LaunchLineStatus::kFieldTooLong},
        {"double-byte title of 127 bytes", "h", chinese127, LaunchLineStatus::kAccepted},
        {"double-byte title of 129 bytes", "h", chinese127 + "升", LaunchLineStatus::kFieldTooLong},
    };
    for (const Case& c : cases) {
        const std::string text = "1|" + c.address + "|2|3|4|5|6|7|0|0|" + c.title + "|0|0|0|0";
        HallLaunchLine line;
        EXPECT_EQ(ParseHallLaunchLine(text.c_str(), kDefaultPort, line), c.status) << c.name;
        if (c.status == LaunchLineStatus::kAccepted) {
            EXPECT_EQ(line.serverAddress, c.address) << c.name;
            EXPECT_EQ(line.windowTitle, c.title) << c.name;
        }
    }
}

TEST(LaunchLine, OnlyAClosingQuoteIsDropped)
{
    HallLaunchLine line;
    // The opening quote has no partner here, so the last character belongs to the port. Dropping
    // it unconditionally would turn 99 into 9.
    ASSERT_EQ(ParseHallLaunchLine("\"1|h|2|3|4|5|6|7|0|0|t|99", kDefaultPort, line), LaunchLineStatus::kAccepted);
    EXPECT_EQ(line.port, 99);
    ASSERT_EQ(ParseHallLaunchLine("1|h|2|3|4|5|6|7|0|0|t|98", kDefaultPort, line), LaunchLineStatus::kAccepted);
    EXPECT_EQ(line.port, 98);
}

// Leading blanks and one sign are skipped and reading stops at the first character that is no
// digit, so "12abc" is 12 and "- 5" is 0. Values out of range stop at the nearest int32_t limit,
// where atoi has no defined result.
TEST(LaunchLine, NumbersReadLikeAtoiWithoutOverflow)
{
    struct Case {
        const char* text;
        int32_t value;
    };
    const Case cases[] = {
        {"12", 12},          {"12abc", 12},       {"abc", 0},
        {"", 0},             {" \t-5", -5},       {"+7", 7},
        {"- 5", 0},          {"2147483647", INT32_MAX}, {"2147483648", INT32_MAX},
        {"99999999999999999999", INT32_MAX}, {"-2147483648", INT32_MIN}, {"-99999999999", INT32_MIN},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadLaunchNumber(c.text), c.value) << c.text;
    EXPECT_EQ(ReadLaunchNumber(nullptr), 0);
}

TEST(LaunchLine, RelaunchLineGivesBackTheSameFields)
{
    // The lines cover a full line of a looker-on, a line with the optional fields left out, and
    // one with empty texts, negative numbers and a port of 0.
    const char* lines[] = {
        "\"7|game.example|3|65540|5|1001|12|2|1|0|升级 第一桌|4321|4|16777216|33\"",
        "\"7|10.0.0.5|3|4|5|6|7|1|0\"",
        "\"-1||-2|-3|-4|-5|-6|-7|0|0||0|-8|-9|-10\"",
    };
    for (const char* text : lines) {
        HallLaunchLine first;
        ASSERT_EQ(ParseHallLaunchLine(text, kDefaultPort, first), LaunchLineStatus::kAccepted) << text;
        const std::string relaunch = FormatRelaunchLine(first);
        ASSERT_EQ(relaunch.front(), '"');
        ASSERT_EQ(relaunch.back(), '"');
        HallLaunchLine again;
        int fields = 0;
        ASSERT_EQ(ParseHallLaunchLine(relaunch.c_str(), kDefaultPort, again, &fields), LaunchLineStatus::kAccepted)
            << relaunch;
        // The relaunch line carries the full set of fields even when the first line had nine, with
        // the defaults written out.
        EXPECT_EQ(fields, kLaunchFields);
        HallLaunchLine expected = first;
        // These two fields differ on purpose: a relaunch comes back as a player, not a looker-on,
        // and is marked as relaunched.
        expected.lookerOn = 0;
        expected.relaunched = 1;
        ExpectSameFields(again, expected);
    }
}

TEST(LaunchLine, LongestFieldsStillMakeAWholeRelaunchLine)
{
    // Eleven numbers at the 11 characters of INT32_MIN, both texts at their limits, two flags and
    // 14 bars make 121 + 158 + 2 + 14 = 295 characters, before the relaunch line adds its quotes.
    const std::string text = "-2147483648|" + std::string(31, 'a') + "|-2147483648|-2147483648|-2147483648|" +
                             "-2147483648|-2147483648|-2147483648|0|0|" + std::string(127, 'b') +
                             "|-2147483648|-2147483648|-2147483648|-2147483648";
    HallLaunchLine line;
    ASSERT_EQ(ParseHallLaunchLine(text.c_str(), kDefaultPort, line), LaunchLineStatus::kAccepted);
    HallLaunchLine again;
    ASSERT_EQ(ParseHallLaunchLine(FormatRelaunchLine(line).c_str(), kDefaultPort, again), LaunchLineStatus::kAccepted);
    line.relaunched = 1;
    ExpectSameFields(again, line);
}

// Limit and result are bytes, not characters. Counting ends at the first character that is
// incomplete or does not fit, so in "ab\x81\x7F" the bad pair ends the text after 2 bytes although
// the limit is 10.
TEST(ShownText, CutsOnCharacterBoundaries)
{
    struct Case {
        const char* text;
        size_t limit;
        size_t kept;
    };
    const Case cases[] = {
        {"abc", 10, 3},
        {"abc", 2, 2},
        {"ab升级", 3, 2},        // the first character of two bytes would be split
        {"ab升级", 4, 4},
        {"ab升级", 6, 6},
        {"ab\x81", 10, 2},       // a lead byte without its trail byte is no character
        {"ab\x81\x7F", 10, 2},
        {"", 5, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ShownTextLength(c.text, c.limit), c.kept) << c.text << " in " << c.limit;
    EXPECT_EQ(ShownTextLength(nullptr, 5), 0u);
}

TEST(ShownText, ReadsNothingPastTheLimitOfAFieldWithoutItsZero)
{
    // Fields of exactly limit bytes on the heap, so that a read past them is caught.
    const char withLead[] = {'a', 'b', '\x81'};
    // The brace-initialised array has no terminating zero, so its size is exactly 3 bytes.
    const std::unique_ptr<char[]> lead(new char[sizeof withLead]);
    std::memcpy(lead.get(), withLead, sizeof withLead);
    // The lead byte is the last byte of the field. Looking for its trail byte without checking the
    // limit first would read index 3, past the allocation.
    EXPECT_EQ(ShownTextLength(lead.get(), sizeof withLead), 2u);
    const std::unique_ptr<char[]> full(new char[3]);
    std::memcpy(full.get(), "abc", 3);
    EXPECT_EQ(ShownTextLength(full.get(), 3), 3u);
}
