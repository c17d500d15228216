"""Rotator poll benchmark: the round trip of one position question ("p") of
the program's rotator client to the real rotctld -m 1 on loopback, on the
connection that stands (its first question, which connects and reads the
limits, shown apart). Not a test; prints figures in ms (rotator_probe.exe
measures whole milliseconds on the steady clock, from Send to the report).

Runs inside the e2e namespace, as root:

    tests/e2e/isolate.sh python3 tests/e2e/bench_rotator_poll.py --build build/win64 [--questions 60]
"""

import argparse
import os
import statistics
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from rotator_server import Rotctld  # noqa: E402


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", required=True, help="the x86_64 Windows build directory")
    parser.add_argument("--questions", type=int, default=60)
    args = parser.parse_args()
    probe = os.path.join(os.path.abspath(args.build), "tests", "e2e", "rotator_probe", "rotator_probe.exe")
    if not os.environ.get("GP_E2E_TEMPLATE"):
        sys.exit("run inside tests/e2e/isolate.sh")
    build = os.path.abspath(args.build)
    os.environ.setdefault("GP_EXE", os.path.join(build, "app", "gitterpeil.exe"))
    os.environ.setdefault("GP_DRIVER", os.path.join(build, "tests", "e2e", "driver", "e2e-driver.exe"))
    from gitterpeil_e2e import WineSession

    session = WineSession("bench_rotator_poll")
    session.start_console()
    rotctld = Rotctld(tempfile.mkdtemp())
    try:
        result = session.run(probe, ["@localhost:%d" % rotctld.port] + ["p"] * (args.questions + 1), timeout=120)
    finally:
        rotctld.stop()
        session.stop()
    times = [int(line.split("\t")[3]) for line in result.stdout.decode("cp1252").splitlines()
             if line.startswith("report\t") and line.split("\t")[4] == "ok"]
    if len(times) != args.questions + 1:
        sys.exit("%d of %d questions answered:\n%s" % (len(times), args.questions + 1, result.stdout.decode()))
    first, rest = times[0], times[1:]
    print("first question (lookup, connect, \\dump_state, p): %d ms" % first)
    print("p on the standing connection, %d questions: median %.1f ms, max %d ms" %
          (len(rest), statistics.median(rest), max(rest)))


if __name__ == "__main__":
    main()
