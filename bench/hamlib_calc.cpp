// hamlib-calc -: the batch mode of gitterpeil-calc done with Hamlib, for the
// benchmark. Reads "LOC1 LOC2" lines from stdin and prints "LOC1 LOC2 KM DEG"
// (Hamlib's distance and azimuth, rounded to the nearest whole number) or
// "LOC1 LOC2 error: ...". Input handling and output buffering follow
// gitterpeil-calc, so the two runs differ in the calculation only.

#include <hamlib/rotator.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "tools/PairBatch.h"

namespace {

PairOutcome HamlibPair(const std::string& loc1, const std::string& loc2, std::string& out) {
    double lon1, lat1, lon2, lat2, km, azimuth;
    if (locator2longlat(&lon1, &lat1, loc1.c_str()) != RIG_OK ||
        locator2longlat(&lon2, &lat2, loc2.c_str()) != RIG_OK) {
        out += " error: not a locator\n";
        return PairOutcome::Malformed;
    }
    if (qrb(lon1, lat1, lon2, lat2, &km, &azimuth) != RIG_OK) {
        out += " error: no result\n";
        return PairOutcome::NoResult;
    }
    out += ' ';
    out += std::to_string(std::lround(km));
    out += ' ';
    out += std::to_string(std::lround(azimuth));
    out += '\n';
    return PairOutcome::Result;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 || std::strcmp(argv[1], "-") != 0) {
        std::fprintf(stderr, "usage: hamlib-calc -   (pairs from standard input)\n");
        return 2;
    }
    rig_set_debug(RIG_DEBUG_NONE);
    return RunPairBatch(fileno(stdin), fileno(stdout), HamlibPair);
}
