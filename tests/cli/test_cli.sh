#!/usr/bin/env bash
# The command-line tool: outputs, exit codes and the batch format.
set -u
calc="$1"
failures=0
tmp_err="$(mktemp)"
trap 'rm -f "$tmp_err"' EXIT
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
# Then the WGS84 geodesic between the centres (compared with GeographicLib
# below), and last sunrise and sunset at both centres on the date of --time.
header="loc1 loc2 km deg reverse_deg long_km long_deg least_km greatest_km bearing_from bearing_to lat1 lon1 lat2 lon2"
header+=" wgs84_m wgs84_deg wgs84_reverse_deg sunrise1 sunset1 sunrise2 sunset2"
worked="JO61UE JO62QM 150 351 171 39853 171 144 156 348 354 51.187500 13.708333 52.520833 13.375000"
worked+=" 150119.562 351.330581 171.068416 02:50 19:24 02:43 19:33"
summer=(--time 2027-06-21T12:00Z)
out="$("$calc" --details --header "${summer[@]}" jo61ue JO62QM)"; rc=$?
check "details pair: header and line" "$header"$'\n'"$worked" "$out"
check "details pair: exit" 0 "$rc"
out="$(printf 'JO61UE JO62QM\nJO61UE JO61UF\nJO61UE JO61UE\nJO61UE AD68UT\nZZ99ZZ JO61UE\nJP99AA KP20AA\n' | "$calc" --details --time 2027-12-21T00:00Z -)"; rc=$?
expected=$'JO61UE JO62QM 150 351 171 39853 171 144 156 348 354 51.187500 13.708333 52.520833 13.375000 150119.562 351.330581 171.068416 07:07 15:00 07:15 14:54\n'
expected+=$'JO61UE JO61UF 5 0 180 39999 180 0 11 270 90 51.187500 13.708333 51.229167 13.708333 4635.511 0.000000 180.000000 07:07 15:00 07:07 14:59\n'
expected+=$'JO61UE JO61UE 0 0 0 40003 180 0 8 0 360 51.187500 13.708333 51.187500 13.708333 0.000 0.000000 0.000000 07:07 15:00 07:07 15:00\n'
expected+=$'JO61UE AD68UT error: Bearing undefined: antipodal points\n'
# Far east the local day begins the evening before in UTC; in the far north
# the sun does not rise at midwinter.
expected+=$'ZZ99ZZ JO61UE 12481 158 324 27522 338 12474 12489 157 159 9.937500 160.125000 51.187500 13.708333 12503512.842 338.000053 35.984525 19:31 07:04 07:07 15:00\n'
expected+=$'JP99AA KP20AA 1039 161 347 38964 341 1033 1045 160 162 69.020833 18.041667 60.020833 24.041667 1042706.902 161.232763 346.666871 Polarnacht Polarnacht 07:26 13:18'
check "details batch: lines" "$expected" "$out"
check "details batch: exit" 1 "$rc"
out="$(printf 'JO61UE JO62QM\n' | "$calc" --details --header "${summer[@]}" -)"
check "details batch: header" "$header"$'\n'"$worked" "$out"
out="$("$calc" --details JO61UE JO62QM)"
case "$out" in *" Polartag"*|*" Polarnacht"*|*[0-2][0-9]:[0-5][0-9]) ;; *) check "details: sun columns for today" "times" "$out" ;; esac
for bad in 2027-02-29T12:00Z 2027-06-21 2027-06-21T12:00; do
    "$calc" --details --time "$bad" JO61UE JO62QM >/dev/null 2>&1; check "details: malformed time $bad, exit 2" 2 "$?"
done
"$calc" --time 2027-06-21T12:00Z JO61UE JO62QM >/dev/null 2>&1; check "time without details: usage, exit 2" 2 "$?"
"$calc" --details JO61UE AD68UT >/dev/null 2>&1; check "details pair: no result, exit 1" 1 "$?"
"$calc" --header JO61UE JO62QM >/dev/null 2>&1; check "header without details: usage, exit 2" 2 "$?"

"$calc" >/dev/null 2>&1; check "no arguments: usage, exit 2" 2 "$?"

