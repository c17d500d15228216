// Compass pointer frames drawn at the sizes of several display scales, and
// the end-to-end driver's reading of them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "resources/PointerPictures.h"
#include "tests/e2e/driver/CompassCheck.h"

namespace {

const double Pi = std::acos(-1.0);

// A picture size, the point the pointer turns about and the scale: at 96 dpi
// the frame is 64 x 64 and the pivot the centre of pixel (31, 32); at other
// scales the pivot lies wherever the scaled disc centre falls.
struct Scale {
    int size;
    double pivotX, pivotY, scale;
};
const Scale Scales[] = {
    {64, 31.5, 32.5, 1.0},                      // 96 dpi
    {80, 39.375, 40.625, 1.25},                 // 120 dpi
    {96, 47.25, 48.75, 1.5},                    // 144 dpi
    {128, 63, 65, 2.0},                         // 192 dpi
    {77, 37.734375, 38.9322917, 115.0 / 96.0},  // 115 dpi
};

std::string Name(const Scale& s, int frame) {
    return "size " + std::to_string(s.size) + " frame " + std::to_string(frame);
}

struct Rgb {
    int r, g, b;
    bool IsWhite() const { return r == 255 && g == 255 && b == 255; }
};

struct Frame {
    int size;
    std::vector<std::uint8_t> bgr;

    Frame(const Scale& s, int sector)
        : size(s.size), bgr(RenderPointerFrame(sector, s.size, s.pivotX, s.pivotY, s.scale)) {}
    Rgb At(int col, int row) const {
        const std::uint8_t* p = &bgr.at((static_cast<std::size_t>(row) * size + col) * 3);
        return {p[2], p[1], p[0]};
    }
    Rgb AtPoint(double x, double y) const {
        return At(static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y)));
    }
};

// The north pointer at 96 dpi, relative to the pivot: apex at the top edge
// of pixel (31, 6), base along the bottom of row 30 from column 22 to 40.
struct Point {
    double x, y;
};
const Point North[3] = {{0, -26.5}, {9.5, -1.5}, {-9.5, -1.5}};

// The corners of frame k in the picture: turned 10k degrees clockwise (rows
// run down the picture) and scaled about the pivot.
std::vector<Point> Corners(const Scale& s, int frame) {
    const double a = frame * 10 * Pi / 180;
    std::vector<Point> corners;
    for (const Point& p : North)
        corners.push_back({s.pivotX + s.scale * (p.x * std::cos(a) - p.y * std::sin(a)),
                           s.pivotY + s.scale * (p.x * std::sin(a) + p.y * std::cos(a))});
    return corners;
}

// Distance from p to the triangle, 0 inside.
double DistanceToTriangle(Point p, const std::vector<Point>& t) {
    double nearest = 1e9;
    int sides = 0;
    for (int i = 0; i < 3; ++i) {
        const Point a = t[i], b = t[(i + 1) % 3];
        const double dx = b.x - a.x, dy = b.y - a.y;
        sides += (p.x - a.x) * dy - (p.y - a.y) * dx > 0;
        const double u = std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
        nearest = std::min(nearest, std::hypot(a.x + u * dx - p.x, a.y + u * dy - p.y));
    }
    return sides == 0 || sides == 3 ? 0 : nearest;
}

// The tip of frame k lies 26.5 x scale from the pivot, 10k degrees clockwise
// from north: just inside it the thin tip tints its pixel blue, a little
// further in the pixel is plainly blue, a little beyond the tip white, and so
// is the pivot, which lies behind the base. A frame turned one sector too far
// would miss the plainly blue pixel by four pixels or more.
TEST(PointerPictures, EachFramePointsTenKDegreesClockwiseAtEveryScale) {
    for (const Scale& s : Scales) {
        for (int k = 0; k < PointerFrameCount; ++k) {
            SCOPED_TRACE(Name(s, k));
            const Frame frame(s, k);
            const double dx = std::sin(k * 10 * Pi / 180), dy = -std::cos(k * 10 * Pi / 180);
            const auto along = [&](double distance) {
                return frame.AtPoint(s.pivotX + distance * dx, s.pivotY + distance * dy);
            };
            const auto blueness = [](Rgb c) { return c.b - std::max(c.r, c.g); };
            EXPECT_GT(blueness(along(26 * s.scale)), 0);
            EXPECT_GT(blueness(along(24 * s.scale)), 60);
            EXPECT_TRUE(along(26.5 * s.scale + 1.5).IsWhite());
            EXPECT_TRUE(along(0).IsWhite());
        }
    }
}

// Read back from the colours, the pixels' shares of the pointer add up to the
// triangle's area, and their shares of the solid body to the area of the
// triangle less its edge band (0.75 pixel at 96 dpi, scaled).
TEST(PointerPictures, CoverageAddsUpToTheTriangleAndItsBody) {
    const double area = 0.5 * 19 * 25, side = std::hypot(9.5, 25);
    const double inradius = 2 * area / (19 + 2 * side);
    const double bodyArea = area * std::pow(1 - 0.75 / inradius, 2);
    for (const Scale& s : Scales) {
        for (int k = 0; k < PointerFrameCount; ++k) {
            SCOPED_TRACE(Name(s, k));
            const Frame frame(s, k);
            // A pixel is 255 - 219 a + 26 b in red and 255 - 129 a + 58 b in
            // blue, where a is its covered share, b the share of the body, the
            // rest of the cover the band's 36,32,126 and the remainder white.
            double covered = 0, body = 0;
            for (int row = 0; row < s.size; ++row) {
                for (int col = 0; col < s.size; ++col) {
                    const Rgb c = frame.At(col, row);
                    const double u = 255 - c.r, v = 255 - c.b;
                    covered += (58 * u - 26 * v) / 9348;
                    body += (129 * u - 219 * v) / 9348;
                }
            }
            const double scale2 = s.scale * s.scale;
            EXPECT_NEAR(covered, area * scale2, 0.01 * area * scale2);
            EXPECT_NEAR(body, bodyArea * scale2, 0.01 * bodyArea * scale2);
        }
    }
}

