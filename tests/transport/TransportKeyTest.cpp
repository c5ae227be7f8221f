/*
 * Checks how the transport key is read from text, first in memory and then from a file beside the
 * program. Random keys are turned into hex, parsed back and compared, so no fixed key appears in
 * the tests. The accepted form is 32 hex digits with some framing around them, and the file loader
 * adds a limit on size.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "transport/Platform.h"
#include "transport/TransportKey.h"
#include "transport/Utilities.h"
#include "TransportTestSupport.h"

namespace {

std::string HexOf(const Bytes& key)
{
    std::string text;
    BytesToHex(key.data(), key.size(), text);
    return text;
}

}  // namespace

TEST(TransportKey, ParsesThirtyTwoHexDigits)
{
    const Bytes key = GenerateKey();
    std::string hex = HexOf(key);
    uint8_t parsed[kTransportKeyBytes] = {};
    ASSERT_TRUE(ParseTransportKey(hex.data(), hex.size(), parsed));
    EXPECT_EQ(Bytes(parsed, parsed + 16), key);

    for (char& c : hex)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    // A UTF-8 byte order mark, leading blanks and a line end are accepted around the digits, as
    // text editors may add them; upper case is read like lower case.
    const std::string framed = "\xEF\xBB\xBF  " + hex + "\r\n";
    ASSERT_TRUE(ParseTransportKey(framed.data(), framed.size(), parsed));
    EXPECT_EQ(Bytes(parsed, parsed + 16), key);
}

TEST(TransportKey, RefusesAnythingElse)
{
    const std::string hex = HexOf(GenerateKey());
    // Nothing, 31 digits, 33 digits, a blank inside, a digit outside hex and a label in front:
    // trimming applies to the ends alone.
    const std::string cases[] = {
        "",
        hex.substr(0, 31),
        hex + "0",
        hex.substr(0, 16) + " " + hex.substr(16),
        hex.substr(0, 31) + "g",
        "Key=" + hex,
    };
    uint8_t parsed[kTransportKeyBytes];
    for (const auto& text : cases)
        EXPECT_FALSE(ParseTransportKey(text.data(), text.size(), parsed)) << text.size();
    EXPECT_FALSE(ParseTransportKey(nullptr, 0, parsed));
}

TEST(TransportKey, LoadsTheFileBesideTheProgram)
{
    std::string directory;
    ASSERT_TRUE(GetModuleDirectory(directory));
    const std::string path = directory + "TransportKeyProbe.key";
    const Bytes key = GenerateKey();
    { std::ofstream(path, std::ios::binary) << HexOf(key) << "\n"; }
    // The braces around the stream have closed it, so the 32 digits and the newline are in the
    // file before it is read.
    uint8_t loaded[kTransportKeyBytes] = {};
    ASSERT_TRUE(LoadTransportKeyFile(path.c_str(), loaded));
    EXPECT_EQ(Bytes(loaded, loaded + 16), key);

    { std::ofstream(path, std::ios::binary) << HexOf(key) << std::string(300, ' '); }
    EXPECT_FALSE(LoadTransportKeyFile(path.c_str(), loaded));   // not a one-line file
    std::remove(path.c_str());
    EXPECT_FALSE(LoadTransportKeyFile(path.c_str(), loaded));
    EXPECT_FALSE(LoadTransportKeyFile(nullptr, loaded));
}
