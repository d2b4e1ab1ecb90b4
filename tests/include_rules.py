#!/usr/bin/env python3
"""Checks the layers' include rules on the sources of src/:

- only src/platform/ includes GTK (<gtk/...>, <gdk/...>);
- no source of the `core` library reaches src/platform/, src/net/ or app/fmain.h, directly or
  through the headers it includes;
- nothing that src/net/ includes reaches GTK.

`core`'s sources come from the build (the library's SOURCES). Run with --self-test to see the
check find each kind of break in a small tree of its own.
"""

import argparse
import os
import re
import sys
import tempfile

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.MULTILINE)
GTK = re.compile(r"^(gtk|gdk)/")
SOURCE_SUFFIXES = (".c", ".cc", ".cpp", ".h", ".hpp")


def includes_of(path):
    with open(path, encoding="utf-8", errors="replace") as f:
        return INCLUDE.findall(f.read())


def resolve(src, including, name):
    """The file of ours that a quoted include names: next to the includer, or under src/."""
    for base in (os.path.dirname(including), src):
        candidate = os.path.normpath(os.path.join(base, name))
        if os.path.isfile(candidate):
            return candidate
    return None


def reached(src, start):
    """Every file of ours that `start` includes, directly or not, with the chain that gets there."""
    chains = {start: [start]}
    todo = [start]
    while todo:
        path = todo.pop()
        for kind, name in includes_of(path):
            if kind != '"':
                continue
            target = resolve(src, path, name)
            if target is not None and target not in chains:
                chains[target] = chains[path] + [target]
                todo.append(target)
    return chains


def check(src, core_sources):
    src = os.path.abspath(src)
    rel = lambda p: os.path.relpath(p, src)
    platform = os.path.join(src, "platform") + os.sep
    net = os.path.join(src, "net") + os.sep
    fmain = os.path.join(src, "app", "fmain.h")
    breaks = []

    ours = []
    for root, _, files in os.walk(src):
        ours += [os.path.join(root, f) for f in sorted(files) if f.endswith(SOURCE_SUFFIXES)]

    for path in ours:
        if path.startswith(platform):
            continue
        for kind, name in includes_of(path):
            if kind == "<" and GTK.match(name):
                breaks.append("%s includes <%s>: only platform/ includes GTK" % (rel(path), name))

    for source in core_sources:
        source = os.path.abspath(source)
        if not source.startswith(src + os.sep):
            continue  # generated or outside src/: not ours to judge
        for target, chain in sorted(reached(src, source).items()):
            if target.startswith(platform) or target.startswith(net) or target == fmain:
                breaks.append("%s, a source of core, reaches %s (%s): core includes no "
                              "platform/, net/ or app/fmain.h"
                              % (rel(source), rel(target), " -> ".join(rel(p) for p in chain)))

    for path in ours:
        if not path.startswith(net):
            continue
        for target, chain in sorted(reached(src, path).items()):
            for kind, name in includes_of(target):
                if kind == "<" and GTK.match(name):
                    breaks.append("%s reaches <%s> (%s): net/ includes no GTK"
                                  % (rel(path), name, " -> ".join(rel(p) for p in chain)))
    return breaks


def self_test():
    """Each kind of break in a tree of its own is found; a tree that keeps the rules passes."""
    clean = {
        "platform/window.h": "#include <gtk/gtk.h>\n",
        "platform/sourceid.h": "#pragma once\n",
        "net/udp.h": '#include "platform/sourceid.h"\n#include <glib.h>\n',
        "app/fmain.h": '#include "platform/window.h"\n#include "net/udp.h"\n',
        "app/fmain.cpp": '#include "app/fmain.h"\n',
        "mplink/codec.h": "#include <cstdint>\n",
        "mplink/codec.cpp": '#include "mplink/codec.h"\n#include "rtl/conv.h"\n',
        "rtl/conv.h": "#include <string>\n",
    }
    core = ["mplink/codec.cpp"]
    cases = [
        ("a tree that keeps the rules", {}, None),
        ("GTK in window code", {"app/fmain.cpp": '#include "app/fmain.h"\n#include <gtk/gtk.h>\n'},
         "app/fmain.cpp includes <gtk/gtk.h>"),
        ("GDK in a pure header", {"mplink/codec.h": "#include <gdk/gdkkeysyms.h>\n"},
         "mplink/codec.h includes <gdk/gdkkeysyms.h>"),
        ("GTK in net", {"net/udp.h": "#include <gtk/gtk.h>\n"}, "net/udp.h includes <gtk/gtk.h>"),
        ("net reaching GTK through platform", {"net/udp.h": '#include "platform/window.h"\n'},
         "net/udp.h reaches <gtk/gtk.h>"),
        ("core including platform", {"mplink/codec.cpp": '#include "platform/sourceid.h"\n'},
         "mplink/codec.cpp, a source of core, reaches platform/sourceid.h"),
        ("core including net", {"mplink/codec.cpp": '#include "net/udp.h"\n'},
         "mplink/codec.cpp, a source of core, reaches net/udp.h"),
        ("core reaching the main window through a header",
         {"mplink/codec.h": '#include "app/fmain.h"\n'},
         "mplink/codec.cpp, a source of core, reaches app/fmain.h (mplink/codec.cpp -> "
         "mplink/codec.h -> app/fmain.h)"),
        ("a header next to its source", {"mplink/codec.cpp": '#include "codec.h"\n',
                                          "mplink/codec.h": '#include "../net/udp.h"\n'},
         "mplink/codec.cpp, a source of core, reaches net/udp.h"),
    ]
    failures = 0
    for name, changes, expected in cases:
        with tempfile.TemporaryDirectory() as tree:
            for path, text in {**clean, **changes}.items():
                os.makedirs(os.path.dirname(os.path.join(tree, path)), exist_ok=True)
                with open(os.path.join(tree, path), "w") as f:
                    f.write(text)
            breaks = check(tree, [os.path.join(tree, p) for p in core])
        found = expected is None and not breaks or (
            expected is not None and any(b.startswith(expected) for b in breaks))
        if not found:
            failures += 1
            print("self-test: %s: expected %s, found %s" % (name, expected or "nothing", breaks))
    print("self-test: %d of %d cases as expected" % (len(cases) - failures, len(cases)))
    return 1 if failures else 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--src", help="the src/ folder")
    parser.add_argument("--core", default="", help="core's sources, separated by '|'")
    parser.add_argument("--self-test", action="store_true")
    args = parser.parse_args()
    if args.self_test:
        return self_test()
    breaks = check(args.src, [s for s in args.core.split("|") if s])
    for b in breaks:
        print(b)
    if breaks:
        print("%d include rule(s) broken (see the layers in the design)" % len(breaks))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
