#pragma once
#include "rules/CardGameLogic.h"

// A chair's latest accepted trump call (8 words).
struct TrumpCallEntry {
    int32_t code = 0;
    int32_t suit = 0;
    int32_t rank = 0;
    int32_t count = 0;
    int32_t second = 0;      // the twin card code of the request, or the end marker
    int32_t reserved[3] = {};
};
static_assert(sizeof(TrumpCallEntry) == 32, "a call entry is 8 words");

// Trump games: trump suit and level, the chairs' levels, trump calls, the
// current trick, card types and tractors, follow and throw checks, the trick
// winner and the level advance. The trump order of the cards lives here.
class CTrumpGameLogic : public CCardGameLogic {
public:
    static constexpr int kGroupListCount = 16;

    CTrumpGameLogic(int roomId, int tableNumber, int levelIndexFactor, int chairCount, int ruleFlags,
                    int tableWord, int chairLimit, int cards, int packs, int handListSize, int bottomCards,
                    int indexSpace, int indexesPerSuit, int orderSize, const int* tractorMinLengths,
                    int thinkSeconds, int tableClockA, int tableClockB, int highestBid, int lowestBid,
                    int defaultBid, int trumpCallSeconds, int burySeconds, int pointsPerLevel, int firstLevel,
                    int lastLevel);
    ~CTrumpGameLogic() override;

    // Replaced operations of the table.
    void Reset(int full) override;
    int CheckStart(int* outChair, const TableStartParams& params) override;
    int NewHand(const RoundResultRecord* previous, int word) override;
    int GetSnapshotSize() override;
    int FillSnapshot(void* buffer, int size, int chair, int omitHand) override;
    int GetResultSize() override;
    int FillResultRecord(RoundResultRecord* result, int word1, int word2) override;
    int MustContinueMatch(const RoundResultRecord* result) override;
    int StoppedAtAce(const RoundResultRecord* result) override;
    int CanRestart() override;
    int BeginPlay() override;
    int LevelUnits(const RoundResultRecord* result, int word, int* outUnits) override;
    int BankerSideKeeps(const RoundResultRecord* result, int word, int chair) override;
    int IsMatchOver(int word, int matchLimit) override;
    int ChairForTimeout(int defaultChair, int seconds) override;
    // Replaced operations of the card game.
    int FillAutoPlay(PlayCardsRequest* request) override;
    int CodeOfSuitRank(int suit, int rank) override;
    int AfterPlayStatus() override;
    int AdvanceTurn() override;
    int RecordPlay(int chair, const int* play, int type) override;
    int CollectTrickPoints(const int* play, int word1, int word2) override;
    int CardPoints(int code) override;
    int TrickOverFlags(int chair) override;
    int ValidatePlay(int chair, const int* play, int count, int* out) override;

