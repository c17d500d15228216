// make-locator-pairs COUNT [SEED]: writes COUNT lines "LOC1 LOC2" to standard
// output, the input format of gitterpeil-calc - and hamlib-calc.

#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/LocatorPairs.h"

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: make-locator-pairs COUNT [SEED]\n");
        return 2;
    }
    const std::size_t count = std::strtoull(argv[1], nullptr, 10);
    const std::uint64_t seed = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : BenchSeed;
    std::string out;
    for (const auto& [loc1, loc2] : RandomLocatorPairs(count, seed)) {
        out += loc1;
        out += ' ';
        out += loc2;
        out += '\n';
    }
    std::fwrite(out.data(), 1, out.size(), stdout);
    return std::ferror(stdout) ? 1 : 0;
}
