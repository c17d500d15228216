"""News benchmark: the program's news press against the same job done the
standard way, under the same Wine in one alternating run, medians of each.

Measured from the press of "News abrufen" until the news window's text ends
with the count line of the whole body (news_click_timer.exe, which also
notes the longest time the program took to answer one of its messages):

- program:   the program's timing build (gitterpeil-timed.exe);
- baseline1: news_baseline.exe: WinINet fetch of the same address, the same
             window hand-over, then the whole text set once into a plain
             multi-line word-wrapping EDIT of the same size and font;
- baseline2: wininet_fetch.exe: the bare WinINet fetch (no window), the
             second fetch of its process.

Bodies (from the tests' own server on 127.0.0.1:80):
- 2 KB, 20 KB, 200 KB of 64-byte lines sent at once (program / baseline1;
  the request alone, from the timing build, / baseline2 at 2 KB);
- 20 KB and 200 KB in 1,460-byte pieces 10 ms apart (program / baseline2);
- 256 KiB as one line without blanks and as words without a line break,
  against the same bytes in 64-byte lines (program only: the EDIT takes
  minutes for them);
- the request alone at 2 KB: the program's HTTP client without any window
  (http_try_get.exe fetching 12 times in one process) against WinINet
  (wininet_fetch.exe, 12 times), the first fetch of each process left out.

The first press of each program loads its socket library or sets up WinINet;
it is left out (warm-up).

Runs inside the e2e namespace (port 80, the news host name, Xvfb), as root:

    tests/e2e/isolate.sh python3 tests/e2e/bench_news.py --build build/win64 [--repetitions 7]
"""

import argparse
import os
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from news_server import NewsServer, header, response, text_lines  # noqa: E402

BASE_MAIN_TITLE = "Gitterpeil 1.0 (Vergleich)"
BASE_NEWS_TITLE = "Software-News abrufen... (Vergleich)"
KIB256 = 256 * 1024


def fnv1a(data):
    h = 0xcbf29ce484222325
    for b in data:
        h = ((h ^ b) * 0x100000001b3) & 0xFFFFFFFFFFFFFFFF
    return h


def pieces(body, size=1460, pause=0.01):
    script = [header()]
    for i in range(0, len(body), size):
        script += [body[i:i + size], pause]
    return script[:-1]


def parse_args():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", required=True, help="the x86_64 Windows build directory")
    parser.add_argument("--repetitions", type=int, default=7)
    parser.add_argument("--only", default="", help="comma-separated case names to run (default: all)")
    return parser.parse_args()


