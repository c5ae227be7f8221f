/*
 * Checks the Base64 coder in both directions against known pairs, on longer binary data and on
 * malformed text. The two helpers wrap the coder's calls and hand it output that already has
 * content, so each test also shows that old content is replaced. Decoding is strict: text that is
 * not exactly what an encoder would write is refused, and the output is then empty.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "transport/Base64Coder.h"

namespace {

std::string Encode(const std::string& bytes)
{
    std::string text = "stale";
    CBase64Coder::Encode(bytes.data(), bytes.size(), text);
    return text;
}

bool Decode(const std::string& text, std::string& bytes)
{
    // The three bytes must be gone afterwards, after a failure as well as after a success.
    std::vector<unsigned char> out{1, 2, 3};
    bool ok = CBase64Coder::Decode(text.data(), text.size(), out);
    bytes.assign(out.begin(), out.end());
    return ok;
}

}  // namespace

TEST(Base64Coder, StandardVectorsBothWays)
{
    const struct { const char* bytes; const char* text; } cases[] = {
        {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},           {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}, {"abc", "YWJj"},
        {"user:pass", "dXNlcjpwYXNz"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Encode(c.bytes), c.text) << c.bytes;
        std::string back;
        EXPECT_TRUE(Decode(c.text, back)) << c.text;
        EXPECT_EQ(back, c.bytes);
    }
}

TEST(Base64Coder, EveryByteValueAndBothAlphabetEnds)
{
    std::string all;
    for (int i = 0; i < 256; ++i)
        all += static_cast<char>(i);
    // The lengths are 0, 37, 74 and so on up to 222. Divided by 3 they leave 0, 1 and 2 in turn,
    // so no fill, two fill characters and one all occur.
    for (std::size_t n = 0; n <= all.size(); n += 37) {
        const std::string part = all.substr(0, n);
        const std::string text = Encode(part);
        EXPECT_EQ(text.size(), (n + 2) / 3 * 4);
        std::string back;
        ASSERT_TRUE(Decode(text, back));
        EXPECT_EQ(back, part);
    }
    // These 24 bits split into the six-bit values 62, 63, 62, 63, the last two characters of the
    // alphabet.
    EXPECT_EQ(Encode(std::string("\xFB\xFF\xBF", 3)), "+/+/");
    EXPECT_EQ(Encode(std::string("\0\0\0", 3)), "AAAA");
}

TEST(Base64Coder, LongCredentialsStayOnOneLine)
{
    const std::string pair = std::string(31, 'u') + ":" + std::string(31, 'p');
    const std::string text = Encode(pair);
    // 31 + 1 + 31 = 63 bytes are 21 full groups, hence 84 characters with no fill and no line
    // break.
    EXPECT_EQ(text.size(), 84u);
    EXPECT_EQ(text.find_first_of("\r\n="), std::string::npos);
}

TEST(Base64Coder, DecodeRefusesMalformedText)
{
    // With fill, the last character carries spare bits that must be zero: "g" is 32, binary
    // 100000, and passes in "Zg==", while "h" is 33 and leaves a 1 among the four spare bits.
    const char* bad[] = {
        "Zg",      // not a multiple of 4
        "Zm9",     // not a multiple of 4
        "Zm9v\n",  // line break
        "Zm 9",    // space
        "Zg==Zm9v", // fill before the end
        "Z===",    // three fill characters
        "====",
        "Zm=v",    // fill inside the group
        "Zh==",    // fill bits not zero
        "Zm9=",    // fill bits not zero
        "Zm9v-_==", // the URL alphabet
    };
    for (const char* text : bad) {
        std::string back;
        EXPECT_FALSE(Decode(text, back)) << text;
        EXPECT_TRUE(back.empty()) << text;
    }
}
