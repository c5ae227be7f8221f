#pragma once
#include "rules/CardGameLogic.h"
#include "rules/CardGroupList.h"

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

// Card type of a play, also carried in play requests and records.
namespace CardType {
constexpr int kInvalid = 0;
constexpr int kSingle = 1;
constexpr int kPair = 2;
constexpr int kTriple = 4;
constexpr int kPairTractor = 16;
constexpr int kTripleTractor = 32;
constexpr int kThrow = 256;
}  // namespace CardType

// Trump games: trump suit and level, the chairs' levels, trump calls, the
// current trick, card types and tractors, follow and throw checks, the trick
// winner and the level advance. The trump order of the cards lives here.
class CTrumpGameLogic : public CCardGameLogic {
public:
    static constexpr int kGroupListCount = kCardGroupListCount;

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
    // ClassifyCards, with a throw (256) only when throws are allowed and all
    // cards share one class, else 0.
    virtual int ClassifyPlay(const int* list, int n, int trumpSuit, int level);
    // Card type of a list (negative entries are empty places): 0 no card or a
    // code that is no card, 1, 2, 4, 16, 32, else 256 (allowed or not).
    virtual int ClassifyCards(const int* list, int n, int trumpSuit, int level);
    virtual int TractorTypeOfSize(int groupSize);
    virtual int GroupTypeOfSize(int groupSize);
    // Exactly n cards, all of one kind.
    virtual int IsSameKindSet(const int* counts, int n);
    // The whole set is one tractor of one class; a least length of 0 or
    // below means there is no such tractor.
    virtual int IsTractor(const int* counts, int leastLength, int groupSize, int trumpSuit, int level);
    virtual int IsConsecutiveGroups(const int* counts, int leastLength, int groupSize, int trumpSuit, int level);
    // 1 when the play (playCount places, -1 empty) may follow the lead:
    // as many cards as the lead, all of the lead's class or, short of it,
    // all the hand holds of it. The hand and the lead are lists of n places.
    virtual int CheckFollowPlay(const int* hand, int n, const int* play, int playCount, int leadClass, int leadCount,
                                const int* lead, int trumpSuit, int level);
    // The automatic follow into out (n places, -1 filled): the hand's cards
    // of the lead's class in hand order, then others; codes that are no card
    // are never chosen. The hand and the lead are lists of n places.
    virtual int PickFollowCards(const int* hand, int n, int* out, int leadClass, int needed, const int* lead,
                                int trumpSuit, int level);
    // Check (pick 0): 1 when the throw holds against the chairs' counts. Pick:
    // out (64 places) = the cards the failed throw is forced down to, from the
    // thrower's records. The counts are only read.
    virtual int CheckThrow(const int* throwCounts, int thrower, const int (*allCounts)[kCountArraySize], int pick,
                           int* out, int trumpSuit, int level);
    // The same for a 64-entry throw list.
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
    // The highest run of at least leastLength kinds of the class with
    // groupSize copies each: out = the run (cleared first), 1 when found.
    // *inOutLength 0 (or a null pointer) asks for the whole run and gets its
    // length; a non-zero length asks for exactly that many kinds, the highest
    // of the first run long enough. With remove the run leaves the counts.
    virtual int FindTractor(int leastLength, int groupSize, int* counts, int cardClass, int* out, int remove,
                            int* inOutLength, int trumpSuit, int level);
    virtual int FindRunInClass(int leastLength, int groupSize, int* counts, int cardClass, int* out, int remove,
                               int* inOutLength, int trumpSuit, int level);
    // The highest kind of the class with at least groupSize copies: out[kind]
    // = groupSize (out is not cleared); returns the kind's index, 0 for none.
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
    // The higher index follows the lower one directly in the tractor order.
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
    // The next index up the index's suit row that is no joker or level card
    // (that is no trump); -1 past the ace or for an index that is no card.
    virtual int NextTrumpIndexUp(int index, int ownSuit, int trumpSuit, int level);
    virtual int NextPlainIndexUp(int index, int ownSuit, int trumpSuit, int level);
    virtual int LowestIndex(const int* counts, int ownSuit, int trumpSuit, int level);
    // Code of the lowest card of the list, -1 for none.
    virtual int LowestCard(const int* list, int n, int ownSuit, int trumpSuit, int level);
    // > 0 the play in front (a) stays, < 0 b beats it: only a play of the
    // same type and size, by its lowest card; ties keep a.
    virtual int ComparePlays(const int* countsA, int typeA, const int* countsB, int typeB, int trumpSuit, int level);
    // The same for 64-entry lists.
    virtual int ComparePlayLists(const int* listA, int typeA, const int* listB, int typeB, int trumpSuit, int level);
    // -1 when the follow (all trump, the throw not) matches the throw's
    // structure: out = its part to compare and its type; else 1. Lists of n places.
    virtual int CompareFollowWithThrow(int n, const int* lead, int leadType, const int* follower, int followerType,
                                       int* outCounts, int* outType, int trumpSuit, int level);
    virtual int CheckFollowStructure(const int* leadCounts, int cardClass, const int* handCounts, int* playOrOut,
                                     int pick, int trumpSuit, int level);
    virtual int CheckFollowStructureList(const int* lead, int n, int cardClass, const int* handCounts,
                                         int* playOrOut, int pick, int trumpSuit, int level);
    // Takes the cards of the class out of the counts into the lists: tractors,
    // then groups (from the number of packs down to pairs), then single cards,
    // each step highest first. Returns the number of components appended.
    virtual int DecomposeHand(int* counts, int cardClass, CardGroupLists& lists, int trumpSuit, int level);
    virtual int FreeGroupLists(CardGroupLists& lists);
    // Some list of at least leastUnits units (and at least 1) holds a
    // component of that unit size.
    virtual int HasGroupOfLength(const CardGroupLists& lists, int leastUnits, int unitSize);
    // Moves units units of the first such component into out; its rest is
    // decomposed back into the lists. 1 when taken.
    virtual int TakeGroupOfLength(CardGroupLists& lists, int units, int unitSize, int* out, int cardClass,
                                  int trumpSuit, int level);
    // Removes the counts from the first component of that unit size (list
    // index >= leastUnits) that holds them; its rest is decomposed back.
    virtual int TakeMatchingGroup(CardGroupLists& lists, int leastUnits, int unitSize, const int* counts,
                                  int cardClass, int trumpSuit, int level);
    // The node nodeIndex of list listIndex: units > 0 moves that many units
    // (its first kinds by index) into counts; units = 0 removes the given
    // counts when the node holds them. The node goes; its rest is decomposed
    // back. 1 when done, 0 (nothing changed) otherwise.
    virtual int RemoveGroupNode(CardGroupLists& lists, int listIndex, int unitSize, int nodeIndex, int units,
                                int* counts, int cardClass, int trumpSuit, int level);
    virtual int TotalOfGroupLists(const CardGroupLists& lists);
    // out = all components added up; returns the total.
    virtual int MergeGroupLists(const CardGroupLists& lists, int* out);
    // Kinds with at least n copies, counted per component.
    virtual int CountGroupsAtLeast(const CardGroupLists& lists, int n);
    virtual int GroupListsContain(const CardGroupLists& lists, const int* counts);
    // The lists' cards less the counts, decomposed again; 0 (unchanged) when
    // the lists do not hold the counts.
    virtual int RemoveFromGroupLists(CardGroupLists& lists, const int* counts, int cardClass, int trumpSuit,
                                     int level);

protected:
    int SuitOfIndex(int index) const;
    // The chair after the banker in turn order that is a defender (when they went up)
    // or the banker's partner; the banker when there is none.
    int NextBankerInTurn(int defendersWentUp);
    // A bury request comes from the banker while burying; refusals are logged.
    bool IsBuryFromBanker(const BuryRequest& request);
    int RankOfIndex(int index) const;
    // What every form of AdvanceLevels does first: the chairs' levels kept in
    // oldLevels, then the side that won the hand raised by LevelsFromPoints.
    // Returns the steps.
    int RaiseWinningSide(RoundResultRecord* result, int word, int* up, int* aces, int (&oldLevels)[kMaxChairs]);
    // An index that some card code has: 1..13 of a suit row, or a joker.
    bool IsCardIndex(int index) const;
    // No negative entry and none at an index that is no card.
    bool HoldsOnlyCards(const int* counts) const;
    // Counts a play list whose negative entries are empty places: the number
    // of cards, or -1 when an entry is a code that is no card.
    int CountPlayList(const int* list, int n, int* counts);
    // Sorts the kinds ascending in the order of tractors (insertion: a kind
    // goes before the first listed kind that ranks above it).
    void SortKindsAscending(int* kinds, int n, int trumpSuit, int level);
    // Ace and two adjacent in the class under bit 0x2000 at this level.
    bool AceTwoRuleApplies(int cardClass, int level) const;
    // The run search; aceBelowTwo lets the ace's group also stand below the two.
    int SearchRun(int leastLength, int groupSize, int* counts, int cardClass, int* out, int remove,
                  int* inOutLength, int trumpSuit, int level, bool aceBelowTwo);
    // A trump-call request that may be judged: calling is open, the chair is
    // one of the table's and, for a call, the chair holds the cards it shows,
    // of the suit, rank and number the request claims.
    int CheckCallRequest(const CallTrumpRequest* request);
    // The winning play among the first plays of the trick.
    int WinningPlayOf(int plays);
    // The same for a lead that is no throw: the verdicts of ComparePlayLists
    // between the winner so far and each later play, with each play's kinds
    // gathered once (a bit per card index) rather than counted per comparison.
    int WinningPlayOfKinds(int plays);
    // LowestIndex over a set of kinds, bit i standing for index i.
    int LowestOfKinds(uint64_t kinds, int ownSuit, int trumpSuit, int level);
    // The throw's tractors (group sizes from the packs down to 2), then its
    // groups (down to single cards), each against the highest tractor or
    // group of the same size that a chair holds in the class: the thrower's
    // kept cards when withThrower is set, every other chair from allCounts.
    // Returns how many components are beaten; lastBeaten (when given) gets
    // the last one beaten. With stopAtFirst the search ends at the first.
    int ThrowComponentsBeaten(const int* throwCounts, int cardClass, int thrower, const int* kept,
                              const int (*allCounts)[kCountArraySize], bool withThrower, bool stopAtFirst,
                              int* lastBeaten, int trumpSuit, int level);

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
