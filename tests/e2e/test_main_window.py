"""The main window end to end: layout, typing and focus, the calculation, the
warnings, the compass pointer and the two ways of ending the program."""

import math
import os
import subprocess
import unittest

from gitterpeil_e2e import BmpPicture, ID, MAIN_TITLE, NEWS_TITLE, ABOUT_TITLE, SETTINGS_KEY, WARNING_TITLE, GitterpeilTestCase

LOC1_WARNING = "Bitte das Locator 1 -Feld richtig ausfüllen..."
LOC2_WARNING = "Bitte das Locator 2 -Feld richtig ausfüllen..."

WS_THICKFRAME, WS_MINIMIZEBOX, WS_MAXIMIZEBOX, WS_SYSMENU = 0x00040000, 0x00020000, 0x00010000, 0x00080000

# Every control's place and size in the client area: group-box contents at
# the group's place plus their own (the input group at 8,8, the result group at 168,8).
# Rules are checked for place and width only.
LAYOUT = [
    (ID.IDC_INPUT_GROUP, 8, 8, 153, 137),
    (ID.IDC_LOCATOR1_CAPTION, 16, 34, 65, 13),
    (ID.IDC_LOCATOR2_CAPTION, 16, 58, 65, 13),
    (ID.IDC_INPUT_RULE, 16, 80, 137, None),
    (ID.IDC_SAVE_INPUT, 24, 82, 129, 17),
    (ID.IDC_LOCATOR1_ONLY, 24, 96, 97, 17),
    (ID.IDC_LOCATOR1, 88, 32, 65, 21),
    (ID.IDC_LOCATOR2, 88, 56, 65, 21),
    (ID.IDC_CALCULATE, 16, 114, 138, 25),
    (ID.IDC_SCRATCH, 24, 200, 121, 21),
    (ID.IDC_RESULT_GROUP, 168, 8, 161, 137),
    (ID.IDC_DISTANCE_CAPTION, 176, 32, 76, 13),
    (ID.IDC_BEARING_CAPTION, 176, 48, 76, 13),
    (ID.IDC_DISTANCE, 256, 30, 22, 16),
    (ID.IDC_BEARING, 256, 46, 22, 16),
    (ID.IDC_COMPASS_RULE, 176, 63, 145, None),
    (ID.IDC_COMPASS_DISC, 216, 74, 65, 55),
    (ID.IDC_COMPASS_NORTH, 244, 63, 8, 13),
    (ID.IDC_COMPASS_WEST, 210, 95, 11, 13),
    (ID.IDC_COMPASS_EAST, 276, 95, 9, 13),
    (ID.IDC_COMPASS_SOUTH, 244, 127, 8, 13),
    (ID.IDC_COMPASS_POINTER, 217, 69, 64, 64),
    (ID.IDC_HOME_PAGE, 8, 148, 233, 18),
    (ID.IDC_NEWS, 248, 150, 81, 17),
]

INITIAL_TEXTS = {
    ID.IDC_INPUT_GROUP: " Daten eingeben: ",
    ID.IDC_LOCATOR1_CAPTION: "Locator 1:",
    ID.IDC_LOCATOR2_CAPTION: "Locator 2:",
    ID.IDC_SAVE_INPUT: "Eingabe speichern",
    ID.IDC_LOCATOR1_ONLY: "nur Locator 1",
    ID.IDC_LOCATOR1: "",
    ID.IDC_LOCATOR2: "",
    ID.IDC_CALCULATE: "Berechnung starten",
    ID.IDC_SCRATCH: "LCache",
    ID.IDC_RESULT_GROUP: " Ergebniss: ",
    ID.IDC_DISTANCE_CAPTION: "Entfernung:",
    ID.IDC_BEARING_CAPTION: "Peilung......:",
    ID.IDC_DISTANCE: "n/a",
    ID.IDC_BEARING: "n/a",
    ID.IDC_COMPASS_NORTH: "N",
    ID.IDC_COMPASS_WEST: "W",
    ID.IDC_COMPASS_EAST: "O",
    ID.IDC_COMPASS_SOUTH: "S",
    ID.IDC_NEWS: "News abrufen",
}

