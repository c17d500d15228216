"""The figures beside the result end to end: the tip over the result labels
and the compass, read from the program's tooltip window after a real mouse
move, with sunrise and sunset at both locators today last; "Ergebnis kopieren" (Ctrl+C and the "Datei" menu) read back from the
clipboard; the menu item as the screen shows it, greyed until the first
result."""

import unittest

from gitterpeil_e2e import ID, GitterpeilTestCase, sun_times_lines

# JO61UE -> JO62QM, the worked example; the figures agree with
# `gitterpeil-calc --details JO61UE JO62QM` (its last columns: the geodesic on
# the WGS84 ellipsoid, 150119.562 m, 351.330581 degrees).
WORKED_TIP = ("Rückrichtung: 171 °\r\n"
              "Langer Weg: 39853 Km, 171 °\r\n"
              "Genauigkeit: 144–156 Km, 348–354 °\r\n"
              "WGS84: 150,1 Km, 351,3 °\r\n"
              "JO61UE: 51,1875° N 13,7083° O\r\n"
              "JO62QM: 52,5208° N 13,3750° O")
WORKED_LINE = "JO61UE – JO62QM: 150 Km, 351 °, Rückrichtung 171 °, Langer Weg 39853 Km, 171 °"
# JO61UE -> FN31PR: west of Greenwich.
WEST_TIP = ("Rückrichtung: 48 °\r\n"
            "Langer Weg: 33694 Km, 117 °\r\n"
            "Genauigkeit: 6301–6317 Km, 297–298 °\r\n"
            "WGS84: 6331,0 Km, 297,1 °\r\n"
            "JO61UE: 51,1875° N 13,7083° O\r\n"
            "FN31PR: 41,7292° N 72,7083° W")
WEST_LINE = "JO61UE – FN31PR: 6309 Km, 297 °, Rückrichtung 48 °, Langer Weg 33694 Km, 117 °"
# Exactly opposite subsquare centres: the calculation has no result.
OPPOSITE = ("JO61UE", "AD68UT")

# Where the tip shows: (what, control, offset in the control or None for its
# centre). The letters W and S stand partly beside the disc and the pointer
# picture: their centres lie on neither.
TIP_PLACES = [
    ("distance", ID.IDC_DISTANCE, None),
    ("bearing", ID.IDC_BEARING, None),
    ("disc under the pointer", ID.IDC_COMPASS_DISC, None),
    ("disc beside the circle", ID.IDC_COMPASS_DISC, (1, 2)),
    ("N", ID.IDC_COMPASS_NORTH, None),
    ("W", ID.IDC_COMPASS_WEST, None),
    ("O", ID.IDC_COMPASS_EAST, None),
    ("S", ID.IDC_COMPASS_SOUTH, None),
]
# Where it does not: the captions beside the results, the calculate button.
NO_TIP_PLACES = [ID.IDC_DISTANCE_CAPTION, ID.IDC_BEARING_CAPTION, ID.IDC_CALCULATE]

MENU_BAR_DATEI = 15  # pixels from the menu bar's left end: on "Datei"
DATEI_ITEMS = 3  # shortcut, Ergebnis kopieren, Programm beenden
COPY_ITEM = 1
TIP_MS = 6000  # a tip shows after the mouse rests half a second; the rest is room for a loaded machine
NO_TIP_MS = 1200


