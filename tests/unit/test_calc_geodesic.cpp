// The WGS84 geodesic against reference values from GeographicLib (written
// down here, so that the 32-bit build checks them too; the native build also
// runs the side-by-side comparison of geodesic_reference.cpp), and the
// symmetries every solution has.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "calc/Geodesic.h"

namespace {

double AngleGap(double a, double b) { return std::fabs(std::remainder(a - b, 360.0)); }

TEST(Wgs84Inverse, ReferenceValues) {
    // lat1 lon1 lat2 lon2, then GeographicLib's s12 (m), azi1, azi2 (degrees).
    const struct {
        double lat1, lon1, lat2, lon2, s12, azi1, azi2;
    } cases[] = {
        {51.1875, 13.708333333333334, 52.520833333333336, 13.375, 150119.561684984, -8.669418593968, -8.931583712517},
        {0, 0, 0, 90, 10018754.171394622, 90, 90},                                // along the equator
        {0, 0, 0, 179.7, 19995624.889961265, 29.828768395683, 150.171231604317},  // equator ends, path over the pole
        {0.5, 0, -0.5, 179.7, 19995624.889961265, 29.830010973451, 150.169989026549},
        {10, 0, 80, 0, 7779285.038702502, 0, 0},        // one meridian
        {-10, 0, 10, 180, 20003931.458625447, 180, 0},  // antipodal, over the south pole
        {45, 10, -45, -170, 20003931.458625447, 0, 180},
        {90, 0, -30, 45, 13322079.127253104, 135, 180},  // from the pole
        {-89.96, 0, 89.96, 180.0000035, 20003931.458624315, -179.525230600178, -0.474769399822},
        {1e-09, 0, -1e-09, 179.999999, 20003931.458625354, 0.000095017934, 179.999904982066},
        {-33.9, 151.2, 51.5, -0.12, 16991292.115164191, -40.772781038759, -119.557672915250},
        {40, -74, -40, 106.3, 19995624.889961265, -40.422846133133, -139.577153866867},  // nearly antipodal
        {-41.3, 174.8, 40.4, -3.7, 19853450.970030345, -134.790040797230, -44.439442677173},
    };
    for (const auto& c : cases) {
        const GeodesicLine g = Wgs84Inverse(c.lat1, c.lon1, c.lat2, c.lon2);
        SCOPED_TRACE(testing::Message() << c.lat1 << " " << c.lon1 << " " << c.lat2 << " " << c.lon2);
        EXPECT_NEAR(g.DistanceM, c.s12, 1e-6);
        EXPECT_LE(AngleGap(g.Azimuth1Deg, c.azi1), 1e-7) << g.Azimuth1Deg;
        EXPECT_LE(AngleGap(g.Azimuth2Deg, c.azi2), 1e-7) << g.Azimuth2Deg;
    }
}

TEST(Wgs84Inverse, TheWayBackAndTheMirrorImageAgree) {
    // Swapping the ends reverses the line; mirroring in the equator or a
    // meridian mirrors it. Near the antipode, where the solution is hardest,
    // a step that stalls or converges elsewhere breaks these.
    std::mt19937_64 rng(5);
    std::uniform_real_distribution<double> lat(-90, 90), lon(-180, 180), off(-0.5, 0.5);
    for (int i = 0; i < 4000; ++i) {
        const double lat1 = lat(rng), lon1 = lon(rng);
        const double lat2 = i % 2 ? std::clamp(-lat1 + off(rng), -90.0, 90.0) : lat(rng);
        const double lon2 = i % 2 ? lon1 + 180 + off(rng) : lon(rng);
        SCOPED_TRACE(testing::Message() << lat1 << " " << lon1 << " " << lat2 << " " << lon2);
        const GeodesicLine g = Wgs84Inverse(lat1, lon1, lat2, lon2);
        const GeodesicLine back = Wgs84Inverse(lat2, lon2, lat1, lon1);
        const GeodesicLine mirrored = Wgs84Inverse(-lat1, -lon1, -lat2, -lon2);
        ASSERT_NEAR(back.DistanceM, g.DistanceM, 1e-6);
        ASSERT_NEAR(mirrored.DistanceM, g.DistanceM, 1e-6);
        ASSERT_LE(AngleGap(back.Azimuth1Deg, g.Azimuth2Deg + 180), 1e-7);
        ASSERT_LE(AngleGap(mirrored.Azimuth1Deg, 180 + g.Azimuth1Deg), 1e-7);
        ASSERT_LE(g.DistanceM, 20003931.4587);  // never longer than half a meridian
    }
}

TEST(Wgs84Inverse, BearingsAsACompassShowsThem) {
    const GeodesicLine north = Wgs84Inverse(10, 0, 20, 0);
    EXPECT_EQ(InitialBearingDeg(north), 0);
    EXPECT_EQ(ReverseBearingDeg(north), 180);
    const GeodesicLine west = Wgs84Inverse(0, 10, 0, 0);
    EXPECT_EQ(InitialBearingDeg(west), 270);
    EXPECT_EQ(ReverseBearingDeg(west), 90);
    const GeodesicLine none = Wgs84Inverse(51.2, 13.7, 51.2, 13.7);
    EXPECT_EQ(none.DistanceM, 0);
    EXPECT_EQ(ReverseBearingDeg(none), 0);
    EXPECT_EQ(CompassDegrees(-1e-20), 0);  // folds to 360 - 1e-20, which is 360
}

}  // namespace
