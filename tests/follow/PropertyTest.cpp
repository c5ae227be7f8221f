#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <numeric>
#include <random>

#include "tests/follow/FollowTestSupport.h"

using namespace followtest;

namespace {

class Random {
public:
    explicit Random(unsigned seed) : m_engine(seed) {}
    int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_engine); }
    std::mt19937& Engine() { return m_engine; }

private:
    std::mt19937 m_engine;
};

// A dealt position: four hands of 25 cards, a trump suit and a level.
struct Deal {
    std::vector<int> hands[4];
    int trumpSuit = 0;
    int level = 1;
};

Deal RandomDeal(Random& random)
{
    std::vector<int> deck(kCardCodeCount);
    std::iota(deck.begin(), deck.end(), 0);
    std::shuffle(deck.begin(), deck.end(), random.Engine());
    Deal deal;
    for (int i = 0; i < 100; ++i) deal.hands[i % 4].push_back(deck[static_cast<size_t>(i)]);
    deal.trumpSuit = random.Below(5);
    deal.level = 1 + random.Below(13);
    return deal;
}

// Some cards of a hand: often of one class and with pairs, sometimes from anywhere.
std::vector<int> RandomCards(Random& random, FollowProbe& rules, const std::vector<int>& hand, int count, int trumpSuit,
                             int level)
{
    std::vector<int> pool = hand;
    if (random.Below(4) != 0) {
        const int cardClass = rules.SuitOrTrump(hand[static_cast<size_t>(random.Below(static_cast<int>(hand.size())))],
                                                trumpSuit, level);
        pool.clear();
        for (int code : hand)
            if (rules.SuitOrTrump(code, trumpSuit, level) == cardClass) pool.push_back(code);
    }
    std::shuffle(pool.begin(), pool.end(), random.Engine());
    // Sorted by card kind, a prefix of the pool often holds pairs and runs.
    if (random.Below(2) == 0)
        std::sort(pool.begin(), pool.end(), [](int a, int b) { return a % 13 + a / 26 * 13 < b % 13 + b / 26 * 13; });
    pool.resize(std::min(pool.size(), static_cast<size_t>(count)));
    return pool;
}

// A list of n places holding the codes at random places.
std::vector<int> Scatter(Random& random, const std::vector<int>& codes, int n)
{
    std::vector<int> list(codes);
    list.resize(static_cast<size_t>(n), -1);
    std::shuffle(list.begin(), list.end(), random.Engine());
    return list;
}

const int kFlagWords[] = {RuleFlags::kGame, RuleFlags::kGame | RuleFlags::kFollowStructure};

TEST_F(FollowTest, PermutingAFollowNeverChangesTheCheck)
{
    Random random(104);
    std::map<int, int> results;
    for (int round = 0; round < 3000; ++round) {
        rules.m_ruleFlags = kFlagWords[round % 2];
        Deal deal = RandomDeal(random);
        std::vector<int> lead = RandomCards(random, rules, deal.hands[1], 1 + random.Below(6), deal.trumpSuit,
                                            deal.level);
        const int leadClass = rules.SuitOrTrump(lead[0], deal.trumpSuit, deal.level);
        const int leadCount = static_cast<int>(lead.size());
        std::vector<int> hand = Scatter(random, deal.hands[0], kHandListSize);
        std::vector<int> leadList = Scatter(random, lead, kHandListSize);
        std::vector<int> play;
        if (random.Below(2) == 0) {
            std::vector<int> picked(kHandListSize);
            rules.PickFollowCards(hand.data(), kHandListSize, picked.data(), leadClass, leadCount, leadList.data(),
                                  deal.trumpSuit, deal.level);
            for (int code : picked)
                if (code >= 0) play.push_back(code);
        } else {
            play = RandomCards(random, rules, deal.hands[0], leadCount, deal.trumpSuit, deal.level);
        }
        std::vector<int> playList = Scatter(random, play, kHandListSize);
        const int expected = rules.CheckFollowPlay(hand.data(), kHandListSize, playList.data(), kHandListSize,
                                                   leadClass, leadCount, leadList.data(), deal.trumpSuit, deal.level);
        ++results[expected];
        for (int k = 0; k < 3; ++k) {
            std::vector<int> hand2 = Scatter(random, deal.hands[0], kHandListSize);
            std::vector<int> play2 = Scatter(random, play, kHandListSize);
            std::vector<int> lead2 = Scatter(random, lead, kHandListSize);
            ASSERT_EQ(rules.CheckFollowPlay(hand2.data(), kHandListSize, play2.data(), kHandListSize, leadClass,
                                            leadCount, lead2.data(), deal.trumpSuit, deal.level),
                      expected)
                << "round " << round << " hand [" << OrderTokens(hand2.data(), kHandListSize) << "] play ["
                << OrderTokens(play2.data(), kHandListSize) << "] lead [" << OrderTokens(lead2.data(), kHandListSize)
                << "]";
        }
    }
    // Both answers came up often enough to mean something.
    EXPECT_GT(results[0], 300);
    EXPECT_GT(results[1], 300);
}

