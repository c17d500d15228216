"""News benchmark: a 2 KB and a 200 KB news text from the tests' own server.

Measures, for the program (its timing build, gitterpeil-timed.exe), the time
from pressing "News abrufen" until the news window's text ends with the count
line of the whole body (news_click_timer.exe), split inside the program into
showing the window, the request and showing the text, and for the system's own HTTP stack the time of a
WinINet fetch of the same address (wininet_fetch.exe), both under the same
Wine in the same run, alternating, each several times. Prints the medians
and their ratio (program / WinINet; the target is at most 1.2).

The program's first press loads its socket library and the first fetch of
each wininet_fetch process sets up WinINet; both are left out (warm-up), so
steady-state fetches are compared.

Runs inside the e2e namespace (port 80, the news host name, Xvfb), as root:

    tests/e2e/isolate.sh python3 tests/e2e/bench_news.py --build /tmp/b-win64 [--repetitions 9]
"""

import argparse
import os
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from news_server import NewsServer, response, text_lines  # noqa: E402

def fnv1a(data):
    h = 0xcbf29ce484222325
    for b in data:
        h = ((h ^ b) * 0x100000001b3) & 0xFFFFFFFFFFFFFFFF
    return h


def parse_args():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", required=True, help="the x86_64 Windows build directory")
    parser.add_argument("--repetitions", type=int, default=9)
    return parser.parse_args()


