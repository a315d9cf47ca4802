#!/usr/bin/env python3
"""Lists the includes in src/ that cross the layer table (src/layers.txt).

A file in src/<layer>/ may include headers of its own layer and of the
layers it builds on, directly or through others; only platform includes
third-party headers. The build refuses the same includes; this check names
every one at once, with file and line, and also lists the debts the table
still allows ("not-yet" lines).

    python3 tools/check_layers.py [ROOT]

Exit status 1 when an include crosses the table outside the listed debts,
or when a debt is listed that no include needs any more.
"""
import os
import re
import sys

THIRD_PARTY = ("SDL", "box2d/", "nlohmann/")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def read_table(path):
    builds_on, debts = {}, {}
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.split("#", 1)[0].strip()
            if not line:
                continue
            debt = line.startswith("not-yet ")
            if debt:
                line = line[len("not-yet "):]
            name, sep, rest = line.partition(":")
            if not sep:
                sys.exit(f"{path}:{number}: expected 'layer: layers it builds on'")
            name, others = name.strip(), rest.split()
            if debt:
                debts[name] = set(others)
                continue
            for other in others:
                if other not in builds_on:
                    sys.exit(f"{path}:{number}: {name} builds on {other}, which is not listed above it")
            builds_on[name] = others
    return builds_on, debts


def visible(builds_on):
    seen = {}
    for layer in builds_on:  # listed bottom to top, so lower layers are done first
        seen[layer] = {layer}.union(*(seen[o] for o in builds_on[layer]))
    return seen


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), ".."))
    src = os.path.join(root, "src")
    builds_on, debts = read_table(os.path.join(src, "layers.txt"))
    sees = visible(builds_on)
    crossings, used_debts = [], set()
    for layer in sorted(os.listdir(src)):
        folder = os.path.join(src, layer)
        if not os.path.isdir(folder):
            continue
        if layer not in sees:
            crossings.append(f"src/{layer}: folder has no line in src/layers.txt")
            continue
        for dirpath, _, files in os.walk(folder):
            for name in sorted(files):
                if not name.endswith((".h", ".cpp")):
                    continue
                path = os.path.join(dirpath, name)
                shown = os.path.relpath(path, root)
                with open(path, encoding="utf-8") as f:
                    for number, line in enumerate(f, 1):
                        m = INCLUDE.match(line)
                        if not m:
                            continue
                        header = m.group(2)
                        if m.group(1) == "<":
                            if layer != "platform" and header.startswith(THIRD_PARTY):
                                crossings.append(f"{shown}:{number}: <{header}> is a third-party header; "
                                                 "only platform includes those")
                            continue
                        target = header.split("/", 1)[0] if "/" in header else None
                        if target is None or target not in sees:
                            crossings.append(f'{shown}:{number}: "{header}" names no layer '
                                             '(write "layer/Header.h")')
                        elif target not in sees[layer]:
                            if target in debts.get(layer, ()):
                                used_debts.add((layer, target))
                            else:
                                crossings.append(f'{shown}:{number}: {layer} includes "{header}", '
                                                 f"but {target} is not below {layer}")
    for layer, targets in sorted(debts.items()):
        for target in sorted(targets):
            if (layer, target) in used_debts:
                print(f"debt: {layer} still includes {target} (src/layers.txt, not-yet)")
            else:
                crossings.append(f"src/layers.txt: the debt '{layer} includes {target}' is paid: "
                                 "remove its not-yet entry")
    for crossing in crossings:
        print(crossing)
    if crossings:
        print(f"{len(crossings)} include(s) cross the layer table", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
