/*
 * Runs the card part of a table: it builds and deals the deck, takes bids for the banker, checks
 * plays and closes tricks. Each card is a record in m_records with a state and an owner, while
 * m_handCounts repeats the hands as copies per card index, so a change of hand must update both.
 * Shuffle builds the records and Deal hands them out from m_firstChair. For a play,
 * CollectTrickPoints and AfterPlayStatus read m_playsInTrick as it stood before the play, so they
 * come before AdvanceTurn; TrickOverFlags needs the count that AdvanceTurn leaves.
 */
#include "rules/CardGameLogic.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "transport/Log.h"
#include "rules/CardLists.h"
#include "rules/GameRequests.h"
#include "transport/PlatformProfile.h"
#include "rules/RuleFlags.h"
#include "rules/RulesClock.h"
#include "rules/RulesRandom.h"
#include "rules/TableRecords.h"

// The limits follow from the array sizes. For example, m_indexesPerSuit can be at most (64 - 3) /
// 4 = 15, which puts the highest index, the big joker's, at 4 x 15 + 2 = 62, still inside a count
// array of 64.
CCardGameLogic::CCardGameLogic(int roomId, int tableNumber, int levelIndexFactor, int chairCount, int ruleFlags,
                               int tableWord, int chairLimit, int cards, int packs, int handListSize,
                               int bottomCards, int indexSpace, int indexesPerSuit, int orderSize,
                               const int* tractorMinLengths, int thinkSeconds, int tableClockA, int tableClockB,
                               int highestBid, int lowestBid, int defaultBid)
    : CTableLogic(roomId, tableNumber, levelIndexFactor, chairCount, ruleFlags, tableWord, chairLimit),
      // The card lists and count arrays have fixed sizes; larger values would run past them.
      m_cards(std::clamp(cards, 0, kCardCodeCount)),
      m_packs(std::clamp(packs, 1, kTractorTableSize - 1)),
      m_handListSize(std::clamp(handListSize, 0, kPlayListSize)),
      m_bottomCards(std::clamp(bottomCards, 0, kBottomListSize)),
      m_indexSpace(std::clamp(indexSpace, 0, kCountArraySize)),
      m_indexesPerSuit(std::clamp(indexesPerSuit, 1, (kCountArraySize - 3) / 4)),
      m_orderSize(std::clamp(orderSize, 0, kCountArraySize)),
      m_thinkSeconds(thinkSeconds),
      m_tableClockA(tableClockA),
      m_tableClockB(tableClockB),
      m_highestBid(highestBid),
      m_lowestBid(lowestBid),
      m_defaultBid(defaultBid)
{
    if (tractorMinLengths) std::memcpy(m_tractorMinLengths, tractorMinLengths, sizeof m_tractorMinLengths);
    // Runs last because Reset copies m_defaultBid into m_currentBid. The class name is spelled out
    // since a virtual call from a constructor would not reach a derived Reset anyway.
    CCardGameLogic::Reset(1);
}

CCardGameLogic::~CCardGameLogic()
{
    CCardGameLogic::Reset(1);
    m_records.RemoveAll();
}

// With full equal to 0 the first chair and the deal banker survive, which matters to NewHand: it
// picks both before passing control to the base class. Everything else about the hand is dropped
// either way.
void CCardGameLogic::Reset(int full)
{
    CTableLogic::Reset(full);
    if (full) {
        m_firstChair = -1;
        m_dealBanker = -1;
    }
    m_records.RemoveAll();
    std::memset(m_handCounts, 0, sizeof m_handCounts);
    std::memset(m_bottom, 0, sizeof m_bottom);
    std::fill(std::begin(m_bids), std::end(m_bids), BidRecord());
    m_bidCount = 0;
    m_currentBid = m_defaultBid;
    m_dealStartIndex = 0;
    m_turnedCardIndex = -1;
    m_turnedCardCode = -1;
    std::memset(m_capturedPoints, 0, sizeof m_capturedPoints);
    std::memset(m_capturedCount, 0, sizeof m_capturedCount);
    // Points of a trick left open by an ended hand must not reach the next one.
    m_trickPointAccumulator = 0;
    m_lastPlayTime = 0;
    m_playsInTrick = 0;
}

// Card coding.

int CCardGameLogic::GetCardSuit(int code)
{
    return CardSuitOf(code);
}

int CCardGameLogic::GetCardRank(int code)
{
    return CardRankOf(code);
}

int CCardGameLogic::CodeOfSuitRank(int /*suit*/, int /*rank*/)
{
    return -1;
}

// Both copies of a card share one index, which is what makes counting pairs possible. With 14
// indexes per suit, codes 3 and 16 both have suit 0 and rank 4 and so give index 4, and code 42
// has suit 1 and rank 4 and gives 1 x 14 + 4 = 18. Anything that is no card gives -1, so callers
// test for a negative index before using it as a subscript.
int CCardGameLogic::CardIndexOf(int code)
{
    int suit = GetCardSuit(code);
    int rank = GetCardRank(code);
    if (suit < 0 || rank <= 0) return -1;
    int index = suit * m_indexesPerSuit + rank;
    return index < kCountArraySize ? index : -1;
}

// Adds to counts without clearing it, so several lists can be summed into one array; the caller
// zeroes it first. Fillers and invalid codes are skipped, and the result is the number of cards
// actually counted.
int CCardGameLogic::CountCards(const int* list, int n, int* counts)
{
    if (!list || !counts || n <= 0) return 0;
    int valid = 0;
    for (int i = 0; i < n; ++i) {
        int index = CardIndexOf(list[i]);
        if (index < 0) continue;
        ++counts[index];
        ++valid;
    }
    return valid;
}

