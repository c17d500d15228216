// The calculator tool's places: locators of every length both ways, points
// in decimal degrees, and the texts that are neither.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

#include "calc/Locator.h"
#include "calc/Place.h"

namespace {

// Each expected centre is the south-west corner plus half a cell. For JO61UE12 the longitude is 0
// + 12 + 20/12 + 1/120 + 1/240 = 13.679167. Chars holds the locator's length, and 0 marks a point
// given in decimal degrees.
TEST(PlaceOf, CentresOfEveryLength) {
    const struct {
        const char* text;
        int chars;
        double lat, lon;
    } cases[] = {
        {"JO61", 4, 51.5, 13},
        {"jo61ue", 6, 51.1875, 13.708333333333333},
        {"JO61UE12", 8, 51.177083333333333, 13.679166666666667},
        {"JO61UE12AB", 10, 51.175260416666667, 13.675173611111111},
        {"AA00", 4, -89.5, -179},
        {"RR99XX99XX", 10, 90 - 1 / 11520.0, 180 - 1 / 5760.0},
        {"50.8541,12.9257", 0, 50.8541, 12.9257},
        {"-90,-180", 0, -90, 180},  // the date line's two names: one place
        {"+1.5,-0.25", 0, 1.5, -0.25},
    };
    for (const auto& c : cases) {
        const Place p = PlaceOf(c.text);
        // Chars tells the two kinds of place apart, so a point must report 0 even though its text
        // has characters of its own.
        EXPECT_EQ(p.Chars, c.chars) << c.text;
        EXPECT_NEAR(static_cast<double>(p.CentreDeg.Latitude), c.lat, 1e-12) << c.text;
        EXPECT_NEAR(static_cast<double>(p.CentreDeg.Longitude), c.lon, 1e-12) << c.text;
    }
    // Six characters decode exactly as the window does, letters past R and X included.
    for (const char* text : {"JO61UE", "ZZ99ZZ", "RR99XX"}) {
        const Place p = PlaceOf(text);
        const GridPoint window = DecodeLocator(text);
        // Compared for equality, without a tolerance: both ways must give the same radians to the
        // last bit, or the same six characters could yield two slightly different courses.
        EXPECT_EQ(p.Radians.Latitude, window.Latitude) << text;
        EXPECT_EQ(p.Radians.Longitude, window.Longitude) << text;
    }
    // The centre's latitude comes out as 170.0625, beyond 90. Such a text is still accepted, and
    // the flag is what tells the caller.
    EXPECT_TRUE(PlaceOf("ZZ99ZZ").PastPole);
    EXPECT_EQ(PlaceOf("jo61ue12ab").Name, "JO61UE12AB");
}

// Round trip from random text to centre and back. A centre lies half a cell from every edge, at
// least 1/11520 degree, so rounding in the decoding cannot tip it into a neighbour.
TEST(LocatorOf, CentresGiveTheirLocatorBack) {
    // The fixed seed draws the same texts on every run, so a failure can be repeated.
    std::mt19937 rng(3);
    for (int chars : {4, 6, 8, 10}) {
        for (int i = 0; i < 5000; ++i) {
            std::string text;
            for (int pair = 0; pair < chars / 2; ++pair) {
                // Pair 0 is the field, A-R; odd pairs are digits; later even pairs are letters
                // A-X. Field letters stop at R here because S-Z lie off the earth and would not
                // come back from a point.
                const int values = pair == 0 ? 18 : pair % 2 ? 10 : 24;
                const char first = pair % 2 ? '0' : 'A';
                text += static_cast<char>(first + rng() % values);
                text += static_cast<char>(first + rng() % values);
            }
            const Place p = PlaceOf(text);
            ASSERT_EQ(LocatorOf(p.CentreDeg.Latitude, p.CentreDeg.Longitude, chars), text);
            // Every shorter locator of the centre is the text's beginning.
            for (int shorter = 4; shorter < chars; shorter += 2)
                ASSERT_EQ(LocatorOf(p.CentreDeg.Latitude, p.CentreDeg.Longitude, shorter), text.substr(0, shorter));
        }
    }
}

// A cell owns its south and west edges but not its north and east ones. Longitude 14 is 194 from
// the date line: 9 fields of 20 leave 14, which is 7 squares of 2, hence JO71. Latitude 90 and
// longitude 180 have no next cell and fall into the last one.
TEST(LocatorOf, CornersEdgesPolesAndTheDateLine) {
    const struct {
        double lat, lon;
        int chars;
        const char* locator;
    } cases[] = {
        {51, 12, 6, "JO61AA"},  // a south-west corner belongs to its cell
        {51, 14, 4, "JO71"},    // an east edge is the next cell's west edge
        {52, 13, 4, "JO62"},    // a north edge the next cell's south edge
        {51.999999999, 13.999999999, 4, "JO61"},
        {51.0416666667, 12.0833333334, 6, "JO61BB"},
        {-90, -180, 10, "AA00AA00AA"},  // the south pole, the date line from the east
        {90, 180, 10, "RR99XX99XX"},    // the north pole and 180 east: the last cell
        {90, 0, 6, "JR09AX"},
        {0, 180, 6, "RJ90XA"},
        {0, -180, 6, "AJ00AA"},
        {-0.0000001, -0.0000001, 8, "II99XX99"},
        {50.8541, 12.9257, 10, "JO60LU14CX"},
    };
    for (const auto& c : cases) EXPECT_EQ(LocatorOf(c.lat, c.lon, c.chars), c.locator) << c.lat << " " << c.lon;
}

TEST(PlaceOf, MalformedTextsAreNamed) {
    // The second text is only a fragment of the expected message, so the wording around it may
    // change without breaking the table.
    const struct {
        const char* text;
        const char* says;
    } cases[] = {
        {"JO6", "4, 6, 8 or 10 characters, not 3"},
        {"JO61U", "not 5"},
        {"JO61UE1", "not 7"},
        {"JO61UE12AB34", "not 12"},
        {"", "not 0"},
        {"J061UE", "not a locator"},
        {"JO61UE1A", "characters 7-8 must be digits 0-9"},
        {"JS61", "characters 1-2 must be letters A-R"},
        {"JO6A", "characters 3-4 must be digits"},
        {"JO61UE12AY", "characters 9-10 must be letters A-X"},
        {"JO61UY12", "characters 5-6 must be letters A-X"},
        {"JO61\xC4"
         "E12",
         "characters 5-6"},
        {"91,0", "the latitude must lie within -90..90"},
        {"-90.0001,0", "latitude must lie"},
        {"0,180.5", "the longitude must lie within -180..180"},
        {"nan,0", "must be a decimal number"},
        {"0,inf", "the longitude must be a decimal number"},
        {"1e5,0", "decimal number"},
        {"0x10,0", "decimal number"},
        {"50.8,", "the longitude is missing"},
        {",12", "the latitude is missing"},
        {"50,8541,12,9257", "full stop for the decimals"},
        {"50.8541,12,9", "full stop"},
        {"+-5,0", "decimal number"},
        {" 5,0", "decimal number"},
        {".,0", "decimal number"},
    };
    for (const auto& c : cases) {
        try {
            PlaceOf(c.text);
            // Without this line a malformed text that is accepted would pass unnoticed, since no
            // exception means no check runs.
            ADD_FAILURE() << "'" << c.text << "' was taken";
        } catch (const InputError& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << c.text << ": " << e.what();
            // The message must also quote the input exactly as typed, between apostrophes, even
            // when it is empty or holds a byte outside ASCII.
            EXPECT_NE(std::string(e.what()).find(std::string("'") + c.text + "'"), std::string::npos) << e.what();
        }
    }
}

// The limits themselves are valid, as the corner cases above show; the first step beyond them
// raises instead of being clamped or wrapped.
TEST(LocatorOf, PointsOutsideTheEarthAndOtherLengths) {
    EXPECT_THROW(LocatorOf(90.0001, 0, 6), InputError);
    EXPECT_THROW(LocatorOf(0, -180.0001, 6), InputError);
    // Every comparison with NaN is false, so a check written as "below the minimum or above the
    // maximum" would let it through.
    EXPECT_THROW(LocatorOf(std::nan(""), 0, 6), InputError);
    EXPECT_THROW(LocatorOf(0, INFINITY, 6), InputError);
    // Only the even lengths from 4 to 10 are accepted; 2 and 12 are even but outside that range.
    for (int chars : {0, 2, 5, 12}) EXPECT_THROW(LocatorOf(0, 0, chars), InputError) << chars;
    EXPECT_THROW(DecimalDegrees("50,85", "latitude"), InputError);
    // -33.25 has an exact binary form, so equality is a fair test here.
    EXPECT_EQ(DecimalDegrees("-33.25", "latitude"), -33.25L);
}

}  // namespace
