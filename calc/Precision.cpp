#include "calc/Precision.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "calc/CalcError.h"
#include "calc/Course.h"
#include "calc/X87.h"

// The extremes of a smooth function over two boxes lie at corners or where
// the function stands still along an edge; the few such points have closed
// forms, so every candidate is evaluated instead of searching.
//
// Distance: cos d = sin(phi) sin(psi) + cos(phi) cos(psi) cos(mu - lambda).
// The longitudes enter only through cos(mu - lambda), whose extremes over the
// two column ranges do not depend on the latitudes; what remains is a
// function of the two latitudes alone.
//
// Bearing from P to Q: it never stands still inside a subsquare (only on the
// equator, which is always an edge), nor along a meridian edge of Q's square.
// Along a meridian edge of P's square it stands still where Q is a quarter
// circle away, along a parallel where the great circle through P and Q has
// its most poleward point at Q. Where the squares touch (or touch the other's
// antipode) pairs of points close together take every direction from one side
// into the other: these limits are added as arcs.

namespace {

constexpr long double Pi = 3.1415926535897932385L;
constexpr long double DegToRad = Pi / 180;
constexpr long double RadToDeg = 180 / Pi;
constexpr long double WholeSnap = 1e-9L;

// Boxes are measured in the finest units of the grid (a ten-character
// locator's cell is 1 x 1), so that the corners of every locator lie on
// whole numbers and compare exactly.
constexpr long double CircleColumns = 360 * ColumnsPerDegree;
constexpr long double HalfCircleColumns = CircleColumns / 2;
constexpr long double RowCount = 180 * RowsPerDegree;  // a box touching the north pole ends here
constexpr long double SubsquareUnits = ColumnsPerDegree / SubsquaresPerDegreeLon;  // also RowsPerDegree / 24

using Cell = GridBox;

}  // namespace

GridBox BoxOnEarth(const Subsquare& s) {
    int col = s.LonIndex, row = s.LatIndex;
    const int circle = 360 * SubsquaresPerDegreeLon, rows = 180 * SubsquaresPerDegreeLat;
    if (row >= rows) {
        row = 2 * rows - 1 - row;
        col += circle / 2;
    }
    col = ((col % circle) + circle) % circle;
    return {col * SubsquareUnits, row * SubsquareUnits, SubsquareUnits, SubsquareUnits};
}

