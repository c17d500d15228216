"""Map window figures of gitterpeil.exe under Wine (not a test).

    tests/e2e/isolate.sh python3 tests/e2e/bench_map.py [--build build/win64] [--rounds 8] [--dpi 96 144]
        [--sizes 480 640]

First open: in a fresh start of the program, after one calculation, the
command "Karte" sent to the main window: from the press until the handler
returned and until the map window and its controls are painted (the
driver's press_show), for each stored map size (MapSize, 96-dpi pixels).
The first round is a warm-up and not counted.

Resize: the open map window resized in 40 steps from its size to twice
its width and height (each step handed to the program's thread without
waiting, the next one once the window is painted), with WM_NULL sent all
the while: the slowest answer, and the time of the whole sweep. Two ways:
each step drawn at its size (a program resizing the window), and as a drag
of the frame (between WM_ENTERSIZEMOVE and WM_EXITSIZEMOVE, where the map
is stretched and drawn at its size when the drag ends, which counts as one
answer).

The full redraw and the minute update of the picture itself are figures of
build/native/bench/map-bench (native, the same code). Start-up does not run
map code: see bench_startup.py.
"""

import argparse
import os
import statistics
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import gitterpeil_e2e as e2e  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
ID = e2e.ID
LIMIT_FIRST_OPEN_MS = 60
LIMIT_ANSWER_MS = 50


def load():
    return "load average %.2f %.2f %.2f" % os.getloadavg()


def start_with(driver, session, size):
    driver.reg_delete(e2e.SETTINGS_KEY)
    for name, value in (("LastLoc1", "JO61UE"), ("LastLoc2", "FN31PR")):
        driver.reg_set(e2e.SETTINGS_KEY, name, "REG_SZ", value)
    driver.reg_set(e2e.SETTINGS_KEY, "MapSize", "REG_DWORD", str(size))
    session.launch_app()
    if driver.click(ID.IDC_CALCULATE).outcome != "done":
        raise RuntimeError("the calculation opened a box")


def quit_program(driver):
    driver.menu(ID.IDM_QUIT)
    if driver.exited(10000) != 0:
        raise RuntimeError("the program did not end")


def measure(dpi, sizes, rounds):
    session = e2e.WineSession("bench_map_%d" % dpi, dpi=dpi)
    driver = session.start()
    try:
        opens = {size: [] for size in sizes}
        sweeps = {False: [], True: []}
        for n in range(rounds + 1):
            for size in sizes if n % 2 == 0 else list(reversed(sizes)):
                start_with(driver, session, size)
                shown = driver.press_show("menu", ID.IDM_MAP, e2e.MAP_TITLE)
                if n:
                    opens[size].append(shown)
                if n and size == sizes[0]:
                    for drag in (False, True) if n % 2 else (True, False):
                        client = driver.client(e2e.MAP_TITLE).window
                        sweeps[drag].append(driver.resize_sweep(e2e.MAP_TITLE, (client.width, client.height),
                                                                (2 * client.width, 2 * client.height), 40, drag))
                        driver.resize(e2e.MAP_TITLE, client.width, client.height)
                quit_program(driver)
        return opens, sweeps
    finally:
        session.stop()


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default=os.path.join(ROOT, "build", "win64"))
    parser.add_argument("--rounds", type=int, default=8)
    parser.add_argument("--dpi", type=int, nargs="+", default=[96, 144])
    parser.add_argument("--sizes", type=int, nargs="+", default=[480, 640])
    args = parser.parse_args()
    os.environ.setdefault("GP_EXE", os.path.join(args.build, "app", "gitterpeil.exe"))
    os.environ.setdefault("GP_DRIVER", os.path.join(args.build, "tests", "e2e", "driver", "e2e-driver.exe"))
    os.environ.setdefault("GP_E2E_WORK", "/tmp")
    if not e2e.e2e_available():
        sys.exit("run inside tests/e2e/isolate.sh")
    for dpi in args.dpi:
        print("%d dpi (%s)" % (dpi, load()), flush=True)
        opens, sweeps = measure(dpi, args.sizes, args.rounds)
        for size, shown in opens.items():
            handled = statistics.median(s.handled_ms for s in shown)
            painted = statistics.median(s.painted_ms for s in shown)
            print("  first open, map %d px at 96 dpi: handled %.1f ms, painted %.1f ms (median of %d; max %.1f; "
                  "limit %d ms)" % (size, handled, painted, len(shown), max(s.painted_ms for s in shown),
                                    LIMIT_FIRST_OPEN_MS))
        for drag, runs in sorted(sweeps.items()):
            slowest = [s[0] for s in runs]
            print("  resize in 40 steps to twice the size, %s: slowest answer %.1f ms (worst of %d sweeps; "
                  "median %.1f; limit %d ms), %.0f answers, sweep %.0f ms (median)"
                  % ("as a drag of the frame" if drag else "each step drawn at its size", max(slowest), len(runs),
                     statistics.median(slowest), LIMIT_ANSWER_MS, statistics.median(s[1] for s in runs),
                     statistics.median(s[2] for s in runs)))
        print("  (%s)" % load(), flush=True)


if __name__ == "__main__":
    main()
