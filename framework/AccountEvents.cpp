/*
 * Checks the server's account notifications, writes the accepted ones into the hall's player
 * records, and builds the texts and page addresses that go with them. A notification is read as
 * 32-bit words at fixed offsets: Holds tests the length, Word reads, and ChairPlayer or
 * SeatedPlayer finds the record. A step that fails returns false with nothing changed. The two
 * silver prompts share SilverLimitPrompt and the two advert addresses share AdvertUrl. No state is
 * kept here; the records belong to the caller's table.
 */
#include "framework/AccountEvents.h"

#include <cstdio>
#include <cstring>

#include "framework/ChatLineText.h"
#include "framework/FrameworkText.h"
#include "framework/HallLaunchLine.h"
#include "framework/HallPlayerTable.h"
#include "framework/HallRecords.h"
#include "transport/Log.h"

const char* const kActivityNames[kActivityNameCount] = {
    "atv_signin", "atv_low", "atv_recharge", "atv_exchange", "atv_quest", "atv_lottery", "atv_rankmatch",
};

namespace {

// Offsets of the words read from the account notifications.
constexpr size_t kUserIdOffset = 0;
constexpr size_t kAccountKindOffset = 4;
constexpr size_t kChangedOffset = 8;
constexpr size_t kGameIdOffset = 12;
constexpr size_t kNewValueOffset = 24;
constexpr size_t kScoreChairOffset = 8;      // 230002
constexpr size_t kScoreChangeOffset = 12;
constexpr size_t kWearChairOffset = 4;       // 211430, 211440
constexpr size_t kWearValueOffset = 8;

constexpr int kPromptBelowNoSafeBoxType = 65;
constexpr int kPromptWithSafeBoxType = 33;
constexpr size_t kOpeningPageUrlChars = 32;

// Copies the bytes out, so the record needs no alignment. The length must have been tested with
// Holds first.
int32_t Word(const void* data, size_t offset)
{
    int32_t value;
    std::memcpy(&value, static_cast<const uint8_t*>(data) + offset, sizeof(value));
    return value;
}

// Asks for the whole word, not just its start: offset 24 needs at least 28 bytes. A null or short
// record is logged and refused.
bool Holds(const void* data, size_t size, size_t offset, const char* what)
{
    if (data && size >= offset + sizeof(int32_t))
        return true;
    LogWrite("account: %s record of %u bytes dropped", what, unsigned(size));
    return false;
}

bool IsChair(int32_t chair)
{
    return chair >= 0 && chair < kRecordChairs;
}

int32_t Clamp32(int64_t value)
{
    return value > INT32_MAX ? INT32_MAX : value < INT32_MIN ? INT32_MIN : int32_t(value);
}

// The record of the chair's player when it has userId.
PlayerRecord* ChairPlayer(HallPlayerTable& players, int32_t chair, int32_t userId)
{
    // Looks up by chair and then compares the user id. Id 0 is refused first, since it would match
    // a record that has no player.
    if (!IsChair(chair) || userId == 0)
        return nullptr;
    PlayerRecord* record = players.ChairRecord(chair);
    return record && record->userId == userId ? record : nullptr;
}

// The record found by user id, when it sits at chair.
PlayerRecord* SeatedPlayer(HallPlayerTable& players, int32_t chair, int32_t userId)
{
    // The other way round from ChairPlayer: found by user id, then held against the chair, so a
    // notice naming an old seat changes nothing.
    if (!IsChair(chair) || userId == 0)
        return nullptr;
    PlayerRecord* record = players.FindPlayer(userId);
    return record && record->chair == chair ? record : nullptr;
}

std::string Format(const char* format, int32_t a, int32_t b, int32_t c)
{
    // A longer text is cut to 255 bytes and still ends in a zero.
    char text[256];
    std::snprintf(text, sizeof(text), format, int(a), int(b), int(c));
    return text;
}

std::string AdvertUrl(std::string_view setting, std::string_view webRoot, int32_t gameId, const char* format)
{
    // Text after a zero byte is dropped; without one, find gives npos and the whole view is taken.
    std::string value(setting.substr(0, setting.find('\0')));
    TrimSpaces(value);
    // A setting that is not blank is used as it stands: neither the web root nor the game id is
    // added.
    if (!value.empty())
        return value;
    if (webRoot.empty())
        return std::string();
    std::string root(webRoot.substr(0, webRoot.find('\0')));
    char tail[64];
    std::snprintf(tail, sizeof(tail), format, int(gameId));
    return root + tail;
}

// Both silver limit prompts: without a safe box a plain notice, with one a modal offer
// to move the limit's amount; gap is how far the carried silver is past the limit.
SilverPrompt SilverLimitPrompt(const SilverLimitRecord& record, bool safeBox, const char* plainText,
                               const char* offerFormat, int64_t gap)
{
    SilverPrompt prompt;
    if (!safeBox) {
        prompt.text = plainText;
        prompt.type = kPromptBelowNoSafeBoxType;
        return prompt;
    }
    prompt.modal = true;
    prompt.type = kPromptWithSafeBoxType;
    prompt.transferAmount = record.limit;
    prompt.text = Format(offerFormat, record.limit, record.carried, Clamp32(gap));
    return prompt;
}

}  // namespace

bool CanUseSafeBox(int32_t lookerOn, int32_t roomOptions, int32_t roomType)
{
    return lookerOn == 0 && (roomOptions & kRoomOptionSafeBox) != 0 && (roomType & kRoomTypeSafeBox) != 0;
}

