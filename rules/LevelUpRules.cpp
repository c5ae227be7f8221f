#include "rules/LevelUpRules.h"

#include <algorithm>
#include <cstring>

#include "transport/Log.h"
#include "rules/CardLists.h"
#include "rules/GameRequests.h"
#include "rules/HandRecords.h"
#include "rules/RuleFlags.h"
#include "rules/ServerSettings.h"

CLevelUpRules::CLevelUpRules(int roomId, int tableNumber, int levelIndexFactor, int chairCount, int ruleFlags,
                             int tableWord, int chairLimit, int cards, int packs, int handListSize, int bottomCards,
                             int pointsThreshold, int indexSpace, int indexesPerSuit, int orderSize,
                             const int* tractorMinLengths, int thinkSeconds, int tableClockA, int tableClockB,
                             int highestBid, int lowestBid, int defaultBid, int trumpCallSeconds,
                             int /*burySeconds*/, int pointsPerLevel, int firstLevel, int lastLevel)
    // The bury time is the server's setting, whatever the caller passes.
    : CTrumpGameLogic(roomId, tableNumber, levelIndexFactor, chairCount, ruleFlags, tableWord, chairLimit, cards,
                      packs, handListSize, bottomCards, indexSpace, indexesPerSuit, orderSize, tractorMinLengths,
                      thinkSeconds, tableClockA, tableClockB, highestBid, lowestBid, defaultBid, trumpCallSeconds,
                      ReadServerSetting(kBottomWaitSection, kBottomTimeKey, kDefaultBottomTime), pointsPerLevel,
                      firstLevel, lastLevel)
{
    m_pointsThreshold = pointsThreshold;
    CLevelUpRules::Reset(1);
    m_threePack = 0;
    m_restartFlag = 1;
}

CLevelUpRules::~CLevelUpRules()
{
    CLevelUpRules::Reset(1);
}

void CLevelUpRules::Reset(int full)
{
    CTrumpGameLogic::Reset(full);
    if (full) {
        std::fill(std::begin(m_quitCounters), std::end(m_quitCounters), 0);
        m_leastRank = ReadServerRoomSetting(kLeastRankSection, m_roomId, 0);
        m_leastBout = ReadServerRoomSetting(kLeastBoutSection, m_roomId, 0);
        std::memset(m_roundHistory, 0, sizeof m_roundHistory);
        m_handsSinceAce = 0;
        m_restartFlag = 1;
    }
    m_presetDealChair = -1;
    std::fill(std::begin(m_bottom), std::end(m_bottom), -1);
    m_bottomNoPlainTrump = 0;
    m_reservedWord = 0;
    m_reservedWord2 = 0;
    std::fill(std::begin(m_autoPlay), std::end(m_autoPlay), 0);
    ++m_handsSinceAce;
    m_randomTrumpRank = 0;
    for (auto& list : m_capturedPoints) std::fill(std::begin(list), std::end(list), -1);
    for (auto& list : m_lastTrick) std::fill(std::begin(list), std::end(list), -1);
    std::fill(std::begin(m_doubleChance), std::end(m_doubleChance), -1);
    std::fill(std::begin(m_exemption), std::end(m_exemption), -1);
}

int CLevelUpRules::GetCardSuit(int code)
{
    return CardSuitOf(code);
}

int CLevelUpRules::GetCardRank(int code)
{
    return CardRankOf(code);
}

int CLevelUpRules::CodeOfSuitRank(int suit, int rank)
{
    return CTrumpGameLogic::CodeOfSuitRank(suit, rank);
}

// Start of a hand, preset deals and the saved deal.

int CLevelUpRules::StartHand()
{
    m_restartFlag = 0;
    m_banker = ChooseBanker();
    m_firstChair = ChooseFirstChair();
    // The preset-deal path (dealing the saved deal again) stays off.
    int dealt = ShuffleAndDeal();
    m_thinkSeconds = ReadServerRoomSetting(kFirstThrowTimeSection, m_roomId, kDefaultThrowTime);
    m_secondThrowTime = ReadServerRoomSetting(kOtherThrowTimeSection, m_roomId, kDefaultThrowTime);
    return dealt;
}

int CLevelUpRules::BuildCardOwnerList(const int (*hands)[39], const int* bottom)
{
    const int rounds = HandSize();
    const int bottomCards = m_bottomCards;
    if (!hands || !bottom || m_chairCount != kRulesChairs || rounds < 0 || rounds > 39 ||
        rounds * kRulesChairs + bottomCards != m_cards) {
        LogWrite("preset deal refused: %d chairs, %d cards", m_chairCount, m_cards);
        return 0;
    }
    // Round by round, one card per chair, then the bottom: the order of a deal.
    int codes[kCardCodeCount];
    int n = 0;
    for (int d = 0; d < rounds; ++d)
        for (int k = 0; k < kRulesChairs; ++k) codes[n++] = hands[k][d];
    for (int i = 0; i < bottomCards; ++i) codes[n++] = bottom[i];

    m_records.RemoveAll();
    std::memset(m_handCounts, 0, sizeof m_handCounts);
    if (BuildCardRecords(codes, n) != n) {
        m_records.RemoveAll();
        LogWrite("preset deal refused: the hands are not a deck");
        return 0;
    }
    for (int i = 0; i < rounds * kRulesChairs; ++i) {
        CardOwnerEntry* r = m_records.GetAt(i);
        int chair = i % kRulesChairs;
        r->state = kCardInHand;
        r->owner = chair;
        r->word1 = 0;
        ++m_handCounts[chair][CardIndexOf(r->code)];
    }
    std::fill(std::begin(m_bottom), std::end(m_bottom), -1);
    for (int i = 0; i < bottomCards; ++i) {
        m_records.GetAt(rounds * kRulesChairs + i)->word1 = 0;
        m_bottom[i] = bottom[i];
    }
    return 1;
}

