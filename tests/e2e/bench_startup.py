"""Start-up, memory, first-use and calculation figures of gitterpeil.exe under Wine (not a test).

    tests/e2e/isolate.sh python3 tests/e2e/bench_startup.py [--build build/win64] [--win32-build build/win32]
        [--dpi 96 144] [--rounds 16] [--first-use-rounds 8] [--clicks 30] [--reference-build DIR]
        [--keep-traces DIR] [--parts startup first-use server clicks]

Each dpi runs in a Wine of its own: Wine takes the system dpi from
HKCU\\Control Panel\\Desktop\\LogPixels when its server starts, so the value is
written into the fresh prefix and the server ended before anything runs.

Start-up: from CreateProcess (in the driver) to the main window shown and
idle (WaitForInputIdle: its thread has found its queue empty, so every window
has been painted; then it answers a sent message), against three baselines in
the same Wine, in turn, round after round, the order reversed every other
round:
  dialog   the same main window built the standard way, from a dialog
           template (baseline/dialog.cpp): same 24 controls, places, texts,
           fonts, menu with its shortcuts, icon, manifest, settings read;
           scaled by the dialog manager at other dpi; like the program it
           defers COM and the link's tooltip and disables the input method
  dialog (eager)  the dialog twin of earlier figures: COM and the tooltip
           at start, the input method's window, a hidden 25th control, a
           short menu without shortcuts
  minimal  the smallest window program (one window): the floor
  COM      the same with COM, the common controls, a registry key and a font
Time ratios are printed as the ratio of the medians and as the median of the
ratios within each round (runs next to each other share the machine's load,
which drifts); the machine's load average is printed with the figures.
Beside them: the floor's own ratio to the dialog twin (no program with a
window gets below it), and what the program and the twin cost above the floor
in each round, and the ratio of those.
Peak memory is the peak working set of each process while its window is up.

First use: in a fresh start of the program, the about window (menu "Info")
and the news window ("News abrufen", whose request finds no server and fails
at once), each once, the order changing every round: from the press (sent to
the program) until the handler returned, and until the window and its
controls are painted (see the driver's press_show).

Server requests: in a separate run that is not timed, the Wine server
writes every request (WINEDEBUG=+server); counted for the program's threads
from the launch to the main window shown and idle, one start of each, and for
the first press of each secondary window.

Calculation: "Berechnung starten" clicked with a sent BM_CLICK in the timing
build of the program (gitterpeil-timed.exe), which times itself from the
click's arrival until the labels are set and the pointer is painted, and until
the handler returns (registry written, focus moved). Two series: results whose
texts keep their widths, and results whose texts change width (the labels are
resized). The driver's own figure, with the cross-process round trip and the
button's own mouse handling, is printed beside them.

--parts measures only the parts named (all four by default).

--keep-traces keeps the server traces, with the ids of the processes counted.

--reference-build names a second x86_64 build (for example of an earlier
version) whose gitterpeil.exe is measured in the same runs, alternating with
the first; its control IDs are read from its own source tree.
"""

import argparse
import collections
import os
import re
import shutil
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import gitterpeil_e2e as e2e  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
BASELINE_TITLE = "Baseline"
BASELINES = [
    ("dialog", "e2e-baseline-dialog.exe", e2e.MAIN_TITLE),
    ("dialog (eager)", "e2e-baseline-dialog-eager.exe", e2e.MAIN_TITLE),
    ("minimal", "e2e-baseline-minimal.exe", BASELINE_TITLE),
    ("COM", "e2e-baseline-com.exe", BASELINE_TITLE),
]
TARGET_TIME_RATIO = 0.75
TARGET_MEMORY_RATIO = 1.3

# The controls and commands the benchmark uses, found in app/ControlIds.h by
# their role: the numbered names, or names that say the role.
ROLES = {
    "locator1": r"IDC_(EDIT1|LOCATOR_?1(_?EDIT)?)",
    "locator2": r"IDC_(EDIT2|LOCATOR_?2(_?EDIT)?)",
    "calculate": r"IDC_(BUTTON1|CALCULATE(_?BUTTON)?|CALC(_?BUTTON)?)",
    "news": r"IDC_(BUTTON2|NEWS(_?BUTTON)?)",
    "distance": r"IDC_(FORM1_LABEL5|DISTANCE(_?LABEL)?)",
    "bearing": r"IDC_(FORM1_LABEL6|BEARING(_?LABEL)?)",
    "quit": r"IDM_(QUIT|EXIT)",
    "about": r"IDM_(INFO|ABOUT)",
}


