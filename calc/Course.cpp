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
        const long double nearest = static_cast<long double>(x87::RoundToInteger(x));
        const long double whole = nearest > x ? nearest - 1 : nearest;
        return (x - whole >= 0.5L) ? whole + 1 : whole;
    }
    const long double whole = std::floor(x);
    return (x - whole >= 0.5L) ? std::ceil(x) : whole;
}

std::string WholeNumberText(long double value) {
    std::string text;
    AppendWholeNumber(value, text);
    return text;
}

void AppendWholeNumber(long double value, std::string& out) {
    char digits[24];
    char* p = digits + sizeof digits;
    const long long whole = x87::RoundToInteger(value);
    unsigned long long v =
        whole < 0 ? 0 - static_cast<unsigned long long>(whole) : static_cast<unsigned long long>(whole);
    do {
        *--p = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v != 0);
    if (whole < 0) *--p = '-';
    out.append(p, digits + sizeof digits);
}

ExactCourse ExactDistanceAndBearing(const GridPoint& p1, const GridPoint& p2) {
    const x87::ExtendedPrecision precision;
    const long double lambda1 = p1.Longitude, phi1 = p1.Latitude;
    const long double lambda2 = p2.Longitude, phi2 = p2.Latitude;
    const long double radToDeg = 180 / Pi;
    const long double degToRad = Pi / 180;
    // Each sine and cosine once (the unit's sine and cosine take most of the
    // time); fsincos gives the same bits as fsin and fcos.
    long double sinPhi1, cosPhi1, sinPhi2, cosPhi2, sinLambda12, cosLambda12;
    x87::SinCos(phi1, sinPhi1, cosPhi1);
    x87::SinCos(phi2, sinPhi2, cosPhi2);
    x87::SinCos(lambda1 - lambda2, sinLambda12, cosLambda12);

    // Central angle.
    const long double x = ClampCosine(sinPhi1 * sinPhi2 + cosPhi1 * cosPhi2 * cosLambda12);
    const long double d = ArcCos(x);

    // Distance.
    const long double nm = d * radToDeg * NauticalMilesPerDegree;
    const long double km = Finite(KmPerNauticalMile * nm);

    // Bearing: west of the meridian (sin delta < 0, delta = lambda2 - lambda1)
    // the course is above 180 degrees; any other longitude difference gives
    // it directly.
    const long double delta = lambda2 - lambda1;
    long double bearing;
    if (delta != 0) {
        long double sinD, cosD;
        x87::SinCos(d, sinD, cosD);
        if (std::fabs(sinD) < AntipodalSinD) throw CalcError("Bearing undefined: antipodal points");
        const long double q = ClampCosine((sinPhi2 - sinPhi1 * cosD) / (sinD * cosPhi1));
        bearing = (sinLambda12 > 0) ? 2 * Pi - ArcCos(q) : ArcCos(q);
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
    AppendWholeNumber(c.DistanceKm, c.DistanceText);
    c.DistanceText += " Km";
    AppendWholeNumber(c.BearingDeg, c.BearingText);
    c.BearingText += " °";
    return c;
}

Course DistanceAndBearing(const GridPoint& p1, const GridPoint& p2) {
    return RoundedCourse(ExactDistanceAndBearing(p1, p2));
}
