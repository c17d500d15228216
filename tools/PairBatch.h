#pragma once

#include <cstddef>
#include <functional>
#include <string>

// The batch mode shared by gitterpeil-calc and the benchmark's Hamlib twin:
// reads "LOC1 LOC2" lines, skips blank ones, and writes one line per pair,
// starting with the two locators upper-cased as given. A line without
// exactly two words gets " error: expected two locators"; a line longer than
// MaxPairLineBytes gets "error: line longer than 4096 bytes" alone and is
// skipped to its end. For the others `pair` appends the rest of the line
// (from a blank to the line break) and tells how the pair came out.

enum class PairOutcome { Result, NoResult, Malformed };

using PairWriter = std::function<PairOutcome(const std::string& loc1, const std::string& loc2, std::string& out)>;

// Bytes of an input line before its line break (a carriage return counts).
constexpr std::size_t MaxPairLineBytes = 4096;

// Exit statuses of a batch; a malformed line wins over a pair without result.
enum BatchStatus {
    BatchAllResults = 0,
    BatchSomeNoResult = 1,
    BatchSomeMalformed = 2,
    BatchInputOutputError = 3,  // reading the input or writing the output failed
};

// Reads the file descriptor `in` and writes answers to `out` as they come:
// after each read, the answers to its complete lines are written before the
// next read waits for input, so a pipe sees them while its input still
// arrives. Memory stays bounded whatever the input.
int RunPairBatch(int in, int out, const PairWriter& pair);
