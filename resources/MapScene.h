#pragma once

#include <string>

// What the map shows of a calculation: locator 1's centre, and locator 2
// with the course to it.

struct MapTarget {
    double LatDeg, LonDeg;          // locator 2's centre
    double DistanceKm, BearingDeg;  // from the calculation, unrounded
    double SouthDeg, WestDeg, NorthDeg, EastDeg;  // its subsquare
};

struct MapScene {
    double CentreLatDeg, CentreLonDeg;  // locator 1's centre
    bool HasTarget;
    MapTarget Target;
};

// The scene of a calculation: locator 2 may be empty for the map round
// locator 1 alone. Raises CalcError where the calculation has no result.
MapScene MapSceneFor(const std::string& locator1, const std::string& locator2);