int CLevelUpRules::CatchTableCardInfo()
{
    constexpr int kHandRoom = 39;
    constexpr int kBottomRoom = 10;
    if (m_chairCount != kRulesChairs || m_banker < 0 || m_banker >= kRulesChairs) return 0;
    int hands[kRulesChairs][kHandRoom];
    int held[kRulesChairs] = {};
    int bottom[kBottomRoom];
    int inBottom = 0;
    for (auto& hand : hands) std::fill(std::begin(hand), std::end(hand), -1);
    std::fill(std::begin(bottom), std::end(bottom), -1);
    for (const CardOwnerEntry& r : m_records) {
        if (r.state == kCardInBottom) {
            if (inBottom < kBottomRoom) bottom[inBottom++] = r.code;
        } else if (r.owner >= 0 && r.owner < kRulesChairs && held[r.owner] < kHandRoom) {
            hands[r.owner][held[r.owner]++] = r.code;
        }
    }
    const int rounds = std::clamp(HandSize(), 0, kHandRoom);
    const int bottomCards = std::min(m_bottomCards, kBottomRoom);
    std::fill(std::begin(m_savedDeal), std::end(m_savedDeal), -1);
    m_savedDeal[0] = m_level;
    m_savedDeal[1] = m_banker;
    m_savedDeal[2] = m_banker;
    int n = 3;
    for (int d = 0; d < rounds; ++d)
        for (int k = 0; k < kRulesChairs && n < kSavedDealSize; ++k)
            m_savedDeal[n++] = hands[(m_banker + k) % kRulesChairs][d];
    for (int i = 0; i < bottomCards && n < kSavedDealSize; ++i) m_savedDeal[n++] = bottom[i];
    LogWrite("CatchTableCardInfo %d %d", m_firstChair, m_banker);
    return 1;
}

// Card types and tractors.

int CLevelUpRules::ClassifyCards(const int* list, int n, int trumpSuit, int level)
{
    return CTrumpGameLogic::ClassifyCards(list, n, trumpSuit, level);
}

int CLevelUpRules::ClassifyPlay(const int* list, int n, int trumpSuit, int level)
{
    return CTrumpGameLogic::ClassifyPlay(list, n, trumpSuit, level);
}

int CLevelUpRules::IsLevelGap(int suitA, int rankA, int suitB, int rankB, int trumpSuit, int level)
{
    if (CTrumpGameLogic::IsLevelGap(suitA, rankA, suitB, rankB, trumpSuit, level)) return 1;
    // With the two as level, the three and the ace stand on both sides of it.
    return level == kRankTwo && suitA != kSuitJokers &&
           ((rankA == 2 && rankB == kRankAce) || (rankA == kRankAce && rankB == 2));
}

// Fixed results.
int CLevelUpRules::GetTableInfoSize() { return 2764; }
int CLevelUpRules::GetStartInfoSize() { return 240; }
int CLevelUpRules::GetResultSize() { return 1416; }
int CLevelUpRules::BottomMultiplier(const int* /*lastTrickPlay*/) { return 0; }

// Points, levels, bankers and the end of a hand.

