#pragma once

#include <string>

#include "calc/GridPoint.h"

// Maidenhead locator decoding. Texts are Windows-1252 bytes.

// The number of characters a locator has, and the characters the decoding
// appends to a six-character text: extended square "55" and the letters "AA".
constexpr std::size_t LocatorLength = 6;
extern const char* const WorkingSuffix;

// True when the first six characters are letter, letter, digit, digit,
// letter, letter (A-Z in either case, 0-9). Longer texts are judged by
// their first six; shorter ones fail.
bool IsLocatorText(const std::string& text);

// The text upper-cased, with "55AA" appended when it is exactly six
// characters long; any other length is kept as it is.
std::string WorkingLocator(const std::string& text);

// Decodes a working locator (see WorkingLocator): only its first six
// characters count. Letters take A=0..Z=25 at every letter place, so S-Z
// are accepted. Raises CalcError for a text shorter than six or a character
// that does not belong at its place. Result in radians.
GridPoint DecodeWorkingLocator(const std::string& working);

// WorkingLocator then DecodeWorkingLocator.
GridPoint DecodeLocator(const std::string& text);

// The same centre in degrees, before conversion to radians.
GridPoint DecodeLocatorDegrees(const std::string& text);

// A decoded position in degrees where it lies on the earth: latitude -90 to
// 90, longitude above -180 to 180 (east positive). Letters past R and X give
// latitudes past the north pole: those are folded back over the pole, on the
// meridian half a turn round.
GridPoint PlaceOnEarth(const GridPoint& degrees);

// A locator's subsquare as a cell of the grid: a box 5' of longitude wide and
// 2.5' of latitude high, given by its south-west corner.
struct Subsquare {
    int LonIndex;  // twelfths of a degree east of 180 W (0 to 4319 for A-R; S-Z go further)
    int LatIndex;  // twenty-fourths of a degree north of 90 S (0 to 4319 for A-R, A-X)
};
constexpr int SubsquaresPerDegreeLon = 12;
constexpr int SubsquaresPerDegreeLat = 24;

// The subsquare of a locator text or working locator (first six characters);
// raises CalcError as DecodeWorkingLocator does.
Subsquare SubsquareOf(const std::string& text);
