#pragma once
#include <cstdint>
#include <string>

// A colour as the platform stores it: 0x00BBGGRR.
using SkinColor = uint32_t;
constexpr SkinColor MakeSkinColor(int r, int g, int b)
{
    return static_cast<SkinColor>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}

// The values of a skin's skin.ini that the program reads itself.
class SkinIniFile {
public:
    explicit SkinIniFile(std::string path) : m_path(std::move(path)) {}

    const std::string& Path() const { return m_path; }
    // The skin's folder (drive and directory of the path) with its trailing separator.
    std::string Directory() const;
    // "SKIN" "Name" (at most 255 bytes); "方案" when missing or empty.
    std::string Name() const;
    // A value of at most 257 bytes with leading and trailing spaces removed.
    std::string Text(const char* section, const char* key) const;
    int Int(const char* section, const char* key, int defaultValue) const;
    SkinColor Color(const char* section, const char* key, SkinColor defaultColor) const;
    // The skin folder joined with a value naming a file in it; empty when the
    // value is empty or is not a plain file name (a path, "..", a drive).
    std::string FileInFolder(const char* section, const char* key) const;

private:
    std::string m_path;
};

// "SKIN" "Path" of the game's settings file (at most 259 bytes, empty by default).
std::string ReadSkinPathSetting(const std::string& gameIniPath);
// Writes "SKIN" "Path"; false when the file cannot be written or the path holds
// a line break (it would make another line of the file).
bool WriteSkinPathSetting(const std::string& gameIniPath, const std::string& skinPath);