namespace {

// The bottom's places, and the places of a play its joker weights are counted from.
constexpr int kBottomPointCards = 8;
// Defenders' points that send the banker side back to the ace.
constexpr int kCrushingPoints = 140;
// End flags of the court rules and of the 140-point rule.
constexpr int kJackRuleFlag = 0x10;
constexpr int kQueenRuleFlag = 0x20;
constexpr int kKingRuleFlag = 0x40;
constexpr int kCrushingFlag = 0x80;
// Flag words of the players: every one asks for a random first level; score protection allowed.
constexpr int kRandomFirstLevelFlag = 0x10;
constexpr int kScoreProtectFlag = 0x800;
// Score units of a finished circuit in the least-rank match.
constexpr int kCircuitUnits = 20;
constexpr int kCircuitUnitsWithBouts = 5;
// Team factors of the least-rank match.
constexpr int kOwnFactorOfLeastRank = -15;
constexpr int kOwnFactorBase = 5;
constexpr int kLongWithoutAce = 5;
constexpr int kVeryLongWithoutAce = 20;
constexpr int kLongWithoutAceFactor = 5;

// Levels in the order of the least-rank rules: the ace counts as 0.
int AceAsZero(int level)
{
    return level == kRankAce ? 0 : level;
}

bool IsCourtOrTen(int level)
{
    return level >= kRankTen && level <= kRankKing;
}

bool IsCourt(int level)
{
    return level >= kRankJack && level <= kRankKing;
}

bool IsSingleOrPair(int type)
{
    return type == CardType::kSingle || type == CardType::kPair;
}

// A chair's play in the trick just closed: its cards into out (-1 filled)
// and its type, 0 when it made none.
int PlayOfChair(const int (*plays)[kPlayListSize], const int* playChairs, const int* playTypes, int count, int chair,
                int* out)
{
    FillMinusOne(out, kPlayListSize);
    if (chair < 0) return CardType::kInvalid;
    for (int k = 0; k < count; ++k) {
        if (playChairs[k] != chair) continue;
        std::copy(plays[k], plays[k] + kPlayListSize, out);
        return playTypes[k];
    }
    return CardType::kInvalid;
}

int ClampToInt(int64_t value)
{
    return static_cast<int>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

}  // namespace

int CLevelUpRules::AssignTeams()
{
    std::fill(std::begin(m_team), std::end(m_team), -1);
    if (!ValidChair(m_banker)) {
        LogWrite("table %d: no teams without a banker (chair %d)", m_tableNumber, m_banker);
        return 0;
    }
    // The banker and the chair opposite against the other two.
    const int partner = (m_banker + 2) % m_chairCount;
    for (int chair = 0; chair < m_chairCount; ++chair) m_team[chair] = chair == m_banker || chair == partner ? 0 : 1;
    return 2;
}

int CLevelUpRules::IsSameTeam(int chairA, int chairB)
{
    if (!ValidChair(chairA) || !ValidChair(chairB)) return 0;
    return chairA == chairB || (m_team[chairA] >= 0 && m_team[chairA] == m_team[chairB]) ? 1 : 0;
}

int CLevelUpRules::ChooseBanker()
{
    // The first hand draws the banker; after that the deal passes by the results.
    if (m_roundNumber <= 1) return CTableLogic::ChooseBanker();
    return ValidChair(m_banker) ? m_banker : 0;
}

int CLevelUpRules::BankerForNewHand(const RoundResultRecord* previous, int /*word*/)
{
    if (previous && ValidChair(previous->level.nextBanker)) return previous->level.nextBanker;
    return ValidChair(m_banker) ? m_banker : 0;
}

int CLevelUpRules::NextBanker(const RoundResultRecord* /*result*/, int /*word*/, int defendersWentUp)
{
    // No random banker after an ace arrival in this game.
    return NextBankerInTurn(defendersWentUp);
}

int CLevelUpRules::TrumpRankOfHand()
{
    if (m_roundNumber > 1) {
        m_randomTrumpRank = 0;
        if (ValidChair(m_banker) && m_chairLevels[m_banker] >= kRankTwo && m_chairLevels[m_banker] <= kRankAce)
            return m_chairLevels[m_banker];
        return m_level;
    }
    // A match starts at the ace, or, when every player asks for it, at a
    // random rank from two to ten kept for the whole hand.
    if (!AllHaveFlag(m_chairFlags, m_chairCount, kRandomFirstLevelFlag)) return kRankAce;
    if (m_randomTrumpRank < kRankTwo || m_randomTrumpRank > kRankTen) m_randomTrumpRank = DrawBelow(kRankTen) + 1;
    return m_randomTrumpRank;
}

int CLevelUpRules::InitLevels()
{
    if (m_roundNumber > 1) return 1;
    const int level = TrumpRankOfHand();
    for (int chair = 0; chair < m_chairCount; ++chair) m_chairLevels[chair] = level;
    return 1;
}

int CLevelUpRules::BottomPoints(const int* bottom8)
{
    if (!bottom8) return 0;
    int points = 0;
    for (int i = 0; i < kBottomPointCards; ++i) {
        if (GetCardSuit(bottom8[i]) != kSuitJokers) continue;
        points += GetCardRank(bottom8[i]) == kRankBigJoker ? 3 : 2;
    }
    return points;
}

int CLevelUpRules::LevelsFromPoints(RoundResultRecord* result, int /*word*/, int* outDefendersWentUp)
{
    int up = 0;
    int levels = 0;
    if (result) {
        ResultLevelPart& part = result->level;
        const int points = part.defendersPoints;
        if (points >= m_pointsThreshold) up = 1;

        // The last trick's winning play: a joker, or a level card at jack,
        // queen or king, taken by the defenders lifts them whatever their points.
        int play[kPlayListSize];
        const int type = PlayOfChair(m_plays, m_playChairs, m_playTypes, m_chairCount, m_currentChair, play);
        const int first = FirstValid(play, kPlayListSize);
        const bool tookLast = part.defendersTookLastTrick != 0;
        const bool liftingCard = GetCardSuit(first) == kSuitJokers ||
                                 (GetCardSuit(first) >= 0 && GetCardRank(first) == m_level && IsCourt(m_level));
        part.lastTrickRule = 0;
        if (tookLast && (IsSingleOrPair(type) || type == CardType::kPairTractor) && liftingCard) {
            up = 1;
            part.lastTrickRule = 1;
        }

        if (!up) {
            const int step = m_pointsPerLevel;
            if (step <= 0)
                levels = 0;
            else if (points <= 0)
                levels = m_pointsThreshold / step + 1;
            else
                levels = (m_pointsThreshold - points) / step + (points % step != 0 ? 1 : 0);
        } else if (tookLast && IsSingleOrPair(type)) {
            levels += BottomPoints(play);
        }
        const int bottomCount = BottomPoints(part.bottom);
        levels += bottomCount;
        if (up && bottomCount > 0) --levels;
    }
    if (outDefendersWentUp) *outDefendersWentUp = up;
    return levels;
}

int CLevelUpRules::RaiseLevel(int chair, int steps, int* aceArrivals)
{
    if (!ValidChair(chair)) return 0;
    int level = m_chairLevels[chair];
    for (int i = 0; i < steps; ++i) {
        level = level >= kRankAce || level < kRankTwo ? kRankTwo : level + 1;
        if (level == kRankAce) {
            if (aceArrivals) ++*aceArrivals;
            if (m_ruleFlags & RuleFlags::kStopAtAce) break;
            continue;
        }
        // Ten, jack, queen and king must each be played.
        if (IsCourtOrTen(level)) break;
    }
    m_chairLevels[chair] = level;
    return level;
}

int CLevelUpRules::AdvanceLevels(RoundResultRecord* result, int word, int* outDefendersWentUp, int* outAceArrivals)
{
    int up = 0;
    int aces = 0;
    if (result) {
        int oldLevels[kMaxChairs];
        const int levels = RaiseWinningSide(result, word, &up, &aces, oldLevels);
        int64_t change = levels;

        // A defender's single or pair of level cards at jack, queen or king
        // sends the banker side back down.
        const int drop = m_level == kRankJack ? 10 : m_level == kRankQueen ? 6 : m_level == kRankKing ? 3 : 0;
        const int flag = m_level == kRankJack ? kJackRuleFlag : m_level == kRankQueen ? kQueenRuleFlag : kKingRuleFlag;
        if (drop && up && ValidChair(m_currentChair) && !IsSameTeam(m_currentChair, m_banker)) {
            int play[kPlayListSize];
            const int type = PlayOfChair(m_plays, m_playChairs, m_playTypes, m_chairCount, m_currentChair, play);
            const int first = FirstValid(play, kPlayListSize);
            const int suit = GetCardSuit(first);
            if (IsSingleOrPair(type) && suit >= 0 && suit != kSuitJokers && GetCardRank(first) == m_level) {
                for (int chair = 0; chair < m_chairCount; ++chair) {
                    if (!IsSameTeam(chair, m_banker)) continue;
                    const int level = m_chairLevels[chair] - drop;
                    m_chairLevels[chair] = level <= 0 ? kRankAce : level;
                }
                change += drop;
                m_endFlags |= flag;
            }
        }

        // A crushing defence: the banker side starts the circuit again.
        if (result->level.defendersPoints >= kCrushingPoints) {
            if (m_level != kRankAce) change += m_level;
            m_endFlags |= kCrushingFlag;
            for (int chair = 0; chair < m_chairCount; ++chair)
                if (IsSameTeam(chair, m_banker)) m_chairLevels[chair] = kRankAce;
        }

        if (aces > 0) {
            // A circuit is over: every chair starts the next one at the ace.
            for (int chair = 0; chair < m_chairCount; ++chair) m_chairLevels[chair] = kRankAce;
            m_handsSinceAce = 0;
        } else {
            for (int chair = 0; chair < m_chairCount; ++chair)
                m_chairLevels[chair] = SettleLevel(oldLevels[chair], m_chairLevels[chair]);
        }
        result->level.levelChange = ClampToInt(std::max<int64_t>(change < 0 ? -change : change, 1));
    }
    if (outDefendersWentUp) *outDefendersWentUp = up;
    if (outAceArrivals) *outAceArrivals = aces;
    return aces;
}

int CLevelUpRules::LevelDistance(int levelA, int levelB)
{
    const int a = AceAsZero(levelA);
    const int b = AceAsZero(levelB);
    return a > b ? a - b : b - a;
}

// The end of a match.

int CLevelUpRules::MustContinueMatch(const RoundResultRecord* result)
{
    if (result) {
        const int next = result->level.nextBanker;
        const bool nextBankerKnown = ValidChair(next) && next < kResultChairs;
        if (m_leastRank != 0 && result->level.aceArrivals <= 0 && nextBankerKnown &&
            AceAsZero(result->level.levels[next]) <= m_leastRank && (m_leastBout == 0 || m_roundNumber < m_leastBout))
            return 1;
        if (m_leastBout != 0 && m_roundNumber > 0 && m_roundNumber < m_leastBout) return 1;
    }
    m_restartFlag = 1;
    return 0;
}

int CLevelUpRules::IsMatchOver(int /*word*/, int matchLimit)
{
    if (m_status & TableStatus::kGameRunning) return 1;
    if (matchLimit != 0 && matchLimit >= m_matchCounter) return 1;
    const int level = AceAsZero(m_level);
    const bool enoughBouts = m_leastBout == 0 || m_roundNumber < m_leastBout;
    if (m_leastRank == 0 || m_leastRank < level)
        return m_leastBout != 0 && m_roundNumber > 0 && m_roundNumber < m_leastBout ? 1 : 0;
    if ((m_chairLevels[0] != m_chairLevels[1] || m_level != kRankAce) && enoughBouts) return 1;
    return 0;
}

int CLevelUpRules::CanRestart()
{
    return !(m_status & TableStatus::kGameRunning) && m_restartFlag ? 1 : 0;
}

// Scores.

int CLevelUpRules::ComputeScoreDeltas(const RoundResultRecord* result, int /*word*/, int* outScoreDeltas,
                                      int* outSilverDeltas)
{
    if (!result || !outScoreDeltas) return 0;
    const int chairs = m_chairCount;
    for (int chair = 0; chair < chairs; ++chair) outScoreDeltas[chair] = 0;
    if (outSilverDeltas)
        for (int chair = 0; chair < chairs; ++chair) outSilverDeltas[chair] = 0;

    // Units for each banker-side chair; the defenders get the opposite.
    int64_t units = 0;
    if (m_leastRank == 0 || m_leastBout != 0) units = int64_t(m_scoreBase) * result->level.levelChange;
    if (m_leastRank != 0 && result->level.aceArrivals > 0)
        units = int64_t(m_scoreBase) * (m_leastBout != 0 ? kCircuitUnitsWithBouts : kCircuitUnits);
    if (!result->table.bankerSideKeeps) units = -units;
    for (int chair = 0; chair < chairs; ++chair)
        outScoreDeltas[chair] = ClampToInt(IsSameTeam(chair, m_banker) ? units : -units);

    if (outSilverDeltas && m_silverMode && m_silverBase != 0 && m_scoreBase != 0)
        for (int chair = 0; chair < chairs; ++chair)
            outSilverDeltas[chair] = ClampToInt(int64_t(outScoreDeltas[chair]) * m_silverBase / m_scoreBase);
    return 1;
}

int CLevelUpRules::ApplyScoreProtection(const RoundResultRecord* /*result*/, int /*word*/, int* scoreDeltas,
                                        int /*word2*/)
{
    if (!scoreDeltas || !ReadServerSetting(kScoreProtectSection, kProtectOpenKey, 0)) return 0;
    const int doubleChance = ReadServerSetting(kScoreProtectSection, kDoubleChanceKey, 0);
    const int exemptChance = ReadServerSetting(kScoreProtectSection, kExemptOpenKey, 0);
    SeedRandomSource(Now());
    for (int chair = 0; chair < std::min(m_chairCount, kRulesChairs); ++chair) {
        const TableUserEntry* player = PlayerAt(chair);
        if (!player || !(player->flags & kScoreProtectFlag)) continue;
        int& delta = scoreDeltas[chair];
        if (delta > 0 && m_doubleChance[chair] > 0) {
            if (DrawBelow(100) < doubleChance) {
                delta = ClampToInt(int64_t(delta) * 2);
                m_doubleChance[chair] = ClampToInt(int64_t(m_doubleChance[chair]) + 100);
            }
        } else if (delta < 0 && m_exemption[chair] > 0) {
            if (DrawBelow(100) < exemptChance) {
                delta = 0;
                m_exemption[chair] = ClampToInt(int64_t(m_exemption[chair]) + 100);
            }
        }
    }
    return 0;
}

int CLevelUpRules::TeamFactor(int chairA, int chairB, int /*word*/)
{
    if (!ValidChair(chairA) || !ValidChair(chairB)) return 0;
    if (m_leastRank == 0 || m_leastBout != 0) {
        if (chairA == chairB) return -BottomPoints(m_bottom) - kOwnFactorBase;
        return IsSameTeam(chairA, chairB) ? 0 : 1;
    }
    if (chairA == chairB) return kOwnFactorOfLeastRank;
    // Partners are measured against the chair after the first.
    const int other = IsSameTeam(chairA, chairB) ? NextChair(chairA) : chairB;
    if (!ValidChair(other)) return 0;
    int factor = AceAsZero(m_chairLevels[chairA]) - AceAsZero(m_chairLevels[other]);
    if (factor < 0) return 0;
    if (m_handsSinceAce > kVeryLongWithoutAce)
        factor += kLongWithoutAceFactor;
    else if (m_handsSinceAce > kLongWithoutAce)
        factor = std::max(factor, kLongWithoutAceFactor);
    return std::max(factor, 1);
}


// Lead and follow checks, the throw check and the trick.

namespace {

// Before a least-rank match the chairs have this long to get ready.
constexpr int64_t kReadyWaitMs = 90001;

}  // namespace

int CLevelUpRules::CheckLeadPlay(const int* hand, const int* play, int n, int trumpSuit, int level)
{
    if (!hand || !play || n <= 0) return 0;
    const int type = ClassifyPlay(play, n, trumpSuit, level);
    if (type != CardType::kThrow) return type;
    // A throw is of one class; of the trumps it is refused.
    const int cardClass = SuitOrTrump(FirstValid(play, n), trumpSuit, level);
    if (cardClass < 0 || cardClass == trumpSuit) return 0;
    int thrown[kCountArraySize] = {};
    int held[kCountArraySize] = {};
    CountPlayList(play, n, thrown);
    CountCards(hand, n, held);
    if (CountOfClass(thrown, cardClass, trumpSuit, level) >= CountOfClass(held, cardClass, trumpSuit, level))
        return CardType::kThrow;
    // Every card of the class kept back must rank below every thrown card.
    for (int kept = 1; kept < kCountArraySize; ++kept) {
        if (held[kept] - thrown[kept] <= 0 || ClassOfIndex(kept, trumpSuit, level) != cardClass) continue;
        for (int index = 1; index < kCountArraySize; ++index)
            if (thrown[index] > 0 && CompareCardIndex(index, kept, 0, 0, trumpSuit, level) < 0) return 0;
    }
    return CardType::kThrow;
}

int CLevelUpRules::CheckFollowPlay(const int* hand, int n, const int* play, int playCount, int leadClass,
                                   int leadCount, const int* lead, int trumpSuit, int level)
{
    return CTrumpGameLogic::CheckFollowPlay(hand, n, play, playCount, leadClass, leadCount, lead, trumpSuit, level);
}

int CLevelUpRules::CheckThrow(const int* throwCounts, int thrower, const int (*allCounts)[kCountArraySize],
                              int pick, int* out, int trumpSuit, int level)
{
    if (pick) return CTrumpGameLogic::CheckThrow(throwCounts, thrower, allCounts, pick, out, trumpSuit, level);
    if (!allCounts || !ValidChair(thrower) || !HoldsOnlyCards(throwCounts)) return 0;
    const int cardClass = SingleClassOf(throwCounts, trumpSuit, level);
    if (cardClass < 0 || cardClass == trumpSuit) return 0;
    const int row = cardClass * m_indexesPerSuit;
    // King, king, ace or king, ace, ace of one suit: nobody can hold more.
    if (level != kRankAce && SumInts(throwCounts, kCountArraySize) == 3 &&
        throwCounts[row + kRankKing] + throwCounts[row + kRankAce] == 3)
        return 1;
    // The thrower's whole class holds unless another chair keeps a court card or an ace of it.
    if (CountOfClass(throwCounts, cardClass, trumpSuit, level) >=
        CountOfClass(allCounts[thrower], cardClass, trumpSuit, level)) {
        bool highOutside = false;
        for (int chair = 0; chair < m_chairCount && !highOutside; ++chair) {
            if (chair == thrower) continue;
            for (int rank : {kRankQueen, kRankKing, kRankAce})
                if (rank != level && allCounts[chair][row + rank] > 0) highOutside = true;
        }
        if (!highOutside) return 1;
    }
    return CTrumpGameLogic::CheckThrow(throwCounts, thrower, allCounts, 0, out, trumpSuit, level);
}

int CLevelUpRules::ValidatePlay(int chair, const int* play, int count, int* out)
{
    // Only the chair whose turn it is, and only once tricks are played: the
    // other clients also send the play of a chair whose time ran out, and a
    // play taken while trump is called, buried or exchanged, or a second play
    // of a chair in one trick, would be recorded as a play of the trick.
    if (!(m_status & TableStatus::kPlaying) || !IsValidChair(chair) || chair != m_currentChair) {
        if (out) FillMinusOne(out, kPlayListSize);
        LogWrite("table %d: play of chair %d refused: the turn is chair %d's (status 0x%x)", m_tableNumber, chair,
                 m_currentChair, m_status);
        return 0;
    }
    return CTrumpGameLogic::ValidatePlay(chair, play, count, out);
}

int CLevelUpRules::RecordPlay(int chair, const int* play, int type)
{
    if (!CTrumpGameLogic::RecordPlay(chair, play, type)) return 0;
    // The winner so far, after every play.
    if (m_playsInTrick > 0) m_winningPlay = FindTrickWinner();
    return 1;
}

int CLevelUpRules::CollectTrickPoints(const int* play, int word1, int word2)
{
    const bool closes = m_playsInTrick >= m_chairCount - 1;
    const int points = CTrumpGameLogic::CollectTrickPoints(play, word1, word2);
    if (closes) {
        for (int i = 0; i < std::min(m_chairCount, static_cast<int>(kMaxChairs)); ++i) {
            const int chair = m_playChairs[i];
            if (ValidChair(chair)) std::copy(std::begin(m_plays[i]), std::end(m_plays[i]), m_lastTrick[chair]);
        }
    }
    return points;
}

int CLevelUpRules::TrickWinner()
{
    return CTrumpGameLogic::TrickWinner();
}

int CLevelUpRules::FindTrickWinner()
{
    // The plays of the open trick up to the one just recorded.
    return WinningPlayOf(m_playsInTrick + 1);
}

int CLevelUpRules::GetTrickWinnerChair()
{
    if (m_winningPlay < 0 || m_winningPlay >= std::min(m_chairCount, static_cast<int>(kMaxChairs))) return -1;
    return m_playChairs[m_winningPlay];
}

int CLevelUpRules::IsThinkTimeOver(int chair)
{
    if (chair >= 0 && chair < kRulesChairs && m_autoPlay[chair]) return 1;
    if (!ValidChair(m_currentChair) || m_currentChairClock == 0) return 0;
    return int64_t(Now() - m_currentChairClock) > int64_t(m_thinkSeconds) * 1000 ? 1 : 0;
}

int CLevelUpRules::ChairForTimeout(int defaultChair, int seconds)
{
    // With a least-rank match the chairs get 90 s to be ready before a game.
    if (m_leastRank != 0 && !(m_status & TableStatus::kGameRunning)) {
        if (int64_t(Now() - m_statusTime) < kReadyWaitMs) return defaultChair;
        for (int chair = 0; chair < m_chairCount; ++chair)
            if (!(m_chairState[chair] & ChairState::kActed)) return chair;
    }
    return CTrumpGameLogic::ChairForTimeout(defaultChair, seconds);
}

// The hand records.

namespace {

// A seated player's flag that takes the forced quit from the client's quit dialog.
constexpr int kNoForcedQuitFlag = 0x4000;

static_assert(kInfoChairs == CLevelUpRules::kRulesChairs);
static_assert(kRecordHistoryRounds == CLevelUpRules::kHistoryRounds);
static_assert(kRecordHandUsed == kHandListSize && kRecordHandUsed <= kRecordHandEntries);

// The hand a record shows its recipient: that chair's cards only, none with
// the omit-hand flag or for a chair that is none.
void FillRecordHand(CLevelUpRules& rules, int chair, int omitHand, int32_t* out)
{
    FillMinusOne(out, kRecordHandEntries);
    if (!omitHand) rules.GetHandCards(chair, out, kRecordHandUsed);
}

}  // namespace

// The fields that the start info and the table info share.
template <class Info>
void CLevelUpRules::FillInfoHead(Info& info) const
{
    info.roundNumber = m_roundNumber;
    info.leastRank = m_leastRank;
    info.silverBase = m_silverBase;
    info.scoreBase = m_scoreBase;
    info.banker = m_banker;
    info.currentChair = m_currentChair;
    info.firstChair = m_firstChair;
    info.dealBanker = m_dealBanker;
    info.trumpSuit = m_trumpSuit;
    info.level = m_level;
    info.exchangeSeconds = ReadServerSetting(kExchangeWaitSection, kExchangeTimeKey, kDefaultExchangeTime);
    info.thinkSeconds = m_thinkSeconds;
    info.trumpCallSeconds = m_trumpCallSeconds;
    info.burySeconds = m_burySeconds;
    info.tableClockA = m_tableClockA;
    info.tableClockB = m_tableClockB;
    info.noForcedQuit = AnyHasFlag(m_chairFlags, m_chairCount, kNoForcedQuitFlag) ? 1 : 0;
}

int CLevelUpRules::FillStartInfo(void* buffer, int size, int chair, int omitHand)
{
    if (!ClearRecordBuffer(buffer, size, sizeof(StartInfoRecord))) {
        LogWrite("table %d: no room for the start info (%d bytes)", m_tableNumber, size);
        return 0;
    }
    StartInfoRecord info{};
    FillInfoHead(info);
    FillRecordHand(*this, chair, omitHand, info.hand);
    std::copy_n(m_chairLevels, kInfoChairs, info.levels);
    std::memcpy(buffer, &info, sizeof info);
    return 1;
}

int CLevelUpRules::FillTableInfo(void* buffer, int size, int chair, int omitHand)
{
    if (!ClearRecordBuffer(buffer, size, sizeof(TableInfoRecord))) {
        LogWrite("table %d: no room for the table info (%d bytes)", m_tableNumber, size);
        return 0;
    }
    const int chairs = std::min(m_chairCount, kInfoChairs);
    TableInfoRecord info{};
    FillInfoHead(info);
    info.status = m_status;

    // The standing call, when there is one.
    info.callingChair = RecordChair(m_callingChair, m_chairCount);
    if (info.callingChair >= 0) {
        info.callCard = RecordCard(m_calls[info.callingChair].code);
        info.callCount = m_calls[info.callingChair].count;
    }

    // The open trick, or the one just closed until the next overwrites it.
    info.playsInTrick = m_playsInTrick;
    for (int k = 0; k < kInfoChairs; ++k) {
        FillMinusOne(info.plays[k], kInfoPlayEntries);
        info.playChairs[k] = -1;
        if (k >= chairs) continue;
        info.playChairs[k] = RecordChair(m_playChairs[k], m_chairCount);
        info.playTypes[k] = m_playTypes[k];
        for (int i = 0; i < kInfoPlayEntries; ++i) info.plays[k][i] = RecordCard(m_plays[k][i]);
    }

    // The dealt bottom is nobody's to see while trump is called, and only the
    // banker's while burying; once buried it is shown to the table.
    FillMinusOne(info.bottom, kInfoBottomEntries);
    const bool bottomHidden = (m_status & TableStatus::kCalling) != 0 ||
                              ((m_status & TableStatus::kBurying) != 0 && chair != m_banker);
    if (!bottomHidden)
        for (int i = 0; i < std::min(m_bottomCards, kInfoBottomEntries); ++i) info.bottom[i] = RecordCard(m_bottom[i]);

    // The defenders' point cards, chair by chair in the order captured.
    FillMinusOne(info.capturedPoints, kInfoCapturedEntries);
    int captured = 0;
    for (int c = 0; c < std::min(m_chairCount, kMaxChairs); ++c) {
        if (IsSameTeam(c, m_banker)) continue;
        const int count = std::clamp(m_capturedCount[c], 0, kPlayListSize);
        for (int i = 0; i < count && captured < kInfoCapturedEntries; ++i) {
            const int code = RecordCard(m_capturedPoints[c][i]);
            if (code >= 0) info.capturedPoints[captured++] = code;
        }
    }
    info.capturedCount = captured;

    for (int c = 0; c < chairs; ++c) {
        info.trickPoints[c] = m_trickPoints[c];
        info.handCounts[c] = HandCount(c);
    }
    FillRecordHand(*this, chair, omitHand, info.hand);
    std::copy_n(m_chairLevels, kInfoChairs, info.levels);
    std::copy_n(m_quitCounters, kInfoChairs, info.quitCounters);
    info.reservedWord = m_reservedWord2;
    std::copy_n(m_autoPlay, kInfoChairs, info.autoPlay);
    static_assert(sizeof info.history == sizeof m_roundHistory);
    std::memcpy(info.history, m_roundHistory, sizeof info.history);
    info.turnSeconds = CurrentChairClockMs() / 1000;
    std::memcpy(buffer, &info, sizeof info);
    return 1;
}

int CLevelUpRules::FillResultRecord(RoundResultRecord* result, int word1, int word2)
{
    if (!result) return 0;
    // The bottom, the points, the levels, the next banker and the table's part.
    if (!CTrumpGameLogic::FillResultRecord(result, word1, word2)) return 0;
    // A finished circuit of the least-rank match is scored at a fixed change.
    if (m_leastRank != 0 && result->level.aceArrivals > 0) result->level.levelChange = m_leastBout != 0 ? 5 : 20;

    // This game's bottom count: one less when the deal passes to the
    // defenders, and the joker weights of their last winning play on top when
    // it was a single, a pair or a tractor of pairs.
    ResultLevelPart& level = result->level;
    int bottomCount = BottomPoints(level.bottom);
    if (!result->table.bankerSideKeeps) {
        bottomCount = std::max(bottomCount - 1, 0);
        int lastPlay[kPlayListSize];
        FillMinusOne(lastPlay, kPlayListSize);
        GetPlayOf(m_currentChair, lastPlay);
        int lastType = CardType::kInvalid;
        for (int k = 0; k < std::min(m_chairCount, kMaxChairs); ++k)
            if (m_playChairs[k] == m_currentChair && m_currentChair >= 0) lastType = m_playTypes[k];
        if (level.defendersTookLastTrick && (lastType == CardType::kSingle || lastType == CardType::kPair ||
                                              lastType == CardType::kPairTractor))
            bottomCount += BottomPoints(lastPlay);
    }
    level.bottomCount = bottomCount;

    // Whatever the chairs still hold: nothing after a complete hand.
    for (int c = 0; c < kInfoChairs; ++c) FillRecordHand(*this, c, 0, result->game.hands[c]);

    // The running history stops at its last round.
    const int round = m_roundNumber;
    if (round >= 1 && round < kHistoryRounds) {
        for (int c = 0; c < std::min(m_chairCount, kRulesChairs); ++c) {
            const int64_t change = result->table.scoreChange[c];
            int* row = m_roundHistory[c];
            row[0] = static_cast<int>(std::clamp<int64_t>(row[0] + change, INT32_MIN, INT32_MAX));
            row[round] = static_cast<int>(std::clamp<int64_t>(row[round] + change, INT32_MIN, INT32_MAX));
        }
    }
    return 1;
}

// Trump calling, burying and the exchange round.

namespace {

constexpr int kRankNine = 8;

// Order of equal calls: hearts, diamonds, spades, clubs. Jokers, where the
// rules let them call at all, stand above every suit.
int CallKindRank(int suit)
{
    switch (suit) {
    case kSuitJokers: return 5;
    case kSuitHearts: return 4;
    case kSuitDiamonds: return 3;
    case kSuitSpades: return 2;
    case kSuitClubs: return 1;
    default: return 0;
    }
}

// Some card of the bottom could still be taken for a joker.
bool BottomHasExchangeableCard(CLevelUpRules& rules, const int* bottom, int n, int trumpSuit, int level)
{
    for (int i = 0; i < n; ++i)
        if (bottom[i] >= 0 && rules.IsExchangePairAllowed(kFirstJokerCode, bottom[i], trumpSuit, level)) return true;
    return false;
}

// The valid codes of a list in order; false for an entry that is neither a card nor -1.
bool CollectCards(CLevelUpRules& rules, const int* list, int n, int* out, int room, int* found)
{
    *found = 0;
    for (int i = 0; i < n; ++i) {
        if (list[i] == kNoCard) continue;
        if (rules.CardIndexOf(list[i]) < 0 || *found == room) return false;
        out[(*found)++] = list[i];
    }
    return true;
}

}  // namespace

int CLevelUpRules::CompareCallKinds(int suitA, int suitB)
{
    const int a = CallKindRank(suitA);
    const int b = CallKindRank(suitB);
    return a > b ? 1 : (a < b ? -1 : 0);
}

int CLevelUpRules::CanCallTrump(int code, int count, int chair, int standingCode, int standingCount,
                                int standingChair, int /*trumpSuit*/, int level)
{
    if (count <= 0 || count > m_packs) return 0;
    // Only level cards call; jokers never do in this game.
    const int suit = GetCardSuit(code);
    if (suit < 0 || suit >= kSuitJokers || GetCardRank(code) != level) return 0;
    if (standingChair < 0) return 1;

    const int standingSuit = GetCardSuit(standingCode);
    const bool pair = count >= 2;
    const bool standingPair = standingCount >= 2;
    if (chair == standingChair) {
        if (suit == standingSuit) return count > standingCount ? 1 : 0;
        if (!(m_ruleFlags & RuleFlags::kOverturnOwnCall) || !pair) return 0;
        return !standingPair || CompareCallKinds(suit, standingSuit) > 0 ? 1 : 0;
    }
    if (!pair) return 0;
    return !standingPair || CompareCallKinds(suit, standingSuit) > 0 ? 1 : 0;
}

int CLevelUpRules::CheckTrumpCall(const CallTrumpRequest* request)
{
    if (!CheckCallRequest(request)) return 0;
    const int chair = request->header.chair;
    const int count = request->count;
    if (count > 0) {
        const bool standing = IsValidChair(m_callingChair) != 0;
        const TrumpCallEntry* call = standing ? &m_calls[m_callingChair] : nullptr;
        if (!CanCallTrump(request->code, count, chair, call ? call->code : kNoCard, call ? call->count : 0,
                          standing ? m_callingChair : -1, m_trumpSuit, m_level))
            return 0;
        if (standing) {
            int total = 0;
            for (int c = 0; c < m_chairCount; ++c) total += m_calls[c].count;
            // A first call made with a pair is never overturned.
            if (total == call->count && call->count == 2) return 0;
        }
    }
    if (request->twin == kAutoChoiceMarker && request->endMarker == kAutoChoiceMarker) {
        for (int c = 0; c < m_chairCount; ++c) {
            if (m_chairState[c] & ChairState::kCallingDone) continue;
            m_chairState[c] |= ChairState::kCallingDone;
            ++m_finishedCalling;
        }
        return 1;
    }
    return CTrumpGameLogic::CheckTrumpCall(request);
}

int CLevelUpRules::FirstToActAfterCalling()
{
    BankerActs();
    return m_currentChair;
}

int CLevelUpRules::HasPlainCardOfSuit(const int* list, int n, int suit, int level)
{
    if (!list || n <= 0 || suit < 0 || suit >= kSuitJokers) return 0;
    for (int i = 0; i < n; ++i)
        if (GetCardSuit(list[i]) == suit && GetCardRank(list[i]) != level) return 1;
    return 0;
}

int CLevelUpRules::IsValidBottom(const int* chosen, const int* dealtBottom, int n, int trumpSuit, int level)
{
    if (!chosen || !dealtBottom || n <= 0 || n != m_bottomCards) return 0;
    for (int i = 0; i < n; ++i)
        if (CardIndexOf(chosen[i]) < 0) return 0;
    if (!NoDuplicates(chosen, n)) return 0;
    // A bottom without a plain trump stays as it was dealt.
    if (!HasPlainCardOfSuit(dealtBottom, n, trumpSuit, level)) return SameValueSet(chosen, n, dealtBottom, n) ? 1 : 0;
    for (int i = 0; i < n; ++i)
        if (GetCardSuit(chosen[i]) != kSuitJokers && GetCardRank(chosen[i]) == level) return 0;
    return 1;
}

int CLevelUpRules::AutoChooseBury(int chair, int* out32)
{
    if (!out32) return 0;
    FillMinusOne(out32, kBottomListSize);
    int hand[kHandListSize];
    const int held = GetHandCards(chair, hand, kHandListSize);
    const int wanted = m_bottomCards;
    int chosen = 0;
    // First the cards that are no trump at all, in record order.
    for (int i = 0; i < held && chosen < wanted; ++i) {
        const int suit = GetCardSuit(hand[i]);
        if (suit != kSuitJokers && suit != m_trumpSuit && GetCardRank(hand[i]) != m_level) out32[chosen++] = hand[i];
    }
    // Then plain trumps; jokers only when there is no trump suit. Never a level card.
    for (int i = 0; i < held && chosen < wanted; ++i) {
        const int suit = GetCardSuit(hand[i]);
        const bool plainTrump = m_trumpSuit == kSuitJokers
                                    ? suit == kSuitJokers
                                    : suit == m_trumpSuit && GetCardRank(hand[i]) != m_level;
        if (plainTrump) out32[chosen++] = hand[i];
    }
    return chosen;
}

int CLevelUpRules::BuryBottom(BuryRequest* request)
{
    if (!request || !IsBuryFromBanker(*request)) return 0;
    const int n = m_bottomCards;
    const int noPlainTrump = HasPlainCardOfSuit(m_bottom, n, m_trumpSuit, m_level) ? 0 : 1;
    int codes[kBottomListSize];
    FillMinusOne(codes, kBottomListSize);
    if (request->marker == kAutoChoiceMarker) {
        if (noPlainTrump)
            std::copy(m_bottom, m_bottom + n, codes);
        else
            AutoChooseBury(m_banker, codes);
    } else {
        // The eight codes only; the zeros after them are no cards.
        std::copy(request->codes, request->codes + n, codes);
    }
    if (!IsValidBottom(codes, m_bottom, n, m_trumpSuit, m_level)) return 0;
    if (!HasCardsN(m_banker, codes, n)) {
        LogWrite("bury of chair %d refused: the cards are not in the banker's hand", request->header.chair);
        return 0;
    }
    std::copy(codes, codes + kBottomListSize, request->codes);
    if (!TakeBuriedCards(request)) return 0;
    m_bottomNoPlainTrump = noPlainTrump;
    AfterBuryPhase();
    FirstToActAfterBury();
    return 1;
}

int CLevelUpRules::AfterBuryPhase()
{
    ClearStatusBits(TableStatus::kBurying);
    if (!m_bottomNoPlainTrump && BottomHasExchangeableCard(*this, m_bottom, m_bottomCards, m_trumpSuit, m_level))
        return SetStatusBits(TableStatus::kExchange);
    return SetStatusBits(TableStatus::kPlaying);
}

int CLevelUpRules::FirstToActAfterBury()
{
    // The banker leads at once, or the chair after it opens the exchange round.
    SetCurrentChair((m_status & TableStatus::kPlaying) ? m_banker : NextChair(m_banker));
    return m_currentChair;
}

int CLevelUpRules::IsExchangePairAllowed(int givenCode, int takenCode, int /*trumpSuit*/, int /*level*/)
{
    if (GetCardSuit(givenCode) != kSuitJokers) return 0;
    const int suit = GetCardSuit(takenCode);
    if (suit < 0 || suit >= kSuitJokers) return 0;
    const int rank = GetCardRank(takenCode);
    return rank >= kRankTwo && rank <= kRankNine && CardPoints(takenCode) == 0 ? 1 : 0;
}

int CLevelUpRules::CheckExchangeSets(const int* givenList, const int* takenList, int n, int trumpSuit, int level)
{
    if (!givenList || !takenList || n <= 0 || n > kPlayListSize) return 0;
    int given[kExchangeListSize];
    int taken[kExchangeListSize];
    int givenCount = 0;
    int takenCount = 0;
    if (!CollectCards(*this, givenList, n, given, kExchangeListSize, &givenCount) ||
        !CollectCards(*this, takenList, n, taken, kExchangeListSize, &takenCount))
        return 0;
    if (givenCount == 0 || givenCount != takenCount) return 0;
    if (!NoDuplicates(given, givenCount) || !NoDuplicates(taken, takenCount)) return 0;
    for (int i = 0; i < givenCount; ++i)
        if (!IsExchangePairAllowed(given[i], taken[i], trumpSuit, level)) return 0;
    return 1;
}

int CLevelUpRules::CanExchange(int chair, int given, const int* givenList, const int* takenList)
{
    // Only the chair whose turn it is: the other clients also send a pass for
    // a chair whose time ran out, and one turn must not pass twice.
    if (!(m_status & TableStatus::kExchange) || !IsValidChair(chair) || chair != m_currentChair ||
        chair == m_banker) {
        LogWrite("exchange of chair %d refused: the turn is chair %d's (status 0x%x)", chair, m_currentChair,
                 m_status);
        return 0;
    }
    if (given == 0) return 1;
    if (m_bottomNoPlainTrump) return 0;
    if (!givenList || !takenList || given < 0 || given > kExchangeListSize) return 0;
    const int n = kExchangeListSize;
    // The count is the number of cards given; a taken card comes out of the
    // bottom once, or the chair's counts would hold a card it never got.
    if (CountNonNegative(givenList, n) != given || !HasCardsN(chair, givenList, n) || !NoDuplicates(takenList, n)) {
        LogWrite("exchange of chair %d refused: %d cards given are not those of its hand", chair, given);
        return 0;
    }
    for (int i = 0; i < n; ++i) {
        if (takenList[i] != kNoCard && StateOf(takenList[i]) != kCardInBottom) {
            LogWrite("exchange of chair %d refused: card %d is not in the bottom", chair, takenList[i]);
            return 0;
        }
    }
    if (!CheckExchangeSets(givenList, takenList, n, m_trumpSuit, m_level)) return 0;

    for (int i = 0; i < n; ++i) {
        CardOwnerEntry* r = m_records.GetAt(RecordIndexOf(givenList[i]));
        if (!r) continue;
        DecrementCard(chair, givenList[i]);
        r->state = kCardInBottom;
        r->owner = m_banker;
    }
    for (int i = 0; i < n; ++i) {
        CardOwnerEntry* r = m_records.GetAt(RecordIndexOf(takenList[i]));
        if (!r) continue;
        IncrementCard(chair, takenList[i]);
        r->state = kCardInHand;
        r->owner = chair;
    }
    FillMinusOne(m_bottom, kBottomListSize);
    int inBottom = 0;
    for (const CardOwnerEntry& r : m_records)
        if (r.state == kCardInBottom && inBottom < kBottomListSize) m_bottom[inBottom++] = r.code;
    return 1;
}

int CLevelUpRules::ExchangePhaseAfterStep()
{
    if (!(m_status & TableStatus::kExchange)) return m_status;
    ClearStatusBits(TableStatus::kExchange);
    const int next = NextChair(m_currentChair);
    if (IsValidChair(next) && next != m_banker && BottomHasExchangeableCard(*this, m_bottom, m_bottomCards, m_trumpSuit, m_level))
        return SetStatusBits(TableStatus::kExchange);
    return SetStatusBits(TableStatus::kPlaying);
}

int CLevelUpRules::NextExchangeTurn()
{
    if (m_status & TableStatus::kExchange) {
        SetCurrentChair(NextChair(m_currentChair));
    } else if (m_status & TableStatus::kPlaying) {
        // The round is over: the banker leads, and the hands as dealt are kept.
        SetCurrentChair(m_banker);
        CatchTableCardInfo();
    }
    return m_currentChair;
}
