#!/usr/bin/env bash
# The command-line tool: outputs, exit codes and the batch format.
set -u
calc="$1"
failures=0
check() {  # name, expected, actual
    if [ "$2" != "$3" ]; then
        printf 'FAIL %s\n  expected: %q\n  actual:   %q\n' "$1" "$2" "$3"
        failures=$((failures + 1))
    fi
}

out="$("$calc" JO61UE JN58TD)"; rc=$?
check "pair: texts in UTF-8" $'370 Km\n205 \u00b0' "$out"
check "pair: exit code" 0 "$rc"

out="$("$calc" jo61ue jo62qm)"
check "pair: lower case" $'150 Km\n351 \u00b0' "$out"

err="$("$calc" JO61UE J062QM 2>&1 >/dev/null)"; rc=$?
check "not a locator: exit code" 2 "$rc"
case "$err" in *J062QM*) ;; *) check "not a locator: names the argument" "message naming J062QM" "$err" ;; esac
check "not a locator: one line" 1 "$(printf '%s\n' "$err" | wc -l)"

"$calc" JO61U JO62QM >/dev/null 2>&1; check "too short: exit code" 2 "$?"

out="$("$calc" JO61UE AD68UT 2>/dev/null)"; rc=$?
check "antipodal: exit code" 1 "$rc"
check "antipodal: nothing on stdout" "" "$out"

out="$(printf 'JO61UE JO62QM\n\njo61ue fn31pr\r\nJO61UE AD68UT\nJO61UE X\nEC49EO NJ47EG\n' | "$calc" -)"; rc=$?
expected=$'JO61UE JO62QM 150 351\nJO61UE FN31PR 6309 297\nJO61UE AD68UT error: Bearing undefined: antipodal points\nJO61UE X error: not a locator\nEC49EO NJ47EG 14098 180'
check "batch: lines" "$expected" "$out"
check "batch: a malformed line gives exit 2" 2 "$rc"

printf 'JO61UE AD68UT\n' | "$calc" - >/dev/null; check "batch: no result is not malformed" 0 "$?"

"$calc" >/dev/null 2>&1; check "no arguments: usage, exit 2" 2 "$?"

[ "$failures" -eq 0 ] && echo "all command-line checks passed"
exit $((failures > 0))
