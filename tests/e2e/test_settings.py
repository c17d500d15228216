"""The settings store end to end, against Wine's real registry: what the
program reads at start-up, what a calculation stores, what closing the
window stores and quitting does not, and what happens when the key cannot
be read or written."""

import os
import unittest

from gitterpeil_e2e import (ABOUT_TITLE, ID, MAIN_TITLE, SETTINGS_KEY, DriverError, GitterpeilTestCase, RegValue,
                            e2e_available)
from shell_support import (ShellTools, centred, host_root_read_only, launch_from_drive_c, screen_size,
                           set_desktop_folder, unix_path)

EDIT1, EDIT2 = ID.IDC_LOCATOR1, ID.IDC_LOCATOR2


def sz(text):
    """A string value as the program writes it: REG_SZ with its terminating zero
    (the driver reads it back as UTF-16, two bytes a character)."""
    return RegValue("REG_SZ", 2 * (len(text) + 1), text)


def dword(value):
    return RegValue("REG_DWORD", 4, value)


def utf16_hex(*parts):
    """Raw REG_SZ data: the parts as UTF-16, joined by zero characters."""
    return "hex:" + "0000".join(p.encode("utf-16-le").hex() for p in parts)


class SettingsTestCase(GitterpeilTestCase):

    def setUp(self):
        super().setUp()
        self.tools = ShellTools(self.session)
        self.screen = screen_size(self.driver)

    def window_place(self):
        r = self.driver.client(MAIN_TITLE).window
        return r.left, r.top

    def centred_place(self):
        return centred(self.driver.client(MAIN_TITLE).window, self.screen)

    def form_state(self):
        """What start-up reading shows: the two fields, "Eingabe speichern"
        checked, "nur Locator 1" checked and enabled, and the focused control."""
        d = self.driver
        box1, box2 = d.state(ID.IDC_SAVE_INPUT), d.state(ID.IDC_LOCATOR1_ONLY)
        return (d.text(EDIT1), d.text(EDIT2), box1.checked == 1, box2.checked == 1, box2.enabled, d.focused_id())

    def stored(self):
        return {name: self.driver.reg_get(SETTINGS_KEY, name) for name in self.driver.reg_names(SETTINGS_KEY)}

    def calculate(self, locator1, locator2):
        """Fills both fields, puts the focus on the button (so that the focus
        move of the calculation can be seen) and clicks it."""
        d = self.driver
        d.set_text(EDIT1, locator1)
        d.set_text(EDIT2, locator2)
        d.set_focus(ID.IDC_CALCULATE)
        click = d.click(ID.IDC_CALCULATE)
        self.assertEqual(click.outcome, "done", "the calculation opened a box: %s" % click.box_text)
        return d.text(ID.IDC_DISTANCE), d.text(ID.IDC_BEARING)

    def quit_app(self):
        self.driver.menu(ID.IDM_QUIT)
        self.assertEqual(self.driver.exited(5000), 0, "the program did not end through \"Programm beenden\"")

    def close_app(self):
        self.driver.close(MAIN_TITLE)
        self.assertEqual(self.driver.exited(5000), 0, "the program did not end when its window was closed")


