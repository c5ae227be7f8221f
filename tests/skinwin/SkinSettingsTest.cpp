/*
 * Covers CSkinSettings from choosing a skin to showing the skin menu. SetLibrary and SetLocations
 * come first; Load then takes the path stored in the game's ini, or skin1 if that path cannot be
 * used, writes the result back and has the library load it, and Unload undoes the load. Most
 * checks compare views of one outcome: the settings object, the ini read straight from disk and
 * the library's log. The menu tests hold the popup against the skin list that the settings object
 * reports.
 */
#include <gtest/gtest.h>

#include <string>

#include "controls/COwnerDrawMenu.h"
#include "framework/CSkinSettings.h"
#include "framework/SkinLibrary.h"
#include "framework/SkinMenuModel.h"
#include "tests/skinwin/SkinWinTestSupport.h"

namespace {

// Reads the stored path through the Windows call instead of CSkinSettings, so the object under
// test does not vouch for itself. A missing file or key gives an empty string.
std::string StoredPath(const std::string& ini)
{
    char path[300] = "";
    ::GetPrivateProfileStringA("SKIN", "Path", "", path, sizeof path, ini.c_str());
    return path;
}

// Members are destroyed in reverse order: settings, which was given a pointer to library, goes
// before it, and the scratch folder goes last.
class SkinSettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(library.Open(ProgramFolder() + CSkinLibrary::kFileName));
        settings.SetLibrary(&library);
        gameIni = dir.Dir() + "LevelUp.ini";
        settings.SetLocations(dir.Dir(), gameIni);
    }
    ScratchDir dir;
    std::string gameIni;
    CSkinLibrary library;
    CSkinSettings settings;
    SkinLog log{ProgramFolder()};
};

TEST_F(SkinSettingsTest, LoadTakesSkin1StoresItLoadsItAndUnloadEmptiesThePath)
{
    const std::string skin1 = dir.MakeSkin("skin1", "[SKIN]\r\nName=one\r\n[DLGBAR]\r\nBTNWidth=40\r\n");
    settings.Load();
    EXPECT_EQ(settings.GetPath(), skin1);
    EXPECT_TRUE(settings.HasSkin());
    EXPECT_EQ(StoredPath(gameIni), skin1);
    EXPECT_EQ(settings.GetSkinDir(), dir.Dir() + "skins\\skin1\\");
    EXPECT_EQ(settings.IndexOf(), 0);
    EXPECT_EQ(settings.GetButtonWidth(), 40);
    EXPECT_EQ(settings.GetButtonHeight(), 0);
    // The skin.ini above has no splitter key, so 8 is the built-in width.
    EXPECT_EQ(settings.GetSplitterVerWidth(), 8);
    EXPECT_TRUE(log.Has("load " + skin1 + " 1 -> 1"));

    settings.Unload();
    EXPECT_FALSE(settings.HasSkin());
    EXPECT_TRUE(log.Has("unload -> 1"));
    // An unload adds a log line, as seen above, so an unchanged count shows that the second Unload
    // never reached the library.
    const size_t lines = log.Lines().size();
    settings.Unload(); // nothing in use: the library is not called
    EXPECT_EQ(log.Lines().size(), lines);
}

TEST_F(SkinSettingsTest, AStoredSkinStandsAndAnUnusableOneFallsBackToSkin1)
{
    dir.MakeSkin("skin1", "[SKIN]\r\n");
    const std::string jade = dir.MakeSkin("jade", "[SKIN]\r\n");
    ::WritePrivateProfileStringA("SKIN", "Path", jade.c_str(), gameIni.c_str());
    settings.Load();
    EXPECT_EQ(settings.GetPath(), jade);
    EXPECT_EQ(StoredPath(gameIni), jade);
    settings.Unload();

    // A path outside the skins folder, a folder, "..": each gives skin1, which is stored.
    char windows[MAX_PATH] = "";
    ::GetWindowsDirectoryA(windows, MAX_PATH);
    // The last of these resolves to jade's real skin.ini, yet its spelling with ".." is enough to
    // reject it. The ini is rewritten on each pass because Load has replaced the value with skin1.
    for (const std::string& stored : {std::string(windows) + "\\win.ini", dir.Dir() + "skins\\jade",
                                      dir.Dir() + "skins\\jade\\..\\jade\\skin.ini"}) {
        ::WritePrivateProfileStringA("SKIN", "Path", stored.c_str(), gameIni.c_str());
        CSkinSettings fresh;
        fresh.SetLibrary(&library);
        fresh.SetLocations(dir.Dir(), gameIni);
        fresh.Load();
        EXPECT_EQ(fresh.GetPath(), dir.Dir() + "skins\\skin1\\skin.ini") << stored;
        EXPECT_EQ(StoredPath(gameIni), dir.Dir() + "skins\\skin1\\skin.ini") << stored;
        fresh.Unload();
    }
}

TEST_F(SkinSettingsTest, WithoutSkinsNothingIsLoadedAndTheMenuHoldsOnlyMoreSkins)
{
    settings.Load();
    EXPECT_FALSE(settings.HasSkin());
    EXPECT_EQ(StoredPath(gameIni), "");
    EXPECT_FALSE(log.Has("load "));
    EXPECT_EQ(settings.GetColor("CommColors", "TableColor", RGB(0, 64, 0)), RGB(0, 64, 0));

    COwnerDrawMenu menu;
    COwnerDrawMenu* popup = settings.BuildSkinMenu(menu);
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->GetMenuItemCount(), 1);
    EXPECT_EQ(popup->GetMenuItemID(0), kSkinMenuMoreId);
    EXPECT_EQ(popup->GetItemData(0)->GetText(), "更多皮肤...");
}

