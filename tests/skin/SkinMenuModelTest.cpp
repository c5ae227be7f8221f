/*
 * Checks the skin menu in both directions: BuildSkinMenuItems turns a scanned catalog and the
 * current path into menu items, and SkinIndexOfCommand turns a chosen command id back into a
 * catalog index. Both sides rest on the same numbering, so an id given to an item must lead back
 * to the skin it was made from.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/SkinCatalog.h"
#include "framework/SkinMenuModel.h"
#include "tests/skin/SkinTestSupport.h"

namespace {

// Puts the path into the text, so an item's text shows which skin it was built from without
// reading any skin file.
std::string NameFromPath(const std::string& path)
{
    return "name of " + path;
}

TEST(SkinMenu, WithoutSkinsHoldsOnlyTheDownloadItem)
{
    SkinCatalog none;
    const std::vector<SkinMenuItem> items = BuildSkinMenuItems(none, "", NameFromPath);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].id, kSkinMenuMoreId);
    EXPECT_EQ(items[0].text, "更多皮肤...");
    EXPECT_FALSE(items[0].separator);
    EXPECT_FALSE(items[0].checked);
}

TEST(SkinMenu, SkinsInIndexOrderTheCurrentCheckedThenASeparatorAndTheDownloadItem)
{
    ScratchFolder root;
    MakeSkin(root, "one");
    MakeSkin(root, "two");
    MakeSkin(root, "three");
    SkinCatalog skins;
    skins.Scan(root.Native("skins/"));
    // The checks below use fixed item places, so a wrong count has to end the test here. Which
    // skin has which index is left open, since it follows the folder listing.
    ASSERT_EQ(skins.Count(), 3);
    // The current skin differs from the map's path only in letter case.
    std::string current = skins.PathAt(1);
    for (char& c : current) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));

    const std::vector<SkinMenuItem> items = BuildSkinMenuItems(skins, current, NameFromPath);
    ASSERT_EQ(items.size(), 5u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(items[static_cast<size_t>(i)].id, kSkinMenuFirstId + static_cast<unsigned>(i));
        EXPECT_EQ(items[static_cast<size_t>(i)].text, NameFromPath(skins.PathAt(i)));
        EXPECT_EQ(items[static_cast<size_t>(i)].checked, i == 1) << i;
    }
    EXPECT_TRUE(items[3].separator);
    // The separator takes no command number; 0 is also what a dismissed menu gives, and it maps to
    // no skin.
    EXPECT_EQ(items[3].id, 0u);
    EXPECT_EQ(items[4].id, kSkinMenuMoreId);

    // No skin in use: nothing checked.
    for (const SkinMenuItem& item : BuildSkinMenuItems(skins, "", NameFromPath)) EXPECT_FALSE(item.checked);
}

TEST(SkinMenu, CommandsMapToSkinIndexesWithinTheSkinsFoundAndTheMenusSixtyFour)
{
    struct Case {
        unsigned id;
        int count;
        int index;
    };
    // The index is the id minus 20001, and it must be below both the count and 64. So 20003 of 3
    // gives 2, 20004 of 3 would be 3 and gives -1, and 20065 of 70 would be 64 and gives -1 too.
    // The largest unsigned id must not slip through as a negative number.
    const Case cases[] = {
        {0, 3, -1},         // dismissed
        {20000, 3, -1},     // the download page
        {20001, 3, 0},
        {20003, 3, 2},
        {20004, 3, -1},     // beyond the skins found
        {20001, 0, -1},
        {20064, 64, 63},
        {20065, 70, -1},    // beyond what a menu holds
        {19999, 3, -1},
        {0xFFFFFFFFu, 64, -1},
    };
    for (const Case& c : cases) EXPECT_EQ(SkinIndexOfCommand(c.id, c.count), c.index) << c.id << " of " << c.count;
}

} // namespace
