#!/usr/bin/python3
"""The folder graph of game/: who includes whom, and the layers it must keep.

Reads every `#include "game/X/..."` between the folders of game/ (and from
the test folders of tests/game/), and every game library the CMakeLists.txt
of a game or test folder links. Prints the graph with counts and the layer
order, and fails when folders depend on one another in a cycle (directly or
through others) or a folder reaches a folder of a higher layer. A test
folder keeps to its own layer, unless its target builds the game scene
(links game_scene): the rules and everything below them never do.

Usage: layers.py [--root DIR] [--quiet]
"""

import argparse
import os
import re
import sys

# Bottom up. A folder may use folders of its own layer (as long as no cycle
# forms) and of the layers below it, never one above.
LAYERS = [
    ("base", ["common"]),
    ("foundations", ["config", "tween", "audio", "voxels", "replay"]),
    ("rules and state", ["economy"]),
    ("world systems", ["destruction", "shooting", "birds", "services"]),
    ("presentation", ["hud", "panels"]),
    ("level cycle", ["flow"]),
    ("bot", ["autoplay"]),
    ("scene rigs", ["scene"]),
    ("start-up", ["app"]),
    ("executable", ["main"]),
]

# Tests of a folder build on that folder and anything below it. A test
# target that links the scene rigs (game_scene) runs its subsystem inside
# the game scene, which knows every subsystem, so it may look at all of
# them; the rules and what lies below them are tested without it.
SCENE_LIBRARY = "game_scene"
RULES_FOLDER = "economy"
TEST_LIBRARY = re.compile(r"kestrabo_test\(\s*(\S+)\s+LIBS\s+([^)]*)\)", re.S)

INCLUDE = re.compile(r'^\s*#\s*include\s+"game/([^/"]+)/')
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".inl")
LIBRARY = re.compile(r"kestrabo_library\(\s*(\S+)\s+LIBS\s+([^)]*)\)", re.S)


def folder_of_target(name):
    if name == "kestrabo_app":
        return "app"
    if name.startswith("game_"):
        return name[len("game_"):]
    return None


def source_files(top):
    for base, dirs, files in os.walk(top):
        dirs.sort()
        for f in sorted(files):
            if f.endswith(SOURCE_SUFFIXES):
                yield os.path.join(base, f)


def include_edges(root, tree, prefix=""):
    """{(from, to): count} for the includes of one tree, by first folder."""
    edges = {}
    top = os.path.join(root, tree)
    for path in source_files(top):
        rel = os.path.relpath(path, top).split(os.sep)
        src = rel[0] if len(rel) > 1 else "main"
        with open(path, encoding="utf-8", errors="replace") as f:
            for line in f:
                m = INCLUDE.match(line)
                if m and m.group(1) != src:
                    key = (prefix + src, m.group(1))
                    edges[key] = edges.get(key, 0) + 1
    return edges


def link_edges(root):
    """{(from, to)} for the game libraries each game folder links."""
    edges = set()
    game = os.path.join(root, "game")
    for d in sorted(os.listdir(game)):
        cm = os.path.join(game, d, "CMakeLists.txt")
        if not os.path.isfile(cm):
            continue
        with open(cm, encoding="utf-8") as f:
            text = re.sub(r"#.*", "", f.read())
        for m in LIBRARY.finditer(text):
            src = folder_of_target(m.group(1))
            for lib in m.group(2).split():
                dst = folder_of_target(lib)
                if src and dst and dst != src:
                    edges.add((src, dst))
    return edges


def test_libraries(root):
    """{test folder: the game libraries its test targets link}."""
    found = {}
    tests = os.path.join(root, "tests", "game")
    for d in sorted(os.listdir(tests)):
        cm = os.path.join(tests, d, "CMakeLists.txt")
        if not os.path.isfile(cm):
            continue
        with open(cm, encoding="utf-8") as f:
            text = re.sub(r"#.*", "", f.read())
        libs = found.setdefault(d, set())
        for m in TEST_LIBRARY.finditer(text):
            libs.update(lib for lib in m.group(2).split() if folder_of_target(lib))
    return found


def cycles(nodes, edges):
    """The strongly connected groups of more than one folder (Tarjan)."""
    succ = {n: sorted({b for (a, b) in edges if a == n}) for n in nodes}
    index, low, stack, on, groups = {}, {}, [], set(), []
    counter = [0]

    def visit(v):
        index[v] = low[v] = counter[0]
        counter[0] += 1
        stack.append(v)
        on.add(v)
        for w in succ[v]:
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            group = []
            while True:
                w = stack.pop()
                on.discard(w)
                group.append(w)
                if w == v:
                    break
            if len(group) > 1:
                groups.append(sorted(group))

    sys.setrecursionlimit(10000)
    for n in nodes:
        if n not in index:
            visit(n)
    return groups


