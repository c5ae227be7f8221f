/*
 * Turns a hand's round result into the Chinese text of the result dialog and works out the next
 * banker and his level. ComposeRoundSummary first puts the record's levels into range, which
 * changes the caller's record, and then joins the parts that the local helpers build from the
 * record and the context. For a chair outside the table the lookups answer an empty name or a
 * score of 0, so a bad chair number thins the text instead of reading outside an array.
 */
#include "game/RoundSummary.h"

#include <cstdlib>

#include "transport/Log.h"

namespace {

bool IsChair(int chair)
{
    return chair >= 0 && chair < kInfoChairs;
}

const std::string& NameOf(const std::array<std::string, kInfoChairs>& names, int chair)
{
    static const std::string none;
    return IsChair(chair) ? names[static_cast<size_t>(chair)] : none;
}

// Position 3 is the own seat and 0 to 2 follow it in chair order: with own chair 2, position 3
// gives 6 % 4 = 2 and position 0 gives chair 3.
int ChairAtPosition(int position, int ownChair)
{
    return (position + ownChair + 1) % kInfoChairs;
}

int ScoreChange(const RoundResultRecord& record, int chair)
{
    return IsChair(chair) ? record.table.scoreChange[chair] : 0;
}

std::string LevelName(const RoundSummaryContext& context, int level)
{
    return context.levelName ? context.levelName(level) : std::to_string(level);
}

std::string NextHandPart(const RoundResultRecord& record, const RoundSummaryContext& context)
{
    const NextHand next = NextHandOf(record, context.banker);
    return "下一局：\r\n庄：" + NameOf(context.chairNames, next.banker) + "\r\n打：" + LevelName(context, next.level) +
           "\r\n";
}

std::string WinnersPart(const RoundResultRecord& record, const RoundSummaryContext& context)
{
    const bool bankerWon = record.table.bankerSideKeeps != 0;
    const int b = context.banker;
    // The winners are the banker's pair or the other pair, each two chairs apart. With banker 3
    // beaten, first is 4 and second 6, which the modulo below turns into chairs 0 and 2.
    const int first = bankerWon ? b : b + 1;
    const int second = bankerWon ? b + 2 : b + 3;
    // A banker outside the chairs names nobody rather than a wrapped chair.
    const int firstChair = IsChair(b) ? first % kInfoChairs : -1;
    const int secondChair = IsChair(b) ? second % kInfoChairs : -1;
    const bool aceReward = record.level.aceArrivals > 0 && context.leastRank > 0;

    std::string text = NameOf(context.chairNames, firstChair) + "和" + NameOf(context.chairNames, secondChair);
    if (aceReward) text += "首先打过K";
    text += "获胜\r\n";
    if (aceReward) {
        // The reward is read from the size of the left seat's score change: 20 or -20 gives the
        // 20-point line, 19 the 5-point line. Widening before abs keeps the lowest int from
        // overflowing.
        const int leftChange = ScoreChange(record, ChairAtPosition(0, context.ownChair));
        text += std::abs(static_cast<long long>(leftChange)) >= 20 ? "奖励20分\r\n" : "奖励5分\r\n";
    }
    if (!bankerWon) {
        const int32_t flags = record.table.endFlags;
        if (flags & ResultFlag::kJackToBottom) text += "J到底\r\n";
        if (flags & ResultFlag::kQueenHalfway) text += "Q半截\r\n";
        if (flags & ResultFlag::kKingThree) text += "K三级\r\n";
        if (flags & ResultFlag::kRollingSlope) text += "轱辘坡\r\n";
    }
    return text;
}

std::string PointsPart(const RoundResultRecord& record)
{
    std::string text;
    if (record.level.bottomCount > 0) text += "奖励级数 " + std::to_string(record.level.bottomCount) + "\r\n";
    text += "闲家总得分：" + std::to_string(record.level.defendersPoints);
    if (record.table.bankerSideKeeps != 0 && record.level.defendersPoints == 0) text += "\t光头";
    return text + "\r\n\r\n";
}

std::string TotalsPart(const RoundResultRecord& record, const RoundSummaryContext& context)
{
    // A least rank of 0 shows the totals, a positive one shows them if the own score changed, and
    // a negative one leaves the part out.
    const bool shown =
        context.leastRank == 0 || (context.leastRank > 0 && ScoreChange(record, context.ownChair) != 0);
    if (!shown) return {};
    std::string text = "总输赢积分：\r\n";
    for (int position = 3; position >= 0; --position) {
        text += context.plateNames[static_cast<size_t>(position)] + "：" +
                std::to_string(ScoreChange(record, ChairAtPosition(position, context.ownChair))) + "分\r\n";
    }
    return text;
}

}  // namespace

NextHand NextHandOf(const RoundResultRecord& record, int presentBanker)
{
    NextHand next;
    const int banker = record.level.nextBanker;
    // The banker indexes levels just below, so he must be a chair by then. The level is clamped
    // here too, because this function may get a record that has not passed CheckNextHand.
    next.banker = IsChair(banker) ? banker : IsChair(presentBanker) ? presentBanker : 0;
    const int level = record.level.levels[next.banker];
    next.level = level < kMinLevel ? kMinLevel : level > kMaxLevel ? kMaxLevel : level;
    return next;
}

NextHand CheckNextHand(RoundResultRecord& record, int presentBanker)
{
    for (int chair = 0; chair < kInfoChairs; ++chair) {
        int32_t& level = record.level.levels[chair];
        // Logged before the clamp below, so that the log shows the value as received.
        if (level > kMaxLevel) LogWrite("round result: level %d of chair %d out of range", level, chair);
        if (level < kMinLevel) level = kMinLevel;
        if (level > kMaxLevel) level = kMaxLevel;
    }
    if (!IsChair(record.level.nextBanker))
        LogWrite("round result: next banker %d is no chair", record.level.nextBanker);
    return NextHandOf(record, presentBanker);
}

bool StartsNextHandByItself(const RoundResultRecord& record)
{
    return (record.table.continuation & kResultAutoStart) != 0;
}

std::string ComposeRoundSummary(RoundResultRecord& record, const RoundSummaryContext& context)
{
    CheckNextHand(record, context.banker);
    return PointsPart(record) + WinnersPart(record, context) + "\r\n" + NextHandPart(record, context) + "\r\n" +
           TotalsPart(record, context);
}
