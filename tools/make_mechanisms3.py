#!/usr/bin/env python3
"""Writes assets/levels/Mechanisms3.tmj, the lasers and air level, as a Tiled 1.8 map.

Left to right: crystal flowers ride a patch of soft ground and sparkles
greet the blob; a shuttle slides along a high rail in front of a wall
laser, and the laser hanging from the roof beside it is synchronised to
it, so the hanging beam lifts off the floor whenever the shuttle comes
close and the blob slips under; stepping on to the chase pad sets a
laser waiting over the rail after the blob; at the gap a no-dash field hangs over the
edge (a dash there does nothing), so the blob presses the switch that
starts a side vent and floats across in it without gravity; a dash switch
keeps the dash off in the shaft, where an upward vent lifts the blob to
the exit ledge, and the pennant there cheers. Falling into the gap puts
the blob back at the start.

The layout is written in world units (y up, 1 unit = 1 map pixel); run the
script again after a change rather than editing the map by hand.

    python3 tools/make_mechanisms3.py
"""

import tiled_map
from tiled_map import TILE, object_layer, prop

WIDTH_TILES, HEIGHT_TILES = 110, 45
MAP_W, MAP_H = WIDTH_TILES * TILE, HEIGHT_TILES * TILE  # 4400 x 1800 units

FLOOR = 200  # top of the ground
DEEP = -900  # the ground reaches down (and the walls out) this far, so the view never shows the void
ROOF = 640   # underside of the laser section's roof
LEDGE = 1000  # top of the exit ledge

_objects = tiled_map.MapObjects(MAP_H)
rect, polygon, point = _objects.rect, _objects.polygon, _objects.point


def path(points):
    return prop("MovingBehaviour.LocalWaypoints", "string", str(points))


def laser(name, cls, x, y, rotation, props=None):
    """A laser at (x, y) whose beam runs along its up turned by `rotation`
    (Tiled's clockwise degrees: 90 shoots right, 180 down)."""
    obj = point(name, cls, x, y, props)
    obj["rotation"] = rotation
    return obj


def trigger_box(extra):
    return [prop("layer", "string", "Trigger"), prop("BoxCollider.Size", "string", "[1, 1]"),
            prop("BoxCollider.Offset", "string", "[0.5, 0.5]"), prop("BoxCollider.IsTrigger", "bool", True)] + extra


