#include "calc/Course.h"

#include <cmath>

#include "calc/CalcError.h"
#include "calc/X87.h"

namespace {

constexpr long double Pi = 3.1415926535897932385L;
constexpr long double NauticalMilesPerDegree = 60;
constexpr long double RadToDegBearing = 57.295779513082320877L;

// Below this, sin d means the two centres are antipodal. The closest two
// distinct subsquare centres can come to being antipodal is near the poles,
// about 5e-7 rad; exact antipodes leave rounding noise of about 1e-9.
constexpr long double AntipodalSinD = 1e-8L;

long double Finite(long double v) {
    if (!std::isfinite(v)) throw CalcError("Invalid floating point operation");
    return v;
}

// x and q are cosines; rounding can carry them a hair past +-1, which would
// make arccos fail for pairs over a pole and for equal points.
long double ClampCosine(long double c) {
    Finite(c);
    if (c > 1) return 1;
    if (c < -1) return -1;
    return c;
}

// arccos evaluated as atan2(sqrt(1 - c*c), c).
long double ArcCos(long double c) { return Finite(x87::Atan2(x87::Sqrt(1 - c * c), c)); }

}  // namespace

long double RoundHalfUp(long double x) {
    if (x >= 0 && x < 0x1p62L) {
        // floor through round-to-nearest: floor and ceil switch the x87
        // rounding mode on every call, which costs more than the course.
        const long double nearest = static_cast<long double>(std::llrint(x));
        const long double whole = nearest > x ? nearest - 1 : nearest;
        return (x - whole >= 0.5L) ? whole + 1 : whole;
    }
    const long double whole = std::floor(x);
    return (x - whole >= 0.5L) ? std::ceil(x) : whole;
}

std::string WholeNumberText(long double value) { return std::to_string(std::llrint(value)); }

ExactCourse ExactDistanceAndBearing(const GridPoint& p1, const GridPoint& p2) {
    const x87::ExtendedPrecision precision;
    const long double lambda1 = p1.Longitude, phi1 = p1.Latitude;
    const long double lambda2 = p2.Longitude, phi2 = p2.Latitude;
    const long double radToDeg = 180 / Pi;
    const long double degToRad = Pi / 180;

    // Central angle.
    const long double x =
        ClampCosine(x87::Sin(phi1) * x87::Sin(phi2) + x87::Cos(phi1) * x87::Cos(phi2) * x87::Cos(lambda1 - lambda2));
    const long double d = ArcCos(x);

    // Distance.
    const long double nm = d * radToDeg * NauticalMilesPerDegree;
    const long double km = Finite(KmPerNauticalMile * nm);

    // Bearing: west of the meridian (sin delta < 0) the course is above 180
    // degrees; any other longitude difference gives it directly.
    const long double delta = lambda2 - lambda1;
    long double bearing;
    if (delta != 0) {
        const long double sinD = x87::Sin(d);
        if (std::fabs(sinD) < AntipodalSinD) throw CalcError("Bearing undefined: antipodal points");
        const long double q = ClampCosine((x87::Sin(phi2) - x87::Sin(phi1) * x87::Cos(d)) / (sinD * x87::Cos(phi1)));
        bearing = (x87::Sin(delta) < 0) ? 2 * Pi - ArcCos(q) : ArcCos(q);
    } else {
        // Same meridian: due south, or due north (also for the same point).
        bearing = (phi1 > phi2) ? degToRad * 180 : 0;
    }
    return {km, Finite(bearing * RadToDegBearing)};
}

Course RoundedCourse(const ExactCourse& exact) {
    Course c;
    c.DistanceKm = RoundHalfUp(exact.Km);
    c.BearingDeg = RoundHalfUp(exact.BearingDeg);
    c.DistanceText = WholeNumberText(c.DistanceKm) + " Km";
    c.BearingText = WholeNumberText(c.BearingDeg) + " °";
    return c;
}

Course DistanceAndBearing(const GridPoint& p1, const GridPoint& p2) {
    return RoundedCourse(ExactDistanceAndBearing(p1, p2));
}
