#include "rules/TrumpGameLogic.h"

#include <algorithm>
#include <cstring>

#include "rules/RuleFlags.h"

CTrumpGameLogic::CTrumpGameLogic(int roomId, int tableNumber, int levelIndexFactor, int chairCount, int ruleFlags,
                                 int tableWord, int chairLimit, int cards, int packs, int handListSize,
                                 int bottomCards, int indexSpace, int indexesPerSuit, int orderSize,
                                 const int* tractorMinLengths, int thinkSeconds, int tableClockA, int tableClockB,
                                 int highestBid, int lowestBid, int defaultBid, int trumpCallSeconds,
                                 int burySeconds, int pointsPerLevel, int firstLevel, int lastLevel)
    : CCardGameLogic(roomId, tableNumber, levelIndexFactor, chairCount, ruleFlags, tableWord, chairLimit, cards,
                     packs, handListSize, bottomCards, indexSpace, indexesPerSuit, orderSize, tractorMinLengths,
                     thinkSeconds, tableClockA, tableClockB, highestBid, lowestBid, defaultBid),
      m_trumpCallSeconds(trumpCallSeconds),
      m_burySeconds(burySeconds),
      m_pointsPerLevel(pointsPerLevel),
      m_firstLevel(firstLevel),
      m_lastLevel(lastLevel)
{
    CTrumpGameLogic::Reset(1);
}

CTrumpGameLogic::~CTrumpGameLogic()
{
    CTrumpGameLogic::Reset(1);
}

void CTrumpGameLogic::Reset(int full)
{
    CCardGameLogic::Reset(full);
    if (full) {
        m_leastRank = 0;
        m_trumpSuit = 0;
        m_level = 0;
        std::fill(std::begin(m_chairLevels), std::end(m_chairLevels), 0);
    }
    m_finishedCalling = 0;
    for (int& state : m_chairState) state &= ~ChairState::kCallingDone;
    m_callingChair = -1;
    std::fill(std::begin(m_calls), std::end(m_calls), TrumpCallEntry());
    m_callCount = 0;
    m_winningPlay = 0;
    m_leadCount = 0;
    m_leadClass = 0;
    std::fill(std::begin(m_playChairs), std::end(m_playChairs), -1);
    std::fill(std::begin(m_playTypes), std::end(m_playTypes), 0);
    for (auto& play : m_plays) std::fill(std::begin(play), std::end(play), -1);
}

// Card coding and classes.

int CTrumpGameLogic::SuitOfIndex(int index) const
{
    return index < 0 ? -1 : index / m_indexesPerSuit;
}

int CTrumpGameLogic::RankOfIndex(int index) const
{
    return index < 0 ? 0 : index % m_indexesPerSuit;
}

int CTrumpGameLogic::CodeOfSuitRank(int suit, int rank)
{
    bool valid = (suit >= 0 && suit < kSuitJokers && rank >= 1 && rank <= kRankAce) ||
                 (suit == kSuitJokers && (rank == kRankSmallJoker || rank == kRankBigJoker));
    if (!valid) return -1;
    int code = suit * m_packs * 13 + rank - 1;
    return code < kCardCodeCount ? code : -1;
}

int CTrumpGameLogic::CardPoints(int code)
{
    return CCardGameLogic::CardPoints(code);
}

int CTrumpGameLogic::IsJokerOrLevelCard(int suit, int rank, int ownSuit, int trumpSuit, int level)
{
    if (suit == kSuitJokers) return 1;
    if (rank != level) return 0;
    if (ownSuit && (m_ruleFlags & RuleFlags::kOwnLevelCardPlain) && suit == trumpSuit) return 0;
    return 1;
}

int CTrumpGameLogic::IsTrump(int suit, int rank, int trumpSuit, int level)
{
    return IsJokerOrLevelCard(suit, rank, 0, trumpSuit, level) || suit == trumpSuit;
}

int CTrumpGameLogic::ClassOfIndex(int index, int trumpSuit, int level)
{
    if (index <= 0 || index >= kCountArraySize) return -1;
    int suit = SuitOfIndex(index);
    int rank = RankOfIndex(index);
    if (rank == 0) return -1;
    return IsJokerOrLevelCard(suit, rank, 0, trumpSuit, level) ? trumpSuit : suit;
}

int CTrumpGameLogic::SuitOrTrump(int code, int trumpSuit, int level)
{
    return ClassOfIndex(CardIndexOf(code), trumpSuit, level);
}

