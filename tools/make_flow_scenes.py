#!/usr/bin/env python3
"""Writes the scenes of the game's flow whose own features come later
(assets/levels/flow/*.tmj): each says on screen what it will be and offers
the way on, so the flow from the start to the credits can be walked.

    python3 tools/make_flow_scenes.py
"""
import os

import tiled_map

MAP_W, MAP_H = 1280, 720
ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "assets", "levels", "flow")

# file name, title, description, next scene, and the placeholder's switches.
SCENES = [
    ("GameStartsHere", "Starting up",
     "The game's first scene: it reads the saved game, then sends a first run to the tutorial "
     "and later runs to the start menu.", "Logos", {"AutoAdvanceSeconds": 1.0}),
    ("Logos", "Logos",
     "The studio logos play here; on the first run the game then asks for a language.",
     "StartGame", {"AutoAdvanceSeconds": 2.5, "CompletesLogos": True}),
    ("LanguageSelection", "Choose a language",
     "The list of languages comes with the game's translations.", "StartGame", {}),
    ("StartGame", "Squidge",
     "The start menu comes here: play, settings, skins and achievements.", "ChossenLevel",
     {"StartsPlaying": True}),
    ("ChossenLevel", "Choose a level",
     "The worlds and their waves of levels come here. For now Continue plays the first level.",
     "Sandbox", {}),
    ("BonusLevel", "Bonus level",
     "Bonus levels against the clock come here.", "ChossenLevel", {}),
    ("OverworldMajor", "The overworld",
     "The overworld with its portals to the infected worlds comes here.", "ChossenLevel", {}),
    ("SquishCreationTutorial", "The squish is made",
     "The story's opening, where the blob comes to life, comes here.", "ChossenLevel", {}),
    ("EndingPrototype", "The ending",
     "The story's ending comes here.", "Credits", {}),
    ("Credits", "Credits",
     "The people who made the game will roll by here.", "StartGame", {}),
]

BACKGROUND = "#ff1a1726"


def placeholder(shapes, title, description, next_scene, switches):
    props = [tiled_map.prop("ScenePlaceholder.Title", "string", title),
             tiled_map.prop("ScenePlaceholder.Description", "string", description),
             tiled_map.prop("ScenePlaceholder.NextScene", "string", next_scene)]
    for key, value in switches.items():
        kind = "bool" if isinstance(value, bool) else "float"
        props.append(tiled_map.prop("ScenePlaceholder." + key, kind, value))
    return shapes.point("Placeholder", "ScenePlaceholder", MAP_W / 2, MAP_H / 2, props)


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, title, description, next_scene, switches in SCENES:
        shapes = tiled_map.MapObjects(MAP_H)
        camera = shapes.point("Main Camera", "Camera", MAP_W / 2, MAP_H / 2,
                              [tiled_map.prop("Camera.OrthographicSize", "float", MAP_H / 2),
                               tiled_map.prop("Camera.Background", "color", BACKGROUND)])
        objects = [camera, placeholder(shapes, title, description, next_scene, switches)]
        layers = [tiled_map.object_layer(1, "Flow", objects)]
        tmj = tiled_map.tiled_map(MAP_W // tiled_map.TILE, MAP_H // tiled_map.TILE, layers, shapes.next_id)
        path = os.path.join(OUT, name + ".tmj")
        tiled_map.write(path, tmj)
        print("wrote", os.path.relpath(path, ROOT))


if __name__ == "__main__":
    main()
