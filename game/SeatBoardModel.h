#pragma once
// The seat board's picture of the table without the window system: the four
// seat plates by screen position (name, points, ready and banker marks and the
// places of each drawn part), the seat clock, and the rectangles they take on
// a table view of the surface's size. The table view's timers run on the
// clock's data; the drawing class on top of it only paints what this holds.

#include <array>
#include <cstdint>
#include <string>

#include "controls/ControlGeometry.h"
#include "game/CTablePainter.h"

class CGameState;
struct PlayerRecord;

struct SeatPlate {
    int32_t userId = 0;
    int32_t chair = -1;
    int32_t word68 = 0;        // byte 68 of the chair's player record; kept, not drawn
    std::string name;          // shown as plain text
    bool highlighted = false;  // name drawn yellow
    bool banker = false;
    int32_t points = 0;        // 0 shows nothing
    bool ready = false;
    // Where the parts went at the last layout; empty until then.
    IntRect nameRect;
    IntRect pointsRect;
    IntRect unitRect;
    IntRect readyRect;
    IntRect bankerRect;
};

struct SeatClock {
    int32_t seconds = 0;
    int32_t position = -1;
    bool shown = false;     // the digits are drawn
    bool sound = false;     // the last seconds sound
    bool leadTurn = false;  // the next play leads a trick
    bool running = false;   // the clock counts
    bool autoPlay = false;  // the local user's auto-play mode
};

// A text's size as its font measures it: along the text and across it.
struct TextExtent {
    int length = 0;
    int thickness = 0;
};

class SeatBoardModel : public CTablePainter {
public:
    static constexpr int kClockWidth = 30;
    static constexpr int kClockHeight = 24;
    static constexpr int kReadyWidth = 86;
    static constexpr int kReadyHeight = 39;
    static constexpr int kBankerSize = 25;
    static constexpr int kDigitWidth = 13;
    static constexpr int kDigitHeight = 23;
    static constexpr int kSecondDigitOffset = 14;
    static constexpr int kMaxClockSeconds = 99;
    // Gap between the plate's far end and the word "分", and between the name and the banker mark.
    static constexpr int kEndMargin = 4;
    static constexpr int kMarkGap = 2;

    // The application's chair records by chair; null for an empty chair.
    using ChairRecords = std::array<const PlayerRecord*, kPositions>;

    explicit SeatBoardModel(const ITableSurface* surface = nullptr) : CTablePainter(surface) {}
    ~SeatBoardModel() override;

    // Plate 3 takes the own chair's user, plates 0, 1, 2 those of own + 1, + 2, + 3.
    // A plate whose user changes is no longer highlighted. Nothing without an own chair.
    void LoadPlayers(const ChairRecords& records);

    // Empty for a position outside 0..3.
    IntRect GetPlateRect(int position) const;
    std::string GetSeatName(int position) const;
    // Each returns the plate's position, -1 (nothing changed) for a chair outside 0..3.
    int MarkReady(int chair);
    int SetPoints(int chair, int points);
    // The banker's plate alone carries the mark (none for a banker outside 0..3); the
    // clock runs at the banker's position with the bury seconds, or the play seconds.
    void MarkBanker(const CGameState& state);
    void StartBankerClock(const CGameState& state);
    // A new hand. The caller starts the view's one-second clock.
    void ResetSeats(const CGameState& state);
    // Entering a running game; true when the view's one-second clock is to start.
    bool RefreshFromState(const CGameState& state, bool handRuns);
    // The ready, banker and highlight marks off every plate (waiting for a table).
    void ClearMarks();
    // The table cleared for the next hand: every plate's highlight, banker mark
    // and points off and the clock's data cleared; the ready marks stay.
    void ClearForNextHand();
    // The plate of the record's chair takes its user and name (a new user's plate
    // is not highlighted). Each returns the plate's position, -1 (nothing changed)
    // for a chair outside 0..3.
    int SetPlayer(const PlayerRecord& record);
    // A player left: the plate loses its highlight, ready mark, points, user and name.
    int ClearPlayer(int chair);
    // Only the name (and its user) goes.
    int ClearName(int chair);
    // No plate carries the banker mark.
    void ClearBankerMarks() { MarkBankerPlate(-1); }

    void StartClock(int position, int seconds);
    void StartClockForPhase(int position, const CGameState& state);
    void SetClockChair(int position) { m_clock.position = position; }
    void SetClockSeconds(int seconds) { m_clock.seconds = seconds; }
    // One second less; a clock at 0 stays there.
    void TickClock();

    int GetClockSeconds() const { return m_clock.seconds; }
    int GetClockPosition() const { return m_clock.position; }
    bool IsClockShown() const { return m_clock.shown; }
    void HideClock() { m_clock.shown = false; }
    bool IsClockSound() const { return m_clock.sound; }
    bool IsLeadTurn() const { return m_clock.leadTurn; }
    void SetLeadTurn(bool lead) { m_clock.leadTurn = lead; }
    bool IsClockRunning() const { return m_clock.running; }
    bool IsAutoPlay() const { return m_clock.autoPlay; }
    void SetAutoPlay(bool on) { m_clock.autoPlay = on; }
    const SeatClock& Clock() const { return m_clock; }

    // The 30 x 24 clock area of a position; centred above the own hand instead while no
    // game runs and the start countdown is on. Empty for a position outside 0..3.
    IntRect GetClockRect(int position, bool startCountdown = false) const;
    // The two digits of the seconds as drawn, the seconds held to 0..99.
    static std::array<int, 2> ClockDigits(int seconds);

    // Where the ready mark goes beside a plate, towards the table centre.
    IntRect GetReadyRect(int position) const;
    // Places the name (centred along the plate), the points and "分" (at its far
    // end) and the marks from the texts' sizes, and keeps them in the plate.
    void LayoutPlate(int position, const TextExtent& name, const TextExtent& points, const TextExtent& unit);
    // The plate is filled with the banker colour: it or the plate opposite carries the mark.
    bool IsBankerSide(int position) const;

    // False for a position outside 0..3; Plate() then answers an empty plate.
    static bool IsPosition(int position) { return position >= 0 && position < kPositions; }
    const SeatPlate& Plate(int position) const;

private:
    void MarkBankerPlate(int bankerChair);
    void RunClockAtBanker(const CGameState& state, int seconds);

    std::array<SeatPlate, kPositions> m_plates{};
    SeatClock m_clock;
};
