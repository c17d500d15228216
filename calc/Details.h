#pragma once

#include <string>

#include "calc/Course.h"
#include "calc/Geodesic.h"
#include "calc/GridPoint.h"
#include "calc/Place.h"
#include "calc/Precision.h"

// What else one calculation of locator 1 -> locator 2 tells: on the
// calculation's sphere, so that the figures agree with each other, and the
// geodesic on the WGS84 ellipsoid between the same two centres.
struct CourseDetails {
    std::string Locator1, Locator2;  // the six characters, upper case (the tool: its places' names)
    Course Short;                    // exactly what DistanceAndBearing gives
    long double ReverseBearingDeg;   // from locator 2 back to locator 1; whole degrees, 0 to 360 like Short.BearingDeg
    long double LongPathKm;          // whole km the other way round: the full circle less the short distance
    long double LongPathBearingDeg;  // whole degrees, Short.BearingDeg + 180 folded into 0..359
    GridPoint Centre1, Centre2;      // subsquare centres in degrees, as PlaceOnEarth gives them
    Precision Bounds;                // over every point of both subsquares
    ExactCourse Exact;               // the short path before rounding
    ExactPrecision ExactBounds;      // the bounds before rounding
    GeodesicLine Wgs84;              // from centre 1 to centre 2 on the ellipsoid
};

// Texts as typed or working locators (see WorkingLocator). Raises CalcError
// where DistanceAndBearing has no result, and for texts it cannot decode.
CourseDetails DetailsOf(const std::string& locator1, const std::string& locator2);

// DetailsOf in two steps, for a window that paints the short path before it
// works out the rest: ShortCourseOf fills Locator1, Locator2, Exact and
// Short (and raises as DetailsOf does); AddDetails then fills the rest.
CourseDetails ShortCourseOf(const std::string& locator1, const std::string& locator2);
void AddDetails(CourseDetails& shortCourse);

// The same for any two places of the calculator tool.
CourseDetails DetailsOf(const Place& first, const Place& second);

// The rounded distances of a calculation in another unit, given as its
// kilometres (see Course.h): whole units, rounded as the kilometres are
// (bounds outwards).
struct WholeDistances {
    long double Short, LongPath, Least, Greatest;
};
WholeDistances WholeDistancesIn(const CourseDetails& d, long double kmPerUnit);
