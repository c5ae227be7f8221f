/*
 * Builds the program's and the hall's file paths by joining strings, and tests names and paths as
 * text without touching the disk. Splitting and checking step over double-byte characters as
 * pairs, because a second byte can have the value of '\'. Most builders append directly to the
 * folder they are given, so it must already end in a separator, as the result of FolderOf does.
 * IsPlainFileName guards single names before they are joined, and IsPathInsideFolder judges a
 * complete path.
 */
#include "framework/FrameworkPaths.h"

#include <vector>

namespace {

bool IsLeadByte(unsigned char c)
{
    return c >= 0x81 && c <= 0xFE;
}

bool IsSeparator(char c)
{
    return c == '\\' || c == '/';
}

// The parts of a path between separators; a double-byte character's second
// byte is never taken for one.
std::vector<std::string> SplitParts(const std::string& path)
{
    // Starting with one empty part keeps back() valid even for an empty path. A path that ends in
    // a separator yields an empty last part.
    std::vector<std::string> parts(1);
    for (size_t i = 0; i < path.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(path[i]);
        // A lead byte at the very end has no partner and is kept as a single byte.
        if (IsLeadByte(c) && i + 1 < path.size()) {
            parts.back() += path[i];
            parts.back() += path[++i];
        } else if (IsSeparator(path[i])) {
            parts.emplace_back();
        } else {
            parts.back() += path[i];
        }
    }
    return parts;
}

char Lower(char c)
{
    // Only ASCII letters are folded, so the result does not depend on the locale.
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

std::string WithSeparator(const std::string& folder)
{
    // An empty folder stays empty; a lone separator would name the root of the drive.
    if (folder.empty() || IsSeparator(folder.back()))
        return folder;
    // A trailing '\' that is a double-byte character's second byte is none.
    const std::vector<std::string> parts = SplitParts(folder);
    return parts.back().empty() ? folder : folder + "\\";
}

}  // namespace

std::string FolderOf(const std::string& path)
{
    const std::vector<std::string> parts = SplitParts(path);
    // Everything up to the last separator, the separator included.
    return path.substr(0, path.size() - parts.back().size());
}

std::string TempDirOf(const std::string& exeDir)
{
    return exeDir + "temp\\";
}

std::string GameIniPathOf(const std::string& exeDir, const std::string& gameCode)
{
    // An empty result means the code was refused as a file name, so callers must check for it.
    return IsPlainFileName(gameCode) ? exeDir + gameCode + ".ini" : std::string();
}

std::string ChannelIniPathOf(const std::string& systemDir)
{
    // Here the folder is expected without a trailing separator, unlike in the other builders.
    return systemDir + "\\" + kChannelIniName;
}

std::string HallDirOf(const std::string& hallExePath)
{
    return FolderOf(hallExePath);
}

std::string HallIniPathOf(const std::string& hallDir)
{
    return hallDir + kHallIniBaseName + ".ini";
}

std::string UserDataPathOf(const std::string& hallDir, int userId)
{
    return hallDir + "users\\" + std::to_string(userId) + ".dat";
}

std::string PortraitDirOf(const std::string& hallDir)
{
    return hallDir + "Share\\Image\\portrait\\";
}

std::string PortraitFileOf(const std::string& portraitDir, int portrait)
{
    return portraitDir + std::to_string(portrait) + "_0.bmp";
}

std::string AdvertDomainFileOf(const std::string& hallDir)
{
    return hallDir + "Share\\advert\\domain.dat";
}

bool IsPlainFileName(const std::string& name)
{
    if (name.empty() || name.size() > 259 || name == "." || name == "..")
        return false;
    for (size_t i = 0; i < name.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        if (IsLeadByte(c)) {
            // The second byte of a pair must be 0x40 or higher. A pair ending in the value of '\'
            // is therefore accepted as one character.
            if (i + 1 >= name.size() || static_cast<unsigned char>(name[i + 1]) < 0x40)
                return false;
            ++i;
            continue;
        }
        // A colon would introduce a drive or an NTFS stream name.
        if (c < 0x20 || c == 0x7F || IsSeparator(name[i]) || c == ':')
            return false;
    }
    return true;
}

bool JoinInsideFolder(const std::string& folder, const std::string& name, std::string& path)
{
    // Cleared before the check, so a refused name leaves no old path behind. For the same reason
    // path must not be the same string as folder or name.
    path.clear();
    if (!IsPlainFileName(name))
        return false;
    path = WithSeparator(folder) + name;
    return true;
}

bool IsPathInsideFolder(const std::string& path, const std::string& folder)
{
    // With the separator included, "C:\hallx\a" does not count as inside "C:\hall".
    const std::string base = WithSeparator(folder);
    // The folder itself is not inside itself. A path longer than the base also keeps the indexes i
    // and i + 1 below within range.
    if (base.empty() || path.size() <= base.size())
        return false;
    for (size_t i = 0; i < base.size(); ++i) {
        if (IsLeadByte(static_cast<unsigned char>(base[i])) && i + 1 < base.size()) {
            // Double-byte characters match exactly.
            if (base[i] != path[i] || base[i + 1] != path[i + 1])
                return false;
            ++i;
        } else if (IsSeparator(base[i]) ? !IsSeparator(path[i]) : Lower(base[i]) != Lower(path[i])) {
            return false;
        }
    }
    // The matching start proves nothing if a later part climbs out again. With the folder
    // "C:\hall", "c:/HALL/users/1.dat" passes, while "C:\hall\..\x" matches the base and is
    // refused here.
    for (const std::string& part : SplitParts(path.substr(base.size()))) {
        if (part == "." || part == ".." || part.find(':') != std::string::npos)
            return false;
    }
    return true;
}
