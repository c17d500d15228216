#include "tools/PairBatch.h"

#include <cstring>
#include <vector>

namespace {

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

std::string Upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

}  // namespace

int RunPairBatch(std::FILE* in, std::FILE* outFile, const PairWriter& pair) {
    std::vector<char> input;
    char chunk[1 << 16];
    for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, in)) > 0;) input.insert(input.end(), chunk, chunk + n);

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
        } else if (!pair(loc1, loc2, out)) {
            malformed = true;
        }
        if (out.size() > (1u << 20)) {
            std::fwrite(out.data(), 1, out.size(), outFile);
            out.clear();
        }
    }
    std::fwrite(out.data(), 1, out.size(), outFile);
    return malformed ? 2 : 0;
}
