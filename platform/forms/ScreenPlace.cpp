/*
 * Decides where a window may stand, given the monitors' work areas. ReachablePlace first tests the
 * title bar against each area and returns the wanted place at the first success. Otherwise it
 * picks one area by overlap, or by distance if none overlaps, and shifts the window into it.
 * Nothing is kept between calls.
 */
#include "platform/forms/ScreenPlace.h"

#include <algorithm>

namespace {

long long Overlap(long long a0, long long a1, long long b0, long long b1) {
    // 0 to 100 and 80 to 200 share 20; ranges that merely touch or lie apart give 0.
    return std::max(0LL, std::min(a1, b1) - std::max(a0, b0));
}

// How far apart two rectangles are along one axis; 0 when they overlap.
long long Gap(long long a0, long long a1, long long b0, long long b1) {
    // At most one difference is positive: 0 to 10 and 25 to 40 give 15.
    return std::max({0LL, b0 - a1, a0 - b1});
}

bool TitleBarReachable(const ScreenRect& bar, int captionHeight, const ScreenRect& area) {
    // A grip of three caption heights (or the whole bar, if shorter), at
    // least half the caption high.
    const long long grip = std::min(bar.right - bar.left, 3LL * captionHeight);
    // Doubling avoids rounding the half: of a caption 31 high, 15 visible rows fail and 16 pass.
    return Overlap(bar.left, bar.right, area.left, area.right) >= grip &&
           Overlap(bar.top, bar.bottom, area.top, area.bottom) * 2 >= captionHeight;
}

}  // namespace

ScreenPoint ReachablePlace(ScreenPoint wanted, int width, int height, int captionHeight,
                           const std::vector<ScreenRect>& workAreas) {
    if (workAreas.empty()) return wanted;
    const ScreenRect window{wanted.x, wanted.y, wanted.x + width, wanted.y + height};
    const ScreenRect bar{window.left, window.top, window.right, window.top + std::max(captionHeight, 1)};
    for (const ScreenRect& area : workAreas)
        if (TitleBarReachable(bar, captionHeight, area)) return wanted;

    // The area the window overlaps most, else the nearest one.
    const ScreenRect* best = &workAreas.front();
    // Below any real overlap, so the first area is always taken and sets bestDistance before it is
    // compared.
    long long bestOverlap = -1;
    double bestDistance = 0;
    for (const ScreenRect& area : workAreas) {
        const long long overlap = Overlap(window.left, window.right, area.left, area.right) *
                                  Overlap(window.top, window.bottom, area.top, area.bottom);
        const long long dx = Gap(window.left, window.right, area.left, area.right);
        const long long dy = Gap(window.top, window.bottom, area.top, area.bottom);
        const double distance = static_cast<double>(dx) * dx + static_cast<double>(dy) * dy;
        // Distance counts only between areas without overlap; on a tie the earlier area stays.
        if (overlap > bestOverlap || (overlap == 0 && bestOverlap == 0 && distance < bestDistance)) {
            best = &area;
            bestOverlap = overlap;
            bestDistance = distance;
        }
    }
    const auto fit = [](long long at, long long size, long long from, long long to) {
        // The outer max lets the left or top edge win. In an area from 0 to 1920, a window 400
        // wide at 1800 moves to 1520, and one 2000 wide goes to 0.
        return std::max(from, std::min(at, to - size));
    };
    return ScreenPoint{fit(wanted.x, width, best->left, best->right), fit(wanted.y, height, best->top, best->bottom)};
}
