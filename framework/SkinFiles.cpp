/*
 * Answers two questions about the disk, with the Win32 calls on Windows and the POSIX calls
 * elsewhere. Neither function keeps anything between calls. Failure shows only as an empty list or
 * false, so a caller cannot tell a folder that could not be opened from one without sub-folders.
 */
#include "framework/SkinFiles.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <dirent.h>
#include <sys/stat.h>
#endif

std::vector<std::string> ListSubfolderNames(const std::string& dir)
{
    std::vector<std::string> names;
    if (dir.empty()) return names;
#ifdef _WIN32
    std::string pattern = dir;
    if (pattern.back() != '\\' && pattern.back() != '/') pattern += '\\';
    pattern += "*.*";
    WIN32_FIND_DATAA found;
    HANDLE search = ::FindFirstFileA(pattern.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
        const std::string name = found.cFileName;
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && name != "." && name != "..")
            names.push_back(name);
    } while (::FindNextFileA(search, &found));
    ::FindClose(search);
#else
    DIR* folder = ::opendir(dir.c_str());
    if (!folder) return names;
    std::string base = dir;
    if (base.back() != '/') base += '/';
    while (const dirent* entry = ::readdir(folder)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        // stat needs the joined path because d_name is the bare name. It follows symbolic links,
        // so a link to a folder is listed as well.
        struct stat info;
        if (::stat((base + name).c_str(), &info) == 0 && S_ISDIR(info.st_mode)) names.push_back(name);
    }
    ::closedir(folder);
#endif
    return names;
}

bool IsExistingFile(const std::string& path)
{
    if (path.empty()) return false;
#ifdef _WIN32
    const DWORD attributes = ::GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
#else
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
#endif
}
