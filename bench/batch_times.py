#!/usr/bin/env python3
"""CPU time per pair of batch commands over the same pairs, in alternating
runs, printed as medians and ratios to the last command (the baseline).

    batch_times.py PAIRS_FILE RUNS NAME=COMMAND... BASELINE_NAME=COMMAND

Each command reads PAIRS_FILE on standard input ('-' is its argument). The
CPU time is the process's user + system time from wait4, which Linux keeps
to the microsecond (a process timer of 10 ms would not resolve 1e4 pairs).
One unmeasured run of each comes first, warming the page cache and the
libraries.
"""

import os
import statistics
import subprocess
import sys


def cpu_seconds(argv, pairs_file):
    with open(pairs_file, "rb") as stdin, open(os.devnull, "wb") as stdout:
        process = subprocess.Popen(argv, stdin=stdin, stdout=stdout, stderr=subprocess.DEVNULL)
        _, _, usage = os.wait4(process.pid, 0)
    return usage.ru_utime + usage.ru_stime


def main():
    if len(sys.argv) < 5:
        sys.exit(__doc__)
    pairs_file, runs = sys.argv[1], int(sys.argv[2])
    commands = [arg.split("=", 1) for arg in sys.argv[3:]]
    with open(pairs_file, "rb") as f:
        pairs = sum(1 for _ in f)
    for _, command in commands:
        cpu_seconds(command.split(), pairs_file)
    times = {name: [] for name, _ in commands}
    for _ in range(runs):
        for name, command in commands:
            times[name].append(cpu_seconds(command.split(), pairs_file))
    baseline = commands[-1][0]
    base = statistics.median(times[baseline])
    load = os.getloadavg()[0]
    for name, _ in commands:
        median = statistics.median(times[name])
        print("%8d pairs  %-28s %8.1f ns/pair  (median of %d runs, %.1f ms)  ratio to %s %.2f  load %.1f"
              % (pairs, name, median / pairs * 1e9, runs, median * 1e3, baseline, median / base, load))


if __name__ == "__main__":
    main()
