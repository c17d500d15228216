// gitterpeil-calc: the locator calculation without a window.
//
//   gitterpeil-calc LOC1 LOC2   prints the distance and bearing texts
//   gitterpeil-calc -           reads "LOC1 LOC2" lines from stdin and prints
//                               "LOC1 LOC2 KM DEG" or "LOC1 LOC2 error: ..."
//                               line by line, as the input arrives
//
// --details (before LOC1 LOC2 or -) prints, for either form, lines of
// columns: LOC1 LOC2 KM DEG, then the bearing back from LOC2, the long path's
// km and bearing, the least and greatest km and the bearing range (clockwise
// from..to, passing north when to < from; 0 360 is every direction) over
// every point of both subsquares, and both centres as latitude longitude in
// signed decimal degrees, then sunrise and sunset at both (UTC, "HH:MM", or
// "Polartag"/"Polarnacht" where the sun does not rise or set that day) on
// the UTC date of --time (default: now). --header (with --details) prints a
// first line naming the columns.
//
// Exit codes: single pair: 0 done, 1 no result for the pair (exactly opposite
// subsquares), 2 not a locator or a wrong command line. Batch: 0 every line
// had a result, 1 some pair had none, 2 some line was not a pair of locators
// (or longer than 4096 bytes; 2 wins over 1). Both: 3 the input could not be
// read or the output not written.

#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

#include "calc/CalcError.h"
#include "calc/Course.h"
#include "calc/Details.h"
#include "calc/Locator.h"
#include "calc/Sun.h"
#include "tools/MapCommand.h"
#include "tools/PairBatch.h"

