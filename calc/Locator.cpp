#include "calc/Locator.h"

#include <cmath>

#include "calc/CalcError.h"

const char* const WorkingSuffix = "55AA";

namespace {

constexpr long double DegToRad = 0.017453292519943295769L;

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }

// A=0 .. Z=25, at every letter place.
long double LetterValue(char c) {
    if (c < 'A' || c > 'Z') throw CalcError("Locator: letter expected");
    return static_cast<long double>(c - 'A');
}

long double DigitValue(char c) {
    if (!IsAsciiDigit(c)) throw CalcError("Locator: digit expected");
    return static_cast<long double>(c - '0');
}

char UpperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

GridPoint DecodeDegrees(const std::string& working) {
    if (working.size() < LocatorLength) throw CalcError("Locator: too short");
    const long double L1 = LetterValue(working[0]);
    const long double L2 = LetterValue(working[1]);
    const long double D3 = DigitValue(working[2]);
    const long double D4 = DigitValue(working[3]);
    const long double L5 = LetterValue(working[4]);
    const long double L6 = LetterValue(working[5]);
    // The extended square (5, 5) and the last letter pair (A, A) are fixed,
    // whatever stands at places 7 to 10: the result is always the centre of
    // the subsquare. Terms are summed in this order, in extended precision.
    GridPoint p;
    p.Longitude = L1 * 20 + D3 * 2 + L5 / 12 + 5.0L / 120 + 0.0L / 2880 - 180;
    p.Latitude = L2 * 10 + D4 + L6 / 24 + 5.0L / 240 + 0.0L / 5760 - 90;
    return p;
}

}  // namespace

bool IsLocatorText(const std::string& text) {
    if (text.size() < LocatorLength) return false;
    return IsAsciiLetter(text[0]) && IsAsciiLetter(text[1]) && IsAsciiDigit(text[2]) && IsAsciiDigit(text[3]) &&
           IsAsciiLetter(text[4]) && IsAsciiLetter(text[5]);
}

std::string WorkingLocator(const std::string& text) {
    std::string working;
    working.reserve(text.size() + 4);
    for (char c : text) working += UpperAscii(c);
    if (working.size() == LocatorLength) working += WorkingSuffix;
    return working;
}

GridPoint DecodeWorkingLocator(const std::string& working) {
    GridPoint p = DecodeDegrees(working);
    p.Longitude *= DegToRad;
    p.Latitude *= DegToRad;
    return p;
}

GridPoint DecodeLocator(const std::string& text) {
    // Only the first six characters count: upper-cased in place of the
    // whole working locator.
    if (text.size() < LocatorLength) throw CalcError("Locator: too short");
    std::string first(LocatorLength, ' ');
    for (std::size_t i = 0; i < LocatorLength; ++i) first[i] = UpperAscii(text[i]);
    return DecodeWorkingLocator(first);
}

GridPoint DecodeLocatorDegrees(const std::string& text) { return DecodeDegrees(WorkingLocator(text)); }

Subsquare SubsquareOf(const std::string& text) {
    const std::string working = WorkingLocator(text);
    if (working.size() < LocatorLength) throw CalcError("Locator: too short");
    // A field is 20 x 10 degrees, a square 2 x 1, a subsquare 1/12 x 1/24.
    const int lon =
        static_cast<int>(LetterValue(working[0]) * 240 + DigitValue(working[2]) * 24 + LetterValue(working[4]));
    const int lat =
        static_cast<int>(LetterValue(working[1]) * 240 + DigitValue(working[3]) * 24 + LetterValue(working[5]));
    return {lon, lat};
}

GridPoint PlaceOnEarth(const GridPoint& degrees) {
    GridPoint p = degrees;
    if (p.Latitude > 90) {
        p.Latitude = 180 - p.Latitude;
        p.Longitude += 180;
    }
    p.Longitude = std::remainder(p.Longitude, 360.0L);
    return p;
}
