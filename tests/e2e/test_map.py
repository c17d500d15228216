"""The map window end to end: "Karte" greyed on the menu bar until the first
result; Strg+K (as input events and on the X server's keyboard) opens the
window, which names the course for screen readers, shows sunrise and sunset
at both locators and marks locator 2 where distance and bearing put it;
a new result draws it again; Esc closes it and its place and size are
stored, and the next start puts it there again (moved into reach when the
stored place is off the screen); at 144 dpi it scales."""

import collections
import math
import os
import subprocess
import unittest

from gitterpeil_e2e import (ID, MAIN_TITLE, MAP_TITLE, SETTINGS_KEY, BmpPicture, GitterpeilTestCase, calc_columns,
                            sun_times_lines)

SPHERE_RIM_KM = 360 * 111.12 / 2  # the antipode, on the calculation's sphere
PATH_RGB = (0xC8, 0x10, 0x2E)  # the paths and locator 2's mark (StandardMapColours)
SUN_HEIGHT = 36  # the text below the map, 96-dpi pixels (MapWindow_layout.h)
DEFAULT_SIDE = 480
GREY = (128, 128, 128)  # Wine draws a greyed menu entry's text in it


def reddish(rgb):
    r, g, b = rgb
    return r - g > 70 and r - b > 50 and g < 120


def course(loc1, loc2):
    """The calculation core's --details columns for the pair."""
    columns = calc_columns(loc1, loc2)
    if columns is None:
        raise unittest.SkipTest("GP_CALC_TOOL is not set")
    return columns


def marker_hits(picture, loc1, loc2, scale=1.0):
    """Of 16 points on the ring round locator 2's mark (where the
    calculation's distance and bearing put it), how many are drawn in the
    path's colour (within a pixel). The picture is the map control's: the
    square map centred in it."""
    columns = course(loc1, loc2)
    km, deg = float(columns[2]), float(columns[3])
    side = min(picture.width, picture.height)
    left, top = (picture.width - side) // 2, (picture.height - side) // 2
    centre = side / 2.0
    rim = centre - min(20 * scale, side * 0.12)
    r = km / SPHERE_RIM_KM * rim
    mx = left + centre + r * math.sin(math.radians(deg))
    my = top + centre - r * math.cos(math.radians(deg))
    hits = 0
    for k in range(16):
        a = 2 * math.pi * k / 16
        x, y = mx + 5 * scale * math.cos(a), my + 5 * scale * math.sin(a)
        if any(reddish(picture.pixel(int(x) + dx, int(y) + dy)) for dx in (-1, 0, 1) for dy in (-1, 0, 1)):
            hits += 1
    return hits


