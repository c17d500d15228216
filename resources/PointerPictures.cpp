#include "resources/PointerPictures.h"

#include <algorithm>
#include <cmath>
#include <utility>

// Each pixel is coloured by the exact share of its square that the pointer
// covers (the square clipped against the triangle, measured by the shoelace
// formula), split into the share inside the darker edge band and the share of
// the solid body: the band is what lies between the triangle and the triangle
// whose edges are moved inwards by the band's width. Only the pixels along the
// edges are clipped; the others are plainly inside or outside.

namespace {

struct Point {
    double x, y;
};

// One edge of a triangle as a half-plane: the signed distance nx*x + ny*y + c
// (|n| = 1) is positive inside.
struct Edge {
    double nx, ny, c;

    double At(Point p) const { return nx * p.x + ny * p.y + c; }
};

struct Rgb {
    double r, g, b;
};

const Rgb BodyBlue{62, 56, 184};
const Rgb BandBlue{36, 32, 126};
constexpr double BandWidth = 0.75;  // at 96 dpi

// The north pointer at 96 dpi, relative to the pivot.
constexpr Point Apex{0, -26.5}, BaseLeft{-9.5, -1.5}, BaseRight{9.5, -1.5};

Edge EdgeThrough(Point a, Point b, Point inside) {
    const double length = std::hypot(b.x - a.x, b.y - a.y);
    Edge e{(a.y - b.y) / length, (b.x - a.x) / length, 0};
    e.c = -(e.nx * a.x + e.ny * a.y);
    if (e.At(inside) < 0) e = {-e.nx, -e.ny, -e.c};
    return e;
}

// Sine and cosine of a whole number of degrees, exact at multiples of 90, so
// that the frames pointing east, south and west are exact turns of north.
void SinCosDegrees(int degrees, double& s, double& c) {
    degrees = (degrees % 360 + 360) % 360;
    const double rad = degrees * std::acos(-1.0) / 180;
    s = std::sin(rad);
    c = std::cos(rad);
    if (degrees % 90 == 0) {
        s = std::round(s);
        c = std::round(c);
    }
}

// Area of the part of the unit square with top left corner (x0, y0) that lies
// inside every edge given.
double ClippedArea(double x0, double y0, const Edge* edges, int count) {
    // A cut adds at most as many corners as the polygon had.
    Point a[32], b[32];
    a[0] = {x0, y0};
    a[1] = {x0 + 1, y0};
    a[2] = {x0 + 1, y0 + 1};
    a[3] = {x0, y0 + 1};
    Point *in = a, *out = b;
    int n = 4;
    for (int e = 0; e < count; ++e) {
        int m = 0;
        Point prev = in[n - 1];
        double dPrev = edges[e].At(prev);
        for (int i = 0; i < n; ++i) {
            const Point cur = in[i];
            const double dCur = edges[e].At(cur);
            if ((dPrev >= 0) != (dCur >= 0)) {
                const double t = dPrev / (dPrev - dCur);
                out[m++] = {prev.x + (cur.x - prev.x) * t, prev.y + (cur.y - prev.y) * t};
            }
            if (dCur >= 0) out[m++] = cur;
            prev = cur;
            dPrev = dCur;
        }
        std::swap(in, out);
        n = m;
        if (n < 3) return 0;
    }
    double twice = 0;
    for (int i = 0, j = n - 1; i < n; j = i++) twice += in[j].x * in[i].y - in[i].x * in[j].y;
    return std::abs(twice) / 2;
}

// Rounds a share to a multiple of 2^-32. A frame turned by a multiple of 90
// degrees clips the same squares with their corners in another order, which
// may change the last bits of an area; rounded, the colours stay the same.
double Share(double area) {
    constexpr double Steps = 4294967296.0;
    return std::clamp(std::nearbyint(area * Steps) / Steps, 0.0, 1.0);
}

// v is 0..255; capped at 254, see below.
std::uint8_t Channel(double v) { return static_cast<std::uint8_t>(std::min(v + 0.5, 254.0)); }

}  // namespace