    virtual int DefendersTookLastTrick(const int* list);
    virtual int NextBanker(const RoundResultRecord* result, int word, int defendersWentUp);
    virtual int BottomMultiplier(const int* lastTrickPlay);
    virtual int AdvanceLevels(RoundResultRecord* result, int word, int* outDefendersWentUp, int* outAceArrivals);
    virtual int LevelsFromPoints(RoundResultRecord* result, int word, int* outDefendersWentUp);
    virtual int RaiseLevel(int chair, int steps, int* aceArrivals);
    virtual int StopsRaise(int chair, int level);
    virtual int SettleLevel(int oldLevel, int newLevel);
    virtual int GetPlayOf(int chair, int* out64);
    virtual int TrumpSuitOfHand();
    virtual int TrumpRankOfHand();
    virtual int InitLevels();
    virtual int TrumpSuitForNewHand(const RoundResultRecord* previous, int word);
    virtual int LevelForNewHand(const RoundResultRecord* previous, int word);
    virtual int EnterBuryPhase();
    virtual int AfterBuryPhase();
    virtual int FirstToActAfterCalling();
    virtual int FirstToActAfterBury();
    virtual int BottomPoints(const int* bottom8);
    virtual int TrickWinner();
    virtual int DefendersPoints();
    virtual int CheckTrumpCall(const CallTrumpRequest* request);
    virtual int EndTrumpCalling();
    virtual int CompareCallKinds(int suitA, int suitB);
    virtual int BankerAfterCalling();
    virtual int BuryBottom(BuryRequest* request);
    virtual int GiveBottomToBanker();
    virtual int TakeBuriedCards(const BuryRequest* request);
    virtual int ClassifyPlay(const int* list, int n, int trumpSuit, int level);
    virtual int ClassifyCards(const int* list, int n, int trumpSuit, int level);
    virtual int TractorTypeOfSize(int groupSize);
    virtual int GroupTypeOfSize(int groupSize);
    virtual int IsSameKindSet(const int* counts, int n);
    virtual int IsTractor(const int* counts, int leastLength, int groupSize, int trumpSuit, int level);
    virtual int IsConsecutiveGroups(const int* counts, int leastLength, int groupSize, int trumpSuit, int level);
    virtual int CheckFollowPlay(const int* hand, int n, const int* play, int playCount, int leadClass, int leadCount,
                                const int* lead, int trumpSuit, int level);
    virtual int PickFollowCards(const int* hand, int n, int* out, int leadClass, int needed, const int* lead,
                                int trumpSuit, int level);
    virtual int CheckThrow(const int* throwCounts, int thrower, const int (*allCounts)[kCountArraySize], int pick,
                           int* out, int trumpSuit, int level);
    virtual int CheckThrowList(const int* throwList, int thrower, const int (*allCounts)[kCountArraySize], int pick,
                               int* out, int trumpSuit, int level);
    // Cards of a class in a count array or a card list.
    virtual int CountOfClass(const int* counts, int cardClass, int trumpSuit, int level);
    virtual int CountOfClassInList(const int* list, int n, int cardClass, int trumpSuit, int level);
    // The trump suit for a joker or level card, else the index's own suit; -1 for no card.
    virtual int ClassOfIndex(int index, int trumpSuit, int level);
    virtual int SuitOrTrump(int code, int trumpSuit, int level);
    // The class shared by all cards, -1 for two or more classes or none.
    virtual int SingleClassOf(const int* counts, int trumpSuit, int level);
    virtual int NumberOfClasses(const int* list, int n, int trumpSuit, int level);
    virtual int IsJokerOrLevelCard(int suit, int rank, int ownSuit, int trumpSuit, int level);
    virtual int IsTrump(int suit, int rank, int trumpSuit, int level);
    virtual int FindTractor(int leastLength, int groupSize, int* counts, int cardClass, int* out, int remove,
                            int* inOutLength, int trumpSuit, int level);
    virtual int FindRunInClass(int leastLength, int groupSize, int* counts, int cardClass, int* out, int remove,
                               int* inOutLength, int trumpSuit, int level);
    virtual int FindGroup(int groupSize, int* counts, int cardClass, int* out, int remove, int trumpSuit, int level);
    virtual int CompareTractorSets(const int* countsA, const int* countsB, int trumpSuit, int level);
    virtual int CompareGroupSets(const int* countsA, const int* countsB, int trumpSuit, int level);
    // Like CompareCardCodes with both flags 0, the suit number deciding a tie.
    virtual int CompareCards(int codeA, int codeB, int trumpSuit, int level);
    // 1 when a ranks higher, -1 when b does, 0 for the same kind. With the tie
    // flag, equal cards and off-suit discards leave a in front.
    virtual int CompareCardIndex(int indexA, int indexB, int tie, int ownSuit, int trumpSuit, int level);
    virtual int CompareCardCodes(int codeA, int codeB, int tie, int ownSuit, int trumpSuit, int level);
    // -2 when a is no joker or level card (or cannot be one here).
    virtual int CompareJokerOrLevel(int indexA, int indexB, int tie, int ownSuit, int trumpSuit, int level);
    virtual int ComparePlainTrump(int indexA, int indexB, int tie, int ownSuit, int trumpSuit, int level);
    virtual int ComparePlain(int indexA, int indexB, int tie, int ownSuit, int trumpSuit, int level);
    virtual int AreAdjacentIndexes(int lowerIndex, int higherIndex, int ownSuit, int trumpSuit, int level);
    virtual int AdjacentJokerOrLevel(int suitA, int rankA, int suitB, int rankB, int ownSuit, int trumpSuit,
                                     int level);
    virtual int AdjacentPlainTrump(int suitA, int rankA, int suitB, int rankB, int ownSuit, int trumpSuit, int level);
    virtual int AdjacentPlain(int suitA, int rankA, int suitB, int rankB, int ownSuit, int trumpSuit, int level);
    virtual int IsLevelGap(int suitA, int rankA, int suitB, int rankB, int trumpSuit, int level);
    virtual int IsOffSuitLevelCard(int suit, int rank, int ownSuit, int trumpSuit, int level);
    // Index of the highest (lowest) card present, 0 for an empty array.
    virtual int HighestIndex(const int* counts, int ownSuit, int trumpSuit, int level);
    // Highest index of the suit's row that is no joker or level card; -1 for suit 4.
    virtual int TopPlainIndexOfSuit(int ownSuit, int suit, int level);
    virtual int NextTrumpIndexUp(int index, int ownSuit, int trumpSuit, int level);
    virtual int NextPlainIndexUp(int index, int ownSuit, int trumpSuit, int level);
    virtual int LowestIndex(const int* counts, int ownSuit, int trumpSuit, int level);
    // Code of the lowest card of the list, -1 for none.
    virtual int LowestCard(const int* list, int n, int ownSuit, int trumpSuit, int level);
    virtual int ComparePlays(const int* countsA, int typeA, const int* countsB, int typeB, int trumpSuit, int level);
    virtual int ComparePlayLists(const int* listA, int typeA, const int* listB, int typeB, int trumpSuit, int level);
    virtual int CompareFollowWithThrow(int n, const int* lead, int leadType, const int* follower, int followerType,
                                       int* outCounts, int* outType, int trumpSuit, int level);
    virtual int CheckFollowStructure(const int* leadCounts, int cardClass, const int* handCounts, int* playOrOut,
                                     int pick, int trumpSuit, int level);
    virtual int CheckFollowStructureList(const int* lead, int n, int cardClass, const int* handCounts,
                                         int* playOrOut, int pick, int trumpSuit, int level);
    virtual int DecomposeHand(int* counts, int cardClass, CardGroupList** lists, int trumpSuit, int level);
    virtual int FreeGroupLists(CardGroupList** lists);
    virtual int HasGroupOfLength(CardGroupList** lists, int leastUnits, int unitSize);
    virtual int TakeGroupOfLength(CardGroupList** lists, int units, int unitSize, int* out, int cardClass,
                                  int trumpSuit, int level);
    virtual int TakeMatchingGroup(CardGroupList** lists, int leastUnits, int unitSize, const int* counts,
                                  int cardClass, int trumpSuit, int level);
    virtual int RemoveGroupNode(CardGroupList** lists, int listIndex, int unitSize, CardGroupNode* node, int units,
                                int* counts, int cardClass, int trumpSuit, int level);
    virtual int TotalOfGroupLists(CardGroupList** lists);
    virtual int MergeGroupLists(CardGroupList** lists, int* out);
    virtual int CountGroupsAtLeast(CardGroupList** lists, int n);
    virtual int GroupListsContain(CardGroupList** lists, const int* counts);
    virtual int RemoveFromGroupLists(CardGroupList** lists, const int* counts, int cardClass, int trumpSuit,
                                     int level);

protected:
    int SuitOfIndex(int index) const;
    int RankOfIndex(int index) const;

    int m_trumpCallSeconds = 0;
    int m_burySeconds = 0;
    int m_pointsPerLevel = 0;
    int m_pointsThreshold = 0;
    int m_firstLevel = 0;
    int m_lastLevel = 0;
    int m_leastRank = 0;
    int m_trumpSuit = 0;
    int m_level = 0;
    int m_chairLevels[kMaxChairs] = {};
    int m_finishedCalling = 0;
    int m_callingChair = -1;
    TrumpCallEntry m_calls[kMaxChairs];
    int m_callCount = 0;
    int m_winningPlay = 0;
    int m_leadCount = 0;
    int m_leadClass = 0;
    int m_playChairs[kMaxChairs] = {};
    int m_playTypes[kMaxChairs] = {};
    int m_plays[kMaxChairs][kPlayListSize] = {};
};
