// The INI text reader that the proxy settings use: our own reader, and on Windows
// the platform's call beside it, must give the same texts.

#include "tests/connection/ConnectionTestSupport.h"

#include "transport/PlatformProfile.h"
#include "transport/ProfileReader.h"

namespace conntest {
namespace {

// Runs either reader on section S with a buffer one byte longer than it is told. The extra byte is
// a guard: with size 4 the reader may write buffer[0] to buffer[3], and buffer[4] must still be
// 'Z'. The count returned must leave out the terminator.
std::string Read(size_t (*reader)(const char*, const char*, const char*, char*, size_t, const char*),
                 const char* key, const char* defaultValue, size_t size, const char* path)
{
    std::vector<char> buffer(size + 1, 'Z');
    const size_t n = reader("S", key, defaultValue, buffer.data(), size, path);
    EXPECT_EQ(buffer[n], 0) << "terminated right after the text";
    EXPECT_EQ(std::strlen(buffer.data()), n);
    EXPECT_EQ(buffer[size], 'Z') << "nothing past the buffer";
    return std::string(buffer.data(), n);
}

TEST(ProfileString, AsThePlatformReadsIt)
{
    // The repeated key and the repeated section are deliberate: the first of each wins, so dup
    // gives "first" and later is not found.
    TempFile file("[S]\r\n"
                  "plain=value\r\n"
                  "spaced =  a b  \r\n"
                  "quoted=\"q v\"\r\n"
                  "single='x'\r\n"
                  "half=\"open\r\n"
                  "empty=\r\n"
                  "bare\r\n"
                  "chinese=中文名字\r\n"
                  "dup=first\r\n"
                  "dup=second\r\n"
                  "[S]\r\n"
                  "later=not read\r\n",
                  ".ini");
    struct Case {
        const char* key;
        const char* defaultValue;
        // Includes the terminator, so 4 leaves three characters of "value". The Chinese texts take
        // two bytes a character here: size 6 leaves five bytes, but the fifth would be half a
        // character and is dropped, which gives the same text as size 5.
        size_t size;
        const char* expected;
    };
    // Quotes come off only in pairs, so half keeps its opening one. An empty value counts as
    // found, while a line without an equals sign does not and gives the default. Defaults lose
    // their trailing blanks, and a null default reads as an empty text.
    const Case cases[] = {
        {"plain", "d", 32, "value"},
        {"PLAIN", "d", 32, "value"},
        {"spaced", "d", 32, "a b"},
        {"quoted", "d", 32, "q v"},
        {"single", "d", 32, "x"},
        {"half", "d", 32, "\"open"},
        {"empty", "d", 32, ""},
        {"bare", "dflt", 32, "dflt"},
        {"missing", "dflt  ", 32, "dflt"},
        {"missing", nullptr, 32, ""},
        {"plain", "d", 4, "val"},
        {"chinese", "d", 32, "中文名字"},
        {"chinese", "d", 6, "中文"},
        {"chinese", "d", 5, "中文"},
        {"dup", "d", 32, "first"},
        {"later", "d", 32, "d"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " in " + std::to_string(c.size));
        EXPECT_EQ(Read(&ReadProfileString, c.key, c.defaultValue, c.size, file.Path()), c.expected);
        EXPECT_EQ(Read(&ReadPrivateProfileString, c.key, c.defaultValue, c.size, file.Path()), c.expected);
    }
    EXPECT_EQ(Read(&ReadProfileString, "plain", "gone", 32, "/nonexistent/a.ini"), "gone");
    EXPECT_EQ(Read(&ReadPrivateProfileString, "plain", "gone", 32, "/nonexistent/a.ini"), "gone");
    // A buffer of one byte has room for the terminator alone, so the count is 0.
    char one[1] = {'Z'};
    EXPECT_EQ(ReadProfileString("S", "plain", "d", one, 1, file.Path()), 0u);
    EXPECT_EQ(one[0], 0);
    EXPECT_EQ(ReadProfileString("S", "plain", "d", nullptr, 8, file.Path()), 0u);
}

TEST(ProfileString, UnicodeFilesKeepTheirAsciiText)
{
    // The byte order mark in front must be skipped, or [S] would not be seen as a section. The
    // three bytes E4 B8 AD are one character and come back as one question mark.
    TempFile file("\xEF\xBB\xBF[S]\nhost=proxy.example\nname=\xE4\xB8\xADx\n", ".ini");
    EXPECT_EQ(Read(&ReadProfileString, "host", "", 32, file.Path()), "proxy.example");
    EXPECT_EQ(Read(&ReadProfileString, "name", "", 32, file.Path()), "?x");
}

}  // namespace
}  // namespace conntest
