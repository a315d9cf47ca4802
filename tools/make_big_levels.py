#!/usr/bin/env python3
"""Writes large levels made from Playground, for measuring how the cost of a
frame grows with the level.

    python3 tools/make_big_levels.py OUT_DIR

writes into OUT_DIR/levels (OUT_DIR/prefabs links to the game's prefabs, which
the levels use):
- Playground-x10.tmj, Playground-x100.tmj: Playground's terrain, beam and
  backdrop repeated 10 and 100 times on a grid, with one player, camera,
  reform pulse and audio set in the first copy, which is Playground itself
  at its own coordinates (Playground's input scripts play the same there);
- Playground-far-hard.tmj: Playground plus 1000 hard platforms far away;
- Playground-far-deformable.tmj: Playground plus 1000 deformable platforms
  far away, which nothing ever touches.

The benchmarks build them (bench/CMakeLists.txt); they are not shipped.
"""
import copy
import json
import os
import sys

import tiled_map

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PLAYGROUND = os.path.join(ROOT, "assets", "levels", "Playground.tmj")

# Playground's content spans x -960..3900 and y -960..1600 (walls, hills and
# the ground reaching down): copies this far apart never touch.
PITCH_X, PITCH_Y = 5000, 3000  # world units
COLUMNS = 10
# Layers only the first copy keeps: one player, one camera, one audio set.
SINGLE_LAYERS = {"Markers", "Audio"}

# The far platforms sit well outside the view of any camera in the level.
FAR_LEFT, FAR_BOTTOM = 20000, 20000  # world units
FAR_COLUMNS = 40
FAR_PITCH = 400  # world units between platforms


def load_playground():
    with open(PLAYGROUND) as f:
        return json.load(f)


def shifted(obj, dx, dy, id_offset):
    """A copy of a map object moved by (dx, dy) world units (y up), with its id and
    object references moved by id_offset."""
    out = copy.deepcopy(obj)
    out["id"] = obj["id"] + id_offset
    out["x"] = obj["x"] + dx
    out["y"] = obj["y"] - dy  # Tiled's y points down
    for p in out.get("properties", []):
        if p["type"] == "object" and p["value"]:
            p["value"] += id_offset
    return out


def repeated(copies):
    tmj = load_playground()
    stride = tmj["nextobjectid"]
    for layer in tmj["layers"]:
        if layer["name"] in SINGLE_LAYERS:
            continue
        originals = layer["objects"]
        layer["objects"] = list(originals)
        for k in range(1, copies):
            dx, dy = (k % COLUMNS) * PITCH_X, (k // COLUMNS) * PITCH_Y
            layer["objects"] += [shifted(o, dx, dy, k * stride) for o in originals]
    tmj["nextobjectid"] = copies * stride
    return tmj


def with_far_platforms(cls, count, width, height):
    """Playground plus `count` platforms of `cls` on a grid far from everything."""
    tmj = load_playground()
    map_h = tmj["height"] * tiled_map.TILE
    shapes = tiled_map.MapObjects(map_h, numbered=False)
    objects = []
    next_id = tmj["nextobjectid"]
    for i in range(count):
        left = FAR_LEFT + (i % FAR_COLUMNS) * FAR_PITCH
        bottom = FAR_BOTTOM + (i // FAR_COLUMNS) * FAR_PITCH
        obj = shapes.rect("Far %s %d" % (cls, i), cls, left, bottom, width, height)
        obj["id"] = next_id
        next_id += 1
        objects.append(obj)
    layer_id = max(layer["id"] for layer in tmj["layers"]) + 1
    tmj["layers"].append(tiled_map.object_layer(layer_id, "Far Terrain", objects,
                                                [tiled_map.prop("layer", "string", "Platform")]))
    tmj["nextlayerid"] = layer_id + 1
    tmj["nextobjectid"] = next_id
    return tmj


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    out_dir = sys.argv[1]
    os.makedirs(os.path.join(out_dir, "levels"), exist_ok=True)
    prefabs = os.path.join(out_dir, "prefabs")
    if not os.path.lexists(prefabs):
        os.symlink(os.path.join(ROOT, "assets", "prefabs"), prefabs)
    levels = {
        "Playground-x10": repeated(10),
        "Playground-x100": repeated(100),
        "Playground-far-hard": with_far_platforms("HardPlatform", 1000, 240, 48),
        "Playground-far-deformable": with_far_platforms("DeformablePlatform", 1000, 240, 48),
    }
    for name, tmj in levels.items():
        tiled_map.write(os.path.join(out_dir, "levels", name + ".tmj"), tmj)


if __name__ == "__main__":
    main()
