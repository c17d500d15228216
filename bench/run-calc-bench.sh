#!/usr/bin/env bash
# Builds and runs the calculation benchmarks and prints the figures:
#   - per pair in-process: the course against Hamlib (calc-bench), the WGS84
#     geodesic against GeographicLib's Geodesic::Inverse (geodesic-bench);
#   - the batch command line at 1e4, 1e5 and 1e6 pairs (gitterpeil-calc -
#     against hamlib-calc -, the same batch done with Hamlib);
#   - the batch with --details against the batch without.
#
# Usage: bench/run-calc-bench.sh [NATIVE_BUILD_DIR]   (default: build/native)
# Environment: COUNTS (default "10000 100000 1000000"), REPS (runs at 1e6
# pairs, default 5; smaller counts get more).
#
# Times are CPU time (user + system, to the microsecond) of the measured
# process, so other work on the machine disturbs them less than wall-clock
# time would; runs alternate and medians are compared.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build/native}"
counts="${COUNTS:-10000 100000 1000000}"
reps="${REPS:-5}"

if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
cmake --build "$build" -j 2 --target gitterpeil-calc calc-bench geodesic-bench hamlib-calc make-locator-pairs \
  -- --no-print-directory >/dev/null ||
  { echo "run-calc-bench: build failed (are Google Benchmark, libhamlib-dev and libgeographiclib-dev installed?)" >&2; exit 1; }

echo "== per pair: DecodeLocator x2 + DistanceAndBearing against locator2longlat x2 + qrb (load $(cut -d' ' -f1 /proc/loadavg))"
"$build/bench/calc-bench" --benchmark_color=false
echo
echo "== per pair: the WGS84 geodesic against GeographicLib's Geodesic::Inverse"
"$build/bench/geodesic-bench"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
largest=0
for n in $counts; do [ "$n" -gt "$largest" ] && largest=$n; done
"$build/bench/make-locator-pairs" "$largest" >"$work/pairs.txt"
pairs=$largest

# Both must have computed every pair; their figures differ only by Hamlib's
# larger earth radius and rounding, and Hamlib's azimuth 0 for pairs within
# a hair of antipodal. The few pairs beyond that are listed.
"$build/tools/gitterpeil-calc" - <"$work/pairs.txt" >"$work/gp.txt" || true
"$build/bench/hamlib-calc" - <"$work/pairs.txt" >"$work/hl.txt" || true
paste -d ' ' "$work/gp.txt" "$work/hl.txt" | awk -v pairs="$pairs" '
  { n++
    if ($3 == "error:" || $7 == "error:") { err++; next }
    dk = $3 - $7; if (dk < 0) dk = -dk
    db = $4 - $8; if (db < 0) db = -db; if (db > 180) db = 360 - db
    if (dk > 1 + $7 * 0.002 || db > 1) { if (++off <= 3) shown = shown sprintf("  ours %s %s %s %s, Hamlib %s %s\n", $1, $2, $3, $4, $7, $8) } }
  END { printf "\n%d pairs compared, %d with no result, %d disagreeing beyond earth radius and rounding\n%s", n, err, off, shown
        if (n != pairs) { print "run-calc-bench: output line count differs from the input" > "/dev/stderr"; exit 1 } }'

echo
echo "== batch: gitterpeil-calc - against hamlib-calc - (target: ratio <= 0.35 at every count)"
for n in $counts; do
  head -n "$n" "$work/pairs.txt" >"$work/head.txt"
  runs=$(( reps * 1000000 / n )); [ "$runs" -gt 41 ] && runs=41; [ "$runs" -lt "$reps" ] && runs=$reps
  python3 "$root/bench/batch_times.py" "$work/head.txt" "$runs" \
    "gitterpeil-calc=$build/tools/gitterpeil-calc -" "hamlib-calc=$build/bench/hamlib-calc -"
done

echo
echo "== batch: gitterpeil-calc --details - against gitterpeil-calc -"
head -n 100000 "$work/pairs.txt" >"$work/head.txt"
python3 "$root/bench/batch_times.py" "$work/head.txt" "$reps" \
  "gitterpeil-calc --details=$build/tools/gitterpeil-calc --details -" "gitterpeil-calc=$build/tools/gitterpeil-calc -"
