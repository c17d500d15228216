#pragma once

#include <cmath>
#include <vector>

#include "calc/Azimuthal.h"
#include "resources/Coverage.h"

// The map's drawing on the screen: great-circle arcs through projected
// points, as chains of pixel coordinates. For the map's own sources.
namespace map_drawing {

constexpr double Pi = 3.14159265358979323846;
constexpr double Rad = Pi / 180;

struct Point {
    double x, y;
};

Vector3 Normalised(const Vector3& v);
Vector3 Cross(const Vector3& a, const Vector3& b);

// Where a distance and bearing from the centre fall on a map with its
// centre at (centre, centre) and the antipode at radius rim.
Point PlaceOnMap(double centre, double rim, double distanceKm, double bearingDeg);

class Screen {
public:
    Screen(const AzimuthalProjection& p, double centre, double rim)
        : p_(p), centre_(centre), rim_(rim), perKm_(rim / AzimuthalProjection::RimKm()) {}

    // The projection's own, but with the angle from the centre to 2e-6 rad
    // (under a thousandth of a pixel at any size) rather than to the last bit.
    Point At(const Vector3& v) const {
        const Vector3 &east = p_.East(), &north = p_.North();
        const double e = v.x * east.x + v.y * east.y + v.z * east.z;
        const double n = v.x * north.x + v.y * north.y + v.z * north.z;
        const double side = std::sqrt(e * e + n * n);  // sine of the angle from the centre
        if (side == 0) {  // the centre or the antipode
            const Azimuthal a = p_.Project(v);
            return {centre_ + a.east * perKm_, centre_ - a.north * perKm_};
        }
        const double perSide = AngleFromCentre(side, p_.CosFromCentre(v)) * (rim_ / Pi) / side;
        return {centre_ + e * perSide, centre_ - n * perSide};
    }

    // The points after a up to b along the shorter great circle.
    void Arc(const Vector3& a, Point pa, const Vector3& b, Point pb, std::vector<Point>& out, int depth = 0) const;

    // A closed ring of great-circle arcs through points already projected
    // (`at`); points closer than a third of a pixel to the last one kept are
    // passed over.
    void Ring(const std::vector<Vector3>& points, const std::vector<Point>& at, std::vector<Point>& out) const;
    void Ring(const std::vector<Vector3>& points, std::vector<Point>& out) const;

    void Project(const std::vector<Vector3>& points, std::vector<Point>& at) const;

    static bool Near(Point a, Point b) {
        constexpr double MinStepSquared = 0.3 * 0.3;
        const double dx = a.x - b.x, dy = a.y - b.y;
        return dx * dx + dy * dy < MinStepSquared;
    }

private:
    // The angle with this sine (> 0) and cosine, to 2e-6 rad: atan on -1..1
    // by an odd polynomial, the rest of the half turn by symmetry.
    static double AngleFromCentre(double sine, double cosine) {
        const auto atan = [](double t) {
            const double z = t * t;
            return t * (0.99997726 +
                        z * (-0.33262347 + z * (0.19354346 + z * (-0.11643287 + z * (0.05265332 + z * -0.01172120)))));
        };
        if (sine > std::fabs(cosine)) return Pi / 2 - atan(cosine / sine);
        const double a = atan(sine / std::fabs(cosine));
        return cosine > 0 ? a : Pi - a;
    }

    void RimArc(Point from, Point to, std::vector<Point>& out) const;

    const AzimuthalProjection& p_;
    double centre_, rim_, perKm_;
};

void AddOutline(Coverage& c, const std::vector<Point>& points);

// Thins a chain of points: a point is passed over while the chord from the
// last one kept to the next one stays within `tolerance` pixels of all it
// passes over. The first and the last point stay.
void Thin(std::vector<Point>& points, double tolerance);

}  // namespace map_drawing
