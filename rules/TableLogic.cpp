#include "rules/TableLogic.h"

#include <algorithm>
#include <cstring>

#include "transport/HzqLockGuard.h"
#include "rules/RulesClock.h"

CTableLogic::CTableLogic(int roomId, int tableNumber, int levelIndexFactor, int chairCount, int ruleFlags,
                         int tableWord, int chairLimit)
    : m_roomId(roomId),
      m_tableNumber(tableNumber),
      m_levelIndexFactor(levelIndexFactor),
      // Every per-chair array holds kMaxChairs entries.
      m_chairCount(std::clamp(chairCount, 1, kMaxChairs)),
      m_ruleFlags(ruleFlags),
      m_tableWord(tableWord),
      m_chairLimit(chairLimit)
{
    m_currentChairSetTime = 0;
    m_currentChairClock = 0;
    m_currentChair = -1;
    SetGuardedWord(0);
    CTableLogic::Reset(1);
}

CTableLogic::~CTableLogic()
{
    CTableLogic::Reset(1);
    m_pairTable.reset();
}

void CTableLogic::ReservedEmpty() {}

void CTableLogic::Reset(int full)
{
    const uint32_t now = TickCountMs();
    if (full) {
        for (auto& lookers : m_lookers) lookers.clear();
        m_users.clear();
        std::fill(std::begin(m_chairPlayer), std::end(m_chairPlayer), nullptr);
        m_startParams = TableStartParams();
        m_scoreBase = 0;
        m_silverBase = 0;
        m_roundNumber = 0;
        m_banker = 0;
        std::fill(std::begin(m_team), std::end(m_team), -1);
        m_newHandMode = 0;
        std::fill(std::begin(m_joinTime), std::end(m_joinTime), 0u);
        m_resetTime = now;
        if (m_pairTable) std::memset(m_pairTable.get(), 0, static_cast<size_t>(PairTableSize()));
    }
    std::fill(std::begin(m_dice), std::end(m_dice), 0);
    // Stamped rather than cleared, so that a time-out counts from the reset.
    m_statusTime = now;
    m_currentChair = -1;
    m_currentChairSetTime = 0;
    m_currentChairClock = 0;
    m_handStartTime = 0;
    std::fill(std::begin(m_thinkTimeTotal), std::end(m_thinkTimeTotal), 0);
    std::fill(std::begin(m_chairCounterA), std::end(m_chairCounterA), 0);
    std::fill(std::begin(m_chairCounterB), std::end(m_chairCounterB), 0);
    std::fill(std::begin(m_eventCounter), std::end(m_eventCounter), 0);
    m_endFlags = 0;
    std::fill(std::begin(m_trickPoints), std::end(m_trickPoints), 0);
    m_savedResult.reset();
    m_savedResultSize = 0;
    m_savedResultChair = -1;
    std::fill(std::begin(m_rebateAmount), std::end(m_rebateAmount), 0);
    SetGuardedWord(0);
}

void CTableLogic::ResetAll()
{
    Reset(1);
}

int CTableLogic::GetGuardedWord()
{
    CHzqLockGuard guard(m_lock);
    return m_guardedWord;
}

void CTableLogic::SetGuardedWord(int value)
{
    CHzqLockGuard guard(m_lock);
    m_guardedWord = value;
}

int CTableLogic::ActiveCount()
{
    CHzqLockGuard guard(m_lock);
    int count = 0;
    for (int chair = 0; chair < m_chairCount; ++chair)
        if (m_chairPlayer[chair] && m_chairPlayer[chair]->IsActive()) ++count;
    return count;
}

// Fixed results.
int CTableLogic::GetTableInfoSize() { return 0; }
int CTableLogic::GetStartInfoSize() { return 0; }

int CTableLogic::FillTableInfo(void* buffer, int size, int /*chair*/, int /*omitHand*/)
{
    if (buffer && size > 0) std::memset(buffer, 0, static_cast<size_t>(size));
    return 0;
}

