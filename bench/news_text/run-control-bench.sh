#!/usr/bin/env bash
# Runs text_control_bench.exe cases under Wine, each with a time limit, in
# alternating rounds; prints every case line. Inside tests/e2e/isolate.sh:
#   tests/e2e/isolate.sh bench/news_text/run-control-bench.sh BUILD ROUNDS LIMIT_S "CASE" ["CASE"...]
# where CASE is the benchmark's arguments, e.g. "edit whole line16k".
set -euo pipefail
build="$1" rounds="$2" limit="$3"
shift 3
exe="$build/bench/news_text/text_control_bench.exe"
[ -n "${GP_E2E_TEMPLATE:-}" ] || { echo "run inside tests/e2e/isolate.sh" >&2; exit 2; }
export WINEPREFIX="$GP_E2E_WORK/bench-prefix" WINEARCH=win64 WINEDEBUG="${GP_WINEDEBUG:--all}"
export HOME="$GP_E2E_WORK/bench-home" WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
mkdir -p "$HOME"
[ -d "$WINEPREFIX" ] || cp -a "$GP_E2E_TEMPLATE" "$WINEPREFIX"
wineserver -p
wine cmd /c exit </dev/null >/dev/null 2>&1 || true
for round in $(seq "$rounds"); do
    for c in "$@"; do
        # shellcheck disable=SC2086
        if ! timeout -s KILL "$limit" wine "$exe" $c </dev/null 2>/dev/null | tr -d '\r'; then
            echo "case $c timeout >${limit}s"
        fi
    done
done
wineserver -k || true
