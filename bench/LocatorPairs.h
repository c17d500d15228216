#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// Pseudo-random valid six-character locators for the benchmarks: field
// letters A-R, square digits 0-9, subsquare letters A-X. The same seed gives
// the same pairs on every machine.

constexpr std::uint64_t BenchSeed = 20260101;

using LocatorPair = std::pair<std::string, std::string>;

std::vector<LocatorPair> RandomLocatorPairs(std::size_t count, std::uint64_t seed = BenchSeed);
