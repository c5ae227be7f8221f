/*
 * Runs the settings dialog modally under a script and checks what it shows, returns and stores.
 * Each test queues a step before DoModal; the step runs while the dialog is open, works its
 * controls and has to close it, or DoModal would not return. A derived dialog answers the colour
 * chooser from its own fields, so no system window appears. The saved options are checked through
 * the ini file, both directly and by opening a dialog on them.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/CGameSettingsDlg.h"
#include "res/GameDialogsRes.h"
#include "tests/gamedialogs/GameDialogsTestSupport.h"

namespace {

// The colour chooser's answer comes from the test.
class TestSettingsDlg : public CGameSettingsDlg {
public:
    using CGameSettingsDlg::CGameSettingsDlg;
    bool chooserAnswers = true;
    COLORREF chosen = RGB(0, 0, 200);
    COLORREF offered = 0;
    int chooserRuns = 0;

protected:
    // The colour goes both ways: it arrives as the current one, which is noted in offered, and is
    // replaced only when the chooser is set to answer. Returning false stands for a cancelled
    // chooser.
    bool ChooseColour(COLORREF& colour) override
    {
        ++chooserRuns;
        offered = colour;
        if (chooserAnswers) colour = chosen;
        return chooserAnswers;
    }
};

using ScriptedSettings = Scripted<TestSettingsDlg>;

bool Checked(HWND dialog, int id)
{
    return ::IsDlgButtonChecked(dialog, id) == BST_CHECKED;
}

// The click is sent, not posted, so the dialog has handled it when this returns and the next line
// can check the result.
void Toggle(HWND dialog, int id)
{
    ::SendMessageA(::GetDlgItem(dialog, id), BM_CLICK, 0, 0);
}

}  // namespace

TEST_F(DialogTest, SettingsDialogShowsTheOptionsAndOkKeepsTheChanges)
{
    // The values are quiet, banker colour, refuse watching and drag select, in that order. 16512
    // is 0x4080, which as a COLORREF means red 128, green 64, blue 0.
    const GameOptions given{1, 16512, 0, 1};
    ScriptedSettings dialog(given);
    dialog.steps.push_back([&](ScriptedSettings& d) {
        const HWND h = d.m_hWnd;
        EXPECT_TRUE(Checked(h, IDC_SET_QUIET));
        EXPECT_FALSE(Checked(h, IDC_SET_REFUSE_WATCH));
        EXPECT_TRUE(Checked(h, IDC_SET_DRAG_SELECT));
        EXPECT_EQ(ItemText(h, IDC_SET_QUIET), "打牌时保持安静");
        EXPECT_EQ(ItemText(h, IDC_SET_REFUSE_WATCH), "不接受看牌请求");
        EXPECT_EQ(ItemText(h, IDC_SET_DRAG_SELECT), "支持拖动选牌");
        // The mask singles out the button type, as the style word also holds unrelated bits.
        EXPECT_EQ(::GetWindowLongA(d.Item(IDC_SET_BANKER_COLOUR), GWL_STYLE) & BS_TYPEMASK, BS_OWNERDRAW);
        Toggle(h, IDC_SET_QUIET);
        Toggle(h, IDC_SET_REFUSE_WATCH);
        Toggle(h, IDC_SET_BANKER_COLOUR);
        EXPECT_EQ(d.offered, COLORREF(16512));
        EXPECT_EQ(d.GetBankerColour(), RGB(0, 0, 200));
        ::PostMessageA(d.Item(IDOK), BM_CLICK, 0, 0);
    });
    // The step posts its click on OK, so it can return before the dialog closes.
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.chooserRuns, 1);
    // Quiet went from 1 to 0 and refusing from 0 to 1, the colour is the chosen one, and the
    // untouched drag option keeps its 1.
    EXPECT_EQ(dialog.GetOptions(), (GameOptions{0, int32_t(RGB(0, 0, 200)), 1, 1}));
}

TEST_F(DialogTest, SettingsDialogCancelAndACancelledChooserKeepTheValues)
{
    const GameOptions given{0, 255, 1, 0};
    {
        ScriptedSettings dialog(given);
        dialog.chooserAnswers = false;
        dialog.steps.push_back([](ScriptedSettings& d) {
            Toggle(d.m_hWnd, IDC_SET_BANKER_COLOUR);
            // The chooser ran but gave no answer, so even the later OK keeps 255.
            EXPECT_EQ(d.GetBankerColour(), COLORREF(255));
            ::PostMessageA(d.Item(IDOK), BM_CLICK, 0, 0);
        });
        EXPECT_EQ(dialog.DoModal(), IDOK);
        EXPECT_EQ(dialog.GetOptions(), given);
    }
    // This time the chooser does answer, so both a check box and the colour change before Cancel
    // has to drop them.
    ScriptedSettings dialog(given);
    dialog.steps.push_back([](ScriptedSettings& d) {
        Toggle(d.m_hWnd, IDC_SET_QUIET);
        Toggle(d.m_hWnd, IDC_SET_BANKER_COLOUR);
        ::PostMessageA(d.Item(IDCANCEL), BM_CLICK, 0, 0);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(dialog.GetOptions(), given);
}

TEST_F(DialogTest, SettingsSavedToTheGameSettingsFileAndReadBack)
{
    const std::string ini = MakeTempFolder("settings") + "wjkb.ini";
    ::DeleteFileA(ini.c_str());
    // The file already holds another section, which shows whether saving the options leaves it
    // alone.
    WriteTextFile(ini, "[SKIN]\r\nPath=C:\\skins\\skin1\\skin.ini\r\n");
    const GameOptions options{1, int32_t(RGB(10, 20, 30)), 1, 0};
    ASSERT_TRUE(WriteGameOptions(options, ini));
    EXPECT_EQ(LoadGameOptions(ini), options);
    // The other sections stay.
    char skin[MAX_PATH] = "";
    ::GetPrivateProfileStringA("SKIN", "Path", "", skin, sizeof(skin), ini.c_str());
    EXPECT_STREQ(skin, "C:\\skins\\skin1\\skin.ini");
    // Read as a plain number, the colour is 10 + 20 * 256 + 30 * 65536 = 1971210.
    EXPECT_EQ(::GetPrivateProfileIntA("GAMESET", "BankerColor", 0, ini.c_str()), int(RGB(10, 20, 30)));
    // What a second run of the dialog starts from.
    ScriptedSettings dialog(LoadGameOptions(ini));
    dialog.steps.push_back([](ScriptedSettings& d) {
        EXPECT_TRUE(Checked(d.m_hWnd, IDC_SET_QUIET));
        EXPECT_TRUE(Checked(d.m_hWnd, IDC_SET_REFUSE_WATCH));
        EXPECT_FALSE(Checked(d.m_hWnd, IDC_SET_DRAG_SELECT));
        d.EndDialog(IDCANCEL);
    });
    dialog.DoModal();
}

TEST_F(DialogTest, SettingsDialogScreenshot)
{
    ScriptedSettings dialog(GameOptions{0, int32_t(RGB(200, 40, 40)), 1, 1});
    dialog.steps.push_back([](ScriptedSettings& d) {
        ::UpdateWindow(d.m_hWnd);
        CRect client;
        ::GetClientRect(d.m_hWnd, &client);
        Canvas canvas(client.Width(), client.Height());
        RenderWindowTree(d.m_hWnd, canvas, 0, 0);
        SaveScreenshot(canvas, "gamedialogs_settings.png");
        d.EndDialog(IDCANCEL);
    });
    dialog.DoModal();
}
