/*
 * Checks the 2764-byte record that FillTableInfo writes to describe a running table to one
 * recipient. Each test puts state into r, fills a record and compares words at byte offsets; the
 * last two read it through TableInfoRecord instead. The hand depends on the recipient, and so does
 * the bottom while the banker is burying. The defenders' point cards depend on the banker and on
 * IsSameTeam, which is why this fixture runs on TeamsProbe and its m_team numbers.
 */
#include <vector>

#include <gtest/gtest.h>

#include "tests/records/RecordsTestSupport.h"

namespace recordstest {
namespace {

// This game's two teams: the banker and the chair opposite against the other two.
class TeamsProbe : public RecordsProbe {
public:
    // The range checks stand first in the chain, so m_team is not indexed with a chair outside 0
    // to 3. A negative team matches nobody, so two chairs without a team are not partners; testing
    // a alone is enough, since b has to hold the same number.
    int IsSameTeam(int a, int b) override
    {
        return a >= 0 && a < 4 && b >= 0 && b < 4 && m_team[a] >= 0 && m_team[a] == m_team[b] ? 1 : 0;
    }
};

class TableInfoTest : public RecordsTestOf<TeamsProbe> {
protected:
    // Banker on chair 1 with chair 3; chairs 0 and 2 defend.
    void SetUpTeams()
    {
        r.m_banker = 1;
        // IsSameTeam compares these numbers only for equality, so it does not matter which side is
        // 0 and which is 1, as long as neither is negative.
        const int teams[4] = {1, 0, 1, 0};
        for (int c = 0; c < 4; ++c) r.m_team[c] = teams[c];
    }
    // The trick of the plays so far, in play order from chair 1.
    void PlayTrick(int plays)
    {
        // The index k is the place in the trick, not the chair: place 2 belongs to chair 3.
        // Expected values below have to go through this order.
        const int chairs[4] = {1, 0, 3, 2};
        for (int k = 0; k < plays; ++k) {
            r.m_playChairs[k] = chairs[k];
            r.m_playTypes[k] = 2;
            r.m_plays[k][0] = deal.Card(chairs[k], 0);
            r.m_plays[k][1] = deal.Card(chairs[k], 1);
        }
        // The fourth play closes the trick: 4 % 4 is 0, while the play arrays keep all four plays.
        r.m_playsInTrick = plays % 4;
    }
};

TEST_F(TableInfoTest, SizesAlongTheChain)
{
    EXPECT_EQ(r.GetTableInfoSize(), 2764);
    // The base level adds nothing to this record, so its size is that of the derived part alone.
    EXPECT_EQ(r.CTableLogic::GetTableInfoSize(), 0);
    EXPECT_EQ(sizeof(TableInfoRecord), 2764u);
}

TEST_F(TableInfoTest, HeadFieldsAtTheirOffsets)
{
    r.m_roundNumber = 4;
    r.m_leastRank = 3;
    r.m_silverBase = 500;
    r.m_scoreBase = 10;
    r.m_banker = 1;
    r.SetCurrentChair(0);
    r.m_status = 0x1 | 0x100 | 0x200;
    r.m_firstChair = 2;
    r.m_dealBanker = 1;
    r.m_trumpSuit = 2;
    r.m_level = 7;
    r.m_thinkSeconds = 18;
    r.m_chairFlags[0] = 0x4000;
    m_settings.Write("[Exchange_Wait]\r\nExchangeTime=33\r\n");
    const RecordBytes info = TableInfo(0);
    // Entry i sits at byte 4 * i, so these 18 values cover bytes 0 to 71, right up to the standing
    // call at 72. 0x301 is the status put together above, 33 comes from the settings text just
    // written, and the closing 1 stands for the 0x4000 flag on chair 0.
    const int32_t expected[] = {4, 3, 500, 10, 1, 0, 0x301, 2, 1, 2, 7, 33, 18, 5, 50, 4, 2, 1};
    for (size_t i = 0; i < sizeof expected / sizeof expected[0]; ++i)
        EXPECT_EQ(info.Word(4 * i), expected[i]) << "offset " << 4 * i;
}

TEST_F(TableInfoTest, StandingCallOnlyWhenOneStands)
{
    // Before any call: -1, 0, 0.
    RecordBytes info = TableInfo(0);
    EXPECT_EQ(info.Words(72, 3), (std::vector<int32_t>{-1, 0, 0}));

    // The calling chair selects which m_calls entry is reported, so the entry has to be filled at
    // that same index.
    r.m_callingChair = 3;
    r.m_calls[3].code = 8;
    r.m_calls[3].count = 2;
    info = TableInfo(0);
    EXPECT_EQ(info.Words(72, 3), (std::vector<int32_t>{3, 8, 2}));

    // A calling chair that is none names no call.
    r.m_callingChair = 9;
    // m_calls[3] still holds 8 and 2 at this point, so the zeros come from the check on the
    // calling chair and not from an empty entry.
    info = TableInfo(0);
    EXPECT_EQ(info.Words(72, 3), (std::vector<int32_t>{-1, 0, 0}));
}

TEST_F(TableInfoTest, OpenTrickPlayByPlay)
{
    PlayTrick(2);
    const RecordBytes info = TableInfo(0);
    // The play count is at 84, the chairs at 88, the types at 104, and from 120 on there are four
    // card lists of 39 words, 156 bytes apart. A play not yet made has its own empty value in each
    // field: chair -1, type 0, cards -1.
    EXPECT_EQ(info.Word(84), 2);
    EXPECT_EQ(info.Words(88, 4), (std::vector<int32_t>{1, 0, -1, -1}));
    EXPECT_EQ(info.Words(104, 4), (std::vector<int32_t>{2, 2, 0, 0}));
    EXPECT_EQ(info.Words(120, 39), ListOf({deal.Card(1, 0), deal.Card(1, 1)}, 39));
    EXPECT_EQ(info.Words(120 + 156, 39), ListOf({deal.Card(0, 0), deal.Card(0, 1)}, 39));
    EXPECT_EQ(info.Words(120 + 2 * 156, 39), ListOf({}, 39));
}

TEST_F(TableInfoTest, BetweenTricksTheClosedTrickStays)
{
    PlayTrick(4);
    const RecordBytes info = TableInfo(2);
    // A count of 0 does not mean that the lists are empty. A reader has to take the chairs and
    // cards as the last closed trick here.
    EXPECT_EQ(info.Word(84), 0);
    EXPECT_EQ(info.Words(88, 4), (std::vector<int32_t>{1, 0, 3, 2}));
    EXPECT_EQ(info.Words(120 + 3 * 156, 39), ListOf({deal.Card(2, 0), deal.Card(2, 1)}, 39));
}

TEST_F(TableInfoTest, TrickEntriesAreBoundedToTheRecord)
{
    // A play longer than 39 entries keeps its first 39; garbage becomes none.
    for (int i = 0; i < 64; ++i) r.m_plays[0][i] = i;
    // 500 and -7 are no card codes and 77 is no chair, so they are written as -1. The bad chair
    // keeps its slot, so play 1 still names chair 2 in the second word.
    r.m_plays[1][0] = 500;
    r.m_plays[1][1] = -7;
    r.m_playChairs[0] = 77;
    r.m_playChairs[1] = 2;
    const RecordBytes info = TableInfo(0);
    std::vector<int32_t> first39(39);
    for (int i = 0; i < 39; ++i) first39[static_cast<size_t>(i)] = i;
    EXPECT_EQ(info.Words(120, 39), first39);
    EXPECT_EQ(info.Words(120 + 156, 2), (std::vector<int32_t>{-1, -1}));
    EXPECT_EQ(info.Words(88, 2), (std::vector<int32_t>{-1, 2}));
}

TEST_F(TableInfoTest, BottomIsTenEntries)
{
    const RecordBytes info = TableInfo(0);
    // Eight bottom cards and two spare entries of -1. Ten words from 744 end at 784, where the
    // defenders' cards begin.
    EXPECT_EQ(info.Words(744, 10), ListOf({100, 101, 102, 103, 104, 105, 106, 107}, 10));
}

TEST_F(TableInfoTest, DefendersPointCardsChairByChair)
{
    SetUpTeams();
    // Chair 0 (defender) took a five and a king, chair 1 (banker) a ten,
    // chair 2 (defender) nothing, chair 3 (the banker's partner) a five.
    const int taken[4][2] = {{3, 11}, {8, -1}, {-1, -1}, {29, -1}};
    const int counts[4] = {2, 1, 0, 1};
    for (int c = 0; c < 4; ++c) {
        for (int i = 0; i < 2; ++i) r.m_capturedPoints[c][i] = taken[c][i];
        r.m_capturedCount[c] = counts[c];
    }
    RecordBytes info = TableInfo(0);
    // The banker is chair 1, so the 8 taken by chair 1 and the 29 taken by chair 3 stay out. The
    // list has 36 slots, 784 + 36 * 4 = 928, and the number of cards in it follows there.
    EXPECT_EQ(info.Words(784, 36), ListOf({3, 11}, 36));
    EXPECT_EQ(info.Word(928), 2);

    // Chair 2 now took a ten after chair 0's cards; an invalid entry counts for nothing.
    r.m_capturedPoints[2][0] = -1;
    r.m_capturedPoints[2][1] = 34;
    r.m_capturedCount[2] = 2;
    // Chair 2 counts two entries, but the first is -1 and is skipped without leaving a gap: 2
    // cards from chair 0 plus 1 from chair 2 make 3.
    info = TableInfo(0);
    EXPECT_EQ(info.Words(784, 36), ListOf({3, 11, 34}, 36));
    EXPECT_EQ(info.Word(928), 3);

    // When calling moved the deal to chair 0, chairs 1 and 3 defend.
    r.m_banker = 0;
    // The team numbers stay 1, 0, 1, 0. Changing the banker alone swaps the sides, so the list now
    // holds 8 from chair 1 and then 29 from chair 3.
    info = TableInfo(0);
    EXPECT_EQ(info.Words(784, 36), ListOf({8, 29}, 36));
    EXPECT_EQ(info.Word(928), 2);
}

TEST_F(TableInfoTest, DefendersPointCardsAreBoundedToTheRecord)
{
    SetUpTeams();
    // Two full lists and counts past them: at most 36 entries are written.
    for (int c : {0, 2}) {
        for (int i = 0; i < 64; ++i) r.m_capturedPoints[c][i] = (i + c) % 100;
        r.m_capturedCount[c] = 1000;
    }
    r.m_capturedCount[1] = -3;
    const RecordBytes info = TableInfo(0);
    EXPECT_EQ(info.Word(928), 36);
    EXPECT_EQ(info.Word(784), 0);
    // Chair 0 comes first and its list is 0, 1, 2 and so on, so it takes all 36 slots by itself.
    // The last slot holds 35 and nothing of chair 2 fits any more.
    EXPECT_EQ(info.Word(784 + 35 * 4), 35);
    EXPECT_EQ(info.Word(932), 0) << "the next field is untouched";
}

TEST_F(TableInfoTest, PointsCountsAndTheRecipientsHand)
{
    for (int c = 0; c < 4; ++c) r.m_trickPoints[c] = 5 * c;
    // One card changes hands, so the counts become 25 - 1 = 24 and 25 + 1 = 26. Counts and hands
    // have to follow where the cards are now, not how they were dealt.
    r.MoveToChair(deal.Card(1, 0), 2);
    for (int chair = 0; chair < 4; ++chair) {
        const RecordBytes info = TableInfo(chair);
        EXPECT_EQ(info.Words(932, 4), (std::vector<int32_t>{0, 5, 10, 15}));
        EXPECT_EQ(info.Words(948, 4), (std::vector<int32_t>{25, 24, 26, 25}));
        int hand[33];
        r.GetHandCards(chair, hand, 33);
        // The expected hand is read back from r, because after the move the deal no longer
        // describes chairs 1 and 2.
        EXPECT_EQ(info.Words(964, 39), ListOf(std::vector<int32_t>(hand, hand + 33), 39)) << chair;
    }
    const std::vector<int32_t> none(39, -1);
    // The same rule as in the start record: omitHand, or a chair outside 0 to 3, leaves the hand
    // at -1.
    EXPECT_EQ(TableInfo(2, 1).Words(964, 39), none);
    EXPECT_EQ(TableInfo(-1).Words(964, 39), none);
    EXPECT_EQ(TableInfo(8).Words(964, 39), none);
}

TEST_F(TableInfoTest, TailFieldsAtTheirOffsets)
{
    for (int c = 0; c < 4; ++c) {
        r.m_chairLevels[c] = 13 - c;
        r.m_quitCounters[c] = c;
        // Each value tells where it came from: chair 2 in round 99 gives 2099. A chair's history
        // is 100 words or 400 bytes, and four of them from 1160 end at 2760, where the clock
        // stands.
        for (int round = 0; round < 100; ++round) r.m_roundHistory[c][round] = 1000 * c + round;
    }
    r.m_reservedWord2 = 77;
    r.m_autoPlay[1] = 1;
    r.m_autoPlay[3] = 2;
    r.SetCurrentChair(3);
    // The chair is made current before the clock moves, so the 7900 milliseconds count for it. The
    // record carries whole seconds with the rest dropped: 7, not 8.
    clock.Advance(7900);
    const RecordBytes info = TableInfo(0);
    EXPECT_EQ(info.Words(1120, 4), (std::vector<int32_t>{13, 12, 11, 10}));
    EXPECT_EQ(info.Words(1136, 4), (std::vector<int32_t>{0, 1, 2, 3}));
    EXPECT_EQ(info.Word(1152), 77);
    // The four auto-play values share one word, a byte for each chair with chair 0 lowest: the 1
    // of chair 1 gives 0x100 and the 2 of chair 3 gives 0x02000000.
    EXPECT_EQ(info.Word(1156), 0x02000100);   // bytes 0, 1, 0, 2
    for (int c = 0; c < 4; ++c) {
        EXPECT_EQ(info.Word(1160 + 400 * static_cast<size_t>(c)), 1000 * c);
        EXPECT_EQ(info.Word(1160 + 400 * static_cast<size_t>(c) + 4 * 99), 1000 * c + 99);
    }
    EXPECT_EQ(info.Word(2760), 7);

    // No chair current, no clock.
    r.SetCurrentChair(-1);
    EXPECT_EQ(TableInfo(0).Word(2760), 0);
}

TEST_F(TableInfoTest, ShortBufferRefusedAndCleared)
{
    RecordBytes shortBuffer(2763);
    // One byte too few is refused as a whole, and the clearing leaves no partial record behind.
    EXPECT_EQ(r.FillTableInfo(shortBuffer.Data(), shortBuffer.Size(), 0, 0), 0);
    EXPECT_TRUE(shortBuffer.AllZero(0, 2763));
    EXPECT_EQ(r.FillTableInfo(nullptr, 2764, 0, 0), 0);
}

TEST_F(TableInfoTest, ReadBackFromAnEnterReplyTail)
{
    SetUpTeams();
    r.m_callingChair = 1;
    r.m_calls[1].code = 21;
    r.m_calls[1].count = 1;
    PlayTrick(3);
    // The record follows a 60-byte head and two 136-byte entries.
    std::vector<unsigned char> reply(60 + 2 * 136 + 2764, 0);
    // The record starts at 60 + 2 * 136 = 332. It is filled for chair 3, so the hand read below is
    // that chair's.
    ASSERT_EQ(r.FillTableInfo(reply.data() + 332, 2764, 3, 0), 1);

    // ViewRecord answers null when fewer bytes remain than the record needs, so the pointer is
    // checked before any field is read.
    const TableInfoRecord* info = ViewRecord<TableInfoRecord>(reply.data() + 332, reply.size() - 332);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->banker, 1);
    EXPECT_EQ(info->callingChair, 1);
    EXPECT_EQ(info->callCard, 21);
    EXPECT_EQ(info->callCount, 1);
    EXPECT_EQ(info->playsInTrick, 3);
    EXPECT_EQ(info->playChairs[2], 3);
    EXPECT_EQ(info->plays[2][1], deal.Card(3, 1));
    EXPECT_EQ(info->bottom[7], 107);
    EXPECT_EQ(info->bottom[8], -1);
    // PlayTrick notes the plays but takes no card out of a hand, so chair 3 still counts 25. Index
    // 24 is its last card and index 25 the first empty entry.
    EXPECT_EQ(info->handCounts[3], 25);
    EXPECT_EQ(info->hand[24], deal.Card(3, 24));
    EXPECT_EQ(info->hand[25], -1);
    EXPECT_EQ(info->exchangeSeconds, 20);

