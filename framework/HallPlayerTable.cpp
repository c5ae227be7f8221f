/*
 * Keeps the client's picture of its room, its table and the users there, filled from records that
 * arrive as raw bytes. The launch seat is set first, because the enter data is checked against it
 * and the enter reply uses its user id and looker flag. Each message handler copies what it needs
 * into locals, refuses a malformed record before any member changes, and then writes the members.
 * Seat lists, table changes and the enter reply share one check of their player briefs and one
 * routine that merges a brief into a full record. The lookups read the resulting chair and
 * other-user arrays, where user id 0 marks an empty slot.
 */
#include "framework/HallPlayerTable.h"

#include <cstring>

#include "transport/Log.h"
#include "transport/Utilities.h"

namespace {

// The array reference keeps the field's size in N, so the search for the zero cannot run past the
// field.
template <size_t N>
bool Terminated(const char (&field)[N])
{
    return std::memchr(field, 0, N) != nullptr;
}

// A fixed field's text, never past the field.
template <size_t N>
std::string FieldText(const char (&field)[N])
{
    // With no zero in the field the whole N characters are the text, so a full 16-byte field gives
    // a 16-character string.
    const void* end = std::memchr(field, 0, N);
    return std::string(field, end ? static_cast<const char*>(end) - field : N);
}

bool RecordTextsTerminated(const PlayerRecord& record)
{
    return Terminated(record.name) && Terminated(record.secondName) && Terminated(record.levelTitle);
}

// A brief carries no level title, so there are two texts to check where a full record has three.
bool BriefTextsTerminated(const PlayerBrief& brief)
{
    return Terminated(brief.name) && Terminated(brief.secondName);
}

bool IsChair(int32_t chair)
{
    return chair >= 0 && chair < kRecordChairs;
}

// "Ann" with the second name "Bo" gives "Ann[Bo]"; with an empty second name it stays "Ann",
// without brackets.
std::string DisplayName(const PlayerRecord& record)
{
    std::string name = FieldText(record.name);
    const std::string second = FieldText(record.secondName);
    if (!second.empty())
        name += "[" + second + "]";
    return name;
}

// Briefs in a record that a seat list, a table change or an enter reply
// carries: the count fits the record and the bytes, every occupied entry
// names a chair and holds terminated texts.
bool BriefEntriesSound(const uint8_t* bytes, size_t size, size_t entriesOffset, int32_t count,
                       std::vector<PlayerBrief>& briefs, const char* what)
{
    // The range comes first because a negative count converted to size_t below would become huge
    // and spoil the length calculation.
    if (count < 0 || count > kRecordChairs) {
        LogWrite("%s with %d entries refused", what, count);
        return false;
    }
    // Three entries after a 64-byte head need 64 + 3 * 136 = 472 bytes. More bytes than needed are
    // accepted, which lets the enter reply carry game bytes behind its entries.
    const size_t needed = entriesOffset + size_t(count) * sizeof(PlayerBriefEntry);
    if (size < needed) {
        LogWrite("%s of %lu bytes refused: %d entries need %lu", what, static_cast<unsigned long>(size), count,
                 static_cast<unsigned long>(needed));
        return false;
    }
    briefs.resize(size_t(count));
    for (int32_t i = 0; i < count; ++i) {
        PlayerBrief& brief = briefs[size_t(i)];
        // The step is the 136-byte entry but the copy is the 120-byte brief, so the 16 tail bytes
        // are passed over.
        std::memcpy(&brief, bytes + entriesOffset + size_t(i) * sizeof(PlayerBriefEntry), sizeof brief);
        // An entry with user id 0 passes without a look at its chair or texts. Callers that index
        // by the brief's chair must therefore check it again, and its texts must be read with a
        // bound.
        if (brief.userId != 0 && (!IsChair(brief.chair) || !BriefTextsTerminated(brief))) {
            LogWrite("%s refused: entry %d names chair %d or an unterminated name", what, i, brief.chair);
            return false;
        }
    }
    return true;
}

// Copies the word out because a message buffer need not be aligned for int32_t. The caller must
// have checked that offset + 4 lies within the bytes.
int32_t GetWord(const uint8_t* bytes, size_t offset)
{
    int32_t word;
    std::memcpy(&word, bytes + offset, sizeof word);
    return word;
}

}  // namespace