int CTrumpGameLogic::CountOfClass(const int* counts, int cardClass, int trumpSuit, int level)
{
    if (!counts) return 0;
    int total = 0;
    for (int index = 1; index < kCountArraySize; ++index)
        if (counts[index] != 0 && ClassOfIndex(index, trumpSuit, level) == cardClass) total += counts[index];
    return total;
}

int CTrumpGameLogic::CountOfClassInList(const int* list, int n, int cardClass, int trumpSuit, int level)
{
    if (!list || n <= 0) return 0;
    int total = 0;
    for (int i = 0; i < n; ++i)
        if (list[i] >= 0 && SuitOrTrump(list[i], trumpSuit, level) == cardClass) ++total;
    return total;
}

int CTrumpGameLogic::SingleClassOf(const int* counts, int trumpSuit, int level)
{
    if (!counts) return -1;
    int classes = 0;
    for (int cardClass = 0; cardClass <= kSuitJokers; ++cardClass)
        if (CountOfClass(counts, cardClass, trumpSuit, level) != 0) ++classes;
    if (classes >= 2) return -1;
    for (int index = 1; index < kCountArraySize; ++index)
        if (counts[index] != 0) return ClassOfIndex(index, trumpSuit, level);
    return -1;
}

int CTrumpGameLogic::NumberOfClasses(const int* list, int n, int trumpSuit, int level)
{
    if (!list || n <= 0) return 0;
    bool seen[kSuitJokers + 1] = {};
    int classes = 0;
    for (int i = 0; i < n; ++i) {
        if (list[i] < 0) continue;
        int cardClass = SuitOrTrump(list[i], trumpSuit, level);
        if (cardClass < 0 || cardClass > kSuitJokers || seen[cardClass]) continue;
        seen[cardClass] = true;
        ++classes;
    }
    return classes;
}

// Trump order.

int CTrumpGameLogic::CompareCardIndex(int indexA, int indexB, int tie, int ownSuit, int trumpSuit, int level)
{
    if (indexA == indexB) return 0;
    int suitA = SuitOfIndex(indexA), rankA = RankOfIndex(indexA);
    int suitB = SuitOfIndex(indexB), rankB = RankOfIndex(indexB);
    bool trumpA = IsTrump(suitA, rankA, trumpSuit, level);
    bool trumpB = IsTrump(suitB, rankB, trumpSuit, level);
    if (trumpA && trumpB) {
        bool specialA = IsJokerOrLevelCard(suitA, rankA, ownSuit, trumpSuit, level);
        bool specialB = IsJokerOrLevelCard(suitB, rankB, ownSuit, trumpSuit, level);
        if (specialA && specialB) return CompareJokerOrLevel(indexA, indexB, tie, ownSuit, trumpSuit, level);
        if (specialA) return 1;
        if (specialB) return -1;
        return ComparePlainTrump(indexA, indexB, tie, ownSuit, trumpSuit, level);
    }
    if (trumpA) return 1;
    if (trumpB) return -1;
    return ComparePlain(indexA, indexB, tie, ownSuit, trumpSuit, level);
}

int CTrumpGameLogic::CompareCardCodes(int codeA, int codeB, int tie, int ownSuit, int trumpSuit, int level)
{
    return CompareCardIndex(CardIndexOf(codeA), CardIndexOf(codeB), tie, ownSuit, trumpSuit, level);
}

int CTrumpGameLogic::CompareCards(int codeA, int codeB, int trumpSuit, int level)
{
    int result = CompareCardCodes(codeA, codeB, 0, 0, trumpSuit, level);
    if (result != 0) return result;
    int suitA = GetCardSuit(codeA);
    int suitB = GetCardSuit(codeB);
    if (suitA > suitB) return 1;
    if (suitA < suitB) return -1;
    return 0;
}

