/*
 * Keeps the player list as rows of ready-made text beside the numeric records in m_players.
 * AddPlayer builds a row from a record, and the message handlers check a message's size and chair
 * before they refresh rows. Some handlers write the new figures into the record themselves, while
 * others show what the record already holds and so must run after it was updated. Rows are found
 * by user id, since their positions shift with each insertion and deletion. The observer, when
 * there is one, is told after the rows have changed.
 */
#include "framework/PlayerRows.h"

#include <cstdio>
#include <cstring>
#include <limits>

#include "controls/Cp936Text.h"
#include "framework/HallPlayerTable.h"
#include "transport/Log.h"

namespace {

// The score update: a count, then 52-byte entries from +20.
constexpr size_t kScoreEntriesOffset = 20;
constexpr size_t kScoreEntrySize = 52;
// Bounding the count also keeps the size calculation in OnScoresUpdate small enough not to
// overflow.
constexpr int32_t kMaxScoreEntries = kRecordChairs + kMaxOtherUsers;

// Words of the hand's result the list reads.
constexpr size_t kResultChairCount = 8;
constexpr size_t kResultScoreBefore = 160;
constexpr size_t kResultSilverBefore = 192;
constexpr size_t kResultScoreChange = 288;
constexpr size_t kResultSilverChange = 320;
constexpr size_t kResultLevel = 384;
constexpr size_t kResultTitles = 416;
constexpr size_t kResultTitleSize = 16;
// The titles are the last block read, so a message of this length holds all the words of every
// chair.
constexpr size_t kResultReadEnd = kResultTitles + kResultTitleSize * kRecordChairs;

// The amount records: user id at +0, their chair where each keeps it.
constexpr size_t kSilverChangedChair = 4;
constexpr size_t kSilverChangedValue = 16;
constexpr size_t kRechargeAccount = 4;
constexpr size_t kRechargeCurrency = 8;
constexpr size_t kRechargeGameId = 12;
constexpr size_t kRechargeChair = 112;
constexpr size_t kAmountUpdateChair = 152;
constexpr size_t kGameResultChair = 8;
constexpr int32_t kAccountInGame = 2;

bool ReadWord(const void* data, size_t size, size_t offset, int32_t& out)
{
    // The whole word must lie inside the data. On failure out keeps the caller's starting value.
    // The copy by memcpy also works when the word is not aligned.
    if (!data || size < offset + sizeof(int32_t)) return false;
    std::memcpy(&out, static_cast<const uint8_t*>(data) + offset, sizeof out);
    return true;
}

bool IsChair(int32_t chair)
{
    return chair >= 0 && chair < kRecordChairs;
}

template <size_t N>
std::string FieldText(const char (&field)[N])
{
    // A field filled to its last byte has no zero; then all N bytes are the text.
    const void* end = std::memchr(field, 0, N);
    return std::string(field, end ? static_cast<const char*>(end) - field : N);
}

// Another user's text as plain text: control characters become blanks.
std::string ShownText(std::string text)
{
    // The cast matters: with a signed char, bytes from 0x80 up would be negative and be blanked
    // too. In code page 936 no second byte lies below 0x40 or equals 0x7F, so double-byte
    // characters stay whole.
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
    return text;
}

// The menu draws '&' as a mnemonic prefix and cuts at a tab.
std::string MenuText(const std::string& text)
{
    std::string out;
    for (char c : ShownText(text)) {
        // Doubled, it is drawn as one: "A&B" becomes "A&&B" and shows as "A&B". Tabs are already
        // blanks here.
        if (c == '&') out += '&';
        out += c;
    }
    return out;
}

std::string Bounded(const std::string& text, size_t max)
{
    return text.substr(0, Cp936PrefixLength(text, max));
}

int32_t SumClamped(int32_t a, int32_t b)
{
    // Added in 64 bits so that the sum itself cannot overflow: 2147483000 + 1000 is held at
    // 2147483647.
    const int64_t sum = int64_t(a) + int64_t(b);
    if (sum > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (sum < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(sum);
}

}  // namespace

const char* PlayerColumnSpec(bool silverFirst)
{
    // The amount listed first gets 80 and the other 60, so both layouts add up to 440.
    return silverFirst ? "用户名|140|0|银子|80|0|级别|60|0|积分|60|0|旁观对象|100|0|"
                       : "用户名|140|0|级别|60|0|积分|80|0|银子|60|0|旁观对象|100|0|";
}

void PlayerRows::Clear()
{
    m_rows.clear();
    if (m_observer) m_observer->OnRowsCleared();
}

void PlayerRows::RefillChairs()
{
    Clear();
    // Every slot is offered, since AddPlayer itself turns away the empty ones.
    for (int chair = 0; chair < kRecordChairs; ++chair)
        AddPlayer(*m_players.ChairRecord(chair));
}

void PlayerRows::Refill()
{
    RefillChairs();
    for (int i = 0; i < kMaxOtherUsers; ++i)
        AddPlayer(*m_players.OtherRecord(i));
}

bool PlayerRows::ListsOnlySelf() const
{
    return m_players.IsRandomSeating() && m_players.GetLookerFlag() == 0;
}

int PlayerRows::InsertPosition(const PlayerRecord& record) const
{
    // Lookers-on go to the end. A player goes before the first row whose user IsKnownUser reports
    // or whose chair is higher; rows without a chair are passed over. With chairs 0, 2 and 5
    // listed and no such known user, chair 3 goes in at index 2.
    if (record.lookerOn != 0) return Count();
    for (int i = 0; i < Count(); ++i) {
        const int32_t user = m_rows[size_t(i)].userId;
        if (m_players.IsKnownUser(user)) return i;
        const int chair = m_players.GetUserChair(user);
        if (chair < 0) continue;
        if (chair > record.chair) return i;
    }
    return Count();
}

int PlayerRows::AddPlayer(const PlayerRecord& record)
{
    if (ListsOnlySelf() && record.userId != m_players.GetUserId()) return -1;
    // A record without a user id or a name is an empty slot, not an error, so nothing is logged.
    if (record.userId == 0 || record.name[0] == '\0') return -1;
    // A player sits at a chair; a looker-on watches one or none (-1).
    const bool looker = record.lookerOn != 0;
    if (looker ? (record.chair < -1 || record.chair >= kRecordChairs) : !IsChair(record.chair)) {
        LogWrite("player list: user %d refused, chair %d", record.userId, record.chair);
        return -1;
    }
    // A user has at most one row. The old one must go before InsertPosition runs, or the computed
    // index would be off by one whenever that row stood ahead of it.
    const int old = FindRow(record.userId);
    if (old >= 0) DeleteRow(old);

    PlayerRow row;
    row.userId = record.userId;
    row.lookerOn = looker;
    row.portrait = record.portrait;
    row.name = ShownText(FieldText(record.name));
    if (looker) row.watched = ShownText(m_players.GetChairName(record.chair));
    const int at = InsertPosition(record);
    m_rows.insert(m_rows.begin() + at, std::move(row));
    // Filled in before the observer is called, so that it sees a complete row.
    SetAmounts(at, record);
    if (m_observer) m_observer->OnRowInserted(at);
    return at;
}

void PlayerRows::DeleteRow(int index)
{
    // The index must name an existing row. The observer gets the position the row had; by then
    // another row may stand there.
    m_rows.erase(m_rows.begin() + index);
    if (m_observer) m_observer->OnRowDeleted(index);
}

void PlayerRows::RemovePlayerRow(int32_t userId)
{
    const int at = FindRow(userId);
    if (at >= 0) DeleteRow(at);
}

void PlayerRows::RemovePlayerAndRecord(PlayerRecord& record)
{
    // The row and the watch permission are looked up by the record's user id, so both must go
    // before the record is zeroed.
    RemovePlayerRow(record.userId);
    m_watchAllowed.erase(record.userId);
    std::memset(&record, 0, sizeof record);
}

void PlayerRows::SetAmounts(int index, const PlayerRecord& record)
{
    PlayerRow& row = m_rows[size_t(index)];
    row.levelTitle = ShownText(FieldText(record.levelTitle));
    row.score = std::to_string(record.score);
    row.silver = std::to_string(record.silver);
}

PlayerRecord* PlayerRows::ChairRecord(int chair)
{
    PlayerRecord* record = m_players.ChairRecord(chair);
    // A chair nobody sits at counts as no record, so callers need only one null check.
    return record && record->userId != 0 ? record : nullptr;
}

bool PlayerRows::OnScoresUpdate(const void* data, size_t size)
{
    int32_t count = 0;
    // A negative count is refused before the conversion to size_t, which would make it huge. Two
    // entries need 20 + 2 * 52 = 124 bytes.
    if (!ReadWord(data, size, 0, count) || count < 0 || count > kMaxScoreEntries ||
        size < kScoreEntriesOffset + kScoreEntrySize * size_t(count)) {
        LogWrite("player list: score update of %u bytes refused", static_cast<unsigned>(size));
        return false;
    }
    auto entryUser = [&](int32_t i) {
        int32_t user = 0;
        ReadWord(data, size, kScoreEntriesOffset + kScoreEntrySize * size_t(i), user);
        return user;
    };
    bool changed = false;
    // The message only names the users; the figures shown come from their records, which must hold
    // the new values already. Users without a record or a row are skipped.
    auto update = [&](int32_t user) {
        const PlayerRecord* record = user != 0 ? m_players.FindPlayer(user) : nullptr;
        const int at = record ? FindRow(user) : -1;
        if (at < 0) return;
        SetAmounts(at, *record);
        if (m_observer) m_observer->OnRowChanged(at);
        changed = true;
    };
    if (ListsOnlySelf()) {
        const int32_t own = m_players.GetUserId();
        const int32_t chair = m_players.GetChairNo();
        // Here the entry is picked by the user's own chair number and used only if it really names
        // that user.
        if (chair >= 0 && chair < count && entryUser(chair) == own) update(own);
        return changed;
    }
    for (int32_t i = 0; i < count; ++i)
        update(entryUser(i));
    return changed;
}

bool PlayerRows::OnSilverChanged(const void* data, size_t size)
{
    int32_t user = 0, chair = -1, silver = 0;
    if (!ReadWord(data, size, 0, user) || !ReadWord(data, size, kSilverChangedChair, chair) ||
        !ReadWord(data, size, kSilverChangedValue, silver) || !IsChair(chair))
        return false;
    PlayerRecord* record = ChairRecord(chair);
    // The silver of one chair never goes into another user's record or row.
    if (!record || record->userId != user) return false;
    // The record takes the new silver even if the user has no row; the result then is false all
    // the same.
    record->silver = silver;
    const int at = FindRow(user);
    if (at < 0) return false;
    m_rows[size_t(at)].silver = std::to_string(silver);
    if (m_observer) m_observer->OnRowChanged(at);
    return true;
}

bool PlayerRows::OnRecharge(const void* data, size_t size, int32_t gameId)
{
    int32_t user = 0, account = 0, currency = 0, game = 0, chair = -1;
    if (!ReadWord(data, size, 0, user) || !ReadWord(data, size, kRechargeAccount, account) ||
        !ReadWord(data, size, kRechargeCurrency, currency) || !ReadWord(data, size, kRechargeGameId, game) ||
        !ReadWord(data, size, kRechargeChair, chair) || !IsChair(chair))
        return false;
    const PlayerRecord* record = ChairRecord(chair);
    const int at = record && record->userId == user ? FindRow(user) : -1;
    // A recharge that went to another account or another game leaves this list alone.
    if (at < 0 || account != kAccountInGame || game != gameId) return false;
    // The message says which amount changed, 0 for silver and 1 for score; its new value is read
    // from the record.
    if (currency == 0)
        m_rows[size_t(at)].silver = std::to_string(record->silver);
    else if (currency == 1)
        m_rows[size_t(at)].score = std::to_string(record->score);
    else
        return false;
    if (m_observer) m_observer->OnRowChanged(at);
    return true;
}

bool PlayerRows::OnAmountUpdate(const void* data, size_t size)
{
    int32_t user = 0, chair = -1;
    if (!ReadWord(data, size, 0, user) || !ReadWord(data, size, kAmountUpdateChair, chair) || !IsChair(chair))
        return false;
    const PlayerRecord* record = ChairRecord(chair);
    // The chair's record must belong to the user named in the message, otherwise a message for
    // someone who has left would refresh the next player's row.
    const int at = record && record->userId == user ? FindRow(user) : -1;
    if (at < 0) return false;
    m_rows[size_t(at)].silver = std::to_string(record->silver);
    m_rows[size_t(at)].score = std::to_string(record->score);
    if (m_observer) m_observer->OnRowChanged(at);
    return true;
}

bool PlayerRows::OnGameResult(const void* data, size_t size)
{
    int32_t user = 0, chair = -1;
    if (!ReadWord(data, size, 0, user) || !ReadWord(data, size, kGameResultChair, chair) || !IsChair(chair))
        return false;
    // Only the chair's own user shows that chair's score.
    const PlayerRecord* record = ChairRecord(chair);
    const int at = record && record->userId == user ? FindRow(user) : -1;
    if (at < 0) return false;
    // Only the score is refreshed from the record; the silver cell stays as it was.
    m_rows[size_t(at)].score = std::to_string(record->score);
    if (m_observer) m_observer->OnRowChanged(at);
    return true;
}

bool PlayerRows::UpdateFromResult(const void* data, size_t size)
{
    int32_t n = 0;
    // This one check covers every chair's words, so the results of the ReadWord calls in the loop
    // need no test.
    if (!ReadWord(data, size, kResultChairCount, n) || n < 0 || n > kRecordChairs || size < kResultReadEnd) {
        LogWrite("player list: hand result of %u bytes refused", static_cast<unsigned>(size));
        return false;
    }
    const auto* bytes = static_cast<const uint8_t*>(data);
    const bool onlySelf = ListsOnlySelf();
    bool changed = false;
    for (int32_t i = 0; i < n; ++i) {
        // When only the user's own row is listed, the other chairs' records are left untouched as
        // well.
        if (onlySelf && i != m_players.GetChairNo()) continue;
        PlayerRecord* record = ChairRecord(i);
        if (!record) continue;
        int32_t level = 0, scoreBefore = 0, scoreChange = 0, silverBefore = 0, silverChange = 0;
        ReadWord(data, size, kResultLevel + 4 * size_t(i), level);
        ReadWord(data, size, kResultScoreBefore + 4 * size_t(i), scoreBefore);
        ReadWord(data, size, kResultScoreChange + 4 * size_t(i), scoreChange);
        ReadWord(data, size, kResultSilverBefore + 4 * size_t(i), silverBefore);
        ReadWord(data, size, kResultSilverChange + 4 * size_t(i), silverChange);
        // The title field may fill its 16 bytes; the record keeps 15 and a zero.
        const char* title = reinterpret_cast<const char*>(bytes + kResultTitles + kResultTitleSize * size_t(i));
        const std::string titleText(title, strnlen(title, kResultTitleSize));
        const size_t keep = Cp936PrefixLength(titleText, sizeof record->levelTitle - 1);
        record->level = level;
        // Cleared first, so a shorter title leaves nothing of the old one behind and the zero at
        // the end is certain.
        std::memset(record->levelTitle, 0, sizeof record->levelTitle);
        std::memcpy(record->levelTitle, titleText.data(), keep);
        // The message gives the amount before the hand and the change: 500 and -120 make 380. The
        // record is written even if its user has no row.
        record->score = SumClamped(scoreBefore, scoreChange);
        record->silver = SumClamped(silverBefore, silverChange);
        // The row of the chair's user, wherever it stands in the list.
        const int at = FindRow(record->userId);
        if (at < 0) continue;
        SetAmounts(at, *record);
        if (m_observer) m_observer->OnRowChanged(at);
        changed = true;
    }
    return changed;
}

const PlayerRow* PlayerRows::Row(int index) const
{
    // The pointer leads into the vector, so it holds only until a row is added or removed.
    return index >= 0 && index < Count() ? &m_rows[size_t(index)] : nullptr;
}

int PlayerRows::FindRow(int32_t userId) const
{
    // Zero marks an empty record and must never match a row.
    if (userId == 0) return -1;
    for (int i = 0; i < Count(); ++i)
        if (m_rows[size_t(i)].userId == userId) return i;
    return -1;
}

std::string PlayerRows::CellText(int index, const char* column) const
{
    const PlayerRow* row = Row(index);
    if (!row || !column) return {};
    if (std::strcmp(column, kPlayerColumnName) == 0) return row->name;
    if (std::strcmp(column, kPlayerColumnLevel) == 0) return row->levelTitle;
    if (std::strcmp(column, kPlayerColumnScore) == 0) return row->score;
    if (std::strcmp(column, kPlayerColumnSilver) == 0) return row->silver;
    if (std::strcmp(column, kPlayerColumnWatched) == 0) return row->watched;
    return {};
}

bool PlayerRows::MenuItems(int index, PlayerMenuItems& items) const
{
    const PlayerRow* row = Row(index);
    // A wrong index leaves items as the caller passed it.
    if (!row) return false;
    items = PlayerMenuItems{};
    const PlayerRecord* record = m_players.FindPlayer(row->userId);
    items.hasRecord = record != nullptr;
    items.portrait = record ? record->portrait : 0;
    // Bounded comes last, so the doubled '&' characters count towards the limit too.
    items.displayName = Bounded(MenuText(m_players.GetUserDisplayName(row->userId)), kMenuTextMax);
    items.silverFirst = m_players.GetRoomOptionBit2();
    // The cells are digits and a title of at most 15 bytes; the bound keeps it so.
    items.levelText = Bounded(MenuText("级别：" + row->levelTitle), kMenuTextMax);
    items.scoreText = Bounded(MenuText("积分：" + row->score + "分"), kMenuTextMax);
    items.silverText = Bounded(MenuText("银子：" + row->silver + "两"), kMenuTextMax);
    const int32_t own = m_players.GetUserId();
    // A call is offered only while the user is no looker-on, and never for the user's own row or
    // for one that IsKnownUser reports.
    items.callEnabled =
        row->userId != own && m_players.GetLookerFlag() == 0 && m_players.IsKnownUser(row->userId) == 0;
    return true;
}

std::string PlayerRows::ChatInputName(int index) const
{
    const PlayerRow* row = Row(index);
    if (!row || row->name.empty()) return {};
    return row->name + ",";
}

std::string PlayerRows::ChatInputForUser(int32_t userId) const
{
    if (FindRow(userId) < 0) return {};
    // The name comes from the player table, not the row, so it is cleaned here; the row's name was
    // cleaned when it was added.
    const std::string name = ShownText(m_players.GetUserName(userId));
    return name.empty() ? std::string() : name + ",";
}

bool PlayerRows::MakeCall(int32_t userId, int32_t roomId, CallRecord& call) const
{
    // Random seating rules calls out altogether. On a refusal call keeps its old content.
    if (m_players.IsRandomSeating() || userId == 0 || !m_players.FindPlayer(userId)) return false;
    call = CallRecord{};
    // The header describes the caller's own seat; the called fields name the other user.
    call.header.userId = m_players.GetUserId();
    call.header.roomId = roomId;
    call.header.tableNumber = m_players.GetTableNo();
    call.header.chair = m_players.GetChairNo();
    call.calledUserId = userId;
    call.calledChair = m_players.GetUserChair(userId);
    return true;
}

void PlayerRows::SetWatchAllowed(int32_t userId, bool allowed)
{
    if (userId == 0) return;
    // Kept by user id apart from the rows, so a permission outlives Clear and a refill;
    // RemovePlayerAndRecord ends it.
    if (allowed)
        m_watchAllowed.insert(userId);
    else
        m_watchAllowed.erase(userId);
}
