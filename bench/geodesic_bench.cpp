// geodesic-bench: the WGS84 geodesic per pair against GeographicLib's
// Geodesic::Inverse on the same random pairs, in one alternating run: the
// two take turns over the whole set, and the medians of the rounds are
// compared (CPU time of the thread, as the machine may be busy).

#include <GeographicLib/Geodesic.hpp>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <random>
#include <vector>

#include "calc/Geodesic.h"

namespace {

struct Pair {
    double lat1, lon1, lat2, lon2;
};

double ThreadSeconds() {
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + t.tv_nsec * 1e-9;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Random pairs over the sphere's area; every tenth nearly antipodal.
std::vector<Pair> RandomPairs(std::size_t count) {
    std::mt19937_64 rng(20260101);
    std::uniform_real_distribution<double> u(-1, 1), lon(-180, 180);
    const auto lat = [&] { return std::asin(u(rng)) * 180 / M_PI; };
    std::vector<Pair> pairs(count);
    for (std::size_t i = 0; i < count; ++i) {
        const double lat1 = lat(), lon1 = lon(rng);
        pairs[i] = i % 10 == 9 ? Pair{lat1, lon1, std::clamp(-lat1 + u(rng) / 2, -90.0, 90.0), lon1 + 180 + u(rng) / 2}
                               : Pair{lat1, lon1, lat(), lon(rng)};
    }
    return pairs;
}

}  // namespace

int main() {
    const std::vector<Pair> pairs = RandomPairs(8192);
    const GeographicLib::Geodesic& reference = GeographicLib::Geodesic::WGS84();
    constexpr int Rounds = 31;
    std::vector<double> ours, theirs;
    double sink = 0, worstM = 0;
    for (int round = 0; round < Rounds; ++round) {
        double start = ThreadSeconds();
        for (const Pair& p : pairs) {
            const GeodesicLine g = Wgs84Inverse(p.lat1, p.lon1, p.lat2, p.lon2);
            sink += g.DistanceM + g.Azimuth1Deg + g.Azimuth2Deg;
        }
        ours.push_back((ThreadSeconds() - start) / pairs.size());
        start = ThreadSeconds();
        for (const Pair& p : pairs) {
            double s12, azi1, azi2;
            reference.Inverse(p.lat1, p.lon1, p.lat2, p.lon2, s12, azi1, azi2);
            sink -= s12 + azi1 + azi2;
        }
        theirs.push_back((ThreadSeconds() - start) / pairs.size());
    }
    for (const Pair& p : pairs) {  // the same job: the same answers
        double s12, azi1, azi2;
        reference.Inverse(p.lat1, p.lon1, p.lat2, p.lon2, s12, azi1, azi2);
        worstM = std::max(worstM, std::fabs(Wgs84Inverse(p.lat1, p.lon1, p.lat2, p.lon2).DistanceM - s12));
    }
    volatile double kept = sink;  // the results are used
    (void)kept;
    std::printf("%zu pairs (every tenth nearly antipodal), %d alternating rounds; largest distance gap %.1e m\n",
                pairs.size(), Rounds, worstM);
    std::printf(
        "per pair, median CPU time: Wgs84Inverse %.0f ns, Geodesic::Inverse %.0f ns, ratio %.2f (target <= 1.0)\n",
        Median(ours) * 1e9, Median(theirs) * 1e9, Median(ours) / Median(theirs));
    return 0;
}
