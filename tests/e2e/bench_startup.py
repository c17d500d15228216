"""Start-up and calculation figures of gitterpeil.exe under Wine (not a test).

    tests/e2e/isolate.sh python3 tests/e2e/bench_startup.py [--build build/win64] [--win32-build build/win32]

Start-up: from CreateProcess (in the driver) to the main window shown and
idle (it has answered three sent messages, so its first paint is done),
against two baselines in the same Wine, in turn, round after round: the
smallest window program, and the same with COM and the common controls
initialised (what the program must do at start-up as well). Peak memory is
the peak working set of each process while its window is up.

Calculation: "Berechnung starten" clicked with a sent BM_CLICK; the driver
times it until the click handler has returned (labels set, pointer drawn and
painted), and once more until two further sent messages were answered (the
labels' own repaint included). A plain sent message gives the cost of the
message round trip itself.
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


def click_figures(session, rounds):
    driver = session.driver
    session.launch_app()
    driver.set_focus(e2e.ID.IDC_EDIT1)
    driver.type("JO61UE")
    driver.type("JO62QM")
    pings, clicks, with_paint = [], [], []
    for _ in range(rounds):
        pings.append(driver.ping_micros())
        result = driver.click(e2e.ID.IDC_BUTTON1)
        if result.outcome != "done":
            raise RuntimeError("the calculation opened a box: %s" % (result,))
        clicks.append(result.micros)
        # The labels repaint on the next round of the loop; two answered
        # messages later they have.
        paint = driver.ping_micros() + driver.ping_micros()
        with_paint.append(result.micros + paint)
    texts = driver.text(e2e.ID.IDC_FORM1_LABEL5), driver.text(e2e.ID.IDC_FORM1_LABEL6)
    driver.menu(e2e.ID.IDM_QUIT)
    driver.exited(10000)
    return pings, clicks, with_paint, texts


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
        pings, clicks, with_paint, texts = click_figures(session, args.clicks)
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
    print("Calculation click (%s, %s), %d clicks:" % (texts[0], texts[1], len(clicks)))
    print("  " + median_line("sent message round trip", pings, "us"))
    print("  " + median_line("BM_CLICK until handler returned", clicks, "us"))
    print("  " + median_line("same, labels repainted", with_paint, "us"))
    print("  handler alone (click minus round trip): median %.1f us" % (
        statistics.median(clicks) - statistics.median(pings)))
    print("Executable sizes:")
    for label, path in [("x86_64", os.environ["GP_EXE"]),
                        ("i686", os.path.join(os.path.abspath(args.win32_build), "app", "gitterpeil.exe"))]:
        size = os.path.getsize(path) if os.path.isfile(path) else None
        print("  %-7s %s" % (label, "%d bytes (%s)" % (size, path) if size else "not built (%s)" % path))


if __name__ == "__main__":
    main()
