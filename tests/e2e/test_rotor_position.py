"""The rotator's position in the main window: read from the real rotctld
while its simulated rotator turns, and from fake controllers with other
limits and faults; the turn sent within the controller's limits; the needle
on the compass read from the screen."""

import math
import os
import threading
import time
import unittest

from gitterpeil_e2e import ID, MAIN_TITLE, SETTINGS_KEY, BmpPicture, GitterpeilTestCase
from rotator_server import SILENT, Closing, FakeRotator, Rotctld, commands, controller

BOX_TITLE = "Rotor"
DIALOG_TITLE = "Rotor-Einstellungen"
DISCONNECTED = "Rotor getrennt"
# For a controller that stops answering: the answer's deadline (2 s) and then the text.
LOST_WITHIN_S = 3.0
# Timers, messages and the driver's round trips under Wine on a loaded machine.
SLACK_S = 0.8
NEEDLE = (128, 0, 0)


class RotorPositionTest(GitterpeilTestCase):
    def start_with_rotor(self, port, host="127.0.0.1"):
        self.start_app({"RotorHost": ("REG_SZ", host), "RotorPort": ("REG_DWORD", port)})

    def fake(self, answer, **kwargs):
        server = FakeRotator(answer, connection_limit=100, **kwargs).start()
        self.addCleanup(server.stop)
        return server

    def position_text(self):
        return self.driver.text(ID.IDC_ROTOR_POSITION)

    def wait_text(self, expected, timeout=8.0):
        return self.wait_until(self.position_text, expected, "the rotor text", timeout=timeout)

    def calculate(self, locator2, bearing):
        d = self.driver
        for field, text in ((ID.IDC_LOCATOR1, "JO61UE"), (ID.IDC_LOCATOR2, locator2)):
            d.set_text(field, "")
            d.set_focus(field)
            d.type(text)
        d.key("space")
        self.assertEqual(d.text(ID.IDC_BEARING), bearing)

    def needle_direction(self, name):
        """The direction (degrees clockwise from north) of the needle's
        colour on the screen, from the compass's centre; None without it."""
        path = os.path.join(self.session.artefacts, name + ".bmp")
        self.driver.capture(ID.IDC_ROTOR_NEEDLE, path)
        picture = BmpPicture(path)
        points = [(x, y) for y in range(picture.height) for x in range(picture.width)
                  if picture.pixel(x, y) == NEEDLE]
        if not points:
            return None
        cx, cy = picture.width / 2, picture.height / 2
        far = max(points, key=lambda p: (p[0] + 0.5 - cx) ** 2 + (p[1] + 0.5 - cy) ** 2)
        return math.degrees(math.atan2(far[0] + 0.5 - cx, cy - far[1] - 0.5)) % 360

    def assert_no_box(self):
        self.driver.ping_micros()
        self.assertFalse(self.driver.window_state(BOX_TITLE).exists)

    def test_limits_read_and_turns_sent_within_them(self):
        half = self.fake(controller((-180, 180), b"-9.000000\n0.000000\n"))
        self.start_with_rotor(half.port)
        d = self.driver
        self.assertEqual(self.wait_text("Rotor: 351 ° (Überlauf)"), "Rotor: 351 ° (Überlauf)")
        self.assertEqual(d.accessible(ID.IDC_ROTOR_POSITION).name, "Rotor: 351 ° (Überlauf)")
        direction = self.needle_direction("needle_351")
        self.assertIsNotNone(direction)
        self.assertLess(abs((direction - 351 + 180) % 360 - 180), 8, direction)
        self.calculate("JO62QM", "351 °")
        d.key("ctrl+r")
        self.assertEqual(self.wait_until(lambda: commands(half), [b"P -9 0"], "the turn sent"), [b"P -9 0"])
        # The limits are asked for once on the one connection.
        self.assertEqual([c.lines().count(b"\\dump_state") for c in half.connections], [1])
        self.session.screenshot("rotor_351")

        # Another controller, set in the dialog: 0..450, standing at 405.
        overlap = self.fake(controller((0, 450), b"405.000000\n0.000000\n"))
        d.key("alt")
        for key in ("right", "down", "up", "return"):
            d.key(key)
        self.assertTrue(self.wait_until(lambda: d.window_state(DIALOG_TITLE).visible, True, "the dialog"))
        d.set_text(ID.IDC_ROTOR_HOST, "127.0.0.1")
        d.set_text(ID.IDC_ROTOR_PORT, str(overlap.port))
        d.key("return")
        self.assertEqual(self.wait_text("Rotor: 405 ° (Überlauf)"), "Rotor: 405 ° (Überlauf)")
        self.calculate("JO88AA", "10 °")
        d.key("ctrl+r")  # 10 from 405: back to 370, not on to 10
        d.menu(ID.IDM_ROTOR_LONG_PATH)  # 190: only as 190 within 0..450
        self.assertEqual(self.wait_until(lambda: commands(overlap), [b"P 370 0", b"P 190 0"], "the turns sent"),
                         [b"P 370 0", b"P 190 0"])
        self.assert_no_box()
        self.session.screenshot("rotor_405")

    def test_failures_show_disconnected_without_a_box(self):
        asked = {}

        def silent_after_two(connection, n):
            asked[n] = time.monotonic()
            return b"10.000000\n0.000000\n" if n <= 2 else SILENT

        silent = self.fake(controller((-180, 450), silent_after_two))
        self.start_with_rotor(silent.port)
        d = self.driver
        self.assertEqual(self.wait_text("Rotor: 10 °"), "Rotor: 10 °")
        # The third question stays unanswered: lost within the deadline, no box.
        self.assertEqual(self.wait_text(DISCONNECTED, timeout=15), DISCONNECTED)
        self.assertLess(time.monotonic() - asked[3], LOST_WITHIN_S + SLACK_S)
        self.assertFalse(d.window_state(BOX_TITLE).exists)
        self.assertLess(d.ping_micros(), 100_000)
        self.assertIsNone(self.needle_direction("needle_lost"))

        # Closing in the middle of a line; the next question connects again.
        def closing_once(connection, n):
            return Closing(b"12.") if n == 2 else b"12.000000\n0.000000\n"

        closing = self.fake(controller((-180, 450), closing_once))
        d.reg_set(SETTINGS_KEY, "RotorPort", "REG_DWORD", closing.port)
        d.close(MAIN_TITLE)
        self.assertEqual(d.exited(5000), 0)
        self.session.launch_app()
        self.assertEqual(self.wait_text("Rotor: 12 °"), "Rotor: 12 °")
        self.calculate("JO62QM", "351 °")
        d.key("ctrl+r")  # a turn: questions come often, the second one is cut off
        self.assertEqual(self.wait_text(DISCONNECTED), DISCONNECTED)
        self.assertEqual(self.wait_text("Rotor: 12 °", timeout=LOST_WITHIN_S + 6), "Rotor: 12 °")
        self.assertGreaterEqual(len(closing.connections), 2)
        self.assert_no_box()

        # Impossible positions are garbled answers: never a needle, and the
        # dialog's test says so.
        impossible = self.fake(controller((-180, 450), b"999.999999999\n999\n"))
        d.reg_set(SETTINGS_KEY, "RotorPort", "REG_DWORD", impossible.port)
        d.close(MAIN_TITLE)
        self.assertEqual(d.exited(5000), 0)
        self.session.launch_app()
        self.assertEqual(self.wait_text(DISCONNECTED), DISCONNECTED)
        self.assertIsNone(self.needle_direction("needle_impossible"))
        unlimited = self.fake(b"999.999999999\n999\n")  # no limits told: nothing past -360..720
        d.key("alt")
        for key in ("right", "down", "up", "return"):
            d.key(key)
        self.assertTrue(self.wait_until(lambda: d.window_state(DIALOG_TITLE).visible, True, "the dialog"))
        for server in (impossible, unlimited):
            d.set_text(ID.IDC_ROTOR_PORT, str(server.port))
            d.mouse_click(ID.IDC_ROTOR_TEST)
            self.assertEqual(self.wait_until(lambda: d.text(ID.IDC_ROTOR_STATUS), "Rotor antwortet unverständlich", "the test"),
                             "Rotor antwortet unverständlich")
        d.key("escape")
        self.assert_no_box()

    def test_slower_than_the_poll_interval(self):
        slow = self.fake(controller((-180, 450), b"20.000000\n0.000000\n"), delay=0.7)
        self.start_with_rotor(slow.port)
        d = self.driver
        self.assertEqual(self.wait_text("Rotor: 20 °"), "Rotor: 20 °")
        self.calculate("JO62QM", "351 °")
        d.key("ctrl+r")
        self.assertEqual(self.wait_until(lambda: commands(slow), [b"P -9 0"], "the turn sent"), [b"P -9 0"])
        # Questions one at a time, each answered late: never lost, never slow to the user.
        slowest = 0.0
        end = time.monotonic() + 3.0
        while time.monotonic() < end:
            slowest = max(slowest, d.ping_micros())
            self.assertEqual(self.position_text(), "Rotor: 20 °")
        self.assertLess(slowest, 100_000)
        self.assert_no_box()

    def test_turn_of_the_simulated_rotator_followed(self):
        rotctld = Rotctld(self.session.artefacts)
        self.addCleanup(rotctld.stop)
        self.start_with_rotor(rotctld.port, "localhost")
        d = self.driver
        self.assertEqual(self.wait_text("Rotor: 0 °"), "Rotor: 0 °")
        self.calculate("JO62QM", "351 °")

        # A second client reads the rotator all the while.
        readings, stop = [], threading.Event()

        def read():
            while not stop.is_set():
                azimuth = rotctld.azimuth()
                readings.append((time.monotonic(), azimuth))
                time.sleep(0.02)

        reader = threading.Thread(target=read, daemon=True)
        reader.start()
        shown, pings = [], []
        d.key("ctrl+r")
        end = time.monotonic() + 15
        while time.monotonic() < end:
            pings.append(d.ping_micros())
            text = self.position_text()
            shown.append((time.monotonic(), text))
            if text == "Rotor: 351 ° (Überlauf)" and len(readings) > 2 and abs(readings[-1][1] + 9) < 0.01:
                break
        stop.set()
        reader.join(5)
        self.assertEqual(shown[-1][1], "Rotor: 351 ° (Überlauf)")  # at -9, on the compass 351
        self.assertIn("set_position called: -9.00 0.00", rotctld.calls())
        # Every position shown was the rotator's within 1 degree at the moment
        # the window asked: a second client's reading since the question before.
        for at, text in shown:
            number = int(text.split()[1])
            near = [a for t, a in readings if at - 1.0 <= t <= at]
            if not near:
                continue
            self.assertTrue(any(abs((number - a + 180) % 360 - 180) <= 1.0 for a in near), (text, near))
        print("slowest answer while polling: %.1f ms over %d pings" % (max(pings) / 1000, len(pings)))
        self.assertLess(max(pings), 100_000)
        self.session.screenshot("turned")


