/*
 * Builds the program's and the hall's file locations from the module's own path, the system
 * directory and the channel settings file. The hall's paths form a chain from GetChannelIniPath
 * through GetHallExePath to GetHallDir, and an empty folder is returned as it is instead of being
 * joined with a file name. Nothing is cached, so a later call asks the system again.
 */
#include "framework/AppPaths.h"

#include <windows.h>

#include "framework/FrameworkPaths.h"
#include "framework/MachineIdRules.h"

std::string GetExeDir()
{
    char path[MAX_PATH];
    const DWORD n = GetModuleFileNameA(nullptr, path, sizeof path);
    // A full buffer means the path was cut.
    if (n == 0 || n >= sizeof path)
        return std::string();
    return FolderOf(std::string(path, n));
}

std::string GetTempDir()
{
    const std::string exeDir = GetExeDir();
    if (exeDir.empty())
        return exeDir;
    const std::string dir = TempDirOf(exeDir);
    // The result is not tested, because the call also fails when the folder already exists.
    CreateDirectoryA(dir.c_str(), nullptr);
    return dir;
}

std::string GetGameIniPath(const std::string& gameCode)
{
    const std::string exeDir = GetExeDir();
    return exeDir.empty() ? exeDir : GameIniPathOf(exeDir, gameCode);
}

std::string GetChannelIniPath()
{
    char dir[MAX_PATH];
    const UINT n = GetSystemDirectoryA(dir, sizeof dir);
    // For a buffer that is too small the call returns the size it needs, so a large n means that
    // dir holds no path.
    if (n == 0 || n >= sizeof dir)
        return std::string();
    return ChannelIniPathOf(std::string(dir, n));
}

std::string GetHallExePath()
{
    const std::string ini = GetChannelIniPath();
    if (ini.empty())
        return ini;
    char path[260] = {};
    GetPrivateProfileStringA(kChannelSection, "ExePath", "", path, sizeof path, ini.c_str());
    return path;
}

std::string GetHallDir()
{
    return HallDirOf(GetHallExePath());
}

std::string GetHallIniPath()
{
    const std::string dir = GetHallDir();
    return dir.empty() ? dir : HallIniPathOf(dir);
}

std::string GetUserDataPath(int userId)
{
    const std::string dir = GetHallDir();
    return dir.empty() ? dir : UserDataPathOf(dir, userId);
}

std::string GetPortraitDir()
{
    const std::string dir = GetHallDir();
    return dir.empty() ? dir : PortraitDirOf(dir);
}

std::string GetAdvertDomainFile()
{
    const std::string dir = GetHallDir();
    return dir.empty() ? dir : AdvertDomainFileOf(dir);
}
