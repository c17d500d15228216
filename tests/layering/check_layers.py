#!/usr/bin/env python3
"""The layering of the sources: every #include "..." of the product's folders
against the allowed directions in docs/layers.txt, and no cycle between the
files of one folder (a header and its source count as one unit).

    check_layers.py [ROOT]      checks the tree (default: the repository)
    check_layers.py --self-test checks the checker on small planted trees

Prints each fault as FILE:LINE: what, and exits 1 when there is any."""

import os
import re
import sys
import tempfile

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
SOURCES = (".h", ".cpp", ".c", ".rc")


def read_layers(path):
    """{folder: set of folders it may include from}, and the generated headers."""
    allowed, generated = {}, set()
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.split("#", 1)[0].strip()
            if not line:
                continue
            name, sep, rest = line.partition(":")
            if not sep:
                raise ValueError("%s:%d: no colon" % (path, number))
            name = name.strip()
            if name == "generated":
                generated.update(rest.split())
            else:
                allowed[name] = set(rest.split())
    return allowed, generated


def folder_of(path, folders):
    """The longest listed folder that contains the repository path, or None."""
    best = None
    for folder in folders:
        if path.startswith(folder + "/") and (best is None or len(folder) > len(best)):
            best = folder
    return best


def cycles(graph):
    """Each cycle of a directed graph {node: set of nodes}, once, as a list of nodes."""
    found, state, stack = [], {}, []

    def visit(node):
        state[node] = "open"
        stack.append(node)
        for nxt in sorted(graph.get(node, ())):
            if state.get(nxt) == "open":
                found.append(stack[stack.index(nxt):] + [nxt])
            elif nxt not in state:
                visit(nxt)
        stack.pop()
        state[node] = "done"

    for node in sorted(graph):
        if node not in state:
            visit(node)
    return found


def check(root, layers_path=None):
    """The faults of the tree at root, as strings."""
    allowed, generated = read_layers(layers_path or os.path.join(root, "docs", "layers.txt"))
    faults = []
    for cycle in cycles(allowed):
        faults.append("docs/layers.txt: the allowed directions go round: " + " -> ".join(cycle))
    units = {}  # folder -> {unit: set of units of the same folder}
    for folder in sorted(allowed):
        base = os.path.join(root, folder)
        for dirpath, dirnames, filenames in os.walk(base):
            dirnames.sort()
            for name in sorted(filenames):
                if not name.endswith(SOURCES):
                    continue
                path = os.path.relpath(os.path.join(dirpath, name), root).replace(os.sep, "/")
                if folder_of(path, allowed) != folder:
                    continue  # a listed subfolder's file, checked under it
                here = os.path.dirname(path)
                unit = os.path.splitext(path)[0]
                graph = units.setdefault(here, {})
                graph.setdefault(unit, set())
                with open(os.path.join(root, path), encoding="latin-1") as f:
                    for number, line in enumerate(f, 1):
                        m = INCLUDE.match(line)
                        if not m:
                            continue
                        target = m.group(1)
                        where = "%s:%d: " % (path, number)
                        if "/" not in target:
                            if os.path.isfile(os.path.join(root, here, target)):
                                target = here + "/" + target
                            elif target in generated:
                                continue
                            else:
                                faults.append(where + '"%s" is neither beside it nor generated' % target)
                                continue
                        if not os.path.isfile(os.path.join(root, target)):
                            faults.append(where + '"%s" does not exist' % target)
                            continue
                        to = folder_of(target, allowed)
                        if to is None:
                            faults.append(where + '"%s" lies outside every layer' % target)
                        elif to != folder and to not in allowed[folder]:
                            faults.append(where + "%s may not include from %s" % (folder, to))
                        elif os.path.dirname(target) == here:
                            other = os.path.splitext(target)[0]
                            if other != unit:
                                graph[unit].add(other)
    for here, graph in sorted(units.items()):
        for cycle in cycles(graph):
            faults.append("%s: files include each other: %s" % (here, " -> ".join(os.path.basename(u) for u in cycle)))
    return faults


def self_test():
    """Plants a wrong include and a cycle in small trees: each must be found."""
    def tree(files):
        root = tempfile.mkdtemp(prefix="layers-")
        for path, text in files.items():
            os.makedirs(os.path.dirname(os.path.join(root, path)), exist_ok=True)
            with open(os.path.join(root, path), "w", encoding="utf-8") as f:
                f.write(text)
        return root

    layers = "# test\ngenerated: Gen.h\nlow:\nhigh: low\n"
    good = {"docs/layers.txt": layers, "low/A.h": "", "low/A.cpp": '#include "low/A.h"\n#include "Gen.h"\n',
            "high/B.h": '#include "low/A.h"\n', "high/B.cpp": '#include "high/B.h"\n#include "C.h"\n',
            "high/C.h": ""}
    cases = [
        ("clean", {}, []),
        ("upwards", {"low/A.cpp": '#include "high/B.h"\n'}, ["low/A.cpp:1: low may not include from high"]),
        ("cycle", {"high/C.cpp": '#include "high/B.h"\n', "high/C.h": "", "high/B.h": '#include "high/C.h"\n'},
         ["high: files include each other: B -> C -> B"]),
        ("missing", {"low/A.cpp": '#include "Nowhere.h"\n'}, ['low/A.cpp:1: "Nowhere.h" is neither beside it nor generated']),
        ("round", {"docs/layers.txt": layers + "low: high\n"}, ["docs/layers.txt: the allowed directions go round: high -> low -> high"]),
    ]
    failed = 0
    for name, change, expected in cases:
        files = dict(good)
        files.update(change)
        got = check(tree(files))
        if got != expected:
            failed += 1
            print("self-test %s: expected %r, got %r" % (name, expected, got))
    print("self-test: %d of %d cases as expected" % (len(cases) - failed, len(cases)))
    return 1 if failed else 0


def main(argv):
    if argv[1:] == ["--self-test"]:
        return self_test()
    root = argv[1] if len(argv) > 1 else os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    faults = check(root)
    for fault in faults:
        print(fault)
    print("layering: %d fault(s)" % len(faults))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
