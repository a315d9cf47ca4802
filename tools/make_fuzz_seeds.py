#!/usr/bin/env python3
"""Writes the level fuzzer's dictionary and its small seed levels.

The dictionary (fuzz/level.dict) holds the map's own keys, every component
class and designer field the game registers (read from the registrations in
src/) and every prefab name, so mutations build real objects with real
values. The seeds (fuzz/corpus/level/class_*.tmj) are small levels that hold
a player and one group of classes each; the shipped levels are copied in
beside them. Run it again when components or prefabs are added:

    python3 tools/make_fuzz_seeds.py
"""
import glob
import json
import os
import re
import shutil
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tools"))
import tiled_map  # noqa: E402

MAP_KEYS = ["type", "map", "layers", "objects", "objectgroup", "group", "name", "class", "id", "x", "y", "width",
            "height", "rotation", "visible", "polygon", "polyline", "ellipse", "point", "properties", "value",
            "offsetx", "offsety", "layer", "tag", "z", "active", "string", "int", "float", "bool", "color", "object"]
VALUES = ["Platform", "Trigger", "Water", "Player", "Default", "Tool", "#ff336699", "[1, 2]", "[[0, 0], [40, 10]]", "[\"a\", \"b\"]", ".", ":", "/", "1e38", "-0", "1e-45"]


def registrations():
    classes, fields = set(), set()
    for path in glob.glob(os.path.join(ROOT, "src", "**", "*.cpp"), recursive=True):
        text = open(path, encoding="utf-8").read()
        classes.update(re.findall(r'ComponentType<\w+>\s*(?:\w+\s*)?\(\s*"(\w+)"', text))
        fields.update(re.findall(r'\.\w*Field\w*(?:<[^>]*>)?\(\s*"([\w.]+)"', text))
    return sorted(classes), sorted(fields)


def prefabs():
    return sorted(os.path.splitext(os.path.basename(p))[0] for p in glob.glob(os.path.join(ROOT, "assets", "prefabs", "*.json")))


def write_dictionary(classes, fields, prefab_names):
    words = ['"\\"%s\\""' % k for k in MAP_KEYS]
    words += ['"%s"' % w for w in classes + fields + prefab_names + VALUES]
    with open(os.path.join(ROOT, "fuzz", "level.dict"), "w") as out:
        out.write("# written by tools/make_fuzz_seeds.py\n")
        out.write("\n".join(dict.fromkeys(words)) + "\n")


class Seed(tiled_map.OneLayerLevel):
    def __init__(self):
        super().__init__(1200, 600, os.path.join(ROOT, "fuzz", "corpus", "level"), "Level")


def write_seeds(classes, prefab_names):
    # A floor, a player on it, and the rest in rows above: every object
    # gets a rectangle so sized components (soft terrain) build a grid.
    groups = [("prefabs", [p for p in prefab_names if p not in ("Player", "MainCamera")]),
              ("components", [c for c in classes if c not in prefab_names])]
    for name, members in groups:
        for start in range(0, len(members), 12):
            seed = Seed()
            seed.rect("Floor", "HardPlatform", 0, 0, 1200, 100)
            seed.rect("Player", "Player", 100, 100, 72, 48)
            seed.point("Camera", "MainCamera", 600, 300)
            for i, cls in enumerate(members[start:start + 12]):
                seed.rect(cls, cls, 200 + (i % 6) * 160, 120 + (i // 6) * 200, 120, 96)
            seed.write("class_%s_%d" % (name, start // 12))
    for level in ("Sandbox", "Playground"):
        shutil.copy(os.path.join(ROOT, "assets", "levels", level + ".tmj"),
                    os.path.join(ROOT, "fuzz", "corpus", "level", "shipped_" + level.lower() + ".tmj"))


if __name__ == "__main__":
    classes, fields = registrations()
    names = prefabs()
    write_dictionary(classes, fields, names)
    write_seeds(classes, names)
    print("%d classes, %d fields, %d prefabs" % (len(classes), len(fields), len(names)))
