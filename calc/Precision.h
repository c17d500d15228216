#pragma once

#include "calc/Locator.h"

// How exact an answer between two six-character locators is: the least and
// greatest distance and initial bearing over every point of the first
// subsquare and every point of the second, on the calculation's sphere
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

// Raises CalcError for exactly opposite subsquares, as the course calculation
// does for their centres.
ExactPrecision ExactPrecisionBounds(const Subsquare& first, const Subsquare& second);
Precision WholePrecision(const ExactPrecision& exact);
Precision PrecisionBounds(const Subsquare& first, const Subsquare& second);