int CTrumpGameLogic::CompareJokerOrLevel(int indexA, int indexB, int tie, int ownSuit, int trumpSuit, int level)
{
    if (indexA == indexB) return tie ? 1 : 0;
    int suitA = SuitOfIndex(indexA), rankA = RankOfIndex(indexA);
    int suitB = SuitOfIndex(indexB), rankB = RankOfIndex(indexB);
    bool jokerB = suitB == kSuitJokers;
    bool bigJokerB = jokerB && rankB == kRankBigJoker;

    if (suitA == kSuitJokers && rankA == kRankBigJoker) return 1;
    if (suitA == kSuitJokers && rankA == kRankSmallJoker) return bigJokerB ? -1 : 1;

    if (ownSuit && (m_ruleFlags & RuleFlags::kOwnLevelCardPlain)) {
        // Here the trump suit's level card is a plain trump.
        if (suitA == trumpSuit || suitA == kSuitJokers || rankA != level) return -2;
        return jokerB ? -1 : 1;
    }
    if (rankA != level || suitA < 0 || suitA >= kSuitJokers) return -2;
    bool levelB = !jokerB && rankB == level && suitB >= 0;
    if (trumpSuit == kSuitJokers) {
        if (jokerB) return -1;
        return levelB ? 1 : -2;
    }
    if (suitA == trumpSuit) return jokerB ? -1 : 1;
    if (jokerB) return -1;
    if (levelB && suitB == trumpSuit) return -1;
    // Two off-suit level cards rank equal; the first one stays in front.
    return levelB ? 1 : -2;
}

int CTrumpGameLogic::ComparePlainTrump(int indexA, int indexB, int tie, int /*ownSuit*/, int /*trumpSuit*/,
                                       int /*level*/)
{
    int rankA = RankOfIndex(indexA);
    int rankB = RankOfIndex(indexB);
    if (rankA > rankB) return 1;
    if (rankA < rankB) return -1;
    return tie ? 1 : 0;
}

int CTrumpGameLogic::ComparePlain(int indexA, int indexB, int tie, int /*ownSuit*/, int /*trumpSuit*/,
                                  int /*level*/)
{
    int suitA = SuitOfIndex(indexA), rankA = RankOfIndex(indexA);
    int suitB = SuitOfIndex(indexB), rankB = RankOfIndex(indexB);
    if (suitA == suitB) {
        if (rankA > rankB) return 1;
        if (rankA < rankB) return -1;
        return 0;
    }
    if (tie) return 1;
    return suitA > suitB ? 1 : -1;
}

int CTrumpGameLogic::HighestIndex(const int* counts, int ownSuit, int trumpSuit, int level)
{
    if (!counts) return 0;
    int best = 0;
    for (int index = 1; index < kCountArraySize; ++index) {
        if (counts[index] == 0) continue;
        if (best == 0 || CompareCardIndex(index, best, 0, ownSuit, trumpSuit, level) > 0) best = index;
    }
    return best;
}

int CTrumpGameLogic::LowestIndex(const int* counts, int ownSuit, int trumpSuit, int level)
{
    if (!counts) return 0;
    int best = 0;
    for (int index = 1; index < kCountArraySize; ++index) {
        if (counts[index] == 0) continue;
        if (best == 0 || CompareCardIndex(index, best, 0, ownSuit, trumpSuit, level) < 0) best = index;
    }
    return best;
}

int CTrumpGameLogic::LowestCard(const int* list, int n, int ownSuit, int trumpSuit, int level)
{
    if (!list || n <= 0) return -1;
    int best = -1;
    for (int i = 0; i < n; ++i) {
        // Fillers and codes that are no card take no part.
        if (CardIndexOf(list[i]) < 0) continue;
        if (best < 0 || CompareCardCodes(list[i], best, 0, ownSuit, trumpSuit, level) < 0) best = list[i];
    }
    return best;
}

int CTrumpGameLogic::TopPlainIndexOfSuit(int ownSuit, int suit, int level)
{
    if (suit < 0 || suit >= kSuitJokers) return -1;
    for (int rank = kRankAce; rank >= 1; --rank)
        if (!IsJokerOrLevelCard(suit, rank, ownSuit, suit, level)) return suit * m_indexesPerSuit + rank;
    return -1;
}

// Fixed results.
int CTrumpGameLogic::GetSnapshotSize() { return 8480; }
int CTrumpGameLogic::GetResultSize() { return 776; }
int CTrumpGameLogic::BottomMultiplier(const int* /*lastTrickPlay*/) { return 1; }
int CTrumpGameLogic::StopsRaise(int /*chair*/, int /*level*/) { return 0; }
int CTrumpGameLogic::SettleLevel(int /*oldLevel*/, int newLevel) { return newLevel; }
int CTrumpGameLogic::TrumpSuitOfHand() { return 3; }
int CTrumpGameLogic::TrumpSuitForNewHand(const RoundResultRecord* /*previous*/, int /*word*/) { return 3; }

