"""Start-up and calculation figures of gitterpeil.exe under Wine (not a test).

    tests/e2e/isolate.sh python3 tests/e2e/bench_startup.py [--build build/win64] [--win32-build build/win32]

Start-up: from CreateProcess (in the driver) to the main window shown and
idle (WaitForInputIdle: its thread has found its queue empty, so every window
has been painted, and it answers a sent message),
against two baselines in the same Wine, in turn, round after round: the
smallest window program, and the same with COM and the common controls
initialised (what the program must do at start-up as well). Peak memory is
the peak working set of each process while its window is up.

Calculation: "Berechnung starten" clicked with a sent BM_CLICK in the timing
build of the program (gitterpeil-timed.exe), which times itself from the
click's arrival until the labels are set and the pointer is painted, and until
the handler returns (registry written, focus moved). Two series: results whose
texts keep their widths, and results whose texts change width (the labels are
resized). The driver's own figure, with the cross-process round trip and the
button's own mouse handling, is printed beside them.
"""

import argparse
import os
import statistics
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import gitterpeil_e2e as e2e  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
BASELINE_TITLE = "Baseline"


def start_and_measure(session, exe, title, end):
    driver = session.driver
    driver.launch(exe, os.path.dirname(exe))
    times = driver.wait_window(title)
    memory = driver.memory()
    end()
    code = driver.exited(10000)
    if code is None:
        raise RuntimeError("%s did not end" % exe)
    return times.idle_ms, memory.peak_working_set


def median_line(name, values, unit, scale=1.0):
    return "%-34s median %9.1f %s  (min %.1f, max %.1f, n=%d)" % (
        name, statistics.median(values) / scale, unit, min(values) / scale, max(values) / scale, len(values))


# Calculations whose result texts keep their widths (the pointer turns), and
# calculations whose texts change width, so that the result labels are
# resized.
CLICK_SERIES = [
    ("results of equal width", [("JO61UE", "JO62QM"), ("JO62QM", "JO61UE")]),
    ("results changing width", [("JO61UE", "JO62QM"), ("JO61UE", "FN31PR")]),
]