class MapWindowTest(GitterpeilTestCase):
    # --- helpers ------------------------------------------------------------
    def calculate(self, loc1, loc2):
        d = self.driver
        self.type_locators(loc1, loc2)
        d.set_focus(ID.IDC_CALCULATE)
        d.key("space")

    def capture_map(self, name):
        """The map control's pixels, its window in front and painted."""
        self.driver.bring_to_front(MAP_TITLE)
        self.driver.painted(MAP_TITLE)
        return self.capture(name, ID.IDC_MAP)

    def capture(self, name, target):
        path = os.path.join(self.session.artefacts, name + ".bmp")
        self.driver.capture(target, path)
        return BmpPicture(path)

    def x_keys(self, *args):
        subprocess.run(["xdotool"] + list(args), env=self.session.env, check=True, timeout=30,
                       stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL)

    def greyed_menu_pixels(self):
        """Pixels of greyed text on the main window's menu bar: the rows just
        above the client area."""
        client = self.driver.client(MAIN_TITLE)
        shot = self.capture("menu-bar", MAIN_TITLE)
        frame = (client.window.width - client.width) // 2
        client_top = client.window.height - frame - client.height
        return sum(1 for y in range(max(0, client_top - 20), client_top) for x in range(shot.width)
                   if shot.pixel(x, y) == GREY)

    def sun_lines(self, loc1, loc2):
        lines = sun_times_lines(loc1, loc2)
        if lines is None:
            self.skipTest("GP_CALC_TOOL is not set")
        return lines

    def map_name(self):
        return self.driver.accessible(ID.IDC_MAP).name

    # --- tests --------------------------------------------------------------
    def test_greyed_until_the_first_result_then_opens_follows_and_closes(self):
        d = self.driver
        self.start_app()
        self.assertGreater(self.greyed_menu_pixels(), 20, "'Karte' greyed on the menu bar")
        self.session.screenshot("menu-greyed")
        d.key("ctrl+k")
        self.assertFalse(d.window_state(MAP_TITLE).exists, "Strg+K before the first result opens nothing")

        self.calculate("JO61UE", "JO62QM")
        self.assertEqual(d.text(ID.IDC_DISTANCE), "150 Km")
        self.assertEqual(self.greyed_menu_pixels(), 0, "'Karte' enabled after the first result")

        # Strg+K on the X server's keyboard.
        self.x_keys("key", "ctrl+k")
        d.wait_window(MAP_TITLE)
        self.assertEqual(self.map_name(), "Karte: JO61UE nach JO62QM, 150 Km, 351 °")
        self.wait_until(d.focused_id, ID.IDC_MAP, "the focus on the map")
        self.assertEqual(d.text(ID.IDC_MAP_SUN), self.sun_lines("JO61UE", "JO62QM"))
        style, _ = d.window_style(MAP_TITLE)
        self.assertTrue(style & 0x00040000, "the window can be resized (WS_THICKFRAME)")
        self.assertTrue(d.window_state(MAIN_TITLE).enabled, "not modal: the main window stays usable")
        self.session.screenshot("map-96dpi", MAP_TITLE)
        before = self.capture_map("map-jo62qm")
        self.assertGreaterEqual(marker_hits(before, "JO61UE", "JO62QM"), 12)
        self.assertLessEqual(marker_hits(before, "JO61UE", "FN31PR"), 4)

        # A new result draws the open map again.
        d.bring_to_front(MAIN_TITLE)
        self.calculate("JO61UE", "FN31PR")
        self.assertEqual(self.map_name(), "Karte: JO61UE nach FN31PR, 6309 Km, 297 °")
        self.assertEqual(d.text(ID.IDC_MAP_SUN), self.sun_lines("JO61UE", "FN31PR"))
        after = self.capture_map("map-fn31pr")
        self.assertGreaterEqual(marker_hits(after, "JO61UE", "FN31PR"), 12)

        # Strg+K again brings the open window to the front; Esc closes it.
        d.bring_to_front(MAIN_TITLE)
        d.key("ctrl+k")
        self.wait_until(lambda: d.window_state(MAP_TITLE).foreground, True, "the map window in front")
        self.assertTrue(d.window_state(MAP_TITLE).visible)
        d.key("escape")
        self.wait_until(lambda: d.window_state(MAP_TITLE).visible, False, "the map window closed by Esc")
        self.wait_until(lambda: d.window_state(MAIN_TITLE).foreground, True, "the main window in front again")
        client = d.client(MAP_TITLE)
        self.assertEqual(d.reg_get(SETTINGS_KEY, "MapLeft").value, client.window.left)
        self.assertEqual(d.reg_get(SETTINGS_KEY, "MapTop").value, client.window.top)
        self.assertEqual(d.reg_get(SETTINGS_KEY, "MapSize").value, DEFAULT_SIDE)
        # The main window's values are its own.
        self.assertIsNone(d.reg_get(SETTINGS_KEY, "LeftPos"))

    def test_stored_place_and_size_come_back_and_a_resize_is_stored(self):
        d = self.driver
        self.start_app({"MapLeft": ("REG_DWORD", "40"), "MapTop": ("REG_DWORD", "30"),
                        "MapSize": ("REG_DWORD", "320"), "LeftPos": ("REG_DWORD", "600"),
                        "TopPos": ("REG_DWORD", "400")})
        self.calculate("JO61UE", "JN58TD")
        d.menu(ID.IDM_MAP)
        d.wait_window(MAP_TITLE)
        client = d.client(MAP_TITLE)
        self.assertEqual((client.window.left, client.window.top), (40, 30))
        self.assertEqual((client.width, client.height), (320, 320 + SUN_HEIGHT))
        self.assertGreaterEqual(marker_hits(self.capture_map("small"), "JO61UE", "JN58TD"), 12)

        # Larger, then closed with the title bar's button: the new size is stored.
        d.resize(MAP_TITLE, client.window.width + 200, client.window.height + 100)
        resized = d.client(MAP_TITLE)
        self.assertEqual((resized.width, resized.height), (520, 420 + SUN_HEIGHT))
        self.assertGreaterEqual(marker_hits(self.capture_map("resized"), "JO61UE", "JN58TD"), 12)
        # Dragged back by the frame: stretched meanwhile, drawn at its size when the drag ends.
        d.resize_sweep(MAP_TITLE, (resized.window.width, resized.window.height),
                       (client.window.width, client.window.height), 5, drag=True)
        self.assertEqual(d.client(MAP_TITLE).width, 320)
        self.assertGreaterEqual(marker_hits(self.capture_map("dragged"), "JO61UE", "JN58TD"), 12)
        d.resize(MAP_TITLE, resized.window.width, resized.window.height)
        d.close(MAP_TITLE)
        self.wait_until(lambda: d.window_state(MAP_TITLE).visible, False, "the map window closed")
        self.assertEqual(d.reg_get(SETTINGS_KEY, "MapSize").value, 420, "the map's side: the height's share")
        self.assertEqual(d.reg_get(SETTINGS_KEY, "LeftPos").value, 600)

    def test_high_contrast_draws_the_map_in_the_system_colours(self):
        d = self.driver
        self.start_app()
        self.calculate("JO61UE", "FN31PR")
        d.key("ctrl+k")
        d.wait_window(MAP_TITLE)
        sea = (0xCF, 0xE4, 0xF5)

        def colours(name):
            shot = self.capture_map(name)
            return collections.Counter(shot.pixel(x, y) for x in range(shot.width) for y in range(shot.height))
        self.assertGreater(colours("standard")[sea], 1000)

        scheme = d.set_high_contrast(True)
        shown = colours("high-contrast")
        self.session.screenshot("map-high-contrast", MAP_TITLE)
        self.assertEqual(shown[sea], 0, "no sea in its own colour")
        self.assertGreater(shown[scheme["window"]], 1000, "the sea and the margin in the window colour")
        self.assertGreater(shown[scheme["windowtext"]], 200, "rings, rim and ticks in the text colour")
        self.assertGreater(shown[scheme["highlight"]], 50, "the path and the mark in the highlight colour")
        d.set_high_contrast(False)
        self.assertGreater(colours("standard-again")[sea], 1000)

    def test_a_place_off_the_screen_is_moved_into_reach(self):
        d = self.driver
        self.start_app({"MapLeft": ("REG_DWORD", "5000"), "MapTop": ("REG_DWORD", str(0xFFFFF000)),
                        "MapSize": ("REG_DWORD", "9999")})
        self.calculate("JO61UE", "JO62QM")
        d.menu(ID.IDM_MAP)
        d.wait_window(MAP_TITLE)
        client = d.client(MAP_TITLE)
        w = client.window
        self.assertGreaterEqual(w.left, 0)
        self.assertGreaterEqual(w.top, 0)
        self.assertLessEqual(w.left + w.width, 1024)
        self.assertLessEqual(w.top + w.height, 768)
        self.assertEqual(client.width, DEFAULT_SIDE, "a size out of range gives the default")