const char* EnterDataCheckText(EnterDataCheck check)
{
    switch (check) {
    case EnterDataCheck::kAccepted: return "accepted";
    case EnterDataCheck::kNotOwnSeat: return "no record of the user at the launch seat";
    case EnterDataCheck::kNoData: return "no data";
    case EnterDataCheck::kWrongLength: return "length does not match the counts";
    case EnterDataCheck::kBadChairCount: return "chair record count out of range";
    case EnterDataCheck::kBadOtherCount: return "other record count out of range";
    case EnterDataCheck::kBadRoomCount: return "room count out of range";
    case EnterDataCheck::kBadChair: return "a record names no chair";
    case EnterDataCheck::kUnterminatedText: return "a text fills its whole field";
    case EnterDataCheck::kBadLevelTitles: return "level titles malformed";
    }
    // Reached for a value that is none of the enumerators, so the log still gets a printable text.
    return "?";
}

HallPlayerTable::HallPlayerTable() = default;

// Must run before StoreEnterData, which uses the user id, chair and looker flag to find and judge
// the user's own record. It leaves the stored records alone.
void HallPlayerTable::SetLaunchSeat(int32_t userId, int32_t tableNo, int32_t chairNo, int32_t lookerFlag)
{
    m_userId = userId;
    m_tableNo = tableNo;
    m_chairNo = chairNo;
    m_lookerFlag = lookerFlag;
}

