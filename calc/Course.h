#pragma once

#include <string>

#include "calc/GridPoint.h"

// Great-circle distance and initial bearing on a spherical earth.

struct Course {
    long double DistanceKm;  // whole kilometres
    long double BearingDeg;  // whole degrees, 0 to 360 inclusive (360 is not folded to 0)
    std::string DistanceText;  // "150 Km"
    std::string BearingText;   // "351 °", degree sign as Windows-1252 byte 0xB0
};

// x >= 0: the next integer above x when its fractional part is 0.5 or more,
// else its integer part.
long double RoundHalfUp(long double x);

// From p1 to p2, both in radians. Raises CalcError where there is no result:
// exactly antipodal points (the bearing is undefined) and any arithmetic that
// would give NaN or infinity.
Course DistanceAndBearing(const GridPoint& p1, const GridPoint& p2);

// The decimal digits of a whole, non-negative number.
std::string WholeNumberText(long double value);
