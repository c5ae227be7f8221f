#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <numeric>
#include <random>
#include <vector>

#include "rules/CardLists.h"
#include "tests/types/TypesTestSupport.h"

using namespace typestest;

namespace {

// The game's word and the words with one tractor rule turned round.
const int kFlagWords[] = {
    RuleFlags::kGame,
    RuleFlags::kGame & ~RuleFlags::kLevelGapNotAdjacent,
    RuleFlags::kGame & ~RuleFlags::kAceTwoAdjacent,
    RuleFlags::kGame & ~RuleFlags::kNoJokerLevelTractor,
    RuleFlags::kGame | RuleFlags::kOwnLevelCardPlain,
    (RuleFlags::kGame | RuleFlags::kOwnLevelCardPlain) & ~RuleFlags::kNoJokerLevelTractor,
};

// Codes of both copies of a card kind, by suit and rank (jokers: suit 4, rank 1 or 2).
std::array<int, 2> CopiesOf(int suit, int rank)
{
    if (suit == NT) return {104 + rank - 1, 106 + rank - 1};
    int code = suit * 26 + rank - 1;
    return {code, code + 13};
}

class Random {
public:
    explicit Random(unsigned seed) : m_engine(seed) {}
    int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_engine); }
    std::mt19937& Engine() { return m_engine; }

private:
    std::mt19937 m_engine;
};

// A play that is often a pair or a tractor: runs of pairs in one suit (the
// ace-two wrap, the level rank and the jokers included), sometimes with
// extra cards, or a few cards of one suit, or cards from anywhere.
std::vector<int> RandomPlay(Random& random)
{
    std::vector<int> play;
    int shape = random.Below(4);
    if (shape <= 1) {
        int suit = random.Below(5);
        int length = 1 + random.Below(4);
        if (suit == NT) {
            for (int rank = 1; rank <= std::min(length, 2); ++rank)
                for (int code : CopiesOf(NT, rank)) play.push_back(code);
        } else {
            int start = random.Below(13);   // 0: the ace below the two
            for (int k = 0; k < length; ++k) {
                int rank = (start + k + 12) % 13 + 1;
                for (int code : CopiesOf(suit, rank)) play.push_back(code);
            }
        }
        if (shape == 1) play.push_back(random.Below(108));
    } else if (shape == 2) {
        int suit = random.Below(4);
        int n = 1 + random.Below(5);
        for (int k = 0; k < n; ++k) play.push_back(CopiesOf(suit, 1 + random.Below(13))[random.Below(2)]);
    } else {
        int n = 1 + random.Below(8);
        for (int k = 0; k < n; ++k) play.push_back(random.Below(108));
    }
    // A physical card only once.
    std::sort(play.begin(), play.end());
    play.erase(std::unique(play.begin(), play.end()), play.end());
    return play;
}

// The play shuffled and spread over a 64-entry list with -1 between.
std::vector<int> Scatter(const std::vector<int>& play, Random& random)
{
    std::vector<int> list(play);
    list.resize(kPlayListSize, -1);
    std::shuffle(list.begin(), list.end(), random.Engine());
    return list;
}

}  // namespace

TEST_F(TypesTest, PermutingAPlayNeverChangesItsType)
{
    Random random(20240611u);
    std::map<int, int> seenCards, seenPlays;
    for (int round = 0; round < 4000; ++round) {
        rules.m_ruleFlags = kFlagWords[random.Below(6)];
        const int trumpSuit = random.Below(5);
        const int level = 1 + random.Below(13);
        std::vector<int> play = RandomPlay(random);
        std::vector<int> list(play);
        list.resize(kPlayListSize, -1);
        const int cards = rules.ClassifyCards(list.data(), kPlayListSize, trumpSuit, level);
        const int type = rules.ClassifyPlay(list.data(), kPlayListSize, trumpSuit, level);
        ++seenCards[cards];
        ++seenPlays[type];
        for (int k = 0; k < 6; ++k) {
            std::vector<int> other = Scatter(play, random);
            ASSERT_EQ(rules.ClassifyCards(other.data(), kPlayListSize, trumpSuit, level), cards)
                << "round " << round << " flags 0x" << std::hex << rules.m_ruleFlags;
            ASSERT_EQ(rules.ClassifyPlay(other.data(), kPlayListSize, trumpSuit, level), type)
                << "round " << round << " flags 0x" << std::hex << rules.m_ruleFlags;
        }
        // Either copy of a card kind stands for the kind.
        std::vector<int> swapped(play);
        for (int& code : swapped) code = code < 104 ? (code + 13) % 26 + code / 26 * 26 : (code - 104 + 2) % 4 + 104;
        swapped.resize(kPlayListSize, -1);
        ASSERT_EQ(rules.ClassifyCards(swapped.data(), kPlayListSize, trumpSuit, level), cards) << "round " << round;
    }
    // The plays reach every type the game produces, and refused throws.
    for (int t : {CardType::kSingle, CardType::kPair, CardType::kPairTractor, CardType::kThrow})
        EXPECT_GE(seenCards[t], 200) << "type " << t;
    EXPECT_GE(seenPlays[0], 200);
    EXPECT_GE(seenPlays[CardType::kThrow], 200);
    EXPECT_EQ(seenCards[0], 0);
}

