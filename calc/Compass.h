#pragma once

// Number of compass pointer pictures: 0 and 36 both point north.
constexpr int CompassSectorCount = 37;

// The picture index K for a whole-degree bearing (0..360): the number of the
// thresholds 5, 15, ..., 355 that the bearing exceeds.
int CompassSector(long double bearingDeg);