def ids_by_role(header):
    names = e2e._read_ids(header)
    ids = {}
    for role, pattern in ROLES.items():
        found = [name for name in names if re.fullmatch(pattern, name)]
        if len(found) != 1:
            sys.exit("%s: expected one ID for the %s (%s), found %s" % (header, role, pattern, found or "none"))
        ids[role] = names[found[0]]
    return ids


def source_of_build(build):
    with open(os.path.join(build, "CMakeCache.txt")) as f:
        for line in f:
            if line.startswith("CMAKE_HOME_DIRECTORY:"):
                return line.split("=", 1)[1].strip()
    sys.exit("%s: no source directory in its CMakeCache.txt" % build)


# What is started: ids are a program's control IDs by role, None for a
# baseline (which is ended by closing its window); folder is where it is kept
# in the prefix.
Candidate = collections.namedtuple("Candidate", "name exe title ids folder")


class DpiSession(e2e.WineSession):
    """A test Wine whose system dpi is set before its server starts."""

    def __init__(self, name, dpi):
        super().__init__(name)
        self.dpi = dpi

    def _copy_template(self):
        super()._copy_template()
        self._wine("reg", "add", r"HKCU\Control Panel\Desktop", "/v", "LogPixels", "/t", "REG_DWORD", "/d",
                   str(self.dpi), "/f")
        subprocess.run(["wineserver", "-k"], env=self.env, check=False, timeout=30)
        subprocess.run(["wineserver", "-w"], env=self.env, check=False, timeout=30)

    def install(self, candidates):
        """The candidates copied into the prefix, as a user keeps a program."""
        installed = []
        for c in candidates:
            folder = os.path.join(self.prefix, "drive_c", c.folder)
            os.makedirs(folder, exist_ok=True)
            installed.append(c._replace(exe=shutil.copy2(c.exe, folder)))
        return installed


def end_window(driver, candidate):
    if candidate.ids is None:
        driver.close(candidate.title)
    else:
        driver.menu(candidate.ids["quit"])
    code = driver.exited(10000)
    if code != 0:
        raise RuntimeError("%s ended with %s" % (candidate.name, code))


def wait_shown(driver, candidate):
    try:
        return driver.wait_window(candidate.title)
    except e2e.DriverError as error:
        raise RuntimeError("%s: %s (exit code %s)" % (candidate.name, error, driver.exited(0))) from error


def start_and_measure(driver, candidate):
    driver.launch(candidate.exe, os.path.dirname(candidate.exe))
    times = wait_shown(driver, candidate)
    memory = driver.memory()
    end_window(driver, candidate)
    return times.idle_ms, memory.peak_working_set


def median_line(name, values, unit, scale=1.0):
    return "%-34s median %9.1f %s  (min %.1f, max %.1f, n=%d)" % (
        name, statistics.median(values) / scale, unit, min(values) / scale, max(values) / scale, len(values))


def ratio(values, baseline):
    return statistics.median(values) / statistics.median(baseline)


def paired_ratio(values, baseline):
    """The median of the ratios within each round: runs next to each other
    share the load of the machine, which drifts over a run."""
    return statistics.median(v / b for v, b in zip(values, baseline))


def startup_figures(session, candidates, rounds):
    driver = session.driver
    clients = {}
    for c in candidates:  # warm-up round, not counted; the client areas as shown
        driver.launch(c.exe, os.path.dirname(c.exe))
        wait_shown(driver, c)
        clients[c.name] = driver.client(c.title)
        end_window(driver, c)
    startup = {c.name: [] for c in candidates}
    memory = {c.name: [] for c in candidates}
    for n in range(rounds):
        for c in candidates if n % 2 == 0 else list(reversed(candidates)):
            ms, peak = start_and_measure(driver, c)
            startup[c.name].append(ms)
            memory[c.name].append(peak)
    return startup, memory, clients


def wait_main_back(driver, program):
    """Not timed: the main window given back after a secondary window closed."""
    deadline = time.monotonic() + 3
    while True:
        state = driver.window_state(program.title)
        if state.visible and state.enabled and not state.iconic:
            return
        if time.monotonic() > deadline:
            raise RuntimeError("%s: the main window did not come back" % program.name)
        time.sleep(0.01)


