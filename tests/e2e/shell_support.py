"""Helpers of the settings and shell scenarios: the build's own settings,
e2e-shelltools.exe, the user's desktop folder, a browser that only records
what it was asked to open, and starting the program from drive C:.
"""

import contextlib
import ctypes
import os
import re
import shutil
import subprocess
import time

from gitterpeil_e2e import MAIN_TITLE

SHELL_FOLDERS = r"HKCU\Software\Microsoft\Windows\CurrentVersion\Explorer\Shell Folders"
# Wine's shell writes the resolved "User Shell Folders" entry back into
# "Shell Folders" whenever a process asks for the desktop's path (Wine's own
# desktop process does so while it starts, at a moment no test can know).
# Both entries are set together, "User Shell Folders" first, so that such a
# rewrite changes nothing.
USER_SHELL_FOLDERS = r"HKCU\Software\Microsoft\Windows\CurrentVersion\Explorer\User Shell Folders"
WINE_BROWSER_KEY = r"HKCU\Software\Wine\WineBrowser"
WINE_DESKTOPS_KEY = r"HKCU\Software\Wine\Explorer\Desktops"

# Where the program is kept inside the prefix (WineSession.install_app).
APP_FOLDER = "C:\\Gitterpeil"


def build_dir():
    """The Windows build whose gitterpeil.exe runs: the folder above GP_EXE
    that holds CMakeCache.txt."""
    path = os.path.dirname(os.path.abspath(os.environ["GP_EXE"]))
    while True:
        if os.path.isfile(os.path.join(path, "CMakeCache.txt")):
            return path
        parent = os.path.dirname(path)
        if parent == path:
            raise RuntimeError("no CMakeCache.txt above %s" % os.environ["GP_EXE"])
        path = parent


def build_setting(name):
    """A cache variable of that build (GP_HOMEPAGE_URL, GP_DOWNLOAD_URL, GP_AUTHOR_LINE...)."""
    with open(os.path.join(build_dir(), "CMakeCache.txt"), encoding="utf-8") as f:
        for line in f:
            m = re.match(r"%s:[A-Z]+=(.*)$" % re.escape(name), line.rstrip("\n"))
            if m:
                return m.group(1)
    raise RuntimeError("%s is not in the build's cache" % name)


def screen_size(driver):
    """Width and height of the tests' virtual desktop."""
    value = driver.reg_get(WINE_DESKTOPS_KEY, "Default").value
    width, height = value.lower().split("x")
    return int(width), int(height)


def centred(window_rect, screen):
    """The left and top edges that put the window in the middle of the screen."""
    return (screen[0] - window_rect.width) // 2, (screen[1] - window_rect.height) // 2


class ShellTools:
    """e2e-shelltools.exe, run once per command in the session's Wine."""

    def __init__(self, session):
        self._session = session
        self._exe = os.environ.get("GP_SHELLTOOLS") or os.path.join(
            os.path.dirname(os.path.dirname(os.path.abspath(session.driver_exe))),
            "shelltools", "e2e-shelltools.exe")
        if not os.path.isfile(self._exe):
            raise RuntimeError("missing %s: build the x86_64 Windows build first" % self._exe)

    def run(self, *args):
        # The session's first Wine process has started Wine's services, so
        # capturing this one's output cannot hang.
        r = subprocess.run(["wine", self._exe] + list(args), env=self._session.env, stdin=subprocess.DEVNULL,
                           capture_output=True, timeout=60)
        if r.returncode != 0:
            raise RuntimeError("e2e-shelltools %s: %s" % (" ".join(args), r.stderr.decode("utf-8", "replace")))
        return r.stdout.decode("utf-8").splitlines()

    def shortcut(self, windows_file):
        """The shortcut's contents as {target, workdir, description, arguments, icon, hotkey, showcmd}."""
        return dict(line.split("=", 1) for line in self.run("lnk", windows_file))

    def key(self, key):
        """None when the key is missing, else (number of values, number of subkeys)."""
        fields = self.run("key", key)[0].split()
        return None if fields[0] == "absent" else (int(fields[1]), int(fields[2]))

    def deny_writes(self, key):
        self.run("deny_writes", key)

    def move_window(self, title, left, top):
        self.run("move", title, str(left), str(top))


def set_desktop_folder(driver, folder):
    """The user's desktop folder as the program looks it up; None removes it.
    Changed only once the desktop process has started: while it starts, it
    looks the folder up itself, which writes it back."""
    driver.desktop_started()
    for key in (USER_SHELL_FOLDERS, SHELL_FOLDERS):
        if folder is None:
            driver.reg_delete(key, "Desktop")
        else:
            driver.reg_set(key, "Desktop", "REG_SZ", folder)


