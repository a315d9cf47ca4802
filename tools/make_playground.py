#!/usr/bin/env python3
"""Writes assets/levels/Playground.tmj, the soft-terrain level, as a Tiled 1.8 map.

Left to right: a malleable floor that takes impressions under a one-way
platform; a deformable wall to dash a dent into, stand in and wall-jump out
of up to a ledge that is out of reach otherwise, and over the wall; a
deformable floor over a pit to dash down into; a second deformable floor
under a reset beam that reforms every dent made in it. The reform pulse
(the reset key) reforms the wall and the floor near it.

The layout is written in world units (y up, 1 unit = 1 map pixel) and
converted to the editor's y-down pixels; run the script again after a change
rather than editing the map by hand.

    python3 tools/make_playground.py
"""

import level_dressing
import tiled_map
from tiled_map import TILE, object_layer, prop

WIDTH_TILES, HEIGHT_TILES = 75, 30
MAP_W, MAP_H = WIDTH_TILES * TILE, HEIGHT_TILES * TILE  # 3000 x 1200 units

FLOOR = 200  # top of the ground
DEEP = -900  # the ground reaches down (and the walls out) this far, so the view (540 half-height) never shows the void

_objects = tiled_map.MapObjects(MAP_H)
rect, polygon = _objects.rect, _objects.polygon


def build():
    wall_left, wall_width, wall_top = 1000, 96, 560
    pit_left, pit_width = 1300, 300
    beam_floor_left, beam_floor_width = 1900, 240
    terrain = [
        rect("Left Wall", "HardPlatform", DEEP - 60, DEEP, 120 - DEEP, 1600 - DEEP),
        rect("Start Floor", "HardPlatform", 60, DEEP, 300, FLOOR - DEEP),
        # Impressions only: it sinks under the blob and springs back.
        rect("Soft Floor", "NonSquashPlatform", 360, 0, 320, FLOOR),
        rect("Bedrock", "HardPlatform", 360, DEEP, 320, -DEEP),
        rect("Floor Before Wall", "HardPlatform", 680, DEEP, 620, FLOOR - DEEP),
        rect("One Way", "OneWayPlatform", 60, 284, 180, 16),
        # The wall to dent and climb, and the ledge only a wall jump out of a
        # dent reaches.
        rect("Dent Wall", "DeformablePlatform", wall_left, FLOOR, wall_width, wall_top - FLOOR),
        rect("High Ledge", "HardPlatform", 560, 380, 240, 30),
        # A deformable floor over a pit: dashing down digs into it.
        rect("Pit Floor", "DeformablePlatform", pit_left, FLOOR - 48, pit_width, 48),
        rect("Pit Bedrock", "HardPlatform", pit_left, DEEP, pit_width, -200 - DEEP),
        rect("Floor After Pit", "HardPlatform", pit_left + pit_width, DEEP, beam_floor_left - pit_left - pit_width,
             FLOOR - DEEP),
        # A floor under a reset beam: every dent in it is undone at once.
        rect("Beam Floor", "DeformablePlatform", beam_floor_left, FLOOR - 48, beam_floor_width, 48),
        rect("Beam Pit Bottom", "HardPlatform", beam_floor_left, DEEP, beam_floor_width, -200 - DEEP),
        rect("End Floor", "HardPlatform", beam_floor_left + beam_floor_width, DEEP,
             MAP_W - 60 - beam_floor_left - beam_floor_width, FLOOR - DEEP),
        rect("Right Wall", "HardPlatform", MAP_W - 60, DEEP, 60 - DEEP, 1600 - DEEP),
    ]
    beam_x = beam_floor_left + beam_floor_width / 2
    mechanisms = [
        rect("Reset Beam", "ResetBeam", beam_x - 30, FLOOR - 48, 60, 420, rotation=180),
    ]
    # The reform pulse rides on the player.
    markers = _objects.player_markers(FLOOR, "#ff1b2030")
    audio = _objects.audio_players(1140, "music/world1")
    layers = [
        object_layer(2, "Terrain", terrain, [prop("layer", "string", "Platform")]),
        object_layer(3, "Mechanisms", mechanisms),
        object_layer(4, "Markers", markers),
        object_layer(5, "Audio", audio),
        # The keeper of the level's saved progress.
        object_layer(6, "Progress", [_objects.point("Level Manager", "LevelManager", 20, 1140)]),
        # The heads-up display: caption, essence row, pause and hint buttons.
        object_layer(7, "Interface", [_objects.point("HUD", "HUD", 0, 0)]),
    ]
    # Dressing: hills in the world's palette behind, flowers and stones on the floors.
    dressing = level_dressing.backdrop(_objects, 1, FLOOR)
    dressing += level_dressing.flowers(_objects, 1, [(300, FLOOR), (330, FLOOR), (720, FLOOR), (905, FLOOR),
                                                     (1650, FLOOR), (1700, FLOOR), (2300, FLOOR), (2600, FLOOR),
                                                     (2640, FLOOR)])
    dressing += level_dressing.stones(_objects, 1, [(800, FLOOR), (1800, FLOOR), (2800, FLOOR)])
    layers.insert(0, object_layer(1, "Dressing", dressing))
    level_dressing.camera_view(markers[0])
    return tiled_map.tiled_map(WIDTH_TILES, HEIGHT_TILES, layers, _objects.next_id)


def main():
    tiled_map.write_game_level("Playground", build())


if __name__ == "__main__":
    main()
