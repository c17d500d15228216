#!/usr/bin/env bash
# Builds Gitterpeil. Usage: scripts/build.sh [native|win64|win32|core32|all]...
# native: tools, unit tests, benchmarks (g++), and with both Windows builds
# there the release zips in dist/; win64/win32: gitterpeil.exe and the
# end-to-end driver with mingw-w64; core32: the calculation core and its
# tests as 32-bit Linux programs, for qemu-i386.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
jobs="$(nproc 2>/dev/null || echo 2)"

configure_build() {  # source dir, build dir, extra cmake args...
  local src="$1" dir="$2"; shift 2
  local cache="$root/build/$dir/CMakeCache.txt" configure=0 arg
  # A configure that failed half-way leaves a cache but no Makefile.
  [ -f "$cache" ] && [ -f "$root/build/$dir/Makefile" ] || configure=1
  # A build made before a -D setting was added, or with another value, gets it.
  for arg in "$@"; do
    case "$arg" in
      -D*=*)
        local name="${arg#-D}"
        name="${name%%=*}"
        [ "$(sed -n "s/^$name\(:[A-Z]*\)\{0,1\}=//p" "$cache" 2>/dev/null)" = "${arg#*=}" ] || configure=1 ;;
    esac
  done
  if [ $configure -eq 1 ]; then
    cmake -S "$src" -B "$root/build/$dir" -DCMAKE_BUILD_TYPE=Release "$@" >/dev/null
  fi
  cmake --build "$root/build/$dir" -j "$jobs" -- --no-print-directory
}

targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(all)
for t in "${targets[@]}"; do
  case "$t" in
    win64)  configure_build "$root" win64 -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-x86_64-w64-mingw32.cmake" ;;
    win32)  configure_build "$root" win32 -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-i686-w64-mingw32.cmake" ;;
    core32) configure_build "$root/tests/release/core32" core32 ;;
    native) configure_build "$root" native -DGP_WIN64_BUILD="$root/build/win64" -DGP_WIN32_BUILD="$root/build/win32" \
              -DGP_CORE32_BUILD="$root/build/core32" ;;
    all)    "$0" win64 win32 core32 native ;;
    *) echo "unknown build: $t" >&2; exit 2 ;;
  esac
done