int CCardGameLogic::ScanTotal(const int* counts, int length) const
{
    if (!counts) return 0;
    int total = 0;
    for (int i = 0; i < length; ++i) total += counts[i];
    return total;
}

int CCardGameLogic::ScanKinds(const int* counts, int length) const
{
    if (!counts) return 0;
    int kinds = 0;
    for (int i = 0; i < length; ++i)
        if (counts[i] != 0) ++kinds;
    return kinds;
}

int CCardGameLogic::ScanFirst(const int* counts, int length) const
{
    if (!counts) return -1;
    for (int i = 0; i < length; ++i)
        if (counts[i] != 0) return i;
    return -1;
}

// Each question comes in two forms that differ only in how far they scan: m_indexSpace for arrays
// by card index, m_orderSize for arrays by order. Passing an array of the other kind would cut the
// scan short or run over unrelated places.
int CCardGameLogic::KindCount(const int* counts) { return ScanKinds(counts, m_indexSpace); }
int CCardGameLogic::KindCountOfOrder(const int* counts) { return ScanKinds(counts, m_orderSize); }
int CCardGameLogic::TotalCards(const int* counts) { return ScanTotal(counts, m_indexSpace); }
int CCardGameLogic::TotalOfOrder(const int* counts) { return ScanTotal(counts, m_orderSize); }
int CCardGameLogic::FirstKind(const int* counts) { return ScanFirst(counts, m_indexSpace); }
int CCardGameLogic::FirstKindOfOrder(const int* counts) { return ScanFirst(counts, m_orderSize); }

// Sorts the cards of list by ascending card index, keeping only kinds that counts marks as
// present. A non-zero count selects all copies found in list, not just that many. The rest of out
// is filled with -1 up to n, so out needs room for n entries and must not be the same array as
// list.
int CCardGameLogic::ListByCounts(const int* counts, const int* list, int n, int* out)
{
    if (!out || n <= 0) return 0;
    int found = 0;
    if (counts && list) {
        for (int index = 1; index < kCountArraySize; ++index) {
            if (counts[index] == 0) continue;
            for (int i = 0; i < n; ++i)
                if (list[i] >= 0 && CardIndexOf(list[i]) == index) out[found++] = list[i];
        }
    }
    for (int i = found; i < n; ++i) out[i] = -1;
    return found;
}

// The rank constants lie one below the printed number, so a five is rank 4 and a ten is rank 9.
// Code 3 is worth 5, codes 8 and 11 are worth 10 each. One suit of one pack holds 25 points, hence
// 100 per pack and 200 in a two-pack deck.
int CCardGameLogic::CardPoints(int code)
{
    int suit = GetCardSuit(code);
    if (suit < 0 || suit >= kSuitJokers) return 0;
    int rank = GetCardRank(code);
    if (rank == kRankFive) return 5;
    if (rank == kRankTen || rank == kRankKing) return 10;
    return 0;
}

// Reads all 64 places whatever the number of cards played, so the list must have full length with
// -1 in its unused places.
int CCardGameLogic::TrickPoints(const int* list64)
{
    if (!list64) return 0;
    int points = 0;
    for (int i = 0; i < kPlayListSize; ++i)
        if (list64[i] >= 0) points += CardPoints(list64[i]);
    return points;
}

// Fixed results.
int CCardGameLogic::GetSnapshotSize() { return 5764; }
int CCardGameLogic::GetResultSize() { return 580; }
int CCardGameLogic::DealStartIndex() { return 0; }
int CCardGameLogic::TurnedCardIndex() { return m_cards / 2; }
int CCardGameLogic::ReservedTrue4() { return 1; }
int CCardGameLogic::ReservedTrue5() { return 1; }
int CCardGameLogic::ReservedTrue6() { return 1; }
int CCardGameLogic::ReservedFalse1() { return 0; }
int CCardGameLogic::ReservedFalse2() { return 0; }

// The test-deal file.

