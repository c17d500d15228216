// gitterpeil-calc: the locator calculation without a window.
//
//   gitterpeil-calc PLACE1 PLACE2   prints the distance and bearing texts
//   gitterpeil-calc -               reads "PLACE1 PLACE2" lines from stdin and
//                                   prints "PLACE1 PLACE2 KM DEG" or
//                                   "PLACE1 PLACE2 error: ..." line by line,
//                                   as the input arrives
//   gitterpeil-calc --locator LAT LON [--chars N]   prints the locator of a point
//
// A place is a locator of 4, 6, 8 or 10 characters or a point LAT,LON in
// decimal degrees. --details prints, for either form, lines of columns:
// PLACE1 PLACE2 KM DEG, then the bearing back from PLACE2, the long path's
// km and bearing, the least and greatest km and the bearing range (clockwise
// from..to, passing north when to < from; 0 360 is every direction) over
// every point of both cells, both centres as latitude longitude in signed
// decimal degrees, and the geodesic on the WGS84 ellipsoid between the
// centres: metres to the millimetre, initial bearing and the bearing back to
// a millionth of a degree, then sunrise and sunset at both centres (UTC,
// "HH:MM", or "Polartag"/"Polarnacht" where the sun does not rise or set that
// day) on the UTC date of --time (default: now). --header (with --details)
// prints a first line naming the columns; --units mi or nmi gives every
// distance in statute or nautical miles instead of km.
//
//   gitterpeil-calc --map FILE.bmp LOC1 [LOC2] [--size N] [--time T]
//                               writes the map round LOC1 as a bitmap
//
// Exit codes: single pair: 0 done, 1 no result for the pair (exactly opposite
// centres), 2 not a place or a wrong command line. Batch: 0 every line had a
// result, 1 some pair had none, 2 some line was not a pair of places (or
// longer than 4096 bytes; 2 wins over 1). Both: 3 the input could not be
// read or the output not written. --help prints the usage and exits 0.

#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "calc/CalcError.h"
#include "calc/Course.h"
#include "calc/Details.h"
#include "calc/Geodesic.h"
#include "calc/Locator.h"
#include "calc/Place.h"
#include "calc/Sun.h"
#include "tools/MapCommand.h"
#include "tools/PairBatch.h"

