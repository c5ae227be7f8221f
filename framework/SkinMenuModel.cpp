/*
 * Builds the skin menu from the catalog and turns a chosen command back into a catalog index. Both
 * directions rest on one numbering, kSkinMenuFirstId plus the index, and on the same kMaxSkins
 * limit, so a change to either must be made in both functions.
 */
#include "framework/SkinMenuModel.h"

#include "framework/SkinCatalog.h"

const char* const kSkinMenuMoreText = "更多皮肤...";

std::vector<SkinMenuItem> BuildSkinMenuItems(const SkinCatalog& skins, const std::string& current,
                                            const std::function<std::string(const std::string&)>& nameOf)
{
    std::vector<SkinMenuItem> items;
    const int count = skins.Count() < kMaxSkins ? skins.Count() : kMaxSkins;
    for (int i = 0; i < count; ++i) {
        const std::string path = skins.PathAt(i);
        SkinMenuItem item;
        item.id = kSkinMenuFirstId + static_cast<unsigned>(i);
        // Without a nameOf function the path itself becomes the menu text.
        item.text = nameOf ? nameOf(path) : path;
        item.checked = !current.empty() && SkinCatalog::SamePath(path, current);
        items.push_back(std::move(item));
    }
    if (count > 0) {
        SkinMenuItem separator;
        separator.separator = true;
        items.push_back(separator);
    }
    SkinMenuItem more;
    more.id = kSkinMenuMoreId;
    more.text = kSkinMenuMoreText;
    items.push_back(more);
    return items;
}

int SkinIndexOfCommand(unsigned id, int skinCount)
{
    if (id < kSkinMenuFirstId) return -1;
    // The test above keeps this unsigned subtraction from wrapping: 20003 gives index 2, while
    // 20000 (the download item) and 0 have already returned -1.
    const unsigned index = id - kSkinMenuFirstId;
    if (index >= static_cast<unsigned>(kMaxSkins)) return -1;
    return static_cast<int>(index) < skinCount ? static_cast<int>(index) : -1;
}