TEST_F(TypesTest, DecompositionsHoldTheHandInItsStructures)
{
    Random random(7919u);
    std::vector<int> deck(108);
    std::iota(deck.begin(), deck.end(), 0);
    int tractorsSeen = 0;
    for (int round = 0; round < 1000; ++round) {
        rules.m_ruleFlags = kFlagWords[random.Below(6)];
        const int trumpSuit = random.Below(5);
        const int level = 1 + random.Below(13);
        std::shuffle(deck.begin(), deck.end(), random.Engine());
        const int size = 25 + random.Below(9);
        std::array<int, kCountArraySize> hand{};
        rules.CountCards(deck.data(), size, hand.data());
        for (int cardClass = 0; cardClass <= 4; ++cardClass) {
            if (cardClass == 4 && trumpSuit != NT) continue;
            auto rest = hand;
            CardGroupLists lists;
            rules.DecomposeHand(rest.data(), cardClass, lists, trumpSuit, level);
            SCOPED_TRACE(::testing::Message() << "round " << round << " class " << cardClass << " trump "
                                              << trumpSuit << " level " << level << " flags 0x" << std::hex
                                              << rules.m_ruleFlags << " hand " << Tokens(hand));
            // Nothing lost, nothing of the class left behind.
            int merged[kCountArraySize];
            rules.MergeGroupLists(lists, merged);
            AddCounts(merged, rest.data(), kCountArraySize);
            ASSERT_EQ(Tokens(merged), Tokens(hand));
            ASSERT_EQ(rules.CountOfClass(rest.data(), cardClass, trumpSuit, level), 0);
            // Every component is what its list says.
            for (int u = 2; u < kCardGroupListCount; ++u)
                for (const CardGroupNode& node : lists[u].nodes) {
                    ++tractorsSeen;
                    ASSERT_EQ(rules.KindCount(node.counts.data()), u) << Tokens(node.counts);
                    ASSERT_TRUE(rules.IsTractor(node.counts.data(), 2, 2, trumpSuit, level)) << Tokens(node.counts);
                }
            for (const CardGroupNode& node : lists[1].nodes) ASSERT_TRUE(rules.IsSameKindSet(node.counts.data(), 2));
            for (const CardGroupNode& node : lists[0].nodes) ASSERT_TRUE(rules.IsSameKindSet(node.counts.data(), 1));
            // No two pairs left over would have made a tractor, no single has its twin.
            const auto& pairs = lists[1].nodes;
            for (size_t i = 0; i < pairs.size(); ++i)
                for (size_t j = i + 1; j < pairs.size(); ++j) {
                    auto both = pairs[i].counts;
                    AddCounts(both.data(), pairs[j].counts.data(), kCountArraySize);
                    ASSERT_FALSE(rules.IsTractor(both.data(), 2, 2, trumpSuit, level)) << Tokens(both);
                }
            int singles[kCountArraySize] = {};
            for (const CardGroupNode& node : lists[0].nodes) AddCounts(singles, node.counts.data(), kCountArraySize);
            ASSERT_EQ(rules.CountGroupsAtLeast(lists, 2),
                      (rules.TotalOfGroupLists(lists) - static_cast<int>(lists[0].nodes.size())) / 2);
            for (int index = 1; index < kCountArraySize; ++index) ASSERT_LE(singles[index], 1);
            // Highest first among the pairs and among the singles.
            for (int u : {0, 1})
                for (size_t i = 1; i < lists[u].nodes.size(); ++i) {
                    int before = rules.FirstKind(lists[u].nodes[i - 1].counts.data());
                    int after = rules.FirstKind(lists[u].nodes[i].counts.data());
                    ASSERT_GT(rules.CompareCardIndex(before, after, 1, 0, trumpSuit, level), 0);
                }
        }
    }
    EXPECT_GE(tractorsSeen, 100);
}
