#!/usr/bin/env python3
"""Builds the last steps of an exe once more into a scratch folder, exactly as
the build did (the resource compiler, the object archive and the link, read
from CMake's own files for the target), and compares the new exe byte for
byte with the built one. A time stamp or any other trace of the moment of
building makes the two differ.

    relink.py BUILD_DIR TARGET        e.g. relink.py build/win32 gitterpeil
"""

import filecmp
import glob
import os
import re
import shlex
import subprocess
import sys
import tempfile


def make_variables(path):
    """NAME = value lines of a CMake flags.make."""
    values = {}
    with open(path) as f:
        for line in f:
            m = re.match(r"^(\w+) = ?(.*)$", line.rstrip("\n"))
            if m:
                values[m.group(1)] = m.group(2)
    return values


def resource_commands(target_dir):
    """(working folder, argv) of each resource compiler call in the target's build.make."""
    variables = make_variables(os.path.join(target_dir, "flags.make"))
    commands = []
    with open(os.path.join(target_dir, "build.make")) as f:
        for line in f:
            m = re.match(r"^\tcd (\S+) && (\S*windres\S*) (.*)$", line.rstrip("\n"))
            if m:
                expanded = re.sub(r"\$\((\w+)\)", lambda v: variables.get(v.group(1), ""), m.group(3))
                commands.append((m.group(1), [m.group(2)] + shlex.split(expanded)))
    return commands


def main():
    build_dir, target = os.path.abspath(sys.argv[1]), sys.argv[2]
    link_files = glob.glob(os.path.join(build_dir, "**", "CMakeFiles", target + ".dir", "link.txt"), recursive=True)
    if len(link_files) != 1:
        sys.exit("relink: no single link.txt of %s in %s" % (target, build_dir))
    target_dir = os.path.dirname(link_files[0])
    work_dir = os.path.dirname(os.path.dirname(target_dir))  # where CMake runs the link
    rel_target_dir = os.path.relpath(target_dir, work_dir)
    built_exe = os.path.join(work_dir, target + ".exe")

    with tempfile.TemporaryDirectory(prefix="gp-relink-") as scratch:
        renames = {}  # build file -> its twin in the scratch folder
        for cwd, argv in resource_commands(target_dir):
            output = argv[-1]
            renames[output] = os.path.join(scratch, os.path.basename(output))
            subprocess.run(argv[:-1] + [renames[output]], cwd=cwd, check=True)
        object_list = os.path.join(rel_target_dir, "objects1")
        with open(os.path.join(work_dir, object_list)) as f:
            objects = f.read()
        for old, new in renames.items():
            objects = objects.replace(old, new)
        renames[object_list] = os.path.join(scratch, "objects1")
        with open(renames[object_list], "w") as f:
            f.write(objects)
        renames[os.path.join(rel_target_dir, "objects.a")] = os.path.join(scratch, "objects.a")
        renames[target + ".exe"] = os.path.join(scratch, target + ".exe")

        with open(link_files[0]) as f:
            steps = [shlex.split(line) for line in f if line.strip()]
        renames["--out-implib"] = os.path.join(scratch, "implib.a")

        def in_scratch(arg):
            if arg.startswith("@"):
                return "@" + renames.get(arg[1:], arg[1:])
            if arg.startswith("-Wl,--out-implib,"):
                return "-Wl,--out-implib," + renames["--out-implib"]
            if arg.startswith("-Wl,-Map="):  # the build's map stays the build's
                return "-Wl,-Map=" + os.path.join(scratch, "relinked.map")
            return renames.get(arg, arg)

        for argv in steps:
            subprocess.run([in_scratch(a) for a in argv], cwd=work_dir, check=True)

        relinked = renames[target + ".exe"]
        if not filecmp.cmp(built_exe, relinked, shallow=False):
            with open(built_exe, "rb") as a, open(relinked, "rb") as b:
                first, second = a.read(), b.read()
            differing = [i for i in range(min(len(first), len(second))) if first[i] != second[i]]
            print("relink: %s differs from its relink: sizes %d and %d, %d bytes differ, first at offset %#x"
                  % (built_exe, len(first), len(second), len(differing), differing[0] if differing else -1))
            return 1
        print("relink: %s is byte for byte what a new link makes (%d bytes)"
              % (built_exe, os.path.getsize(built_exe)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
