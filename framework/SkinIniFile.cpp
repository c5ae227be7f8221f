/*
 * Reads a skin's values from its skin.ini, and reads and writes the skin path in the game's
 * settings file. SkinIniFile holds only the path, so each value is asked for afresh through the
 * private-profile calls. Color and FileInFolder build on Text, which trims what ReadText fetched.
 * Off Windows, WriteProfileLine does the write by rewriting the whole file.
 */
#include "framework/SkinIniFile.h"

#include <cstdio>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#endif

#include "framework/FrameworkPaths.h"
#include "framework/FrameworkText.h"
#include "transport/PlatformProfile.h"

namespace {

constexpr const char* kDefaultSkinName = "方案";
constexpr size_t kValueBytes = 258;  // 257 characters and the terminator
constexpr size_t kNameBytes = 256;   // 255
constexpr size_t kPathBytes = 260;   // 259

// Only the space character is cut off. A tab stays, so a line holding one does not count as blank
// in WriteProfileLine.
std::string Trimmed(const std::string& text)
{
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return std::string();
    const size_t last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

std::string ReadText(const char* section, const char* key, const char* defaultValue, size_t bytes,
                     const std::string& path)
{
    // The size of the buffer sets the longest value. The zero fill keeps the string ended even if
    // the call writes nothing.
    std::vector<char> buffer(bytes, 0);
    ReadPrivateProfileString(section, key, defaultValue, buffer.data(), buffer.size(), path.c_str());
    return std::string(buffer.data());
}

#ifndef _WIN32
// Section and key names match with ASCII letters in either case, so "[skin]" is found for "SKIN".
bool SameKey(const std::string& a, const std::string& b)
{
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

// The private-profile write of the platform for this one key: the first
// section of that name gets the key replaced or added; a missing section is
// appended. Lines end in CR LF as the platform writes them.
bool WriteProfileLine(const char* section, const char* key, const std::string& value, const std::string& path)
{
    // The whole file must be in memory before it is opened with "wb" below, which empties it. A
    // missing file leaves the text empty, and that open then creates it.
    std::string text;
    if (FILE* in = std::fopen(path.c_str(), "rb")) {
        char chunk[4096];
        size_t n;
        while ((n = std::fread(chunk, 1, sizeof chunk, in)) > 0) text.append(chunk, n);
        std::fclose(in);
    }
    std::vector<std::string> lines = SplitLines(text);
    const std::string entry = std::string(key) + "=" + value;
    // The number of lines stands for "section not found".
    size_t start = lines.size();
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string t = Trimmed(lines[i]);
        if (t.size() >= 2 && t.front() == '[' && t.back() == ']' && SameKey(Trimmed(t.substr(1, t.size() - 2)), section)) {
            start = i;
            break;
        }
    }
    if (start == lines.size()) {
        lines.push_back(std::string("[") + section + "]");
        lines.push_back(entry);
    } else {
        // The search ends at the next section header, so the same key in a later section is left
        // alone.
        size_t end = start + 1;
        bool replaced = false;
        for (; end < lines.size(); ++end) {
            const std::string t = Trimmed(lines[end]);
            if (!t.empty() && t.front() == '[') break;
            const size_t equals = t.find('=');
            if (equals != std::string::npos && SameKey(Trimmed(t.substr(0, equals)), key)) {
                lines[end] = entry;
                replaced = true;
                break;
            }
        }
        if (!replaced) {
            // A new key goes ahead of the blank lines that close the section. With the header at
            // 3, keys at 4 and 5, blanks at 6 and 7 and the next header at 8, the entry goes in at
            // 6. The bound start + 1 keeps it below its own header.
            size_t at = end;
            while (at > start + 1 && Trimmed(lines[at - 1]).empty()) --at;
            lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), entry);
        }
    }
    FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) return false;
    bool ok = true;
    // After one failed write the other lines are skipped. The file is closed in either case, and
    // the result of fclose counts because buffered bytes may reach the disk only then.
    for (const std::string& line : lines)
        ok = ok && std::fwrite(line.data(), 1, line.size(), out) == line.size() && std::fputs("\r\n", out) >= 0;
    return std::fclose(out) == 0 && ok;
}
#endif

} // namespace

std::string SkinIniFile::Directory() const
{
    // The last separator outside a double-byte character ends the folder: in "skins/a/skin.ini"
    // the cut is 7 and the result "skins/a/". A path without a separator gives an empty string.
    size_t cut = std::string::npos;
    for (size_t i = 0; i < m_path.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(m_path[i]);
        if (c >= 0x81 && c <= 0xFE && i + 1 < m_path.size()) {
            ++i; // the second byte of a double-byte character is never a separator
            continue;
        }
        if (c == '\\' || c == '/') cut = i;
    }
    return cut == std::string::npos ? std::string() : m_path.substr(0, cut + 1);
}

std::string SkinIniFile::Name() const
{
    const std::string name = ReadText("SKIN", "Name", kDefaultSkinName, kNameBytes, m_path);
    // The default given to ReadText covers a missing key; this covers a key that is there with
    // nothing after the '='.
    return name.empty() ? std::string(kDefaultSkinName) : name;
}

std::string SkinIniFile::Text(const char* section, const char* key) const
{
    return Trimmed(ReadText(section, key, "", kValueBytes, m_path));
}

int SkinIniFile::Int(const char* section, const char* key, int defaultValue) const
{
    return ReadPrivateProfileInt(section, key, defaultValue, m_path.c_str());
}

SkinColor SkinIniFile::Color(const char* section, const char* key, SkinColor defaultColor) const
{
    return ParseColor(Text(section, key).c_str(), defaultColor);
}

std::string SkinIniFile::FileInFolder(const char* section, const char* key) const
{
    const std::string name = Text(section, key);
    // The value comes from the skin's own file, so the name check keeps it from leading out of the
    // skin's folder.
    if (name.empty() || !IsPlainFileName(name)) return std::string();
    const std::string dir = Directory();
    // Without a folder the bare name would be looked up in the current directory, so nothing is
    // returned instead.
    return dir.empty() ? std::string() : dir + name;
}

std::string ReadSkinPathSetting(const std::string& gameIniPath)
{
    // Unlike the values read through Text, the path is not trimmed.
    return ReadText("SKIN", "Path", "", kPathBytes, gameIniPath);
}

bool WriteSkinPathSetting(const std::string& gameIniPath, const std::string& skinPath)
{
    if (gameIniPath.empty() || skinPath.find_first_of("\r\n") != std::string::npos) return false;
#ifdef _WIN32
    return ::WritePrivateProfileStringA("SKIN", "Path", skinPath.c_str(), gameIniPath.c_str()) != FALSE;
#else
    return WriteProfileLine("SKIN", "Path", skinPath, gameIniPath);
#endif
}