namespace {

long double WrapColumn(long double col) {
    const long double c = std::fmod(col, CircleColumns);
    return c < 0 ? c + CircleColumns : c;
}

Cell Antipode(const Cell& c) {
    return {WrapColumn(c.Col + HalfCircleColumns), RowCount - c.Row - c.Rows, c.Cols, c.Rows};
}

// Column difference from a's west edge to b's, -HalfCircleColumns to below HalfCircleColumns.
long double ColumnsBetween(const Cell& a, const Cell& b) {
    const long double d = WrapColumn(b.Col - a.Col);
    return d >= HalfCircleColumns ? d - CircleColumns : d;
}

// Longitude of a column's west edge, and the angle of a number of columns; radians.
long double ColumnRad(long double col) { return (col / ColumnsPerDegree - 180) * DegToRad; }
long double ColumnsRad(long double cols) { return cols / ColumnsPerDegree * DegToRad; }
long double RowRad(long double row) { return (row / RowsPerDegree - 90) * DegToRad; }

// A point in radians with its latitude's sine and cosine.
struct Point {
    long double lon, lat, sinLat, cosLat;
};

Point At(long double lon, long double lat) { return {lon, lat, x87::Sin(lat), x87::Cos(lat)}; }

// A grid corner; at a pole the cosine is exactly 0, so that a bearing from
// the pole is the limit along the corner's meridian.
Point Corner(long double col, long double row) {
    Point p = At(ColumnRad(col), RowRad(row));
    if (row == 0 || row == RowCount) {
        p.sinLat = row == 0 ? -1 : 1;
        p.cosLat = 0;
    }
    return p;
}

long double CosCentral(const Point& p, const Point& q) {
    return p.sinLat * q.sinLat + p.cosLat * q.cosLat * x87::Cos(q.lon - p.lon);
}

// Initial bearing from p to q, radians, -pi..pi.
long double Azimuth(const Point& p, const Point& q) {
    const long double dl = q.lon - p.lon;
    return x87::Atan2(x87::Sin(dl) * q.cosLat, p.cosLat * q.sinLat - p.sinLat * q.cosLat * x87::Cos(dl));
}

long double ArcCos(long double c) {
    c = std::clamp(c, -1.0L, 1.0L);
    return x87::Atan2(x87::Sqrt(1 - c * c), c);
}

long double KmOfCos(long double c) { return ArcCos(c) * RadToDeg * KmPerDegree; }

// An angle folded into -pi/2..pi/2 by a half turn.
long double FoldToLatitude(long double t) {
    if (t > Pi / 2) return t - Pi;
    if (t < -Pi / 2) return t + Pi;
    return t;
}

// Degrees folded into 0 to below 360.
long double WithinCircle(long double deg) {
    const long double folded = deg - 360 * std::floor(deg / 360);
    return folded < 360 ? folded : 0;
}

struct Extremes {
    long double least = std::numeric_limits<long double>::infinity();
    long double greatest = -std::numeric_limits<long double>::infinity();
    void Add(long double v) {
        least = std::min(least, v);
        greatest = std::max(greatest, v);
    }
};

// The least and greatest cos(mu - lambda) for lambda in a's columns, mu in b's.
Extremes LongitudeCosines(const Cell& a, const Cell& b) {
    const long double d = ColumnsBetween(a, b), lo = d - a.Cols, hi = d + b.Cols;
    Extremes e;
    e.Add(x87::Cos(ColumnsRad(lo)));
    e.Add(x87::Cos(ColumnsRad(hi)));
    if (lo <= 0 && hi >= 0) e.Add(1);                                    // a common meridian
    if (lo <= -HalfCircleColumns || hi >= HalfCircleColumns) e.Add(-1);  // meridians half a turn apart
    return e;
}

// g = sin(phi) sin(psi) + c cos(phi) cos(psi) over phi in a's row and psi in
// b's: at the corners, and where g stands still along an edge (tan psi =
// tan phi / c, and the same the other way round).
Extremes LatitudeTermExtremes(const Cell& a, const Cell& b, long double c) {
    const Point pa[2] = {Corner(0, a.Row), Corner(0, a.Row + a.Rows)};
    const Point pb[2] = {Corner(0, b.Row), Corner(0, b.Row + b.Rows)};
    const auto g = [c](const Point& p, const Point& q) { return p.sinLat * q.sinLat + c * p.cosLat * q.cosLat; };
    const auto inside = [](long double lat, const Point(&row)[2]) { return lat > row[0].lat && lat < row[1].lat; };
    Extremes e;
    for (const Point& p : pa) {
        for (const Point& q : pb) e.Add(g(p, q));
        const long double psi = FoldToLatitude(x87::Atan2(p.sinLat, c * p.cosLat));
        if (inside(psi, pb)) e.Add(g(p, At(0, psi)));
    }
    for (const Point& q : pb) {
        const long double phi = FoldToLatitude(x87::Atan2(q.sinLat, c * q.cosLat));
        if (inside(phi, pa)) e.Add(g(At(0, phi), q));
    }
    return e;
}

// Bearings as offsets from the bearing between the centres, in -180..180;
// the range of every pair is one arc that holds the centres' bearing. An arc
// reaching the opposite direction counts as every direction.
class BearingOffsets {
public:
    explicit BearingOffsets(long double centreDeg) : centreDeg_(centreDeg) {}

    // A pair of distinct, not antipodal points.
    void AddPair(const Point& p, const Point& q) {
        if (std::fabs(CosCentral(p, q)) > 1 - 1e-18L) return;  // no bearing
        AddArc(Azimuth(p, q) * RadToDeg, 0);
    }

    void AddArc(long double startDeg, long double widthDeg) {
        const long double from = std::remainder(startDeg - centreDeg_, 360.0L);
        if (widthDeg >= 360 || from <= -180 || from + widthDeg >= 180) {
            full_ = true;
            return;
        }
        offsets_.Add(from);
        offsets_.Add(from + widthDeg);
    }

