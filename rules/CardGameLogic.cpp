#include "rules/CardGameLogic.h"

#include <algorithm>
#include <cstring>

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
    CCardGameLogic::Reset(1);
}

CCardGameLogic::~CCardGameLogic()
{
    CCardGameLogic::Reset(1);
    m_records.RemoveAll();
}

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

int CCardGameLogic::CardIndexOf(int code)
{
    int suit = GetCardSuit(code);
    int rank = GetCardRank(code);
    if (suit < 0 || rank <= 0) return -1;
    int index = suit * m_indexesPerSuit + rank;
    return index < kCountArraySize ? index : -1;
}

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

int CCardGameLogic::KindCount(const int* counts) { return ScanKinds(counts, m_indexSpace); }
int CCardGameLogic::KindCountOfOrder(const int* counts) { return ScanKinds(counts, m_orderSize); }
int CCardGameLogic::TotalCards(const int* counts) { return ScanTotal(counts, m_indexSpace); }
int CCardGameLogic::TotalOfOrder(const int* counts) { return ScanTotal(counts, m_orderSize); }
int CCardGameLogic::FirstKind(const int* counts) { return ScanFirst(counts, m_indexSpace); }
int CCardGameLogic::FirstKindOfOrder(const int* counts) { return ScanFirst(counts, m_orderSize); }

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

int CCardGameLogic::CardPoints(int code)
{
    int suit = GetCardSuit(code);
    if (suit < 0 || suit >= kSuitJokers) return 0;
    int rank = GetCardRank(code);
    if (rank == kRankFive) return 5;
    if (rank == kRankTen || rank == kRankKing) return 10;
    return 0;
}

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

// Deck, deal, card records and bidding: not built yet.
int CCardGameLogic::StartHand() { return 0; }
int CCardGameLogic::NewHand(const RoundResultRecord* /*previous*/, int /*word*/) { return 0; }
int CCardGameLogic::FillSnapshot(void* /*buffer*/, int /*size*/, int /*chair*/, int /*omitHand*/) { return 0; }
int CCardGameLogic::FillResultRecord(RoundResultRecord* /*result*/, int /*word1*/, int /*word2*/) { return 0; }
int CCardGameLogic::CountMatchEvents(const RoundResultRecord* /*previous*/, int /*word*/) { return 0; }
int CCardGameLogic::FillAutoPlay(PlayCardsRequest* /*request*/) { return 0; }
int CCardGameLogic::AssignBankerAlone() { return 0; }
int CCardGameLogic::TurnedCardCode() { return -1; }
int CCardGameLogic::ChooseFirstChair() { return 0; }
int CCardGameLogic::DealBanker() { return 0; }
int CCardGameLogic::FirstChairForNewHand() { return 0; }
int CCardGameLogic::DealBankerForNewHand() { return 0; }
int CCardGameLogic::NoTrickInProgress() { return 0; }
int CCardGameLogic::NextChairWithCards(int /*chair*/) { return -1; }
int CCardGameLogic::Shuffle() { return 0; }
int CCardGameLogic::BuildCardRecords(const int* /*codes*/, int /*n*/) { return 0; }
int CCardGameLogic::ReadTestDeal(int* /*codes*/, int /*n*/) { return 0; }
int CCardGameLogic::ReadTestValue(const char* /*key*/, int defaultValue) { return defaultValue; }
int CCardGameLogic::HandSize() { return 0; }
int CCardGameLogic::Deal() { return 0; }
int CCardGameLogic::CheckDeck() { return 0; }
int CCardGameLogic::RecordIndexOf(int /*code*/) { return -1; }
int CCardGameLogic::CodeOfRecord(int /*index*/) { return -1; }
int CCardGameLogic::HandCount(int /*chair*/) { return 0; }
int CCardGameLogic::IsInHand(int /*chair*/, int /*code*/) { return 0; }
int CCardGameLogic::HasCards(int /*chair*/, const int* /*list64*/) { return 0; }
int CCardGameLogic::HasCardsN(int /*chair*/, const int* /*list*/, int /*n*/) { return 0; }
int CCardGameLogic::GetHandCards(int /*chair*/, int* /*out*/, int /*length*/) { return 0; }
int CCardGameLogic::FirstHandCard(int /*chair*/) { return -1; }
int CCardGameLogic::OwnerOf(int /*code*/) { return -1; }
int CCardGameLogic::StateOf(int /*code*/) { return -999999; }
int CCardGameLogic::SetStateOf(int /*code*/, int /*value*/) { return 0; }
int CCardGameLogic::SetOwnerOf(int /*code*/, int /*value*/) { return 0; }
int CCardGameLogic::MoveToChair(int /*code*/, int /*chair*/) { return 0; }
int CCardGameLogic::RemovePlayed(int /*chair*/, const int* /*list64*/) { return 0; }
int CCardGameLogic::DecrementCard(int /*chair*/, int /*code*/) { return 0; }
int CCardGameLogic::IncrementCard(int /*chair*/, int /*code*/) { return 0; }
int CCardGameLogic::DecrementRecord(int /*chair*/, int /*index*/) { return 0; }
int CCardGameLogic::IncrementRecord(int /*chair*/, int /*index*/) { return 0; }
int CCardGameLogic::IsTurnedCardKind(int /*code*/) { return 0; }
int CCardGameLogic::CardsFromCounts(const int* /*counts*/, int* /*out*/, int /*chair*/) { return 0; }
int CCardGameLogic::TakeCardOfIndex(CardRecordArray& /*scratch*/, int /*chair*/, int /*index*/) { return -1; }
int CCardGameLogic::CodeOfIndex(int /*index*/) { return -1; }
int CCardGameLogic::SameExceptMask(int /*a*/, int /*b*/, int /*mask*/) { return 0; }
int CCardGameLogic::AfterPlayStatus() { return 0; }
int CCardGameLogic::AdvanceTurn() { return 0; }
int CCardGameLogic::RecordPlay(int /*chair*/, const int* /*play*/, int /*type*/) { return 0; }
int CCardGameLogic::CollectTrickPoints(const int* /*play*/, int /*word1*/, int /*word2*/) { return 0; }
int CCardGameLogic::TrickOverFlags(int /*chair*/) { return 0; }
int CCardGameLogic::BidForBanker(const BidRecord* /*bid*/, int* /*outDone*/) { return 0; }
int CCardGameLogic::EndBidding() { return 0; }
int CCardGameLogic::IsThinkTimeOver(int /*chair*/) { return 0; }
int CCardGameLogic::ValidatePlay(int /*chair*/, const int* /*play*/, int /*count*/, int* /*out*/) { return 0; }