# Locator 1 is JO61UE. (Locator 2 as typed, distance, bearing, compass sector)
WORKED_EXAMPLES = [
    ("JO62QM", "150 Km", "351 °", 35),
    ("jn58td", "370 Km", "205 °", 20),  # typed in small letters: the field makes capitals
    ("JO51UE", "139 Km", "271 °", 27),
    ("JO60UE", "111 Km", "180 °", 18),
    ("JO61UF", "5 Km", "0 °", 0),
    ("FN31PR", "6309 Km", "297 °", 30),
]


class MainWindowTest(GitterpeilTestCase):
    def setUp(self):
        super().setUp()
        self.start_app()

    # --- helpers ------------------------------------------------------------
    def results(self):
        return self.driver.text(ID.IDC_DISTANCE), self.driver.text(ID.IDC_BEARING)

    def press_calculate(self):
        """Presses "Berechnung starten" with the space bar."""
        self.driver.set_focus(ID.IDC_CALCULATE)
        self.driver.key("space")

    def assert_pointer(self, sectors):
        reading = self.driver.compass()
        self.assertEqual(reading.sectors, sectors, reading)
        self.assertEqual(reading.stray_pixels, 0, reading)
        if not sectors:
            self.assertEqual(reading.blue_pixels, 0, reading)

    def assert_no_warning(self):
        self.driver.ping_micros()  # the handler has returned, or sits in a box's loop
        self.assertFalse(self.driver.window_state(WARNING_TITLE).exists)

    # --- tests --------------------------------------------------------------
    def test_window_as_laid_out_at_start(self):
        d = self.driver
        self.assertEqual(d.title(MAIN_TITLE), "Gitterpeil 1.0")
        client = d.client(MAIN_TITLE)
        self.assertEqual((client.width, client.height), (339, 172))
        style, _ = d.window_style(MAIN_TITLE)
        self.assertEqual(style & (WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_SYSMENU), WS_SYSMENU)
        for control_id, left, top, width, height in LAYOUT:
            with self.subTest(control=control_id):
                r = d.rect(control_id)
                self.assertEqual((r.left, r.top, r.width), (left, top, width))
                if height is not None:
                    self.assertEqual(r.height, height)
        for control_id, text in INITIAL_TEXTS.items():
            with self.subTest(text_of=control_id):
                self.assertEqual(d.shown_text(control_id), text)
        self.assertFalse(d.state(ID.IDC_SCRATCH).visible)
        self.assertTrue(d.state(ID.IDC_CALCULATE).visible)
        cb1, cb2 = d.state(ID.IDC_SAVE_INPUT), d.state(ID.IDC_LOCATOR1_ONLY)
        self.assertEqual((cb1.checked, cb1.enabled, cb2.checked, cb2.enabled), (1, True, 0, True))
        # The news and about windows do not show until asked for.
        for title in (NEWS_TITLE, ABOUT_TITLE):
            self.assertFalse(d.window_state(title).visible, title)
        self.assertEqual(d.focused_id(), ID.IDC_LOCATOR1)
        self.assert_pointer([])
        # The fields paint themselves over the group box that the form paints
        # beneath them, the one without the focus (and its caret) as well: on
        # the screen, a white inside within a darker sunken edge.
        for control_id in (ID.IDC_LOCATOR1, ID.IDC_LOCATOR2):
            path = os.path.join(self.session.artefacts, "field-%d.bmp" % control_id)

            def look():
                d.capture(control_id, path)
                p = BmpPicture(path)
                inside = p.pixel(p.width * 3 // 4, p.height // 2)
                return inside, sum(p.pixel(0, p.height // 2)) < sum(inside) - 150

            with self.subTest(painted=control_id):
                self.wait_until(look, ((255, 255, 255), True), "field %d painted" % control_id)
        self.session.screenshot("start", MAIN_TITLE)

    def test_tab_order(self):
        d = self.driver
        cycle = [ID.IDC_LOCATOR1, ID.IDC_LOCATOR2, ID.IDC_CALCULATE, ID.IDC_SAVE_INPUT, ID.IDC_LOCATOR1_ONLY, ID.IDC_NEWS]
        d.set_focus(ID.IDC_LOCATOR1)
        forward = []
        for _ in cycle:
            d.key("tab")
            forward.append(d.focused_id())
        self.assertEqual(forward, cycle[1:] + cycle[:1])
        backward = []
        for _ in cycle:
            d.key("shift+tab")
            backward.append(d.focused_id())
        self.assertEqual(backward, list(reversed(cycle)))

    def test_worked_examples_typed_in(self):
        d = self.driver
        for n, (loc2, km, deg, sector) in enumerate(WORKED_EXAMPLES):
            with self.subTest(loc2=loc2):
                d.set_text(ID.IDC_LOCATOR1, "")
                d.set_text(ID.IDC_LOCATOR2, "")
                d.set_focus(ID.IDC_LOCATOR1)
                d.type("JO61UE")
                self.assertEqual(d.focused_id(), ID.IDC_LOCATOR2, "no jump after the sixth character")
                d.type(loc2)
                self.assertEqual(d.text(ID.IDC_LOCATOR2), loc2.upper())
                self.assertEqual(d.focused_id(), ID.IDC_CALCULATE, "no jump after the sixth character")
                if n % 2:
                    d.mouse_click(ID.IDC_CALCULATE)
                else:
                    d.key("space")
                self.assertEqual(self.results(), (km, deg))
                # Each calculation leaves exactly its own pointer: the last one is cleared first.
                self.assert_pointer([sector])
                self.assertEqual(d.text(ID.IDC_SCRATCH), loc2.upper() + "55AA")
                self.assertEqual(d.focused_id(), ID.IDC_LOCATOR1)
                self.assert_no_warning()
                if n == 0:
                    self.session.screenshot("after-calculation", MAIN_TITLE)

    def test_result_labels_follow_their_texts_and_leave_nothing_behind(self):
        d = self.driver
        self.type_locators("JO61UE", "FN31PR")
        self.press_calculate()
        long_result = self.results()
        wide = d.rect(ID.IDC_DISTANCE)
        self.type_locators("JO61UE", "JO62QM")
        self.press_calculate()
        self.assertEqual(self.results(), ("150 Km", "351 °"))
        narrow = d.rect(ID.IDC_DISTANCE)
        self.assertEqual((narrow.left, narrow.top, narrow.height), (wide.left, wide.top, wide.height))
        self.assertLess(narrow.width, wide.width, long_result)

        group = d.rect(ID.IDC_RESULT_GROUP)
        left, top = narrow.left - group.left, narrow.top - group.top
        old_right = wide.left + wide.width - group.left
        self.assertLess(old_right + 2, group.width - 4, "a background point right of the old text")
        path = os.path.join(self.session.artefacts, "results-after-shrinking.bmp")

        def look():
            """(leftovers of the longer text, the shorter text painted in full) on the screen."""
            d.capture(ID.IDC_RESULT_GROUP, path)
            picture = BmpPicture(path)
            background = picture.pixel(old_right + 2, top + narrow.height // 2)
            uncovered = {picture.pixel(x, y) for x in range(left + narrow.width, old_right)
                         for y in range(top, top + narrow.height)}
            inked = [x for x in range(left, left + narrow.width) for y in range(top, top + narrow.height)
                     if picture.pixel(x, y) != background]
            return uncovered != {background}, bool(inked) and max(inked) > left + narrow.width * 3 // 4

        # The screen may show the window's pixels a moment after they were
        # painted: looked at again for a while before failing.
        leftovers, shown = self.wait_until(look, (False, True), "the shorter result painted over the longer one")
        self.assertFalse(leftovers, "the longer text %r is still partly visible" % (long_result,))
        self.assertTrue(shown, "the shorter text is not painted in full")

    def test_jump_only_when_typing_at_the_end_of_a_full_field(self):
        d = self.driver
        for field, locator, next_control in [(ID.IDC_LOCATOR1, "JO61UE", ID.IDC_LOCATOR2),
                                             (ID.IDC_LOCATOR2, "JO62QM", ID.IDC_CALCULATE)]:
            with self.subTest(field=field):
                d.set_text(field, "")
                d.set_focus(field)
                d.type(locator[:5])
                self.assertEqual(d.focused_id(), field)
                d.type(locator[5])
                self.assertEqual(d.focused_id(), next_control)
                d.set_focus(field)
                d.key("home")
                d.key("right")
                d.key("right")
                d.key("delete")
                self.assertEqual(d.text(field), locator[:2] + locator[3:])
                d.type(locator[2])  # the field is full again, the caret stands at 3
                self.assertEqual(d.text(field), locator)
                self.assertEqual(d.focused_id(), field)
                d.type("X")  # no seventh character
                self.assertEqual(d.text(field), locator)
                self.assertEqual(d.focused_id(), field)
                d.key("end")  # the release of any key with the caret behind the sixth
                self.assertEqual(d.focused_id(), next_control)

    def test_short_fields_get_the_warning(self):
        d = self.driver
        cases = [
            ("", "", LOC1_WARNING),  # only the first warning, though both are empty
            ("", "JO62QM", LOC1_WARNING),
            ("JO61U", "JO62QM", LOC1_WARNING),
            ("JO61UE", "", LOC2_WARNING),
            ("JO61UE", "JO62Q", LOC2_WARNING),
        ]
        for n, (loc1, loc2, warning) in enumerate(cases):
            with self.subTest(loc1=loc1, loc2=loc2):
                self.type_locators(loc1, loc2)
                outcome = d.click(ID.IDC_CALCULATE)
                self.assertEqual(outcome.outcome, "modal")
                box = d.message_box(WARNING_TITLE)
                self.assertEqual(box.text, warning)
                self.assertEqual(box.icon, "exclamation")
                self.assertEqual([(b.id, b.text, b.default) for b in box.buttons], [(1, "OK", True)])
                self.assertFalse(d.window_state(MAIN_TITLE).enabled, "the box is modal")
                if n == 0:
                    self.session.screenshot("warning")
                    screen = d.client(WARNING_TITLE).window
                    self.assertLessEqual(abs(screen.left + screen.width / 2 - 512), 2, "centred on the screen")
                    self.assertLessEqual(abs(screen.top + screen.height / 2 - 384), 2, "centred on the screen")
                if n % 2:
                    d.key("escape")  # OK is also the cancel button
                    d.wait_gone(WARNING_TITLE)
                else:
                    d.press_box_button(WARNING_TITLE, 1)
                self.assert_no_warning()
                self.assertTrue(d.window_state(MAIN_TITLE).enabled)
                self.assertEqual(self.results(), ("n/a", "n/a"))
                self.assertEqual(d.text(ID.IDC_SCRATCH), "LCache", "no decoding started")
                self.assert_pointer([])

    def test_malformed_locators_get_the_warning_and_no_calculation(self):
        d = self.driver
        cases = [
            ("J061UE", "JO62QM", LOC1_WARNING),  # a zero for the letter O
            ("JOX1UE", "JO62QM", LOC1_WARNING),  # a letter where a digit belongs
            ("JO61U-", "JO62QM", LOC1_WARNING),
            ("JO61UE", "JO62Q4", LOC2_WARNING),
            ("JO61UE", "1O62QM", LOC2_WARNING),
            ("JO61UE", "JO62Qä", LOC2_WARNING),  # an umlaut, typed small
            # Letters that only look like locator letters: no Windows-1252 form of
            # their own, so never taken for A, O, U, E or J.
            ("ĀŌ61ŪĒ", "JO62QM", LOC1_WARNING),
            ("JO61UE", "ℐℴ61ℯℯ", LOC2_WARNING),
            ("ＪＯ６１ＵＥ", "JO62QM", LOC1_WARNING),  # full width
            ("ÀÒ61ÙÉ", "JO62QM", LOC1_WARNING),
        ]
        for loc1, loc2, warning in cases:
            with self.subTest(loc1=loc1, loc2=loc2):
                self.type_locators(loc1, loc2)
                self.assertEqual(d.click(ID.IDC_CALCULATE).outcome, "modal")
                self.assertEqual(d.message_box(WARNING_TITLE).text, warning)
                d.press_box_button(WARNING_TITLE, 1)
                self.assert_no_warning()
                self.assertEqual(self.results(), ("n/a", "n/a"))
                self.assertEqual(d.text(ID.IDC_SCRATCH), "LCache")
                self.assert_pointer([])
        self.assertIsNone(d.reg_get(SETTINGS_KEY, "LastLoc1"), "nothing stored")

    def test_letters_beyond_the_maidenhead_alphabet_are_accepted(self):
        d = self.driver
        calc_tool = os.environ.get("GP_CALC_TOOL")
        for loc1, loc2 in [("ZZ99ZZ", "JO61UE"), ("JO61UE", "SS00XY")]:
            with self.subTest(loc1=loc1, loc2=loc2):
                self.type_locators(loc1, loc2)
                self.assertEqual(d.click(ID.IDC_CALCULATE).outcome, "done")
                self.assert_no_warning()
                shown = self.results()
                self.assertNotEqual(shown, ("n/a", "n/a"))
                if calc_tool:  # the window shows what the calculation core gives
                    out = subprocess.run([calc_tool, loc1, loc2], capture_output=True, text=True, check=True)
                    self.assertEqual(shown, tuple(out.stdout.splitlines()))
                self.assertEqual(d.compass().stray_pixels, 0)
                self.assertEqual(len(d.compass().sectors), 1)

    def test_nur_locator_1_puts_the_focus_into_locator_2_after_a_calculation(self):
        d = self.driver
        for checked, focus_after in [(1, ID.IDC_LOCATOR2), (0, ID.IDC_LOCATOR1)]:
            with self.subTest(checked=checked):
                if d.state(ID.IDC_LOCATOR1_ONLY).checked != checked:
                    d.mouse_click(ID.IDC_LOCATOR1_ONLY)
                self.assertEqual(d.state(ID.IDC_LOCATOR1_ONLY).checked, checked)
                self.type_locators("JO61UE", "JO62QM")
                self.press_calculate()
                self.assertEqual(self.results(), ("150 Km", "351 °"))
                self.assertEqual(d.focused_id(), focus_after)

    def test_eingabe_speichern_governs_nur_locator_1(self):
        d = self.driver

        def states():
            cb1, cb2 = d.state(ID.IDC_SAVE_INPUT), d.state(ID.IDC_LOCATOR1_ONLY)
            return cb1.checked, cb2.checked, cb2.enabled

        d.mouse_click(ID.IDC_LOCATOR1_ONLY)
        self.assertEqual(states(), (1, 1, True))
        d.mouse_click(ID.IDC_SAVE_INPUT)
        self.assertEqual(states(), (0, 0, False), "unchecking disables and clears nur Locator 1")
        d.mouse_click(ID.IDC_LOCATOR1_ONLY)
        self.assertEqual(states(), (0, 0, False), "a disabled box takes no click")
        d.mouse_click(ID.IDC_SAVE_INPUT)
        self.assertEqual(states(), (1, 0, True), "checking enables it again, unchecked")
        d.set_focus(ID.IDC_SAVE_INPUT)
        d.key("space")  # the keyboard's toggle runs the same click handler
        self.assertEqual(states(), (0, 0, False))

    def test_failed_calculation_changes_nothing(self):
        d = self.driver
        antipodal = ("JO61UE", "AD68UT")  # exactly opposite subsquare centres: no bearing exists
        self.type_locators(*antipodal)
        self.press_calculate()
        self.assert_no_warning()
        self.assertEqual(self.results(), ("n/a", "n/a"))
        self.assert_pointer([])  # also no pointer before the first completed calculation
        self.assertEqual(d.focused_id(), ID.IDC_CALCULATE, "the focus step did not run")

        self.type_locators("JO61UE", "JO62QM")
        self.press_calculate()
        self.assertEqual(self.results(), ("150 Km", "351 °"))
        stored = d.reg_get(SETTINGS_KEY, "LastLoc2")

        self.type_locators(*antipodal)
        self.press_calculate()
        self.assert_no_warning()
        self.assertEqual(self.results(), ("150 Km", "351 °"))
        self.assert_pointer([35])
        self.assertEqual(d.reg_get(SETTINGS_KEY, "LastLoc2"), stored)
        self.assertEqual(d.text(ID.IDC_SCRATCH), "AD68UT55AA", "both locators were decoded before the fault")

    def test_quit_and_close_end_the_program(self):
        d = self.driver
        ways = [("menu Programm beenden", lambda: d.menu(ID.IDM_QUIT)),
                ("title bar close button", lambda: d.close(MAIN_TITLE)),
                ("Alt+F4", lambda: d.key("alt+f4"))]
        for n, (way, end) in enumerate(ways):
            with self.subTest(way=way):
                if n:
                    self.session.launch_app()
                end()
                self.assertEqual(d.exited(5000), 0)
                self.assertFalse(d.window_state(MAIN_TITLE).exists)


HOME = "JO61UE"


def locator_towards(locator, bearing, km):
    """The locator of the place km away from the centre of locator's
    subsquare along the great circle that leaves it at bearing degrees (on a
    sphere: near enough to land well inside a compass sector)."""
    lon = (ord(locator[0]) - 65) * 20 + int(locator[2]) * 2 + (ord(locator[4]) - 65 + 0.5) / 12 - 180
    lat = (ord(locator[1]) - 65) * 10 + int(locator[3]) + (ord(locator[5]) - 65 + 0.5) / 24 - 90
    phi, lam, theta, delta = (math.radians(lat), math.radians(lon), math.radians(bearing), km / 6371.0)
    phi2 = math.asin(math.sin(phi) * math.cos(delta) + math.cos(phi) * math.sin(delta) * math.cos(theta))
    lam2 = lam + math.atan2(math.sin(theta) * math.sin(delta) * math.cos(phi),
                            math.cos(delta) - math.sin(phi) * math.sin(phi2))
    lon2 = (math.degrees(lam2) + 180) % 360
    lat2 = math.degrees(phi2) + 90
    return (chr(65 + int(lon2 // 20)) + chr(65 + int(lat2 // 10)) + str(int(lon2 % 20 // 2)) + str(int(lat2 % 10)) +
            chr(65 + int(lon2 % 2 * 12)) + chr(65 + int(lat2 % 1 * 24)))


class CompassPicturesTest(GitterpeilTestCase):
    """The committed pointer pictures, read the way the tests read the screen:
    guards both the pictures (order, turning direction, centre) and the
    reading that the compass checks above rely on."""

    STRIP = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "resources", "compass.bmp")

    def test_each_picture_reads_as_its_sector_and_leftovers_show(self):
        d = self.driver
        for k in range(37):
            with self.subTest(picture=k):
                reading = d.compass_of_strip(self.STRIP, k)
                self.assertEqual((reading.sectors, reading.stray_pixels), ([k % 36], 0))
        # A pointer not cleared before the next one is drawn.
        for first, second in [(35, 20), (0, 1), (18, 19)]:
            with self.subTest(first=first, second=second):
                reading = d.compass_of_strip(self.STRIP, first, second)
                self.assertNotEqual((reading.sectors, reading.stray_pixels), ([second], 0))

    def test_pointer_shown_at_96_dpi_is_the_strips_picture_pixel_for_pixel(self):
        """The program draws its pointers; at 96 dpi each must be the
        committed picture: its own pixels exactly, and the disc beneath
        showing through everywhere else."""
        d = self.driver
        self.start_app()
        if d.client(MAIN_TITLE).width != 339:
            self.skipTest("the display is not at 96 dpi")
        strip = BmpPicture(self.STRIP)
        path = os.path.join(self.session.artefacts, "pointer-%s.bmp")
        d.capture(ID.IDC_COMPASS_POINTER, path % "none")
        beneath = BmpPicture(path % "none")
        self.assertEqual((beneath.width, beneath.height), (64, 64))
        d.set_text(ID.IDC_LOCATOR1, HOME)
        # Sector k from a bearing of about 10k degrees; sector 0 up to 5
        # degrees, 36 beyond 355.
        for k, bearing in [(0, 2)] + [(k, 10 * k) for k in range(1, 36)] + [(36, 358)]:
            with self.subTest(sector=k):
                d.set_text(ID.IDC_LOCATOR2, locator_towards(HOME, bearing, 2000))
                self.assertEqual(d.click(ID.IDC_CALCULATE).outcome, "done")
                d.capture(ID.IDC_COMPASS_POINTER, path % k)
                shown = BmpPicture(path % k)
                differing, own = [], 0
                for y in range(64):
                    for x in range(64):
                        picture = strip.pixel(64 * k + x, y)
                        expected = beneath.pixel(x, y) if picture == (255, 255, 255) else picture
                        own += picture != (255, 255, 255)
                        if shown.pixel(x, y) != expected:
                            differing.append((x, y, shown.pixel(x, y), expected))
                self.assertGreater(own, 200)
                self.assertEqual(differing, [])


if __name__ == "__main__":
    unittest.main()
