/*
 * Exercises the settlement of a finished hand, first rule by rule and then as a whole. Score and
 * silver changes come from outcome units or from deltas the test supplies; fees, tax and the loss
 * limit then adjust the silver before the result goes into a record and on to the players. Later
 * tests cover what is derived from that record: rows for the server, the player table and a saved
 * result applied again. Tests that skip CheckStart set m_silverMode or the start parameters by
 * hand, because the fee and silver steps depend on them.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "tests/table/TableTestSupport.h"

using tabletest::MakeUser;
using tabletest::OpenParams;
using tabletest::ResultBuffer;
using tabletest::TableProbe;
using tabletest::WordAt;

namespace {

using Row = std::array<int, 4>;

// Turns a plain array of four into a Row so that one comparison covers all chairs and a failure
// prints them together. The pointer must refer to at least four ints.
Row Arr(const int* v)
{
    return {v[0], v[1], v[2], v[3]};
}

// A table whose score deltas the test chooses, standing in for the game's own rule.
class DeltaProbe : public TableProbe {
public:
    // Ignores the record and hands out the prepared rows, so the expected numbers depend on the
    // settlement steps and not on a game's scoring.
    int ComputeScoreDeltas(const RoundResultRecord*, int, int* scores, int* silver) override
    {
        for (int c = 0; c < 4; ++c) {
            scores[c] = scoreDeltas[c];
            silver[c] = silverDeltas[c];
        }
        return 1;
    }
    // Both rows start at zero; a test that does not set them adds no deltas of its own.
    Row scoreDeltas = {};
    Row silverDeltas = {};
};

IdTextMap Titles()
{
    IdTextMap map;
    for (int i = 0; i < 20; ++i) {
        IdTextRecord r;
        r.id = i;
        // The text is 20 characters long on purpose: it exceeds the 16-byte title slot of a result
        // record, so the tests can see it being cut, yet fits whole into a player table row.
        std::snprintf(r.text, sizeof r.text, "title-%02d-padded-long", i);
        map[i] = r;
    }
    return map;
}

}  // namespace

TEST(Settlement, TaxInModeSix)
{
    // Tax is counted per whole hundred of the win: 250 has two hundreds at rate 2, which makes 4,
    // and 10001 pays the same 200 as 10000. A win of exactly 100 is still free. For 30000 the rate
    // is doubled to 4, giving 300 x 4 = 1200, and for 100000 it stands at the cap of 5, giving
    // 5000.
    struct Case {
        int win;
        int tax;
    };
    // Rate 2: the steps of the multiplier and the cap of 5 per 100.
    const Case cases[] = {{100, 0}, {101, 2}, {250, 4}, {10000, 200}, {10001, 200}, {20000, 400},
                          {30000, 1200}, {100000, 5000}, {150000, 7500}, {0, 0}};
    for (const Case& c : cases) {
        TableProbe t;
        t.m_startParams.feeMode = 6;
        t.m_startParams.taxRate = 2;
        int changes[4] = {c.win, -c.win, 0, 0};
        // The nines are leftovers that ComputeTax has to overwrite, also for the loser, who pays
        // no tax in this mode.
        int tax[4] = {9, 9, 9, 9};
        EXPECT_EQ(t.ComputeTax(changes, tax), c.tax) << c.win;
        EXPECT_EQ(tax[0], c.tax) << c.win;
        EXPECT_EQ(changes[0], c.win - c.tax) << c.win;
        EXPECT_EQ(changes[1], -c.win) << c.win;
        EXPECT_EQ(tax[1], 0);
    }
}

TEST(Settlement, FixedFeeInModeOneIsTakenFromWinnersWhenAChairCannotPay)
{
    TableProbe t;
    t.SeatAll();
    // Chair 2 has 10 silver and cannot pay the 50, so its share moves to the one winner. Chair 0
    // pays 50 + 50 and drops from 200 to 100, while chairs 1 and 3 pay their own 50 on top of
    // their losses. The total stays at 4 x 50 = 200.
    t.m_chairPlayer[2]->silver = 10;
    t.m_startParams.feeMode = 1;
    t.m_startParams.fixedFee = 50;
    int changes[4] = {200, -100, -30, -70};
    int tax[4] = {};
    EXPECT_EQ(t.ComputeTax(changes, tax), 200);
    EXPECT_EQ(Arr(changes), (Row{100, -150, -30, -120}));
    EXPECT_EQ(Arr(tax), (Row{100, 50, 0, 50}));

    // Other modes take nothing.
    for (int mode : {0, 7, 8, 9}) {
        t.m_startParams.feeMode = mode;
        int same[4] = {200, -100, -30, -70};
        EXPECT_EQ(t.ComputeTax(same, tax), 0) << mode;
        EXPECT_EQ(Arr(same), (Row{200, -100, -30, -70}));
        // The tax array still holds the amounts of the previous call, so zeros here mean it was
        // cleared and not merely skipped.
        EXPECT_EQ(Arr(tax), (Row{0, 0, 0, 0}));
    }
}

TEST(Settlement, LossLimitAtTheLowestSilver)
{
    // The sum field is the return value: what the four changes add up to after the limit. It is 0
    // when the cut and the give-back match, and can be off through rounding or when the wins are
    // too small to cover the cut.
    struct Case {
        const char* what;
        int rules;
        Row silver;
        Row changes;
        Row expected;
        int sum;
    };
    // By default the lowest silver at the table, winners included, caps each loss. In the first
    // case both losers are cut from 1000 to 300, which frees 1400 of the 2000 won, so each winner
    // returns 1000 x 1400 / 2000 = 700 and keeps 300. With -1000 against 1, 998 and 1 the cut is
    // 900; the shares 0.9, 898.2 and 0.9 round up to 1, 899 and 1, which leaves a sum of -1. With
    // kLossCapOwnSilver each loser is measured against his own silver instead.
    const Case cases[] = {
        {"two poor losers, the winners give the cut back in proportion", 0, {5000, 300, 5000, 300},
         {1000, -1000, 1000, -1000}, {300, -300, 300, -300}, 0},
        {"a rich loser pays no more than the poorest can", 0, {5000, 300, 5000, 5000}, {-1000, 1000, 0, 0},
         {-300, 300, 0, 0}, 0},
        {"uneven wins round up", 0, {100, 1000, 1000, 1000}, {-400, 100, 200, 100}, {-100, 25, 50, 25}, 0},
        {"rounding up takes at least the cut back", 0, {100, 1000, 1000, 1000}, {-1000, 1, 998, 1},
         {-100, 0, 99, 0}, -1},
        {"a winner never gives back more than he won", 0, {100, 1000, 1000, 1000}, {-1000, 100, 0, 0},
         {-100, 0, 0, 0}, -100},
        {"each loser at most his own silver", RuleFlags::kLossCapOwnSilver, {5000, 300, 5000, 300},
         {-1000, 1500, -1000, 500}, {-1000, 1500, -1000, 500}, 0},
        {"own silver, a poor loser is cut", RuleFlags::kLossCapOwnSilver, {5000, 300, 5000, 5000},
         {1400, -1000, 0, 0}, {700, -300, 0, 0}, 400},
        {"nobody won: the losses are cut, nothing is divided", 0, {100, 5000, 5000, 5000}, {-500, -500, 0, 0},
         {-100, -100, 0, 0}, -200},
        {"no silver at all: nobody loses", 0, {0, 5000, 5000, 5000}, {-500, 500, 0, 0}, {0, 0, 0, 0}, 0},
    };
    for (const Case& c : cases) {
        TableProbe t(4, c.rules);
        t.SeatAll();
        int changes[4];
        // ApplyLossLimit changes the array in place, so the constant case is copied first.
        std::copy(c.changes.begin(), c.changes.end(), changes);
        EXPECT_EQ(t.ApplyLossLimit(c.silver.data(), changes), c.sum) << c.what;
        EXPECT_EQ(Arr(changes), c.expected) << c.what;
    }
}

TEST(Settlement, FeesInModesSevenToNine)
{
    // The rate counts in ten-thousandths. In mode 8 the lowest positive silver sets one fee for
    // the table: 1001 x 150 / 10000 is 15.015 and rounds up to 16. If that lowest silver is below
    // the threshold nobody pays, and a chair with 0 silver is passed over and pays 0. Mode 9 works
    // chair by chair: 900 is below the threshold and free, while 1000 just meets it and pays 15.
    struct Case {
        const char* what;
        int mode;
        int fee;
        int rate;
        int threshold;
        Row silver;
        Row fees;
    };
    const Case cases[] = {
        {"fixed fee, at most the silver", 7, 30, 0, 0, {1000, 20, 500, 500}, {30, 20, 30, 30}},
        {"share of the lowest positive silver", 8, 0, 150, 1000, {2000, 5000, 3000, 1001}, {16, 16, 16, 16}},
        {"lowest positive silver below the threshold", 8, 0, 150, 1000, {2000, 900, 3000, 5000}, {0, 0, 0, 0}},
        {"a chair without silver does not set the share", 8, 0, 100, 1000, {0, 2000, 3000, 5000}, {0, 20, 20, 20}},
        {"share of each chair's own silver", 9, 0, 150, 1000, {2000, 900, 10000, 1000}, {30, 0, 150, 15}},
    };
    for (const Case& c : cases) {
        TableProbe t;
        t.SeatAll();
        // CheckStart is not called here, so the silver mode has to be switched on by hand; without
        // it ComputeFee takes nothing.
        t.m_silverMode = 1;
        t.m_startParams.feeMode = c.mode;
        t.m_startParams.fixedFee = c.fee;
        t.m_startParams.feeRate = c.rate;
        t.m_startParams.feeThreshold = c.threshold;
        int rest[4];
        int fees[4];
        int changes[4] = {0, 0, 0, 0};
        EXPECT_EQ(t.ComputeFee(c.silver.data(), rest, changes, fees), c.fees[0] + c.fees[1] + c.fees[2] + c.fees[3])
            << c.what;
        EXPECT_EQ(Arr(fees), c.fees) << c.what;
        for (int i = 0; i < 4; ++i) {
            // The rest is the silver after the fee, and the fee is also booked into the changes as
            // a negative amount.
            EXPECT_EQ(rest[i], c.silver[i] - c.fees[i]) << c.what;
            EXPECT_EQ(changes[i], -c.fees[i]) << c.what;
        }
    }
}

TEST(Settlement, TheLossLimitWorksOnWhatIsLeftAfterTheFee)
{
    TableProbe t;
    t.SeatAll();
    t.m_silverMode = 1;
    t.m_startParams.feeMode = 7;
    t.m_startParams.fixedFee = 30;
    const int silver[4] = {1000, 20, 500, 500};
    int rest[4];
    int fees[4];
    int changes[4] = {200, -200, 0, 0};
    // The fees are 30 + 20 + 30 + 30 = 110. They leave 970, 0, 470 and 470, and it is this
    // remaining silver, with its lowest value of 0, that the loss limit works on.
    EXPECT_EQ(t.ComputeFee(silver, rest, changes, fees), 110);
    // Chair 1 had 20: the fee takes it all, so it can lose nothing more and the winner gets nothing.
    EXPECT_EQ(Arr(changes), (Row{-30, -20, -30, -30}));

    t.m_silverMode = 0;   // fees only in the silver mode
    int unchanged[4] = {200, -200, 0, 0};
    // Outside the silver mode the rest is still filled in, with the full silver, so callers can
    // use it either way.
    EXPECT_EQ(t.ComputeFee(silver, rest, unchanged, fees), 0);
    EXPECT_EQ(Arr(unchanged), (Row{200, -200, 0, 0}));
    EXPECT_EQ(Arr(rest), (Row{1000, 20, 500, 500}));
}

TEST(Settlement, ZeroSumCheckDropsChangesThatMakeSilver)
{
    TableProbe t;
    // The changes add up to 10 and the fee of 10 comes on top, so 20 silver would appear from
    // nowhere. The check answers 0 and clears both arrays. Below, -10 plus 10 gives 0 and
    // everything stays.
    int changes[4] = {-90, 100, 0, 0};
    int fees[4] = {0, 10, 0, 0};
    EXPECT_EQ(t.CheckZeroSum(changes, fees, 10), 0);
    EXPECT_EQ(Arr(changes), (Row{0, 0, 0, 0}));
    EXPECT_EQ(Arr(fees), (Row{0, 0, 0, 0}));
    int balanced[4] = {-100, 90, 0, 0};
    int taxes[4] = {0, 10, 0, 0};
    EXPECT_EQ(t.CheckZeroSum(balanced, taxes, 10), 1);
    EXPECT_EQ(Arr(balanced), (Row{-100, 90, 0, 0}));
}

TEST(Settlement, HandsSettleWithEachFeeMode)
{
    // Mode 6 taxes winners alone: 3000 has 30 hundreds, at rate 2 that is 60. Modes 1 and 7 take
    // the fixed 100 from everyone, mode 8 takes 10000 x 150 / 10000 = 150 and mode 9 takes 200.
    // Mode 6 also ignores the silver-base cap, so its base is 64 where the others get 50.
    struct Case {
        int mode;
        Row silverChange;
        Row tax;
        int silverBase;
    };
    // Everybody holds 10000 silver; the deltas are +-3000; the silver-base cap is 50.
    const Case cases[] = {
        {0, {3000, -3000, 3000, -3000}, {0, 0, 0, 0}, 50},
        {1, {2900, -3100, 2900, -3100}, {100, 100, 100, 100}, 50},
        {6, {2940, -3000, 2940, -3000}, {60, 0, 60, 0}, 64},
        {7, {2900, -3100, 2900, -3100}, {100, 100, 100, 100}, 50},
        {8, {2850, -3150, 2850, -3150}, {150, 150, 150, 150}, 50},
        {9, {2800, -3200, 2800, -3200}, {200, 200, 200, 200}, 50},
    };
    const IdTextMap titles = Titles();
    for (const Case& c : cases) {
        DeltaProbe t;
        t.SeatAll(100, 10000, 0x6);
        TableStartParams p = OpenParams();
        p.feeMode = c.mode;
        p.fixedFee = 100;
        p.taxRate = 2;
        p.silverBaseCap = 50;
        // Different rates keep modes 8 and 9 apart; with equal silver at all chairs the same rate
        // would give the same fees.
        p.feeRate = c.mode == 8 ? 150 : 200;
        p.feeThreshold = 5000;
        int chair;
        ASSERT_EQ(t.CheckStart(&chair, p), 1);
        ASSERT_EQ(t.m_silverBase, c.silverBase) << c.mode;
        t.scoreDeltas = {20, -20, 20, -20};
        t.silverDeltas = {3000, -3000, 3000, -3000};

        ResultBuffer result;
        ASSERT_EQ(t.SettleHand(result.Record(), 0, 0, 0, &titles), 1);
        const ResultTablePart part = result.Part();
        EXPECT_EQ(part.chairCount, 4);
        EXPECT_EQ(part.roundNumber, 1);
        EXPECT_EQ(part.silverBase, c.silverBase);
        EXPECT_EQ(part.scoreBase, 5);
        EXPECT_EQ(Arr(part.scoreBefore), (Row{100, 100, 100, 100}));
        EXPECT_EQ(Arr(part.silverBefore), (Row{10000, 10000, 10000, 10000}));
        EXPECT_EQ(Arr(part.scoreChange), (Row{20, -20, 20, -20}));
        EXPECT_EQ(Arr(part.silverChange), c.silverChange) << "mode " << c.mode;
        EXPECT_EQ(Arr(part.tax), c.tax) << "mode " << c.mode;
        EXPECT_EQ(Arr(part.levelIndex), (Row{4, 3, 4, 3}));   // 120 and 80
        EXPECT_STREQ(std::string(part.titles[1], 16).c_str(), "title-03-padded");
        // The last byte of the 16-byte slot is the terminator, so 15 characters of the title
        // survive.
        EXPECT_EQ(part.titles[1][15], '\0');
        EXPECT_EQ(part.settlementSilverBase, c.silverBase);
        // The record has room for eight teams; the slots beyond the four chairs are marked -1
        // because 0 is a real team.
        for (int i = 4; i < 8; ++i) EXPECT_EQ(part.teams[i], -1);
        // The players now hold the new values.
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(t.m_chairPlayer[i]->silver, 10000 + c.silverChange[i]) << "mode " << c.mode;
            EXPECT_EQ(t.m_chairPlayer[i]->score, 100 + t.scoreDeltas[i]);
            EXPECT_EQ(t.m_chairPlayer[i]->levelIndex, part.levelIndex[i]);
        }
    }
}

TEST(Settlement, OutcomeUnitsStartTheChanges)
{
    DeltaProbe t;
    t.SeatAll(100, 10000, 0x6);
    int chair;
    ASSERT_EQ(t.CheckStart(&chair, OpenParams()), 1);   // score base 5, silver base 64, mode 0
    // Units are multiplied by the two bases from the start: 2 x 5 = 10 score and 2 x 64 = 128
    // silver. The deltas are left at zero, so the units alone make up the changes.
    const int units[4] = {2, -2, 1, -1};
    std::copy(std::begin(units), std::end(units), t.m_outcomeUnit);
    ResultBuffer result;
    ASSERT_EQ(t.FillResultRecord(result.Record(), 0, 0), 1);
    const ResultTablePart part = result.Part();
    EXPECT_EQ(Arr(part.outcomeUnits), (Row{2, -2, 1, -1}));
    EXPECT_EQ(Arr(part.scoreUnits), (Row{10, -10, 5, -5}));
    EXPECT_EQ(Arr(part.silverUnits), (Row{128, -128, 64, -64}));
    EXPECT_EQ(Arr(part.scoreChange), (Row{10, -10, 5, -5}));
    EXPECT_EQ(Arr(part.silverChange), (Row{128, -128, 64, -64}));
}

TEST(Settlement, NoSilverIsSettledOutsideTheSilverMode)
{
    // Flag 0x2 without 0x4 keeps the silver mode off. The record still carries the full 3000,
    // although chair 1 holds 100.
    DeltaProbe t;
    t.SeatAll(100, 10000, 0x2);
    int chair;
    ASSERT_EQ(t.CheckStart(&chair, OpenParams()), 1);
    t.silverDeltas = {3000, -3000, 3000, -3000};
    t.m_chairPlayer[1]->silver = 100;
    ResultBuffer result;
    ASSERT_EQ(t.SettleHand(result.Record(), 0, 0, 0, nullptr), 1);
    // Without the silver mode no loss limit applies, and the players' silver stays.
    EXPECT_EQ(Arr(result.Part().silverChange), (Row{3000, -3000, 3000, -3000}));
    EXPECT_EQ(t.m_chairPlayer[1]->silver, 100);
}

TEST(Settlement, AHandWithoutResultChangesNothing)
{
    DeltaProbe t;
    t.SeatAll(100, 10000, 0x6);
    int chair;
    ASSERT_EQ(t.CheckStart(&chair, OpenParams()), 1);
    t.scoreDeltas = {20, -20, 20, -20};
    t.silverDeltas = {3000, -3000, 3000, -3000};
    // A score of 100 would give level index 4. The 6 set here shows that a hand without result
    // carries the player's own index into the record and does not work out a new one.
    t.m_chairPlayer[2]->levelIndex = 6;
    ResultBuffer result;
    // The fourth argument, 1 here and 0 in the other tests, marks the hand as having no result;
    // the prepared deltas must then have no effect.
    ASSERT_EQ(t.SettleHand(result.Record(), 0, 0, 1, nullptr), 1);
    const ResultTablePart part = result.Part();
    EXPECT_EQ(Arr(part.scoreChange), (Row{0, 0, 0, 0}));
    EXPECT_EQ(Arr(part.silverChange), (Row{0, 0, 0, 0}));
    EXPECT_EQ(part.levelIndex[2], 6);
    EXPECT_EQ(t.m_chairPlayer[0]->silver, 10000);
    EXPECT_EQ(t.m_chairPlayer[0]->score, 100);
}

TEST(Settlement, SilverNeverGoesBelowZero)
{
    TableProbe t;
    t.SeatAll();
    t.m_silverMode = 1;
    ResultBuffer result;
    ResultTablePart part = result.Part();
    part.silverBefore[0] = 100;
    part.silverChange[0] = -300;
    part.scoreBefore[0] = 10;
    part.scoreChange[0] = -30;
    // Part returns a copy, so the edited values have to be written back before the record is
    // applied.
    result.SetPart(part);
    t.ApplyResultToPlayers(result.Record());
    // The new values come from the record's before and change fields, not from what the player
    // holds: 100 - 300 is held at 0, while 10 - 30 stays -20.
    EXPECT_EQ(t.m_chairPlayer[0]->silver, 0);
    EXPECT_EQ(t.m_chairPlayer[0]->score, -20);   // scores may go negative
}

TEST(Settlement, SavedValuesStandInForThePlayers)
{
    TableProbe t;
    t.SeatAll(100, 10000, 0x6);
    // The flags must be set before CheckStart, which takes over the players' words and saves their
    // values at the same moment.
    for (int c = 0; c < 4; ++c) t.m_chairPlayer[c]->secondFlags = 0x8000000;
    t.m_chairPlayer[1]->followWords[0] = 41;
    t.m_chairPlayer[1]->nextWord = 43;
    int chair;
    ASSERT_EQ(t.CheckStart(&chair, OpenParams()), 1);
    EXPECT_EQ(t.m_savedValues[1][0], 1002);
    EXPECT_EQ(t.m_savedValues[1][1], 41);
    EXPECT_EQ(t.m_savedValues[1][8], 43);
    t.m_chairPlayer[1]->silver = 5;
    t.m_chairPlayer[1]->score = 7;
    ResultBuffer result;
    t.FillPlayerValues(result.Record());
    // The player was changed after the start, yet the record still gets the saved 10000 and 100.
    // SaveChairValues refreshes the copy for one chair, and the next fill then sees 5 and 7. Chair
    // 9 does not exist and is refused with 0.
    EXPECT_EQ(result.Part().silverBefore[1], 10000);
    EXPECT_EQ(result.Part().scoreBefore[1], 100);
    EXPECT_EQ(t.SaveChairValues(1), 1);
    t.FillPlayerValues(result.Record());
    EXPECT_EQ(result.Part().silverBefore[1], 5);
    EXPECT_EQ(result.Part().scoreBefore[1], 7);
    EXPECT_EQ(t.SaveChairValues(9), 0);
}

TEST(Settlement, RowsForTheServer)
{
    DeltaProbe t;
    t.SeatAll(100, 10000, 0x6);
    int chair;
    ASSERT_EQ(t.CheckStart(&chair, OpenParams()), 1);
    t.scoreDeltas = {20, -20, 0, 0};
    t.silverDeltas = {300, -300, 0, 0};
    const IdTextMap titles = Titles();
    ResultBuffer result;
    ASSERT_EQ(t.SettleHand(result.Record(), 0, 0, 0, &titles), 1);
    t.clock.Advance(181'000);

    // A header of 36 bytes is followed by one row of 116 bytes per chair. The 0xEE filling makes
    // words that the function leaves untouched recognisable.
    std::vector<unsigned char> buffer(36 + 4 * 116, 0xEE);
    ASSERT_EQ(t.FillSettlementRows(result.Record(), 0, 0, 555, buffer.data(), buffer.data() + 36), 1);
    const unsigned char* head = buffer.data();
    EXPECT_EQ(WordAt(head, 0), 4);
    EXPECT_EQ(WordAt(head, 4), 7);
    EXPECT_EQ(WordAt(head, 8), 555);
    EXPECT_EQ(WordAt(head, 12), static_cast<int32_t>(0xEEEEEEEE));   // not ours
    EXPECT_EQ(WordAt(head, 16), 0);
    const unsigned char* row = head + 36 + 116;   // chair 1
    EXPECT_EQ(WordAt(row, 0), 1002);
    EXPECT_EQ(WordAt(row, 4), 7);
    EXPECT_EQ(WordAt(row, 8), 3);
    EXPECT_EQ(WordAt(row, 12), 1);
    EXPECT_EQ(WordAt(row, 16), 555);
    EXPECT_EQ(WordAt(row, 20), 5);
    EXPECT_EQ(WordAt(row, 24), 64);
    EXPECT_EQ(WordAt(row, 28), 100);
    EXPECT_EQ(WordAt(row, 32), 10000);
    EXPECT_EQ(WordAt(row, 36), 3);
    // The clock was moved by 181000 milliseconds after the start, and the row holds the duration
    // in whole seconds.
    EXPECT_EQ(WordAt(row, 40), 181);
    // The words at 52, 56 and 60 mark a win, a loss and no change; one of the three is set. Chair
    // 1 lost, and chair 2 further down has its mark at 60.
    EXPECT_EQ(WordAt(row, 52), 0);
    EXPECT_EQ(WordAt(row, 56), 1);
    EXPECT_EQ(WordAt(row, 60), 0);
    EXPECT_EQ(WordAt(row, 64), -20);
    EXPECT_EQ(WordAt(row, 68), -300);
    // The score after the hand is 80, which is level index 3, and the title that follows belongs
    // to that index.
    EXPECT_EQ(WordAt(row, 72), 3);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(row + 76)), "title-03-padded");
    EXPECT_EQ(WordAt(head + 36 + 2 * 116, 60), 1);   // chair 2: no change

    t.AddTotals(buffer.data() + 36);
    EXPECT_EQ(t.m_chairPlayer[3]->total, 3);

    // A win at the limit is reported when the rule asks for it.
    t.m_ruleFlags |= RuleFlags::kSettleWinLimit;
    // The limit is inclusive despite the method's name: chair 0 won 300, which counts at a limit
    // of 300 and no longer at 301.
    t.m_startParams.winLimit = 300;
    EXPECT_EQ(t.WinAboveLimit(result.Record()), 1);
    t.m_startParams.winLimit = 301;
    EXPECT_EQ(t.WinAboveLimit(result.Record()), 0);
    // Chair 0 loses flag 0x4, so the next CheckStart turns the silver mode off. The header word at
    // 16, which was 0 before, then reads 1.
    t.m_chairPlayer[0]->flags = 0x2;
    t.CheckStart(&chair, OpenParams());
    t.FillSettlementRows(result.Record(), 0, 0, 1, buffer.data(), buffer.data() + 36);
    EXPECT_EQ(WordAt(head, 16), 0x1);
}

TEST(Settlement, PlayerTableNeedsEveryChairReady)
{
    TableProbe t;
    t.SeatAll(250, 777, 0x6);
    // A score of 250 would be level 5, so distinct small indexes show that the row takes the index
    // stored with the player.
    for (int c = 0; c < 4; ++c) t.m_chairPlayer[c]->levelIndex = c;
    const IdTextMap titles = Titles();
    // This layout has a 20-byte header and rows of 52 bytes. The title starts at 20 and has 32
    // bytes, enough for the whole text.
    std::vector<unsigned char> buffer(20 + 4 * 52, 0xEE);
    t.m_chairState[0] = t.m_chairState[1] = t.m_chairState[2] = 0x1;
    EXPECT_EQ(t.FillPlayerTable(buffer.data(), &titles), 0);
    // Readiness is the lowest bit of the chair state; the extra bit in 0x3 does not matter.
    t.m_chairState[3] = 0x3;
    ASSERT_EQ(t.FillPlayerTable(buffer.data(), &titles), 1);
    EXPECT_EQ(WordAt(buffer.data(), 0), 4);
    EXPECT_EQ(WordAt(buffer.data(), 4), static_cast<int32_t>(0xEEEEEEEE));
    const unsigned char* row = buffer.data() + 20 + 2 * 52;
    EXPECT_EQ(WordAt(row, 0), 1003);
    EXPECT_EQ(WordAt(row, 4), 2);
    EXPECT_EQ(WordAt(row, 8), 250);
    EXPECT_EQ(WordAt(row, 12), 777);
    EXPECT_EQ(WordAt(row, 16), 2);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(row + 20)), "title-02-padded-long");
    t.ClearChair(1);
    // A ready bit on an empty chair is not enough, so the table is refused again.
    t.m_chairState[1] = 0x1;
    EXPECT_EQ(t.FillPlayerTable(buffer.data(), &titles), 0);
}

TEST(Settlement, TitlesAreLeftOutWhenAPlayerAsks)
{
    TableProbe t;
    t.SeatAll();
    // One chair with this bit suppresses the titles for the whole table: the slot of chair 0 stays
    // empty as well.
    t.m_chairFlags2[2] = 0x1;
    const IdTextMap titles = Titles();
    ResultBuffer result;
    EXPECT_EQ(t.FillLevelTitles(result.Record(), &titles), 0);
    EXPECT_EQ(result.Part().titles[0][0], '\0');
}

TEST(Settlement, SavedResultIsAppliedOnlyForTheSameTable)
{
    TableProbe t;
    t.SeatAll(100, 10000, 0x6);
    t.m_silverMode = 1;
    std::vector<unsigned char> rows(36 + 4 * 116, 0);
    EXPECT_EQ(t.ApplySavedResult(rows.data(), nullptr), 0);   // nothing saved

    t.m_savedResult = std::make_unique<unsigned char[]>(560);
    std::memset(t.m_savedResult.get(), 0, 560);
    t.m_savedResultSize = 560;
    tabletest::SetWordAt(rows.data(), 0, 5);   // rows of a five-chair table
    // The return value 1 means that a saved result exists, not that it was applied. The chair
    // count of 5 does not match this table, so the players keep their values.
    EXPECT_EQ(t.ApplySavedResult(rows.data(), nullptr), 1);
    EXPECT_EQ(t.m_chairPlayer[0]->score, 100);

    tabletest::SetWordAt(rows.data(), 0, 4);
    unsigned char* row0 = rows.data() + 36;
    // The row offsets match those written by FillSettlementRows: 28 and 32 hold the values before
    // the hand, 64 and 68 the changes, and 92 the tax. This gives 100 + 150 = 250 score and 10000
    // - 2500 = 7500 silver.
    tabletest::SetWordAt(row0, 28, 100);
    tabletest::SetWordAt(row0, 32, 10000);
    tabletest::SetWordAt(row0, 64, 150);
    tabletest::SetWordAt(row0, 68, -2500);
    tabletest::SetWordAt(row0, 92, 12);
    EXPECT_EQ(t.ApplySavedResult(rows.data(), nullptr), 1);
    EXPECT_EQ(t.m_chairPlayer[0]->score, 250);
    EXPECT_EQ(t.m_chairPlayer[0]->silver, 7500);
    ResultTablePart saved;
    // The table part lies at the start of the saved bytes. Applying the rows also updates this
    // copy, so it agrees with the players afterwards.
    std::memcpy(&saved, t.m_savedResult.get(), sizeof saved);
    EXPECT_EQ(saved.tax[0], 12);
    EXPECT_EQ(saved.levelIndex[0], 5);   // 250 on the level table
    EXPECT_EQ(saved.settlementSilverBase, t.SilverBase(0));
}

TEST(Settlement, CappedLossAndItsFee)
{
    TableProbe t;
    t.SeatAll(100, 800, 0x6);
    t.m_silverBase = 100;
    t.m_startParams.lossCap = 600;
    t.m_startParams.lossCapFeePercent = 10;
    int fee = 0;
    // The loss is units times the silver base, held to the cap and to the player's silver. 3 x 100
    // = 300 is below both; 9 x 100 = 900 is cut to 600 while the player has 800, and to 250 once
    // he has no more. The fee is 10 per cent of the final loss, given as a negative number.
    EXPECT_EQ(t.CappedLoss(1, 3, &fee), 300);
    EXPECT_EQ(fee, -30);
    EXPECT_EQ(t.CappedLoss(1, 9, &fee), 600);   // the cap
    EXPECT_EQ(fee, -60);
    t.m_chairPlayer[1]->silver = 250;
    EXPECT_EQ(t.CappedLoss(1, 9, &fee), 250);   // the player's silver
    // Chair 5 is outside the table: the loss is 0, and the fee left by the previous call is
    // overwritten with 0.
    EXPECT_EQ(t.CappedLoss(5, 9, &fee), 0);
    EXPECT_EQ(fee, 0);
}