TEST_F(SkinSettingsTest, TheMenuListsTheSkinsByNameChecksTheOneInUseAndEndsWithMoreSkins)
{
    dir.MakeSkin("skin1", "[SKIN]\r\nName=First\r\n");
    dir.MakeSkin("two", "[SKIN]\r\nName=Second\r\n");
    dir.MakeSkin("plain", "[CommColors]\r\n");
    std::filesystem::create_directories(dir.Dir() + "skins\\noini");
    settings.Load();
    // plain counts although it lacks a [SKIN] section; noini does not, since it has no skin.ini.
    ASSERT_EQ(settings.GetSkinCount(), 3);

    COwnerDrawMenu menu;
    COwnerDrawMenu* popup = settings.BuildSkinMenu(menu);
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->GetMenuItemCount(), 5);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(popup->GetMenuItemID(i), kSkinMenuFirstId + static_cast<UINT>(i));
        // The order of the skins is not assumed: position i is compared with whatever
        // GetSkinPathAt gives for i.
        const std::string path = settings.GetSkinPathAt(i);
        EXPECT_EQ(popup->GetItemData(i)->GetText(), settings.GetSkinName(path));
        const bool checked = (popup->GetMenuState(static_cast<UINT>(i), MF_BYPOSITION) & MF_CHECKED) != 0;
        EXPECT_EQ(checked, settings.IsCurrent(path)) << path;
    }
    EXPECT_TRUE(popup->GetItemData(3)->IsSeparator());
    EXPECT_EQ(popup->GetMenuItemID(4), kSkinMenuMoreId);
    EXPECT_EQ(settings.GetSkinName(dir.Dir() + "skins\\plain\\skin.ini"), "方案");
    menu.DestroyMenu();

    // The check follows the skin in use even when the path differs in letter case.
    std::string upper = settings.GetSkinPathAt(1);
    // toupper is undefined for negative values, which a plain char may hold for non-ASCII path
    // bytes, hence the cast.
    for (char& c : upper) c = static_cast<char>(::toupper(static_cast<unsigned char>(c)));
    settings.SetPath(upper);
    COwnerDrawMenu again;
    popup = settings.BuildSkinMenu(again);
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->GetMenuState(1, MF_BYPOSITION) & MF_CHECKED);
    EXPECT_FALSE(popup->GetMenuState(0, MF_BYPOSITION) & MF_CHECKED);
    settings.Unload();
}

// A dismissed menu answers 0.
class MenuOwner : public CWnd {
public:
    // A popup menu runs its own message loop and sends WM_ENTERIDLE to its owner once it waits for
    // input. Ending the menu there lets the test finish with no user.
    BOOL OnWndMsg(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) override
    {
        if (msg == WM_ENTERIDLE && wp == MSGF_MENU) {
            ::EndMenu();
            *result = 0;
            return TRUE;
        }
        return CWnd::OnWndMsg(msg, wp, lp, result);
    }
};

TEST_F(SkinSettingsTest, ADismissedMenuAnswersZero)
{
    dir.MakeSkin("skin1", "[SKIN]\r\n");
    settings.Load();
    MenuOwner owner;
    ASSERT_TRUE(owner.CreateEx(0, CWnd::RegisterWndClass(0), "owner", WS_POPUP | WS_VISIBLE, CRect(0, 0, 200, 100),
                               nullptr, 0));
    owner.SetForegroundWindow();
    EXPECT_EQ(settings.TrackSkinMenu(150, 20, &owner), 0u);
    owner.DestroyWindow();
    settings.Unload();
}

TEST_F(SkinSettingsTest, TheProjectsOwnSkinGivesItsValues)
{
    // The skins come from the program folder but the choice is written to the scratch ini, so the
    // run does not change a settings file there.
    CSkinSettings own;
    own.SetLibrary(&library);
    own.SetLocations(ProgramFolder(), gameIni);
    own.Load();
    ASSERT_EQ(own.GetPath(), Skin1Ini());
    // The defaults passed here differ from the expected colours, so the values must come from the
    // file.
    EXPECT_EQ(own.GetColor("CommColors", "TableColor", 0), RGB(0, 64, 0));
    EXPECT_EQ(own.GetColor("CommColors", "WaitBarfg", 0), RGB(46, 70, 26));
    EXPECT_EQ(own.GetBitmapPath("CommDlgBK"), ProgramFolder() + "skins\\skin1\\CommDlgBK.bmp");
    EXPECT_EQ(own.GetSplitterHorHeight(), 6);
    SkinFrameColors colors{};
    own.GetFrameColors(colors);
    EXPECT_EQ(colors.rightIn, RGB(212, 208, 200));
    EXPECT_EQ(::GetPrivateProfileIntA("DLGBAR", "BTNInterval", -1, Skin1Ini().c_str()), 4);
    EXPECT_NE(own.GetSkinName(Skin1Ini()), "方案");
    own.Unload();
}

} // namespace
