// The seat board's model: plate and clock rectangles on a few view sizes, the
// plates' players and marks for every own chair, the banker marks (none for a
// banker of -1), the seat clock through a hand, and the places of the texts.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "framework/HallRecords.h"
#include "game/CGameState.h"
#include "game/SeatBoardModel.h"

namespace {

// A table surface whose three answers are plain fields. The board and the state hold its address,
// so a test changes the view or the own chair by writing a field, without building a new board.
struct Surface : ITableSurface {
    int own = 0;
    int width = 768;
    int height = 700;
    int GetOwnChair() const override { return own; }
    int GetViewWidth() const override { return width; }
    int GetViewHeight() const override { return height; }
};

// The braces zero the whole record first, so chair stays 0 unless a test sets it. Word 68 is tied
// to the id (100 gives 1000), which lets a test recognise that it travelled with its player.
// strncpy pads with zeros but leaves no terminator when the name fills the field.
PlayerRecord Record(int32_t id, const char* name)
{
    PlayerRecord r{};
    r.userId = id;
    r.recordWord68 = id * 10;
    std::strncpy(r.name, name, sizeof r.name);
    return r;
}

class SeatBoard : public ::testing::Test {
protected:
    // The own chair has to be set before the plates are loaded, because it decides which chair
    // lands at which position. LoadPlayers takes the records in chair order, not in position
    // order.
    void Load(int own)
    {
        surface.own = own;
        board.LoadPlayers({&chairs[0], &chairs[1], &chairs[2], &chairs[3]});
    }
    TableInfoRecord& R() { return state.Record(); }