class MapWindowAt144DpiTest(GitterpeilTestCase):
    dpi = 144

    def test_the_map_scales(self):
        d = self.driver
        self.start_app({"MapSize": ("REG_DWORD", "400")})
        self.type_locators("JO61UE", "FN31PR")
        d.set_focus(ID.IDC_CALCULATE)
        d.key("space")
        d.key("ctrl+k")
        d.wait_window(MAP_TITLE)
        client = d.client(MAP_TITLE)
        self.assertEqual((client.width, client.height), (600, 600 + SUN_HEIGHT * 3 // 2))
        # Without a stored place: in the middle of the screen, all of it on it.
        self.assertGreaterEqual(client.window.top, 0)
        self.assertLessEqual(client.window.top + client.window.height, 768)
        self.assertLessEqual(abs(2 * client.window.left + client.window.width - 1024), 1)
        self.assertEqual(d.accessible(ID.IDC_MAP).name, "Karte: JO61UE nach FN31PR, 6309 Km, 297 °")
        path = os.path.join(self.session.artefacts, "map-144.bmp")
        d.capture(ID.IDC_MAP, path)
        picture = BmpPicture(path)
        self.assertEqual((picture.width, picture.height), (600, 600))
        self.assertGreaterEqual(marker_hits(picture, "JO61UE", "FN31PR", scale=1.5), 12)
        self.session.screenshot("map-144dpi", MAP_TITLE)


if __name__ == "__main__":
    unittest.main()
