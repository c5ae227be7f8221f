/*
 * Checks the set-up, reset and fixed answers of the level-up rules object, and the settings file
 * that feeds some of its fields. Construction takes its arguments, bounds the sizes, reads the
 * settings and runs a reset. Reset(0) then prepares the next hand of the same match, while a full
 * reset also drops the users and reads part of the settings again. Dirty and
 * ExpectAlwaysPartsCleared serve both reset tests: one spoils the state, the other checks what the
 * two kinds of reset have in common. Tests that write settings do so before the construction or
 * reset that is to read them.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

#include "transport/PlatformProfile.h"
#include "tests/rules/RulesTestSupport.h"

using rulestest::ProbeRules;
using rulestest::RulesTest;
using rulestest::ScopedServerSettings;
using rulestest::TempFile;

namespace {

// A user entry that reports its deletion.
struct CountedUser : TableUserEntry {
    explicit CountedUser(int* deleted) : deleted(deleted) {}
    // The count goes up when the entry is deleted through a base pointer too, since the base
    // destructor is virtual. The counter must outlive the rules object that owns the entry.
    ~CountedUser() override { ++*deleted; }
    int* deleted;
};

const int kDistinctTractors[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};

// Neighbouring arguments have different values, so two that are swapped on the way into the object
// show up. The first one, 7, is the room number, which the settings tests rely on.
std::unique_ptr<ProbeRules> MakeDistinct(const int* tractors = kDistinctTractors)
{
    return std::make_unique<ProbeRules>(7, 9, 2, 3, 0x1234, 11, 5, 100, 3, 30, 6, 90, 58, 13, 16, tractors, 31, 6,
                                        7, 401, 12, 123, 8, 99, 41, 2, 12);
}

}  // namespace

using LevelUpRules = RulesTest;

TEST_F(LevelUpRules, ConstructorKeepsTheClientArguments)
{
    ProbeRules r;
    EXPECT_EQ(r.m_roomId, -1);
    EXPECT_EQ(r.m_tableNumber, -1);
    EXPECT_EQ(r.m_levelIndexFactor, 1);
    EXPECT_EQ(r.m_chairCount, 4);
    EXPECT_EQ(r.m_ruleFlags, 0x2F0C6);
    EXPECT_EQ(r.m_tableWord, 0);
    EXPECT_EQ(r.m_chairLimit, 3);
    EXPECT_EQ(r.m_cards, 108);
    EXPECT_EQ(r.m_packs, 2);
    EXPECT_EQ(r.m_handListSize, 33);
    EXPECT_EQ(r.m_bottomCards, 8);
    EXPECT_EQ(r.m_pointsThreshold, 80);
    // Four suits of 14 indexes and two jokers end at index 4 * 14 + 2 = 58, so 59 entries are
    // needed, counting the unused index 0.
    EXPECT_EQ(r.m_indexSpace, 59);
    EXPECT_EQ(r.m_indexesPerSuit, 14);
    EXPECT_EQ(r.m_orderSize, 17);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(r.m_tractorMinLengths[i], i == 2 ? 2 : 0) << i;
    EXPECT_EQ(r.m_thinkSeconds, 30);
    EXPECT_EQ(r.m_tableClockA, 4);
    EXPECT_EQ(r.m_tableClockB, 2);
    EXPECT_EQ(r.m_highestBid, 400);
    EXPECT_EQ(r.m_lowestBid, 0);
    EXPECT_EQ(r.m_defaultBid, 100);
    EXPECT_EQ(r.m_trumpCallSeconds, 5);
    EXPECT_EQ(r.m_burySeconds, 50);
    EXPECT_EQ(r.m_pointsPerLevel, 40);
    EXPECT_EQ(r.m_firstLevel, 1);
    EXPECT_EQ(r.m_lastLevel, 13);
    // Set up by the construction sequence.
    EXPECT_EQ(r.m_threePack, 0);
    EXPECT_EQ(r.m_restartFlag, 1);
    // The current bid starts at the default bid, not at zero.
    EXPECT_EQ(r.m_currentBid, 100);
    EXPECT_EQ(r.m_currentChair, -1);
    EXPECT_EQ(r.m_leastRank, 0);
    EXPECT_EQ(r.m_leastBout, 0);
    // The reset during construction already counts one hand, so a new object starts at 1.
    EXPECT_EQ(r.m_handsSinceAce, 1);
    EXPECT_EQ(r.GetGuardedWord(), 0);
    EXPECT_EQ(r.HandSize(), 25);  // (108 cards - 8 in the bottom) / 4 chairs
}

TEST_F(LevelUpRules, EveryArgumentLandsInItsOwnPlace)
{
    auto r = MakeDistinct();
    // This list and the one below must keep the same order. The tractor table and the bury time
    // are left out of both and checked on their own.
    const int stored[] = {r->m_roomId, r->m_tableNumber, r->m_levelIndexFactor, r->m_chairCount, r->m_ruleFlags,
                          r->m_tableWord, r->m_chairLimit, r->m_cards, r->m_packs, r->m_handListSize,
                          r->m_bottomCards, r->m_pointsThreshold, r->m_indexSpace, r->m_indexesPerSuit,
                          r->m_orderSize, r->m_thinkSeconds, r->m_tableClockA, r->m_tableClockB, r->m_highestBid,
                          r->m_lowestBid, r->m_defaultBid, r->m_trumpCallSeconds, r->m_pointsPerLevel,
                          r->m_firstLevel, r->m_lastLevel};
    const int passed[] = {7, 9, 2, 3, 0x1234, 11, 5, 100, 3, 30, 6, 90, 58, 13, 16, 31, 6, 7, 401, 12, 123, 8, 41,
                          2, 12};
    // The number printed on failure is a position in these two lists, from 0. Because the tractor
    // table is left out, position 15 is the think time, the constructor's 17th argument.
    for (size_t i = 0; i < std::size(passed); ++i) EXPECT_EQ(stored[i], passed[i]) << "argument " << i;
    for (int i = 0; i < 16; ++i) EXPECT_EQ(r->m_tractorMinLengths[i], i + 1);
    // Argument 24 is not used: the bury time is the server's setting (absent: 50).
    EXPECT_EQ(r->m_burySeconds, 50);
    EXPECT_EQ(r->m_currentBid, 123);
}

TEST_F(LevelUpRules, NullTractorTableMeansNoTractors)
{
    auto r = MakeDistinct(nullptr);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(r->m_tractorMinLengths[i], 0) << i;
}

TEST_F(LevelUpRules, SizesOutsideTheFixedArraysAreBounded)
{
    // Sizes that are too large or too small are pulled to the nearest limit: 0 chairs become 1,
    // 500 cards become 108 and a bottom of 100 becomes 32. The limits keep later loops inside the
    // fixed arrays.
    ProbeRules none(-1, -1, 1, 0, 0, 0, 3, 500, 0, 900, 100, 80, 900, 40, 900, nullptr, 30, 4, 2, 400, 0, 100, 5,
                    50, 40, 1, 13);
    EXPECT_EQ(none.m_chairCount, 1);
    EXPECT_EQ(none.m_cards, 108);
    EXPECT_EQ(none.m_packs, 1);
    EXPECT_EQ(none.m_handListSize, 64);
    EXPECT_EQ(none.m_bottomCards, 32);
    EXPECT_EQ(none.m_indexSpace, 64);
    // Fifteen is the most that fits: the big joker lands on 4 * 15 + 2 = 62, inside a count array
    // of 64. With 16 it would be 66.
    EXPECT_EQ(none.m_indexesPerSuit, 15);
    EXPECT_EQ(none.m_orderSize, 64);
    // The same limits from the other side: 20 chairs become 8, 40 packs become 15, and negative
    // sizes become 0.
    ProbeRules many(-1, -1, 1, 20, 0, 0, 3, -5, 40, -1, -1, 80, -1, 0, -1, nullptr, 30, 4, 2, 400, 0, 100, 5, 50,
                    40, 1, 13);
    EXPECT_EQ(many.m_chairCount, 8);
    EXPECT_EQ(many.m_cards, 0);
    EXPECT_EQ(many.m_packs, 15);
    EXPECT_EQ(many.m_indexesPerSuit, 1);
    int counts[64] = {};
    EXPECT_EQ(many.TotalCards(counts), 0);   // an index space of 0 scans nothing
    // With 15 indexes per suit the big joker still fits a count array.
    EXPECT_EQ(none.CardIndexOf(107), 62);
}

TEST(RuleFlagsWord, EveryBitHasItsNamedPlace)
{
    struct Bit { int value, expected; bool inGame; };
    const Bit bits[] = {
        {RuleFlags::kJokerCall, 0x1, false},
        {RuleFlags::kOverturnLowerSuit, 0x2, true},
        {RuleFlags::kOverturnOwnCall, 0x4, true},
        {RuleFlags::kReinforceOwnCall, 0x8, false},
        {RuleFlags::kNoCallAfterStanding, 0x10, false},
        {RuleFlags::kFollowStructure, 0x20, false},
        {RuleFlags::kThrowAllowed, 0x40, true},
        {RuleFlags::kThrowCardByCard, 0x80, true},
        {RuleFlags::kForceFirstBeaten, 0x100, false},
        {RuleFlags::kForceMostCopies, 0x200, false},
        {RuleFlags::kForceLowestBeaten, 0x400, false},
        {RuleFlags::kOwnLevelCardPlain, 0x800, false},
        {RuleFlags::kNoJokerLevelTractor, 0x1000, true},
        {RuleFlags::kAceTwoAdjacent, 0x2000, true},
        {RuleFlags::kStopAtAce, 0x4000, true},
        {RuleFlags::kLevelGapNotAdjacent, 0x8000, true},
        {RuleFlags::kThrowIgnoresOwnCards, 0x10000, false},
        {RuleFlags::kForceLowestGroup, 0x20000, true},
        {RuleFlags::kBidOneRound, 0x100000, false},
        {RuleFlags::kBidDescending, 0x200000, false},
        {RuleFlags::kNoDepositCheck, 0x400000, false},
        {RuleFlags::kSettleAsFlag100000, 0x1000000, false},
        {RuleFlags::kSettleWinLimit, 0x2000000, false},
        {RuleFlags::kLossCapOwnSilver, 0x4000000, false},
    };
    int all = 0;
    for (const Bit& b : bits) {
        EXPECT_EQ(b.value, b.expected);
        // kGame is the flag word of the default game, the value that a default ProbeRules holds in
        // m_ruleFlags. The last column says whether the bit is part of it.
        EXPECT_EQ((RuleFlags::kGame & b.value) != 0, b.inGame) << std::hex << b.expected;
        // all gathers the bits met so far, so an overlap with an earlier row shows here, before
        // the new bit is added.
        EXPECT_EQ(all & b.value, 0) << "bit used twice: " << std::hex << b.expected;
        all |= b.value;
    }
    EXPECT_EQ(RuleFlags::kGame, 0x2F0C6);
    EXPECT_EQ(RuleFlags::kGame, 192710);
    // With the named bits removed nothing may be left, so kGame holds no bit that is absent from
    // the table.
    EXPECT_EQ(RuleFlags::kGame & ~all, 0);

    // The states are separate bits and can be combined, as in kGameRunning | kCalling for a hand
    // that has just begun.
    EXPECT_EQ(TableStatus::kGameRunning, 0x1);
    EXPECT_EQ(TableStatus::kBidding, 0x2);
    EXPECT_EQ(TableStatus::kCalling, 0x4);
    EXPECT_EQ(TableStatus::kBurying, 0x8);
    EXPECT_EQ(TableStatus::kPlaying, 0x100);
    EXPECT_EQ(TableStatus::kTrickOpen, 0x200);
    EXPECT_EQ(TableStatus::kServerFlag, 0x1000);
    EXPECT_EQ(TableStatus::kExchange, 0x2000);
    EXPECT_EQ(ChairState::kReady, 0x1);
    EXPECT_EQ(ChairState::kActed, 0x2);
    EXPECT_EQ(ChairState::kCallingDone, 0x4);
}

namespace {

// Fills every part of the state that a reset touches with values it never sets.
void Dirty(ProbeRules& r, int* deleted)
{
    auto player = std::make_unique<CountedUser>(deleted);
    player->userId = 501;
    // The chair and the looker map hold plain pointers, and m_users alone owns the entry. Both
    // pointers have to be taken before the move below, which leaves player empty.
    r.m_chairPlayer[1] = player.get();
    r.m_lookers[2][501] = player.get();
    r.m_users[501] = std::move(player);
    r.m_startParams.leastDeposit = 9;
    r.m_scoreBase = 5;
    r.m_silverBase = 6;
    r.m_roundNumber = 5;
    r.m_banker = 2;
    for (int& t : r.m_team) t = 1;
    r.m_newHandMode = 3;
    r.m_joinTime[0] = 77;
    for (int& d : r.m_dice) d = 6;
    r.m_currentChair = 2;
    r.m_currentChairClock = 1234;
    r.m_handStartTime = 99;
    r.m_thinkTimeTotal[3] = 500;
    r.m_eventCounter[1] = 2;
    r.m_endFlags = 0x11;
    r.m_trickPoints[0] = 35;
    r.m_rebateAmount[2] = 40;
    r.SetGuardedWord(9);
    // 0x7 sets ready, acted and calling done together. A reset takes away only 0x4, which leaves
    // 0x3.
    for (int& s : r.m_chairState) s = 0x7;

    CardOwnerEntry card;
    card.code = 3;
    r.m_records.Add(card);
    r.m_handCounts[1][5] = 2;
    // Card slots get real codes here, because -1 is what a reset writes and would hide a slot that
    // was skipped.
    r.m_bottom[0] = 17;
    r.m_bidCount = 3;
    r.m_currentBid = 250;
    r.m_dealStartIndex = 4;
    r.m_firstChair = 3;
    r.m_dealBanker = 3;
    r.m_turnedCardIndex = 54;
    r.m_turnedCardCode = 12;
    r.m_capturedPoints[0][0] = 3;
    r.m_capturedCount[0] = 1;
    r.m_trickPointAccumulator = 15;
    r.m_playsInTrick = 2;

    r.m_leastRank = 3;
    r.m_trumpSuit = 2;
    r.m_level = 7;
    r.m_chairLevels[1] = 7;
    r.m_finishedCalling = 4;
    r.m_callingChair = 1;
    r.m_calls[1].code = 58;
    r.m_calls[1].count = 2;
    r.m_callCount = 2;
    r.m_winningPlay = 2;
    r.m_leadCount = 4;
    r.m_leadClass = 3;
    r.m_playChairs[0] = 2;
    r.m_playTypes[0] = 16;
    r.m_plays[0][0] = 40;

    r.m_bottomNoPlainTrump = 1;
    r.m_reservedWord = 8;
    r.m_reservedWord2 = 8;
    r.m_leastBout = 6;
    r.m_handsSinceAce = 5;
    r.m_randomTrumpRank = 9;
    r.m_restartFlag = 0;
    r.m_presetDealChair = 2;
    r.m_doubleChance[0] = 100;
    r.m_exemption[3] = 100;
    r.m_quitCounters[2] = 1;
    r.m_roundHistory[1][0] = -40;
    r.m_autoPlay[3] = 1;
    r.m_lastTrick[2][0] = 44;
}

// What every reset clears, full or not.
void ExpectAlwaysPartsCleared(ProbeRules& r)
{
    for (int d : r.m_dice) EXPECT_EQ(d, 0);
    EXPECT_EQ(r.m_currentChair, -1);
    EXPECT_EQ(r.m_currentChairClock, 0u);
    EXPECT_EQ(r.m_handStartTime, 0u);
    EXPECT_EQ(r.m_thinkTimeTotal[3], 0);
    EXPECT_EQ(r.m_eventCounter[1], 0);
    EXPECT_EQ(r.m_endFlags, 0);
    EXPECT_EQ(r.m_trickPoints[0], 0);
    EXPECT_EQ(r.m_rebateAmount[2], 0);
    EXPECT_EQ(r.m_savedResultChair, -1);
    EXPECT_EQ(r.GetGuardedWord(), 0);
    for (int s : r.m_chairState) EXPECT_EQ(s, 0x3);   // only the finished-calling mark goes

    EXPECT_TRUE(r.m_records.IsEmpty());
    EXPECT_EQ(r.m_handCounts[1][5], 0);
    // An empty card slot is -1 and not 0, since 0 is the code of a two of diamonds.
    for (int b : r.m_bottom) EXPECT_EQ(b, -1);
    EXPECT_EQ(r.m_bidCount, 0);
    // Back to the default bid of 100, from the 250 that Dirty had set.
    EXPECT_EQ(r.m_currentBid, 100);
    EXPECT_EQ(r.m_dealStartIndex, 0);
    EXPECT_EQ(r.m_turnedCardIndex, -1);
    EXPECT_EQ(r.m_turnedCardCode, -1);
    for (const auto& list : r.m_capturedPoints)
        for (int c : list) EXPECT_EQ(c, -1);
    EXPECT_EQ(r.m_capturedCount[0], 0);
    EXPECT_EQ(r.m_trickPointAccumulator, 0);
    EXPECT_EQ(r.m_playsInTrick, 0);

    EXPECT_EQ(r.m_finishedCalling, 0);
    EXPECT_EQ(r.m_callingChair, -1);
    EXPECT_EQ(r.m_calls[1].code, 0);
    EXPECT_EQ(r.m_calls[1].count, 0);
    EXPECT_EQ(r.m_callCount, 0);
    EXPECT_EQ(r.m_winningPlay, 0);
    EXPECT_EQ(r.m_leadCount, 0);
    EXPECT_EQ(r.m_leadClass, 0);
    for (int c : r.m_playChairs) EXPECT_EQ(c, -1);
    for (int t : r.m_playTypes) EXPECT_EQ(t, 0);
    for (const auto& play : r.m_plays)
        for (int c : play) EXPECT_EQ(c, -1);

    EXPECT_EQ(r.m_presetDealChair, -1);
    EXPECT_EQ(r.m_bottomNoPlainTrump, 0);
    EXPECT_EQ(r.m_reservedWord, 0);
    EXPECT_EQ(r.m_reservedWord2, 0);
    for (unsigned char a : r.m_autoPlay) EXPECT_EQ(a, 0);
    EXPECT_EQ(r.m_randomTrumpRank, 0);
    for (const auto& list : r.m_lastTrick)
        for (int c : list) EXPECT_EQ(c, -1);
    // -1 marks these two as not set; 0 would be an ordinary value.
    for (int v : r.m_doubleChance) EXPECT_EQ(v, -1);
    for (int v : r.m_exemption) EXPECT_EQ(v, -1);
}

}  // namespace

TEST_F(LevelUpRules, ResetForTheNextHandKeepsTheMatch)
{
    int deleted = 0;
    ProbeRules r;
    Dirty(r, &deleted);
    // The argument 0 asks for the partial reset. Users and match progress have to survive it,
    // because the same players go on with the next hand.
    r.Reset(0);
    ExpectAlwaysPartsCleared(r);
    // The match goes on: users, round, banker, teams, levels and history stay.
    EXPECT_EQ(deleted, 0);
    EXPECT_EQ(r.m_users.size(), 1u);
    EXPECT_NE(r.m_chairPlayer[1], nullptr);
    EXPECT_EQ(r.m_lookers[2].size(), 1u);
    EXPECT_EQ(r.m_startParams.leastDeposit, 9);
    EXPECT_EQ(r.m_scoreBase, 5);
    EXPECT_EQ(r.m_roundNumber, 5);
    EXPECT_EQ(r.m_banker, 2);
    EXPECT_EQ(r.m_team[0], 1);
    EXPECT_EQ(r.m_newHandMode, 3);
    EXPECT_EQ(r.m_joinTime[0], 77u);
    EXPECT_EQ(r.m_firstChair, 3);
    EXPECT_EQ(r.m_dealBanker, 3);
    // The least rank keeps the 3 from Dirty: a partial reset neither clears it nor reads it from
    // the settings again.
    EXPECT_EQ(r.m_leastRank, 3);
    EXPECT_EQ(r.m_trumpSuit, 2);
    EXPECT_EQ(r.m_level, 7);
    EXPECT_EQ(r.m_chairLevels[1], 7);
    EXPECT_EQ(r.m_leastBout, 6);
    EXPECT_EQ(r.m_quitCounters[2], 1);
    EXPECT_EQ(r.m_roundHistory[1][0], -40);
    // The reset itself counts the hand, so the 5 from Dirty becomes 6.
    EXPECT_EQ(r.m_handsSinceAce, 6);   // one more hand
    EXPECT_EQ(r.m_restartFlag, 0);
}

TEST_F(LevelUpRules, FullResetStartsTheTableAfresh)
{
    int deleted = 0;
    ProbeRules r;
    Dirty(r, &deleted);
    r.ResetAll();
    ExpectAlwaysPartsCleared(r);
    // The entry was reachable from a chair, a looker map and m_users, yet it is deleted exactly
    // once, through its owner.
    EXPECT_EQ(deleted, 1);
    EXPECT_TRUE(r.m_users.empty());
    EXPECT_TRUE(r.m_lookers[2].empty());
    // The chair pointers must be cleared along with the users, or they would point at deleted
    // entries.
    for (TableUserEntry* p : r.m_chairPlayer) EXPECT_EQ(p, nullptr);
    EXPECT_EQ(r.m_startParams.leastDeposit, 0);
    EXPECT_EQ(r.m_scoreBase, 0);
    EXPECT_EQ(r.m_silverBase, 0);
    EXPECT_EQ(r.m_roundNumber, 0);
    EXPECT_EQ(r.m_banker, 0);
    for (int t : r.m_team) EXPECT_EQ(t, -1);
    EXPECT_EQ(r.m_newHandMode, 0);
    EXPECT_EQ(r.m_joinTime[0], 0u);
    EXPECT_EQ(r.m_firstChair, -1);
    EXPECT_EQ(r.m_dealBanker, -1);
    EXPECT_EQ(r.m_trumpSuit, 0);
    EXPECT_EQ(r.m_level, 0);
    EXPECT_EQ(r.m_chairLevels[1], 0);
    // Dirty had set 3. Without a settings file the full reset falls back to the default of 0.
    EXPECT_EQ(r.m_leastRank, 0);   // read again: no settings file
    EXPECT_EQ(r.m_leastBout, 0);
    EXPECT_EQ(r.m_quitCounters[2], 0);
    EXPECT_EQ(r.m_roundHistory[1][0], 0);
    EXPECT_EQ(r.m_handsSinceAce, 1);   // zeroed, then counted
    EXPECT_EQ(r.m_restartFlag, 1);
}

TEST_F(LevelUpRules, DestructionDeletesTheUsers)
{
    int deleted = 0;
    {
        // The inner block ends the object's life before the count is checked, while deleted still
        // exists for the destructor to increase.
        ProbeRules r;
        Dirty(r, &deleted);
    }
    EXPECT_EQ(deleted, 1);
}

TEST_F(LevelUpRules, GuardedWordAndActiveCount)
{
    ProbeRules r;
    r.SetGuardedWord(42);
    EXPECT_EQ(r.GetGuardedWord(), 42);
    EXPECT_EQ(r.ActiveCount(), 0);
    // These entries live on the stack and are not in m_users. They are destroyed before r, so the
    // chairs are set back to null by hand before the test ends.
    TableUserEntry a, b;
    b.active = 0;
    r.m_chairPlayer[0] = &a;
    r.m_chairPlayer[3] = &b;
    // Two chairs are taken but b is marked inactive, so only a counts.
    EXPECT_EQ(r.ActiveCount(), 1);
    r.m_chairPlayer[0] = r.m_chairPlayer[3] = nullptr;
    r.Reset(0);
    EXPECT_EQ(r.GetGuardedWord(), 0);
}

TEST_F(LevelUpRules, OperationsWithFixedResults)
{
    ProbeRules r;
    // A qualified call runs the version of the named class and skips overrides, so the result size
    // is fixed at several levels of the hierarchy. It grows from 560 to 1416 bytes as derived
    // classes add their parts.
    EXPECT_EQ(r.CTableLogic::GetResultSize(), 560);
    EXPECT_EQ(r.CCardGameLogic::GetResultSize(), 580);
    EXPECT_EQ(r.CTrumpGameLogic::GetResultSize(), 776);
    EXPECT_EQ(r.GetResultSize(), 1416);
    EXPECT_EQ(r.CTableLogic::GetSnapshotSize(), 444);
    EXPECT_EQ(r.CCardGameLogic::GetSnapshotSize(), 5764);
    EXPECT_EQ(r.GetSnapshotSize(), 8480);
    EXPECT_EQ(r.CTableLogic::GetTableInfoSize(), 0);
    EXPECT_EQ(r.GetTableInfoSize(), 2764);
    EXPECT_EQ(r.CTableLogic::GetStartInfoSize(), 0);
    EXPECT_EQ(r.GetStartInfoSize(), 240);
    EXPECT_EQ(r.GetBriefSize(), 88);
    EXPECT_EQ(r.BriefFixedValue(), 120);
    EXPECT_EQ(r.PairTableSize(), 4 * 4 * 32);
    EXPECT_EQ(r.TaxRate(), 5);
    EXPECT_EQ(r.RebateEnabled(), 0);
    EXPECT_EQ(r.CTableLogic::OnNewHand(nullptr, 0), 0);
    EXPECT_EQ(r.CTableLogic::MustContinueMatch(nullptr), 0);
    EXPECT_EQ(r.CTableLogic::StoppedAtAce(nullptr), 0);
    EXPECT_EQ(r.DealStartIndex(), 0);
    EXPECT_EQ(r.TurnedCardIndex(), 54);
    EXPECT_EQ(r.CTrumpGameLogic::BottomMultiplier(nullptr), 1);
    EXPECT_EQ(r.BottomMultiplier(nullptr), 0);
    EXPECT_EQ(r.StopsRaise(0, 9), 0);
    EXPECT_EQ(r.SettleLevel(3, 7), 7);
    EXPECT_EQ(r.TrumpSuitOfHand(), 3);
    EXPECT_EQ(r.TrumpSuitForNewHand(nullptr, 0), 3);
    EXPECT_EQ(r.CCardGameLogic::CodeOfSuitRank(2, 5), -1);
    // Adding the results checks three calls at once: the sum is 3 when each returns 1.
    EXPECT_EQ(r.ReservedTrue1() + r.ReservedTrue2() + r.ReservedTrue3(), 3);
    EXPECT_EQ(r.ReservedTrue4() + r.ReservedTrue5() + r.ReservedTrue6(), 3);
    EXPECT_EQ(r.ReservedFalse1() + r.ReservedFalse2(), 0);

    // The base fills only clear the buffer.
    unsigned char buffer[64];
    // The pattern 0xAB shows how far a fill reaches. The first one must clear bytes 0 to 31 and
    // leave byte 32 alone; the second then clears the upper half.
    std::memset(buffer, 0xAB, sizeof buffer);
    r.CTableLogic::FillTableInfo(buffer, 32, 0, 0);
    EXPECT_EQ(buffer[0], 0);
    EXPECT_EQ(buffer[31], 0);
    EXPECT_EQ(buffer[32], 0xAB);
    r.CTableLogic::FillStartInfo(buffer + 32, 32, 0, 1);
    EXPECT_EQ(buffer[63], 0);
    // A null buffer and a negative size have to be accepted without a write. There is no value to
    // compare, so the test only requires that both calls return.
    r.CTableLogic::FillStartInfo(nullptr, 32, 0, 0);
    r.CTableLogic::FillStartInfo(buffer, -1, 0, 0);
}

TEST_F(LevelUpRules, NoSettingsFileGivesTheDefaults)
{
    ProbeRules r;
    EXPECT_EQ(r.m_burySeconds, 50);
    EXPECT_EQ(r.m_leastRank, 0);
    EXPECT_EQ(r.m_leastBout, 0);
    // Where neither the file nor the key exists, the reader returns the default passed as its last
    // argument.
    EXPECT_EQ(ReadServerSetting(kExchangeWaitSection, kExchangeTimeKey, kDefaultExchangeTime), 20);
    EXPECT_EQ(ReadServerRoomSetting(kFirstThrowTimeSection, -1, kDefaultThrowTime), 20);
    EXPECT_EQ(ReadServerRoomSetting(kOtherThrowTimeSection, -1, kDefaultThrowTime), 20);
    EXPECT_EQ(ReadServerSetting(kScoreProtectSection, kProtectOpenKey, 0), 0);
    EXPECT_EQ(ReadServerSetting(kScoreProtectSection, kDoubleChanceKey, 0), 0);
    EXPECT_EQ(ReadServerSetting(kScoreProtectSection, kExemptOpenKey, 0), 0);
}

TEST_F(LevelUpRules, SettingsOfTheFileAndTheRoom)
{
    // The room sections use the room number as the key, and -1 is the room of a default
    // ProbeRules. The file has to be written before the objects are built, because construction
    // reads it.
    m_settings.Write("[Bottom_Wait]\r\nBottomTime=35\r\n[leastrank]\r\n-1=4\r\n7=5\r\n[leastbout]\r\n-1=6\r\n"
                     "[Exchange_Wait]\r\nExchangeTime=25\r\n[FirstThrowTime]\r\n-1=18\r\n[scoreprotect]\r\n"
                     "protectopen=1\r\ndoublechance=30\r\n");
    ProbeRules client;
    EXPECT_EQ(client.m_burySeconds, 35);
    EXPECT_EQ(client.m_leastRank, 4);
    EXPECT_EQ(client.m_leastBout, 6);
    // MakeDistinct passes room 7. It finds its own least rank of 5, but [leastbout] has no key 7,
    // so that value stays at the default 0 and does not borrow the 6 of room -1.
    auto room7 = MakeDistinct();
    EXPECT_EQ(room7->m_leastRank, 5);
    EXPECT_EQ(room7->m_leastBout, 0);
    EXPECT_EQ(ReadServerSetting(kExchangeWaitSection, kExchangeTimeKey, kDefaultExchangeTime), 25);
    EXPECT_EQ(ReadServerRoomSetting(kFirstThrowTimeSection, -1, kDefaultThrowTime), 18);
    EXPECT_EQ(ReadServerRoomSetting(kFirstThrowTimeSection, 7, kDefaultThrowTime), 20);
    EXPECT_EQ(ReadServerSetting(kScoreProtectSection, kProtectOpenKey, 0), 1);
    EXPECT_EQ(ReadServerSetting(kScoreProtectSection, kDoubleChanceKey, 0), 30);
    EXPECT_EQ(ReadServerSetting(kScoreProtectSection, kExemptOpenKey, 0), 0);
}

TEST_F(LevelUpRules, AnotherRoomsLeastRankChangesNothingForTheClient)
{
    m_settings.Write("[leastrank]\r\n7=5\r\n[leastbout]\r\n7=3\r\n");
    // Only room 7 has entries here, so the object for room -1 keeps both defaults.
    ProbeRules client;
    EXPECT_EQ(client.m_leastRank, 0);
    EXPECT_EQ(client.m_leastBout, 0);
}

TEST_F(LevelUpRules, MalformedSettings)
{
    struct Case { const char* file; int bury; };
    // A missing section, key or value gives the default of 50, while text that does not start with
    // a number gives 0. Quotes, spaces and letter case do not matter, reading stops after the
    // digits, and hexadecimal is accepted: 0x20 is 32. Negative values pass through unchanged.
    const Case cases[] = {
        {"[Bottom_Wait]\nBottomTime=abc\n", 0},
        {"[Bottom_Wait]\nBottomTime=\n", 50},
        {"[Bottom_Wait]\nBottomTime\n", 50},
        {"[Bottom_Wait]\nBottomTime=\"45\"\n", 45},
        {"[bottom_wait]\n  bottomtime = 40 seconds\n", 40},
        {"[Bottom_Wait]\nBottomTime=-7\n", -7},
        {"[Bottom_Wait]\nBottomTime=0x20\n", 32},
        {"[Bottom_Wait\nBottomTime=30\n", 50},
        {"BottomTime=30\n", 50},
        {"\xFF\xFE\xFF\xFE garbage \x01\x02\n[\n]\n", 50},
    };
    for (const Case& c : cases) {
        // The bury time is read at construction, so each case writes its text first and then
        // builds a fresh object.
        m_settings.Write(c.file);
        ProbeRules r;
        EXPECT_EQ(r.m_burySeconds, c.bury) << c.file;
    }
}

TEST_F(LevelUpRules, OnlyTheFullResetReadsTheFileAgain)
{
    ProbeRules r;
    EXPECT_EQ(r.m_leastRank, 0);
    m_settings.Write("[leastrank]\n-1=4\n[leastbout]\n-1=2\n[Bottom_Wait]\nBottomTime=10\n");
    // The file now has values, but the partial reset does not look at it, so the least rank is
    // still the 0 from construction.
    r.Reset(0);
    EXPECT_EQ(r.m_leastRank, 0);
    r.Reset(1);
    EXPECT_EQ(r.m_leastRank, 4);
    EXPECT_EQ(r.m_leastBout, 2);
    EXPECT_EQ(r.m_burySeconds, 50);   // read at construction only
}

TEST(ServerSettingsFile, BesideTheProgram)
{
    // Null removes a path set for tests, so ServerSettingsPath works out the real one from the
    // program's own location.
    SetServerSettingsPathForTest(nullptr);
#ifdef _WIN32
    char module[4096];
    DWORD got = GetModuleFileNameA(nullptr, module, sizeof module);
    ASSERT_GT(got, 0u);
    // The string is built from the returned length, which does not include the terminating null.
    // Cutting at the last separator leaves the directory without a trailing one.
    std::string self(module, got);
    std::string directory = self.substr(0, self.find_last_of("\\/"));
    EXPECT_EQ(ServerSettingsPath(), directory + "\\WjKbsvr.ini");
#else
    char module[4096];
    ssize_t got = readlink("/proc/self/exe", module, sizeof module);
    ASSERT_GT(got, 0);
    // readlink does not add a terminating null, so the length must come from its return value.
    std::string self(module, static_cast<size_t>(got));
    std::string directory = self.substr(0, self.find_last_of('/'));
    EXPECT_EQ(ServerSettingsPath(), directory + "/WjKbsvr.ini");
#endif
    EXPECT_EQ(ProgramDirectory(), directory);

    TempFile file("hook", "[Bottom_Wait]\nBottomTime=12\n");
    {
        // The override lasts as long as scope does. Inside the block reads go to the temporary
        // file; the last check of the test shows that the path beside the program is back
        // afterwards.
        ScopedServerSettings scope(file.Path());
        EXPECT_EQ(ServerSettingsPath(), file.Path());
        EXPECT_EQ(ReadServerSetting(kBottomWaitSection, kBottomTimeKey, kDefaultBottomTime), 12);
    }
    EXPECT_EQ(ServerSettingsPath(), directory + PathSeparator() + "WjKbsvr.ini");
}

TEST_F(RulesTest, AHandBeginsWithTrumpCalling)
{
    ProbeRules rules;
    // BeginPlay both returns the new status and stores it in m_status: 0x1 | 0x4 = 0x5. The
    // bidding bit, 0x2, is not set, so the hand goes straight to trump calling.
    EXPECT_EQ(rules.BeginPlay(), TableStatus::kGameRunning | TableStatus::kCalling);
    EXPECT_EQ(rules.m_status, TableStatus::kGameRunning | TableStatus::kCalling);
}
