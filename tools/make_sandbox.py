#!/usr/bin/env python3
"""Writes assets/levels/Sandbox.tmj, the movement test level, as a Tiled 1.8 map.

The layout is written here in world units (y up, 1 unit = 1 map pixel) and
converted to the editor's y-down pixels. After a hand edit in Tiled, either
keep editing in Tiled or change this script and run it again; don't mix.

    python3 tools/make_sandbox.py
"""
import math

import level_dressing
import tiled_map
from tiled_map import TILE, object_layer, prop

WIDTH_TILES, HEIGHT_TILES = 80, 30
MAP_W, MAP_H = WIDTH_TILES * TILE, HEIGHT_TILES * TILE  # 3200 x 1200 units
DEEP = -900  # how far the ground reaches down and the walls out

_objects = tiled_map.MapObjects(MAP_H)
rect, polygon, point = _objects.rect, _objects.polygon, _objects.point


def build():
    # Slope: 30 degrees up from the floor's right end to the ledge.
    slope_run = 520
    slope_rise = round(slope_run * math.tan(math.radians(30)))  # 300
    floor_top = 120
    ledge_top = floor_top + slope_rise  # 420
    terrain = [
        # The ground reaches down (and the walls out) DEEP units, so that the
        # view (540 half-height) never shows the void beyond the level.
        rect("Left Wall", "Ground", DEEP, DEEP, 60 - DEEP, 1100 - DEEP),
        rect("Floor", "Ground", 60, DEEP, 940, floor_top - DEEP),
        # Slope and ledge in one outline; the ledge ends in a drop into the valley.
        polygon("Slope And Ledge", "GroundPolygon",
                [(1000, DEEP), (1900, DEEP), (1900, ledge_top), (1000 + slope_run, ledge_top), (1000, floor_top)]),
        # A valley: a short lip under the drop, sides falling to a flat bottom.
        polygon("Valley", "GroundPolygon",
                [(1900, DEEP), (2500, DEEP), (2500, 240), (2320, 60), (2080, 60), (1900, 160)]),
        rect("Far Floor", "Ground", 2500, DEEP, 600, 240 - DEEP),
        rect("Right Wall", "Ground", 3100, DEEP, 100 - DEEP, 1100 - DEEP),
        rect("High Step", "Ground", 2620, 520, 200, 40),
        rect("One Way", "OneWay", 380, 320, 320, 20),
    ]
    camera = point("Main Camera", "MainCamera", 960, 540,
                   [prop("Camera.OrthographicSize", "float", 540), prop("Camera.Background", "color", "#ff1f2330")])
    markers = [
        camera,
        point("Player Start", "", 240, floor_top + 24, [prop("tag", "string", "Respawn")]),
        point("Player", "Player", 204, 200),
        # Dashes into the floor or under the high step squash the blob, and
        # nothing here undoes that but the reform pulse (R), which rides on the player.
        point("Reform Pulse", "ReformPulse", 240, floor_top + 24),
    ]
    # Until a level manager focuses the camera on the player at the start of
    # play, the camera rig starts out following the blob's middle (the blob
    # is 72 x 48 from its bottom-left origin).
    camera["properties"] += [prop("CameraFollow.StartTarget", "object", markers[2]["id"]),
                             prop("CameraFollow.StartTargetOffset", "string", "[36, 24]")]
    # The run's music and effects players, and the track this level plays.
    audio = [
        point("Music Manager", "MusicManager", 60, 1140),
        point("Sound Effects", "SFX", 100, 1140),
        point("Scene Music", "SceneMusic", 140, 1140, [prop("SceneMusic.Clip", "string", "music/world1")]),
    ]
    layers = [
        object_layer(1, "Terrain", terrain, [prop("layer", "string", "Platform")]),
        object_layer(2, "Markers", markers),
        object_layer(3, "Audio", audio),
        # The keeper of the level's saved progress.
        object_layer(4, "Progress", [point("Level Manager", "LevelManager", 20, 1140)]),
        # The heads-up display: caption, essence row, pause and hint buttons.
        object_layer(5, "Interface", [point("HUD", "HUD", 0, 0)]),
    ]
    # Dressing, made last so that the level's own objects keep their numbers.
    dressing = level_dressing.backdrop(_objects, 1, floor_top)
    dressing += level_dressing.flowers(_objects, 1, [(100, floor_top), (420, floor_top), (455, floor_top),
                                                     (760, floor_top), (905, floor_top), (2560, 240),
                                                     (2960, 240), (3010, 240)])
    dressing += level_dressing.stones(_objects, 1, [(830, floor_top), (2760, 240)])
    layers.append(object_layer(6, "Dressing", dressing))
    level_dressing.camera_view(camera)
    return tiled_map.tiled_map(WIDTH_TILES, HEIGHT_TILES, layers, _objects.next_id)


def main():
    tiled_map.write_game_level("Sandbox", build())


if __name__ == "__main__":
    main()
