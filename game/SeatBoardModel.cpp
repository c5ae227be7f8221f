/*
 * Keeps the four seat plates and the seat clock as plain data and computes where they go on the
 * table view. Callers name players by chair while plates are stored by screen position, so methods
 * that take a chair convert it first. Plate, clock and ready rectangles are computed from the
 * current view size on each call, but the part rectangles that LayoutPlate stores in a plate stay
 * as they are until the next layout. Showing the clock, marking it as running and taking a second
 * off are separate steps.
 */
#include "game/SeatBoardModel.h"

#include <algorithm>
#include <cstring>

#include "framework/HallRecords.h"
#include "game/CGameState.h"

namespace {

// Plate() returns a reference, so its answer for a bad position must outlive the call.
const SeatPlate kNoPlate{};

IntRect Sized(int x, int y, int w, int h)
{
    return IntRect{x, y, x + w, y + h};
}

}  // namespace

SeatBoardModel::~SeatBoardModel() = default;

void SeatBoardModel::LoadPlayers(const ChairRecords& records)
{
    for (int position = 0; position < kPositions; ++position) {
        const int chair = PositionToChair(position);
        if (chair < 0) return;
        SeatPlate& plate = m_plates[position];
        const PlayerRecord* record = records[chair];
        const int32_t user = record ? record->userId : 0;
        // Compared before userId is overwritten: a seat that keeps its user keeps its highlight
        // through a reload. An empty chair counts as user 0.
        if (user != plate.userId) plate.highlighted = false;
        plate.chair = chair;
        plate.userId = user;
        plate.word68 = record ? record->recordWord68 : 0;
        // The field need not be terminated.
        plate.name = record ? std::string(record->name, strnlen(record->name, sizeof record->name)) : std::string();
    }
}

IntRect SeatBoardModel::GetPlateRect(int position) const
{
    const int w = GetViewWidth();
    const int h = GetViewHeight();
    const int half = kPlateLength / 2;
    // The side plates reach 130 pixels above the middle and 90 below it, so they sit a little
    // high: a view 600 high puts them at 170 to 390.
    switch (position) {
    case 0:
        return IntRect{0, h / 2 - 130, kPlateThickness, h / 2 + 90};
    case 1:
        return IntRect{w / 2 - half, 0, w / 2 + half, kPlateThickness};
    case 2:
        return IntRect{w - kPlateThickness, h / 2 - 130, w, h / 2 + 90};
    case 3:
        return IntRect{w / 2 - half, h - kPlateThickness, w / 2 + half, h};
    default:
        return IntRect{};
    }
}

std::string SeatBoardModel::GetSeatName(int position) const
{
    return Plate(position).name;
}

int SeatBoardModel::MarkReady(int chair)
{
    const int position = ChairToPosition(chair);
    if (position < 0) return -1;
    m_plates[position].highlighted = true;
    m_plates[position].ready = true;
    return position;
}

int SeatBoardModel::SetPoints(int chair, int points)
{
    const int position = ChairToPosition(chair);
    if (position < 0) return -1;
    m_plates[position].points = points;
    return position;
}

void SeatBoardModel::MarkBankerPlate(int bankerChair)
{
    // A negative position equals no plate, so the loop then takes every mark off; ClearBankerMarks
    // relies on this.
    const int bankerPosition = ChairToPosition(bankerChair);
    for (int position = 0; position < kPositions; ++position)
        m_plates[position].banker = position == bankerPosition;
}

void SeatBoardModel::RunClockAtBanker(const CGameState& state, int seconds)
{
    const int position = ChairToPosition(state.GetBankerChair());
    // Without a banker's seat there is no clock to show.
    if (position < 0) return;
    // Sets every clock field but autoPlay, so the local user's auto-play mode outlasts this change
    // of clock.
    m_clock.running = true;
    m_clock.shown = true;
    m_clock.sound = true;
    m_clock.leadTurn = true;
    m_clock.position = position;
    m_clock.seconds = seconds;
}

void SeatBoardModel::MarkBanker(const CGameState& state)
{
    MarkBankerPlate(state.GetBankerChair());
    RunClockAtBanker(state, state.GetBurySeconds());
}

void SeatBoardModel::StartBankerClock(const CGameState& state)
{
    MarkBankerPlate(state.GetBankerChair());
    RunClockAtBanker(state, state.GetPlaySeconds());
}