class FirstRunAndEnding(SettingsTestCase):

    def test_first_run_creates_an_empty_key_and_shows_the_designed_window(self):
        self.start_app(None)
        self.assertEqual(self.tools.key(r"HKCU\Aetherhof\Gitterpeil"), (0, 0),
                         "the first start must create the key, with no values and no subkeys")
        self.assertEqual(self.window_place(), self.centred_place(), "window not centred on the desktop")
        self.assertEqual(self.form_state(), ("", "", True, False, True, EDIT1))
        self.assertTrue(self.driver.state(ID.IDC_SAVE_INPUT).enabled)

    def test_close_stores_the_position_and_quit_does_not(self):
        d = self.driver
        self.start_app(None)
        d.click(ID.IDC_LOCATOR1_ONLY)
        self.calculate("JO61UE", "JN58TD")
        self.tools.move_window(MAIN_TITLE, 260, 190)
        d.click(ID.IDC_SAVE_INPUT)  # unchecked: disables and unchecks "nur Locator 1"
        self.close_app()
        self.assertEqual(self.stored(), {
            "LastLoc1": sz("JO61UE"), "LastLoc2": sz(""), "Loc1Only": dword(1),  # from the calculation
            "LeftPos": dword(260), "TopPos": dword(190), "SaveLoc": dword(0),  # from the close
        })

        # "Eingabe speichern" stored as 0 at close, "nur Locator 1" as 1 by the
        # calculation before: checked but disabled, and the focus waits in Locator 2.
        self.session.launch_app()
        self.assertEqual(self.window_place(), (260, 190))
        self.assertEqual(self.form_state(), ("JO61UE", "", False, True, False, EDIT2))

        self.tools.move_window(MAIN_TITLE, 40, 30)
        d.click(ID.IDC_SAVE_INPUT)
        before = self.stored()
        self.quit_app()
        self.assertEqual(self.stored(), before, "quitting through the menu changed the stored settings")

        self.session.launch_app()
        self.assertEqual(self.window_place(), (260, 190), "the position from the last close is gone")


class StoredPlaceOffTheScreen(SettingsTestCase):
    """A stored place is used as it is while the title bar can be taken with
    the mouse; otherwise the window comes into the screen, and closing stores
    where it really stands."""

    def test_each_stored_place(self):
        d = self.driver
        self.start_app(None)
        window = d.client(MAIN_TITLE).window
        right, bottom = self.screen[0] - window.width, self.screen[1] - window.height
        d.close(MAIN_TITLE)
        d.exited(5000)
        cases = [
            ("on the screen", (120, 100), (120, 100)),
            ("partly off the right edge", (self.screen[0] - 100, 100), (self.screen[0] - 100, 100)),
            ("far off to the bottom right", (5000, 5000), (right, bottom)),
            ("wholly off to the left", (-400, 100), (0, 100)),
            ("title bar above the screen", (100, -200), (100, 0)),
            ("where minimised windows are parked", (-32000, -32000), (0, 0)),
            ("the smallest value", (-2 ** 31, -2 ** 31), (0, 0)),
            ("the largest value", (2 ** 31 - 1, 2 ** 31 - 1), (right, bottom)),
        ]
        for why, (left, top), expected in cases:
            with self.subTest(why):
                d.reg_set(SETTINGS_KEY, "LeftPos", "REG_DWORD", str(left & 0xFFFFFFFF))
                d.reg_set(SETTINGS_KEY, "TopPos", "REG_DWORD", str(top & 0xFFFFFFFF))
                self.session.launch_app()
                self.assertEqual(self.window_place(), expected)
                self.close_app()
                stored = (self.driver.reg_get(SETTINGS_KEY, "LeftPos").value,
                          self.driver.reg_get(SETTINGS_KEY, "TopPos").value)
                self.assertEqual(stored, tuple(v & 0xFFFFFFFF for v in expected))