def click_figures(session, timed_exe, times_file, rounds):
    """Clicks on "Berechnung starten" in the timing build of the program. The
    program times itself from the click's arrival to the pointer painted
    (labels set) and to the handler's end; the driver times the sent BM_CLICK
    round trip around it."""
    driver = session.driver
    driver.launch(timed_exe, os.path.dirname(timed_exe))
    driver.wait_window(e2e.MAIN_TITLE)
    figures = []
    for name, pairs in CLICK_SERIES:
        pings, clicks, painted, handler = [], [], [], []
        for n in range(rounds):
            loc1, loc2 = pairs[n % len(pairs)]
            driver.set_text(e2e.ID.IDC_LOCATOR1, loc1)
            driver.set_text(e2e.ID.IDC_LOCATOR2, loc2)
            with open(times_file, "a"):
                pass
            before = open(times_file).read().splitlines()
            pings.append(driver.ping_micros())
            result = driver.click(e2e.ID.IDC_CALCULATE)
            if result.outcome != "done":
                raise RuntimeError("the calculation opened a box: %s" % (result,))
            clicks.append(result.micros)
            lines = open(times_file).read().splitlines()[len(before):]
            if len(lines) != 1 or not lines[0].startswith("click "):
                raise RuntimeError("expected one timing line per click, got %r" % (lines,))
            to_paint, to_end = (float(v) for v in lines[0].split()[1:])
            painted.append(to_paint)
            handler.append(to_end)
        texts = driver.text(e2e.ID.IDC_DISTANCE), driver.text(e2e.ID.IDC_BEARING)
        figures.append((name, texts, pings, clicks, painted, handler))
    driver.menu(e2e.ID.IDM_QUIT)
    driver.exited(10000)
    return figures


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default=os.environ.get("GP_WIN64_BUILD", os.path.join(ROOT, "build", "win64")))
    parser.add_argument("--win32-build", default=os.path.join(ROOT, "build", "win32"))
    parser.add_argument("--pairs", type=int, default=12)
    parser.add_argument("--clicks", type=int, default=30)
    args = parser.parse_args()
    if not e2e.e2e_available():
        sys.exit("bench_startup.py runs inside tests/e2e/isolate.sh")

    build = os.path.abspath(args.build)
    os.environ.setdefault("GP_EXE", os.path.join(build, "app", "gitterpeil.exe"))
    os.environ.setdefault("GP_DRIVER", os.path.join(build, "tests", "e2e", "driver", "e2e-driver.exe"))
    baselines = {
        "minimal": os.path.join(build, "tests", "e2e", "baseline", "e2e-baseline-minimal.exe"),
        "COM": os.path.join(build, "tests", "e2e", "baseline", "e2e-baseline-com.exe"),
    }

    times_file = os.path.join(os.environ["GP_E2E_WORK"], "bench-times.txt")
    if os.path.exists(times_file):
        os.remove(times_file)
    os.environ["GP_BENCH_TIMES"] = e2e.windows_path(times_file)
    session = e2e.WineSession("bench-startup")
    try:
        driver = session.start()
        app = session.install_app()
        candidates = [("gitterpeil.exe", app, e2e.MAIN_TITLE, lambda: driver.menu(e2e.ID.IDM_QUIT))]
        for name, exe in baselines.items():
            candidates.append(("baseline " + name, exe, BASELINE_TITLE, lambda: driver.close(BASELINE_TITLE)))
        for _, exe, title, end in candidates:  # warm-up round, not counted
            start_and_measure(session, exe, title, end)
        startup = {name: [] for name, _, _, _ in candidates}
        memory = {name: [] for name, _, _, _ in candidates}
        for n in range(args.pairs):
            order = candidates if n % 2 == 0 else list(reversed(candidates))
            for name, exe, title, end in order:
                ms, peak = start_and_measure(session, exe, title, end)
                startup[name].append(ms)
                memory[name].append(peak)
        timed = os.path.join(build, "app", "gitterpeil-timed.exe")
        click_series = click_figures(session, timed, times_file, args.clicks)
    finally:
        session.stop()

    print("Start-up to main window shown and idle (x86_64 under Wine, %d rounds):" % args.pairs)
    for name in startup:
        print("  " + median_line(name, startup[name], "ms"))
    app_ms = statistics.median(startup["gitterpeil.exe"])
    for name in baselines:
        print("  time ratio gitterpeil.exe / baseline %-8s %.3f" % (name, app_ms / statistics.median(
            startup["baseline " + name])))
    print("Peak working set:")
    for name in memory:
        print("  " + median_line(name, memory[name], "MiB", 1024 * 1024))
    app_mem = statistics.median(memory["gitterpeil.exe"])
    for name in baselines:
        print("  memory ratio gitterpeil.exe / baseline %-6s %.3f" % (name, app_mem / statistics.median(
            memory["baseline " + name])))
    print("Calculation click, timed inside gitterpeil-timed.exe from the click's arrival:")
    for name, texts, pings, clicks, painted, handler in click_series:
        print("  %s (last: %s, %s), %d clicks:" % (name, texts[0], texts[1], len(clicks)))
        print("    " + median_line("until labels set, pointer painted", painted, "us"))
        print("    " + median_line("until the handler returned", handler, "us"))
        print("    " + median_line("driver: sent BM_CLICK round trip", clicks, "us"))
        print("    " + median_line("driver: plain sent message", pings, "us"))
    print("Executable sizes:")
    for label, path in [("x86_64", os.environ["GP_EXE"]),
                        ("i686", os.path.join(os.path.abspath(args.win32_build), "app", "gitterpeil.exe"))]:
        size = os.path.getsize(path) if os.path.isfile(path) else None
        print("  %-7s %s" % (label, "%d bytes (%s)" % (size, path) if size else "not built (%s)" % path))


if __name__ == "__main__":
    main()
