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

# Exit status of a batch: 2 (not a pair of locators) wins over 1 (a pair without result).
while IFS='|' read -r name input expected; do
    printf "$input" | "$calc" - >/dev/null
    check "batch exit: $name" "$expected" "$?"
done <<'CASES'
every line a result, blank lines between|JO61UE JO62QM\n\n  \nJO61UE JN58TD\n|0
a pair without result|JO61UE JO62QM\nJO61UE AD68UT\n|1
a line that is no pair|JO61UE JO62QM\nJO61UE\n|2
both, no pair first|JO61UE J062QM\nJO61UE AD68UT\n|2
both, no result first|JO61UE AD68UT\nJO61UE JO62QM x\n|2
CASES

# Lines up to 4096 bytes are read as they are; a longer one is answered with
# one error line and skipped to its end, also when it is far longer than
# any buffer, and the lines after it are answered.
pad() { head -c "$1" /dev/zero | tr '\0' ' '; }
out="$({ printf 'JO61UE JO62QM'; pad 4083; printf '\n'; } | "$calc" -)"; rc=$?
check "line of 4096 bytes: answered" "JO61UE JO62QM 150 351" "$out"
check "line of 4096 bytes: exit" 0 "$rc"
# The same line with its line break in a later read: the input a socket of
# records, one per read.
out="$(python3 - "$calc" <<'PY'
import socket, subprocess, sys
ours, theirs = socket.socketpair(socket.AF_UNIX, socket.SOCK_SEQPACKET)
ours.send(b"JO61UE JO62QM" + b" " * 4083)
ours.send(b"\n")
ours.shutdown(socket.SHUT_WR)
sys.stdout.write(subprocess.run([sys.argv[1], "-"], stdin=theirs, capture_output=True, timeout=30).stdout.decode())
PY
)"
check "line of 4096 bytes, its line break read later: answered" "JO61UE JO62QM 150 351" "$out"
out="$({ printf 'JO61UE JO62QM'; pad 4084; printf '\nJO61UE JN58TD\n'; pad 30000000; printf 'x\nJO61UE FN31PR'; } |
    (ulimit -v 40000; "$calc" -))"; rc=$?
check "long lines: one error line each" $'error: line longer than 4096 bytes\nJO61UE JN58TD 370 205\nerror: line longer than 4096 bytes\nJO61UE FN31PR 6309 297' "$out"
check "long lines: exit" 2 "$rc"

# Streaming: each answer is written while the input is still open, so a
# reader sees it at once; endless input ends with its reader.
coproc CALC { "$calc" -; }
echo "JO61UE JO62QM" >&"${CALC[1]}"
line=""; read -t 10 -r line <&"${CALC[0]}"
check "stream: answer before the input ends" "JO61UE JO62QM 150 351" "$line"
echo "JO61UE JN58TD" >&"${CALC[1]}"
line=""; read -t 10 -r line <&"${CALC[0]}"
check "stream: the next answer too" "JO61UE JN58TD 370 205" "$line"
calc_pid=$CALC_PID
exec {CALC[1]}>&-
wait "$calc_pid"; check "stream: exit once the input ends" 0 "$?"

out="$(yes "JO61UE JO62QM" | timeout 20 "$calc" - | head -n 3)"
check "endless input: ends with its reader" $'JO61UE JO62QM 150 351\nJO61UE JO62QM 150 351\nJO61UE JO62QM 150 351' "$out"

# 30 MB of pairs in 40 MB of address space: the batch answers as it reads.
last="$(yes "JO61UE JN58TD" | head -n 2150000 | (ulimit -v 40000; "$calc" -) | tail -n 1; echo "${PIPESTATUS[2]}")"
check "large input: bounded memory" $'JO61UE JN58TD 370 205\n0' "$last"

# Output that cannot be written is a failure, not a success.
printf 'JO61UE JO62QM\n' | "$calc" - >/dev/full 2>/dev/null; check "batch: full output: exit 3" 3 "$?"
"$calc" JO61UE JO62QM >/dev/full 2>/dev/null; check "pair: full output: exit 3" 3 "$?"

# --details: columns after LOC1 LOC2 KM DEG, in both forms; --header names them.
header="loc1 loc2 km deg reverse_deg long_km long_deg least_km greatest_km bearing_from bearing_to lat1 lon1 lat2 lon2"
worked="JO61UE JO62QM 150 351 171 39853 171 144 156 348 354 51.187500 13.708333 52.520833 13.375000"
out="$("$calc" --details --header jo61ue JO62QM)"; rc=$?
check "details pair: header and line" "$header"$'\n'"$worked" "$out"
check "details pair: exit" 0 "$rc"
out="$(printf 'JO61UE JO62QM\nJO61UE JO61UF\nJO61UE JO61UE\nJO61UE AD68UT\nZZ99ZZ JO61UE\n' | "$calc" --details -)"; rc=$?
expected="$worked"$'\n'
expected+=$'JO61UE JO61UF 5 0 180 39999 180 0 11 270 90 51.187500 13.708333 51.229167 13.708333\n'
expected+=$'JO61UE JO61UE 0 0 0 40003 180 0 8 0 360 51.187500 13.708333 51.187500 13.708333\n'
expected+=$'JO61UE AD68UT error: Bearing undefined: antipodal points\n'
expected+=$'ZZ99ZZ JO61UE 12481 158 324 27522 338 12474 12489 157 159 9.937500 160.125000 51.187500 13.708333'
check "details batch: lines" "$expected" "$out"
check "details batch: exit" 1 "$rc"
out="$(printf 'JO61UE JO62QM\n' | "$calc" --details --header -)"
check "details batch: header" "$header"$'\n'"$worked" "$out"
"$calc" --details JO61UE AD68UT >/dev/null 2>&1; check "details pair: no result, exit 1" 1 "$?"
"$calc" --header JO61UE JO62QM >/dev/null 2>&1; check "header without details: usage, exit 2" 2 "$?"

"$calc" >/dev/null 2>&1; check "no arguments: usage, exit 2" 2 "$?"

[ "$failures" -eq 0 ] && echo "all command-line checks passed"
exit $((failures > 0))
