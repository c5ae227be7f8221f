/*
 * Builds small skins folders on disk and checks how SkinCatalog lists them, compares their paths
 * and picks the skin to start with. Scan fills the index that Count, PathAt and IndexOf then
 * answer from, so it has to run before them. SamePath, IsSkinIniUnder and ChooseStartSkin are
 * called on the class and need no scan. The start choice puts the path rule and the files on disk
 * together: a stored path has to pass both.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "framework/SkinCatalog.h"
#include "framework/SkinFiles.h"
#include "tests/skin/SkinTestSupport.h"

namespace {

// Reads the paths out by index, so comparing the result with a list checks the order as well as
// the content.
std::vector<std::string> PathsOf(const SkinCatalog& skins)
{
    std::vector<std::string> paths;
    for (int i = 0; i < skins.Count(); ++i) paths.push_back(skins.PathAt(i));
    return paths;
}

TEST(SkinScan, NoSkinsFolderGivesAnEmptyMap)
{
    ScratchFolder root;
    SkinCatalog skins;
    // The scratch folder has no skins folder yet, and scanning it must simply leave the map empty.
    // After that, index 0 gives an empty path and a search gives -1.
    skins.Scan(root.Native("skins/"));
    EXPECT_EQ(skins.Count(), 0);
    EXPECT_EQ(skins.PathAt(0), "");
    EXPECT_EQ(skins.IndexOf(root.Native("skins/skin1/skin.ini")), -1);
}

TEST(SkinScan, OnlyFoldersWithASkinIniTakeAnIndexInListingOrder)
{
    ScratchFolder root;
    const std::string a = MakeSkin(root, "alpha");
    root.MakeFolder("skins/empty");                 // no skin.ini: no index
    root.MakeFolder("skins/folder/skin.ini");       // a folder named skin.ini is no file
    root.WriteFile("skins/loose.ini", "[SKIN]\r\n"); // a file, not a folder
    const std::string b = MakeSkin(root, "beta");
    SkinCatalog skins;
    skins.Scan(root.Native("skins/"));
    // The map keeps the system's order, whichever it is; the two skins are in it once each.
    std::vector<std::string> expected;
    // The order in which a file system lists folders is not fixed, so the expected list is built
    // from the same listing and not from the order of creation.
    for (const std::string& name : ListSubfolderNames(root.Native("skins/")))
        if (name == "alpha" || name == "beta") expected.push_back(root.Native("skins/" + name + "/skin.ini"));
    EXPECT_EQ(PathsOf(skins), expected);
    // The comparison above would also hold if both lists were empty; the count shows that the two
    // skins were really found.
    ASSERT_EQ(skins.Count(), 2);
    EXPECT_GE(skins.IndexOf(a), 0);
    EXPECT_GE(skins.IndexOf(b), 0);
    EXPECT_NE(skins.IndexOf(a), skins.IndexOf(b));
    EXPECT_EQ(skins.IndexOf(root.Native("skins/empty/skin.ini")), -1);
}

TEST(SkinScan, KeepsAtMostSixtyFourSkins)
{
    ScratchFolder root;
    // Six folders more than the limit, so the scan has to stop while usable skins remain. The
    // index just past the last one then gives an empty path.
    for (int i = 0; i < 70; ++i) MakeSkin(root, "s" + std::to_string(i));
    SkinCatalog skins;
    skins.Scan(root.Native("skins/"));
    EXPECT_EQ(skins.Count(), kMaxSkins);
    EXPECT_EQ(skins.PathAt(kMaxSkins), "");
}

TEST(SkinScan, IndexOfIgnoresLetterCase)
{
    ScratchFolder root;
    const std::string path = MakeSkin(root, "Jade");
    SkinCatalog skins;
    skins.Scan(root.Native("skins/"));
    std::string upper = path;
    // The parameter is an unsigned char because toupper is undefined for negative values, which a
    // plain char can hold in a path with non-ASCII letters. The folders above the skin change case
    // too, so the whole path has to be compared without case.
    std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
    EXPECT_EQ(skins.IndexOf(upper), 0);
    EXPECT_EQ(skins.IndexOf(""), -1);
}

TEST(SkinPaths, SamePathComparesLettersWithoutCaseAndDoubleByteCharactersExactly)
{
    struct Case {
        const char* a;
        const char* b;
        bool same;
    };
    // A double-byte character has to be taken as a pair, since its second byte may equal a letter:
    // 0x41 is also "A". After the pair, the comparison returns to single letters, so x and X match
    // again. A path that is only the beginning of the other is not the same.
    const Case cases[] = {
        {"C:\\Game\\Skins\\A\\skin.ini", "c:\\game\\skins\\a\\SKIN.INI", true},
        {"C:\\Game\\skin.ini", "C:\\Game\\skin.in", false},
        {"C:\\Game\\skin.ini", "C:\\Gamf\\skin.ini", false},
        // 0x81 0x41 and 0x81 0x61 are two different double-byte characters.
        {"\x81\x41", "\x81\x61", false},
        {"\x81\x41x", "\x81\x41X", true},
        {"", "", true},
    };
    for (const Case& c : cases) EXPECT_EQ(SkinCatalog::SamePath(c.a, c.b), c.same) << c.a << " | " << c.b;
}

TEST(SkinPaths, OnlyASkinIniDirectlyInAFolderOfTheSkinsFolderCounts)
{
    const std::string skins = std::string("/game/skins") + PathSeparator();
    const char sep = PathSeparator();
    struct Case {
        std::string path;
        bool under;
    };
    // The path must be the skins folder, exactly one folder name other than "." or "..", and
    // skin.ini, with letter case ignored. None of these folders is created here, so the answer
    // rests on the text alone. The path through "a", ".." and "b" is refused although it would
    // resolve to a fitting place.
    const Case cases[] = {
        {skins + "skin1" + sep + "skin.ini", true},
        {"/GAME/SKINS" + std::string(1, sep) + "Skin1" + sep + "SKIN.INI", true},
        {skins + ".." + sep + "skin.ini", false},
        {skins + "." + sep + "skin.ini", false},
        {skins + "a" + sep + ".." + sep + "b" + sep + "skin.ini", false},
        {skins + "a" + sep + "b" + sep + "skin.ini", false},
        {skins + "skin.ini", false},
        {skins + "skin1" + sep + "other.ini", false},
        {"/elsewhere/skins/skin1/skin.ini", false},
        {"C:\\skin1\\skin.ini", false},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(SkinCatalog::IsSkinIniUnder(c.path, skins), c.under) << c.path;
}

TEST(SkinStart, ChoosesTheStoredSkinTheDefaultOrNone)
{
    ScratchFolder root;
    const std::string skins = root.Native("skins/");
    const std::string jade = MakeSkin(root, "jade");
    root.MakeFolder("skins/folderonly");
    // This file exists and has the right name, so only its place outside the skins folder can rule
    // it out.
    const std::string outside = root.WriteFile("skin.ini", "[SKIN]\r\n");

    // Without skin1: a usable stored path stands; anything else gives no skin.
    struct Case {
        std::string stored;
        std::string path;
        bool store;
    };
    // In these rows store stays false: a path that stands is already stored, and an empty choice
    // is not written over the old setting. The last row leads to jade's real file but is refused
    // for its "..".
    const std::vector<Case> noDefault = {
        {jade, jade, false},
        {"", "", false},
        {root.Native("skins/missing/skin.ini"), "", false},
        {root.Native("skins/folderonly"), "", false},        // a folder, not a file
        {outside, "", false},                      // a real file outside the skins folder
        {root.Native("skins/jade/../jade/skin.ini"), "", false},
    };
    for (const Case& c : noDefault) {
        const SkinStartChoice choice = SkinCatalog::ChooseStartSkin(c.stored, skins);
        EXPECT_EQ(choice.path, c.path) << c.stored;
        EXPECT_EQ(choice.store, c.store) << c.stored;
    }

    // With skin1, every unusable stored path falls back to it, to be stored.
    const std::string skin1 = MakeSkin(root, "skin1");
    for (const std::string& stored : {std::string(), root.Native("skins/missing/skin.ini"), root.Native("skins/folderonly"), outside}) {
        const SkinStartChoice choice = SkinCatalog::ChooseStartSkin(stored, skins);
        EXPECT_EQ(choice.path, skin1) << stored;
        EXPECT_TRUE(choice.store) << stored;
    }
    // The default does not displace a usable choice: jade is kept although skin1 now exists, and
    // nothing needs storing.
    const SkinStartChoice kept = SkinCatalog::ChooseStartSkin(jade, skins);
    EXPECT_EQ(kept.path, jade);
    EXPECT_FALSE(kept.store);
}

} // namespace
