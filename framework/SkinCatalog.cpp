/*
 * Finds the skins on disk and decides which one a start uses. Scan rebuilds the list of skin.ini
 * paths, so the indexes that PathAt and IndexOf deal in hold only until the next Scan. The static
 * functions need no scan: SamePath compares the paths, IsSkinIniUnder builds on it to test the
 * shape of a path, and ChooseStartSkin adds a look at the disk.
 */
#include "framework/SkinCatalog.h"

#include "framework/FrameworkPaths.h"
#include "framework/SkinFiles.h"
#include "transport/Log.h"
#include "transport/PlatformProfile.h"

namespace {

constexpr const char* kSkinIniName = "skin.ini";

bool IsLeadByte(unsigned char c)
{
    return c >= 0x81 && c <= 0xFE;
}

char LowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

} // namespace

void SkinCatalog::Scan(const std::string& skinsDir)
{
    m_paths.clear();
    for (const std::string& name : ListSubfolderNames(skinsDir)) {
        if (!IsPlainFileName(name)) {
            LogWrite("skins: folder name refused (%zu bytes)", name.size());
            continue;
        }
        std::string path = skinsDir + name + PathSeparator() + kSkinIniName;
        if (!IsExistingFile(path)) continue;
        // Tested after the file check, so folders without a skin.ini neither count towards the
        // limit nor cause the log line.
        if (Count() >= kMaxSkins) {
            LogWrite("skins: more than %d skins, the rest are left out", kMaxSkins);
            break;
        }
        m_paths.push_back(std::move(path));
    }
}

std::string SkinCatalog::PathAt(int index) const
{
    return index >= 0 && index < Count() ? m_paths[static_cast<size_t>(index)] : std::string();
}

int SkinCatalog::IndexOf(const std::string& path) const
{
    if (path.empty()) return -1;
    for (int i = 0; i < Count(); ++i)
        if (SamePath(m_paths[static_cast<size_t>(i)], path)) return i;
    return -1;
}

bool SkinCatalog::SamePath(const std::string& a, const std::string& b)
{
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        // The pair is compared as it stands: 0x81 0x41 and 0x81 0x61 differ, though their second
        // bytes are 'A' and 'a'. A lead byte at the very end has no partner and is compared as a
        // single byte.
        if (IsLeadByte(static_cast<unsigned char>(a[i])) && i + 1 < a.size()) {
            if (a[i] != b[i] || a[i + 1] != b[i + 1]) return false;
            ++i;
            continue;
        }
        if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
    }
    return true;
}

bool SkinCatalog::IsSkinIniUnder(const std::string& path, const std::string& skinsDir)
{
    if (skinsDir.empty() || path.size() <= skinsDir.size()) return false;
    if (!SamePath(path.substr(0, skinsDir.size()), skinsDir)) return false;
    const std::string rest = path.substr(skinsDir.size());
    const std::string tail = std::string(1, PathSeparator()) + kSkinIniName;
    // Something must be left for the folder name. With "skins/" as skinsDir,
    // "skins/skin1/skin.ini" leaves a rest of 14 bytes; the tail takes 9 and the name is the first
    // 5, "skin1".
    if (rest.size() <= tail.size()) return false;
    const std::string name = rest.substr(0, rest.size() - tail.size());
    return SamePath(rest.substr(name.size()), tail) && IsPlainFileName(name);
}

SkinStartChoice SkinCatalog::ChooseStartSkin(const std::string& stored, const std::string& skinsDir)
{
    SkinStartChoice choice;
    if (!stored.empty()) {
        if (IsSkinIniUnder(stored, skinsDir) && IsExistingFile(stored)) {
            choice.path = stored;
            return choice;
        }
        LogWrite("skins: the stored skin path is not a skin of the skins folder; using the default skin");
    }
    const std::string fallback = skinsDir + "skin1" + PathSeparator() + kSkinIniName;
    if (IsExistingFile(fallback)) {
        choice.path = fallback;
        choice.store = true;
    }
    return choice;
}