int CTableLogic::FillStartInfo(void* buffer, int size, int /*chair*/, int /*omitHand*/)
{
    if (buffer && size > 0) std::memset(buffer, 0, static_cast<size_t>(size));
    return 0;
}

int CTableLogic::GetBriefSize() { return 88; }
int CTableLogic::GetSnapshotSize() { return 444; }
int CTableLogic::GetResultSize() { return 560; }
int CTableLogic::OnNewHand(const RoundResultRecord* /*previous*/, int /*word*/) { return 0; }
int CTableLogic::MustContinueMatch(const RoundResultRecord* /*result*/) { return 0; }
int CTableLogic::StoppedAtAce(const RoundResultRecord* /*result*/) { return 0; }
int CTableLogic::TaxRate() { return 5; }
int CTableLogic::RebateEnabled() { return 0; }
int CTableLogic::ReservedTrue1() { return 1; }
int CTableLogic::ReservedTrue2() { return 1; }
int CTableLogic::ReservedTrue3() { return 1; }
int CTableLogic::BriefFixedValue() { return 120; }
int CTableLogic::PairTableSize() { return m_chairCount * m_chairCount * 32; }

// Users, chairs, clocks, start checks and settlement: not built yet.
int CTableLogic::ClearChair(int /*chair*/) { return 0; }
int CTableLogic::ClearMatch() { return 0; }
int CTableLogic::RemoveUser(int /*userId*/, int /*chair*/) { return 0; }
int CTableLogic::RemoveLookerEverywhere(int /*userId*/, int /*alsoFromUserMap*/) { return 0; }
int CTableLogic::RemovePlayer(int /*userId*/, int /*deleteEntry*/) { return -1; }
int CTableLogic::IsPlayer(int /*userId*/) { return 0; }
int CTableLogic::IsLooker(int /*userId*/) { return 0; }
int CTableLogic::IsValidChair(int /*chair*/) { return 0; }
int CTableLogic::IsUserAtChair(int /*userId*/, int /*chair*/) { return 0; }
TableUserEntry* CTableLogic::FindPlayer(int /*userId*/) { return nullptr; }
TableUserEntry* CTableLogic::FindLooker(int /*userId*/) { return nullptr; }
int CTableLogic::StartHand() { return 0; }
int CTableLogic::CanStartHand() { return 0; }
int CTableLogic::RollTableDice() { return 0; }
int CTableLogic::CheckStart(int* /*outChair*/, const TableStartParams& /*params*/) { return 0; }
int CTableLogic::NewHand(const RoundResultRecord* /*previous*/, int /*word*/) { return 0; }
int CTableLogic::FillBrief(void* /*buffer*/, int /*size*/) { return 0; }
int CTableLogic::MarkChairActed(int /*chair*/) { return 0; }
int CTableLogic::FillSnapshot(void* /*buffer*/, int /*size*/, int /*chair*/, int /*omitHand*/) { return 0; }
int CTableLogic::FillResultRecord(RoundResultRecord* /*result*/, int /*word1*/, int /*word2*/) { return 0; }
int CTableLogic::CanRestart() { return 0; }
int CTableLogic::TeamCount() { return 0; }
int CTableLogic::TeamSize(int /*team*/) { return 0; }
int CTableLogic::OthersCount(int /*team*/) { return 0; }
int CTableLogic::NextOfTeam(int /*chair*/, int /*team*/) { return -1; }
int CTableLogic::NextNotOfTeam(int /*chair*/, int /*team*/) { return -1; }
int CTableLogic::AssignTeams() { return 0; }
int CTableLogic::IsSameTeam(int /*chairA*/, int /*chairB*/) { return 0; }
int CTableLogic::MarkFirstRound() { return 0; }
int CTableLogic::CountMatchEvents(const RoundResultRecord* /*previous*/, int /*word*/) { return 0; }
int CTableLogic::GetCurrentChair() { return 0; }
int CTableLogic::SetCurrentChair(int /*chair*/) { return 0; }
int CTableLogic::RestartClock() { return 0; }
int CTableLogic::NextChair(int /*chair*/) { return 0; }
int CTableLogic::PrevChair(int /*chair*/) { return 0; }
int CTableLogic::BankerActs() { return 0; }
int CTableLogic::ChooseBanker() { return 0; }
int CTableLogic::BankerForNewHand(const RoundResultRecord* /*previous*/, int /*word*/) { return 0; }
int CTableLogic::FirstWordOf(const RoundResultRecord* /*record*/) { return 0; }
int CTableLogic::ModeOfNewHand(const RoundResultRecord* /*record*/) { return 0; }
int CTableLogic::SetStatusBits(int /*bits*/) { return 0; }
int CTableLogic::ClearStatusBits(int /*bits*/) { return 0; }
int CTableLogic::SetStatus(int /*status*/) { return 0; }
int CTableLogic::BeginPlay() { return 0; }
int CTableLogic::TouchStatus() { return 0; }
int CTableLogic::SetStatus1000() { return 0; }
int CTableLogic::ClearStatus1000() { return 0; }
int CTableLogic::LevelUnits(const RoundResultRecord* /*result*/, int /*word*/, int* /*outUnits*/) { return 0; }
int CTableLogic::BankerSideKeeps(const RoundResultRecord* /*result*/, int /*word*/, int /*chair*/) { return 0; }
int CTableLogic::CountChairEvent(int /*chair*/) { return 0; }
int CTableLogic::SetEndFlag48(int /*flag*/) { return 0; }
int CTableLogic::SetEndFlag2() { return 0; }
int CTableLogic::ScoreBase(int /*value*/) { return 0; }
int CTableLogic::SilverBase(int /*seed*/) { return 0; }
int CTableLogic::LevelIndexOfValue(int /*value*/) { return 0; }
int CTableLogic::LevelIndexes(const int* /*scores*/, const int* /*changes*/, int* /*outIndexes*/) { return 0; }
int CTableLogic::ScoreBaseFromLowest() { return 0; }
int CTableLogic::SilverBaseFromLowest() { return 0; }
int CTableLogic::FillLevelTitles(RoundResultRecord* /*result*/, const IdTextMap* /*titles*/) { return 0; }
int CTableLogic::StoreSilverBase(RoundResultRecord* /*result*/) { return 0; }
int CTableLogic::SumOverChairs(const int* /*values*/) { return 0; }
int CTableLogic::ApplyLossLimit(const int* /*silverBefore*/, int* /*silverChanges*/) { return 0; }
int CTableLogic::ComputeTax(int* /*changes*/, int* /*outTax*/) { return 0; }
int CTableLogic::ComputeFee(const int* /*silverBefore*/, int* /*outRest*/, int* /*changes*/, int* /*outFee*/) { return 0; }
int CTableLogic::CheckZeroSum(int* /*changes*/, int* /*fees*/, int /*total*/) { return 0; }
int CTableLogic::ApplyResultToPlayers(const RoundResultRecord* /*result*/) { return 0; }
int CTableLogic::ApplyNoResult(RoundResultRecord* /*result*/) { return 0; }
int CTableLogic::FillPlayerResults(const RoundResultRecord* /*result*/, int /*word*/, void* /*rows*/) { return 0; }
int CTableLogic::PlayTimeSeconds(int* /*outSeconds*/, int* /*outMinutes*/) { return 0; }
int CTableLogic::ComputeScoreDeltas(const RoundResultRecord* /*result*/, int /*word*/, int* /*outScoreDeltas*/,
                                    int* /*outSilverDeltas*/) { return 0; }
