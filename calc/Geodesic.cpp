#include "calc/Geodesic.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <utility>

#include "calc/GeodesicSeries.h"

// Notation of the paper: phi latitude, beta reduced latitude (tan beta =
// (1 - f) tan phi), lambda longitude, omega longitude on the auxiliary
// sphere, alpha azimuth, sigma arc length on the auxiliary sphere from the
// northward equator crossing, alpha0 the azimuth there. A prefix s or c is a
// sine or cosine; a suffix 12 a difference from point 1 to point 2.
//
// The inverse problem: find alpha1 such that the geodesic leaving point 1
// at alpha1 reaches point 2's longitude where it reaches point 2's latitude.
// Newton's method on alpha1, with the derivative from the reduced length
// and a bracket to fall back on, converges in a few steps from a starting
// azimuth taken on a sphere, or, near the antipode, from the astroid.

namespace {

using namespace geodesic;

constexpr double Pi = 3.14159265358979323846;
constexpr double DegToRad = Pi / 180;
constexpr double RadToDeg = 180 / Pi;

constexpr double A = Wgs84EquatorialRadiusM;
constexpr double F = Wgs84Flattening;
constexpr double F1 = 1 - F;            // b / a
constexpr double B = A * F1;            // polar radius
constexpr double E2 = F * (2 - F);      // eccentricity squared
constexpr double Ep2 = E2 / (F1 * F1);  // second eccentricity squared
constexpr double N = ThirdFlattening;
constexpr double Eps = DBL_EPSILON;
constexpr double Tiny = 0x1p-511;  // squared, still far from underflow
// Below this arc (radians, about 0.6 m) the stretched sphere is exact.
constexpr double ShortLineArc = 1e-7;

// Iterations of Newton's method before bisection takes over, and in all.
constexpr int NewtonSteps = 20;
constexpr int MaxSteps = NewtonSteps + 80;

double Sq(double x) { return x * x; }

struct SinCos {
    double s, c;
};

void Normalize(double& s, double& c) {
    const double r = std::sqrt(s * s + c * c);
    s /= r;
    c /= r;
}

// Sine and cosine of degrees, reduced exactly to within 45 degrees first, so
// that multiples of 90 give exact zeros and ones. (The quadrant is worked
// out here rather than taken from remquo: the 32-bit library's remquo gets it
// from the x87 unit's fprem1, which some emulators get wrong.)
SinCos SinCosDeg(double deg) {
    const double x = std::remainder(deg, 360.0);  // -180..180, exact
    const double quarters = std::nearbyint(x / 90);
    const double r = (x - 90 * quarters) * DegToRad;  // exact before the scaling
    const double s = std::sin(r), c = std::cos(r);
    switch (static_cast<int>(quarters) & 3) {
        case 0: return {s, c};
        case 1: return {c, -s};
        case 2: return {-s, -c};
        default: return {-c, s};
    }
}

// A point on the auxiliary sphere: reduced latitude, and the scale
// sqrt(1 + k^2 sin^2 sigma) there, which equals sqrt(1 + e'^2 sin^2 beta).
struct Reduced {
    double sbet, cbet, dn;
};

Reduced ReducedLatitude(double latDeg) {
    const SinCos p = SinCosDeg(latDeg);
    Reduced r{F1 * p.s, p.c, 0};
    Normalize(r.sbet, r.cbet);
    r.cbet = std::max(Tiny, r.cbet);  // a pole as the limit along its meridian
    r.dn = std::sqrt(1 + Ep2 * Sq(r.sbet));
    return r;
}

// Sine and cosine of sigma at each end, and sigma12.
struct Arc {
    double ssig1, csig1, ssig2, csig2, sig12;
};

Arc ArcBetween(double ssig1, double csig1, double ssig2, double csig2) {
    Normalize(ssig1, csig1);
    Normalize(ssig2, csig2);
    const double sig12 = std::atan2(std::max(0.0, csig1 * ssig2 - ssig1 * csig2), csig1 * csig2 + ssig1 * ssig2);
    return {ssig1, csig1, ssig2, csig2, sig12};
}

// Distance over b along the arc.
double DistanceOverB(double eps, const Arc& a) {
    double c1[7];
    C1(eps, c1);
    return A1(eps) * (a.sig12 + SineSeries<6>(c1, a.ssig2, a.csig2) - SineSeries<6>(c1, a.ssig1, a.csig1));
}

// Reduced length m12 over b along the arc (Eq. 38 with J12 = I1 - I2).
double ReducedLengthOverB(double eps, const Arc& a, double dn1, double dn2) {
    double c1[7], c2[7];
    C1(eps, c1);
    C2(eps, c2);
    const double a1 = A1(eps), a2 = A2(eps);
    const double j12 = (a1 - a2) * a.sig12 +
                       a1 * (SineSeries<6>(c1, a.ssig2, a.csig2) - SineSeries<6>(c1, a.ssig1, a.csig1)) -
                       a2 * (SineSeries<6>(c2, a.ssig2, a.csig2) - SineSeries<6>(c2, a.ssig1, a.csig1));
    return dn2 * a.csig1 * a.ssig2 - dn1 * a.ssig1 * a.csig2 - a.csig1 * a.csig2 * j12;
}

// The arrangement the solution works in: |phi1| >= |phi2|, phi1 <= 0 and
// 0 <= lambda12 <= 180.
struct Ends {
    Reduced p1, p2;
    double lam12;  // radians
    double slam12, clam12;
};

struct Solution {
    double salp1, calp1, salp2, calp2;
    double s12;  // metres
};

// Where the geodesic leaving point 1 at alpha1 meets point 2's latitude.
struct Trial {
    double salp2, calp2;
    double eps;
    Arc arc;
    double lam12;  // the longitude difference it reaches there, radians
    double dlam;   // d lam12 / d alpha1
};

Trial Try(const Ends& e, double salp1, double calp1) {
    const Reduced &p1 = e.p1, &p2 = e.p2;
    // The equator itself has no sigma: lean a hair to the south.
    if (p1.sbet == 0 && calp1 == 0) calp1 = -Tiny;
    Trial t;
    const double salp0 = salp1 * p1.cbet;  // Clairaut
    const double calp0 = std::hypot(calp1, salp1 * p1.sbet);
    // cos^2 alpha2 cos^2 beta2 = cos^2 alpha1 cos^2 beta1 + cos^2 beta2 - cos^2 beta1,
    // the difference taken in sines or cosines, whichever is the smaller.
    t.salp2 = p2.cbet != p1.cbet ? salp0 / p2.cbet : salp1;
    if (p2.cbet != p1.cbet || std::fabs(p2.sbet) != -p1.sbet) {
        const double diff =
            p1.cbet < -p1.sbet ? (p2.cbet - p1.cbet) * (p1.cbet + p2.cbet) : (p1.sbet - p2.sbet) * (p1.sbet + p2.sbet);
        t.calp2 = std::sqrt(Sq(calp1 * p1.cbet) + diff) / p2.cbet;
    } else {
        t.calp2 = std::fabs(calp1);
    }
    // tan sigma = tan beta / cos alpha, tan omega = sin alpha0 tan sigma.
    t.arc = ArcBetween(p1.sbet, calp1 * p1.cbet, p2.sbet, t.calp2 * p2.cbet);
    const double somg1 = salp0 * p1.sbet, comg1 = calp1 * p1.cbet;
    const double somg2 = salp0 * p2.sbet, comg2 = t.calp2 * p2.cbet;
    const double omg12 = std::atan2(std::max(0.0, comg1 * somg2 - somg1 * comg2), comg1 * comg2 + somg1 * somg2);

    t.eps = EpsOf(Ep2 * Sq(calp0));
    double c3[6];
    C3(t.eps, c3);
    const double i3 =
        t.arc.sig12 + SineSeries<5>(c3, t.arc.ssig2, t.arc.csig2) - SineSeries<5>(c3, t.arc.ssig1, t.arc.csig1);
    t.lam12 = omg12 - F * salp0 * A3(t.eps) * i3;

    // d lambda12 / d alpha1 = m12 / (a cos alpha2 cos beta2); where alpha2
    // is 90 degrees, its limit.
    if (t.calp2 == 0) {
        t.dlam = -2 * F1 * p1.dn / p1.sbet;
    } else {
        t.dlam = ReducedLengthOverB(t.eps, t.arc, p1.dn, p2.dn) * F1 / (t.calp2 * p2.cbet);
    }
    return t;
}

// The positive root mu of x^2 / (1 + mu)^2 + y^2 / mu^2 = 1, y != 0: the
// left side falls and is convex in mu, so Newton's method from a point where
// it is still >= 1 climbs to the root without overshooting.
double AstroidRoot(double x, double y) {
    const double x2 = x * x, y2 = y * y;
    double mu = std::max(std::fabs(y), std::fabs(x) - 1);
    for (int i = 0; i < 100; ++i) {
        const double u = 1 + mu;
        const double g = x2 / (u * u) + y2 / (mu * mu) - 1;
        const double dg = -2 * x2 / (u * u * u) - 2 * y2 / (mu * mu * mu);
        const double step = -g / dg;
        mu += step;
        if (!(step > 1e-15 * mu)) break;
    }
    return mu;
}

// A starting azimuth alpha1: the great circle on a sphere whose longitudes
// are stretched by the mean of the ends' w = sqrt(1 - e^2 cos^2 beta); near
// the antipode, where that circle is no guide, from the astroid of Eq. 55.
// For a line so short that the circle itself is exact to round-off, the
// whole answer: Newton's method could not do better there, as lambda12 is
// known to round-off only in absolute terms.
SinCos StartingAzimuth(const Ends& e, Solution& shortLine, bool& isShort) {
    const Reduced &p1 = e.p1, &p2 = e.p2;
    const double sbet12 = p2.sbet * p1.cbet - p2.cbet * p1.sbet;   // sin(beta2 - beta1)
    const double sbet12a = p2.sbet * p1.cbet + p2.cbet * p1.sbet;  // sin(beta2 + beta1)
    const double wbar = std::sqrt(1 - E2 * Sq((p1.cbet + p2.cbet) / 2));
    // Past 180 degrees the sphere's circle would turn back: over the pole instead.
    const double omg12 = std::min(e.lam12 / wbar, Pi);
    const double somg12 = std::sin(omg12), comg12 = std::cos(omg12);
    // cos beta1 sin beta2 - sin beta1 cos beta2 cos omega12, free of cancellation.
    SinCos alp1{p2.cbet * somg12, comg12 >= 0 ? sbet12 + p2.cbet * p1.sbet * Sq(somg12) / (1 + comg12)
                                              : sbet12a - p2.cbet * p1.sbet * Sq(somg12) / (1 - comg12)};
    const double ssig12 = std::hypot(alp1.s, alp1.c);
    const double csig12 = p1.sbet * p2.sbet + p1.cbet * p2.cbet * comg12;
    const bool nearAntipode = csig12 < 0 && ssig12 < 6 * N * Pi * Sq(p1.cbet);
    if (!nearAntipode) {
        Normalize(alp1.s, alp1.c);
        isShort = csig12 > 0 && ssig12 < ShortLineArc;
        if (isShort) {
            SinCos alp2{p1.cbet * somg12, comg12 >= 0 ? sbet12 + p1.cbet * p2.sbet * Sq(somg12) / (1 + comg12)
                                                      : sbet12a - p1.cbet * p2.sbet * Sq(somg12) / (1 - comg12)};
            Normalize(alp2.s, alp2.c);
            shortLine = {alp1.s, alp1.c, alp2.s, alp2.c, A * wbar * std::atan2(ssig12, csig12)};
        }
        return alp1;
    }
    // Point 2 relative to point 1's antipode, in the units in which the
    // geodesics from point 1 bunch up there (the line leaving due east).
    const double lamScale = F * p1.cbet * A3(EpsOf(Ep2 * Sq(p1.sbet))) * Pi;
    const double betScale = lamScale * p1.cbet;
    const double x = (e.lam12 - Pi) / lamScale;
    const double y = sbet12a / betScale;
    if (y == 0) {
        alp1.s = std::min(1.0, -x);
        alp1.c = -std::sqrt(1 - Sq(alp1.s));
    } else {
        const double mu = AstroidRoot(x, y);
        alp1.s = -x / (1 + mu);
        alp1.c = y / mu;
        Normalize(alp1.s, alp1.c);
    }
    return alp1;
}

// Along a meridian (lambda12 0 or 180, or point 1 at a pole), when that is
// the shortest way.
bool SolveMeridian(const Ends& e, Solution& out) {
    const Reduced &p1 = e.p1, &p2 = e.p2;
    const double salp1 = e.slam12, calp1 = e.clam12;
    const Arc arc = ArcBetween(p1.sbet, calp1 * p1.cbet, p2.sbet, p2.cbet);
    const double eps = EpsOf(Ep2);
    // Past a conjugate point the meridian would not be the shortest line.
    if (arc.sig12 >= 1 && ReducedLengthOverB(eps, arc, p1.dn, p2.dn) < 0) return false;
    out = {salp1, calp1, 0, 1, B * DistanceOverB(eps, arc)};
    return true;
}

Solution Solve(const Ends& e) {
    Solution out;
    if ((e.slam12 == 0 || e.p1.sbet == -1) && SolveMeridian(e, out)) return out;
    if (e.p1.sbet == 0 && e.lam12 <= F1 * Pi) return {1, 0, 1, 0, A * e.lam12};  // along the equator

    bool isShort = false;
    SinCos alp1 = StartingAzimuth(e, out, isShort);
    if (isShort) return out;
    // alpha1 lies between a and b: lambda12 falls short at a, overshoots at b.
    SinCos a{Tiny, 1}, b{Tiny, -1};
    bool polish = false;  // the step after reaching round-off, then done
    Trial t;
    for (int step = 0;; ++step) {
        t = Try(e, alp1.s, alp1.c);
        const double v = t.lam12 - e.lam12;
        if (polish || !(std::fabs(v) > Eps) || step == MaxSteps) break;
        // cot alpha falls as alpha grows.
        if (v > 0 && (step >= NewtonSteps || alp1.c / alp1.s > b.c / b.s)) b = alp1;
        if (v < 0 && (step >= NewtonSteps || alp1.c / alp1.s < a.c / a.s)) a = alp1;
        if (step < NewtonSteps && t.dlam > 0) {
            const double dalp1 = -v / t.dlam;
            if (std::fabs(dalp1) < Pi) {
                const double sd = std::sin(dalp1), cd = std::cos(dalp1);
                const double s = alp1.s * cd + alp1.c * sd;
                if (s > 0) {
                    alp1.c = alp1.c * cd - alp1.s * sd;
                    alp1.s = s;
                    Normalize(alp1.s, alp1.c);
                    polish = std::fabs(v) <= 16 * Eps;
                    continue;
                }
            }
        }
        // Bisection; ends once the bracket is as narrow as round-off.
        alp1 = {(a.s + b.s) / 2, (a.c + b.c) / 2};
        Normalize(alp1.s, alp1.c);
        polish = std::fabs(a.s - alp1.s) + std::fabs(a.c - alp1.c) < Eps ||
                 std::fabs(b.s - alp1.s) + std::fabs(b.c - alp1.c) < Eps;
    }
    return {alp1.s, alp1.c, t.salp2, t.calp2, B * DistanceOverB(t.eps, t.arc)};
}

}  // namespace

