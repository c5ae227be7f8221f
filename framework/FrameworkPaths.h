#pragma once
// Where the program's and the hall's files lie, composed from their folders
// (each a drive and directory ending in '\'), and the check that a name read
// from a settings file stays a plain file name inside its folder.

#include <string>

constexpr const char kChannelIniName[] = "zolt.ini";
constexpr const char kHallIniBaseName[] = "DiziDora";

// Drive and directory of a path, ending in its last separator.
std::string FolderOf(const std::string& path);
std::string TempDirOf(const std::string& exeDir);
// Empty when the game code is not a plain file name.
std::string GameIniPathOf(const std::string& exeDir, const std::string& gameCode);
std::string ChannelIniPathOf(const std::string& systemDir);
// Drive and directory of the hall's program.
std::string HallDirOf(const std::string& hallExePath);
std::string HallIniPathOf(const std::string& hallDir);
std::string UserDataPathOf(const std::string& hallDir, int userId);
std::string PortraitDirOf(const std::string& hallDir);
std::string PortraitFileOf(const std::string& portraitDir, int portrait);
std::string AdvertDomainFileOf(const std::string& hallDir);

// A name of one file or folder: not empty, at most 259 bytes, no separator,
// drive colon or control character, not "." or "..". Code page 936 aware, so
// a double-byte character whose second byte is '\' is no separator.
bool IsPlainFileName(const std::string& name);
// folder + name when name is plain; false (path emptied) otherwise.
bool JoinInsideFolder(const std::string& folder, const std::string& name, std::string& path);
// True when path lies below folder (compared without regard to ASCII case)
// and no part of it below folder is "." or "..".
bool IsPathInsideFolder(const std::string& path, const std::string& folder);
