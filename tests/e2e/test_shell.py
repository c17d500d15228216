"""Shell integration end to end: the desktop shortcut (loaded back through the
shell's own shortcut object), the about window with its hand-over of the
main window, and the two web links (seen by a browser that only records)."""

import os
import shutil
import subprocess
import time
import unittest

from gitterpeil_e2e import ABOUT_TITLE, ID, MAIN_TITLE, GitterpeilTestCase
from shell_support import (APP_FOLDER, SHELL_FOLDERS, BrowserRecorder, ShellTools, build_setting, centred,
                           launch_from_drive_c, screen_size, set_desktop_folder, unix_path, wait_for_file)

WS_THICKFRAME, WS_MINIMIZEBOX, WS_MAXIMIZEBOX, WS_SYSMENU, WS_CAPTION = (
    0x00040000, 0x00020000, 0x00010000, 0x00080000, 0x00C00000)

# The about window's controls: place and size in its client area (the rule
# Bevel1 by place and width only) and text (None: a build setting, below).
ABOUT_LAYOUT = [
    (ID.IDC_ABOUT_VERSION, (40, 8, 179, 16), "Gitterpeil Version 1.0"),
    (ID.IDC_ABOUT_AUTHOR, (8, 40, 257, 16), "GP_AUTHOR_LINE"),
    (ID.IDC_ABOUT_RULE, (8, 64, 257, None), ""),
    (ID.IDC_ABOUT_DOWNLOAD_CAPTION, (48, 80, 187, 16), "..:: exclusiver Download ::.."),
    (ID.IDC_ABOUT_DOWNLOAD, (32, 104, 216, 16), "GP_DOWNLOAD_URL"),
]


class ShellTestCase(GitterpeilTestCase):

    def setUp(self):
        super().setUp()
        self.tools = ShellTools(self.session)

    def visible_windows(self):
        return [w.split("|")[0] for w in self.driver.windows() if w.endswith("|visible")]

    def expected_shortcut(self, exe):
        # Only target, working folder and description are set; the rest is
        # what a new shortcut object holds.
        return {"target": exe, "workdir": exe.rsplit("\\", 1)[0] + "\\", "description": "Gitterpeil 1.0 starten",
                "arguments": "", "icon": ",0", "hotkey": "0", "showcmd": "1"}

    def after_posted_commands(self):
        """Returns once the menu commands posted so far have been handled: the
        "Info" command posted behind them shows the about window, which is
        closed again."""
        self.driver.menu(ID.IDM_INFO)
        self.driver.wait_window(ABOUT_TITLE)
        self.driver.close(ABOUT_TITLE)
        self.driver.wait_gone(ABOUT_TITLE)


class DesktopShortcut(ShellTestCase):

    def test_shortcut_into_the_desktop_folder_of_the_registry_written_twice(self):
        desktop = "C:\\Arbeitsfläche"  # not ASCII, but in the ANSI code page
        folder = unix_path(self.session, desktop)
        os.makedirs(folder)
        set_desktop_folder(self.driver, desktop)
        exe = launch_from_drive_c(self.session)
        link = os.path.join(folder, "Gitterpeil.lnk")

        self.driver.menu(ID.IDM_CREATE_SHORTCUT)
        self.assertTrue(wait_for_file(link), "no shortcut in %s (the registry names %s)"
                        % (desktop, self.driver.reg_get(SHELL_FOLDERS, "Desktop")))
        self.assertEqual(self.tools.shortcut(desktop + "\\Gitterpeil.lnk"), self.expected_shortcut(exe))
        self.assertEqual(self.visible_windows(), [MAIN_TITLE], "the command showed something")

        # The second run overwrites the first file.
        with open(link, "wb") as f:
            f.write(b"not a shortcut")
        self.driver.menu(ID.IDM_CREATE_SHORTCUT)
        self.assertTrue(wait_for_file(link, changed_since=b"not a shortcut"), "the shortcut was not written again")
        self.after_posted_commands()
        self.assertEqual(os.listdir(folder), ["Gitterpeil.lnk"])
        self.assertEqual(self.tools.shortcut(desktop + "\\Gitterpeil.lnk"), self.expected_shortcut(exe))

    def test_folder_names_the_ansi_code_page_cannot_spell(self):
        # (desktop folder, the program's folder)
        cases = [
            ("C:\\Рабочий стол", APP_FOLDER),
            ("C:\\デスクトップ", APP_FOLDER),
            ("C:\\Manœuvre", APP_FOLDER),
            ("C:\\Desktop", "C:\\Программы"),
        ]
        for desktop, app_folder in cases:
            with self.subTest(desktop=desktop, program=app_folder):
                folder = unix_path(self.session, desktop)
                os.makedirs(folder)
                set_desktop_folder(self.driver, desktop)
                exe = launch_from_drive_c(self.session, app_folder)
                try:
                    self.driver.menu(ID.IDM_CREATE_SHORTCUT)
                    link = os.path.join(folder, "Gitterpeil.lnk")
                    self.assertTrue(wait_for_file(link), "no shortcut in %s; the drive holds %s" % (
                        desktop, sorted(os.listdir(unix_path(self.session, "C:\\")))))
                    self.assertEqual(os.listdir(folder), ["Gitterpeil.lnk"])
                    self.assertEqual(self.tools.shortcut(desktop + "\\Gitterpeil.lnk"), self.expected_shortcut(exe))
                finally:
                    self.driver.close(MAIN_TITLE)
                    self.assertEqual(self.driver.exited(5000), 0)

    def test_without_a_desktop_value_the_shortcut_goes_to_windows_desktop(self):
        set_desktop_folder(self.driver, None)
        fallback = unix_path(self.session, "C:\\Windows\\Desktop")
        shutil.rmtree(fallback, ignore_errors=True)
        exe = launch_from_drive_c(self.session)

        # While that folder does not exist the command fails without a sign.
        self.driver.menu(ID.IDM_CREATE_SHORTCUT)
        self.after_posted_commands()
        self.assertFalse(os.path.exists(fallback))
        self.assertEqual(self.visible_windows(), [MAIN_TITLE])

        os.makedirs(fallback)
        self.driver.menu(ID.IDM_CREATE_SHORTCUT)
        self.assertTrue(wait_for_file(os.path.join(fallback, "Gitterpeil.lnk")),
                        "no shortcut in C:\\Windows\\Desktop")
        self.after_posted_commands()
        self.assertEqual(os.listdir(fallback), ["Gitterpeil.lnk"])
        self.assertEqual(self.tools.shortcut("C:\\Windows\\Desktop\\Gitterpeil.lnk"), self.expected_shortcut(exe))


