/*
 * Finds the folder the running program sits in and reads integers from ini files, through the
 * Windows API or through /proc and ReadProfileInt elsewhere. ProgramDirectory works the path out
 * once, in a static, and later calls return copies of it.
 */
#include "rules/PlatformProfile.h"

#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#include "rules/ProfileReader.h"
#endif

namespace {

// Longest module path the program accepts.
constexpr size_t kMaxPath = 32768;

std::string ModulePath()
{
    // Both system calls cut a long path short instead of failing, so a result that fills the
    // buffer counts as cut and is read again at double size: 260, 520 and so on to 16640. The next
    // size, 33280, exceeds kMaxPath and ends the loop with an empty path.
    std::vector<char> buffer(260);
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
