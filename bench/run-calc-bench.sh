#!/usr/bin/env bash
# Builds and runs the calculation benchmarks against Hamlib and prints the
# figures: per pair in-process (calc-bench), and the batch command line over
# a million pairs (gitterpeil-calc - against hamlib-calc -).
#
# Usage: bench/run-calc-bench.sh [NATIVE_BUILD_DIR]   (default: build/native)
# Environment: PAIRS (default 1000000), REPS (default 5).
#
# Times are CPU seconds (user + system) of the measured process, so other
# work on the machine disturbs them less than wall-clock time would.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build/native}"
pairs="${PAIRS:-1000000}"
reps="${REPS:-5}"

if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
cmake --build "$build" -j 2 --target gitterpeil-calc calc-bench hamlib-calc make-locator-pairs -- --no-print-directory >/dev/null ||
  { echo "run-calc-bench: build failed (are Google Benchmark and libhamlib-dev installed?)" >&2; exit 1; }

echo "== per pair: DecodeLocator x2 + DistanceAndBearing against locator2longlat x2 + qrb"
"$build/bench/calc-bench" --benchmark_color=false

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
"$build/bench/make-locator-pairs" "$pairs" >"$work/pairs.txt"

# cpu_ns COMMAND...: runs COMMAND with pairs.txt on stdin, prints its CPU ns.
cpu_ns() {
  /usr/bin/time -f '%U %S' -o "$work/time" "$@" <"$work/pairs.txt" >"$work/out" || true
  awk '{ printf "%.0f\n", ($1 + $2) * 1e9 }' "$work/time"
}
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# One unmeasured run of each warms the page cache and gives the outputs
# compared below (a pair without result is a line there, not a failure);
# then the two alternate.
"$build/tools/gitterpeil-calc" - <"$work/pairs.txt" >"$work/gp.txt" || true
"$build/bench/hamlib-calc" - <"$work/pairs.txt" >"$work/hl.txt" || true
: >"$work/gp.ns"
: >"$work/hl.ns"
for _ in $(seq "$reps"); do
  cpu_ns "$build/tools/gitterpeil-calc" - >>"$work/gp.ns"
  cpu_ns "$build/bench/hamlib-calc" - >>"$work/hl.ns"
done
gp="$(median <"$work/gp.ns")"
hl="$(median <"$work/hl.ns")"

# Both must have computed every pair; their figures differ only by Hamlib's
# larger earth radius and rounding, and Hamlib's azimuth 0 for pairs within
# a hair of antipodal. The few pairs beyond that are listed.
paste -d ' ' "$work/gp.txt" "$work/hl.txt" | awk -v pairs="$pairs" '
  { n++
    if ($3 == "error:" || $7 == "error:") { err++; next }
    dk = $3 - $7; if (dk < 0) dk = -dk
    db = $4 - $8; if (db < 0) db = -db; if (db > 180) db = 360 - db
    if (dk > 1 + $7 * 0.002 || db > 1) { if (++off <= 3) shown = shown sprintf("  ours %s %s %s %s, Hamlib %s %s\n", $1, $2, $3, $4, $7, $8) } }
  END { printf "\n%d pairs compared, %d with no result, %d disagreeing beyond earth radius and rounding\n%s", n, err, off, shown
        if (n != pairs) { print "run-calc-bench: output line count differs from the input" > "/dev/stderr"; exit 1 } }'

echo "== batch over $pairs pairs: gitterpeil-calc - against hamlib-calc - (median CPU time of $reps runs)"
awk -v gp="$gp" -v hl="$hl" -v n="$pairs" 'BEGIN {
  printf "gitterpeil-calc %.1f ns/pair, hamlib-calc %.1f ns/pair, ratio %.2f (target <= 0.50)\n", gp / n, hl / n, gp / hl }'
