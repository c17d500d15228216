#!/usr/bin/env python3
"""Where the bytes of gitterpeil.exe come from: the file's size, its
sections, and the sections' contents by origin, read from the link map that
the build writes beside the exe (app/gitterpeil.map), and the resources by
type. Not a test: it prints figures, so that a change shows what it adds.

    exe_size.py BUILD_DIR [BUILD_DIR ...]      e.g. exe_size.py build/win32 build/win64
    exe_size.py --exe FILE --map FILE          an exe and its map anywhere

Origins: the program's own code (app and each of its libraries), the C++
runtime (libstdc++, with its string instantiations, the name demangler and
the rest), the unwinder and helpers of libgcc, the mingw-w64 C runtime, the
import libraries of the system's DLLs (thunks and import tables), libuuid's
GUIDs, the resources, and the linker's own (headers, padding between
sections). The sizes of input sections are the bytes they take in the image
(padding between them is counted as "fill"); a section's raw size in the
file is rounded up to the file alignment.

The exe's budget is 500 KB (512,000 bytes) without the map's land data (the
generated gp_land_data, which may add up to 150 KB): the size without it is
printed beside the budget. So are the C++ runtime's string objects the link
took in, with the reference that brought each: the program makes the string
members it calls itself (app/StringMembers.cpp, app/ErrorStringMembers.cpp),
and a member missing there brings the runtime's whole object back.
"""

import argparse
import collections
import os
import re
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import pe  # noqa: E402

RESOURCE_TYPES = {1: "cursor", 2: "bitmap", 3: "icon", 4: "menu", 5: "dialog", 6: "string table", 10: "raw data",
                  12: "cursor group", 14: "icon group", 16: "version", 24: "manifest"}

BUDGET = 512000
LAND_DATA = "gp_land_data"
# The runtime's objects that hold every member of a string type.
RUNTIME_STRING_OBJECTS = ("string-inst.o", "wstring-inst.o", "cow-string-inst.o", "cow-wstring-inst.o")
ARCHIVE_MEMBER = re.compile(r"^(\S+\.a)\(([^)]+)\)$")
REFERENCE = re.compile(r"^\s+(\S.*?) \((.+)\)$")
CREF_ENTRY = re.compile(r"^(\S+)\s+(\S+)$")
CREF_USER = re.compile(r"^\s+(\S+)$")

# Output sections, grouped as columns.
COLUMNS = [("code", (".text",)), ("read-only", (".rdata",)), ("data", (".data", ".CRT", ".tls")),
           ("unwind", (".eh_frame", ".pdata", ".xdata")), ("imports", (".idata",)), ("resources", (".rsrc",))]
IN_FILE = {s for _, names in COLUMNS for s in names}  # .bss and the like take no bytes of the file

OUTPUT_SECTION = re.compile(r"^(\.[\w$.]+|/\d+)\s+0x([0-9a-f]+)\s+0x([0-9a-f]+)")
INPUT_SECTION = re.compile(r"^ (\S+)\s+0x([0-9a-f]+)\s+0x([0-9a-f]+)\s+(\S.*)$")
INPUT_NAME_ONLY = re.compile(r"^ (\.\S+|COMMON)$")
CONTINUATION = re.compile(r"^\s{10,}0x([0-9a-f]+)\s+0x([0-9a-f]+)\s+(\S.*)$")
FILL = re.compile(r"^ \*fill\*\s+0x([0-9a-f]+)\s+0x([0-9a-f]+)")

# The string types of the C++ runtime, by their mangled names.
STRING_TYPES = [
    ("std::string", "NSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEE"),
    ("std::wstring", "NSt7__cxx1112basic_stringIwSt11char_traitsIwESaIwEE"),
    ("old (reference-counted) std::wstring", "SbIwSt11char_traitsIwESaIwEE"),
    ("old (reference-counted) std::string", "_ZNSs"),
    ("old (reference-counted) std::string", "Ss"),
]
STRING_MEMBERS = {"string-inst.o": "std::string", "wstring-inst.o": "std::wstring",
                  "cow-string-inst.o": "old (reference-counted) std::string",
                  "cow-wstring-inst.o": "old (reference-counted) std::wstring"}


