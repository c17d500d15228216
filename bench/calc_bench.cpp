// calc-bench: the cost of one locator pair, decoding both locators and
// computing distance and bearing, against Hamlib's locator2longlat and qrb on
// the same pairs. Prints the median CPU ns per pair of each and their ratio
// (CPU time, as the machine may be busy with other work).

#include <benchmark/benchmark.h>
#include <hamlib/rotator.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "bench/LocatorPairs.h"
#include "calc/CalcError.h"
#include "calc/Course.h"
#include "calc/Locator.h"

namespace {

// Enough pairs to defeat the branch predictor, few enough to stay in cache.
constexpr std::size_t PairCount = 4096;

const std::vector<LocatorPair>& Pairs() {
    static const std::vector<LocatorPair> pairs = RandomLocatorPairs(PairCount);
    return pairs;
}

void Gitterpeil(benchmark::State& state) {
    const auto& pairs = Pairs();
    std::size_t i = 0, failed = 0;
    for (auto _ : state) {
        const LocatorPair& pair = pairs[i++ % PairCount];
        try {
            Course c = DistanceAndBearing(DecodeLocator(pair.first), DecodeLocator(pair.second));
            benchmark::DoNotOptimize(c);
        } catch (const CalcError&) {
            ++failed;
        }
    }
    state.counters["failed"] = static_cast<double>(failed);
}

void Hamlib(benchmark::State& state) {
    const auto& pairs = Pairs();
    std::size_t i = 0, failed = 0;
    for (auto _ : state) {
        const LocatorPair& pair = pairs[i++ % PairCount];
        double lon1, lat1, lon2, lat2, km, azimuth;
        if (locator2longlat(&lon1, &lat1, pair.first.c_str()) != RIG_OK ||
            locator2longlat(&lon2, &lat2, pair.second.c_str()) != RIG_OK ||
            qrb(lon1, lat1, lon2, lat2, &km, &azimuth) != RIG_OK)
            ++failed;
        benchmark::DoNotOptimize(km);
        benchmark::DoNotOptimize(azimuth);
    }
    state.counters["failed"] = static_cast<double>(failed);
}

BENCHMARK(Gitterpeil)->Unit(benchmark::kNanosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(Hamlib)->Unit(benchmark::kNanosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// Both sides must be doing the same job: the results may differ only by
// Hamlib's slightly larger earth and its own rounding.
int CountDisagreements() {
    int count = 0;
    for (const auto& [loc1, loc2] : Pairs()) {
        double lon1, lat1, lon2, lat2, km, azimuth;
        locator2longlat(&lon1, &lat1, loc1.c_str());
        locator2longlat(&lon2, &lat2, loc2.c_str());
        qrb(lon1, lat1, lon2, lat2, &km, &azimuth);
        try {
            const Course c = DistanceAndBearing(DecodeLocator(loc1), DecodeLocator(loc2));
            const double bearingGap = std::fabs(std::remainder(static_cast<double>(c.BearingDeg) - azimuth, 360.0));
            if (std::fabs(static_cast<double>(c.DistanceKm) - km) > 1 + km * 0.002 || bearingGap > 1) ++count;
        } catch (const CalcError&) {
            ++count;
        }
    }
    return count;
}

// Keeps the median CPU time per pair of each benchmark.
class MedianReporter : public benchmark::ConsoleReporter {
public:
    using ConsoleReporter::ConsoleReporter;

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                medians[run.run_name.function_name] = run.GetAdjustedCPUTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> medians;
};

}  // namespace

int main(int argc, char** argv) {
    rig_set_debug(RIG_DEBUG_NONE);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;

    std::printf("%zu pairs; pairs whose results disagree beyond Hamlib's earth radius: %d\n", PairCount,
                CountDisagreements());
    MedianReporter reporter(isatty(fileno(stdout)) ? benchmark::ConsoleReporter::OO_Defaults
                                                   : benchmark::ConsoleReporter::OO_Tabular);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::printf("\nper pair, median CPU time of 5 runs:");
    for (const auto& [name, ns] : reporter.medians) std::printf(" %s %.1f ns", name.c_str(), ns);
    if (reporter.medians.count("Gitterpeil") && reporter.medians.count("Hamlib"))
        std::printf(", ratio %.2f (target <= 0.35)", reporter.medians["Gitterpeil"] / reporter.medians["Hamlib"]);
    std::printf("\n");
    return 0;
}
