#pragma once

#include <cstdio>
#include <functional>
#include <string>

// The batch mode shared by gitterpeil-calc and the benchmark's Hamlib twin:
// reads "LOC1 LOC2" lines, skips blank ones, and writes one line per pair,
// starting with the two locators upper-cased as given. A line without
// exactly two words gets " error: expected two locators". For the others
// `pair` appends the rest of the line (from a blank to the line break) and
// returns false when the input was malformed.
using PairWriter = std::function<bool(const std::string& loc1, const std::string& loc2, std::string& out)>;

// Returns 2 when any line was malformed, else 0.
int RunPairBatch(std::FILE* in, std::FILE* out, const PairWriter& pair);