def main():
    args = parse_args()
    args.build = os.path.abspath(args.build)  # the driver runs in its session's folder
    os.environ["GP_EXE"] = os.path.join(args.build, "app", "gitterpeil-timed.exe")
    os.environ["GP_DRIVER"] = os.path.join(args.build, "tests", "e2e", "driver", "e2e-driver.exe")
    tools = os.path.join(args.build, "tests", "e2e", "wininet_fetch")
    fetch_exe = os.path.join(tools, "wininet_fetch.exe")
    timer_exe = os.path.join(tools, "news_click_timer.exe")
    baseline_exe = os.path.join(tools, "news_baseline.exe")
    client_exe = os.path.join(args.build, "platform", "http", "http_try_get.exe")
    for path in (os.environ["GP_EXE"], os.environ["GP_DRIVER"], fetch_exe, timer_exe, baseline_exe, client_exe):
        if not os.path.isfile(path):
            sys.exit("missing %s: build the x86_64 Windows build first" % path)
    if not os.environ.get("GP_E2E_TEMPLATE"):
        sys.exit("run inside tests/e2e/isolate.sh")

    from gitterpeil_e2e import MAIN_TITLE, NEWS_TITLE, SETTINGS_KEY, WineSession, windows_path

    host = os.environ.get("GP_E2E_NEWS_HOST", "news.example.org")
    url = "http://%s/apis/softnews.php?SoftCode=0001.1" % host
    blankless = (b'<div_class="x"><a_href="/a/b.html">Seite</a></div>' * 6000)[:KIB256]
    words = (b"wort " * 60000)[:KIB256]
    # name: (body, server script, who)
    cases = {}
    for size in (2048, 20 * 1024, 200 * 1024):
        body = text_lines(size)
        cases["%dK" % (size // 1024)] = (body, [response(body=body)], ("program", "baseline1", "baseline2"))
    for size in (20 * 1024, 200 * 1024):
        body = text_lines(size)
        cases["%dK-pieces" % (size // 1024)] = (body, pieces(body), ("program", "baseline2"))
    cases["256K-lines"] = (text_lines(KIB256), [response(body=text_lines(KIB256))], ("program",))
    cases["256K-one-line"] = (blankless, [response(body=blankless)], ("program",))
    cases["256K-words"] = (words, [response(body=words)], ("program",))
    if args.only:
        cases = {k: v for k, v in cases.items() if k in args.only.split(",")}

    times_file = os.path.join(os.environ["GP_E2E_WORK"], "bench-news-times.txt")
    open(times_file, "w").close()
    os.environ["GP_BENCH_TIMES"] = windows_path(times_file)

    session = WineSession("bench_news")
    try:
        driver = session.start()
    except Exception:
        with open(os.path.join(session.dir, "driver.err"), errors="replace") as f:
            print(f.read()[-3000:], file=sys.stderr)
        raise
    results = {}  # (case, who) -> [(micros, longest answer micros)]
    alone = {}  # "client" / "wininet" -> [micros of one 2 KB fetch]
    requests = {}  # case -> [request micros of the timing build]
    baseline_process = None
    try:
        with NewsServer(lifetime=3000) as server:
            driver.reg_delete(SETTINGS_KEY)
            session.launch_app()
            baseline_process = subprocess.Popen(["wine", baseline_exe, url], env=session.env,
                                                stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                                stderr=subprocess.DEVNULL)

            def run_tool(command, timeout=120):
                out_path = os.path.join(session.dir, "tool.out")
                with open(out_path, "w") as out:
                    rc = subprocess.run(["wine"] + command, env=session.env, stdin=subprocess.DEVNULL, stdout=out,
                                        stderr=subprocess.STDOUT, timeout=timeout).returncode
                with open(out_path, errors="replace") as f:
                    text = f.read().replace("\r", "")
                if rc != 0:
                    raise RuntimeError("%s failed (%d): %s" % (os.path.basename(command[0]), rc, text))
                return text

            def press(case, main_title, news_title):
                body, script, _ = cases[case]
                number = server.count() + 1
                server.expect(script)
                out = run_tool([timer_exe, str(len(body)), "60000", main_title, news_title])
                connection = server.wait_connection(number)
                if not connection.wait_done(10) or server.count() != number:
                    raise RuntimeError("the press did not make exactly one complete request")
                fields = out.split()
                return float(fields[1]), float(fields[3])

            def program(case):
                with open(times_file) as f:
                    before = len(f.read().splitlines())
                micros, gap = press(case, MAIN_TITLE, NEWS_TITLE)
                # The handler writes its line after it has closed the connection.
                deadline = time.monotonic() + 10
                while True:
                    with open(times_file) as f:
                        lines = f.read().splitlines()[before:]
                    if lines or time.monotonic() > deadline:
                        break
                    time.sleep(0.005)
                if len(lines) != 1 or not lines[0].startswith("news "):
                    raise RuntimeError("expected one timing line per press, got %r" % (lines,))
                requests.setdefault(case, []).append(tuple(float(v) for v in lines[0].split()[1:5]))
                return micros, gap

            def baseline1(case):
                return press(case, BASE_MAIN_TITLE, BASE_NEWS_TITLE)

            def baseline2(case):
                body, script, _ = cases[case]
                for _ in range(2):
                    server.expect(script)
                out = run_tool([fetch_exe, url, "2"])
                lines = [line.split() for line in out.splitlines() if line.startswith("fetch ")]
                expected = [str(len(body)), "%016x" % fnv1a(body)]
                if len(lines) != 2 or any(line[3:5] != expected for line in lines):
                    raise RuntimeError("WinINet did not get the body: %s" % out)
                return float(lines[1][2]), 0.0

            def request_alone(who, rounds=13):
                body = text_lines(2048)
                for _ in range(rounds):
                    server.expect([response(body=body)])
                if who == "client":
                    out = run_tool([client_exe, url, "--rounds", str(rounds), "--quiet"])
                    values = [float(line.split()[2]) for line in out.splitlines() if line.startswith("get ")]
                else:
                    out = run_tool([fetch_exe, url, str(rounds)])
                    values = [float(line.split()[2]) for line in out.splitlines() if line.startswith("fetch ")]
                if len(values) != rounds:
                    raise RuntimeError("%s: %d of %d fetches: %s" % (who, len(values), rounds, out))
                alone.setdefault(who, []).extend(values[1:])

            runners = {"program": program, "baseline1": baseline1, "baseline2": baseline2}
            program("2K")  # warm-up: the socket library is loaded on the first press
            baseline1("2K")
            requests.clear()
            for rep in range(args.repetitions):
                for case, (_, _, who) in cases.items():
                    order = list(who) if rep % 2 == 0 else list(reversed(who))
                    for name in order:
                        results.setdefault((case, name), []).append(runners[name](case))
                for who in (("client", "wininet") if rep % 2 == 0 else ("wininet", "client")):
                    request_alone(who)
                print("repetition %d of %d done" % (rep + 1, args.repetitions), file=sys.stderr)
    finally:
        if baseline_process is not None:
            baseline_process.kill()
        session.stop()

    def median(case, who, index=0):
        values = [r[index] for r in results.get((case, who), [])]
        return statistics.median(values) / 1000 if values else float("nan")

    print("News press to count line, %d repetitions, medians in ms; 'answer' is the program's longest"
          % args.repetitions)
    print("time to answer a sent message during the press")
    print("%-14s %10s %8s %10s %10s %16s %16s" % ("body", "program", "answer", "baseline1", "baseline2",
                                                  "prog/baseline1", "prog/baseline2"))
    for case, (_, _, who) in cases.items():
        p, b1, b2 = median(case, "program"), median(case, "baseline1"), median(case, "baseline2")
        print("%-14s %10.1f %8.1f %10.1f %10.1f %16.2f %16.2f" % (case, p, median(case, "program", 1), b1, b2,
                                                                  p / b1, p / b2))
    print("Inside the program (timing build), medians in ms: news window shown, request without the text")
    print("showing, text showing, press to end of the handler:")
    for case in cases:
        parts = requests.get(case, [])
        if parts:
            print("%-14s %s" % (case, " ".join("%8.1f" % (statistics.median(p[i] for p in parts) / 1000)
                                                for i in range(4))))
    if "2K" in cases:
        request = statistics.median(p[1] for p in requests["2K"]) / 1000
        print("the press's request at 2 KB (timing build, text showing taken out, the news window's first")
        print("paint and the main window's minimising dispatched meanwhile): %.1f ms = %.2f x baseline2"
              % (request, request / median("2K", "baseline2")))
    client, wininet = (statistics.median(alone[w]) / 1000 for w in ("client", "wininet"))
    print("the request alone at 2 KB, no window: HTTP client %.2f ms, WinINet %.2f ms: %.2f x"
          % (client, wininet, client / wininet))
    lines = median("256K-lines", "program")
    for case in ("256K-one-line", "256K-words"):
        if case in cases and "256K-lines" in cases:
            print("%s / 256K in 64-byte lines: %.2f" % (case, median(case, "program") / lines))


if __name__ == "__main__":
    main()
