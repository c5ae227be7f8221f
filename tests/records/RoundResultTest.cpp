/*
 * Runs FillResultRecord at the end of a hand and checks the record by byte offset and by field.
 * ResultProbe replaces the rules with answers from script and keeps in seen what a rule found in
 * the record, which makes the order of the calls testable. The points and the bottom must be in
 * place before AdvanceLevels, its level change before NextBanker, and the next banker before
 * ComputeScoreDeltas. RoundResultTest sets the teams, the last trick and the bottom that the fill
 * reads.
 */
#include <vector>

#include <gtest/gtest.h>

#include "rules/CardLists.h"
#include "tests/records/RecordsTestSupport.h"

namespace recordstest {
namespace {

// The end-of-hand rules the result record is filled from, scripted, and what
// each of them found in the record when it ran.
class ResultProbe : public RecordsProbe {
public:
    // The defaults describe a hand in which the banker's side keeps the deal and the defenders did
    // not take the last trick. A test changes only the answers it is about.
    struct Script {
        int defendersPoints = 45;
        int defendersTookLast = 0;
        int multiplier = 0;
        int defendersWentUp = 0;
        int aceArrivals = 0;
        int levelChange = 2;
        int newLevels[4] = {3, 9, 3, 9};
        int nextBanker = 3;
        int bankerSideKeeps = 1;
        int scoreDeltas[4] = {20, -20, 20, -20};
    };
    // -99 means the rule has not run; no scripted answer or card has that value.
    struct Seen {
        int advancePoints = -99;
        int advanceBottom0 = -99;
        int nextBankerUp = -99;
        int nextBankerLevelChange = -99;
        int deltasNextBanker = -99;
    };

    int DefendersPoints() override { return script.defendersPoints; }
    int DefendersTookLastTrick(const int*) override { return script.defendersTookLast; }
    int BottomMultiplier(const int*) override { return script.multiplier; }
    // The current chair's play of the trick.
    int GetPlayOf(int chair, int* out64) override
    {
        // Clearing first gives a chair without a play an empty list and a count of 0. The chair >=
        // 0 test below keeps a current chair of -1 from matching a slot that also holds -1.
        FillMinusOne(out64, 64);
        for (int k = 0; k < 4; ++k)
            if (m_playChairs[k] == chair && chair >= 0) std::copy(m_plays[k], m_plays[k] + 64, out64);
        return CountNonNegative(out64, 64);
    }
    // This game's joker weights: 2 per small joker, 3 per big joker.
    int BottomPoints(const int* cards) override
    {
        // Only the first eight entries are read. The fixed deal's bottom holds all four jokers, so
        // it is worth 2 + 3 + 2 + 3 = 10.
        int points = 0;
        for (int i = 0; i < 8; ++i) {
            if (cards[i] == 104 || cards[i] == 106) points += 2;
            if (cards[i] == 105 || cards[i] == 107) points += 3;
        }
        return points;
    }
    int AdvanceLevels(RoundResultRecord* result, int, int* up, int* aces) override
    {
        // The record is read before anything is written to it. The new levels go to m_chairLevels
        // and not to the record, so they reach the record only if the fill copies them after this
        // call.
        seen.advancePoints = result->level.defendersPoints;
        seen.advanceBottom0 = result->level.bottom[0];
        result->level.levelChange = script.levelChange;
        std::copy(script.newLevels, script.newLevels + 4, m_chairLevels);
        *up = script.defendersWentUp;
        *aces = script.aceArrivals;
        return script.aceArrivals;
    }
    int NextBanker(const RoundResultRecord* result, int, int up) override
    {
        seen.nextBankerUp = up;
        seen.nextBankerLevelChange = result->level.levelChange;
        return script.nextBanker;
    }
    int BankerSideKeeps(const RoundResultRecord*, int, int) override { return script.bankerSideKeeps; }
    int ComputeScoreDeltas(const RoundResultRecord* result, int, int* scores, int*) override
    {
        // The score rule may depend on who deals next, so this notes whether that was already
        // stored.
        seen.deltasNextBanker = result->level.nextBanker;
        std::copy(script.scoreDeltas, script.scoreDeltas + 4, scores);
        return 1;
    }

