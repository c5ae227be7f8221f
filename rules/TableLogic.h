#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "transport/HzqCriticalSection.h"
#include "rules/HandRecords.h"
#include "rules/RecordTypes.h"
#include "rules/RulesTables.h"
#include "rules/TableUserEntry.h"

// The arguments of a hand's start checks, in the order the server passes them.
struct TableStartParams {
    int silverBaseSeed = 0;
    int leastDeposit = 0;
    int taxRate = 0;
    int lossCap = 0;
    int lossCapFeePercent = 0;
    int winLimit = 0;
    int feeMode = 0;          // 0, 1, 6, 7, 8 or 9
    int fixedFee = 0;
    int silverBaseCap = 0;
    int playTimeLimit = 0;    // seconds; 60000 when not positive at its first use
    int scoreBase = 0;        // 0 = from the players' scores
    int leastScore = 0;
    int greatestScore = 0;
    int chairBoutLimit = 0;
    int tableBoutLimit = 0;
    int feeRate = 0;          // basis points
    int feeThreshold = 0;
};

// Base of the rules chain: the table's users and chairs, teams, the status
// word and its clocks, the current chair and the turn order, the start checks
// and the settlement of scores and silver.
class CTableLogic {
public:
    static constexpr int kMaxChairs = 8;

    // Admission codes of CheckStart.
    static constexpr int kStartEmptyChair = -10010;
    static constexpr int kStartLowDeposit = -10001;
    static constexpr int kStartLowScore = -10100;
    static constexpr int kStartHighScore = -10200;
    static constexpr int kStartChairBouts = -10300;
    static constexpr int kStartTableBouts = -10400;

    // Where the table takes its random numbers and its time from. The defaults
    // are the rules' own helpers; a test puts fixed sources in their place.
    class RandomSource {
    public:
        virtual ~RandomSource() = default;
        virtual void Seed(unsigned seed);
        virtual int Next();                                     // 0..2147483647
        virtual int Below(int n);                               // RandomBelow
        virtual int Dice(int* first, int* second, int salt);    // RollDice
    };
    class ClockSource {
    public:
        virtual ~ClockSource() = default;
        virtual uint32_t Now();                                 // milliseconds, wrapping
    };

    CTableLogic(int roomId, int tableNumber, int levelIndexFactor, int chairCount, int ruleFlags,
                int tableWord, int chairLimit);
    virtual ~CTableLogic();
    CTableLogic(const CTableLogic&) = delete;
    CTableLogic& operator=(const CTableLogic&) = delete;