def unix_path(session, windows_file):
    """The Unix path of a C:\\ path of the session's prefix. Wine finds names
    regardless of case, so existing folders are matched that way too (else
    "C:\\Windows" would become a second folder beside "windows")."""
    if not windows_file.upper().startswith("C:\\"):
        raise ValueError("not on drive C: " + windows_file)
    path = os.path.join(session.prefix, "drive_c")
    for part in filter(None, windows_file[3:].split("\\")):
        existing = [n for n in os.listdir(path) if n.lower() == part.lower()] if os.path.isdir(path) else []
        path = os.path.join(path, existing[0] if existing else part)
    return path


def launch_from_drive_c(session, folder=APP_FOLDER):
    """Starts the program as <folder>\\gitterpeil.exe (a folder of drive C:,
    made when missing) in its own folder, as a user would start it; returns
    its Windows path. (WineSession.launch_app starts it through drive Z:, the
    Unix root, where a path like "\\Gitterpeil.lnk" would leave the prefix.)"""
    target = unix_path(session, folder)
    os.makedirs(target, exist_ok=True)
    shutil.copy2(session.exe, target)
    exe = folder + "\\" + os.path.basename(session.exe)
    session.driver.call("launch", exe, folder)
    session.driver.wait_window(MAIN_TITLE)
    return exe


def wait_for_file(path, timeout=10.0, changed_since=None):
    """Waits until the file exists (and, with changed_since, has other bytes
    than those); returns True when it does."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if os.path.isfile(path):
            if changed_since is None:
                return True
            with open(path, "rb") as f:
                if f.read() != changed_since:
                    return True
        time.sleep(0.05)
    return False


class BrowserRecorder:
    """Stands in for the web browser: Wine hands a web address to the commands
    listed in HKCU\\Software\\Wine\\WineBrowser "Browsers"; this one only
    appends the address to a file."""

    def __init__(self, session):
        self._log = os.path.join(session.dir, "browser.log")
        script = os.path.join(session.dir, "browser-recorder.sh")
        with open(script, "w", encoding="utf-8") as f:
            f.write('#!/bin/sh\nprintf "%%s\\n" "$@" >>"%s"\n' % self._log)
        os.chmod(script, 0o755)
        session.driver.reg_set(WINE_BROWSER_KEY, "Browsers", "REG_SZ", script)

    def opened(self):
        if not os.path.exists(self._log):
            return []
        with open(self._log, encoding="utf-8") as f:
            return f.read().splitlines()

    def wait_for(self, count, timeout=10.0):
        """The addresses opened so far, once there are count of them (or the time is up)."""
        deadline = time.monotonic() + timeout
        while len(self.opened()) < count and time.monotonic() < deadline:
            time.sleep(0.05)
        return self.opened()


_CLONE_NEWNS = 0x00020000


@contextlib.contextmanager
def host_root_read_only():
    """Runs the block (and every process started in it) in a mount namespace of
    its own in which the Unix root is read-only; /tmp and the artefacts folder
    stay writable. Wine takes a path that starts with "/" as
    a Unix path, so without this a program writing "/Gitterpeil.lnk" would
    write into the root of the machine that runs the tests."""
    libc = ctypes.CDLL(None, use_errno=True)
    outer = os.open("/proc/self/ns/mnt", os.O_RDONLY)
    try:
        if libc.unshare(_CLONE_NEWNS) != 0:
            raise OSError(ctypes.get_errno(), "unshare(CLONE_NEWNS)")
        try:
            # Private first: nothing done here may reach the outer namespace.
            subprocess.run(["mount", "--make-rprivate", "/"], check=True)
            # /tmp stays writable with everything mounted below it: Wine keeps
            # its server's sockets in a folder it makes there.
            subprocess.run(["mount", "--rbind", "/tmp", "/tmp"], check=True)
            artefacts = os.environ.get("GP_E2E_ARTEFACTS")
            if artefacts:
                os.makedirs(artefacts, exist_ok=True)
                subprocess.run(["mount", "--bind", artefacts, artefacts], check=True)
            # "bind": only this namespace's view of the mount, not the file system.
            subprocess.run(["mount", "-o", "remount,bind,ro", "/"], check=True)
            yield
        finally:
            if libc.setns(outer, _CLONE_NEWNS) != 0:
                raise OSError(ctypes.get_errno(), "setns back to the outer mount namespace")
    finally:
        os.close(outer)
