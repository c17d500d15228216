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
#include <vector>

#include "calc/CalcError.h"
#include "calc/Course.h"
#include "calc/Locator.h"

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

std::string Upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

int Single(const char* loc1, const char* loc2) {
    for (const char* arg : {loc1, loc2}) {
        if (!IsLocatorText(arg)) {
            std::fprintf(stderr, "gitterpeil-calc: '%s' is not a locator (letter letter digit digit letter letter)\n", arg);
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

// The first three blank-separated words of a line; count tells how many
// there were (3 meaning three or more).
struct Words {
    std::string word[3];
    int count = 0;
};

Words SplitLine(const char* p, const char* end) {
    Words w;
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (p < end && w.count < 3) {
        while (p < end && blank(*p)) ++p;
        const char* start = p;
        while (p < end && !blank(*p)) ++p;
        if (p > start) w.word[w.count++].assign(start, p);
    }
    return w;
}

int Batch() {
    std::vector<char> input;
    char chunk[1 << 16];
    for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, stdin)) > 0;) input.insert(input.end(), chunk, chunk + n);

    std::string out;
    out.reserve(input.size() + input.size() / 2);
    bool malformed = false;
    const char* p = input.data();
    const char* const end = p + input.size();
    while (p < end) {
        const char* eol = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
        if (!eol) eol = end;
        const Words w = SplitLine(p, eol);
        p = eol + 1;
        if (w.count == 0) continue;

        const std::string loc1 = Upper(w.word[0]);
        const std::string loc2 = Upper(w.word[1]);
        out += loc1;
        out += ' ';
        out += loc2;
        if (w.count != 2) {
            out += " error: expected two locators\n";
            malformed = true;
        } else if (!IsLocatorText(loc1) || !IsLocatorText(loc2)) {
            out += " error: not a locator\n";
            malformed = true;
        } else {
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
    if (argc == 2 && std::strcmp(argv[1], "-") == 0) return Batch();
    if (argc == 3) return Single(argv[1], argv[2]);
    std::fprintf(stderr, "usage: gitterpeil-calc LOC1 LOC2\n       gitterpeil-calc -   (pairs from standard input)\n");
    return 2;
}
