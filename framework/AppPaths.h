#pragma once
// Where the running program's and the hall's files lie on this machine.
// Folders are a drive and directory ending in '\'; an empty text means the
// place could not be found.

#include <string>

std::string GetExeDir();
// The program's "temp\" folder, made when missing.
std::string GetTempDir();
std::string GetGameIniPath(const std::string& gameCode);
// "zolt.ini" in the system directory.
std::string GetChannelIniPath();
// "ExePath" of the channel settings file, as the hall wrote it.
std::string GetHallExePath();
std::string GetHallDir();
std::string GetHallIniPath();
std::string GetUserDataPath(int userId);
std::string GetPortraitDir();
std::string GetAdvertDomainFile();