    // Declared before board and state, which are built from its address. Members are constructed
    // in this order and destroyed in reverse, so the surface outlives both.
    Surface surface;
    SeatBoardModel board{&surface};
    CGameState state{&surface};
    // The index is the chair number and the id is 100 plus the chair, so an id read from a plate
    // tells its chair. Writing here changes no plate until the records are loaded again.
    PlayerRecord chairs[4] = {Record(100, "东方"), Record(101, "南宫"), Record(102, "西门"), Record(103, "北冥")};
};

TEST_F(SeatBoard, PlateAndClockRectanglesFollowTheViewSize)
{
    struct Case {
        int w, h;
        IntRect plates[4];
        IntRect clocks[4];
        IntRect ready[4];
    };
    // Plates are 220 long and 24 thick. Along the width they are centred: (768 - 220) / 2 = 274.
    // Along the height they stand 20 above the centre: (700 - 220) / 2 - 20 = 220. A 30x24 clock
    // adjoins the plate's start: above it at the sides (220 - 24 = 196), left of it at the top and
    // bottom (274 - 30 = 244). For the odd height 601, 381 / 2 gives 190, hence 170.
    const Case cases[] = {
        {768, 700,
         {{0, 220, 24, 440}, {274, 0, 494, 24}, {744, 220, 768, 440}, {274, 676, 494, 700}},
         {{0, 196, 30, 220}, {244, 0, 274, 24}, {738, 196, 768, 220}, {244, 676, 274, 700}},
         {{34, 295, 120, 334}, {326, 84, 412, 123}, {648, 295, 734, 334}, {326, 476, 412, 515}}},
        {1024, 738,
         {{0, 239, 24, 459}, {402, 0, 622, 24}, {1000, 239, 1024, 459}, {402, 714, 622, 738}},
         {{0, 215, 30, 239}, {372, 0, 402, 24}, {994, 215, 1024, 239}, {372, 714, 402, 738}},
         {{34, 314, 120, 353}, {454, 84, 540, 123}, {904, 314, 990, 353}, {454, 514, 540, 553}}},
        // Odd sizes divide toward zero.
        {1025, 601,
         {{0, 170, 24, 390}, {402, 0, 622, 24}, {1001, 170, 1025, 390}, {402, 577, 622, 601}},
         {{0, 146, 30, 170}, {372, 0, 402, 24}, {995, 146, 1025, 170}, {372, 577, 402, 601}},
         {{34, 245, 120, 284}, {454, 84, 540, 123}, {905, 245, 991, 284}, {454, 377, 540, 416}}},
    };
    for (const Case& c : cases) {
        // The same board is asked again after each change of size, so the rectangles have to be
        // worked out from the surface at every call and not kept from construction.
        surface.width = c.w;
        surface.height = c.h;
        for (int p = 0; p < 4; ++p) {
            EXPECT_EQ(board.GetPlateRect(p), c.plates[p]) << c.w << "x" << c.h << " position " << p;
            EXPECT_EQ(board.GetClockRect(p), c.clocks[p]) << c.w << "x" << c.h << " position " << p;
            EXPECT_EQ(board.GetReadyRect(p), c.ready[p]) << c.w << "x" << c.h << " position " << p;
        }
        // The start countdown's clock stands above the own hand, centred.
        const IntRect countdown{(c.w - 30) / 2, c.h - 217, (c.w - 30) / 2 + 30, c.h - 217 + 24};
        // Positions 1 and 3 share one countdown place, while position 0 keeps its ordinary clock
        // even with the flag set. At 768x700 the shared rectangle is {369, 483, 399, 507}.
        EXPECT_EQ(board.GetClockRect(3, true), countdown);
        EXPECT_EQ(board.GetClockRect(1, true), countdown);
        EXPECT_EQ(board.GetClockRect(0, true), c.clocks[0]);
    }
    // Both neighbours of the range 0 to 3 give a default rectangle, so a caller may pass an
    // unknown position without checking it first.
    for (const int bad : {-1, 4}) {
        EXPECT_EQ(board.GetPlateRect(bad), IntRect{});
        EXPECT_EQ(board.GetClockRect(bad), IntRect{});
        EXPECT_EQ(board.GetReadyRect(bad), IntRect{});
    }
}

TEST_F(SeatBoard, PlatesTakeTheChairsOfTheirPositions)
{
    // Row: own chair; the names at positions 0 (left), 1 (top), 2 (right), 3 (bottom).
    const char* const expected[4][4] = {
        {"南宫", "西门", "北冥", "东方"},
        {"西门", "北冥", "东方", "南宫"},
        {"北冥", "东方", "南宫", "西门"},
        {"东方", "南宫", "西门", "北冥"},
    };
    // Position p shows chair (own + 1 + p) % 4, which puts the own chair at position 3. With own
    // chair 1, position 0 is chair 2 and position 2 is chair 0. Running all four own chairs covers
    // each wrap past chair 3.
    for (int own = 0; own < 4; ++own) {
        Load(own);
        for (int p = 0; p < 4; ++p) {
            EXPECT_EQ(board.GetSeatName(p), expected[own][p]) << "own " << own << " position " << p;
            EXPECT_EQ(board.Plate(p).chair, board.PositionToChair(p));
            EXPECT_EQ(board.Plate(p).word68, board.Plate(p).userId * 10);
        }
    }
    // With the own chair 2: chair 3 at the left, 0 at the top, 1 at the right.
    Load(2);
    EXPECT_EQ(board.Plate(0).userId, 103);
    EXPECT_EQ(board.Plate(1).userId, 100);
    EXPECT_EQ(board.Plate(2).userId, 101);
    EXPECT_EQ(board.Plate(3).userId, 102);
}

TEST_F(SeatBoard, NamesAreCopiedWithinTheirFieldAndEmptyChairsHaveNone)
{
    // With every byte of the field used, a copy that looks for a terminator would run on into the
    // rest of the record. The length has to come from the field, and the plate then shows 32
    // letters.
    std::memset(chairs[1].name, 'A', sizeof chairs[1].name);  // no terminator
    // Markup and format characters must come through as they are: the name is data and is neither
    // parsed nor used as a format string.
    std::strcpy(chairs[2].name, "<c=255>%s&x");
    // A null pointer stands for an empty chair. With own chair 0, chair 3 belongs to position 2,
    // whose plate then has an empty name and user id 0.
    const PlayerRecord* records[4] = {&chairs[0], &chairs[1], &chairs[2], nullptr};
    surface.own = 0;
    board.LoadPlayers({records[0], records[1], records[2], records[3]});
    EXPECT_EQ(board.GetSeatName(0), std::string(32, 'A'));
    EXPECT_EQ(board.GetSeatName(1), "<c=255>%s&x");
    EXPECT_EQ(board.GetSeatName(2), "");
    EXPECT_EQ(board.Plate(2).userId, 0);
    EXPECT_EQ(board.GetSeatName(7), "");
}

TEST_F(SeatBoard, ReadyMarksAndPointsGoToTheChairsPlate)
{
    Load(2);
    // Marking takes a chair and returns the position of its plate: chair 3 with own chair 2 is (3
    // - 2 + 3) % 4 = 0. The ready mark and the highlight are set together, and the plate at
    // position 3, which is chair 2, stays untouched.
    EXPECT_EQ(board.MarkReady(3), 0);
    EXPECT_TRUE(board.Plate(0).ready);
    EXPECT_TRUE(board.Plate(0).highlighted);
    EXPECT_FALSE(board.Plate(3).ready);
    EXPECT_EQ(board.SetPoints(0, 35), 1);
    EXPECT_EQ(board.Plate(1).points, 35);
    // A chair outside 0 to 3 is refused with -1, which cannot be mistaken for a position.
    for (const int bad : {-1, 4, 99}) {
        EXPECT_EQ(board.MarkReady(bad), -1);
        EXPECT_EQ(board.SetPoints(bad, 5), -1);
    }
    // A new user at a chair starts white; the same user keeps his highlight.
    board.MarkReady(1);
    // Chair 3 was highlighted above as user 103. After the reload its plate holds user 200 and the
    // highlight is gone, while chair 1 still holds user 101 and keeps the one it has just been
    // given.
    chairs[3] = Record(200, "新人");
    board.LoadPlayers({&chairs[0], &chairs[1], &chairs[2], &chairs[3]});
    EXPECT_FALSE(board.Plate(0).highlighted);
    EXPECT_TRUE(board.Plate(2).highlighted);
}

TEST_F(SeatBoard, PlayersComeAndGoPlateByPlate)
{
    Load(2);
    // The plate gets a mark, a highlight and points before the player leaves, so the checks below
    // see real values being cleared and not defaults.
    board.MarkReady(3);
    board.SetPoints(3, 20);
    // Chair 3 (position 0) leaves: its plate loses everything, the others keep theirs.
    board.MarkReady(0);
    EXPECT_EQ(board.ClearPlayer(3), 0);
    EXPECT_EQ(board.Plate(0).name, "");
    EXPECT_EQ(board.Plate(0).userId, 0);
    EXPECT_FALSE(board.Plate(0).ready);
    EXPECT_FALSE(board.Plate(0).highlighted);
    EXPECT_EQ(board.Plate(0).points, 0);
    EXPECT_TRUE(board.Plate(1).ready);  // chair 0
    // A new player sits down there: the record's name, not highlighted.
    const PlayerRecord newcomer = Record(300, "来客");
    PlayerRecord unseated = newcomer;
    // SetPlayer finds the plate through the record's own chair field, unlike LoadPlayers, where
    // the place in the list counts. Chair -1 therefore has no plate, and the call changes nothing
    // it could report a position for.
    unseated.chair = -1;
    EXPECT_EQ(board.SetPlayer(unseated), -1);
    PlayerRecord seated = newcomer;
    // Record leaves the chair at 0, which would seat the newcomer at position 1, so the chair has
    // to be filled in before the call.
    seated.chair = 3;
    EXPECT_EQ(board.SetPlayer(seated), 0);
    EXPECT_EQ(board.Plate(0).name, "来客");
    EXPECT_EQ(board.Plate(0).userId, 300);
    EXPECT_FALSE(board.Plate(0).highlighted);
    EXPECT_EQ(board.ClearName(3), 0);
    EXPECT_EQ(board.Plate(0).name, "");
    for (const int bad : {-1, 4}) {
        EXPECT_EQ(board.ClearPlayer(bad), -1);
        EXPECT_EQ(board.ClearName(bad), -1);
    }
}

TEST_F(SeatBoard, ClearingForTheNextHandKeepsTheReadyMarks)
{
    Load(0);
    board.MarkReady(1);
    board.SetPoints(2, 40);
    R().banker = 2;
    board.MarkBanker(state);
    // MarkReady gave chair 1 both a ready mark and a highlight, and this call takes back only the
    // highlight. The clock it stops was started by MarkBanker, which does more than set the mark.
    board.ClearForNextHand();
    EXPECT_TRUE(board.Plate(0).ready);  // chair 1
    for (int p = 0; p < 4; ++p) {
        EXPECT_FALSE(board.Plate(p).banker) << p;
        EXPECT_FALSE(board.Plate(p).highlighted) << p;
        EXPECT_EQ(board.Plate(p).points, 0) << p;
    }
    EXPECT_FALSE(board.IsClockShown());
    EXPECT_FALSE(board.IsClockRunning());
    // The banker is marked a second time because the clearing above already removed his mark;
    // without this the next call would have nothing to clear.
    board.MarkBanker(state);
    board.ClearBankerMarks();
    for (int p = 0; p < 4; ++p) EXPECT_FALSE(board.Plate(p).banker) << p;
}

TEST_F(SeatBoard, OnlyTheBankersPlateShowsTheMarkButBothOfHisSideAreFilled)
{
    Load(0);
    R().burySeconds = 45;
    R().thinkSeconds = 20;
    struct Case {
        int banker;
        int markedPosition;  // -1: none
    };
    // With own chair 0 the banker's position is (banker + 3) % 4, so banker 1 gives 0. Chair 4 is
    // treated like -1: no plate is marked and no side is filled.
    for (const Case c : {Case{0, 3}, Case{1, 0}, Case{2, 1}, Case{3, 2}, Case{-1, -1}, Case{4, -1}}) {
        board.MarkBanker(state);  // a previous banker's mark must go
        R().banker = c.banker;
        board.MarkBanker(state);
        for (int p = 0; p < 4; ++p) {
            EXPECT_EQ(board.Plate(p).banker, p == c.markedPosition) << "banker " << c.banker << " position " << p;
            // Partners sit opposite each other, two positions apart. Banker 1 at position 0 fills
            // positions 0 and 2; banker 3 at position 2 fills 2 and (2 + 2) % 4 = 0.
            const bool side = c.markedPosition >= 0 && (p == c.markedPosition || p == (c.markedPosition + 2) % 4);
            EXPECT_EQ(board.IsBankerSide(p), side) << "banker " << c.banker << " position " << p;
        }
    }
}

TEST_F(SeatBoard, TheBankersClockRunsWithTheBuryThenThePlaySeconds)
{
    Load(1);
    R().banker = 2;
    R().burySeconds = 45;
    R().thinkSeconds = 20;
    board.MarkBanker(state);
    // This reference follows the board's own clock, so the later checks see what StartBankerClock
    // changes without fetching it again.
    const SeatClock& clock = board.Clock();
    EXPECT_TRUE(clock.running && clock.shown && clock.sound && clock.leadTurn);
    EXPECT_EQ(clock.position, 0);  // chair 2 with own chair 1
    EXPECT_EQ(clock.seconds, 45);
    // The flag is lowered by hand so that the true value below can only come from
    // StartBankerClock, which also takes thinkSeconds (20) where MarkBanker took burySeconds (45).
    board.SetLeadTurn(false);
    board.StartBankerClock(state);
    EXPECT_EQ(clock.seconds, 20);
    EXPECT_TRUE(clock.leadTurn);

    // No banker: no mark and no clock.
    board.ResetSeats(state);
    R().banker = -1;
    board.MarkBanker(state);
    EXPECT_FALSE(board.Clock().shown);
    EXPECT_FALSE(board.Clock().running);
    EXPECT_EQ(board.Clock().position, -1);
}

TEST_F(SeatBoard, TheClockTicksDownToZeroAndShowsTwoDigitsWithinRange)
{
    // The arguments are the position and then the seconds. Starting shows the clock but does not
    // set it running, unlike MarkBanker, after which both hold.
    board.StartClock(2, 3);
    EXPECT_TRUE(board.IsClockShown());
    EXPECT_FALSE(board.IsClockRunning());  // the table view's timers decide that
    EXPECT_EQ(board.GetClockPosition(), 2);
    // Four ticks from 3 give 2, 1, 0 and 0: the count stops at zero, so a late timer tick cannot
    // make it negative.
    for (const int expected : {2, 1, 0, 0}) {
        board.TickClock();
        EXPECT_EQ(board.GetClockSeconds(), expected);
    }
    board.HideClock();
    EXPECT_FALSE(board.IsClockShown());
    // The number given is read back as the clock's position without conversion. With own chair 0,
    // chair 1 would be at position 0, yet the position is 1.
    board.SetClockChair(1);
    board.SetClockSeconds(30);
    EXPECT_EQ(board.GetClockPosition(), 1);
    EXPECT_EQ(board.GetClockSeconds(), 30);
    R().thinkSeconds = 25;
    // The seconds come from the record here and not from the caller: thinkSeconds is 25, and the
    // clock takes it over in place of the 30 set above.
    board.StartClockForPhase(0, state);
    EXPECT_EQ(board.GetClockSeconds(), 25);
    EXPECT_EQ(board.GetClockPosition(), 0);

    using Digits = std::array<int, 2>;
    // The value is held within 0 to 99 and then split into tens and units: 42 gives 4 and 2, while
    // 100 shows as 99 and -1 as 00. The smallest integer is included because negating it would
    // overflow, so the limit has to be applied by comparison.
    EXPECT_EQ(SeatBoardModel::ClockDigits(7), (Digits{0, 7}));
    EXPECT_EQ(SeatBoardModel::ClockDigits(0), (Digits{0, 0}));
    EXPECT_EQ(SeatBoardModel::ClockDigits(42), (Digits{4, 2}));
    EXPECT_EQ(SeatBoardModel::ClockDigits(99), (Digits{9, 9}));
    EXPECT_EQ(SeatBoardModel::ClockDigits(100), (Digits{9, 9}));
    EXPECT_EQ(SeatBoardModel::ClockDigits(-1), (Digits{0, 0}));
    EXPECT_EQ(SeatBoardModel::ClockDigits(INT32_MIN), (Digits{0, 0}));
}

TEST_F(SeatBoard, ANewHandClearsThePlatesAndFromTheSecondHandMarksTheBanker)
{
    Load(0);
    R().banker = 1;
    for (int chair = 0; chair < 4; ++chair) {
        board.MarkReady(chair);
        board.SetPoints(chair, 10 * chair);
    }
    board.MarkBanker(state);
    board.SetAutoPlay(true);
    R().roundNumber = 1;
    // The record names banker 1, but in round 1 he gets no mark. Ready marks, points, the clock
    // and auto play go too, yet the plates stay highlighted, which is where this differs from
    // ClearForNextHand.
    board.ResetSeats(state);
    for (int p = 0; p < 4; ++p) {
        EXPECT_FALSE(board.Plate(p).ready);
        EXPECT_FALSE(board.Plate(p).banker);
        EXPECT_EQ(board.Plate(p).points, 0);
        EXPECT_TRUE(board.Plate(p).highlighted);
    }
    EXPECT_FALSE(board.IsClockShown());
    EXPECT_FALSE(board.IsClockRunning());
    EXPECT_FALSE(board.IsAutoPlay());
    EXPECT_EQ(board.GetClockPosition(), -1);

    // From round 2 the same call marks the banker from the record: chair 1 is position 0. The
    // reset after it, with banker -1, shows that an earlier mark does not survive.
    R().roundNumber = 2;
    board.ResetSeats(state);
    EXPECT_TRUE(board.Plate(0).banker);  // chair 1 with own chair 0
    R().banker = -1;
    board.ResetSeats(state);
    for (int p = 0; p < 4; ++p)
        EXPECT_FALSE(board.Plate(p).banker);

    board.ClearMarks();
    for (int p = 0; p < 4; ++p)
        EXPECT_FALSE(board.Plate(p).highlighted);
}

TEST_F(SeatBoard, EnteringARunningGameRebuildsThePlatesAndTheClock)
{
    struct Case {
        const char* what;
        int32_t status;
        int round;
        bool handRuns;
        bool clockStarts;  // the view's one-second clock
        bool shown;
        int seconds;
        bool bankerMarked;
    };
    // The banker is marked after the first round, or while a hand runs beyond the calling. Calling
    // alone starts the view's timer and sets 20 seconds but keeps the clock hidden. When burying
    // and exchanging are both set, exchanging decides and gives 15 seconds.
    const Case cases[] = {
        {"idle", 0, 1, false, false, false, 0, false},
        {"idle after a hand", 0, 3, false, false, false, 0, true},
        {"calling", PhaseFlag::kCalling, 1, true, true, false, 20, false},
        {"burying", PhaseFlag::kCalling | PhaseFlag::kBurying, 1, true, true, true, 20, true},
        {"exchanging", PhaseFlag::kBurying | PhaseFlag::kExchanging, 1, true, true, true, 15, true},
        {"playing", PhaseFlag::kPlaying, 1, true, true, true, 20, true},
        {"playing, no hand", PhaseFlag::kPlaying, 1, false, true, true, 20, false},
    };
    for (const Case& c : cases) {
        // A new board and an emptied record for each row keep marks or seconds of the previous row
        // from passing for this row's result.
        SeatBoardModel fresh(&surface);
        surface.own = 3;
        R() = TableInfoRecord{};
        R().status = c.status;
        R().roundNumber = c.round;
        R().banker = 0;
        R().currentChair = 1;
        R().thinkSeconds = 20;
        R().exchangeSeconds = 15;
        // Two cards already lie in the trick, so the player on turn does not lead. The last check
        // of the test sets this to 0 and expects the lead.
        R().playsInTrick = 2;
        for (int chair = 0; chair < 4; ++chair)
            R().trickPoints[chair] = 5 * (chair + 1);
        EXPECT_EQ(fresh.RefreshFromState(state, c.handRuns), c.clockStarts) << c.what;
        EXPECT_EQ(fresh.IsClockShown(), c.shown) << c.what;
        EXPECT_EQ(fresh.IsClockRunning(), c.shown) << c.what;
        EXPECT_EQ(fresh.IsClockSound(), c.clockStarts) << c.what;
        EXPECT_EQ(fresh.GetClockSeconds(), c.seconds) << c.what;
        EXPECT_EQ(fresh.GetClockPosition(), c.clockStarts ? 1 : -1) << c.what;  // chair 1 with own chair 3
        EXPECT_FALSE(fresh.IsLeadTurn()) << c.what;
        EXPECT_EQ(fresh.Plate(0).banker, c.bankerMarked) << c.what;  // chair 0 is at the left
        for (int p = 0; p < 4; ++p) {
            // Trick points are stored by chair and must be moved to positions. With own chair 3,
            // position 0 is chair 0 with 5 points and position 3 is chair 3 with 20.
            EXPECT_EQ(fresh.Plate(p).points, 5 * (fresh.PositionToChair(p) + 1)) << c.what;
            EXPECT_TRUE(fresh.Plate(p).highlighted) << c.what;
        }
    }
    R().playsInTrick = 0;
    R().status = PhaseFlag::kPlaying;
    board.RefreshFromState(state, true);
    EXPECT_TRUE(board.IsLeadTurn());
}

TEST_F(SeatBoard, TheNameIsCentredAlongThePlateAndThePointsSitAtItsFarEnd)
{
    surface.width = 800;
    surface.height = 600;
    // Extents are measured as for level text. On the side plates the text is turned, so the width
    // runs along the plate's height and the height across its 24 pixels.
    const TextExtent name{60, 16}, points{22, 20}, unit{16, 16};
    // Horizontal plates read left to right, the left plate downwards, the right one upwards.
    board.LayoutPlate(3, name, points, unit);
    const SeatPlate& bottom = board.Plate(3);
    const IntRect plate3 = board.GetPlateRect(3);
    // The name starts (220 - 60) / 2 = 80 along the plate and (24 - 16) / 2 = 4 across it. The
    // plate here is {290, 576, 510, 600}, so the name is {370, 580, 430, 596}. The unit ends 4
    // before the far end, the points stand directly before it, and the banker mark ends 2 before
    // the name.
    EXPECT_EQ(bottom.nameRect, (IntRect{plate3.left + 80, plate3.top + 4, plate3.left + 140, plate3.top + 20}));
    EXPECT_EQ(bottom.unitRect.right, plate3.right - 4);
    EXPECT_EQ(bottom.pointsRect.right, bottom.unitRect.left);
    EXPECT_EQ(bottom.pointsRect.top, plate3.top + 2);
    EXPECT_EQ(bottom.bankerRect.right, bottom.nameRect.left - 2);
    EXPECT_EQ(bottom.readyRect, board.GetReadyRect(3));

    board.LayoutPlate(0, name, points, unit);
    const SeatPlate& left = board.Plate(0);
    const IntRect plate0 = board.GetPlateRect(0);
    // The same distances turned a quarter: the 60 of the name now run down from plate top + 80,
    // and the far end is the bottom.
    EXPECT_EQ(left.nameRect, (IntRect{4, plate0.top + 80, 20, plate0.top + 140}));
    EXPECT_EQ(left.unitRect.bottom, plate0.bottom - 4);
    EXPECT_EQ(left.pointsRect.bottom, left.unitRect.top);
    EXPECT_EQ(left.bankerRect.bottom, left.nameRect.top - 2);

    board.LayoutPlate(2, name, points, TextExtent{16, 16});
    const SeatPlate& right = board.Plate(2);
    const IntRect plate2 = board.GetPlateRect(2);
    // This plate is read upwards, so distances along it count from the bottom: the name begins at
    // bottom - 80 and ends at bottom - 140. Points and unit therefore go to the top, and the
    // banker mark below the name.
    EXPECT_EQ(right.nameRect, (IntRect{plate2.left + 4, plate2.bottom - 140, plate2.left + 20, plate2.bottom - 80}));
    EXPECT_EQ(right.unitRect.top, plate2.top + 4);
    EXPECT_EQ(right.pointsRect.top, right.unitRect.bottom);
    EXPECT_EQ(right.bankerRect.top, right.nameRect.bottom + 2);

    for (const int p : {0, 1, 2, 3}) {
        board.LayoutPlate(p, name, points, unit);
        const SeatPlate& s = board.Plate(p);
        const IntRect r = board.GetPlateRect(p);
        // The ready rectangle is left out because it lies beside the plate: at the left it starts
        // at x 34, while the plate ends at 24.
        for (const IntRect& part : {s.nameRect, s.pointsRect, s.unitRect}) {
            EXPECT_GE(part.left, r.left) << p;
            EXPECT_LE(part.right, r.right) << p;
            EXPECT_GE(part.top, r.top) << p;
            EXPECT_LE(part.bottom, r.bottom) << p;
        }
    }
    board.LayoutPlate(9, name, points, unit);  // no such plate: nothing happens
}

}  // namespace
