/*
 * Pins down the edge cases of the small text, path, bit, id, file and clock helpers. Most tests
 * are independent tables or short sequences that cover empty, null, zero and oversized input next
 * to the ordinary case. Where a helper writes into a caller's buffer, the tests fix what stays
 * untouched on refusal. The file probe is written to the program's own directory and removed
 * again.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <string>

#include "transport/Platform.h"
#include "transport/Utilities.h"

TEST(SplitFields, StopsAfterNFieldsAndHandsOnTheRest)
{
    char text[] = "one|two|three";
    char* fields[5] = {};
    // A non-null marker, so the test notices if the function leaves rest unwritten.
    char* rest = reinterpret_cast<char*>(1);
    ASSERT_EQ(SplitFields(text, fields, 2, &rest), 2);
    EXPECT_STREQ(fields[0], "one");
    EXPECT_STREQ(fields[1], "two");
    ASSERT_NE(rest, nullptr);
    EXPECT_STREQ(rest, "three");
}

TEST(SplitFields, CountsFieldsAndEmptyOnes)
{
    struct Case
    {
        const char* text;
        int max;
        std::vector<std::string> fields;
        const char* rest;   // null: no rest
    };
    // rest depends on a separator after the last allowed field. With a maximum of 2, "a|b" ends
    // with the field and gives null, while "a|b|" has a separator left and gives an empty rest.
    // "a||b" with a maximum of 1 hands on "|b", keeping the empty field.
    const Case cases[] = {
        {"one|two|three", 5, {"one", "two", "three"}, nullptr},
        {"", 5, {""}, nullptr},
        {"a|", 5, {"a", ""}, nullptr},
        {"|", 5, {"", ""}, nullptr},
        {"a|b", 2, {"a", "b"}, nullptr},
        {"a|b|", 2, {"a", "b"}, ""},
        {"a||b", 1, {"a"}, "|b"},
    };
    for (const auto& c : cases) {
        std::string copy = c.text;
        // SplitFields takes a writable text, so the constant is copied into a vector, and the
        // terminator is added by hand because the string's range leaves it out.
        std::vector<char> text(copy.begin(), copy.end());
        text.push_back(0);
        char* fields[8] = {};
        char* rest = nullptr;
        const int n = SplitFields(text.data(), fields, c.max, &rest);
        // Fatal on mismatch, since the loop below indexes both lists up to n.
        ASSERT_EQ(n, int(c.fields.size())) << c.text;
        for (int i = 0; i < n; ++i)
            EXPECT_EQ(fields[i], c.fields[size_t(i)]) << c.text;
        if (c.rest)
            EXPECT_STREQ(rest, c.rest) << c.text;
        else
            EXPECT_EQ(rest, nullptr) << c.text;
    }
    char* fields[1];
    EXPECT_EQ(SplitFields(nullptr, fields, 1, nullptr), 0);
    char text[] = "x";
    EXPECT_EQ(SplitFields(text, fields, 0, nullptr), 0);
}

TEST(CopyStringBounded, AlwaysTerminatesTheField)
{
    char field[8];
    // Filled with non-zero bytes so that a terminator found later must have been written by the
    // function.
    std::memset(field, 'Z', sizeof(field));
    // Without a size argument the limit is the array's 8 bytes: 7 characters and the terminator.
    EXPECT_EQ(CopyStringBounded(field, "0123456789"), 7u);
    EXPECT_STREQ(field, "0123456");
    EXPECT_EQ(CopyStringBounded(field, "ab"), 2u);
    EXPECT_STREQ(field, "ab");
    // A null source or a size of 0 leaves the old text in place. A size of 1 does write: it has
    // room for the terminator alone, so the field becomes empty.
    EXPECT_EQ(CopyStringBounded(field, nullptr, sizeof(field)), 0u);
    EXPECT_STREQ(field, "ab");
    EXPECT_EQ(CopyStringBounded(field, "abc", 0), 0u);
    EXPECT_STREQ(field, "ab");
    EXPECT_EQ(CopyStringBounded(field, "abc", 1), 0u);
    EXPECT_STREQ(field, "");
}

TEST(HexText, BytesToHexAppendsLowerCasePairs)
{
    std::string text = "id:";
    const uint8_t bytes[] = {0x00, 0xAB};
    // The text is appended to, not replaced, and 0x00 keeps both its digits.
    BytesToHex(bytes, 2, text);
    EXPECT_EQ(text, "id:00ab");
    BytesToHex(bytes, 0, text);
    EXPECT_EQ(text, "id:00ab");
}

TEST(HexText, HexToBytesTakesExactlyTwoDigitsPerByte)
{
    uint8_t out[2] = {};
    EXPECT_TRUE(HexToBytes("00aB", 4, out, 2));
    EXPECT_EQ(out[0], 0x00);
    EXPECT_EQ(out[1], 0xAB);
    // Two bytes need exactly four digits; three and six are refused as firmly as a letter outside
    // hex.
    EXPECT_FALSE(HexToBytes("00a", 3, out, 2));
    EXPECT_FALSE(HexToBytes("00ag", 4, out, 2));
    EXPECT_FALSE(HexToBytes("00ab00", 6, out, 2));
}

TEST(SplitPathParts, PicksTheMaskedParts)
{
    struct Case
    {
        const char* path;
        int mask;
        const char* result;
    };
    // Parts keep their punctuation: the directory ends in its separator and the extension starts
    // with its dot. The last dot decides, so "client.tar.gz" has the name "client.tar". Parts left
    // out of the mask simply vanish, which gives "C:client".
    const Case cases[] = {
        {"C:\\Games\\LevelUp\\client.exe", kPathFileName | kPathExtension, "client.exe"},
        {"C:\\Games\\LevelUp\\client.exe", kPathDrive | kPathDirectory, "C:\\Games\\LevelUp\\"},
        {"C:\\Games\\LevelUp\\client.exe", kPathExtension, ".exe"},
        {"C:\\Games\\LevelUp\\client.exe", kPathDrive | kPathFileName, "C:client"},
        {"/opt/game/client", kPathDirectory | kPathFileName, "/opt/game/client"},
        {"client.tar.gz", kPathFileName, "client.tar"},
        {"C:", kPathDrive | kPathDirectory | kPathFileName, "C:"},
        {"", 15, ""},
    };
    for (const auto& c : cases) {
        // Old text shows that the result is replaced, unlike in BytesToHex; even an empty path
        // clears it.
        std::string result = "old";
        SplitPathParts(c.path, c.mask, result);
        EXPECT_EQ(result, c.result) << c.path << " " << c.mask;
    }
    // The dot sits at offset 300, past the part of the path that is examined.
    const std::string longPath = std::string(300, 'd') + ".txt";
    std::string result;
    SplitPathParts(longPath.c_str(), kPathExtension, result);
    EXPECT_EQ(result, "");   // the extension lies beyond the 259 characters that count
}

TEST(MakeUniqueId, FillsAnEmptyFieldWithThirtyHexDigits)
{
    char field[32] = {};
    ASSERT_EQ(MakeUniqueId(field, sizeof(field)), 1);
    // 30 digits and the terminator take 31 bytes, which fits the 32-byte field.
    ASSERT_EQ(std::strlen(field), 30u);
    for (const char* p = field; *p; ++p)
        EXPECT_TRUE((*p >= '0' && *p <= '9') || (*p >= 'a' && *p <= 'f')) << field;
    char other[32] = {};
    ASSERT_EQ(MakeUniqueId(other, sizeof(other)), 1);
    EXPECT_STRNE(field, other);
}

TEST(MakeUniqueId, LeavesAFieldThatHoldsText)
{
    char field[32] = "machine-7";
    // 0 means nothing was generated, whether the field already holds text, is too small at 16
    // bytes or is null. An existing id thus survives repeated calls.
    EXPECT_EQ(MakeUniqueId(field, sizeof(field)), 0);
    EXPECT_STREQ(field, "machine-7");
    char small[16] = {};
    EXPECT_EQ(MakeUniqueId(small, sizeof(small)), 0);
    EXPECT_EQ(MakeUniqueId(nullptr, 32), 0);
}

TEST(BitHelpers, FloorLog2AndPowerOfTwo)
{
    // Rounds down: 1023 lies between 512 and 1024 and gives 9. Zero and negative numbers have no
    // logarithm and give 0.
    const std::pair<int64_t, int> logs[] = {{-5, 0}, {0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {1023, 9}, {1024, 10}};
    for (const auto& [n, expected] : logs)
        EXPECT_EQ(FloorLog2(n), expected) << n;
    EXPECT_EQ(PowerOfTwo(-3), 1u);
    EXPECT_EQ(PowerOfTwo(0), 1u);
    EXPECT_EQ(PowerOfTwo(10), 1024u);
    // Bit 31 is the highest that fits the result. An exponent of 32 gives 0, a case that needs its
    // own handling because C++ leaves such a shift of a 32-bit value undefined.
    EXPECT_EQ(PowerOfTwo(31), 0x80000000u);
    EXPECT_EQ(PowerOfTwo(32), 0u);
}

TEST(Platform, ModuleDirectoryAndPathExists)
{
    std::string directory;
    ASSERT_TRUE(GetModuleDirectory(directory));
    ASSERT_FALSE(directory.empty());
    EXPECT_TRUE(directory.back() == '/' || directory.back() == '\\');
    // The trailing separator is cut off first. The second argument picks the kind: true accepts a
    // directory, false a file, and the wrong kind counts as absent.
    EXPECT_TRUE(PathExists(directory.substr(0, directory.size() - 1).c_str(), true));
    EXPECT_FALSE(PathExists(directory.substr(0, directory.size() - 1).c_str(), false));

    const std::string file = directory + "PathExistsProbe.txt";
    { std::ofstream(file) << "x"; }
    EXPECT_TRUE(PathExists(file.c_str(), false));
    EXPECT_FALSE(PathExists(file.c_str(), true));
    std::remove(file.c_str());
    EXPECT_FALSE(PathExists(file.c_str(), false));
    EXPECT_FALSE(PathExists("", false));
    EXPECT_FALSE(PathExists(nullptr, true));
}

TEST(Platform, FillRandomBytesFillsOddSizes)
{
    // 37 is no multiple of a word or block size. Both arrays start as zeros, so they would compare
    // equal if nothing were written.
    uint8_t a[37] = {};
    uint8_t b[37] = {};
    ASSERT_TRUE(FillRandomBytes(a, sizeof(a)));
    ASSERT_TRUE(FillRandomBytes(b, sizeof(b)));
    EXPECT_NE(std::memcmp(a, b, sizeof(a)), 0);
    EXPECT_FALSE(FillRandomBytes(nullptr, 4));
}

TEST(RemainingMs, ZeroOncePassedAndBoundedByAnInt)
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point now = Clock::now();
    EXPECT_EQ(RemainingMs(now - std::chrono::seconds(1)), 0);
    EXPECT_EQ(RemainingMs(now), 0);
    const int left = RemainingMs(now + std::chrono::seconds(60));
    EXPECT_GT(left, 0);
    EXPECT_LE(left, 60000);
    // A year is 31,536,000,000 ms, more than an int can hold, so the result stops at the largest
    // int instead of wrapping.
    EXPECT_EQ(RemainingMs(now + std::chrono::hours(24 * 365)), 0x7FFFFFFF);
}
