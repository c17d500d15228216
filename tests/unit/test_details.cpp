// The figures beside the main result: reverse bearing, long path, centres and
// how exact the answer is, checked against plain double-precision spherical
// trigonometry written here, and their German texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "calc/CalcError.h"
#include "calc/Course.h"
#include "calc/DetailTexts.h"
#include "calc/Details.h"
#include "calc/Locator.h"
#include "calc/Precision.h"

namespace {

constexpr double KmPerDeg = 111.12;
const double DegPerRad = 180 / std::acos(-1.0);

struct LatLon {
    double lat, lon;  // degrees
};

// South-west corner of a locator's 5' x 2.5' box.
LatLon SouthWest(const std::string& loc) {
    return {(loc[1] - 'A') * 10 + (loc[3] - '0') + (loc[5] - 'A') / 24.0 - 90,
            (loc[0] - 'A') * 20 + (loc[2] - '0') * 2 + (loc[4] - 'A') / 12.0 - 180};
}

LatLon Centre(const std::string& loc) {
    const LatLon sw = SouthWest(loc);
    return {sw.lat + 1 / 48.0, sw.lon + 1 / 24.0};
}

// A point as a unit vector.
struct Vec {
    double x, y, z;
};
Vec UnitVector(LatLon p) {
    const double f = p.lat / DegPerRad, l = p.lon / DegPerRad;
    return {std::cos(f) * std::cos(l), std::cos(f) * std::sin(l), std::sin(f)};
}

// Great-circle distance in km on the 111.12 km/degree sphere, as the angle
// between the two vectors (exact near 0 and near half the circle alike).
double DistanceKm(const Vec& a, const Vec& b) {
    const double cross = std::hypot(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
    return std::atan2(cross, a.x * b.x + a.y * b.y + a.z * b.z) * DegPerRad * KmPerDeg;
}
double DistanceKm(LatLon p, LatLon q) { return DistanceKm(UnitVector(p), UnitVector(q)); }

// Initial bearing in degrees, 0 to below 360.
double BearingDeg(LatLon p, LatLon q) {
    const double f1 = p.lat / DegPerRad, f2 = q.lat / DegPerRad, dl = (q.lon - p.lon) / DegPerRad;
    const double b = std::atan2(std::sin(dl) * std::cos(f2),
                                std::cos(f1) * std::sin(f2) - std::sin(f1) * std::cos(f2) * std::cos(dl));
    return std::fmod(b * DegPerRad + 360, 360);
}

// True when the points are the same or antipodes.
bool Degenerate(const Vec& a, const Vec& b) {
    return std::hypot(a.x - b.x, a.y - b.y, a.z - b.z) < 1e-9 || std::hypot(a.x + b.x, a.y + b.y, a.z + b.z) < 1e-9;
}

// Points of a locator's box: its edges densely, its inside coarsely. Points
// at a pole are kept a hair off it, where bearings are defined.
std::vector<LatLon> BoxPoints(const std::string& loc) {
    const LatLon sw = SouthWest(loc);
    const double w = 1 / 12.0, h = 1 / 24.0;
    std::vector<LatLon> points;
    const auto add = [&](double lat, double lon) { points.push_back({std::clamp(lat, -90 + 1e-7, 90 - 1e-7), lon}); };
    constexpr int Edge = 60, Inside = 4;
    for (int i = 0; i <= Edge; ++i) {
        const double t = static_cast<double>(i) / Edge;
        add(sw.lat, sw.lon + t * w);
        add(sw.lat + h, sw.lon + t * w);
        add(sw.lat + t * h, sw.lon);
        add(sw.lat + t * h, sw.lon + w);
    }
    for (int i = 1; i < Inside; ++i)
        for (int j = 1; j < Inside; ++j) add(sw.lat + h * i / Inside, sw.lon + w * j / Inside);
    return points;
}

ExactPrecision Exact(const std::string& a, const std::string& b) {
    return ExactPrecisionBounds(SubsquareOf(a), SubsquareOf(b));
}

// Clockwise offset of a bearing from the start of a range of the given
// width, taken within half a circle of the range's middle, so that a value
// just before the start shows as negative.
double OffsetFrom(double bearing, double from, double width = 0) {
    return width / 2 + std::remainder(bearing - from - width / 2, 360.0);
}

TEST(Precision, BoundsEveryPointPairAndNoMore) {
    // Where the squares touch (or touch the antipode), some extremes are only
    // approached by pairs closing in on each other: the sampling gets within
    // `reach` of them. Elsewhere every extreme is some pair's value.
    constexpr double Touching = 0.01, Apart = 1e-7;
    const struct {
        const char *a, *b, *what;
        double reach;
    } cases[] = {
        {"JO61UE", "JO62QM", "worked example", Apart},
        {"DR35OW", "DR65WV", "closest points inside edges: the corners are all 52 km or more apart", Apart},
        {"DR65WV", "DR35OW", "the same the other way round", Apart},
        {"CA21KI", "CA71LJ", "farthest points inside edges, 100 m beyond the corners", Apart},
        {"LD19OB", "LD38EX", "greatest bearing inside a parallel edge, 0.0002 degrees beyond the corners", Apart},
        {"CD54GW", "FL30SU", "least bearing inside a meridian edge, a quarter circle away", Apart},
        {"JO61UE", "FN31PR", "far, across the Atlantic", Apart},
        {"EC49EO", "NJ47EG", "over the pole", Apart},
        {"JO61UE", "JO61UE", "same subsquare", Touching},
        {"JO61UE", "JO61UF", "neighbour to the north", Touching},
        {"QF12AB", "QF12AC", "neighbour to the north, southern hemisphere: more than a half circle", Touching},
        {"RO99XE", "AO09AF", "neighbours at a corner, across the date line", Touching},
        {"AR09AX", "JR09AX", "both at the north pole, opposite sides", Touching},
        {"AR09AX", "AR09BX", "neighbours at the north pole", Touching},
        {"AA00AA", "JA00AA", "both at the south pole", Touching},
        {"JO61UE", "AD68US", "next to the antipode, its south neighbour", Touching},
        {"IA39WP", "RR30WJ", "next to the antipode, near the poles", Touching},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " " + c.b + ": " + c.what);
        const ExactPrecision e = Exact(c.a, c.b);
        const Precision whole = WholePrecision(e);
        const bool everyDirection = e.BearingWidthDeg >= 360;
        double leastKm = 1e9, greatestKm = -1, leastOffset = 1e9, greatestOffset = -1e9;
        std::vector<double> bearings;
        const std::vector<LatLon> pointsB = BoxPoints(c.b);
        std::vector<Vec> vectorsB;
        for (const LatLon& q : pointsB) vectorsB.push_back(UnitVector(q));
        for (const LatLon& p : BoxPoints(c.a)) {
            const Vec vp = UnitVector(p);
            for (std::size_t j = 0; j < pointsB.size(); ++j) {
                const LatLon& q = pointsB[j];
                const double km = DistanceKm(vp, vectorsB[j]);
                leastKm = std::min(leastKm, km);
                greatestKm = std::max(greatestKm, km);
                if (Degenerate(vp, vectorsB[j])) continue;
                const double b = BearingDeg(p, q);
                bearings.push_back(b);
                const double offset =
                    OffsetFrom(b, static_cast<double>(e.BearingFromDeg), static_cast<double>(e.BearingWidthDeg));
                leastOffset = std::min(leastOffset, offset);
                greatestOffset = std::max(greatestOffset, offset);
            }
        }
        // Every pair within the bounds, and the bounds reached by some pair.
        EXPECT_GE(leastKm, e.LeastKm - 1e-9);
        EXPECT_LE(greatestKm, e.GreatestKm + 1e-9);
        EXPECT_LT(leastKm, e.LeastKm + 1e-3);
        EXPECT_GT(greatestKm, e.GreatestKm - 1e-3);
        EXPECT_GE(leastKm, whole.LeastKm);
        EXPECT_LE(greatestKm, whole.GreatestKm);
        EXPECT_GT(whole.GreatestKm - whole.LeastKm, 0);
        if (everyDirection) {
            // Some pair in every direction: no gap in the sampled bearings.
            std::sort(bearings.begin(), bearings.end());
            double gap = bearings.front() + 360 - bearings.back();
            for (std::size_t i = 1; i < bearings.size(); ++i) gap = std::max(gap, bearings[i] - bearings[i - 1]);
            EXPECT_LT(gap, 5);
            EXPECT_EQ(whole.BearingFromDeg, 0);
            EXPECT_EQ(whole.BearingToDeg, 360);
            continue;
        }
        EXPECT_GE(leastOffset, -1e-7);
        EXPECT_LE(greatestOffset, e.BearingWidthDeg + 1e-7);
        EXPECT_LT(leastOffset, c.reach);
        EXPECT_GT(greatestOffset, e.BearingWidthDeg - c.reach);
        // The whole degrees hold the exact range, clockwise from..to.
        const double wholeWidth = std::fmod(static_cast<double>(whole.BearingToDeg - whole.BearingFromDeg) + 360, 360);
        const double exactStart =
            OffsetFrom(static_cast<double>(e.BearingFromDeg), static_cast<double>(whole.BearingFromDeg));
        EXPECT_GE(exactStart, -1e-9);
        EXPECT_LT(exactStart, 1);
        EXPECT_LE(exactStart + e.BearingWidthDeg, wholeWidth + 1e-9);
        EXPECT_GT(exactStart + e.BearingWidthDeg, wholeWidth - 1);
    }
}

TEST(Precision, BoundsHoldTheMainResult) {
    // Whatever the letters (S-Z run past the pole and the date line), the
    // figures the window shows lie within the bounds.
    std::mt19937 rng(11);
    const auto letter = [&](int n) { return static_cast<char>('A' + rng() % n); };
    const auto digit = [&] { return static_cast<char>('0' + rng() % 10); };
    for (int i = 0; i < 3000; ++i) {
        const int n = i % 3 == 0 ? 26 : 18, m = i % 3 == 0 ? 26 : 24;
        const std::string a = {letter(n), letter(n), digit(), digit(), letter(m), letter(m)};
        std::string b = {letter(n), letter(n), digit(), digit(), letter(m), letter(m)};
        if (i % 4 == 1) b = a.substr(0, 4) + letter(m) + letter(m);  // near
        SCOPED_TRACE(a + " " + b);
        Course c;
        try {
            c = DistanceAndBearing(DecodeLocator(a), DecodeLocator(b));
        } catch (const CalcError&) {
            continue;
        }
        const Precision p = PrecisionBounds(SubsquareOf(a), SubsquareOf(b));
        EXPECT_GE(c.DistanceKm, p.LeastKm);
        EXPECT_LE(c.DistanceKm, p.GreatestKm);
        const long double width = std::fmod(p.BearingToDeg - p.BearingFromDeg + 360, 360.0L);
        const long double offset = std::fmod(c.BearingDeg - p.BearingFromDeg + 360, 360.0L);
        if (p.BearingToDeg - p.BearingFromDeg < 360) {
            EXPECT_LE(offset, width);
        }
    }
}

TEST(Precision, WholeBoundsOfChosenPairs) {
    struct Case {
        const char *a, *b;
        long double leastKm, greatestKm, from, to;
    };
    const Case cases[] = {
        {"JO61UE", "JO62QM", 144, 156, 348, 354},  // the worked example
        {"JO61UE", "JO61TE", 0, 13, 180, 360},     // a range that ends due north ends at 360
        {"AS00AA", "JO61UE", 4306, 4316, 346, 347},  // from the row just past the north pole
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " " + c.b);
        const Precision p = PrecisionBounds(SubsquareOf(c.a), SubsquareOf(c.b));
        EXPECT_EQ(p.LeastKm, c.leastKm);
        EXPECT_EQ(p.GreatestKm, c.greatestKm);
        EXPECT_EQ(p.BearingFromDeg, c.from);
        EXPECT_EQ(p.BearingToDeg, c.to);
    }
}