EnterDataCheck HallPlayerTable::StoreEnterData(const void* data, size_t size)
{
    EnterDataCheck check = EnterDataCheck::kAccepted;
    // Logs the reason and hands it back, so each check can refuse in a single return statement.
    auto refuse = [&](EnterDataCheck why) {
        LogWrite("enter data of %lu bytes refused: %s", static_cast<unsigned long>(size), EnterDataCheckText(why));
        return why;
    };
    if (!data || size == 0)
        return refuse(EnterDataCheck::kNoData);
    // The exact length depends on counts inside the two leading blocks, so first make sure that
    // those 620 bytes are there to be copied.
    if (size < kEnterDataRecordsOffset)
        return refuse(EnterDataCheck::kWrongLength);
    const uint8_t* bytes = static_cast<const uint8_t*>(data);

    RoomInfoBlock room;
    HallTableBlock table;
    std::memcpy(&room, bytes, sizeof room);
    std::memcpy(&table, bytes + sizeof room, sizeof table);
    const int32_t chairCount = table.chairRecordCount;
    const int32_t otherCount = table.otherRecordCount;
    const int32_t roomCount = room.roomCount;
    // All three counts are bounded before they enter the size formula and the vector sizes, where
    // a negative value would turn into a huge one.
    if (chairCount < 0 || chairCount > kRecordChairs)
        return refuse(EnterDataCheck::kBadChairCount);
    if (otherCount < 0 || otherCount > kMaxOtherUsers)
        return refuse(EnterDataCheck::kBadOtherCount);
    if (roomCount < 0 || roomCount > kMaxRoomEntries)
        return refuse(EnterDataCheck::kBadRoomCount);
    // The length must match exactly, not just suffice: 2 chair records, 1 other and no rooms make
    // 620 + 3 * 320 + 360 = 1940 bytes. The copies below rely on this and do no further length
    // checks.
    if (size != EnterDataSize(chairCount, otherCount, roomCount))
        return refuse(EnterDataCheck::kWrongLength);
    if (!Terminated(room.roomName) || !Terminated(room.advertWebRoot) || !Terminated(room.noticeHost) ||
        !Terminated(room.placeName))
        return refuse(EnterDataCheck::kUnterminatedText);

    size_t offset = kEnterDataRecordsOffset;
    // Records go into a temporary vector, chair records first and the others after them, so a bad
    // one late in the data leaves the members as they were.
    std::vector<PlayerRecord> records(size_t(chairCount + otherCount));
    for (size_t i = 0; i < records.size(); ++i, offset += sizeof(PlayerRecord)) {
        PlayerRecord& record = records[i];
        std::memcpy(&record, bytes + offset, sizeof record);
        // The position decides which chair range applies: the first chairCount records later index
        // m_chairs and must name a real chair, while the rest are stored by position.
        const bool atChair = i < size_t(chairCount);
        // Lookers-on carry the chair they watch, or -1.
        if (atChair ? !IsChair(record.chair) : (record.chair < -1 || record.chair >= kRecordChairs))
            return refuse(EnterDataCheck::kBadChair);
        if (!RecordTextsTerminated(record))
            return refuse(EnterDataCheck::kUnterminatedText);
    }

    std::map<int32_t, std::string> titles;
    if (room.levelTitlesFlag != 0) {
        char text[kLevelTitlesSize];
        std::memcpy(text, bytes + offset, sizeof text);
        // SplitFields is given no length, so the text has to end inside its 360 bytes.
        if (!std::memchr(text, 0, sizeof text))
            return refuse(EnterDataCheck::kBadLevelTitles);
        char* fields[kMaxLevelTitles];
        const int n = SplitFields(text, fields, kMaxLevelTitles, nullptr);
        // A title's position is its level, counted from 0, and the first empty field ends the
        // list.
        for (int i = 0; i < n && fields[i][0]; ++i) {
            // At most 15 characters, so that a title and its zero fit the 16-byte levelTitle that
            // ApplyPlayerBrief fills.
            if (std::strlen(fields[i]) > kLevelTitleMaxLength)
                return refuse(EnterDataCheck::kBadLevelTitles);
            titles[i] = fields[i];
        }
    }
    // The title block takes up its 360 bytes even when the flag says not to read it; without this
    // step the room list would be read from the wrong place.
    offset += kLevelTitlesSize;

    RoomListHead head{};
    std::vector<RoomEntry> rooms;
    if (roomCount > 0) {
        std::memcpy(&head, bytes + offset, sizeof head);
        offset += sizeof head;
        rooms.resize(size_t(roomCount));
        std::memcpy(rooms.data(), bytes + offset, rooms.size() * sizeof(RoomEntry));
    }

    // Everything is sound: store it.
    m_room = room;
    m_table = table;
    // True when the room type has bit 6 set and bit 1 clear. Chair records with status 12 are then
    // left out, except the one at the launch chair, which the seat check at the end still needs.
    const bool dropStatus12 = (room.roomType & kRoomTypeBit6) && !(room.roomType & kRoomTypeBit1);
    int stored = 0;
    for (int32_t i = 0; i < chairCount; ++i) {
        const PlayerRecord& record = records[size_t(i)];
        if (dropStatus12 && record.chair != m_chairNo && record.status == 12)
            continue;
        // Placed by the chair the record names, not by its position, so a later record for the
        // same chair replaces the earlier one.
        m_chairs[record.chair] = record;
        ++stored;
    }
    for (int32_t i = 0; i < otherCount; ++i)
        m_others[i] = records[size_t(chairCount + i)];
    // The table block came with the sender's count; replace it with the number of records kept
    // after the status 12 ones were left out.
    m_table.chairRecordCount = stored;
    // With the flag at 0 the titles from earlier enter data stay in use.
    if (room.levelTitlesFlag != 0)
        m_levelTitles = std::move(titles);
    if (roomCount > 0) {
        // A head that disagrees with the room block does not refuse the enter data: the previous
        // room list and mode stay, and the rest is stored.
        if (head.count == roomCount) {
            m_roomListMode = head.listMode;
            m_roomList = std::move(rooms);
        } else {
            LogWrite("room list of %d entries kept: the list head counts %d", roomCount, head.count);
        }
    }

    // Runs after storing because it searches the stored arrays, so a mismatch is reported with the
    // new data already in place. The looker values are compared as zero or non-zero, and a user id
    // of 0 finds no record and so is never accepted.
    const PlayerRecord* own = FindPlayer(m_userId);
    if (!own || (own->lookerOn != 0) != (m_lookerFlag != 0) || own->chair != m_chairNo) {
        LogWrite("enter data stored, not accepted: %s", EnterDataCheckText(EnterDataCheck::kNotOwnSeat));
        check = EnterDataCheck::kNotOwnSeat;
    }
    return check;
}