bool ApplyAmountNotice(HallPlayerTable& players, const void* data, size_t size, size_t chairOffset, int32_t gameId)
{
    // These two tests cover all the reads below. The chair at offset 112 needs 116 bytes, and the
    // words at 0, 4, 8 and 12 lie before the new value at 24.
    if (!Holds(data, size, chairOffset, "amount") || !Holds(data, size, kNewValueOffset, "amount"))
        return false;
    // A notice about another kind of account or another game is passed over without a log line.
    if (Word(data, kAccountKindOffset) != kAccountKindGame || Word(data, kGameIdOffset) != gameId)
        return false;
    PlayerRecord* record = ChairPlayer(players, Word(data, chairOffset), Word(data, kUserIdOffset));
    if (!record)
        return false;
    const int32_t value = Word(data, kNewValueOffset);
    switch (Word(data, kChangedOffset)) {
    case kAmountChangedSilver:
        record->silver = value;
        return true;
    case kAmountChangedScore:
        record->score = value;
        return true;
    default:
        return false;
    }
}

bool ApplyScoreChange(HallPlayerTable& players, const void* data, size_t size)
{
    if (!Holds(data, size, kScoreChangeOffset, "score change"))
        return false;
    PlayerRecord* record = ChairPlayer(players, Word(data, kScoreChairOffset), Word(data, kUserIdOffset));
    if (!record)
        return false;
    // Added in 64 bits so that the sum cannot overflow before it is clamped: 2147483600 plus 100
    // gives 2147483700, which is stored as 2147483647.
    record->score = Clamp32(int64_t(record->score) + Word(data, kScoreChangeOffset));
    return true;
}

bool ApplyClothingNotice(HallPlayerTable& players, const void* data, size_t size)
{
    if (!Holds(data, size, kWearValueOffset, "clothing"))
        return false;
    const int32_t clothing = Word(data, kWearValueOffset);
    // A negative clothing number is refused before any player is looked up.
    if (clothing < 0)
        return false;
    PlayerRecord* record = SeatedPlayer(players, Word(data, kWearChairOffset), Word(data, kUserIdOffset));
    // An unchanged value also returns false, so true tells the caller that there is something new
    // to show.
    if (!record || record->clothing == clothing)
        return false;
    record->clothing = clothing;
    return true;
}

bool ApplyMembershipNotice(HallPlayerTable& players, const void* data, size_t size)
{
    if (!Holds(data, size, kWearValueOffset, "membership"))
        return false;
    PlayerRecord* record = SeatedPlayer(players, Word(data, kWearChairOffset), Word(data, kUserIdOffset));
    if (!record)
        return false;
    const bool on = Word(data, kWearValueOffset) != 0;
    // Bit 0 of flags holds the membership. Any non-zero word counts as on, and the other bits are
    // kept.
    if (on == ((record->flags & 1) != 0))
        return false;
    record->flags = on ? (record->flags | 1) : (record->flags & ~1);
    return true;
}

SilverPrompt SilverBelowMinimumPrompt(const SilverLimitRecord& record, bool safeBox)
{
    // The gap is taken in 64 bits before Format gets it: a limit of 1000 with 300 carried gives
    // 700.
    return SilverLimitPrompt(record, safeBox, "客官您的银子不够啦，取点银子再来吧！",
                             "本房间最少需携带银子%d两\r\n您只携带了%d两\r\n仍少了%d两,是否从保险箱划银？",
                             int64_t(record.limit) - record.carried);
}

SilverPrompt SilverAboveMaximumPrompt(const SilverLimitRecord& record, bool safeBox)
{
    return SilverLimitPrompt(record, safeBox, "客官，您的银子也太多了，快去存起来吧！",
                             "本房间最多可携带银子%d两\r\n您携带了%d两\r\n仍超了%d两,是否将银子存入保险箱？",
                             int64_t(record.carried) - record.limit);
}

std::string AllowanceFailureLine(std::string_view replyText, std::string_view fallback)
{
    // The reply is converted before the test for empty, so a reply of which ChatSystemText leaves
    // nothing also gets the fallback.
    const std::string text = ChatSystemText(replyText.substr(0, replyText.find('\0')));
    return ComposeChatLine(" <z=qv系统通知> <c=255>%s\r\n", {text.empty() ? std::string(fallback) : text});
}

std::string ClaimSilverText(int32_t amount)
{
    char text[128];
    std::snprintf(text, sizeof(text), "已赠送银子%d两到%s中!", int(amount), "游戏");
    return text;
}

std::string OpeningPageText(std::string_view url)
{
    std::string head(url.substr(0, url.find('\0')));
    head.resize(ShownTextLength(head.c_str(), kOpeningPageUrlChars));
    return "正在打开" + head + "...";
}

std::string BannerAdvertUrl(std::string_view setting, std::string_view webRoot, int32_t gameId)
{
    return AdvertUrl(setting, webRoot, gameId, "/advert/banner/%d/kw.htm");
}

std::string WindowAdvertUrl(std::string_view setting, std::string_view webRoot, int32_t gameId)
{
    return AdvertUrl(setting, webRoot, gameId, "/advert/window/%d/kw.htm");
}

std::string SkinDownloadUrl(std::string_view siteRoot, std::string_view gameCode)
{
    std::string root(siteRoot.substr(0, siteRoot.find('\0')));
    TrimSpaces(root);
    if (root.empty())
        return std::string();
    // No separator is put after the root, so the setting has to end in one. The game code is cut
    // at its first zero byte.
    return root + "skin/" + std::string(gameCode.substr(0, gameCode.find('\0'))) + "/";
}