void SeatBoardModel::ResetSeats(const CGameState& state)
{
    for (SeatPlate& plate : m_plates) {
        plate.ready = false;
        plate.banker = false;
        plate.points = 0;
        plate.highlighted = true;
    }
    // Unlike RunClockAtBanker, this also switches autoPlay off; the position becomes -1, so no
    // seat holds the clock.
    m_clock = SeatClock{};
    if (state.GetRound() > 1) MarkBankerPlate(state.GetBankerChair());
}

bool SeatBoardModel::RefreshFromState(const CGameState& state, bool handRuns)
{
    const bool phase = state.GetPhaseFlags() != 0;
    if (phase) {
        // While calling, shown and running stay as they were, though the position and seconds
        // below are still taken over.
        if (!state.IsCalling()) {
            m_clock.shown = true;
            m_clock.running = true;
        }
        m_clock.sound = true;
        m_clock.position = ChairToPosition(state.GetCurrentChair());
        m_clock.seconds = state.IsExchanging() ? state.GetExchangeSeconds() : state.GetPlaySeconds();
        m_clock.leadTurn = state.IsLeadTurn();
    }
    for (int chair = 0; chair < kPositions; ++chair) {
        const int position = ChairToPosition(chair);
        if (position < 0) continue;
        m_plates[position].points = state.GetChairPoints(chair);
        m_plates[position].highlighted = true;
        // The marks go off first, because the banker is marked again below only from round 2 on or
        // once a running hand is past calling; otherwise an old mark would remain.
        m_plates[position].banker = false;
    }
    const bool pastCalling = state.IsBurying() || state.IsExchanging() || state.IsPlaying();
    if (state.GetRound() > 1 || (handRuns && pastCalling)) MarkBankerPlate(state.GetBankerChair());
    return phase;
}

void SeatBoardModel::ClearMarks()
{
    for (SeatPlate& plate : m_plates) {
        plate.ready = false;
        plate.banker = false;
        plate.highlighted = false;
    }
}

void SeatBoardModel::ClearForNextHand()
{
    for (SeatPlate& plate : m_plates) {
        plate.banker = false;
        plate.points = 0;
        plate.highlighted = false;
    }
    m_clock = SeatClock{};
}

int SeatBoardModel::SetPlayer(const PlayerRecord& record)
{
    const int position = ChairToPosition(record.chair);
    if (!IsPosition(position)) return -1;
    SeatPlate& plate = m_plates[position];
    if (record.userId != plate.userId) plate.highlighted = false;
    plate.chair = record.chair;
    plate.userId = record.userId;
    plate.word68 = record.recordWord68;
    plate.name = std::string(record.name, strnlen(record.name, sizeof record.name));
    return position;
}

int SeatBoardModel::ClearPlayer(int chair)
{
    // ClearName checks the chair and empties the user; its -1 is passed on before a plate is
    // indexed here. The banker mark and the plate's chair number stay.
    const int position = ClearName(chair);
    if (position < 0) return -1;
    SeatPlate& plate = m_plates[position];
    plate.highlighted = false;
    plate.ready = false;
    plate.points = 0;
    return position;
}

int SeatBoardModel::ClearName(int chair)
{
    const int position = ChairToPosition(chair);
    if (!IsPosition(position)) return -1;
    m_plates[position].userId = 0;
    m_plates[position].word68 = 0;
    m_plates[position].name.clear();
    return position;
}

void SeatBoardModel::StartClock(int position, int seconds)
{
    // running and sound are not touched, so this alone does not mark a stopped clock as counting.
    m_clock.shown = true;
    m_clock.position = position;
    m_clock.seconds = seconds;
}

void SeatBoardModel::StartClockForPhase(int position, const CGameState& state)
{
    StartClock(position, state.GetPlaySeconds());
}

void SeatBoardModel::TickClock()
{
    // Does not look at running; whoever calls this decides whether the clock counts.
    if (m_clock.seconds > 0) --m_clock.seconds;
}