// Takes entries by position: entry i fills chair i, whatever chair its brief names. SetMovedTable
// differs in this.
bool HallPlayerTable::SetSeatList(const void* data, size_t size)
{
    // Measured up to the entries rather than the whole struct, since a list may carry fewer than
    // eight of them; BriefEntriesSound checks the rest once the count is known.
    if (!data || size < offsetof(SeatListRecord, entries)) {
        LogWrite("seat list of %lu bytes refused", static_cast<unsigned long>(size));
        return false;
    }
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    const int32_t count = GetWord(bytes, offsetof(SeatListRecord, count));
    std::vector<PlayerBrief> briefs;
    if (!BriefEntriesSound(bytes, size, offsetof(SeatListRecord, entries), count, briefs, "seat list"))
        return false;
    // Ids of 0 can stand in the list, so an unset user id must not be searched for. A user who is
    // not listed keeps the present chair number.
    if (m_userId != 0) {
        for (int32_t i = 0; i < count; ++i) {
            if (GetWord(bytes, offsetof(SeatListRecord, userIds) + size_t(i) * 4) == m_userId) {
                m_chairNo = i;
                break;
            }
        }
    }
    m_tableNo = GetWord(bytes, offsetof(SeatListRecord, tableNumber));
    m_table.tableNumber = m_tableNo;
    m_table.chairRecordCount = count;
    // A brief lacks the looker, friend, unwelcome and known flags. Clearing first keeps a new
    // occupant from inheriting those of the previous one, and empties the chairs beyond the count.
    ClearChairRecords();
    for (int32_t i = 0; i < count; ++i)
        ApplyPlayerBrief(m_chairs[i], briefs[size_t(i)]);
    return true;
}

bool HallPlayerTable::SetMovedTable(const void* data, size_t size)
{
    if (!data || size < offsetof(MovedTableRecord, entries)) {
        LogWrite("table change of %lu bytes refused", static_cast<unsigned long>(size));
        return false;
    }
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    // The user's new chair comes from the record itself, with no search by user id as in the seat
    // list.
    const int32_t chair = GetWord(bytes, offsetof(MovedTableRecord, chair));
    if (!IsChair(chair)) {
        LogWrite("table change to chair %d refused", chair);
        return false;
    }
    const int32_t count = GetWord(bytes, offsetof(MovedTableRecord, count));
    std::vector<PlayerBrief> briefs;
    if (!BriefEntriesSound(bytes, size, offsetof(MovedTableRecord, entries), count, briefs, "table change"))
        return false;
    for (const PlayerBrief& brief : briefs) {
        // Each entry goes to the chair it names, so an empty one must name one too.
        if (!IsChair(brief.chair)) {
            LogWrite("table change refused: an entry names chair %d", brief.chair);
            return false;
        }
    }
    // Nothing below can refuse, so a rejected record leaves the old table, chair and players
    // untouched.
    m_tableNo = GetWord(bytes, offsetof(MovedTableRecord, tableNumber));
    m_table.tableNumber = m_tableNo;
    m_chairNo = chair;
    m_table.chairRecordCount = count;
    ClearChairRecords();
    for (const PlayerBrief& brief : briefs)
        ApplyPlayerBrief(m_chairs[brief.chair], brief);
    return true;
}