# --map writes a whole bitmap file or none at all.
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
bmp_size() {  # file: "width height bits" from the bitmap header, and the file's length
    od -An -t u4 -j 18 -N 8 "$1" | tr -s ' ' | sed 's/^ //;s/ $//'
}
"$calc" --map "$dir/a.bmp" JO61UE JO62QM --size 300 --time 2027-06-21T12:00Z; rc=$?
check "map: exit 0" 0 "$rc"
check "map: file starts BM" "BM" "$(head -c 2 "$dir/a.bmp")"
check "map: 300 x 300" "300 300" "$(bmp_size "$dir/a.bmp")"
check "map: 24-bit rows padded to 4 bytes" $((54 + 300 * 900)) "$(stat -c %s "$dir/a.bmp")"
"$calc" --map "$dir/b.bmp" jo61ue >/dev/null 2>&1; check "map: locator 1 alone, default size" "512 512" "$(bmp_size "$dir/b.bmp")"
echo old > "$dir/keep.bmp"
while IFS='|' read -r name args want; do
    # shellcheck disable=SC2086
    err="$("$calc" --map "$dir/keep.bmp" $args 2>&1 >/dev/null)"; rc=$?
    check "map, $name: exit" 2 "$rc"
    case "$err" in *"$want"*) ;; *) check "map, $name: message" "...$want..." "$err" ;; esac
    check "map, $name: file untouched" old "$(cat "$dir/keep.bmp")"
done <<'CASES'
size too small|JO61UE --size 63|--size
size too large|JO61UE --size 4097|--size
size not a number|JO61UE --size 12x|--size
size missing|JO61UE --size|--size
time malformed|JO61UE --time 2027-06-21T25:00Z|--time
time without zone|JO61UE --time 2027-06-21T12:00|--time
not a locator|JO61U|not a locator
no locator|--size 100|usage
three locators|JO61UE JO62QM JO63AA|usage
CASES
err="$("$calc" --map "$dir/missing/x.bmp" JO61UE 2>&1)"; rc=$?
check "map, unwritable path: exit" 2 "$rc"
case "$err" in *"cannot write"*"missing/x.bmp"*) ;; *) check "map, unwritable path: message" "cannot write ..." "$err" ;; esac
check "map, unwritable path: nothing left" "" "$(ls -A "$dir" | grep -v -e '^a.bmp$' -e '^b.bmp$' -e '^keep.bmp$')"
"$calc" --map "$dir/c.bmp" JO61UE AD68UT >/dev/null 2>&1; check "map, opposite pair: no result, exit 1" 1 "$?"
[ -e "$dir/c.bmp" ]; check "map, opposite pair: no file" 1 "$?"

# --help: the usage on standard output, exit 0; usage errors on stderr, exit 2.
out="$("$calc" --help 2>/dev/null)"; rc=$?
check "help: exit 0" 0 "$rc"
case "$out" in usage:*--locator*--units*) ;; *) check "help: the usage on stdout" "usage naming --locator and --units" "$out" ;; esac
for args in "--frobnicate JO61UE JO62QM" "--units furlong JO61UE JO62QM" "--units" "--chars 6 JO61UE JO62QM" \
            "--locator 50" "--locator 50 12 --details" "--locator 50 12 --chars 7" "JO61UE JO62QM JO63"; do
    out="$("$calc" $args 2>&1 >/dev/null)"; rc=$?
    check "usage error '$args': exit 2" 2 "$rc"
    case "$out" in gitterpeil-calc:*usage:*) ;; *) check "usage error '$args': reason and usage on stderr" "reason, usage" "$out" ;; esac
done

# Every length of locator, and points in decimal degrees, in both forms.
out="$("$calc" JO61 JO62)"
check "four characters" $'111 Km\n0 \u00b0' "$out"
out="$(printf 'JO61UE12 JO62QM55AB\n50.8541,12.9257 JO62QM\nJO61UE JO62qm\n-33.9,151.2 RR99XX99XX\n' | "$calc" -)"; rc=$?
check "lengths and points: batch" $'JO61UE12 JO62QM55AB 151 352\n50.8541,12.9257 JO62QM 188 9\nJO61UE JO62QM 150 351\n-33.9,151.2 RR99XX99XX 13768 0' "$out"
check "lengths and points: exit" 0 "$rc"
out="$("$calc" --details "${summer[@]}" JO61 JO61UE)"
check "details follow the length: a subsquare in its square" \
    "JO61 JO61UE 60 125 306 39943 305 0 153 0 360 51.500000 13.000000 51.187500 13.708333 60370.695 124.885041 305.438189 02:51 19:29 02:50 19:24" "$out"

