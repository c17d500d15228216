"""./run on a desktop, as a new user starts it: the program's windows are X
windows of their own (no Wine desktop around them) showing the program's
icon, its settings land in the Wine prefix under XDG_DATA_HOME, and ./run
ends when the program is closed. Runs inside tests/e2e/isolate.sh (its X
display and template prefix); elsewhere it skips."""

import os
import re
import shutil
import struct
import subprocess
import tempfile
import time
import unittest

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
MAIN_TITLE = "Gitterpeil 1.0"


def x_windows_named(pattern):
    """Ids of the X windows whose name matches the regular expression."""
    out = subprocess.run(["xdotool", "search", "--name", pattern], capture_output=True, text=True)
    return out.stdout.split()


def icon_images(path):
    """{size: [ARGB pixel, ...] top row first} of the 32-bit images of an .ico file."""
    with open(path, "rb") as f:
        data = f.read()
    images = {}
    for i in range(struct.unpack_from("<H", data, 4)[0]):
        width, _, _, _, _, bits, _, offset = struct.unpack_from("<BBBBHHII", data, 6 + 16 * i)
        if bits != 32:
            continue
        rows = [struct.unpack_from("<%dI" % width, data, offset + 40 + 4 * width * y) for y in range(width)]
        images[width] = [p for row in reversed(rows) for p in row]
    return images


def net_wm_icons(window):
    """{size: [ARGB pixel, ...]} of the window's _NET_WM_ICON property."""
    out = subprocess.run(["xprop", "-id", window, "-notype", "32c", "_NET_WM_ICON"], capture_output=True,
                         text=True).stdout
    values = [int(v) & 0xFFFFFFFF for v in re.findall(r"\d+", out.split("=", 1)[-1])] if "=" in out else []
    icons = {}
    while len(values) >= 2:
        width, height = values[0], values[1]
        icons[width] = values[2:2 + width * height]
        values = values[2 + width * height:]
    return icons


class RunOnADesktop(unittest.TestCase):
    def setUp(self):
        if not os.environ.get("GP_E2E_TEMPLATE"):
            self.skipTest("E2E-SKIPPED: GP_E2E_TEMPLATE is not set; run inside tests/e2e/isolate.sh")
        self.work = tempfile.mkdtemp(prefix="run-", dir=os.environ["GP_E2E_WORK"])
        self.addCleanup(shutil.rmtree, self.work, True)
        self.data = os.path.join(self.work, "data")
        self.prefix = os.path.join(self.data, "gitterpeil", "wine")
        # The prefix as ./run leaves it after its first start.
        shutil.copytree(os.environ["GP_E2E_TEMPLATE"], self.prefix, symlinks=True)
        self.env = dict(os.environ, HOME=os.path.join(self.work, "home"), XDG_DATA_HOME=self.data)
        os.makedirs(self.env["HOME"])

    def wait_for_window(self, run, seconds):
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            found = x_windows_named("^%s$" % re.escape(MAIN_TITLE))
            if found:
                return found[0]
            self.assertEqual(x_windows_named("Wine desktop$"), [], "the program is shown inside a Wine desktop")
            self.assertIsNone(run.poll(), "./run ended before the window appeared")
            time.sleep(0.2)
        self.fail("no X window titled %s within %d s" % (MAIN_TITLE, seconds))

    def test_own_windows_with_icon_settings_kept_and_ends_with_the_program(self):
        with open(os.path.join(self.work, "run.log"), "wb") as log:
            run = subprocess.Popen([os.path.join(ROOT, "run")], env=self.env, stdin=subprocess.DEVNULL,
                                   stdout=log, stderr=subprocess.STDOUT)
        try:
            window = self.wait_for_window(run, 120)
            tree = subprocess.run(["xwininfo", "-id", window, "-children"], capture_output=True, text=True).stdout
            self.assertRegex(tree, r"Parent window id: \S+ \(the root window\)",
                             "the main window is not a top-level X window")

            # What the window manager shows: Wine hands over the class's icon,
            # which may come a moment after the window is there.
            deadline = time.monotonic() + 20
            shown = net_wm_icons(window)
            while 32 not in shown and time.monotonic() < deadline:
                time.sleep(0.1)
                shown = net_wm_icons(window)
            self.assertIn(32, shown, "no 32 pixel icon on the window within 20 s")
            ours = icon_images(os.path.join(ROOT, "resources", "gitterpeil.ico"))
            for size, pixels in shown.items():
                self.assertEqual(pixels, ours.get(size), "the %d pixel icon is not the program's" % size)

            subprocess.run(["xdotool", "windowfocus", "--sync", window, "key", "--clearmodifiers", "alt+F4"],
                           check=True)
            self.assertEqual(run.wait(timeout=30), 0)
        finally:
            if run.poll() is None:
                run.kill()
                subprocess.run(["wineserver", "-k"], env=dict(self.env, WINEPREFIX=self.prefix), check=False)
        # The registry reaches user.reg when the Wine server ends.
        subprocess.run(["wineserver", "-w"], env=dict(self.env, WINEPREFIX=self.prefix), check=False)
        with open(os.path.join(self.prefix, "user.reg"), encoding="latin-1") as f:
            self.assertRegex(f.read(), r'\[Aetherhof\\\\Gitterpeil\][^\[]*"LeftPos"',
                             "closing did not store the window position in the prefix under XDG_DATA_HOME")


if __name__ == "__main__":
    unittest.main()
