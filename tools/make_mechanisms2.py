#!/usr/bin/env python3
"""Writes assets/levels/Mechanisms2.tmj, the second mechanisms level, as a Tiled 1.8 map.

Left to right: the blob drops from the high start into a pool, goes under
with a splash, floats up and dashes up out of the water (at half speed, as
dashes go in water) onto the ledge; there it touches the essence bubble,
whose essence flies over to the door in the corridor and opens it; past the
door the button is set in stone. A brittle wall closes the corridor: walked
into it only shudders and crumbles, but a flat blob (squashed by a down dash
onto the floor) dashing at it breaks it. Beyond, three critters float over
the drop to the lower floor; a dash through them bursts them, and their
bursts light the three lamps of the last door, which opens. The dash
critter lives in the blob while it may dash.

The level keeps a record (doors opened, walls broken, critters burst): a
second visit shows them as they were left.

The layout is written in world units (y up, 1 unit = 1 map pixel); run the
script again after a change rather than editing the map by hand.

    python3 tools/make_mechanisms2.py
"""

import json

import tiled_map
from tiled_map import TILE, object_layer, prop

WIDTH_TILES, HEIGHT_TILES = 110, 40
MAP_W, MAP_H = WIDTH_TILES * TILE, HEIGHT_TILES * TILE  # 4400 x 1600 units

DEEP = -900  # the ground reaches down (and the walls out) this far, so the view never shows the void
START = 520  # top of the high start shelf
POOL_BOTTOM, POOL_TOP = 100, 300  # the water's bottom and resting surface
LEDGE = 440  # top of the ledge beyond the pool
CEILING = 640  # underside of the corridor's roof: as high as the doors
LOW = 200  # the lower floor past the drop

_objects = tiled_map.MapObjects(MAP_H)
rect, point = _objects.rect, _objects.point


def build():
    pool_left, pool_right = 500, 1000
    corridor_left, ledge_right = 1550, 2400
    door_x, wall_left, wall_width = 1700, 2150, 50
    toggle_x, low_roof_left, low_roof_right = 3300, 3150, 3500
    terrain = [
        rect("Left Wall", "HardPlatform", DEEP - 60, DEEP, 120 - DEEP, 1600 - DEEP),
        rect("Start Shelf", "HardPlatform", 60, DEEP, pool_left - 60, START - DEEP),
        rect("Pool Bottom", "HardPlatform", pool_left, DEEP, pool_right - pool_left, POOL_BOTTOM - DEEP),
        rect("Ledge", "HardPlatform", pool_right, DEEP, ledge_right - pool_right, LEDGE - DEEP),
        rect("Corridor Roof", "HardPlatform", corridor_left, CEILING, ledge_right - corridor_left, 1600 - CEILING),
        rect("Lower Floor", "HardPlatform", ledge_right, DEEP, MAP_W - 60 - ledge_right, LOW - DEEP),
        rect("Low Roof", "HardPlatform", low_roof_left, LOW + 200, low_roof_right - low_roof_left, 1600 - LOW - 200),
        rect("Right Wall", "HardPlatform", MAP_W - 60, DEEP, 60 - DEEP, 1600 - DEEP),
    ]
    door = point("Door", "Door", door_x, LEDGE)
    button = point("Button", "EssenceButton", 1250, LEDGE + 34,
                   [prop("ButtonLevelElement.DoorToOpen", "object", door["id"]),
                    prop("ButtonLevelElement.ArcHeight", "float", 0.18)])
    critters = [point("Critter %d" % (i + 1), "BreakableCritter", 2520 + 80 * i, LEDGE + 28) for i in range(3)]
    mechanisms = [
        rect("Pool", "Water", pool_left, POOL_BOTTOM, pool_right - pool_left, POOL_TOP - POOL_BOTTOM),
        button,
        door,
        rect("Past The Door", "ButtonSetInStone", door_x + 80, LEDGE, 120, 100,
             [prop("ButtonSetInStoneTrigger._buttonLevelElement", "object", button["id"])]),
        rect("Brittle Wall", "BreakablePlatform", wall_left, LEDGE, wall_width, CEILING - LEDGE),
        *critters,
        point("Last Door", "ToggleDoor", toggle_x, LOW,
              [prop("ToggleDoor.ToggledBy", "string", json.dumps([c["name"] for c in critters]))]),
        point("Dash Critter", "DashCritter", 330, START + 120),
    ]
    markers = _objects.player_markers(START, "#ff1d2230")
    audio = _objects.audio_players(1540, "music/world1")
    layers = [
        object_layer(1, "Terrain", terrain, [prop("layer", "string", "Platform")]),
        object_layer(2, "Mechanisms", mechanisms),
        object_layer(3, "Markers", markers),
        object_layer(4, "Audio", audio),
        # The keeper of the level's saved progress: the doors, walls and critters left as they were.
        object_layer(5, "Progress", [point("Level Manager", "LevelManager", 100, 1500)]),
        # The heads-up display: caption, essence row, pause and hint buttons.
        object_layer(6, "Interface", [point("HUD", "HUD", 0, 0)]),
    ]
    return tiled_map.tiled_map(WIDTH_TILES, HEIGHT_TILES, layers, _objects.next_id)


def main():
    tiled_map.write_game_level("Mechanisms2", build())


if __name__ == "__main__":
    main()
