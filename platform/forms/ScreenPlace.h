#pragma once

#include <vector>

// Where a top-level window may stand so that the user can reach it. Plain
// arithmetic in 64 bits, so that any stored place, however far off, is safe.

struct ScreenPoint {
    long long x, y;
};

struct ScreenRect {
    long long left, top, right, bottom;
};

// The place for a window of this size (its top-left corner) that was asked
// to stand at `wanted`: `wanted` itself when enough of its title bar lies in
// some monitor's work area to be taken with the mouse; otherwise the place
// inside the work area nearest to the window, as close to `wanted` as the
// area allows (top-left in the area when the window is larger than it).
ScreenPoint ReachablePlace(ScreenPoint wanted, int width, int height, int captionHeight,
                           const std::vector<ScreenRect>& workAreas);
