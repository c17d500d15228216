#include "calc/Details.h"

#include <cmath>

#include "calc/Locator.h"

GridPoint PlaceOnEarth(const GridPoint& degrees) {
    GridPoint p = degrees;
    if (p.Latitude > 90) {
        p.Latitude = 180 - p.Latitude;
        p.Longitude += 180;
    }
    p.Longitude = std::remainder(p.Longitude, 360.0L);
    return p;
}

CourseDetails DetailsOf(const std::string& locator1, const std::string& locator2) {
    const std::string working1 = WorkingLocator(locator1), working2 = WorkingLocator(locator2);
    const GridPoint p1 = DecodeWorkingLocator(working1), p2 = DecodeWorkingLocator(working2);
    const ExactCourse exact = ExactDistanceAndBearing(p1, p2);

    CourseDetails d;
    d.Locator1 = working1.substr(0, LocatorLength);
    d.Locator2 = working2.substr(0, LocatorLength);
    d.Short = RoundedCourse(exact);
    d.ReverseBearingDeg = DistanceAndBearing(p2, p1).BearingDeg;
    d.LongPathKm = RoundHalfUp(FullCircleKm - exact.Km);
    d.LongPathBearingDeg = std::fmod(d.Short.BearingDeg + 180, 360.0L);
    d.Centre1 = PlaceOnEarth(DecodeLocatorDegrees(working1));
    d.Centre2 = PlaceOnEarth(DecodeLocatorDegrees(working2));
    d.Bounds = PrecisionBounds(SubsquareOf(working1), SubsquareOf(working2));
    return d;
}
