/*
 * Runs the trump part of a trick game with levels on top of CCardGameLogic: calling trump, burying
 * the bottom, judging leads, follows and throws, finding the trick's winner and moving the levels.
 * Cards are handled as counts per card index, ordered by CompareCardIndex and split into tractors
 * and groups by SearchRun and DecomposeHand. A play goes through ValidatePlay, RecordPlay and
 * CollectTrickPoints before AdvanceTurn, which resets the trick's counter and winner that the
 * others read. FillResultRecord settles a hand and changes m_chairLevels while doing so.
 */
#include "rules/TrumpGameLogic.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "transport/Log.h"
#include "rules/CardLists.h"
#include "rules/GameRequests.h"
#include "rules/RuleFlags.h"
#include "rules/RulesRandom.h"
#include "rules/TableRecords.h"

// The table and card settings go to the base; this class keeps the five that calling, burying and
// the levels read. Its Reset leaves those five alone, and the working state gets its first values
// from the full reset in the body.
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

// A partial reset (full = 0) clears the calls, the trick and the play lists but keeps the trump
// suit, the level and the chairs' levels for the next hand of a match. A full reset drops those
// too, so the levels won so far are lost.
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
    // Just the calling bit is taken out; the other bits stay as the base's reset left them. With
    // m_finishedCalling at 0 the count again equals the number of chairs carrying the bit.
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
    // An index is suit times m_indexesPerSuit plus rank. With 14 indexes per suit, for instance,
    // index 30 is suit 2 (30 / 14) and rank 2 (30 % 14). A negative index gives suit -1 here and
    // rank 0 in RankOfIndex, neither of which belongs to a card.
    return index < 0 ? -1 : index / m_indexesPerSuit;
}

int CTrumpGameLogic::RankOfIndex(int index) const
{
    return index < 0 ? 0 : index % m_indexesPerSuit;
}

// Each suit takes a block of 13 codes per pack, and the result lies in the first 13 of its block.
// With two packs, suit 1 and rank 3 give 1 * 2 * 13 + 3 - 1 = 28. A rank the suit does not have,
// or a code past the code range, gives -1.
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

// Decides whether a card stands above the plain trumps. With ownSuit set and kOwnLevelCardPlain in
// force, the trump suit's own level card is a plain trump in its natural place: at level 5 and
// trump suit 2, rank 5 of suit 2 then gives 0, while rank 5 of the other suits still gives 1.
int CTrumpGameLogic::IsJokerOrLevelCard(int suit, int rank, int ownSuit, int trumpSuit, int level)
{
    if (suit == kSuitJokers) return 1;
    if (rank != level) return 0;
    if (ownSuit && (m_ruleFlags & RuleFlags::kOwnLevelCardPlain) && suit == trumpSuit) return 0;
    return 1;
}

// ownSuit can be 0 here: the trump suit's level card is a trump either way, as a level card or
// through its suit.
int CTrumpGameLogic::IsTrump(int suit, int rank, int trumpSuit, int level)
{
    return IsJokerOrLevelCard(suit, rank, 0, trumpSuit, level) || suit == trumpSuit;
}