// Card types, tractors, checks, calling, burying and levels: not built yet.
int CTrumpGameLogic::CheckStart(int* /*outChair*/, const TableStartParams& /*params*/) { return 0; }
int CTrumpGameLogic::NewHand(const RoundResultRecord* /*previous*/, int /*word*/) { return 0; }
int CTrumpGameLogic::FillSnapshot(void* /*buffer*/, int /*size*/, int /*chair*/, int /*omitHand*/) { return 0; }
int CTrumpGameLogic::FillResultRecord(RoundResultRecord* /*result*/, int /*word1*/, int /*word2*/) { return 0; }
int CTrumpGameLogic::MustContinueMatch(const RoundResultRecord* /*result*/) { return 0; }
int CTrumpGameLogic::StoppedAtAce(const RoundResultRecord* /*result*/) { return 0; }
int CTrumpGameLogic::CanRestart() { return 0; }
int CTrumpGameLogic::BeginPlay()
{
    // A hand of this family opens with trump calling.
    return SetStatusBits(TableStatus::kGameRunning | TableStatus::kCalling);
}
int CTrumpGameLogic::LevelUnits(const RoundResultRecord* /*result*/, int /*word*/, int* /*outUnits*/) { return 0; }
int CTrumpGameLogic::BankerSideKeeps(const RoundResultRecord* /*result*/, int /*word*/, int /*chair*/) { return 0; }
int CTrumpGameLogic::IsMatchOver(int /*word*/, int /*matchLimit*/) { return 0; }
int CTrumpGameLogic::ChairForTimeout(int defaultChair, int /*seconds*/) { return defaultChair; }
int CTrumpGameLogic::FillAutoPlay(PlayCardsRequest* /*request*/) { return 0; }
int CTrumpGameLogic::AfterPlayStatus() { return 0; }
int CTrumpGameLogic::AdvanceTurn() { return 0; }
int CTrumpGameLogic::RecordPlay(int /*chair*/, const int* /*play*/, int /*type*/) { return 0; }
int CTrumpGameLogic::CollectTrickPoints(const int* /*play*/, int /*word1*/, int /*word2*/) { return 0; }
int CTrumpGameLogic::TrickOverFlags(int /*chair*/) { return 0; }
int CTrumpGameLogic::ValidatePlay(int /*chair*/, const int* /*play*/, int /*count*/, int* /*out*/) { return 0; }
int CTrumpGameLogic::DefendersTookLastTrick(const int* /*list*/) { return 0; }
int CTrumpGameLogic::NextBanker(const RoundResultRecord* /*result*/, int /*word*/, int /*defendersWentUp*/) { return 0; }
int CTrumpGameLogic::AdvanceLevels(RoundResultRecord* /*result*/, int /*word*/, int* /*outDefendersWentUp*/,
                                   int* /*outAceArrivals*/) { return 0; }
int CTrumpGameLogic::LevelsFromPoints(RoundResultRecord* /*result*/, int /*word*/, int* /*outDefendersWentUp*/) { return 0; }
int CTrumpGameLogic::RaiseLevel(int /*chair*/, int /*steps*/, int* /*aceArrivals*/) { return 0; }
int CTrumpGameLogic::GetPlayOf(int /*chair*/, int* /*out64*/) { return 0; }
int CTrumpGameLogic::TrumpRankOfHand() { return 0; }
int CTrumpGameLogic::InitLevels() { return 0; }
int CTrumpGameLogic::LevelForNewHand(const RoundResultRecord* /*previous*/, int /*word*/) { return 0; }
int CTrumpGameLogic::EnterBuryPhase() { return 0; }
int CTrumpGameLogic::AfterBuryPhase() { return 0; }
int CTrumpGameLogic::FirstToActAfterCalling() { return 0; }
int CTrumpGameLogic::FirstToActAfterBury() { return 0; }
int CTrumpGameLogic::BottomPoints(const int* /*bottom8*/) { return 0; }
int CTrumpGameLogic::TrickWinner() { return 0; }
int CTrumpGameLogic::DefendersPoints() { return 0; }
int CTrumpGameLogic::CheckTrumpCall(const CallTrumpRequest* /*request*/) { return 0; }
int CTrumpGameLogic::EndTrumpCalling() { return 0; }
int CTrumpGameLogic::CompareCallKinds(int /*suitA*/, int /*suitB*/) { return 0; }
int CTrumpGameLogic::BankerAfterCalling() { return 0; }
int CTrumpGameLogic::BuryBottom(BuryRequest* /*request*/) { return 0; }
int CTrumpGameLogic::GiveBottomToBanker() { return 0; }
int CTrumpGameLogic::TakeBuriedCards(const BuryRequest* /*request*/) { return 0; }
int CTrumpGameLogic::ClassifyPlay(const int* /*list*/, int /*n*/, int /*trumpSuit*/, int /*level*/) { return 0; }
int CTrumpGameLogic::ClassifyCards(const int* /*list*/, int /*n*/, int /*trumpSuit*/, int /*level*/) { return 0; }
int CTrumpGameLogic::TractorTypeOfSize(int /*groupSize*/) { return 0; }
int CTrumpGameLogic::GroupTypeOfSize(int /*groupSize*/) { return 0; }
int CTrumpGameLogic::IsSameKindSet(const int* /*counts*/, int /*n*/) { return 0; }
int CTrumpGameLogic::IsTractor(const int* /*counts*/, int /*leastLength*/, int /*groupSize*/, int /*trumpSuit*/,
                               int /*level*/) { return 0; }
