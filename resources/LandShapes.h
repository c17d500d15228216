#pragma once

#include <cstdint>
#include <vector>

#include "calc/Azimuthal.h"

// Natural Earth's land, compiled in at two scales. Rings run with the land on
// their left (seen from outside the earth) and follow great circles from
// point to point; Antarctica's ring goes round the south pole.
enum class LandDetail { Coarse /* 1:110m */, Fine /* 1:50m */ };

struct LandRing {
    std::vector<std::int32_t> LonLat;  // hundredths of a degree, longitude then latitude
    std::vector<Vector3> Points;       // the same on the unit sphere
    std::vector<bool> Coast;           // edge i (point i to i+1, the last back to 0) is coast,
                                       // not the cut along 180 degrees or the pole
};

// Decoded when first asked for.
const std::vector<LandRing>& LandRings(LandDetail detail);

// Whether a place is on land: the rings crossed on the meridian from there
// to the north pole, which is at sea.
bool OnLand(LandDetail detail, double latDeg, double lonDeg);
