#pragma once
// The text of the hand-result dialog, composed from the server's round result,
// and the next hand that the result asks for. Platform-neutral.

#include <array>
#include <functional>
#include <string>

#include "rules/HandRecords.h"

// Levels of the game: 1 the "2" .. 13 the ace.
constexpr int kMinLevel = 1;
constexpr int kMaxLevel = 13;

// Flag-word bits of a result that the summary names (when the defenders won).
namespace ResultFlag {
constexpr int32_t kJackToBottom = 0x10;  // "J到底"
constexpr int32_t kQueenHalfway = 0x20;  // "Q半截"
constexpr int32_t kKingThree = 0x40;     // "K三级"
constexpr int32_t kRollingSlope = 0x80;  // "轱辘坡"
}  // namespace ResultFlag

// Bit 0 of the continuation word: the next hand starts by itself.
constexpr int32_t kResultAutoStart = 0x1;

struct NextHand {
    int banker = 0;
    int level = kMinLevel;
};

// What the summary needs beside the record.
struct RoundSummaryContext {
    int banker = 0;       // the present banker's chair
    int leastRank = 0;    // the table state's least-rank value
    int ownChair = 0;     // the local chair (a looker-on's: the watched one)
    std::array<std::string, kInfoChairs> chairNames;  // by chair
    std::array<std::string, kInfoChairs> plateNames;  // as the seat plates show them, by screen position
    // The name of a level; a level outside the range is never asked for.
    std::function<std::string(int level)> levelName;
};

// Puts the four next-hand levels of the record into the level range (a value
// below it becomes the lowest level, above it the ace; out-of-range values are
// logged) and returns the next banker with his level. A next banker outside
// the chairs keeps the present banker, or chair 0 when that is no chair either.
NextHand CheckNextHand(RoundResultRecord& record, int presentBanker);

// The next banker and his level from a record whose levels were checked;
// reads the record only.
NextHand NextHandOf(const RoundResultRecord& record, int presentBanker);

bool StartsNextHandByItself(const RoundResultRecord& record);

// The summary: the points part, the winners, the next hand and the totals.
// Checks the record's levels first (CheckNextHand).
std::string ComposeRoundSummary(RoundResultRecord& record, const RoundSummaryContext& context);