// Merges the reply into the present chairs without clearing them: chairs beyond the count keep
// their records, and flags that a brief does not carry survive.
bool HallPlayerTable::OnEnterGameReply(const void* data, size_t size)
{
    if (!data || size == 0)
        return false;
    if (size < sizeof(EnterGameReplyHead)) {
        LogWrite("enter reply of %lu bytes refused", static_cast<unsigned long>(size));
        return false;
    }
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    const int32_t count = GetWord(bytes, offsetof(EnterGameReplyHead, count));
    std::vector<PlayerBrief> briefs;
    if (!BriefEntriesSound(bytes, size, sizeof(EnterGameReplyHead), count, briefs, "enter reply"))
        return false;
    const size_t used = sizeof(EnterGameReplyHead) + size_t(count) * sizeof(PlayerBriefEntry);
    // Cannot wrap below zero, because BriefEntriesSound has established that size covers the head
    // and the entries.
    const size_t extra = size - used;
    // Exactly the capacity is still accepted. The test stands before the merge so that a refused
    // reply changes no chair.
    if (extra > m_extraCapacity) {
        LogWrite("enter reply refused: %lu game bytes, the game keeps %lu", static_cast<unsigned long>(extra),
                 static_cast<unsigned long>(m_extraCapacity));
        return false;
    }
    for (int32_t i = 0; i < count; ++i) {
        // The user's own record stays as already stored; the other entries go to the chair of
        // their position, and one with user id 0 marks that chair empty.
        if (briefs[size_t(i)].userId != m_userId)
            ApplyPlayerBrief(m_chairs[i], briefs[size_t(i)]);
    }
    // A reply without game bytes leaves both the seated flag and the bytes of an earlier reply as
    // they are. With them, a player counts as seated and a looker-on does not.
    if (extra > 0) {
        m_playerSeated = m_lookerFlag == 0;
        m_extraEnterData.assign(bytes + used, bytes + size);
    }
    return true;
}

// Renames players already at their chairs and does not seat anyone. A name that is too long is
// skipped alone, and the call still returns true.
bool HallPlayerTable::UpdateChairNames(const void* data, size_t size)
{
    if (!data || size < sizeof(ChairNamesRecord)) {
        LogWrite("chair names of %lu bytes refused", static_cast<unsigned long>(size));
        return false;
    }
    ChairNamesRecord names;
    std::memcpy(&names, data, sizeof names);
    for (int i = 0; i < kRecordChairs; ++i) {
        const ChairNameEntry& entry = names.entries[i];
        PlayerRecord& record = m_chairs[i];
        // The entry must be for the user now at that chair, so a late update cannot rename someone
        // who has since taken the place.
        if (record.userId <= 0 || record.userId != entry.userId)
            continue;
        // A name must fit the record whole; a cut one could end inside a character.
        const void* end = std::memchr(entry.name, 0, sizeof record.name);
        if (!end) {
            LogWrite("chair %d: a new name longer than %lu bytes dropped", i,
                     static_cast<unsigned long>(sizeof record.name - 1));
            continue;
        }
        // Clearing the field first supplies the terminating zero, as the copy leaves it out: a
        // name of 31 bytes fits, one of 32 was dropped above.
        std::memset(record.name, 0, sizeof record.name);
        std::memcpy(record.name, entry.name, size_t(static_cast<const char*>(end) - entry.name));
    }
    return true;
}

