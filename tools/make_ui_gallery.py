#!/usr/bin/env python3
"""Writes the UIGallery level and its prefabs: one screen that shows every
interface widget, the particle presets, an animator, the skeleton samples,
the generated sprite set, materials (tint and infection), text in the world
and a hint clip, to look at the engine's drawing in one screenshot, in a
landscape window and an upright one:

    python3 tools/make_ui_gallery.py
    squidge --headless --level UIGallery --frames 60 --screenshot ui.png

Writes assets/prefabs/UIGallery.json (the canvas), assets/prefabs/Particle*.json
(the particle presets), assets/prefabs/Gallery*.json (the animated samples)
and assets/levels/UIGallery.tmj (which places them).
"""
import json
import os

import tiled_map
from tiled_map import prop

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PREFABS = os.path.join(ROOT, "assets", "prefabs")

# The palette of the gallery: warm paper, leaf green, honey, berry.
PAPER = "#fffaf0e6"
INK = "#ff4a3a2e"
LEAF = "#ff74c94e"
HONEY = "#ffffcf4d"
BERRY = "#ffff7a8a"
SKY = "#ff5d9ad8"


def node(name, rect, components=(), children=(), portrait=None):
    """`rect` and `portrait` (for upright windows) are (anchor, position, size)."""
    anchor, position, size = rect
    ui_rect = {"type": "UiRect", "fields": {"AnchorMin": anchor, "AnchorMax": anchor, "Pivot": anchor,
                                            "Position": position, "Size": size}}
    if portrait:
        p_anchor, p_position, p_size = portrait
        ui_rect["fields"].update({"Portrait": True, "PortraitAnchorMin": p_anchor, "PortraitAnchorMax": p_anchor,
                                  "PortraitPivot": p_anchor, "PortraitPosition": p_position, "PortraitSize": p_size})
    return {"name": name, "layer": "UI", "components": [ui_rect, *components], "children": list(children)}


def centred(x, y, size):
    return ([0.5, 0.5], [x, y], size)


def stretch(name, inset, components=(), children=()):
    n = node(name, ([0.5, 0.5], [0, 0], [-2 * inset, -2 * inset]), components, children)
    n["components"][0]["fields"].update({"AnchorMin": [0, 0], "AnchorMax": [1, 1], "Pivot": [0.5, 0.5]})
    return n


def image(color, corner=16, **fields):
    return {"type": "UiImage", "fields": {"Color": color, "CornerRadius": corner, **fields}}


def label(text, size, color=INK, **fields):
    return {"type": "UiLabel", "fields": {"Text": text, "FontSize": size, "Color": color, **fields}}


def button(name, text, x, y, color, portrait):
    face = image(color, 22, ShadowOffset=[0, -5], ShadowSoftness=3, ShadowColor="#59000000")
    return node(name, ([0.5, 0.5], [x, y], [150, 64]),
                [face, {"type": "UiButton", "fields": {"Sound": "sfx/click"}}],
                [stretch("Label", 0, [label(text, 30, "#ffffffff", Font="Display", Bold=True,
                                            ShadowOffset=[0, -2], ShadowColor="#40000000")])],
                portrait=centred(*portrait, [150, 64]))


# The generated sprite set, each sprite in the palette of a world in turn.
SPRITES = ["essence", "coin", "star", "star_empty", "life", "pause", "reset", "hint", "back", "next", "settings",
           "panel", "button_face", "portal", "tree", "door", "button_bubble", "critter", "flower", "stone"]
WORLDS = ["cuddly", "swamp", "snow", "crystal", "final"]
ICON, ICON_STEP = 48, 54


def sprite_strip():
    icons = []
    for i, key in enumerate(SPRITES):
        x = (i - (len(SPRITES) - 1) / 2) * ICON_STEP
        row, col = divmod(i, 10)
        px = (col - 4.5) * ICON_STEP
        icons.append(node(key, ([0.5, 1], [x, -10], [ICON, ICON]),
                          [{"type": "UiImage", "fields": {"Texture": "art/%s/%s" % (WORLDS[i % 5], key)}}],
                          portrait=([0.5, 1], [px, -10 - row * ICON_STEP], [ICON, ICON])))
    return icons


