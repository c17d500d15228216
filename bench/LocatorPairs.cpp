/*
 * Builds benchmark input by drawing characters from one seeded generator, six per locator and
 * twelve per pair. The order of the draws is part of the result: changing it changes the pairs a
 * seed gives.
 */
#include "bench/LocatorPairs.h"

namespace {

// splitmix64: tiny, and unlike the standard distributions it gives the same
// sequence with every standard library.
class Random {
public:
    explicit Random(std::uint64_t seed) : state_(seed) {}

    std::uint64_t Next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }

    // The remainder is 0 to count - 1, so Pick('A', 18) ends at 'R'; count must not be 0.
    char Pick(char first, int count) { return static_cast<char>(first + static_cast<int>(Next() % count)); }

private:
    std::uint64_t state_;
};

std::string RandomLocator(Random& random) {
    std::string loc(6, ' ');
    loc[0] = random.Pick('A', 18);
    loc[1] = random.Pick('A', 18);
    loc[2] = random.Pick('0', 10);
    loc[3] = random.Pick('0', 10);
    loc[4] = random.Pick('A', 24);
    loc[5] = random.Pick('A', 24);
    return loc;
}

}  // namespace

std::vector<LocatorPair> RandomLocatorPairs(std::size_t count, std::uint64_t seed) {
    Random random(seed);
    std::vector<LocatorPair> pairs;
    pairs.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        // Drawn in its own statement, since two draws in one argument list could run in either
        // order.
        std::string first = RandomLocator(random);
        pairs.emplace_back(std::move(first), RandomLocator(random));
    }
    return pairs;
}
