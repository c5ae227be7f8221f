// Lead and follow checks, the automatic follow and trick winners on random
// positions of real deals, with the rule word every table of the game uses.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <memory>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "bench/BenchAim.h"
#include "rules/CardLists.h"
#include "rules/LevelUpRules.h"
#include "rules/RuleFlags.h"
#include "rules/TrumpGameLogic.h"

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
// time, cards of its hand of the lead's size (often refused). A lead of 1 to 4
// cards, or of exactly leadCards.
std::vector<FollowPosition> FollowPositions(int ruleFlags, int leadCards = 0)
{
    std::mt19937 random(1104);
    BenchRules rules(ruleFlags);
    std::vector<FollowPosition> positions;
    while (positions.size() < kPositions) {
        Deal deal = RandomDeal(random);
        FollowPosition p;
        p.trumpSuit = deal.trumpSuit;
        p.level = deal.level;
        const int count = leadCards > 0 ? leadCards : 1 + static_cast<int>(random() % 4);
        std::vector<int> lead = RandomLead(random, rules, deal.hands[1], count, p.trumpSuit, p.level);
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

void FollowCheck(benchmark::State& state, int ruleFlags, int leadCards = 0)
{
    const std::vector<FollowPosition> positions = FollowPositions(ruleFlags, leadCards);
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
BENCHMARK(BM_FollowCheck)->Repetitions(5)->ReportAggregatesOnly(true);

// The yardstick of the trick winners: the follow check of a single.
void BM_FollowCheckSingle(benchmark::State& state)
{
    FollowCheck(state, RuleFlags::kGame, 1);
}
BENCHMARK(BM_FollowCheckSingle)->Repetitions(5)->ReportAggregatesOnly(true);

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

// The cards of a class in a hand, lowest first in the trump order.
std::vector<int> ClassCards(BenchRules& rules, const std::vector<int>& hand, int cardClass, int trumpSuit, int level)
{
    std::vector<int> pool;
    for (int code : hand)
        if (rules.SuitOrTrump(code, trumpSuit, level) == cardClass) pool.push_back(code);
    std::sort(pool.begin(), pool.end(),
              [&](int a, int b) { return rules.CompareCards(a, b, trumpSuit, level) < 0; });
    return pool;
}

// Every run of neighbouring cards of the class (in trump order) that a lead of
// that type could be: one card, two, four, or two to five for a throw.
std::vector<std::vector<int>> PlaysOfType(BenchRules& rules, const std::vector<int>& pool, int type, int trumpSuit,
                                          int level)
{
    std::vector<std::vector<int>> plays;
    const int shortest = type == CardType::kSingle ? 1 : type == CardType::kPair ? 2 : type == CardType::kThrow ? 2 : 4;
    const int longest = type == CardType::kThrow ? 5 : shortest;
    for (int size = shortest; size <= longest; ++size)
        for (size_t at = 0; at + static_cast<size_t>(size) <= pool.size(); ++at) {
            std::vector<int> list = ToList(std::vector<int>(pool.begin() + static_cast<long>(at),
                                                            pool.begin() + static_cast<long>(at) + size),
                                           kPlayListSize);
            if (rules.ClassifyPlay(list.data(), kPlayListSize, trumpSuit, level) == type) plays.push_back(list);
        }
    return plays;
}

bool SomeFollowerVoid(BenchRules& rules, const Deal& deal, int cardClass)
{
    for (int k = 1; k < 4; ++k)
        if (ClassCards(rules, deal.hands[k], cardClass, deal.trumpSuit, deal.level).empty()) return true;
    return false;
}

// Whole tricks of real deals with a lead of the type from chair 0. A follower
// answers in kind when it can: with a play of the type in the lead's class, or,
// void in it, every other time with one in trumps; otherwise it plays the
// automatic follow. Throws are led only where a follower is void, so that
// trumps contest them.
std::vector<TrickPosition> TrickPositions(int type)
{
    std::mt19937 random(3104 + static_cast<unsigned>(type));
    BenchRules rules;
    std::vector<TrickPosition> positions;
    while (positions.size() < kPositions) {
        Deal deal = RandomDeal(random);
        TrickPosition p;
        p.trumpSuit = deal.trumpSuit;
        p.level = deal.level;
        std::vector<std::vector<int>> leads;
        for (int cardClass = 0; cardClass <= kSuitJokers; ++cardClass) {
            // No throw of trumps; a throw into a suit that some follower can trump.
            if (type == CardType::kThrow && (cardClass == p.trumpSuit || !SomeFollowerVoid(rules, deal, cardClass)))
                continue;
            const auto more = PlaysOfType(rules, ClassCards(rules, deal.hands[0], cardClass, p.trumpSuit, p.level),
                                          type, p.trumpSuit, p.level);
            leads.insert(leads.end(), more.begin(), more.end());
        }
        if (leads.empty()) continue;
        const std::vector<int>& lead = leads[random() % leads.size()];
        const int leadClass = rules.SuitOrTrump(lead[0], p.trumpSuit, p.level);
        const int leadCount = CountNonNegative(lead.data(), kPlayListSize);
        std::copy(lead.begin(), lead.end(), p.plays[0]);
        for (int k = 1; k < 4; ++k) {
            const std::vector<int> own = ClassCards(rules, deal.hands[k], leadClass, p.trumpSuit, p.level);
            std::vector<std::vector<int>> answers;
            if (type != CardType::kThrow) {
                if (static_cast<int>(own.size()) >= leadCount)
                    answers = PlaysOfType(rules, own, type, p.trumpSuit, p.level);
                else if (own.empty() && random() % 2 == 0)
                    answers = PlaysOfType(rules, ClassCards(rules, deal.hands[k], p.trumpSuit, p.trumpSuit, p.level),
                                          type, p.trumpSuit, p.level);
            } else if (own.empty() && random() % 2 == 0) {
                // A trump answer of the throw's size.
                std::vector<int> trumps = ClassCards(rules, deal.hands[k], p.trumpSuit, p.trumpSuit, p.level);
                if (static_cast<int>(trumps.size()) >= leadCount) {
                    std::shuffle(trumps.begin(), trumps.end(), random);
                    trumps.resize(static_cast<size_t>(leadCount));
                    answers.push_back(ToList(trumps, kPlayListSize));
                }
            }
            if (!answers.empty()) {
                const std::vector<int>& answer = answers[random() % answers.size()];
                std::copy(answer.begin(), answer.end(), p.plays[k]);
                continue;
            }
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

// The server's judgement of a closed trick, one table per position.
void BM_TrickWinner(benchmark::State& state, int type)
{
    const std::vector<TrickPosition> positions = TrickPositions(type);
    std::vector<std::unique_ptr<BenchRules>> tables;
    for (const TrickPosition& p : positions) {
        tables.push_back(std::make_unique<BenchRules>());
        tables.back()->LoadTrick(p.plays, p.types, p.trumpSuit, p.level);
    }
    size_t i = 0;
    int leadWins = 0;
    for (auto _ : state) {
        const int winner = tables[i++ % tables.size()]->TrickWinner();
        leadWins += winner == 0;
        benchmark::DoNotOptimize(winner);
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["lead_wins"] =
        benchmark::Counter(static_cast<double>(leadWins) / static_cast<double>(state.iterations()));
}
BENCHMARK_CAPTURE(BM_TrickWinner, single, CardType::kSingle)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(BM_TrickWinner, pair, CardType::kPair)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(BM_TrickWinner, tractor, CardType::kPairTractor);
BENCHMARK_CAPTURE(BM_TrickWinner, throw, CardType::kThrow);

// The server's recording of a trick: four plays, each classified and the
// winner found again after it, and the turn passed on.
void BM_RecordTrick(benchmark::State& state)
{
    std::vector<TrickPosition> positions;
    for (int type : {CardType::kSingle, CardType::kPair, CardType::kPairTractor, CardType::kThrow}) {
        const std::vector<TrickPosition> more = TrickPositions(type);
        positions.insert(positions.end(), more.begin(), more.begin() + kPositions / 4);
    }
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

// Keeps each benchmark's time per item: the median of its repetitions when it
// has them, else its one run.
class AimReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs) {
            if (r.error_occurred) continue;
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name != "median") continue;
            const auto items = r.counters.find("items_per_second");
            if (items == r.counters.end()) continue;
            // The name without its repetitions.
            std::string name = r.run_name.function_name;
            if (!r.run_name.args.empty()) name += "/" + r.run_name.args;
            rates[name] = items->second.value;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    // Items per second of a benchmark, 0 when it did not run.
    double Rate(const std::string& name) const
    {
        const auto found = rates.find(name);
        return found == rates.end() ? 0 : found->second;
    }

private:
    std::map<std::string, double> rates;
};

void ReportAims(const AimReporter& reporter)
{
    std::printf("\n");
    const double follow = reporter.Rate("BM_FollowCheck");
    if (follow > 0) bench::ReportAim("follow checks per second", follow, ">=", 1'000'000);
    // A trick's judgement within twice the cost of following a single.
    const double single = reporter.Rate("BM_FollowCheckSingle");
    for (const char* type : {"single", "pair"}) {
        const double trick = reporter.Rate(std::string("BM_TrickWinner/") + type);
        if (single <= 0 || trick <= 0) continue;
        const std::string what = std::string("trick winner of ") + type + "s / follow check of a single";
        bench::ReportAim(what.c_str(), single / trick, "<=", 2.0);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    AimReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    ReportAims(reporter);
    benchmark::Shutdown();
    return bench::AimsExitCode();
}
