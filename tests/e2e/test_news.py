"""News retrieval end to end: "News abrufen" against the tests' own news server
on 127.0.0.1:80, reached through the namespace's hosts file under the news
host name of the build."""

import contextlib
import os
import shutil
import subprocess
import time

from gitterpeil_e2e import ID, MAIN_TITLE, NEWS_TITLE, BmpPicture, DriverError, GitterpeilTestCase, WindowState
from news_server import Gate, Mark, NewsServer, Trickle, header, response, text_lines

WAITING = "=> Bitte warten..."
NO_CONNECTION = "° Keine Verbindung zum Server..."

# Main window given back: exists, enabled, visible, not minimised, in front.
MAIN_BACK = WindowState(True, True, True, False, True)

# Three lines, 30 bytes with CR LF; the same lines with LF alone are 27 bytes
# and count 30 all the same. The body is Windows-1252 text.
THREE_LINES_CRLF = b"Version 1.1\r\nGr\xfc\xdfe\r\nEnde Mai\r\n"
THREE_LINES_LF = b"Version 1.1\nGr\xfc\xdfe\nEnde Mai\n"
THREE_LINES_SHOWN = "Version 1.1\r\nGrüße\r\nEnde Mai\r\n° 30 Byte empfangen."

NOT_FOUND_PAGE = (b"<html><head><title>404 Not Found</title></head>\r\n"
                  b"<body><h1>Not Found</h1><p>Die Seite gibt es nicht.</p></body></html>\r\n")
NOT_FOUND_SHOWN = ("<html><head><title>404 Not Found</title></head>\r\n"
                   "<body><h1>Not Found</h1><p>Die Seite gibt es nicht.</p></body></html>\r\n"
                   "° 120 Byte empfangen.")


def expected_request(host):
    return (b"GET /apis/softnews.php?SoftCode=0001.1 HTTP/1.0\r\n"
            b"Host: " + host.encode("ascii") + b"\r\n"
            b"Accept: www/source, text/html, video/mpeg, image/jpeg, image/x-tiff\r\n"
            b"Accept: image/x-rgb, image/x-xbm, image/gif, */*, application/postscript\r\n"
            b"Content-type: application/x-www-form-urlencoded\r\n"
            b"\r\n")


def closed_after(connection, mark):
    """Seconds from the marked moment of the answer to the program's closing
    of the connection (NaN when it did not close it)."""
    if connection.client_closed_at is None:
        return float("nan")
    return connection.client_closed_at - connection.marks[mark]


def held(gate, body):
    """An answer whose header goes on (one line at a time, well inside the
    watchdog) until the test opens the gate; then the body, then the close."""
    return [b"HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n", Trickle(gate), b"\r\n", body]


