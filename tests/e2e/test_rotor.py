"""The rotor menu and its settings dialog end to end: the simulated rotator of
the real rotctld turned to the result's bearing, the long way round and
stopped; fake controllers failing, each failure in one box within the
deadline; the controller's address as the dialog stores it."""

import os
import time
import unittest

from gitterpeil_e2e import ID, MAIN_TITLE, SETTINGS_KEY, WARNING_TITLE, BmpPicture, GitterpeilTestCase
from rotator_server import ENDLESS, SILENT, FakeRotator, Rotctld, closed_port, commands

BOX_TITLE = "Rotor"
DIALOG_TITLE = "Rotor-Einstellungen"
HOST_WARNING = "Bitte das Host-Feld richtig ausfüllen..."
PORT_WARNING = "Bitte das Port-Feld richtig ausfüllen..."
# For connecting, and again for the answer.
DEADLINE_S = 2.0
# Timers, messages and the driver's round trips under Wine on a loaded machine.
SLACK_S = 0.8
# The rotor menu's items.
TURN_ITEM, LONG_PATH_ITEM, STOP_ITEM, SETTINGS_ITEM = range(4)
# From 0, within the simulated rotator's limits (-180..450), 351 is 9 to the left.
TURN_351 = "set_position called: -9.00 0.00"
TURN_171 = "set_position called: 171.00 0.00"
STOP_CALL = "stop called"