# Start-up reading: the stored values (name: (type, value)) and what the
# window shows then: Locator 1, Locator 2, "Eingabe speichern" checked,
# "nur Locator 1" checked, "nur Locator 1" enabled, the focused field, and
# the window's place (None: centred).
PLACED = {"LeftPos": ("REG_DWORD", "120"), "TopPos": ("REG_DWORD", "100")}
LOCATORS = {"LastLoc1": ("REG_SZ", "JO61UE"), "LastLoc2": ("REG_SZ", "JN58TD")}
START_UP_CASES = [
    ("Loc1Only 1 with SaveLoc 0: checked but disabled, focus in Locator 2",
     dict(LOCATORS, SaveLoc=("REG_DWORD", "0"), Loc1Only=("REG_DWORD", "1"), **PLACED),
     ("JO61UE", "JN58TD", False, True, False, EDIT2, (120, 100))),
    ("any value but 0 counts as checked",
     dict(LOCATORS, SaveLoc=("REG_DWORD", "7"), Loc1Only=("REG_DWORD", "0x80000000"), **PLACED),
     ("JO61UE", "JN58TD", True, True, True, EDIT2, (120, 100))),
    ("REG_EXPAND_SZ is taken as it is, without expansion",
     dict(LastLoc1=("REG_EXPAND_SZ", "%USERNAME%"), LastLoc2=("REG_EXPAND_SZ", "%WINDIR%"),
          SaveLoc=("REG_DWORD", "0"), **PLACED),
     ("%USERNAME%", "%WINDIR%", False, False, False, EDIT1, (120, 100))),
    ("a string ends at its first zero character",
     dict(LastLoc1=("REG_SZ", utf16_hex("JO61UE", "XY")), LastLoc2=("REG_SZ", utf16_hex("", "JN58TD")), **PLACED),
     ("JO61UE", "", True, False, True, EDIT1, (120, 100))),
    ("a string value without any data is empty",
     dict(LastLoc1=("REG_SZ", "hex:"), LastLoc2=("REG_SZ", "JN58TD"), Loc1Only=("REG_DWORD", "1"), **PLACED),
     ("", "JN58TD", True, True, True, EDIT2, (120, 100))),
    ("LeftPos alone leaves the window centred",
     dict(LOCATORS, LeftPos=("REG_DWORD", "120")),
     ("JO61UE", "JN58TD", True, False, True, EDIT1, None)),
    ("TopPos alone leaves the window centred",
     dict(LOCATORS, TopPos=("REG_DWORD", "100")),
     ("JO61UE", "JN58TD", True, False, True, EDIT1, None)),
    ("SaveLoc as a string stops the reading there",
     dict(LOCATORS, SaveLoc=("REG_SZ", "0"), Loc1Only=("REG_DWORD", "1"), **PLACED),
     ("JO61UE", "JN58TD", True, False, True, EDIT1, None)),
    ("SaveLoc of two bytes stops the reading there",
     dict(LOCATORS, SaveLoc=("REG_DWORD", "hex:0000"), Loc1Only=("REG_DWORD", "1"), **PLACED),
     ("JO61UE", "JN58TD", True, False, True, EDIT1, None)),
    ("Loc1Only as REG_QWORD stops the reading there, after SaveLoc",
     dict(LOCATORS, SaveLoc=("REG_DWORD", "0"), Loc1Only=("REG_QWORD", "1"), **PLACED),
     ("JO61UE", "JN58TD", False, False, False, EDIT1, None)),
    ("TopPos of the wrong type leaves the window centred, the values before it read",
     dict(LOCATORS, SaveLoc=("REG_DWORD", "0"), Loc1Only=("REG_DWORD", "1"), LeftPos=("REG_DWORD", "120"),
          TopPos=("REG_SZ", "100")),
     ("JO61UE", "JN58TD", False, True, False, EDIT2, None)),
]


class StartUpReading(SettingsTestCase):

    def test_start_up_reading_of_each_stored_state(self):
        for name, settings, expected in START_UP_CASES:
            with self.subTest(name):
                self.start_app(settings)
                try:
                    *shown, place = expected
                    self.assertEqual(self.form_state(), tuple(shown))
                    self.assertEqual(self.window_place(), place or self.centred_place())
                finally:
                    self.quit_app()


    def test_a_stored_zero_character_is_read_back_as_it_is(self):
        # The cases above rely on the registry holding what they wrote.
        d = self.driver
        d.reg_set(SETTINGS_KEY, "LastLoc1", "REG_SZ", utf16_hex("JO61UE", "XY"))
        self.assertEqual(d.reg_get(SETTINGS_KEY, "LastLoc1"), RegValue("REG_SZ", 18, "JO61UE\0XY"))