    Script script;
    Seen seen;
};

class RoundResultTest : public RecordsTestOf<ResultProbe> {
protected:
    RoundResultTest()
    {
        // Round 5 is also the history column that the scores go to. Banker 1 and chair 3 are team
        // 0, chairs 0 and 2 are team 1.
        r.m_roundNumber = 5;
        r.m_banker = 1;
        const int teams[4] = {1, 0, 1, 0};
        for (int c = 0; c < 4; ++c) r.m_team[c] = teams[c];
    }
    // Chair 2 won the last trick with a play of the given type and cards.
    void LastTrickWonBy(int chair, int type, std::vector<int> cards)
    {
        // The play sits in slot 1 whichever chair is given, so it has to be found by matching
        // m_playChairs, as GetPlayOf does, and not by using the chair as an index.
        r.m_playChairs[1] = chair;
        r.m_playTypes[1] = type;
        FillMinusOne(r.m_plays[1], 64);
        std::copy(cards.begin(), cards.end(), r.m_plays[1]);
        // The current chair stands for the winner of the trick; without this the fill would look
        // up another chair's play.
        r.SetCurrentChair(chair);
    }
    void SetBottom(std::vector<int> cards)
    {
        // All 32 entries are reset so that no card of an earlier case remains.
        FillMinusOne(r.m_bottom, 32);
        std::copy(cards.begin(), cards.end(), r.m_bottom);
    }
};

TEST_F(RoundResultTest, SizesAlongTheChain)
{
    // Each class's size includes its base's, so 560, 580 and 776 are also the offsets where the
    // next parts begin. The last part is four hands of 156 bytes and 16 more: 776 + 624 + 16 =
    // 1416.
    EXPECT_EQ(r.GetResultSize(), 1416);
    EXPECT_EQ(r.CTrumpGameLogic::GetResultSize(), 776);
    EXPECT_EQ(r.CCardGameLogic::GetResultSize(), 580);
    EXPECT_EQ(r.CTableLogic::GetResultSize(), 560);
    EXPECT_EQ(sizeof(RoundResultRecord), 1416u);
}

TEST_F(RoundResultTest, EveryPartAtItsOffsetInTheOrderOfTheRules)
{
    r.script.aceArrivals = 1;
    r.script.defendersWentUp = 1;
    const RecordBytes result = Result();

    // The level rules ran on the bottom and the points, then the next banker,
    // then the table's part with the scores.
    EXPECT_EQ(r.seen.advancePoints, 45);
    EXPECT_EQ(r.seen.advanceBottom0, 100);
    EXPECT_EQ(r.seen.nextBankerUp, 1);
    EXPECT_EQ(r.seen.nextBankerLevelChange, 2);
    EXPECT_EQ(r.seen.deltasNextBanker, 3);

    EXPECT_EQ(result.Word(560), 1) << "ace arrivals";
    EXPECT_TRUE(result.AllZero(564, 580));
    EXPECT_EQ(result.Word(580), 45) << "defenders' points";
    EXPECT_EQ(result.Word(584), 0) << "took the last trick";
    EXPECT_EQ(result.Word(588), 0) << "multiplier";
    EXPECT_EQ(result.Word(592), 10) << "bottom count, deal kept";
    EXPECT_EQ(result.Words(596, 32), ListOf({100, 101, 102, 103, 104, 105, 106, 107}, 32));
    // Unused chairs hold 0 in the levels but -1 in the teams, so the two lists need different
    // expected tails.
    EXPECT_EQ(result.Words(724, 8), (std::vector<int32_t>{3, 9, 3, 9, 0, 0, 0, 0}));
    EXPECT_EQ(result.Word(756), 3) << "next banker";
    EXPECT_EQ(result.Word(760), 2) << "level change";
    EXPECT_TRUE(result.AllZero(768, 776));
    // A hand is 39 words, or 156 bytes: the 25 cards dealt, then -1.
    for (int c = 0; c < 4; ++c)
        EXPECT_EQ(result.Words(776 + 156 * static_cast<size_t>(c), 39), ListOf(DealtHand(deal, c), 39)) << c;
    EXPECT_TRUE(result.AllZero(1400, 1416));

    // The table's part.
    EXPECT_EQ(result.Word(8), 4) << "chairs";
    EXPECT_EQ(result.Word(12), 5) << "round";
    EXPECT_EQ(result.Word(16), 1) << "banker";
    EXPECT_EQ(result.Words(20, 8), (std::vector<int32_t>{1, 0, 1, 0, -1, -1, -1, -1}));
    EXPECT_EQ(result.Word(52), 1) << "banker side keeps";
    EXPECT_EQ(result.Words(288, 4), (std::vector<int32_t>{20, -20, 20, -20}));
}

TEST_F(RoundResultTest, DefendersPointsGrowByTheBottomWhenTheyTookTheLastTrick)
{
    LastTrickWonBy(2, 1, {51});
    r.script.defendersTookLast = 1;
    // This game's multiplier is 0: the points stay.
    RecordBytes result = Result();
    // The four words are the points, the last trick flag, the multiplier and the bottom count: 45
    // + 0 * 10 stays 45.
    EXPECT_EQ(result.Words(580, 4), (std::vector<int32_t>{45, 1, 0, 10}));
    EXPECT_EQ(r.seen.advancePoints, 45);

    // A multiplier of the family's other games counts the bottom in.
    ResultProbe::Seen cleared;
    // Without this reset, a value left from the first fill could pass for one seen in the second.
    r.seen = cleared;
    r.script.multiplier = 2;
    result = Result();
    // The bottom's 10 counts twice, giving 65, and AdvanceLevels must already see that sum.
    EXPECT_EQ(result.Words(580, 3), (std::vector<int32_t>{45 + 2 * 10, 1, 2}));
    EXPECT_EQ(r.seen.advancePoints, 65);
}

TEST_F(RoundResultTest, ThisGamesBottomCount)
{
    struct Case {
        const char* what;
        int keeps, tookLast, lastType;
        std::vector<int> lastCards, bottom;
        int expected;
    };
    const std::vector<int> jokers = {104, 105, 2, 3, 4, 5, 6, 7};   // 2 + 3
    const std::vector<int> plain = {0, 1, 2, 3, 4, 5, 6, 7};
    // With the deal kept, the count is the bottom's plain value, 2 + 3 = 5. When the deal passes
    // it is 4, and jokers in the defenders' winning play add their weights for types 1, 2 and 16:
    // 4 + 3 = 7, 4 + 2 + 2 = 8, 4 + 2 + 2 + 3 + 3 = 14. Types 4 and 256 add nothing, and neither
    // does a last trick taken by the banker's side.
    const Case cases[] = {
        {"deal kept", 1, 1, 1, {105}, jokers, 5},
        {"deal passes", 0, 0, 1, {105}, jokers, 4},
        {"passes, defenders' big joker single", 0, 1, 1, {105}, jokers, 7},
        {"passes, defenders' small joker pair", 0, 1, 2, {104, 106}, jokers, 8},
        {"passes, defenders' joker tractor", 0, 1, 16, {104, 106, 105, 107}, jokers, 14},
        {"passes, defenders' throw", 0, 1, 256, {105, 107}, jokers, 4},
        {"passes, defenders' triple", 0, 1, 4, {105, 107}, jokers, 4},
        {"passes, banker side took the last trick", 0, 0, 2, {104, 106}, jokers, 4},
        {"passes, no joker in the bottom", 0, 0, 1, {3}, plain, 0},
    };
    for (const Case& c : cases) {
        r.script.bankerSideKeeps = c.keeps;
        r.script.defendersTookLast = c.tookLast;
        LastTrickWonBy(2, c.lastType, c.lastCards);
        SetBottom(c.bottom);
        EXPECT_EQ(Result().Word(592), c.expected) << c.what;
    }
}

TEST_F(RoundResultTest, EndHandsHoldWhatIsLeft)
{
    // Chair 0 played everything, chair 2 all but its last card.
    int played[64];
    FillMinusOne(played, 64);
    for (int d = 0; d < 25; ++d) played[d] = deal.Card(0, d);
    r.RemovePlayed(0, played);
    for (int d = 0; d < 24; ++d) played[d] = deal.Card(2, d);
    // Entry 24 still holds chair 0's last card from the first list, so it is turned into an end
    // mark before chair 2's cards are removed.
    played[24] = -1;
    r.RemovePlayed(2, played);

    const RecordBytes result = Result();
    EXPECT_EQ(result.Words(776, 39), ListOf({}, 39));
    // The card left was dealt last, at place 24, but is expected first: the record lists the
    // remaining cards without gaps. Its code is 4 * 24 + 2 = 98.
    EXPECT_EQ(result.Words(776 + 2 * 156, 39), ListOf({deal.Card(2, 24)}, 39));
    EXPECT_EQ(result.Words(776 + 156, 39), ListOf(DealtHand(deal, 1), 39));
}

TEST_F(RoundResultTest, RoundHistoryStopsAtItsLastRound)
{
    struct Case {
        int round;
        bool counted;
    };
    // Column 0 of the history is a running total and columns 1 to 99 are rounds. A round number
    // outside that range changes neither, so the total stays equal to what the columns can show.
    const Case cases[] = {{1, true}, {5, true}, {99, true}, {100, false}, {250, false}, {0, false}, {-3, false}};
    for (const Case& c : cases) {
        std::memset(r.m_roundHistory, 0, sizeof r.m_roundHistory);
        // A total already present for chair 1 shows that the score is added and not stored over
        // it: 7 - 20 = -13.
        r.m_roundHistory[1][0] = 7;
        r.m_roundNumber = c.round;
        Result();
        for (int chair = 0; chair < 4; ++chair) {
            const int delta = c.counted ? r.script.scoreDeltas[chair] : 0;
            EXPECT_EQ(r.m_roundHistory[chair][0], (chair == 1 ? 7 : 0) + delta) << c.round << " " << chair;
            if (c.round >= 1 && c.round < 100) {
                EXPECT_EQ(r.m_roundHistory[chair][c.round], delta) << c.round;
            }
        }
        int sum = 0;
        // Counting the nonzero entries catches a score written to a wrong column: a counted round
        // leaves one per chair.
        for (int chair = 0; chair < 4; ++chair)
            for (int round = 1; round < 100; ++round) sum += r.m_roundHistory[chair][round] != 0;
        EXPECT_EQ(sum, c.counted ? 4 : 0) << c.round;
    }
}

TEST_F(RoundResultTest, HistoryReachesTheNextTableInfo)
{
    Result();
    // The history starts at byte 1160 with 100 words, or 400 bytes, per chair. Round 5 is
    // therefore 20 bytes into a row, and the total equals that round's score because only one hand
    // was filled.
    const RecordBytes info = TableInfo(0);
    EXPECT_EQ(info.Word(1160), 20);
    EXPECT_EQ(info.Word(1160 + 4 * 5), 20);
    EXPECT_EQ(info.Word(1160 + 400 + 4 * 5), -20);
}

TEST_F(RoundResultTest, ReadBackFieldByField)
{
    r.script.aceArrivals = 2;
    const RecordBytes bytes = Result();
    // The view points into bytes, which has to outlive it.
    const RoundResultRecord* result = ViewRecord<RoundResultRecord>(bytes.Data(), 1416);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->table.chairCount, 4);
    EXPECT_EQ(result->table.banker, 1);
    EXPECT_EQ(result->table.scoreChange[1], -20);
    EXPECT_EQ(result->level.aceArrivals, 2);
    EXPECT_EQ(result->level.defendersPoints, 45);
    EXPECT_EQ(result->level.bottom[5], 105);
    EXPECT_EQ(result->level.levels[3], 9);
    EXPECT_EQ(result->level.nextBanker, 3);
    EXPECT_EQ(result->level.levelChange, 2);
    EXPECT_EQ(result->game.hands[3][0], deal.Card(3, 0));
    // Place 25 is the first after the 25 cards dealt.
    EXPECT_EQ(result->game.hands[3][25], -1);
    EXPECT_EQ(ViewRecord<RoundResultRecord>(bytes.Data(), 1415), nullptr);
    EXPECT_EQ(r.FillResultRecord(nullptr, 0, 0), 0);
}

}  // namespace
}  // namespace recordstest