PARTS = ["startup", "first-use", "server", "clicks"]

SECONDARY = [("about", "menu", "about", e2e.ABOUT_TITLE), ("news", "click", "news", e2e.NEWS_TITLE)]


def first_use_figures(session, programs, rounds):
    """{program: {window: [(handled ms, painted ms)]}}, each window's first press in a fresh start."""
    driver = session.driver
    figures = {p.name: {w[0]: [] for w in SECONDARY} for p in programs}
    for n in range(rounds + 1):  # the first round is a warm-up
        for p in programs if n % 2 == 0 else list(reversed(programs)):
            driver.launch(p.exe, os.path.dirname(p.exe))
            driver.wait_window(p.title)
            for window, kind, role, title in SECONDARY if n % 2 == 0 else list(reversed(SECONDARY)):
                shown = driver.press_show(kind, p.ids[role], title)
                if n:
                    figures[p.name][window].append((shown.handled_ms, shown.painted_ms))
                driver.close(title)
                wait_main_back(driver, p)
            driver.menu(p.ids["quit"])
            if driver.exited(10000) != 0:
                raise RuntimeError("%s did not end" % p.name)
    return figures


# --- server requests ----------------------------------------------------------

REQUEST = re.compile(r"^([0-9a-f]{4,8}): (\w+)\((.*)$")


Requests = collections.namedtuple("Requests", "counts windows")  # by request name; windows made, by class


def requests_of_process(text, pid, counted_from=0):
    """The requests that the threads of process pid made in a slice of the
    Wine server's trace that begins before the process started; only those
    from the character counted_from on are counted. The process's threads are
    known from its first thread's reply and from the threads that its threads
    made."""
    pid_hex = "%04x" % pid
    threads, making = set(), {}
    counts, windows = collections.Counter(), collections.Counter()
    at = 0
    for line in text.splitlines(keepends=True):
        counted = at >= counted_from
        at += len(line)
        m = REQUEST.match(line)
        if not m:
            continue
        tid, name, rest = m.groups()
        is_reply = rest.startswith(")")
        if name == "init_first_thread" and is_reply:
            first = re.search(r"pid=([0-9a-f]+), tid=([0-9a-f]+)", rest)
            if first and first.group(1) == pid_hex:
                threads.add(first.group(2))
        elif name == "new_thread" and not is_reply:
            making[tid] = "process=ffffffff" in rest  # a thread of its own process
        elif name == "new_thread" and is_reply and making.get(tid) and tid in threads:
            made = re.search(r"tid=([0-9a-f]+)", rest)
            if made:
                threads.add(made.group(1))
        if counted and tid in threads and not is_reply:
            counts[name] += 1
            if name == "create_window":
                made = re.search(r'atom=([0-9a-f]+).*class=L"(?:[^"!]*!)?([^"]*)"', rest)
                if made:
                    windows[made.group(2) or "#%d" % int(made.group(1), 16)] += 1
    return Requests(counts, windows)


class ServerTrace:
    """The Wine server's trace of a session, written to a file: its server is
    started with this process's standard error pointing there."""

    def __init__(self, path):
        self.path = path
        self._saved = None

    def __enter__(self):
        sys.stderr.flush()
        self._saved = os.dup(2)
        with open(self.path, "w") as log:
            os.dup2(log.fileno(), 2)
        return self

    def __exit__(self, *exc):
        sys.stderr.flush()
        os.dup2(self._saved, 2)
        os.close(self._saved)

    def mark(self):
        return os.path.getsize(self.path)

    def requests(self, launched, pid, since=None):
        """The requests of process pid (launched at mark launched) from mark
        since (or its launch) until now."""
        with open(self.path, "rb") as f:
            f.seek(launched)
            data = f.read(self.mark() - launched)
        before = data[:(since or launched) - launched].decode("latin-1")
        found = requests_of_process(data.decode("latin-1"), pid, len(before))
        if not found.counts:
            raise RuntimeError("no request of process %d in %s: is the trace on?" % (pid, self.path))
        return found