    void ResultInto(ExactPrecision& r) const {
        if (full_) {
            r.BearingFromDeg = 0;
            r.BearingWidthDeg = 360;
            return;
        }
        r.BearingFromDeg = WithinCircle(centreDeg_ + offsets_.least);
        r.BearingWidthDeg = offsets_.greatest - offsets_.least;
    }

private:
    long double centreDeg_;
    Extremes offsets_;
    bool full_ = false;
};

bool AtNorthPole(const Cell& a, const Cell& b) { return a.Row + a.Rows == RowCount && b.Row + b.Rows == RowCount; }
bool AtSouthPole(const Cell& a, const Cell& b) { return a.Row == 0 && b.Row == 0; }
// True when the boxes overlap or share an edge or a corner.
bool SideBySide(const Cell& a, const Cell& b) {
    const long double d = ColumnsBetween(a, b);
    return d <= a.Cols && d + b.Cols >= 0 && b.Row <= a.Row + a.Rows && b.Row + b.Rows >= a.Row;
}

// Where b lies beside a along one axis: 1 beyond a's far edge (b starting
// where a ends), -1 before its near edge, 0 where they overlap.
int Side(long double offset, long double sizeA, long double sizeB) {
    if (sizeA == 0 && sizeB == 0) return 0;
    if (offset == sizeA) return 1;
    if (offset + sizeB == 0) return -1;
    return 0;
}

// True when the cells have a point in common.
bool Touch(const Cell& a, const Cell& b) { return AtNorthPole(a, b) || AtSouthPole(a, b) || SideBySide(a, b); }

// The directions of pairs close together where cells a and b lie side by
// side; shiftDeg is 180 when b stands for the antipode of the real second
// subsquare. (Where two cells meet only at a pole, the directions between
// run from due north or south, Q at the pole, to the bearing from the pole
// along P's meridian: both are bearings of corner pairs.)
void AddTouchingArcs(const Cell& a, const Cell& b, long double shiftDeg, BearingOffsets& out) {
    if (!SideBySide(a, b)) return;
    // Tangent cones of the two boxes at a common point: b lies east, west,
    // or over the same columns; north, south, or over the same rows.
    const int east = Side(ColumnsBetween(a, b), a.Cols, b.Cols), north = Side(b.Row - a.Row, a.Rows, b.Rows);
    long double start, width = 180;
    if (east == 0 && north == 0) {
        start = 0, width = 360;
    } else if (north == 0) {
        start = east > 0 ? 0 : 180;
    } else if (east == 0) {
        start = north > 0 ? 270 : 90;
    } else {
        width = 90;
        start = north > 0 ? (east > 0 ? 0 : 270) : (east > 0 ? 90 : 180);
    }
    out.AddArc(start + shiftDeg, width);
}

// True when lon lies strictly inside the cell's column.
bool InsideColumn(long double lon, const Cell& c) {
    const long double offset = std::remainder(lon - ColumnRad(c.Col), 2 * Pi);
    return offset > 0 && offset < ColumnsRad(c.Cols);
}

// The longitude difference (radians, +-offset) at which the great circle
// from p to q has its most poleward point at q: cos(offset) = tan(phi) /
// tan(psi). The bearing from p to q stands still there as p moves along its
// parallel. False when there is none: no such longitude, or p or q at a pole
// (the bearing is then linear in, or independent of, p's longitude) or q on
// the equator.
bool VertexOffset(const Point& p, const Point& q, long double& offset) {
    if (p.cosLat == 0 || q.cosLat == 0 || q.sinLat == 0) return false;
    const long double k = p.sinLat * q.cosLat / (p.cosLat * q.sinLat);
    if (std::fabs(k) > 1) return false;
    offset = ArcCos(k);
    return true;
}

void AddStationaryPairs(const Cell& a, const Cell& b, BearingOffsets& out) {
    Point ca[4], cb[4];
    for (int i = 0; i < 4; ++i) {
        ca[i] = Corner(a.Col + a.Cols * (i % 2), a.Row + a.Rows * (i / 2));
        cb[i] = Corner(b.Col + b.Cols * (i % 2), b.Row + b.Rows * (i / 2));
    }
    for (const Point& p : ca)
        for (const Point& q : cb) out.AddPair(p, q);

    for (const Point& q : cb) {
        // P on a meridian edge of a: still where P and Q are a quarter circle apart.
        for (int i = 0; i < 2; ++i) {
            const long double lon = ca[i].lon, dl = q.lon - lon;
            const long double lat = FoldToLatitude(x87::Atan2(-q.cosLat * x87::Cos(dl), q.sinLat));
            if (lat > ca[0].lat && lat < ca[2].lat) out.AddPair(At(lon, lat), q);
        }
        // P on a parallel edge of a.
        for (int i = 0; i < 4; i += 2) {
            long double offset;
            if (!VertexOffset(ca[i], q, offset)) continue;
            for (long double lon : {q.lon - offset, q.lon + offset}) {
                Point p = ca[i];
                p.lon = lon;
                if (InsideColumn(lon, a)) out.AddPair(p, q);
            }
        }
    }
    // Q inside a parallel edge of b: with both points on parallels the
    // bearing depends only on the longitude difference, which P inside its
    // parallel with Q at a corner already reaches unless b is the wider.
    if (b.Cols <= a.Cols) return;
    for (const Point& p : ca) {
        for (int i = 0; i < 4; i += 2) {
            long double offset;
            if (!VertexOffset(p, cb[i], offset)) continue;
            for (long double lon : {p.lon - offset, p.lon + offset}) {
                Point q = cb[i];
                q.lon = lon;
                if (InsideColumn(lon, b)) out.AddPair(p, q);
            }
        }
    }
}

// The course calculation reads a latitude past the pole as it stands, which
// turns its bearing against the one on the earth: by half a turn when the
// first subsquare lies past the pole, mirrored east-west when the second
// does. The range follows, so that it holds the calculation's own bearing.
void FollowLiteralLatitudes(bool firstPastPole, bool secondPastPole, ExactPrecision& r) {
    if (r.BearingWidthDeg >= 360) return;
    if (secondPastPole) r.BearingFromDeg = -r.BearingFromDeg - r.BearingWidthDeg;
    if (firstPastPole) r.BearingFromDeg += 180;
    r.BearingFromDeg = WithinCircle(r.BearingFromDeg);
}

}  // namespace

