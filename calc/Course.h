#pragma once

#include <string>

#include "calc/GridPoint.h"

// Great-circle distance and initial bearing on a spherical earth.

struct Course {
    long double DistanceKm;    // whole kilometres
    long double BearingDeg;    // whole degrees, 0 to 360 inclusive (360 is not folded to 0)
    std::string DistanceText;  // "150 Km"
    std::string BearingText;   // "351 °", degree sign as Windows-1252 byte 0xB0
};

// The same figures before rounding.
struct ExactCourse {
    long double Km;          // kilometres, 0 to half the circumference
    long double BearingDeg;  // degrees, 0 to 360
};

// Kilometres of a nautical mile and of a statute mile.
constexpr long double KmPerNauticalMile = 1.852L;
constexpr long double KmPerStatuteMile = 1.609344L;

// Kilometres of one degree of arc on the calculation's sphere (60 nautical
// miles), and of the whole circle.
constexpr long double KmPerDegree = 60 * KmPerNauticalMile;
constexpr long double FullCircleKm = 360 * KmPerDegree;

// x >= 0: the next integer above x when its fractional part is 0.5 or more,
// else its integer part.
long double RoundHalfUp(long double x);

// From p1 to p2, both in radians. Raises CalcError where there is no result:
// exactly antipodal points (the bearing is undefined) and any arithmetic that
// would give NaN or infinity.
Course DistanceAndBearing(const GridPoint& p1, const GridPoint& p2);

// As DistanceAndBearing, unrounded; raises CalcError in the same cases.
ExactCourse ExactDistanceAndBearing(const GridPoint& p1, const GridPoint& p2);

// Rounds both figures and forms the texts.
Course RoundedCourse(const ExactCourse& exact);

// The decimal digits of a whole number (rounded to the nearest, as llrint).
std::string WholeNumberText(long double value);
void AppendWholeNumber(long double value, std::string& out);
