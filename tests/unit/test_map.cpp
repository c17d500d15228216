#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

#include "calc/Azimuthal.h"
#include "calc/Locator.h"
#include "calc/Sun.h"
#include "resources/Coverage.h"
#include "resources/MapPicture.h"
#include "resources/MapScreen.h"

namespace {

constexpr double Pi = 3.14159265358979323846;

std::string RandomLocator(std::mt19937& rng) {
    std::uniform_int_distribution<int> field(0, 17), digit(0, 9), sub(0, 23);
    return {static_cast<char>('A' + field(rng)), static_cast<char>('A' + field(rng)),
            static_cast<char>('0' + digit(rng)), static_cast<char>('0' + digit(rng)),
            static_cast<char>('A' + sub(rng)),   static_cast<char>('A' + sub(rng))};
}

// The bearing from the picture's centre to a pixel point, clockwise from up.
double BearingOnPicture(double cx, double cy, double x, double y) {
    const double deg = std::atan2(x - cx, cy - y) * 180 / Pi;
    return deg < 0 ? deg + 360 : deg;
}

double AngleBetween(double a, double b) { return std::fabs(std::remainder(a - b, 360.0)); }

}  // namespace

// Locator 2 projected onto the map lands where the calculation's distance
// and bearing put the marker, and the path from the centre to it runs at the
// bearing: the projection and the calculation share one sphere.
TEST(MapGeometry, MarkerAtDistanceAndBearingFor1000RandomPairs) {
    std::mt19937 rng(1024);
    const MapPicture picture(1024, 1, StandardMapColours());
    const double perKm = picture.RimRadius() / AzimuthalProjection::RimKm();
    int pairs = 0;
    while (pairs < 1000) {
        const std::string a = RandomLocator(rng), b = RandomLocator(rng);
        const MapScene scene = MapSceneFor(a, b);
        const AzimuthalProjection projection(scene.CentreLatDeg, scene.CentreLonDeg);
        const Azimuthal at = projection.Project(UnitVector(scene.Target.LatDeg, scene.Target.LonDeg));
        const double px = picture.CentreX() + at.east * perKm, py = picture.CentreY() - at.north * perKm;
        double mx, my;
        picture.Place(scene.Target.DistanceKm, scene.Target.BearingDeg, mx, my);
        ASSERT_LT(std::hypot(px - mx, py - my), 0.5) << a << " " << b;
        if (std::hypot(px - picture.CentreX(), py - picture.CentreY()) > 1) {
            ASSERT_LT(AngleBetween(BearingOnPicture(picture.CentreX(), picture.CentreY(), px, py),
                                   scene.Target.BearingDeg),
                      0.1)
                << a << " " << b;
        }
        ++pairs;
    }
}

// In the drawn picture: the marker's ring is centred on the marker's place,
// and the short path's pixels lie along the bearing.
TEST(MapGeometry, DrawnMarkerAndPathWhereTheFiguresPutThem) {
    MapColours colours = StandardMapColours();
    colours.Path = 0xFF00FF;
    colours.Sun = colours.SunEdge = colours.Sea;  // nothing else of those colours
    for (const char* pair : {"JO61UE FN31PR", "JO61UE PM95VQ", "RF80LQ PK04AA", "FN20XR QG62LH", "AA00AA JJ55MM"}) {
        const std::string text = pair;
        const MapScene scene = MapSceneFor(text.substr(0, 6), text.substr(7));
        MapPicture picture(1024, 3, colours);  // lines wide enough to have fully covered pixels
        picture.Draw(scene, 1.8e9);
        double mx, my;
        picture.Place(scene.Target.DistanceKm, scene.Target.BearingDeg, mx, my);
        const int size = picture.Size();
        double sx = 0, sy = 0, n = 0, pathBearing = 0, pathCount = 0;
        for (int row = 0; row < size; ++row) {
            for (int col = 0; col < size; ++col) {
                const std::uint32_t p = picture.Pixels()[static_cast<std::size_t>(row) * size + col];
                const double x = col + 0.5, y = row + 0.5;
                if (p == colours.Path && std::fabs(std::hypot(x - mx, y - my) - 15) < 3) {
                    sx += x;
                    sy += y;
                    ++n;
                }
                const double r = std::hypot(x - picture.CentreX(), y - picture.CentreY());
                if (p == colours.Path && r > 20 && r < std::hypot(mx - picture.CentreX(), my - picture.CentreY()) - 25) {
                    pathBearing += std::remainder(
                        BearingOnPicture(picture.CentreX(), picture.CentreY(), x, y) - scene.Target.BearingDeg, 360.0);
                    ++pathCount;
                }
            }
        }
        ASSERT_GT(n, 10) << pair;
        EXPECT_LT(std::hypot(sx / n - mx, sy / n - my), 0.5) << pair;
        ASSERT_GT(pathCount, 100) << pair;
        EXPECT_LT(std::fabs(pathBearing / pathCount), 0.1) << pair;
    }
}

