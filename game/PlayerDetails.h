#pragma once
// The player-details record of the hall (WM_COPYDATA kind 7): a PlayerRecord
// whose reserved words carry, for this game, the name of the player a
// looker-on watches; and the texts of the details popup. Platform-neutral.

#include <cstddef>
#include <string>
#include <string_view>

#include "framework/HallRecords.h"

// The watched player's name: filled in by the main frame before the popup shows it.
constexpr size_t kWatchedNameOffset = 192;
constexpr size_t kWatchedNameSize = 32;
static_assert(kWatchedNameOffset >= offsetof(PlayerRecord, reserved), "the watched name lies in the reserved words");
static_assert(kWatchedNameOffset + kWatchedNameSize <= sizeof(PlayerRecord), "the watched name ends inside the record");
static_assert(offsetof(PlayerRecord, recordWords120) == 120 && sizeof(PlayerRecord::recordWords120) >= 12,
              "wins, losses and draws are the words at 120, 124 and 128");

// A text field of a record up to its first zero, never past the field.
std::string RecordFieldText(const char* field, size_t size);

std::string WatchedName(const PlayerRecord& record);
// Stored cut to the field on a character boundary and zero-terminated.
void SetWatchedName(PlayerRecord& record, std::string_view name);

int Wins(const PlayerRecord& record);
int Losses(const PlayerRecord& record);
int Draws(const PlayerRecord& record);

// The popup's texts, in the order of its edits.
struct PlayerDetailsTexts {
    std::string name;
    std::string secondName;
    std::string wealthTitle;
    std::string silver;
    std::string levelTitle;
    std::string score;
    std::string experience;      // minutes played
    std::string disconnectRate;  // "%.2f%%"; "0.00%" without games
    std::string speed;
    std::string wins;
    std::string losses;
    std::string draws;
    std::string winRate;         // "%.2f%%"; "100%" without games
    std::string isFriend;        // "是" or empty
    std::string isUnwelcome;     // "是" or empty
    std::string watching;
};
PlayerDetailsTexts MakePlayerDetailsTexts(const PlayerRecord& record);

// "%s%d_0.bmp" in the portrait folder; empty without a folder or for a
// negative portrait number.
std::string PortraitFilePath(const std::string& portraitDir, int portrait);
