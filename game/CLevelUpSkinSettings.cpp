/*
 * Reads the two button placement numbers from the skin's ini file on each call, through one
 * helper.
 */
#include "game/CLevelUpSkinSettings.h"

#include <windows.h>

namespace {

int ReadSkinInt(const std::string& path, const char* key, int fallback)
{
    if (path.empty())
        return fallback;
    // The call returns a UINT, so the cast brings an entry such as -3 back as -3.
    return static_cast<int>(::GetPrivateProfileIntA(CLevelUpSkinSettings::kSection, key, fallback, path.c_str()));
}

}  // namespace

CLevelUpSkinSettings::~CLevelUpSkinSettings() = default;

int CLevelUpSkinSettings::GetButtonTopOffset() const
{
    return ReadSkinInt(GetPath(), "BTNTopOffset", kDefaultTopOffset);
}

int CLevelUpSkinSettings::GetButtonInterval() const
{
    return ReadSkinInt(GetPath(), "BTNInterval", kDefaultInterval);
}
