/*
 * Checks two records made from a table's state: the 88-byte brief and the 8480-byte snapshot. The
 * snapshot grows by class level: CTableLogic covers the first 444 bytes, CCardGameLogic reaches
 * 5764, and the full record adds the trump part behind them. The tests name a level explicitly to
 * check its part in a buffer of just that size, and use the plain call for the whole. The
 * recipient's chair and omitHand decide which hands and whether the bottom appear; other slots are
 * filled with -1.
 */
#include <vector>

#include <gtest/gtest.h>

#include "rules/CardLists.h"
#include "tests/records/RecordsTestSupport.h"

namespace recordstest {
namespace {

class TableRecordsTest : public RecordsTest {
protected:
    // EXPECT is used because an ASSERT returns without a value and does not compile in a function
    // that returns something. A refused fill is therefore reported, but the test goes on with the
    // cleared bytes.
    RecordBytes Snapshot(int chair, int omitHand = 0)
    {
        RecordBytes bytes(8480);
        EXPECT_EQ(r.FillSnapshot(bytes.Data(), bytes.Size(), chair, omitHand), 1);
        return bytes;
    }
};

TEST_F(TableRecordsTest, SizesAlongTheChain)
{
    EXPECT_EQ(r.GetBriefSize(), 88);
    // The sizes are cumulative, each including the levels below: the card part itself takes 5764 -
    // 444 = 5320 bytes and the trump part 8480 - 5764 = 2716.
    EXPECT_EQ(r.CTableLogic::GetSnapshotSize(), 444);
    EXPECT_EQ(r.CCardGameLogic::GetSnapshotSize(), 5764);
    EXPECT_EQ(r.GetSnapshotSize(), 8480);
    EXPECT_EQ(sizeof(TableBriefRecord), 88u);
    EXPECT_EQ(sizeof(TableSnapshotRecord), 8480u);
}

TEST_F(TableRecordsTest, Brief)
{
    r.m_scoreBase = 14;
    r.m_silverBase = 600;
    r.m_roundNumber = 8;
    for (int c = 0; c < 8; ++c) r.m_chairState[c] = c + 1;
    RecordBytes brief(100);
    ASSERT_EQ(r.FillBrief(brief.Data(), brief.Size()), 1);
    EXPECT_EQ(brief.Words(0, 5), (std::vector<int32_t>{-1, -1, 4, 14, 600}));
    EXPECT_EQ(brief.Words(20, 8), (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(brief.Word(52), 8);
    EXPECT_EQ(brief.Word(56), 120);
    // This range covers the rest of the 88-byte record from 60 on and the 12 bytes past its end,
    // so the whole buffer given is cleared.
    EXPECT_TRUE(brief.AllZero(60, 100));

    RecordBytes shortBrief(87);
    EXPECT_EQ(r.FillBrief(shortBrief.Data(), shortBrief.Size()), 0);
    EXPECT_TRUE(shortBrief.AllZero(0, 87));
}

TEST_F(TableRecordsTest, TablePart)
{
    auto user = std::make_unique<TableUserEntry>();
    user->userId = 4321;
    // The seat takes over the entry through the move, so user must not be used after this call.
    ASSERT_EQ(r.SeatPlayer(std::move(user), 2), 1);
    r.m_chairFlags[1] = 0x4000;
    r.m_allHaveFlag2 = 1;
    r.m_silverMode = 1;
    r.m_startParams.silverBaseSeed = 3;
    r.m_startParams.lossCapFeePercent = 9;
    r.m_matchCounter = 2;
    r.m_roundNumber = 6;
    r.m_banker = 3;
    for (int c = 0; c < 4; ++c) r.m_team[c] = c % 2;
    r.m_dice[3] = 6;
    r.m_status = 0x105;
    r.SetCurrentChair(1);
    r.m_thinkTimeTotal[0] = 900;
    r.m_endFlags = 0x11;
    r.m_trickPoints[2] = 35;
    r.m_eventCounter[7] = 2;
    r.m_newHandMode = 2;
    clock.Advance(1234);

    RecordBytes part(444);
    // The qualified name runs this level alone, so 444 bytes are enough; the plain call would need
    // all 8480.
    ASSERT_EQ(r.CTableLogic::FillSnapshot(part.Data(), part.Size(), 0, 0), 1);
    EXPECT_EQ(part.Words(0, 5), (std::vector<int32_t>{-1, 1, 4, RuleFlags::kGame, 3}));
    EXPECT_EQ(part.Words(20, 4), (std::vector<int32_t>{0, 0, 4321, 0}));
    EXPECT_EQ(part.Word(52 + 4), 0x4000);
    EXPECT_EQ(part.Words(84, 3), (std::vector<int32_t>{1, 1, 0}));
    EXPECT_EQ(part.Words(96, 5), (std::vector<int32_t>{3, 0, 0, 0, 9}));
    EXPECT_EQ(part.Word(116), 0);
    EXPECT_EQ(part.Words(120, 3), (std::vector<int32_t>{2, 6, 3}));
    // There is room for eight teams, 132 + 8 * 4 = 164, where the dice begin. Only chairs 0 to 3
    // were given a team, so the fifth word is still -1.
    EXPECT_EQ(part.Words(132, 5), (std::vector<int32_t>{0, 1, 0, 1, -1}));
    EXPECT_EQ(part.Word(164 + 12), 6);
    EXPECT_EQ(part.Words(180, 3), (std::vector<int32_t>{0x105, 1, 900}));
    EXPECT_EQ(part.Word(324), 0x11);
    EXPECT_EQ(part.Word(328 + 8), 35);
    EXPECT_EQ(part.Word(392 + 28), 2);
    // The clock goes out in milliseconds here, unlike the whole seconds of the table info record.
    EXPECT_EQ(part.Word(424), 1234);
    EXPECT_EQ(part.Word(428), 2);
    EXPECT_TRUE(part.AllZero(436, 444));

    RecordBytes shortPart(443);
    EXPECT_EQ(r.CTableLogic::FillSnapshot(shortPart.Data(), shortPart.Size(), 0, 0), 0);
}

TEST_F(TableRecordsTest, CardPartShowsOnlyTheRequestersCards)
{
    r.m_banker = 2;
    r.m_firstChair = 1;
    r.m_dealBanker = 2;
    r.m_capturedPoints[3][0] = 11;
    r.m_capturedCount[3] = 1;
    r.m_playsInTrick = 2;
    BidRecord bid;
    bid.chair = 1;
    bid.amount = 150;
    r.m_bids[0] = bid;
    r.m_bidCount = 1;

    RecordBytes part(5764);
    ASSERT_EQ(r.CCardGameLogic::FillSnapshot(part.Data(), part.Size(), 2, 0), 1);
    EXPECT_EQ(part.Words(444, 7), (std::vector<int32_t>{108, 2, 33, 8, 59, 14, 17}));
    EXPECT_EQ(part.Words(472, 3), (std::vector<int32_t>{0, 0, 2}));
    EXPECT_EQ(part.Words(536, 8), (std::vector<int32_t>{30, 4, 2, 400, 0, 100, 1, 2}));
    // The banker's own snapshot holds the bottom and its own hand only.
    EXPECT_EQ(part.Words(568, 32), ListOf({100, 101, 102, 103, 104, 105, 106, 107}, 32));
    for (int c = 0; c < 8; ++c) {
        // The record keeps a slot of 64 entries for each of eight chairs, 256 bytes apart. Slots
        // the recipient may not see are filled with -1, not left out, so the offsets behind them
        // do not move.
        const std::vector<int32_t> expected = c == 2 ? ListOf(DealtHand(deal, 2), 64) : ListOf({}, 64);
        EXPECT_EQ(part.Words(696 + 256 * static_cast<size_t>(c), 64), expected) << c;
    }
    EXPECT_EQ(part.Words(2744, 4), (std::vector<int32_t>{1, 1, 0, 150}));
    EXPECT_EQ(part.Word(3644), 100);
    EXPECT_EQ(part.Word(3652), -1);
    // Captured cards are open to all: chair 3's 11 appears although chair 2 is the recipient.
    // Eight lists of 256 bytes from 3664 end at 5712, where the counts begin.
    EXPECT_EQ(part.Words(3664 + 3 * 256, 2), (std::vector<int32_t>{11, -1}));
    EXPECT_EQ(part.Word(3664), -1);
    EXPECT_EQ(part.Word(5712 + 12), 1);
    EXPECT_EQ(part.Word(5744), 2);

    // Another chair sees neither the bottom nor the banker's hand; a looker-on without sight nothing.
    ASSERT_EQ(r.CCardGameLogic::FillSnapshot(part.Data(), part.Size(), 0, 0), 1);
    // The buffer still held chair 2's view before this fill, so the bottom and the banker's hand
    // have to be overwritten with -1 and not merely skipped.
    EXPECT_EQ(part.Words(568, 32), ListOf({}, 32));
    EXPECT_EQ(part.Words(696, 64), ListOf(DealtHand(deal, 0), 64));
    EXPECT_EQ(part.Words(696 + 2 * 256, 64), ListOf({}, 64));
    ASSERT_EQ(r.CCardGameLogic::FillSnapshot(part.Data(), part.Size(), 2, 1), 1);
    EXPECT_EQ(part.Words(568, 32), ListOf({}, 32));
    EXPECT_EQ(part.Words(696 + 2 * 256, 64), ListOf({}, 64));

    EXPECT_EQ(r.CCardGameLogic::FillSnapshot(part.Data(), 5763, 2, 0), 0);
}

TEST_F(TableRecordsTest, TrumpPart)
{
    r.m_leastRank = 4;
    r.m_trumpSuit = 1;
    r.m_level = 6;
    r.m_chairLevels[3] = 12;
    r.m_finishedCalling = 3;
    r.m_callingChair = 0;
    r.m_calls[0].code = 31;
    r.m_calls[0].suit = 1;
    r.m_calls[0].rank = 6;
    r.m_calls[0].count = 2;
    r.m_calls[0].second = 44;
    r.m_callCount = 2;
    r.m_winningPlay = 1;
    r.m_leadCount = 2;
    r.m_leadClass = 1;
    r.m_playChairs[0] = 3;
    r.m_playTypes[0] = 2;
    r.m_plays[0][0] = 17;
    // The first and the last of the 64 entries are set to pin both ends of a play's list: the last
    // is at 6416 + 4 * 63 = 6668, and the next play starts at 6672.
    r.m_plays[0][63] = 18;

    const RecordBytes snap = Snapshot(1);
    EXPECT_EQ(snap.Words(5764, 5), (std::vector<int32_t>{4, 5, 50, 1, 6}));
    EXPECT_EQ(snap.Word(5784 + 12), 12);
    EXPECT_EQ(snap.Words(5816, 2), (std::vector<int32_t>{3, 0}));
    // A call takes 32 bytes, the five values set above and three zero words. Eight of them from
    // 5824 end at 6080.
    EXPECT_EQ(snap.Words(5824, 8), (std::vector<int32_t>{31, 1, 6, 2, 44, 0, 0, 0}));
    EXPECT_EQ(snap.Words(6080, 4), (std::vector<int32_t>{2, 1, 2, 1}));
    EXPECT_TRUE(snap.AllZero(6096, 6352));
    // Play 1 was not made, so its chair reads -1, its type 0 and its cards -1.
    EXPECT_EQ(snap.Words(6352, 2), (std::vector<int32_t>{3, -1}));
    EXPECT_EQ(snap.Words(6384, 2), (std::vector<int32_t>{2, 0}));
    EXPECT_EQ(snap.Word(6416), 17);
    EXPECT_EQ(snap.Word(6416 + 4 * 63), 18);
    EXPECT_EQ(snap.Word(6416 + 256), -1);
    EXPECT_TRUE(snap.AllZero(8464, 8480));
    // The lower levels' parts are in front of it.
    EXPECT_EQ(snap.Word(8), 4);
    EXPECT_EQ(snap.Word(444), 108);
    EXPECT_EQ(snap.Words(696 + 256, 25), DealtHand(deal, 1));

    RecordBytes shortSnap(8479);
    // The two lower parts would fit into 8479 bytes, yet nothing of them stays: the snapshot is
    // delivered whole or as zeros.
    EXPECT_EQ(r.FillSnapshot(shortSnap.Data(), shortSnap.Size(), 1, 0), 0);
    EXPECT_TRUE(shortSnap.AllZero(0, 8479));
}

}  // namespace
}  // namespace recordstest
