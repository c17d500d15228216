// gitterpeil-calc: the locator calculation without a window.
//
//   gitterpeil-calc LOC1 LOC2   prints the distance and bearing texts
//   gitterpeil-calc -           reads "LOC1 LOC2" lines from stdin and prints
//                               "LOC1 LOC2 KM DEG" or "LOC1 LOC2 error: ..."
//
// Exit codes: 0 done, 1 no result for the pair, 2 malformed input.

#include <cstdio>
#include <cstring>
#include <string>

#include "calc/CalcError.h"
#include "calc/Course.h"
#include "calc/Locator.h"
#include "tools/PairBatch.h"

namespace {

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

int Single(const char* loc1, const char* loc2) {
    for (const char* arg : {loc1, loc2}) {
        if (!IsLocatorText(arg)) {
            std::fprintf(stderr, "gitterpeil-calc: '%s' is not a locator (letter letter digit digit letter letter)\n",
                         arg);
            return 2;
        }
    }
    try {
        const Course c = DistanceAndBearing(DecodeLocator(loc1), DecodeLocator(loc2));
        std::printf("%s\n%s\n", ToUtf8(c.DistanceText).c_str(), ToUtf8(c.BearingText).c_str());
        return 0;
    } catch (const CalcError& e) {
        std::fprintf(stderr, "gitterpeil-calc: no result for %s %s: %s\n", loc1, loc2, e.what());
        return 1;
    }
}

int Batch() {
    return RunPairBatch(stdin, stdout, [](const std::string& loc1, const std::string& loc2, std::string& out) {
        if (!IsLocatorText(loc1) || !IsLocatorText(loc2)) {
            out += " error: not a locator\n";
            return false;
        }
        try {
            const Course c = DistanceAndBearing(DecodeLocator(loc1), DecodeLocator(loc2));
            out += ' ';
            out += WholeNumberText(c.DistanceKm);
            out += ' ';
            out += WholeNumberText(c.BearingDeg);
            out += '\n';
        } catch (const CalcError& e) {
            out += " error: ";
            out += e.what();
            out += '\n';
        }
        return true;
    });
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "-") == 0) return Batch();
    if (argc == 3) return Single(argv[1], argv[2]);
    std::fprintf(stderr, "usage: gitterpeil-calc LOC1 LOC2\n       gitterpeil-calc -   (pairs from standard input)\n");
    return 2;
}
