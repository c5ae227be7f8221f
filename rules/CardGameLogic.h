#pragma once
#include "rules/CardCodes.h"
#include "rules/CardRecords.h"
#include "rules/TableLogic.h"

// One bid of the banker bidding (7 words).
struct BidRecord {
    int32_t chair = -1;
    int32_t pass = 0;
    int32_t amount = 0;
    int32_t reserved[4] = {};
};
static_assert(sizeof(BidRecord) == 28, "a bid record is 7 words");

// The cards of the table: one record per physical card, each chair's count
// array, the bottom, shuffle and deal, bidding and card points.
class CCardGameLogic : public CTableLogic {
public:
    static constexpr int kMaxBids = 32;
    static constexpr int kTractorTableSize = 16;

    CCardGameLogic(int roomId, int tableNumber, int levelIndexFactor, int chairCount, int ruleFlags,
                   int tableWord, int chairLimit, int cards, int packs, int handListSize, int bottomCards,
                   int indexSpace, int indexesPerSuit, int orderSize, const int* tractorMinLengths,
                   int thinkSeconds, int tableClockA, int tableClockB, int highestBid, int lowestBid,
                   int defaultBid);
    ~CCardGameLogic() override;

    // Replaced operations of the table.
    void Reset(int full) override;
    int StartHand() override;
    int NewHand(const RoundResultRecord* previous, int word) override;
    int GetSnapshotSize() override;
    int FillSnapshot(void* buffer, int size, int chair, int omitHand) override;
    int GetResultSize() override;
    int FillResultRecord(RoundResultRecord* result, int word1, int word2) override;
    int CountMatchEvents(const RoundResultRecord* previous, int word) override;

    virtual int FillAutoPlay(PlayCardsRequest* request);
    virtual int AssignBankerAlone();
    virtual int DealStartIndex();
    virtual int TurnedCardIndex();
    virtual int TurnedCardCode();
    virtual int ChooseFirstChair();
    virtual int DealBanker();
    virtual int FirstChairForNewHand();
    virtual int DealBankerForNewHand();
    virtual int NoTrickInProgress();
    virtual int NextChairWithCards(int chair);
    virtual int Shuffle();
    virtual int BuildCardRecords(const int* codes, int n);
    virtual int ReadTestDeal(int* codes, int n);
    virtual int ReadTestValue(const char* key, int defaultValue);
    virtual int HandSize();
    virtual int Deal();
    virtual int CheckDeck();
    virtual int RecordIndexOf(int code);
    virtual int CodeOfRecord(int index);
    virtual int HandCount(int chair);
    virtual int IsInHand(int chair, int code);
    virtual int HasCards(int chair, const int* list64);
    virtual int HasCardsN(int chair, const int* list, int n);
    virtual int GetHandCards(int chair, int* out, int length);
    virtual int FirstHandCard(int chair);
    virtual int OwnerOf(int code);
    virtual int StateOf(int code);
    virtual int SetStateOf(int code, int value);
    virtual int SetOwnerOf(int code, int value);
    virtual int MoveToChair(int code, int chair);
    virtual int RemovePlayed(int chair, const int* list64);
    virtual int DecrementCard(int chair, int code);
    virtual int IncrementCard(int chair, int code);
    virtual int DecrementRecord(int chair, int index);
    virtual int IncrementRecord(int chair, int index);
    virtual int IsTurnedCardKind(int code);
    // Adds 1 per valid code at its index; returns the number of valid codes.
    virtual int CountCards(const int* list, int n, int* counts);
    // The codes of the list whose index has a non-zero count, in index order,
    // -1 padded to n entries; returns their number.
    virtual int ListByCounts(const int* counts, const int* list, int n, int* out);
    virtual int CardsFromCounts(const int* counts, int* out, int chair);
    virtual int TakeCardOfIndex(CardRecordArray& scratch, int chair, int index);
    virtual int CodeOfIndex(int index);
    // suit x 14 + rank; -1 for a code that is no card.
    virtual int CardIndexOf(int code);
    // Over the index space: kinds present, cards, first kind present (-1).
    virtual int KindCount(const int* counts);
    virtual int KindCountOfOrder(const int* counts);
    virtual int TotalCards(const int* counts);
    virtual int TotalOfOrder(const int* counts);
    virtual int FirstKind(const int* counts);
    virtual int FirstKindOfOrder(const int* counts);
    virtual int GetCardSuit(int code);
    virtual int GetCardRank(int code);
    // The code of the first copy of a card; -1 at this level.
    virtual int CodeOfSuitRank(int suit, int rank);
    virtual int SameExceptMask(int a, int b, int mask);
    virtual int ReservedTrue4();
    virtual int AfterPlayStatus();
    virtual int AdvanceTurn();
    virtual int RecordPlay(int chair, const int* play, int type);
    virtual int ReservedTrue5();
    // Sum of the card points of a 64-entry list.
    virtual int TrickPoints(const int* list64);
    virtual int ReservedFalse1();
    virtual int CollectTrickPoints(const int* play, int word1, int word2);
    virtual int ReservedFalse2();
    // 5 for a five, 10 for a ten or a king, else 0.
    virtual int CardPoints(int code);
    virtual int TrickOverFlags(int chair);
    virtual int BidForBanker(const BidRecord* bid, int* outDone);
    virtual int EndBidding();
    virtual int ReservedTrue6();
    virtual int IsThinkTimeOver(int chair);
    virtual int ValidatePlay(int chair, const int* play, int count, int* out);

protected:
    // Scans over the count-array index space or the first order-size entries.
    int ScanTotal(const int* counts, int length) const;
    int ScanKinds(const int* counts, int length) const;
    int ScanFirst(const int* counts, int length) const;

    CardRecordArray m_records;

    int m_cards = 108;
    int m_packs = 2;
    int m_handListSize = 33;
    int m_bottomCards = 8;
    int m_indexSpace = 59;
    int m_indexesPerSuit = 14;
    int m_orderSize = 17;
    int m_tractorMinLengths[kTractorTableSize] = {};
    int m_thinkSeconds = 0;
    int m_tableClockA = 0;
    int m_tableClockB = 0;
    int m_highestBid = 0;
    int m_lowestBid = 0;
    int m_defaultBid = 0;

    int m_handCounts[kMaxChairs][kCountArraySize] = {};
    int m_bottom[kBottomListSize] = {};
    int m_dealStartIndex = 0;
    int m_firstChair = -1;
    int m_dealBanker = -1;
    int m_turnedCardIndex = -1;
    int m_turnedCardCode = -1;
    BidRecord m_bids[kMaxBids];
    int m_bidCount = 0;
    int m_currentBid = 0;
    uint32_t m_lastPlayTime = 0;
    int m_capturedPoints[kMaxChairs][kPlayListSize] = {};
    int m_capturedCount[kMaxChairs] = {};
    int m_trickPointAccumulator = 0;
    int m_playsInTrick = 0;
};