def origin_of(path):
    """(origin, object) of an input file named in the map."""
    path = path.strip()
    member = re.match(r"^(.*?)([^/]+)\.a\((.+)\)$", path)
    if member:
        library, name = member.group(2), member.group(3)
        if library.startswith("libgp_"):
            return library[3:], name
        if library == "objects" and "/CMakeFiles/" in "/" + path:  # the exe's own objects, as CMake links them
            if name.endswith((".res", ".rc.res")):
                return "resources", name
            return "app", re.sub(r"\.(cpp|c)\.obj$", "", name)
        if library in ("libstdc++", "libsupc++"):
            return "libstdc++", name
        if library in ("libgcc", "libgcc_eh"):
            return "libgcc (unwinder)" if "unwind" in name else "libgcc", name
        if library == "libuuid":
            return "libuuid", name
        if library in ("libmingw32", "libmingwex", "libmoldname", "libmingwthrd", "libpthread", "libwinpthread"):
            return "mingw-w64 runtime", name
        if re.match(r"^d\d+\.o$|.*_[hst]\.o$|.*\.o$", name) and library != "libmsvcrt":
            return "imports (%s)" % library[3:], name
        return "mingw-w64 runtime (%s)" % library[3:], name
    base = os.path.basename(path)
    if "/CMakeFiles/" in path or path.startswith("CMakeFiles/"):
        if base.endswith((".res", ".rc.res")):
            return "resources", base
        return "app", re.sub(r"\.(cpp|c)\.obj$", "", base)
    if base in ("crt2.o", "crtbegin.o", "crtend.o", "dllcrt2.o", "crt1.o"):
        return "mingw-w64 runtime", base
    return "other", base


def string_type_of(section, member):
    for kind, mangled in STRING_TYPES:
        # the function's name follows the section's own name: .text$_ZN...
        symbol = section.split("$", 1)[1] if "$" in section else ""
        if symbol and mangled in symbol:
            return kind
    return STRING_MEMBERS.get(member)


def map_lines(path, heading):
    """The lines of a link map after the line that starts with `heading`."""
    with open(path, errors="replace") as f:
        started = False
        for line in f:
            line = line.rstrip("\n")
            if started:
                yield line
            started = started or line.startswith(heading)


def read_map(path):
    """[(output section, input section, size, origin, object)] of the link."""
    entries = []
    output = None
    pending = None  # an input section whose name stood alone on its line
    for line in map_lines(path, "Linker script and memory map"):
        m = OUTPUT_SECTION.match(line)
        if m:
            output, pending = m.group(1), None
            continue
        if output is None:
            continue
        m = FILL.match(line)
        if m:
            entries.append((output, "*fill*", int(m.group(2), 16), "linker (fill)", ""))
            continue
        m = INPUT_SECTION.match(line)
        if m and not m.group(1).startswith("*"):
            pending = None
            name, size, source = m.group(1), int(m.group(3), 16), m.group(4)
            if size:
                entries.append((output, name, size) + origin_of(source))
            continue
        m = INPUT_NAME_ONLY.match(line)
        if m:
            pending = m.group(1)
            continue
        m = CONTINUATION.match(line)
        if m and pending:
            size = int(m.group(2), 16)
            if size:
                entries.append((output, pending, size) + origin_of(m.group(3)))
            pending = None
            continue
        pending = None
    return entries


