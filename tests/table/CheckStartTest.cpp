/*
 * Exercises the start of a hand on a table probe whose clock and random source the test controls.
 * A typical test seats four players, changes one condition, calls CheckStart and reads the return
 * code, the reported chair and the fields left on the table. CheckStart returns 1 for a started
 * hand and a negative code for a refusal; a start also settles the banker, dice, id and both
 * bases. It copies the players' flags at that moment, so players have to be set up before the
 * call.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "tests/table/TableTestSupport.h"

using tabletest::MakeUser;
using tabletest::OpenParams;
using tabletest::TableProbe;

TEST(CheckStart, AdmissionCodes)
{
    // The chair field is what CheckStart must report through its pointer: the chair that caused
    // the refusal, or -1 when the table as a whole is refused or the hand starts.
    struct Case {
        const char* what;
        std::function<void(TableProbe&, TableStartParams&)> setup;
        int code;
        int chair;
    };
    // The deposit boundary is 100: 99 silver is refused with -10001, while 100 passes in the last
    // case. A bout counter that already equals its limit refuses the next hand, whereas a score
    // equal to its bound is accepted.
    const Case cases[] = {
        {"an empty chair", [](TableProbe& t, TableStartParams&) { t.ClearChair(2); }, -10010, 2},
        {"silver below the deposit", [](TableProbe& t, TableStartParams&) { t.m_chairPlayer[1]->silver = 99; },
         -10001, 1},
        {"no deposit check by rule", [](TableProbe& t, TableStartParams&) {
             t.m_chairPlayer[1]->silver = 99;
             t.m_ruleFlags |= RuleFlags::kNoDepositCheck;
         }, 1, -1},
        {"no deposit check outside the silver mode", [](TableProbe& t, TableStartParams&) {
             // Silver mode needs flag 0x4 from every chair. Chair 3 is left with 0x2 alone, so the
             // mode is off for the whole table and chair 1's 99 silver is not held against it.
             t.m_chairPlayer[1]->silver = 99;
             t.m_chairPlayer[3]->flags = 0x2;
         }, 1, -1},
        {"score below the least", [](TableProbe& t, TableStartParams& p) {
             p.leastScore = 50;
             t.m_chairPlayer[3]->score = 49;
         }, -10100, 3},
        {"score above the greatest", [](TableProbe& t, TableStartParams& p) {
             p.greatestScore = 500;
             t.m_chairPlayer[0]->score = 501;
         }, -10200, 0},
        {"a chair's bouts used up", [](TableProbe& t, TableStartParams& p) {
             p.chairBoutLimit = 5;
             t.m_chairPlayer[2]->boutCounter = 5;
         }, -10300, 2},
        {"the table's bouts used up", [](TableProbe& t, TableStartParams& p) {
             p.tableBoutLimit = 6;
             t.m_roundNumber = 6;
         }, -10400, -1},
        {"everything in order", [](TableProbe&, TableStartParams&) {}, 1, -1},
        {"scores exactly at both bounds", [](TableProbe& t, TableStartParams& p) {
             p.leastScore = 100;
             p.greatestScore = 100;
             t.m_chairPlayer[1]->silver = 100;
         }, 1, -1},
    };
    for (const Case& c : cases) {
        // CheckStart raises counters and sets the running status, so cases cannot share a probe.
        TableProbe t;
        t.SeatAll();
        TableStartParams params = OpenParams();
        c.setup(t, params);
        // 77 is neither a chair nor -1, so the check below also shows that CheckStart writes the
        // chair when the hand starts.
        int chair = 77;
        EXPECT_EQ(t.CheckStart(&chair, params), c.code) << c.what;
        EXPECT_EQ(chair, c.chair) << c.what;
        EXPECT_EQ(t.m_status & TableStatus::kGameRunning, c.code == 1 ? 1 : 0) << c.what;
    }
}

TEST(CheckStart, BoutCountersCheckedSoFarStayRaised)
{
    // Chairs are checked in ascending order, and each counter is raised before it is compared.
    // Chair 2 goes from 3 to 4, exceeds the limit of 3 and ends the loop, so chair 3 stays at 0.
    // The refusal does not roll back chairs 0 to 2.
    TableProbe t;
    t.SeatAll();
    TableStartParams params = OpenParams();
    params.chairBoutLimit = 3;
    t.m_chairPlayer[2]->boutCounter = 3;
    // A null chair pointer is accepted by callers that need just the code.
    EXPECT_EQ(t.CheckStart(nullptr, params), -10300);
    EXPECT_EQ(t.m_chairPlayer[0]->boutCounter, 1);
    EXPECT_EQ(t.m_chairPlayer[1]->boutCounter, 1);
    EXPECT_EQ(t.m_chairPlayer[2]->boutCounter, 4);
    EXPECT_EQ(t.m_chairPlayer[3]->boutCounter, 0);
    EXPECT_EQ(t.m_roundNumber, 0);
}

TEST(CheckStart, AStartedHandHasItsBankerTeamsDiceAndId)
{
    TableProbe t;
    t.SeatAll(150, 10000, 0x6);
    // Dice draw first (two pairs), then the banker.
    t.random.values = {0, 1, 2, 3, 6};
    int chair = -5;
    ASSERT_EQ(t.CheckStart(&chair, OpenParams()), 1);
    EXPECT_EQ(t.m_roundNumber, 1);
    EXPECT_EQ(t.m_matchCounter, 1);
    EXPECT_EQ(t.m_handStartTime, t.clock.now);
    // Each face is its draw plus one, so draws 0 to 3 show as 1 to 4. The two recorded salts
    // belong to the two pairs.
    EXPECT_EQ(t.m_dice[0], 1);
    EXPECT_EQ(t.m_dice[1], 2);
    EXPECT_EQ(t.m_dice[2], 3);
    EXPECT_EQ(t.m_dice[3], 4);
    EXPECT_EQ(t.random.salts, (std::vector<int>{0, 1}));
    EXPECT_EQ(t.m_banker, 2);                 // 6 mod 4
    EXPECT_EQ(t.GetCurrentChair(), 2);
    for (int c = 0; c < 4; ++c) EXPECT_EQ(t.m_team[c], c);
    EXPECT_EQ(std::strlen(t.m_handId), 30u);
    // Derived flags and bases: all have 0x2 and 0x4; the lowest score 150 has level index 4.
    EXPECT_EQ(t.m_allHaveFlag2, 1);
    EXPECT_EQ(t.m_silverMode, 1);
    // Level index 4 plus one gives the base of 5.
    EXPECT_EQ(t.m_scoreBase, 5);
    EXPECT_EQ(t.m_silverBase, 64);            // 10000 / 100 = 100, largest power of two 64
    EXPECT_EQ(t.m_chairFlags[3], 0x6);

    // The next hand's start: a new id, the round counts on.
    char firstId[32];
    std::memcpy(firstId, t.m_handId, sizeof firstId);
    t.NewHand(nullptr, 0);
    EXPECT_EQ(t.GetCurrentChair(), -1);
    ASSERT_EQ(t.CheckStart(&chair, OpenParams()), 1);
    EXPECT_EQ(t.m_roundNumber, 2);
    // The match counter moved at the first hand and stays put at the second, unlike the round
    // number.
    EXPECT_EQ(t.m_matchCounter, 1);
    EXPECT_NE(std::memcmp(firstId, t.m_handId, sizeof firstId), 0);
}

TEST(CheckStart, NewHandTakesTheContinuationBits)
{
    TableProbe t;
    t.SeatAll();
    tabletest::ResultBuffer previous;
    // The continuation mode is the word at byte offset 4 of the previous record. FirstWordOf reads
    // a different word, which is still 0, and the banker chosen earlier survives NewHand.
    tabletest::SetWordAt(previous.bytes, 4, 0x3);
    t.m_banker = 1;
    EXPECT_EQ(t.NewHand(previous.Record(), 0), 1);
    EXPECT_EQ(t.ModeOfNewHand(previous.Record()), 3);
    EXPECT_EQ(t.FirstWordOf(previous.Record()), 0);
    EXPECT_EQ(t.m_banker, 1);
    EXPECT_EQ(t.ModeOfNewHand(nullptr), 0);
}

TEST(CheckStart, ScoreBaseFromTheLowestScore)
{
    // A positive given base wins outright; zero or a negative one falls back to the level of the
    // lowest score. Index 4 gives 5, but index 10 gives 50 and index 19 gives 190, so the base
    // grows faster than the index.
    struct Case {
        int given;
        int lowest;
        int base;
    };
    // Level indexes: 0 below 10, 1 from 10, 4 from 100, 10 from 2140, 19 from 86640.
    const Case cases[] = {{7, 0, 7}, {0, 0, 1}, {0, 9, 1}, {0, 10, 2}, {0, 100, 5},
                          {0, 2140, 50}, {0, 86640, 190}, {-3, -50, 1}};
    for (const Case& c : cases) {
        TableProbe t;
        // The other chairs hold 100000, which keeps chair 2 the lowest even in the 86640 case.
        t.SeatAll(100000);
        t.m_chairPlayer[2]->score = c.lowest;
        EXPECT_EQ(t.ScoreBase(c.given), c.base) << c.given << " / " << c.lowest;
    }
}

TEST(CheckStart, SilverBaseByFeeMode)
{
    struct Case {
        int mode;
        int cap;
        int lowest;
        int tableNumber;
        int flags;
        int base;
    };
    const Case cases[] = {
        {0, 0, 10000, 3, 0x6, 64},      // all have 0x2: the table number does not count
        {0, 0, 10000, 25, 0x4, 192},    // 64 x (25 / 10 + 1)
        {0, 0, 50, 3, 0x6, 1},          // at least 100 counts
        {0, 0, 12800, 3, 0x6, 128},
        {0, 40, 10000, 3, 0x6, 40},     // capped
        {1, 100, 10000, 3, 0x6, 64},    // below the cap
        {6, 40, 10000, 3, 0x6, 64},     // no cap in mode 6
        {7, 500, 10000, 3, 0x6, 500},   // the cap instead
        {8, 500, 400, 3, 0x6, 4},       // too poor for the cap
        {9, 0, 10000, 3, 0x6, 0},       // a cap of 0 gives no silver base
    };
    for (const Case& c : cases) {
        TableProbe t(4, RuleFlags::kGame, c.tableNumber);
        t.SeatAll(100, 1000000, c.flags);
        t.m_chairPlayer[1]->silver = c.lowest;
        TableStartParams p = OpenParams();
        // Without a deposit the case with 50 silver still gets past CheckStart.
        p.leastDeposit = 0;
        p.feeMode = c.mode;
        p.silverBaseCap = c.cap;
        p.silverBaseSeed = 1;
        int chair;
        ASSERT_EQ(t.CheckStart(&chair, p), 1);
        EXPECT_EQ(t.m_silverBase, c.base) << "mode " << c.mode << " cap " << c.cap << " lowest " << c.lowest;
    }
}

TEST(CheckStart, FlagQueriesReadThePlayersWordsTakenAtTheStart)
{
    TableProbe t;
    t.SeatAll(100, 10000, 0x6);
    // These bits are set before the start and are therefore seen by the queries; one chair is
    // enough for an Any query to answer 1.
    t.m_chairPlayer[1]->flags |= 0x100000 | 0x400;
    t.m_chairPlayer[2]->secondFlags = 0x1;
    EXPECT_EQ(t.AnyHasFlag400(), 0);   // not taken before the start
    int chair;
    ASSERT_EQ(t.CheckStart(&chair, OpenParams()), 1);
    t.m_chairPlayer[3]->flags |= 0x200;   // too late for this hand
    EXPECT_EQ(t.AnyHasFlag100000(), 1);
    EXPECT_EQ(t.AnyHasFlag400(), 1);
    EXPECT_EQ(t.AnyHasFlag80000(), 0);
    EXPECT_EQ(t.AnyHasFlag200(), 0);
    EXPECT_EQ(t.AnyHasExtra1(), 1);
    EXPECT_EQ(t.AnyHasExtra1Bool(), 1);
    EXPECT_EQ(t.AnyHasExtra8000000(), 0);
    EXPECT_EQ(t.NotAllHaveBit4(), 0);
    EXPECT_EQ(t.IsBeforeFirstRound(), 0);

    // The rule flag alone makes this query answer 1, with nobody seated and no hand started.
    TableProbe ruled(4, RuleFlags::kGame | RuleFlags::kSettleAsFlag100000);
    EXPECT_EQ(ruled.AnyHasFlag100000(), 1);
    EXPECT_EQ(ruled.IsBeforeFirstRound(), 1);
}
