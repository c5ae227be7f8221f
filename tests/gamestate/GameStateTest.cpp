// The table state: its record after construction, the phase bits, a hand's
// start record, the refresh fix-ups, automatic plays, the calling chairs, the
// level names and the information corner.

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "game/CGameState.h"
#include "game/GameCards.h"
#include "game/GameInfoCorner.h"

namespace {

// Records what the state asks of its host: chat lines are kept in order and auto-play requests are
// counted. The looker and playing answers are plain fields, so a test sets them before it calls
// the state.
struct Host : IGameStateHost {
    int looker = 0;
    int playing = 0;
    std::vector<std::string> lines;
    int autoPlayOn = 0;
    int GetLookerFlag() const override { return looker; }
    int IsGamePlaying() const override { return playing; }
    void ShowChatLine(const char* line) override { lines.push_back(line); }
    void OnAutoPlayOn() override { ++autoPlayOn; }
};

TEST(GameState, ANewStateIsZeroButForTheCaller)
{
    CGameState state;
    const auto* bytes = reinterpret_cast<const unsigned char*>(&state.Record());
    // The record is walked byte by byte, so a field added later without a zero start also fails
    // here.
    for (size_t i = 0; i < sizeof(TableInfoRecord); ++i) {
        // These four bytes are the calling chair. It starts at -1 because 0 is a real chair, so
        // its bytes are not zero; the getter check below covers them instead.
        if (i >= 72 && i < 76)
            continue;
        ASSERT_EQ(bytes[i], 0) << "byte " << i;
    }
    EXPECT_EQ(state.GetCallerChair(), -1);
    EXPECT_TRUE(state.IsIdle());
    EXPECT_TRUE(state.IsLeadTurn());
    EXPECT_TRUE(state.GetCallerChairs().empty());
    EXPECT_EQ(state.GetAutoPlayCount(), 0);
}

TEST(GameState, AccessorsReadAndWriteTheirRecordFields)
{
    CGameState state;
    // A reference into the state's own record: what is written through it shows in the getters at
    // once, with no load step between.
    TableInfoRecord& r = state.Record();
    r.roundNumber = 7;
    r.scoreBase = 50;
    r.currentChair = 2;
    r.firstChair = 1;
    r.exchangeSeconds = 11;
    r.thinkSeconds = 12;
    r.trumpCallSeconds = 13;
    r.burySeconds = 14;
    r.noForcedQuit = 1;
    r.playsInTrick = 2;
    r.trickPoints[3] = 85;
    r.levels[1] = 9;
    r.history[2][5] = -30;
    EXPECT_EQ(state.GetRound(), 7);
    EXPECT_EQ(state.GetBaseScore(), 50);
    EXPECT_EQ(state.GetCurrentChair(), 2);
    EXPECT_EQ(state.GetFirstDealtChair(), 1);
    EXPECT_EQ(state.GetExchangeSeconds(), 11);
    EXPECT_EQ(state.GetPlaySeconds(), 12);
    EXPECT_EQ(state.GetCallSeconds(), 13);
    EXPECT_EQ(state.GetBurySeconds(), 14);
    EXPECT_TRUE(state.IsForceQuitBlocked());
    EXPECT_FALSE(state.IsLeadTurn());
    EXPECT_EQ(state.GetChairPoints(3), 85);
    EXPECT_EQ(state.GetChairLevel(1), 9);
    EXPECT_EQ(state.GetHistory(2, 5), -30);
    // Chairs run from 0 to 3, so 4 is the first one past the end. A bad chair reads as 0, which a
    // caller cannot tell from a real zero.
    for (const int bad : {-1, 4, INT_MIN}) {
        EXPECT_EQ(state.GetChairPoints(bad), 0);
        EXPECT_EQ(state.GetChairLevel(bad), 0);
        EXPECT_EQ(state.GetHistory(bad, 0), 0);
    }
    // Chair 2 is valid here, so it is the second index alone that makes these read 0.
    EXPECT_EQ(state.GetHistory(2, 100), 0);
    EXPECT_EQ(state.GetHistory(2, -1), 0);

    // The other direction: each setter must land in the record field that its getter reads back.
    state.SetLevel(5);
    state.SetTrumpSuit(2);
    state.SetBankerChair(3);
    state.SetCallCard(30);
    state.SetCallCount(2);
    state.SetCallerChair(1);
    EXPECT_EQ(r.level, 5);
    EXPECT_EQ(r.trumpSuit, 2);
    EXPECT_EQ(r.banker, 3);
    EXPECT_EQ(r.callCard, 30);
    EXPECT_EQ(r.callCount, 2);
    EXPECT_EQ(r.callingChair, 1);
    EXPECT_EQ(state.GetLevel(), 5);
    EXPECT_EQ(state.GetTrumpSuit(), 2);
    EXPECT_EQ(state.GetBankerChair(), 3);
    EXPECT_EQ(state.GetCallCard(), 30);
    EXPECT_EQ(state.GetCallCount(), 2);
}

TEST(GameState, PhaseBitsAndTheTestsOverThem)
{
    struct Case {
        int32_t word;
        bool calling, burying, exchanging, playing, idle;
    };
    // The cases fix the precedence of overlapping bits. Playing hides burying and exchanging, and
    // burying hides calling. Idle means the whole word is zero, so the seat mark or the running
    // bit alone is neither idle nor one of the four phases.
    const Case cases[] = {
        {0, false, false, false, false, true},
        {PhaseFlag::kGameRunning, false, false, false, false, false},
        {PhaseFlag::kCalling, true, false, false, false, false},
        {PhaseFlag::kCalling | PhaseFlag::kBurying, false, true, false, false, false},
        {PhaseFlag::kBurying, false, true, false, false, false},
        {PhaseFlag::kBurying | PhaseFlag::kPlaying, false, false, false, true, false},
        {PhaseFlag::kExchanging, false, false, true, false, false},
        {PhaseFlag::kExchanging | PhaseFlag::kPlaying, false, false, false, true, false},
        {PhaseFlag::kPlaying | PhaseFlag::kSeatMark, false, false, false, true, false},
        {PhaseFlag::kSeatMark, false, false, false, false, false},
    };
    for (const Case& c : cases) {
        // A new state per case is needed because SetPhaseFlag adds bits to the word; on a shared
        // state the earlier cases would leak into the later ones.
        CGameState state;
        EXPECT_EQ(state.SetPhaseFlag(c.word), c.word);
        EXPECT_EQ(state.GetPhaseFlags(), c.word);
        EXPECT_EQ(state.IsCalling(), c.calling) << std::hex << c.word;
        EXPECT_EQ(state.IsBurying(), c.burying) << std::hex << c.word;
        EXPECT_EQ(state.IsExchanging(), c.exchanging) << std::hex << c.word;
        EXPECT_EQ(state.IsPlaying(), c.playing) << std::hex << c.word;
        EXPECT_EQ(state.IsIdle(), c.idle) << std::hex << c.word;
    }
}

TEST(GameState, ACourseOfPhasesKeepsTheOtherBits)
{
    CGameState state;
    state.Record().status = PhaseFlag::kGameRunning;
    // Both calls return the whole word after the change, not just the bit passed in. Here 0x1
    // gains 0x80000.
    EXPECT_EQ(state.SetPhaseFlag(PhaseFlag::kSeatMark), 0x80001);
    EXPECT_EQ(state.SetPhaseFlag(PhaseFlag::kCalling), 0x80005);
    EXPECT_EQ(state.SetPhaseFlag(PhaseFlag::kBurying), 0x8000D);
    // Clearing takes out the calling bit alone: 0x8000D less 0x4 is 0x80009, with burying, running
    // and the seat mark still on.
    EXPECT_EQ(state.ClearPhaseFlag(PhaseFlag::kCalling), 0x80009);
    EXPECT_EQ(state.SetPhaseFlag(PhaseFlag::kExchanging), 0x82009);
    EXPECT_EQ(state.ClearPhaseFlag(PhaseFlag::kBurying), 0x82001);
    EXPECT_TRUE(state.IsExchanging());
    EXPECT_EQ(state.SetPhaseFlag(PhaseFlag::kPlaying), 0x82101);
    // Several bits may go in one call: 0x82101 loses 0x2000 and 0x80000 and leaves 0x101.
    EXPECT_EQ(state.ClearPhaseFlag(PhaseFlag::kExchanging | PhaseFlag::kSeatMark), 0x101);
    EXPECT_TRUE(state.IsPlaying());
    // 0x101 is the running bit together with the playing bit, the last two left. Only when both
    // are gone does the state count as idle.
    EXPECT_EQ(state.ClearPhaseFlag(0x101), 0);
    EXPECT_TRUE(state.IsIdle());
}

// Builds a filled start record for the load tests. The clock field is nonzero, so automatic plays
// are still counted after this record has been loaded.
StartInfoRecord MakeStart()
{
    StartInfoRecord start;
    // Zeroing first gives fields not set below, and any padding, a known value, so the raw byte
    // comparisons have defined input.
    std::memset(&start, 0, sizeof(start));
    start.roundNumber = 3;
    start.leastRank = 1;
    start.silverBase = 100;
    start.scoreBase = 20;
    start.banker = 2;
    start.currentChair = 2;
    start.firstChair = 1;
    start.dealBanker = 2;
    start.trumpSuit = 3;
    start.level = 6;
    start.exchangeSeconds = 15;
    start.thinkSeconds = 25;
    start.trumpCallSeconds = 8;
    start.burySeconds = 45;
    start.tableClockA = 1;
    start.tableClockB = 9;
    start.noForcedQuit = 1;
    // Used slots hold 0, 3, 6 and so on; the slots after them hold -1, the mark for no card.
    for (int i = 0; i < kRecordHandEntries; ++i)
        start.hand[i] = i < kRecordHandUsed ? i * 3 : -1;
    for (int c = 0; c < 4; ++c)
        start.levels[c] = c + 4;
    return start;
}

TEST(GameState, AStartRecordShiftsPastTheStatusWordAndLeavesIt)
{
    CGameState state;
    TableInfoRecord& r = state.Record();
    // The values set from here on are leftovers of an earlier hand. Each differs from what a load
    // writes or resets, so the checks can tell kept from replaced.
    r.status = PhaseFlag::kPlaying | PhaseFlag::kSeatMark;
    r.callingChair = 1;
    r.callCard = 40;
    r.callCount = 2;
    r.trickPoints[0] = 55;
    r.history[1][2] = 12;
    r.tableClockA = 1;
    state.OnAutoPlayed();
    // Without a count of 1 here, the zero expected after the load would prove nothing.
    ASSERT_EQ(state.GetAutoPlayCount(), 1);

    const StartInfoRecord start = MakeStart();
    state.LoadStartData(start);
    // The start record carries no call, so the load resets the call itself: -1 for chair and card,
    // 0 for the count.
    EXPECT_EQ(r.callingChair, -1);
    EXPECT_EQ(r.callCard, -1);
    EXPECT_EQ(r.callCount, 0);
    EXPECT_EQ(state.GetAutoPlayCount(), 0);
    EXPECT_EQ(r.status, PhaseFlag::kPlaying | PhaseFlag::kSeatMark) << "the new-hand handler clears it";
    const auto* from = reinterpret_cast<const unsigned char*>(&start);
    const auto* to = reinterpret_cast<const unsigned char*>(&r);
    // The table record has its status word at bytes 24 to 27 and the start record has none. Bytes
    // before it keep their offset; the next 44 move up by four, so start byte 24 lands at 28 and
    // byte 67 at 71.
    EXPECT_EQ(std::memcmp(to, from, 24), 0) << "bytes 0..23";
    EXPECT_EQ(std::memcmp(to + 28, from + 24, 44), 0) << "start bytes 24..67 at 28..71";
    // The hand lies far from the block above, so it needs a copy of its own: 156 bytes from 68 go
    // to 964 and end at 1120, where the levels begin.
    EXPECT_EQ(std::memcmp(to + 964, from + 68, 156), 0) << "the own hand";
    EXPECT_EQ(std::memcmp(to + 1120, from + 224, 16), 0) << "the levels";
    EXPECT_EQ(r.trickPoints[0], 55) << "fields the start record has not are kept";
    EXPECT_EQ(r.history[1][2], 12);
    EXPECT_EQ(state.GetLevel(), 6);
    EXPECT_EQ(state.GetTrumpSuit(), 3);
    EXPECT_TRUE(state.IsForceQuitBlocked());
}

TEST(GameState, RefreshFixUps)
{
    struct Case {
        int32_t status;
        int level, callCount;
        int wantLevel, wantCount;
    };
    // Level 0 becomes 13 whatever the phase, while a set level such as 7 stays. A call count of 0
    // becomes 1 only while burying: with the playing bit also on it stays 0, and a count of 2 is
    // never lowered.
    const Case cases[] = {
        {0, 0, 0, 13, 0},
        {0, 7, 0, 7, 0},
        {PhaseFlag::kBurying, 4, 0, 4, 1},
        {PhaseFlag::kBurying, 4, 2, 4, 2},
        {PhaseFlag::kBurying | PhaseFlag::kPlaying, 4, 0, 4, 0},
        {PhaseFlag::kCalling, 0, 0, 13, 0},
    };
    for (const Case& c : cases) {
        CGameState state;
        state.Record().status = c.status;
        state.SetLevel(c.level);
        state.SetCallCount(c.callCount);
        state.FixUpAfterRefresh();
        EXPECT_EQ(state.GetLevel(), c.wantLevel);
        EXPECT_EQ(state.GetCallCount(), c.wantCount);
        // The name must match the level after the fix-up, not the one set before it.
        EXPECT_STREQ(state.GetLevelName(), CGameState::GetLevelNameOf(c.wantLevel));
    }
    // Level 0 of a new state turns into 13. The name is spelled out here because the loop only
    // compares two results of the class with each other.
    CGameState state;
    state.FixUpAfterRefresh();
    EXPECT_STREQ(state.GetLevelName(), "Ａ");
}

TEST(GameState, AutomaticPlaysWarnOnceThenSwitchAutoPlayOn)
{
    Host host;
    CGameState state(nullptr, &host);
    // Counting is off while this field is 0, so it must be set before the first automatic play.
    state.Record().tableClockA = 1;
    state.OnAutoPlayed();
    EXPECT_TRUE(host.lines.empty());
    EXPECT_EQ(host.autoPlayOn, 0);
    state.OnAutoPlayed();
    ASSERT_EQ(host.lines.size(), 1u);
    // The whole text is compared, colour tag and newline included, so any edit to the message has
    // to be made here too.
    EXPECT_EQ(host.lines[0], "<c=255>【系统】您已经有2次自动出牌，如果再次出现这种情况，系统将帮您出牌！\n");
    EXPECT_EQ(host.autoPlayOn, 0);
    // Plays three and four each ask the host to switch on, which gives two requests, and neither
    // repeats the warning.
    state.OnAutoPlayed();
    state.OnAutoPlayed();
    EXPECT_EQ(host.lines.size(), 1u);
    EXPECT_EQ(host.autoPlayOn, 2) << "every count past two";
    EXPECT_EQ(state.GetAutoPlayCount(), 4);
    // The load clears the count but brings a nonzero clock field along, so the next play is
    // counted and gives 1 rather than 5.
    state.LoadStartData(MakeStart());
    state.OnAutoPlayed();
    EXPECT_EQ(state.GetAutoPlayCount(), 1) << "a new hand counts afresh";
}

TEST(GameState, NoCountingForALookerOnOrWithoutTheWarning)
{
    Host looker;
    looker.looker = 1;
    CGameState watched(nullptr, &looker);
    watched.Record().tableClockA = 1;
    // The clock field stays 0 here, and that alone keeps the count at 0.
    CGameState unwarned(nullptr, nullptr);
    // Five plays would pass both the warning at two and the switch at three if they were counted.
    for (int i = 0; i < 5; ++i) {
        watched.OnAutoPlayed();
        unwarned.OnAutoPlayed();
    }
    EXPECT_EQ(watched.GetAutoPlayCount(), 0);
    EXPECT_EQ(unwarned.GetAutoPlayCount(), 0);
    EXPECT_TRUE(looker.lines.empty());
    EXPECT_EQ(looker.autoPlayOn, 0);
}

TEST(GameState, CallingChairsKeepTheirOrderAndOnlyChairs)
{
    CGameState state;
    EXPECT_TRUE(state.AddCallerChair(2));
    EXPECT_TRUE(state.AddCallerChair(0));
    // A repeated chair is accepted and kept as a second entry; the list is a sequence of calls,
    // not a set.
    EXPECT_TRUE(state.AddCallerChair(2));
    EXPECT_FALSE(state.AddCallerChair(4));
    EXPECT_FALSE(state.AddCallerChair(-1));
    EXPECT_EQ(state.GetCallerChairs(), (std::vector<int32_t>{2, 0, 2}));
    state.ClearCallerChairs();
    EXPECT_TRUE(state.GetCallerChairs().empty());
}

TEST(GameState, ATableInfoReplacesTheRecordOnlyWhenWhole)
{
    CGameState state;
    state.Record().tableClockA = 1;
    state.OnAutoPlayed();
    state.AddCallerChair(1);
    TableInfoRecord incoming;
    // The fill byte occurs nowhere in the state's current record, so even a partial copy would
    // show.
    std::memset(&incoming, 0x5A, sizeof(incoming));
    // The size must cover the full record; one byte short is refused, and so is a null pointer
    // with the right size.
    EXPECT_FALSE(state.LoadTableInfo(&incoming, sizeof(incoming) - 1));
    EXPECT_FALSE(state.LoadTableInfo(nullptr, sizeof(incoming)));
    EXPECT_EQ(state.GetCallerChair(), -1) << "unchanged";
    EXPECT_EQ(state.Record().tableClockA, 1);
    EXPECT_TRUE(state.LoadTableInfo(&incoming, sizeof(incoming)));
    EXPECT_EQ(std::memcmp(&state.Record(), &incoming, sizeof(incoming)), 0);
    // The automatic play count and the list of calling chairs live outside the record, so
    // replacing it leaves both alone.
    EXPECT_EQ(state.GetAutoPlayCount(), 1) << "nothing else changes";
    EXPECT_EQ(state.GetCallerChairs().size(), 1u);
}

TEST(GameState, BottomCardsKeepOnlyCardCodes)
{
    CGameState state;
    // Card codes run from 0 to 107, so 107 and 108 test the upper edge. A bad code turns into -1
    // in its own slot and the later cards do not move up.
    const int list[8] = {0, 107, 108, -1, 55, -7, 104, 3};
    state.SetBottomCards(list);
    // The list fills eight slots; the last two compared here keep the zero from construction.
    const int32_t want[10] = {0, 107, -1, -1, 55, -1, 104, 3, 0, 0};
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(state.Record().bottom[i], want[i]) << i;
    // A null list is ignored and does not clear the cards already stored.
    state.SetBottomCards(nullptr);
    EXPECT_EQ(state.Record().bottom[1], 107);
}

TEST(GameState, LevelNamesAndTheMainCard)
{
    // The index is the level: 1 is the two, 10 the jack and 13 the ace. Level 0 has a blank name,
    // the same one that levels out of range get.
    const char* const names[14] = {" ", "２", "３", "４", "５", "６", "７", "８", "９", "１０", "Ｊ", "Ｑ", "Ｋ", "Ａ"};
    for (int level = 0; level < 14; ++level) {
        EXPECT_STREQ(CGameState::GetLevelNameOf(level), names[level]);
        // The limit is in bytes, not characters: in UTF-8 a full-width character takes three, so
        // the ten takes six.
        EXPECT_LE(std::strlen(names[level]), 8u);
    }
    for (const int bad : {-1, 14, INT_MIN, INT_MAX})
        EXPECT_STREQ(CGameState::GetLevelNameOf(bad), " ");

    struct Case {
        int suit, level, card;
    };
    // The card is suit times 26 plus level minus 1: suit 1 at level 4 gives 26 + 3 = 29. Suit 4
    // borrows the cards of suit 3, so level 1 gives 78. A suit outside 0 to 4 or a level outside 1
    // to 13 gives -1.
    const Case cases[] = {
        {0, 1, 0}, {0, 13, 12}, {1, 4, 29}, {2, 9, 60}, {3, 13, 90}, {4, 1, 78}, {4, 13, 90},
        {5, 3, -1}, {-1, 3, -1}, {2, 0, -1}, {2, 14, -1},
    };
    for (const Case& c : cases) {
        CGameState state;
        state.SetTrumpSuit(c.suit);
        state.SetLevel(c.level);
        EXPECT_EQ(state.GetMainCard(), c.card) << c.suit << " " << c.level;
        // The code is turned back into suit and rank only when there is a card; for suit 4 the way
        // back yields 3.
        if (c.card >= 0) {
            EXPECT_EQ(CardSuitOf(c.card), c.suit == 4 ? 3 : c.suit);
            EXPECT_EQ(CardRankOf(c.card), c.level);
        }
    }
}

TEST(GameCards, FaceIndexesAndListCounts)
{
    struct Case {
        int code, face;
    };
    // Each suit has 26 codes, two runs of 13, and both runs share the same 13 faces. The first
    // code of a run takes the last face of its suit: 26 is suit 1, rank 0, so 13 + 12 = 25, while
    // 27 gives 13. From 104 on, even codes map to 52 and odd ones to 53; 108 and -1 have no face.
    const Case cases[] = {{0, 12}, {1, 0}, {12, 11}, {13, 12}, {26, 25}, {27, 13}, {103, 50},
                          {104, 52}, {106, 52}, {105, 53}, {107, 53}, {108, -1}, {-1, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(FaceIndexOf(c.code), c.face) << c.code;
    int list[kHandListSize];
    // The array is uninitialised until this call, so it has to come before any counting.
    ClearCardList(list);
    EXPECT_EQ(CountListedCards(list), 0);
    list[0] = 5;
    // Code 0 is a real card and must be counted, so an empty slot cannot be marked with 0.
    list[7] = 0;
    list[32] = 107;
    EXPECT_EQ(CountListedCards(list), 3);
    // The limit of 7 covers indexes 0 to 6, which leaves out the card at index 7 and finds only
    // the first.
    EXPECT_EQ(CountListedCards(list, 7), 1);
    EXPECT_EQ(CountListedCards(nullptr), 0);
}

TEST(InfoCorner, LevelAndBaseScoreOnlyWhileAGameRuns)
{
    CGameState state;
    state.SetLevel(10);
    state.Record().scoreBase = 250;
    // The flag passed in decides whether level and base score appear; the state is the same in
    // both calls.
    const InfoCornerLayout idle = LayOutInfoCorner(state, false);
    EXPECT_TRUE(idle.texts.empty());
    EXPECT_TRUE(idle.icons.empty());
    const InfoCornerLayout running = LayOutInfoCorner(state, true);
    ASSERT_EQ(running.texts.size(), 2u);
    // Level 10 is shown by its name, not its number.
    EXPECT_EQ(running.texts[0].text, "打 Ｊ");
    EXPECT_EQ(running.texts[0].x, 2);
    EXPECT_EQ(running.texts[0].y, 4);
    EXPECT_EQ(running.texts[1].text, "基础分: 250");
    EXPECT_EQ(running.texts[1].x, 2);
    EXPECT_EQ(running.texts[1].y, 60);
    EXPECT_TRUE(running.icons.empty()) << "no call icons while the call count is 0";
}

TEST(InfoCorner, OneIconPerCalledCardWithinTheCorner)
{
    struct Case {
        int card, count;
        size_t icons;
    };
    // Icons follow the call count but stop at two, so even 1000000 lays out just two. A count of
    // zero or below gives none, and so does a card without a face, such as 108 or -1.
    const Case cases[] = {{13, 1, 1}, {13, 2, 2}, {105, 2, 2}, {13, 1000000, 2}, {13, 0, 0}, {13, -3, 0},
                          {108, 2, 0}, {-1, 1, 0}};
    for (const Case& c : cases) {
        CGameState state;
        state.SetCallCard(c.card);
        state.SetCallCount(c.count);
        const InfoCornerLayout layout = LayOutInfoCorner(state, false);
        ASSERT_EQ(layout.icons.size(), c.icons) << c.card << " x" << c.count;
        // The label depends on the count alone: with card 108 and count 2 it is shown without
        // icons. As the game flag is false, no level or score text comes before it.
        EXPECT_EQ(layout.texts.size(), c.count > 0 ? 1u : 0u);
        if (c.count > 0) {
            EXPECT_EQ(layout.texts[0].text, "主");
            EXPECT_EQ(layout.texts[0].y, 26);
        }
        for (size_t i = 0; i < layout.icons.size(); ++i) {
            // Icons step 14 to the right, so the two stand at x 25 and 39.
            EXPECT_EQ(layout.icons[i].x, 25 + 14 * int(i));
            EXPECT_EQ(layout.icons[i].y, 22);
            EXPECT_EQ(layout.icons[i].face, FaceIndexOf(c.card));
        }
    }
}

}  // namespace