int CTrumpGameLogic::IsConsecutiveGroups(const int* /*counts*/, int /*leastLength*/, int /*groupSize*/,
                                         int /*trumpSuit*/, int /*level*/) { return 0; }
int CTrumpGameLogic::CheckFollowPlay(const int* /*hand*/, int /*n*/, const int* /*play*/, int /*playCount*/,
                                     int /*leadClass*/, int /*leadCount*/, const int* /*lead*/, int /*trumpSuit*/,
                                     int /*level*/) { return 0; }
int CTrumpGameLogic::PickFollowCards(const int* /*hand*/, int /*n*/, int* /*out*/, int /*leadClass*/,
                                     int /*needed*/, const int* /*lead*/, int /*trumpSuit*/, int /*level*/) { return 0; }
int CTrumpGameLogic::CheckThrow(const int* /*throwCounts*/, int /*thrower*/,
                                const int (* /*allCounts*/)[kCountArraySize], int /*pick*/, int* /*out*/,
                                int /*trumpSuit*/, int /*level*/) { return 0; }
int CTrumpGameLogic::CheckThrowList(const int* /*throwList*/, int /*thrower*/,
                                    const int (* /*allCounts*/)[kCountArraySize], int /*pick*/, int* /*out*/,
                                    int /*trumpSuit*/, int /*level*/) { return 0; }
int CTrumpGameLogic::FindTractor(int /*leastLength*/, int /*groupSize*/, int* /*counts*/, int /*cardClass*/,
                                 int* /*out*/, int /*remove*/, int* /*inOutLength*/, int /*trumpSuit*/,
                                 int /*level*/) { return 0; }
int CTrumpGameLogic::FindRunInClass(int /*leastLength*/, int /*groupSize*/, int* /*counts*/, int /*cardClass*/,
                                    int* /*out*/, int /*remove*/, int* /*inOutLength*/, int /*trumpSuit*/,
                                    int /*level*/) { return 0; }
int CTrumpGameLogic::FindGroup(int /*groupSize*/, int* /*counts*/, int /*cardClass*/, int* /*out*/, int /*remove*/,
                               int /*trumpSuit*/, int /*level*/) { return 0; }
int CTrumpGameLogic::CompareTractorSets(const int* /*countsA*/, const int* /*countsB*/, int /*trumpSuit*/,
                                        int /*level*/) { return 0; }
int CTrumpGameLogic::CompareGroupSets(const int* /*countsA*/, const int* /*countsB*/, int /*trumpSuit*/,
                                      int /*level*/) { return 0; }
int CTrumpGameLogic::AreAdjacentIndexes(int /*lowerIndex*/, int /*higherIndex*/, int /*ownSuit*/, int /*trumpSuit*/,
                                        int /*level*/) { return 0; }
int CTrumpGameLogic::AdjacentJokerOrLevel(int /*suitA*/, int /*rankA*/, int /*suitB*/, int /*rankB*/,
                                          int /*ownSuit*/, int /*trumpSuit*/, int /*level*/) { return 0; }
int CTrumpGameLogic::AdjacentPlainTrump(int /*suitA*/, int /*rankA*/, int /*suitB*/, int /*rankB*/,
                                        int /*ownSuit*/, int /*trumpSuit*/, int /*level*/) { return 0; }
