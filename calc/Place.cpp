/*
 * Turns user text into a place with a centre and a grid box, and turns a point back into locator
 * text. PlaceOf sends text with a comma to the point parser and everything else to the locator
 * parser, where six characters go through the decoding of calc/Locator.h and other lengths through
 * a stricter check here. Boxes count in cells of the finest grid, so one table of pairs serves
 * both reading and writing locators. Malformed input ends in InputError with the text or the limit
 * broken.
 */
#include "calc/Place.h"

#include <cmath>
#include <cstdlib>
#include <utility>


namespace {

constexpr long double DegToRad = 0.017453292519943295769L;

// The pairs of a locator from the coarsest: how many values each takes, and
// its cell's size in grid units (see GridBox), the same in columns and rows.
struct LocatorPair {
    bool letters;
    int values;
    long double units;
};
// The index is the pair's position in the text, so the order matters. Each unit is the one before
// divided by this pair's values: 57600 / 10 = 5760, 5760 / 24 = 240.
constexpr LocatorPair Pairs[] = {
    {true, 18, 57600},  // field: 20 x 10 degrees
    {false, 10, 5760},  // square: 2 x 1 degrees
    {true, 24, 240},    // subsquare: 5' x 2.5'
    {false, 10, 24},    // extended square: 30" x 15"
    {true, 24, 1},      // extended subsquare: 1.25" x 0.625"
};

char UpperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

std::string Quoted(const std::string& text) { return "'" + text + "'"; }

// A locator of 4, 8 or 10 characters, upper case, checked pair by pair.
GridBox StrictLocatorBox(const std::string& text) {
    // Needs an even length of at most ten, which LocatorPlace ensures. Each pair moves the
    // south-west corner and shrinks the box: JO60 gives column 9 * 57600 + 6 * 5760 = 552960 and
    // row 14 * 57600 = 806400, which is 12 E, 50 N.
    GridBox box{0, 0, 0, 0};
    for (std::size_t i = 0; i < text.size(); i += 2) {
        const LocatorPair& pair = Pairs[i / 2];
        const char first = pair.letters ? 'A' : '0';
        const char last = static_cast<char>(first + pair.values - 1);
        for (std::size_t j = i; j < i + 2; ++j) {
            if (text[j] < first || text[j] > last)
                throw InputError(Quoted(text) + ": characters " + std::to_string(i + 1) + "-" + std::to_string(i + 2) +
                                 " must be " + (pair.letters ? "letters " : "digits ") + first + "-" + last);
        }
        box.Col += (text[i] - first) * pair.units;
        box.Row += (text[i + 1] - first) * pair.units;
        box.Cols = box.Rows = pair.units;
    }
    return box;
}

Place LocatorPlace(const std::string& given) {
    // Zeroed, so that Cell and PastPole hold 0 and false for lengths other than six.
    Place p{};
    for (char c : given) p.Name += UpperAscii(c);
    p.Chars = static_cast<int>(p.Name.size());
    if (p.Chars == static_cast<int>(LocatorLength)) {
        // Checked before decoding, so that bad characters raise InputError and not the CalcError
        // of DecodeLocator.
        if (!IsLocatorText(p.Name))
            throw InputError(Quoted(given) + ": not a locator (letter letter digit digit letter letter)");
        // Radians keeps the latitude as decoded, even above 90 degrees, while CentreDeg and Box
        // are folded back onto the earth.
        p.Radians = DecodeLocator(p.Name);
        p.CentreDeg = PlaceOnEarth(DecodeLocatorDegrees(p.Name));
        p.Cell = SubsquareOf(p.Name);
        p.Box = BoxOnEarth(p.Cell);
        // The first row past the pole is 180 * 24 = 4320, reached by S as second letter (18 *
        // 240).
        p.PastPole = p.Cell.LatIndex >= 180 * SubsquaresPerDegreeLat;
        return p;
    }
    if (p.Chars != 4 && p.Chars != 8 && p.Chars != 10)
        throw InputError(Quoted(given) + ": a locator has 4, 6, 8 or 10 characters, not " + std::to_string(p.Chars));
    p.Box = StrictLocatorBox(p.Name);
    p.CentreDeg.Longitude = (p.Box.Col + p.Box.Cols / 2) / ColumnsPerDegree - 180;
    p.CentreDeg.Latitude = (p.Box.Row + p.Box.Rows / 2) / RowsPerDegree - 90;
    p.Radians = {p.CentreDeg.Longitude * DegToRad, p.CentreDeg.Latitude * DegToRad};
    return p;
}

// Takes "5." and ".5" but not ".", a lone sign, spaces or exponents. The whole text must match,
// which is why the strtold calls need no end pointer.
bool IsDecimal(const std::string& text) {
    std::size_t i = (!text.empty() && (text[0] == '-' || text[0] == '+')) ? 1 : 0;
    std::size_t digits = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) ++digits;
    if (i < text.size() && text[i] == '.') {
        for (++i; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) ++digits;
    }
    return digits > 0 && i == text.size();
}

