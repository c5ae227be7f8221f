#pragma once
// The client's one picture of the hand at its table: the server's table-info
// record as its storage, the client's phase bits kept in the record's status
// word, the hand's count of automatic plays and the chairs that called trump.
// Every pane reads it; the notification handlers, the table view and the card
// area write it. User-interface thread only.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "game/CTablePainter.h"
#include "game/IGameStateHost.h"
#include "rules/HandRecords.h"

// The phase bits of the status word.
namespace PhaseFlag {
constexpr int32_t kGameRunning = 0x1;   // only the server's table info sets it
constexpr int32_t kCalling = 0x4;
constexpr int32_t kBurying = 0x8;
constexpr int32_t kPlaying = 0x100;
constexpr int32_t kExchanging = 0x2000;
constexpr int32_t kSeatMark = 0x80000;
}  // namespace PhaseFlag

class CGameState : public CTablePainter {
public:
    static constexpr int kLevelNames = 14;
    static constexpr int kAutoPlayWarnings = 2;   // the count that warns; past it the table view plays
    static constexpr int kChairs = kInfoChairs;
    static constexpr int kBuryCardsInBottom = 8;

    explicit CGameState(const ITableSurface* surface = nullptr, IGameStateHost* host = nullptr);
    ~CGameState() override;

    void SetHost(IGameStateHost* host) { m_host = host; }

    // The record in the server's layout; the card area and the dialogs read the
    // fields that have no accessor here.
    TableInfoRecord& Record() { return m_record; }
    const TableInfoRecord& Record() const { return m_record; }
    // A table-info reply replaces the record unchanged; a shorter one changes nothing.
    bool LoadTableInfo(const void* data, size_t size);

    int GetLevel() const { return m_record.level; }
    void SetLevel(int level) { m_record.level = level; }
    int GetTrumpSuit() const { return m_record.trumpSuit; }
    void SetTrumpSuit(int suit) { m_record.trumpSuit = suit; }
    int GetBankerChair() const { return m_record.banker; }
    void SetBankerChair(int chair) { m_record.banker = chair; }
    int GetCallCard() const { return m_record.callCard; }
    void SetCallCard(int card) { m_record.callCard = card; }
    int GetCallCount() const { return m_record.callCount; }
    void SetCallCount(int count) { m_record.callCount = count; }
    int GetCallerChair() const { return m_record.callingChair; }
    void SetCallerChair(int chair) { m_record.callingChair = chair; }
    int GetCallSeconds() const { return m_record.trumpCallSeconds; }
    int GetBurySeconds() const { return m_record.burySeconds; }
    int GetExchangeSeconds() const { return m_record.exchangeSeconds; }
    int GetPlaySeconds() const { return m_record.thinkSeconds; }
    int GetRound() const { return m_record.roundNumber; }
    int GetLeastRank() const { return m_record.leastRank; }
    int GetBaseScore() const { return m_record.scoreBase; }
    int GetCurrentChair() const { return m_record.currentChair; }
    int GetFirstDealtChair() const { return m_record.firstChair; }
    bool IsForceQuitBlocked() const { return m_record.noForcedQuit != 0; }
    bool IsAutoPlayWarned() const { return m_record.tableClockA != 0; }
    bool IsLeadTurn() const { return m_record.playsInTrick == 0; }

    // Per-chair fields; 0 for a chair outside 0..3.
    int GetChairPoints(int chair) const;
    int GetChairLevel(int chair) const;
    // A chair's score change in a hand (0 the total); 0 outside the history.
    int GetHistory(int chair, int hand) const;

    // The phase word.
    int32_t GetPhaseFlags() const { return m_record.status; }
    int32_t SetPhaseFlag(int32_t bits);
    int32_t ClearPhaseFlag(int32_t bits);
    bool IsCalling() const;
    bool IsBurying() const;
    bool IsExchanging() const;
    bool IsPlaying() const;
    bool IsIdle() const;

    // Eight codes to the bottom; codes outside 0..107 are kept as -1.
    void SetBottomCards(const int* list);
    // The level card of the trump suit; -1 while suit or level is out of range.
    int GetMainCard() const;
    // " ", "２" .. "Ａ"; levels outside the table give the first entry.
    const char* GetLevelName() const;
    static const char* GetLevelNameOf(int level);

    // A hand starts.
    void LoadStartData(const StartInfoRecord& start);
    // After the enter reply refreshed the record.
    void FixUpAfterRefresh();

    // The table view played for the local user because the clock ran out.
    void OnAutoPlayed();
    int GetAutoPlayCount() const { return m_autoPlayCount; }

    // The chairs that called trump in this hand, in order (the card area's).
    const std::vector<int32_t>& GetCallerChairs() const { return m_callerChairs; }
    // False for a chair outside 0..3.
    bool AddCallerChair(int chair);
    void ClearCallerChairs() { m_callerChairs.clear(); }

    IGameStateHost* GetHost() const { return m_host; }

private:
    TableInfoRecord m_record;
    int32_t m_autoPlayCount = 0;
    std::vector<int32_t> m_callerChairs;
    IGameStateHost* m_host;
};