def build():
    soft_left, soft_right = 360, 700
    lasers_left, lasers_right = 900, 1500
    gap_left, gap_right = 2500, 2950
    shaft_left, shaft_right = 3450, 3650
    terrain = [
        rect("Left Wall", "HardPlatform", DEEP - 60, DEEP, 120 - DEEP, 1800 - DEEP),
        rect("Start Floor", "HardPlatform", 60, DEEP, soft_left - 60, FLOOR - DEEP),
        # Soft ground over bedrock: the blob presses it and the flowers ride it.
        rect("Soft Patch", "NonSquashPlatform", soft_left, FLOOR - 48, soft_right - soft_left, 48),
        rect("Bedrock", "HardPlatform", soft_left, DEEP, soft_right - soft_left, FLOOR - 48 - DEEP),
        rect("Middle Floor", "HardPlatform", soft_right, DEEP, gap_left - soft_right, FLOOR - DEEP),
        rect("Laser Roof", "HardPlatform", lasers_left - 80, ROOF, lasers_right - lasers_left + 80, 160),
        rect("Laser Post", "HardPlatform", lasers_left - 80, FLOOR + 260, 40, ROOF - FLOOR - 260),
        rect("Rail", "HardPlatform", lasers_left + 40, ROOF - 150, 420, 12),
        rect("Chase Roof", "HardPlatform", lasers_right, 780, gap_left - lasers_right, 60),
        rect("Gap Bottom", "HardPlatform", gap_left, DEEP, gap_right - gap_left, -400 - DEEP),
        rect("Far Floor", "HardPlatform", gap_right, DEEP, shaft_right - gap_right, FLOOR - DEEP),
        rect("Shaft Wall", "HardPlatform", shaft_left - 40, FLOOR + 180, 40, LEDGE + 200 - FLOOR - 180),
        # The exit stands on a cliff: the shaft's vent is the only way up.
        rect("Exit Cliff", "HardPlatform", shaft_right, DEEP, MAP_W - 60 - shaft_right, LEDGE - DEEP),
        rect("Right Wall", "HardPlatform", MAP_W - 60, DEEP, 60 - DEEP, 1800 - DEEP),
    ]

    shuttle = rect("Shuttle", "MovingPlatform", lasers_left + 80, ROOF - 138, 60, 60,
                   [path([[0, 0], [300, 0]]), prop("MovingBehaviour.Speed", "float", 5),
                    prop("MovingBehaviour.PathEase", "string", "SineInOut")])
    # The sweeper waits with its beam on the rail, out of the way, and once
    # called runs after the blob along the roofs.
    sweeper = laser("Sweeper", "MovingLaser", lasers_left + 200, ROOF - 10, 180,
                    [path([[0, 0], [1100, 0]]), prop("MovingBehaviour.Speed", "float", 7),
                     prop("MovingBehaviour.StartTriggerred", "bool", True)])
    side_vent = rect("Side Vent", "AirVent", gap_left - 40, FLOOR + 10, gap_right - gap_left + 80, 240,
                     [prop("AirPlatform._startOn", "bool", False), prop("AirPlatform.BlowDirection", "string", "[1, 0]"),
                      prop("AirPlatform.TurnOffGravityInsideArea", "bool", True),
                      prop("AirPlatform.AccelerationStepRange", "string", "[30, 40]"),
                      prop("AirPlatform.MaxSpeedInArea", "float", 420)])
    mechanisms = [
        # The twin lasers: the wall laser meets the shuttle; the hanging one reaches no farther.
        laser("Wall Laser", "Laser", lasers_left - 40, ROOF - 108, 90),
        laser("Hanging Laser", "Laser", lasers_left + 520, ROOF - 10, 180),
        point("Twin Beams", "SynchronizedLaser", lasers_left + 200, ROOF + 200,
              [prop("SynchronizedLaser.lines", "string", '["Wall Laser", "Hanging Laser"]')]),
        shuttle,
        sweeper,
        rect("Chase Pad", "MovingBehaviourTrigger", lasers_right + 160, FLOOR, 60, 120,
             trigger_box([prop("MovingBehaviourTrigger.TriggerTarget", "object", sweeper["id"])])),
        rect("No Dash", "NoDashZone", gap_left - 300, FLOOR, 380, 420),
        side_vent,
        point("Vent Switch", "VentSwitch", gap_left - 130, FLOOR,
              [prop("EventColliderTriggerUtility.Target", "object", side_vent["id"])]),
        rect("Gap Reset", "ResetPositionField", gap_left, -400, gap_right - gap_left, 200),
        rect("Shaft Dash Off", "DashSwitch", shaft_left, FLOOR, shaft_right - shaft_left, LEDGE + 300 - FLOOR),
        rect("Lift Vent", "AirVent", shaft_left, FLOOR, shaft_right - shaft_left, LEDGE + 60 - FLOOR,
             [prop("AirPlatform.AccelerationStepRange", "string", "[55, 70]"),
              prop("AirPlatform.MaxSpeedInArea", "float", 520)]),
        point("Movement Pause", "MovementPause", 100, 1700),
    ]
    pennant = point("Pennant", "Pennant", MAP_W - 300, LEDGE + 120)
    dressing = [
        point("Flower 1", "GroundFlower", 430, FLOOR),
        point("Flower 2", "GroundFlower", 560, FLOOR),
        point("Flower 3", "GroundFlower", 640, FLOOR),
        point("Sparkles", "ParticleSparkle", 260, FLOOR + 60, [prop("ParticleSystem.PlayOnCreate", "bool", False),
                                                               prop("ParticleSystem.Looping", "bool", False)]),
        rect("Greeting", "", 220, FLOOR, 80, 120,
             trigger_box([prop("PlayParticleEffectTrigger.ParticleSystemsToPlay", "string", '["Sparkles"]')])),
        pennant,
        rect("Pennant Cheer", "", MAP_W - 420, LEDGE, 120, 160,
             trigger_box([prop("PlayerAnimationTrigger.ObjectAnimator", "object", pennant["id"]),
                          prop("PlayerAnimationTrigger.AnimationTriggerName", "string", "reached"),
                          prop("PlayerAnimationTrigger._playAnimation", "bool", True),
                          prop("PlayerAnimationTrigger.CooldownTime", "float", 1.0)])),
    ]
    markers = _objects.player_markers(FLOOR, "#ff161a2e")
    audio = _objects.audio_players(1740, "music/world4") + [
        point("Final Music", "FinalSceneMusicController", 220, 1740)]
    layers = [
        object_layer(1, "Terrain", terrain, [prop("layer", "string", "Platform")]),
        object_layer(2, "Mechanisms", mechanisms, [prop("layer", "string", "Platform")]),
        object_layer(3, "Dressing", dressing),
        object_layer(4, "Markers", markers),
        object_layer(5, "Audio", audio),
        # The heads-up display: caption, essence row, pause and hint buttons.
        object_layer(6, "Interface", [point("HUD", "HUD", 0, 0)]),
    ]
    return tiled_map.tiled_map(WIDTH_TILES, HEIGHT_TILES, layers, _objects.next_id)


def main():
    tiled_map.write_game_level("Mechanisms3", build())


if __name__ == "__main__":
    main()
