#pragma once

#include <stdexcept>
#include <string>

#include "calc/GridPoint.h"
#include "calc/Locator.h"
#include "calc/Precision.h"

// Places as the calculator tool takes them: Maidenhead locators of 4, 6, 8
// or 10 characters, or a point in decimal degrees ("50.8541,12.9257",
// latitude first, a full stop for the decimals).
//
// A locator's characters in pairs: field A-R, square 0-9, subsquare A-X,
// extended square 0-9, extended subsquare A-X (either case). Six characters
// follow the window's rule instead (A-Z at every letter place, letters past R
// and X running past the pole and the date line), so that they give exactly
// the window's figures.

// A text that is neither; the message says why.
class InputError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

struct Place {
    std::string Name;     // the locator upper-cased, or the point as given
    int Chars;            // 4, 6, 8 or 10; 0 for a point
    GridPoint Radians;    // where the calculation on the sphere starts: the centre (six characters:
                          // as the window decodes it), or the point
    GridPoint CentreDeg;  // the same on the earth, in degrees (longitude above -180 to 180)
    GridBox Box;          // every point the text stands for
    bool PastPole;        // six characters whose letters put the box past the north pole
    Subsquare Cell;       // six characters: the subsquare
};

// Raises InputError.
Place PlaceOf(const std::string& text);


// A decimal number as the tool reads it: optional sign, digits, optionally a
// full stop and more digits. Raises InputError naming `what` otherwise.
long double DecimalDegrees(const std::string& text, const char* what);

// The locator of a point with 4, 6, 8 or 10 characters (upper case). Points
// on an edge belong to the cell to their north and east; the north pole and
// 180 degrees east to the last cell. Raises InputError for a latitude outside
// -90..90, a longitude outside -180..180, or another length.
std::string LocatorOf(long double latDeg, long double lonDeg, int chars);
