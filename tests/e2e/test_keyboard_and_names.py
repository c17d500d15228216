"""With a screen reader and the system's aids: the underlines always or only
while Alt is held, as the user has set them; the window order and window
texts that screen readers name the controls by, and high contrast switched
while the program runs. (The keys themselves: test_keyboard.)

The look tests run under both keyboard-cue settings: a fresh prefix's
(underlines always, as Wine has it) and Windows' default (only while Alt is
held)."""

import os
import unittest

from gitterpeil_e2e import BmpPicture, ID, MAIN_TITLE, GitterpeilTestCase
from shell_support import build_setting

# The controls whose texts mark a character for Alt, and those characters.
MNEMONICS = [
    (ID.IDC_LOCATOR1_CAPTION, "1"),
    (ID.IDC_LOCATOR2_CAPTION, "2"),
    (ID.IDC_SAVE_INPUT, "e"),
    (ID.IDC_LOCATOR1_ONLY, "l"),
    (ID.IDC_CALCULATE, "b"),
    (ID.IDC_NEWS, "n"),
]

# Each field or value after the caption that names it, in window order.
CAPTIONED = [
    (ID.IDC_LOCATOR1, ID.IDC_LOCATOR1_CAPTION),
    (ID.IDC_LOCATOR2, ID.IDC_LOCATOR2_CAPTION),
    (ID.IDC_DISTANCE, ID.IDC_DISTANCE_CAPTION),
    (ID.IDC_BEARING, ID.IDC_BEARING_CAPTION),
]

ROLE_SYSTEM_TEXT = 42
NAVY, BLUE = (0, 0, 128), (0, 0, 255)


def differing_pixels(path_a, path_b, masks=()):
    """The (x, y) where two pictures of one size differ, outside the masks (Rects)."""
    a, b = BmpPicture(path_a), BmpPicture(path_b)
    if (a.width, a.height) != (b.width, b.height):
        raise AssertionError("%s and %s differ in size" % (path_a, path_b))
    masked = {(x, y) for m in masks for x in range(m.left, m.left + m.width) for y in range(m.top, m.top + m.height)}
    return [(x, y) for y in range(a.height) for x in range(a.width)
            if (x, y) not in masked and a.pixel(x, y) != b.pixel(x, y)]


def colours_of(path):
    picture = BmpPicture(path)
    return {picture.pixel(x, y) for x in range(picture.width) for y in range(picture.height)}


class ScreenTestCase(GitterpeilTestCase):

    def capture(self, name, target=MAIN_TITLE):
        path = os.path.join(self.session.artefacts, name + ".bmp")
        self.driver.capture(target, path)
        return path

    def caret_mask(self):
        """The blinking caret, which a capture may or may not catch."""
        caret = self.driver.caret()
        return [caret[1]] if caret else []

    def calculate_by_keyboard(self, loc1, loc2):
        d = self.driver
        d.key("alt+1")
        d.type(loc1)
        d.key("alt+2")
        d.type(loc2)
        d.key("alt+b")


class NamesTest(ScreenTestCase):
    def test_captions_before_their_fields_and_the_names_screen_readers_get(self):
        self.start_app()
        d = self.driver
        for control, caption in CAPTIONED:
            with self.subTest(control=control):
                self.assertEqual(d.previous_window(control).control_id, caption)
        home = build_setting("GP_HOMEPAGE_URL")
        self.assertEqual(d.text(ID.IDC_HOME_PAGE), "Homepage: " + home)
        # ...while the link shows the bare address: its underline is as wide
        # as the address.
        link = BmpPicture(self.capture("link", ID.IDC_HOME_PAGE))
        background = link.pixel(link.width - 1, 0)
        inked = [x for x in range(link.width) for y in range(link.height) if link.pixel(x, y) != background]
        width, _ = d.extent("Verdana", 15, False, home)
        self.assertLessEqual(abs(max(inked) + 1 - min(inked) - width), 1, (min(inked), max(inked), width))
        for control in (ID.IDC_COMPASS_DISC, ID.IDC_COMPASS_POINTER):
            self.assertEqual(d.text(control), "Kompass")

        # Wine's accessibility layer names an edit after the text just before
        # it, and every other control after its own window text.
        self.calculate_by_keyboard("JO61UE", "JO62QM")
        expected = {
            ID.IDC_LOCATOR1: "Locator 1:",
            ID.IDC_LOCATOR2: "Locator 2:",
            ID.IDC_HOME_PAGE: "Homepage: " + home,
            ID.IDC_COMPASS_DISC: "Kompass: 351 °",
            ID.IDC_COMPASS_POINTER: "Kompass: 351 °",
            ID.IDC_CALCULATE: "Berechnung starten",
        }
        for control, name in expected.items():
            with self.subTest(accessible=control):
                self.assertEqual(d.accessible(control).name, name)
        self.assertEqual(d.accessible(ID.IDC_LOCATOR1).role, ROLE_SYSTEM_TEXT)


