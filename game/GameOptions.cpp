/*
 * Moves the options between the settings file, GameOptions and the dialog's form. Loading starts
 * from the struct's defaults, and saving goes through the caller's writer, so no state is held
 * here. The form functions reduce flags to booleans and the colour to its low 24 bits on the way.
 */
#include "game/GameOptions.h"

#include "transport/Log.h"
#include "transport/PlatformProfile.h"

namespace {

constexpr char kSilence[] = "Silence";
constexpr char kBankerColor[] = "BankerColor";
constexpr char kRejectWatch[] = "RejectKanPaiAsk";
constexpr char kSupportSlide[] = "SupportSlide";
constexpr int32_t kMaxColour = 0xFFFFFF;

}  // namespace

GameOptions LoadGameOptions(const std::string& iniPath)
{
    GameOptions options;
    // Without a path the defaults are returned and nothing is read.
    if (iniPath.empty()) return options;
    const char* path = iniPath.c_str();
    // The field's initial value doubles as the fallback for a missing key, so defaults stay in the
    // struct alone.
    options.silence = ReadPrivateProfileInt(kGameSetSection, kSilence, options.silence, path);
    // Held in a local until checked, so a bad value leaves the default in place.
    const int colour = ReadPrivateProfileInt(kGameSetSection, kBankerColor, options.bankerColor, path);
    if (colour >= 0 && colour <= kMaxColour)
        options.bankerColor = colour;
    else
        LogWrite("game settings: banker colour %d out of range", colour);
    options.rejectWatch = ReadPrivateProfileInt(kGameSetSection, kRejectWatch, options.rejectWatch, path);
    options.supportSlide = ReadPrivateProfileInt(kGameSetSection, kSupportSlide, options.supportSlide, path);
    return options;
}

bool SaveGameOptions(const GameOptions& options, const std::string& iniPath, const ProfileWriter& write)
{
    if (iniPath.empty() || !write) return false;
    const struct {
        const char* key;
        int32_t value;
    } entries[] = {
        {kBankerColor, options.bankerColor},
        {kSilence, options.silence},
        {kRejectWatch, options.rejectWatch},
        {kSupportSlide, options.supportSlide},
    };
    bool ok = true;
    for (const auto& entry : entries) {
        const std::string value = std::to_string(entry.value);
        // The write comes before ok in the condition, so one failed key does not stop the later
        // ones from being written.
        ok = write(kGameSetSection, entry.key, value.c_str(), iniPath.c_str()) && ok;
    }
    return ok;
}

GameSettingsForm FormFromOptions(const GameOptions& options)
{
    GameSettingsForm form;
    // A stored flag of 2 counts as set and comes back from OptionsFromForm as 1.
    form.quiet = options.silence != 0;
    form.refuseWatch = options.rejectWatch != 0;
    form.dragSelect = options.supportSlide != 0;
    form.bankerColour = static_cast<uint32_t>(options.bankerColor) & kMaxColour;
    return form;
}

GameOptions OptionsFromForm(const GameSettingsForm& form)
{
    GameOptions options;
    options.silence = form.quiet ? 1 : 0;
    options.rejectWatch = form.refuseWatch ? 1 : 0;
    options.supportSlide = form.dragSelect ? 1 : 0;
    // The mask keeps the colour within the range LoadGameOptions accepts.
    options.bankerColor = static_cast<int32_t>(form.bankerColour & kMaxColour);
    return options;
}
