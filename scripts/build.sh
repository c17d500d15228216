#!/usr/bin/env bash
# Builds Gitterpeil. Usage: scripts/build.sh [native|win64|win32|all]...
# native: tools, unit tests, benchmarks (g++); win64/win32: gitterpeil.exe
# and the end-to-end driver with mingw-w64.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
jobs="$(nproc 2>/dev/null || echo 2)"

configure_build() {  # dir, extra cmake args...
  local dir="$1"; shift
  if [ ! -f "$root/build/$dir/CMakeCache.txt" ]; then
    cmake -S "$root" -B "$root/build/$dir" -DCMAKE_BUILD_TYPE=Release "$@" >/dev/null
  fi
  cmake --build "$root/build/$dir" -j "$jobs" -- --no-print-directory
}

targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(all)
for t in "${targets[@]}"; do
  case "$t" in
    win64)  configure_build win64 -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-x86_64-w64-mingw32.cmake" ;;
    win32)  configure_build win32 -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-i686-w64-mingw32.cmake" ;;
    native) configure_build native -DGP_WIN64_BUILD="$root/build/win64" ;;
    all)    "$0" win64 win32 native ;;
    *) echo "unknown build: $t" >&2; exit 2 ;;
  esac
done
