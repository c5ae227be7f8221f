/*
 * Finds the program's directory and reads INI values, using the Windows profile calls there and
 * ReadProfileInt and ReadProfileString elsewhere. Missing names or an empty path are caught before
 * either is called and lead to the default. Strings from Windows are trimmed afterwards to whole
 * double-byte characters, so that a short buffer never ends in half of one.
 */
#include "transport/PlatformProfile.h"

#include <algorithm>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif
#include "transport/ProfileReader.h"

namespace {

// Longest module path the program accepts.
constexpr size_t kMaxPath = 32768;

std::string ModulePath()
{
    std::vector<char> buffer(260);
    // A result that fills the buffer may have been cut, so the buffer doubles (260, 520, 1040 and
    // so on) until the path leaves room to spare. Failure gives an empty string.
    while (buffer.size() <= kMaxPath) {
#ifdef _WIN32
        DWORD got = GetModuleFileNameA(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (got == 0) return std::string();
        if (got < buffer.size()) return std::string(buffer.data(), got);
#else
        ssize_t got = readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (got <= 0) return std::string();
        if (static_cast<size_t>(got) < buffer.size()) return std::string(buffer.data(), static_cast<size_t>(got));
#endif
        buffer.resize(buffer.size() * 2);
    }
    return std::string();
}

// Leaves the separator out: "/opt/app/run" gives "/opt/app".
std::string DirectoryOf(const std::string& path)
{
#ifdef _WIN32
    size_t cut = path.find_last_of("\\/");
#else
    size_t cut = path.find_last_of('/');
#endif
    if (cut == std::string::npos) return std::string();
    return path.substr(0, cut);
}

}  // namespace

std::string ProgramDirectory()
{
    // Worked out on the first call and kept, an empty result included; the language makes this
    // initialization happen once even with several threads.
    static const std::string directory = DirectoryOf(ModulePath());
    return directory;
}

char PathSeparator()
{
#ifdef _WIN32
    return '\\';
#else
    return '/';
#endif
}

int ReadPrivateProfileInt(const char* section, const char* key, int defaultValue, const char* path)
{
    if (!section || !key || !path || !*path) return defaultValue;
#ifdef _WIN32
    return static_cast<int>(GetPrivateProfileIntA(section, key, defaultValue, path));
#else
    return ReadProfileInt(section, key, defaultValue, path);
#endif
}

size_t ReadPrivateProfileString(const char* section, const char* key, const char* defaultValue, char* buffer,
                                size_t size, const char* path)
{
    if (!buffer || size == 0) return 0;
    buffer[0] = 0;
    // The null path makes the lookup fail, so the default is copied under that function's rules
    // for trimming and termination.
    if (!section || !key || !path || !*path) return ReadProfileString(section, key, defaultValue, buffer, size, nullptr);
#ifdef _WIN32
    // The call takes a DWORD size; a settings value never needs more.
    const DWORD capacity = size > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<DWORD>(size);
    // A value cut inside a double-byte character can come back with a byte left
    // unwritten or half a character: start from zeros and keep only whole ones.
    std::fill(buffer, buffer + capacity, '\0');
    DWORD got = GetPrivateProfileStringA(section, key, defaultValue ? defaultValue : "", buffer, capacity, path);
    if (got >= capacity) got = capacity - 1;
    // Counts the bytes that form whole characters. A lead byte from 0x81 to 0xFE needs a valid
    // trail byte; with "abcd" and a lone 0x81, got is 5 but whole stops at 4.
    size_t whole = 0;
    while (whole < got && buffer[whole] != 0) {
        const unsigned char lead = static_cast<unsigned char>(buffer[whole]);
        if (lead < 0x81 || lead == 0xFF) {
            ++whole;
            continue;
        }
        const unsigned char trail = whole + 1 < got ? static_cast<unsigned char>(buffer[whole + 1]) : 0;
        if (trail < 0x40 || trail == 0x7F || trail == 0xFF) break;
        whole += 2;
    }
    // Clears the dropped half character and also terminates the text, as whole is at most capacity
    // - 1.
    std::fill(buffer + whole, buffer + capacity, '\0');
    return whole;
#else
    return ReadProfileString(section, key, defaultValue, buffer, size, path);
#endif
}
