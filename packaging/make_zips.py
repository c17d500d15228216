#!/usr/bin/env python3
"""Packs the release: one zip per Windows build with gitterpeil.exe and a
LIESMICH.txt, and SHA256SUMS over the zips.

    make_zips.py --version 1.0 --out dist win32=build/win32 win64=build/win64

The zips are reproducible: fixed order, fixed attributes, and as the time
of every entry the commit time of the source tree (SOURCE_DATE_EPOCH when
set), so the same commit always gives the same bytes.
"""

import argparse
import hashlib
import os
import re
import subprocess
import sys
import time
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
PLATFORMS = {"win32": "32 Bit", "win64": "64 Bit"}
ZIP_EPOCH = 315532800  # 1980-01-01, the earliest time a zip entry can hold


def source_time():
    if os.environ.get("SOURCE_DATE_EPOCH"):
        return int(os.environ["SOURCE_DATE_EPOCH"])
    try:
        out = subprocess.run(["git", "-C", ROOT, "log", "-1", "--format=%ct"], capture_output=True, text=True,
                             check=True).stdout.strip()
        return int(out)
    except (OSError, subprocess.CalledProcessError, ValueError):
        return ZIP_EPOCH


def build_setting(build_dir, name):
    """A value of the build's generated BuildSettings.h: the one compiled into its exe."""
    with open(os.path.join(build_dir, "generated", "BuildSettings.h"), encoding="utf-8") as f:
        m = re.search(r'^#define %s "([^"]*)"$' % name, f.read(), re.M)
    if not m:
        sys.exit("make_zips: %s not found in the settings of %s" % (name, build_dir))
    return m.group(1)


def readme(version, platform, news_host):
    with open(os.path.join(HERE, "LIESMICH.txt.in"), encoding="utf-8") as f:
        text = f.read()
    title = "Gitterpeil %s für Windows (%s)" % (version, PLATFORMS[platform])
    text = text.replace("@TITLE@", title + "\n" + "=" * len(title)).replace("@NEWS_HOST@", news_host)
    if "@" in text:
        sys.exit("make_zips: LIESMICH.txt.in has a placeholder left: " + text[text.index("@"):][:20])
    # Notepad of Windows 7 reads UTF-8 only with a byte order mark, and wants CRLF.
    return b"\xef\xbb\xbf" + text.replace("\n", "\r\n").encode("utf-8")


def write_zip(path, entries, date_time):
    """entries: [(name, bytes, unix mode)], stored in that order."""
    with zipfile.ZipFile(path + ".tmp", "w") as z:
        for name, data, mode in entries:
            info = zipfile.ZipInfo(name, date_time)
            info.compress_type = zipfile.ZIP_DEFLATED
            info.create_system = 3  # Unix modes: Windows ignores them, unzip on Linux keeps them
            info.external_attr = (0o100000 | mode) << 16
            z.writestr(info, data, compresslevel=9)
    os.replace(path + ".tmp", path)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--version", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("builds", nargs="+", metavar="PLATFORM=BUILD_DIR")
    args = parser.parse_args()

    date_time = time.gmtime(max(source_time(), ZIP_EPOCH))[:6]
    os.makedirs(args.out, exist_ok=True)
    sums = []
    for build in args.builds:
        platform, build_dir = build.split("=", 1)
        if platform not in PLATFORMS:
            sys.exit("make_zips: unknown platform %s" % platform)
        with open(os.path.join(build_dir, "app", "gitterpeil.exe"), "rb") as f:
            exe = f.read()
        entries = [("gitterpeil.exe", exe, 0o755),
                   ("LIESMICH.txt", readme(args.version, platform, build_setting(build_dir, "GP_NEWS_HOST")), 0o644)]
        name = "gitterpeil-%s-%s.zip" % (args.version, platform)
        write_zip(os.path.join(args.out, name), entries, date_time)
        with open(os.path.join(args.out, name), "rb") as f:
            sums.append("%s  %s\n" % (hashlib.sha256(f.read()).hexdigest(), name))
    with open(os.path.join(args.out, "SHA256SUMS"), "w", newline="\n") as f:
        f.writelines(sums)
    return 0


if __name__ == "__main__":
    sys.exit(main())