def server_figures(dpi, sources, work, keep):
    """{name: Requests} from the launch to shown and idle, and for each
    program {window: Requests} of its first press."""
    starts, presses, pids = {}, {}, {}
    with ServerTrace(os.path.join(work, "server-trace-%d.log" % dpi)) as trace:
        session = DpiSession("bench-server-%d" % dpi, dpi)
        session.env["WINEDEBUG"] = "+server"
        try:
            driver = session.start()
            for c in session.install(sources):
                start_and_measure(driver, c)  # the first start of each file is not counted
                launched = trace.mark()
                pid = driver.launch(c.exe, os.path.dirname(c.exe))
                wait_shown(driver, c)
                starts[c.name] = trace.requests(launched, pid)
                pids[c.name] = pid
                if c.ids:
                    presses[c.name] = {}
                    for window, kind, role, title in SECONDARY:
                        since = trace.mark()
                        driver.press_show(kind, c.ids[role], title)
                        presses[c.name][window] = trace.requests(launched, pid, since)
                        driver.close(title)
                        wait_main_back(driver, c)
                end_window(driver, c)
        finally:
            session.stop()
    if keep:
        os.makedirs(keep, exist_ok=True)
        shutil.copy2(trace.path, keep)
        print("server trace of %d dpi kept in %s; processes: %s" % (
            dpi, os.path.join(keep, os.path.basename(trace.path)),
            ", ".join("%s %04x" % item for item in pids.items())), file=sys.stderr)
    return starts, presses


# --- calculation clicks --------------------------------------------------------

# Calculations whose result texts keep their widths (the pointer turns), and
# calculations whose texts change width, so that the result labels are
# resized.
CLICK_SERIES = [
    ("results of equal width", [("JO61UE", "JO62QM"), ("JO62QM", "JO61UE")]),
    ("results changing width", [("JO61UE", "JO62QM"), ("JO61UE", "FN31PR")]),
]


def click_figures(session, timed_exe, ids, times_file, rounds):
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
            driver.set_text(ids["locator1"], loc1)
            driver.set_text(ids["locator2"], loc2)
            with open(times_file, "a"):
                pass
            before = open(times_file).read().splitlines()
            pings.append(driver.ping_micros())
            result = driver.click(ids["calculate"])
            if result.outcome != "done":
                raise RuntimeError("the calculation opened a box: %s" % (result,))
            clicks.append(result.micros)
            lines = open(times_file).read().splitlines()[len(before):]
            if len(lines) != 1 or not lines[0].startswith("click "):
                raise RuntimeError("expected one timing line per click, got %r" % (lines,))
            to_paint, to_end = (float(v) for v in lines[0].split()[1:])
            painted.append(to_paint)
            handler.append(to_end)
        texts = driver.text(ids["distance"]), driver.text(ids["bearing"])
        figures.append((name, texts, pings, clicks, painted, handler))
    driver.menu(ids["quit"])
    driver.exited(10000)
    return figures


# --- the report -----------------------------------------------------------------

def print_startup(dpi, rounds, startup, memory, clients, programs):
    print("Start-up to main window shown and idle (x86_64 under Wine, %d dpi, %d rounds):" % (dpi, rounds))
    for name in startup:
        print("  " + median_line(name, startup[name], "ms"))
    for p in programs:
        for base in ("dialog", "dialog (eager)", "minimal", "COM"):
            mine, theirs = startup[p.name], startup["baseline " + base]
            print("  time ratio %s / baseline %-14s %.3f, within rounds %.3f%s" % (
                p.name, base, ratio(mine, theirs), paired_ratio(mine, theirs),
                "  (target <= %.2f)" % TARGET_TIME_RATIO if base == "dialog" else ""))
    # What a start costs beyond the one-window floor, which any program with a
    # window pays: the part that building the window's controls decides.
    floor = startup["baseline minimal"]
    twin = startup["baseline dialog"]
    print("  floor / baseline dialog %.3f, within rounds %.3f (the best ratio any program with a window reaches)" % (
        ratio(floor, twin), paired_ratio(floor, twin)))
    for p in programs:
        mine = startup[p.name]
        above = [m - f for m, f in zip(mine, floor)]
        above_twin = [t - f for t, f in zip(twin, floor)]
        print("  above the floor: %s %+.1f ms, baseline dialog %+.1f ms; ratio %.3f, within rounds %.3f" % (
            p.name, statistics.median(above), statistics.median(above_twin),
            statistics.median(above) / statistics.median(above_twin),
            statistics.median(a / t for a, t in zip(above, above_twin) if t > 0)))
    if "reference" in startup:
        print("  time ratio gitterpeil.exe / reference %.3f, within rounds %.3f" % (
            ratio(startup["gitterpeil.exe"], startup["reference"]),
            paired_ratio(startup["gitterpeil.exe"], startup["reference"])))
    print("  client areas: " + ", ".join("%s %d x %d" % (name, c.width, c.height) for name, c in clients.items()))
    print("Peak working set:")
    for name in memory:
        print("  " + median_line(name, memory[name], "MiB", 1024 * 1024))
    for p in programs:
        for base in ("minimal", "dialog"):
            print("  memory ratio %s / baseline %-8s %.3f%s" % (
                p.name, base, ratio(memory[p.name], memory["baseline " + base]),
                "  (target <= %.2f)" % TARGET_MEMORY_RATIO if base == "minimal" else ""))


