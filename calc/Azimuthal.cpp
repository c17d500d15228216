/*
 * Maps unit vectors to planar km offsets round a centre and back. The constructor fixes a frame of
 * three perpendicular unit vectors; Project measures a point against it with dot products, and
 * Unproject recombines the same vectors, so each undoes the other within the rim.
 */
#include "calc/Azimuthal.h"

#include <cmath>

#include "calc/Course.h"

namespace {

constexpr double Pi = 3.14159265358979323846;
constexpr double Rad = Pi / 180;
constexpr double KmPerRadian = static_cast<double>(KmPerDegree) * 180 / Pi;

}  // namespace

Vector3 UnitVector(double latDeg, double lonDeg) {
    const double lat = latDeg * Rad, lon = lonDeg * Rad;
    return {std::cos(lat) * std::cos(lon), std::cos(lat) * std::sin(lon), std::sin(lat)};
}

AzimuthalProjection::AzimuthalProjection(double centreLatDeg, double centreLonDeg) {
    const double lat = centreLatDeg * Rad, lon = centreLonDeg * Rad;
    c_ = UnitVector(centreLatDeg, centreLonDeg);
    // Built from the longitude alone, so east stays defined even with a pole as centre.
    east_ = {-std::sin(lon), std::cos(lon), 0};
    north_ = {-std::sin(lat) * std::cos(lon), -std::sin(lat) * std::sin(lon), std::cos(lat)};
}

double AzimuthalProjection::RimKm() { return Pi * KmPerRadian; }

Azimuthal AzimuthalProjection::Project(const Vector3& p) const {
    const double e = p.x * east_.x + p.y * east_.y + p.z * east_.z;
    const double n = p.x * north_.x + p.y * north_.y + p.z * north_.z;
    const double side = std::sqrt(e * e + n * n);  // sine of the angle from the centre
    const double angle = std::atan2(side, CosFromCentre(p));
    // No direction is left here, and the division below would be by zero.
    if (side == 0) return {0, angle == 0 ? 0 : -angle * KmPerRadian};
    // A point 90 degrees due east has e = side = 1 and angle = Pi / 2, so it lands 10000.8 km
    // east.
    const double km = angle * KmPerRadian / side;
    return {e * km, n * km};
}

Vector3 AzimuthalProjection::Unproject(double eastKm, double northKm) const {
    const double r = std::sqrt(eastKm * eastKm + northKm * northKm);
    if (r == 0) return c_;
    const double angle = r / KmPerRadian, s = std::sin(angle) / r, c = std::cos(angle);
    const double e = eastKm * s, n = northKm * s;
    return {c * c_.x + e * east_.x + n * north_.x, c * c_.y + e * east_.y + n * north_.y,
            c * c_.z + e * east_.z + n * north_.z};
}