// Gives the class a card has to follow in. Jokers and level cards belong to the trump class
// whatever their suit, so at level 5 with trump suit 2 a rank 5 of suit 0 is of class 2. When the
// trump suit is the jokers' own number, that class holds just the jokers and the level cards.
int CTrumpGameLogic::ClassOfIndex(int index, int trumpSuit, int level)
{
    if (index <= 0 || index >= kCountArraySize) return -1;
    int suit = SuitOfIndex(index);
    int rank = RankOfIndex(index);
    // Indexes past the big joker are no card.
    if (rank == 0 || (suit == 4 && rank > 2)) return -1;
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

// Gives the class shared by all counted cards, or -1 for no cards, a mix of classes or null. With
// fewer than two classes present, the first counted index speaks for the rest.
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
    // The same kind compares equal whatever tie says. Otherwise a trump beats a plain card and a
    // joker or level card beats a plain trump; two cards of the same sort go to a comparison of
    // their own. A positive result means A ranks higher. ownSuit selects the order used for
    // tractors, in which kOwnLevelCardPlain can put the trump suit's level card among the plain
    // trumps.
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

// With tie at 0, plain cards of different suits are put in suit order instead of leaving the first
// in front, which gives a fixed order for a whole hand. Copies of one card share an index and
// compare equal.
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

// From the top the ranking is big joker, small joker, the trump suit's level card, the other level
// cards. A card that does not fit this list can give -2, which callers that look at the sign read
// as A being lower. Two off-suit level cards give 1 in both directions, so the order of the
// arguments matters.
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
    // Without a trump suit the level cards of all four suits rank equal, below both jokers; A
    // stays in front of another level card.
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

// Across suits neither card beats the other. With tie set the answer is 1, which keeps the earlier
// play in front when a follower discards; with tie 0 the suit number gives a fixed order for
// sorting and for the lowest and highest searches.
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

// Returns 0 for an empty or null array; index 0 is no card, so it can stand for none. A later
// off-suit level card wins against an earlier one: with trump suit 3, level cards of suits 0 and 1
// give the one of suit 1.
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

// The mirror of HighestIndex, but of several off-suit level cards the first in index order stays,
// since a later one does not compare lower.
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

// Steps down from the ace past the level rank. At level ace the top plain card of the suit is the
// king, unless ownSuit and kOwnLevelCardPlain leave the ace in its place. The suit is passed as
// the trump suit too, because the question is asked about the trump suit.
int CTrumpGameLogic::TopPlainIndexOfSuit(int ownSuit, int suit, int level)
{
    if (suit < 0 || suit >= kSuitJokers) return -1;
    for (int rank = kRankAce; rank >= 1; --rank)
        if (!IsJokerOrLevelCard(suit, rank, ownSuit, suit, level)) return suit * m_indexesPerSuit + rank;
    return -1;
}

// Card types.

bool CTrumpGameLogic::IsCardIndex(int index) const
{
    if (index <= 0 || index >= kCountArraySize) return false;
    int suit = SuitOfIndex(index);
    int rank = RankOfIndex(index);
    if (suit >= 0 && suit < kSuitJokers) return rank >= kRankTwo && rank <= kRankAce;
    return suit == kSuitJokers && (rank == kRankSmallJoker || rank == kRankBigJoker);
}

// The common entry check of the count-array methods. It starts at index 0, which the searches
// leave out, so a stray count there fails the whole array, as do a negative count and a null
// pointer.
bool CTrumpGameLogic::HoldsOnlyCards(const int* counts) const
{
    if (!counts) return false;
    for (int index = 0; index < kCountArraySize; ++index)
        if (counts[index] < 0 || (counts[index] != 0 && !IsCardIndex(index))) return false;
    return true;
}

// Adds to counts, so the caller passes a zeroed array. The result is the number of cards, 0 for an
// empty or null list and -1 for a code that is no card; after -1 counts is filled only in part and
// must not be used.
int CTrumpGameLogic::CountPlayList(const int* list, int n, int* counts)
{
    if (!list || n <= 0) return 0;
    int cards = 0;
    for (int i = 0; i < n; ++i) {
        if (list[i] < 0) continue;
        // The automatic-choice marker and any other code that is no card spoil the play.
        int index = CardIndexOf(list[i]);
        if (index < 0) return -1;
        ++counts[index];
        ++cards;
    }
    return cards;
}

// Tests the types from the simplest up and calls what is left a throw. That includes cards of
// several classes, and four equal cards, which have no type of their own here. Callers check
// further: ClassifyPlay asks for one class, ValidatePlay for a throw that is not beaten.
int CTrumpGameLogic::ClassifyCards(const int* list, int n, int trumpSuit, int level)
{
    int counts[kCountArraySize] = {};
    if (CountPlayList(list, n, counts) <= 0) return CardType::kInvalid;
    if (IsSameKindSet(counts, 1)) return CardType::kSingle;
    if (IsSameKindSet(counts, 2)) return CardType::kPair;
    if (IsSameKindSet(counts, 3)) return CardType::kTriple;
    if (IsTractor(counts, m_tractorMinLengths[2], 2, trumpSuit, level)) return CardType::kPairTractor;
    if (IsTractor(counts, m_tractorMinLengths[3], 3, trumpSuit, level)) return CardType::kTripleTractor;
    return CardType::kThrow;
}

int CTrumpGameLogic::ClassifyPlay(const int* list, int n, int trumpSuit, int level)
{
    int type = ClassifyCards(list, n, trumpSuit, level);
    if (type != CardType::kThrow) return type;
    if (!(m_ruleFlags & RuleFlags::kThrowAllowed)) return CardType::kInvalid;
    int counts[kCountArraySize] = {};
    CountPlayList(list, n, counts);
    return SingleClassOf(counts, trumpSuit, level) >= 0 ? CardType::kThrow : CardType::kInvalid;
}

int CTrumpGameLogic::TractorTypeOfSize(int groupSize)
{
    if (groupSize == 2) return CardType::kPairTractor;
    if (groupSize == 3) return CardType::kTripleTractor;
    return CardType::kInvalid;
}

int CTrumpGameLogic::GroupTypeOfSize(int groupSize)
{
    if (groupSize == 2) return CardType::kPair;
    if (groupSize == 3) return CardType::kTriple;
    return CardType::kInvalid;
}

int CTrumpGameLogic::IsSameKindSet(const int* counts, int n)
{
    if (n <= 0 || !HoldsOnlyCards(counts)) return 0;
    int kinds = 0;
    int total = 0;
    for (int index = 1; index < kCountArraySize; ++index) {
        if (counts[index] == 0) continue;
        ++kinds;
        total += counts[index];
    }
    return kinds == 1 && total == n;
}

// Tractors.

bool CTrumpGameLogic::AceTwoRuleApplies(int cardClass, int level) const
{
    // The joker class has no ace or two of its own. A level of two or ace lifts that rank out of
    // its suit's plain order, so the link between them is gone, unless kOwnLevelCardPlain leaves
    // the level card in place.
    if (!(m_ruleFlags & RuleFlags::kAceTwoAdjacent) || cardClass < 0 || cardClass >= kSuitJokers) return false;
    return (level != kRankTwo && level != kRankAce) || (m_ruleFlags & RuleFlags::kOwnLevelCardPlain);
}

// Insertion sort in the tractor order (ownSuit 1). A kind goes in front of the first one that
// compares higher; off-suit level cards compare higher both ways, so of those the later index ends
// up first.
void CTrumpGameLogic::SortKindsAscending(int* kinds, int n, int trumpSuit, int level)
{
    for (int i = 1; i < n; ++i) {
        int kind = kinds[i];
        int at = 0;
        while (at < i && CompareCardIndex(kinds[at], kind, 0, 1, trumpSuit, level) <= 0) ++at;
        for (int j = i; j > at; --j) kinds[j] = kinds[j - 1];
        kinds[at] = kind;
    }
}

// Checks that the cards are of one class and form a row of equal groups without a gap. Under the
// ace-two rule, pairs of ace, two and three pass with a least length of 3: the ace is taken out,
// the least length drops to 2, and two and three are adjacent.
int CTrumpGameLogic::IsTractor(const int* counts, int leastLength, int groupSize, int trumpSuit, int level)
{
    if (leastLength <= 0 || groupSize <= 0 || !HoldsOnlyCards(counts)) return 0;
    int cardClass = SingleClassOf(counts, trumpSuit, level);
    if (cardClass < 0) return 0;
    int work[kCountArraySize];
    std::memcpy(work, counts, sizeof work);
    if (AceTwoRuleApplies(cardClass, level)) {
        int two = cardClass * m_indexesPerSuit + kRankTwo;
        int ace = cardClass * m_indexesPerSuit + kRankAce;
        if (work[two] == groupSize && work[ace] == groupSize) {
            // The ace's group stands below the two; the two stays, so one kind is always left.
            work[ace] = 0;
            leastLength = std::max(leastLength - 1, 1);
        }
    }
    return IsConsecutiveGroups(work, leastLength, groupSize, trumpSuit, level);
}

// Each kind present must have exactly groupSize copies. The kinds are then sorted and each is
// tested against its neighbour, so at level 5 pairs of ranks 3, 4 and 6 pass, as 4 to 6 steps over
// the level rank, unless kLevelGapNotAdjacent is set.
int CTrumpGameLogic::IsConsecutiveGroups(const int* counts, int leastLength, int groupSize, int trumpSuit,
                                         int level)
{
    if (leastLength <= 0 || groupSize <= 0 || !HoldsOnlyCards(counts)) return 0;
    int kinds[kCountArraySize];
    int n = 0;
    long long total = 0;
    for (int index = 1; index < kCountArraySize; ++index) {
        if (counts[index] == 0) continue;
        if (counts[index] != groupSize) return 0;
        kinds[n++] = index;
        total += counts[index];
    }
    if (total < static_cast<long long>(leastLength) * groupSize || total % groupSize != 0) return 0;
    if (n < leastLength) return 0;
    SortKindsAscending(kinds, n, trumpSuit, level);
    for (int i = 0; i + 1 < n; ++i)
        if (!AreAdjacentIndexes(kinds[i], kinds[i + 1], 1, trumpSuit, level)) return 0;
    return 1;
}

// The order of the arguments counts: the first index must lie directly below the second. The cases
// follow CompareCardIndex, so what sorts side by side is tested by the matching rule. A plain card
// and a trump have no link.
int CTrumpGameLogic::AreAdjacentIndexes(int lowerIndex, int higherIndex, int ownSuit, int trumpSuit, int level)
{
    if (!IsCardIndex(lowerIndex) || !IsCardIndex(higherIndex) || lowerIndex == higherIndex) return 0;
    int suitA = SuitOfIndex(lowerIndex), rankA = RankOfIndex(lowerIndex);
    int suitB = SuitOfIndex(higherIndex), rankB = RankOfIndex(higherIndex);
    bool trumpA = IsTrump(suitA, rankA, trumpSuit, level);
    bool trumpB = IsTrump(suitB, rankB, trumpSuit, level);
    if (trumpA && trumpB) {
        bool specialA = IsJokerOrLevelCard(suitA, rankA, ownSuit, trumpSuit, level);
        bool specialB = IsJokerOrLevelCard(suitB, rankB, ownSuit, trumpSuit, level);
        if (specialA && specialB) return AdjacentJokerOrLevel(suitA, rankA, suitB, rankB, ownSuit, trumpSuit, level);
        if (specialB) {
            // The highest plain trump leads on to the level cards of the other suits.
            if (m_ruleFlags & RuleFlags::kNoJokerLevelTractor) return 0;
            return lowerIndex == TopPlainIndexOfSuit(ownSuit, trumpSuit, level) &&
                   IsOffSuitLevelCard(suitB, rankB, ownSuit, trumpSuit, level);
        }
        if (specialA) return 0;
        return AdjacentPlainTrump(suitA, rankA, suitB, rankB, ownSuit, trumpSuit, level);
    }
    if (trumpA || trumpB) return 0;
    return AdjacentPlain(suitA, rankA, suitB, rankB, ownSuit, trumpSuit, level);
}

// The links at the top of the trumps run from an off-suit level card to the trump suit's level
// card, then to the small joker, then to the big one. If the trump suit's level card is a plain
// trump, or there is no trump suit, a level card leads straight to the small joker.
// kNoJokerLevelTractor cuts all of these except the step between the jokers.
int CTrumpGameLogic::AdjacentJokerOrLevel(int suitA, int rankA, int suitB, int rankB, int ownSuit, int trumpSuit,
                                          int level)
{
    if (suitA == suitB && rankA == rankB) return 0;
    bool smallJokerB = suitB == kSuitJokers && rankB == kRankSmallJoker;
    if (suitA == kSuitJokers) return rankA == kRankSmallJoker && suitB == kSuitJokers && rankB == kRankBigJoker;
    bool linked = !(m_ruleFlags & RuleFlags::kNoJokerLevelTractor);
    bool levelA = suitA >= 0 && suitA < kSuitJokers && rankA == level;
    if (ownSuit && (m_ruleFlags & RuleFlags::kOwnLevelCardPlain))
        return linked && levelA && suitA != trumpSuit && smallJokerB;
    if (trumpSuit >= 0 && trumpSuit < kSuitJokers) {
        bool levelB = suitB >= 0 && suitB < kSuitJokers && rankB == level;
        if (levelA && suitA == trumpSuit) return linked && smallJokerB;
        if (levelA) return linked && levelB && suitB == trumpSuit;
        return 0;
    }
    return linked && levelA && smallJokerB;
}

int CTrumpGameLogic::AdjacentPlainTrump(int suitA, int rankA, int suitB, int rankB, int ownSuit, int trumpSuit,
                                        int level)
{
    if (suitA != suitB || suitA < 0 || suitA >= kSuitJokers) return 0;
    // The step over the level rank is judged here and returned at once. Left to NextTrumpIndexUp
    // it could pass even with kLevelGapNotAdjacent, because that search skips a level card that
    // ranks above the plain trumps.
    if (IsLevelGap(suitA, rankA, suitB, rankB, trumpSuit, level))
        return !(m_ruleFlags & RuleFlags::kLevelGapNotAdjacent);
    int next = NextTrumpIndexUp(suitA * m_indexesPerSuit + rankA, ownSuit, trumpSuit, level);
    return next >= 0 && next == suitB * m_indexesPerSuit + rankB;
}

int CTrumpGameLogic::AdjacentPlain(int suitA, int rankA, int suitB, int rankB, int ownSuit, int trumpSuit, int level)
{
    if (suitA != suitB || suitA < 0 || suitA >= kSuitJokers) return 0;
    if (IsLevelGap(suitA, rankA, suitB, rankB, trumpSuit, level))
        return !(m_ruleFlags & RuleFlags::kLevelGapNotAdjacent);
    int next = NextPlainIndexUp(suitA * m_indexesPerSuit + rankA, ownSuit, trumpSuit, level);
    return next >= 0 && next == suitB * m_indexesPerSuit + rankB;
}

// At level 5 this is the step from rank 4 to rank 6. Suits are not looked at; the callers have
// already made sure they are equal.
int CTrumpGameLogic::IsLevelGap(int /*suitA*/, int rankA, int /*suitB*/, int rankB, int /*trumpSuit*/, int level)
{
    return rankA == level - 1 && rankB == level + 1;
}

int CTrumpGameLogic::IsOffSuitLevelCard(int suit, int rank, int /*ownSuit*/, int trumpSuit, int level)
{
    return suit >= 0 && suit < kSuitJokers && suit != trumpSuit && rank == level;
}

int CTrumpGameLogic::NextTrumpIndexUp(int index, int ownSuit, int trumpSuit, int level)
{
    if (!IsCardIndex(index)) return -1;
    int suit = SuitOfIndex(index);
    if (suit >= kSuitJokers) return -1;
    for (int rank = RankOfIndex(index) + 1; rank <= kRankAce; ++rank)
        if (!IsJokerOrLevelCard(suit, rank, ownSuit, trumpSuit, level)) return suit * m_indexesPerSuit + rank;
    return -1;
}

int CTrumpGameLogic::NextPlainIndexUp(int index, int /*ownSuit*/, int trumpSuit, int level)
{
    if (!IsCardIndex(index)) return -1;
    int suit = SuitOfIndex(index);
    if (suit >= kSuitJokers) return -1;
    for (int rank = RankOfIndex(index) + 1; rank <= kRankAce; ++rank)
        if (!IsTrump(suit, rank, trumpSuit, level)) return suit * m_indexesPerSuit + rank;
    return -1;
}

// The run search.

int CTrumpGameLogic::SearchRun(int leastLength, int groupSize, int* counts, int cardClass, int* out, int remove,
                               int* inOutLength, int trumpSuit, int level, bool aceBelowTwo)
{
    // Cleared before any check, so after a failed search out holds no cards of an earlier one.
    if (out) std::fill(out, out + kCountArraySize, 0);
    // 0 asks for any run of at least leastLength groups and reports its length back; another value
    // asks for exactly that many groups.
    int wanted = inOutLength ? *inOutLength : 0;
    // A least length of 0 or below means no such run, so no caller can loop on it.
    if (leastLength <= 0 || groupSize <= 0 || !counts || wanted < 0 || (wanted != 0 && wanted < leastLength))
        return 0;
    if (cardClass < 0 || cardClass > kSuitJokers) return 0;

    // Candidates in ascending order; one spare place for the ace below the two.
    int kinds[kCountArraySize + 1];
    int n = 0;
    long long classTotal = 0;
    for (int index = 1; index < kCountArraySize; ++index) {
        if (counts[index] <= 0 || !IsCardIndex(index) || ClassOfIndex(index, trumpSuit, level) != cardClass)
            continue;
        classTotal += counts[index];
        if (counts[index] >= groupSize) kinds[n++] = index;
    }
    if (classTotal < static_cast<long long>(leastLength) * groupSize || n < leastLength) return 0;
    SortKindsAscending(kinds, n, trumpSuit, level);

    // Under the ace-two rule the ace's group may also stand directly below
    // the two, the lowest kind of its class; one run holds the ace only once.
    int aceAt = -1;
    bool aceLow = false;
    // After sorting, the two is the lowest kind of its class if it is there. The ace gets a second
    // place in front of it and keeps its place at the top, so the search below can use either.
    if (aceBelowTwo && cardClass < kSuitJokers && n >= 2 && kinds[0] == cardClass * m_indexesPerSuit + kRankTwo) {
        for (int i = 0; i < n; ++i)
            if (kinds[i] == cardClass * m_indexesPerSuit + kRankAce) aceAt = i;
        if (aceAt > 0) {
            for (int i = n; i > 0; --i) kinds[i] = kinds[i - 1];
            kinds[0] = cardClass * m_indexesPerSuit + kRankAce;
            ++n;
            ++aceAt;
            aceLow = true;
        }
    }

    // From the highest kind down; a run ends at the first kind that does not follow on.
    int top = n - 1;
    int length = 1;
    // Walks down and stretches the run that starts at top. Pairs of two, three and ace with a
    // least length of 2 stand here as ace, two, three, ace: three to ace does not link, so top
    // moves to the three; the two follows on, and so does the ace in front, as the upper ace is
    // not in this run. The result has three groups.
    for (int i = n - 2; i >= 0 && !(wanted != 0 && length == wanted); --i) {
        bool adjacent = (aceLow && i == 0) ? !(aceAt > i && aceAt <= top)
                                           : AreAdjacentIndexes(kinds[i], kinds[i + 1], 1, trumpSuit, level) != 0;
        if (adjacent) {
            ++length;
            continue;
        }
        // A run long enough ends the search, unless a length is asked for
        // that this run does not reach: then a lower, longer run may have it.
        if (wanted == 0 && length >= leastLength) break;
        top = i;
        length = 1;
    }
    if (length < leastLength || (wanted != 0 && length != wanted)) return 0;

    // groupSize copies of each kind are taken, so further copies stay in counts: a pair run over
    // three of a kind leaves a single behind. The run holds the ace once, so no kind is taken
    // twice.
    for (int i = top - length + 1; i <= top; ++i) {
        if (out) out[kinds[i]] = groupSize;
        if (remove) counts[kinds[i]] -= groupSize;
    }
    if (inOutLength && wanted == 0) *inOutLength = length;
    return 1;
}

int CTrumpGameLogic::FindRunInClass(int leastLength, int groupSize, int* counts, int cardClass, int* out,
                                    int remove, int* inOutLength, int trumpSuit, int level)
{
    return SearchRun(leastLength, groupSize, counts, cardClass, out, remove, inOutLength, trumpSuit, level, false);
}

int CTrumpGameLogic::FindTractor(int leastLength, int groupSize, int* counts, int cardClass, int* out, int remove,
                                 int* inOutLength, int trumpSuit, int level)
{
    return SearchRun(leastLength, groupSize, counts, cardClass, out, remove, inOutLength, trumpSuit, level,
                     AceTwoRuleApplies(cardClass, level));
}

// Takes the highest kind with at least groupSize copies and returns its index, 0 for none. Unlike
// SearchRun it does not clear out but sets one place in it, so the caller must pass a zeroed
// array.
int CTrumpGameLogic::FindGroup(int groupSize, int* counts, int cardClass, int* out, int remove, int trumpSuit,
                               int level)
{
    if (groupSize <= 0 || !counts) return 0;
    int candidates[kCountArraySize] = {};
    bool any = false;
    for (int index = 1; index < kCountArraySize; ++index) {
        if (counts[index] < groupSize || !IsCardIndex(index) || ClassOfIndex(index, trumpSuit, level) != cardClass)
            continue;
        candidates[index] = 1;
        any = true;
    }
    if (!any) return 0;
    int kind = HighestIndex(candidates, 0, trumpSuit, level);
    if (kind <= 0 || kind >= kCountArraySize) return 0;
    if (out) out[kind] = groupSize;
    if (remove) counts[kind] -= groupSize;
    return kind;
}

// Decomposition into group lists.

int CTrumpGameLogic::DecomposeHand(int* counts, int cardClass, CardGroupLists& lists, int trumpSuit, int level)
{
    if (!counts) return 0;
    int appended = 0;
    CardGroupNode node;
    // Greedy split from the largest group size down: at each size first the tractors, then the
    // loose groups, and singles at the end. A tractor of n groups goes to list n, a loose group to
    // list 1, a single to list 0. With two packs and a least length of 2, 33 44 6 gives one node
    // in list 2 and one in list 0. The cards are used up in counts; other classes stay there.
    for (int groupSize = m_packs; groupSize >= 2; --groupSize) {
        const int least = m_tractorMinLengths[groupSize];
        for (;;) {
            int length = 0;
            // Searched without removal, since a run too long for the lists is searched again with
            // its length cut before any card is taken out.
            if (!FindTractor(least, groupSize, counts, cardClass, node.counts.data(), 0, &length, trumpSuit, level))
                break;
            if (length >= kCardGroupListCount) {
                // The longest list is for 15 groups: a longer run goes in parts, its highest first.
                length = kCardGroupListCount - 1;
                if (!FindTractor(least, groupSize, counts, cardClass, node.counts.data(), 0, &length, trumpSuit,
                                 level))
                    break;
            }
            SubtractCounts(counts, node.counts.data(), kCountArraySize);
            lists[length].nodes.push_back(node);
            ++appended;
        }
        for (;;) {
            node.counts.fill(0);
            if (!FindGroup(groupSize, counts, cardClass, node.counts.data(), 1, trumpSuit, level)) break;
            lists[1].nodes.push_back(node);
            ++appended;
        }
    }
    for (;;) {
        node.counts.fill(0);
        if (!FindGroup(1, counts, cardClass, node.counts.data(), 1, trumpSuit, level)) break;
        lists[0].nodes.push_back(node);
        ++appended;
    }
    return appended;
}

int CTrumpGameLogic::FreeGroupLists(CardGroupLists& lists)
{
    for (CardGroupList& list : lists) {
        list.nodes.clear();
        list.nodes.shrink_to_fit();
    }
    return 1;
}

// A longer tractor also answers for a shorter one, so the lists from leastUnits up are looked
// through. List 0 is left out, as singles are no group; the unit size has to match exactly.
int CTrumpGameLogic::HasGroupOfLength(const CardGroupLists& lists, int leastUnits, int unitSize)
{
    if (unitSize <= 0) return 0;
    for (int units = std::max(leastUnits, 1); units < kCardGroupListCount; ++units)
        for (const CardGroupNode& node : lists[units].nodes)
            if (GroupUnitSize(node, units) == unitSize) return 1;
    return 0;
}

// Looks from the asked length upwards, so a fitting short tractor is used before a longer one is
// broken up. The result of RemoveGroupNode is returned at once, because that call changes the
// lists the loops are reading.
int CTrumpGameLogic::TakeGroupOfLength(CardGroupLists& lists, int units, int unitSize, int* out, int cardClass,
                                       int trumpSuit, int level)
{
    if (units <= 0 || unitSize <= 0 || !out) return 0;
    for (int listIndex = units; listIndex < kCardGroupListCount; ++listIndex) {
        const auto& nodes = lists[listIndex].nodes;
        for (int k = 0; k < static_cast<int>(nodes.size()); ++k)
            if (GroupUnitSize(nodes[k], listIndex) == unitSize)
                return RemoveGroupNode(lists, listIndex, unitSize, k, units, out, cardClass, trumpSuit, level);
    }
    return 0;
}

// Finds a node that holds all the given cards and takes out exactly those, where TakeGroupOfLength
// asks for a number of groups and not for certain cards. An empty set gives 0, since it would
// match any node.
int CTrumpGameLogic::TakeMatchingGroup(CardGroupLists& lists, int leastUnits, int unitSize, const int* counts,
                                       int cardClass, int trumpSuit, int level)
{
    if (!counts || unitSize <= 0 || !HoldsOnlyCards(counts)) return 0;
    int wanted[kCountArraySize];
    std::memcpy(wanted, counts, sizeof wanted);
    if (SumInts(wanted, kCountArraySize) <= 0) return 0;
    for (int listIndex = std::max(leastUnits, 0); listIndex < kCardGroupListCount; ++listIndex) {
        const auto& nodes = lists[listIndex].nodes;
        for (int k = 0; k < static_cast<int>(nodes.size()); ++k)
            if (GroupUnitSize(nodes[k], listIndex) == unitSize &&
                ContainsCounts(nodes[k].counts.data(), wanted, kCountArraySize))
                return RemoveGroupNode(lists, listIndex, unitSize, k, 0, wanted, cardClass, trumpSuit, level);
    }
    return 0;
}

// Takes from a node in one of two ways: units above 0 moves that many groups into counts, units 0
// subtracts exactly the cards in counts. What is left is split again, so two groups left of a
// tractor of four come back as a shorter tractor or as loose groups. A failed check returns 0
// before anything is changed.
int CTrumpGameLogic::RemoveGroupNode(CardGroupLists& lists, int listIndex, int unitSize, int nodeIndex, int units,
                                     int* counts, int cardClass, int trumpSuit, int level)
{
    if (listIndex < 0 || listIndex >= kCardGroupListCount || !counts || units < 0) return 0;
    auto& nodes = lists[listIndex].nodes;
    if (nodeIndex < 0 || nodeIndex >= static_cast<int>(nodes.size())) return 0;
    // A copy, because the erase below removes the node and DecomposeHand may add to the same list.
    CardGroupNode rest = nodes[nodeIndex];
    if (units > 0) {
        if (unitSize <= 0 || GroupUnitSize(rest, listIndex) != unitSize) return 0;
        MoveCounts(rest.counts.data(), counts, units, unitSize, kCountArraySize);
    } else {
        if (!ContainsCounts(rest.counts.data(), counts, kCountArraySize)) return 0;
        SubtractCounts(rest.counts.data(), counts, kCountArraySize);
    }
    nodes.erase(nodes.begin() + nodeIndex);
    if (nodes.empty()) nodes.shrink_to_fit();
    if (rest.Total() > 0) DecomposeHand(rest.counts.data(), cardClass, lists, trumpSuit, level);
    return 1;
}

int CTrumpGameLogic::TotalOfGroupLists(const CardGroupLists& lists)
{
    int total = 0;
    for (const CardGroupList& list : lists)
        for (const CardGroupNode& node : list.nodes) total += node.Total();
    return total;
}

int CTrumpGameLogic::MergeGroupLists(const CardGroupLists& lists, int* out)
{
    if (!out) return 0;
    std::fill(out, out + kCountArraySize, 0);
    for (const CardGroupList& list : lists)
        for (const CardGroupNode& node : list.nodes) AddCounts(out, node.counts.data(), kCountArraySize);
    return SumInts(out, kCountArraySize);
}

// Counts by node and kind, so a tractor of three pairs adds 3 for n = 2. With n at 0 or below, a
// kind still needs at least one card to count.
int CTrumpGameLogic::CountGroupsAtLeast(const CardGroupLists& lists, int n)
{
    int groups = 0;
    for (const CardGroupList& list : lists)
        for (const CardGroupNode& node : list.nodes)
            for (int index = 1; index < kCountArraySize; ++index)
                if (node.counts[index] > 0 && node.counts[index] >= n) ++groups;
    return groups;
}

int CTrumpGameLogic::GroupListsContain(const CardGroupLists& lists, const int* counts)
{
    if (!HoldsOnlyCards(counts)) return 0;
    int merged[kCountArraySize];
    MergeGroupLists(lists, merged);
    return ContainsCounts(merged, counts, kCountArraySize);
}

// Taking cards can break a tractor or a pair, so the lists are not patched: they are merged,
// emptied and built anew from what is left. If they do not hold all the cards, they stay as they
// are.
int CTrumpGameLogic::RemoveFromGroupLists(CardGroupLists& lists, const int* counts, int cardClass, int trumpSuit,
                                          int level)
{
    if (!HoldsOnlyCards(counts)) return 0;
    int merged[kCountArraySize];
    MergeGroupLists(lists, merged);
    if (!ContainsCounts(merged, counts, kCountArraySize)) return 0;
    SubtractCounts(merged, counts, kCountArraySize);
    FreeGroupLists(lists);
    DecomposeHand(merged, cardClass, lists, trumpSuit, level);
    return 1;
}

// Fixed results.
int CTrumpGameLogic::GetSnapshotSize() { return 8480; }
int CTrumpGameLogic::GetResultSize() { return 776; }
// A factor of 1: the bottom's points go to the defenders once when they take the last trick.
int CTrumpGameLogic::BottomMultiplier(const int* /*lastTrickPlay*/) { return 1; }
int CTrumpGameLogic::StopsRaise(int /*chair*/, int /*level*/) { return 0; }
int CTrumpGameLogic::SettleLevel(int /*oldLevel*/, int newLevel) { return newLevel; }
// The suit a hand carries until calling is over; EndTrumpCalling then writes the called or drawn
// one.
int CTrumpGameLogic::TrumpSuitOfHand() { return 3; }
int CTrumpGameLogic::TrumpSuitForNewHand(const RoundResultRecord* /*previous*/, int /*word*/) { return 3; }

// Card types, tractors, checks, calling, burying and levels: not built yet.
int CTrumpGameLogic::BeginPlay()
{
    // A hand of this family opens with trump calling. Nothing clears the
    // phases of the hand before it when that one ends, and its play bit left
    // standing would let plays in while trump is called.
    constexpr int kHandPhases = TableStatus::kBidding | TableStatus::kCalling | TableStatus::kBurying |
                                TableStatus::kPlaying | TableStatus::kTrickOpen | TableStatus::kExchange;
    return SetStatus((m_status & ~kHandPhases) | TableStatus::kGameRunning | TableStatus::kCalling);
}

// Points, levels, bankers and the end of a hand.

namespace {

// The bottom's places, and the places of a play its points are counted from.
constexpr int kBottomPointCards = 8;

// Levels the banker side goes up with the defenders below the threshold:
// one more than the threshold's steps for no point at all, else the
// shortfall in steps, rounded up.
int BankerSideSteps(int points, int threshold, int step)
{
    // With a threshold of 80 and a step of 40, 0 points give 80 / 40 + 1 = 3 levels, 5 points give
    // (75 + 39) / 40 = 2, and 40 points give (40 + 39) / 40 = 1. A step of 0 or below gives no
    // level instead of a division by zero.
    if (step <= 0) return 0;
    if (points <= 0) return threshold / step + 1;
    const int64_t shortfall = int64_t(threshold) - points;
    return static_cast<int>((shortfall + step - 1) / step);
}

// A chair's level when it is one, else the level of the hand.
int LevelOrHand(const int* levels, int chairs, int chair, int first, int last, int handLevel)
{
    if (chair < 0 || chair >= chairs) return handLevel;
    return levels[chair] >= first && levels[chair] <= last ? levels[chair] : handLevel;
}

}  // namespace

// Reads exactly eight places, so bottom8 must have that many. Empty places are negative and are
// left out, because code 0 is a card.
int CTrumpGameLogic::BottomPoints(const int* bottom8)
{
    if (!bottom8) return 0;
    int points = 0;
    for (int i = 0; i < kBottomPointCards; ++i)
        if (bottom8[i] >= 0) points += CardPoints(bottom8[i]);
    return points;
}

// The trump settings follow only on a start the base has admitted; any other code goes back
// unchanged. From the second hand on, TrumpRankOfHand reads the chairs' levels and the old
// m_level, so both must still be in place here.
int CTrumpGameLogic::CheckStart(int* outChair, const TableStartParams& params)
{
    const int started = CCardGameLogic::CheckStart(outChair, params);
    if (started != 1) return started;
    m_trumpSuit = TrumpSuitOfHand();
    m_level = TrumpRankOfHand();
    InitLevels();
    return started;
}

// The base goes first, so that the level is read for the banker it leaves in place. Suit and level
// are set whatever the base returns.
int CTrumpGameLogic::NewHand(const RoundResultRecord* previous, int word)
{
    const int done = CCardGameLogic::NewHand(previous, word);
    m_trumpSuit = TrumpSuitForNewHand(previous, word);
    m_level = LevelForNewHand(previous, word);
    return done;
}

int CTrumpGameLogic::MustContinueMatch(const RoundResultRecord* result)
{
    return CCardGameLogic::MustContinueMatch(result);
}

// The answer is 2, not 1: the same value as kModeStoppedAtAce, the bit BankerAfterCalling looks
// for in m_newHandMode.
int CTrumpGameLogic::StoppedAtAce(const RoundResultRecord* result)
{
    if (!result) return 0;
    return result->level.aceArrivals > 0 && (m_ruleFlags & RuleFlags::kStopAtAce) ? 2 : 0;
}

int CTrumpGameLogic::CanRestart()
{
    return CCardGameLogic::CanRestart();
}

int CTrumpGameLogic::IsMatchOver(int word, int matchLimit)
{
    return CCardGameLogic::IsMatchOver(word, matchLimit);
}

// Turns the defenders' points into gains and losses per chair. With a threshold of 80 and 40
// points per level, 125 points give 45 / 40 + 1 = 2: each defender gets 2, each chair of the
// banker's side -2. At exactly 80 the units are 1, although LevelsFromPoints then gives no level.
int CTrumpGameLogic::LevelUnits(const RoundResultRecord* result, int /*word*/, int* outUnits)
{
    if (!result || !outUnits) return 0;
    const int points = result->level.defendersPoints;
    const bool defendersUp = points >= m_pointsThreshold;
    int units = BankerSideSteps(points, m_pointsThreshold, m_pointsPerLevel);
    if (defendersUp) {
        const int64_t over = int64_t(points) - m_pointsThreshold;
        units = (m_pointsPerLevel > 0 ? static_cast<int>(over / m_pointsPerLevel) : 0) + 1;
    }
    // The side that goes up gains the units, the other side loses them.
    for (int chair = 0; chair < m_chairCount; ++chair)
        outUnits[chair] = (IsSameTeam(chair, m_banker) != 0) == defendersUp ? -units : units;
    return 1;
}

int CTrumpGameLogic::BankerSideKeeps(const RoundResultRecord* result, int /*word*/, int /*chair*/)
{
    if (!result) return 0;
    return IsSameTeam(result->level.nextBanker, m_banker) ? 1 : 0;
}

// Holds once AdvanceTurn has closed the trick; in the middle of a trick the current chair is just
// the next to play. The list is not read.
int CTrumpGameLogic::DefendersTookLastTrick(const int* /*list*/)
{
    // The trick just closed left its winner current.
    return ValidChair(m_currentChair) && !IsSameTeam(m_currentChair, m_banker) ? 1 : 0;
}

// After a stop at the ace the deal goes to a chair drawn at random; otherwise it passes by turn.
// The record's ace arrivals decide this, so they must be written first.
int CTrumpGameLogic::NextBanker(const RoundResultRecord* result, int /*word*/, int defendersWentUp)
{
    if (result && result->level.aceArrivals > 0 && (m_ruleFlags & RuleFlags::kStopAtAce))
        return DrawBelow(m_chairCount);
    return NextBankerInTurn(defendersWentUp);
}

// With chairs 0 and 2 against 1 and 3 and turns going up, banker 0 hands over to 1 when the
// defenders went up and to 2 when they did not. A banker without a partner keeps the deal if the
// defenders fail. Without a valid banker the answer is -1.
int CTrumpGameLogic::NextBankerInTurn(int defendersWentUp)
{
    if (!ValidChair(m_banker)) return -1;
    // In turn order from the banker: a defender when they went up, else the banker's partner.
    int chair = m_banker;
    for (int step = 1; step < m_chairCount; ++step) {
        chair = NextChair(chair);
        if (!ValidChair(chair)) break;
        const bool bankerSide = IsSameTeam(chair, m_banker) != 0;
        if (defendersWentUp ? !bankerSide : bankerSide) return chair;
    }
    return m_banker;
}

// Reaching the threshold is a win for the defenders but gives no level yet: with a threshold of 80
// and 40 points per level, 80 to 119 points give 0 levels and 120 give 1. Below it the banker's
// side goes up by BankerSideSteps. Without a record both results are 0.
int CTrumpGameLogic::LevelsFromPoints(RoundResultRecord* result, int /*word*/, int* outDefendersWentUp)
{
    int up = 0;
    int levels = 0;
    if (result) {
        const int points = result->level.defendersPoints;
        if (points >= m_pointsThreshold) {
            up = 1;
            if (m_pointsPerLevel > 0)
                levels = static_cast<int>((int64_t(points) - m_pointsThreshold) / m_pointsPerLevel);
        } else {
            levels = BankerSideSteps(points, m_pointsThreshold, m_pointsPerLevel);
        }
    }
    if (outDefendersWentUp) *outDefendersWentUp = up;
    return levels;
}

// Goes up one level at a time, since each arrival at the last level has to be noticed. From level
// 12 with first 1 and last 13, three steps go to 13, 1 and 2 and count one arrival; under
// kStopAtAce the chair stays at 13 and the other steps lapse. A level below the first moves up at
// least to the first.
int CTrumpGameLogic::RaiseLevel(int chair, int steps, int* aceArrivals)
{
    if (!ValidChair(chair)) return 0;
    int level = m_chairLevels[chair];
    for (int i = 0; i < steps; ++i) {
        level = level >= m_lastLevel ? m_firstLevel : std::max(level + 1, m_firstLevel);
        if (level == m_lastLevel) {
            if (aceArrivals) ++*aceArrivals;
            if (m_ruleFlags & RuleFlags::kStopAtAce) break;
        }
        if (StopsRaise(chair, level)) break;
    }
    m_chairLevels[chair] = level;
    return level;
}

// Saves the old levels for the caller, then raises the side that won: the banker's when *up is 0,
// the others when it is 1. Arrivals are counted per chair, so two partners who reach the last
// level together count 2. up must not be null.
int CTrumpGameLogic::RaiseWinningSide(RoundResultRecord* result, int word, int* up, int* aces,
                                      int (&oldLevels)[kMaxChairs])
{
    std::copy(std::begin(m_chairLevels), std::end(m_chairLevels), oldLevels);
    const int levels = LevelsFromPoints(result, word, up);
    for (int chair = 0; chair < m_chairCount; ++chair)
        if ((IsSameTeam(chair, m_banker) != 0) != (*up != 0)) RaiseLevel(chair, levels, aces);
    return levels;
}

// Raises the winners, then lets SettleLevel judge each chair's new level beside its old one. The
// levels gained go into the record; the return value is the ace arrivals. A second call for the
// same hand would raise the chairs again.
int CTrumpGameLogic::AdvanceLevels(RoundResultRecord* result, int word, int* outDefendersWentUp,
                                   int* outAceArrivals)
{
    int up = 0;
    int aces = 0;
    if (result) {
        int oldLevels[kMaxChairs];
        const int levels = RaiseWinningSide(result, word, &up, &aces, oldLevels);
        for (int chair = 0; chair < m_chairCount; ++chair)
            m_chairLevels[chair] = SettleLevel(oldLevels[chair], m_chairLevels[chair]);
        result->level.levelChange = levels;
    }
    if (outDefendersWentUp) *outDefendersWentUp = up;
    if (outAceArrivals) *outAceArrivals = aces;
    return aces;
}

// The first hand is played at the first level whatever the chairs hold, later ones at the banker's
// level, with the present m_level as the fallback.
int CTrumpGameLogic::TrumpRankOfHand()
{
    if (m_roundNumber <= 1) return m_firstLevel;
    return LevelOrHand(m_chairLevels, m_chairCount, m_banker, m_firstLevel, m_lastLevel, m_level);
}

// Levels are put on the chairs for the first hand alone; from then on they are what the chairs
// have won and must not be overwritten.
int CTrumpGameLogic::InitLevels()
{
    if (m_roundNumber > 1) return 1;
    const int level = TrumpRankOfHand();
    for (int chair = 0; chair < m_chairCount; ++chair) m_chairLevels[chair] = level;
    return 1;
}

// The last hand's record has the next banker and the levels after the raise, so it is asked first.
// If its banker or level is out of range, the chair level of m_banker is used, then m_level.
int CTrumpGameLogic::LevelForNewHand(const RoundResultRecord* previous, int /*word*/)
{
    if (previous) {
        const int next = previous->level.nextBanker;
        if (ValidChair(next) && next < kResultChairs) {
            const int level = previous->level.levels[next];
            if (level >= m_firstLevel && level <= m_lastLevel) return level;
        }
    }
    return LevelOrHand(m_chairLevels, m_chairCount, m_banker, m_firstLevel, m_lastLevel, m_level);
}


// Lead, follow and throw checks; the trick.

namespace {

// The thrower's cards of a count array less the thrown ones, never below 0.
void KeptAfterThrow(const int* held, const int* thrown, int* kept)
{
    for (int index = 0; index < kCountArraySize; ++index) kept[index] = std::max(held[index] - thrown[index], 0);
}

}  // namespace

// The play must have as many cards as the lead, and as many of the lead's class as the hand can
// give. If 4 cards were led and the hand has 3 of the class, exactly 3 must be played with 1 other
// card. The cards are not matched against the hand here; ValidatePlay gets that from the base
// first. lead is read over n places, as the hand is.
int CTrumpGameLogic::CheckFollowPlay(const int* hand, int n, const int* play, int playCount, int leadClass,
                                     int leadCount, const int* lead, int trumpSuit, int level)
{
    if (!hand || !play || n <= 0 || playCount <= 0 || leadCount <= 0 || leadClass < 0 || leadClass > kSuitJokers)
        return 0;
    // Classes are read card by card: a hand holds far fewer cards than a count array has places.
    int playCounts[kCountArraySize] = {};
    int cards = 0;
    int played = 0;
    for (int i = 0; i < playCount; ++i) {
        if (play[i] < 0) continue;
        const int index = CardIndexOf(play[i]);
        if (index < 0) return 0;   // a code that is no card spoils the play
        ++playCounts[index];
        ++cards;
        if (ClassOfIndex(index, trumpSuit, level) == leadClass) ++played;
    }
    if (cards != leadCount) return 0;
    int held = 0;
    for (int i = 0; i < n; ++i) {
        const int index = CardIndexOf(hand[i]);
        if (index >= 0 && ClassOfIndex(index, trumpSuit, level) == leadClass) ++held;
    }
    // Short of the lead's class: all of it; else only that class.
    if (played != (held < leadCount ? held : leadCount)) return 0;
    if (!(m_ruleFlags & RuleFlags::kFollowStructure)) return 1;
    int handCounts[kCountArraySize] = {};
    CountCards(hand, n, handCounts);
    return CheckFollowStructureList(lead, n, leadClass, handCounts, playCounts, 0, trumpSuit, level) ? 1 : 0;
}

int CTrumpGameLogic::CheckFollowStructureList(const int* lead, int n, int cardClass, const int* handCounts,
                                              int* playOrOut, int pick, int trumpSuit, int level)
{
    if (!lead || n <= 0) return 0;
    int leadCounts[kCountArraySize] = {};
    if (CountPlayList(lead, n, leadCounts) < 0) return 0;
    return CheckFollowStructure(leadCounts, cardClass, handCounts, playOrOut, pick, trumpSuit, level);
}

// Holds a follow against the lead's structure. Lead, hand and play are split into groups, and for
// each group of the lead, longest first, the hand is searched for the same length, then shorter
// pieces, then smaller group sizes. With pick 0 playOrOut is the play and must have a like group
// when the hand has one. With pick set the chosen cards are added to it, so it must come zeroed.
int CTrumpGameLogic::CheckFollowStructure(const int* leadCounts, int cardClass, const int* handCounts,
                                          int* playOrOut, int pick, int trumpSuit, int level)
{
    if (!HoldsOnlyCards(leadCounts) || !HoldsOnlyCards(handCounts) || !playOrOut) return 0;
    if (!pick && !HoldsOnlyCards(playOrOut)) return 0;
    if (cardClass < 0 || cardClass > kSuitJokers) return 0;
    CardGroupLists lead, hand, play;
    int work[kCountArraySize];
    std::memcpy(work, leadCounts, sizeof work);
    DecomposeHand(work, cardClass, lead, trumpSuit, level);
    std::memcpy(work, handCounts, sizeof work);
    DecomposeHand(work, cardClass, hand, trumpSuit, level);
    if (!pick) {
        std::memcpy(work, playOrOut, sizeof work);
        DecomposeHand(work, cardClass, play, trumpSuit, level);
    }

    // Cards of the lead not yet answered. A hand with no more class cards than this has no choice
    // left.
    int leadLeft = TotalOfGroupLists(lead);
    // Once the lead's unmatched cards cover the rest of the hand's class,
    // the play must hold all of that rest.
    auto finish = [&]() -> int {
        // Totals are enough for a play that comes from the hand: as many class cards as the hand
        // has left can only be all of them.
        if (!pick) return TotalOfGroupLists(play) >= TotalOfGroupLists(hand) ? 1 : 0;
        int rest[kCountArraySize];
        MergeGroupLists(hand, rest);
        AddCounts(playOrOut, rest, kCountArraySize);
        return 1;
    };
    for (int listIndex = kCardGroupListCount - 1; listIndex >= 1; --listIndex) {
        for (const CardGroupNode& node : lead[listIndex].nodes) {
            const int nodeUnit = GroupUnitSize(node, listIndex);
            int unitSize = nodeUnit;
            int remaining = listIndex;
            int units = remaining;
            while (remaining > 0) {
                if (leadLeft >= TotalOfGroupLists(hand)) return finish();
                if (unitSize < 2) break;
                // Say three linked pairs are led and the hand has two linked pairs, a loose pair
                // and more of the class. Length 3 is not found, length 2 is taken, one unit
                // remains and the loose pair answers it. The play has to show both.
                if (units >= 1 && HasGroupOfLength(hand, units, unitSize)) {
                    if (pick) {
                        TakeGroupOfLength(hand, units, unitSize, playOrOut, cardClass, trumpSuit, level);
                    } else {
                        if (!HasGroupOfLength(play, units, unitSize)) return 0;
                        int taken[kCountArraySize] = {};
                        TakeGroupOfLength(play, units, unitSize, taken, cardClass, trumpSuit, level);
                        // The same cards leave the hand; a play not taken from it costs the hand a unit all the same.
                        if (!TakeMatchingGroup(hand, units, unitSize, taken, cardClass, trumpSuit, level)) {
                            int other[kCountArraySize] = {};
                            TakeGroupOfLength(hand, units, unitSize, other, cardClass, trumpSuit, level);
                        }
                    }
                    // Answered units are counted in the lead's own size. A triple met by a pair
                    // uses up three cards of the lead, and the third card of the answer is free.
                    leadLeft -= units * nodeUnit;
                    remaining -= units;
                    units = std::min(units, remaining);
                    continue;
                }
                if (units > 1) {
                    --units;
                    continue;
                }
                // No group of this size is left in the hand.
                if (unitSize > 2) {
                    --unitSize;
                    // A smaller group size starts again at the full remaining length, since pairs
                    // may link where triples did not.
                    units = remaining;
                    continue;
                }
                // No pair left: nothing more to match.
                return 1;
            }
        }
    }
    return 1;
}

// Chooses an automatic follow by the rules CheckFollowPlay judges with. With more cards of the
// class than needed, the answer to the lead's structure comes first and other cards of the class
// fill up; else the whole class goes and other cards follow in hand order. take stops at needed
// and skips a code already chosen, so the passes may overlap.
int CTrumpGameLogic::PickFollowCards(const int* hand, int n, int* out, int leadClass, int needed, const int* lead,
                                     int trumpSuit, int level)
{
    if (!out || n <= 0) return 0;
    FillMinusOne(out, n);
    if (!hand) return 0;
    bool chosen[kCardCodeCount] = {};
    int picked = 0;
    auto take = [&](int code) {
        // Fillers, the automatic-choice marker and any other code that is no card are never chosen.
        if (picked >= needed || picked >= n || CardIndexOf(code) < 0 || chosen[code]) return;
        chosen[code] = true;
        out[picked++] = code;
    };
    const int held = CountOfClassInList(hand, n, leadClass, trumpSuit, level);
    if (held > needed) {
        if (m_ruleFlags & RuleFlags::kFollowStructure) {
            int handCounts[kCountArraySize] = {};
            CountCards(hand, n, handCounts);
            int structure[kCountArraySize] = {};
            CheckFollowStructureList(lead, n, leadClass, handCounts, structure, 1, trumpSuit, level);
            // Every hand card of each picked kind, kinds in index order.
            for (int index = 1; index < kCountArraySize; ++index) {
                if (structure[index] == 0) continue;
                for (int i = 0; i < n; ++i)
                    if (CardIndexOf(hand[i]) == index) take(hand[i]);
            }
        }
        for (int i = 0; i < n; ++i)
            if (SuitOrTrump(hand[i], trumpSuit, level) == leadClass) take(hand[i]);
    } else {
        for (int i = 0; i < n; ++i)
            if (SuitOrTrump(hand[i], trumpSuit, level) == leadClass) take(hand[i]);
        for (int i = 0; i < n; ++i) take(hand[i]);
    }
    return 1;
}

int CTrumpGameLogic::FillAutoPlay(PlayCardsRequest* request)
{
    if (!request) return 0;
    // A lead is the base's: the chair's first card.
    if (m_playsInTrick <= 0) return CCardGameLogic::FillAutoPlay(request);
    const int chair = request->header.chair;
    if (!ValidChair(chair)) {
        LogWrite("table %d: no automatic play for chair %d", m_tableNumber, chair);
        return 0;
    }
    int hand[kPlayListSize];
    int cards[kPlayListSize];
    GetHandCards(chair, hand, kPlayListSize);
    PickFollowCards(hand, kPlayListSize, cards, m_leadClass, m_leadCount, m_plays[0], m_trumpSuit, m_level);
    static_assert(kPlayRequestMaxCards >= kPlayListSize, "the record holds a whole play list");
    const int count = CountNonNegative(cards, kPlayListSize);
    request->cardType = ClassifyCards(cards, kPlayListSize, m_trumpSuit, m_level);
    request->count = count;
    std::fill(std::begin(request->cards), std::end(request->cards), kNoCard);
    // The chosen cards stand at the front of the list without gaps, so the first count places are
    // the whole play.
    std::copy(cards, cards + count, request->cards);
    return count > 0 ? 1 : 0;
}

// Returns 1 for a play that stands, 0 for a refused one and -1 for a failed throw, in which case
// out holds the smaller play the chair is held to instead. Follows are judged against the open
// trick, leads by their type. The refusals below leave out empty.
int CTrumpGameLogic::ValidatePlay(int chair, const int* play, int count, int* out)
{
    if (!CCardGameLogic::ValidatePlay(chair, play, count, out)) return 0;
    // out holds the play's cards, checked against the chair's hand.
    int cards[kPlayListSize];
    std::copy(out, out + kPlayListSize, cards);
    if (m_playsInTrick > 0) {
        int hand[kPlayListSize];
        GetHandCards(chair, hand, kPlayListSize);
        if (!CheckFollowPlay(hand, kPlayListSize, cards, kPlayListSize, m_leadClass, m_leadCount, m_plays[0],
                             m_trumpSuit, m_level)) {
            LogWrite("table %d: the follow of chair %d is refused", m_tableNumber, chair);
            FillMinusOne(out, kPlayListSize);
            return 0;
        }
        return 1;
    }
    const int type = ClassifyCards(cards, kPlayListSize, m_trumpSuit, m_level);
    if (type == CardType::kInvalid) {
        FillMinusOne(out, kPlayListSize);
        return 0;
    }
    if (type != CardType::kThrow) return 1;
    if (!(m_ruleFlags & RuleFlags::kThrowAllowed)) {
        LogWrite("table %d: chair %d throws where no throw is allowed", m_tableNumber, chair);
        FillMinusOne(out, kPlayListSize);
        return 0;
    }
    int scratch[kPlayListSize];
    // Asked first without picking, because a throw that is not beaten is played as it is. A throw
    // of trumps or of several classes fails this check and is cut down by the second call.
    if (CheckThrowList(cards, chair, m_handCounts, 0, scratch, m_trumpSuit, m_level)) return 1;
    CheckThrowList(cards, chair, m_handCounts, 1, out, m_trumpSuit, m_level);
    if (CountNonNegative(out, kPlayListSize) == 0) {
        LogWrite("table %d: no forced cards for the failed throw of chair %d", m_tableNumber, chair);
        return 0;
    }
    return -1;
}

int CTrumpGameLogic::CheckThrowList(const int* throwList, int thrower, const int (*allCounts)[kCountArraySize],
                                    int pick, int* out, int trumpSuit, int level)
{
    if (pick && out) FillMinusOne(out, kPlayListSize);
    int counts[kCountArraySize] = {};
    if (!throwList || CountPlayList(throwList, kPlayListSize, counts) <= 0) return 0;
    return CheckThrow(counts, thrower, allCounts, pick, out, trumpSuit, level);
}

// Splits the throw into tractors, groups and singles and counts those that some chair can beat.
// Tractors come before groups, larger sizes before smaller and high before low, so lastBeaten ends
// with the least of the beaten ones. The thrower's kept cards are a rival too if withThrower is
// set.
int CTrumpGameLogic::ThrowComponentsBeaten(const int* throwCounts, int cardClass, int thrower, const int* kept,
                                           const int (*allCounts)[kCountArraySize], bool withThrower,
                                           bool stopAtFirst, int* lastBeaten, int trumpSuit, int level)
{
    int beaten = 0;
    int work[kCountArraySize];
    std::memcpy(work, throwCounts, sizeof work);
    // The highest tractor of the thrown length (or group of the thrown size)
    // that some chair holds beats the component when it ranks above it.
    auto beatenBy = [&](const int* component, int groupSize, int length) {
        for (int chair = 0; chair < m_chairCount; ++chair) {
            if (chair == thrower && !withThrower) continue;
            int other[kCountArraySize];
            std::memcpy(other, chair == thrower ? kept : allCounts[chair], sizeof other);
            int found[kCountArraySize] = {};
            if (length > 0) {
                // A longer tractor in the other hand competes with its highest part of the thrown
                // length.
                int wanted = length;
                if (FindTractor(m_tractorMinLengths[groupSize], groupSize, other, cardClass, found, 0, &wanted,
                                trumpSuit, level) &&
                    CompareTractorSets(component, found, trumpSuit, level) < 0)
                    return true;
            } else if (FindGroup(groupSize, other, cardClass, found, 0, trumpSuit, level) &&
                       CompareGroupSets(component, found, trumpSuit, level) < 0) {
                return true;
            }
        }
        return false;
    };
    auto note = [&](const int* component) {
        ++beaten;
        if (lastBeaten) std::memcpy(lastBeaten, component, sizeof(int) * kCountArraySize);
    };
    // All tractor sizes are taken out before any loose group, unlike in DecomposeHand. With three
    // packs and a least length of 2, 333 44 is a pair tractor and a single here, but a triple and
    // a pair there.
    for (int groupSize = m_packs; groupSize >= 2; --groupSize) {
        const int least = m_tractorMinLengths[groupSize];
        for (;;) {
            int tractor[kCountArraySize];
            int length = 0;
            if (!FindTractor(least, groupSize, work, cardClass, tractor, 1, &length, trumpSuit, level)) break;
            if (beatenBy(tractor, groupSize, length)) {
                note(tractor);
                if (stopAtFirst) return beaten;
            }
        }
    }
    for (int groupSize = m_packs; groupSize >= 1; --groupSize) {
        for (;;) {
            int group[kCountArraySize] = {};
            if (!FindGroup(groupSize, work, cardClass, group, 1, trumpSuit, level)) break;
            if (beatenBy(group, groupSize, 0)) {
                note(group);
                if (stopAtFirst) return beaten;
            }
        }
    }
    return beaten;
}

// With pick 0 it says whether the throw stands; with pick set it writes the cards a failed throw
// is reduced to, whether or not the throw would stand. allCounts must hold the real cards of all
// chairs, the thrown ones still among the thrower's.
int CTrumpGameLogic::CheckThrow(const int* throwCounts, int thrower, const int (*allCounts)[kCountArraySize],
                                int pick, int* out, int trumpSuit, int level)
{
    if (pick && out) FillMinusOne(out, kPlayListSize);
    if ((pick && !out) || !allCounts || !ValidChair(thrower) || !HoldsOnlyCards(throwCounts) ||
        SumInts(throwCounts, kCountArraySize) <= 0)
        return 0;
    // The counts of the table stay as they are: the check works on copies.
    int kept[kCountArraySize];
    KeptAfterThrow(allCounts[thrower], throwCounts, kept);
    // What the thrower keeps back counts as outstanding unless the rule leaves it out, so a throw
    // can fail on the thrower's own higher cards.
    const bool withThrower = !(m_ruleFlags & RuleFlags::kThrowIgnoresOwnCards);
    int cardClass = SingleClassOf(throwCounts, trumpSuit, level);

    if (!pick) {
        if (cardClass < 0 || cardClass == trumpSuit) return 0;
        // This rule looks at ranks alone: a thrown pair falls to one higher card of the class in
        // another hand. The component check further down needs a higher pair.
        if (m_ruleFlags & RuleFlags::kThrowCardByCard) {
            // Every card of the class still outstanding must rank below every thrown card.
            for (int chair = 0; chair < m_chairCount; ++chair) {
                if (chair == thrower && !withThrower) continue;
                const int* other = chair == thrower ? kept : allCounts[chair];
                for (int index = 1; index < kCountArraySize; ++index) {
                    if (other[index] <= 0 || ClassOfIndex(index, trumpSuit, level) != cardClass) continue;
                    for (int thrown = 1; thrown < kCountArraySize; ++thrown)
                        if (throwCounts[thrown] > 0 && CompareCardIndex(thrown, index, 1, 0, trumpSuit, level) < 0)
                            return 0;
                }
            }
            return 1;
        }
        return ThrowComponentsBeaten(throwCounts, cardClass, thrower, kept, allCounts, withThrower, true, nullptr,
                                     trumpSuit, level) == 0
                   ? 1
                   : 0;
    }

    // Pick mode: which cards the failed throw is forced down to.
    const int lowest = LowestIndex(throwCounts, 0, trumpSuit, level);
    if (!IsCardIndex(lowest)) return 0;
    // A throw of several classes is reduced within the class of its lowest card.
    if (cardClass < 0) cardClass = ClassOfIndex(lowest, trumpSuit, level);
    int forced[kCountArraySize] = {};
    // The lowest card takes its whole component with it: a tractor that holds it, else a group,
    // else one copy. Components without it are removed from work on the way, so the search comes
    // to an end.
    if (m_ruleFlags & RuleFlags::kForceLowestGroup) {
        int work[kCountArraySize];
        std::memcpy(work, throwCounts, sizeof work);
        bool found = false;
        for (int groupSize = m_packs; groupSize >= 2 && !found; --groupSize) {
            for (;;) {
                int tractor[kCountArraySize];
                int length = 0;
                if (!FindTractor(m_tractorMinLengths[groupSize], groupSize, work, cardClass, tractor, 1, &length,
                                 trumpSuit, level))
                    break;
                if (tractor[lowest] > 0) {
                    std::memcpy(forced, tractor, sizeof forced);
                    found = true;
                    break;
                }
            }
        }
        for (int groupSize = m_packs; groupSize >= 2 && !found; --groupSize) {
            for (;;) {
                int group[kCountArraySize] = {};
                if (!FindGroup(groupSize, work, cardClass, group, 1, trumpSuit, level)) break;
                if (group[lowest] > 0) {
                    std::memcpy(forced, group, sizeof forced);
                    found = true;
                    break;
                }
            }
        }
        if (!found) forced[lowest] = 1;
    } else if (m_ruleFlags & RuleFlags::kForceFirstBeaten) {
        // One card is forced. Of the beaten kinds, kForceLowestBeaten takes the lowest and
        // kForceMostCopies the one thrown in most copies, the higher of two with as many; without
        // either the last in index order stays. If nothing is beaten, the lowest card is played.
        int chosen = 0;
        for (int thrown = 1; thrown < kCountArraySize; ++thrown) {
            if (throwCounts[thrown] <= 0) continue;
            bool beaten = false;
            for (int chair = 0; chair < m_chairCount && !beaten; ++chair) {
                if (chair == thrower && !withThrower) continue;
                const int* other = chair == thrower ? kept : allCounts[chair];
                for (int index = 1; index < kCountArraySize && !beaten; ++index)
                    beaten = other[index] > 0 && ClassOfIndex(index, trumpSuit, level) == cardClass &&
                             CompareCardIndex(thrown, index, 1, 0, trumpSuit, level) < 0;
            }
            if (!beaten) continue;
            if (chosen == 0) {
                chosen = thrown;
            } else if (m_ruleFlags & RuleFlags::kForceLowestBeaten) {
                if (CompareCardIndex(thrown, chosen, 0, 0, trumpSuit, level) < 0) chosen = thrown;
            } else if (m_ruleFlags & RuleFlags::kForceMostCopies) {
                if (throwCounts[thrown] > throwCounts[chosen] ||
                    (throwCounts[thrown] == throwCounts[chosen] &&
                     CompareCardIndex(thrown, chosen, 0, 0, trumpSuit, level) > 0))
                    chosen = thrown;
            } else {
                chosen = thrown;
            }
        }
        forced[chosen != 0 ? chosen : lowest] = 1;
    } else {
        // The last beaten component is forced as a whole, and the thrower's kept cards count as
        // rivals here whatever the rule says. With nothing beaten, which a throw of several
        // classes can bring about, all copies of the lowest card go.
        if (ThrowComponentsBeaten(throwCounts, cardClass, thrower, kept, allCounts, true, false, forced, trumpSuit,
                                  level) == 0)
            forced[lowest] = throwCounts[lowest];
    }
    CardsFromCounts(forced, out, thrower);
    return 1;
}

// -1 means B wins; anything else, unusable input included, leaves A in front. The lowest kinds
// decide: with two groups in A and three in B, A's lowest meets B's second, the bottom of B's top
// two. An ace below the two still sorts on top, so such a tractor is measured by its two.
int CTrumpGameLogic::CompareTractorSets(const int* countsA, const int* countsB, int trumpSuit, int level)
{
    if (!HoldsOnlyCards(countsA) || !HoldsOnlyCards(countsB)) return 1;
    int kindsA[kCountArraySize], kindsB[kCountArraySize];
    int na = 0, nb = 0, sizeA = 0, sizeB = kCountArraySize;
    for (int index = 1; index < kCountArraySize; ++index) {
        if (countsA[index] > 0) {
            kindsA[na++] = index;
            sizeA = std::max(sizeA, countsA[index]);
        }
        if (countsB[index] > 0) {
            kindsB[nb++] = index;
            sizeB = std::min(sizeB, countsB[index]);
        }
    }
    // b beats a only with as many groups, each at least as large.
    if (na == 0 || nb < na || sizeB < sizeA) return 1;
    SortKindsAscending(kindsA, na, trumpSuit, level);
    SortKindsAscending(kindsB, nb, trumpSuit, level);
    // A longer b competes with its highest groups.
    return CompareCardIndex(kindsA[0], kindsB[nb - na], 1, 1, trumpSuit, level) < 0 ? -1 : 1;
}

// B competes with its highest kind that has at least as many copies as A's lowest kind, so a pair
// can be met by two cards of a triple. Equal rank leaves A in front.
int CTrumpGameLogic::CompareGroupSets(const int* countsA, const int* countsB, int trumpSuit, int level)
{
    if (!HoldsOnlyCards(countsA) || !HoldsOnlyCards(countsB)) return 1;
    const int lowA = LowestIndex(countsA, 0, trumpSuit, level);
    if (lowA <= 0) return 1;
    // b's highest kind with as many copies as a's group.
    int candidates[kCountArraySize] = {};
    for (int index = 1; index < kCountArraySize; ++index)
        if (countsB[index] >= countsA[lowA]) candidates[index] = 1;
    const int highB = HighestIndex(candidates, 0, trumpSuit, level);
    if (highB <= 0) return 1;
    return CompareCardIndex(lowA, highB, 1, 0, trumpSuit, level) < 0 ? -1 : 1;
}

// A is the play in front and stays there with 1; -1 means B beats it. Type and number of cards
// must be equal, and then the lowest cards decide, which is enough for plays of one shape. A throw
// gives 1 here; CompareFollowWithThrow first reduces a follow against it to one part.
int CTrumpGameLogic::ComparePlays(const int* countsA, int typeA, const int* countsB, int typeB, int trumpSuit,
                                  int level)
{
    // A play of another type never beats the one in front.
    if (typeA != typeB || !HoldsOnlyCards(countsA) || !HoldsOnlyCards(countsB)) return 1;
    if (SumInts(countsA, kCountArraySize) != SumInts(countsB, kCountArraySize)) return 1;
    int ownSuit;
    switch (typeA) {
    case CardType::kSingle:
    case CardType::kPair:
    case CardType::kTriple:
        ownSuit = 0;
        break;
    case CardType::kPairTractor:
    case CardType::kTripleTractor:
        ownSuit = 1;
        break;
    default:
        return 1;
    }
    const int lowA = LowestIndex(countsA, ownSuit, trumpSuit, level);
    const int lowB = LowestIndex(countsB, ownSuit, trumpSuit, level);
    if (lowA <= 0 || lowB <= 0) return 1;
    // Equal cards and discards of another plain suit leave the earlier play in front.
    return CompareCardIndex(lowA, lowB, 1, ownSuit, trumpSuit, level) < 0 ? -1 : 1;
}

int CTrumpGameLogic::ComparePlayLists(const int* listA, int typeA, const int* listB, int typeB, int trumpSuit,
                                      int level)
{
    int countsA[kCountArraySize] = {};
    int countsB[kCountArraySize] = {};
    if (CountPlayList(listA, kPlayListSize, countsA) <= 0 || CountPlayList(listB, kPlayListSize, countsB) <= 0)
        return 1;
    return ComparePlays(countsA, typeA, countsB, typeB, trumpSuit, level);
}

// Says whether a follow may beat a throw at all: -1 if its trumps repeat the throw's structure,
// else 1. The out values get the first matched part, by which two such follows are compared later.
// Against a throw of AA K, trumps 55 6 give the pair 55, and another hand's 77 4 then beats it by
// its pair.
int CTrumpGameLogic::CompareFollowWithThrow(int n, const int* lead, int /*leadType*/, const int* follower,
                                            int /*followerType*/, int* outCounts, int* outType, int trumpSuit,
                                            int level)
{
    if (outCounts) std::fill(outCounts, outCounts + kCountArraySize, 0);
    if (outType) *outType = CardType::kInvalid;
    if (!lead || !follower || n <= 0) return 1;
    int leadCounts[kCountArraySize] = {};
    int followerCounts[kCountArraySize] = {};
    if (CountPlayList(lead, n, leadCounts) <= 0 || CountPlayList(follower, n, followerCounts) <= 0) return 1;
    // Only an all-trump follow competes with a throw that is not all trump.
    if (SingleClassOf(followerCounts, trumpSuit, level) != trumpSuit) return 1;
    if (SingleClassOf(leadCounts, trumpSuit, level) == trumpSuit) return 1;
    const int leadClass = SuitOrTrump(FirstValid(lead, n), trumpSuit, level);

    int work[kCountArraySize], rest[kCountArraySize];
    std::memcpy(work, leadCounts, sizeof work);
    std::memcpy(rest, followerCounts, sizeof rest);
    int part[kCountArraySize] = {};
    int partType = CardType::kInvalid;
    // The throw's structure must be matched in trumps: its tractors by trump
    // tractors of the same length, then its groups by trump groups.
    for (int groupSize = m_packs; groupSize >= 2; --groupSize) {
        const int least = m_tractorMinLengths[groupSize];
        for (;;) {
            int tractor[kCountArraySize];
            int length = 0;
            if (!FindTractor(least, groupSize, work, leadClass, tractor, 1, &length, trumpSuit, level)) break;
            int matched[kCountArraySize];
            int wanted = length;
            // Matched trumps are removed from rest, so each part of the throw needs trumps of its
            // own.
            if (!FindTractor(least, groupSize, rest, trumpSuit, matched, 1, &wanted, trumpSuit, level)) return 1;
            if (partType == CardType::kInvalid) {
                std::memcpy(part, matched, sizeof part);
                partType = TractorTypeOfSize(groupSize);
            }
        }
    }
    for (int groupSize = m_packs; groupSize >= 2; --groupSize) {
        for (;;) {
            int group[kCountArraySize] = {};
            if (!FindGroup(groupSize, work, leadClass, group, 1, trumpSuit, level)) break;
            int matched[kCountArraySize] = {};
            if (!FindGroup(groupSize, rest, trumpSuit, matched, 1, trumpSuit, level)) return 1;
            if (partType == CardType::kInvalid) {
                std::memcpy(part, matched, sizeof part);
                partType = GroupTypeOfSize(groupSize);
            }
        }
    }
    // A throw of singles asks for no structure; the follow then counts by its highest trump.
    if (partType == CardType::kInvalid) {
        part[HighestIndex(followerCounts, 0, trumpSuit, level)] = 1;
        partType = CardType::kSingle;
    }
    if (outCounts) std::memcpy(outCounts, part, sizeof part);
    if (outType) *outType = partType;
    return -1;
}

// Reads the set bits from low to high; kinds & (kinds - 1) drops the bit just read. Among off-suit
// level cards the first index stays, as in LowestIndex.
int CTrumpGameLogic::LowestOfKinds(uint64_t kinds, int ownSuit, int trumpSuit, int level)
{
    int best = 0;
    // Ascending index order, index 0 left out, as LowestIndex reads a count array.
    for (kinds &= ~uint64_t(1); kinds != 0; kinds &= kinds - 1) {
        const int index = std::countr_zero(kinds);
        if (best == 0 || CompareCardIndex(index, best, 0, ownSuit, trumpSuit, level) < 0) best = index;
    }
    return best;
}

// Applies the rule of ComparePlays to a whole trick without building count arrays. Copies of a
// card fall on one bit, which is enough because the number of cards is kept beside the set and the
// lowest kind decides. The result is a place in the trick, not a chair.
int CTrumpGameLogic::WinningPlayOfKinds(int plays)
{
    static_assert(kCountArraySize <= 64, "a kind set is one bit per card index");
    struct Kinds {
        bool competes = false;   // a play of cards only, of a type that can win
        int cards = 0;
        int ownSuit = 0;
        uint64_t kinds = 0;
        int lowest = -1;         // found when first compared
    };
    Kinds play[kMaxChairs];
    for (int i = 0; i < plays; ++i) {
        Kinds& k = play[i];
        switch (m_playTypes[i]) {
        case CardType::kSingle:
        case CardType::kPair:
        case CardType::kTriple:
            k.ownSuit = 0;
            break;
        case CardType::kPairTractor:
        case CardType::kTripleTractor:
            k.ownSuit = 1;
            break;
        default:
            continue;   // never beats nor is beaten by another play
        }
        bool onlyCards = true;
        for (int code : m_plays[i]) {
            if (code < 0) continue;
            const int index = CardIndexOf(code);
            // A code that is no card spoils the play.
            if (index < 0 || index >= kCountArraySize || !IsCardIndex(index)) {
                onlyCards = false;
                break;
            }
            k.kinds |= uint64_t(1) << index;
            ++k.cards;
        }
        k.competes = onlyCards && k.cards > 0;
    }
    const auto lowest = [&](Kinds& k) {
        if (k.lowest < 0) k.lowest = LowestOfKinds(k.kinds, k.ownSuit, m_trumpSuit, m_level);
        return k.lowest;
    };
    int winner = 0;
    // The play in front is replaced only by one that beats it, so of equal plays the earliest
    // wins. If the lead itself does not compete, place 0 stays.
    for (int i = 1; i < plays; ++i) {
        Kinds& a = play[winner];
        Kinds& b = play[i];
        // Another type or another number of cards never beats the play in front.
        if (!a.competes || !b.competes || m_playTypes[i] != m_playTypes[winner] || a.cards != b.cards) continue;
        const int lowA = lowest(a);
        const int lowB = lowest(b);
        if (lowA <= 0 || lowB <= 0) continue;
        if (CompareCardIndex(lowA, lowB, 1, a.ownSuit, m_trumpSuit, m_level) < 0) winner = i;
    }
    return winner;
}

// Returns the winner's place in the trick, 0 for the lead. Against a lead that is no throw the
// plays are compared directly. A throw is beaten just by follows that match it in trumps, and
// among these ComparePlays decides on their matched parts.
int CTrumpGameLogic::WinningPlayOf(int plays)
{
    plays = std::min({plays, m_chairCount, static_cast<int>(kMaxChairs)});
    if (plays <= 1) return 0;
    if (m_playTypes[0] != CardType::kThrow) return WinningPlayOfKinds(plays);
    // A throw: the first follower that may beat it, then any that beats that one.
    int winner = 0;
    int best[kCountArraySize] = {};
    int bestType = CardType::kInvalid;
    for (int i = 1; i < plays; ++i) {
        int part[kCountArraySize];
        int partType = CardType::kInvalid;
        if (CompareFollowWithThrow(kPlayListSize, m_plays[0], m_playTypes[0], m_plays[i], m_playTypes[i], part,
                                   &partType, m_trumpSuit, m_level) >= 0)
            continue;
        if (winner == 0 || ComparePlays(best, bestType, part, partType, m_trumpSuit, m_level) < 0) {
            winner = i;
            std::memcpy(best, part, sizeof best);
            bestType = partType;
        }
    }
    return winner;
}

int CTrumpGameLogic::TrickWinner()
{
    return WinningPlayOf(m_chairCount);
}

// Writes the play at place m_playsInTrick and leaves that counter alone; AdvanceTurn moves it on.
// The cards are closed up at the front so that cards[0] is a real one. The first play sets the
// class and count the others must follow, the last one finds the winner.
int CTrumpGameLogic::RecordPlay(int chair, const int* play, int type)
{
    const int k = m_playsInTrick;
    if (!play || !ValidChair(chair) || k < 0 || k >= m_chairCount || k >= kMaxChairs) {
        LogWrite("table %d: play of chair %d not recorded (play %d of the trick)", m_tableNumber, chair, k);
        return 0;
    }
    int cards[kPlayListSize];
    FillMinusOne(cards, kPlayListSize);
    int count = 0;
    for (int i = 0; i < kPlayListSize; ++i)
        if (CardIndexOf(play[i]) >= 0) cards[count++] = play[i];
    if (count == 0) {
        LogWrite("table %d: play of chair %d holds no card", m_tableNumber, chair);
        return 0;
    }
    // The type is the table's own reading of the cards, whatever the sender claimed.
    const int own = ClassifyCards(cards, kPlayListSize, m_trumpSuit, m_level);
    if (own != type) LogWrite("table %d: chair %d claims card type %d for cards of type %d", m_tableNumber, chair, type, own);
    m_playChairs[k] = chair;
    m_playTypes[k] = own;
    std::copy(cards, cards + kPlayListSize, m_plays[k]);
    if (k == 0) {
        m_leadCount = count;
        m_leadClass = SuitOrTrump(cards[0], m_trumpSuit, m_level);
        m_winningPlay = 0;
    } else if (k == m_chairCount - 1) {
        m_winningPlay = TrickWinner();
    }
    return 1;
}

int CTrumpGameLogic::AfterPlayStatus()
{
    return CCardGameLogic::AfterPlayStatus();
}

// The next chair is counted from the chair that played, with the current one as fallback. After
// the last play the winner becomes current, which the end of a hand relies on. The plays stay in
// their arrays until the next trick writes over them, so GetPlayOf can still read the last trick.
int CTrumpGameLogic::AdvanceTurn()
{
    const int k = m_playsInTrick;
    if (k < m_chairCount - 1) {
        const int played = k >= 0 && k < kMaxChairs ? m_playChairs[k] : -1;
        const int next = NextChair(ValidChair(played) ? played : m_currentChair);
        if (ValidChair(next)) SetCurrentChair(next);
        m_playsInTrick = std::max(k, 0) + 1;
    } else {
        const int winner = m_winningPlay >= 0 && m_winningPlay < kMaxChairs ? m_playChairs[m_winningPlay] : -1;
        if (ValidChair(winner)) SetCurrentChair(winner);
        m_playsInTrick = 0;
        m_winningPlay = 0;
    }
    return m_currentChair;
}

// Belongs between RecordPlay and AdvanceTurn: it needs the trick's counter and winner before they
// are reset. Points are gathered over the trick and given to the winner with the last play; until
// then the result is 0. The list of captured cards stops when full, the points do not.
int CTrumpGameLogic::CollectTrickPoints(const int* play, int /*word1*/, int /*word2*/)
{
    m_trickPointAccumulator += TrickPoints(play);
    if (m_playsInTrick < m_chairCount - 1) return 0;
    const int total = m_trickPointAccumulator;
    m_trickPointAccumulator = 0;
    const int winner = m_winningPlay >= 0 && m_winningPlay < kMaxChairs ? m_playChairs[m_winningPlay] : -1;
    if (!ValidChair(winner)) {
        LogWrite("table %d: the trick's %d points have no winner", m_tableNumber, total);
        return total;
    }
    m_trickPoints[winner] += total;
    int& captured = m_capturedCount[winner];
    for (int i = 0; i < std::min(m_chairCount, static_cast<int>(kMaxChairs)); ++i)
        for (int code : m_plays[i])
            if (CardPoints(code) > 0 && captured >= 0 && captured < kPlayListSize)
                m_capturedPoints[winner][captured++] = code;
    return total;
}

int CTrumpGameLogic::TrickOverFlags(int chair)
{
    return CCardGameLogic::TrickOverFlags(chair);
}

// During calling the choice does not depend on the current chair: after the time limit it is the
// first chair that has not finished calling, before it the default. The unsigned difference stays
// right when the millisecond clock wraps.
int CTrumpGameLogic::ChairForTimeout(int defaultChair, int seconds)
{
    if (!(m_status & TableStatus::kCalling)) return CTableLogic::ChairForTimeout(defaultChair, seconds);
    if (int64_t(Now() - m_statusTime) < int64_t(std::max(seconds, 0)) * 1000) return defaultChair;
    for (int chair = 0; chair < m_chairCount; ++chair)
        if (!(m_chairState[chair] & ChairState::kCallingDone)) return chair;
    return 0;
}

int CTrumpGameLogic::GetPlayOf(int chair, int* out64)
{
    if (!out64) return 0;
    FillMinusOne(out64, kPlayListSize);
    if (!ValidChair(chair)) return 0;
    for (int i = 0; i < std::min(m_chairCount, static_cast<int>(kMaxChairs)); ++i) {
        if (m_playChairs[i] != chair) continue;
        std::copy(std::begin(m_plays[i]), std::end(m_plays[i]), out64);
        return CountNonNegative(out64, kPlayListSize);
    }
    return 0;
}

int CTrumpGameLogic::DefendersPoints()
{
    int points = 0;
    for (int chair = 0; chair < m_chairCount; ++chair)
        if (!IsSameTeam(chair, m_banker)) points += m_trickPoints[chair];
    return points;
}

// Records.

int CTrumpGameLogic::FillSnapshot(void* buffer, int size, int chair, int omitHand)
{
    // The full size is asked for before the base writes its part, so a buffer with room for the
    // card game's part alone is refused as a whole.
    if (!ClearRecordBuffer(buffer, size, sizeof(TableSnapshotRecord))) {
        LogWrite("table %d: no room for the trump snapshot (%d bytes)", m_tableNumber, size);
        return 0;
    }
    if (!CCardGameLogic::FillSnapshot(buffer, size, chair, omitHand)) return 0;
    static_assert(sizeof(TrumpCallEntry) == sizeof(SnapshotTrumpPart::calls[0]));
    static_assert(kSnapshotListEntries == kPlayListSize && kSnapshotChairs == kMaxChairs);
    // Filled as a local struct and copied in as bytes, so the buffer needs no alignment for it.
    SnapshotTrumpPart part{};
    part.leastRank = m_leastRank;
    part.trumpCallSeconds = m_trumpCallSeconds;
    part.burySeconds = m_burySeconds;
    part.trumpSuit = m_trumpSuit;
    part.level = m_level;
    std::copy(std::begin(m_chairLevels), std::end(m_chairLevels), part.levels);
    part.finishedCalling = m_finishedCalling;
    part.callingChair = m_callingChair;
    static_assert(sizeof m_calls == sizeof part.calls);
    std::memcpy(part.calls, m_calls, sizeof part.calls);
    part.callCount = m_callCount;
    part.winningPlay = m_winningPlay;
    part.leadCount = m_leadCount;
    part.leadClass = m_leadClass;
    for (int k = 0; k < kMaxChairs; ++k) {
        part.playChairs[k] = m_playChairs[k];
        part.playTypes[k] = m_playTypes[k];
        for (int i = 0; i < kPlayListSize; ++i) part.plays[k][i] = RecordCard(m_plays[k][i]);
    }
    std::memcpy(static_cast<unsigned char*>(buffer) + offsetof(TableSnapshotRecord, trump), &part, sizeof part);
    return 1;
}

// The level part of a result comes first: the table's part (scores, the
// banker side keeping the deal) reads the level change and the next banker.
int CTrumpGameLogic::FillResultRecord(RoundResultRecord* result, int word1, int word2)
{
    if (!result) return 0;
    // The steps build on each other: AdvanceLevels reads the defenders' final points, NextBanker
    // the ace arrivals, and the base comes last. AdvanceLevels also changes the chairs' levels, so
    // a hand's record must be filled once only.
    ResultLevelPart& level = result->level;
    // The level rules read the bottom and the defenders' points from the record.
    FillMinusOne(level.bottom, kResultBottomEntries);
    for (int i = 0; i < std::min(m_bottomCards, kResultBottomEntries); ++i) level.bottom[i] = RecordCard(m_bottom[i]);
    int points = DefendersPoints();
    level.defendersPoints = points;

    // The trick just closed left its winner current.
    int lastPlay[kPlayListSize];
    FillMinusOne(lastPlay, kPlayListSize);
    GetPlayOf(m_currentChair, lastPlay);
    if (DefendersTookLastTrick(lastPlay)) {
        level.defendersTookLastTrick = 1;
        level.bottomMultiplier = BottomMultiplier(lastPlay);
        level.bottomCount = BottomPoints(level.bottom);
        // The bottom counts for the defenders only when they win the last trick: 70 points and 10
        // in the bottom at factor 1 make 80. The sum is formed in 64 bits and clamped to the range
        // of the record's field.
        const int64_t grown = int64_t(points) + int64_t(level.bottomCount) * level.bottomMultiplier;
        level.defendersPoints = static_cast<int>(std::clamp<int64_t>(grown, INT32_MIN, INT32_MAX));
    }

    // AdvanceLevels writes the level change into the record and returns the ace arrivals.
    int defendersWentUp = 0;
    int aceArrivals = 0;
    level.aceArrivals = AdvanceLevels(result, word1, &defendersWentUp, &aceArrivals);
    std::copy(std::begin(m_chairLevels), std::end(m_chairLevels), level.levels);
    level.nextBanker = NextBanker(result, word1, defendersWentUp);

    return CCardGameLogic::FillResultRecord(result, word1, word2);
}

// Trump calling, burying and the exchange round.

namespace {

// The refusal texts of the server's call judging.
constexpr const char* kCallFailedText = " 反叫或者补叫失败。 chair %ld call main failed.";
constexpr const char* kNoLaterCallText = " 不允许补叫或反主，叫主失败。 chair %ld call main failed.";
constexpr const char* kNoReinforceText = " 不允许补叫，补叫失败。 chair %ld call main failed.";
constexpr const char* kNoOwnOverturnText = " 不允许反自己，反叫失败。 chair %ld call main failed.";

// Bit of the new-hand mode: the previous hand ended with a chair stopped at the ace.
constexpr int kModeStoppedAtAce = 0x2;

static_assert(kBuryRequestCodes == kBottomListSize, "a bury request carries the whole bottom area");

}  // namespace

// Checks a request against the table before any rule of calling is applied. The suit and rank sent
// along must agree with the card code, and the card must be in the chair's hand. A count of 0
// passes without a look at the card fields.
int CTrumpGameLogic::CheckCallRequest(const CallTrumpRequest* request)
{
    if (!request) return 0;
    const int chair = request->header.chair;
    if (!(m_status & TableStatus::kCalling) || !IsValidChair(chair)) {
        LogWrite("trump call of chair %d refused: no calling open for it (status 0x%x)", chair, m_status);
        return 0;
    }
    const int count = request->count;
    if (count == 0) return 1;   // a pass or the end of calling shows no card
    // One twin field: a call shows one card or both copies of it.
    if (count < 0 || count > m_packs || count > 2) {
        LogWrite("trump call of chair %d refused: %d cards shown", chair, count);
        return 0;
    }
    const int code = request->code;
    const int suit = GetCardSuit(code);
    const int rank = GetCardRank(code);
    if (CardIndexOf(code) < 0 || request->suit != suit || request->rank != rank || !IsInHand(chair, code)) {
        LogWrite("trump call of chair %d refused: card %d (suit %d, rank %d) is not held as claimed", chair, code,
                 request->suit, request->rank);
        return 0;
    }
    const int twin = request->twin;
    bool twinSound;
    if (count == 1) {
        twinSound = twin == kNoCard || (twin == kAutoChoiceMarker && request->endMarker == kAutoChoiceMarker);
    } else {
        // Both copies must be held under two different codes, or one card could be shown as a
        // pair.
        twinSound = CardIndexOf(twin) >= 0 && twin != code && GetCardSuit(twin) == suit &&
                    GetCardRank(twin) == rank && IsInHand(chair, twin);
    }
    if (!twinSound) {
        LogWrite("trump call of chair %d refused: %d cards of card %d shown with twin %d", chair, count, code, twin);
        return 0;
    }
    return 1;
}

// Applies the calling rules and records an accepted call. A request without a card ends the
// chair's calling and is counted once, so m_finishedCalling cannot run past the number of chairs.
// A call does not end it: the chair still has to pass before EndTrumpCalling can close.
int CTrumpGameLogic::CheckTrumpCall(const CallTrumpRequest* request)
{
    if (!CheckCallRequest(request)) return 0;
    const int chair = request->header.chair;
    const int count = request->count;
    if (count == 0) {
        if (!(m_chairState[chair] & ChairState::kCallingDone)) {
            m_chairState[chair] |= ChairState::kCallingDone;
            ++m_finishedCalling;
        }
        return 1;
    }

    const int suit = GetCardSuit(request->code);
    const int rank = GetCardRank(request->code);
    // Jokers call only with at least as many equal ones as there are packs, so with two packs it
    // takes a pair.
    const bool jokerCallAllowed = (m_ruleFlags & RuleFlags::kJokerCall) && count >= m_packs;
    // The refusal texts print the chair with %ld, which needs a long.
    const long logChair = chair;
    if (IsValidChair(m_callingChair)) {
        const TrumpCallEntry& standing = m_calls[m_callingChair];
        if (m_ruleFlags & RuleFlags::kNoCallAfterStanding) {
            LogWrite(kNoLaterCallText, logChair);
            LogWrite(kCallFailedText, logChair);
            return 0;
        }
        // A chair may act on its own standing call in two ways, each with a rule bit of its own:
        // the same suit again is a reinforcement, another suit an overturn.
        if (chair == m_callingChair) {
            if (suit == standing.suit && !(m_ruleFlags & RuleFlags::kReinforceOwnCall)) {
                LogWrite(kNoReinforceText, logChair);
                LogWrite(kCallFailedText, logChair);
                return 0;
            }
            if (suit != standing.suit && !(m_ruleFlags & RuleFlags::kOverturnOwnCall)) {
                LogWrite(kNoOwnOverturnText, logChair);
                LogWrite(kCallFailedText, logChair);
                return 0;
            }
        }
        // More cards win over fewer, so a pair of a suit overturns a single of any suit. Between
        // pairs a higher suit needs kOverturnLowerSuit, and an allowed pair of jokers beats a suit
        // pair or smaller jokers. One single never overturns another.
        bool accepted = false;
        if (count > standing.count) {
            accepted = suit != kSuitJokers || jokerCallAllowed;
        } else if (count == standing.count && count > 1) {
            if (suit != kSuitJokers)
                accepted = (m_ruleFlags & RuleFlags::kOverturnLowerSuit) && CompareCallKinds(suit, standing.suit) > 0;
            else   // big jokers overturn small ones
                accepted = jokerCallAllowed && (standing.suit != kSuitJokers || standing.rank < rank);
        }
        if (!accepted) {
            LogWrite(kCallFailedText, logChair);
            return 0;
        }
    } else if (suit == kSuitJokers && !jokerCallAllowed) {
        // Jokers call only where the rules allow it, first call or not.
        LogWrite(kCallFailedText, logChair);
        return 0;
    }

    m_callingChair = chair;
    TrumpCallEntry& entry = m_calls[chair];
    entry.code = request->code;
    entry.suit = suit;
    entry.rank = rank;
    entry.count = count;
    entry.second = request->twin;
    return 1;
}

int CTrumpGameLogic::CompareCallKinds(int suitA, int suitB)
{
    return suitA > suitB ? 1 : (suitA < suitB ? -1 : 0);
}

// Waits until all chairs have finished, then settles trump and banker, opens the burying, gives
// the banker the turn and hands over the bottom. The banker must be final before these last steps,
// as they work with m_banker. A joker call sets the trump suit to the jokers' own number, which
// leaves just jokers and level cards as trumps.
int CTrumpGameLogic::EndTrumpCalling()
{
    // Calling closes once: closing again would hand the bottom over twice.
    if (!(m_status & TableStatus::kCalling) || m_finishedCalling < m_chairCount) return 0;
    if (!IsValidChair(m_callingChair)) {
        m_trumpSuit = RandomBelow(4);
        m_callCount = 0;
    } else {
        m_trumpSuit = m_calls[m_callingChair].suit;
        m_callCount = m_calls[m_callingChair].count;
        const int banker = BankerAfterCalling();
        if (IsValidChair(banker) && banker != m_banker) {
            m_banker = banker;
            // The teams follow the new banker, so the banker's team stays the banker side.
            AssignTeams();
        }
    }
    EnterBuryPhase();
    FirstToActAfterCalling();
    GiveBottomToBanker();
    return 1;
}

int CTrumpGameLogic::BankerAfterCalling()
{
    if (!IsValidChair(m_callingChair)) return m_banker;
    // The first hand's banker is only drawn for the deal; the call decides it.
    if (m_roundNumber <= 1 || (m_newHandMode & kModeStoppedAtAce)) return m_callingChair;
    return m_banker;
}

int CTrumpGameLogic::EnterBuryPhase()
{
    ClearStatusBits(TableStatus::kCalling);
    return SetStatusBits(TableStatus::kBurying);
}

int CTrumpGameLogic::FirstToActAfterCalling()
{
    BankerActs();
    return m_currentChair;
}

// The bottom is the tail of the card records: with 108 cards and 8 in the bottom, places 100 to
// 107. A record count that differs from m_cards moves nothing. For each card the banker's hand and
// the record change together; the result is the number moved.
int CTrumpGameLogic::GiveBottomToBanker()
{
    const int cards = m_records.GetSize();
    if (!IsValidChair(m_banker) || cards != m_cards || m_bottomCards <= 0 || m_bottomCards > cards) return 0;
    int moved = 0;
    for (int i = cards - m_bottomCards; i < cards; ++i) {
        CardOwnerEntry* r = m_records.GetAt(i);
        // Only cards still in the deck: the bottom is handed over once.
        if (!r || r->state != kCardInDeck || !IncrementCard(m_banker, r->code)) continue;
        r->state = kCardInHand;
        r->owner = m_banker;
        ++moved;
    }
    return moved;
}

int CTrumpGameLogic::AfterBuryPhase()
{
    ClearStatusBits(TableStatus::kBurying);
    return SetStatusBits(TableStatus::kPlaying);
}

int CTrumpGameLogic::FirstToActAfterBury()
{
    BankerActs();
    return m_currentChair;
}

bool CTrumpGameLogic::IsBuryFromBanker(const BuryRequest& request)
{
    // Only the banker, and only while burying: another client's automatic
    // bury after a time-out must not take a second eight cards.
    if (!(m_status & TableStatus::kBurying) || !IsValidChair(m_banker) || request.header.chair != m_banker) {
        LogWrite("bury of chair %d refused: the banker is chair %d (status 0x%x)", request.header.chair, m_banker, m_status);
        return false;
    }
    return true;
}

// The phase changes only after the cards are taken, so a refused bury leaves the table in the bury
// phase and the banker can send another.
int CTrumpGameLogic::BuryBottom(BuryRequest* request)
{
    if (!request || !IsBuryFromBanker(*request)) return 0;
    if (!TakeBuriedCards(request)) return 0;
    AfterBuryPhase();
    FirstToActAfterBury();
    return 1;
}

// Moves the banker's cards into the bottom. All cards are checked before the first change, so a
// refusal leaves hand and records as they were. After that the hand, the records and m_bottom
// change in step; places past the bottom's size hold -1.
int CTrumpGameLogic::TakeBuriedCards(const BuryRequest* request)
{
    if (!request || !IsValidChair(m_banker)) return 0;
    const int n = m_bottomCards;
    // Only the bottom's own places count: past them the sender's record holds
    // zeros, and a zero would read as the two of diamonds.
    int codes[kBottomListSize];
    FillMinusOne(codes, kBottomListSize);
    std::copy(request->codes, request->codes + n, codes);
    // All or nothing: every card must be a different card of the banker's hand.
    if (CountNonNegative(codes, n) != n || !HasCardsN(m_banker, codes, n)) {
        LogWrite("bury of chair %d refused: the cards are not %d cards of the banker's hand", request->header.chair, n);
        return 0;
    }
    for (int i = 0; i < n; ++i) {
        CardOwnerEntry* r = m_records.GetAt(RecordIndexOf(codes[i]));
        if (!r) continue;   // held, so never
        DecrementCard(m_banker, codes[i]);
        r->state = kCardInBottom;
        r->owner = m_banker;
    }
    std::copy(codes, codes + kBottomListSize, m_bottom);
    return 1;
}
