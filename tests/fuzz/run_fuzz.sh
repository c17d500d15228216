#!/bin/sh
# Builds the HTTP reading fuzz target with clang's libFuzzer and runs it.
#   run_fuzz.sh SOURCE_DIR WORK_DIR SECONDS
# Exit 77 (skipped) when clang++ or libFuzzer is missing; 1 on a crash or hang
# (libFuzzer would also say 77 for a crash by default).
set -eu
src="$1"; work="$2"; seconds="$3"
cxx="${FUZZ_CXX:-clang++}"
mkdir -p "$work/corpus"
command -v "$cxx" >/dev/null 2>&1 || { echo "no $cxx: fuzzing skipped"; exit 77; }
echo 'extern "C" int LLVMFuzzerTestOneInput(const char*, unsigned long) { return 0; }' > "$work/probe.cpp"
"$cxx" -fsanitize=fuzzer "$work/probe.cpp" -o "$work/probe" 2>/dev/null || { echo "no libFuzzer: fuzzing skipped"; exit 77; }

"$cxx" -std=c++17 -O1 -g -Wall -Wextra -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all \
  -I "$src" \
  "$src/tests/fuzz/http_reader_fuzz.cpp" \
  "$src/platform/http/ResponseReader.cpp" "$src/platform/http/HttpTransfer.cpp" \
  "$src/platform/http/HttpMessages.cpp" "$src/news/NewsDisplay.cpp" \
  -o "$work/http_reader_fuzz"
cd "$work"
exec ./http_reader_fuzz -max_total_time="$seconds" -timeout=10 -error_exitcode=1 -timeout_exitcode=1 -print_final_stats=1 \
  -artifact_prefix="$work/" corpus "$src/tests/fuzz/seeds"