IntRect SeatBoardModel::GetClockRect(int position, bool startCountdown) const
{
    const IntRect plate = GetPlateRect(position);
    switch (position) {
    case 0:
        return Sized(plate.left, plate.top - kClockHeight, kClockWidth, kClockHeight);
    case 2:
        return Sized(plate.right - kClockWidth, plate.top - kClockHeight, kClockWidth, kClockHeight);
    case 1:
    case 3:
        // The start countdown moves the clock for positions 1 and 3 alone. A view 800 wide puts it
        // at x 385 to 415, its top 217 pixels above the bottom edge.
        if (startCountdown)
            return Sized((GetViewWidth() - kClockWidth) / 2, GetViewHeight() - 217, kClockWidth,
                                  kClockHeight);
        return Sized(plate.left - kClockWidth, plate.top, kClockWidth, kClockHeight);
    default:
        return IntRect{};
    }
}

std::array<int, 2> SeatBoardModel::ClockDigits(int seconds)
{
    // Clamped because there are two digits to draw: 120 gives 9 and 9, -3 gives 0 and 0, and 7
    // gives 0 and 7.
    const int shown = std::clamp(seconds, 0, kMaxClockSeconds);
    return {shown / 10, shown % 10};
}

IntRect SeatBoardModel::GetReadyRect(int position) const
{
    const IntRect p = GetPlateRect(position);
    switch (position) {
    case 0:
        return Sized(p.right + 10, p.top + (p.Height() - kReadyHeight) / 2 - 15, kReadyWidth, kReadyHeight);
    case 1:
        return Sized(p.left + (p.Width() - kReadyWidth) / 2 - 15, p.bottom + 60, kReadyWidth, kReadyHeight);
    case 2:
        // 96 is the mark's width of 86 plus a gap of 10, the same gap that position 0 leaves on
        // its right.
        return Sized(p.left - 96, p.top + (p.Height() - kReadyHeight) / 2 - 15, kReadyWidth, kReadyHeight);
    case 3:
        return Sized(p.left + (p.Width() - kReadyWidth) / 2 - 15, p.top - 200, kReadyWidth, kReadyHeight);
    default:
        return IntRect{};
    }
}

void SeatBoardModel::LayoutPlate(int position, const TextExtent& name, const TextExtent& points,
                                 const TextExtent& unit)
{
    if (!IsPosition(position)) return;
    SeatPlate& plate = m_plates[position];
    const IntRect p = GetPlateRect(position);
    // Offsets along the plate from its start and across it from its near edge.
    const int length = kPlateLength;
    // For a length of 220 and a name of 60, the name starts at 80 and the banker mark at 80 - 2 -
    // 25 = 53. A unit of 16 starts at 200, and points of 30 start at 170 so that they end where
    // the unit begins.
    const int nameStart = (length - name.length) / 2;
    const int unitStart = length - kEndMargin - unit.length;
    const int pointsStart = unitStart - points.length;
    const int bankerStart = nameStart - kMarkGap - kBankerSize;
    auto across = [](int thickness) { return (kPlateThickness - thickness) / 2; };
    // Turns a start along the reading direction into a rectangle; on the side plates the text's
    // length becomes the height. Position 2 counts from the bottom: start 80 and length 60 cover
    // bottom - 140 to bottom - 80.
    auto place = [&](int start, int along, int thickness) -> IntRect {
        const int off = across(thickness);
        switch (position) {
        case 0:  // read downwards
            return Sized(p.left + off, p.top + start, thickness, along);
        case 2:  // read upwards
            return Sized(p.left + off, p.bottom - start - along, thickness, along);
        default:
            return Sized(p.left + start, p.top + off, along, thickness);
        }
    };
    plate.nameRect = place(nameStart, name.length, name.thickness);
    plate.pointsRect = place(pointsStart, points.length, points.thickness);
    plate.unitRect = place(unitStart, unit.length, unit.thickness);
    plate.bankerRect = place(bankerStart, kBankerSize, kBankerSize);
    plate.readyRect = GetReadyRect(position);
}

bool SeatBoardModel::IsBankerSide(int position) const
{
    if (!IsPosition(position)) return false;
    // The opposite plate is two positions on, wrapping round: position 3 is checked together with
    // 1.
    return m_plates[position].banker || m_plates[(position + 2) % kPositions].banker;
}

const SeatPlate& SeatBoardModel::Plate(int position) const
{
    return IsPosition(position) ? m_plates[position] : kNoPlate;
}
