// The locator calculation: decoding, distance and bearing, rounding, texts,
// the compass sector, and the pairs that have no result.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

#include "calc/CalcError.h"
#include "calc/Compass.h"
#include "calc/Course.h"
#include "calc/Locator.h"

namespace {

Course Calc(const std::string& a, const std::string& b) { return DistanceAndBearing(DecodeLocator(a), DecodeLocator(b)); }

TEST(DecodeLocator, SubsquareCentresInDegrees) {
    struct Case { const char* loc; long double lon, lat; };
    const Case cases[] = {
        {"JO61UE", 13.708333333333333L, 51.1875L},
        {"AA00AA", -179.958333333333333L, -89.979166666666667L},
        {"RR99XX", 179.958333333333333L, 89.979166666666667L},
        {"ZZ99ZZ", 340.125L, 170.0625L},  // letters beyond R and X are taken as they come
    };
    for (const Case& c : cases) {
        const GridPoint p = DecodeLocatorDegrees(c.loc);
        EXPECT_NEAR(static_cast<double>(p.Longitude), static_cast<double>(c.lon), 1e-12) << c.loc;
        EXPECT_NEAR(static_cast<double>(p.Latitude), static_cast<double>(c.lat), 1e-12) << c.loc;
        const GridPoint r = DecodeLocator(c.loc);
        EXPECT_EQ(r.Longitude, p.Longitude * 0.017453292519943295769L) << c.loc;
        EXPECT_EQ(r.Latitude, p.Latitude * 0.017453292519943295769L) << c.loc;
    }
}

TEST(DecodeLocator, CaseAndLengthRules) {
    const GridPoint upper = DecodeLocator("JO61UE");
    const GridPoint lower = DecodeLocator("jo61ue");
    EXPECT_EQ(upper.Longitude, lower.Longitude);
    EXPECT_EQ(upper.Latitude, lower.Latitude);
    EXPECT_EQ(WorkingLocator("jo61ue"), "JO61UE55AA");
    // A longer text (only a stored one can be) is kept whole; its first six count.
    EXPECT_EQ(WorkingLocator("jo61uexyz"), "JO61UEXYZ");
    const GridPoint longer = DecodeLocator("JO61UEXYZ");
    EXPECT_EQ(longer.Longitude, upper.Longitude);
    EXPECT_EQ(longer.Latitude, upper.Latitude);
    EXPECT_THROW(DecodeLocator("JO61U"), CalcError);
    EXPECT_THROW(DecodeLocator("J061UE"), CalcError);
}

TEST(DecodeLocator, SameSubsquareSamePoint) {
    // The extended square and the last letters never count: any working text
    // with the same first six characters decodes to the centre.
    const GridPoint a = DecodeWorkingLocator("JO61UE55AA");
    const GridPoint b = DecodeWorkingLocator("JO61UE09XX");
    EXPECT_EQ(a.Longitude, b.Longitude);
    EXPECT_EQ(a.Latitude, b.Latitude);
}

TEST(IsLocatorText, CharacterClasses) {
    const struct { const char* text; bool ok; } cases[] = {
        {"JO61UE", true}, {"jo61ue", true}, {"ZZ99ZZ", true}, {"JO61UEAB", true},
        {"JO61U", false}, {"", false}, {"J061UE", false}, {"JO6IUE", false}, {"JO61U3", false},
        {"JO 1UE", false}, {"JO61\xDC" "E", false}, {"\xC4O61UE", false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsLocatorText(c.text), c.ok) << c.text;
}

TEST(DistanceAndBearing, WorkedExamplesFromJO61UE) {
    const struct { const char* loc2; const char* km; const char* deg; } cases[] = {
        {"JO62QM", "150 Km", "351 \xB0"},  {"JN58TD", "370 Km", "205 \xB0"},
        {"JO51UE", "139 Km", "271 \xB0"},  {"JO60UE", "111 Km", "180 \xB0"},
        {"JO61UF", "5 Km", "0 \xB0"},      {"FN31PR", "6309 Km", "297 \xB0"},
        {"PM95VQ", "9012 Km", "42 \xB0"},  // no thousands separator
        {"JO61UE", "0 Km", "0 \xB0"},      // equal locators
        {"JR61AI", "3353 Km", "360 \xB0"},  // a little west of due north: 359.5 or more is not folded to 0
    };
    for (const auto& c : cases) {
        const Course r = Calc("JO61UE", c.loc2);
        EXPECT_EQ(r.DistanceText, c.km) << c.loc2;
        EXPECT_EQ(r.BearingText, c.deg) << c.loc2;
    }
}

TEST(DistanceAndBearing, EqualLocatorsAlwaysGiveZero) {
    // x may land a hair above 1 by rounding; clamped, every equal pair has a result.
    std::mt19937 rng(7);
    for (int i = 0; i < 20000; ++i) {
        std::string loc = {char('A' + rng() % 18), char('A' + rng() % 18), char('0' + rng() % 10),
                           char('0' + rng() % 10), char('A' + rng() % 24), char('A' + rng() % 24)};
        const Course r = Calc(loc, loc);
        ASSERT_EQ(r.DistanceKm, 0) << loc;
        ASSERT_EQ(r.BearingDeg, 0) << loc;
    }
}

TEST(DistanceAndBearing, PairsOverAPoleHaveAResult) {
    // Longitudes 180 degrees apart: rounding carried x or q past -1..1 here.
    const struct { const char* a; const char* b; long double km, deg; } cases[] = {
        {"EC49EO", "NJ47EG", 14098, 180},
        {"QE98HA", "HP93HN", 17603, 0},
    };
    for (const auto& c : cases) {
        const Course r = Calc(c.a, c.b);
        EXPECT_EQ(r.DistanceKm, c.km) << c.a << " " << c.b;
        EXPECT_EQ(r.BearingDeg, c.deg) << c.a << " " << c.b;
    }
}

TEST(DistanceAndBearing, AntipodalCentresHaveNoResult) {
    EXPECT_THROW(Calc("JO61UE", "AD68UT"), CalcError);
    EXPECT_THROW(Calc("AD68UT", "JO61UE"), CalcError);
    EXPECT_THROW(Calc("AA00AA", "JR09AX"), CalcError);
}

TEST(DistanceAndBearing, NearAntipodalNeighboursNearThePolesHaveAResult) {
    // The tightest non-antipodal pairs: next to the antipode of a polar
    // subsquare, where neighbouring centres are about 5e-7 rad apart.
    for (const char* a : {"AA00AA", "JA05MA", "RR99XX", "IR94XX"}) {
        const GridPoint p = DecodeLocatorDegrees(a);
        // The antipode in degrees, then the neighbour one subsquare east.
        const long double lon = p.Longitude > 0 ? p.Longitude - 180 : p.Longitude + 180;
        const long double neighbourLon = lon + 1.0L / 12;
        const long double lat = -p.Latitude;
        const auto letter = [](long double v, long double step) { return char('A' + int(std::floor(v / step))); };
        const long double x = neighbourLon + 180, y = lat + 90;
        std::string b = {letter(x, 20), letter(y, 10), char('0' + int(std::floor(std::fmod(x, 20) / 2))),
                         char('0' + int(std::floor(std::fmod(y, 10)))),
                         letter(std::fmod(x, 2) + 1e-9L, 1.0L / 12), letter(std::fmod(y, 1) + 1e-9L, 1.0L / 24)};
        EXPECT_NO_THROW(Calc(a, b)) << a << " " << b;
        EXPECT_NEAR(static_cast<double>(Calc(a, b).DistanceKm), 20002, 1) << a << " " << b;  // half the earth: 180 * 60 * 1.852 km
    }
}

TEST(RoundHalfUp, HalvesGoUp) {
    const struct { long double x, r; } cases[] = {
        {0, 0}, {0.4999L, 0}, {0.5L, 1}, {204.5L, 205}, {204.49L, 204}, {359.5L, 360}, {359.49L, 359}, {149.92L, 150},
        {2.5L, 3}, {3.5L, 4}, {2.4999999999999999L, 2}, {1e20L + 0.5L, 1e20L},  // ties to even nowhere; huge values
    };
    for (const auto& c : cases) EXPECT_EQ(RoundHalfUp(c.x), c.r) << static_cast<double>(c.x);
}

TEST(CompassSector, ThresholdTable) {
    const struct { int deg, k; } cases[] = {
        {0, 0},   {5, 0},   {6, 1},    {15, 1},   {16, 2},   {90, 9},   {180, 18}, {205, 20},
        {270, 27}, {271, 27}, {297, 30}, {351, 35}, {355, 35}, {356, 36}, {360, 36},
    };
    for (const auto& c : cases) EXPECT_EQ(CompassSector(c.deg), c.k) << c.deg;
}

}  // namespace