TEST(Details, ReverseBearingLongPathAndCentres) {
    const char* const pairs[][2] = {
        {"JO61UE", "JO62QM"}, {"JO61UE", "JN58TD"}, {"JO61UE", "FN31PR"},
        {"JO61UE", "PM95VQ"}, {"FN31PR", "QF56OD"}, {"EC49EO", "NJ47EG"},  // over the pole
        {"JO61UE", "AD68UU"},                                              // next to the antipode
        {"AR09AX", "JR09AX"},                                              // both at the north pole
    };
    const auto round = [](double v) { return std::floor(v + 0.5); };
    for (const auto& pair : pairs) {
        const std::string a = pair[0], b = pair[1];
        SCOPED_TRACE(a + " " + b);
        const CourseDetails d = DetailsOf(a, b);
        const LatLon c1 = Centre(a), c2 = Centre(b);
        const double km = DistanceKm(c1, c2);
        EXPECT_EQ(static_cast<double>(d.Short.DistanceKm), round(km));
        EXPECT_EQ(static_cast<double>(std::fmod(d.ReverseBearingDeg, 360.0L)),
                  std::fmod(round(BearingDeg(c2, c1)), 360));
        EXPECT_EQ(static_cast<double>(d.LongPathKm), round(360 * KmPerDeg - km));
        EXPECT_EQ(static_cast<double>(d.LongPathBearingDeg), std::fmod(round(BearingDeg(c1, c2)) + 180, 360));
        EXPECT_NEAR(static_cast<double>(d.Centre1.Latitude), c1.lat, 1e-12);
        EXPECT_NEAR(static_cast<double>(d.Centre1.Longitude), c1.lon, 1e-12);
        EXPECT_NEAR(static_cast<double>(d.Centre2.Latitude), c2.lat, 1e-12);
        EXPECT_NEAR(static_cast<double>(d.Centre2.Longitude), c2.lon, 1e-12);
    }
}

