/*
 * Turns the hall's fixed-size PlayerRecord into the strings of the details popup, and keeps the
 * watched player's name inside the record's reserved bytes. MakePlayerDetailsTexts reads that name
 * through WatchedName, so SetWatchedName has to run first for it to appear. Text fields are read
 * within their size and need no closing zero.
 */
#include "game/PlayerDetails.h"

#include <cstdio>
#include <cstring>

#include "controls/Cp936Text.h"
#include "framework/FrameworkText.h"

namespace {

const char* WatchedField(const PlayerRecord& record)
{
    return reinterpret_cast<const char*>(&record) + kWatchedNameOffset;
}

std::string Percent(double value)
{
    char text[64];
    std::snprintf(text, sizeof(text), "%.2f%%", value);
    return text;
}

}  // namespace

std::string RecordFieldText(const char* field, size_t size)
{
    // A null field gives an empty text; a field with no zero in it is taken whole, so 32 filled
    // bytes give a text of 32 bytes.
    if (!field) return {};
    const void* end = std::memchr(field, 0, size);
    return std::string(field, end ? static_cast<size_t>(static_cast<const char*>(end) - field) : size);
}

std::string WatchedName(const PlayerRecord& record)
{
    return RecordFieldText(WatchedField(record), kWatchedNameSize);
}

void SetWatchedName(PlayerRecord& record, std::string_view name)
{
    char* field = reinterpret_cast<char*>(&record) + kWatchedNameOffset;
    // One byte is kept back for the zero, so at most 31 bytes are stored. The memset supplies that
    // zero and wipes the rest of a longer earlier name.
    const size_t length = Cp936PrefixLength(name, kWatchedNameSize - 1);
    std::memset(field, 0, kWatchedNameSize);
    std::memcpy(field, name.data(), length);
}

int Wins(const PlayerRecord& record) { return record.recordWords120[0]; }
int Losses(const PlayerRecord& record) { return record.recordWords120[1]; }
int Draws(const PlayerRecord& record) { return record.recordWords120[2]; }

PlayerDetailsTexts MakePlayerDetailsTexts(const PlayerRecord& record)
{
    PlayerDetailsTexts texts;
    texts.name = RecordFieldText(record.name, sizeof(record.name));
    texts.secondName = RecordFieldText(record.secondName, sizeof(record.secondName));
    texts.wealthTitle = GetWealthTitle(record.silver);
    texts.silver = std::to_string(record.silver);
    texts.levelTitle = RecordFieldText(record.levelTitle, sizeof(record.levelTitle));
    texts.score = std::to_string(record.score);
    texts.experience = std::to_string(record.minutes);
    texts.speed = std::to_string(record.recordWord116);
    texts.wins = std::to_string(Wins(record));
    texts.losses = std::to_string(Losses(record));
    texts.draws = std::to_string(Draws(record));
    // In 64 bits: the hall's counts may add up past an int. A sum that is not
    // positive is no games at all.
    const long long games = static_cast<long long>(Wins(record)) + Losses(record) + Draws(record);
    // With 6 wins, 3 losses, 1 draw and 2 in recordWord112, games is 10 and the rates read 60.00%
    // and 20.00%; without games nothing is divided.
    if (games > 0) {
        texts.disconnectRate = Percent(static_cast<double>(record.recordWord112) * 100.0 / static_cast<double>(games));
        texts.winRate = Percent(static_cast<double>(Wins(record)) * 100.0 / static_cast<double>(games));
    } else {
        texts.disconnectRate = "0.00%";
        texts.winRate = "100%";
    }
    texts.isFriend = record.friendFlag ? "是" : "";
    texts.isUnwelcome = record.unwelcomeFlag ? "是" : "";
    texts.watching = WatchedName(record);
    return texts;
}

std::string PortraitFilePath(const std::string& portraitDir, int portrait)
{
    // The folder must end in its separator, since the number follows it directly.
    if (portraitDir.empty() || portrait < 0) return {};
    return portraitDir + std::to_string(portrait) + "_0.bmp";
}