def levels(nodes, edges):
    """Longest chain of dependencies below each folder (cycles collapsed)."""
    groups = cycles(nodes, edges)
    rep = {n: n for n in nodes}
    for g in groups:
        for n in g:
            rep[n] = g[0]
    succ = {}
    for a, b in edges:
        if rep[a] != rep[b]:
            succ.setdefault(rep[a], set()).add(rep[b])
    memo = {}

    def depth(n):
        if n not in memo:
            memo[n] = 1 + max((depth(m) for m in succ.get(n, ())), default=-1)
        return memo[n]

    return {n: depth(rep[n]) for n in nodes}


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--root", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
    ap.add_argument("--quiet", action="store_true", help="print only problems and the summary")
    args = ap.parse_args()
    root = os.path.abspath(args.root)

    layer_of = {}
    for i, (_, folders) in enumerate(LAYERS):
        for f in folders:
            layer_of[f] = i
    game_dirs = {d for d in os.listdir(os.path.join(root, "game")) if os.path.isdir(os.path.join(root, "game", d))}
    game_dirs.add("main")
    problems = []
    for d in sorted(game_dirs - set(layer_of)):
        problems.append(f"game/{d}/ is in no layer: add it to LAYERS in scripts/layers/layers.py")
    for d in sorted(set(layer_of) - game_dirs):
        problems.append(f"LAYERS names game/{d}/, which does not exist")

    edges = include_edges(root, "game")
    nodes = sorted({n for e in edges for n in e} | game_dirs)
    for n in nodes:
        layer_of.setdefault(n, len(LAYERS))

    up = sorted(((a, b), c) for (a, b), c in edges.items() if layer_of[b] > layer_of[a])
    groups = cycles(nodes, set(edges))
    lv = levels(nodes, set(edges))

    if not args.quiet:
        print("game/ folders, with the folders each includes (number of #include lines):")
        for n in nodes:
            outs = sorted((b, c) for (a, b), c in edges.items() if a == n)
            shown = ", ".join(f"{b} {c}" + (" UP" if layer_of[b] > layer_of[n] else "") for b, c in outs)
            print(f"  {n:12} -> {shown or '-'}")
        print("\nlayers, bottom up:")
        for i, (name, folders) in enumerate(LAYERS):
            print(f"  {i}. {name}: {', '.join(folders)}")
        print("\nlevels (longest chain of dependencies below a folder):")
        by_level = {}
        for n, l in lv.items():
            by_level.setdefault(l, []).append(n)
        for l in sorted(by_level):
            print(f"  {l}: {', '.join(sorted(by_level[l]))}")
        print()

    for g in groups:
        problems.append("cycle: " + " <-> ".join(g) + " depend on one another")
    for (a, b), c in up:
        problems.append(f"upward: game/{a}/ includes game/{b}/ {c} times ({LAYERS[layer_of[a]][0]} -> "
                        f"{LAYERS[layer_of[b]][0] if layer_of[b] < len(LAYERS) else '?'})")

    for a, b in sorted(link_edges(root)):
        if layer_of.get(b, len(LAYERS)) > layer_of.get(a, len(LAYERS)):
            problems.append(f"upward link: game/{a}/CMakeLists.txt links game_{b}")

    tests = include_edges(root, os.path.join("tests", "game"))
    test_libs = test_libraries(root)
    in_scene = {d for d, libs in test_libs.items() if SCENE_LIBRARY in libs}
    for a, libs in sorted(test_libs.items()):
        if a in in_scene or a not in layer_of:
            continue
        for lib in sorted(libs):
            if layer_of.get(folder_of_target(lib), len(LAYERS)) > layer_of[a]:
                problems.append(f"upward link: tests/game/{a}/CMakeLists.txt links {lib}")
    for a in sorted(in_scene):
        if layer_of.get(a, len(LAYERS)) <= layer_of[RULES_FOLDER]:
            problems.append(f"tests/game/{a}/ links {SCENE_LIBRARY}: the rules and what is below them are tested "
                            "without the screens")
    test_up = 0
    for (a, b), c in sorted(tests.items()):
        if a not in layer_of or a in in_scene:
            continue
        if layer_of[b] > layer_of[a]:
            test_up += 1
            problems.append(f"upward: tests/game/{a}/ includes game/{b}/ {c} times")
    for a in sorted({a for a, _ in tests} - set(layer_of)):
        problems.append(f"tests/game/{a}/ tests no folder of game/")

    levels_used = max(lv.values()) + 1 if lv else 0
    print(f"{len(nodes)} folders on {levels_used} levels, {len(edges)} folder-to-folder dependencies, "
          f"{len(up)} upward, {len(groups)} cycles; tests: {len(tests)} dependencies, {test_up} upward "
          f"(scene tests: {', '.join(sorted(in_scene)) or 'none'})")
    sys.stdout.flush()
    for p in problems:
        print("error: " + p, file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
