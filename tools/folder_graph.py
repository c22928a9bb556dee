#!/usr/bin/env python3
"""Prints the include graph between the platform layer's folders and fails on a cycle.

A folder is a top-level folder of win16/ (its sub-folders count as part of it); include/ is the
public API. Every `#include "..."` in a source or header is resolved against win16/ and
win16/include/, as the build resolves it, and an include of a file in another folder is an edge.
Each edge is printed as `from -> to  count`, then each cycle found. The exit status is 1 when the
graph has a cycle, 2 when the folder cannot be read, else 0.

usage: folder_graph.py [WIN16_DIR]   (default: the win16/ beside this script's folder)
"""

import os
import re
import sys
from collections import Counter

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


def main(argv):
    if len(argv) > 2:
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 2
    here = os.path.dirname(os.path.abspath(__file__))
    root = os.path.abspath(argv[1] if len(argv) == 2 else os.path.join(here, "..", "win16"))
    if not os.path.isdir(root):
        print(f"folder_graph: {root} is not a folder", file=sys.stderr)
        return 2
    edges = edges_of(root)
    for (a, b), count in sorted(edges.items()):
        print(f"{a} -> {b}  {count}")
    cycles = cycles_of(edges)
    for component in cycles:
        inside = sorted((a, b) for (a, b) in edges if a in component and b in component)
        print("cycle: " + ", ".join(f"{a} -> {b}" for a, b in inside))
    return 1 if cycles else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
