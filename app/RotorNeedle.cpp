#include "app/RotorNeedle.h"

#include <algorithm>
#include <cmath>

namespace {

// At 96 dpi, in pixels from the centre: the line, and the ring about its end.
constexpr double kLength = 24.0;
constexpr double kLineWidth = 1.5;
constexpr double kRingAt = 20.0;
constexpr double kRingRadius = 3.5;
constexpr double kRingWidth = 1.5;
constexpr Rgb kNeedleColour{128, 0, 0};
constexpr double kPi = 3.14159265358979323846;

}  // namespace

void DrawRotorNeedle(Picture& picture, int size, double pivotX, double pivotY, double scale, double azimuth) {
    picture.SetSize(size, size);
    picture.Fill(White);
    const double radians = azimuth * kPi / 180.0;
    const double dx = std::sin(radians), dy = -std::cos(radians);
    const double length = kLength * scale, lineHalf = std::max(kLineWidth * scale, 1.0) / 2;
    const double ringX = pivotX + dx * kRingAt * scale, ringY = pivotY + dy * kRingAt * scale;
    const double ringRadius = kRingRadius * scale, ringHalf = std::max(kRingWidth * scale, 1.0) / 2;
    // Pixel i covers [i, i+1): its centre decides. The bottom-left pixel stays
    // white, the colour left out.
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const double px = x + 0.5 - pivotX, py = y + 0.5 - pivotY;
            const double along = px * dx + py * dy;
            const double across = std::fabs(px * dy - py * dx);
            const double ring = std::hypot(x + 0.5 - ringX, y + 0.5 - ringY);
            const bool onLine = along >= 0 && along <= length && across <= lineHalf && ring >= ringRadius;
            const bool onRing = std::fabs(ring - ringRadius) <= ringHalf;
            if ((onLine || onRing) && !(x == 0 && y == size - 1)) picture.SetPixel(x, y, kNeedleColour);
        }
    }
}
