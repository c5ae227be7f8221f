/*
 * Fills a ProxySettings key by key from one section of a settings file and returns it by value;
 * nothing is cached, so later edits need another read.
 */
#include "transport/GameProxySettings.h"

#include "transport/PlatformProfile.h"

namespace {

constexpr char kSection[] = "PROXY";

}  // namespace

ProxySettings ReadProxySettingsFile(const char* path)
{
    ProxySettings settings;
    // The numeric defaults repeat the initialisers in ProxySettings; change both together.
    settings.needed = ReadPrivateProfileInt(kSection, "Need", 0, path);
    settings.port = ReadPrivateProfileInt(kSection, "Port", 1080, path);
    settings.type = ReadPrivateProfileInt(kSection, "Sock", 3, path);
    ReadPrivateProfileString(kSection, "Host", "", settings.host, sizeof(settings.host), path);
    ReadPrivateProfileString(kSection, "User", "", settings.user, sizeof(settings.user), path);
    ReadPrivateProfileString(kSection, "pwd", "", settings.password, sizeof(settings.password), path);
    return settings;
}
