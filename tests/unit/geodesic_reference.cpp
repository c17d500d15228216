// The WGS84 geodesic side by side with GeographicLib's Geodesic::Inverse on
// the same points: random pairs over the whole earth, pairs close to
// antipodal, and the places where the solution takes a special path.

#include <gtest/gtest.h>

#include <GeographicLib/Geodesic.hpp>
#include <cmath>
#include <random>
#include <sstream>

#include "calc/Geodesic.h"

namespace {

constexpr double DistanceTolM = 1e-6;
constexpr double AzimuthTolDeg = 1e-7;

struct Pair {
    double lat1, lon1, lat2, lon2;
};

std::string Describe(const Pair& p) {
    std::ostringstream s;
    s.precision(17);
    s << p.lat1 << ' ' << p.lon1 << ' ' << p.lat2 << ' ' << p.lon2;
    return s.str();
}

double AngleGap(double a, double b) { return std::fabs(std::remainder(a - b, 360.0)); }

// Counts the pairs outside the tolerances, showing the first few.
int Disagreements(const std::vector<Pair>& pairs, bool azimuths = true) {
    const GeographicLib::Geodesic& reference = GeographicLib::Geodesic::WGS84();
    int bad = 0;
    for (const Pair& p : pairs) {
        double s12, azi1, azi2;
        reference.Inverse(p.lat1, p.lon1, p.lat2, p.lon2, s12, azi1, azi2);
        const GeodesicLine ours = Wgs84Inverse(p.lat1, p.lon1, p.lat2, p.lon2);
        const bool ok = std::fabs(ours.DistanceM - s12) <= DistanceTolM &&
                        (!azimuths || (AngleGap(ours.Azimuth1Deg, azi1) <= AzimuthTolDeg &&
                                       AngleGap(ours.Azimuth2Deg, azi2) <= AzimuthTolDeg));
        if (!ok && ++bad <= 5)
            ADD_FAILURE() << Describe(p) << ": ours " << ours.DistanceM << " m " << ours.Azimuth1Deg << " "
                          << ours.Azimuth2Deg << ", GeographicLib " << s12 << " m " << azi1 << " " << azi2;
    }
    return bad;
}

double RandomLatitude(std::mt19937_64& rng) {
    // Uniform over the sphere's area.
    return std::asin(std::uniform_real_distribution<double>(-1, 1)(rng)) * 180 / M_PI;
}

TEST(Wgs84Inverse, RandomPairsAgreeWithGeographicLib) {
    std::mt19937_64 rng(20260101);
    std::uniform_real_distribution<double> lon(-180, 180);
    std::vector<Pair> pairs(100000);
    for (Pair& p : pairs) p = {RandomLatitude(rng), lon(rng), RandomLatitude(rng), lon(rng)};
    EXPECT_EQ(Disagreements(pairs), 0);
}

TEST(Wgs84Inverse, NearlyAntipodalPairsAgreeWithGeographicLib) {
    // Within half a degree of the antipode, where Vincenty's iteration fails:
    // the geodesics from a point bunch up there and the azimuth turns fast.
    std::mt19937_64 rng(20260102);
    std::uniform_real_distribution<double> lon(-180, 180), off(-0.5, 0.5);
    std::vector<Pair> pairs(10000);
    for (Pair& p : pairs) {
        const double lat1 = RandomLatitude(rng), lon1 = lon(rng);
        double lat2 = -lat1 + off(rng);
        if (lat2 > 90) lat2 = 180 - lat2;
        if (lat2 < -90) lat2 = -180 - lat2;
        p = {lat1, lon1, lat2, lon1 + 180 + off(rng)};
    }
    EXPECT_EQ(Disagreements(pairs), 0);
}

TEST(Wgs84Inverse, SpecialCasesAgreeWithGeographicLib) {
    const std::vector<Pair> pairs = {
        // Equatorial: along the equator up to (1 - f) 180 degrees, beyond it over a pole.
        {0, 0, 0, 90},
        {0, 0, 0, 179},
        {0, 10, 0, -171},
        {0, 0, 0, 179.39},
        {0, 0, 0, 179.41},
        {0, 0, 0, 179.7},
        {0, -179.9, 0, 179.9},
        // Meridional: the same or the opposite meridian, across the equator and over a pole.
        {10, 0, 80, 0},
        {-30, 5, 60, 5},
        {10, 0, 20, 180},
        {-10, 0, 10, 180},
        {-45, 30, 45, -150},
        {60, 20, 70, 20},
        // Exactly antipodal: off the equator over the nearer pole, on it over the north pole.
        {45, 10, -45, -170},
        {-20, 0, 20, 180},
        {0, 0, 0, 180},
        {0, 45, 0, -135},
        // The poles: to and from them, and from one to the other.
        {90, 0, -90, 0},
        {-90, 0, 90, 33},
        {90, 0, 10, 30},
        {-90, 10, 20, -120},
        {0, 0, 90, 0},
        {0, 0, -90, 123},
        {89.9999, 0, -89.9999, 180},
        {-89.96, 0, 89.96, 180.0000035},
        // Hairs from the special cases.
        {45, 10, -45, -169.999999},
        {45, 10, -44.999999, -170},
        {1e-9, 0, -1e-9, 179.999999},
        {0.5, 0, -0.5, 179.7},
        // Lines of a few metres: 10-character locators apart.
        {51.1875, 13.7083, 51.18755, 13.70835},
        {-33.9, 151.2, -33.90001, 151.2},
    };
    EXPECT_EQ(Disagreements(pairs), 0);
}

TEST(Wgs84Inverse, CoincidentPointsAreZeroApart) {
    // No direction between equal points: ours says 0, GeographicLib 180.
    const std::vector<Pair> pairs = {{0, 0, 0, 0}, {51.2, 13.7, 51.2, 13.7}, {-90, 0, -90, 90}, {30, -180, 30, 180}};
    EXPECT_EQ(Disagreements(pairs, false), 0);
    for (const Pair& p : pairs) {
        const GeodesicLine ours = Wgs84Inverse(p.lat1, p.lon1, p.lat2, p.lon2);
        EXPECT_EQ(ours.Azimuth1Deg, 0) << Describe(p);
        EXPECT_EQ(ours.Azimuth2Deg, 0) << Describe(p);
    }
}

}  // namespace