def archive_members(path):
    """{object: (file that referred to it, symbol)} for the archive members the link took in."""
    members = {}
    member = None
    for line in map_lines(path, "Archive member included"):
        if line.startswith(("Discarded input sections", "Allocating common", "Memory Configuration")):
            break
        m = ARCHIVE_MEMBER.match(line.strip()) if not line.startswith(" ") else None
        if m:
            member = m.group(2)
            continue
        m = REFERENCE.match(line)
        if m and member:
            members.setdefault(member, (os.path.basename(m.group(1)), m.group(2)))
            member = None
    return members


def cross_references(path):
    """{symbol: [file defining it, files using it...]} from the map's cross
    reference table (the link's --cref, symbols not demangled)."""
    table = {}
    symbol = None
    for line in map_lines(path, "Cross Reference Table"):
        m = CREF_ENTRY.match(line)
        if m:
            symbol = m.group(1)
            table[symbol] = [m.group(2)]
            continue
        if symbol and re.match(r"^\S+$", line):  # a long name, its file on the next line
            symbol = line
            table[symbol] = []
            continue
        m = CREF_USER.match(line)
        if m and symbol is not None:
            table[symbol].append(m.group(1))
    return table


def demangle(names):
    """The names demangled by c++filt (as they are without it)."""
    tool = shutil.which("c++filt")
    if not tool or not names:
        return list(names)
    # i686 symbols carry an extra leading underscore.
    stripped = [n[1:] if n.startswith("__Z") else n for n in names]
    out = subprocess.run([tool], input="\n".join(stripped), capture_output=True, text=True).stdout.splitlines()
    return out if len(out) == len(names) else list(names)


def column_of(output):
    for column, names in COLUMNS:
        if output in names:
            return column
    return None


def kb(n):
    return "%.1f" % (n / 1024.0)


