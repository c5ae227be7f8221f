#pragma once
// What the table view calls outside itself: the game's requests and the
// application. The program gives the connection's and the application's
// adapters; tests give recording fakes. User-interface thread only.

#include <cstdint>
#include <span>
#include <string>

#include "framework/HallRecords.h"
#include "game/CardAreaHost.h"
#include "rules/CardCodes.h"
#include "rules/HandRecords.h"

class ITableViewRequests : public ICardAreaRequests {
public:
    ~ITableViewRequests() override = default;
    // 201160 (or the framework's 201161 in rooms where the server seats the players).
    virtual bool RequestStart(std::string& text, bool serverSeats) = 0;
    virtual bool FinishTrumpCalling() = 0;
    virtual bool BuryAuto(std::string& text, int chair) = 0;
    virtual bool PlayCards(const int (&cards)[kHandListSize], int (&corrected)[kHandListSize], int& nextChair,
                           bool& leads) = 0;
    virtual bool RequestAutoPlay(int chair) = 0;
    virtual bool AskToWatchCards() = 0;
    virtual bool RequestTableInfo() = 0;
    virtual bool ExchangeWithBottom(std::span<const int> given, std::span<const int> taken, int chair) = 0;
    virtual bool ReportTimeout(int chair) = 0;
    virtual bool AnswerPresenceCheck() = 0;
    // 201302 in rooms with room-type bit 1.
    virtual bool RequestTableAlt(std::string& text) = 0;
};

class ITableViewApp : public ICardAreaApp {
public:
    ~ITableViewApp() override = default;
    virtual int GetOwnChair() const = 0;
    virtual int GetUserId() const = 0;
    virtual int GetRoomType() const = 0;
    // The room's option word: the launch line's, replaced by the enter data and the game-running answer.
    virtual int GetRoomOptions() const = 0;
    virtual bool IsGamePlaying() const = 0;
    virtual bool IsRelaunched() const = 0;
    virtual bool IsPlayerSeated() const = 0;
    virtual bool IsSlideSelection() const = 0;  // "SupportSlide"
    virtual void SetRelaunchOnExit() = 0;
    virtual void CloseConnection() = 0;
    virtual void CloseMainWindow() = 0;
    virtual void StandUpAndClose() = 0;
    // The skin folder of the frame sets, without a trailing backslash.
    virtual std::string GetSkinFolder() const = 0;
    // "TableColor" of the skin's "CommColors" (0x004000 without one), as a platform colour value.
    virtual uint32_t GetTableColour() const = 0;
};

// The points and record pane as the table view reaches it: the captured
// cards' total (drawn by the table view while the pane is too small to show
// it) and the record list's rows, which follow the table's players and hands.
class ITableViewPointsPane : public ICardAreaPointsPane {
public:
    ~ITableViewPointsPane() override = default;
    virtual int GetCapturedTotal() const = 0;
    // The pane is too small for the total: the table view shows it.
    virtual bool IsTotalOnTable() const = 0;
    virtual void ClearCapturedPoints() = 0;
    virtual void AddRoundResult(const RoundResultRecord& record) = 0;
    virtual void AddPlayerRow(const PlayerRecord& record) = 0;
    virtual void RemovePlayerRow(int32_t userId) = 0;
    virtual void ClearPlayers() = 0;
    virtual void OnWaitingForTable() = 0;
    virtual void RebuildPlayers(const void* movedTable, size_t size) = 0;
};

struct TableViewHosts {
    ITableViewRequests* requests = nullptr;
    ITableViewApp* app = nullptr;
    ITableViewPointsPane* pointsPane = nullptr;
};

namespace RoomType {
constexpr int kServerSeatsBit1 = 0x2;    // room-type bit 1
constexpr int kServerSeating67 = 0xC0;   // room-type bits 6 and 7
inline bool HasBit1(int type) { return (type & kServerSeatsBit1) != 0; }
inline bool HasBits67(int type) { return (type & kServerSeating67) == kServerSeating67; }
}  // namespace RoomType