def main():
    args = parse_args()
    # The timing build of the program, which reports where the time of each
    # press goes (see app/BenchTiming.h).
    os.environ["GP_EXE"] = os.path.join(args.build, "app", "gitterpeil-timed.exe")
    os.environ["GP_DRIVER"] = os.path.join(args.build, "tests", "e2e", "driver", "e2e-driver.exe")
    tools = os.path.join(args.build, "tests", "e2e", "wininet_fetch")
    fetch_exe = os.path.join(tools, "wininet_fetch.exe")
    timer_exe = os.path.join(tools, "news_click_timer.exe")
    for path in (os.environ["GP_EXE"], os.environ["GP_DRIVER"], fetch_exe, timer_exe):
        if not os.path.isfile(path):
            sys.exit("missing %s: build the x86_64 Windows build first" % path)
    if not os.environ.get("GP_E2E_TEMPLATE"):
        sys.exit("run inside tests/e2e/isolate.sh")

    from gitterpeil_e2e import MAIN_TITLE, NEWS_TITLE, SETTINGS_KEY, WineSession, WindowState

    host = os.environ.get("GP_E2E_NEWS_HOST", "news.example.org")
    url = "http://%s/apis/softnews.php?SoftCode=0001.1" % host
    sizes = [2048, 200 * 1024]
    bodies = {size: text_lines(size) for size in sizes}
    main_back = WindowState(True, True, True, False, True)

    times_file = os.path.join(os.environ["GP_E2E_WORK"], "bench-news-times.txt")
    open(times_file, "w").close()
    from gitterpeil_e2e import windows_path
    os.environ["GP_BENCH_TIMES"] = windows_path(times_file)
    parts = {size: [] for size in sizes}  # (shown, transfer, display) per press, microseconds

    session = WineSession("bench_news")
    driver = session.start()
    results = {(who, size): [] for who in ("program", "wininet") for size in sizes}
    cut = {size: 0 for size in sizes}  # presses whose news text never got the whole body's count line
    try:
        with NewsServer(lifetime=1800) as server:
            driver.reg_delete(SETTINGS_KEY)
            session.launch_app()

            def run_tool(command):
                out_path = os.path.join(session.dir, "tool.out")
                with open(out_path, "w") as out:
                    rc = subprocess.run(["wine"] + command, env=session.env, stdin=subprocess.DEVNULL, stdout=out,
                                        stderr=subprocess.STDOUT, timeout=60).returncode
                with open(out_path, errors="replace") as f:
                    text = f.read().replace("\r", "")
                if rc != 0:
                    raise RuntimeError("%s failed (%d): %s" % (os.path.basename(command[0]), rc, text))
                return text

            def program_fetch(size):
                """Microseconds from the press to the whole body's count line."""
                if driver.window_state(NEWS_TITLE).visible:
                    driver.close(NEWS_TITLE)
                    deadline = time.monotonic() + 3
                    while driver.window_state(MAIN_TITLE) != main_back and time.monotonic() < deadline:
                        time.sleep(0.01)
                number = server.count() + 1
                server.expect([response(body=bodies[size])])
                with open(times_file) as f:
                    before = len(f.read().splitlines())
                try:
                    out = run_tool([timer_exe, str(size), "6000"])
                except RuntimeError as e:
                    out = None
                    print("program, %d bytes: %s" % (size, e), file=sys.stderr)
                connection = server.wait_connection(number)
                if not connection.wait_done(5) or server.count() != number:
                    raise RuntimeError("the press did not make exactly one complete request")
                # The handler is over once the client has closed its end too.
                time.sleep(0.1)
                with open(times_file) as f:
                    lines = f.read().splitlines()[before:]
                if len(lines) != 1 or not lines[0].startswith("news "):
                    raise RuntimeError("expected one timing line per press, got %r" % (lines,))
                if out:
                    parts[size].append(tuple(float(v) for v in lines[0].split()[1:4]))
                return float(out.split()[1]) if out else None

            def wininet_fetch(size):
                """Microseconds of the second of two fetches in one process."""
                for _ in range(2):
                    server.expect([response(body=bodies[size])])
                out = run_tool([fetch_exe, url, "2"])
                lines = [line.split() for line in out.splitlines() if line.startswith("fetch ")]
                expected = [str(len(bodies[size])), "%016x" % fnv1a(bodies[size])]
                if len(lines) != 2 or any(line[3:5] != expected for line in lines):
                    raise RuntimeError("WinINet did not get the body: %s" % out)
                return float(lines[1][2])

            program_fetch(sizes[0])  # warm-up: the socket library is loaded on the first press
            for rep in range(args.repetitions):
                order = ["program", "wininet"] if rep % 2 == 0 else ["wininet", "program"]
                for size in sizes:
                    for who in order:
                        micros = program_fetch(size) if who == "program" else wininet_fetch(size)
                        if micros is None:
                            cut[size] += 1
                        else:
                            results[(who, size)].append(micros)
                print("repetition %d of %d done" % (rep + 1, args.repetitions), file=sys.stderr)
    finally:
        session.stop()

    print("News fetch from the loopback server, %d repetitions, medians in ms (min..max)" % args.repetitions)
    print("%-8s %26s %26s %8s %6s" % ("body", "Gitterpeil press->count", "WinINet fetch", "ratio", "cut"))
    for size in sizes:
        program, wininet = results[("program", size)], results[("wininet", size)]
        mw = statistics.median(wininet) / 1000
        if program:
            mp = statistics.median(program) / 1000
            figures = "%10.1f (%6.1f..%6.1f)" % (mp, min(program) / 1000, max(program) / 1000)
            ratio = "%8.2f" % (mp / mw)
        else:
            figures, ratio = "%26s" % "never whole", "%8s" % "-"
        print("%-8s %s %10.1f (%6.1f..%6.1f) %s %6d" % (
            "%d KB" % (size // 1024), figures, mw, min(wininet) / 1000, max(wininet) / 1000, ratio, cut[size]))
    print("Inside the program (timing build), medians in ms: news window shown (main window disabled and")
    print("minimised first), the request itself with the text showing taken out, and the text showing")
    print("(the news window's edit control laying out the whole text at each piece):")
    print("%-8s %14s %14s %14s %22s" % ("body", "window shown", "request", "text shown", "request / WinINet"))
    for size in sizes:
        if not parts[size]:
            continue
        shown, transfer, display = (statistics.median(p[i] for p in parts[size]) / 1000 for i in range(3))
        mw = statistics.median(results[("wininet", size)]) / 1000
        print("%-8s %14.1f %14.1f %14.1f %22.2f" % ("%d KB" % (size // 1024), shown, transfer, display,
                                                    transfer / mw))
    print("cut: presses after which the news window never showed the whole body's count line "
          "(the transfer was given up by the body's 2000 ms watchdog)")


if __name__ == "__main__":
    main()
