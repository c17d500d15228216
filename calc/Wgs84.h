#pragma once

// The WGS84 ellipsoid: equatorial radius in metres, flattening.
constexpr double Wgs84EquatorialRadiusM = 6378137.0;
constexpr double Wgs84Flattening = 1 / 298.257223563;