TEST_F(FollowTest, PermutingALeadNeverChangesTheCheck)
{
    Random random(1104);
    std::map<int, int> results;
    for (int round = 0; round < 3000; ++round) {
        Deal deal = RandomDeal(random);
        std::vector<int> play = RandomCards(random, rules, deal.hands[0], 1 + random.Below(6), deal.trumpSuit,
                                            deal.level);
        std::vector<int> hand = Scatter(random, deal.hands[0], kHandListSize);
        std::vector<int> playList = Scatter(random, play, kHandListSize);
        const int expected = rules.CheckLeadPlay(hand.data(), playList.data(), kHandListSize, deal.trumpSuit,
                                                 deal.level);
        ++results[expected];
        for (int k = 0; k < 3; ++k) {
            std::vector<int> hand2 = Scatter(random, deal.hands[0], kHandListSize);
            std::vector<int> play2 = Scatter(random, play, kHandListSize);
            ASSERT_EQ(rules.CheckLeadPlay(hand2.data(), play2.data(), kHandListSize, deal.trumpSuit, deal.level),
                      expected)
                << "round " << round << " play [" << OrderTokens(play2.data(), kHandListSize) << "]";
        }
    }
    EXPECT_GT(results[CardType::kInvalid], 100);
    EXPECT_GT(results[CardType::kSingle], 100);
    EXPECT_GT(results[CardType::kPair], 20);
    EXPECT_GT(results[CardType::kThrow], 100);
}

// Whether a card index is a level card of a suit other than the trump suit
// (every level card when there is no trump suit).
bool OffSuitLevelCard(int index, int trumpSuit, int level)
{
    return index / 14 < 4 && index % 14 == level && index / 14 != trumpSuit;
}

TEST_F(FollowTest, ComparingTwoCardsIsAntisymmetric)
{
    std::vector<int> kinds;
    for (int index = 1; index < kCountArraySize; ++index)
        if ((index / 14 < 4 && index % 14 >= 1) || index == SJ || index == BJ) kinds.push_back(index);
    ASSERT_EQ(kinds.size(), 54u);
    for (int flags : {RuleFlags::kGame, RuleFlags::kGame | RuleFlags::kOwnLevelCardPlain}) {
        rules.m_ruleFlags = flags;
        for (int ownSuit = 0; ownSuit <= 1; ++ownSuit)
            for (int trumpSuit = 0; trumpSuit <= 4; ++trumpSuit)
                for (int level = 1; level <= 13; ++level)
                    for (int a : kinds)
                        for (int b : kinds) {
                            const int ab = rules.CompareCardIndex(a, b, 0, ownSuit, trumpSuit, level);
                            const int ba = rules.CompareCardIndex(b, a, 0, ownSuit, trumpSuit, level);
                            // The trump suit's own level card is a plain trump with the own-suit flag here.
                            const bool offSuitPair = a != b && OffSuitLevelCard(a, trumpSuit, level) &&
                                                     OffSuitLevelCard(b, trumpSuit, level);
                            if (offSuitPair) {
                                // Two off-suit level cards rank equal; the first one stays in front.
                                EXPECT_EQ(ab, 1) << a << " " << b;
                                EXPECT_EQ(ba, 1) << a << " " << b;
                            } else {
                                ASSERT_EQ(ab, -ba) << "flags 0x" << std::hex << flags << std::dec << " own "
                                                   << ownSuit << " trump " << trumpSuit << " level " << level
                                                   << " cards " << a << " " << b;
                                ASSERT_EQ(ab == 0, a == b);
                            }
                            // With the tie flag the earlier card also stays in front of an
                            // off-suit discard; otherwise the order is the same.
                            const int tieAb = rules.CompareCardIndex(a, b, 1, ownSuit, trumpSuit, level);
                            const int tieBa = rules.CompareCardIndex(b, a, 1, ownSuit, trumpSuit, level);
                            if (ab == -ba && !(tieAb == 1 && tieBa == 1)) {
                                ASSERT_EQ(tieAb, ab);
                                ASSERT_EQ(tieBa, ba);
                            }
                            ASSERT_FALSE(tieAb == -1 && tieBa == -1);
                        }
    }
}

}  // namespace

// The trick winner, straight from the definition: the winner so far against each
// later play with ComparePlayLists; a thrown lead is contested only by followers
// that CompareFollowWithThrow lets compete, their parts compared with ComparePlays.
int ReferenceWinner(FollowProbe& rules, int plays)
{
    int winner = 0;
    if (rules.m_playTypes[0] != CardType::kThrow) {
        for (int i = 1; i < plays; ++i)
            if (rules.ComparePlayLists(rules.m_plays[winner], rules.m_playTypes[winner], rules.m_plays[i],
                                       rules.m_playTypes[i], rules.m_trumpSuit, rules.m_level) < 0)
                winner = i;
        return winner;
    }
    int best[kCountArraySize] = {};
    int bestType = CardType::kInvalid;
    for (int i = 1; i < plays; ++i) {
        int part[kCountArraySize];
        int partType = CardType::kInvalid;
        if (rules.CompareFollowWithThrow(kPlayListSize, rules.m_plays[0], rules.m_playTypes[0], rules.m_plays[i],
                                         rules.m_playTypes[i], part, &partType, rules.m_trumpSuit,
                                         rules.m_level) >= 0)
            continue;
        if (winner == 0 || rules.ComparePlays(best, bestType, part, partType, rules.m_trumpSuit, rules.m_level) < 0) {
            winner = i;
            std::copy(part, part + kCountArraySize, best);
            bestType = partType;
        }
    }
    return winner;
}

