"""End-to-end harness: the real gitterpeil.exe under Wine, driven by e2e-driver.exe.

Each test gets a Wine of its own: a prefix copied from the template that
isolate.sh builds once per run, its own HOME and its own Wine server. The
driver (a Windows console program) runs once per test beside the program and
answers one line per command; `Driver` wraps each command in a method.

Environment (set by isolate.sh and by ctest):
    GP_E2E_TEMPLATE   the template prefix (without it the tests skip)
    GP_E2E_WORK       where the tests' prefixes go (a tmpfs)
    DISPLAY           the Xvfb display
    GP_EXE, GP_DRIVER the program and the driver (x86_64 builds)
    GP_E2E_ARTEFACTS  where screenshots and driver transcripts are kept
"""

import collections
import os
import re
import select
import shutil
import struct
import subprocess
import sys
import time
import unittest

MAIN_TITLE = "Gitterpeil 1.0"
WARNING_TITLE = "Warnung"
NEWS_TITLE = "Software-News abrufen..."
ABOUT_TITLE = "Programm-Info..."
MAP_TITLE = "Karte"
SETTINGS_KEY = r"HKCU\Aetherhof\Gitterpeil"

# Control and menu IDs, read from the program's own header so that they
# cannot drift apart.
_IDS_HEADER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "app", "ControlIds.h")


def _read_ids(path):
    ids = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            m = re.match(r"\s*#define\s+(ID[CM]_\w+)\s+(\d+)", line)
            if m:
                ids[m.group(1)] = int(m.group(2))
    return ids


ID = collections.namedtuple("ControlIds", sorted(_read_ids(_IDS_HEADER)))(
    **{k: v for k, v in sorted(_read_ids(_IDS_HEADER).items())}
)

Rect = collections.namedtuple("Rect", "left top width height")
ControlState = collections.namedtuple("ControlState", "enabled visible checked window_class style")
WindowState = collections.namedtuple("WindowState", "exists enabled visible iconic foreground")
Focus = collections.namedtuple("Focus", "control_id window_class window_title")
BoxButton = collections.namedtuple("BoxButton", "id text default")
MessageBox = collections.namedtuple("MessageBox", "text icon buttons")
ClickResult = collections.namedtuple("ClickResult", "outcome micros box_text")
CompassReading = collections.namedtuple("CompassReading", "sectors blue_pixels stray_pixels")
ClientArea = collections.namedtuple("ClientArea", "width height window")
Memory = collections.namedtuple("Memory", "peak_working_set working_set peak_pagefile")
RegValue = collections.namedtuple("RegValue", "type size value")
StartTimes = collections.namedtuple("StartTimes", "visible_ms idle_ms")
Tooltip = collections.namedtuple("Tooltip", "text rect")
MenuLine = collections.namedtuple("MenuLine", "state x y")
Accessible = collections.namedtuple("Accessible", "name role shortcut")
NeighbourWindow = collections.namedtuple("NeighbourWindow", "control_id window_class text")
ShowTimes = collections.namedtuple("ShowTimes", "handled_ms painted_ms answers")


def windows_path(path):
    """The path as Wine's drive Z: (the Unix root) shows it."""
    return "Z:" + os.path.abspath(path).replace("/", "\\")


class BmpPicture:
    """A 24-bit bottom-up BMP as the driver's capture writes it."""

    def __init__(self, path):
        with open(path, "rb") as f:
            data = f.read()
        if data[:2] != b"BM":
            raise ValueError("%s is no BMP file" % path)
        offset, = struct.unpack_from("<I", data, 10)
        self.width, self.height, _, bits = struct.unpack_from("<iiHH", data, 18)
        if bits != 24 or self.height <= 0:
            raise ValueError("%s: only bottom-up 24-bit pictures are read" % path)
        self._data, self._offset = data, offset
        self._row = (self.width * 3 + 3) & ~3

    def pixel(self, x, y):
        """(r, g, b) at x, y counted from the top-left corner."""
        at = self._offset + (self.height - 1 - y) * self._row + x * 3
        b, g, r = self._data[at:at + 3]
        return r, g, b


def _escape(field):
    return (str(field).replace("\\", "\\\\").replace("\t", "\\t").replace("\n", "\\n").replace("\r", "\\r")
            .replace("\0", "\\0"))