    // One byte short of the record: nothing to view.
    EXPECT_EQ(ViewRecord<TableInfoRecord>(reply.data() + 332, 2763), nullptr);
}

TEST_F(TableInfoTest, TheDealtBottomIsHiddenWhileCallingAndFromAllButTheBankerWhileBurying)
{
    SetUpTeams();
    struct Case {
        const char* phase;
        int status;
        int chair;
        bool shown;
    } cases[] = {
        {"calling, banker", TableStatus::kGameRunning | TableStatus::kCalling, 1, false},
        {"calling, other", TableStatus::kGameRunning | TableStatus::kCalling, 2, false},
        {"burying, banker", TableStatus::kGameRunning | TableStatus::kBurying, 1, true},
        {"burying, other", TableStatus::kGameRunning | TableStatus::kBurying, 0, false},
        {"exchange, other", TableStatus::kGameRunning | TableStatus::kExchange, 3, true},
        {"playing, other", TableStatus::kGameRunning | TableStatus::kPlaying, 0, true},
    };
    for (const Case& c : cases) {
        r.m_banker = 1;
        r.m_status = c.status;
        RecordBytes bytes(2764);
        ASSERT_EQ(r.FillTableInfo(bytes.Data(), bytes.Size(), c.chair, 0), 1) << c.phase;
        const TableInfoRecord* info = ViewRecord<TableInfoRecord>(bytes.Data(), bytes.Size());
        ASSERT_NE(info, nullptr);
        // Index 7 is the last of the eight bottom cards and tells shown from hidden. Index 8 is a
        // spare entry and stays -1 in every phase.
        EXPECT_EQ(info->bottom[7], c.shown ? 107 : -1) << c.phase;
        EXPECT_EQ(info->bottom[8], -1) << c.phase;
    }
}

}  // namespace
}  // namespace recordstest
