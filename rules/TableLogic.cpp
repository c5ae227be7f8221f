/*
 * Keeps one table's users, chairs, turn, status and clocks, and turns the outcome units of a hand
 * into score and silver changes. CheckStart checks the players, copies their flags and the start
 * parameters, and sets the bases that settlement later reads. SettleHand then fills the result
 * record, applies it to the players and adds titles. Records are caller-owned byte buffers, so
 * methods load a part, change it and store it back, and must reload after another method has
 * written to the record. m_users owns the user entries, while the chair and looker tables hold
 * plain pointers into it.
 */
#include "rules/TableLogic.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

#include "framework/HallRecords.h"
#include "transport/HzqLockGuard.h"
#include "transport/Log.h"
#include "transport/Utilities.h"
#include "rules/CardLists.h"
#include "rules/RuleFlags.h"
#include "rules/RulesClock.h"
#include "rules/RulesRandom.h"
#include "rules/TableRecords.h"

namespace {

// Built on first use and shared by the tables that have no source of their own set.
CTableLogic::RandomSource& DefaultRandom()
{
    static CTableLogic::RandomSource source;
    return source;
}

CTableLogic::ClockSource& DefaultClock()
{
    static CTableLogic::ClockSource source;
    return source;
}

// Sums and products here are formed in 64 bits and brought back through this, so 2147483647 + 1
// stays at 2147483647 instead of overflowing.
int ClampToInt(int64_t value)
{
    return static_cast<int>(std::clamp<int64_t>(value, INT_MIN, INT_MAX));
}

// Records are byte buffers of the caller's; words are copied in and out.
int32_t GetWord(const void* record, size_t offset)
{
    // The copy lets the offset be unaligned. Nothing checks the bounds: the caller must know that
    // four bytes lie at the offset.
    int32_t value;
    std::memcpy(&value, static_cast<const unsigned char*>(record) + offset, sizeof value);
    return value;
}

void PutWord(void* record, size_t offset, int32_t value)
{
    std::memcpy(static_cast<unsigned char*>(record) + offset, &value, sizeof value);
}

void LoadPart(const RoundResultRecord* result, ResultTablePart& part)
{
    // Takes only the leading part of the record. The local copy goes stale as soon as another
    // method stores into the same record, and storing it then would undo that method's work.
    std::memcpy(&part, result, sizeof part);
}

void StorePart(RoundResultRecord* result, const ResultTablePart& part)
{
    // Bytes of the record beyond the table's part are left as they were.
    std::memcpy(result, &part, sizeof part);
}

// Score bases by level index of the lowest score.
constexpr int kScoreBases[20] = {1, 2, 3, 4, 5, 10, 12, 14, 16, 18, 50, 55, 60, 65, 70, 150, 160, 170, 180, 190};

// Layout of the per-chair save area and the settlement records.
constexpr int kSaveId = 0;
constexpr int kSaveFollow = 1;   // three words
constexpr int kSaveScore = 4;
constexpr int kSaveSilver = 5;
constexpr int kSaveLevelIndex = 6;
constexpr int kSaveTotal = 7;
constexpr int kSaveNext = 8;

// The rows follow the head directly, so row c starts at byte 36 + 116 x c when both lie in one
// buffer, as ApplySavedResult expects.
constexpr size_t kSettlementHeadSize = 36;
constexpr size_t kSettlementRowSize = 116;
constexpr size_t kPlayerTableRowsAt = 20;
// Five words and a 32-byte title make the 52 bytes; row c starts at 20 + 52 x c.
constexpr size_t kPlayerTableRowSize = 52;
constexpr int kPairSlotSize = 32;

// In seconds; used when the start parameters carry no positive limit.
constexpr int kPlayTimeDefaultLimit = 60000;

}  // namespace

void CTableLogic::RandomSource::Seed(unsigned seed)
{
    SeedRandom(seed);
}

int CTableLogic::RandomSource::Next()
{
    return NextRandom();
}

int CTableLogic::RandomSource::Below(int n)
{
    return RandomBelow(n);
}

int CTableLogic::RandomSource::Dice(int* first, int* second, int salt)
{
    return RollDice(first, second, salt);
}

uint32_t CTableLogic::ClockSource::Now()
{
    return TickCountMs();
}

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
    // The qualified call names this class's own Reset, as no derived part exists yet. It comes
    // after m_chairCount is set, because the pair table's size depends on it.
    CTableLogic::Reset(1);
}

CTableLogic::~CTableLogic()
{
    // Empties the looker and chair tables together with m_users, so no pointer outlives its entry.
    CTableLogic::Reset(1);
    m_pairTable.reset();
}

void CTableLogic::ReservedEmpty() {}

