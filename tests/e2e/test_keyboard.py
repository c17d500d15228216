"""Without a mouse: Alt with the character a text marks (fields, buttons,
check boxes, menus), sent as input events and typed on the X server's
keyboard, under both keyboard-cue settings: a fresh prefix's (underlines
always, as Wine has it) and Windows' default (only while Alt is held)."""

import subprocess
import unittest

from gitterpeil_e2e import ABOUT_TITLE, ID, MAIN_TITLE, NEWS_TITLE, SETTINGS_KEY
from test_keyboard_and_names import ScreenTestCase
from test_result_details import DATEI_ITEMS, WORKED_LINE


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
        """The X clipboard's text, as other X programs get it from Wine; None
        while there is none. Wine's clipboard thread answers the request; beside
        busy loops one request was seen to go unanswered, so a request that
        gets no answer within 5 s counts as none and is asked again."""
        try:
            r = subprocess.run(["xclip", "-o", "-selection", "clipboard", "-t", "UTF8_STRING"], env=self.session.env,
                               capture_output=True, timeout=5, stdin=subprocess.DEVNULL)
        except subprocess.TimeoutExpired:
            return None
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
        self.wait_until(d.focused_id, ID.IDC_CALCULATE, "the jump to the button after the second locator")
        # Enter on the focused button presses it, as in a dialog.
        self.x_keys("key", "Return")
        self.wait_until(lambda: (d.text(ID.IDC_DISTANCE), d.text(ID.IDC_BEARING)), ("150 Km", "351 °"),
                        "the result after Enter on the focused button")
        self.wait_until(d.focused_id, ID.IDC_LOCATOR1, "the focus back in Locator 1 after the calculation")
        self.x_keys("key", "ctrl+c")
        self.wait_until(self.x_clipboard, WORKED_LINE, "the result on the X clipboard after Ctrl+C", timeout=30.0)
        d.set_text(ID.IDC_LOCATOR2, "JN58TD")
        self.x_keys("key", "alt+b")
        self.wait_until(lambda: d.text(ID.IDC_BEARING), "205 °", "the result after Alt+B")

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


if __name__ == "__main__":
    unittest.main()
