#pragma once

#include "calc/Locator.h"

// How exact an answer between two locators is: the least and greatest
// distance and initial bearing over every point of the first cell and every
// point of the second, on the calculation's sphere
// (111.12 km per degree). A subsquare whose letters put it past the north
// pole is taken where it lies on the earth; its bearings follow the course
// calculation, which reads such a latitude literally.
//
// A bearing range runs clockwise from its first bearing to its last and may
// pass north: 349..353 is the 4 degrees clockwise from 349, 358..3 the 5
// degrees across north, 0..360 every direction (the same subsquare twice).

// The bounds before rounding.
struct ExactPrecision {
    long double LeastKm, GreatestKm;  // kilometres
    long double BearingFromDeg;       // degrees, 0 to below 360
    long double BearingWidthDeg;      // degrees clockwise from BearingFromDeg, 0 to 360 (360: every direction)
};

// The bounds in whole units, rounded outwards so that every point pair lies
// within them (values within 1e-9 of a whole number count as that number).
struct Precision {
    long double LeastKm, GreatestKm;  // whole kilometres
    long double BearingFromDeg;       // whole degrees, 0 to 359
    long double BearingToDeg;         // whole degrees, 0 to 360; below BearingFromDeg when the range passes north
};

// A box of the grid on the earth in its finest units: a ten-character
// locator's cell is one column (1/2880 degree of longitude) wide and one row
// (1/5760 degree of latitude) high. A point is a box of no size.
constexpr long double ColumnsPerDegree = 2880;
constexpr long double RowsPerDegree = 5760;
struct GridBox {
    long double Col;         // west edge, columns east of 180 W: 0 to below 360 * ColumnsPerDegree
    long double Row;         // south edge, rows north of 90 S
    long double Cols, Rows;  // size
};

// A subsquare's box where it lies on the earth: letters beyond R and X put a
// row past the north pole, which is folded back half round the earth.
GridBox BoxOnEarth(const Subsquare& s);

// Raises CalcError for exactly opposite subsquares, as the course calculation
// does for their centres.
ExactPrecision ExactPrecisionBounds(const Subsquare& first, const Subsquare& second);

// The same for any two boxes (raising where their centres are opposite). A
// flag says that the locator's letters put the box past the north pole, where
// the bearings follow the course calculation as above.
ExactPrecision ExactPrecisionBounds(const GridBox& first, const GridBox& second, bool firstPastPole = false,
                                    bool secondPastPole = false);
Precision WholePrecision(const ExactPrecision& exact);
Precision PrecisionBounds(const Subsquare& first, const Subsquare& second);
