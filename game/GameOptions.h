#pragma once
// The game's options of section "GAMESET" in the game's settings file, and the
// settings dialog's form of them. Platform-neutral: the file is read with the
// private-profile reader and written through the caller's writer.

#include <cstdint>
#include <functional>
#include <string>

inline constexpr char kGameSetSection[] = "GAMESET";

struct GameOptions {
    int32_t silence = 0;          // "Silence": 1 plays no sounds
    int32_t bankerColor = 16512;  // "BankerColor": 0x00BBGGRR of the banker's mark
    int32_t rejectWatch = 0;      // "RejectKanPaiAsk": 1 refuses watch requests without asking
    int32_t supportSlide = 1;     // "SupportSlide": 1 selects cards by dragging

    bool operator==(const GameOptions&) const = default;
};

// The four options from the file; a missing key gives its default, a colour
// outside 0..0xFFFFFF the default colour (logged).
GameOptions LoadGameOptions(const std::string& iniPath);

// Writes one key: the platform's private-profile write.
using ProfileWriter =
    std::function<bool(const char* section, const char* key, const char* value, const char* path)>;
// Each option as "%d"; false when the path is empty or a write failed.
bool SaveGameOptions(const GameOptions& options, const std::string& iniPath, const ProfileWriter& write);

// What the settings dialog shows and the user changes.
struct GameSettingsForm {
    bool quiet = false;
    bool refuseWatch = false;
    bool dragSelect = false;
    uint32_t bankerColour = 0;
};
GameSettingsForm FormFromOptions(const GameOptions& options);
// The options after OK: the check states as 0 or 1 and the chosen colour.
GameOptions OptionsFromForm(const GameSettingsForm& form);
