// The committed compass strip (resources/compass.bmp): 37 pointer frames of
// 64 x 64 whose white is the transparent colour.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr int Frames = 37;
constexpr int Size = 64;

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
    bool operator<(const Rgb& o) const { return r != o.r ? r < o.r : g != o.g ? g < o.g : b < o.b; }
};

const Rgb White{255, 255, 255};
const Rgb PointerBlue{62, 56, 184};

// The pointer turns about the centre of pixel (col 31, row 32): the centre of
// the compass disc behind the picture.
constexpr double PivotCol = 31, PivotRow = 32;

std::string StripPath() {
    if (const char* env = std::getenv("GP_COMPASS_BMP")) return env;
    const std::string here = __FILE__;
    return here.substr(0, here.find_last_of("/\\") + 1) + "../../resources/compass.bmp";
}

std::uint32_t Le(const std::vector<std::uint8_t>& d, std::size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | d.at(at + i);
    return v;
}

// The strip as rows top to bottom, read independently of the renderer.
struct Strip {
    int width = 0, height = 0;
    std::vector<Rgb> pixels;

    Rgb At(int frame, int row, int col) const { return pixels[row * width + frame * Size + col]; }
};

Strip LoadStrip() {
    std::ifstream in(StripPath(), std::ios::binary);
    const std::vector<std::uint8_t> d((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Strip s;
    if (d.size() < 54 || d[0] != 'B' || d[1] != 'M') return s;
    const auto offset = Le(d, 10, 4);
    const auto width = static_cast<std::int32_t>(Le(d, 18, 4));
    const auto height = static_cast<std::int32_t>(Le(d, 22, 4));
    // 24 bits, uncompressed, positive height (rows stored bottom-up).
    if (Le(d, 28, 2) != 24 || Le(d, 30, 4) != 0 || width <= 0 || height <= 0) return s;
    const std::size_t stride = (static_cast<std::size_t>(width) * 3 + 3) / 4 * 4;
    if (offset + stride * height > d.size()) return s;
    s.width = width;
    s.height = height;
    for (int row = 0; row < height; ++row) {
        const std::size_t line = offset + stride * (height - 1 - row);
        for (int col = 0; col < width; ++col) {
            const std::size_t p = line + col * 3;
            s.pixels.push_back({d[p + 2], d[p + 1], d[p]});
        }
    }
    return s;
}

bool BlueIsh(const Rgb& c) { return !(c == White) && c.b >= std::max(c.r, c.g) + 24; }

class CompassPictures : public ::testing::Test {
protected:
    // One strip of 37 frames side by side; every check below relies on it.
    void SetUp() override {
        ASSERT_EQ(strip->width, Frames * Size) << StripPath();
        ASSERT_EQ(strip->height, Size) << StripPath();
    }

    // Ink-weighted centre of the pointer, as col/row.
    void Centroid(int frame, double& col, double& row) const {
        double sum = 0, sc = 0, sr = 0;
        for (int r = 0; r < Size; ++r) {
            for (int c = 0; c < Size; ++c) {
                const double ink = 255 - strip->At(frame, r, c).r;
                sum += ink;
                sc += ink * c;
                sr += ink * r;
            }
        }
        col = sc / sum;
        row = sr / sum;
    }

    static const Strip& Loaded() {
        static const Strip loaded = LoadStrip();
        return loaded;
    }

    const Strip* strip = &Loaded();
};

// Where each quarter's tip lies, and the pixel one step beyond it, which must
// stay transparent. Frame 0 also pins the base: its corners and the pixels
// just outside them.
TEST_F(CompassPictures, PointerTipsAndBaseSitWhereTheLayoutExpectsThem) {
    struct Case {
        int frame, tipRow, tipCol, beyondRow, beyondCol;
    };
    const Case cases[] = {{0, 6, 31, 5, 31}, {9, 32, 57, 32, 58}, {18, 58, 31, 59, 31}, {27, 32, 5, 32, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE("frame " + std::to_string(c.frame));
        EXPECT_TRUE(BlueIsh(strip->At(c.frame, c.tipRow, c.tipCol)));
        EXPECT_EQ(strip->At(c.frame, c.beyondRow, c.beyondCol), White);
    }
    for (int col = 0; col < Size; ++col) EXPECT_EQ(strip->At(0, 5, col), White) << "row 5 above the apex, col " << col;
    EXPECT_TRUE(BlueIsh(strip->At(0, 30, 22)));
    EXPECT_TRUE(BlueIsh(strip->At(0, 30, 40)));
    EXPECT_EQ(strip->At(0, 30, 21), White);
    EXPECT_EQ(strip->At(0, 30, 41), White);
    EXPECT_EQ(strip->At(0, 31, 31), White) << "below the base";
}

// Frame k points 10k degrees clockwise from north (east at 9, south at 18,
// west at 27), always at the same distance from the pivot.
TEST_F(CompassPictures, FrameKIsTurnedTenKDegreesClockwise) {
    double col0, row0;
    Centroid(0, col0, row0);
    const double radius0 = std::hypot(col0 - PivotCol, row0 - PivotRow);
    EXPECT_GT(radius0, 5);
    for (int k = 0; k < Frames; ++k) {
        SCOPED_TRACE("frame " + std::to_string(k));
        double col, row;
        Centroid(k, col, row);
        const double dx = col - PivotCol, dy = row - PivotRow;
        // Clockwise from north, with rows running down the picture.
        const double degrees = std::atan2(dx, -dy) * 180 / std::acos(-1.0);
        EXPECT_NEAR(std::remainder(degrees - 10 * k, 360.0), 0, 1.5);
        EXPECT_NEAR(std::hypot(dx, dy), radius0, 0.3);
    }
}

TEST_F(CompassPictures, FramesZeroAnd36AreBothNorth) {
    for (int r = 0; r < Size; ++r)
        for (int c = 0; c < Size; ++c) ASSERT_EQ(strip->At(0, r, c), strip->At(36, r, c)) << r << "," << c;
}

// Pure white must be exactly the outside: one connected pointer with no
// white hole in it (a hole would let the disc show through the pointer).
TEST_F(CompassPictures, PureWhiteIsExactlyTheOutside) {
    for (int k = 0; k < Frames; ++k) {
        SCOPED_TRACE("frame " + std::to_string(k));
        double col, row;
        Centroid(k, col, row);
        const int startRow = static_cast<int>(std::lround(row)), startCol = static_cast<int>(std::lround(col));
        ASSERT_FALSE(strip->At(k, startRow, startCol) == White);

        // Flood the pointer from its centre (8-neighbours) and the white
        // from the border (4-neighbours); together they must reach everything.
        std::vector<int> seen(Size * Size, 0);
        const auto flood = [&](std::vector<std::pair<int, int>> todo, bool white, bool diagonal) {
            int count = 0;
            while (!todo.empty()) {
                const auto [r, c] = todo.back();
                todo.pop_back();
                if (r < 0 || c < 0 || r >= Size || c >= Size || seen[r * Size + c]) continue;
                if ((strip->At(k, r, c) == White) != white) continue;
                seen[r * Size + c] = 1;
                ++count;
                for (int dr = -1; dr <= 1; ++dr)
                    for (int dc = -1; dc <= 1; ++dc)
                        if ((dr || dc) && (diagonal || !(dr && dc))) todo.push_back({r + dr, c + dc});
            }
            return count;
        };
        const int pointer = flood({{startRow, startCol}}, false, true);
        std::vector<std::pair<int, int>> border;
        for (int i = 0; i < Size; ++i) border.insert(border.end(), {{0, i}, {Size - 1, i}, {i, 0}, {i, Size - 1}});
        const int outside = flood(border, true, false);
        EXPECT_GT(pointer, 150);
        EXPECT_EQ(pointer + outside, Size * Size) << "a stray pointer pixel or a white hole";
    }
}

// The solid pointer colour is the body of every frame, not just its edge.
TEST_F(CompassPictures, EveryFrameIsMostlyThePointerBlue) {
    for (int k = 0; k < Frames; ++k) {
        std::map<Rgb, int> counts;
        for (int r = 0; r < Size; ++r)
            for (int c = 0; c < Size; ++c)
                if (!(strip->At(k, r, c) == White)) ++counts[strip->At(k, r, c)];
        int most = 0;
        for (const auto& [colour, n] : counts) most = std::max(most, n);
        EXPECT_GE(counts[PointerBlue], 100) << "frame " << k;
        EXPECT_EQ(counts[PointerBlue], most) << "frame " << k;
    }
}

}  // namespace