int CTableLogic::ApplyScoreProtection(const RoundResultRecord* /*result*/, int /*word*/, int* /*scoreDeltas*/,
                                      int /*word2*/) { return 0; }
int CTableLogic::AddToTotals(const int* /*scoreUnits*/, const int* /*silverUnits*/, int* /*scoreChanges*/,
                             int* /*silverChanges*/) { return 0; }
int CTableLogic::FillPlayerValues(RoundResultRecord* /*result*/) { return 0; }
int CTableLogic::SavePlayerValues() { return 0; }
int CTableLogic::SaveChairValues(int /*chair*/) { return 0; }
int CTableLogic::IsMatchOver(int /*word*/, int /*matchLimit*/) { return 0; }
int CTableLogic::JoinedWithin(int /*chair*/, int /*seconds*/) { return 0; }
int CTableLogic::ChairForTimeout(int defaultChair, int /*seconds*/) { return defaultChair; }
int CTableLogic::TeamFactor(int /*chairA*/, int /*chairB*/, int /*word*/) { return 0; }
int CTableLogic::Negate(int /*value*/) { return 0; }
int CTableLogic::CappedLoss(int /*chair*/, int /*units*/, int* /*outFee*/) { return 0; }
int CTableLogic::ShareOfTeam(int /*chairB*/, int /*chairX*/, int /*amount*/) { return 0; }
int CTableLogic::FillPlayerTable(void* /*buffer*/, const IdTextMap* /*titles*/) { return 0; }
int CTableLogic::AnyHasFlag100000() { return 0; }
int CTableLogic::NotAllHaveBit4() { return 0; }
int CTableLogic::WinAboveLimit(const RoundResultRecord* /*result*/) { return 0; }
int CTableLogic::AnyHasFlag400() { return 0; }
int CTableLogic::AnyHasFlag80000() { return 0; }
int CTableLogic::AnyHasFlag200() { return 0; }
int CTableLogic::AnyHasExtra1() { return 0; }
int CTableLogic::AnyHasExtra8000000() { return 0; }
int CTableLogic::HasUsers() { return 0; }
int CTableLogic::AnyHasExtra1Bool() { return 0; }
int CTableLogic::IsBeforeFirstRound() { return 0; }
int CTableLogic::SettleHand(RoundResultRecord* /*result*/, int /*word1*/, int /*word2*/, int /*noResult*/,
                            const IdTextMap* /*titles*/) { return 0; }
