#pragma once
#include "rules/TrumpGameLogic.h"

// This game's rules: trump-call limits, the bottom and the exchange round,
// the lead check, the court-level and 140-point rules, scores, the hand
// records and the server settings file.
class CLevelUpRules : public CTrumpGameLogic {
public:
    static constexpr int kRulesChairs = 4;
    static constexpr int kHistoryRounds = 100;
    static constexpr int kSavedDealSize = 3 + kCardCodeCount;   // level, banker, banker, the deck

    CLevelUpRules(int roomId, int tableNumber, int levelIndexFactor, int chairCount, int ruleFlags, int tableWord,
                  int chairLimit, int cards, int packs, int handListSize, int bottomCards, int pointsThreshold,
                  int indexSpace, int indexesPerSuit, int orderSize, const int* tractorMinLengths, int thinkSeconds,
                  int tableClockA, int tableClockB, int highestBid, int lowestBid, int defaultBid,
                  int trumpCallSeconds, int burySeconds, int pointsPerLevel, int firstLevel, int lastLevel);
    ~CLevelUpRules() override;

    // Replaced operations of the table.
    void Reset(int full) override;
    int StartHand() override;
    int GetTableInfoSize() override;
    int FillTableInfo(void* buffer, int size, int chair, int omitHand) override;
    int GetStartInfoSize() override;
    int FillStartInfo(void* buffer, int size, int chair, int omitHand) override;
    int GetResultSize() override;
    int FillResultRecord(RoundResultRecord* result, int word1, int word2) override;
    int MustContinueMatch(const RoundResultRecord* result) override;
    int CanRestart() override;
    int AssignTeams() override;
    int IsSameTeam(int chairA, int chairB) override;
    int ChooseBanker() override;
    int BankerForNewHand(const RoundResultRecord* previous, int word) override;
    int ComputeScoreDeltas(const RoundResultRecord* result, int word, int* outScoreDeltas,
                           int* outSilverDeltas) override;
    int ApplyScoreProtection(const RoundResultRecord* result, int word, int* scoreDeltas, int word2) override;
    int IsMatchOver(int word, int matchLimit) override;
    int ChairForTimeout(int defaultChair, int seconds) override;
    int TeamFactor(int chairA, int chairB, int word) override;
    // Replaced operations of the card game.
    int GetCardSuit(int code) override;
    int GetCardRank(int code) override;
    int CodeOfSuitRank(int suit, int rank) override;
    int RecordPlay(int chair, const int* play, int type) override;
    int CollectTrickPoints(const int* play, int word1, int word2) override;
    // The think time of a play, [FirstThrowTime]; at once for a chair on automatic play.
    int IsThinkTimeOver(int chair) override;
    int ValidatePlay(int chair, const int* play, int count, int* out) override;
    // Replaced operations of the trump game.
    int NextBanker(const RoundResultRecord* result, int word, int defendersWentUp) override;
    int BottomMultiplier(const int* lastTrickPlay) override;
    int AdvanceLevels(RoundResultRecord* result, int word, int* outDefendersWentUp, int* outAceArrivals) override;
    int LevelsFromPoints(RoundResultRecord* result, int word, int* outDefendersWentUp) override;
    int RaiseLevel(int chair, int steps, int* aceArrivals) override;
    int TrumpRankOfHand() override;
    int InitLevels() override;
    int AfterBuryPhase() override;
    int FirstToActAfterCalling() override;
    int FirstToActAfterBury() override;
    int BottomPoints(const int* bottom8) override;
    int TrickWinner() override;
    int CheckTrumpCall(const CallTrumpRequest* request) override;
    int CompareCallKinds(int suitA, int suitB) override;
    int BuryBottom(BuryRequest* request) override;
    int ClassifyPlay(const int* list, int n, int trumpSuit, int level) override;
    int ClassifyCards(const int* list, int n, int trumpSuit, int level) override;
    int CheckFollowPlay(const int* hand, int n, const int* play, int playCount, int leadClass, int leadCount,
                        const int* lead, int trumpSuit, int level) override;
    int CheckThrow(const int* throwCounts, int thrower, const int (*allCounts)[kCountArraySize], int pick, int* out,
                   int trumpSuit, int level) override;
    int IsLevelGap(int suitA, int rankA, int suitB, int rankB, int trumpSuit, int level) override;

    virtual int LevelDistance(int levelA, int levelB);
    virtual int CanCallTrump(int code, int count, int chair, int standingCode, int standingCount, int standingChair,
                             int trumpSuit, int level);
    // 0 refused, else the lead's card type: a throw (256) only of a plain
    // suit and only when every card of it kept back ranks below every thrown one.
    virtual int CheckLeadPlay(const int* hand, const int* play, int n, int trumpSuit, int level);
    virtual int CanExchange(int chair, int given, const int* givenList, const int* takenList);
    virtual int HasPlainCardOfSuit(const int* list, int n, int suit, int level);
    virtual int IsValidBottom(const int* chosen, const int* dealtBottom, int n, int trumpSuit, int level);
    virtual int IsExchangePairAllowed(int givenCode, int takenCode, int trumpSuit, int level);
    virtual int CheckExchangeSets(const int* givenList, const int* takenList, int n, int trumpSuit, int level);
    virtual int NextExchangeTurn();
    virtual int ExchangePhaseAfterStep();
    // Chair of the winning play, -1.
    virtual int GetTrickWinnerChair();
    // The winner among the plays of the open trick up to the one just recorded.
    virtual int FindTrickWinner();
    virtual int BuildCardOwnerList(const int (*hands)[39], const int* bottom);

    // The automatic bury of a chair: 8 codes, -1 filled to 32 entries.
    int AutoChooseBury(int chair, int* out32);
    // Captures the dealt hands into the saved deal.
    int CatchTableCardInfo();

protected:
    // Writes the fields shared by the start info and the table info.
    template <class Info>
    void FillInfoHead(Info& info) const;
    int m_bottomNoPlainTrump = 0;
    int m_reservedWord = 0;
    int m_leastBout = 0;
    int m_handsSinceAce = 0;
    int m_randomTrumpRank = 0;
    int m_threePack = 0;            // the three-pack coding stays off
    int m_restartFlag = 0;
    int m_presetDealChair = -1;
    int m_savedDeal[kSavedDealSize] = {};
    int m_doubleChance[kRulesChairs] = {};
    int m_exemption[kRulesChairs] = {};
    int m_quitCounters[kRulesChairs] = {};
    int m_roundHistory[kRulesChairs][kHistoryRounds] = {};   // entry 0 is the running sum
    int m_reservedWord2 = 0;
    unsigned char m_autoPlay[kRulesChairs] = {};             // set only by the server's driver
    int m_secondThrowTime = 0;
    int m_lastTrick[kMaxChairs][kPlayListSize] = {};
};
