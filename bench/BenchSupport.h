#pragma once
// What the transport's benchmarks share: the run's key and stages, and a reporter
// that keeps each run's time (and item rate) for the ratios printed at the end.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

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

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const auto& r : runs) {
            if (r.run_type != Run::RT_Iteration || r.error_occurred)
                continue;
            times[r.benchmark_name()] = r.GetAdjustedRealTime();
            const auto items = r.counters.find("items_per_second");
            if (items != r.counters.end())
                rates[r.benchmark_name()] = items->second.value;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
    std::map<std::string, double> rates;
};

// The time of run a over that of run b, when both ran.
inline void PrintRatio(const RatioReporter& r, const char* what, const char* a, const char* b, const char* aim)
{
    const auto x = r.times.find(a);
    const auto y = r.times.find(b);
    if (x == r.times.end() || y == r.times.end() || y->second <= 0)
        return;
    std::printf("%-44s %6.2f   (%s)\n", what, x->second / y->second, aim);
}

// A benchmark program's main: the log set up as the client does it, the runs the
// command line picks, then the ratios that ratios prints from them.
inline void RunWithRatios(int argc, char** argv, const std::function<void(const RatioReporter&)>& ratios)
{
    LogInit(nullptr, kLogCrLf);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nratios\n");
    ratios(reporter);
    benchmark::Shutdown();
}

}  // namespace bench