    virtual void ReservedEmpty();
    virtual void Reset(int full);
    virtual void ResetAll();
    virtual int ClearChair(int chair);
    virtual int ClearMatch();
    virtual int RemoveUser(int userId, int chair);
    virtual int RemoveLookerEverywhere(int userId, int alsoFromUserMap);
    virtual int RemovePlayer(int userId, int deleteEntry);
    virtual int IsPlayer(int userId);
    virtual int IsLooker(int userId);
    virtual int IsValidChair(int chair);
    virtual int IsUserAtChair(int userId, int chair);
    virtual TableUserEntry* FindPlayer(int userId);
    virtual TableUserEntry* FindLooker(int userId);
    virtual int StartHand();
    virtual int CanStartHand();
    virtual int RollTableDice();
    virtual int CheckStart(int* outChair, const TableStartParams& params);
    virtual int NewHand(const RoundResultRecord* previous, int word);
    virtual int GetBriefSize();
    virtual int FillBrief(void* buffer, int size);
    virtual int MarkChairActed(int chair);
    virtual int GetSnapshotSize();
    virtual int FillSnapshot(void* buffer, int size, int chair, int omitHand);
    virtual int GetTableInfoSize();
    virtual int FillTableInfo(void* buffer, int size, int chair, int omitHand);
    virtual int GetStartInfoSize();
    virtual int FillStartInfo(void* buffer, int size, int chair, int omitHand);
    virtual int GetResultSize();
    virtual int FillResultRecord(RoundResultRecord* result, int word1, int word2);
    virtual int MustContinueMatch(const RoundResultRecord* result);
    virtual int StoppedAtAce(const RoundResultRecord* result);
    virtual int CanRestart();
    virtual int TeamCount();
    virtual int TeamSize(int team);
    virtual int OthersCount(int team);
    virtual int NextOfTeam(int chair, int team);
    virtual int NextNotOfTeam(int chair, int team);
    virtual int AssignTeams();
    virtual int OnNewHand(const RoundResultRecord* previous, int word);
    virtual int IsSameTeam(int chairA, int chairB);
    virtual int MarkFirstRound();
    virtual int CountMatchEvents(const RoundResultRecord* previous, int word);
    virtual int GetCurrentChair();
    virtual int SetCurrentChair(int chair);
    virtual int RestartClock();
    virtual int NextChair(int chair);
    virtual int PrevChair(int chair);
    virtual int BankerActs();
    virtual int ChooseBanker();
    virtual int BankerForNewHand(const RoundResultRecord* previous, int word);
    virtual int FirstWordOf(const RoundResultRecord* record);
    virtual int ModeOfNewHand(const RoundResultRecord* record);
    virtual int SetStatusBits(int bits);
    virtual int ClearStatusBits(int bits);
    virtual int SetStatus(int status);
    virtual int BeginPlay();
    virtual int TouchStatus();
    virtual int SetStatus1000();
    virtual int ClearStatus1000();
    virtual int LevelUnits(const RoundResultRecord* result, int word, int* outUnits);
    virtual int BankerSideKeeps(const RoundResultRecord* result, int word, int chair);
    virtual int ReservedTrue1();
    virtual int ReservedTrue2();
    virtual int CountChairEvent(int chair);
    virtual int SetEndFlag48(int flag);
    virtual int SetEndFlag2();
    virtual int ScoreBase(int value);
    virtual int SilverBase(int seed);
    virtual int LevelIndexOfValue(int value);
    virtual int LevelIndexes(const int* scores, const int* changes, int* outIndexes);
    virtual int ScoreBaseFromLowest();
    virtual int SilverBaseFromLowest();
    virtual int FillLevelTitles(RoundResultRecord* result, const IdTextMap* titles);
    virtual int StoreSilverBase(RoundResultRecord* result);
    virtual int SumOverChairs(const int* values);
    virtual int ApplyLossLimit(const int* silverBefore, int* silverChanges);
    virtual int ComputeTax(int* changes, int* outTax);
    virtual int ComputeFee(const int* silverBefore, int* outRest, int* changes, int* outFee);
    virtual int TaxRate();
    virtual int CheckZeroSum(int* changes, int* fees, int total);
    virtual int ApplyResultToPlayers(const RoundResultRecord* result);
    virtual int ApplyNoResult(RoundResultRecord* result);
    virtual int FillPlayerResults(const RoundResultRecord* result, int word, void* rows);
    virtual int PlayTimeSeconds(int* outSeconds, int* outMinutes);
    virtual int ComputeScoreDeltas(const RoundResultRecord* result, int word, int* outScoreDeltas,
                                   int* outSilverDeltas);
    virtual int ApplyScoreProtection(const RoundResultRecord* result, int word, int* scoreDeltas, int word2);
    virtual int AddToTotals(const int* scoreUnits, const int* silverUnits, int* scoreChanges, int* silverChanges);
    virtual int FillPlayerValues(RoundResultRecord* result);
    virtual int SavePlayerValues();
    virtual int SaveChairValues(int chair);
    virtual int IsMatchOver(int word, int matchLimit);
    virtual int JoinedWithin(int chair, int seconds);
    virtual int ChairForTimeout(int defaultChair, int seconds);
    virtual int TeamFactor(int chairA, int chairB, int word);
    virtual int Negate(int value);
    virtual int CappedLoss(int chair, int units, int* outFee);
    virtual int ShareOfTeam(int chairB, int chairX, int amount);
    virtual int FillPlayerTable(void* buffer, const IdTextMap* titles);
    virtual int AnyHasFlag100000();
    virtual int NotAllHaveBit4();
    virtual int WinAboveLimit(const RoundResultRecord* result);
    virtual int AnyHasFlag400();
    virtual int AnyHasFlag80000();
    virtual int AnyHasFlag200();
    virtual int AnyHasExtra1();
    virtual int AnyHasExtra8000000();
    virtual int HasUsers();
    virtual int AnyHasExtra1Bool();
    virtual int IsBeforeFirstRound();
    virtual int ReservedTrue3();
    virtual int SettleHand(RoundResultRecord* result, int word1, int word2, int noResult, const IdTextMap* titles);
    virtual int FillSettlementRows(const RoundResultRecord* result, int word, int unusedWord, int value,
                                   void* head, void* rows);
    virtual int AddTotals(const void* rows);
    virtual int ApplySavedResult(const void* headAndRows, const IdTextMap* titles);
    virtual int UserValue(int userId);
    virtual int StartedWithin(int seconds);
    virtual int ActivePlayerCount();
    virtual int RebateEnabled();
    virtual int ApplyLossRebates(const RoundResultRecord* result, int word, int* changes);
    virtual int ApplyLossRebate(int change);
    virtual int RebateChances(int* outChance, int* outWeights, int* outPercentages, int n);
    virtual int ListRebates(int* outUserIds, int* outAmounts);
    virtual int BriefFixedValue();
    virtual int PairTableSize();
    virtual std::string GetAnonymousName(int chair);
    virtual int FillAnonymousPlayers(void* seatList, int word, int viewerChair);
    virtual int FillPairTable(const void* seatList, int word, int chair);
    virtual int FillAnonymousFromPairs(void* buffer, int size, int word1, int word2, int viewerChair, int omitHand);
    virtual int GetGuardedWord();
    virtual int ActiveCount();

