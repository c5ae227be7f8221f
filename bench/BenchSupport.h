#pragma once
// What the transport's benchmarks share: the run's key and stages, a reporter that
// keeps each run's time (and item rate) for the aims printed at the end, and a paired
// measurement of two operations for the aims that compare them.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "bench/BenchAim.h"
#include "transport/Platform.h"
#include "transport/HzqTransform.h"
#include "transport/Log.h"

namespace bench {

// A fresh key per run; none is compiled in.
inline const std::uint8_t* BenchKey()
{
    static std::uint8_t key[kTransportKeyBytes];
    static const bool made = [] {
        if (!FillRandomBytes(key, sizeof key)) {
            std::random_device device;
            for (auto& b : key)
                b = std::uint8_t(device());
        }
        return true;
    }();
    (void)made;
    return key;
}

// AES with the run's key, stored compression.
inline StageSettings Stages()
{
    StageSettings s;
    s.key = BenchKey();
    s.keyBits = kTransportKeyBits;
    s.cipherFlags = kStageAes;
    return s;
}

inline double Median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// Keeps the time of each run, and with repetitions the median of them (the median
// aggregate when only aggregates are shown).
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const auto& r : runs) {
            if (r.error_occurred)
                continue;
            // Repetitions add "/repeats:N" to the name; the aims name the benchmark alone.
            std::string name = r.run_name.str();
            const std::size_t repeats = name.find("/repeats:");
            if (repeats != std::string::npos) {
                const std::size_t end = name.find('/', repeats + 1);
                name.erase(repeats, end == std::string::npos ? std::string::npos : end - repeats);
            }
            if (r.run_type == Run::RT_Aggregate) {
                if (r.aggregate_name == "median") {
                    medians[name] = r.GetAdjustedRealTime();
                    const auto items = r.counters.find("items_per_second");
                    if (items != r.counters.end())
                        rates[name] = items->second.value;
                }
                continue;
            }
            samples[name].push_back(r.GetAdjustedRealTime());
            times[name] = medians.count(name) ? medians[name] : Median(samples[name]);
            const auto items = r.counters.find("items_per_second");
            if (items != r.counters.end()) {
                rateSamples[name].push_back(items->second.value);
                rates[name] = Median(rateSamples[name]);
            }
        }
        for (const auto& m : medians)
            times[m.first] = m.second;
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
    std::map<std::string, double> rates;

private:
    std::map<std::string, double> medians;
    std::map<std::string, std::vector<double>> samples;
    std::map<std::string, std::vector<double>> rateSamples;
};

// The time of run a over that of run b, reported against its aim (op "<=" or ">=")
// when both ran; a run left out by a filter reports nothing.
inline void ReportRatioAim(const RatioReporter& r, const char* what, const char* a, const char* b, const char* op,
                           double target)
{
    const auto x = r.times.find(a);
    const auto y = r.times.find(b);
    if (x == r.times.end() || y == r.times.end() || y->second <= 0)
        return;
    ReportAim(what, x->second / y->second, op, target);
}

// The time of run a over that of run b, when both ran (a figure without an aim).
inline void PrintRatio(const RatioReporter& r, const char* what, const char* a, const char* b)
{
    const auto x = r.times.find(a);
    const auto y = r.times.find(b);
    if (x == r.times.end() || y == r.times.end() || y->second <= 0)
        return;
    std::printf("%-56s %12.3f\n", what, x->second / y->second);
}

// Two operations timed in turns: each round runs a batch of one and a batch of the
// other (which goes first alternates), so that both meet the same load on a busy
// machine; the figures are the medians over the rounds.
struct PairTimes {
    bool ok = false;
    double ratio = 0;     // median of the rounds' a / b
    double aSeconds = 0;  // median time of one a
    double bSeconds = 0;
};

inline PairTimes MeasurePair(const std::function<bool()>& a, const std::function<bool()>& b, int rounds = 15,
                             double batchSeconds = 0.03)
{
    using Clock = std::chrono::steady_clock;
    PairTimes result;
    // Batch of n calls: seconds per call, or a negative value when a call failed.
    const auto batch = [](const std::function<bool()>& op, long n) {
        const Clock::time_point start = Clock::now();
        for (long i = 0; i < n; ++i)
            if (!op())
                return -1.0;
        return std::chrono::duration<double>(Clock::now() - start).count() / double(n);
    };
    // How many calls fill a batch, from a short first look (which also warms up).
    const auto calibrate = [&](const std::function<bool()>& op) {
        long n = 1;
        for (;;) {
            const double each = batch(op, n);
            if (each < 0)
                return 0L;
            if (each * double(n) >= batchSeconds / 4 || n >= (1L << 24))
                return std::max(1L, long(batchSeconds / std::max(each, 1e-9)));
            n *= 4;
        }
    };
    const long na = calibrate(a), nb = calibrate(b);
    if (na == 0 || nb == 0)
        return result;
    std::vector<double> ratios, as, bs;
    for (int round = 0; round < rounds; ++round) {
        double ta, tb;
        if (round % 2) {
            tb = batch(b, nb);
            ta = batch(a, na);
        } else {
            ta = batch(a, na);
            tb = batch(b, nb);
        }
        if (ta < 0 || tb <= 0)
            return result;
        ratios.push_back(ta / tb);
        as.push_back(ta);
        bs.push_back(tb);
    }
    result.ok = true;
    result.ratio = Median(ratios);
    result.aSeconds = Median(as);
    result.bSeconds = Median(bs);
    return result;
}

// A benchmark program's main: the log set up as the client does it, the runs the
// command line picks, then the aims that ratios reports from them; the exit code
// for main (non-zero when an aim was missed).
inline int RunWithRatios(int argc, char** argv, const std::function<void(const RatioReporter&)>& ratios)
{
    LogInit(nullptr, kLogCrLf);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\naims\n");
    ratios(reporter);
    benchmark::Shutdown();
    return AimsExitCode();
}

}  // namespace bench