class Look:
    """The look tests, for each cue setting's class below."""

    def menu_bar_pixels(self, before, after, masks):
        client = self.driver.client(MAIN_TITLE)
        client_top = client.window.height - client.height - (client.window.width - client.width) // 2
        return [(x, y) for x, y in differing_pixels(before, after, masks) if y < client_top]

    def test_underlines_as_the_user_has_set_them(self):
        self.start_app()
        d = self.driver
        rest = self.capture("rest")
        masks = self.caret_mask()
        controls_at_rest = {c: self.capture("rest-%d" % c, c) for c, _ in MNEMONICS}

        d.hold("alt")
        held = self.capture("alt-held")
        if self.keyboard_cues is False:
            for control, _ in MNEMONICS:
                with self.subTest(underlined=control):
                    self.assertTrue(differing_pixels(controls_at_rest[control],
                                                     self.capture("held-%d" % control, control)))
            self.assertTrue(self.menu_bar_pixels(rest, held, masks), "the menu bar's characters are underlined")
        else:
            self.assertEqual(differing_pixels(rest, held, masks + self.caret_mask()), [],
                             "underlined at rest already: Alt changes nothing")

        d.release("alt")
        d.key("escape")  # Alt alone enters the menu bar, as everywhere
        self.assertEqual(differing_pixels(rest, self.capture("released"), masks + self.caret_mask()), [])

        if self.keyboard_cues is not False:
            # What rest showed were the underlines: started again with the
            # setting off, the program shows none, on the controls or the bar.
            # (Wine keeps each process's system settings from its first
            # reading: a change while the program runs does not reach it.)
            d.close(MAIN_TITLE)
            self.assertEqual(d.exited(5000), 0)
            d.set_keyboard_cues(False)
            self.start_app()
            off = self.capture("cues-off")
            for control, _ in MNEMONICS:
                with self.subTest(underline_gone=control):
                    self.assertTrue(differing_pixels(controls_at_rest[control],
                                                     self.capture("off-%d" % control, control)))
            self.assertTrue(self.menu_bar_pixels(rest, off, masks + self.caret_mask()),
                            "the menu bar's characters were underlined at rest")
            return

        # The look at rest is the one before there were marks: compared with
        # an older build's when one is given, in the same prefix, with the
        # same settings, and with no key pressed before either capture.
        reference = os.environ.get("GP_REFERENCE_EXE")
        if reference:
            d.close(MAIN_TITLE)
            self.assertEqual(d.exited(5000), 0)
            self.session.exe = reference
            self.start_app()
            before = self.capture("reference-rest")
            self.assertEqual(differing_pixels(rest, before, masks + self.caret_mask()), [])

    def test_high_contrast_switched_while_running(self):
        self.start_app()
        d = self.driver
        self.calculate_by_keyboard("JO61UE", "JO62QM")
        before = self.capture("before-high-contrast")
        masks = self.caret_mask()

        colours = d.set_high_contrast(True)
        self.capture("high-contrast")
        self.session.screenshot("high-contrast", MAIN_TITLE)
        link = colours_of(self.capture("hc-link", ID.IDC_HOME_PAGE))
        self.assertIn(colours["hotlight"], link)
        self.assertNotIn(BLUE, link)
        caption = colours_of(self.capture("hc-caption", ID.IDC_LOCATOR1_CAPTION))
        self.assertIn(colours["btntext"], caption)
        self.assertNotIn(NAVY, caption)
        # The disc in the window colour (beneath the pointer's tail, which
        # points north), the pointer in the highlight colour.
        compass = BmpPicture(self.capture("hc-compass", ID.IDC_COMPASS_POINTER))
        self.assertEqual(compass.pixel(22, 48), colours["window"])
        pointer = [(x, y) for x in range(compass.width) for y in range(compass.height)
                   if compass.pixel(x, y) == colours["highlight"]]
        self.assertGreater(len(pointer), 50)
        self.assertEqual(d.compass().sectors, [], "no pointer in its normal colours")

        d.set_high_contrast(False)
        after = self.capture("after-high-contrast")
        self.assertEqual(differing_pixels(before, after, masks + self.caret_mask()), [])
        self.assertEqual(d.compass().sectors, [35])


class LookWithCuesTest(Look, ScreenTestCase):
    keyboard_cues = None  # the fresh prefix's: underlines always


class LookWithoutCuesTest(Look, ScreenTestCase):
    keyboard_cues = False


if __name__ == "__main__":
    unittest.main()
