// Where a window stored off every screen comes back.

#include <gtest/gtest.h>

#include <climits>

#include "platform/forms/ScreenPlace.h"

namespace {

constexpr int Width = 345, Height = 224, Caption = 18;
const std::vector<ScreenRect> OneScreen{{0, 0, 1024, 768}};
// A second monitor to the left, taller, its work area above a task bar.
const std::vector<ScreenRect> TwoScreens{{0, 0, 1920, 1040}, {-1280, -200, 0, 824}};

}  // namespace

TEST(ReachablePlace, StoredPlaceIsKeptWhileItsTitleBarCanBeTaken) {
    const struct {
        ScreenPoint wanted;
        const char* why;
    } cases[] = {
        {{100, 100}, "wholly on the screen"},
        {{900, 100}, "partly off to the right, most of the title bar still there"},
        {{-250, 300}, "partly off to the left"},
        {{100, 700}, "only the title bar and a little below on the screen"},
        {{1024 - 3 * Caption, 0}, "just a grip of three caption heights left"},
    };
    for (const auto& c : cases) {
        const ScreenPoint at = ReachablePlace(c.wanted, Width, Height, Caption, OneScreen);
        EXPECT_EQ(at.x, c.wanted.x) << c.why;
        EXPECT_EQ(at.y, c.wanted.y) << c.why;
    }
}

TEST(ReachablePlace, UnreachablePlaceMovesIntoTheNearestWorkArea) {
    const struct {
        ScreenPoint wanted;
        ScreenPoint expected;
        const char* why;
    } cases[] = {
        {{5000, 5000}, {1024 - Width, 768 - Height}, "far off to the bottom right"},
        {{-400, 100}, {0, 100}, "wholly off to the left"},
        {{100, -200}, {100, 0}, "title bar above the screen, the rest below it"},
        {{1024 - 3 * Caption + 1, 0}, {1024 - Width, 0}, "a grip one pixel too small"},
        {{100, 768 - Caption / 2 + 1}, {100, 768 - Height}, "less than half the title bar's height showing"},
        {{-32000, -32000}, {0, 0}, "where Windows parks minimised windows"},
        {{INT_MIN, INT_MIN}, {0, 0}, "the smallest stored value"},
        {{INT_MAX, INT_MAX}, {1024 - Width, 768 - Height}, "the largest stored value"},
    };
    for (const auto& c : cases) {
        const ScreenPoint at = ReachablePlace(c.wanted, Width, Height, Caption, OneScreen);
        EXPECT_EQ(at.x, c.expected.x) << c.why;
        EXPECT_EQ(at.y, c.expected.y) << c.why;
    }
}

TEST(ReachablePlace, SecondMonitorCountsAndIsTheNearestWhenClosest) {
    // On the left monitor, above the primary one's top: reachable there.
    ScreenPoint at = ReachablePlace({-900, -150}, Width, Height, Caption, TwoScreens);
    EXPECT_EQ(at.x, -900);
    EXPECT_EQ(at.y, -150);
    // Off the left monitor's left edge: into that monitor, not the primary.
    at = ReachablePlace({-3000, 400}, Width, Height, Caption, TwoScreens);
    EXPECT_EQ(at.x, -1280);
    EXPECT_EQ(at.y, 400);
    // A window larger than the area goes to the area's top-left corner.
    at = ReachablePlace({5000, 5000}, 2000, 1200, Caption, OneScreen);
    EXPECT_EQ(at.x, 0);
    EXPECT_EQ(at.y, 0);
}