def clip():
    # A hint clip: Mechanisms1's solution replayed in an engine of its own.
    frame = node("Clip", ([1, 1], [-20, -74], [208, 126]),
                 [image(INK, 14)], [
                     node("Picture", ([0.5, 0.5], [0, 0], [-12, -12]), [
                         {"type": "UiImage", "fields": {}},
                         {"type": "ClipPlayer", "fields": {"Level": "Mechanisms1",
                                                           "Input": "levels/Mechanisms1.input",
                                                           "Size": [320, 180], "StartFrame": 30}}])],
                 portrait=([1, 1], [-20, -150], [232, 140]))
    frame["children"][0]["components"][0]["fields"].update({"AnchorMin": [0, 0], "AnchorMax": [1, 1]})
    return frame


def canvas():
    panel = node("Panel", ([0.5, 0], [0, 20], [1180, 470]), [
        image(PAPER, 36, OutlineWidth=4, OutlineColor=INK, ShadowOffset=[0, -10], ShadowSoftness=20,
              BlocksPointer=True)], [
        node("Title", ([0.5, 1], [0, -12], [700, 64]),
             [label("Squidge Interface", 52, HONEY, Font="Display", Bold=True, OutlineWidth=3, OutlineColor=INK)],
             portrait=([0.5, 1], [0, -12], [640, 64])),
        node("Body", ([0, 1], [40, -80], [560, 80]),
             [label("Labels wrap at their width, keep to their alignment and take an outline or a shadow. "
                    "中文、日本語、한국어 use their own face.", 24, INK, Wrap=True, Align="Left",
                    VerticalAlign=1)],
             portrait=([0, 1], [30, -80], [620, 80])),
        button("Play", "Play", -420, -175, LEAF, (-215, 10)),
        button("Retry", "Retry", -250, -175, SKY, (0, 10)),
        button("Shop", "Shop", -80, -175, BERRY, (215, 10)),
        node("Disabled", ([0.5, 0.5], [-420, -95], [150, 64]),
             [image(LEAF, 22), {"type": "UiButton", "fields": {"Interactable": False}}],
             [stretch("Label", 0, [label("Locked", 28, "#ffffffff", Font="Display", Bold=True)])],
             portrait=centred(-215, 90, [150, 64])),
        node("Toggle", ([0.5, 0.5], [-250, -95], [64, 64]),
             [image("#ffffffff", 18, OutlineWidth=3, OutlineColor=INK),
              {"type": "UiToggle", "fields": {"IsOn": True, "Checkmark": "Panel/Toggle/Mark"}}],
             [stretch("Mark", 14, [image(LEAF, 10)])],
             portrait=centred(-40, 90, [64, 64])),
        node("ToggleLabel", ([0.5, 0.5], [-130, -95], [160, 64]),
             [label("Music", 30, INK, Font="Display", Align="Left")],
             portrait=centred(80, 90, [160, 64])),
        node("Slider", ([0.5, 0.5], [-250, -20], [490, 26]),
             [image("#ffd9cdbf", 13), {"type": "UiSlider", "fields": {
                 "Value": 0.65, "Fill": "Panel/Slider/Fill", "Handle": "Panel/Slider/Handle"}}],
             [node("Fill", ([0, 0], [0, 0], [0, 0]), [image(HONEY, 13)]),
              node("Handle", ([0, 0.5], [0, 0], [48, 48]),
                   [image("#ffffffff", 24, OutlineWidth=3, OutlineColor=INK, ShadowOffset=[0, -3], ShadowSoftness=4)])],
             portrait=centred(0, 170, [620, 26])),
        node("NineSlice", ([0.5, 0.5], [-250, 40], [490, 50]),
             [image(SKY, 30, OutlineWidth=3, OutlineColor="#ff2d5f8f")],
             [stretch("Label", 0, [label("A panel scales to any size", 26, "#ffffffff", Font="Display")])],
             portrait=centred(0, 240, [620, 50])),
        node("Levels", ([1, 0.5], [-30, -40], [420, 380]),
             [image("#33000000", 24), {"type": "UiScrollView", "fields": {"Content": "Panel/Levels/Grid"}}],
             [grid()], portrait=([0.5, 0], [0, 24], [640, 330])),
    ], portrait=([0.5, 0], [0, 20], [680, 820]))
    return {"name": "UIGallery", "layer": "UI",
            "components": [{"type": "UiCanvas", "fields": {"ReferenceResolution": [1280, 720],
                                                           "PortraitResolution": [720, 1280]}}],
            "children": [panel, *sprite_strip(), clip()]}


