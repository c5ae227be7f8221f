#pragma once
#include <string>
#include <vector>

// At most this many skins are found: the skin menu's commands 20001..20064.
constexpr int kMaxSkins = 64;

// Where the skin chosen at start-up comes from.
struct SkinStartChoice {
    std::string path; // the skin.ini to load; empty: run without a skin
    bool store = false; // the settings file must be told (the stored path was unusable)
};

// The skins beside the program: every sub-folder of the "skins" folder that
// holds a skin.ini, by index in the order the system lists them. A skin is
// known by the full path of its skin.ini, which always lies directly in a
// sub-folder of the skins folder.
class SkinCatalog {
public:
    // skinsDir: the program's "skins" folder with its trailing separator.
    void Scan(const std::string& skinsDir);
    int Count() const { return static_cast<int>(m_paths.size()); }
    // The skin.ini of that index; empty outside the map.
    std::string PathAt(int index) const;
    // The index whose path equals path (letter case aside), or -1.
    int IndexOf(const std::string& path) const;

    // Paths compared with ASCII letters in either case; double-byte characters
    // of code page 936 (whose second byte may look like a letter) compare exactly.
    static bool SamePath(const std::string& a, const std::string& b);
    // Whether path is "<skinsDir><plain folder name><separator>skin.ini".
    static bool IsSkinIniUnder(const std::string& path, const std::string& skinsDir);
    // The start-up choice: a stored path that is a skin.ini under the skins
    // folder and an existing file; else the default skin "skin1" when it
    // exists (to be stored); else none.
    static SkinStartChoice ChooseStartSkin(const std::string& stored, const std::string& skinsDir);

private:
    std::vector<std::string> m_paths;
};
