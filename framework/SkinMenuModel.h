#pragma once
#include <functional>
#include <string>
#include <vector>

class SkinCatalog;

// The skin menu's commands: the download page, and the skins by index.
constexpr unsigned kSkinMenuMoreId = 20000;
constexpr unsigned kSkinMenuFirstId = 20001;
extern const char* const kSkinMenuMoreText; // "更多皮肤..."

// One line of the skin menu, top to bottom.
struct SkinMenuItem {
    unsigned id = 0; // 0 for the separator
    std::string text;
    bool checked = false;
    bool separator = false;
};

// The skins in index order (the one in use checked, letter case aside), a
// separator when there is any, and the download item last. nameOf gives a
// skin's menu text from its skin.ini path.
std::vector<SkinMenuItem> BuildSkinMenuItems(const SkinCatalog& skins, const std::string& current,
                                            const std::function<std::string(const std::string&)>& nameOf);
// The skin index a menu command stands for, or -1 (the download item, a
// dismissed menu, an id beyond the skins found or beyond the 64 a menu holds).
int SkinIndexOfCommand(unsigned id, int skinCount);