namespace {

const char* const Usage =
    "usage: gitterpeil-calc [--details [--header] [--time 2027-06-21T12:00Z]] [--units km|mi|nmi] PLACE1 PLACE2\n"
    "       gitterpeil-calc [--details [--header] [--time ...]] [--units km|mi|nmi] -   (pairs from standard input, one per line)\n"
    "       gitterpeil-calc --locator LAT LON [--chars 4|6|8|10]   (the locator of a point, 6 characters by default)\n"
    "       gitterpeil-calc --map FILE.bmp LOC1 [LOC2] [--size N] [--time 2027-06-21T12:00Z]\n"
    "PLACE: a locator of 4, 6, 8 or 10 characters (JO61, JO61UE, JO61UE12, JO61UE12AB)\n"
    "  or a point LAT,LON in decimal degrees with a full stop (50.8541,12.9257)\n"
    "--details adds columns: reverse_deg long_km long_deg least_km greatest_km\n"
    "  bearing_from bearing_to (clockwise; to < from passes north) lat1 lon1 lat2 lon2\n"
    "  wgs84_m wgs84_deg wgs84_reverse_deg (the geodesic on the WGS84 ellipsoid between the centres)\n"
    "  sunrise1 sunset1 sunrise2 sunset2 (UTC, on the date of --time, default today)\n"
    "--units: every distance in kilometres (the default), statute miles or nautical miles\n"
    "exit: 0 every pair had a result, 1 some pair had none (exactly opposite),\n"
    "  2 some line or argument was not a pair of places (wins over 1), 3 input/output failed\n";

// A unit of distance: its name in the texts and the header, kilometres per unit.
struct Unit {
    const char* name;
    const char* text;  // after the whole number in the single form
    long double km;
};
constexpr Unit Units[] = {{"km", " Km", 1}, {"mi", " mi", KmPerStatuteMile}, {"nmi", " nmi", KmPerNauticalMile}};

struct Options {
    bool details = false, header = false, help = false, locator = false;
    const Unit* unit = &Units[0];
    int chars = 6;
    bool charsGiven = false, unitGiven = false, timeGiven = false;
    double when = static_cast<double>(std::time(nullptr));  // whose UTC date the sun columns take
    std::vector<const char*> operands;
};

// The options, each with what it does to Options; a value, where it takes
// one, is the next argument. Returns an error text, empty when it applied.
struct OptionRule {
    const char* name;
    bool takesValue;
    std::string (*apply)(Options&, const char* value);
};

const OptionRule OptionTable[] = {
    {"--details", false, [](Options& o, const char*) { return (o.details = true, std::string()); }},
    {"--header", false, [](Options& o, const char*) { return (o.header = true, std::string()); }},
    {"--help", false, [](Options& o, const char*) { return (o.help = true, std::string()); }},
    {"--locator", false, [](Options& o, const char*) { return (o.locator = true, std::string()); }},
    {"--units", true,
     [](Options& o, const char* value) {
         for (const Unit& u : Units)
             if (std::strcmp(value, u.name) == 0) return (o.unit = &u, o.unitGiven = true, std::string());
         return "--units takes km, mi or nmi, not '" + std::string(value) + "'";
     }},
    {"--time", true,
     [](Options& o, const char* value) {
         if (!ParseUtcTime(value, o.when)) return std::string("--time must be a UTC time like 2027-06-21T12:00Z");
         return (o.timeGiven = true, std::string());
     }},
    {"--chars", true,
     [](Options& o, const char* value) {
         for (int n : {4, 6, 8, 10})
             if (std::to_string(n) == value) return (o.chars = n, o.charsGiven = true, std::string());
         return "--chars takes 4, 6, 8 or 10, not '" + std::string(value) + "'";
     }},
};

// Reads the command line; an option may stand anywhere ("-" alone and
// negative numbers are operands). Returns an error text, empty when fine.
std::string ParseArguments(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (std::strncmp(arg, "--", 2) != 0) {
            o.operands.push_back(arg);
            continue;
        }
        const OptionRule* option = nullptr;
        for (const OptionRule& s : OptionTable)
            if (std::strcmp(arg, s.name) == 0) option = &s;
        if (!option) return "unknown option '" + std::string(arg) + "'";
        const char* value = nullptr;
        if (option->takesValue) {
            if (++i == argc) return std::string(arg) + " needs a value";
            value = argv[i];
        }
        std::string error = option->apply(o, value);
        if (!error.empty()) return error;
    }
    if (o.help) return "";
    const std::size_t n = o.operands.size();
    if (o.locator) {
        if (n != 2) return "--locator takes a latitude and a longitude";
        if (o.details || o.header || o.unitGiven || o.timeGiven) return "--locator prints a locator only";
        return "";
    }
    if (o.charsGiven) return "--chars goes with --locator";
    if (o.header && !o.details) return "--header goes with --details";
    if (o.timeGiven && !o.details) return "--time goes with --details";
    const bool batch = n == 1 && std::strcmp(o.operands[0], "-") == 0;
    if (!batch && n != 2) return "expected two places, or - for pairs from standard input";
    return "";
}