def print_first_use(rounds, figures):
    print("First use, from the press to the handler's end and to the window painted (%d rounds):" % rounds)
    for program, windows in figures.items():
        for window, values in windows.items():
            print("  %s, %s window:" % (program, window))
            print("    " + median_line("until the handler returned", [v[0] for v in values], "ms"))
            print("    " + median_line("until the window is painted", [v[1] for v in values], "ms"))
    if "reference" in figures:
        for window in figures["reference"]:
            painted = [statistics.median(v[1] for v in figures[p][window]) for p in ("gitterpeil.exe", "reference")]
            print("  %s window painted, gitterpeil.exe - reference: %+.1f ms (target < +50)" % (
                window, painted[0] - painted[1]))


def print_server(starts, presses, programs, top=25):
    print("Wine server requests from the launch to shown and idle (one start each, not timed):")
    print("  " + ", ".join("%s %d" % (name, sum(r.counts.values())) for name, r in starts.items()))
    for window in (w[0] for w in SECONDARY):
        print("  first %s press: " % window + ", ".join(
            "%s %d" % (name, sum(p[window].counts.values())) for name, p in presses.items()))
    print("  windows made until idle:")
    for name, r in starts.items():
        print("    %-18s %3d: %s" % (name, sum(r.windows.values()), ", ".join(
            "%s %d" % item for item in sorted(r.windows.items(), key=lambda item: (-item[1], item[0])))))
    for p in programs:
        mine, theirs = starts[p.name].counts, starts["baseline dialog"].counts
        names = sorted(set(mine) | set(theirs), key=lambda k: (-abs(mine[k] - theirs[k]), k))
        print("  %-30s %14s %16s %10s" % ("request", p.name, "baseline dialog", "difference"))
        for name in names[:top]:
            if mine[name] != theirs[name]:
                print("  %-30s %14d %16d %+10d" % (name, mine[name], theirs[name], mine[name] - theirs[name]))


def timed_programs(programs, build, reference):
    """(name, timing build of the program, its control IDs): this build's,
    and the reference build's when there is one."""
    timed = [("gitterpeil-timed.exe", os.path.join(build, "app", "gitterpeil-timed.exe"), programs[0].ids)]
    if reference:
        timed.append(("reference", os.path.join(reference, "app", "gitterpeil-timed.exe"), programs[1].ids))
    return timed