def report(exe, map_path, label):
    with open(exe, "rb") as f:
        data = f.read()
    image = pe.PeFile(data)
    print("=== %s: %s, %d bytes (%.1f KiB) ===" % (label, exe, len(data), len(data) / 1024.0))
    print("Sections (raw bytes in the file / bytes in memory):")
    for s in image.sections:
        print("  %-10s %9d %9d" % (s.name, s.raw_size, s.virtual_size))
    headers = min((s.raw_offset for s in image.sections if s.raw_size), default=len(data))
    print("  %-10s %9d" % ("headers", headers))

    entries = read_map(map_path)
    table = collections.defaultdict(collections.Counter)
    objects = collections.Counter()
    strings = collections.defaultdict(collections.Counter)
    for output, section, size, origin, obj in entries:
        column = column_of(output)
        if column is None:
            continue
        table[origin][column] += size
        objects[(origin, obj)] += size
        if origin in ("libstdc++", "app") or origin.startswith("gp_"):
            kind = string_type_of(section, obj) if origin == "libstdc++" or "$" in section else None
            if kind:
                strings[kind][column] += size
    names = [c for c, _ in COLUMNS]
    print("By origin, KiB (from the map):")
    print("  %-34s" % "origin" + "".join("%10s" % n for n in names) + "%10s" % "total")
    totals = collections.Counter()
    for origin in sorted(table, key=lambda o: -sum(table[o].values())):
        row = table[origin]
        totals.update(row)
        print("  %-34s" % origin + "".join("%10s" % kb(row[n]) for n in names) + "%10s" % kb(sum(row.values())))
    print("  %-34s" % "all" + "".join("%10s" % kb(totals[n]) for n in names) + "%10s" % kb(sum(totals.values())))
    relocations = sum(s.raw_size for s in image.sections if s.name == ".reloc")
    print("  not in the map: headers %s, base relocations (.reloc) %s, rounding of sections to the file "
          "alignment %s" % (kb(headers), kb(relocations), kb(len(data) - headers - relocations - sum(totals.values()))))

    land = sum(sum(row.values()) for origin, row in table.items() if origin == LAND_DATA)
    without = len(data) - land
    print("Without the map's land data (%s, %d bytes): %d bytes (%.1f KiB), budget %d: %s" %
          (LAND_DATA, land, without, without / 1024.0, BUDGET,
           "within, %d to spare" % (BUDGET - without) if without <= BUDGET else "OVER by %d" % (without - BUDGET)))
    linked = archive_members(map_path)
    runtime_strings = [(name, linked[name]) for name in RUNTIME_STRING_OBJECTS if name in linked]
    if not runtime_strings:
        print("The runtime's string objects (%s): none linked" % ", ".join(RUNTIME_STRING_OBJECTS))
    references = cross_references(map_path)
    # A constructor or destructor is made in two variants (C1/C2, D1/D2): one of them called is enough.
    variants = collections.defaultdict(list)
    for symbol, files in references.items():
        if files and re.search(r"StringMembers\.cpp\.obj\)?$", files[0]):
            variants[re.sub(r"([CD])[12]E", r"\1E", symbol)].append((symbol, len(files) > 1))
    unused = sorted(symbols[0][0] for symbols in variants.values() if not any(called for _, called in symbols))
    if unused:
        print("Members made in app/StringMembers.cpp or ErrorStringMembers.cpp that nothing calls (remove them):")
        for member in demangle(unused):
            print("    " + member)
    for name, (referrer, symbol) in runtime_strings:
        print("The runtime's %s is linked, first for %s in %s. Add to app/StringMembers.cpp (or "
              "ErrorStringMembers.cpp) the members that the program takes from it:" % (name, demangle([symbol])[0],
                                                                                     referrer))
        taken = sorted((symbol, sorted({os.path.basename(u).split("(")[-1].rstrip(")") for u in files[1:]
                                        if not u.endswith("string-inst.o)")}))
                       for symbol, files in references.items() if files and files[0].endswith("(%s)" % name))
        taken = [(symbol, users) for symbol, users in taken if users]
        for member, (symbol, users) in zip(demangle([t[0] for t in taken]), taken):
            print("    %s  (%s)" % (member, ", ".join(users)))
        if not references:
            print("    (no cross reference table in the map: the link needs -Wl,--cref)")

    print("The largest objects, KiB:")
    for (origin, obj), size in objects.most_common(20):
        print("  %8s  %s: %s" % (kb(size), origin, obj))

    print("String types (instantiations in the C++ runtime and in the program's objects), KiB:")
    for kind in sorted(strings, key=lambda k: -sum(strings[k].values())):
        row = strings[kind]
        print("  %-40s %8s  (%s)" % (kind, kb(sum(row.values())),
                                     ", ".join("%s %s" % (n, kb(row[n])) for n in names if row[n])))

    print("Resources, bytes:")
    for (kind, name), languages in sorted(image.resources().items(), key=lambda item: str(item[0])):
        size = sum(len(b) for b in languages.values())
        print("  %-14s %-8s %9d" % (RESOURCE_TYPES.get(kind, kind), name, size))
    return len(data), without


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("builds", nargs="*", help="Windows build directories")
    parser.add_argument("--exe")
    parser.add_argument("--map")
    args = parser.parse_args()
    pairs = [(os.path.join(b, "app", "gitterpeil.exe"), os.path.join(b, "app", "gitterpeil.map"), b)
             for b in args.builds]
    if args.exe:
        pairs.append((args.exe, args.map or os.path.splitext(args.exe)[0] + ".map", args.exe))
    if not pairs:
        parser.error("name a build directory, or --exe")
    sizes = []
    for exe, map_path, label in pairs:
        if not os.path.isfile(map_path):
            sys.exit("%s: no link map (%s); build it again" % (exe, map_path))
        sizes.append((label, report(exe, map_path, label)))
    print("Sizes: " + ", ".join("%s %d bytes (%.1f KiB; without the land data %d)" % (label, size, size / 1024.0, without)
                                for label, (size, without) in sizes))
    return 0


if __name__ == "__main__":
    sys.exit(main())