# --units: every distance in the unit; without it, as ever (the lines above).
out="$("$calc" --units mi JO61UE JO62QM)"
check "units: miles" $'93 mi\n351 \u00b0' "$out"
out="$("$calc" JO61UE JO62QM --units nmi)"
check "units: nautical miles" $'81 nmi\n351 \u00b0' "$out"
check "units: km is the default" "$("$calc" JO61UE JO62QM)" "$("$calc" --units km JO61UE JO62QM)"
out="$(printf 'JO61UE JO62QM\n' | "$calc" --units nmi --details --header "${summer[@]}" -)"
check "units: details in nautical miles" $'loc1 loc2 nmi deg reverse_deg long_nmi long_deg least_nmi greatest_nmi bearing_from bearing_to lat1 lon1 lat2 lon2 wgs84_nmi wgs84_deg wgs84_reverse_deg sunrise1 sunset1 sunrise2 sunset2\nJO61UE JO62QM 81 351 171 21519 171 78 84 348 354 51.187500 13.708333 52.520833 13.375000 81.0580787 351.330581 171.068416 02:50 19:24 02:43 19:33' "$out"

# --locator: the locator of a point, 6 characters unless --chars says otherwise.
check "locator of a point" "JO60LU" "$("$calc" --locator 50.8541 12.9257)"
check "locator: 10 characters" "JO60LU14CX" "$("$calc" --locator 50.8541 12.9257 --chars 10)"
check "locator: 4 characters, the south pole" "AA00" "$("$calc" --chars 4 --locator -90 -180)"
check "locator: the north pole at 180" "RR99XX99" "$("$calc" --locator 90 180 --chars 8)"

# Bad places: a message naming the text on stderr, exit 2; a batch goes on.
for bad in 91,0 0,-180.5 nan,0 0,inf 50.8, ,12 50,8541,12,9257 JO61UE1 JO61U JO61UE12AB34 JO61UE1A JS61 JO61UE12AY; do
    err="$("$calc" "$bad" JO62QM 2>&1 >/dev/null)"; rc=$?
    check "bad place $bad: exit 2" 2 "$rc"
    case "$err" in "gitterpeil-calc: '$bad'"*) ;; *) check "bad place $bad: named on stderr" "gitterpeil-calc: '$bad': ..." "$err" ;; esac
done
for bad in "91 0" "0 181" "nan 0" "50,8 12"; do
    "$calc" --locator $bad >/dev/null 2>&1; check "locator of a bad point '$bad': exit 2" 2 "$?"
done
out="$(printf 'JO61 JO62\n91,0 JO62\nJO61UE JO62QM\n' | "$calc" - 2>"$tmp_err")"; rc=$?
check "batch goes on after a bad place" $'JO61 JO62 111 0\n91,0 JO62 error: not a locator\nJO61UE JO62QM 150 351' "$out"
check "batch with a bad place: exit 2" 2 "$rc"
check "batch: the bad place named on stderr" "gitterpeil-calc: '91,0': the latitude must lie within -90..90" "$(cat "$tmp_err")"

# The WGS84 columns against GeographicLib, to the millimetre and 1e-6 degree,
# from the centres worked out here from the texts.
if /usr/bin/python3 -c 'import geographiclib' 2>/dev/null; then
    printf 'JO61UE JO62QM\nJO61UE12AB FN31PR\nAA00 RR99\n-41.3,174.8 40.4,-3.7\n0,0 0.5,179.7\nJR09 JA09\n' |
        "$calc" --details - | /usr/bin/python3 -c '
import sys
from geographiclib.geodesic import Geodesic
def centre(text):
    if "," in text:
        return tuple(map(float, text.split(",")))
    lat, lon, size = -90.0, -180.0, (10.0, 20.0)
    for i in range(0, len(text), 2):
        base, step = ("A", 18 if i == 0 else 24) if i % 4 == 0 else ("0", 10)
        size = (size[0] / step, size[1] / step) if i else size
        lon += (ord(text[i]) - ord(base)) * size[1]
        lat += (ord(text[i + 1]) - ord(base)) * size[0]
    return lat + size[0] / 2, lon + size[1] / 2
bad = 0
for line in sys.stdin:
    f = line.split()
    (lat1, lon1), (lat2, lon2) = centre(f[0]), centre(f[1])
    s, a1, a2 = map(float, f[15:18])
    r = Geodesic.WGS84.Inverse(lat1, lon1, lat2, lon2)
    gap = lambda a, b: abs((a - b + 180) % 360 - 180)
    if abs(s - r["s12"]) > 0.0005 or gap(a1, r["azi1"]) > 1e-6 or gap(a2, r["azi2"] + 180) > 1e-6:
        bad += 1
        print("WGS84 differs:", line.strip(), r["s12"], r["azi1"], r["azi2"] + 180)
sys.exit(bad)'
    check "WGS84 columns agree with GeographicLib" 0 "$?"
fi

[ "$failures" -eq 0 ] && echo "all command-line checks passed"
exit $((failures > 0))