GeodesicLine Wgs84Inverse(double lat1, double lon1, double lat2, double lon2) {
    double lon12 = std::remainder(std::remainder(lon2, 360.0) - std::remainder(lon1, 360.0), 360.0);
    if (lat1 == lat2 && (lon12 == 0 || std::fabs(lat1) == 90)) return {0, 0, 0};  // one point

    // Into the arrangement Solve works in; the symmetries are undone on the azimuths.
    const bool swapped = std::fabs(lat1) < std::fabs(lat2);
    if (swapped) {
        std::swap(lat1, lat2);
        lon12 = -lon12;
    }
    const double latSign = lat1 < 0 ? 1 : -1;  // zero too: between equal ways, the northern
    const double lonSign = lon12 < 0 ? -1 : 1;
    lon12 *= lonSign;
    const SinCos lam = SinCosDeg(lon12);
    const Ends e{ReducedLatitude(lat1 * latSign), ReducedLatitude(lat2 * latSign), lon12 * DegToRad, lam.s, lam.c};
    Solution s = Solve(e);

    s.salp1 *= lonSign;
    s.salp2 *= lonSign;
    s.calp1 *= latSign;
    s.calp2 *= latSign;
    if (swapped) {  // the way back: each end's azimuth turned half round
        std::swap(s.salp1, s.salp2);
        std::swap(s.calp1, s.calp2);
        s.salp1 = -s.salp1, s.calp1 = -s.calp1, s.salp2 = -s.salp2, s.calp2 = -s.calp2;
    }
    return {s.s12, std::atan2(s.salp1, s.calp1) * RadToDeg + 0.0, std::atan2(s.salp2, s.calp2) * RadToDeg + 0.0};
}

double CompassDegrees(double deg) {
    const double r = std::fmod(deg, 360.0);
    const double folded = r < 0 ? r + 360 : r;
    return folded < 360 ? folded + 0.0 : 0;
}

double InitialBearingDeg(const GeodesicLine& line) { return CompassDegrees(line.Azimuth1Deg); }

double ReverseBearingDeg(const GeodesicLine& line) {
    return line.DistanceM == 0 ? 0 : CompassDegrees(line.Azimuth2Deg + 180);
}