TEST(Details, EdgesOfTheMainResult) {
    // Worked example.
    const CourseDetails d = DetailsOf("jo61ue", "JO62QM");
    EXPECT_EQ(d.Locator1, "JO61UE");
    EXPECT_EQ(d.Short.DistanceText, "150 Km");
    EXPECT_EQ(d.ReverseBearingDeg, 171);
    EXPECT_EQ(d.LongPathKm, 39853);
    EXPECT_EQ(d.LongPathBearingDeg, 171);

    // Same locator: the long way is the whole circle, the bearing due south.
    const CourseDetails same = DetailsOf("JO61UE", "JO61UE");
    EXPECT_EQ(same.ReverseBearingDeg, 0);
    EXPECT_EQ(same.LongPathKm, 40003);
    EXPECT_EQ(same.LongPathBearingDeg, 180);

    // A bearing shown as 360 gives a long path due south.
    const CourseDetails north = DetailsOf("JO61UE", "JR61AI");
    EXPECT_EQ(north.Short.BearingDeg, 360);
    EXPECT_EQ(north.LongPathBearingDeg, 180);

    // Exactly opposite: no result, as the main calculation.
    EXPECT_THROW(DetailsOf("JO61UE", "AD68UT"), CalcError);
    EXPECT_THROW(DetailsOf("AA00AA", "JR09AX"), CalcError);
    EXPECT_THROW(DetailsOf("ZZ99ZZ", "II00BB"), CalcError);  // opposite on the earth
    EXPECT_THROW(PrecisionBounds(SubsquareOf("ZZ99ZZ"), SubsquareOf("II00BB")), CalcError);

    // Past the north pole: the place on the earth.
    const CourseDetails past = DetailsOf("ZZ99ZZ", "JO61UE");
    EXPECT_DOUBLE_EQ(static_cast<double>(past.Centre1.Latitude), 9.9375);
    EXPECT_DOUBLE_EQ(static_cast<double>(past.Centre1.Longitude), 160.125);
}