// The calculation's texts are Windows-1252; the terminal wants UTF-8. Only
// the Latin-1 range occurs in them (the degree sign).
std::string ToUtf8(const std::string& cp1252) {
    std::string out;
    for (unsigned char c : cp1252) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

std::string HeaderLine(const Unit& unit) {
    const std::string u = unit.name;
    const std::string metres = unit.km == 1 ? "m" : u;
    return "loc1 loc2 " + u + " deg reverse_deg long_" + u + " long_deg least_" + u + " greatest_" + u +
           " bearing_from bearing_to lat1 lon1 lat2 lon2 wgs84_" + metres + " wgs84_deg wgs84_reverse_deg" +
           " sunrise1 sunset1 sunrise2 sunset2\n";
}

// " KM DEG REV LONGKM LONGDEG LEAST GREATEST FROM TO LAT1 LON1 LAT2 LON2 WGS84 WGS84DEG WGS84REV
//  RISE1 SET1 RISE2 SET2".
void AppendDetailColumns(const CourseDetails& d, const Options& o, std::string& out) {
    const Unit& unit = *o.unit;
    const WholeDistances whole = WholeDistancesIn(d, unit.km);
    for (long double v : {whole.Short, d.Short.BearingDeg, d.ReverseBearingDeg, whole.LongPath, d.LongPathBearingDeg,
                          whole.Least, whole.Greatest, d.Bounds.BearingFromDeg, d.Bounds.BearingToDeg}) {
        out += ' ';
        AppendWholeNumber(v, out);
    }
    char columns[200];
    // The ellipsoid's distance to the millimetre: metres with 3 decimals, miles with 7.
    const bool metres = unit.km == 1;
    std::snprintf(columns, sizeof columns, " %.6Lf %.6Lf %.6Lf %.6Lf %.*f %.6f %.6f", d.Centre1.Latitude,
                  d.Centre1.Longitude, d.Centre2.Latitude, d.Centre2.Longitude, metres ? 3 : 7,
                  metres ? d.Wgs84.DistanceM : d.Wgs84.DistanceM / 1000 / static_cast<double>(unit.km),
                  InitialBearingDeg(d.Wgs84), ReverseBearingDeg(d.Wgs84));
    out += columns;
    for (const GridPoint& place : {d.Centre1, d.Centre2}) {
        const SunDay sun =
            SunriseSunsetOn(static_cast<double>(place.Latitude), static_cast<double>(place.Longitude), o.when);
        out += ' ' + SunEventText(sun.Rise) + ' ' + SunEventText(sun.Set);
    }
}

// The rounded short path in the unit, from the exact kilometres: for km
// exactly what the window shows.
long double WholeDistance(const ExactCourse& exact, const Unit& unit) { return RoundHalfUp(exact.Km / unit.km); }

// The sphere's figures between two places. Six-character locators take the
// window's own decoding, so the figures are the window's to the last bit.
ExactCourse CourseBetween(const std::string& text1, const std::string& text2) {
    if (text1.size() == LocatorLength && text2.size() == LocatorLength && IsLocatorText(text1) && IsLocatorText(text2))
        return ExactDistanceAndBearing(DecodeLocator(text1), DecodeLocator(text2));
    return ExactDistanceAndBearing(PlaceOf(text1).Radians, PlaceOf(text2).Radians);
}

int Single(const char* text1, const char* text2, const Options& o) {
    try {
        if (o.details) {
            const CourseDetails d = DetailsOf(PlaceOf(text1), PlaceOf(text2));
            std::string line = d.Locator1 + ' ' + d.Locator2;
            AppendDetailColumns(d, o, line);
            std::printf("%s\n", line.c_str());
        } else {
            const ExactCourse exact = CourseBetween(text1, text2);
            std::string distance;
            AppendWholeNumber(WholeDistance(exact, *o.unit), distance);
            std::printf("%s%s\n%s\n", distance.c_str(), o.unit->text, ToUtf8(RoundedCourse(exact).BearingText).c_str());
        }
        return 0;
    } catch (const InputError& e) {
        std::fprintf(stderr, "gitterpeil-calc: %s\n", e.what());
        return 2;
    } catch (const CalcError& e) {
        std::fprintf(stderr, "gitterpeil-calc: no result for %s %s: %s\n", text1, text2, e.what());
        return 1;
    }
}

// A batch line's answer after "PLACE1 PLACE2", with or without the details.
// Bad input is named on stderr too; the line says only that it was not a place.
PairOutcome BatchPair(const std::string& text1, const std::string& text2, std::string& out, const Options& o) {
    try {
        if (o.details) {
            AppendDetailColumns(DetailsOf(PlaceOf(text1), PlaceOf(text2)), o, out);
        } else {
            const ExactCourse exact = CourseBetween(text1, text2);
            out += ' ';
            AppendWholeNumber(WholeDistance(exact, *o.unit), out);
            out += ' ';
            AppendWholeNumber(RoundHalfUp(exact.BearingDeg), out);
        }
        out += '\n';
        return PairOutcome::Result;
    } catch (const InputError& e) {
        std::fprintf(stderr, "gitterpeil-calc: %s\n", e.what());
        out += " error: not a locator\n";
        return PairOutcome::Malformed;
    } catch (const CalcError& e) {
        out += " error: ";
        out += e.what();
        out += '\n';
        return PairOutcome::NoResult;
    }
}

int Batch(const Options& o) {
    std::fflush(stdout);  // the header, written through stdio
    return RunPairBatch(
        fileno(stdin), fileno(stdout),
        [&o](const std::string& a, const std::string& b, std::string& out) { return BatchPair(a, b, out, o); });
}

int LocatorOfPoint(const Options& o) {
    try {
        const long double lat = DecimalDegrees(o.operands[0], "latitude");
        const long double lon = DecimalDegrees(o.operands[1], "longitude");
        std::printf("%s\n", LocatorOf(lat, lon, o.chars).c_str());
        return 0;
    } catch (const InputError& e) {
        std::fprintf(stderr, "gitterpeil-calc: %s\n", e.what());
        return 2;
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--map") == 0) return MapCommand(argc, argv, 1);
    Options o;
    const std::string error = ParseArguments(argc, argv, o);
    if (!error.empty()) {
        std::fprintf(stderr, "gitterpeil-calc: %s\n%s", error.c_str(), Usage);
        return 2;
    }
    if (o.help) {
        std::fputs(Usage, stdout);
        return std::fflush(stdout) == 0 ? 0 : BatchInputOutputError;
    }
    int status;
    if (o.locator) {
        status = LocatorOfPoint(o);
    } else {
        if (o.header) std::fputs(HeaderLine(*o.unit).c_str(), stdout);
        const bool batch = o.operands.size() == 1;
        status = batch ? Batch(o) : Single(o.operands[0], o.operands[1], o);
    }
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) status = BatchInputOutputError;
    if (status == BatchInputOutputError)
        std::fprintf(stderr, "gitterpeil-calc: could not read the input or write the output\n");
    return status;
}