void CheckRange(long double value, long double limit, const char* what, const std::string& text) {
    if (value < -limit || value > limit)
        throw InputError(Quoted(text) + ": " + what + " must lie within -" + std::to_string(static_cast<int>(limit)) +
                         ".." + std::to_string(static_cast<int>(limit)));
}

// Relies on PlaceOf having found a comma. A second one is refused, which catches decimal commas as
// in 50,85,12,92.
Place PointPlace(const std::string& text) {
    const std::size_t comma = text.find(',');
    if (text.find(',', comma + 1) != std::string::npos)
        throw InputError(Quoted(text) + ": a point is LAT,LON with a full stop for the decimals (50.8541,12.9257)");
    const std::string latText = text.substr(0, comma), lonText = text.substr(comma + 1);
    for (const auto& [part, what] : {std::pair{latText, "latitude"}, std::pair{lonText, "longitude"}}) {
        if (part.empty()) throw InputError(Quoted(text) + ": the " + what + " is missing");
        if (!IsDecimal(part))
            throw InputError(Quoted(text) + ": the " + what + " must be a decimal number such as 50.8541, not '" +
                             part + "'");
    }
    const long double lat = std::strtold(latText.c_str(), nullptr), lon = std::strtold(lonText.c_str(), nullptr);
    CheckRange(lat, 90, "the latitude", text);
    CheckRange(lon, 180, "the longitude", text);
    Place p{};
    p.Name = text;
    // -180 and 180 are one meridian, and CentreDeg names it 180; Radians keeps the sign given.
    p.CentreDeg = {lon == -180 ? 180 : lon, lat};
    p.Radians = {lon * DegToRad, lat * DegToRad};
    const long double col = (p.CentreDeg.Longitude + 180) * ColumnsPerDegree;
    // Longitude 180 would give the column just past the last, so it wraps to column 0. The box has
    // no size, as a point stands only for itself.
    p.Box = {col >= 360 * ColumnsPerDegree ? col - 360 * ColumnsPerDegree : col, (lat + 90) * RowsPerDegree, 0, 0};
    return p;
}

}  // namespace

// Checks the form only, not the range.
long double DecimalDegrees(const std::string& text, const char* what) {
    if (!IsDecimal(text))
        throw InputError(Quoted(text) + ": the " + what + " must be a decimal number such as 50.8541");
    return std::strtold(text.c_str(), nullptr);
}

// A lone number such as 50.8541 has no comma and so fails as a locator of seven characters.
Place PlaceOf(const std::string& text) {
    return text.find(',') != std::string::npos ? PointPlace(text) : LocatorPlace(text);
}

std::string LocatorOf(long double latDeg, long double lonDeg, int chars) {
    if (chars != 4 && chars != 6 && chars != 8 && chars != 10)
        throw InputError("a locator has 4, 6, 8 or 10 characters, not " + std::to_string(chars));
    // Written as a negated range so that NaN, which fails every comparison, is refused too.
    if (!(latDeg >= -90 && latDeg <= 90)) throw InputError("the latitude must lie within -90..90");
    if (!(lonDeg >= -180 && lonDeg <= 180)) throw InputError("the longitude must lie within -180..180");
    // Whole units of the finest grid; the last cell takes the far edge.
    const long double lastCol = 360 * ColumnsPerDegree - 1, lastRow = 180 * RowsPerDegree - 1;
    long double col = std::floor((lonDeg + 180) * ColumnsPerDegree), row = std::floor((latDeg + 90) * RowsPerDegree);
    // Without this, 180 degrees east would give column 1036800 and the field letter S instead of
    // R.
    col = col > lastCol ? lastCol : col;
    row = row > lastRow ? lastRow : row;
    std::string text;
    for (int i = 0; i < chars / 2; ++i) {
        const LocatorPair& pair = Pairs[i];
        const char first = pair.letters ? 'A' : '0';
        // Each pair takes the whole cells of its size and leaves the rest to the next, so a
        // shorter locator is the start of a longer one. For 12.9257 E, column 555626 gives 9 (J),
        // then 37226 left gives 6, then 2666 gives 11 (L).
        const long double c = std::floor(col / pair.units), r = std::floor(row / pair.units);
        text += static_cast<char>(first + static_cast<int>(c));
        text += static_cast<char>(first + static_cast<int>(r));
        col -= c * pair.units;
        row -= r * pair.units;
    }
    return text;
}
