#include "resources/MapPicture.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "calc/Course.h"
#include "calc/Details.h"
#include "calc/Locator.h"
#include "calc/Sun.h"
#include "resources/Coverage.h"

namespace {

constexpr double Pi = 3.14159265358979323846;
constexpr double Rad = Pi / 180;
constexpr double RingStepKm = 5000;
constexpr double MaxPieceSquared = 4.0 * 4.0;  // a great circle's arc drawn as chords of at most 4 px
constexpr int MaxDepth = 40;
// Below this size the coarse land; above it each pixel is small enough for the fine.
constexpr int FineFromSize = 800;

struct Point {
    double x, y;
};

Vector3 Normalised(const Vector3& v) {
    const double l = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return {v.x / l, v.y / l, v.z / l};
}

Vector3 Cross(const Vector3& a, const Vector3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// Great-circle arcs on the sphere as chains of screen points.
class Screen {
public:
    Screen(const AzimuthalProjection& p, double centre, double rim)
        : p_(p), centre_(centre), rim_(rim), perKm_(rim / AzimuthalProjection::RimKm()) {}

    Point At(const Vector3& v) const {
        const Azimuthal a = p_.Project(v);
        return {centre_ + a.east * perKm_, centre_ - a.north * perKm_};
    }

    // The points after a up to b along the shorter great circle.
    void Arc(const Vector3& a, Point pa, const Vector3& b, Point pb, std::vector<Point>& out, int depth = 0) const {
        const double dx = pb.x - pa.x, dy = pb.y - pa.y;
        if (dx * dx + dy * dy <= MaxPieceSquared) {
            out.push_back(pb);
            return;
        }
        const Vector3 sum{a.x + b.x, a.y + b.y, a.z + b.z};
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

    // A closed ring of great-circle arcs through points already projected
    // (`at`); points closer than MinStep to the last one kept are passed over.
    void Ring(const std::vector<Vector3>& points, const std::vector<Point>& at, std::vector<Point>& out) const {
        out.clear();
        if (points.empty()) return;
        std::size_t last = 0;
        out.push_back(at[0]);
        for (std::size_t i = 1; i <= points.size(); ++i) {
            const std::size_t k = i % points.size();
            if (i < points.size() && Near(at[last], at[k])) continue;
            Arc(points[last], at[last], points[k], at[k], out);
            last = k;
        }
        out.pop_back();  // the first point again
    }

    void Ring(const std::vector<Vector3>& points, std::vector<Point>& out) const {
        std::vector<Point> at;
        Project(points, at);
        Ring(points, at, out);
    }

    void Project(const std::vector<Vector3>& points, std::vector<Point>& at) const {
        at.resize(points.size());
        for (std::size_t i = 0; i < points.size(); ++i) at[i] = At(points[i]);
    }

    static bool Near(Point a, Point b) {
        constexpr double MinStepSquared = 0.3 * 0.3;
        const double dx = a.x - b.x, dy = a.y - b.y;
        return dx * dx + dy * dy < MinStepSquared;
    }

private:
    void RimArc(Point from, Point to, std::vector<Point>& out) const {
        const double a0 = std::atan2(from.y - centre_, from.x - centre_);
        double turn = std::atan2(to.y - centre_, to.x - centre_) - a0;
        if (turn > Pi) turn -= 2 * Pi;
        if (turn < -Pi) turn += 2 * Pi;
        const int steps = static_cast<int>(std::ceil(std::fabs(turn) * rim_ / 4));
        for (int i = 1; i < steps; ++i) {
            const double a = a0 + turn * i / steps;
            out.push_back({centre_ + rim_ * std::cos(a), centre_ + rim_ * std::sin(a)});
        }
    }

    const AzimuthalProjection& p_;
    double centre_, rim_, perKm_;
};

void AddOutline(Coverage& c, const std::vector<Point>& points) {
    if (points.size() >= 3) c.Outline(&points[0].x, static_cast<int>(points.size()));
}

// Letters drawn as strokes on a grid 4 wide and 6 high (rows down); each
// glyph is a list of polylines, -1 ends a line, -2 the glyph.
struct Glyph {
    char c;
    const signed char* strokes;
};
const signed char Zero[] = {1, 0, 3, 0, 4, 1, 4, 5, 3, 6, 1, 6, 0, 5, 0, 1, 1, 0, -2};
const signed char One[] = {1, 1, 2, 0, 2, 6, -2};
const signed char Five[] = {4, 0, 0, 0, 0, 3, 3, 3, 4, 4, 4, 5, 3, 6, 0, 6, -2};
const signed char LetterK[] = {0, 0, 0, 6, -1, 4, 0, 0, 4, -1, 1, 3, 4, 6, -2};
const signed char LetterM[] = {0, 6, 0, 3, -1, 0, 4, 1, 3, 2, 4, 2, 6, -1, 2, 4, 3, 3, 4, 4, 4, 6, -2};
const signed char LetterN[] = {0, 6, 0, 0, 4, 6, 4, 0, -2};
const signed char LetterO[] = {1, 0, 3, 0, 4, 1, 4, 5, 3, 6, 1, 6, 0, 5, 0, 1, 1, 0, -2};
const signed char LetterS[] = {4, 1, 3, 0, 1, 0, 0, 1, 0, 2, 1, 3, 3, 3, 4, 4, 4, 5, 3, 6, 1, 6, 0, 5, -2};
const signed char LetterW[] = {0, 0, 1, 6, 2, 2, 3, 6, 4, 0, -2};
const Glyph Glyphs[] = {{'0', Zero}, {'1', One},     {'5', Five},    {'K', LetterK}, {'m', LetterM},
                        {'N', LetterN}, {'O', LetterO}, {'S', LetterS}, {'W', LetterW}};
constexpr double Advance = 6;  // grid units from one letter to the next

double TextWidth(const std::string& text, double height) { return (text.size() * Advance - 2) * height / 6; }

// Text with its top left corner at (x, y), `height` high; with round joins
// for a halo, whose wide lines would show their square corners.
void DrawText(Coverage& c, const std::string& text, double x, double y, double height, double width,
              bool roundJoins = false) {
    const double unit = height / 6;
    for (char ch : text) {
        for (const Glyph& g : Glyphs) {
            if (g.c != ch) continue;
            const signed char* s = g.strokes;
            while (*s != -2) {
                while (*s >= 0 && s[2] >= 0) {
                    if (roundJoins) {
                        FillDisc(c, x + s[0] * unit, y + s[1] * unit, width / 2);
                        FillDisc(c, x + s[2] * unit, y + s[3] * unit, width / 2);
                    }
                    StrokeLine(c, x + s[0] * unit, y + s[1] * unit, x + s[2] * unit, y + s[3] * unit, width,
                               !roundJoins);
                    s += 2;
                }
                s += 2;  // the line's last point
                if (*s == -1) ++s;
            }
        }
        x += Advance * unit;
    }
}

std::uint32_t Blend(std::uint32_t under, std::uint32_t over, unsigned share) {
    if (share == 0) return under;
    if (share == 255) return over;
    // Red and blue side by side, then green; x / 255 as (x + 1 + (x >> 8)) >> 8.
    const std::uint32_t keep = 255 - share;
    std::uint32_t rb = (under & 0xFF00FF) * keep + (over & 0xFF00FF) * share + 0x800080;
    rb = ((rb + ((rb >> 8) & 0xFF00FF)) >> 8) & 0xFF00FF;
    std::uint32_t g = (under & 0xFF00) * keep + (over & 0xFF00) * share + 0x8000;
    g = ((g + (g >> 8)) >> 8) & 0xFF00;
    return rb | g;
}

std::uint32_t Mix(std::uint32_t a, std::uint32_t b, double share) {
    return Blend(a, b, static_cast<unsigned>(std::lround(std::clamp(share, 0.0, 1.0) * 255)));
}

}  // namespace

MapColours StandardMapColours() {
    return {0xFFFFFF, 0xCFE4F5, 0xD9E6B8, 0x56704A, 0x14244F, 0x4A5A6A, 0xFFFFFF, 0xC8102E, 0xFFC400, 0x7A4E00, 0.38};
}

MapColours HighContrastMapColours(std::uint32_t window, std::uint32_t windowText, std::uint32_t highlight) {
    const std::uint32_t land = Mix(window, windowText, 0.25);
    return {window, window, land, windowText, windowText, windowText, window, highlight, highlight, windowText, 0.35};
}

MapScene MapSceneFor(const std::string& locator1, const std::string& locator2) {
    MapScene scene{};
    const GridPoint centre = PlaceOnEarth(DecodeLocatorDegrees(locator1));
    scene.CentreLatDeg = static_cast<double>(centre.Latitude);
    scene.CentreLonDeg = static_cast<double>(centre.Longitude);
    if (locator2.empty()) return scene;
    const ExactCourse course = ExactDistanceAndBearing(DecodeLocator(locator1), DecodeLocator(locator2));
    const GridPoint target = PlaceOnEarth(DecodeLocatorDegrees(locator2));
    const Subsquare box = SubsquareOf(locator2);
    scene.HasTarget = true;
    scene.Target = {static_cast<double>(target.Latitude),
                    static_cast<double>(target.Longitude),
                    static_cast<double>(course.Km),
                    static_cast<double>(course.BearingDeg),
                    static_cast<double>(box.LatIndex) / SubsquaresPerDegreeLat - 90,
                    static_cast<double>(box.LonIndex) / SubsquaresPerDegreeLon - 180,
                    static_cast<double>(box.LatIndex + 1) / SubsquaresPerDegreeLat - 90,
                    static_cast<double>(box.LonIndex + 1) / SubsquaresPerDegreeLon - 180};
    return scene;
}

MapPicture::MapPicture(int size, double scale, const MapColours& colours)
    : MapPicture(size, scale, colours, size >= FineFromSize ? LandDetail::Fine : LandDetail::Coarse) {}

MapPicture::MapPicture(int size, double scale, const MapColours& colours, LandDetail detail)
    : size_(size), scale_(scale), colours_(colours), detail_(detail), coverage_(size, size) {
    centre_ = size / 2.0;
    // Room round the rim for the ticks and the letters.
    rim_ = centre_ - std::min(20 * scale, size * 0.12);
    pixels_.assign(static_cast<std::size_t>(size) * size, colours.Outside);
}

void MapPicture::Place(double distanceKm, double bearingDeg, double& x, double& y) const {
    const double r = distanceKm / AzimuthalProjection::RimKm() * rim_;
    x = centre_ + r * std::sin(bearingDeg * Rad);
    y = centre_ - r * std::cos(bearingDeg * Rad);
}

void MapPicture::Draw(const MapScene& scene, double utcSeconds) {
    scene_ = scene;
    const AzimuthalProjection projection(scene.CentreLatDeg, scene.CentreLonDeg);
    const Screen screen(projection, centre_, rim_);
    Coverage& c = coverage_;
    std::vector<Point> points;
    const double line = std::max(0.6, 0.8 * scale_);

    // Land: what the rings wind round, counted from the antipode (the rim).
    const double antipodeLon = scene.CentreLonDeg > 0 ? scene.CentreLonDeg - 180 : scene.CentreLonDeg + 180;
    const bool antipodeOnLand = OnLand(detail_, -scene.CentreLatDeg, antipodeLon);
    const std::vector<LandRing>& rings = LandRings(detail_);
    std::vector<std::vector<Point>> projected(rings.size());
    for (std::size_t r = 0; r < rings.size(); ++r) {
        screen.Project(rings[r].Points, projected[r]);
        screen.Ring(rings[r].Points, projected[r], points);
        AddOutline(c, points);
    }
    c.ResolveFill(antipodeOnLand ? 1 : 0, land_);

    // The coast: runs of coast edges, stroked piece by piece.
    const auto stroke = [&](const std::vector<Point>& run) {
        for (std::size_t k = 1; k < run.size(); ++k) {
            StrokeLine(c, run[k - 1].x, run[k - 1].y, run[k].x, run[k].y, line);
        }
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
    c.ResolveStroke(coast_);

    FillDisc(c, centre_, centre_, rim_);
    c.ResolveFill(0, disc_);

    // Ring labels, just right of the north line above each ring, on a halo.
    const double letter = 8 * scale_, letterLine = std::max(0.7, 1.2 * scale_);
    std::vector<std::string> labels;
    std::vector<Point> labelAt;
    for (double km = RingStepKm; km < AzimuthalProjection::RimKm() - RingStepKm / 4; km += RingStepKm) {
        labels.push_back(std::to_string(static_cast<int>(km)) + " Km");
        labelAt.push_back({centre_ + 3 * scale_, centre_ - km / AzimuthalProjection::RimKm() * rim_ - 3 * scale_ - letter});
    }
    for (std::size_t i = 0; i < labels.size(); ++i) {
        DrawText(c, labels[i], labelAt[i].x, labelAt[i].y, letter, letterLine + 3 * scale_, true);
    }
    c.ResolveStroke(halo_);

    // Rings, rim and ticks, N, O, S, W outside them, and the labels.
    for (double km = RingStepKm; km < AzimuthalProjection::RimKm() - RingStepKm / 4; km += RingStepKm) {
        StrokeCircle(c, centre_, centre_, km / AzimuthalProjection::RimKm() * rim_, line);
    }
    StrokeCircle(c, centre_, centre_, rim_, 1.5 * line);
    const double tickIn = rim_, tickOut = rim_ + 5 * scale_;
    for (int deg = 0; deg < 360; deg += 10) {
        const double s = std::sin(deg * Rad), co = std::cos(deg * Rad);
        const double out = deg % 90 == 0 ? tickOut : rim_ + 3 * scale_;
        StrokeLine(c, centre_ + tickIn * s, centre_ - tickIn * co, centre_ + out * s, centre_ - out * co, line);
    }
    const double letterAt = tickOut + 2 * scale_ + letter / 2;
    const struct {
        const char* text;
        int deg;
    } compassLetters[] = {{"N", 0}, {"O", 90}, {"S", 180}, {"W", 270}};
    for (const auto& l : compassLetters) {
        const double x = centre_ + letterAt * std::sin(l.deg * Rad), y = centre_ - letterAt * std::cos(l.deg * Rad);
        DrawText(c, l.text, x - TextWidth(l.text, letter) / 2, y - letter / 2, letter, letterLine);
    }
    for (std::size_t i = 0; i < labels.size(); ++i) {
        DrawText(c, labels[i], labelAt[i].x, labelAt[i].y, letter, letterLine);
    }
    c.ResolveStroke(grid_);

    // The short path, the long path dashed on to the rim, locator 1's dot.
    if (scene.HasTarget) {
        const MapTarget& t = scene.Target;
        double x, y;
        Place(t.DistanceKm, t.BearingDeg, x, y);
        StrokeLine(c, centre_, centre_, x, y, 2 * line);
        const double dash = 6 * scale_, gap = 4 * scale_;
        const double s = std::sin(t.BearingDeg * Rad), co = std::cos(t.BearingDeg * Rad);
        const double from = t.DistanceKm / AzimuthalProjection::RimKm() * rim_;
        for (double r = from + gap; r < rim_; r += dash + gap) {
            const double end = std::min(r + dash, rim_);
            StrokeLine(c, centre_ + r * s, centre_ - r * co, centre_ + end * s, centre_ - end * co, 2 * line);
        }
    }
    FillDisc(c, centre_, centre_, 3 * scale_);

    // Locator 2's subsquare, filled, and a ring round it to find it by: the
    // marker is drawn in the path's colour, in one with it.
    if (scene.HasTarget) {
        const MapTarget& t = scene.Target;
        std::vector<Vector3> box;
        const int steps = 4;
        for (int i = 0; i < steps; ++i) box.push_back(UnitVector(t.SouthDeg, t.WestDeg + (t.EastDeg - t.WestDeg) * i / steps));
        for (int i = 0; i < steps; ++i) box.push_back(UnitVector(t.SouthDeg + (t.NorthDeg - t.SouthDeg) * i / steps, t.EastDeg));
        for (int i = 0; i < steps; ++i) box.push_back(UnitVector(t.NorthDeg, t.EastDeg - (t.EastDeg - t.WestDeg) * i / steps));
        for (int i = 0; i < steps; ++i) box.push_back(UnitVector(t.NorthDeg - (t.NorthDeg - t.SouthDeg) * i / steps, t.WestDeg));
        screen.Ring(box, points);
        AddOutline(c, points);
        double x, y;
        Place(t.DistanceKm, t.BearingDeg, x, y);
        StrokeCircle(c, x, y, 5 * scale_, 1.5 * line);
    }
    c.ResolveStroke(path_);

    // Day and night pictures of everything but the night's outline: the
    // minute's picture is a blend of the two.
    const std::size_t count = static_cast<std::size_t>(size_) * size_;
    day_.resize(count);
    dark_.resize(count);
    const unsigned nightShare = static_cast<unsigned>(std::lround(std::clamp(colours_.NightStrength, 0.0, 1.0) * 255));
    const std::uint32_t darkSea = Blend(colours_.Sea, colours_.Night, nightShare);
    const std::uint32_t darkLand = Blend(colours_.Land, colours_.Night, nightShare);
    for (std::size_t i = 0; i < count; ++i) {
        std::uint32_t lit, unlit;
        if (land_[i] == 0 || land_[i] == 255) {
            lit = land_[i] ? colours_.Land : colours_.Sea;
            unlit = land_[i] ? darkLand : darkSea;
        } else {
            lit = Blend(colours_.Sea, colours_.Land, land_[i]);
            unlit = Blend(lit, colours_.Night, nightShare);
        }
        if ((coast_[i] | grid_[i] | halo_[i] | path_[i]) == 0 && disc_[i] == 255) {
            day_[i] = lit;
            dark_[i] = unlit;
            continue;
        }
        for (std::uint32_t* p : {&lit, &unlit}) {
            std::uint32_t v = Blend(*p, colours_.Coast, coast_[i]);
            v = Blend(colours_.Outside, v, disc_[i]);
            v = Blend(v, colours_.Halo, halo_[i]);
            v = Blend(v, colours_.Grid, grid_[i]);
            *p = Blend(v, colours_.Path, path_[i]);
        }
        day_[i] = lit;
        dark_[i] = unlit;
    }
    SetTime(utcSeconds);
}

void MapPicture::SetTime(double utcSeconds) {
    if (day_.empty()) return;
    const AzimuthalProjection projection(scene_.CentreLatDeg, scene_.CentreLonDeg);
    const Screen screen(projection, centre_, rim_);
    Coverage& c = coverage_;
    std::vector<Point> points;

    // Night: the hemisphere away from the sun, bounded by the great circle
    // a quarter turn from the point under it, run with the night on its left.
    const SunPlace sun = SunAt(utcSeconds);
    const Vector3 s = UnitVector(sun.DeclinationDeg, sun.SubsolarLonDeg);
    const Vector3 u = Normalised(std::fabs(s.z) < 0.9 ? Cross(s, {0, 0, 1}) : Cross(s, {1, 0, 0}));
    const Vector3 v = Cross(s, u);  // u x v = s: from u towards -v puts the night on the left
    std::vector<Vector3> terminator;
    constexpr int Steps = 360;
    for (int i = 0; i < Steps; ++i) {
        const double a = 2 * Pi * i / Steps, ca = std::cos(a), sa = std::sin(a);
        terminator.push_back({u.x * ca - v.x * sa, u.y * ca - v.y * sa, u.z * ca - v.z * sa});
    }
    screen.Ring(terminator, points);
    AddOutline(c, points);
    const Vector3& centre = projection.Centre();
    const bool antipodeDark = centre.x * s.x + centre.y * s.y + centre.z * s.z > 0;
    c.ResolveFill(antipodeDark ? 1 : 0, night_);

    // The point under the sun.
    const Point at = screen.At(s);
    FillDisc(c, at.x, at.y, 4.5 * scale_);
    c.ResolveFill(0, sun_);
    StrokeCircle(c, at.x, at.y, 4.5 * scale_, std::max(0.8, 1.2 * scale_));
    c.ResolveStroke(sunEdge_);

    const std::size_t count = day_.size();
    for (std::size_t i = 0; i < count; ++i) {
        std::uint32_t p = Blend(day_[i], dark_[i], night_[i]);
        if (sun_[i] | sunEdge_[i]) p = Blend(Blend(p, colours_.Sun, sun_[i]), colours_.SunEdge, sunEdge_[i]);
        pixels_[i] = p;
    }
}

std::vector<std::uint8_t> BitmapFile(const std::vector<std::uint32_t>& pixels, int width, int height) {
    const std::uint32_t rowBytes = (static_cast<std::uint32_t>(width) * 3 + 3) & ~3u;
    const std::uint32_t imageBytes = rowBytes * static_cast<std::uint32_t>(height);
    std::vector<std::uint8_t> file(54 + imageBytes, 0);
    const auto put = [&](std::size_t at, std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) file[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
    };
    file[0] = 'B';
    file[1] = 'M';
    put(2, static_cast<std::uint32_t>(file.size()), 4);
    put(10, 54, 4);
    put(14, 40, 4);
    put(18, static_cast<std::uint32_t>(width), 4);
    put(22, static_cast<std::uint32_t>(height), 4);
    put(26, 1, 2);
    put(28, 24, 2);
    put(34, imageBytes, 4);
    put(38, 3780, 4);  // 96 dpi
    put(42, 3780, 4);
    for (int row = 0; row < height; ++row) {
        std::uint8_t* out = &file[54 + static_cast<std::size_t>(height - 1 - row) * rowBytes];
        for (int col = 0; col < width; ++col) {
            const std::uint32_t p = pixels[static_cast<std::size_t>(row) * width + col];
            out[3 * col] = static_cast<std::uint8_t>(p);
            out[3 * col + 1] = static_cast<std::uint8_t>(p >> 8);
            out[3 * col + 2] = static_cast<std::uint8_t>(p >> 16);
        }
    }
    return file;
}
