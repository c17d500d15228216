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
#include <vector>

namespace {

std::vector<std::string> Words(const char* begin, const char* end) {
    std::vector<std::string> words;
    const char* p = begin;
    while (p < end) {
        while (p < end && (*p == ' ' || *p == '\t' || *p == '\r')) ++p;
        const char* start = p;
        while (p < end && !(*p == ' ' || *p == '\t' || *p == '\r')) ++p;
        if (p > start) words.emplace_back(start, p);
    }
    return words;
}

std::string Upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

int Batch() {
    std::vector<char> input;
    char chunk[1 << 16];
    for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, stdin)) > 0;)
        input.insert(input.end(), chunk, chunk + n);

    std::string out;
    out.reserve(input.size() + input.size() / 2);
    bool malformed = false;
    const char* p = input.data();
    const char* const end = p + input.size();
    while (p < end) {
        const char* eol = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
        if (!eol) eol = end;
        const std::vector<std::string> w = Words(p, eol);
        p = eol + 1;
        if (w.empty()) continue;

        const std::string loc1 = Upper(w[0]);
        const std::string loc2 = w.size() > 1 ? Upper(w[1]) : std::string();
        out += loc1;
        out += ' ';
        out += loc2;
        double lon1, lat1, lon2, lat2, km, azimuth;
        if (w.size() != 2) {
            out += " error: expected two locators\n";
            malformed = true;
        } else if (locator2longlat(&lon1, &lat1, loc1.c_str()) != RIG_OK ||
                   locator2longlat(&lon2, &lat2, loc2.c_str()) != RIG_OK) {
            out += " error: not a locator\n";
            malformed = true;
        } else if (qrb(lon1, lat1, lon2, lat2, &km, &azimuth) != RIG_OK) {
            out += " error: no result\n";
        } else {
            out += ' ';
            out += std::to_string(std::lround(km));
            out += ' ';
            out += std::to_string(std::lround(azimuth));
            out += '\n';
        }
        if (out.size() > (1u << 20)) {
            std::fwrite(out.data(), 1, out.size(), stdout);
            out.clear();
        }
    }
    std::fwrite(out.data(), 1, out.size(), stdout);
    return malformed ? 2 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 || std::strcmp(argv[1], "-") != 0) {
        std::fprintf(stderr, "usage: hamlib-calc -   (pairs from standard input)\n");
        return 2;
    }
    rig_set_debug(RIG_DEBUG_NONE);
    return Batch();
}