// The whole disc is land or sea, and its rim does not smear: a map whose
// antipode is on land is land all round the rim, one whose antipode is at
// sea has sea there.
TEST(MapLand, RimFollowsTheAntipode) {
    struct Case {
        const char* locator;
        bool antipodeOnLand;
    } cases[] = {{"BH52AA", true}, {"JO61UE", false}, {"RR99XX", true}, {"AA00AA", false}};
    for (const Case& c : cases) {
        MapPicture picture(256, 1, StandardMapColours());
        picture.Draw(MapSceneFor(c.locator, ""), 1.8e9);
        int land = 0, total = 0;
        for (int k = 0; k < 360; ++k) {
            const double a = k * Pi / 180, r = picture.RimRadius() - 2;
            const int col = static_cast<int>(picture.CentreX() + r * std::sin(a));
            const int row = static_cast<int>(picture.CentreY() - r * std::cos(a));
            land += picture.LandShares()[static_cast<std::size_t>(row) * picture.Size() + col] >= 128;
            ++total;
        }
        if (c.antipodeOnLand) {
            EXPECT_GT(land, total * 9 / 10) << c.locator;
        } else {
            EXPECT_LT(land, total / 10) << c.locator;
        }
    }
}

// Shares are exact areas: a square on half pixels, and the same square
// running the other way cut out of a full picture.
TEST(MapCoverage, SharesAreAreas) {
    Coverage c(6, 6);
    const double square[8] = {1.5, 1.25, 1.5, 4.25, 4.5, 4.25, 4.5, 1.25};  // anticlockwise on the screen
    std::vector<std::uint8_t> shares;
    c.Outline(square, 4);
    c.ResolveFill(0, shares);
    EXPECT_EQ(shares[1 * 6 + 1], 96);   // 0.5 x 0.75
    EXPECT_EQ(shares[2 * 6 + 2], 255);
    EXPECT_EQ(shares[4 * 6 + 4], 32);   // 0.5 x 0.25
    EXPECT_EQ(shares[0 * 6 + 0], 0);
    const double reversed[8] = {4.5, 1.25, 4.5, 4.25, 1.5, 4.25, 1.5, 1.25};
    c.Outline(reversed, 4);
    c.ResolveFill(1, shares);
    EXPECT_EQ(shares[2 * 6 + 2], 0);
    EXPECT_EQ(shares[1 * 6 + 1], 255 - 96);
    EXPECT_EQ(shares[0 * 6 + 5], 255);
    // Edges far beyond the sides still close the outline inside.
    const double wide[8] = {-50, 2, -50, 4, 60, 4, 60, 2};
    c.Outline(wide, 4);
    c.ResolveFill(0, shares);
    EXPECT_EQ(shares[2 * 6 + 0], 255);
    EXPECT_EQ(shares[3 * 6 + 5], 255);
    EXPECT_EQ(shares[4 * 6 + 3], 0);
}

// Rows are summed block by block, passing over blocks no edge touched: a
// wide square keeps its share through them, and a long, nearly flat edge
// across several blocks leaves each row with its exact area.
TEST(MapCoverage, WideOutlinesAcrossBlocks) {
    Coverage c(200, 8);
    std::vector<std::uint8_t> shares;
    const double square[8] = {3.5, 1, 3.5, 4, 190.25, 4, 190.25, 1};
    c.Outline(square, 4);
    c.ResolveFill(0, shares);
    EXPECT_EQ(shares[2 * 200 + 3], 128);
    for (int col : {4, 40, 100, 189}) EXPECT_EQ(shares[2 * 200 + col], 255) << col;
    EXPECT_EQ(shares[2 * 200 + 190], 64);
    EXPECT_EQ(shares[2 * 200 + 191], 0);

    // (2, 5) down to (2, 6), along row 6 to (198, 6) and back up: a sliver
    // a pixel high at the left, thinning to nothing at the right.
    const double sliver[6] = {2, 5, 2, 6, 198, 6};
    c.Outline(sliver, 3);
    c.ResolveFill(0, shares);
    double sum = 0;
    for (int col = 0; col < 200; ++col) sum += shares[5 * 200 + col];
    EXPECT_NEAR(sum / 255, 196 / 2.0, 1.0);
    for (int col : {20, 70, 130, 180}) EXPECT_NEAR(shares[5 * 200 + col], 255 * (1 - (col + 0.5 - 2) / 196), 1.0) << col;
    for (int row : {2, 4, 6}) EXPECT_EQ(shares[row * 200 + 100], 0) << row;  // nothing left from before
}

