#include "CompassCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr double kPi = 3.14159265358979323846;
struct Point {
    double x, y;
};
// Pixel i covers [i, i+1). The north pointer, through the centres of its
// corner pixels, and the point the pictures are turned about: the centre of
// pixel 31,32, on the pointer's axis, 26 pixels below the apex.
constexpr Point kApex{31.5, 6.5}, kBaseLeft{22.5, 30.5}, kBaseRight{40.5, 30.5};
constexpr Point kCentre{31.5, 32.5};

// The pointer's own blue, 62,56,184; its smoothed rim and the navy letters
// around the disc are other colours.
bool IsPointerBlue(uint32_t c) {
    constexpr int kTolerance = 10;
    return std::abs(Red(c) - 62) <= kTolerance && std::abs(Green(c) - 56) <= kTolerance &&
           std::abs(Blue(c) - 184) <= kTolerance;
}

double EdgeDistance(Point p, Point a, Point b) {
    // Signed distance from the edge a->b, positive inside a triangle whose
    // corners run clockwise on the screen (y grows downwards).
    double dx = b.x - a.x, dy = b.y - a.y;
    return ((p.y - a.y) * dx - (p.x - a.x) * dy) / std::hypot(dx, dy);
}

// The point p turned back by pointer k's angle, so that it can be compared
// with the north pointer.
Point TurnedBack(int sector, double px, double py) {
    double angle = -sector * 10.0 * kPi / 180.0;
    double dx = px - kCentre.x, dy = py - kCentre.y;
    return {kCentre.x + dx * std::cos(angle) - dy * std::sin(angle),
            kCentre.y + dx * std::sin(angle) + dy * std::cos(angle)};
}

// Depth of a point inside the north pointer: the distance to its nearest
// edge, negative outside.
double Depth(Point p) {
    return std::min({EdgeDistance(p, kApex, kBaseRight), EdgeDistance(p, kBaseRight, kBaseLeft),
                     EdgeDistance(p, kBaseLeft, kApex)});
}

}  // namespace

CompassReading ReadCompass(const Pixels& picture) {
    // Only the outer part of a pointer tells it from its neighbours, which
    // share most of its base; a pixel counts when it lies wholly inside.
    constexpr double kInner = 1.0, kOuterFrom = 14.0, kStrayMargin = 2.0;
    constexpr double kShownShare = 0.9;
    CompassReading reading;
    for (int k = 0; k < 36; ++k) {
        int inner = 0, blue = 0;
        for (int y = 0; y < picture.height; ++y) {
            for (int x = 0; x < picture.width; ++x) {
                Point p = TurnedBack(k, x + 0.5, y + 0.5);
                if (Depth(p) < kInner || kCentre.y - p.y < kOuterFrom) continue;
                ++inner;
                blue += IsPointerBlue(picture.At(x, y));
            }
        }
        if (inner > 0 && blue >= kShownShare * inner) reading.sectors.push_back(k);
    }
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            if (!IsPointerBlue(picture.At(x, y))) continue;
            ++reading.bluePixels;
            bool explained = std::any_of(reading.sectors.begin(), reading.sectors.end(), [&](int k) {
                return Depth(TurnedBack(k, x + 0.5, y + 0.5)) >= -kStrayMargin;
            });
            reading.strayPixels += !explained;
        }
    }
    return reading;
}
