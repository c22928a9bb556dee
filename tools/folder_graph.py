#!/usr/bin/env python3
"""Prints the include graph between the platform layer's folders and fails on a cycle; given
the build's list of the layer's libraries, prints and checks their call graph too.

A folder is a top-level folder of win16/ (its sub-folders count as part of it); include/ is the
public API. Every `#include "..."` in a source or header is resolved against win16/ and
win16/include/, as the build resolves it, and an include of a file in another folder is an edge.
Each edge is printed as `from -> to  count`, then each cycle found.

With `--calls LIST` (the build writes it: win16/folders.txt in the build tree, one library a line
as `folder archive linked-folder...`), each library's undefined symbols are looked up (with nm)
among the symbols the others define, and a call into another folder is an edge, printed as
`calls: from -> to  count`. A call into a folder the library does not link, directly or through
what it links, is named and fails, as does a cycle of calls. A call through the public API
(win16/include) counts as a call into the folder that defines the function: the include graph
cannot see it, this check does.

The exit status is 1 when a graph has a cycle or a call goes where no link allows, 2 when the
folder or the list cannot be read, else 0.

usage: folder_graph.py [WIN16_DIR] [--calls LIST]   (default: the win16/ beside this script's folder)
"""

import os
import re
import subprocess
import sys
from collections import Counter, defaultdict

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)
SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".inc")


def folder_of(root, path):
    rel = os.path.relpath(path, root)
    parts = rel.split(os.sep)
    return parts[0] if len(parts) > 1 else None


def resolve(root, source, name):
    for base in (os.path.dirname(source), root, os.path.join(root, "include")):
        candidate = os.path.normpath(os.path.join(base, name))
        if os.path.isfile(candidate) and candidate.startswith(root + os.sep):
            return candidate
    return None


def edges_of(root):
    edges = Counter()
    for dirpath, dirnames, filenames in os.walk(root):
        dirnames.sort()
        for filename in sorted(filenames):
            if not filename.endswith(SUFFIXES):
                continue
            source = os.path.join(dirpath, filename)
            here = folder_of(root, source)
            if here is None:
                continue
            with open(source, encoding="utf-8", errors="replace") as f:
                text = f.read()
            for name in INCLUDE.findall(text):
                target = resolve(root, source, name)
                if target is None:
                    continue
                there = folder_of(root, target)
                if there is not None and there != here:
                    edges[(here, there)] += 1
    return edges


def cycles_of(edges):
    """The strongly connected components of more than one folder, each as a sorted list."""
    graph = {}
    for a, b in edges:
        graph.setdefault(a, set()).add(b)
        graph.setdefault(b, set())
    index, low, stack, on_stack, found = {}, {}, [], set(), []
    counter = [0]

    def visit(v):
        index[v] = low[v] = counter[0]
        counter[0] += 1
        stack.append(v)
        on_stack.add(v)
        for w in sorted(graph[v]):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on_stack:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            component = []
            while True:
                w = stack.pop()
                on_stack.discard(w)
                component.append(w)
                if w == v:
                    break
            if len(component) > 1:
                found.append(sorted(component))

    for v in sorted(graph):
        if v not in index:
            visit(v)
    return sorted(found)


def read_libraries(path):
    """{folder: (archive, [linked folders])} from the build's list."""
    libraries = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            fields = line.split()
            if fields:
                libraries[fields[0]] = (fields[1], fields[2:])
    return libraries


def symbols(archive, *options):
    out = subprocess.run(["nm", "-C", "--no-sort", *options, archive], check=True,
                         capture_output=True, text=True).stdout
    for line in out.splitlines():
        line = line.strip()
        if not line or line.endswith(":"):
            continue  # an archive member's name
        yield line


def call_edges(libraries):
    """{(from, to): set of symbols}: calls of one library into a function another defines."""
    defined = {}
    for folder, (archive, _) in libraries.items():
        for line in symbols(archive, "--defined-only", "-g"):
            kind, name = line.split(" ", 2)[1:]
            if kind in "TDBR":  # strong definitions; inline and template copies are everyone's
                defined.setdefault(name, folder)
    calls = defaultdict(set)
    for folder, (archive, _) in libraries.items():
        for line in symbols(archive, "-u"):
            name = line.split(" ", 1)[1] if line.startswith("U ") else line
            there = defined.get(name)
            if there is not None and there != folder:
                calls[(folder, there)].add(name)
    return calls


def reachable(libraries, start):
    seen, todo = set(), list(libraries[start][1])
    while todo:
        folder = todo.pop()
        if folder in seen or folder not in libraries:
            continue
        seen.add(folder)
        todo.extend(libraries[folder][1])
    return seen


def print_cycles(edges, prefix):
    cycles = cycles_of(edges)
    for component in cycles:
        inside = sorted((a, b) for (a, b) in edges if a in component and b in component)
        print(prefix + "cycle: " + ", ".join(f"{a} -> {b}" for a, b in inside))
    return bool(cycles)


def main(argv):
    args = argv[1:]
    calls_list = None
    if "--calls" in args:
        at = args.index("--calls")
        if at + 1 >= len(args):
            print(__doc__.strip().splitlines()[-1], file=sys.stderr)
            return 2
        calls_list = args[at + 1]
        del args[at:at + 2]
    if len(args) > 1:
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 2
    here = os.path.dirname(os.path.abspath(__file__))
    root = os.path.abspath(args[0] if args else os.path.join(here, "..", "win16"))
    if not os.path.isdir(root):
        print(f"folder_graph: {root} is not a folder", file=sys.stderr)
        return 2
    edges = edges_of(root)
    for (a, b), count in sorted(edges.items()):
        print(f"{a} -> {b}  {count}")
    failed = print_cycles(edges, "")
    if calls_list is None:
        return 1 if failed else 0

    try:
        libraries = read_libraries(calls_list)
        calls = call_edges(libraries)
    except (OSError, subprocess.CalledProcessError) as e:
        print(f"folder_graph: {e}", file=sys.stderr)
        return 2
    for (a, b), names in sorted(calls.items()):
        print(f"calls: {a} -> {b}  {len(names)}")
    for (a, b), names in sorted(calls.items()):
        if b not in reachable(libraries, a):
            failed = True
            print(f"calls: {a} calls into {b}, which it does not link: " + ", ".join(sorted(names)[:5]))
    failed = print_cycles({edge: len(names) for edge, names in calls.items()}, "calls: ") or failed
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
