#include "calc/Details.h"

#include <cmath>

#include "calc/Locator.h"

namespace {

// What every kind of details shares, from the short path's exact figures on.
void Complete(CourseDetails& d, const GridPoint& p1, const GridPoint& p2) {
    d.Short = RoundedCourse(d.Exact);
    d.ReverseBearingDeg = DistanceAndBearing(p2, p1).BearingDeg;
    d.LongPathKm = RoundHalfUp(FullCircleKm - d.Exact.Km);
    d.LongPathBearingDeg = std::fmod(d.Short.BearingDeg + 180, 360.0L);
    d.Bounds = WholePrecision(d.ExactBounds);
    d.Wgs84 = Wgs84Inverse(static_cast<double>(d.Centre1.Latitude), static_cast<double>(d.Centre1.Longitude),
                           static_cast<double>(d.Centre2.Latitude), static_cast<double>(d.Centre2.Longitude));
}

}  // namespace

CourseDetails DetailsOf(const std::string& locator1, const std::string& locator2) {
    const std::string working1 = WorkingLocator(locator1), working2 = WorkingLocator(locator2);
    const GridPoint p1 = DecodeWorkingLocator(working1), p2 = DecodeWorkingLocator(working2);
    CourseDetails d;
    d.Exact = ExactDistanceAndBearing(p1, p2);
    d.Locator1 = working1.substr(0, LocatorLength);
    d.Locator2 = working2.substr(0, LocatorLength);
    d.Centre1 = PlaceOnEarth(DecodeLocatorDegrees(working1));
    d.Centre2 = PlaceOnEarth(DecodeLocatorDegrees(working2));
    d.ExactBounds = ExactPrecisionBounds(SubsquareOf(working1), SubsquareOf(working2));
    Complete(d, p1, p2);
    return d;
}

CourseDetails DetailsOf(const Place& first, const Place& second) {
    CourseDetails d;
    d.Exact = ExactDistanceAndBearing(first.Radians, second.Radians);
    d.Locator1 = first.Name;
    d.Locator2 = second.Name;
    d.Centre1 = first.CentreDeg;
    d.Centre2 = second.CentreDeg;
    d.ExactBounds = ExactPrecisionBounds(first.Box, second.Box, first.PastPole, second.PastPole);
    Complete(d, first.Radians, second.Radians);
    return d;
}

WholeDistances WholeDistancesIn(const CourseDetails& d, long double kmPerUnit) {
    ExactPrecision bounds = d.ExactBounds;
    bounds.LeastKm /= kmPerUnit;
    bounds.GreatestKm /= kmPerUnit;
    const Precision whole = WholePrecision(bounds);
    return {RoundHalfUp(d.Exact.Km / kmPerUnit), RoundHalfUp((FullCircleKm - d.Exact.Km) / kmPerUnit), whole.LeastKm,
            whole.GreatestKm};
}