// Chains thinned to a tolerance keep their ends, corners and bends beyond
// the tolerance, and lose points that lie within it of a chord.
TEST(MapCoverage, ThinKeepsWhatShows) {
    using map_drawing::Point;
    const struct {
        std::vector<Point> chain;
        std::size_t kept;
    } cases[] = {
        {{{0, 0}, {1, 0.05}, {2, -0.05}, {3, 0}}, 2},   // a wavy straight line
        {{{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}}, 3},  // a corner
        {{{0, 0}, {1, 0.3}, {2, 0}}, 3},                // a bend beyond the tolerance
        {{{0, 0}, {1, 0}, {0.5, 0}}, 3},                // going back on itself
        {{{0, 0}, {5, 5}}, 2},
    };
    for (const auto& k : cases) {
        std::vector<Point> chain = k.chain;
        map_drawing::Thin(chain, 0.1);
        ASSERT_EQ(chain.size(), k.kept);
        EXPECT_EQ(chain.front().x, k.chain.front().x);
        EXPECT_EQ(chain.back().y, k.chain.back().y);
    }
    std::vector<Point> line;
    for (int i = 0; i <= 100; ++i) line.push_back({i * 0.5, 0});
    map_drawing::Thin(line, 0.1);
    EXPECT_LE(line.size(), 8u);  // a straight line passes over all but a few
}

TEST(SunTimes, ParsesOnlyRealUtcTimes) {
    double t = 0;
    ASSERT_TRUE(ParseUtcTime("2027-06-21T12:00Z", t));
    EXPECT_EQ(t, 1813579200.0);
    ASSERT_TRUE(ParseUtcTime("2028-02-29T23:59:59Z", t));
    EXPECT_EQ(t, 1835481599.0);
    for (const char* bad : {"2027-06-21 12:00Z", "2027-06-21T12:00", "2027-6-21T12:00Z", "2027-02-29T12:00Z",
                            "2027-04-31T00:00Z", "2027-13-01T00:00Z", "2027-06-21T24:00Z", "2027-06-21T12:60Z",
                            "2027-06-21T12:00+01", "", "x027-06-21T12:00Z"}) {
        EXPECT_FALSE(ParseUtcTime(bad, t)) << bad;
    }
}

TEST(SunTimes, EventTexts) {
    EXPECT_EQ(SunEventText({SunEvent::Kind::Time, 1813579200.0 + 5 * 3600 + 41 * 60 + 31}), "17:42");
    EXPECT_EQ(SunEventText({SunEvent::Kind::Time, 1813579200.0 - 20}), "12:00");
    EXPECT_EQ(SunEventText({SunEvent::Kind::Time, 1813579200.0 - 6 * 3600 - 53 * 60}), "05:07");
    EXPECT_EQ(SunEventText({SunEvent::Kind::Time, 1813579200.0 + 12 * 3600 - 60}), "23:59");
    EXPECT_EQ(SunEventText({SunEvent::Kind::Time, 1813579200.0 + 12 * 3600}), "00:00");
    EXPECT_EQ(SunEventText({SunEvent::Kind::PolarDay, 0}), "Polartag");
    EXPECT_EQ(SunEventText({SunEvent::Kind::PolarNight, 0}), "Polarnacht");
    // Midsummer in the far north, midwinter likewise.
    const SunDay summer = SunriseSunset(78.2, 15.6, 2027, 6, 21), winter = SunriseSunset(78.2, 15.6, 2027, 12, 21);
    EXPECT_EQ(SunEventText(summer.Rise), "Polartag");
    EXPECT_EQ(SunEventText(summer.Set), "Polartag");
    EXPECT_EQ(SunEventText(winter.Rise), "Polarnacht");
    EXPECT_EQ(SunEventText(winter.Set), "Polarnacht");
}

// Under high contrast the map uses the scheme's colours: every pixel fully
// covered by one thing is the window's colour, its text colour, the
// highlight or the land's blend of the first two (night blends them too).
TEST(MapColours, HighContrastUsesTheSchemesColours) {
    const std::uint32_t window = 0x000000, text = 0xFFFFFF, highlight = 0x1AEBFF;
    const MapColours hc = HighContrastMapColours(window, text, highlight);
    for (std::uint32_t c : {hc.Outside, hc.Sea, hc.Coast, hc.Grid, hc.Halo, hc.Path, hc.Sun, hc.SunEdge}) {
        EXPECT_TRUE(c == window || c == text || c == highlight) << std::hex << c;
    }
    MapPicture picture(256, 1, hc);
    picture.Draw(MapSceneFor("JO61UE", "FN31PR"), 1813579200);  // midsummer noon: Europe by day
    // Russia, 2000 km east-north-east, by day.
    double x, y;
    picture.Place(2000, 70, x, y);
    EXPECT_EQ(picture.Pixels()[static_cast<std::size_t>(y) * 256 + static_cast<std::size_t>(x)], hc.Land);
    EXPECT_EQ(picture.Pixels()[0], window);
}