class AboutWindowAndLinks(ShellTestCase):

    def test_about_window_takes_over_shows_its_layout_opens_the_download_page_and_hands_back(self):
        d = self.driver
        browser = BrowserRecorder(self.session)
        self.start_app(None)
        self.assertEqual(d.focused_id(), ID.IDC_LOCATOR1)

        d.menu(ID.IDM_INFO)
        d.wait_window(ABOUT_TITLE)
        main, about = d.window_state(MAIN_TITLE), d.window_state(ABOUT_TITLE)
        self.assertFalse(main.enabled, "main window not disabled")
        self.assertTrue(main.iconic, "main window not minimised")
        self.assertTrue(about.visible and about.foreground, "about window not shown in front: %s" % (about,))

        client = d.client(ABOUT_TITLE)
        self.assertEqual((client.width, client.height), (274, 132))
        window = client.window
        self.assertEqual((window.left, window.top), centred(window, screen_size(d)), "not centred on the desktop")
        self.assertEqual(d.title(ABOUT_TITLE), "Programm-Info...")
        style, _ = d.window_style(ABOUT_TITLE)
        self.assertEqual(style & (WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_SYSMENU | WS_CAPTION),
                         WS_SYSMENU | WS_CAPTION, "not a fixed dialog-style frame: style %08x" % style)
        for control, place, text in ABOUT_LAYOUT:
            with self.subTest(control=control):
                r = d.rect(control)
                left, top, width, height = place
                self.assertEqual((r.left, r.top, r.width), (left, top, width))
                if height is not None:
                    self.assertEqual(r.height, height)
                self.assertEqual(d.text(control), build_setting(text) if text.startswith("GP_") else text)
        self.session.screenshot("about-window", ABOUT_TITLE)

        d.mouse_click(ID.IDC_ABOUT_DOWNLOAD)
        self.assertEqual(browser.wait_for(1), [build_setting("GP_DOWNLOAD_URL")])

        d.close(ABOUT_TITLE)
        d.wait_gone(ABOUT_TITLE)
        def handed_back():
            s = d.window_state(MAIN_TITLE)
            return s.enabled and s.visible and not s.iconic and s.foreground

        self.wait_until(handed_back, True, "the main window given back (restored, enabled, in front)")
        self.assertIsNone(d.exited(0), "closing the about window ended the program")

    def test_typing_goes_on_in_the_field_that_had_the_focus_before_info(self):
        d = self.driver
        self.start_app(None)
        d.type("JO61UE")  # Locator 1 full: the focus jumps to Locator 2
        self.assertEqual(d.focused_id(), ID.IDC_LOCATOR2)
        d.menu(ID.IDM_INFO)
        d.wait_window(ABOUT_TITLE)
        d.close(ABOUT_TITLE)
        d.wait_gone(ABOUT_TITLE)
        self.wait_until(lambda: d.window_state(MAIN_TITLE).foreground, True, "the main window in front")
        self.wait_until(d.focused_id, ID.IDC_LOCATOR2, "the focus in Locator 2")
        d.type("JN58")
        self.assertEqual((d.text(ID.IDC_LOCATOR2), d.focused_id()), ("JN58", ID.IDC_LOCATOR2),
                         "after closing the about window, typing does not reach Locator 2, which had the focus "
                         "before \"Info\" (focus now: %s)" % (d.focus(),))

    def test_home_page_link(self):
        d = self.driver
        browser = BrowserRecorder(self.session)
        self.start_app(None)
        home = build_setting("GP_HOMEPAGE_URL")
        # The window text is what screen readers read; the link shows the address.
        self.assertEqual(d.text(ID.IDC_HOME_PAGE), "Homepage: " + home)

        d.mouse_click(ID.IDC_HOME_PAGE)
        self.assertEqual(browser.wait_for(1), [home])
        self.assertEqual(d.window_state(MAIN_TITLE).enabled, True)

        # The tooltip appears when the pointer rests on the link; the click
        # above put it there, a small move wakes the tooltip.
        with self.subTest("tooltip"):
            if shutil.which("xdotool") is None:
                self.skipTest("xdotool is not installed: the tooltip is not checked")
            subprocess.run(["xdotool", "mousemove_relative", "--", "2", "1"], env=self.session.env, check=True)
            deadline = time.monotonic() + 5
            tips = []
            while time.monotonic() < deadline and not tips:
                tips = [w.split("|")[0] for w in d.windows() if w.endswith("|tooltips_class32|visible")]
                time.sleep(0.05)
            self.assertEqual(tips, [home.split("://", 1)[1]], "the link's tooltip: the address without its scheme")

if __name__ == "__main__":
    unittest.main()
