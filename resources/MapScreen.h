#pragma once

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

    Point At(const Vector3& v) const {
        const Azimuthal a = p_.Project(v);
        return {centre_ + a.east * perKm_, centre_ - a.north * perKm_};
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
    void RimArc(Point from, Point to, std::vector<Point>& out) const;

    const AzimuthalProjection& p_;
    double centre_, rim_, perKm_;
};

void AddOutline(Coverage& c, const std::vector<Point>& points);

}  // namespace map_drawing