// A random run of size neighbouring cards (in card order) of the hand that is a
// play of the type; none when the hand has none.
std::vector<int> RandomPlayOfType(Random& random, FollowProbe& rules, const std::vector<int>& hand, size_t size,
                                  int type, int trumpSuit, int level)
{
    std::vector<int> sorted = hand;
    std::sort(sorted.begin(), sorted.end(),
              [&](int a, int b) { return rules.CompareCards(a, b, trumpSuit, level) < 0; });
    std::vector<std::vector<int>> found;
    for (size_t at = 0; at + size <= sorted.size(); ++at) {
        std::vector<int> run(sorted.begin() + static_cast<long>(at), sorted.begin() + static_cast<long>(at + size));
        if (rules.ClassifyCards(run.data(), static_cast<int>(size), trumpSuit, level) == type) found.push_back(run);
    }
    if (found.empty()) return {};
    return found[static_cast<size_t>(random.Below(static_cast<int>(found.size())))];
}

TEST_F(FollowTest, TrickWinnersOfDealtPositionsMatchTheDefinition)
{
    Random random(1104);
    std::map<int, int> leadTypes;
    std::map<int, int> winners;
    for (int round = 0; round < 6000; ++round) {
        Deal deal = RandomDeal(random);
        // The game's rules, and with the trump suit's level card a plain trump in tractors.
        rules.m_ruleFlags = round % 2 ? RuleFlags::kGame : RuleFlags::kGame | RuleFlags::kOwnLevelCardPlain;
        rules.m_trumpSuit = deal.trumpSuit;
        rules.m_level = deal.level;
        // Leads of two, four and six cards come up more often, for the pairs and tractors.
        const int leadCount = random.Below(3) == 0 ? 2 + 2 * random.Below(3) : 1 + random.Below(6);
        for (int k = 0; k < 4; ++k) {
            // Mostly as many cards as the lead, at random places of the list.
            const int count = k == 0 || random.Below(6) != 0 ? leadCount : 1 + random.Below(6);
            std::vector<int> cards;
            // Pairs and tractors, which random cards seldom make.
            if ((count == 2 || count == 4 || count == 6) && (k == 0 || random.Below(2) == 0))
                cards = RandomPlayOfType(random, rules, deal.hands[k], static_cast<size_t>(count),
                                         count == 2 ? CardType::kPair : CardType::kPairTractor, deal.trumpSuit,
                                         deal.level);
            if (cards.empty())
                cards = RandomCards(random, rules, deal.hands[k], count, deal.trumpSuit, deal.level);
            if (random.Below(50) == 0) cards.push_back(random.Below(2) ? kAutoChoiceMarker : 200);
            std::vector<int> list = cards;
            list.resize(kPlayListSize, -1);
            if (random.Below(2) == 0) std::shuffle(list.begin(), list.end(), random.Engine());
            std::copy(list.begin(), list.end(), rules.m_plays[k]);
            int type = rules.ClassifyCards(rules.m_plays[k], kPlayListSize, deal.trumpSuit, deal.level);
            // Now and then a claimed type that the cards do not bear out.
            if (random.Below(40) == 0) {
                const int types[] = {CardType::kInvalid, CardType::kSingle, CardType::kPair, CardType::kTriple,
                                     CardType::kPairTractor, CardType::kThrow, 3};
                type = types[random.Below(int(std::size(types)))];
            }
            rules.m_playTypes[k] = type;
            rules.m_playChairs[k] = k;
        }
        ++leadTypes[rules.m_playTypes[0]];
        const int expected = ReferenceWinner(rules, 4);
        ++winners[expected];
        ASSERT_EQ(rules.TrickWinner(), expected)
            << "round " << round << ": [" << OrderTokens(rules.m_plays[0], kPlayListSize) << "] ["
            << OrderTokens(rules.m_plays[1], kPlayListSize) << "] [" << OrderTokens(rules.m_plays[2], kPlayListSize)
            << "] [" << OrderTokens(rules.m_plays[3], kPlayListSize) << "] trump " << deal.trumpSuit << " level "
            << deal.level;
        for (int plays = 1; plays <= 4; ++plays) {
            rules.m_playsInTrick = plays - 1;
            ASSERT_EQ(rules.FindTrickWinner(), ReferenceWinner(rules, plays)) << "round " << round << ", " << plays;
        }
    }
    // Every lead type and every winning place came up often enough to mean something.
    for (int type : {CardType::kSingle, CardType::kPair, CardType::kPairTractor, CardType::kThrow})
        EXPECT_GT(leadTypes[type], 100) << "lead type " << type;
    for (int winner = 0; winner < 4; ++winner) EXPECT_GT(winners[winner], 300) << "winner " << winner;
}