class RotorPositionAt192Dpi(GitterpeilTestCase):
    """Needle and text scaled, and in high contrast in the system's colours."""
    dpi = 192

    def test_needle_and_text_scaled_and_in_high_contrast(self):
        overlap = FakeRotator(controller((0, 450), b"405.000000\n0.000000\n"), connection_limit=100).start()
        self.addCleanup(overlap.stop)
        self.start_app({"RotorHost": ("REG_SZ", "127.0.0.1"), "RotorPort": ("REG_DWORD", overlap.port)})
        d = self.driver
        text = "Rotor: 405 ° (Überlauf)"
        self.assertEqual(self.wait_until(lambda: d.text(ID.IDC_ROTOR_POSITION), text, "the rotor text", timeout=8), text)
        self.session.screenshot("rotor_192", MAIN_TITLE)
        path = os.path.join(self.session.artefacts, "needle.bmp")
        d.capture(ID.IDC_ROTOR_NEEDLE, path)
        needle = BmpPicture(path)
        self.assertEqual(needle.width, 128)
        drawn = [(x, y) for y in range(needle.height) for x in range(needle.width) if needle.pixel(x, y) == NEEDLE]
        self.assertGreater(len(drawn), 100)  # a line and a ring, twice as wide as at 96 dpi
        far = max(drawn, key=lambda p: (p[0] - 64) ** 2 + (p[1] - 64) ** 2)
        self.assertLess(abs(math.degrees(math.atan2(far[0] + 0.5 - 64, 64 - far[1] - 0.5)) - 45), 8)

        colours = d.set_high_contrast(True)
        self.session.screenshot("rotor_192_high_contrast", MAIN_TITLE)
        d.capture(ID.IDC_ROTOR_NEEDLE, path)
        needle = BmpPicture(path)
        pixels = {needle.pixel(x, y) for y in range(needle.height) for x in range(needle.width)}
        self.assertNotIn(NEEDLE, pixels)
        self.assertIn(colours["highlight"], pixels)
        label = os.path.join(self.session.artefacts, "label.bmp")
        d.capture(ID.IDC_ROTOR_POSITION, label)
        picture = BmpPicture(label)
        ink = {picture.pixel(x, y) for y in range(picture.height) for x in range(picture.width)}
        self.assertIn(colours["btntext"], ink)
        d.set_high_contrast(False)


if __name__ == "__main__":
    unittest.main()
