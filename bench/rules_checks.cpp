// Lead and follow checks, the automatic follow and trick winners on random
// positions of real deals, with the rule word every table of the game uses.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <numeric>
#include <random>
#include <vector>

#include "rules/CardLists.h"
#include "rules/LevelUpRules.h"
#include "rules/RuleFlags.h"

namespace {

const int kTractorMinLengths[16] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
constexpr int kPositions = 1024;

// The rules object of a client check; the benchmark of tricks loads the trick's state into it.
class BenchRules : public CLevelUpRules {
public:
    explicit BenchRules(int ruleFlags = RuleFlags::kGame)
        : CLevelUpRules(-1, -1, 1, 4, ruleFlags, 0, 3, 108, 2, 33, 8, 80, 59, 14, 17, kTractorMinLengths, 30, 4, 2,
                        400, 0, 100, 5, 50, 40, 1, 13)
    {
    }

    void LoadTrick(const int (*plays)[kPlayListSize], const int* types, int trumpSuit, int level)
    {
        m_trumpSuit = trumpSuit;
        m_level = level;
        for (int k = 0; k < 4; ++k) {
            std::copy(plays[k], plays[k] + kPlayListSize, m_plays[k]);
            m_playTypes[k] = types[k];
            m_playChairs[k] = k;
        }
        m_playsInTrick = 0;
    }
    void SetTrump(int trumpSuit, int level)
    {
        m_trumpSuit = trumpSuit;
        m_level = level;
        m_playsInTrick = 0;
    }
};

struct Deal {
    std::vector<int> hands[4];
    int trumpSuit = 0;
    int level = 1;
};

Deal RandomDeal(std::mt19937& random)
{
    std::vector<int> deck(kCardCodeCount);
    std::iota(deck.begin(), deck.end(), 0);
    std::shuffle(deck.begin(), deck.end(), random);
    Deal deal;
    for (int i = 0; i < 100; ++i) deal.hands[i % 4].push_back(deck[static_cast<size_t>(i)]);
    deal.trumpSuit = static_cast<int>(random() % 5);
    deal.level = 1 + static_cast<int>(random() % 13);
    return deal;
}

// A lead from the hand: up to count cards of the class of a random card,
// taken in card order so that pairs and runs come up.
std::vector<int> RandomLead(std::mt19937& random, CLevelUpRules& rules, const std::vector<int>& hand, int count,
                            int trumpSuit, int level)
{
    const int cardClass = rules.SuitOrTrump(hand[random() % hand.size()], trumpSuit, level);
    std::vector<int> pool;
    for (int code : hand)
        if (rules.SuitOrTrump(code, trumpSuit, level) == cardClass) pool.push_back(code);
    std::sort(pool.begin(), pool.end(), [](int a, int b) { return a % 13 + a / 26 * 13 < b % 13 + b / 26 * 13; });
    const size_t start = random() % pool.size();
    std::rotate(pool.begin(), pool.begin() + static_cast<long>(start), pool.end());
    pool.resize(std::min(pool.size(), static_cast<size_t>(count)));
    return pool;
}

std::vector<int> ToList(const std::vector<int>& codes, int n)
{
    std::vector<int> list(codes);
    list.resize(static_cast<size_t>(n), -1);
    return list;
}

struct FollowPosition {
    std::vector<int> hand, lead, play;
    int leadClass = 0, leadCount = 0, trumpSuit = 0, level = 1;
};

// The follower's play is the automatic follow (legal) or, every fourth
// time, cards of its hand of the lead's size (often refused).
std::vector<FollowPosition> FollowPositions(int ruleFlags)
{
    std::mt19937 random(1104);
    BenchRules rules(ruleFlags);
    std::vector<FollowPosition> positions;
    while (positions.size() < kPositions) {
        Deal deal = RandomDeal(random);
        FollowPosition p;
        p.trumpSuit = deal.trumpSuit;
        p.level = deal.level;
        std::vector<int> lead = RandomLead(random, rules, deal.hands[1], 1 + static_cast<int>(random() % 4),
                                           p.trumpSuit, p.level);
        p.leadClass = rules.SuitOrTrump(lead[0], p.trumpSuit, p.level);
        p.leadCount = static_cast<int>(lead.size());
        p.lead = ToList(lead, kHandListSize);
        std::shuffle(deal.hands[0].begin(), deal.hands[0].end(), random);
        p.hand = ToList(deal.hands[0], kHandListSize);
        p.play.assign(kHandListSize, -1);
        if (random() % 4 != 0) {
            rules.PickFollowCards(p.hand.data(), kHandListSize, p.play.data(), p.leadClass, p.leadCount,
                                  p.lead.data(), p.trumpSuit, p.level);
        } else {
            std::copy(deal.hands[0].begin(), deal.hands[0].begin() + p.leadCount, p.play.begin());
        }
        positions.push_back(std::move(p));
    }
    return positions;
}

void FollowCheck(benchmark::State& state, int ruleFlags)
{
    const std::vector<FollowPosition> positions = FollowPositions(ruleFlags);
    BenchRules rules(ruleFlags);
    size_t i = 0;
    int allowed = 0;
    for (auto _ : state) {
        const FollowPosition& p = positions[i++ % positions.size()];
        int result = rules.CheckFollowPlay(p.hand.data(), kHandListSize, p.play.data(), kHandListSize, p.leadClass,
                                           p.leadCount, p.lead.data(), p.trumpSuit, p.level);
        allowed += result;
        benchmark::DoNotOptimize(result);
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["allowed"] = benchmark::Counter(static_cast<double>(allowed) / static_cast<double>(state.iterations()));
}

void BM_FollowCheck(benchmark::State& state)
{
    FollowCheck(state, RuleFlags::kGame);
}
BENCHMARK(BM_FollowCheck);

// With the structure rule (bit 0x20, which the game leaves clear): the group lists in play.
void BM_FollowCheckWithStructure(benchmark::State& state)
{
    FollowCheck(state, RuleFlags::kGame | RuleFlags::kFollowStructure);
}
BENCHMARK(BM_FollowCheckWithStructure);

void BM_AutomaticFollow(benchmark::State& state)
{
    const std::vector<FollowPosition> positions = FollowPositions(RuleFlags::kGame);
    BenchRules rules;
    int out[kHandListSize];
    size_t i = 0;
    for (auto _ : state) {
        const FollowPosition& p = positions[i++ % positions.size()];
        rules.PickFollowCards(p.hand.data(), kHandListSize, out, p.leadClass, p.leadCount, p.lead.data(),
                              p.trumpSuit, p.level);
        benchmark::DoNotOptimize(out);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AutomaticFollow);

struct LeadPosition {
    std::vector<int> hand, play;
    int trumpSuit = 0, level = 1;
};

void BM_LeadCheck(benchmark::State& state)
{
    std::mt19937 random(2104);
    BenchRules rules;
    std::vector<LeadPosition> positions;
    while (positions.size() < kPositions) {
        Deal deal = RandomDeal(random);
        LeadPosition p;
        p.trumpSuit = deal.trumpSuit;
        p.level = deal.level;
        p.play = ToList(RandomLead(random, rules, deal.hands[0], 1 + static_cast<int>(random() % 6), p.trumpSuit,
                                   p.level),
                        kHandListSize);
        p.hand = ToList(deal.hands[0], kHandListSize);
        positions.push_back(std::move(p));
    }
    size_t i = 0;
    for (auto _ : state) {
        const LeadPosition& p = positions[i++ % positions.size()];
        benchmark::DoNotOptimize(rules.CheckLeadPlay(p.hand.data(), p.play.data(), kHandListSize, p.trumpSuit, p.level));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LeadCheck);

struct TrickPosition {
    int plays[4][kPlayListSize];
    int types[4];
    int trumpSuit = 0, level = 1;
};

// Whole tricks: a lead of chair 0 and the automatic follows of the others.
std::vector<TrickPosition> TrickPositions()
{
    std::mt19937 random(3104);
    BenchRules rules;
    std::vector<TrickPosition> positions;
    while (positions.size() < kPositions) {
        Deal deal = RandomDeal(random);
        TrickPosition p;
        p.trumpSuit = deal.trumpSuit;
        p.level = deal.level;
        std::vector<int> lead = ToList(RandomLead(random, rules, deal.hands[0], 1 + static_cast<int>(random() % 4),
                                                  p.trumpSuit, p.level),
                                       kPlayListSize);
        const int leadClass = rules.SuitOrTrump(lead[0], p.trumpSuit, p.level);
        const int leadCount = CountNonNegative(lead.data(), kPlayListSize);
        std::copy(lead.begin(), lead.end(), p.plays[0]);
        for (int k = 1; k < 4; ++k) {
            std::shuffle(deal.hands[k].begin(), deal.hands[k].end(), random);
            std::vector<int> hand = ToList(deal.hands[k], kPlayListSize);
            rules.PickFollowCards(hand.data(), kPlayListSize, p.plays[k], leadClass, leadCount, lead.data(),
                                  p.trumpSuit, p.level);
        }
        for (int k = 0; k < 4; ++k) p.types[k] = rules.ClassifyCards(p.plays[k], kPlayListSize, p.trumpSuit, p.level);
        positions.push_back(p);
    }
    return positions;
}

void BM_TrickWinner(benchmark::State& state)
{
    const std::vector<TrickPosition> positions = TrickPositions();
    std::vector<std::unique_ptr<BenchRules>> tables;
    for (const TrickPosition& p : positions) {
        tables.push_back(std::make_unique<BenchRules>());
        tables.back()->LoadTrick(p.plays, p.types, p.trumpSuit, p.level);
    }
    size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(tables[i++ % tables.size()]->TrickWinner());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TrickWinner);

// The server's recording of a trick: four plays, each classified and the
// winner found again after it, and the turn passed on.
void BM_RecordTrick(benchmark::State& state)
{
    const std::vector<TrickPosition> positions = TrickPositions();
    BenchRules rules;
    rules.SetCurrentChair(0);
    size_t i = 0;
    for (auto _ : state) {
        const TrickPosition& p = positions[i++ % positions.size()];
        rules.SetTrump(p.trumpSuit, p.level);
        for (int k = 0; k < 4; ++k) {
            rules.RecordPlay(rules.GetCurrentChair(), p.plays[k], p.types[k]);
            rules.AdvanceTurn();
        }
        benchmark::DoNotOptimize(rules.GetCurrentChair());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RecordTrick);

}  // namespace

BENCHMARK_MAIN();