class ReadingStoppedByANumber(SettingsTestCase):

    def setUp(self):
        if e2e_available():
            # The shortcut command below writes "/Gitterpeil.lnk", which Wine
            # takes as a Unix path: keep it off the machine's root.
            self.enterContext(host_root_read_only())
        super().setUp()

    def test_locator_1_stored_as_a_number_stops_the_reading_and_leaves_no_desktop_folder(self):
        d = self.driver
        desktop = "C:\\Schreibtisch"
        os.makedirs(unix_path(self.session, desktop))
        os.makedirs(unix_path(self.session, "C:\\Windows\\Desktop"))  # the folder used when there is none
        set_desktop_folder(d, desktop)
        d.reg_delete(SETTINGS_KEY)
        for name, value in [("LastLoc1", ("REG_DWORD", "61")), ("LastLoc2", ("REG_SZ", "JN58TD")),
                            ("SaveLoc", ("REG_DWORD", "0")), ("Loc1Only", ("REG_DWORD", "1"))] + list(PLACED.items()):
            d.reg_set(SETTINGS_KEY, name, *value)
        launch_from_drive_c(self.session)

        self.assertEqual(self.form_state(), ("", "", True, False, True, EDIT1),
                         "the values after the number must stay unread")
        self.assertEqual(self.window_place(), self.centred_place(), "the stored position must stay unread")

        # The desktop folder stays empty, so the shortcut goes to "/Gitterpeil.lnk":
        # into no folder on drive C:, neither the desktop folder nor the one used
        # when there is none (nor one that Wine might have put back meanwhile).
        # "Info" is handled after the shortcut command, so once its window shows,
        # the shortcut has been written if it ever will be.
        d.menu(ID.IDM_CREATE_SHORTCUT)
        d.menu(ID.IDM_INFO)
        d.wait_window(ABOUT_TITLE)
        drive_c = unix_path(self.session, "C:\\")
        written = [os.path.relpath(os.path.join(folder, "Gitterpeil.lnk"), drive_c)
                   for folder, _, files in os.walk(drive_c) if "Gitterpeil.lnk" in files]
        self.assertEqual(written, [], "shortcut written on drive C: although the settings reading failed")
        d.close(ABOUT_TITLE)
        self.assertIsNone(d.exited(0), "the program ended")


# A calculation with each reachable combination of the two options: the
# stored values named on the left (None: start with no key; or the check
# boxes clicked after a start with no key), the values it stores, where the
# focus goes after it, and what the next start shows (Locator 1, Locator 2,
# "Eingabe speichern", "nur Locator 1" checked and enabled, focus).
CALCULATION_CASES = [
    ("both options as designed", None, [], ("JO61UE", "JN58TD"),
     {"LastLoc1": sz("JO61UE"), "LastLoc2": sz("JN58TD"), "SaveLoc": dword(1), "Loc1Only": dword(0)}, EDIT1,
     ("JO61UE", "JN58TD", True, False, True, EDIT1)),
    ("nur Locator 1", None, [ID.IDC_LOCATOR1_ONLY], ("IO91WM", "JO62QM"),
     {"LastLoc1": sz("IO91WM"), "LastLoc2": sz(""), "SaveLoc": dword(1), "Loc1Only": dword(1)}, EDIT2,
     ("IO91WM", "", True, True, True, EDIT2)),
    ("Eingabe speichern unchecked", None, [ID.IDC_SAVE_INPUT], ("FN31PR", "KP20LE"),
     {"LastLoc1": sz(""), "LastLoc2": sz(""), "SaveLoc": dword(0), "Loc1Only": dword(0)}, EDIT1,
     ("", "", False, False, False, EDIT1)),
    ("Eingabe speichern unchecked, nur Locator 1 still checked from before",
     {"SaveLoc": ("REG_DWORD", "0"), "Loc1Only": ("REG_DWORD", "1")}, [], ("JO61UE", "IO91WM"),
     {"LastLoc1": sz(""), "LastLoc2": sz(""), "SaveLoc": dword(0), "Loc1Only": dword(0)}, EDIT1,
     ("", "", False, False, False, EDIT1)),
]