class ResultDetailsTest(GitterpeilTestCase):
    def setUp(self):
        super().setUp()
        self.start_app()

    # --- helpers ------------------------------------------------------------
    def calculate(self, loc1, loc2):
        self.type_locators(loc1, loc2)
        self.driver.set_focus(ID.IDC_CALCULATE)
        self.driver.key("space")

    def tip_at(self, control_id, offset=None, timeout_ms=TIP_MS):
        """The tip after the mouse comes to rest there from a place without one."""
        d = self.driver
        d.hover(ID.IDC_LOCATOR1_CAPTION)
        self.assertIsNone(d.tooltip(0), "a tip stays after the mouse left its place")
        d.hover(control_id, *(offset or ()))
        return d.tooltip(timeout_ms)

    def figures_tip(self, figures, loc1, loc2):
        """The tip's expected text: the figures, then today's sun lines."""
        sun = sun_times_lines(loc1, loc2)
        if sun is None:
            self.skipTest("GP_CALC_TOOL is not set")
        return figures + "\r\n" + sun

    def tip_text_at(self, control_id, offset=None):
        tip = self.tip_at(control_id, offset)
        return tip.text if tip else None

    def open_datei_menu(self):
        """Opens "Datei" with a click on the menu bar; its items as the screen shows them."""
        d = self.driver
        d.menu_bar_click(MENU_BAR_DATEI)
        # The popup may show a moment before all its items are painted.
        lines = self.wait_until(d.menu_lines, DATEI_ITEMS, "all items of the open menu painted", key=len)
        self.assertEqual(len(lines), DATEI_ITEMS, lines)
        return lines

    def click_copy_item(self, lines):
        self.driver.mouse_click_at(lines[COPY_ITEM].x, lines[COPY_ITEM].y)

    def copy_with_menu(self):
        """Clicks "Ergebnis kopieren" in the "Datei" menu; the menu's items as
        they looked before the click."""
        lines = self.open_datei_menu()
        self.click_copy_item(lines)
        return lines

    # --- tests --------------------------------------------------------------
    def test_before_the_first_result_no_tip_and_nothing_to_copy(self):
        d = self.driver
        for n, calculation in enumerate([None, OPPOSITE]):  # at start, and after a calculation without a result
            with self.subTest(after=calculation):
                if calculation:
                    self.calculate(*calculation)
                    self.assertEqual(d.text(ID.IDC_DISTANCE), "n/a")
                for control_id in (ID.IDC_DISTANCE, ID.IDC_BEARING, ID.IDC_COMPASS_DISC):
                    self.assertIsNone(self.tip_at(control_id, timeout_ms=NO_TIP_MS), control_id)

                d.set_clipboard("vorher")
                d.set_focus(ID.IDC_LOCATOR1)
                d.key("ctrl+c")
                self.assertEqual(d.clipboard(), "vorher")

                lines = self.open_datei_menu()
                self.assertEqual([l.state for l in lines], ["enabled", "greyed", "enabled"])
                if n == 0:
                    self.session.screenshot("menu-greyed")
                # A click on a greyed item does nothing: the menu stays open.
                self.click_copy_item(lines)
                self.assertEqual(len(d.menu_lines(500)), DATEI_ITEMS)
                self.assertEqual(d.clipboard(), "vorher")
                d.key("escape")
                d.key("escape")
                self.assertEqual(d.menu_lines(0), [])

    def test_tip_over_the_results_and_the_whole_compass(self):
        d = self.driver
        self.calculate("JO61UE", "JO62QM")
        self.assertEqual((d.text(ID.IDC_DISTANCE), d.text(ID.IDC_BEARING)), ("150 Km", "351 °"))
        for what, control_id, offset in TIP_PLACES:
            with self.subTest(place=what):
                self.assertEqual(self.tip_text_at(control_id, offset),
                                 self.figures_tip(WORKED_TIP, "JO61UE", "JO62QM"))
        self.session.screenshot("tooltip")
        for control_id in NO_TIP_PLACES:
            with self.subTest(no_tip_at=control_id):
                self.assertIsNone(self.tip_at(control_id, timeout_ms=NO_TIP_MS))

        # One figure per line: the tip is several times as high as the home
        # page link's one-line tip.
        figures = self.tip_at(ID.IDC_DISTANCE)
        link = self.tip_at(ID.IDC_HOME_PAGE)
        self.assertEqual(link.text, "www.example.org/")
        self.assertGreaterEqual(figures.rect.height, 3 * link.rect.height, (figures.rect, link.rect))

    def test_figures_follow_each_result_and_stay_after_a_failed_calculation(self):
        d = self.driver
        for loc2, tip, line in [("JO62QM", WORKED_TIP, WORKED_LINE), ("FN31PR", WEST_TIP, WEST_LINE)]:
            with self.subTest(loc2=loc2):
                self.calculate("JO61UE", loc2)
                self.calculate(*OPPOSITE)
                self.assertEqual(d.text(ID.IDC_SCRATCH), OPPOSITE[1] + "55AA", "the failed calculation ran")
                self.assertEqual(self.tip_text_at(ID.IDC_BEARING), self.figures_tip(tip, "JO61UE", loc2))
                d.set_clipboard("vorher")
                self.copy_with_menu()
                self.assertEqual(self.wait_until(d.clipboard, line, "the line on the clipboard"), line)

    def test_copy_with_ctrl_c_and_the_menu(self):
        d = self.driver
        self.calculate("JO61UE", "JO62QM")
        # After the calculation the focus is in Locator 1, no text selected.
        self.assertEqual(d.focused_id(), ID.IDC_LOCATOR1)
        ways = [
            ("Ctrl+C in a field", lambda: d.key("ctrl+c")),
            ("Ctrl+C on the button", lambda: (d.set_focus(ID.IDC_CALCULATE), d.key("ctrl+c"))),
            ("menu item", lambda: self.assertEqual([l.state for l in self.copy_with_menu()],
                                                   ["enabled"] * DATEI_ITEMS)),
        ]
        for way, copy in ways:
            with self.subTest(way=way):
                d.set_clipboard("vorher")
                copy()
                # The menu's command arrives a moment after its click.
                self.assertEqual(self.wait_until(d.clipboard, WORKED_LINE, "the line on the clipboard"), WORKED_LINE)

        # A selection in a field is the field's to copy.
        d.set_focus(ID.IDC_LOCATOR2)
        for keys in ["home", "right", "right", "shift+right", "shift+right", "shift+right"]:
            d.key(keys)
        d.set_clipboard("vorher")
        d.key("ctrl+c")
        self.assertEqual(d.clipboard(), "62Q")
        self.assertEqual((d.text(ID.IDC_LOCATOR2), d.focused_id()), ("JO62QM", ID.IDC_LOCATOR2))


if __name__ == "__main__":
    unittest.main()
