/*
 * Builds the settings file's path on each read and fetches integers from it, with a path set by a
 * test taking precedence.
 */
#include "rules/ServerSettings.h"

#include <cstdio>
#include <mutex>

#include "transport/PlatformProfile.h"

namespace {

std::mutex g_overrideLock;
bool g_hasOverride = false;
std::string g_overridePath;

}  // namespace

std::string ServerSettingsPath()
{
    {
        std::lock_guard<std::mutex> lock(g_overrideLock);
        // The path is copied out while the lock is held, so a concurrent change cannot alter it
        // during the copy.
        if (g_hasOverride) return g_overridePath;
    }
    std::string directory = ProgramDirectory();
    if (directory.empty()) return std::string();
    return directory + PathSeparator() + kServerSettingsFileName;
}

int ReadServerSetting(const char* section, const char* key, int defaultValue)
{
    std::string path = ServerSettingsPath();
    // An empty path yields defaultValue, as ReadPrivateProfileInt tests for it.
    return ReadPrivateProfileInt(section, key, defaultValue, path.c_str());
}

int ReadServerRoomSetting(const char* section, int roomId, int defaultValue)
{
    char key[16];
    std::snprintf(key, sizeof key, "%d", roomId);
    return ReadServerSetting(section, key, defaultValue);
}

void SetServerSettingsPathForTest(const char* path)
{
    std::lock_guard<std::mutex> lock(g_overrideLock);
    g_hasOverride = path != nullptr;
    g_overridePath = path ? path : "";
}
