/*
 * Checks that game options keep their values on the way between an ini file, the GameOptions
 * struct and the settings dialog's form. The tests write small files in the temporary directory
 * and load them back. Saving goes through a writer function handed in by the caller, which
 * FileWriter supplies so that a test can inspect the stored keys or make one write fail.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

#include "game/GameOptions.h"

namespace {

std::string TempIni(const char* name)
{
    return (std::filesystem::temp_directory_path() / (std::string("hzq_dialogmodels_") + name + ".ini")).string();
}

// Returns void because ASSERT_NE leaves the function with a plain return. Binary mode keeps the
// "\r\n" line ends as given.
void WriteFile(const std::string& path, const std::string& text)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
}

// A writer that keeps the keys and writes the whole section out again.
struct FileWriter {
    std::map<std::string, std::string> keys;
    // -1 never matches the call count, which starts at 0, so by default no write fails.
    int failAt = -1;
    int calls = 0;
    ProfileWriter Function()
    {
        // The function captures this, so the FileWriter must outlive it. Each successful call
        // writes all keys gathered so far, which leaves a complete file every time.
        return [this](const char* section, const char* key, const char* value, const char* path) {
            if (calls++ == failAt) return false;
            keys[key] = value;
            std::string text = std::string("[") + section + "]\r\n";
            for (const auto& [k, v] : keys) text += k + "=" + v + "\r\n";
            WriteFile(path, text);
            return true;
        };
    }
};

}  // namespace

TEST(GameOptions, DefaultsForAMissingFileOrKeys)
{
    const GameOptions defaults;
    EXPECT_EQ(defaults.bankerColor, 16512);
    EXPECT_EQ(defaults.silence, 0);
    EXPECT_EQ(defaults.rejectWatch, 0);
    EXPECT_EQ(defaults.supportSlide, 1);
    EXPECT_EQ(LoadGameOptions(TempIni("missing_never_written")), defaults);
    EXPECT_EQ(LoadGameOptions(""), defaults);
    const std::string path = TempIni("other_section");
    WriteFile(path, "[SKIN]\r\nSilence=1\r\n");
    EXPECT_EQ(LoadGameOptions(path), defaults);
    std::remove(path.c_str());
}

TEST(GameOptions, ReadFromTheSectionWithTheColourChecked)
{
    struct Case {
        const char* text;
        GameOptions options;
    };
    // 16777215 (0xFFFFFF) is the highest colour accepted. One more, or a negative number, falls
    // back to 16512, while Silence from the same file is still taken.
    const Case cases[] = {
        {"[GAMESET]\r\nSilence=1\r\nBankerColor=255\r\nRejectKanPaiAsk=1\r\nSupportSlide=0\r\n", {1, 255, 1, 0}},
        {"[gameset]\r\nbankercolor=16777215\r\n", {0, 0xFFFFFF, 0, 1}},
        {"[GAMESET]\r\nBankerColor=16777216\r\nSilence=1\r\n", {1, 16512, 0, 1}},
        {"[GAMESET]\r\nBankerColor=-5\r\n", {0, 16512, 0, 1}},
    };
    const std::string path = TempIni("read");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        WriteFile(path, c.text);
        EXPECT_EQ(LoadGameOptions(path), c.options);
    }
    std::remove(path.c_str());
}

TEST(GameOptions, SavedAsNumbersAndReadBack)
{
    const std::string path = TempIni("saved");
    std::remove(path.c_str());
    FileWriter writer;
    const GameOptions options{1, 0x123456, 1, 0};
    ASSERT_TRUE(SaveGameOptions(options, path, writer.Function()));
    EXPECT_EQ(writer.keys["Silence"], "1");
    EXPECT_EQ(writer.keys["BankerColor"], std::to_string(0x123456));
    EXPECT_EQ(writer.keys["RejectKanPaiAsk"], "1");
    EXPECT_EQ(writer.keys["SupportSlide"], "0");
    EXPECT_EQ(LoadGameOptions(path), options);

    // A failed write is reported, and the others are still written.
    FileWriter failing;
    // Calls count from 0, so the second of the four writes fails.
    failing.failAt = 1;
    EXPECT_FALSE(SaveGameOptions(options, path, failing.Function()));
    EXPECT_EQ(failing.calls, 4);
    EXPECT_FALSE(SaveGameOptions(options, "", writer.Function()));
    EXPECT_FALSE(SaveGameOptions(options, path, nullptr));
    std::remove(path.c_str());
}

TEST(GameOptions, TheDialogsFormAndBack)
{
    // 2 and 7 both count as set. The way back through the form turns them into 1, so the round
    // trip does not restore the original numbers.
    const GameSettingsForm form = FormFromOptions({2, 16512, 0, 7});
    EXPECT_TRUE(form.quiet);  // any non-zero value is set
    EXPECT_FALSE(form.refuseWatch);
    EXPECT_TRUE(form.dragSelect);
    EXPECT_EQ(form.bankerColour, 16512u);
    // OK writes the check states as 0 or 1.
    EXPECT_EQ(OptionsFromForm(form), (GameOptions{1, 16512, 0, 1}));
    GameSettingsForm chosen;
    // The top byte 0xFF is dropped, which leaves 0x00FF00.
    chosen.bankerColour = 0xFF00FF00u;  // only the colour's three bytes
    EXPECT_EQ(OptionsFromForm(chosen).bankerColor, 0x00FF00);
}