def grid():
    cells = []
    for i in range(24):
        stars = "★" * (3 - i % 4) if i % 4 != 3 else ""
        cells.append(node("Level %d" % (i + 1), ([0, 1], [0, 0], [110, 110]), [
            image(HONEY if i % 4 != 3 else "#ffd8d0c8", 26, ShadowOffset=[0, -4], ShadowSoftness=3,
                  ShadowColor="#40000000"), {"type": "UiButton", "fields": {}}], [
            stretch("Number", 0, [label(str(i + 1), 40, INK, Font="Display", Bold=True)]),
            node("Stars", ([0.5, 0], [0, 8], [100, 26]), [label(stars, 20, "#ffd9822b")])]))
    g = node("Grid", ([0.5, 1], [0, 0], [0, 0]),
             [{"type": "UiGrid", "fields": {"CellSize": [110, 110], "Spacing": [22, 22], "Padding": [22, 22],
                                            "FitContent": True}}], cells)
    g["components"][0]["fields"].update({"AnchorMin": [0, 1], "AnchorMax": [1, 1], "Pivot": [0.5, 1]})
    return g


def particles(name, fields, layer="Foreground"):
    return {"name": name, "components": [{"type": "ParticleSystem", "fields": {"SortingLayer": layer, **fields}}]}


PRESETS = {
    # The glitter around an essence.
    "ParticleSparkle": particles("ParticleSparkle", {
        "Shape": "Circle", "Radius": 26, "Rate": 24, "LifeTimeMin": 0.6, "LifeTimeMax": 1.1,
        "SpeedMin": 10, "SpeedMax": 40, "SizeMin": 8, "SizeMax": 18, "SizeOverLife": [0.2, 1, 0], "Look": "Soft",
        "StartColor": "#ffffe9a8", "EndColor": "#ffff9ec4", "MaxParticles": 60}),
    # The puff of a landing.
    "ParticleDust": particles("ParticleDust", {
        "Shape": "Edge", "BoxSize": [70, 0], "Rate": 0, "Bursts": [[0, 18]], "Looping": True, "Duration": 0.7,
        "LifeTimeMin": 0.5, "LifeTimeMax": 0.9, "SpeedMin": 40, "SpeedMax": 110, "Spread": 70, "Drag": 2.5,
        "SizeMin": 14, "SizeMax": 28, "SizeOverLife": [0.6, 1, 1.3], "AlphaOverLife": [0.8, 0.5, 0], "Look": "Soft",
        "StartColor": "#ffb89a7a"}),
    # The confetti of a level's end.
    "ParticleConfetti": particles("ParticleConfetti", {
        "Shape": "Box", "BoxSize": [120, 10], "Rate": 0, "Bursts": [[0, 40]], "Duration": 2, "Looping": True,
        "LifeTimeMin": 1.2, "LifeTimeMax": 2, "SpeedMin": 180, "SpeedMax": 320, "Spread": 35,
        "Gravity": [0, -420], "Drag": 0.6, "SizeMin": 6, "SizeMax": 11, "Look": "Square",
        "StartColor": "#ff74c94e", "EndColor": "#ffffcf4d", "AlphaOverLife": [1, 1, 0]}),
}

