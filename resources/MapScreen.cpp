/*
 * Turns points on the sphere into chains of pixel points and hands them on as outlines. Ring
 * projects its points where needed, drops those that crowd together and joins the rest through
 * Arc, which halves a piece until its chord is short and falls back on RimArc where no midpoint
 * exists. Thin works on finished chains of pixels and knows nothing of the sphere.
 */
#include "resources/MapScreen.h"

#include <cmath>

namespace map_drawing {

namespace {

constexpr double MaxPieceSquared = 4.0 * 4.0;  // a great circle's arc drawn as chords of at most 4 px
constexpr int MaxDepth = 40;

}  // namespace

Vector3 Normalised(const Vector3& v) {
    const double l = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return {v.x / l, v.y / l, v.z / l};
}

Vector3 Cross(const Vector3& a, const Vector3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// Rows run down, so north takes the minus sign: bearing 90 at half of RimKm gives (centre + rim /
// 2, centre).
Point PlaceOnMap(double centre, double rim, double distanceKm, double bearingDeg) {
    const double r = distanceKm / AzimuthalProjection::RimKm() * rim;
    return {centre + r * std::sin(bearingDeg * Rad), centre - r * std::cos(bearingDeg * Rad)};
}

// Appends pb but not pa, so the caller must have put the start in already and pieces join without
// doubles. On a nearly straight stretch a 10 px chord becomes two of about 5 px, then four of
// about 2.5 px.
void Screen::Arc(const Vector3& a, Point pa, const Vector3& b, Point pb, std::vector<Point>& out, int depth) const {
    const double dx = pb.x - pa.x, dy = pb.y - pa.y;
    if (dx * dx + dy * dy <= MaxPieceSquared) {
        out.push_back(pb);
        return;
    }
    const Vector3 sum{a.x + b.x, a.y + b.y, a.z + b.z};
    // Opposite points add up to almost nothing, which has no direction to normalise; the depth
    // limit ends the halving where pieces never get short.
    if (depth == MaxDepth || sum.x * sum.x + sum.y * sum.y + sum.z * sum.z < 1e-24) {
        // Through the antipode itself: round the rim.
        RimArc(pa, pb, out);
        out.push_back(pb);
        return;
    }
    const Vector3 m = Normalised(sum);
    const Point pm = At(m);
    Arc(a, pa, m, pm, out, depth + 1);
    Arc(m, pm, b, pb, out, depth + 1);
}

void Screen::Ring(const std::vector<Vector3>& points, const std::vector<Point>& at, std::vector<Point>& out) const {
    out.clear();
    if (points.empty()) return;
    std::size_t last = 0;
    out.push_back(at[0]);
    // Runs one step past the end, so that k comes back to 0 and the ring closes. The nearness test
    // is left out on that step, since the closing arc must be drawn even when short.
    for (std::size_t i = 1; i <= points.size(); ++i) {
        const std::size_t k = i % points.size();
        if (i < points.size() && Near(at[last], at[k])) continue;
        Arc(points[last], at[last], points[k], at[k], out);
        last = k;
    }
    out.pop_back();  // the first point again
}

void Screen::Ring(const std::vector<Vector3>& points, std::vector<Point>& out) const {
    std::vector<Point> at;
    Project(points, at);
    Ring(points, at, out);
}

void Screen::Project(const std::vector<Vector3>& points, std::vector<Point>& at) const {
    at.resize(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) at[i] = At(points[i]);
}

void Screen::RimArc(Point from, Point to, std::vector<Point>& out) const {
    const double a0 = std::atan2(from.y - centre_, from.x - centre_);
    double turn = std::atan2(to.y - centre_, to.x - centre_) - a0;
    // Takes the shorter way round: from 170 to -170 degrees the difference is -340, which becomes
    // +20.
    if (turn > Pi) turn -= 2 * Pi;
    if (turn < -Pi) turn += 2 * Pi;
    // Pieces of at most 4 px along the rim. Both ends are left out, as the caller has the first
    // and adds the last: 20 px give 5 steps and 4 points between.
    const int steps = static_cast<int>(std::ceil(std::fabs(turn) * rim_ / 4));
    for (int i = 1; i < steps; ++i) {
        const double a = a0 + turn * i / steps;
        out.push_back({centre_ + rim_ * std::cos(a), centre_ + rim_ * std::sin(a)});
    }
}

void AddOutline(Coverage& c, const std::vector<Point>& points) {
    // Passes the points as one run of doubles, x and y in turn, so Point must hold just these two.
    // Fewer than three points enclose no area.
    if (points.size() >= 3) c.Outline(&points[0].x, static_cast<int>(points.size()));
}

namespace {

// Whether p lies within `tolerance` of the chord from a to b.
bool OnChord(Point a, Point b, Point p, double tolerance) {
    const double dx = b.x - a.x, dy = b.y - a.y, px = p.x - a.x, py = p.y - a.y;
    const double along = px * dx + py * dy, length2 = dx * dx + dy * dy;
    if (along <= 0 || along >= length2) {  // beyond an end: the distance to it
        const double ex = along <= 0 ? px : p.x - b.x, ey = along <= 0 ? py : p.y - b.y;
        return ex * ex + ey * ey <= tolerance * tolerance;
    }
    // The cross product is the distance from the line times the chord's length, so comparing
    // squares needs neither root nor division.
    const double across = px * dy - py * dx;
    return across * across <= tolerance * tolerance * length2;
}

}  // namespace

void Thin(std::vector<Point>& points, double tolerance) {
    constexpr std::size_t MaxPassed = 16;  // so that a long straight chain costs no more than a bent one
    if (points.size() < 3) return;
    std::size_t kept = 1, last = 0;  // points kept so far (moved to the front), the last one's index
    for (std::size_t next = 2; next < points.size(); ++next) {
        bool straight = next - last <= MaxPassed;
        for (std::size_t k = last + 1; straight && k < next; ++k)
            straight = OnChord(points[last], points[next], points[k], tolerance);
        if (straight) continue;
        // The chord to next failed, but the one to next - 1 held in the round before or passes
        // over nothing, so that point is kept. Writing to the front is harmless, as kept never
        // runs ahead of last.
        last = next - 1;
        points[kept++] = points[last];
    }
    points[kept++] = points.back();
    points.resize(kept);
}

}  // namespace map_drawing
