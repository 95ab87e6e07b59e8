#!/usr/bin/env python3
"""Checks every #include of the game's sources against the layers in docs/CONVENTIONS.md.

A source belongs to the layer whose pattern names it most closely; it may include its own layer
and the layers below it (those its row lists, and theirs in turn); a library's headers only from
the layers its row names. Usage: check_layers.py [REPO_ROOT]; prints every breach and exits 1.
"""
import fnmatch
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
CELL_CODE = re.compile(r"`([^`]+)`")


def table_after(lines, heading):
    """The rows of the first table below a heading, as lists of cells."""
    at = next((i for i, l in enumerate(lines) if l.strip() == heading), None)
    if at is None:
        raise SystemExit(f"docs/CONVENTIONS.md: no '{heading}' section")
    rows = []
    for line in lines[at + 1:]:
        if line.startswith("#"):
            break
        if line.startswith("|"):
            cells = [c.strip() for c in line.strip().strip("|").split("|")]
            if not set("".join(cells)) <= set("-: "):
                rows.append(cells)
    return rows[1:]  # past the header


def names(cell):
    return [n.strip() for n in cell.replace("`", "").split(",") if n.strip()]


def read_layers(root):
    with open(os.path.join(root, "docs", "CONVENTIONS.md"), encoding="utf-8") as f:
        lines = f.read().splitlines()
    layers, below = {}, {}
    for name, sources, under, *_ in table_after(lines, "## Layers"):
        layers[name] = [p if not p.endswith("/") else p + "*" for p in CELL_CODE.findall(sources)]
        below[name] = names(under)
    for name, under in below.items():
        for b in under:
            if b not in layers:
                raise SystemExit(f"docs/CONVENTIONS.md: layer '{name}' stands on unknown layer '{b}'")
    libraries = []
    for name, headers, users, *_ in table_after(lines, "## Libraries"):
        libraries.append((name, CELL_CODE.findall(headers), names(users)))
    return layers, below, libraries


def reach(below):
    """Every layer a layer may include: itself and all below it."""
    out = {}
    for name in below:
        seen, todo = {name}, list(below[name])
        while todo:
            b = todo.pop()
            if b not in seen:
                seen.add(b)
                todo.extend(below[b])
        out[name] = seen
    return out


def layer_of(path, layers):
    """The layer whose matching pattern is the longest (the most specific), or None."""
    best, best_len = None, -1
    for name, patterns in layers.items():
        for p in patterns:
            if fnmatch.fnmatchcase(path, p) and len(p) > best_len:
                best, best_len = name, len(p)
    return best


def check(root):
    layers, below, libraries = read_layers(root)
    allowed = reach(below)
    problems = []
    tops = sorted({p.split("/")[0] for ps in layers.values() for p in ps})
    for top in tops:
        for dirpath, _, files in os.walk(os.path.join(root, top)):
            for f in sorted(files):
                if not f.endswith((".h", ".cpp")):
                    continue
                rel = os.path.relpath(os.path.join(dirpath, f), root).replace(os.sep, "/")
                mine = layer_of(rel, layers)
                if mine is None:
                    continue
                with open(os.path.join(root, rel), encoding="utf-8", errors="replace") as src:
                    for n, line in enumerate(src, 1):
                        m = INCLUDE.match(line)
                        if not m:
                            continue
                        kind, target = m.groups()
                        where = f"{rel}:{n}: {mine} includes {target}"
                        if kind == '"':
                            theirs = layer_of(target, layers)
                            if theirs is None:
                                if os.path.exists(os.path.join(root, target)):
                                    problems.append(f"{where}, which is in no layer")
                            elif theirs not in allowed[mine]:
                                problems.append(f"{where}, of {theirs}, which {mine} does not stand on")
                            continue
                        for lib, headers, users in libraries:
                            if any(fnmatch.fnmatchcase(target, h) for h in headers) and mine not in users:
                                problems.append(f"{where}: {lib} is for {', '.join(users)} only")
    return problems


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..")
    problems = check(os.path.abspath(root))
    for p in problems:
        print(p)
    if problems:
        print(f"{len(problems)} include(s) break the layering in docs/CONVENTIONS.md")
        return 1
    print("every include keeps to the layering in docs/CONVENTIONS.md")
    return 0


if __name__ == "__main__":
    sys.exit(main())