int CTrumpGameLogic::AdjacentPlain(int /*suitA*/, int /*rankA*/, int /*suitB*/, int /*rankB*/, int /*ownSuit*/,
                                   int /*trumpSuit*/, int /*level*/) { return 0; }
int CTrumpGameLogic::IsLevelGap(int /*suitA*/, int /*rankA*/, int /*suitB*/, int /*rankB*/, int /*trumpSuit*/,
                                int /*level*/) { return 0; }
int CTrumpGameLogic::IsOffSuitLevelCard(int /*suit*/, int /*rank*/, int /*ownSuit*/, int /*trumpSuit*/,
                                        int /*level*/) { return 0; }
int CTrumpGameLogic::NextTrumpIndexUp(int /*index*/, int /*ownSuit*/, int /*trumpSuit*/, int /*level*/) { return -1; }
int CTrumpGameLogic::NextPlainIndexUp(int /*index*/, int /*ownSuit*/, int /*trumpSuit*/, int /*level*/) { return -1; }
int CTrumpGameLogic::ComparePlays(const int* /*countsA*/, int /*typeA*/, const int* /*countsB*/, int /*typeB*/,
                                  int /*trumpSuit*/, int /*level*/) { return 0; }
int CTrumpGameLogic::ComparePlayLists(const int* /*listA*/, int /*typeA*/, const int* /*listB*/, int /*typeB*/,
                                      int /*trumpSuit*/, int /*level*/) { return 0; }
int CTrumpGameLogic::CompareFollowWithThrow(int /*n*/, const int* /*lead*/, int /*leadType*/,
                                            const int* /*follower*/, int /*followerType*/, int* /*outCounts*/,
                                            int* /*outType*/, int /*trumpSuit*/, int /*level*/) { return 1; }
int CTrumpGameLogic::CheckFollowStructure(const int* /*leadCounts*/, int /*cardClass*/, const int* /*handCounts*/,
                                          int* /*playOrOut*/, int /*pick*/, int /*trumpSuit*/, int /*level*/) { return 0; }
int CTrumpGameLogic::CheckFollowStructureList(const int* /*lead*/, int /*n*/, int /*cardClass*/,
                                              const int* /*handCounts*/, int* /*playOrOut*/, int /*pick*/,
                                              int /*trumpSuit*/, int /*level*/) { return 0; }
int CTrumpGameLogic::DecomposeHand(int* /*counts*/, int /*cardClass*/, CardGroupList** /*lists*/, int /*trumpSuit*/,
                                   int /*level*/) { return 0; }
int CTrumpGameLogic::FreeGroupLists(CardGroupList** /*lists*/) { return 0; }
int CTrumpGameLogic::HasGroupOfLength(CardGroupList** /*lists*/, int /*leastUnits*/, int /*unitSize*/) { return 0; }
int CTrumpGameLogic::TakeGroupOfLength(CardGroupList** /*lists*/, int /*units*/, int /*unitSize*/, int* /*out*/,
                                       int /*cardClass*/, int /*trumpSuit*/, int /*level*/) { return 0; }
int CTrumpGameLogic::TakeMatchingGroup(CardGroupList** /*lists*/, int /*leastUnits*/, int /*unitSize*/,
                                       const int* /*counts*/, int /*cardClass*/, int /*trumpSuit*/,
                                       int /*level*/) { return 0; }
int CTrumpGameLogic::RemoveGroupNode(CardGroupList** /*lists*/, int /*listIndex*/, int /*unitSize*/,
                                     CardGroupNode* /*node*/, int /*units*/, int* /*counts*/, int /*cardClass*/,
                                     int /*trumpSuit*/, int /*level*/) { return 0; }
int CTrumpGameLogic::TotalOfGroupLists(CardGroupList** /*lists*/) { return 0; }
int CTrumpGameLogic::MergeGroupLists(CardGroupList** /*lists*/, int* /*out*/) { return 0; }
int CTrumpGameLogic::CountGroupsAtLeast(CardGroupList** /*lists*/, int /*n*/) { return 0; }
int CTrumpGameLogic::GroupListsContain(CardGroupList** /*lists*/, const int* /*counts*/) { return 0; }
int CTrumpGameLogic::RemoveFromGroupLists(CardGroupList** /*lists*/, const int* /*counts*/, int /*cardClass*/,
                                          int /*trumpSuit*/, int /*level*/) { return 0; }