namespace {

std::mutex g_testDealPathLock;
bool g_hasTestDealPath = false;
std::string g_testDealPath;

// The override is copied while the lock is held, so another thread can replace it without
// disturbing the string returned here. An empty result means the program directory is unknown, and
// ReadIniText then reports failure.
std::string TestDealPath()
{
    {
        std::lock_guard<std::mutex> lock(g_testDealPathLock);
        if (g_hasTestDealPath) return g_testDealPath;
    }
    std::string directory = ProgramDirectory();
    if (directory.empty()) return std::string();
    return directory + PathSeparator() + kTestDealFileName;
}

// A test deal is a few hundred bytes; anything much larger is not one.
constexpr long kMaxTestDealFile = 64 * 1024;

// Carriage return counts as blank because the file is read in binary mode, where lines ending in
// CR LF keep the CR after the split at the line feed.
bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::string Trimmed(const std::string& s)
{
    size_t b = 0;
    size_t e = s.size();
    while (b < e && IsBlank(s[b])) ++b;
    while (e > b && IsBlank(s[e - 1])) --e;
    return s.substr(b, e - b);
}

bool SameNameNoCase(const std::string& a, const char* b)
{
    size_t n = std::strlen(b);
    if (a.size() != n) return false;
    // The casts matter: std::tolower is undefined for negative values, which a plain char can have
    // for bytes above 127.
    for (size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// The value of the first key of that name in the first section of that name.
bool ReadIniText(const std::string& path, const char* section, const char* key, std::string& value)
{
    if (path.empty()) return false;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    std::string bytes;
    char chunk[4096];
    size_t got;
    bool ok = true;
    // The size is checked before each append, so an oversized file is abandoned early and is
    // treated as unreadable, not as a shortened list.
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
        if (bytes.size() + got > static_cast<size_t>(kMaxTestDealFile)) {
            ok = false;
            break;
        }
        bytes.append(chunk, got);
    }
    std::fclose(file);
    if (!ok) return false;

    bool inSection = false;
    size_t pos = 0;
    while (pos < bytes.size()) {
        size_t end = bytes.find('\n', pos);
        if (end == std::string::npos) end = bytes.size();
        std::string line = Trimmed(bytes.substr(pos, end - pos));
        pos = end + 1;
        if (line.empty()) continue;
        if (line.front() == '[') {
            size_t close = line.find(']');
            if (close == std::string::npos) continue;
            // A second header after the wanted section ends the search, so a later section of the
            // same name is not merged with the first.
            if (inSection) return false;   // the section ended without the key
            inSection = SameNameNoCase(Trimmed(line.substr(1, close - 1)), section);
            continue;
        }
        if (!inSection) continue;
        size_t equals = line.find('=');
        if (equals == std::string::npos) continue;
        if (!SameNameNoCase(Trimmed(line.substr(0, equals)), key)) continue;
        // The split is at the first equals sign, so further ones stay part of the value. The
        // output string is written only here, on success.
        value = Trimmed(line.substr(equals + 1));
        return true;
    }
    return false;
}

// "c|c|...|c|" (the last '|' optional) into at most n codes; false for
// anything that is not a list of decimal numbers or holds more than n.
bool ParseCodeList(const std::string& text, int* codes, int n, int* count)
{
    *count = 0;
    // Traced on "12|-1|7|", the loop takes 12, -1 and 7 and ends with a count of 3. "12||7" is
    // refused because the empty field has more text after it. Empty text is accepted with a count
    // of 0, so the caller has to check the count itself.
    size_t pos = 0;
    while (pos < text.size()) {
        size_t bar = text.find('|', pos);
        if (bar == std::string::npos) bar = text.size();
        std::string field = Trimmed(text.substr(pos, bar - pos));
        pos = bar + 1;
        if (field.empty()) {
            if (pos >= text.size()) break;   // after the last '|'
            return false;
        }
        size_t i = 0;
        bool minus = false;
        if (field[0] == '-' || field[0] == '+') {
            minus = field[0] == '-';
            i = 1;
        }
        // A lone sign is refused, and six digits at most keep the value below 1,000,000, so the
        // multiplication below cannot overflow an int.
        if (i == field.size() || field.size() - i > 6) return false;
        int value = 0;
        for (; i < field.size(); ++i) {
            if (field[i] < '0' || field[i] > '9') return false;
            value = value * 10 + (field[i] - '0');
        }
        if (*count >= n) return false;
        codes[(*count)++] = minus ? -value : value;
    }
    return true;
}

}  // namespace

// A null path removes the override and brings back the file in the program directory; an empty
// string is still an override, one that names no file.
void SetTestDealPathForTest(const char* path)
{
    std::lock_guard<std::mutex> lock(g_testDealPathLock);
    g_hasTestDealPath = path != nullptr;
    g_testDealPath = path ? path : "";
}

int CCardGameLogic::ReadTestValue(const char* key, int defaultValue)
{
    if (!key) return defaultValue;
    std::string path = TestDealPath();
    return ReadPrivateProfileInt(kTestDealSection, key, defaultValue, path.c_str());
}

// Returns the number of codes, or 0 when the switch key is off or the list is unusable. The list
// must be a complete deck: exactly m_cards entries, each a card, none twice. It is checked in a
// local array first, so codes stays untouched on every failure.
int CCardGameLogic::ReadTestDeal(int* codes, int n)
{
    if (!codes || n <= 0 || m_cards <= 0) return 0;
    if (ReadTestValue(kTestDealMadeKey, 0) == 0) return 0;
    std::string text;
    if (!ReadIniText(TestDealPath(), kTestDealSection, kTestDealTotalKey, text)) {
        LogWrite("test deal: no card list");
        return 0;
    }
    int deck[kCardCodeCount];
    int count = 0;
    if (!ParseCodeList(text, deck, kCardCodeCount, &count) || count != m_cards || count > n) {
        LogWrite("test deal: the card list is not a deck of %d cards", m_cards);
        return 0;
    }
    bool seen[kCardCodeCount] = {};
    for (int i = 0; i < count; ++i) {
        int code = deck[i];
        if (CardIndexOf(code) < 0 || code >= kCardCodeCount || seen[code]) {
            LogWrite("test deal: card %d at place %d is no card or given twice", code, i);
            return 0;
        }
        seen[code] = true;
    }
    std::copy(deck, deck + count, codes);
    return count;
}

// Deck and deal.

int CCardGameLogic::HandSize()
{
    return (m_cards - m_bottomCards) / m_chairCount;
}

int CCardGameLogic::ChooseFirstChair() { return RandomBelow(m_chairCount); }
int CCardGameLogic::FirstChairForNewHand() { return RandomBelow(m_chairCount); }
int CCardGameLogic::DealBanker() { return m_banker; }
int CCardGameLogic::DealBankerForNewHand() { return m_banker; }

int CCardGameLogic::TurnedCardCode()
{
    return CodeOfRecord(TurnedCardIndex());
}

// Compares suit and rank instead of codes, so the other copy of the turned card matches too: if
// code 3 was turned, code 16 also gives 1. Without a turned card the answer is 0.
int CCardGameLogic::IsTurnedCardKind(int code)
{
    if (m_turnedCardCode < 0 || CardIndexOf(code) < 0) return 0;
    return GetCardSuit(code) == GetCardSuit(m_turnedCardCode) && GetCardRank(code) == GetCardRank(m_turnedCardCode);
}

int CCardGameLogic::Shuffle()
{
    // The seat of chair 0 salts the seed, so that tables started in the same
    // second are not dealt alike.
    uint32_t salt = 0;
    if (const TableUserEntry* player = m_chairPlayer[0])
        salt = static_cast<uint32_t>(player->userId) + 10u * static_cast<uint32_t>(player->followWords[0]);
    std::vector<int> codes;
    if (!RandomPermutation(codes, m_cards, static_cast<int>(salt))) return 0;
    // The old records must go first: BuildCardRecords counts existing records against the deck
    // size and refuses codes that are already present. The hand counts described those old
    // records, so they are cleared with them.
    m_records.RemoveAll();
    std::memset(m_handCounts, 0, sizeof m_handCounts);
    return BuildCardRecords(codes.data(), static_cast<int>(codes.size())) == m_cards ? 1 : 0;
}

// Appends cards to the deck in the given order, all or none: both the room and the codes are
// checked before the first record is added. With a deck of 108 and 54 records present, at most 54
// more fit.
int CCardGameLogic::BuildCardRecords(const int* codes, int n)
{
    if (!codes || n <= 0) return 0;
    if (n > m_cards - m_records.GetSize()) {
        LogWrite("card records: %d more cards do not fit a deck of %d", n, m_cards);
        return 0;
    }
    bool seen[kCardCodeCount] = {};
    // Cards from earlier calls are marked as well, so a deck built in several batches cannot hold
    // a card twice.
    for (const CardOwnerEntry& r : m_records)
        if (r.code >= 0 && r.code < kCardCodeCount) seen[r.code] = true;
    for (int i = 0; i < n; ++i) {
        int code = codes[i];
        if (CardIndexOf(code) < 0 || code >= kCardCodeCount || seen[code]) {
            LogWrite("card records: card %d at place %d is no card or given twice", code, i);
            return 0;
        }
        seen[code] = true;
    }
    for (int i = 0; i < n; ++i) {
        CardOwnerEntry entry;
        entry.code = codes[i];
        entry.suit = GetCardSuit(codes[i]);
        entry.rank = GetCardRank(codes[i]);
        entry.state = kCardInDeck;
        entry.owner = -1;
        m_records.Add(entry);
    }
    return n;
}

// Deals one card at a time around the table and returns the number of bottom cards, or -1 when the
// deck is incomplete, no first chair is set or the turn order is broken. All of these are checked
// before any record changes, so a refused deal leaves the previous state in place.
int CCardGameLogic::Deal()
{
    const int cards = m_records.GetSize();
    if (cards <= 0 || cards != m_cards) {
        LogWrite("deal: %d card records for a deck of %d", cards, m_cards);
        return -1;
    }
    if (!ValidChair(m_firstChair)) {
        LogWrite("deal: no first chair (%d)", m_firstChair);
        return -1;
    }
    // The turn order from the first chair must visit every chair once.
    int order[kMaxChairs];
    // A next-chair rule that skipped or repeated a chair would give one player two shares, so the
    // order is worked out in full and tested before dealing.
    bool taken[kMaxChairs] = {};
    order[0] = m_firstChair;
    taken[m_firstChair] = true;
    for (int k = 1; k < m_chairCount; ++k) {
        int next = NextChair(order[k - 1]);
        if (!ValidChair(next) || taken[next]) {
            LogWrite("deal: the turn order after chair %d is chair %d", order[k - 1], next);
            return -1;
        }
        order[k] = next;
        taken[next] = true;
    }

    // A deal starts from a full deck, so dealing again gives the same hands.
    for (CardOwnerEntry& r : m_records) {
        r.state = kCardInDeck;
        r.owner = -1;
    }
    std::memset(m_handCounts, 0, sizeof m_handCounts);

    // Wraps the start into the deck. In C++ the remainder keeps the sign of the dividend, so a
    // start of -3 with 108 cards gives -3, and adding 108 makes it 105.
    int a = m_dealStartIndex % cards;
    if (a < 0) a += cards;
    // The hand size turns negative when the bottom is larger than the deck; no rounds are dealt
    // then.
    const int rounds = std::max(HandSize(), 0);
    for (int round = 0; round < rounds; ++round) {
        for (int k = 0; k < m_chairCount; ++k) {
            CardOwnerEntry* r = m_records.GetAt(a);
            a = (a + 1) % cards;
            int index = CardIndexOf(r->code);
            if (index < 0) continue;   // the records hold cards only; kept for safety
            r->state = kCardInHand;
            r->owner = order[k];
            ++m_handCounts[order[k]][index];
        }
    }
    // The bottom is taken from where dealing stopped: after 25 rounds for 4 chairs from start 0,
    // these are records 100 to 107. Only their codes are copied to m_bottom; the records stay in
    // the deck state without an owner. Unused places hold -1.
    const int bottom = std::min(m_bottomCards, cards);
    std::fill(std::begin(m_bottom), std::end(m_bottom), -1);
    for (int i = 0; i < bottom; ++i) m_bottom[i] = m_records.GetAt((a + i) % cards)->code;
    return bottom;
}

// The order is fixed by what each step reads: Deal needs the records from Shuffle and the start
// index, and the turned card's code is looked up in those same records.
int CCardGameLogic::ShuffleAndDeal()
{
    if (!Shuffle()) return 0;
    m_dealStartIndex = DealStartIndex();
    if (Deal() < 0) return 0;
    m_turnedCardIndex = TurnedCardIndex();
    m_turnedCardCode = CodeOfRecord(m_turnedCardIndex);
    m_dealBanker = DealBanker();
    return 1;
}

int CCardGameLogic::StartHand()
{
    CTableLogic::StartHand();
    // Has to precede the deal, since Deal refuses to run while m_firstChair is -1.
    m_firstChair = ChooseFirstChair();
    return ShuffleAndDeal();
}

int CCardGameLogic::NewHand(const RoundResultRecord* previous, int word)
{
    m_firstChair = FirstChairForNewHand();
    m_dealBanker = DealBankerForNewHand();
    return CTableLogic::NewHand(previous, word);
}

// Confirms that each kind occurs exactly m_packs times. With 14 indexes per suit and an index
// space of 59, that is 54 kinds, or 108 cards for two packs.
int CCardGameLogic::CheckDeck()
{
    int seen[kCountArraySize] = {};
    for (const CardOwnerEntry& r : m_records) {
        int index = CardIndexOf(r.code);
        if (index < 0 || index >= m_indexSpace) return 0;
        ++seen[index];
    }
    for (int index = 0; index < m_indexSpace; ++index) {
        // Multiples of the suit width would be rank 0, which no card has, so their count of zero
        // is not an error.
        if (index % m_indexesPerSuit == 0) continue;
        if (seen[index] != m_packs) return 0;
    }
    return 1;
}

// Card records.

int CCardGameLogic::RecordIndexOf(int code)
{
    if (CardIndexOf(code) < 0) return -1;
    int i = 0;
    for (const CardOwnerEntry& r : m_records) {
        if (r.code == code) return i;
        ++i;
    }
    return -1;
}

int CCardGameLogic::CodeOfRecord(int index)
{
    const CardOwnerEntry* r = m_records.GetAt(index);
    return r ? r->code : -1;
}

// Sums the count array and does not look at the records, so the answer is right only while both
// are kept in step.
int CCardGameLogic::HandCount(int chair)
{
    if (!ValidChair(chair)) return 0;
    return SumInts(m_handCounts[chair], kCountArraySize);
}

int CCardGameLogic::IsInHand(int chair, int code)
{
    if (!ValidChair(chair) || CardIndexOf(code) < 0) return 0;
    for (const CardOwnerEntry& r : m_records)
        if (r.code == code && r.state == kCardInHand && r.owner == chair) return 1;
    return 0;
}

int CCardGameLogic::HasCards(int chair, const int* list64)
{
    return HasCardsN(chair, list64, kPlayListSize);
}

int CCardGameLogic::HasCardsN(int chair, const int* list, int n)
{
    if (!list || n <= 0 || n > kPlayListSize || !ValidChair(chair)) return 0;
    // Repeats have to be ruled out separately: the loop below asks about each entry alone, so one
    // held card listed twice would pass it. A list with fillers only does not count as held.
    if (CountNonNegative(list, n) == 0 || !NoDuplicates(list, n)) return 0;
    for (int i = 0; i < n; ++i)
        if (list[i] >= 0 && !IsInHand(chair, list[i])) return 0;
    return 1;
}

// Lists the hand in record order, not sorted. The array is filled with -1 before the chair is
// checked, so even a bad chair leaves a valid empty list; a hand longer than length is cut off.
int CCardGameLogic::GetHandCards(int chair, int* out, int length)
{
    if (!out || length <= 0) return 0;
    FillMinusOne(out, length);
    if (!ValidChair(chair)) return 0;
    int found = 0;
    for (const CardOwnerEntry& r : m_records) {
        if (found == length) break;
        if (r.state == kCardInHand && r.owner == chair) out[found++] = r.code;
    }
    return found;
}

int CCardGameLogic::FirstHandCard(int chair)
{
    if (!ValidChair(chair)) return -1;
    for (const CardOwnerEntry& r : m_records)
        if (r.state == kCardInHand && r.owner == chair) return r.code;
    return -1;
}

int CCardGameLogic::OwnerOf(int code)
{
    const CardOwnerEntry* r = m_records.GetAt(RecordIndexOf(code));
    return r ? r->owner : -1;
}

int CCardGameLogic::StateOf(int code)
{
    const CardOwnerEntry* r = m_records.GetAt(RecordIndexOf(code));
    return r ? r->state : kNoCardState;
}

// Returns the state before the call, also when the new value is refused. Only the record changes:
// a card that enters or leaves a hand this way also needs IncrementCard or DecrementCard to keep
// m_handCounts right.
int CCardGameLogic::SetStateOf(int code, int value)
{
    int old = StateOf(code);
    if (old == kNoCardState) return old;
    if (value != kCardInDeck && value != kCardInHand && value != kCardInBottom && value != kCardPlayed &&
        value != kCardPicked) {
        LogWrite("card %d: %d is no card state", code, value);
        return old;
    }
    for (CardOwnerEntry& r : m_records)
        if (r.code == code) r.state = value;
    return old;
}

// Like SetStateOf, this leaves m_handCounts alone; MoveToChair changes both. A result of -1 can
// mean either an unknown card or one that had no owner.
int CCardGameLogic::SetOwnerOf(int code, int value)
{
    if (RecordIndexOf(code) < 0) return -1;
    int old = OwnerOf(code);
    if (value != -1 && !ValidChair(value)) {
        LogWrite("card %d: %d is no chair", code, value);
        return old;
    }
    for (CardOwnerEntry& r : m_records)
        if (r.code == code) r.owner = value;
    return old;
}

// Passes a held card to another chair, changing the record and both counts together. Returns 0
// with nothing changed when the card is not in a hand, already belongs to that chair, or a count
// could not follow.
int CCardGameLogic::MoveToChair(int code, int chair)
{
    CardOwnerEntry* r = m_records.GetAt(RecordIndexOf(code));
    if (!r || r->state != kCardInHand || !ValidChair(r->owner) || !ValidChair(chair) || r->owner == chair) return 0;
    int index = CardIndexOf(code);
    // Both counts must be able to follow, or records and counts would part.
    if (m_handCounts[r->owner][index] <= 0 || m_handCounts[chair][index] >= m_packs) return 0;
    --m_handCounts[r->owner][index];
    ++m_handCounts[chair][index];
    r->owner = chair;
    return 1;
}

// Marks the listed cards as played and takes them out of the counts, returning how many were
// really removed. Cards the chair does not hold are passed over, and a repeated code is removed
// once, because its record is no longer in the hand state the second time. The play time is set
// even if nothing was removed.
int CCardGameLogic::RemovePlayed(int chair, const int* list64)
{
    if (!list64 || !ValidChair(chair)) return 0;
    int removed = 0;
    for (int i = 0; i < kPlayListSize; ++i) {
        int code = list64[i];
        if (CardIndexOf(code) < 0) continue;
        for (CardOwnerEntry& r : m_records) {
            if (r.code != code || r.state != kCardInHand || r.owner != chair) continue;
            r.state = kCardPlayed;
            DecrementCard(chair, code);
            ++removed;
            break;
        }
    }
    m_lastPlayTime = TickCountMs();
    return removed;
}

int CCardGameLogic::DecrementCard(int chair, int code)
{
    int index = CardIndexOf(code);
    if (!ValidChair(chair) || index < 0 || m_handCounts[chair][index] <= 0) return 0;
    --m_handCounts[chair][index];
    return 1;
}

// The upper limit is m_packs because there are no more copies of a kind than packs. Neither this
// nor DecrementCard touches the records.
int CCardGameLogic::IncrementCard(int chair, int code)
{
    int index = CardIndexOf(code);
    if (!ValidChair(chair) || index < 0 || m_handCounts[chair][index] >= m_packs) return 0;
    ++m_handCounts[chair][index];
    return 1;
}

// Here index is a place in m_records, not a card index; the card found there is what gets counted.
int CCardGameLogic::DecrementRecord(int chair, int index)
{
    const CardOwnerEntry* r = m_records.GetAt(index);
    return r ? DecrementCard(chair, r->code) : 0;
}

int CCardGameLogic::IncrementRecord(int chair, int index)
{
    const CardOwnerEntry* r = m_records.GetAt(index);
    return r ? IncrementCard(chair, r->code) : 0;
}

// Turns copies per index back into actual card codes from the chair's hand. For a count of 2 at
// index 4 it can return codes 3 and 16. When the hand has fewer copies than asked for, it gives
// those it has, so callers should compare the result with the number wanted.
int CCardGameLogic::CardsFromCounts(const int* counts, int* out, int chair)
{
    if (!out) return 0;
    FillMinusOne(out, kPlayListSize);
    if (!counts || !ValidChair(chair)) return 0;
    CardRecordArray scratch;
    // Picking works on a copy of the records, so the real hand is left as it was.
    CopyCardRecords(scratch, m_records);
    int found = 0;
    for (int index = 1; index < kCountArraySize && found < kPlayListSize; ++index) {
        for (int k = 0; k < counts[index] && found < kPlayListSize; ++k) {
            int code = TakeCardOfIndex(scratch, chair, index);
            if (code < 0) break;
            out[found++] = code;
        }
    }
    return found;
}

int CCardGameLogic::TakeCardOfIndex(CardRecordArray& scratch, int chair, int index)
{
    if (!ValidChair(chair) || index <= 0 || index >= kCountArraySize) return -1;
    for (CardOwnerEntry& r : scratch) {
        if (r.state != kCardInHand || r.owner != chair || CardIndexOf(r.code) != index) continue;
        // Marking the record as picked keeps the next call for the same index from returning the
        // same card again.
        r.state = kCardPicked;
        return r.code;
    }
    return -1;
}

// Finds a representative code for a kind, whatever its state or owner, so the card returned may
// already have been played.
int CCardGameLogic::CodeOfIndex(int index)
{
    if (index <= 0 || index >= kCountArraySize) return -1;
    for (const CardOwnerEntry& r : m_records)
        if (CardIndexOf(r.code) == index) return r.code;
    return -1;
}

// Turn and table state.

int CCardGameLogic::NoTrickInProgress()
{
    return (m_status & TableStatus::kTrickOpen) == 0;
}

// The search starts after the given chair and takes m_chairCount steps, so that chair itself comes
// last and is returned when it alone still has cards. -1 means that no chair reached has any.
int CCardGameLogic::NextChairWithCards(int chair)
{
    if (!ValidChair(chair)) return -1;
    int next = chair;
    for (int k = 0; k < m_chairCount; ++k) {
        next = NextChair(next);
        if (!ValidChair(next)) return -1;
        if (HandCount(next) > 0) return next;
    }
    return -1;
}

// Bits set in mask are ignored on both sides: 13 and 9 differ only in bit 4, so they are equal
// under mask 4 and different under mask 0.
int CCardGameLogic::SameExceptMask(int a, int b, int mask)
{
    return (a & ~mask) == (b & ~mask);
}

// Banker bidding.

int CCardGameLogic::BidForBanker(const BidRecord* bid, int* outDone)
{
    if (outDone) *outDone = 0;
    if (!bid || !ValidChair(bid->chair)) {
        LogWrite("bid: no chair %d", bid ? bid->chair : -1);
        return 0;
    }
    if (m_bidCount < 0 || m_bidCount >= kMaxBids) {
        LogWrite("bid: the bid list is full (%d)", m_bidCount);
        return 0;
    }
    BidRecord& entry = m_bids[m_bidCount++];
    entry = BidRecord();
    entry.chair = bid->chair;
    entry.pass = bid->pass;
    entry.amount = bid->amount;

    const bool descending = (m_ruleFlags & RuleFlags::kBidDescending) != 0;
    // Descending bids take over at or below the standing amount, ascending ones at or above it.
    auto beats = [descending](int amount, int standing) { return descending ? amount <= standing : amount >= standing; };
    bool done = false;
    // A bid that reaches the limit of its direction ends the bidding at once, since nobody could
    // go further: m_highestBid when ascending, m_lowestBid when descending.
    if (entry.pass == 0 && beats(entry.amount, descending ? m_lowestBid : m_highestBid)) {
        m_currentBid = entry.amount;
        m_banker = entry.chair;
        done = true;
    } else if ((m_ruleFlags & RuleFlags::kBidOneRound) && m_bidCount >= m_chairCount) {
        // In one-round bidding the last chair's turn settles it by going through all bids.
        // Ascending from a standing amount of 70, the bids 80, 90, 80 leave 90 standing. Since
        // equal amounts also take over, the later of two equal bids wins.
        done = true;
        bool anyBid = false;
        for (int i = 0; i < m_bidCount; ++i) {
            const BidRecord& b = m_bids[i];
            if (b.pass != 0) continue;
            anyBid = true;
            if (beats(b.amount, m_currentBid)) {
                m_currentBid = b.amount;
                m_banker = b.chair;
            }
        }
        if (!anyBid) m_currentBid = m_defaultBid;
    }
    // The turn moves on only while bidding is open; once it is done the current chair is left as
    // it is.
    if (!done) {
        int next = NextChair(entry.chair);
        if (ValidChair(next)) SetCurrentChair(next);
    }
    if (outDone) *outDone = done ? 1 : 0;
    return 1;
}

int CCardGameLogic::EndBidding()
{
    ClearStatusBits(TableStatus::kBidding);
    BankerActs();
    AssignBankerAlone();
    return 1;
}

// Puts the banker in team 0 and the other chairs in team 1, so it has to run after m_banker is
// settled.
int CCardGameLogic::AssignBankerAlone()
{
    for (int chair = 0; chair < m_chairCount; ++chair) m_team[chair] = chair == m_banker ? 0 : 1;
    return 1;
}

// Records.

int CCardGameLogic::FillSnapshot(void* buffer, int size, int chair, int omitHand)
{
    constexpr size_t kNeed = offsetof(TableSnapshotRecord, card) + sizeof(SnapshotCardPart);
    if (!ClearRecordBuffer(buffer, size, kNeed)) {
        LogWrite("table %d: no room for the card snapshot (%d bytes)", m_tableNumber, size);
        return 0;
    }
    if (!CTableLogic::FillSnapshot(buffer, size, chair, omitHand)) return 0;
    static_assert(sizeof(BidRecord) == sizeof(SnapshotCardPart::bids[0]));
    static_assert(kSnapshotListEntries == kPlayListSize && kSnapshotChairs == kMaxChairs);
    SnapshotCardPart part{};
    part.cards = m_cards;
    part.packs = m_packs;
    part.handListSize = m_handListSize;
    part.bottomCards = m_bottomCards;
    part.indexSpace = m_indexSpace;
    part.indexesPerSuit = m_indexesPerSuit;
    part.orderSize = m_orderSize;
    std::copy(std::begin(m_tractorMinLengths), std::end(m_tractorMinLengths), part.tractorMinLengths);
    part.thinkSeconds = m_thinkSeconds;
    part.tableClockA = m_tableClockA;
    part.tableClockB = m_tableClockB;
    part.highestBid = m_highestBid;
    part.lowestBid = m_lowestBid;
    part.defaultBid = m_defaultBid;
    part.firstChair = m_firstChair;
    part.dealBanker = m_dealBanker;
    // Only the banker sees the bottom, and a chair only its own hand.
    const bool own = !omitHand && ValidChair(chair);
    FillMinusOne(part.bottom, kBottomListSize);
    if (own && chair == m_banker)
        for (int i = 0; i < m_bottomCards; ++i) part.bottom[i] = RecordCard(m_bottom[i]);
    for (auto& hand : part.hands) FillMinusOne(hand, kSnapshotListEntries);
    if (own) GetHandCards(chair, part.hands[chair], kSnapshotListEntries);
    part.bidCount = std::clamp(m_bidCount, 0, kMaxBids);
    static_assert(sizeof m_bids == sizeof part.bids);
    std::memcpy(part.bids, m_bids, sizeof part.bids);
    part.currentBid = m_currentBid;
    part.dealStartIndex = m_dealStartIndex;
    part.turnedCardIndex = m_turnedCardIndex;
    part.turnedCardCode = m_turnedCardCode;
    part.trickPointAccumulator = m_trickPointAccumulator;
    for (int c = 0; c < kMaxChairs; ++c) {
        // The count is limited to the list size before it is used as a loop bound, so a wrong
        // count cannot carry the copy past the arrays.
        const int count = std::clamp(m_capturedCount[c], 0, kPlayListSize);
        FillMinusOne(part.captured[c], kSnapshotListEntries);
        for (int i = 0; i < count; ++i) part.captured[c][i] = RecordCard(m_capturedPoints[c][i]);
        part.capturedCounts[c] = count;
    }
    part.playsInTrick = m_playsInTrick;
    // The part is built in a local variable and copied as bytes, so the caller's buffer need not
    // be aligned for it.
    std::memcpy(static_cast<unsigned char*>(buffer) + offsetof(TableSnapshotRecord, card), &part, sizeof part);
    return 1;
}

// The card game adds nothing of its own to the table's part of a result.
int CCardGameLogic::FillResultRecord(RoundResultRecord* result, int word1, int word2)
{
    return CTableLogic::FillResultRecord(result, word1, word2);
}

int CCardGameLogic::CountMatchEvents(const RoundResultRecord* previous, int /*word*/)
{
    // Every arrival at the ace in the previous hand ends a circuit of the match.
    if (previous && previous->level.aceArrivals > 0)
        m_matchCounter = static_cast<int>(
            std::min<int64_t>(int64_t(m_matchCounter) + previous->level.aceArrivals, INT32_MAX));
    return m_matchCounter;
}

// Plays and tricks: what this level knows of them.

namespace {

// End flag of a hand whose last trick is over.
constexpr int kHandOverFlag = 0x1;

}  // namespace

// Takes the chair from the request and fills in one card. With an empty hand the list holds only
// fillers, type and count are 0, and the result is 0.
int CCardGameLogic::FillAutoPlay(PlayCardsRequest* request)
{
    if (!request) return 0;
    const int chair = request->header.chair;
    if (!ValidChair(chair)) {
        LogWrite("table %d: no automatic play for chair %d", m_tableNumber, chair);
        return 0;
    }
    // A lead: the chair's first card in record order.
    const int code = FirstHandCard(chair);
    std::fill(std::begin(request->cards), std::end(request->cards), kNoCard);
    request->cardType = code >= 0 ? 1 : 0;
    request->count = code >= 0 ? 1 : 0;
    request->cards[0] = code;
    return code >= 0 ? 1 : 0;
}

// On success out holds the cards packed to the front: the play -1, 5, -1, 9 becomes 5, 9 and then
// fillers. On refusal out is an empty list. It is filled before play is read, so the two must be
// different arrays.
int CCardGameLogic::ValidatePlay(int chair, const int* play, int count, int* out)
{
    if (!out) return 0;
    FillMinusOne(out, kPlayListSize);
    if (!play || !ValidChair(chair)) {
        LogWrite("table %d: play of chair %d refused: no such chair", m_tableNumber, chair);
        return 0;
    }
    if (count <= 0 || count > kPlayListSize) {
        LogWrite("table %d: play of chair %d refused: %d places", m_tableNumber, chair, count);
        return 0;
    }
    // A request is the sender's word: every code a card, none twice, each in the chair's hand.
    bool seen[kCardCodeCount] = {};
    int cards[kPlayListSize];
    int n = 0;
    for (int i = 0; i < count; ++i) {
        const int code = play[i];
        if (code == kNoCard) continue;
        // Must come before the duplicate test, because it keeps codes outside the deck from being
        // used as a subscript of seen.
        if (CardIndexOf(code) < 0) {
            LogWrite("table %d: play of chair %d refused: %d is no card", m_tableNumber, chair, code);
            return 0;
        }
        if (seen[code]) {
            LogWrite("table %d: play of chair %d refused: card %d twice", m_tableNumber, chair, code);
            return 0;
        }
        seen[code] = true;
        cards[n++] = code;
    }
    if (n == 0) {
        LogWrite("table %d: play of chair %d refused: no card", m_tableNumber, chair);
        return 0;
    }
    for (int i = 0; i < n; ++i) {
        if (!IsInHand(chair, cards[i])) {
            LogWrite("table %d: play of chair %d refused: card %d is not in its hand", m_tableNumber, chair, cards[i]);
            return 0;
        }
    }
    std::copy(cards, cards + n, out);
    return 1;
}

// This level keeps no plays; the trump game records them.
int CCardGameLogic::RecordPlay(int /*chair*/, const int* play, int /*type*/)
{
    return play ? 1 : 0;
}

// Returns 0 until the trick's last play, then the whole trick's points. With 4 chairs
// m_playsInTrick is 0, 1, 2 and 3 at the four plays; if they bring 5, 0, 10 and 10 points, the
// fourth call returns 25 and empties the accumulator.
int CCardGameLogic::CollectTrickPoints(const int* play, int /*word1*/, int /*word2*/)
{
    m_trickPointAccumulator += TrickPoints(play);
    if (m_playsInTrick < m_chairCount - 1) return 0;
    const int total = m_trickPointAccumulator;
    m_trickPointAccumulator = 0;
    return total;
}

// Marks the trick open after every play except the last, which closes it. NoTrickInProgress reads
// this same bit.
int CCardGameLogic::AfterPlayStatus()
{
    SetStatusBits(TableStatus::kPlaying);
    if (m_playsInTrick < m_chairCount - 1) return SetStatusBits(TableStatus::kTrickOpen);
    return ClearStatusBits(TableStatus::kTrickOpen);
}

// The last play of a trick only sets the count back to 0 and leaves the current chair alone; this
// method does not choose who leads next.
int CCardGameLogic::AdvanceTurn()
{
    if (m_playsInTrick < m_chairCount - 1) {
        const int next = NextChair(m_currentChair);
        if (ValidChair(next)) SetCurrentChair(next);
        m_playsInTrick = std::max(m_playsInTrick, 0) + 1;
    } else {
        m_playsInTrick = 0;
    }
    return m_currentChair;
}

// Adds the hand-over bit and keeps the other end flags. An empty hand alone is not enough: while
// m_playsInTrick is above 0, other chairs still have to play to the trick.
int CCardGameLogic::TrickOverFlags(int chair)
{
    // The chair's last card has gone and the trick is closed.
    if (ValidChair(chair) && HandCount(chair) == 0 && m_playsInTrick == 0) m_endFlags |= kHandOverFlag;
    return m_endFlags;
}

// Judges the current chair, not the one passed in, and allows two seconds beyond the think time:
// with 20 seconds it answers 1 only after more than 22,000 ms. A set time of 0 means no turn is
// being timed. The limit is computed in 64 bits so that a large setting cannot overflow.
int CCardGameLogic::IsThinkTimeOver(int /*chair*/)
{
    if (!ValidChair(m_currentChair) || m_currentChairSetTime == 0) return 0;
    return int64_t(Now() - m_currentChairSetTime) > (int64_t(m_thinkSeconds) + 2) * 1000 ? 1 : 0;
}