def _unescape_fields(line):
    fields, current, i = [], [], 0
    while i < len(line):
        c = line[i]
        if c == "\t":
            fields.append("".join(current))
            current = []
        elif c == "\\" and i + 1 < len(line):
            i += 1
            current.append({"t": "\t", "n": "\n", "r": "\r", "0": "\0"}.get(line[i], line[i]))
        else:
            current.append(c)
        i += 1
    fields.append("".join(current))
    return fields


class DriverError(Exception):
    """The driver answered "err" (or did not answer)."""


class Driver:
    """The commands of e2e-driver.exe. Control arguments are control IDs (ID.*)."""

    def __init__(self, process, transcript):
        self._process = process
        self._buffer = b""
        self._transcript = transcript

    # --- the line protocol ---------------------------------------------------
    def call(self, *fields, timeout=20.0):
        line = "\t".join(_escape(f) for f in fields)
        self._transcript.write("> " + line + "\n")
        self._process.stdin.write((line + "\n").encode("utf-8"))
        self._process.stdin.flush()
        answer = self._read_line(timeout).rstrip("\r")
        self._transcript.write("< " + answer + "\n")
        self._transcript.flush()
        parts = _unescape_fields(answer)
        if parts[0] != "ok":
            raise DriverError("%s: %s" % (fields[0], parts[1] if len(parts) > 1 else answer))
        return parts[1:]

    def _read_line(self, timeout):
        deadline = time.monotonic() + timeout
        fd = self._process.stdout.fileno()
        while b"\n" not in self._buffer:
            left = deadline - time.monotonic()
            if left <= 0:
                raise DriverError("driver gave no answer within %.0f s" % timeout)
            ready, _, _ = select.select([fd], [], [], left)
            if ready:
                chunk = os.read(fd, 65536)
                if not chunk:
                    raise DriverError("driver ended (exit code %s)" % self._process.poll())
                self._buffer += chunk
        line, self._buffer = self._buffer.split(b"\n", 1)
        return line.decode("utf-8", errors="replace")

    # --- the program ---------------------------------------------------------
    def launch(self, exe, workdir, args=""):
        """Starts the program (Unix paths); returns its Windows process id."""
        return int(self.call("launch", windows_path(exe), windows_path(workdir), args)[0])

    def attach(self, title, timeout_ms=10000):
        return int(self.call("attach", title, timeout_ms)[0])

    def wait_window(self, title, timeout_ms=15000):
        """Waits until the window is shown and idle; milliseconds since the launch."""
        f = self.call("wait_window", title, timeout_ms, timeout=timeout_ms / 1000 + 10)
        return StartTimes(float(f[0]), float(f[1]))

    def wait_gone(self, title, timeout_ms=5000):
        self.call("wait_gone", title, timeout_ms, timeout=timeout_ms / 1000 + 10)

    def exited(self, timeout_ms=0):
        """None while the program runs, else its exit code."""
        f = self.call("exited", timeout_ms, timeout=timeout_ms / 1000 + 10)
        return None if f[0] == "running" else int(f[1])

    def memory(self):
        return Memory(*(int(v) for v in self.call("memory")))

    def windows(self):
        """The program's top-level windows as "title|class|visible" texts."""
        return self.call("windows")

    # --- reading -------------------------------------------------------------
    def text(self, control_id):
        return self.call("text", control_id)[0]

    def shown_text(self, control_id):
        """The text as the control shows it: its window text without the '&' that
        marks the character Alt takes (kept there while keyboard cues are on)."""
        return re.sub(r"&(.)", r"\1", self.text(control_id))

    def title(self, window_title):
        return self.call("title", window_title)[0]

    def rect(self, control_id):
        """Place and size in the top-level window's client coordinates."""
        return Rect(*(int(v) for v in self.call("rect", control_id)))

    def extent(self, face, height, bold, text):
        """Width and height of a text in a font of that pixel height."""
        return tuple(int(v) for v in self.call("extent", face, height, "1" if bold else "0", text)[:2])

    def ink_height(self, face, height, bold, text):
        """How many rows the text's ink spans in a font of that pixel height, drawn
        dark on light: from the first to the last row with a pixel darker than
        halfway; an '&' underlines the character after it, as in a control."""
        return int(self.call("extent", face, height, "1" if bold else "0", text)[2])

    def client(self, window_title):
        f = [int(v) for v in self.call("client", window_title)]
        return ClientArea(f[0], f[1], Rect(*f[2:]))

    def state(self, control_id):
        f = self.call("state", control_id)
        return ControlState(f[0] == "1", f[1] == "1", int(f[2]), f[3], int(f[4], 16))

    def window_style(self, window_title):
        """(style, extended style) of a top-level window."""
        return tuple(int(v, 16) for v in self.call("wstyle", window_title))

    def window_state(self, window_title):
        return WindowState(*(v == "1" for v in self.call("wstate", window_title)))

    def focus(self):
        f = self.call("focus")
        return Focus(None if f[0] == "none" else int(f[0]), f[1], f[2])

    def focused_id(self):
        return self.focus().control_id

    def popup(self, path):
        """The open popup menu's screen pixels into a BMP file; its place on the screen."""
        return Rect(*(int(v) for v in self.call("popup", windows_path(path))))

    def compass(self):
        f = self.call("compass")
        return CompassReading([int(k) for k in f[0].split(",") if k], int(f[1]), int(f[2]))

    def compass_of_strip(self, bmp_path, *indexes):
        """The compass reading of pictures of a 64 x 64 strip laid over each other."""
        f = self.call("compass_file", windows_path(bmp_path), *indexes)
        return CompassReading([int(k) for k in f[0].split(",") if k], int(f[1]), int(f[2]))

    def capture(self, target, path):
        """Screen pixels of a control (ID) or top-level window (title) as BMP."""
        self.call("capture", target, windows_path(path))

    def message_box(self, title=WARNING_TITLE):
        f = self.call("msgbox", title)
        buttons = []
        for b in filter(None, f[2].split(",")):
            bid, text, default = b.split(":")
            buttons.append(BoxButton(int(bid), text, default == "default"))
        return MessageBox(f[0], f[1], buttons)

    def ping_micros(self):
        return float(self.call("ping")[0])

    def previous_window(self, control_id):
        """The window just before the control in window order (z-order)."""
        f = self.call("prev", control_id)
        return NeighbourWindow(None if f[0] == "none" else int(f[0]), f[1], f[2])

    def accessible(self, control_id):
        """Name, role and keyboard shortcut that the system's accessibility layer gives."""
        f = self.call("accname", control_id)
        return Accessible(f[0], int(f[1]), f[2])

    def caret(self):
        """(control ID, Rect in the top-level window's rectangle) of the caret, or None."""
        f = self.call("caret")
        return None if f[0] == "none" else (int(f[0]), Rect(*(int(v) for v in f[1:])))

    # --- acting --------------------------------------------------------------
    def set_text(self, control_id, text):
        """Sets a text as program code would (WM_SETTEXT), not by typing."""
        self.call("set_text", control_id, text)

    def set_focus(self, control_id):
        self.call("set_focus", control_id)

    def bring_to_front(self, window_title):
        self.call("front", window_title)

    def type(self, text):
        """Types into the focused control with real key events."""
        self.call("type", text)

    def key(self, keys):
        """One key or combination: "space", "tab", "shift+tab", "return", "escape", "alt+f4", "left"..."""
        self.call("key", keys)

    def click(self, control_id):
        """BM_CLICK. "done" with the handler's time, or "modal" when it opened a box."""
        f = self.call("click", control_id)
        if f[0] == "done":
            return ClickResult("done", float(f[1]), None)
        return ClickResult("modal", None, f[1])

    def mouse_click(self, control_id, dx=None, dy=None):
        """A real left click at the control's centre (or at dx,dy inside it)."""
        args = ["mclick", control_id] + ([dx, dy] if dx is not None else [])
        self.call(*args)

    def hover(self, control_id, dx=None, dy=None):
        """The real mouse moved onto the control's centre (or to dx,dy inside it)."""
        self.call(*(["hover", control_id] + ([dx, dy] if dx is not None else [])))

    def tooltip(self, timeout_ms=3000):
        """The program's tooltip shown within the time (Tooltip(text, screen Rect)), or None."""
        f = self.call("tooltip", timeout_ms, timeout=timeout_ms / 1000 + 10)
        if f[0] == "none":
            return None
        return Tooltip(f[1], Rect(*(int(v) for v in f[2:6])))

    def clipboard(self):
        """The clipboard's Unicode text, or None when it holds no text."""
        f = self.call("clipboard")
        return f[1] if f[0] == "text" else None

    def set_clipboard(self, text):
        self.call("set_clipboard", text)

    def menu_bar_click(self, x):
        """A real click on the main window's menu bar, x pixels from its left end."""
        self.call("menu_bar_click", x)

    def menu_lines(self, timeout_ms=2000):
        """The open popup menu's items from the top as MenuLine(state, x, y), read from the
        screen: state "enabled", "greyed" or "selected", x,y the line's centre."""
        f = self.call("menu_lines", timeout_ms, timeout=timeout_ms / 1000 + 10)
        return [MenuLine(state, int(x), int(y)) for state, x, y in (v.split(":") for v in f)]

    def mouse_click_at(self, x, y):
        """A real left click at a point of the screen."""
        self.call("mclick_at", x, y)

    def menu(self, command_id):
        self.call("menu", command_id)

    def press_show(self, kind, control_id, window_title):
        """A menu command ("menu", command ID) or a button's click ("click",
        control ID), sent; then the window is waited for until painted.
        (ms until the handler returned, ms until painted, answers it took)."""
        f = self.call("press_show", kind, control_id, window_title)
        return ShowTimes(float(f[0]), float(f[1]), int(f[2]))

    def press_box_button(self, title=WARNING_TITLE, button_id=1):
        self.call("msgbox_press", title, button_id)

    def close(self, window_title):
        """What the title bar's close button does (SC_CLOSE)."""
        self.call("close", window_title)

    def resize(self, window_title, width, height):
        """The top-level window made width x height pixels (its outer size);
        returns when it is painted."""
        self.call("resize", window_title, width, height)

    def painted(self, window_title):
        """Returns once the window and its controls have nothing left to paint."""
        self.call("painted", window_title)

    def resize_sweep(self, window_title, from_size, to_size, steps, drag=False):
        """Resizes the window step by step (drag: between the messages of a drag
        of its frame), sending it messages meanwhile: (slowest answer in ms,
        answers, ms for the whole sweep)."""
        f = self.call(*(["resize_sweep", window_title, *from_size, *to_size, steps] + (["drag"] if drag else [])),
                      timeout=120)
        return float(f[0]), int(f[1]), float(f[2])

    def hold(self, key):
        """Presses one key and keeps it down ("alt")."""
        self.call("hold", key)

    def release(self, key):
        self.call("release", key)

    def set_keyboard_cues(self, always):
        """Underlined mnemonic characters always, or only while Alt is held."""
        self.call("keyboard_cues", "1" if always else "0")

    def set_high_contrast(self, on):
        """Switches the system's high contrast; returns its colours {name: (r, g, b)}."""
        colours = {}
        for field in self.call("high_contrast", "1" if on else "0"):
            name, value = field.split("=")
            colours[name] = tuple(int(value[i:i + 2], 16) for i in (0, 2, 4))
        return colours

    # --- registry of the test's user -----------------------------------------
    def reg_get(self, key, name):
        """RegValue(type, size, value) or None when absent; 4-byte DWORDs as int."""
        f = self.call("reg_get", key, name)
        if f[0] == "absent":
            return None
        value = int(f[2]) if f[0] == "REG_DWORD" and f[1] == "4" else f[2]
        return RegValue(f[0], int(f[1]), value)

    def reg_set(self, key, name, reg_type, value):
        """reg_type "REG_SZ", "REG_DWORD"...; value "hex:..." gives raw bytes of any size."""
        self.call("reg_set", key, name, reg_type, value)

    def desktop_started(self, timeout_ms=30000):
        """Returns once Wine's desktop process has finished starting (and so
        has written what it writes of the registry)."""
        self.call("desktop_started", timeout_ms, timeout=timeout_ms / 1000 + 10)

    def reg_delete(self, key, name=None):
        self.call(*(["reg_del", key] + ([name] if name is not None else [])))

    def reg_names(self, key):
        return self.call("reg_names", key)

    def quit(self):
        self.call("quit", timeout=5)


