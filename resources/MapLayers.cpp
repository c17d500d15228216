#include "resources/MapLayers.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "calc/Sun.h"
#include "resources/MapLetters.h"

namespace map_drawing {

namespace {

constexpr double RingStepKm = 5000;

// The coast passes over points that lie this close (in pixels) to a chord
// past them: a line that thin looks no different, and strokes far fewer
// pieces. (The land's outlines keep them: the land would shrink or grow.)
constexpr double ThinTo = 0.15;

// The rings' radii in km, inside the rim.
std::vector<double> RingKms() {
    std::vector<double> kms;
    for (double km = RingStepKm; km < AzimuthalProjection::RimKm() - RingStepKm / 4; km += RingStepKm)
        kms.push_back(km);
    return kms;
}

}  // namespace

double MapFrame::Line() const { return std::max(0.6, 0.8 * scale); }

void DrawLand(Coverage& c, const Screen& screen, const MapFrame& f, LandDetail detail, const MapScene& scene,
              std::vector<std::uint8_t>& land, std::vector<std::uint8_t>& coast) {
    std::vector<Point> points;
    const double antipodeLon = scene.CentreLonDeg > 0 ? scene.CentreLonDeg - 180 : scene.CentreLonDeg + 180;
    const bool antipodeOnLand = OnLand(detail, -scene.CentreLatDeg, antipodeLon);
    const std::vector<LandRing>& rings = LandRings(detail);
    std::vector<std::vector<Point>> projected(rings.size());
    for (std::size_t r = 0; r < rings.size(); ++r) {
        screen.Project(rings[r].Points, projected[r]);
        screen.Ring(rings[r].Points, projected[r], points);
        AddOutline(c, points);
    }
    c.ResolveFill(antipodeOnLand ? 1 : 0, land);

    // The coast: runs of coast edges, stroked piece by piece.
    const double line = f.Line();
    const auto stroke = [&](std::vector<Point>& run) {
        Thin(run, ThinTo);
        for (std::size_t k = 1; k < run.size(); ++k) StrokeLine(c, run[k - 1].x, run[k - 1].y, run[k].x, run[k].y, line);
    };
    for (std::size_t r = 0; r < rings.size(); ++r) {
        const LandRing& ring = rings[r];
        const std::vector<Point>& at = projected[r];
        const std::size_t n = ring.Points.size();
        // Start after an edge that is not coast, so that runs are whole.
        std::size_t start = 0;
        while (start < n && ring.Coast[(start + n - 1) % n]) ++start;
        if (start == n) start = 0;
        std::size_t last = start;
        points.assign(1, at[start]);
        for (std::size_t i = 1; i <= n; ++i) {
            const std::size_t j = (start + i) % n, before = (j + n - 1) % n;
            if (!ring.Coast[before]) {
                stroke(points);
                points.assign(1, at[j]);
                last = j;
                continue;
            }
            // Passed over when close, unless the run ends here.
            if (i < n && ring.Coast[j] && Screen::Near(at[last], at[j])) continue;
            screen.Arc(ring.Points[last], at[last], ring.Points[j], at[j], points);
            last = j;
        }
        stroke(points);
    }
    c.ResolveStroke(coast);
}

void DrawGrid(Coverage& c, const MapFrame& f, std::vector<std::uint8_t>& disc, std::vector<std::uint8_t>& halo,
              std::vector<std::uint8_t>& grid) {
    const double centre = f.centre, rim = f.rim, scale = f.scale, line = f.Line();
    FillDisc(c, centre, centre, rim);
    c.ResolveFill(0, disc);

    // Ring labels, just right of the north line above each ring, on a halo.
    const double letter = 8 * scale, letterLine = std::max(0.7, 1.2 * scale);
    std::vector<std::string> labels;
    std::vector<Point> labelAt;
    for (double km : RingKms()) {
        labels.push_back(std::to_string(static_cast<int>(km)) + " Km");
        labelAt.push_back({centre + 3 * scale, centre - km / AzimuthalProjection::RimKm() * rim - 3 * scale - letter});
    }
    for (std::size_t i = 0; i < labels.size(); ++i)
        DrawText(c, labels[i], labelAt[i].x, labelAt[i].y, letter, letterLine + 3 * scale, true);
    c.ResolveStroke(halo);

    // Rings, rim and ticks, N, O, S, W outside them, and the labels.
    for (double km : RingKms()) StrokeCircle(c, centre, centre, km / AzimuthalProjection::RimKm() * rim, line);
    StrokeCircle(c, centre, centre, rim, 1.5 * line);
    const double tickOut = rim + 5 * scale;
    for (int deg = 0; deg < 360; deg += 10) {
        const double s = std::sin(deg * Rad), co = std::cos(deg * Rad);
        const double out = deg % 90 == 0 ? tickOut : rim + 3 * scale;
        StrokeLine(c, centre + rim * s, centre - rim * co, centre + out * s, centre - out * co, line);
    }
    const double letterAt = tickOut + 2 * scale + letter / 2;
    const struct {
        const char* text;
        int deg;
    } compassLetters[] = {{"N", 0}, {"O", 90}, {"S", 180}, {"W", 270}};
    for (const auto& l : compassLetters) {
        const double x = centre + letterAt * std::sin(l.deg * Rad), y = centre - letterAt * std::cos(l.deg * Rad);
        DrawText(c, l.text, x - TextWidth(l.text, letter) / 2, y - letter / 2, letter, letterLine);
    }
    for (std::size_t i = 0; i < labels.size(); ++i) DrawText(c, labels[i], labelAt[i].x, labelAt[i].y, letter, letterLine);
    c.ResolveStroke(grid);
}

void DrawPath(Coverage& c, const Screen& screen, const MapFrame& f, const MapScene& scene,
              std::vector<std::uint8_t>& path) {
    const double centre = f.centre, rim = f.rim, scale = f.scale, line = f.Line();
    if (scene.HasTarget) {
        const MapTarget& t = scene.Target;
        const Point at = PlaceOnMap(centre, rim, t.DistanceKm, t.BearingDeg);
        StrokeLine(c, centre, centre, at.x, at.y, 2 * line);
        const double dash = 6 * scale, gap = 4 * scale;
        const double s = std::sin(t.BearingDeg * Rad), co = std::cos(t.BearingDeg * Rad);
        const double from = t.DistanceKm / AzimuthalProjection::RimKm() * rim;
        for (double r = from + gap; r < rim; r += dash + gap) {
            const double end = std::min(r + dash, rim);
            StrokeLine(c, centre + r * s, centre - r * co, centre + end * s, centre - end * co, 2 * line);
        }
    }
    FillDisc(c, centre, centre, 3 * scale);

    // Locator 2's subsquare, filled, and a ring round it to find it by: the
    // mark is drawn in the path's colour, in one with it.
    if (scene.HasTarget) {
        const MapTarget& t = scene.Target;
        std::vector<Vector3> box;
        const int steps = 4;
        for (int i = 0; i < steps; ++i) box.push_back(UnitVector(t.SouthDeg, t.WestDeg + (t.EastDeg - t.WestDeg) * i / steps));
        for (int i = 0; i < steps; ++i) box.push_back(UnitVector(t.SouthDeg + (t.NorthDeg - t.SouthDeg) * i / steps, t.EastDeg));
        for (int i = 0; i < steps; ++i) box.push_back(UnitVector(t.NorthDeg, t.EastDeg - (t.EastDeg - t.WestDeg) * i / steps));
        for (int i = 0; i < steps; ++i) box.push_back(UnitVector(t.NorthDeg - (t.NorthDeg - t.SouthDeg) * i / steps, t.WestDeg));
        std::vector<Point> points;
        screen.Ring(box, points);
        AddOutline(c, points);
        const Point at = PlaceOnMap(centre, rim, t.DistanceKm, t.BearingDeg);
        StrokeCircle(c, at.x, at.y, 5 * scale, 1.5 * line);
    }
    c.ResolveStroke(path);
}

void DrawNight(Coverage& c, const Screen& screen, const MapFrame& f, const AzimuthalProjection& projection,
               double utcSeconds, std::vector<std::uint8_t>& night, std::vector<std::uint8_t>& sun,
               std::vector<std::uint8_t>& sunEdge) {
    // Night: the hemisphere away from the sun, bounded by the great circle
    // a quarter turn from the point under it, run with the night on its left.
    const SunPlace place = SunAt(utcSeconds);
    const Vector3 s = UnitVector(place.DeclinationDeg, place.SubsolarLonDeg);
    const Vector3 u = Normalised(std::fabs(s.z) < 0.9 ? Cross(s, {0, 0, 1}) : Cross(s, {1, 0, 0}));
    const Vector3 v = Cross(s, u);  // u x v = s: from u towards -v puts the night on the left
    std::vector<Vector3> terminator;
    constexpr int Steps = 360;
    for (int i = 0; i < Steps; ++i) {
        const double a = 2 * Pi * i / Steps, ca = std::cos(a), sa = std::sin(a);
        terminator.push_back({u.x * ca - v.x * sa, u.y * ca - v.y * sa, u.z * ca - v.z * sa});
    }
    std::vector<Point> points;
    screen.Ring(terminator, points);
    AddOutline(c, points);
    const Vector3& centre = projection.Centre();
    const bool antipodeDark = centre.x * s.x + centre.y * s.y + centre.z * s.z > 0;
    c.ResolveFill(antipodeDark ? 1 : 0, night);

    // The point under the sun.
    const Point at = screen.At(s);
    FillDisc(c, at.x, at.y, 4.5 * f.scale);
    c.ResolveFill(0, sun);
    StrokeCircle(c, at.x, at.y, 4.5 * f.scale, std::max(0.8, 1.2 * f.scale));
    c.ResolveStroke(sunEdge);
}

}  // namespace map_drawing