namespace {

const char* const Usage =
    "usage: gitterpeil-calc [--details [--header] [--time 2027-06-21T12:00Z]] LOC1 LOC2\n"
    "       gitterpeil-calc [--details [--header] [--time ...]] -   (pairs from standard input, one per line)\n"
    "       gitterpeil-calc --map FILE.bmp LOC1 [LOC2] [--size N] [--time 2027-06-21T12:00Z]\n"
    "--details adds columns: reverse_deg long_km long_deg least_km greatest_km\n"
    "  bearing_from bearing_to (clockwise; to < from passes north) lat1 lon1 lat2 lon2\n"
    "  sunrise1 sunset1 sunrise2 sunset2 (UTC, on the date of --time, default today)\n"
    "exit: 0 every pair had a result, 1 some pair had none (exactly opposite),\n"
    "  2 some line or argument was not a pair of locators (wins over 1), 3 input/output failed\n";

const char* const DetailsHeader =
    "loc1 loc2 km deg reverse_deg long_km long_deg least_km greatest_km bearing_from bearing_to lat1 lon1 lat2 lon2"
    " sunrise1 sunset1 sunrise2 sunset2\n";

// The UTC date whose sunrise and sunset the details give.
int sunYear, sunMonth, sunDay;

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

// " KM DEG REV LONGKM LONGDEG LEAST GREATEST FROM TO LAT1 LON1 LAT2 LON2".
void AppendDetailColumns(const CourseDetails& d, std::string& out) {
    for (long double whole :
         {d.Short.DistanceKm, d.Short.BearingDeg, d.ReverseBearingDeg, d.LongPathKm, d.LongPathBearingDeg,
          d.Bounds.LeastKm, d.Bounds.GreatestKm, d.Bounds.BearingFromDeg, d.Bounds.BearingToDeg}) {
        out += ' ';
        out += WholeNumberText(whole);
    }
    char centres[96];
    std::snprintf(centres, sizeof centres, " %.6Lf %.6Lf %.6Lf %.6Lf", d.Centre1.Latitude, d.Centre1.Longitude,
                  d.Centre2.Latitude, d.Centre2.Longitude);
    out += centres;
    for (const GridPoint& place : {d.Centre1, d.Centre2}) {
        const SunDay sun = SunriseSunset(static_cast<double>(place.Latitude), static_cast<double>(place.Longitude),
                                         sunYear, sunMonth, sunDay);
        out += ' ' + SunEventText(sun.Rise) + ' ' + SunEventText(sun.Set);
    }
}

int Single(const char* loc1, const char* loc2, bool details) {
    for (const char* arg : {loc1, loc2}) {
        if (!IsLocatorText(arg)) {
            std::fprintf(stderr, "gitterpeil-calc: '%s' is not a locator (letter letter digit digit letter letter)\n",
                         arg);
            return 2;
        }
    }
    try {
        if (details) {
            const CourseDetails d = DetailsOf(loc1, loc2);
            std::string line = d.Locator1 + ' ' + d.Locator2;
            AppendDetailColumns(d, line);
            std::printf("%s\n", line.c_str());
        } else {
            const Course c = DistanceAndBearing(DecodeLocator(loc1), DecodeLocator(loc2));
            std::printf("%s\n%s\n", ToUtf8(c.DistanceText).c_str(), ToUtf8(c.BearingText).c_str());
        }
        return 0;
    } catch (const CalcError& e) {
        std::fprintf(stderr, "gitterpeil-calc: no result for %s %s: %s\n", loc1, loc2, e.what());
        return 1;
    }
}

// " KM DEG".
void AppendPlainColumns(const std::string& loc1, const std::string& loc2, std::string& out) {
    const Course c = DistanceAndBearing(DecodeLocator(loc1), DecodeLocator(loc2));
    out += ' ';
    out += WholeNumberText(c.DistanceKm);
    out += ' ';
    out += WholeNumberText(c.BearingDeg);
}

// A batch line's answer after "LOC1 LOC2", with or without the details.
template <bool details>
PairOutcome BatchPair(const std::string& loc1, const std::string& loc2, std::string& out) {
    if (!IsLocatorText(loc1) || !IsLocatorText(loc2)) {
        out += " error: not a locator\n";
        return PairOutcome::Malformed;
    }
    try {
        if (details) {
            AppendDetailColumns(DetailsOf(loc1, loc2), out);
        } else {
            AppendPlainColumns(loc1, loc2, out);
        }
        out += '\n';
        return PairOutcome::Result;
    } catch (const CalcError& e) {
        out += " error: ";
        out += e.what();
        out += '\n';
        return PairOutcome::NoResult;
    }
}

int Batch(bool details) {
    std::fflush(stdout);  // the header, written through stdio
    return RunPairBatch(fileno(stdin), fileno(stdout), details ? BatchPair<true> : BatchPair<false>);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--map") == 0) return MapCommand(argc, argv, 1);
    int next = 1;
    bool details = false, header = false, timeGiven = false;
    double when = static_cast<double>(std::time(nullptr));
    for (; next < argc && std::strncmp(argv[next], "--", 2) == 0; ++next) {
        if (std::strcmp(argv[next], "--details") == 0) {
            details = true;
        } else if (std::strcmp(argv[next], "--header") == 0) {
            header = true;
        } else if (std::strcmp(argv[next], "--time") == 0) {
            if (next + 1 == argc || !ParseUtcTime(argv[next + 1], when)) {
                std::fprintf(stderr, "gitterpeil-calc: --time must be a UTC time like 2027-06-21T12:00Z\n");
                return 2;
            }
            timeGiven = true;
            ++next;
        } else {
            break;
        }
    }
    const int rest = argc - next;
    const bool batch = rest == 1 && std::strcmp(argv[next], "-") == 0;
    CivilFromDays(static_cast<std::int64_t>(std::floor(when / 86400)), sunYear, sunMonth, sunDay);
    if ((!batch && rest != 2) || (header && !details) || (timeGiven && !details)) {
        std::fputs(Usage, stderr);
        return 2;
    }
    if (header) std::fputs(DetailsHeader, stdout);
    int status = batch ? Batch(details) : Single(argv[next], argv[next + 1], details);
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) status = BatchInputOutputError;
    if (status == BatchInputOutputError)
        std::fprintf(stderr, "gitterpeil-calc: could not read the input or write the output\n");
    return status;
}
