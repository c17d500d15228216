#!/usr/bin/env python3
"""Checks the release in dist/: each zip holds the exe its build made and a
LIESMICH.txt naming that build's news host, SHA256SUMS matches the zips,
and packing again gives the same bytes.

    check_zips.py --version 1.0 --dist dist win32=build/win32 win64=build/win64
"""

import argparse
import filecmp
import hashlib
import os
import subprocess
import sys
import tempfile
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
MAKE_ZIPS = os.path.join(HERE, "..", "..", "packaging", "make_zips.py")
sys.path.insert(0, os.path.dirname(MAKE_ZIPS))
import make_zips  # noqa: E402


def check_zip(path, build_dir, faults):
    with zipfile.ZipFile(path) as z:
        names = z.namelist()
        if names != ["gitterpeil.exe", "LIESMICH.txt"]:
            faults.append("%s holds %s" % (path, names))
            return
        if z.testzip() is not None:
            faults.append("%s: %s is damaged" % (path, z.testzip()))
        with open(os.path.join(build_dir, "app", "gitterpeil.exe"), "rb") as f:
            if z.read("gitterpeil.exe") != f.read():
                faults.append("%s: gitterpeil.exe is not the one of %s" % (path, build_dir))
        readme = z.read("LIESMICH.txt")
    text = readme.decode("utf-8-sig")
    news_host = make_zips.build_setting(build_dir, "GP_NEWS_HOST")
    for needed in (news_host, r"HKEY_CURRENT_USER\Aetherhof\Gitterpeil", "reg delete"):
        if needed not in text:
            faults.append("%s: LIESMICH.txt does not name %s" % (path, needed))
    if "\n" in text.replace("\r\n", ""):
        faults.append("%s: LIESMICH.txt has bare line feeds" % path)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--version", required=True)
    parser.add_argument("--dist", required=True)
    parser.add_argument("builds", nargs="+", metavar="PLATFORM=BUILD_DIR")
    args = parser.parse_args()

    faults = []
    expected_sums = []
    for build in args.builds:
        platform, build_dir = build.split("=", 1)
        name = "gitterpeil-%s-%s.zip" % (args.version, platform)
        path = os.path.join(args.dist, name)
        if not os.path.exists(path):
            faults.append("%s is missing (the native build makes it)" % path)
            continue
        check_zip(path, build_dir, faults)
        with open(path, "rb") as f:
            expected_sums.append("%s  %s\n" % (hashlib.sha256(f.read()).hexdigest(), name))
        print("%s: %d bytes" % (path, os.path.getsize(path)))
    with open(os.path.join(args.dist, "SHA256SUMS")) as f:
        if f.read() != "".join(expected_sums):
            faults.append("SHA256SUMS does not match the zips")

    with tempfile.TemporaryDirectory(prefix="gp-zips-") as again:
        subprocess.run([sys.executable, MAKE_ZIPS, "--version", args.version, "--out", again] + args.builds,
                       check=True)
        for name in sorted(os.listdir(again)):
            if not filecmp.cmp(os.path.join(again, name), os.path.join(args.dist, name), shallow=False):
                faults.append("%s packed again differs from the one in %s (packed at another commit? "
                              "scripts/build.sh native packs it anew)" % (name, args.dist))

    for fault in faults:
        print("FAULT: " + fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
