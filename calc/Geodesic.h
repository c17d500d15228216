#pragma once

// The shortest path between two points on the WGS84 ellipsoid, after C. F. F.
// Karney, "Algorithms for geodesics", J. Geodesy 87 (2013) 43-55: the inverse
// problem solved on the auxiliary sphere with series to sixth order in the
// flattening, so that it is exact to a few nanometres everywhere, nearly
// antipodal points included.

#include "calc/Wgs84.h"

struct GeodesicLine {
    double DistanceM;    // metres along the ellipsoid
    double Azimuth1Deg;  // initial bearing at the first point, degrees clockwise from north, -180 to 180
    double Azimuth2Deg;  // the forward bearing where the path arrives at the second point, same range
};

// From (lat1, lon1) to (lat2, lon2), degrees (latitude -90 to 90, longitude
// any value). Coincident points give distance 0 and azimuths 0; exactly
// antipodal points give one of the shortest paths (over a pole; on the
// equator over the north pole).
GeodesicLine Wgs84Inverse(double lat1, double lon1, double lat2, double lon2);

// Degrees folded into 0 to below 360.
double CompassDegrees(double deg);

// The bearings of a line as a compass shows them, 0 to below 360: the
// initial one, and the one from the second point back to the first (the
// arrival turned half round). Both 0 between coincident points.
double InitialBearingDeg(const GeodesicLine& line);
double ReverseBearingDeg(const GeodesicLine& line);