// With full == 0 this clears what belongs to one hand: dice, turn, counters, trick points and the
// saved result. Users, chairs, teams, bases, banker and round number survive, so NewHand can use
// it between hands. Neither form touches m_status, m_chairState or m_outcomeUnit.
void CTableLogic::Reset(int full)
{
    const uint32_t now = Now();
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
        // The block is zeroed but kept, so FillPairTable can use it again without a new
        // allocation.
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

// Matches GetTableInfoSize, which is 0: there is no information to give, so a buffer is just
// zeroed. FillAnonymousFromPairs asks for the size first and calls this only when it is positive.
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
// The ceiling in ComputeTax: at most 5 for each whole 100 of a win.
int CTableLogic::TaxRate() { return 5; }
// Gates ApplyScoreProtection and ListRebates; with 0 neither of them does rebate work.
int CTableLogic::RebateEnabled() { return 0; }
int CTableLogic::ReservedTrue1() { return 1; }
int CTableLogic::ReservedTrue2() { return 1; }
int CTableLogic::ReservedTrue3() { return 1; }
int CTableLogic::BriefFixedValue() { return 120; }
// One row per viewing chair, one 32-byte slot per chair seen: 4 chairs need 4 x 4 x 32 = 512
// bytes, and a row is 128.
int CTableLogic::PairTableSize() { return m_chairCount * m_chairCount * 32; }


// Sources of time and chance.

void CTableLogic::SetRandomSource(RandomSource* source)
{
    // The source is borrowed and never deleted here, so it must live as long as the table uses it.
    // A null pointer brings back the shared default.
    m_random = source;
}

void CTableLogic::SetClockSource(ClockSource* source)
{
    m_clock = source;
}

uint32_t CTableLogic::Now() const
{
    return (m_clock ? *m_clock : DefaultClock()).Now();
}

int CTableLogic::DrawBelow(int n)
{
    // Takes the next number without seeding again. Below would not do for several draws in a row:
    // the default source seeds it from the time in seconds, so calls within one second give the
    // same value.
    if (n <= 0) return 0;
    int value = (m_random ? *m_random : DefaultRandom()).Next() % n;
    // A source set from outside may return negative numbers: -7 % 5 is -2, which becomes 3.
    return value < 0 ? value + n : value;
}

void CTableLogic::SeedRandomSource(unsigned seed)
{
    (m_random ? *m_random : DefaultRandom()).Seed(seed);
}

// Users and chairs.

TableUserEntry* CTableLogic::PlayerAt(int chair) const
{
    // The bounds test comes first so that callers may pass an unchecked chair; an empty chair
    // gives null as well.
    if (chair < 0 || chair >= m_chairCount) return nullptr;
    return m_chairPlayer[chair];
}

int CTableLogic::SeatPlayer(std::unique_ptr<TableUserEntry> entry, int chair)
{
    // A user id may be at the table once, whether as player or looker, because m_users is keyed by
    // it. On refusal the entry is destroyed with the parameter, so the caller does not get it
    // back.
    if (!entry || !IsValidChair(chair) || m_chairPlayer[chair] || m_users.count(entry->userId)) {
        LogWrite("table %d: seat refused for chair %d", m_tableNumber, chair);
        return 0;
    }
    // The plain pointer is taken before the move, which leaves entry empty.
    TableUserEntry* player = entry.get();
    m_users[player->userId] = std::move(entry);
    m_chairPlayer[chair] = player;
    m_joinTime[chair] = Now();
    return 1;
}

int CTableLogic::AddLooker(std::unique_ptr<TableUserEntry> entry, int chair)
{
    // The chair need not have a player. The looker is owned by m_users and listed under the chair,
    // so removal has to clear both.
    if (!entry || !IsValidChair(chair) || m_users.count(entry->userId)) {
        LogWrite("table %d: looker refused for chair %d", m_tableNumber, chair);
        return 0;
    }
    TableUserEntry* looker = entry.get();
    m_users[looker->userId] = std::move(entry);
    m_lookers[chair][looker->userId] = looker;
    return 1;
}

int CTableLogic::EraseUser(int userId)
{
    auto it = m_users.find(userId);
    if (it == m_users.end()) return 0;
    TableUserEntry* entry = it->second.get();
    // No chair or looker map may keep pointing at a deleted entry.
    for (auto& lookers : m_lookers) {
        for (auto look = lookers.begin(); look != lookers.end();) {
            if (look->second == entry) look = lookers.erase(look);
            else ++look;
        }
    }
    for (TableUserEntry*& player : m_chairPlayer)
        if (player == entry) player = nullptr;
    // Deletes the entry, so it comes after the two sweeps that look for its address.
    m_users.erase(it);
    return 1;
}

// Empties a chair and deletes its lookers' entries. The player's own entry stays in m_users;
// whoever wants it gone must call EraseUser, as RemovePlayer does on request.
int CTableLogic::ClearChair(int chair)
{
    if (!IsValidChair(chair)) return 0;
    m_chairPlayer[chair] = nullptr;
    // The ids are copied first because RemoveUser erases from m_lookers[chair], which would
    // invalidate an iterator still walking that map.
    std::vector<int> lookers;
    for (const auto& look : m_lookers[chair]) lookers.push_back(look.first);
    for (int id : lookers) RemoveUser(id, chair);
    m_lookers[chair].clear();
    m_chairFlags[chair] = 0;
    m_chairFlags2[chair] = 0;
    m_team[chair] = -1;
    m_chairState[chair] = 0;
    m_joinTime[chair] = 0;
    m_thinkTimeTotal[chair] = 0;
    m_chairCounterA[chair] = 0;
    m_chairCounterB[chair] = 0;
    m_trickPoints[chair] = 0;
    m_outcomeUnit[chair] = 0;
    m_eventCounter[chair] = 0;
    m_rebateAmount[chair] = 0;
    std::fill(std::begin(m_savedValues[chair]), std::end(m_savedValues[chair]), 0);
    return 1;
}

// Ends the match but keeps the people: users, chairs, lookers and teams stay. Unlike Reset it also
// sets m_status to 0.
int CTableLogic::ClearMatch()
{
    const uint32_t now = Now();
    m_startParams = TableStartParams();
    m_scoreBase = 0;
    m_silverBase = 0;
    m_roundNumber = 0;
    m_banker = 0;
    m_newHandMode = 0;
    m_status = 0;
    m_statusTime = now;
    m_currentChair = -1;
    m_currentChairSetTime = 0;
    m_currentChairClock = 0;
    m_handStartTime = 0;
    std::fill(std::begin(m_thinkTimeTotal), std::end(m_thinkTimeTotal), 0);
    m_savedResult.reset();
    m_savedResultSize = 0;
    m_savedResultChair = -1;
    m_resetTime = now;
    return 1;
}

int CTableLogic::RemoveUser(int userId, int chair)
{
    if (IsValidChair(chair)) m_lookers[chair].erase(userId);
    // The answer tells whether the user map knew the id, not whether the looker list did.
    return EraseUser(userId);
}

int CTableLogic::RemoveLookerEverywhere(int userId, int alsoFromUserMap)
{
    // With alsoFromUserMap 0 the entry stays owned by m_users and is merely listed under no chair.
    // Otherwise EraseUser deletes it and would also free a chair that its user sits in.
    int found = 0;
    for (auto& lookers : m_lookers) found |= lookers.erase(userId) > 0 ? 1 : 0;
    if (alsoFromUserMap) found |= EraseUser(userId);
    return found;
}

// Returns the chair that was freed, or -1 when the user is not a player, in which case nothing
// changes. Ownership of the table and the follow links are then repaired for those who stay.
int CTableLogic::RemovePlayer(int userId, int deleteEntry)
{
    int chair = -1;
    for (int c = 0; c < m_chairCount; ++c) {
        if (m_chairPlayer[c] && m_chairPlayer[c]->userId == userId) {
            chair = c;
            break;
        }
    }
    if (chair < 0) return -1;
    // Runs before the staying users are listed, because it deletes this chair's lookers; pointers
    // collected earlier could dangle.
    ClearChair(chair);
    if (deleteEntry) EraseUser(userId);

    // The users that stay, in the user map's order.
    std::vector<TableUserEntry*> staying;
    for (const auto& user : m_users)
        if (user.first != userId) staying.push_back(user.second.get());
    if (staying.empty()) {
        m_ownerUserId = 0;
    } else if (m_ownerUserId == userId) {
        // The first staying user inherits the table, and entries that named the old owner are
        // pointed to the new one. When nobody stays, the owner becomes 0.
        m_ownerUserId = staying.front()->userId;
        m_ownerChanged = 1;
        for (TableUserEntry* user : staying)
            if (user->ownerUserId == userId) user->ownerUserId = m_ownerUserId;
    }
    // Users who followed the leaver now follow one another. The first takes the second and the
    // rest take the first: with followers 5, 8 and 9 in that order, 5 follows 8, and 8 and 9
    // follow 5. A single follower gets 0. The list is built before any link changes, as each
    // change would alter the match.
    std::vector<TableUserEntry*> followers;
    for (TableUserEntry* user : staying)
        if (user->followedUserId == userId) followers.push_back(user);
    for (TableUserEntry* follower : followers) {
        int next = 0;
        for (TableUserEntry* other : followers) {
            if (other != follower) {
                next = other->userId;
                break;
            }
        }
        follower->followedUserId = next;
    }
    return chair;
}

int CTableLogic::IsPlayer(int userId)
{
    return FindPlayer(userId) ? 1 : 0;
}

int CTableLogic::IsLooker(int userId)
{
    return FindLooker(userId) ? 1 : 0;
}

int CTableLogic::IsValidChair(int chair)
{
    return chair >= 0 && chair < m_chairCount ? 1 : 0;
}

int CTableLogic::IsUserAtChair(int userId, int chair)
{
    TableUserEntry* player = PlayerAt(chair);
    return player && player->userId == userId ? 1 : 0;
}

TableUserEntry* CTableLogic::FindPlayer(int userId)
{
    for (int c = 0; c < m_chairCount; ++c)
        if (m_chairPlayer[c] && m_chairPlayer[c]->userId == userId) return m_chairPlayer[c];
    return nullptr;
}

TableUserEntry* CTableLogic::FindLooker(int userId)
{
    for (const auto& lookers : m_lookers) {
        auto it = lookers.find(userId);
        if (it != lookers.end()) return it->second;
    }
    return nullptr;
}

int CTableLogic::HasUsers()
{
    return m_users.empty() ? 0 : 1;
}

int CTableLogic::ActivePlayerCount()
{
    // Counts by a positive user id, where ActiveCount asks the entry's IsActive, so the two can
    // differ.
    int count = 0;
    for (int c = 0; c < m_chairCount; ++c)
        if (m_chairPlayer[c] && m_chairPlayer[c]->userId > 0) ++count;
    return count;
}

int CTableLogic::UserValue(int userId)
{
    auto it = m_users.find(userId);
    return it == m_users.end() ? 0 : it->second->value;
}

int CTableLogic::FirstWordOf(const RoundResultRecord* record)
{
    return record ? GetWord(record, 0) : 0;
}

int CTableLogic::ModeOfNewHand(const RoundResultRecord* record)
{
    // The second word of the record, 0 without one; NewHand keeps it in m_newHandMode.
    return record ? GetWord(record, 4) : 0;
}

// Turn and clocks.

int CTableLogic::GetCurrentChair()
{
    return m_currentChair;
}

int CTableLogic::SetCurrentChair(int chair)
{
    // -1 is a valid request and means that nobody is to act; both clock fields then become 0,
    // which stands for stopped.
    if (chair != -1 && !IsValidChair(chair)) {
        LogWrite("table %d: no chair %d to make current", m_tableNumber, chair);
        return 0;
    }
    const uint32_t now = Now();
    // The chair that loses the turn is charged with the time on its clock: started at 1000 and
    // replaced at 4500, it gains 3500 ms. Naming the current chair again restarts its clock
    // without charging it.
    if (chair != m_currentChair && IsValidChair(m_currentChair) && m_currentChairClock != 0) {
        m_thinkTimeTotal[m_currentChair] =
            ClampToInt(int64_t(m_thinkTimeTotal[m_currentChair]) + int64_t(now - m_currentChairClock));
    }
    m_currentChair = chair;
    m_currentChairSetTime = chair >= 0 ? now : 0;
    m_currentChairClock = chair >= 0 ? now : 0;
    return 1;
}

int CTableLogic::RestartClock()
{
    // The time run so far is not added to m_thinkTimeTotal, and m_currentChairSetTime keeps the
    // moment the turn was given.
    m_currentChairClock = Now();
    return 1;
}

int CTableLogic::NextChair(int chair)
{
    if (!IsValidChair(chair)) return -1;
    // The turn runs towards lower chairs: at 4 chairs, 0 is followed by 3 and 3 by 2. Adding
    // m_chairCount - 1 instead of subtracting 1 keeps the remainder from going negative.
    return (chair + m_chairCount - 1) % m_chairCount;
}

int CTableLogic::PrevChair(int chair)
{
    if (!IsValidChair(chair)) return -1;
    return (chair + 1) % m_chairCount;
}

int CTableLogic::BankerActs()
{
    return SetCurrentChair(m_banker);
}

int CTableLogic::JoinedWithin(int chair, int seconds)
{
    // True only before the first round, with no game running and m_joinWindowWord set. A join time
    // of 0 means that nobody sat down there.
    if (!IsValidChair(chair) || (m_status & TableStatus::kGameRunning) || m_roundNumber != 0 ||
        m_joinWindowWord == 0 || m_joinTime[chair] == 0 || seconds <= 0)
        return 0;
    // The tick difference is taken unsigned, so it survives the counter's wrap, and the product is
    // 64-bit, so a large number of seconds cannot overflow.
    return int64_t(Now() - m_joinTime[chair]) < int64_t(seconds) * 1000 ? 1 : 0;
}

int CTableLogic::StartedWithin(int seconds)
{
    if (m_handStartTime == 0 || seconds <= 0) return 0;
    return int64_t(Now() - m_handStartTime) < int64_t(seconds) * 1000 ? 1 : 0;
}

int CTableLogic::PlayTimeSeconds(int* outSeconds, int* outMinutes)
{
    // The default is written back into the start parameters, so later readers see it too.
    if (m_startParams.playTimeLimit <= 0) m_startParams.playTimeLimit = kPlayTimeDefaultLimit;
    int result = ElapsedSecondsAt(m_handStartTime, Now(), outSeconds, outMinutes, m_startParams.playTimeLimit);
    // The outs are filled in any case; only the return value turns to 0 after round 10.
    return m_roundNumber > 10 ? 0 : result;
}

// Picks the chair to act for when time runs out. During a game it is the current chair, once its
// clock has passed the limit; otherwise the first chair that has not acted, once the status has
// stood longer than the limit. In all other cases the default comes back.
int CTableLogic::ChairForTimeout(int defaultChair, int seconds)
{
    const int64_t limit = int64_t(std::max(seconds, 0)) * 1000;
    const uint32_t now = Now();
    if (m_status & TableStatus::kGameRunning) {
        if (IsValidChair(m_currentChair) && m_currentChair != defaultChair && m_currentChairClock != 0 &&
            int64_t(now - m_currentChairClock) > limit)
            return m_currentChair;
        return defaultChair;
    }
    if (int64_t(now - m_statusTime) > limit) {
        for (int c = 0; c < m_chairCount; ++c)
            if (!(m_chairState[c] & ChairState::kActed)) return c;
    }
    return defaultChair;
}

// Status.

int CTableLogic::SetStatusBits(int bits)
{
    // Each status change also stamps m_statusTime, from which ChairForTimeout counts outside a
    // game, so a change starts the wait anew.
    m_status |= bits;
    m_statusTime = Now();
    return m_status;
}

int CTableLogic::ClearStatusBits(int bits)
{
    m_status &= ~bits;
    m_statusTime = Now();
    return m_status;
}

int CTableLogic::SetStatus(int status)
{
    m_status = status;
    m_statusTime = Now();
    return m_status;
}

int CTableLogic::BeginPlay()
{
    return SetStatusBits(TableStatus::kGameRunning);
}

int CTableLogic::TouchStatus()
{
    // Restarts that wait without altering a bit.
    m_statusTime = Now();
    return m_status;
}

int CTableLogic::SetStatus1000()
{
    return SetStatusBits(TableStatus::kServerFlag);
}

int CTableLogic::ClearStatus1000()
{
    return ClearStatusBits(TableStatus::kServerFlag);
}

int CTableLogic::SetEndFlag48(int flag)
{
    // Replaces the earlier end flags instead of adding to them. BankerSideKeeps treats 4 and 8
    // alike, as going against the banker.
    m_endFlags = flag ? 8 : 4;
    return m_endFlags;
}

int CTableLogic::SetEndFlag2()
{
    m_endFlags = 2;
    return m_endFlags;
}

int CTableLogic::MarkChairActed(int chair)
{
    if (!IsValidChair(chair)) return 0;
    m_chairState[chair] |= ChairState::kActed;
    return 1;
}

int CTableLogic::CountChairEvent(int chair)
{
    // The counter stops at m_chairLimit: with a limit of 3, three calls return 1 and the fourth
    // returns 0.
    if (!IsValidChair(chair) || m_eventCounter[chair] >= m_chairLimit) return 0;
    ++m_eventCounter[chair];
    return 1;
}

// Teams.

int CTableLogic::AssignTeams()
{
    // Each chair is its own team. Entries past the chair count get -1, which the team methods read
    // as no team.
    for (int c = 0; c < kMaxChairs; ++c) m_team[c] = c < m_chairCount ? c : -1;
    return m_chairCount;
}

int CTableLogic::IsSameTeam(int chairA, int chairB)
{
    // Compares the chairs and not m_team, which agrees with AssignTeams, where no two chairs share
    // a team.
    return IsValidChair(chairA) && chairA == chairB ? 1 : 0;
}

int CTableLogic::TeamCount()
{
    int count = 0;
    for (int c = 0; c < m_chairCount; ++c) {
        if (m_team[c] < 0) continue;
        bool seen = false;
        // A team counts at its first chair only: teams 0, 1, 0, 1 give 2.
        for (int d = 0; d < c; ++d) seen = seen || m_team[d] == m_team[c];
        if (!seen) ++count;
    }
    return count;
}

int CTableLogic::TeamSize(int team)
{
    int count = 0;
    for (int c = 0; c < m_chairCount; ++c)
        if (m_team[c] == team) ++count;
    return count;
}

int CTableLogic::OthersCount(int team)
{
    int count = 0;
    for (int c = 0; c < m_chairCount; ++c)
        if (m_team[c] != team) ++count;
    return count;
}

int CTableLogic::NextOfTeam(int chair, int team)
{
    // Walks in turn order and stops before coming round to the starting chair, so that chair is
    // never the answer, even as the sole member. ShareOfTeam relies on this walk to choose who
    // gets the remainder.
    int c = chair;
    for (int step = 1; step < m_chairCount; ++step) {
        c = NextChair(c);
        if (c < 0) return -1;
        if (m_team[c] == team) return c;
    }
    return -1;
}

int CTableLogic::NextNotOfTeam(int chair, int team)
{
    int c = chair;
    for (int step = 1; step < m_chairCount; ++step) {
        c = NextChair(c);
        if (c < 0) return -1;
        if (m_team[c] != team) return c;
    }
    return -1;
}

int CTableLogic::BankerSideKeeps(const RoundResultRecord* /*result*/, int /*word*/, int chair)
{
    // End flag 1 answers for the banker's side, 4 and 8 for the others; with neither, as after
    // SetEndFlag2, no chair keeps.
    if (m_endFlags & 0x1) return IsSameTeam(chair, m_banker);
    if (m_endFlags & (0x4 | 0x8)) return IsSameTeam(chair, m_banker) ? 0 : 1;
    return 0;
}

// Flag queries over the chairs' flag words.

int CTableLogic::AnyHasFlag100000()
{
    // The chair flag words are copies that CheckStart takes from the players. A flag changed on an
    // entry afterwards is not seen here until they are copied again.
    return (m_ruleFlags & RuleFlags::kSettleAsFlag100000) || AnyHasFlag(m_chairFlags, m_chairCount, 0x100000) ? 1 : 0;
}

int CTableLogic::NotAllHaveBit4()
{
    return AllHaveBit4(m_chairFlags, m_chairCount) ? 0 : 1;
}

int CTableLogic::AnyHasFlag400()
{
    return AnyHasFlag(m_chairFlags, m_chairCount, 0x400) ? 1 : 0;
}

int CTableLogic::AnyHasFlag80000()
{
    return AnyHasFlag(m_chairFlags, m_chairCount, 0x80000) ? 1 : 0;
}

int CTableLogic::AnyHasFlag200()
{
    return AnyHasFlag(m_chairFlags, m_chairCount, 0x200) ? 1 : 0;
}

int CTableLogic::AnyHasExtra1()
{
    return AnyHasFlag(m_chairFlags2, m_chairCount, 0x1) ? 1 : 0;
}

int CTableLogic::AnyHasExtra8000000()
{
    return AnyHasFlag(m_chairFlags2, m_chairCount, 0x8000000) ? 1 : 0;
}

int CTableLogic::AnyHasExtra1Bool()
{
    return AnyHasExtra1() ? 1 : 0;
}

int CTableLogic::WinAboveLimit(const RoundResultRecord* result)
{
    if (!result || !(m_ruleFlags & RuleFlags::kSettleWinLimit) || m_startParams.winLimit <= 0) return 0;
    ResultTablePart part;
    // Reads silverChange, so the record must already be settled. Reaching the limit exactly
    // counts.
    LoadPart(result, part);
    for (int c = 0; c < m_chairCount; ++c)
        if (part.silverChange[c] >= m_startParams.winLimit) return 1;
    return 0;
}

int CTableLogic::IsBeforeFirstRound()
{
    return m_roundNumber == 0 ? 1 : 0;
}

// Start and hands.

int CTableLogic::CheckStart(int* outChair, const TableStartParams& params)
{
    // The sink lets outChair be null. The out stays -1 unless a particular chair caused the
    // refusal, so the table's bout limit reports no chair.
    int ignored = -1;
    int& chairOut = outChair ? *outChair : ignored;
    chairOut = -1;

    // Must be first: the loops below use m_chairPlayer[c] without a null test.
    for (int c = 0; c < m_chairCount; ++c) {
        if (!m_chairPlayer[c]) {
            chairOut = c;
            return kStartEmptyChair;
        }
    }

    for (int c = 0; c < m_chairCount; ++c) {
        m_chairFlags[c] = m_chairPlayer[c]->flags;
        m_chairFlags2[c] = m_chairPlayer[c]->secondFlags;
    }
    m_allHaveFlag2 = AllHaveBit2(m_chairFlags, m_chairCount) ? 1 : 0;
    m_silverMode = AllHaveBit4(m_chairFlags, m_chairCount) ? 1 : 0;
    m_allHaveFlag4000 = AllHaveBit4000(m_chairFlags, m_chairCount) ? 1 : 0;
    // Stored before SilverBase is called, because that reads the fee mode and the cap from
    // m_startParams. It likewise needs m_allHaveFlag2 from above.
    m_startParams = params;

    // The silver base is computed only inside this block. While m_silverBase is 0, AddToTotals
    // adds no silver units and FillResultRecord skips limits, tax and fees.
    if (m_silverMode && !(m_ruleFlags & RuleFlags::kNoDepositCheck)) {
        m_silverBase = SilverBase(params.silverBaseSeed);
        for (int c = 0; c < m_chairCount; ++c) {
            if (m_chairPlayer[c]->silver < params.leastDeposit) {
                chairOut = c;
                return kStartLowDeposit;
            }
        }
    }

    for (int c = 0; c < m_chairCount; ++c) {
        if (m_chairPlayer[c]->score < params.leastScore) {
            chairOut = c;
            return kStartLowScore;
        }
        if (m_chairPlayer[c]->score > params.greatestScore) {
            chairOut = c;
            return kStartHighScore;
        }
    }

    for (int c = 0; c < m_chairCount; ++c) {
        TableUserEntry* player = m_chairPlayer[c];
        // This bout is counted before the test: with a limit of 10, a counter of 9 becomes 10 and
        // passes, while 10 becomes 11 and is refused.
        if (player->boutCounter < INT_MAX) ++player->boutCounter;
        if (player->boutCounter > params.chairBoutLimit) {
            chairOut = c;
            return kStartChairBouts;
        }
    }

    if (m_roundNumber >= params.tableBoutLimit) return kStartTableBouts;

    // The checks are over and the hand begins. MarkFirstRound needs the round number already
    // raised, and StartHand must choose the banker before BankerActs gives that chair the turn.
    ++m_roundNumber;
    m_handStartTime = Now();
    m_scoreBase = ScoreBase(params.scoreBase);
    SavePlayerValues();
    RollTableDice();
    StartHand();
    CanStartHand();
    BeginPlay();
    BankerActs();
    AssignTeams();
    MarkFirstRound();
    m_handId[0] = '\0';
    MakeUniqueId(m_handId, sizeof m_handId);
    return 1;
}

int CTableLogic::StartHand()
{
    m_banker = ChooseBanker();
    return 1;
}

int CTableLogic::CanStartHand()
{
    return 1;
}

int CTableLogic::ChooseBanker()
{
    int chair = (m_random ? *m_random : DefaultRandom()).Below(m_chairCount);
    // A source of the wrong range must not make the banker a chair that does not exist.
    return IsValidChair(chair) ? chair : 0;
}

int CTableLogic::RollTableDice()
{
    RandomSource& random = m_random ? *m_random : DefaultRandom();
    // The two salts matter: the default source seeds each roll with time + 1000 x salt, so equal
    // salts within one second would show the same pair twice.
    random.Dice(&m_dice[0], &m_dice[1], 0);
    random.Dice(&m_dice[2], &m_dice[3], 1);
    return 1;
}

int CTableLogic::MarkFirstRound()
{
    if (m_roundNumber == 1) m_matchCounter = 1;
    return m_matchCounter;
}

int CTableLogic::NewHand(const RoundResultRecord* previous, int word)
{
    // Everything that reads the previous result runs before Reset(0), which frees m_savedResult; a
    // record pointing into that buffer is gone afterwards.
    m_banker = BankerForNewHand(previous, word);
    OnNewHand(previous, word);
    CountMatchEvents(previous, word);
    m_newHandMode = ModeOfNewHand(previous);
    Reset(0);
    return 1;
}

int CTableLogic::BankerForNewHand(const RoundResultRecord* /*previous*/, int /*word*/)
{
    return m_banker;
}

// The ace arrivals lie beyond the table's part of the result.
int CTableLogic::CountMatchEvents(const RoundResultRecord* /*previous*/, int /*word*/)
{
    return m_matchCounter;
}

int CTableLogic::IsMatchOver(int /*word*/, int /*matchLimit*/)
{
    return (m_status & TableStatus::kGameRunning) ? 1 : 0;
}

int CTableLogic::CanRestart()
{
    return (m_status & TableStatus::kGameRunning) ? 0 : 1;
}

// Bases.

int CTableLogic::ScoreBase(int value)
{
    // A configured base wins; zero or less means that it is derived from the players.
    return value > 0 ? value : ScoreBaseFromLowest();
}

int CTableLogic::ScoreBaseFromLowest()
{
    int lowest = INT_MAX;
    bool any = false;
    for (int c = 0; c < m_chairCount; ++c) {
        if (!m_chairPlayer[c]) continue;
        lowest = std::min(lowest, m_chairPlayer[c]->score);
        any = true;
    }
    if (!any) lowest = 0;
    // A lowest score of 450 with factor 1 passes 400 at index 6 but not 640, so the base is 12.
    // With no players the score counts as 0, which gives base 1.
    return kScoreBases[LevelIndexOf(lowest, m_levelIndexFactor)];
}

int CTableLogic::SilverBase(int seed)
{
    int64_t base = int64_t(seed) * SilverBaseFromLowest();
    const int cap = m_startParams.silverBaseCap;
    switch (m_startParams.feeMode) {
    case 0:
    case 1:
        // In modes 0 and 1 the cap is an upper bound, ignored when not positive: 240 with cap 200
        // becomes 200.
        if (cap > 0) base = std::min<int64_t>(base, cap);
        break;
    case 7:
    case 8:
    case 9: {
        int lowest = INT_MAX;
        for (int c = 0; c < m_chairCount; ++c)
            if (m_chairPlayer[c]) lowest = std::min(lowest, m_chairPlayer[c]->silver);
        // In modes 7 to 9 the cap replaces the base, up or down, as soon as the poorest player
        // holds that much. INT_MAX marks a table with nobody seated.
        if (lowest != INT_MAX && lowest >= cap) base = cap;
        break;
    }
    default:
        break;
    }
    return ClampToInt(base);
}

int CTableLogic::SilverBaseFromLowest()
{
    int lowest = INT_MAX;
    for (int c = 0; c < m_chairCount; ++c)
        if (m_chairPlayer[c]) lowest = std::min(lowest, m_chairPlayer[c]->silver);
    if (lowest == INT_MAX) lowest = 0;
    // At least 1, so the logarithm has a valid argument. A lowest silver of 1000 gives 10 hundreds
    // and the power 8; table 25 multiplies it by 25 / 10 + 1 = 3, which makes 24. With
    // m_allHaveFlag2 the table number does not count.
    const int64_t hundreds = std::max(lowest, 100) / 100;
    const int64_t power = int64_t(1) << FloorLog2(hundreds);
    const int t = m_allHaveFlag2 ? 0 : std::max(m_tableNumber, 0);
    return ClampToInt(power * (t / 10 + 1));
}

int CTableLogic::LevelIndexOfValue(int value)
{
    return LevelIndexOf(value, m_levelIndexFactor);
}

int CTableLogic::LevelIndexes(const int* scores, const int* changes, int* outIndexes)
{
    if (!scores || !changes || !outIndexes) return 0;
    for (int c = 0; c < m_chairCount; ++c)
        outIndexes[c] = LevelIndexOf(ClampToInt(int64_t(scores[c]) + changes[c]), m_levelIndexFactor);
    return 1;
}

int CTableLogic::SumOverChairs(const int* values)
{
    if (!values) return 0;
    int64_t sum = 0;
    for (int c = 0; c < m_chairCount; ++c) sum += values[c];
    return ClampToInt(sum);
}

int CTableLogic::Negate(int value)
{
    // INT_MIN has no positive counterpart in an int.
    return value == INT_MIN ? INT_MAX : -value;
}

// Settlement.

int CTableLogic::SilverBeforeOf(int chair)
{
    if (!IsValidChair(chair)) return 0;
    // Has to choose its source as FillPlayerValues does, so that the tax is reckoned on the same
    // silver as the result record.
    if (AnyHasExtra8000000()) return m_savedValues[chair][kSaveSilver];
    return m_chairPlayer[chair] ? m_chairPlayer[chair]->silver : 0;
}

// Holds each loss to a cap and takes the cut part back from the winners. The cap is the lowest
// silver at the table or, under kLossCapOwnSilver, the loser's own. Returns the sum of the changes
// afterwards.
int CTableLogic::ApplyLossLimit(const int* silverBefore, int* silverChanges)
{
    if (!silverBefore || !silverChanges) return 0;
    int64_t lowest = INT64_MAX;
    for (int c = 0; c < m_chairCount; ++c)
        if (m_chairPlayer[c]) lowest = std::min<int64_t>(lowest, silverBefore[c]);
    if (lowest == INT64_MAX)
        for (int c = 0; c < m_chairCount; ++c) lowest = std::min<int64_t>(lowest, silverBefore[c]);

    // The original wins are kept aside because silverChanges shrinks with each capped loser;
    // shares taken from the shrunken values would be wrong.
    int64_t wins[kMaxChairs] = {};
    int64_t totalWin = 0;
    for (int c = 0; c < m_chairCount; ++c) {
        if (silverChanges[c] > 0) {
            wins[c] = silverChanges[c];
            totalWin += silverChanges[c];
        }
    }
    const bool ownSilver = (m_ruleFlags & RuleFlags::kLossCapOwnSilver) != 0;
    for (int c = 0; c < m_chairCount; ++c) {
        if (silverChanges[c] >= 0) continue;
        const int64_t cap = std::max<int64_t>(ownSilver ? silverBefore[c] : lowest, 0);
        const int64_t loss = -int64_t(silverChanges[c]);
        if (loss <= cap) continue;
        const int64_t cut = loss - cap;
        silverChanges[c] = ClampToInt(-cap);
        // Nobody won: there is nothing to take back.
        if (totalWin <= 0) continue;
        for (int w = 0; w < m_chairCount; ++w) {
            if (wins[w] <= 0) continue;
            // Shares are proportional and rounded up: a cut of 50 with wins of 100 and 200 takes
            // 17 and 34. The winners give back 51, so rounding can lose silver but not create it.
            const int64_t back = (cut * wins[w] + totalWin - 1) / totalWin;
            silverChanges[w] = ClampToInt(std::max<int64_t>(int64_t(silverChanges[w]) - back, 0));
        }
    }
    return SumOverChairs(silverChanges);
}

int CTableLogic::ComputeTax(int* changes, int* outTax)
{
    if (!changes || !outTax) return 0;
    for (int c = 0; c < m_chairCount; ++c) outTax[c] = 0;
    int64_t total = 0;
    if (m_startParams.feeMode == 6) {
        const int64_t rate = std::max(m_startParams.taxRate, 0);
        const int64_t capRate = std::max(TaxRate(), 0);
        for (int c = 0; c < m_chairCount; ++c) {
            const int64_t win = changes[c];
            if (win <= 100) continue;
            // At rate 1, a win of 25000 gives 250, doubled to 500 by the step for wins above
            // 10000. The ceiling is 5 x 250 = 1250, so 500 stands and 24500 remain. Wins up to 100
            // are free.
            int64_t tax = rate * (win / 100);
            if (win > 100000) tax *= 5;
            else if (win > 10000) tax *= (win + 19999) / 20000;   // ceil(win x 0.00005)
            tax = std::min(tax, capRate * (win / 100));
            changes[c] = ClampToInt(win - tax);
            outTax[c] = ClampToInt(tax);
            total += tax;
        }
    } else if (m_startParams.feeMode == 1) {
        const int64_t fee = std::max(m_startParams.fixedFee, 0);
        int64_t unpaid = 0;
        for (int c = 0; c < m_chairCount; ++c) {
            if (!m_chairPlayer[c]) continue;
            // A chair pays no more than it will have after the hand. With a fee of 10 and 4 left
            // it pays 4, and 6 go to unpaid.
            const int64_t available = std::max<int64_t>(int64_t(changes[c]) + SilverBeforeOf(c), 0);
            const int64_t pay = std::min(fee, available);
            changes[c] = ClampToInt(changes[c] - pay);
            outTax[c] = ClampToInt(pay);
            total += pay;
            unpaid += fee - pay;
        }
        // What the poorer chairs could not pay is taken from the winners in chair order, each
        // giving at most its remaining win.
        for (int c = 0; c < m_chairCount && unpaid > 0; ++c) {
            if (changes[c] <= 0) continue;
            const int64_t take = std::min<int64_t>(changes[c], unpaid);
            changes[c] = ClampToInt(changes[c] - take);
            outTax[c] = ClampToInt(outTax[c] + take);
            total += take;
            unpaid -= take;
        }
    }
    return ClampToInt(total);
}

int CTableLogic::ComputeFee(const int* silverBefore, int* outRest, int* changes, int* outFee)
{
    if (!silverBefore || !outRest || !changes || !outFee) return 0;
    // The outs are set before the mode is looked at, so they hold no fee and the full silver even
    // when the method returns early.
    for (int c = 0; c < m_chairCount; ++c) {
        outFee[c] = 0;
        outRest[c] = silverBefore[c];
    }
    const int mode = m_startParams.feeMode;
    if (!m_silverMode || mode < 7 || mode > 9) return 0;

    const int64_t rate = std::max(m_startParams.feeRate, 0);
    const int64_t threshold = m_startParams.feeThreshold;
    int64_t lowestPositive = 0;
    // Chairs with nothing are left out, or one empty purse would bring the shared fee of mode 8
    // down to zero.
    for (int c = 0; c < m_chairCount; ++c)
        if (silverBefore[c] > 0 && (lowestPositive == 0 || silverBefore[c] < lowestPositive))
            lowestPositive = silverBefore[c];

    int64_t total = 0;
    for (int c = 0; c < m_chairCount; ++c) {
        const int64_t silver = std::max(silverBefore[c], 0);
        int64_t fee = 0;
        // Mode 7 takes a fixed fee, mode 8 the same fee from each chair, based on the lowest
        // positive silver, and mode 9 a fee on the chair's own silver. The rate is in
        // ten-thousandths and rounds up: 50 on 1001 gives 5.005, so 6.
        if (mode == 7) {
            fee = std::max(m_startParams.fixedFee, 0);
        } else if (mode == 8) {
            if (lowestPositive > 0 && lowestPositive >= threshold) fee = (rate * lowestPositive + 9999) / 10000;
        } else if (silverBefore[c] >= threshold) {
            fee = (rate * silver + 9999) / 10000;
        }
        fee = std::min(fee, silver);
        outFee[c] = ClampToInt(fee);
        outRest[c] = ClampToInt(int64_t(silverBefore[c]) - fee);
        total += fee;
    }
    // The loss limit sees what is left after the fee, and the fee is charged on top afterwards.
    // Under the own-silver cap, a chair with 100 and a fee of 10 can lose at most 90, so both
    // together never exceed its silver.
    ApplyLossLimit(outRest, changes);
    for (int c = 0; c < m_chairCount; ++c) changes[c] = ClampToInt(int64_t(changes[c]) - outFee[c]);
    return ClampToInt(total);
}

int CTableLogic::CheckZeroSum(int* changes, int* fees, int total)
{
    if (!changes) return 0;
    // Fees plus changes may fall below zero through rounding but must not rise above it. Changes
    // of +100 and -90 without fees would create 10, so every change and fee is dropped.
    if (int64_t(total) + SumOverChairs(changes) <= 0) return 1;
    LogWrite("table %d: settlement would make silver (%d over); changes dropped", m_tableNumber,
             ClampToInt(int64_t(total) + SumOverChairs(changes)));
    for (int c = 0; c < m_chairCount; ++c) {
        changes[c] = 0;
        if (fees) fees[c] = 0;
    }
    return 0;
}

int CTableLogic::AddToTotals(const int* scoreUnits, const int* silverUnits, int* scoreChanges, int* silverChanges)
{
    if (!scoreUnits || !silverUnits || !scoreChanges || !silverChanges) return 0;
    for (int c = 0; c < m_chairCount; ++c) scoreChanges[c] = ClampToInt(int64_t(scoreChanges[c]) + scoreUnits[c]);
    if (m_silverMode && m_silverBase != 0)
        for (int c = 0; c < m_chairCount; ++c)
            silverChanges[c] = ClampToInt(int64_t(silverChanges[c]) + silverUnits[c]);
    return 1;
}

// Fills the record in stages: first the table's own state, then the values before the hand, then
// the changes. Each stage is stored before a hook that reads the record is called.
int CTableLogic::FillResultRecord(RoundResultRecord* result, int word1, int word2)
{
    if (!result) return 0;
    ResultTablePart part;
    // Starts from the present content, so fields not set below, such as the titles, keep their
    // bytes.
    LoadPart(result, part);
    part.endFlags = m_endFlags;
    part.chairCount = m_chairCount;
    part.roundNumber = m_roundNumber;
    part.banker = m_banker;
    for (int c = 0; c < kMaxChairs; ++c) {
        part.teams[c] = c < m_chairCount ? m_team[c] : -1;
        part.trickPoints[c] = m_trickPoints[c];
        part.outcomeUnits[c] = m_outcomeUnit[c];
        // An outcome of 3 units at base 12 is worth 36, and -3 units cost 36.
        part.scoreUnits[c] = ClampToInt(int64_t(m_scoreBase) * m_outcomeUnit[c]);
        part.silverUnits[c] = ClampToInt(int64_t(m_silverBase) * m_outcomeUnit[c]);
        part.levelUnits[c] = 0;
    }
    part.scoreBase = m_scoreBase;
    part.silverBase = m_silverBase;
    StorePart(result, part);

    // The hooks below read the record as filled so far.
    FillPlayerValues(result);
    // FillPlayerValues wrote the before values into the record; without this reload the next store
    // would overwrite them with old ones.
    LoadPart(result, part);
    part.bankerSideKeeps = BankerSideKeeps(result, word1, m_banker) ? 1 : 0;
    LevelUnits(result, word1, part.levelUnits);
    StorePart(result, part);
    part.continuation = MustContinueMatch(result) | StoppedAtAce(result);
    StorePart(result, part);

    int scoreChanges[kMaxChairs] = {};
    int silverChanges[kMaxChairs] = {};
    ComputeScoreDeltas(result, word1, scoreChanges, silverChanges);
    // Comes before AddToTotals, so it works on the deltas of ComputeScoreDeltas alone, without the
    // score units.
    ApplyScoreProtection(result, word1, scoreChanges, word2);
    AddToTotals(part.scoreUnits, part.silverUnits, scoreChanges, silverChanges);

    int tax[kMaxChairs] = {};
    if (m_silverMode && m_silverBase != 0) {
        const int mode = m_startParams.feeMode;
        // ComputeFee applies the loss limit itself, after taking the fee. The other modes limit
        // first, so that the tax falls on wins actually paid out.
        if (mode >= 7 && mode <= 9) {
            int rest[kMaxChairs] = {};
            ComputeFee(part.silverBefore, rest, silverChanges, tax);
        } else {
            ApplyLossLimit(part.silverBefore, silverChanges);
            ComputeTax(silverChanges, tax);
        }
        CheckZeroSum(silverChanges, tax, SumOverChairs(tax));
    }
    for (int c = 0; c < kMaxChairs; ++c) {
        part.scoreChange[c] = scoreChanges[c];
        part.silverChange[c] = silverChanges[c];
        part.tax[c] = tax[c];
    }
    // Must follow the final changes, because the level is that of the score after the hand.
    LevelIndexes(part.scoreBefore, part.scoreChange, part.levelIndex);
    StorePart(result, part);
    return 1;
}

int CTableLogic::FillPlayerValues(RoundResultRecord* result)
{
    if (!result) return 0;
    ResultTablePart part;
    LoadPart(result, part);
    // With the flag set, settlement starts from the values saved for the hand and not from the
    // live entries.
    const bool saved = AnyHasExtra8000000() != 0;
    for (int c = 0; c < m_chairCount; ++c) {
        if (saved) {
            part.scoreBefore[c] = m_savedValues[c][kSaveScore];
            part.silverBefore[c] = m_savedValues[c][kSaveSilver];
        } else {
            part.scoreBefore[c] = m_chairPlayer[c] ? m_chairPlayer[c]->score : 0;
            part.silverBefore[c] = m_chairPlayer[c] ? m_chairPlayer[c]->silver : 0;
        }
    }
    StorePart(result, part);
    return 1;
}

int CTableLogic::SavePlayerValues()
{
    // CheckStart has to copy the flag words first, or this test would see those of the previous
    // hand.
    if (!AnyHasExtra8000000()) return 0;
    std::memset(m_savedValues, 0, sizeof m_savedValues);
    for (int c = 0; c < m_chairCount; ++c) {
        const TableUserEntry* player = m_chairPlayer[c];
        if (!player) continue;
        int* save = m_savedValues[c];
        save[kSaveId] = player->userId;
        for (int i = 0; i < 3; ++i) save[kSaveFollow + i] = player->followWords[i];
        save[kSaveScore] = player->score;
        save[kSaveSilver] = player->silver;
        save[kSaveLevelIndex] = player->levelIndex;
        save[kSaveTotal] = player->total;
        save[kSaveNext] = player->nextWord;
    }
    return 1;
}

int CTableLogic::SaveChairValues(int chair)
{
    TableUserEntry* player = PlayerAt(chair);
    if (!player) return 0;
    // Refreshes score and silver alone; the other saved words stay as they were.
    m_savedValues[chair][kSaveScore] = player->score;
    m_savedValues[chair][kSaveSilver] = player->silver;
    return 1;
}

int CTableLogic::ApplyResultToPlayers(const RoundResultRecord* result)
{
    if (!result) return 0;
    ResultTablePart part;
    LoadPart(result, part);
    for (int c = 0; c < m_chairCount; ++c) {
        TableUserEntry* player = m_chairPlayer[c];
        if (!player) continue;
        // Sets the value from before plus change instead of adding to the live one, so applying
        // the same record twice does no harm. Silver is held at 0 or more and is written only in
        // silver mode.
        player->score = ClampToInt(int64_t(part.scoreBefore[c]) + part.scoreChange[c]);
        player->levelIndex = part.levelIndex[c];
        if (m_silverMode)
            player->silver = ClampToInt(std::max<int64_t>(int64_t(part.silverBefore[c]) + part.silverChange[c], 0));
    }
    return 1;
}

int CTableLogic::ApplyNoResult(RoundResultRecord* result)
{
    if (!result) return 0;
    ResultTablePart part;
    LoadPart(result, part);
    for (int c = 0; c < m_chairCount; ++c) {
        if (!m_chairPlayer[c]) continue;
        // The hand counts for nothing: changes become 0 and the level shown is the player's
        // present one. The entries themselves are not touched.
        part.scoreChange[c] = 0;
        part.silverChange[c] = 0;
        part.levelIndex[c] = m_chairPlayer[c]->levelIndex;
    }
    StorePart(result, part);
    return 1;
}

int CTableLogic::FillLevelTitles(RoundResultRecord* result, const IdTextMap* titles)
{
    if (!result || AnyHasExtra1()) return 0;
    ResultTablePart part;
    LoadPart(result, part);
    // Uses the level indexes already in the record, so it runs after them. A level without a title
    // leaves the title bytes unchanged.
    for (int c = 0; c < m_chairCount; ++c)
        FindMapText(titles, part.levelIndex[c], part.titles[c], static_cast<int>(sizeof part.titles[c]));
    StorePart(result, part);
    return 1;
}

int CTableLogic::StoreSilverBase(RoundResultRecord* result)
{
    if (!result) return 0;
    // Writes one word straight into the record, so a part loaded earlier no longer matches. Called
    // after the result is applied, it reflects the players' new silver.
    PutWord(result, offsetof(ResultTablePart, settlementSilverBase), SilverBase(m_startParams.silverBaseSeed));
    return 1;
}

int CTableLogic::SettleHand(RoundResultRecord* result, int word1, int word2, int noResult, const IdTextMap* titles)
{
    if (!result) return 0;
    // The order is fixed: the record is filled before it is applied or voided, and the titles and
    // the new silver base depend on the outcome of that step.
    FillResultRecord(result, word1, word2);
    if (noResult) ApplyNoResult(result);
    else ApplyResultToPlayers(result);
    FillLevelTitles(result, titles);
    StoreSilverBase(result);
    return 1;
}

int CTableLogic::LevelUnits(const RoundResultRecord* /*result*/, int /*word*/, int* /*outUnits*/)
{
    return 0;
}

int CTableLogic::ComputeScoreDeltas(const RoundResultRecord* /*result*/, int /*word*/, int* /*outScoreDeltas*/,
                                    int* /*outSilverDeltas*/)
{
    return 0;
}

int CTableLogic::ApplyScoreProtection(const RoundResultRecord* result, int word, int* scoreDeltas, int /*word2*/)
{
    if (RebateEnabled()) ApplyLossRebates(result, word, scoreDeltas);
    return 0;
}

int CTableLogic::TeamFactor(int chairA, int chairB, int word)
{
    // With word 3 at four chairs, a chair gets -3 against itself and 1 against each of the other
    // three, which sums to 0.
    if (chairA == chairB) return Negate(word);
    return IsSameTeam(chairA, chairB) ? 0 : 1;
}

int CTableLogic::CappedLoss(int chair, int units, int* outFee)
{
    int ignored = 0;
    int& fee = outFee ? *outFee : ignored;
    fee = 0;
    TableUserEntry* player = PlayerAt(chair);
    if (!player) return 0;
    int64_t loss = int64_t(units) * m_silverBase;
    // The loss is held to the player's silver and then to lossCap, whichever is lower.
    loss = std::min<int64_t>(loss, std::max(player->silver, 0));
    loss = std::min<int64_t>(loss, m_startParams.lossCap);
    // Dividing by -100 expects a negative percentage: -5 on a loss of 200 gives a fee of 10.
    fee = ClampToInt(loss * m_startParams.lossCapFeePercent / -100);
    return ClampToInt(loss);
}

int CTableLogic::ShareOfTeam(int chairB, int chairX, int amount)
{
    if (chairB == chairX || !IsValidChair(chairX)) return 0;
    const int team = m_team[chairX];
    const int size = TeamSize(team);
    // A chair outside every team has no team to share with.
    if (team < 0 || size <= 0) return 0;
    int share = amount / size;
    // The remainder goes to the teammate next in turn so that no unit is lost to the division: 10
    // in a team of three makes 3 each, and that chair gets 4. The size includes chairX, whose own
    // share is 0.
    if (chairB == NextOfTeam(chairX, team)) share += amount % size;
    return share;
}

// Settlement records for the server's driver.

int CTableLogic::FillPlayerTable(void* buffer, const IdTextMap* titles)
{
    if (!buffer) return 0;
    // All chairs are checked before the first byte is written, so a refusal leaves the buffer as
    // it was.
    for (int c = 0; c < m_chairCount; ++c)
        if (!(m_chairState[c] & ChairState::kReady) || !m_chairPlayer[c]) return 0;
    unsigned char* bytes = static_cast<unsigned char*>(buffer);
    PutWord(bytes, 0, m_chairCount);
    for (int c = 0; c < m_chairCount; ++c) {
        const TableUserEntry* player = m_chairPlayer[c];
        unsigned char* row = bytes + kPlayerTableRowsAt + size_t(c) * kPlayerTableRowSize;
        PutWord(row, 0, player->userId);
        PutWord(row, 4, c);
        PutWord(row, 8, player->score);
        PutWord(row, 12, player->silver);
        PutWord(row, 16, player->levelIndex);
        // Zeroed first, so an unknown level yields an empty title and no stray bytes follow a
        // short one.
        char title[32] = {};
        FindMapText(titles, player->levelIndex, title, sizeof title);
        std::memcpy(row + 20, title, sizeof title);
    }
    return 1;
}

int CTableLogic::FillSettlementRows(const RoundResultRecord* result, int word, int /*unusedWord*/, int value,
                                    void* head, void* rows)
{
    if (!result || !head || !rows) return 0;
    PutWord(head, 0, m_chairCount);
    PutWord(head, 4, m_roomId);
    PutWord(head, 8, value);
    PutWord(head, 16, (NotAllHaveBit4() ? 0x1 : 0) | (WinAboveLimit(result) ? 0x2 : 0));
    PutWord(head, 24, static_cast<int32_t>(m_resetTime));
    unsigned char* bytes = static_cast<unsigned char*>(rows);
    // These two words go into the row of each chair, even an empty one, which FillPlayerResults
    // may skip.
    for (int c = 0; c < m_chairCount; ++c) {
        PutWord(bytes + size_t(c) * kSettlementRowSize, 4, m_roomId);
        PutWord(bytes + size_t(c) * kSettlementRowSize, 16, value);
    }
    return FillPlayerResults(result, word, rows);
}

int CTableLogic::FillPlayerResults(const RoundResultRecord* result, int /*word*/, void* rows)
{
    if (!result || !rows) return 0;
    ResultTablePart part;
    LoadPart(result, part);
    int seconds = 0;
    int minutes = 0;
    PlayTimeSeconds(&seconds, &minutes);
    const bool saved = AnyHasExtra8000000() != 0;
    unsigned char* bytes = static_cast<unsigned char*>(rows);
    for (int c = 0; c < m_chairCount; ++c) {
        int userId = 0;
        if (m_chairPlayer[c]) userId = m_chairPlayer[c]->userId;
        else if (saved) userId = m_savedValues[c][kSaveId];
        // A chair whose player has gone still gets a row if its user id was saved. Otherwise the
        // row is left untouched.
        if (!m_chairPlayer[c] && userId <= 0) continue;
        unsigned char* row = bytes + size_t(c) * kSettlementRowSize;
        const int change = part.scoreChange[c];
        PutWord(row, 0, userId);
        PutWord(row, 8, m_tableNumber);
        PutWord(row, 12, c);
        PutWord(row, 20, part.scoreBase);
        PutWord(row, 24, part.silverBase);
        PutWord(row, 28, part.scoreBefore[c]);
        PutWord(row, 32, part.silverBefore[c]);
        PutWord(row, 36, minutes);
        PutWord(row, 40, seconds);
        PutWord(row, 44, 1);
        PutWord(row, 48, 0);
        // Exactly one of the words at 52, 56 and 60 is 1, chosen by the sign of the score change.
        // Silver plays no part in it.
        PutWord(row, 52, change > 0 ? 1 : 0);
        PutWord(row, 56, change < 0 ? 1 : 0);
        PutWord(row, 60, change == 0 ? 1 : 0);
        PutWord(row, 64, change);
        PutWord(row, 68, part.silverChange[c]);
        PutWord(row, 72, part.levelIndex[c]);
        std::memcpy(row + 76, part.titles[c], sizeof part.titles[c]);
        PutWord(row, 92, part.tax[c]);
    }
    return 1;
}

int CTableLogic::AddTotals(const void* rows)
{
    if (!rows) return 0;
    const unsigned char* bytes = static_cast<const unsigned char*>(rows);
    for (int c = 0; c < m_chairCount; ++c) {
        if (!m_chairPlayer[c]) continue;
        // Word 36 holds the minutes that FillPlayerResults wrote, so the rows must be filled
        // first.
        const int minutes = GetWord(bytes + size_t(c) * kSettlementRowSize, 36);
        m_chairPlayer[c]->total = ClampToInt(int64_t(m_chairPlayer[c]->total) + minutes);
    }
    return 1;
}

int CTableLogic::ApplySavedResult(const void* headAndRows, const IdTextMap* titles)
{
    // The size test protects LoadPart, which would otherwise read past a shorter saved buffer.
    if (!m_savedResult || m_savedResultSize < static_cast<int>(sizeof(ResultTablePart)) || !headAndRows) return 0;
    // Rows written for another table size would be read past their end.
    if (GetWord(headAndRows, 0) != m_chairCount) return 1;
    auto* saved = reinterpret_cast<RoundResultRecord*>(m_savedResult.get());
    const unsigned char* rows = static_cast<const unsigned char*>(headAndRows) + kSettlementHeadSize;
    ResultTablePart part;
    LoadPart(saved, part);
    for (int c = 0; c < m_chairCount; ++c) {
        const unsigned char* row = rows + size_t(c) * kSettlementRowSize;
        // The offsets mirror those FillPlayerResults writes; a change in one needs the same change
        // in the other.
        part.scoreBefore[c] = GetWord(row, 28);
        part.silverBefore[c] = GetWord(row, 32);
        part.scoreChange[c] = GetWord(row, 64);
        part.silverChange[c] = GetWord(row, 68);
        part.levelIndex[c] = GetWord(row, 72);
        part.tax[c] = GetWord(row, 92);
    }
    StorePart(saved, part);
    ApplyResultToPlayers(saved);
    // Bits already set in the saved record are kept, and the hooks can only add to them.
    part.continuation |= MustContinueMatch(saved) | StoppedAtAce(saved);
    StorePart(saved, part);
    StoreSilverBase(saved);
    // StoreSilverBase wrote into the record directly; storing the old part below would wipe that
    // word.
    LoadPart(saved, part);
    LevelIndexes(part.scoreBefore, part.scoreChange, part.levelIndex);
    StorePart(saved, part);
    FillLevelTitles(saved, titles);
    return 1;
}

// Loss rebates.

int CTableLogic::RebateChances(int* outChance, int* outWeights, int* outPercentages, int n)
{
    if (outChance) *outChance = 55;
    if (n >= 4 && outWeights && outPercentages) {
        // The weights add up to 100, so one draw below 100 falls into exactly one band.
        static constexpr int kWeights[4] = {84, 12, 4, 0};
        static constexpr int kPercentages[4] = {10, 50, 100, 0};
        for (int i = 0; i < 4; ++i) {
            outWeights[i] = kWeights[i];
            outPercentages[i] = kPercentages[i];
        }
    }
    return 1;
}

int CTableLogic::ApplyLossRebate(int change)
{
    if (change >= 0) return change;
    int chance = 0;
    int weights[4] = {};
    int percentages[4] = {};
    RebateChances(&chance, weights, percentages, 4);
    // Draws of 0 to 55 go on to a rebate, and higher ones leave the loss as it is.
    if (chance < DrawBelow(100)) return change;
    const int pick = DrawBelow(100);
    int running = 0;
    for (int i = 0; i < 4; ++i) {
        // Picks 0 to 83 return 10 percent, 84 to 95 return 50 and 96 to 99 return everything.
        running += weights[i];
        if (pick < running) {
            const int64_t loss = -int64_t(change);
            // At least 1 comes back: at 10 percent, -250 becomes -225, and -3, whose share rounds
            // to 0, becomes -2. The minimum with 0 below keeps a rebate from turning a loss into a
            // gain.
            const int64_t back = std::max<int64_t>(loss * percentages[i] / 100, 1);
            return ClampToInt(std::min<int64_t>(int64_t(change) + back, 0));
        }
    }
    return change;
}

int CTableLogic::ApplyLossRebates(const RoundResultRecord* /*result*/, int /*word*/, int* changes)
{
    // Amounts of an earlier hand must not reach ListRebates. The source is then seeded once for
    // the whole table, so the chairs draw successive numbers from one sequence.
    std::fill(std::begin(m_rebateAmount), std::end(m_rebateAmount), 0);
    if (!changes) return 0;
    (m_random ? *m_random : DefaultRandom()).Seed(Now());
    for (int c = 0; c < m_chairCount; ++c) {
        const TableUserEntry* player = m_chairPlayer[c];
        if (!player || !(player->flags & 0x1) || changes[c] >= 0) continue;
        const int before = changes[c];
        changes[c] = ApplyLossRebate(before);
        m_rebateAmount[c] = ClampToInt(int64_t(changes[c]) - before);
    }
    return 1;
}

int CTableLogic::ListRebates(int* outUserIds, int* outAmounts)
{
    if (!RebateEnabled() || !outUserIds || !outAmounts) return 0;
    int any = 0;
    for (int c = 0; c < m_chairCount; ++c) {
        const TableUserEntry* player = m_chairPlayer[c];
        // Skipped chairs leave their slots in both arrays unwritten, so the caller should clear
        // them beforehand.
        if (!player || !(player->flags & 0x1) || m_rebateAmount[c] <= 0) continue;
        outUserIds[c] = player->userId;
        outAmounts[c] = m_rebateAmount[c];
        any = 1;
    }
    return any;
}

// Anonymous lists.

std::string CTableLogic::GetAnonymousName(int chair)
{
    static const char* const kMarks[8] = {"【甲】", "【乙】", "【丙】", "【丁】", "【戊】", "【己】", "【庚】", "【辛】"};
    std::string name = "游戏玩家";
    name += chair >= 0 && chair < 8 ? kMarks[chair] : "【-】";
    return name;
}

namespace {

// A count from a record is used only when the record can hold that many entries.
bool SeatCountIsSound(const void* seatList, int* outCount)
{
    const int count = GetWord(seatList, offsetof(SeatListRecord, count));
    if (count < 0 || count > kRecordChairs) return false;
    *outCount = count;
    return true;
}

PlayerBrief LoadBrief(const unsigned char* entry)
{
    PlayerBrief brief;
    std::memcpy(&brief, entry, sizeof brief);
    return brief;
}

void SetName(PlayerBrief& brief, const std::string& name)
{
    // The whole field is cleared before the copy, so no tail of a longer real name remains behind
    // the new one.
    std::memset(brief.name, 0, sizeof brief.name);
    CopyStringBounded(brief.name, name.c_str());
    std::memset(brief.secondName, 0, sizeof brief.secondName);
}

}  // namespace

// Overwrites the seat list in place with made-up looks, names and values, while user ids stay. The
// viewer's own entry is passed over, so viewers see themselves as they are.
int CTableLogic::FillAnonymousPlayers(void* seatList, int word, int viewerChair)
{
    if (!seatList) return 0;
    int count = 0;
    if (!SeatCountIsSound(seatList, &count)) {
        LogWrite("table %d: seat list with %d entries refused", m_tableNumber,
                 GetWord(seatList, offsetof(SeatListRecord, count)));
        return 0;
    }
    unsigned char* entries = static_cast<unsigned char*>(seatList) + offsetof(SeatListRecord, entries);
    for (int i = 0; i < count; ++i) {
        if (i == viewerChair) continue;
        unsigned char* entry = entries + size_t(i) * sizeof(PlayerBriefEntry);
        PlayerBrief brief = LoadBrief(entry);
        if (brief.userId <= 0) continue;
        // Ten of the hundred possible draws, 90 to 99, set the flag.
        brief.flags = DrawBelow(100) > 89 ? 1 : 0;
        brief.recordWord68 = DrawBelow(2);
        brief.portrait = DrawBelow(107);
        brief.recordWord116 = DrawBelow(91) + 10;
        brief.clothing = DrawBelow(186);
        if (brief.clothing == 0 && brief.recordWord68 == 1) brief.clothing = 1;
        SetName(brief, GetAnonymousName(i));
        brief.silver = 1000;
        brief.level = LevelIndexOfValue(100);
        brief.score = 100;
        brief.recordWord112 = 0;
        std::fill(std::begin(brief.recordWords120), std::end(brief.recordWords120), 0);
        std::memcpy(entry, &brief, sizeof brief);
    }
    // Runs after the entries are changed, so the looks just drawn are remembered for this viewer
    // and FillAnonymousFromPairs can show the same ones later.
    FillPairTable(seatList, word, viewerChair);
    return 1;
}

int CTableLogic::FillPairTable(const void* seatList, int word, int chair)
{
    if (word <= 0 || !seatList) return 0;
    int count = 0;
    if (!IsValidChair(chair) || !SeatCountIsSound(seatList, &count)) {
        LogWrite("table %d: pair table row %d not filled", m_tableNumber, chair);
        return 0;
    }
    const size_t rowSize = size_t(m_chairCount) * kPairSlotSize;
    if (!m_pairTable) {
        m_pairTable = std::make_unique<unsigned char[]>(static_cast<size_t>(PairTableSize()));
        std::memset(m_pairTable.get(), 0, static_cast<size_t>(PairTableSize()));
    }
    // With 4 chairs a row is 128 bytes, so chair 2's row starts at byte 256. Clearing it first
    // drops looks from an earlier, longer list.
    unsigned char* row = m_pairTable.get() + size_t(chair) * rowSize;
    std::memset(row, 0, rowSize);
    const unsigned char* entries = static_cast<const unsigned char*>(seatList) + offsetof(SeatListRecord, entries);
    // A row has one slot per chair, however many entries the list claims.
    const int slots = std::min(count, m_chairCount);
    for (int i = 0; i < slots; ++i) {
        const PlayerBrief brief = LoadBrief(entries + size_t(i) * sizeof(PlayerBriefEntry));
        unsigned char* slot = row + size_t(i) * kPairSlotSize;
        PutWord(slot, 0, brief.recordWord68);
        PutWord(slot, 4, brief.portrait);
        PutWord(slot, 8, brief.clothing);
    }
    return 1;
}

int CTableLogic::FillAnonymousFromPairs(void* buffer, int size, int word1, int word2, int viewerChair, int omitHand)
{
    // Without a pair table there are no looks to repeat, so FillPairTable must have run first.
    if (!m_pairTable || !buffer) return 0;
    if (!IsValidChair(viewerChair)) {
        LogWrite("table %d: no enter reply for chair %d", m_tableNumber, viewerChair);
        return 0;
    }
    const int n = ActivePlayerCount();
    const int infoSize = std::max(GetTableInfoSize(), 0);
    // Reckoned in 64 bits and compared before anything is written; the same figure is returned as
    // the number of bytes used.
    const int64_t needed = int64_t(sizeof(EnterGameReplyHead)) + int64_t(n) * kEnterReplyEntrySize + infoSize;
    if (size < needed) {
        LogWrite("table %d: enter reply needs %d bytes, buffer has %d", m_tableNumber, ClampToInt(needed), size);
        return 0;
    }
    unsigned char* bytes = static_cast<unsigned char*>(buffer);
    std::memset(bytes, 0, static_cast<size_t>(size));
    EnterGameReplyHead head = {};
    head.word0 = word1;
    head.word4 = word2;
    head.count = n;
    for (int c = 0; c < kRecordChairs; ++c) head.chairStates[c] = m_chairState[c];
    std::memcpy(bytes, &head, sizeof head);

    const unsigned char* row = m_pairTable.get() + size_t(viewerChair) * size_t(m_chairCount) * kPairSlotSize;
    unsigned char* entries = bytes + sizeof head;
    for (int i = 0; i < n; ++i) {
        const TableUserEntry* player = m_chairPlayer[i];
        if (!player || player->userId <= 0) continue;
        const unsigned char* slot = row + size_t(i) * kPairSlotSize;
        PlayerBrief brief = {};
        brief.userId = player->userId;
        brief.flags = DrawBelow(100) > 89 ? 1 : 0;
        brief.status = m_chairState[i];
        brief.tableNumber = word2;
        brief.chair = i;
        // The looks come from the viewer's row and not from new draws, so a player does not change
        // appearance between two replies.
        brief.recordWord68 = GetWord(slot, 0);
        brief.portrait = GetWord(slot, 4);
        brief.clothing = GetWord(slot, 8);
        brief.recordWord116 = DrawBelow(91) + 10;
        SetName(brief, GetAnonymousName(i));
        brief.silver = 1000;
        brief.level = LevelIndexOfValue(100);
        brief.score = 100;
        std::memcpy(entries + size_t(i) * kEnterReplyEntrySize, &brief, sizeof brief);
    }
    if (infoSize > 0)
        FillTableInfo(entries + size_t(n) * kEnterReplyEntrySize, infoSize, viewerChair, omitHand);
    return ClampToInt(needed);
}

// The table's own brief and snapshot records.

int CTableLogic::FillBrief(void* buffer, int size)
{
    if (!ClearRecordBuffer(buffer, size, sizeof(TableBriefRecord))) {
        LogWrite("table %d: no room for the brief (%d bytes)", m_tableNumber, size);
        return 0;
    }
    // Built in a local record and copied out, so the caller's buffer needs no particular
    // alignment.
    TableBriefRecord brief{};
    brief.roomId = m_roomId;
    brief.tableNumber = m_tableNumber;
    brief.chairCount = m_chairCount;
    brief.scoreBase = m_scoreBase;
    brief.silverBase = m_silverBase;
    std::copy(std::begin(m_chairState), std::end(m_chairState), brief.chairStates);
    brief.roundNumber = m_roundNumber;
    brief.fixedValue = BriefFixedValue();
    std::memcpy(buffer, &brief, sizeof brief);
    return 1;
}

int CTableLogic::FillSnapshot(void* buffer, int size, int /*chair*/, int /*omitHand*/)
{
    if (!ClearRecordBuffer(buffer, size, sizeof(SnapshotTablePart))) {
        LogWrite("table %d: no room for the snapshot (%d bytes)", m_tableNumber, size);
        return 0;
    }
    // The loop below writes kMaxChairs entries into each array of the record, so both limits have
    // to agree.
    static_assert(kSnapshotChairs == kMaxChairs);
    SnapshotTablePart part{};
    part.tableNumber = m_tableNumber;
    part.levelIndexFactor = m_levelIndexFactor;
    part.chairCount = m_chairCount;
    part.ruleFlags = m_ruleFlags;
    part.chairLimit = m_chairLimit;
    for (int c = 0; c < kMaxChairs; ++c) {
        part.chairUsers[c] = m_chairPlayer[c] ? m_chairPlayer[c]->userId : 0;
        part.chairFlags[c] = m_chairFlags[c];
        part.teams[c] = m_team[c];
        part.thinkTimeTotals[c] = m_thinkTimeTotal[c];
        part.counterA[c] = m_chairCounterA[c];
        part.counterB[c] = m_chairCounterB[c];
        part.chairStates[c] = m_chairState[c];
        part.trickPoints[c] = m_trickPoints[c];
        part.outcomeUnits[c] = m_outcomeUnit[c];
        part.eventCounters[c] = m_eventCounter[c];
    }
    part.allHaveFlag2 = m_allHaveFlag2;
    part.allHaveFlag4 = m_silverMode;
    part.allHaveFlag4000 = m_allHaveFlag4000;
    part.startParams[0] = m_startParams.silverBaseSeed;
    part.startParams[1] = m_startParams.leastDeposit;
    part.startParams[2] = m_startParams.taxRate;
    part.startParams[3] = m_startParams.lossCap;
    part.startParams[4] = m_startParams.lossCapFeePercent;
    part.matchCounter = m_matchCounter;
    part.roundNumber = m_roundNumber;
    part.banker = m_banker;
    std::copy(std::begin(m_dice), std::end(m_dice), part.dice);
    part.status = m_status;
    part.currentChair = m_currentChair;
    part.scoreBase = m_scoreBase;
    part.silverBase = m_silverBase;
    part.endFlags = m_endFlags;
    // Sent as time elapsed and not as a tick, which would mean nothing to a reader with another
    // clock.
    part.clockMs = CurrentChairClockMs();
    part.newHandMode = m_newHandMode;
    part.anyHasSecondFlag1 = AnyHasExtra1Bool();
    std::memcpy(buffer, &part, sizeof part);
    return 1;
}

int CTableLogic::CurrentChairClockMs() const
{
    if (m_currentChair < 0 || m_currentChair >= m_chairCount || m_currentChairClock == 0) return 0;
    // The unsigned difference can reach 4294967295, more than an int holds, so it is clamped.
    return ClampToInt(int64_t(Now() - m_currentChairClock));
}