    void SetGuardedWord(int value);

    // Null restores the default; a source must outlive its use by the table.
    void SetRandomSource(RandomSource* source);
    void SetClockSource(ClockSource* source);

    // The server's driver registers its users here; the table takes the entry
    // over. Refused (0) for a bad chair, a taken chair or a known user id.
    int SeatPlayer(std::unique_ptr<TableUserEntry> entry, int chair);
    int AddLooker(std::unique_ptr<TableUserEntry> entry, int chair);

protected:
    uint32_t Now() const;
    // Milliseconds since the current chair's clock started; 0 with no chair current.
    int CurrentChairClockMs() const;
    // Seated player of a chair, null for an empty or invalid chair.
    TableUserEntry* PlayerAt(int chair) const;
    // Silver before the hand: from the save area when it is kept, else the player's.
    int SilverBeforeOf(int chair);
    // A draw of the random source modulo n (n > 0).
    int DrawBelow(int n);
    void SeedRandomSource(unsigned seed);
    // Deletes a user's entry and every pointer to it.
    int EraseUser(int userId);

    // Guards the guarded word and the active count.
    CHzqCriticalSection m_lock;
    // Lives and dies with the object; guards nothing.
    CHzqCriticalSection m_spareLock;

    // Users: the user map owns every entry; the looker maps and chairs only point at them.
    std::map<int32_t, std::unique_ptr<TableUserEntry>> m_users;
    std::map<int32_t, TableUserEntry*> m_lookers[kMaxChairs];

    // Constructor words.
    int m_roomId = -1;
    int m_tableNumber = -1;
    int m_levelIndexFactor = 1;
    int m_chairCount = 4;
    int m_ruleFlags = 0;
    int m_tableWord = 0;
    int m_chairLimit = 0;

    TableStartParams m_startParams;
    int m_allHaveFlag2 = 0;
    int m_silverMode = 0;        // all players have flag 0x4
    int m_allHaveFlag4000 = 0;
    int m_roundNumber = 0;
    int m_banker = 0;
    int m_matchCounter = 0;
    int m_newHandMode = 0;
    char m_handId[32] = {};
    int m_dice[4] = {};
    int m_status = 0;
    uint32_t m_statusTime = 0;
    int m_currentChair = -1;
    uint32_t m_currentChairSetTime = 0;
    uint32_t m_currentChairClock = 0;
    uint32_t m_handStartTime = 0;
    int m_scoreBase = 0;
    int m_silverBase = 0;
    int m_endFlags = 0;
    std::unique_ptr<unsigned char[]> m_savedResult;
    int m_savedResultSize = 0;
    int m_savedResultChair = -1;
    int m_ownerUserId = 0;
    int m_ownerChanged = 0;
    int m_joinWindowWord = 0;    // set only by the server's driver
    uint32_t m_resetTime = 0;
    std::unique_ptr<unsigned char[]> m_pairTable;   // chairs x chairs x 32 bytes, made at first use

    // Per chair.
    TableUserEntry* m_chairPlayer[kMaxChairs] = {};
    int m_chairFlags[kMaxChairs] = {};
    int m_chairFlags2[kMaxChairs] = {};
    int m_team[kMaxChairs] = {};
    int m_chairState[kMaxChairs] = {};
    uint32_t m_joinTime[kMaxChairs] = {};
    int m_thinkTimeTotal[kMaxChairs] = {};
    int m_chairCounterA[kMaxChairs] = {};
    int m_chairCounterB[kMaxChairs] = {};
    int m_trickPoints[kMaxChairs] = {};
    int m_outcomeUnit[kMaxChairs] = {};
    int m_eventCounter[kMaxChairs] = {};
    int m_rebateAmount[kMaxChairs] = {};
    int m_savedValues[kMaxChairs][17] = {};   // 68 bytes per chair

private:
    int m_guardedWord = 0;   // under m_lock
    RandomSource* m_random = nullptr;
    ClockSource* m_clock = nullptr;
};
