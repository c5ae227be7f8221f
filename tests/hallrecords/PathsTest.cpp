/*
 * Checks how file paths are composed from folders and which names and paths are refused because
 * they could lead outside. The composing functions give an empty string when no path can be made,
 * and JoinInsideFolder reports this in its result as well.
 */
#include <gtest/gtest.h>

#include "framework/FrameworkPaths.h"

namespace {

TEST(FrameworkPathsTest, FilesAreComposedFromTheirFolders)
{
    const std::string exe = "C:\\Games\\LevelUp\\";
    EXPECT_EQ(TempDirOf(exe), "C:\\Games\\LevelUp\\temp\\");
    EXPECT_EQ(GameIniPathOf(exe, "LevelUp"), "C:\\Games\\LevelUp\\LevelUp.ini");
    // A name that could leave the folder gives no path at all, just like an empty one.
    EXPECT_EQ(GameIniPathOf(exe, "..\\x"), "");
    EXPECT_EQ(GameIniPathOf(exe, ""), "");
    EXPECT_EQ(ChannelIniPathOf("C:\\windows\\system32"), "C:\\windows\\system32\\zolt.ini");
    const std::string hall = HallDirOf("D:\\Hall\\bin\\hall.exe");
    EXPECT_EQ(hall, "D:\\Hall\\bin\\");
    EXPECT_EQ(HallDirOf(""), "");
    EXPECT_EQ(HallDirOf("hall.exe"), "");
    EXPECT_EQ(HallIniPathOf(hall), "D:\\Hall\\bin\\DiziDora.ini");
    EXPECT_EQ(UserDataPathOf(hall, 501), "D:\\Hall\\bin\\users\\501.dat");
    EXPECT_EQ(UserDataPathOf(hall, -3), "D:\\Hall\\bin\\users\\-3.dat");
    EXPECT_EQ(PortraitDirOf(hall), "D:\\Hall\\bin\\Share\\Image\\portrait\\");
    EXPECT_EQ(PortraitFileOf(PortraitDirOf(hall), 12), "D:\\Hall\\bin\\Share\\Image\\portrait\\12_0.bmp");
    EXPECT_EQ(AdvertDomainFileOf(hall), "D:\\Hall\\bin\\Share\\advert\\domain.dat");
    // A double-byte character ending in 0x5C is not a separator.
    EXPECT_EQ(HallDirOf("D:\\\xB4\x5C\\h.exe"), "D:\\\xB4\x5C\\");
    // The byte 0x5C here belongs to a character within the file name, so the folder ends at the
    // backslash after the drive.
    EXPECT_EQ(HallDirOf("D:\\a\xB4\x5Ch.exe"), "D:\\");
}

TEST(FrameworkPathsTest, OnlyPlainNamesJoinTheirFolder)
{
    const struct {
        const char* name;
        bool plain;
    } cases[] = {
        {"skin1", true},
        {"CommDlgBK.bmp", true},
        {"深蓝", true},
        {"\xB4\x5C", true},        // second byte '\' of a double-byte character
        {"a b.wav", true},
        {"", false},
        {".", false},
        {"..", false},
        {"..\\x.bmp", false},
        {"../x.bmp", false},
        {"a\\b", false},
        {"a/b", false},
        {"C:\\x.bmp", false},
        {"C:x", false},
        {"\\\\server\\share", false},
        {"/etc/passwd", false},
        {"a\tb", false},
        {"\xB4", false},           // a lead byte alone
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsPlainFileName(c.name), c.plain) << '"' << c.name << '"';
        // Preset so the test sees that a refused name clears the output rather than leaving an old
        // path in it.
        std::string path = "stale";
        EXPECT_EQ(JoinInsideFolder("C:\\p\\skins\\skin1", c.name, path), c.plain) << c.name;
        EXPECT_EQ(path, c.plain ? std::string("C:\\p\\skins\\skin1\\") + c.name : "") << c.name;
    }
    // 259 bytes is the longest name accepted.
    EXPECT_FALSE(IsPlainFileName(std::string(260, 'a')));
    EXPECT_TRUE(IsPlainFileName(std::string(259, 'a')));
    std::string path;
    // A separator is added only when the folder lacks one.
    EXPECT_TRUE(JoinInsideFolder("C:\\p\\", "x", path));
    EXPECT_EQ(path, "C:\\p\\x");
}

// Case and the kind of slash don't matter, but a "." or ".." part is refused even where the path
// would stay inside. The match has to end at a separator, so skinsX is not inside skins, and
// neither is the folder itself.
TEST(FrameworkPathsTest, PathsInsideAFolder)
{
    const std::string skins = "C:\\Game\\skins\\";
    const struct {
        const char* path;
        bool inside;
    } cases[] = {
        {"C:\\Game\\skins\\skin1\\skin.ini", true},
        {"c:\\game\\SKINS\\skin1\\skin.ini", true},
        {"C:/Game/skins/skin1/skin.ini", true},
        {"C:\\Game\\skins\\..\\x.ini", false},
        {"C:\\Game\\skins\\skin1\\..\\..\\x.ini", false},
        {"C:\\Game\\skins\\.\\skin.ini", false},
        {"C:\\Game\\skinsX\\skin.ini", false},
        {"C:\\Game\\skins\\", false},
        {"C:\\Game\\skins", false},
        {"D:\\skin.ini", false},
        {"C:\\Game\\skins\\a:b", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsPathInsideFolder(c.path, skins), c.inside) << c.path;
    EXPECT_TRUE(IsPathInsideFolder("C:\\Game\\skins\\a", "C:\\Game\\skins"));
    // An empty folder contains nothing; otherwise every path would begin with it.
    EXPECT_FALSE(IsPathInsideFolder("C:\\a", ""));
}

}  // namespace