class NewsTest(GitterpeilTestCase):
    def setUp(self):
        super().setUp()
        self.news_host = os.environ.get("GP_E2E_NEWS_HOST", "news.example.org")
        self.server = NewsServer(lifetime=400)
        self.server.start()
        self.addCleanup(self.server.stop)
        self.start_app()

    # --- helpers ------------------------------------------------------------
    def memo(self):
        return self.driver.text(ID.IDC_NEWS_TEXT)

    def wait_memo(self, expected, timeout=10.0):
        self.assertEqual(self.wait_until(self.memo, expected, "the news text", timeout=timeout), expected)

    def press_news(self):
        """ "News abrufen" with the space bar, as a user would; returns once the
        program has taken the key (the request then runs in its waiting loop)."""
        self.driver.set_focus(ID.IDC_NEWS)
        self.driver.key("space")

    def close_news(self):
        """Closes the news window and waits for the main window to be given back."""
        d = self.driver
        d.close(NEWS_TITLE)
        self.assertEqual(self.wait_until(lambda: d.window_state(MAIN_TITLE), MAIN_BACK, "the main window given back"), MAIN_BACK)

    def close_news_during_transfer(self):
        """Closes the news window while a transfer runs: the main window is back within a second."""
        d = self.driver
        started = time.monotonic()
        d.close(NEWS_TITLE)
        main = self.wait_until(lambda: d.window_state(MAIN_TITLE), MAIN_BACK, "the main window given back")
        back_after = time.monotonic() - started
        self.assertEqual(main, MAIN_BACK)
        self.assertLess(back_after, 1.0, "main window given back only after %.2f s" % back_after)

    def assert_news_window_in_charge(self):
        main, news = self.driver.window_state(MAIN_TITLE), self.driver.window_state(NEWS_TITLE)
        self.assertEqual((main.enabled, main.iconic), (False, True), "main window: %s" % (main,))
        self.assertEqual((news.visible, news.iconic, news.foreground), (True, False, True), "news window: %s" % (news,))

    def next_request(self, script):
        """Queues the answer, closes the news window if it is up and presses
        the button; returns the server's record of the new connection."""
        number = self.server.count() + 1
        self.server.expect(script)
        if self.driver.window_state(NEWS_TITLE).visible:
            self.close_news()
        self.press_news()
        return self.server.wait_request(number)

    def memo_pixels(self, name):
        """The news text's pixels as the screen shows them (kept as a BMP)."""
        path = os.path.join(self.session.artefacts, name + ".bmp")
        self.driver.capture(ID.IDC_NEWS_TEXT, path)
        with open(path, "rb") as f:
            return f.read()

    def ink_pixels(self, name):
        """How many pixels inside the news text's edge (the memo_pixels
        picture of that name) differ from its background, the colour of
        the corner inside the edge."""
        picture = BmpPicture(os.path.join(self.session.artefacts, name + ".bmp"))
        background = picture.pixel(4, 4)
        return sum(1 for y in range(4, picture.height - 4) for x in range(4, picture.width - 4)
                   if picture.pixel(x, y) != background)

    def repainted_memo(self, previous, name, timeout=0.25):
        """The news text's pixels once they differ from `previous` (or the same
        ones when the timeout ends first)."""
        deadline = time.monotonic() + timeout
        pixels = self.memo_pixels(name)
        while pixels == previous and time.monotonic() < deadline:
            time.sleep(0.02)
            pixels = self.memo_pixels(name)
        return pixels

    def assert_memo_stays(self, expected, connection):
        """After a failed request: the memo still shows what it showed before.
        The program closes its end as it handles the end of the answer, and
        reading the memo waits for that handler to return."""
        self.assertTrue(connection.wait_done(5), "the program did not close the connection")
        self.assertEqual(self.memo(), expected)

    def assert_memo_during_header(self, connection, expected):
        """While the answer's header goes on, line by line: the memo shows what
        it showed before the press. Nothing tells when the program has read a
        header line, so the memo is read once two more lines have been sent,
        0.4 s apart: a slow program can only make this pass wrongly."""
        line = Trickle.__new__.__defaults__[1]
        sent = connection.sent
        self.wait_until(lambda: connection.sent >= sent + 2 * len(line), True, "two more header lines sent",
                        timeout=5.0)
        self.assertEqual(self.memo(), expected)

    @contextlib.contextmanager
    def news_host_unknown(self):
        """The news host name is missing from the hosts file for a while: its
        lookup then fails at once ("hosts: files" is the only name service).
        A hosts file without it is mounted over the namespace's own one."""
        if os.environ.get("GP_E2E_INSIDE") != "1":
            self.fail("the hosts file may only be changed inside tests/e2e/isolate.sh's namespace")
        path = os.path.join(self.session.dir, "hosts-without-news")
        with open(path, "w") as f:
            f.write("127.0.0.1\tlocalhost\n::1\tlocalhost\n")
        subprocess.run(["mount", "--bind", path, "/etc/hosts"], check=True)
        try:
            with open("/etc/hosts") as f:
                self.assertNotIn(self.news_host, f.read())
            yield
        finally:
            subprocess.run(["umount", "/etc/hosts"], check=True)

    # --- tests --------------------------------------------------------------
    def test_news_button_hands_over_and_sends_the_request(self):
        gate = Gate()
        connection = self.next_request(held(gate, THREE_LINES_CRLF))
        # While the server holds the answer back: the hand-over has happened and
        # the news window shows its initial line.
        self.assert_news_window_in_charge()
        self.assertEqual(self.memo(), WAITING)
        self.session.screenshot("waiting")
        gate.open()
        self.wait_memo(THREE_LINES_SHOWN)
        self.assertTrue(connection.wait_done(5))
        # Exactly the five lines and the empty line, and nothing after them.
        self.assertEqual(connection.request, expected_request(self.news_host))
        self.session.screenshot("three-lines")
        # The program never hides the news window itself, also not when the
        # transfer is over (the program's close of the connection ends the
        # transfer; the round trip waits for that handler to return).
        self.driver.ping_micros()
        self.assert_news_window_in_charge()

    def test_body_is_shown_as_it_arrives(self):
        # Each piece waits until the test has seen the one before, so every step
        # of the growth is checked; all of it stays well inside the body's
        # 2000 ms. The second piece ends in a CR whose LF opens the third; the
        # third ends without a line break.
        steps = [
            ("Neu in Version 1.1:\r\n° 21 Byte empfangen.", b"Neu in Version 1.1:\r\n"),
            ("Neu in Version 1.1:\r\n- Kürzere Wege\r\n° 37 Byte empfangen.", b"- K\xfcrzere Wege\r"),
            ("Neu in Version 1.1:\r\n- Kürzere Wege\r\n- Kompass in 10°-Schritten\r\n° 63 Byte empfangen.",
             b"\n- Kompass in 10\xb0-Schritten"),
            ("Neu in Version 1.1:\r\n- Kürzere Wege\r\n- Kompass in 10°-Schritten\r\n° 65 Byte empfangen.", b"\n"),
        ]
        header_gate = Gate()
        gates = [Gate(limit=0.45) for _ in steps[:-1]]
        script = [b"HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n", Trickle(header_gate), b"\r\n"]
        for n, (_, piece) in enumerate(steps):
            script += [0.05, piece] + gates[n:n + 1]
        self.next_request(script)
        on_screen = self.memo_pixels("waiting")
        header_gate.open()
        for n, (shown, _) in enumerate(steps):
            with self.subTest(piece=n + 1):
                self.wait_memo(shown, timeout=1.5)
                if n < len(gates):
                    # Painted while the transfer goes on, not only set.
                    before, on_screen = on_screen, self.repainted_memo(on_screen, "piece-%d" % (n + 1))
                    gates[n].open()
                    self.assertTrue(on_screen != before, "the news text was not painted again after piece %d"
                                    % (n + 1))
                if n == 2:
                    self.session.screenshot("growing")

        # A 404 answer's page is shown as it is written, with its count.
        self.next_request([response("404 Not Found", NOT_FOUND_PAGE, content_type="text/html")])
        self.wait_memo(NOT_FOUND_SHOWN)

        # A body still arriving 2000 ms after it began: cut at what had come,
        # with the count for that part, and the connection closed at the deadline.
        connection = self.next_request([Mark("body"), header() + b"Teil 1\r\n", 0.6, b"Teil 2\r\n", 0.6,
                                        b"Teil 3\r\n", 1.4, b"Teil 4 kommt zu sp\xe4t\r\n", 0.5])
        self.assertTrue(connection.wait_done(6))
        self.assertIsNotNone(connection.client_closed_at, "the program kept the connection open")
        closed = closed_after(connection, "body")
        self.assertTrue(1.95 <= closed <= 2.5, "connection closed %.3f s after the body began" % closed)
        self.wait_memo("Teil 1\r\nTeil 2\r\nTeil 3\r\n° 24 Byte empfangen.")
        self.session.screenshot("cut")

    def test_large_body_sent_at_once(self):
        # The client takes at most 256 KiB of body. A body of that size that
        # the server sends at once has arrived long before the body's 2000 ms
        # are over, so it is shown whole; one byte line more is cut at the
        # bound, keeping what was shown.
        bound = 256 * 1024
        cases = [("at the bound", bound, bound), ("beyond the bound", bound + 64, bound)]
        for name, size, shown_bytes in cases:
            with self.subTest(body=name):
                body = text_lines(size)
                # Sent a moment after the request, when the key press is over.
                connection = self.next_request([0.5, Mark("sent"), response(body=body), 5.0])
                self.assertTrue(connection.wait_done(10))
                count_line = "° %d Byte empfangen." % shown_bytes
                memo = self.wait_until(self.memo, body[:shown_bytes].decode("ascii") + count_line, "the whole text shown")
                shown = memo.rsplit("\r\n", 1)
                self.assertEqual(shown[-1], count_line,
                                 "%d bytes sent at once, shown only up to '%s': the program gave the transfer up "
                                 "%.2f s after the answer was sent, although every byte had arrived at once; the "
                                 "time spent putting the pieces into the news window counts against the body's "
                                 "2000 ms" % (size, shown[-1], closed_after(connection, "sent")))
                self.assertEqual(memo[:-len(count_line)], body[:shown_bytes].decode("ascii"))

    def test_long_lines_are_shown_without_freezing(self):
        # A minified page is one line without a blank; a text without line
        # breaks is one paragraph of words. At the client's bound of 256 KiB
        # each ends with its count line within a few seconds, and the program
        # answers all the while.
        bound = 256 * 1024
        blankless = (b'<div_class="x"><a_href="/a/b.html">Seite</a></div>' * 6000)[:bound]
        words = (b"wort " * 60000)[:bound]
        count_line = "\r\n\u00b0 %d Byte empfangen." % bound
        for name, body in (("one line without blanks", blankless), ("words without a line break", words)):
            with self.subTest(body=name):
                self.next_request([0.2, Mark("sent"), response(body=body)])
                started = time.monotonic()
                self.wait_memo(body.decode("ascii") + count_line, timeout=8.0)
                took = time.monotonic() - started
                self.assertLess(took, 5.0, "%s shown only after %.1f s" % (name, took))
                self.assertEqual(self.driver.window_state(NEWS_TITLE).visible, True)
                self.session.screenshot("long-" + name.split()[0], NEWS_TITLE)

        # While such a body arrives piece by piece, the news window closes at
        # once and the program ends at once.
        d = self.driver
        pieces = [blankless[i:i + 8192] for i in range(0, bound, 8192)]
        script = [header()]
        for piece in pieces:
            script += [piece, 0.05]
        connection = self.next_request(script)
        self.wait_until(lambda: connection.sent > 2 * 8192, True, "a part of the body sent")
        self.assertFalse(connection.done.is_set(), "the body was over before the window was closed")
        self.close_news_during_transfer()
        started = time.monotonic()
        d.menu(ID.IDM_QUIT)
        code = d.exited(3000)
        took = time.monotonic() - started
        self.assertEqual(code, 0, "still running 3 s after the quit command")
        self.assertLess(took, 1.5, "the program took %.2f s to end" % took)

    def test_keys_in_a_text_of_tabs_leave_the_program_answering(self):
        # 200 KiB of tab characters wrap into some 25,000 lines. Ctrl+End,
        # pressed on the X server's keyboard, goes to the last of them while
        # the program goes on answering: every message sent to it meanwhile is
        # answered within 2 s (the driver gives a message no longer).
        if shutil.which("xdotool") is None:
            self.skipTest("xdotool is not installed")
        body = b"\t" * 204800
        self.next_request([response(body=body)])
        self.wait_memo(body.decode("ascii") + "\r\n° 204800 Byte empfangen.", timeout=5.0)
        d = self.driver
        d.set_focus(ID.IDC_NEWS_TEXT)
        at_start = d.caret()
        self.assertEqual(at_start[0], ID.IDC_NEWS_TEXT)
        subprocess.run(["xdotool", "key", "ctrl+End"], env=self.session.env, check=True)
        deadline = time.monotonic() + 60
        caret = at_start
        while caret == at_start:
            self.assertLess(time.monotonic(), deadline, "Ctrl+End did not move the caret within 60 s")
            started = time.monotonic()
            try:
                d.ping_micros()
            except DriverError as e:
                self.fail("the program did not answer while it handled Ctrl+End: %s" % e)
            took = time.monotonic() - started
            self.assertLess(took, 2.0, "a sent message waited %.1f s while Ctrl+End was handled" % took)
            caret = d.caret()
        self.assertGreater(caret[1].top, at_start[1].top, "the caret did not go down to the text's end")
        self.session.screenshot("tabs-at-end", NEWS_TITLE)

    def test_spacing_accents_after_a_tab_and_at_line_starts(self):
        # Byte 0x98 is the small tilde. UTF-8 text read as Windows-1252 has it
        # wherever a character's second byte is 0x98 ("\xc3\x98" is "Ø"), and
        # Wine's placing of glyphs fell over a small tilde after a tab or at
        # the start of a line: the program crashed as it painted the text.
        body = (b"Tilde:\t\x98 nach dem Tab\r\n\x98 am Zeilenanfang\r\n\xc3\x98resund \x88\x98\r\n"
                b"\t\x88\t\x98\t\xc5\x98\r\n")
        self.next_request([response(body=body)])
        shown = body.decode("cp1252") + "° %d Byte empfangen." % len(body)
        self.wait_memo(shown)
        d = self.driver
        d.set_focus(ID.IDC_NEWS_TEXT)
        pixels = {}
        for key in ("ctrl+end", "ctrl+home", "shift+ctrl+end"):
            d.key(key)
            pixels[key] = self.memo_pixels("tilde-" + key.replace("+", "-"))
            self.assertIsNone(d.exited(0), "the program ended after %s" % key)
            # Four lines of text and the count line, not an empty field: far
            # more pixels than a caret's differ from the background.
            self.assertGreater(self.ink_pixels("tilde-" + key.replace("+", "-")), 300, "no text painted after " + key)
        # The selection of the whole text is painted over it.
        self.assertNotEqual(pixels["ctrl+home"], pixels["shift+ctrl+end"])
        self.assertEqual(self.memo(), shown)
        self.session.screenshot("tilde", NEWS_TITLE)

    def test_later_requests_show_the_last_result_until_new_data(self):
        self.next_request([response(body=THREE_LINES_LF)])
        self.wait_memo(THREE_LINES_SHOWN)

        # Answers that end before any body byte leave the memo as it was and
        # add no count line; each following request shows the client idle again.
        failures = {
            "closed after the header": [header()],
            "closed after a header with a length": [b"HTTP/1.0 200 OK\r\nContent-Length: 12\r\n\r\n"],
            "closed without an answer": [],
            "closed inside a header line": [b"HTTP/1.0 200 OK\r\nContent-Ty"],
        }
        for name, script in failures.items():
            with self.subTest(answer=name):
                connection = self.next_request(script)
                self.assert_memo_stays(THREE_LINES_SHOWN, connection)

        # A second request shows the previous news until its first piece arrives.
        gate = Gate()
        connection = self.next_request(held(gate, b"Zweite Nachricht\r\n"))
        self.assert_memo_during_header(connection, THREE_LINES_SHOWN)
        gate.open()
        self.wait_memo("Zweite Nachricht\r\n° 18 Byte empfangen.")

        # A host name that does not resolve: only the failure line, and the
        # main window stays handed over.
        self.close_news()
        before = self.server.count()
        with self.news_host_unknown():
            self.press_news()
            self.wait_memo(NO_CONNECTION)
            self.assert_news_window_in_charge()
            self.session.screenshot("no-connection")
        self.assertEqual(self.server.count(), before, "a connection although the name did not resolve")

        # The client is ready again after the failure; the failure line stays
        # until the new body arrives.
        gate = Gate()
        connection = self.next_request(held(gate, THREE_LINES_CRLF))
        self.assert_memo_during_header(connection, NO_CONNECTION)
        gate.open()
        self.wait_memo(THREE_LINES_SHOWN)

    def test_closing_the_news_window_during_a_transfer(self):
        d = self.driver
        gate = Gate()
        first = self.next_request(held(gate, b"Erste Nachricht\r\n"))
        self.close_news_during_transfer()
        self.assertFalse(d.window_state(NEWS_TITLE).visible)
        self.assertFalse(first.done.is_set(), "the transfer ended with the window")
        self.session.screenshot("closed-during-transfer")
        # The transfer goes on; the hidden news window still receives the text.
        gate.open()
        self.assertTrue(first.wait_done(5))
        self.wait_memo("Erste Nachricht\r\n° 17 Byte empfangen.")
        self.assertEqual(d.window_state(MAIN_TITLE), MAIN_BACK)

        # Pressed again while a transfer runs: the news window takes over, and
        # the running transfer brings its text; no second one starts.
        gate = Gate()
        second = self.next_request(held(gate, b"Zweite Nachricht\r\n"))
        self.assertEqual(self.memo(), "Erste Nachricht\r\n° 17 Byte empfangen.")
        self.close_news()
        self.press_news()
        self.assert_news_window_in_charge()
        gate.open()
        self.assertTrue(second.wait_done(5))
        self.wait_memo("Zweite Nachricht\r\n° 18 Byte empfangen.")
        # A transfer begun by the press would have looked up and connected
        # long before the one that ran has ended.
        self.assertEqual(self.server.count(), 2, "a second transfer was started beside the running one")

    def test_quitting_during_a_transfer_ends_the_program(self):
        d = self.driver
        endings = [
            ("Programm beenden", lambda: d.menu(ID.IDM_QUIT)),
            ("closing the main window", lambda: d.close(MAIN_TITLE)),
        ]
        for n, (name, end) in enumerate(endings):
            with self.subTest(ending=name):
                if n:
                    self.start_app()
                gate = Gate(limit=20)  # the answer would go on far longer than the test waits
                connection = self.next_request(held(gate, b"kommt nie an\r\n"))
                self.close_news()
                started = time.monotonic()
                end()
                code = d.exited(3000)
                took = time.monotonic() - started
                self.assertIsNotNone(code, "still running 3 s after %s during a transfer" % name)
                self.assertLess(took, 1.5, "the program took %.2f s to end" % took)
                self.assertEqual(code, 0)
                self.assertTrue(connection.wait_done(3))
                self.assertFalse(gate.is_open())
                gate.open()
