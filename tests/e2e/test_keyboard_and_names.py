"""Without a mouse and with a screen reader: Alt with the character a text
marks (fields, buttons, check boxes, menus), sent as input events and typed
on the X server's keyboard; the underlines always or only while Alt is held,
as the user has set them; the window order and window texts that screen
readers name the controls by, and high contrast switched while the program
runs.

The keyboard and look tests run under both keyboard-cue settings: a fresh
prefix's (underlines always, as Wine has it) and Windows' default (only while
Alt is held)."""

import os
import subprocess
import unittest

from gitterpeil_e2e import (ABOUT_TITLE, BmpPicture, ID, MAIN_TITLE, NEWS_TITLE, SETTINGS_KEY, GitterpeilTestCase)
from shell_support import build_setting
from test_result_details import DATEI_ITEMS, WORKED_LINE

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


class Keyboard:
    """The keyboard tests, for each cue setting's class below."""

    def setUp(self):
        super().setUp()
        self.start_app()

    def test_worked_example_by_keyboard_alone(self):
        d = self.driver
        for keys, field in [("alt+2", ID.IDC_LOCATOR2), ("alt+1", ID.IDC_LOCATOR1)]:
            d.key(keys)
            self.assertEqual(d.focused_id(), field, keys)
        d.type("JO61UE")
        d.key("alt+2")
        self.assertEqual(d.focused_id(), ID.IDC_LOCATOR2)
        d.type("JO62QM")
        # Into a full field, whose caret stands at its end: the release of Alt
        # is no typing there, the focus stays.
        d.key("alt+1")
        self.assertEqual(d.focused_id(), ID.IDC_LOCATOR1)
        # The button is clicked from anywhere in the window.
        d.key("alt+b")
        self.assertEqual((d.text(ID.IDC_DISTANCE), d.text(ID.IDC_BEARING)), ("150 Km", "351 °"))
        self.assertEqual(d.compass().sectors, [35])
        self.assertEqual(d.focused_id(), ID.IDC_LOCATOR1)
        self.assertEqual(d.reg_get(SETTINGS_KEY, "LastLoc2").value, "JO62QM", "stored as after a click")
        for control in (ID.IDC_COMPASS_DISC, ID.IDC_COMPASS_POINTER):
            self.assertEqual(d.text(control), "Kompass: 351 °")

    def test_check_boxes_and_news_button_do_what_their_clicks_do(self):
        d = self.driver

        def states():
            save, only = d.state(ID.IDC_SAVE_INPUT), d.state(ID.IDC_LOCATOR1_ONLY)
            return save.checked, only.checked, only.enabled

        steps = [
            ("alt+e", (0, 0, False)),  # unchecked: "nur Locator 1" disabled with it
            ("alt+l", (0, 0, False)),  # a disabled box takes no character
            ("alt+e", (1, 0, True)),
            ("alt+l", (1, 1, True)),
            ("alt+shift+l", (1, 0, True)),  # a capital is the same character
        ]
        for keys, expected in steps:
            with self.subTest(keys=keys):
                d.key(keys)
                self.assertEqual(states(), expected)
        d.key("alt+n")
        d.wait_window(NEWS_TITLE)
        d.close(NEWS_TITLE)
        d.wait_gone(NEWS_TITLE)

    def test_menus_by_their_characters(self):
        d = self.driver
        d.key("alt+i")  # "Info" is a command of the menu bar itself
        d.wait_window(ABOUT_TITLE)
        d.close(ABOUT_TITLE)
        d.wait_gone(ABOUT_TITLE)
        self.wait_until(lambda: d.window_state(MAIN_TITLE).enabled, True, "the main window enabled again")
        d.key("alt+d")  # opens "Datei"; "b" is the item "Programm beenden"
        self.wait_until(d.menu_lines, DATEI_ITEMS, "Alt+D: the Datei menu open, all its items painted", key=len)
        d.key("b")
        self.assertEqual(d.exited(5000), 0)

    # --- the same through the X server's own key events ----------------------
    def x_keys(self, *args):
        """xdotool on the test's display: key events as a keyboard's, through
        the X server and Wine's X11 driver."""
        subprocess.run(["xdotool"] + list(args), env=self.session.env, check=True, timeout=30,
                       stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL)

    def x_clipboard(self):
        """The X clipboard's text, as other X programs get it from Wine."""
        r = subprocess.run(["xclip", "-o", "-selection", "clipboard", "-t", "UTF8_STRING"], env=self.session.env,
                           capture_output=True, timeout=10, stdin=subprocess.DEVNULL)
        return r.stdout.decode("utf-8", errors="replace") if r.returncode == 0 else None

    def test_keys_from_the_x_server(self):
        # The program cannot be asked when X events have reached it: each step
        # waits for what the keys do.
        d = self.driver
        self.x_keys("key", "alt+2")
        self.wait_until(d.focused_id, ID.IDC_LOCATOR2, "Alt+2 on the keyboard: the focus in Locator 2")
        self.x_keys("key", "alt+1")
        self.wait_until(d.focused_id, ID.IDC_LOCATOR1, "Alt+1 on the keyboard: the focus in Locator 1")
        self.x_keys("type", "jo61ue")
        self.wait_until(lambda: d.text(ID.IDC_LOCATOR1), "JO61UE", "the locator typed, in capitals")
        self.wait_until(d.focused_id, ID.IDC_LOCATOR2, "the jump after the sixth character")
        self.x_keys("type", "JO62QM")
        self.wait_until(lambda: d.text(ID.IDC_LOCATOR2), "JO62QM", "the second locator typed")
        self.x_keys("key", "alt+b")
        self.wait_until(lambda: (d.text(ID.IDC_DISTANCE), d.text(ID.IDC_BEARING)), ("150 Km", "351 °"),
                        "the result after Alt+B")
        self.x_keys("key", "ctrl+c")
        self.wait_until(self.x_clipboard, WORKED_LINE, "the result on the X clipboard after Ctrl+C")

        self.x_keys("key", "alt+i")
        d.wait_window(ABOUT_TITLE)
        d.close(ABOUT_TITLE)
        d.wait_gone(ABOUT_TITLE)
        self.wait_until(lambda: d.window_state(MAIN_TITLE).foreground, True, "the main window in front again")
        self.x_keys("key", "alt+d")
        self.wait_until(d.menu_lines, DATEI_ITEMS, "Alt+D on the keyboard: the Datei menu open, all its items painted",
                        key=len)
        self.x_keys("key", "b")
        self.assertEqual(d.exited(10000), 0, "B in the open Datei menu ends the program")


class KeyboardWithCuesTest(Keyboard, ScreenTestCase):
    keyboard_cues = None  # the fresh prefix's: underlines always


class KeyboardWithoutCuesTest(Keyboard, ScreenTestCase):
    keyboard_cues = False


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
