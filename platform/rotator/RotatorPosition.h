#pragma once

// Where a controller can turn, as it reports it (degrees).
struct RotatorLimits {
    double MinAzimuth = 0;
    double MaxAzimuth = 360;
    double MinElevation = 0;
    double MaxElevation = 90;
};

// Degrees as the controller reports them.
struct RotatorPosition {
    double Azimuth = 0;
    double Elevation = 0;
};
