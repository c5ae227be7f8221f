/*
 * Keeps the table record of the current hand and answers questions about its phase, chairs, level
 * and trump. LoadTableInfo reads a whole record, LoadStartData overwrites the fields a new hand
 * brings, and FixUpAfterRefresh fills in a missing level or call count. The phase is read from
 * bits of the status word, which SetPhaseFlag and ClearPhaseFlag change. Lookups by chair return 0
 * for a number that is no seat.
 */
#include "game/CGameState.h"

#include <cstring>

#include "game/GameCards.h"

namespace {

// Index = level: 1 the "2" .. 13 the ace; full-width characters.
const char* const kLevelNameTable[CGameState::kLevelNames] = {
    " ", "２", "３", "４", "５", "６", "７", "８", "９", "１０", "Ｊ", "Ｑ", "Ｋ", "Ａ",
};

const char kAutoPlayWarning[] =
    "<c=255>【系统】您已经有2次自动出牌，如果再次出现这种情况，系统将帮您出牌！\n";

bool IsChair(int chair)
{
    return chair >= 0 && chair < CGameState::kChairs;
}

}  // namespace

CGameState::CGameState(const ITableSurface* surface, IGameStateHost* host) : CTablePainter(surface), m_host(host)
{
    std::memset(&m_record, 0, sizeof(m_record));
    // Zero is a real chair, so the cleared record needs -1 here to say that nobody has called.
    m_record.callingChair = -1;
}

CGameState::~CGameState() = default;

bool CGameState::LoadTableInfo(const void* data, size_t size)
{
    return ReadRecord(data, size, &m_record);
}

int CGameState::GetChairPoints(int chair) const
{
    return IsChair(chair) ? m_record.trickPoints[chair] : 0;
}

int CGameState::GetChairLevel(int chair) const
{
    return IsChair(chair) ? m_record.levels[chair] : 0;
}

int CGameState::GetHistory(int chair, int hand) const
{
    return IsChair(chair) && hand >= 0 && hand < kRecordHistoryRounds ? m_record.history[chair][hand] : 0;
}

int32_t CGameState::SetPhaseFlag(int32_t bits)
{
    m_record.status |= bits;
    return m_record.status;
}

int32_t CGameState::ClearPhaseFlag(int32_t bits)
{
    m_record.status &= ~bits;
    return m_record.status;
}

bool CGameState::IsCalling() const
{
    // Phase bits can be set together, and a later phase hides an earlier one. With kCalling and
    // kBurying both set this is false and IsBurying is true, until kPlaying is set and IsBurying
    // turns false too.
    return (m_record.status & PhaseFlag::kCalling) && !(m_record.status & PhaseFlag::kBurying);
}

bool CGameState::IsBurying() const
{
    return (m_record.status & PhaseFlag::kBurying) && !(m_record.status & PhaseFlag::kPlaying);
}

bool CGameState::IsExchanging() const
{
    return (m_record.status & PhaseFlag::kExchanging) && !(m_record.status & PhaseFlag::kPlaying);
}

bool CGameState::IsPlaying() const
{
    return (m_record.status & PhaseFlag::kPlaying) != 0;
}

bool CGameState::IsIdle() const
{
    return m_record.status == 0;
}

void CGameState::SetBottomCards(const int* list)
{
    if (!list)
        return;
    // The list must hold at least kBuryCardsInBottom entries, as its length is not passed; each
    // one goes through RecordCard before it is stored.
    for (int i = 0; i < kBuryCardsInBottom; ++i)
        m_record.bottom[i] = RecordCard(list[i]);
}

int CGameState::GetMainCard() const
{
    return MainCardOf(m_record.trumpSuit, m_record.level);
}

const char* CGameState::GetLevelName() const
{
    return GetLevelNameOf(m_record.level);
}

const char* CGameState::GetLevelNameOf(int level)
{
    // A level outside the table gives the blank entry 0, so the result is never null. Level 10,
    // for example, gives "Ｊ".
    return level >= 0 && level < kLevelNames ? kLevelNameTable[level] : kLevelNameTable[0];
}

void CGameState::LoadStartData(const StartInfoRecord& start)
{
    // Starts the hand without a trump call. The status word, bottom, trick points and history are
    // not touched here and keep their old values, so the phase has to be changed separately.
    m_record.callingChair = -1;
    m_record.callCard = -1;
    m_record.callCount = 0;
    // The start record has no status word: its fields from the first dealt chair on
    // sit one word further on in the table record.
    m_record.roundNumber = start.roundNumber;
    m_record.leastRank = start.leastRank;
    m_record.silverBase = start.silverBase;
    m_record.scoreBase = start.scoreBase;
    m_record.banker = start.banker;
    m_record.currentChair = start.currentChair;
    m_record.firstChair = start.firstChair;
    m_record.dealBanker = start.dealBanker;
    m_record.trumpSuit = start.trumpSuit;
    m_record.level = start.level;
    m_record.exchangeSeconds = start.exchangeSeconds;
    m_record.thinkSeconds = start.thinkSeconds;
    m_record.trumpCallSeconds = start.trumpCallSeconds;
    m_record.burySeconds = start.burySeconds;
    m_record.tableClockA = start.tableClockA;
    m_record.tableClockB = start.tableClockB;
    m_record.noForcedQuit = start.noForcedQuit;
    // Both copies take their length from the table record, so the build stops if either array
    // differs in size from its source.
    static_assert(sizeof(m_record.hand) == sizeof(start.hand) && sizeof(m_record.levels) == sizeof(start.levels));
    std::memcpy(m_record.hand, start.hand, sizeof(m_record.hand));
    std::memcpy(m_record.levels, start.levels, sizeof(m_record.levels));
    m_record.callCount = 0;
    m_autoPlayCount = 0;
}

void CGameState::FixUpAfterRefresh()
{
    if (m_record.level == 0)
        m_record.level = kRankAce;
    // A bury phase with a call count of 0 is given a count of 1; in other phases 0 stays as it is.
    if (IsBurying() && m_record.callCount == 0)
        m_record.callCount = 1;
}

void CGameState::OnAutoPlayed()
{
    // Nothing is counted for a looker-on or while tableClockA is 0.
    if ((m_host && m_host->GetLookerFlag()) || m_record.tableClockA == 0)
        return;
    ++m_autoPlayCount;
    if (!m_host)
        return;
    // The warning is shown once, when the count equals kAutoPlayWarnings; each later automatic
    // play calls OnAutoPlayOn. LoadStartData sets the count back to 0, so every hand starts
    // afresh.
    if (m_autoPlayCount == kAutoPlayWarnings)
        m_host->ShowChatLine(kAutoPlayWarning);
    else if (m_autoPlayCount > kAutoPlayWarnings)
        m_host->OnAutoPlayOn();
}

// Chairs are kept in the order they are added, and a repeated chair is stored again. A number that
// is no seat returns false and leaves the list unchanged.
bool CGameState::AddCallerChair(int chair)
{
    if (!IsChair(chair))
        return false;
    m_callerChairs.push_back(chair);
    return true;
}