class WritingAfterACalculation(SettingsTestCase):

    def test_each_option_combination_is_stored_and_comes_back(self):
        for name, settings, clicks, locators, stored, focus_after, restarted in CALCULATION_CASES:
            with self.subTest(name):
                self.start_app(settings)
                for box in clicks:
                    self.driver.click(box)
                result = self.calculate(*locators)
                self.assertNotIn("n/a", result, "the calculation gave no result")
                # Exactly these four: the position is written at close only.
                self.assertEqual(self.stored(), stored)
                self.assertEqual(self.driver.focused_id(), focus_after, "focus after the calculation")
                self.assertEqual(self.driver.state(ID.IDC_LOCATOR1_ONLY).checked, stored["Loc1Only"].value,
                                 "\"nur Locator 1\" does not show what was stored")
                self.quit_app()

                self.session.launch_app()
                self.assertEqual(self.form_state(), restarted, "after the restart")
                self.quit_app()

    def test_a_long_stored_locator_is_shown_uncut_calculated_from_six_and_written_back(self):
        self.start_app({"LastLoc1": ("REG_SZ", "JO61UE42AB"), "LastLoc2": ("REG_SZ", "IO91WM")})
        self.assertEqual(self.driver.text(EDIT1), "JO61UE42AB")
        self.driver.set_focus(ID.IDC_CALCULATE)
        click = self.driver.click(ID.IDC_CALCULATE)
        self.assertEqual(click.outcome, "done", "the long locator was refused: %s" % click.box_text)
        long_result = self.driver.text(ID.IDC_DISTANCE), self.driver.text(ID.IDC_BEARING)
        self.assertEqual(self.driver.text(EDIT1), "JO61UE42AB")
        self.assertEqual(self.driver.reg_get(SETTINGS_KEY, "LastLoc1"), sz("JO61UE42AB"))
        # Another pair in between, so that the labels must change again.
        self.assertNotEqual(self.calculate("FN31PR", "IO91WM"), long_result)
        self.assertEqual(self.calculate("JO61UE", "IO91WM"), long_result,
                         "the long locator must give the result of its first six characters")


class SettingsThatCannotBeWritten(SettingsTestCase):

    def test_a_key_without_write_access(self):
        d = self.driver
        stored = {"LastLoc1": ("REG_SZ", "JO61UE"), "LastLoc2": ("REG_SZ", "JN58TD"), "SaveLoc": ("REG_DWORD", "0"),
                  "Loc1Only": ("REG_DWORD", "0"), "LeftPos": ("REG_DWORD", "120"), "TopPos": ("REG_DWORD", "100")}
        self.start_app(stored)
        self.assertEqual(self.form_state(), ("JO61UE", "JN58TD", False, False, False, EDIT1))
        self.tools.deny_writes(r"HKCU\Aetherhof\Gitterpeil")
        before = self.stored()
        with self.assertRaises(DriverError, msg="the key still takes writes: the test cannot work"):
            d.reg_set(SETTINGS_KEY, "Probe", "REG_SZ", "x")

        # A calculation shows its result; the failed write skips the final focus move.
        result = self.calculate("IO91WM", "JO62QM")
        self.assertNotIn("n/a", result)
        self.assertEqual(d.focused_id(), ID.IDC_CALCULATE, "the focus moved although the settings were not written")

        # Closing still ends the program, and nothing is written.
        self.tools.move_window(MAIN_TITLE, 300, 200)
        self.close_app()
        self.assertEqual(self.stored(), before)

        # The key cannot be opened with full access: nothing is read.
        self.session.launch_app()
        self.assertEqual(self.form_state(), ("", "", True, False, True, EDIT1))
        self.assertEqual(self.window_place(), self.centred_place())
        self.close_app()
        self.assertEqual(self.stored(), before)


if __name__ == "__main__":
    unittest.main()