def _env_or_fail(name):
    value = os.environ.get(name)
    if not value:
        raise RuntimeError("%s is not set (run through ctest inside tests/e2e/isolate.sh)" % name)
    return value


class WineSession:
    """One test's Wine: prefix, HOME, Wine server, the driver and the program."""

    def __init__(self, name, dpi=96, keyboard_cues=None):
        self.keyboard_cues = keyboard_cues
        self.name = re.sub(r"[^A-Za-z0-9_.-]", "_", name)
        self.dpi = dpi
        self.dir = os.path.join(_env_or_fail("GP_E2E_WORK"), self.name)
        self.prefix = os.path.join(self.dir, "pfx")
        self.home = os.path.join(self.dir, "home")
        self.artefacts = os.path.join(
            os.environ.get("GP_E2E_ARTEFACTS", os.path.join(self.dir, "artefacts")), self.name
        )
        self.exe = _env_or_fail("GP_EXE")
        self.driver_exe = _env_or_fail("GP_DRIVER")
        for path in (self.exe, self.driver_exe):
            if not os.path.isfile(path):
                raise RuntimeError("missing %s: build the x86_64 Windows build first" % path)
        self.env = dict(
            os.environ,
            WINEPREFIX=self.prefix,
            WINEARCH="win64",
            WINEDEBUG=os.environ.get("GP_WINEDEBUG", "-all"),
            HOME=self.home,
            WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d",
        )
        self.driver = None
        self._driver_process = None
        self._desktop_process = None
        self._transcript = None
        self.app_dir = None

    # The prefix's system folders are never written by a test: hard links keep
    # copying them cheap. Everything else is a real copy.
    _LINKED = ("drive_c/windows/system32", "drive_c/windows/syswow64")

    def _copy_template(self):
        template = os.path.normpath(_env_or_fail("GP_E2E_TEMPLATE"))
        shutil.rmtree(self.dir, ignore_errors=True)
        os.makedirs(self.home)
        linked = [os.path.join(template, p) for p in self._LINKED]
        shutil.copytree(template, self.prefix, symlinks=True, ignore=lambda d, names: [
            n for n in names if os.path.join(d, n) in linked])
        for p in self._LINKED:
            if os.path.isdir(os.path.join(template, p)):
                subprocess.run(["cp", "-al", os.path.join(template, p), os.path.join(self.prefix, p)], check=True)

    def _set_dpi(self):
        """The display scale of this Wine: LogPixels in the user's registry
        file, which the Wine server reads when it starts."""
        path = os.path.join(self.prefix, "user.reg")
        with open(path, encoding="utf-8", errors="surrogateescape") as f:
            text = f.read()
        line = '"LogPixels"=dword:%08x\n' % self.dpi
        text = re.sub(r'^"LogPixels"=.*\n', "", text, flags=re.M)
        header = re.search(r"^\[Control Panel\\\\Desktop\][^\n]*\n(#time=[^\n]*\n)?", text, flags=re.M)
        if header:
            text = text[:header.end()] + line + text[header.end():]
        else:
            text += "\n[Control Panel\\\\Desktop] 0\n" + line
        with open(path, "w", encoding="utf-8", errors="surrogateescape") as f:
            f.write(text)

    def _wine(self, *args, timeout=60):
        subprocess.run(["wine"] + list(args), env=self.env, stdin=subprocess.DEVNULL,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=timeout, check=False)

    def start(self):
        """The prefix and the driver; the program is not started yet.

        Seldom, under load, Wine's start of a process hangs or loses its pipes
        before the driver answers; a second driver in the same Wine server then
        hangs as well. Such a start is retried with a new prefix and a new Wine
        server, at most twice."""
        os.makedirs(self.artefacts, exist_ok=True)
        open(os.path.join(self.artefacts, "driver.log"), "w").close()
        for attempt in (1, 2, 3):
            try:
                return self._start_wine_and_driver()
            except (DriverError, OSError, subprocess.TimeoutExpired) as error:
                if attempt == 3:
                    raise
                message = "-- Wine's start gave no driver (%s); starting all of Wine again\n" % error
                sys.stderr.write(message)
                self._end_wine()
                self._transcript = open(os.path.join(self.artefacts, "driver.log"), "a", encoding="utf-8")
                self._transcript.write(message)
                self._transcript.close()
                self._transcript = None

    def _start_wine_and_driver(self):
        self._copy_template()
        if self.dpi != 96:
            self._set_dpi()
        os.makedirs(self.artefacts, exist_ok=True)
        # The first Wine process starts Wine's services, which keep its stdio:
        # that must not be the driver's pipes. The desktop window is started
        # beside it, so the program's first start does not wait for it.
        subprocess.run(["wineserver", "-p"], env=self.env, check=True)
        self._desktop_process = subprocess.Popen(
            ["wine", "explorer", "/desktop=Default,1024x768"], env=self.env,
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self._wine("cmd", "/c", "exit")
        self._transcript = open(os.path.join(self.artefacts, "driver.log"), "a", encoding="utf-8")
        with open(os.path.join(self.dir, "driver.err"), "wb") as errors:
            self._driver_process = subprocess.Popen(
                ["wine", self.driver_exe], env=self.env, cwd=self.dir, stdin=subprocess.PIPE,
                stdout=subprocess.PIPE, stderr=errors)
        self.driver = Driver(self._driver_process, self._transcript)
        self.driver.call("hello", timeout=60)
        # None keeps the fresh prefix's setting (underlines always);
        # False is Windows' default (only while Alt is held).
        if self.keyboard_cues is not None:
            self.driver.set_keyboard_cues(self.keyboard_cues)
        return self.driver

    def start_console(self):
        """The prefix and its Wine server only, for console programs started with run()."""
        self._copy_template()
        os.makedirs(self.artefacts, exist_ok=True)
        subprocess.run(["wineserver", "-p"], env=self.env, check=True)
        self._wine("cmd", "/c", "exit")

    def run(self, exe, args, timeout=60):
        """Runs a console program (a Unix path) to its end; the CompletedProcess
        with its standard output and error as bytes."""
        return subprocess.run(["wine", exe] + list(args), env=self.env, cwd=self.dir, stdin=subprocess.DEVNULL,
                              capture_output=True, timeout=timeout, check=False)

    def install_app(self):
        """Copies the program into the prefix (C:\\Gitterpeil), as a user would keep it."""
        self.app_dir = os.path.join(self.prefix, "drive_c", "Gitterpeil")
        os.makedirs(self.app_dir, exist_ok=True)
        target = os.path.join(self.app_dir, os.path.basename(self.exe))
        shutil.copy2(self.exe, target)
        return target

    def launch_app(self, wait=True):
        target = self.install_app()
        self.driver.launch(target, self.app_dir)
        if wait:
            return self.driver.wait_window(MAIN_TITLE)
        return None

    def screenshot(self, name, window_title=None):
        """The screen (or one window of it) as PNG in the test's artefacts."""
        path = os.path.join(self.artefacts, name + ".png")
        command = ["import", "-window", "root"]
        if window_title:
            r = self.driver.client(window_title).window
            command += ["-crop", "%dx%d+%d+%d" % (r.width, r.height, r.left, r.top), "+repage"]
        subprocess.run(command + [path], env=self.env, check=True, timeout=30)
        return path

    def stop(self):
        """Ends every process of this Wine and removes the prefix."""
        self._end_wine()
        shutil.rmtree(self.dir, ignore_errors=True)

    def _end_wine(self):
        """Ends the driver, the program, the desktop and Wine's services."""
        if self._driver_process is not None:
            try:
                if self._driver_process.poll() is None:
                    self.driver.quit()
            except (DriverError, OSError):
                pass
        # -k ends the program and Wine's services and saves the registry.
        subprocess.run(["wineserver", "-k"], env=self.env, check=False, timeout=30)
        subprocess.run(["wineserver", "-w"], env=self.env, check=False, timeout=30)
        if self._driver_process is not None:
            try:
                self._driver_process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self._driver_process.kill()
                self._driver_process.wait()
            for stream in (self._driver_process.stdin, self._driver_process.stdout):
                stream.close()
            self._driver_process = None
        if self._desktop_process is not None:
            try:
                self._desktop_process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self._desktop_process.kill()
                self._desktop_process.wait()
            self._desktop_process = None
        if self._transcript:
            self._transcript.close()
            self._transcript = None


def calc_columns(loc1, loc2, *options):
    """The calculation core's --details columns for a pair (sunrise and sunset
    of today, UTC, last); None without the tool (GP_CALC_TOOL)."""
    tool = os.environ.get("GP_CALC_TOOL")
    if not tool:
        return None
    return subprocess.run([tool, "--details"] + list(options) + [loc1, loc2], capture_output=True, text=True,
                          check=True, timeout=30).stdout.split()


def sun_times_lines(loc1, loc2):
    """The program's lines of sunrise and sunset at both locators today, as the
    result's tip ends and the map window shows them, from the calculation
    core's columns; None without the tool."""
    columns = calc_columns(loc1, loc2)
    if columns is None:
        return None

    def line(loc, rise, set_):
        if rise == set_ and rise in ("Polartag", "Polarnacht"):
            return "%s: %s" % (loc, rise)
        utc = lambda t: t if t.startswith("Polar") else t + " UTC"
        return "%s: Sonnenaufgang %s, Sonnenuntergang %s" % (loc, utc(rise), utc(set_))
    rise1, set1, rise2, set2 = columns[-4:]
    return line(loc1, rise1, set1) + "\r\n" + line(loc2, rise2, set2)


def e2e_available():
    return bool(os.environ.get("GP_E2E_TEMPLATE"))


class GitterpeilTestCase(unittest.TestCase):
    """A test with a fresh Wine session; the program is started by start_app."""

    dpi = 96  # the display scale of the test's Wine
    # Underlined mnemonic characters: None leaves the fresh prefix's setting
    # (always, as Wine has it), False/True set it before the program starts.
    keyboard_cues = None

    def setUp(self):
        if not e2e_available():
            self.skipTest("E2E-SKIPPED: GP_E2E_TEMPLATE is not set; run inside tests/e2e/isolate.sh")
        self.session = WineSession(self.id().split(".", 1)[-1], dpi=self.dpi, keyboard_cues=self.keyboard_cues)
        self.addCleanup(self.session.stop)
        self.driver = self.session.start()

    def start_app(self, settings=None):
        """Starts the program with the given stored settings {name: (type, value)}
        written first (no key at all when settings is None), and waits until
        its main window is shown and idle."""
        self.driver.reg_delete(SETTINGS_KEY)
        for name, (reg_type, value) in (settings or {}).items():
            self.driver.reg_set(SETTINGS_KEY, name, reg_type, value)
        return self.session.launch_app()

    def type_locators(self, loc1, loc2):
        """Empties both locator fields and types the locators as a user would."""
        d = self.driver
        d.set_text(ID.IDC_LOCATOR1, "")
        d.set_text(ID.IDC_LOCATOR2, "")
        d.set_focus(ID.IDC_LOCATOR1)
        d.type(loc1)
        if d.focused_id() != ID.IDC_LOCATOR2:
            d.set_focus(ID.IDC_LOCATOR2)
        d.type(loc2)

    def wait_until(self, read, expected, what, timeout=10.0, interval=0.02, key=lambda value: value):
        """Reads until the value (or key(value)) is the expected one and returns it;
        fails after the timeout, naming what it waited for and what it read last."""
        deadline = time.monotonic() + timeout
        value = read()
        while key(value) != expected:
            if time.monotonic() >= deadline:
                self.fail("waited %.1f s for %s (%r), last read %r" % (timeout, what, expected, value))
            time.sleep(interval)
            value = read()
        return value

    def assert_stays(self, read, expected, what, seconds, interval=0.02):
        """Reads for the whole span and fails at the first value that is not the
        expected one. For what must not happen within a time, such as a timer
        that should have been stopped: no event can tell that it never comes,
        so the span itself is what is checked, and a slow machine can only
        make this pass wrongly, never fail wrongly."""
        end = time.monotonic() + seconds
        while True:
            value = read()
            self.assertEqual(value, expected, "%s changed within %.1f s" % (what, seconds))
            if time.monotonic() >= end:
                return
            time.sleep(interval)
