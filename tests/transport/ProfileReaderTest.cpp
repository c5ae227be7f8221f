/*
 * Checks how whole numbers are read from INI files, by writing small files and putting the same
 * question to two readers. A row of a table holds the file's contents, the section, the key and
 * the expected number, and RunCases takes each row through both readers. The first table is about
 * finding the right line, the last one about turning its value into a number. A default that no
 * row expects as a real value shows when nothing was found.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>

#include "transport/PlatformProfile.h"
#include "transport/ProfileReader.h"

namespace {

// A unique path in the temporary directory; the file is removed at scope end.
class TempFile {
public:
    explicit TempFile(const std::string& tag)
    {
        // The counter keeps names apart within one run, and the random number, drawn once, keeps
        // runs apart that share the directory.
        static std::atomic<int> counter{0};
        static const unsigned run = std::random_device()();
        const auto name = "hzq_profile_" + tag + "_" + std::to_string(run) + "_" + std::to_string(++counter) + ".ini";
        m_path = (std::filesystem::temp_directory_path() / name).string();
    }
    // Hands over to the other constructor first, so the path is set before the file is opened.
    TempFile(const std::string& tag, const std::string& contents) : TempFile(tag)
    {
        // Binary mode, because the cases depend on the exact line ends and control characters.
        std::FILE* f = std::fopen(m_path.c_str(), "wb");
        EXPECT_NE(f, nullptr) << m_path;
        if (!f)
            return;
        // The length comes from the string object, so contents with a NUL inside are written
        // whole.
        std::fwrite(contents.data(), 1, contents.size(), f);
        std::fclose(f);
    }
    ~TempFile()
    {
        // With an error code the removal reports trouble instead of throwing from the destructor.
        // It also covers a file that was never created.
        std::error_code ignored;
        std::filesystem::remove(m_path, ignored);
    }
    // A copy would share the path and remove the file while the other object still needs it.
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

constexpr int kDefault = -77;

struct Reader {
    const char* name;
    int (*read)(const char*, const char*, int, const char*);
};

// Our reader, and the one the program uses on this platform (on Windows the
// platform's own GetPrivateProfileIntA): both must give the same answers.
const Reader kReaders[] = {
    {"ReadProfileInt", &ReadProfileInt},
    {"ReadPrivateProfileInt", &ReadPrivateProfileInt},
};

// The contents are a std::string because some hold NUL bytes; a plain pointer would end at the
// first one.
struct Case {
    const char* what;
    std::string file;
    const char* section;
    const char* key;
    int expected;
};

void RunCases(const Case* cases, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        const Case& c = cases[i];
        // The file is written and closed before the first read, and stays until both readers have
        // answered.
        TempFile file("profile", c.file);
        for (const Reader& reader : kReaders)
            EXPECT_EQ(reader.read(c.section, c.key, kDefault, file.Path().c_str()), c.expected)
                << reader.name << ": " << c.what;
    }
}

// A file [S] with k = the given value.
Case Value(const char* text, int expected)
{
    // The value's text also serves as the row's name in a failure message.
    return {text, std::string("[S]\r\nk=") + text + "\r\n", "S", "k", expected};
}

}  // namespace

TEST(ProfileReader, SectionsAndKeys)
{
    using namespace std::string_literals;
    // The s suffix keeps the bytes after a NUL. Literals are split after \0 where a digit follows,
    // since "\05" would be one character. The search ends at the first match: with [S] and then
    // [s], a key found only in the second gives the default, and so does a first k without a value
    // when a later one has one.
    const Case cases[] = {
        {"plain", "[S]\r\nk=12\r\n", "S", "k", 12},
        {"missing key", "[S]\r\nk=12\r\n", "S", "j", kDefault},
        {"missing section", "[S]\r\nk=12\r\n", "T", "k", kDefault},
        {"names ignore case", "[Bottom_Wait]\r\nbottomtime=33\r\n", "BOTTOM_WAIT", "BottomTime", 33},
        {"spaces around names", "  [ S ]  \n  k   =   33   \n", " S ", " k ", 33},
        {"empty value", "[S]\nk=\n", "S", "k", kDefault},
        {"blank value", "[S]\nk=   \n", "S", "k", kDefault},
        {"key without =", "[S]\nk\n", "S", "k", kDefault},
        {"first key wins", "[S]\nk=1\nK=2\n", "S", "k", 1},
        {"first key wins without value", "[S]\nk\nk=4\n", "S", "k", kDefault},
        {"first section wins", "[S]\nk=1\n[s]\nj=2\n", "S", "j", kDefault},
        {"keys before any section", "pre=5\n[S]\nk=1\n", "", "pre", 5},
        {"no comment lines", "[S]\n;c=5\n#h=6\n", "S", ";c", 5},
        {"text after the header", "[X] junk\nk=4\n", "X", "k", 4},
        {"the last ] closes the name", "[X]junk]\nk=3\n", "X]junk", "k", 3},
        {"unclosed header is a key", "[V]\nk=2\n[W\nk=3\n", "W", "k", kDefault},
        {"unclosed header stays in its section", "[V]\n[W=9\n", "V", "[W", 9},
        {"empty key name", "[S]\n=7\n", "S", "", 7},
        {"CR line ends", "[Y]\rk=5\r[Z]\rk=6\r", "Z", "k", 6},
        {"no final line end", "[S]\nk=1", "S", "k", 1},
        {"UTF-8 byte-order mark", "\xEF\xBB\xBF[S]\nk=1\n", "S", "k", 1},
        {"UTF-16 byte-order mark", "\xFF\xFE[\0S\0]\0\n\0k\0=\0" "9\0\n\0"s, "S", "k", 9},
        {"NUL ends a value", "[S]\r\nk=7\0" "5\r\nj=3\r\n"s, "S", "k", 7},
        {"NUL is no line end", "[S]\r\nk=7\0" "5\r\nj=3\r\n"s, "S", "j", 3},
        {"GBK key", "[S]\n\xB0\xA1=5\n", "S", "\xB0\xA1", 5},
        {"GBK section", "[\xB0\xA1]\nx=6\n", "\xB0\xA1", "x", 6},
        {"full-width letters keep their case", "[\xA3\xC1]\nx=3\n", "\xA3\xE1", "x", kDefault},
        {"control Z is a space", "[S]\nj\x1A=20\n", "S", "j", 20},
        {"other control characters are not", "[S]\nj\x1C=20\n", "S", "j", kDefault},
    };
    RunCases(cases, std::size(cases));
}

TEST(ProfileReader, MissingFile)
{
    // Only a name; nothing creates the file.
    TempFile absent("absent");
    for (const Reader& reader : kReaders) {
        EXPECT_EQ(reader.read("S", "k", kDefault, absent.Path().c_str()), kDefault) << reader.name;
        // A second default shows that the caller's own number comes back and not a fixed one.
        EXPECT_EQ(reader.read("S", "k", 50, absent.Path().c_str()), 50) << reader.name;
    }
    // An empty path and a null one give the default as well.
    EXPECT_EQ(ReadPrivateProfileInt("S", "k", 8, ""), 8);
    EXPECT_EQ(ReadProfileInt("S", "k", 8, nullptr), 8);
}

TEST(ProfileReader, NumbersAsThePlatformReadsThem)
{
    // A value without leading digits reads as 0, but an empty one, even in quotes, gives the
    // default. Reading stops at the first character that does not fit, so 0X1A is 0. Results keep
    // their low 32 bits: 99999999999 - 23 * 4294967296 = 1215752191. The opening quote counts
    // among the 29 characters, so 29 quoted digits ending in 42 are cut to 28 and read as 4.
    // Literals are split after \x1C because a hex escape would swallow the digits that follow.
    const Case cases[] = {
        Value("12", 12), Value(" 12", 12), Value("\t7", 7), Value("+12", 12), Value("-12", -12),
        Value("12abc", 12), Value("abc", 0), Value("1e3", 1), Value("12 34", 12), Value("1,000", 1),
        Value("42 ;c", 42), Value("3=4", 3), Value("=5", 0), Value("-0", 0), Value("010", 10), Value("08", 8),
        Value("+", 0), Value("-", 0), Value("- 5", 0), Value("--5", 0), Value("+-5", 0), Value("  +  5", 0),
        Value("0-5", 0), Value("\x1C" "12", 12), Value("\xA1\xA1" "17", 0), Value("\xD6\xD0", 0),
        // Prefixes, lower case only.
        Value("0x10", 16), Value("0X1A", 0), Value("0b101", 5), Value("0B1", 0), Value("0o17", 15),
        Value("0O7", 0), Value("0x", 0), Value("0xg", 0), Value("0x1g", 1), Value("-0x10", -16),
        Value("+0x10", 16), Value("0x+5", 0), Value("- 0x5", 0), Value("0b2", 0), Value("0o8", 0),
        Value("-0b11", -3), Value("0xFFFFFFFF", -1), Value("0x7fffffff", INT_MAX), Value("0x10000000F", 15),
        // 32-bit wrap.
        Value("4294967295", -1), Value("4294967296", 0), Value("2147483648", INT_MIN),
        Value("-2147483649", INT_MAX), Value("99999999999", 1215752191),
        // Quotes.
        Value("\"42\"", 42), Value("'42'", 42), Value("\"42", 0), Value(" \"42\" ", 42), Value("\"\"", kDefault),
        Value("''", kDefault), Value("\"-5\"", -5), Value("\"5'", 0), Value("'5\"", 0), Value("\"5\"\"", 5),
        Value("\" 5\"", 5),
        // 29 characters are read; a quoted value that fits loses its last one.
        Value("00000000000000000000000000042", 42), Value("0000000000000000000000000000042", 0),
        Value("000000000000000000000000000000042", 0), Value("123456789012345678901234567890", 1849262357),
        Value("\"12345678901234567890123456789\"", -1103563954),
        Value("\"1234567890123456789012345678\"", -1103563954),
        Value("\"00000000000000000000000000042\"", 4),
        Value("42aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", 42),
    };
    RunCases(cases, std::size(cases));
}