int CTableLogic::FillSettlementRows(const RoundResultRecord* /*result*/, int /*word*/, int /*unusedWord*/,
                                    int /*value*/, void* /*head*/, void* /*rows*/) { return 0; }
int CTableLogic::AddTotals(const void* /*rows*/) { return 0; }
int CTableLogic::ApplySavedResult(const void* /*headAndRows*/, const IdTextMap* /*titles*/) { return 0; }
int CTableLogic::UserValue(int /*userId*/) { return 0; }
int CTableLogic::StartedWithin(int /*seconds*/) { return 0; }
int CTableLogic::ActivePlayerCount() { return 0; }
int CTableLogic::ApplyLossRebates(const RoundResultRecord* /*result*/, int /*word*/, int* /*changes*/) { return 0; }
int CTableLogic::ApplyLossRebate(int change) { return change; }
int CTableLogic::RebateChances(int* /*outChance*/, int* /*outWeights*/, int* /*outPercentages*/, int /*n*/) { return 0; }
int CTableLogic::ListRebates(int* /*outUserIds*/, int* /*outAmounts*/) { return 0; }
std::string CTableLogic::GetAnonymousName(int /*chair*/) { return std::string(); }
int CTableLogic::FillAnonymousPlayers(void* /*seatList*/, int /*word*/, int /*viewerChair*/) { return 0; }
int CTableLogic::FillPairTable(const void* /*seatList*/, int /*word*/, int /*chair*/) { return 0; }
int CTableLogic::FillAnonymousFromPairs(void* /*buffer*/, int /*size*/, int /*word1*/, int /*word2*/,
                                        int /*viewerChair*/, int /*omitHand*/) { return 0; }