def click_figures_of(session, timed, times_file, rounds):
    """{name: click series} of each timing build, in two blocks of half the
    clicks each, one program after the other, the order turned in the second."""
    figures = {name: [] for name, _, _ in timed}
    for block, order in enumerate((timed, list(reversed(timed)))):
        for name, exe, ids in order:
            series = click_figures(session, exe, ids, times_file, (rounds + 1 - block) // 2)
            if not figures[name]:
                figures[name] = series
            else:
                figures[name] = [(n, texts, *(a + b for a, b in zip(old[2:], new)))
                                 for old, (n, texts, *new) in zip(figures[name], series)]
    return figures


def print_clicks(figures):
    print("Calculation click, timed inside the timing build from the click's arrival (target < 1 ms painted):")
    for program, click_series in figures.items():
        print(" %s:" % program)
        print_click_series(click_series)
    if len(figures) == 2:
        mine, theirs = figures.values()
        for (name, _, _, _, painted, _), (_, _, _, _, before, _) in zip(mine, theirs):
            print("  %s: painted, this build / reference %.3f" % (name, ratio(painted, before)))


def print_click_series(click_series):
    for name, texts, pings, clicks, painted, handler in click_series:
        print("  %s (last: %s, %s), %d clicks:" % (name, texts[0], texts[1], len(clicks)))
        print("    " + median_line("until labels set, pointer painted", painted, "us"))
        print("    " + median_line("until the handler returned", handler, "us"))
        print("    " + median_line("driver: sent BM_CLICK round trip", clicks, "us"))
        print("    " + median_line("driver: plain sent message", pings, "us"))


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default=os.environ.get("GP_WIN64_BUILD", os.path.join(ROOT, "build", "win64")))
    parser.add_argument("--win32-build", default=os.path.join(ROOT, "build", "win32"))
    parser.add_argument("--reference-build", help="a second x86_64 build whose program is measured beside")
    parser.add_argument("--dpi", type=int, nargs="+", default=[96, 144])
    parser.add_argument("--rounds", type=int, default=16)
    parser.add_argument("--first-use-rounds", type=int, default=8)
    parser.add_argument("--clicks", type=int, default=30)
    parser.add_argument("--keep-traces", metavar="DIR", help="where to keep the Wine server traces")
    parser.add_argument("--parts", nargs="+", choices=PARTS, default=PARTS, help="what to measure")
    args = parser.parse_args()
    if not e2e.e2e_available():
        sys.exit("bench_startup.py runs inside tests/e2e/isolate.sh")

    build = os.path.abspath(args.build)
    os.environ.setdefault("GP_EXE", os.path.join(build, "app", "gitterpeil.exe"))
    os.environ.setdefault("GP_DRIVER", os.path.join(build, "tests", "e2e", "driver", "e2e-driver.exe"))
    baselines = os.path.join(build, "tests", "e2e", "baseline")
    ids = ids_by_role(os.path.join(ROOT, "app", "ControlIds.h"))
    work = os.environ["GP_E2E_WORK"]
    times_file = os.path.join(work, "bench-times.txt")
    if os.path.exists(times_file):
        os.remove(times_file)
    os.environ["GP_BENCH_TIMES"] = e2e.windows_path(times_file)

    sources = [Candidate("gitterpeil.exe", os.environ["GP_EXE"], e2e.MAIN_TITLE, ids, "Gitterpeil")]
    if args.reference_build:
        reference = os.path.abspath(args.reference_build)
        sources.append(Candidate("reference", os.path.join(reference, "app", "gitterpeil.exe"), e2e.MAIN_TITLE,
                                 ids_by_role(os.path.join(source_of_build(reference), "app", "ControlIds.h")),
                                 "Reference"))
    sources += [Candidate("baseline " + name, os.path.join(baselines, exe), title, None, "Baselines")
                for name, exe, title in BASELINES]
    programs = [c for c in sources if c.ids]

    report = []
    load_before = os.getloadavg()
    for dpi in args.dpi:
        session = DpiSession("bench-startup-%d" % dpi, dpi)
        try:
            session.start()
            candidates = session.install(sources)
            startup, memory, clients = (startup_figures(session, candidates, args.rounds)
                                        if "startup" in args.parts else (None, None, None))
            first_use = (first_use_figures(session, [c for c in candidates if c.ids], args.first_use_rounds)
                         if "first-use" in args.parts else None)
            clicks = (click_figures_of(session, timed_programs(programs, build, args.reference_build and reference),
                                       times_file, args.clicks) if "clicks" in args.parts else None)
        finally:
            session.stop()
        starts, presses = (server_figures(dpi, sources, work, args.keep_traces)
                           if "server" in args.parts else (None, None))
        report.append((dpi, startup, memory, clients, programs, first_use, starts, presses, clicks))

    print("Load average of the machine (1, 5, 15 min): %.1f %.1f %.1f before, %.1f %.1f %.1f after" % (
        load_before + os.getloadavg()))
    for dpi, startup, memory, clients, programs, first_use, starts, presses, clicks in report:
        print("=== %d dpi ===" % dpi)
        if startup:
            print_startup(dpi, args.rounds, startup, memory, clients, programs)
        if first_use:
            print_first_use(args.first_use_rounds, first_use)
        if starts:
            print_server(starts, presses, programs)
        if clicks:
            print_clicks(clicks)
    print("Executable sizes:")
    for label, path in [("x86_64", os.environ["GP_EXE"]),
                        ("i686", os.path.join(os.path.abspath(args.win32_build), "app", "gitterpeil.exe"))]:
        size = os.path.getsize(path) if os.path.isfile(path) else None
        print("  %-7s %s" % (label, "%d bytes (%s)" % (size, path) if size else "not built (%s)" % path))


if __name__ == "__main__":
    main()