ExactPrecision ExactPrecisionBounds(const Subsquare& first, const Subsquare& second) {
    const int rows = 180 * SubsquaresPerDegreeLat;
    return ExactPrecisionBounds(BoxOnEarth(first), BoxOnEarth(second), first.LatIndex >= rows, second.LatIndex >= rows);
}

ExactPrecision ExactPrecisionBounds(const GridBox& a, const GridBox& b, bool firstPastPole, bool secondPastPole) {
    const x87::ExtendedPrecision precision;
    const Cell opposite = Antipode(b);
    // As in the course calculation: exactly opposite centres have no bearing.
    if (WrapColumn(a.Col + a.Cols / 2 - opposite.Col - opposite.Cols / 2) == 0 &&
        a.Row + a.Rows / 2 == opposite.Row + opposite.Rows / 2)
        throw CalcError("Bearing undefined: antipodal points");
    ExactPrecision r;

    // Where the cells touch (or touch the antipode), the arccos near 1 (-1)
    // would leave a few millimetres: the extreme is known exactly.
    const Extremes lonCos = LongitudeCosines(a, b);
    r.LeastKm = Touch(a, b) ? 0 : KmOfCos(LatitudeTermExtremes(a, b, lonCos.greatest).greatest);
    r.GreatestKm = Touch(a, opposite) ? 180 * KmPerDegree : KmOfCos(LatitudeTermExtremes(a, b, lonCos.least).least);

    const Point centreA = At(ColumnRad(a.Col + a.Cols / 2), RowRad(a.Row + a.Rows / 2));
    const Point centreB = At(ColumnRad(b.Col + b.Cols / 2), RowRad(b.Row + b.Rows / 2));
    BearingOffsets bearings(Azimuth(centreA, centreB) * RadToDeg);
    AddTouchingArcs(a, b, 0, bearings);
    AddTouchingArcs(a, opposite, 180, bearings);
    AddStationaryPairs(a, b, bearings);
    bearings.ResultInto(r);
    FollowLiteralLatitudes(firstPastPole, secondPastPole, r);
    return r;
}

Precision WholePrecision(const ExactPrecision& exact) {
    Precision p;
    p.LeastKm = std::max(0.0L, std::floor(exact.LeastKm + WholeSnap));
    p.GreatestKm = std::ceil(exact.GreatestKm - WholeSnap);
    const long double from = std::floor(exact.BearingFromDeg + WholeSnap);
    const long double width = std::ceil(exact.BearingFromDeg + exact.BearingWidthDeg - WholeSnap) - from;
    if (width >= 360) {
        p.BearingFromDeg = 0;
        p.BearingToDeg = 360;
        return p;
    }
    p.BearingFromDeg = WithinCircle(from);
    p.BearingToDeg = p.BearingFromDeg + width;
    if (p.BearingToDeg > 360) p.BearingToDeg -= 360;
    return p;
}

Precision PrecisionBounds(const Subsquare& first, const Subsquare& second) {
    return WholePrecision(ExactPrecisionBounds(first, second));
}