// Changes just the record passed in. Fields without a counterpart in the brief, such as lookerOn
// and friendFlag, keep their values, so a caller that wants them gone clears the record
// beforehand.
int HallPlayerTable::ApplyPlayerBrief(PlayerRecord& record, const PlayerBrief& brief) const
{
    record.userId = brief.userId;
    record.flags = brief.flags;
    record.status = brief.status;
    record.tableNumber = brief.tableNumber;
    record.chair = brief.chair;
    record.recordWord68 = brief.recordWord68;
    record.portrait = brief.portrait;
    record.recordWord116 = brief.recordWord116;
    record.clothing = brief.clothing;
    std::memset(record.name, 0, sizeof record.name);
    // FieldText bounds the read, which matters for briefs of empty entries, whose names were not
    // checked for a terminator.
    CopyStringBounded(record.name, FieldText(brief.name).c_str());
    std::memset(record.secondName, 0, sizeof record.secondName);
    CopyStringBounded(record.secondName, FieldText(brief.secondName).c_str());
    record.silver = brief.silver;
    record.level = brief.level;
    record.score = brief.score;
    record.recordWord112 = brief.recordWord112;
    std::memcpy(record.recordWords120, brief.recordWords120, sizeof record.recordWords120);
    std::memset(record.levelTitle, 0, sizeof record.levelTitle);
    // The title is looked up here because the brief brings the level number alone; a level without
    // a stored title gives an empty text.
    CopyStringBounded(record.levelTitle, GetLevelTitle(brief.level).c_str());
    // Integer division drops the remainder: 150 seconds give 2 minutes, 59 give 0.
    record.minutes = brief.recordWords120[4] / 60;
    return record.minutes;
}

// The reverse of ApplyPlayerBrief. Level title and minutes are left out, since the brief has no
// room for them and both can be derived again from the level and the seconds.
void HallPlayerTable::MakePlayerBrief(PlayerBrief& brief, const PlayerRecord& record)
{
    // Zeroing first leaves no old bytes behind the ends of the names.
    brief = PlayerBrief{};
    brief.userId = record.userId;
    brief.flags = record.flags;
    brief.status = record.status;
    brief.tableNumber = record.tableNumber;
    brief.chair = record.chair;
    brief.recordWord68 = record.recordWord68;
    brief.portrait = record.portrait;
    brief.recordWord116 = record.recordWord116;
    brief.clothing = record.clothing;
    CopyStringBounded(brief.name, FieldText(record.name).c_str());
    CopyStringBounded(brief.secondName, FieldText(record.secondName).c_str());
    brief.silver = record.silver;
    brief.level = record.level;
    brief.score = record.score;
    brief.recordWord112 = record.recordWord112;
    std::memcpy(brief.recordWords120, record.recordWords120, sizeof brief.recordWords120);
}

int HallPlayerTable::FindChairIndex(int32_t userId) const
{
    // Empty records hold id 0, so without this test a search for 0 would return the first free
    // slot as a player.
    if (userId == 0)
        return -1;
    for (int i = 0; i < kRecordChairs; ++i)
        if (m_chairs[i].userId == userId)
            return i;
    return -1;
}

int HallPlayerTable::FindOtherIndex(int32_t userId) const
{
    if (userId == 0)
        return -1;
    for (int i = 0; i < kMaxOtherUsers; ++i)
        if (m_others[i].userId == userId)
            return i;
    return -1;
}

// The pointer refers into the table's own arrays, so a later message can change or clear the
// record behind it.
const PlayerRecord* HallPlayerTable::FindPlayer(int32_t userId) const
{
    const int chair = FindChairIndex(userId);
    if (chair >= 0)
        return &m_chairs[chair];
    const int other = FindOtherIndex(userId);
    return other >= 0 ? &m_others[other] : nullptr;
}

PlayerRecord* HallPlayerTable::FindPlayer(int32_t userId)
{
    // Reuses the const search so the order of lookup exists once; the cast is valid because this
    // overload is called on a non-const table.
    return const_cast<PlayerRecord*>(static_cast<const HallPlayerTable*>(this)->FindPlayer(userId));
}

// A result of -1 means either an unknown user or a looker-on whose record names no chair. For
// other lookers-on it is the chair they watch, not one they occupy.
int HallPlayerTable::GetUserChair(int32_t userId) const
{
    const PlayerRecord* record = FindPlayer(userId);
    return record ? record->chair : -1;
}

int HallPlayerTable::GetUserPortrait(int32_t userId) const
{
    const PlayerRecord* record = FindPlayer(userId);
    return record ? record->portrait : 0;
}

std::string HallPlayerTable::GetUserName(int32_t userId) const
{
    const PlayerRecord* record = FindPlayer(userId);
    return record ? FieldText(record->name) : std::string();
}

