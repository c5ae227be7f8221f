// The private-profile reader over a settings file's bytes, with a fuzzed section
// and key, and the settings that are read through it (the hall's "PROXY" section,
// the server settings of a room).
//
// Input: [buffer size][section length][key length][section][key][file bytes...].
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>


#include "FuzzSupport.h"
#include "transport/PlatformProfile.h"
#include "transport/ProfileReader.h"
#include "rules/ServerSettings.h"
#include "transport/GameProxySettings.h"

namespace {

constexpr size_t kBigBuffer = 4096;
constexpr int kDefault = -7654321;

FuzzMemoryFile& File()
{
    static FuzzMemoryFile file("profile");
    return file;
}

const std::string& FilePath()
{
    return File().Path();
}

// A read into exactly size bytes of the heap, so that a byte past them is a finding.
std::string ReadString(const std::string& section, const std::string& key, const char* defaultValue, size_t size)
{
    std::unique_ptr<char[]> buffer(new char[size]);
    std::memset(buffer.get(), 0x55, size);
    const size_t n = ReadProfileString(section.c_str(), key.c_str(), defaultValue, buffer.get(), size, FilePath().c_str());
    if (n >= size || buffer[n] != 0 || std::strlen(buffer.get()) != n)
        std::abort();
    return std::string(buffer.get(), n);
}

// ASCII letters upper-cased, code page 936 characters left alone (their trail
// byte may be a letter).
std::string UpperAscii(const std::string& s)
{
    std::string out = s;
    for (size_t i = 0; i < out.size(); ++i) {
        const auto b = static_cast<unsigned char>(out[i]);
        const auto next = i + 1 < out.size() ? static_cast<unsigned char>(out[i + 1]) : 0;
        if (b >= 0x81 && b <= 0xFE && next >= 0x40 && next <= 0xFE && next != 0x7F) {
            ++i;
            continue;
        }
        if (b >= 'a' && b <= 'z')
            out[i] = char(b - 'a' + 'A');
    }
    return out;
}

bool AllDigits(const std::string& s)
{
    if (s.empty())
        return false;
    for (char c : s)
        if (c < '0' || c > '9')
            return false;
    return true;
}

bool Terminated(const char (&text)[kProxyTextSize])
{
    return std::memchr(text, 0, sizeof text) != nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 3)
        return 0;
    const size_t bufferSize = 1 + data[0];
    size_t sectionLength = data[1] % 40;
    size_t keyLength = data[2] % 40;
    data += 3;
    size -= 3;
    if (sectionLength > size)
        sectionLength = size;
    const std::string section(reinterpret_cast<const char*>(data), sectionLength);
    data += sectionLength;
    size -= sectionLength;
    if (keyLength > size)
        keyLength = size;
    const std::string key(reinterpret_cast<const char*>(data), keyLength);
    data += keyLength;
    size -= keyLength;
    File().Write(data, size);
    // Names are zero-terminated texts: what follows a zero byte is not theirs.
    const std::string sectionText = section.c_str();
    const std::string keyText = key.c_str();

    const std::string big = ReadString(section, key, "", kBigBuffer);
    const std::string small = ReadString(section, key, "", bufferSize);
    // A smaller buffer gets the start of the same text.
    if (big.compare(0, small.size(), small) != 0)
        std::abort();
    if (ReadString(UpperAscii(sectionText), UpperAscii(keyText), "", kBigBuffer) != big)
        std::abort();

    const int value = ReadProfileInt(section.c_str(), key.c_str(), kDefault, FilePath().c_str());
    if (value != ReadPrivateProfileInt(sectionText.c_str(), keyText.c_str(), kDefault, FilePath().c_str()))
        std::abort();
    if (big.empty() && value != kDefault)
        std::abort();
    if (AllDigits(big) && big.size() <= 9 && value != std::atoi(big.c_str()))
        std::abort();

    // The same file as the hall's settings and as the server's.
    const ProxySettings proxy = ReadProxySettingsFile(FilePath().c_str());
    if (!Terminated(proxy.host) || !Terminated(proxy.user) || !Terminated(proxy.password))
        std::abort();
    if (proxy.host != ReadString("PROXY", "Host", "", kProxyTextSize))
        std::abort();
    SetServerSettingsPathForTest(FilePath().c_str());
    const int roomId = int(uint8_t(keyText.empty() ? 0 : keyText[0])) - 20;
    if (ReadServerRoomSetting(sectionText.c_str(), roomId, kDefault) !=
        ReadProfileInt(sectionText.c_str(), std::to_string(roomId).c_str(), kDefault, FilePath().c_str()))
        std::abort();
    SetServerSettingsPathForTest(nullptr);
    return 0;
}