std::vector<std::uint8_t> RenderPointerFrame(int sector, int size, double pivotX, double pivotY, double scale) {
    if (size <= 0) return {};
    std::vector<std::uint8_t> bgr(static_cast<std::size_t>(size) * size * 3, 255);

    // The edges of the north pointer, scaled, then turned clockwise on the
    // screen (rows run down); all work below is relative to the pivot.
    double s, c;
    SinCosDegrees(10 * sector, s, c);
    const Point north[3] = {Apex, BaseRight, BaseLeft};
    const Point northCentre{(Apex.x + BaseRight.x + BaseLeft.x) / 3, (Apex.y + BaseRight.y + BaseLeft.y) / 3};
    const auto turn = [&](Point p) { return Point{p.x * c - p.y * s, p.x * s + p.y * c}; };
    Point corners[3];
    Edge outer[3], inner[3];
    double reach[3];  // how far a pixel's square reaches along each edge's normal
    for (int i = 0; i < 3; ++i) {
        const Edge e = EdgeThrough(north[i], north[(i + 1) % 3], northCentre);
        const Point n = turn({e.nx, e.ny});
        outer[i] = {n.x, n.y, e.c * scale};
        inner[i] = {n.x, n.y, (e.c - BandWidth) * scale};
        reach[i] = (std::abs(n.x) + std::abs(n.y)) / 2;
        const Point corner = turn(north[i]);
        corners[i] = {corner.x * scale, corner.y * scale};
    }

    double left = corners[0].x, right = left, top = corners[0].y, bottom = top;
    for (const Point& p : corners) {
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    const int firstCol = std::max(0, static_cast<int>(std::floor(left + pivotX)));
    const int lastCol = std::min(size - 1, static_cast<int>(std::ceil(right + pivotX)));
    const int firstRow = std::max(0, static_cast<int>(std::floor(top + pivotY)));
    const int lastRow = std::min(size - 1, static_cast<int>(std::ceil(bottom + pivotY)));

    for (int row = firstRow; row <= lastRow; ++row) {
        const double y0 = row - pivotY;
        for (int col = firstCol; col <= lastCol; ++col) {
            const double x0 = col - pivotX;
            const Point mid{x0 + 0.5, y0 + 0.5};
            // Edges that cut the square, for the triangle and for the body.
            Edge cutOuter[3], cutInner[3];
            int outerCuts = 0, innerCuts = 0;
            bool outside = false, outsideBody = false;
            for (int i = 0; i < 3; ++i) {
                const double d = outer[i].At(mid), dInner = inner[i].At(mid);
                if (d <= -reach[i]) outside = true;
                if (d < reach[i]) cutOuter[outerCuts++] = outer[i];
                if (dInner <= -reach[i]) outsideBody = true;
                if (dInner < reach[i]) cutInner[innerCuts++] = inner[i];
            }
            if (outside) continue;
            const double covered = outerCuts == 0 ? 1 : Share(ClippedArea(x0, y0, cutOuter, outerCuts));
            if (covered == 0) continue;
            const double body =
                outsideBody ? 0
                            : std::min(covered, innerCuts == 0 ? 1 : Share(ClippedArea(x0, y0, cutInner, innerCuts)));
            const double band = covered - body, white = 255 * (1 - covered);
            // Blending towards white gives the near-white rim; capping at 254
            // keeps its faintest pixels from turning transparent.
            std::uint8_t* p = &bgr[(static_cast<std::size_t>(row) * size + col) * 3];
            p[0] = Channel(BodyBlue.b * body + BandBlue.b * band + white);
            p[1] = Channel(BodyBlue.g * body + BandBlue.g * band + white);
            p[2] = Channel(BodyBlue.r * body + BandBlue.r * band + white);
        }
    }
    return bgr;
}
