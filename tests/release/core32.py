#!/usr/bin/env python3
"""The calculation core built as 32-bit x86 code, run under qemu-i386 and
compared with the same core built as x86-64 code under qemu-x86_64.

    core32.py unit-tests QEMU_X86_64 UNIT_TESTS QEMU_I386 CALC_TESTS_I386
        runs the calculation's unit tests of both builds; fails on a test that
        fails in the 32-bit build alone
    core32.py pairs QEMU_X86_64 CALC QEMU_I386 CALC_I386 [COUNT]
        runs the same locator pairs through both builds of gitterpeil-calc;
        fails on every pair whose whole kilometres or degrees (or whose
        failure) differ

Both run under the emulator because its x87 sine and cosine are computed in
double precision, which changes the last bits and so, for some of the hard
pairs below and for a unit test that hangs on the sign of sin(pi), the
answer. Under one emulator, a difference can only come from the 32-bit code.
What the emulator alone changes (x86-64 on this machine's own x87 against
emulated) is printed.

The pairs: random ones over the whole grid, and the hard places, where the
x87 unit's last bits decide: equal and neighbouring locators, antipodes and
their neighbours, pairs over a pole and pairs on one meridian.
"""

import random
import string
import subprocess
import sys

FIELDS, SQUARES, SUBSQUARES = string.ascii_uppercase[:18], string.digits, string.ascii_uppercase[:24]


def locator(rng):
    return "".join(rng.choice(alphabet) for alphabet in (FIELDS, FIELDS, SQUARES, SQUARES, SUBSQUARES, SUBSQUARES))


def grid(loc):
    """loc's subsquare as (longitude index in 1/12 degrees, latitude index in 1/24 degrees)."""
    return ((FIELDS.index(loc[0]) * 10 + int(loc[2])) * 24 + SUBSQUARES.index(loc[4]),
            (FIELDS.index(loc[1]) * 10 + int(loc[3])) * 24 + SUBSQUARES.index(loc[5]))


def locator_at(lon, lat):
    lon, lat = lon % 4320, min(max(lat, 0), 4319)
    return (FIELDS[lon // 240] + FIELDS[lat // 240] + str(lon // 24 % 10) + str(lat // 24 % 10) +
            SUBSQUARES[lon % 24] + SUBSQUARES[lat % 24])


def pairs(count):
    rng = random.Random(20260101)
    result = []
    for _ in range(count):
        a = locator(rng)
        lon, lat = grid(a)
        kind = rng.randrange(5)
        if kind == 0:
            b = locator(rng)
        elif kind == 1:  # the same, or a neighbour
            b = locator_at(lon + rng.randrange(-1, 2), lat + rng.randrange(-1, 2))
        elif kind == 2:  # the antipode (no result), or next to it
            b = locator_at(lon + 2160 + rng.randrange(-1, 2), 4319 - lat + rng.randrange(-1, 2))
        elif kind == 3:  # over a pole: the opposite meridian
            b = locator_at(lon + 2160, rng.randrange(4320))
        else:  # the same meridian: due north or south
            b = locator_at(lon, rng.randrange(4320))
        result.append("%s %s\n" % (a, b))
    return "".join(result)


def run(argv, text):
    return subprocess.run(argv + ["-"], input=text, capture_output=True, text=True).stdout.splitlines()


def failed_tests(argv):
    """Names of the GoogleTest tests that failed, and whether the run ended normally."""
    out = subprocess.run(argv + ["--gtest_brief=1"], capture_output=True, text=True).stdout
    failed = {line.split()[3] for line in out.splitlines() if line.startswith("[  FAILED  ] ") and
              len(line.split()) > 3 and "." in line.split()[3]}
    return failed, "[==========]" in out


def unit_tests(qemu64, tests64, qemu32, tests32):
    listing = subprocess.run([qemu32, tests32, "--gtest_list_tests"], capture_output=True, text=True,
                             check=True).stdout
    names, suite = [], ""
    for line in listing.splitlines():
        if not line.startswith(" "):
            suite = line.strip()
        else:
            names.append(suite + line.split()[0])
    if not names:
        print("FAULT: the 32-bit unit tests list no test")
        return 1
    emulated, ended64 = failed_tests([qemu64, tests64, "--gtest_filter=" + ":".join(names)])
    i386, ended32 = failed_tests([qemu32, tests32])
    faults = [] if ended64 and ended32 else ["a run did not finish"]
    faults += ["%s fails in the 32-bit build only" % name for name in sorted(i386 - emulated)]
    for name in sorted(emulated):
        print("fails in both builds under the emulator, so not through the 32-bit code: %s" % name)
    print("%d calculation tests, %d failing in the 32-bit build, %d in the x86-64 build under the emulator"
          % (len(names), len(i386), len(emulated)))
    for fault in faults:
        print("FAULT: " + fault)
    return 1 if faults else 0


def compare_pairs(qemu64, calc64, qemu32, calc32, count):
    text = pairs(count)
    real, emulated, i386 = run([calc64], text), run([qemu64, calc64], text), run([qemu32, calc32], text)
    if not len(real) == len(emulated) == len(i386) == count:
        print("FAULT: %d pairs in, %d, %d and %d lines out" % (count, len(real), len(emulated), len(i386)))
        return 1
    differing = [(a, b) for a, b in zip(emulated, i386) if a != b]
    for a, b in differing:
        print("differs: x86-64 '%s', i386 '%s'" % (a, b))
    print("%d pairs (%d without a result): %d differ between x86-64 and i386 under the emulator; "
          "the emulator's x87 alone changes %d" % (count, sum("error" in line for line in real), len(differing),
                                                    sum(a != b for a, b in zip(real, emulated))))
    return 1 if differing else 0


def main():
    if len(sys.argv) >= 6 and sys.argv[1] == "unit-tests":
        return unit_tests(*sys.argv[2:6])
    if len(sys.argv) >= 6 and sys.argv[1] == "pairs":
        return compare_pairs(*sys.argv[2:6], int(sys.argv[6]) if len(sys.argv) > 6 else 20000)
    sys.exit(__doc__)


if __name__ == "__main__":
    sys.exit(main())