// Pure white is the transparent colour: every pixel that the pointer touches
// at all keeps some colour, however faint its share.
TEST(PointerPictures, NoPixelThePointerTouchesIsPureWhite) {
    for (const Scale& s : Scales) {
        for (int k = 0; k < PointerFrameCount; ++k) {
            SCOPED_TRACE(Name(s, k));
            const Frame frame(s, k);
            const std::vector<Point> corners = Corners(s, k);
            int touched = 0;
            for (int row = 0; row < s.size; ++row) {
                for (int col = 0; col < s.size; ++col) {
                    // A centre this near lets the triangle into the square.
                    if (DistanceToTriangle({col + 0.5, row + 0.5}, corners) >= 0.45) continue;
                    ++touched;
                    EXPECT_FALSE(frame.At(col, row).IsWhite()) << col << "," << row;
                }
            }
            EXPECT_GT(touched, 200 * s.scale * s.scale);
        }
    }
}

// Frames 0 and 36 are both north. Where the pivot is a pixel's centre or
// corner, turning by a quarter maps pixels onto pixels, and the frames
// pointing east, south and west are exactly frame 0 turned.
TEST(PointerPictures, QuarterTurnsAreExactWhereThePixelsAllowIt) {
    for (const Scale& s : Scales) {
        SCOPED_TRACE(Name(s, 0));
        const Frame north(s, 0);
        EXPECT_EQ(Frame(s, 36).bgr, north.bgr);
        if (std::fmod(s.pivotX * 2, 1) != 0 || std::fmod(s.pivotX + s.pivotY, 1) != 0) continue;
        const int sum = static_cast<int>(s.pivotX + s.pivotY), diff = static_cast<int>(s.pivotY - s.pivotX);
        const int twiceX = static_cast<int>(2 * s.pivotX), twiceY = static_cast<int>(2 * s.pivotY);
        const Frame east(s, 9), south(s, 18), west(s, 27);
        int compared = 0;
        for (int row = 0; row < s.size; ++row) {
            for (int col = 0; col < s.size; ++col) {
                // Where pixel (col, row) of the north frame goes in each turn.
                const std::pair<const Frame*, std::pair<int, int>> turns[] = {
                    {&east, {sum - 1 - row, col + diff}},
                    {&south, {twiceX - 1 - col, twiceY - 1 - row}},
                    {&west, {row - diff, sum - 1 - col}}};
                for (const auto& [frame, at] : turns) {
                    const auto [c, r] = at;
                    if (c < 0 || r < 0 || c >= s.size || r >= s.size) continue;
                    const Rgb a = north.At(col, row), b = frame->At(c, r);
                    ASSERT_TRUE(a.r == b.r && a.g == b.g && a.b == b.b) << col << "," << row << " -> " << c << "," << r;
                    compared += !a.IsWhite();
                }
            }
        }
        // Every pointer pixel lands inside the picture in all three turns.
        int pointer = 0;
        for (int i = 0; i < s.size * s.size; ++i) pointer += !north.At(i % s.size, i / s.size).IsWhite();
        EXPECT_EQ(compared, 3 * pointer);
    }
}

Pixels ToPixels(const Frame& frame) {
    Pixels p{frame.size, frame.size, {}};
    for (std::size_t i = 0; i < frame.bgr.size(); i += 3)
        p.rgb.push_back(frame.bgr[i + 2] << 16 | frame.bgr[i + 1] << 8 | frame.bgr[i]);
    return p;
}

// The driver reads each frame back as its own sector with no stray blue, at
// every scale; a pointer left under the next one shows up.
TEST(CompassReading, ReadsEachFrameAsItsSectorAtEveryScale) {
    for (const Scale& s : Scales) {
        for (int k = 0; k < PointerFrameCount; ++k) {
            SCOPED_TRACE(Name(s, k));
            const CompassReading reading = ReadCompass(ToPixels(Frame(s, k)), s.pivotX, s.pivotY, s.scale);
            EXPECT_EQ(reading.sectors, std::vector<int>{k % 36});
            EXPECT_EQ(reading.strayPixels, 0);
            EXPECT_GT(reading.bluePixels, 100 * s.scale * s.scale);
        }
        const std::pair<int, int> overlays[] = {{35, 20}, {0, 1}, {18, 19}};
        for (const auto& [first, second] : overlays) {
            SCOPED_TRACE(Name(s, first) + " under " + std::to_string(second));
            Pixels picture = ToPixels(Frame(s, first));
            const Pixels top = ToPixels(Frame(s, second));
            for (std::size_t i = 0; i < top.rgb.size(); ++i)
                if (top.rgb[i] != 0xFFFFFF) picture.rgb[i] = top.rgb[i];
            const CompassReading reading = ReadCompass(picture, s.pivotX, s.pivotY, s.scale);
            EXPECT_FALSE(reading.sectors == std::vector<int>{second} && reading.strayPixels == 0);
        }
    }
}

}  // namespace
