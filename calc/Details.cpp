/*
 * Gathers everything known about the course between two places into one CourseDetails. The locator
 * route runs in two steps, ShortCourseOf and then AddDetails, while the Place overload fills the
 * same fields in one go; both end in Complete, which derives the remaining figures from those
 * already set. Exact values are kept beside the rounded ones so that later conversions start from
 * unrounded figures.
 */
#include "calc/Details.h"

#include <cmath>

#include "calc/Locator.h"

namespace {

// What every kind of details shares, from the short path's rounded figures on.
void Complete(CourseDetails& d, const GridPoint& p1, const GridPoint& p2) {
    // Calculated afresh because a great circle's bearing changes along the way, so adding 180 to
    // the forward bearing would generally be wrong.
    d.ReverseBearingDeg = DistanceAndBearing(p2, p1).BearingDeg;
    // Taken from the exact distance: 150.5 km leaves 39852.7, so 39853, where the rounded 151
    // would give 39852.
    d.LongPathKm = RoundHalfUp(FullCircleKm - d.Exact.Km);
    // 351 + 180 = 531 folds to 171, and 180 + 180 to 0.
    d.LongPathBearingDeg = std::fmod(d.Short.BearingDeg + 180, 360.0L);
    d.Bounds = WholePrecision(d.ExactBounds);
    d.Wgs84 = Wgs84Inverse(static_cast<double>(d.Centre1.Latitude), static_cast<double>(d.Centre1.Longitude),
                           static_cast<double>(d.Centre2.Latitude), static_cast<double>(d.Centre2.Longitude));
}

}  // namespace

CourseDetails ShortCourseOf(const std::string& locator1, const std::string& locator2) {
    const std::string working1 = WorkingLocator(locator1), working2 = WorkingLocator(locator2);
    CourseDetails d;
    d.Exact = ExactDistanceAndBearing(DecodeWorkingLocator(working1), DecodeWorkingLocator(working2));
    d.Short = RoundedCourse(d.Exact);
    d.Locator1 = working1.substr(0, LocatorLength);
    d.Locator2 = working2.substr(0, LocatorLength);
    return d;
}

void AddDetails(CourseDetails& d) {
    // Only the first six characters of a locator count, and those are kept.
    d.Centre1 = PlaceOnEarth(DecodeLocatorDegrees(d.Locator1));
    d.Centre2 = PlaceOnEarth(DecodeLocatorDegrees(d.Locator2));
    d.ExactBounds = ExactPrecisionBounds(SubsquareOf(d.Locator1), SubsquareOf(d.Locator2));
    // Comes last, as Complete reads the centres and exact bounds set above, besides Exact and
    // Short from the first step.
    Complete(d, DecodeWorkingLocator(d.Locator1), DecodeWorkingLocator(d.Locator2));
}

CourseDetails DetailsOf(const std::string& locator1, const std::string& locator2) {
    CourseDetails d = ShortCourseOf(locator1, locator2);
    AddDetails(d);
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
    d.Short = RoundedCourse(d.Exact);
    Complete(d, first.Radians, second.Radians);
    return d;
}

WholeDistances WholeDistancesIn(const CourseDetails& d, long double kmPerUnit) {
    // A copy, so d keeps its kilometres. Dividing before rounding matters: 149.3 km at 1.852 is
    // 80.6, so 81 units, but the rounded 149 km would give 80.
    ExactPrecision bounds = d.ExactBounds;
    bounds.LeastKm /= kmPerUnit;
    bounds.GreatestKm /= kmPerUnit;
    const Precision whole = WholePrecision(bounds);
    return {RoundHalfUp(d.Exact.Km / kmPerUnit), RoundHalfUp((FullCircleKm - d.Exact.Km) / kmPerUnit), whole.LeastKm,
            whole.GreatestKm};
}
