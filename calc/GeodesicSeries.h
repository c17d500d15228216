#pragma once

// The series of the geodesic on the WGS84 ellipsoid (C. F. F. Karney,
// "Algorithms for geodesics", J. Geodesy 87 (2013) 43-55, Eqs. 17, 18, 42, 43
// and 24, 25 to sixth order), for calc/Geodesic.cpp: the integrals along the
// auxiliary sphere for the distance, the reduced length and the longitude.

#include <cmath>

#include "calc/Wgs84.h"

namespace geodesic {

constexpr double ThirdFlattening = Wgs84Flattening / (2 - Wgs84Flattening);  // n

// Sum of c[l] sin(2 l sigma) for l = 1..K by Clenshaw's recurrence, from the
// sine and cosine of sigma. c[0] is not used.
template <int K>
inline double SineSeries(const double (&c)[K + 1], double ssig, double csig) {
    const double twoCos2 = 2 * (csig - ssig) * (csig + ssig);
    double y0 = 0, y1 = 0;
    for (int l = K; l >= 1; --l) {
        const double y2 = y1;
        y1 = y0;
        y0 = twoCos2 * y1 - y2 + c[l];
    }
    return 2 * ssig * csig * y0;
}

// Series in eps = (sqrt(1 + k^2) - 1) / (sqrt(1 + k^2) + 1), k = e' cos(alpha0).

// Distance: s / b = I1(sigma) = A1 (sigma + sum C1l sin 2l sigma).
inline double A1(double eps) {
    const double e2 = eps * eps;
    return (1 + e2 * (1.0 / 4 + e2 * (1.0 / 64 + e2 * (1.0 / 256)))) / (1 - eps);
}

inline void C1(double eps, double (&c)[7]) {
    const double e2 = eps * eps;
    double d = eps;
    c[1] = d * (-1.0 / 2 + e2 * (3.0 / 16 + e2 * (-1.0 / 32)));
    d *= eps;
    c[2] = d * (-1.0 / 16 + e2 * (1.0 / 32 + e2 * (-9.0 / 2048)));
    d *= eps;
    c[3] = d * (-1.0 / 48 + e2 * (3.0 / 256));
    d *= eps;
    c[4] = d * (-5.0 / 512 + e2 * (3.0 / 512));
    d *= eps;
    c[5] = d * (-7.0 / 1280);
    d *= eps;
    c[6] = d * (-7.0 / 2048);
}

// For the reduced length: I2(sigma) = A2 (sigma + sum C2l sin 2l sigma).
inline double A2(double eps) {
    const double e2 = eps * eps;
    return (1 + e2 * (1.0 / 4 + e2 * (9.0 / 64 + e2 * (25.0 / 256)))) * (1 - eps);
}

inline void C2(double eps, double (&c)[7]) {
    const double e2 = eps * eps;
    double d = eps;
    c[1] = d * (1.0 / 2 + e2 * (1.0 / 16 + e2 * (1.0 / 32)));
    d *= eps;
    c[2] = d * (3.0 / 16 + e2 * (1.0 / 32 + e2 * (35.0 / 768)));
    d *= eps;
    c[3] = d * (5.0 / 48 + e2 * (5.0 / 256));
    d *= eps;
    c[4] = d * (35.0 / 512 + e2 * (7.0 / 512));
    d *= eps;
    c[5] = d * (63.0 / 1280);
    d *= eps;
    c[6] = d * (77.0 / 2048);
}

// Longitude: lambda = omega - f sin(alpha0) I3(sigma), I3 = A3 (sigma + sum
// C3l sin 2l sigma). The coefficients are polynomials in n and eps; n is
// fixed, so the powers of eps get their factors once.
struct LongitudeSeries {
    double a3[6];     // A3 = sum a3[j] eps^j
    double c3[6][6];  // C3l = sum c3[l][j] eps^j, j = l..5
};

constexpr LongitudeSeries MakeLongitudeSeries() {
    LongitudeSeries s{};
    const double n = ThirdFlattening, n2 = ThirdFlattening * ThirdFlattening;
    s.a3[0] = 1;
    s.a3[1] = -(1.0 / 2 - n / 2);
    s.a3[2] = -(1.0 / 4 + n / 8 - 3 * n2 / 8);
    s.a3[3] = -(1.0 / 16 + 3 * n / 16 + n2 / 16);
    s.a3[4] = -(3.0 / 64 + n / 32);
    s.a3[5] = -(3.0 / 128);
    s.c3[1][1] = 1.0 / 4 - n / 4;
    s.c3[1][2] = 1.0 / 8 - n2 / 8;
    s.c3[1][3] = 3.0 / 64 + 3 * n / 64 - n2 / 64;
    s.c3[1][4] = 5.0 / 128 + n / 64;
    s.c3[1][5] = 3.0 / 128;
    s.c3[2][2] = 1.0 / 16 - 3 * n / 32 + n2 / 32;
    s.c3[2][3] = 3.0 / 64 - n / 32 - 3 * n2 / 64;
    s.c3[2][4] = 3.0 / 128 + n / 128;
    s.c3[2][5] = 5.0 / 256;
    s.c3[3][3] = 5.0 / 192 - 3 * n / 64 + 5 * n2 / 192;
    s.c3[3][4] = 3.0 / 128 - 5 * n / 192;
    s.c3[3][5] = 7.0 / 512;
    s.c3[4][4] = 7.0 / 512 - 7 * n / 256;
    s.c3[4][5] = 7.0 / 512;
    s.c3[5][5] = 21.0 / 2560;
    return s;
}

inline constexpr LongitudeSeries Longitude = MakeLongitudeSeries();

inline double A3(double eps) {
    double r = 0;
    for (int j = 5; j >= 0; --j) r = r * eps + Longitude.a3[j];
    return r;
}

inline void C3(double eps, double (&c)[6]) {
    for (int l = 1; l <= 5; ++l) {
        double r = 0;
        for (int j = 5; j >= l; --j) r = r * eps + Longitude.c3[l][j];
        for (int j = 0; j < l; ++j) r *= eps;
        c[l] = r;
    }
}

inline double EpsOf(double k2) { return k2 / (2 * (1 + std::sqrt(1 + k2)) + k2); }

}  // namespace geodesic