SAMPLES = {
    "GalleryButterfly": {"name": "GalleryButterfly", "components": [
        {"type": "SkeletonAnimation", "fields": {"Skeleton": "Butterfly", "Animation": "fly",
                                                 "SortingLayer": "Foreground"}}]},
    "GallerySwampButterfly": {"name": "GallerySwampButterfly", "components": [
        {"type": "SkeletonAnimation", "fields": {"Skeleton": "Butterfly", "Skin": "swamp", "Animation": "fly",
                                                 "TimeScale": 0.8, "SortingLayer": "Foreground"}}]},
    "GalleryGate": {"name": "GalleryGate", "components": [
        {"type": "SkeletonAnimation", "fields": {"Skeleton": "Gate", "Animation": "open", "Loop": True,
                                                 "TimeScale": 0.5, "SortingLayer": "Foreground"}}]},
    "GalleryTree": {"name": "GalleryTree", "components": [
        {"type": "SpriteRenderer", "fields": {"Texture": "art/cuddly/tree", "Size": [56, 70],
                                              "SortingLayer": "Foreground"}},
        {"type": "MaterialProperty", "fields": {"Property": "_Threshold", "Value": 0}}]},
    # A speech bubble: the panel sprite behind a few words of world text.
    "GalleryBubble": {"name": "GalleryBubble", "components": [
        {"type": "SpriteRenderer", "fields": {"Texture": "art/cuddly/panel", "Size": [130, 74],
                                              "SortingLayer": "Foreground"}}], "children": [
        {"name": "Words", "components": [
            {"type": "TextRenderer", "fields": {"Text": "Squish me through the gap!", "FontSize": 17,
                                                "WrapWidth": 104, "Font": "Display", "Color": INK,
                                                "SortingLayer": "Foreground", "SortingOrder": 1}}]}]},
    "GalleryPulse": {"name": "GalleryPulse", "components": [
        {"type": "SpriteRenderer", "fields": {"Color": HONEY, "SortingLayer": "Foreground"}},
        {"type": "Animator", "fields": {"Controller": "Pulse"}}]},
}

PULSE = {
    "initial": "Pulse",
    "states": {
        "Pulse": {"loop": True,
                  "scale": [[0, [0.5, 0.5]], [0.5, [0.7, 0.7], "BackOut"], [1, [0.5, 0.5], "SineInOut"]],
                  "rotation": [[0, 0], [1, 90, "QuadInOut"]],
                  "color": [[0, HONEY], [0.5, BERRY, "SineInOut"], [1, HONEY, "SineInOut"]]}
    }
}


def write_json(path, doc):
    with open(path, "w") as out:
        json.dump(doc, out, indent=1, ensure_ascii=False)
        out.write("\n")
    print("wrote", os.path.relpath(path, ROOT))


def level():
    map_w, map_h = 2560, 1440
    objects = tiled_map.MapObjects(map_h)
    centre_x, centre_y = 1280, 720
    placed = [
        objects.point("Main Camera", "MainCamera", centre_x, centre_y,
                      [prop("Camera.OrthographicSize", "float", 360), prop("Camera.Background", "color", "#ff8fc3e8")]),
        objects.point("Sparkle", "ParticleSparkle", centre_x - 580, centre_y + 230),
        objects.point("Dust", "ParticleDust", centre_x - 470, centre_y + 180),
        objects.point("Confetti", "ParticleConfetti", centre_x - 360, centre_y + 170),
        objects.point("Butterfly", "GalleryButterfly", centre_x - 250, centre_y + 240),
        objects.point("Swamp Butterfly", "GallerySwampButterfly", centre_x - 150, centre_y + 250),
        objects.point("Gate", "GalleryGate", centre_x - 40, centre_y + 140),
        objects.point("Pulse", "GalleryPulse", centre_x + 70, centre_y + 230),
        objects.point("Bubble", "GalleryBubble", centre_x + 165, centre_y + 190),
        # One tree healthy, one half infected and one wholly, by their materials' threshold.
        objects.point("Healthy Tree", "GalleryTree", centre_x + 250, centre_y + 180),
        objects.point("Infected Tree", "GalleryTree", centre_x + 305, centre_y + 180,
                      [prop("MaterialProperty.Value", "float", 0.5)]),
        objects.point("Lost Tree", "GalleryTree", centre_x + 360, centre_y + 180,
                      [prop("MaterialProperty.Value", "float", 1)]),
        objects.point("Interface", "UIGallery", 0, 0),
    ]
    layers = [tiled_map.object_layer(1, "Gallery", placed)]
    return tiled_map.tiled_map(map_w // tiled_map.TILE, map_h // tiled_map.TILE, layers, objects.next_id)


def main():
    write_json(os.path.join(PREFABS, "UIGallery.json"), canvas())
    for name, doc in {**PRESETS, **SAMPLES}.items():
        write_json(os.path.join(PREFABS, name + ".json"), doc)
    write_json(os.path.join(ROOT, "assets", "animations", "Pulse.json"), PULSE)
    tiled_map.write_game_level("UIGallery", level())


if __name__ == "__main__":
    main()