class RotorTest(GitterpeilTestCase):
    # --- helpers ------------------------------------------------------------
    def start_with_rotor(self, host, port):
        self.start_app({"RotorHost": ("REG_SZ", host), "RotorPort": ("REG_DWORD", port)})

    def rotctld(self):
        rotctld = Rotctld(self.session.artefacts)
        self.addCleanup(rotctld.stop)
        return rotctld

    def fake(self, answer):
        server = FakeRotator(answer).start()
        self.addCleanup(server.stop)
        return server

    def calculate(self, locator2="JO62QM", bearing="351 °"):
        """JO61UE to locator2, typed; the result's bearing is checked."""
        d = self.driver
        for field, text in ((ID.IDC_LOCATOR1, "JO61UE"), (ID.IDC_LOCATOR2, locator2)):
            d.set_text(field, "")
            d.set_focus(field)
            d.type(text)
        self.assertEqual(d.focused_id(), ID.IDC_CALCULATE)
        d.key("space")
        self.assertEqual(d.text(ID.IDC_BEARING), bearing)

    def open_rotor_menu(self):
        """Opens the rotor menu with the keyboard; its first item is selected."""
        for key in ("alt", "right", "down"):
            self.driver.key(key)

    def point_at(self, item):
        """Opens the rotor menu and selects its item (0 to 3) with the keyboard."""
        self.open_rotor_menu()
        for _ in range(item):
            self.driver.key("down")

    def choose(self, item):
        self.point_at(item)
        self.driver.key("return")

    def turn_items(self, screenshot):
        """Whether the menu's first three items are drawn "enabled" or "grayed",
        read from the open menu's pixels: the text of an item that can be
        chosen is black, that of a greyed one grey."""
        d = self.driver
        self.open_rotor_menu()
        d.key("up")  # the selection wraps to the last item, "Einstellungen..."
        path = os.path.join(self.session.artefacts, screenshot + ".bmp")
        d.popup(path)
        self.session.screenshot(screenshot)
        d.key("escape")
        d.key("escape")
        picture = BmpPicture(path)
        bands, darkest, blank = [], None, 0  # the rows of each item's text: its darkest grey
        for y in range(3, picture.height - 3):
            ink = [max(p) for p in (picture.pixel(x, y) for x in range(3, picture.width - 3))
                   if max(p) - min(p) <= 24 and max(p) <= 200]
            if ink:
                darkest = min(ink) if darkest is None else min(darkest, min(ink))
                blank = 0
                continue
            blank += 1
            # An item's text and the underline of its key letter belong together.
            if darkest is not None and blank == 3:
                bands.append(darkest)
                darkest = None
        # The selected item's light text on its coloured bar is no grey ink.
        self.assertEqual(len(bands), 3, bands)
        return ["enabled" if v < 64 else "grayed" for v in bands]

    def box_after(self, command, waits, screenshot=None):
        """Gives the command (TURN_ITEM by its key, the others from the menu);
        the failure box that comes within the deadline: its text (checked for
        its look, and that it blocks the main window), then closed."""
        d = self.driver
        if command != TURN_ITEM:
            self.point_at(command)
        start = time.monotonic()
        d.key("ctrl+r" if command == TURN_ITEM else "return")
        while not d.window_state(BOX_TITLE).exists:
            self.assertLess(time.monotonic() - start, DEADLINE_S + SLACK_S, "no box within the deadline")
            time.sleep(0.02)
        elapsed = time.monotonic() - start
        # Read, then closed before anything is checked: a box left open would
        # stand in the way of every case after this one.
        box = d.message_box(BOX_TITLE)
        main_blocked = not d.window_state(MAIN_TITLE).enabled
        if screenshot:
            self.session.screenshot(screenshot)
        d.press_box_button(BOX_TITLE, 1)
        if waits:
            self.assertGreaterEqual(elapsed, DEADLINE_S - 0.05)
        else:
            # At once, not at the deadline; the time also holds the key's
            # handling, which a loaded machine stretches.
            self.assertLess(elapsed, DEADLINE_S - SLACK_S, "the box came only about when the deadline would")
        self.assertEqual((box.icon, [(b.id, b.text) for b in box.buttons]), ("exclamation", [(1, "OK")]))
        self.assertTrue(main_blocked, "the box blocks the main window")
        self.assertTrue(d.window_state(MAIN_TITLE).enabled)
        return box.text

    def assert_no_box(self):
        self.driver.ping_micros()
        self.assertFalse(self.driver.window_state(BOX_TITLE).exists)

    def wait_for_call(self, rotctld, count, timeout=3.0):
        """The simulated rotator's calls once there are count of them."""
        deadline = time.monotonic() + timeout
        while len(rotctld.calls()) < count and time.monotonic() < deadline:
            time.sleep(0.02)
        return rotctld.calls()

    def replace_field(self, control_id, text):
        """Selects the field's text with the keyboard and types over it."""
        d = self.driver
        d.set_focus(control_id)
        d.key("end")
        d.key("shift+home")
        if text:
            d.type(text)
        else:
            d.key("delete")

    def open_settings(self):
        self.choose(SETTINGS_ITEM)
        self.assertTrue(self.wait_until(lambda: self.driver.window_state(DIALOG_TITLE).visible, True, "the dialog shown"))

    def stored_address(self):
        return self.driver.reg_get(SETTINGS_KEY, "RotorHost"), self.driver.reg_get(SETTINGS_KEY, "RotorPort")

    # --- tests --------------------------------------------------------------
    def test_turn_stop_and_long_path_with_the_simulated_rotator(self):
        rotctld = self.rotctld()
        self.start_with_rotor("localhost", rotctld.port)
        d = self.driver

        # Before the first result the turns are greyed and nothing turns the
        # rotator, however they are asked for; stopping is there.
        self.assertEqual(self.turn_items("menu_before_result"), ["grayed", "grayed", "enabled"])
        d.menu(ID.IDM_ROTOR_TURN)
        d.menu(ID.IDM_ROTOR_LONG_PATH)
        d.key("ctrl+r")  # handled, with the commands posted before it
        # The stop comes after them: a turn begun by any of them would have
        # reached the rotator first.
        self.choose(STOP_ITEM)
        self.assertEqual(self.wait_for_call(rotctld, 1), [STOP_CALL])

        self.calculate()
        self.assertEqual(self.turn_items("menu_after_result"), ["enabled", "enabled", "enabled"])
        d.key("ctrl+r")
        self.assertEqual(self.wait_for_call(rotctld, 2), [STOP_CALL, TURN_351])
        self.wait_until(lambda: rotctld.azimuth() < 0.0, True, "the rotator on its way to 351, that is -9")
        self.choose(STOP_ITEM)
        self.assertEqual(self.wait_for_call(rotctld, 3), [STOP_CALL, TURN_351, STOP_CALL])
        self.assert_stays(rotctld.azimuth, rotctld.azimuth(), "the stopped rotator's azimuth", 0.4)
        self.choose(LONG_PATH_ITEM)
        self.assertEqual(self.wait_for_call(rotctld, 4), [STOP_CALL, TURN_351, STOP_CALL, TURN_171])
        self.assert_no_box()

    def test_each_failure_in_one_box_within_the_deadline(self):
        nothing = closed_port(self)
        self.start_with_rotor("127.0.0.1", nothing)
        d = self.driver
        self.calculate()
        refusing = self.fake(b"RPRT -8\n")
        silent = self.fake(SILENT)
        garbage = self.fake(b"Hallo Rotor\n")
        endless = self.fake(ENDLESS)
        cases = [
            # port, the command, the box's text, whether it waits for a deadline
            (nothing, TURN_ITEM, "Rotor unter 127.0.0.1:%d nicht erreichbar" % nothing, False),
            (refusing.port, TURN_ITEM, "Rotor meldet Fehler -8", False),
            (refusing.port, LONG_PATH_ITEM, "Rotor meldet Fehler -8", False),
            (refusing.port, STOP_ITEM, "Rotor meldet Fehler -8", False),
            (silent.port, TURN_ITEM, "Rotor antwortet nicht", True),
            (garbage.port, TURN_ITEM, "Rotor antwortet unverständlich", False),
            (endless.port, LONG_PATH_ITEM, "Rotor antwortet unverständlich", False),
        ]
        for n, (port, command, message, waits) in enumerate(cases):
            with self.subTest(port=port, message=message):
                d.reg_set(SETTINGS_KEY, "RotorPort", "REG_DWORD", port)
                self.assertEqual(self.box_after(command, waits, "failure" if n == 0 else None), message)
                self.assert_no_box()
                # Still usable: a calculation works.
                self.calculate(*(("JO62QM", "351 °") if n % 2 else ("JN58TD", "205 °")))
        self.assertEqual(commands(refusing), [b"P 205 0", b"P 171 0", b"S"])
        for server in (refusing, silent, garbage, endless):
            for connection in server.connections:
                self.assertIsNotNone(connection.wait_closed(2.0))

        # A second command replaces a running one: only its outcome is told.
        d.reg_set(SETTINGS_KEY, "RotorPort", "REG_DWORD", silent.port)
        d.key("ctrl+r")
        d.reg_set(SETTINGS_KEY, "RotorPort", "REG_DWORD", refusing.port)
        self.assertEqual(self.box_after(STOP_ITEM, False), "Rotor meldet Fehler -8")
        self.assert_stays(lambda: d.window_state(BOX_TITLE).exists, False, "a box of the replaced command",
                          DEADLINE_S + SLACK_S)
        replaced = silent.connections[-1]
        self.assertEqual(replaced.lines(), [b"\\dump_state"])  # the limits are asked for first
        self.assertLess(replaced.wait_closed(1.0) - replaced.accepted, DEADLINE_S)

        # While a command waits, the window works and can be closed.
        d.reg_set(SETTINGS_KEY, "RotorPort", "REG_DWORD", silent.port)
        waiting = len(silent.connections)
        d.key("ctrl+r")
        self.assertEqual(d.click(ID.IDC_CALCULATE).outcome, "done")
        self.assertEqual(d.compass().sectors, [20])  # 205 °, painted meanwhile
        self.assertEqual(self.wait_until(lambda: len(silent.connections), waiting + 1, "one more connection"), waiting + 1)
        d.close(MAIN_TITLE)
        self.assertEqual(d.exited(3000), 0)
        self.assertIsNotNone(silent.connections[-1].wait_closed(1.0))
        self.assertLess(silent.connections[-1].client_closed - silent.connections[-1].accepted, DEADLINE_S)

    def test_settings_dialog_stores_the_address_used_after_a_restart(self):
        self.start_app()
        d = self.driver
        # The focus ends in the full Locator 1 field, where a key's release
        # would send it on to Locator 2.
        self.calculate()
        self.assertEqual(d.focused_id(), ID.IDC_LOCATOR1)
        self.open_settings()
        self.session.screenshot("dialog")
        self.assertEqual([d.text(i) for i in (ID.IDC_ROTOR_HOST, ID.IDC_ROTOR_PORT, ID.IDC_ROTOR_STATUS)],
                         ["localhost", "4533", ""])
        self.assertEqual(d.focused_id(), ID.IDC_ROTOR_HOST)
        self.assertFalse(d.window_state(MAIN_TITLE).enabled, "modal")
        self.assertTrue(d.window_state(DIALOG_TITLE).foreground)

        # Wrong fields: a warning, and the dialog stays with nothing stored.
        cases = [
            ("", "4533", HOST_WARNING),
            ("rotor pc", "4533", HOST_WARNING),
            ("rоtor", "4533", HOST_WARNING),  # a Cyrillic o
            ("localhost", "0", PORT_WARNING),
            ("localhost", "65536", PORT_WARNING),
            ("localhost", "45a3", PORT_WARNING),
        ]
        for host, port, warning in cases:
            with self.subTest(host=host, port=port):
                self.replace_field(ID.IDC_ROTOR_HOST, host)
                self.replace_field(ID.IDC_ROTOR_PORT, port)
                self.assertEqual(d.click(ID.IDC_ROTOR_OK).outcome, "modal")
                text = d.message_box(WARNING_TITLE).text
                d.press_box_button(WARNING_TITLE, 1)
                self.assertEqual(text, warning)
                self.assertTrue(d.window_state(DIALOG_TITLE).visible)
        self.assertEqual(self.stored_address(), (None, None))

        # The test asks the controller where it points; storing nothing.
        rotctld = self.rotctld()
        nothing = closed_port(self)
        for host, port, status in [
            ("localhost", rotctld.port, "Rotor unter localhost:%d erreichbar: Azimut 0°, Elevation 0°" % rotctld.port),
            ("127.0.0.1", nothing, "Rotor unter 127.0.0.1:%d nicht erreichbar" % nothing),
        ]:
            self.replace_field(ID.IDC_ROTOR_HOST, host)
            self.replace_field(ID.IDC_ROTOR_PORT, str(port))
            d.mouse_click(ID.IDC_ROTOR_TEST)
            self.assertEqual(self.wait_until(lambda: d.text(ID.IDC_ROTOR_STATUS), status, "the rotor status"), status)
            if port == rotctld.port:
                self.session.screenshot("dialog_tested", DIALOG_TITLE)
        self.assertEqual(self.stored_address(), (None, None))

        # Enter is OK: stored, and the main window has its focus back.
        receiver = self.fake(b"RPRT 0\n")
        self.replace_field(ID.IDC_ROTOR_HOST, "127.0.0.1")
        self.replace_field(ID.IDC_ROTOR_PORT, str(receiver.port))
        d.key("return")
        self.assertFalse(d.window_state(DIALOG_TITLE).visible)
        self.assertTrue(d.window_state(MAIN_TITLE).enabled)
        self.assertEqual(d.focused_id(), ID.IDC_LOCATOR1)
        stored = self.stored_address()
        self.assertEqual([(v.type, v.value) for v in stored], [("REG_SZ", "127.0.0.1"), ("REG_DWORD", receiver.port)])

        # Escape is Abbrechen: shown as stored, changed, nothing stored.
        self.open_settings()
        self.assertEqual([d.text(ID.IDC_ROTOR_HOST), d.text(ID.IDC_ROTOR_PORT)], ["127.0.0.1", str(receiver.port)])
        self.replace_field(ID.IDC_ROTOR_HOST, "anderer-rotor")
        d.key("escape")
        self.assertFalse(d.window_state(DIALOG_TITLE).visible)
        self.assertEqual(d.focused_id(), ID.IDC_LOCATOR1)
        self.assertEqual(self.stored_address(), stored)

        # After a restart (the settings of the calculation and the close
        # written meanwhile) the stored address is the one turned.
        d.close(MAIN_TITLE)
        self.assertEqual(d.exited(5000), 0)
        self.assertEqual(self.stored_address(), stored)
        self.session.launch_app()
        self.calculate()
        d.key("ctrl+r")
        self.assertEqual(self.wait_until(lambda: commands(receiver), [b"P 351 0"], "the command received"),
                         [b"P 351 0"])
        self.assert_no_box()

        # Bad stored values give the defaults, to the dialog and to the turns.
        d.reg_set(SETTINGS_KEY, "RotorHost", "REG_SZ", "rotor pc")
        d.reg_set(SETTINGS_KEY, "RotorPort", "REG_DWORD", 70000)
        self.open_settings()
        self.assertEqual([d.text(ID.IDC_ROTOR_HOST), d.text(ID.IDC_ROTOR_PORT)], ["localhost", "4533"])
        d.key("escape")
        self.assertEqual(self.box_after(TURN_ITEM, False), "Rotor unter localhost:4533 nicht erreichbar")


if __name__ == "__main__":
    unittest.main()
