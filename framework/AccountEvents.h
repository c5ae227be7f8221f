#pragma once
// The account beside the game: silver, score, clothing and membership as the
// server's notifications change them in the player records, the prompts on the
// silver limits, the chat lines of the allowance, the waiting text of a page
// being opened and the addresses of the advert and skin pages. Every record is
// checked (its length, chair, user id, account and game) before it changes
// anything.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "transport/GameRequestRecords.h"

class HallPlayerTable;

// Kind of account of the amount notifications, and what changed.
constexpr int32_t kAccountKindGame = 2;
constexpr int32_t kAmountChangedSilver = 0;
constexpr int32_t kAmountChangedScore = 1;
// The chair's offset in the two amount notifications (230000, 230001).
constexpr size_t kAmountChairOffset = 112;
constexpr size_t kAmountChairOffsetAlt = 152;

// A player (not a looker-on) in a room with the safe box's option and type bits.
bool CanUseSafeBox(int32_t lookerOn, int32_t roomOptions, int32_t roomType);

// 230000 (chair at kAmountChairOffset) and 230001 (at kAmountChairOffsetAlt):
// the new silver or score of a chair's player. True when a record changed.
bool ApplyAmountNotice(HallPlayerTable& players, const void* data, size_t size, size_t chairOffset, int32_t gameId);
// 230002: a score change added to the chair's player (held to the int32 range).
bool ApplyScoreChange(HallPlayerTable& players, const void* data, size_t size);
// 211430 and 211440: true only when the record changed.
bool ApplyClothingNotice(HallPlayerTable& players, const void* data, size_t size);
bool ApplyMembershipNotice(HallPlayerTable& players, const void* data, size_t size);

// A prompt on the silver limits: a countdown box of 10 s with "确定"/"取消".
struct SilverPrompt {
    std::string text;
    bool modal = false;          // modal boxes offer the safe box
    int type = 65;               // the MessageBox type
    int seconds = 10;
    int32_t transferAmount = 0;  // given to the safe-box pane on OK (modal boxes)
};
SilverPrompt SilverBelowMinimumPrompt(const SilverLimitRecord& record, bool safeBox);
SilverPrompt SilverAboveMaximumPrompt(const SilverLimitRecord& record, bool safeBox);

// The chat line of a failed allowance request: " <z=qv系统通知> <c=255>%s\r\n"
// with the reply's text, or the fallback when it is empty.
std::string AllowanceFailureLine(std::string_view replyText, std::string_view fallback);
inline constexpr char kTextAllowanceConfigFailed[] = "获取低保活动配置失败!";
inline constexpr char kTextClaimSilverFailed[] = "领取银子失败!";
// The box of a successful claim: "已赠送银子%d两到%s中!" with the amount and "游戏".
std::string ClaimSilverText(int32_t amount);

// "正在打开%s..." with the address's first 32 characters.
std::string OpeningPageText(std::string_view url);
constexpr int kOpeningPageSeconds = 15;

// The advert pages: the setting when it is not blank (trimmed), else the room's
// web root with the game id.
std::string BannerAdvertUrl(std::string_view setting, std::string_view webRoot, int32_t gameId);
std::string WindowAdvertUrl(std::string_view setting, std::string_view webRoot, int32_t gameId);
// "%sskin/%s/" with the site root and the game code; empty without a site root.
std::string SkinDownloadUrl(std::string_view siteRoot, std::string_view gameCode);

// The settings of the pages: section "ADVERT" of the game's settings file with
// the keys "WWW1" and "WWW3", and the skin site's root in section "SKIN".
inline constexpr char kAdvertSection[] = "ADVERT";
inline constexpr char kAdvertBannerKey[] = "WWW1";
inline constexpr char kAdvertWindowKey[] = "WWW3";
inline constexpr char kSkinSiteSection[] = "SKIN";
inline constexpr char kSkinSiteKey[] = "SiteRoot";
constexpr size_t kAdvertSettingSize = 260;

// The activities' names, indices 0 to 6.
constexpr int kActivityNameCount = 7;
extern const char* const kActivityNames[kActivityNameCount];
