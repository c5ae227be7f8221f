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

// The test-deal file beside the program.
constexpr const char* kTestDealFileName = "test.ini";
constexpr const char* kTestDealSection = "Card";
constexpr const char* kTestDealMadeKey = "Made";
constexpr const char* kTestDealTotalKey = "Total";
// Test hook: read a file of the test's own instead; nullptr restores the program's file.
void SetTestDealPathForTest(const char* path);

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

    // Fills the card type, count and cards of the request (which has room
    // for a whole play list) with the automatic play of its chair: here a
    // lead of the chair's first card. 1 when a card was chosen.
    virtual int FillAutoPlay(PlayCardsRequest* request);
    // Team 0 for the banker, team 1 for every other chair.
    virtual int AssignBankerAlone();
    virtual int DealStartIndex();
    // Record index of the turned card (cards / 2) and its code (-1 before a deal).
    virtual int TurnedCardIndex();
    virtual int TurnedCardCode();
    // Random chair.
    virtual int ChooseFirstChair();
    // The banker.
    virtual int DealBanker();
    virtual int FirstChairForNewHand();
    virtual int DealBankerForNewHand();
    // Status bit 0x200 clear.
    virtual int NoTrickInProgress();
    // The next chair in turn after the chair that still holds cards, -1.
    virtual int NextChairWithCards(int chair);
    // A new deck in random order: the records are rebuilt, every card in the deck.
    virtual int Shuffle();
    // Appends one record per code (state 0, no owner). Refused (0, nothing
    // appended) for a code that is no card, a code given twice or already in
    // the records, or more records than the deck holds; else the number appended.
    virtual int BuildCardRecords(const int* codes, int n);
    // A fixed deck from the test-deal file (section "Card": "Made" non-zero,
    // "Total" the codes as "c|c|...|"). The whole deck or nothing: returns the
    // number of codes written to codes (n entries at most), 0 when there is
    // no test deal or it is not a permutation of the deck.
    virtual int ReadTestDeal(int* codes, int n);
    // An integer of the test-deal file's "Card" section.
    virtual int ReadTestValue(const char* key, int defaultValue);
    // (cards - bottom) / chairs.
    virtual int HandSize();
    // Deals the records from the deal start index, one card per chair and
    // round in turn order from the first chair, then the bottom list. Returns
    // the bottom count; -1 when the records are not a whole deck or the first
    // chair or the turn order is unusable (nothing dealt).
    virtual int Deal();
    // Every card index (but the suit gaps) occurs packs times and every record
    // holds a card.
    virtual int CheckDeck();
    // Record index of a code, -1; the code of a record, -1.
    virtual int RecordIndexOf(int code);
    virtual int CodeOfRecord(int index);
    // Sum of the chair's count array; 0 for a chair outside the table.
    virtual int HandCount(int chair);
    virtual int IsInHand(int chair, int code);
    // At least one code, none twice, each in the chair's hand (negative
    // entries are empty places). A list longer than a play list is refused.
    virtual int HasCards(int chair, const int* list64);
    virtual int HasCardsN(int chair, const int* list, int n);
    // The chair's cards in record order, at most length of them, -1 filled;
    // returns how many were written.
    virtual int GetHandCards(int chair, int* out, int length);
    virtual int FirstHandCard(int chair);
    // Owner (-1) and state (-999999) of the code's record.
    virtual int OwnerOf(int code);
    virtual int StateOf(int code);
    // Set on every record of the code; return the old value (as OwnerOf and
    // StateOf). A value that is no card state or no chair (-1 allowed for an
    // owner) changes nothing.
    virtual int SetStateOf(int code, int value);
    virtual int SetOwnerOf(int code, int value);
    // A card in some chair's hand goes to another chair, counts included; 1 when moved.
    virtual int MoveToChair(int code, int chair);
    // Each code of the 64-entry list that is in the chair's hand becomes
    // played and leaves the chair's counts; returns how many did.
    virtual int RemovePlayed(int chair, const int* list64);
    // One copy less / more of the code's kind in the chair's counts: never
    // below 0 nor above the number of packs. 1 when changed.
    virtual int DecrementCard(int chair, int code);
    virtual int IncrementCard(int chair, int code);
    virtual int DecrementRecord(int chair, int index);
    virtual int IncrementRecord(int chair, int index);
    // Same suit and rank as the turned card.
    virtual int IsTurnedCardKind(int code);
    // Adds 1 per valid code at its index; returns the number of valid codes.
    virtual int CountCards(const int* list, int n, int* counts);
    // The codes of the list whose index has a non-zero count, in index order,
    // -1 padded to n entries; returns their number.
    virtual int ListByCounts(const int* counts, const int* list, int n, int* out);
    // For each kind of the count array (index order) as many of the chair's
    // cards of that kind as it counts, in record order, each card once, into
    // a 64-entry list (-1 filled); returns how many.
    virtual int CardsFromCounts(const int* counts, int* out, int chair);
    // The first card of that index in the chair's hand in the scratch records,
    // marked picked there; its code, -1.
    virtual int TakeCardOfIndex(CardRecordArray& scratch, int chair, int index);
    // Code of the first record of that index, -1.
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
    // a and b equal outside the mask bits.
    virtual int SameExceptMask(int a, int b, int mask);
    virtual int ReservedTrue4();
    virtual int AfterPlayStatus();
    virtual int AdvanceTurn();
    // Stores a 64-entry play; the type the sender claims is only compared
    // with the table's own reading of the cards.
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
    // Records a bid (chair, pass flag, amount) and judges the bidding; 1, or
    // 0 for a chair outside the table or a full bid list.
    virtual int BidForBanker(const BidRecord* bid, int* outDone);
    // Bidding over: the banker is current and plays alone.
    virtual int EndBidding();
    virtual int ReservedTrue6();
    virtual int IsThinkTimeOver(int chair);
    // The server's check of a play of count places (-1 empty): 1 accepted
    // (out, 64 places = its cards), -1 accepted as forced cards (out = them),
    // 0 refused: no card, a code that is no card or given twice, or a card
    // the chair does not hold, or a play the rules refuse.
    virtual int ValidatePlay(int chair, const int* play, int count, int* out);

protected:
    // Shuffle, deal from the deal start index, the turned card and the deal banker.
    int ShuffleAndDeal();
    bool ValidChair(int chair) const { return chair >= 0 && chair < m_chairCount; }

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
