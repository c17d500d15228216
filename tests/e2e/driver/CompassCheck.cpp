#include "CompassCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr double kPi = 3.14159265358979323846;
struct Point {
    double x, y;
};
// The north pointer at 96 dpi, relative to the point it turns about (the
// centre of pixel 31,32), through the centres of its corner pixels: the apex
// 26 pixels above that point.
constexpr Point kApex{0, -26}, kBaseLeft{-9, -2}, kBaseRight{9, -2};

// The pointer's own blue, 62,56,184; its smoothed rim and the navy letters
// around the disc are other colours.
bool IsPointerBlue(uint32_t c) {
    constexpr int kTolerance = 10;
    return std::abs(Red(c) - 62) <= kTolerance && std::abs(Green(c) - 56) <= kTolerance &&
           std::abs(Blue(c) - 184) <= kTolerance;
}

// An edge a->b of the north pointer as the signed distance from it,
// nx * x + ny * y + c, positive inside (its corners run clockwise on the
// screen, y grows downwards).
struct Edge {
    double nx, ny, c;

    Edge(Point a, Point b) {
        const double dx = b.x - a.x, dy = b.y - a.y, length = std::hypot(dx, dy);
        nx = -dy / length;
        ny = dx / length;
        c = -(nx * a.x + ny * a.y);
    }
    double At(Point p) const { return nx * p.x + ny * p.y + c; }
};

// Depth of a point inside the north pointer: the distance to its nearest
// edge, negative outside.
double Depth(Point p) {
    static const Edge edges[] = {{kApex, kBaseRight}, {kBaseRight, kBaseLeft}, {kBaseLeft, kApex}};
    return std::min({edges[0].At(p), edges[1].At(p), edges[2].At(p)});
}

// Pixel centres of the picture turned back by pointer k's angle and brought
// to the 96-dpi size, so that they can be compared with the north pointer.
class TurnedBack {
public:
    TurnedBack(int sector, double pivotX, double pivotY, double scale)
        : pivotX_(pivotX), pivotY_(pivotY), scale_(scale) {
        const double angle = -sector * 10.0 * kPi / 180.0;
        cos_ = std::cos(angle);
        sin_ = std::sin(angle);
    }
    Point operator()(int x, int y) const {
        const double dx = (x + 0.5 - pivotX_) / scale_, dy = (y + 0.5 - pivotY_) / scale_;
        return {dx * cos_ - dy * sin_, dx * sin_ + dy * cos_};
    }

private:
    double pivotX_, pivotY_, scale_, cos_ = 1, sin_ = 0;
};

}  // namespace

CompassReading ReadCompass(const Pixels& picture, double pivotX, double pivotY, double scale) {
    // Only the outer part of a pointer tells it from its neighbours, which
    // share most of its base; a pixel counts when it lies wholly inside.
    // Distances at 96 dpi.
    constexpr double kInner = 1.0, kOuterFrom = 14.0, kStrayMargin = 2.0;
    constexpr double kShownShare = 0.9;
    CompassReading reading;
    std::vector<TurnedBack> shown;
    for (int k = 0; k < 36; ++k) {
        const TurnedBack turnedBack(k, pivotX, pivotY, scale);
        int inner = 0, blue = 0;
        for (int y = 0; y < picture.height; ++y) {
            for (int x = 0; x < picture.width; ++x) {
                const Point p = turnedBack(x, y);
                if (-p.y < kOuterFrom || Depth(p) < kInner) continue;
                ++inner;
                blue += IsPointerBlue(picture.At(x, y));
            }
        }
        if (inner > 0 && blue >= kShownShare * inner) {
            reading.sectors.push_back(k);
            shown.push_back(turnedBack);
        }
    }
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            if (!IsPointerBlue(picture.At(x, y))) continue;
            ++reading.bluePixels;
            const bool explained = std::any_of(shown.begin(), shown.end(), [&](const TurnedBack& turnedBack) {
                return Depth(turnedBack(x, y)) >= -kStrayMargin;
            });
            reading.strayPixels += !explained;
        }
    }
    return reading;
}