TEST(DetailTexts, TooltipAndClipboard) {
    const CourseDetails d = DetailsOf("JO61UE", "JO62QM");
    EXPECT_EQ(DetailsTooltipText(d),
              "R\xFC"
              "ckrichtung: 171 \xB0\r\n"
              "Langer Weg: 39853 Km, 171 \xB0\r\n"
              "Genauigkeit: 144\x96"
              "156 Km, 348\x96"
              "354 \xB0\r\n"
              "JO61UE: 51,1875\xB0 N 13,7083\xB0 O\r\n"
              "JO62QM: 52,5208\xB0 N 13,3750\xB0 O");
    EXPECT_EQ(DetailsClipboardText(d),
              "JO61UE \x96 JO62QM: 150 Km, 351 \xB0, R\xFC"
              "ckrichtung 171 \xB0, Langer Weg 39853 Km, 171 \xB0");

    // A range across north, and every direction.
    EXPECT_NE(DetailsTooltipText(DetailsOf("JO61UE", "JO61UF"))
                  .find("Genauigkeit: 0\x96"
                        "11 Km, 270\x96"
                        "90 \xB0"),
              std::string::npos);
    EXPECT_NE(DetailsTooltipText(DetailsOf("JO61UE", "JO61UE"))
                  .find("Genauigkeit: 0\x96"
                        "8 Km, 0\x96"
                        "360 \xB0"),
              std::string::npos);
}

TEST(DetailTexts, Coordinates) {
    const struct {
        long double deg;
        const char* text;
    } cases[] = {
        {51.1875L, "51,1875\xB0 N"},          {-39.979166666666667L, "39,9792\xB0 S"},
        {0.020833333333333L, "0,0208\xB0 N"}, {-0.03125L, "0,0313\xB0 S"},  // halves round up
        {89.99999L, "90,0000\xB0 N"},
    };
    for (const auto& c : cases) EXPECT_EQ(CoordinateText(c.deg, 'N', 'S'), c.text) << static_cast<double>(c.deg);
    EXPECT_EQ(CentreText("FF00AA", DetailsOf("FF00AA", "JO61UE").Centre1), "FF00AA: 39,9792\xB0 S 79,9583\xB0 W");
}

}  // namespace