std::string HallPlayerTable::GetUserDisplayName(int32_t userId) const
{
    const PlayerRecord* record = FindPlayer(userId);
    return record ? DisplayName(*record) : std::string();
}

// Returns the stored word itself, so callers should test for non-zero rather than for 1.
int HallPlayerTable::IsFriend(int32_t userId) const
{
    const PlayerRecord* record = FindPlayer(userId);
    return record ? record->friendFlag : 0;
}

int HallPlayerTable::IsUnwelcome(int32_t userId) const
{
    const PlayerRecord* record = FindPlayer(userId);
    return record ? record->unwelcomeFlag : 0;
}

int HallPlayerTable::IsKnownPlayer(int32_t userId) const
{
    const PlayerRecord* record = FindPlayer(userId);
    return record ? record->knownFlag : 0;
}

int HallPlayerTable::IsMember(int32_t userId) const
{
    const PlayerRecord* record = FindPlayer(userId);
    // Masks bit 0 of the flags, so the answer is 0 or 1 whatever other bits are set.
    return record ? (record->flags & 1) : 0;
}

int HallPlayerTable::IsKnownUser(int32_t userId) const
{
    return FindChairIndex(userId) < 0 && FindOtherIndex(userId) >= 0 ? 1 : 0;
}

// Null means a chair number out of range; an empty chair still gives a record, with user id 0.
const PlayerRecord* HallPlayerTable::ChairRecord(int chair) const
{
    return IsChair(chair) ? &m_chairs[chair] : nullptr;
}

const PlayerRecord* HallPlayerTable::OtherRecord(int index) const
{
    return index >= 0 && index < kMaxOtherUsers ? &m_others[index] : nullptr;
}

PlayerRecord* HallPlayerTable::ChairRecord(int chair)
{
    return const_cast<PlayerRecord*>(static_cast<const HallPlayerTable*>(this)->ChairRecord(chair));
}

PlayerRecord* HallPlayerTable::OtherRecord(int index)
{
    return const_cast<PlayerRecord*>(static_cast<const HallPlayerTable*>(this)->OtherRecord(index));
}

int32_t HallPlayerTable::GetChairUserId(int chair) const
{
    return IsChair(chair) ? m_chairs[chair].userId : 0;
}

std::string HallPlayerTable::GetChairName(int chair) const
{
    return IsChair(chair) ? FieldText(m_chairs[chair].name) : std::string();
}

std::string HallPlayerTable::GetChairDisplayName(int chair) const
{
    return IsChair(chair) ? DisplayName(m_chairs[chair]) : std::string();
}

// Empty chairs are skipped, so an index in the result is not a chair number: with chairs 0 and 3
// taken there are two values, at 0 and 1.
std::vector<int32_t> HallPlayerTable::ChairPortraits() const
{
    std::vector<int32_t> portraits;
    for (const PlayerRecord& record : m_chairs)
        if (record.userId != 0)
            portraits.push_back(record.portrait);
    return portraits;
}

std::string HallPlayerTable::GetNoticeHost() const
{
    return FieldText(m_room.noticeHost);
}

std::string HallPlayerTable::GetRoomName() const
{
    return FieldText(m_room.roomName);
}

std::string HallPlayerTable::GetPlaceName() const
{
    return FieldText(m_room.placeName);
}

std::string HallPlayerTable::GetAdvertWebRoot() const
{
    return FieldText(m_room.advertWebRoot);
}

// Levels are the positions in the title list of the enter data, so the lookup finds nothing until
// titles have been stored.
std::string HallPlayerTable::GetLevelTitle(int32_t level) const
{
    const auto it = m_levelTitles.find(level);
    return it != m_levelTitles.end() ? it->second : std::string();
}

// Leaves the other-user records alone, so they outlast a seat list or a table change.
void HallPlayerTable::ClearChairRecords()
{
    for (PlayerRecord& record : m_chairs)
        record = PlayerRecord{};
}
