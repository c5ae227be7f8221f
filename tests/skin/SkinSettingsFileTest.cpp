/*
 * Checks, against real files in a temporary folder, how the chosen skin's path is stored in the
 * game's ini and how a skin.ini is read. Each test makes its own ScratchFolder and writes ini text
 * into it in binary, so the CRLF line ends reach the disk as spelled. The first two tests go
 * through the free functions for the stored path; the others build a SkinIniFile from a path and
 * ask it for values.
 */
#include <gtest/gtest.h>

#include <string>

#include "framework/SkinIniFile.h"
#include "transport/PlatformProfile.h"
#include "tests/skin/SkinTestSupport.h"

namespace {

TEST(SkinSettingSection, ReadsAndWritesSkinPathKeepingTheRestOfTheFile)
{
    ScratchFolder root;
    const std::string ini = root.Native("LevelUp.ini");
    EXPECT_EQ(ReadSkinPathSetting(ini), ""); // no file

    ASSERT_TRUE(WriteSkinPathSetting(ini, "C:\\game\\skins\\skin1\\skin.ini"));
    EXPECT_EQ(ReadSkinPathSetting(ini), "C:\\game\\skins\\skin1\\skin.ini");

    // The section is in lower case and the key has blanks around its equals sign, so reading must
    // ignore case and trim. The write must then replace this line rather than add a second Path.
    root.WriteFile("LevelUp.ini", "[GAMESET]\r\nSilence=1\r\n[skin]\r\npath = old\r\nOther=2\r\n\r\n[ADVERT]\r\nA=1\r\n");
    EXPECT_EQ(ReadSkinPathSetting(ini), "old");
    ASSERT_TRUE(WriteSkinPathSetting(ini, "new path"));
    EXPECT_EQ(ReadSkinPathSetting(ini), "new path");
    char other[8] = "";
    ReadPrivateProfileString("SKIN", "Other", "", other, sizeof other, ini.c_str());
    EXPECT_STREQ(other, "2");
    EXPECT_EQ(ReadPrivateProfileInt("GAMESET", "Silence", 0, ini.c_str()), 1);
    EXPECT_EQ(ReadPrivateProfileInt("ADVERT", "A", 0, ini.c_str()), 1);
#ifndef _WIN32
    // The platform's own writer keeps the file's layout; ours must as well.
    EXPECT_EQ(root.ReadFile("LevelUp.ini"),
              "[GAMESET]\r\nSilence=1\r\n[skin]\r\nPath=new path\r\nOther=2\r\n\r\n[ADVERT]\r\nA=1\r\n");
#endif

    // A section without the key gets it after its last line.
    root.WriteFile("LevelUp.ini", "[SKIN]\r\nOther=2\r\n\r\n[ADVERT]\r\n");
    ASSERT_TRUE(WriteSkinPathSetting(ini, "p"));
    EXPECT_EQ(ReadSkinPathSetting(ini), "p");
#ifndef _WIN32
    // Path lands after Other=2 but before the blank line, so the gap ahead of the next section
    // stays.
    EXPECT_EQ(root.ReadFile("LevelUp.ini"), "[SKIN]\r\nOther=2\r\nPath=p\r\n\r\n[ADVERT]\r\n");
#endif

    // A path with a line break would write a second line: refused, file unchanged.
    EXPECT_FALSE(WriteSkinPathSetting(ini, "a\r\n[GAMESET]"));
    EXPECT_FALSE(WriteSkinPathSetting(ini, "a\nb"));
    EXPECT_EQ(ReadSkinPathSetting(ini), "p");
    EXPECT_FALSE(WriteSkinPathSetting("", "p"));
}

TEST(SkinSettingSection, StoredPathIsCutToItsBufferAndDefaultsToEmpty)
{
    ScratchFolder root;
    const std::string ini = root.WriteFile("g.ini", "[SKIN]\r\nPath=" + std::string(400, 'x') + "\r\n");
    // 259 characters and a terminating null fill 260 bytes, so the last 141 of the 400 are
    // dropped.
    EXPECT_EQ(ReadSkinPathSetting(ini), std::string(259, 'x'));
    root.WriteFile("g.ini", "[SKIN]\r\nName=1\r\n");
    EXPECT_EQ(ReadSkinPathSetting(ini), "");
}

TEST(SkinIni, ReadsTheKeysTheProgramUsesWithTheirDefaults)
{
    ScratchFolder root;
    const std::string path = MakeSkin(root, "jade",
                                      "[SKIN]\r\nName=\xB4\xE4\xC2\xCC\r\n"  // 翠绿 in code page 936
                                      "[CommColors]\r\nTableColor=  10 20 30  \r\nWaitBarfg=7\r\nWaitBarbg=\r\n"
                                      "[DLGBAR]\r\nBTNWidth=40\r\n"
                                      "[BitmapResource]\r\nCommDlgBK= back.bmp \r\nBadOne=..\\..\\x.bmp\r\n"
                                      "Abs=/etc/passwd\r\nDrive=C:x.bmp\r\n");
    const SkinIniFile skin(path);
    EXPECT_EQ(skin.Directory(), root.Native("skins/jade/"));
    EXPECT_EQ(skin.Name(), "\xB4\xE4\xC2\xCC");
    EXPECT_EQ(skin.Color("CommColors", "TableColor", 1), MakeSkinColor(10, 20, 30));
    // A lone number stands for all three channels: 7 gives 7, 7, 7.
    EXPECT_EQ(skin.Color("CommColors", "WaitBarfg", 1), MakeSkinColor(7, 7, 7));
    // A key with nothing after its equals sign counts as missing, so the caller's default comes
    // back.
    EXPECT_EQ(skin.Color("CommColors", "WaitBarbg", MakeSkinColor(115, 148, 66)), MakeSkinColor(115, 148, 66));
    EXPECT_EQ(skin.Color("CommColors", "Missing", MakeSkinColor(46, 70, 26)), MakeSkinColor(46, 70, 26));
    EXPECT_EQ(skin.Int("DLGBAR", "BTNWidth", 0), 40);
    EXPECT_EQ(skin.Int("DLGBAR", "BTNHeight", 0), 0);
    EXPECT_EQ(skin.Int("DLGBAR", "BTNInterval", 4), 4);
    EXPECT_EQ(skin.FileInFolder("BitmapResource", "CommDlgBK"), root.Native("skins/jade/back.bmp"));
    // Names that would leave the skin folder are refused.
    EXPECT_EQ(skin.FileInFolder("BitmapResource", "BadOne"), "");
    EXPECT_EQ(skin.FileInFolder("BitmapResource", "Abs"), "");
    // C:x.bmp holds no separator, yet on Windows the drive prefix alone takes it out of the skin
    // folder.
    EXPECT_EQ(skin.FileInFolder("BitmapResource", "Drive"), "");
    EXPECT_EQ(skin.FileInFolder("BitmapResource", "Missing"), "");
}

TEST(SkinIni, NameDefaultsWhenMissingOrEmptyAndIsCut)
{
    ScratchFolder root;
    const std::string a = MakeSkin(root, "a", "[SKIN]\r\n");
    const std::string b = MakeSkin(root, "b", "[SKIN]\r\nName=\r\n");
    const std::string c = MakeSkin(root, "c", "[SKIN]\r\nName=" + std::string(300, 'n') + "\r\n");
    EXPECT_EQ(SkinIniFile(a).Name(), "方案");
    EXPECT_EQ(SkinIniFile(b).Name(), "方案");
    // Names are cut at 255 characters, which with the null makes 256 bytes.
    EXPECT_EQ(SkinIniFile(c).Name(), std::string(255, 'n'));
    // A skin.ini that does not exist still gives a usable object that answers with the default
    // name.
    EXPECT_EQ(SkinIniFile(root.Native("skins/none/skin.ini")).Name(), "方案");
}

} // namespace
