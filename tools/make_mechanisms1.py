#!/usr/bin/env python3
"""Writes assets/levels/Mechanisms1.tmj, the mechanisms level, as a Tiled 1.8 map.

Left to right: a slider carries the blob over a pit; a squasher slams down
in front of a tunnel too low for the round blob, so the blob lets itself be
squashed flat and slips through; the reform pulse (the reset key) makes it
round again; a down dash into a jelly block in a gap throws it up onto a
high ledge; a low bouncy wall on the ledge throws back a blob that runs or
dashes into it (and is jumped over); stepping onto the lift calls it up to
the exit shelf. Falling into the pit puts the blob back at the start.

The layout is written in world units (y up, 1 unit = 1 map pixel); run the
script again after a change rather than editing the map by hand.

    python3 tools/make_mechanisms1.py
"""

import level_dressing
import tiled_map
from tiled_map import TILE, object_layer, prop

WIDTH_TILES, HEIGHT_TILES = 100, 40
MAP_W, MAP_H = WIDTH_TILES * TILE, HEIGHT_TILES * TILE  # 4000 x 1600 units

FLOOR = 200  # top of the ground
DEEP = -900  # the ground reaches down (and the walls out) this far, so the view never shows the void
LEDGE = 620  # top of the high ledge the jelly throws the blob onto

_objects = tiled_map.MapObjects(MAP_H)
rect, polygon, point = _objects.rect, _objects.polygon, _objects.point


def path(points):
    return prop("MovingBehaviour.LocalWaypoints", "string", str(points))


def build():
    pit_left, pit_right = 600, 1000
    tunnel_left, tunnel_right, tunnel_gap = 1400, 1600, 40
    jelly_left, jelly_width = 2000, 192
    ledge_left, ledge_right = 2300, 3000
    lift_left, lift_width, lift_top = ledge_right, 160, 1000
    terrain = [
        rect("Left Wall", "HardPlatform", DEEP - 60, DEEP, 120 - DEEP, 1600 - DEEP),
        rect("Start Floor", "HardPlatform", 60, DEEP, pit_left - 60, FLOOR - DEEP),
        rect("Pit Bottom", "HardPlatform", pit_left, DEEP, pit_right - pit_left, -300 - DEEP),
        rect("Middle Floor", "HardPlatform", pit_right, DEEP, jelly_left - pit_right, FLOOR - DEEP),
        # The tunnel's roof: 40 units of headroom, room for a flat blob only.
        rect("Tunnel Roof", "HardPlatform", tunnel_left, FLOOR + tunnel_gap, tunnel_right - tunnel_left, 400),
        rect("Jelly Pit Bottom", "HardPlatform", jelly_left, DEEP, jelly_width, FLOOR - 96 - DEEP),
        rect("Floor After Jelly", "HardPlatform", jelly_left + jelly_width, DEEP, MAP_W - 60 - jelly_left - jelly_width,
             FLOOR - DEEP),
        rect("High Ledge", "HardPlatform", ledge_left, LEDGE - 40, ledge_right - ledge_left, 40),
        rect("Exit Shelf", "HardPlatform", lift_left + lift_width + 10, lift_top - 40,
             MAP_W - 60 - lift_left - lift_width - 10, 40),
        rect("Right Wall", "HardPlatform", MAP_W - 60, DEEP, 60 - DEEP, 1600 - DEEP),
    ]
    lift = rect("Lift", "MovingPlatform", lift_left, LEDGE - 24, lift_width, 24,
                [path([[0, 0], [0, lift_top - LEDGE]]), prop("MovingBehaviour.Speed", "float", 5),
                 prop("MovingBehaviour.StartTriggerred", "bool", True)])
    mechanisms = [
        rect("Slider", "MovingPlatform", pit_left + 10, FLOOR - 24, 160, 24,
             [path([[0, 0], [pit_right - pit_left - 180, 0]]), prop("MovingBehaviour.Speed", "float", 4)]),
        rect("Pit Reset", "ResetPositionField", pit_left, -300, pit_right - pit_left, 200),
        rect("Squasher", "Squasher", 1160, 460, 140, 60),
        rect("Jelly", "JellyPlatform", jelly_left, FLOOR - 96, jelly_width, 96,
             [prop("JellyBouncyPlatform.VerticalBounceModifier", "float", 1.25)]),
        rect("Bouncy Wall", "BouncyPlatform", 2700, LEDGE, 80, 100),
        lift,
        # Stepping onto the lift calls it.
        rect("Lift Call", "MovingBehaviourTrigger", lift_left + 10, LEDGE, lift_width - 20, 80,
             [prop("MovingBehaviourTrigger.TriggerTarget", "object", lift["id"]), prop("layer", "string", "Trigger"),
              prop("BoxCollider.Size", "string", "[1, 1]"), prop("BoxCollider.Offset", "string", "[0.5, 0.5]"),
              prop("BoxCollider.IsTrigger", "bool", True)]),
        point("Movement Pause", "MovementPause", 100, 1500),
    ]
    # The reform pulse rides on the player: it makes a flat blob round again.
    markers = _objects.player_markers(FLOOR, "#ff1d2230")
    # The lift's call turns the music tense.
    audio = _objects.audio_players(1540, "music/world2") + [
        point("Final Music", "FinalSceneMusicController", 220, 1540)]
    layers = [
        object_layer(1, "Terrain", terrain, [prop("layer", "string", "Platform")]),
        object_layer(2, "Mechanisms", mechanisms, [prop("layer", "string", "Platform")]),
        object_layer(3, "Markers", markers),
        object_layer(4, "Audio", audio),
        # The keeper of the level's saved progress.
        object_layer(5, "Progress", [point("Level Manager", "LevelManager", 20, 1540)]),
        # The heads-up display: caption, essence row, pause and hint buttons.
        object_layer(6, "Interface", [point("HUD", "HUD", 0, 0)]),
    ]
    # Dressing in the palette its sky and ground take (the first world's: it is no world scene).
    dressing = level_dressing.backdrop(_objects, 1, FLOOR)
    dressing += level_dressing.flowers(_objects, 1, [(250, FLOOR), (290, FLOOR), (1100, FLOOR), (1750, FLOOR),
                                                     (1800, FLOOR), (2400, LEDGE), (3300, FLOOR), (3350, FLOOR)])
    dressing += level_dressing.stones(_objects, 1, [(480, FLOOR), (1900, FLOOR), (3500, FLOOR)])
    layers.append(object_layer(len(layers) + 1, "Dressing", dressing))
    level_dressing.camera_view(markers[0])
    return tiled_map.tiled_map(WIDTH_TILES, HEIGHT_TILES, layers, _objects.next_id)


def main():
    tiled_map.write_game_level("Mechanisms1", build())


if __name__ == "__main__":
    main()
