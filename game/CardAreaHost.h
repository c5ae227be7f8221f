#pragma once
// What the card area calls outside itself while it runs a hand: the table
// view (buttons, timers, repaints), the application (sounds, waits, boxes,
// chat lines), the game's requests, the seat board's countdown and the points
// pane. The Windows classes implement them; tests give their own.

#include <string>

#include "controls/ControlGeometry.h"

// Command ids of the table view's buttons and its info window.
namespace CardAreaButton {
constexpr int kBury = 1047;
constexpr int kPlay = 1048;
constexpr int kCallBigJoker = 1049;
constexpr int kCallSmallJoker = 1050;
constexpr int kCallDiamonds = 1051;
constexpr int kCallClubs = 1052;
constexpr int kCallHearts = 1053;
constexpr int kCallSpades = 1054;
constexpr int kPeekBottom = 1055;
constexpr int kPeekCaptured = 1057;
constexpr int kPeekPreviousTrick = 1058;
constexpr int kExchange = 1068;
constexpr int kPass = 1069;
constexpr int kInfoWindow = 1071;
constexpr int kAutoPlay = 1107;
}  // namespace CardAreaButton

// Timers of the table view's window that the card area arms.
namespace CardAreaTimer {
constexpr int kPeekBottomEnd = 3;
constexpr int kPeekPreviousTrickEnd = 4;
constexpr int kPeekCapturedEnd = 6;
constexpr int kFinalBottomEnd = 8;
constexpr int kDeal = 123;
constexpr int kExchangeTimeout = 321;
constexpr int kDealMs = 100;
constexpr int kPeekBottomMs = 3000;
constexpr int kPeekTrickMs = 2000;
constexpr int kFinalBottomMs = 3000;
}  // namespace CardAreaTimer

namespace CardAreaSound {
constexpr int kDealt = 2000;
constexpr int kSingleCall = 2001;
constexpr int kCallPossible = 2003;
constexpr int kPairCall = 2004;
constexpr int kFlight = 2007;
constexpr int kBottomLaidOut = 2009;
constexpr int kPeek = 29010;
}  // namespace CardAreaSound

// Which picture a flight frame draws besides the table.
enum class FlightKind { Card, PointCard };

class ICardAreaView {
public:
    virtual ~ICardAreaView() = default;
    virtual void ShowButton(int id, bool show) = 0;
    virtual void EnableButton(int id, bool enable) = 0;
    // The bury button, shown (and judged for enabling) or hidden by the table view's own rule.
    virtual void ShowBuryButton(bool show) = 0;
    virtual void SetTimer(int id, int milliseconds) = 0;
    virtual void KillTimer(int id) = 0;
    // A button's command sent to the table view.
    virtual void SendCommand(int id) = 0;
    // Every raised own and bottom card lowered, the play, bury and exchange buttons disabled.
    virtual void ClearSelection() = 0;
    virtual void ShowInfoWindow() = 0;
    // The information corner drawn and the table state's corner redrawn.
    virtual void DrawInfoCorner() = 0;
    virtual void StartClock() = 0;
    // The current time (seconds) noted for the exchange time-out.
    virtual void NoteExchangeStart() = 0;
    // Redraws the rectangle at once (background, then the card area's pictures) in one blit.
    virtual void Repaint(const IntRect& area) = 0;
    virtual void RepaintAll() = 0;
    // One flight frame: the union of both rectangles redrawn, the face drawn at `to`.
    virtual void PaintFlightFrame(const IntRect& from, const IntRect& to, int face, FlightKind kind) = 0;
};

class ICardAreaApp {
public:
    virtual ~ICardAreaApp() = default;
    virtual bool IsLookerOn() const = 0;
    virtual bool IsSmallScreen() const = 0;
    virtual void PlaySound(int id) = 0;
    virtual void StopSound() = 0;
    // The fixed waits of the user-interface thread.
    virtual void Pause(int milliseconds) = 0;
    // The platform's plain message box with the information icon; returns when it is closed.
    virtual void ShowMessageBox(const std::string& text) = 0;
    // A chat-markup line; the sender keeps the text.
    virtual void ShowChatLine(const char* line) = 0;
};

class ICardAreaRequests {
public:
    virtual ~ICardAreaRequests() = default;
    virtual bool CallTrump(int card, int count) = 0;
    virtual bool Bury(std::string& text, const int (&cards)[8]) = 0;
};

class ICardAreaSeatBoard {
public:
    virtual ~ICardAreaSeatBoard() = default;
    // The position whose countdown runs, -1 none.
    virtual int GetCountdownPosition() const = 0;
    virtual void EraseCountdown() = 0;
    // The countdown moved to the position; seconds < 0 keeps its time.
    virtual void StartCountdown(int position, int seconds) = 0;
};

class ICardAreaPointsPane {
public:
    virtual ~ICardAreaPointsPane() = default;
    virtual bool HasCard(int card) const = 0;
    // The next free place's top-left in the pane; false when all 24 are taken.
    virtual bool FindFreePlace(int& x, int& y) const = 0;
    virtual void AddCapturedCard(int card) = 0;
};

struct CardAreaHosts {
    ICardAreaView* view = nullptr;
    ICardAreaApp* app = nullptr;
    ICardAreaRequests* requests = nullptr;
    ICardAreaSeatBoard* seatBoard = nullptr;
    ICardAreaPointsPane* pointsPane = nullptr;
};
