#!/usr/bin/env python3
"""Writes the prefabs of the level HUD and the screen transition:

    python3 tools/make_hud.py

assets/prefabs/HUD.json: the heads-up display every level places (the level
caption and the essence row top left, the pause button top right, the
video-hint button below it, the special-level gate's place); its pictures are
the generated sprites of the first world, which the HUD swaps for the
level's world.
assets/prefabs/HudEssence.json: one essence icon of the row.
assets/prefabs/Transition.json: the overlay that covers scene changes: a
plum veil, a rounded berry square that turns and grows over the screen, and
the pink blob itself in the middle.
"""
import os

from make_ui_gallery import image, label, node, stretch, write_json

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PREFABS = os.path.join(ROOT, "assets", "prefabs")

WHITE = "#ffffffff"
INK = "#ff1d1b2b"       # the blob's eyes
SHADE = "#8c1d1b2b"     # soft outlines that keep white text legible on a bright sky
PLATE = "#661d1b2b"     # the plate behind the essence row
PINK = "#ffff8fa3"      # the blob's body
BLUSH = "#ffff6f8c"
PLUM = "#ff3b2750"
BERRY = "#ff54346f"     # the turning cover, a shade above the veil
LEAF = "#ff74c94e"
HONEY = "#ffffcf4d"


def sprite(name):
    return "art/cuddly/" + name


def textured(texture, **fields):
    return {"type": "UiImage", "fields": {"Texture": texture, **fields}}


def tween(kind, start, end, seconds, ease):
    return {"type": "UiTween", "fields": {"Kind": kind, "From": start, "To": end, "Duration": seconds, "Ease": ease}}


def sprite_button(name, rect, texture):
    return node(name, rect, [textured(sprite(texture)), {"type": "UiButton", "fields": {"Sound": "sfx/click"}}])


def hud():
    caption = node("LevelName", ([0, 1], [28, -14], [360, 58]), [
        label("", 44, WHITE, Font="Display", Bold=True, Align="Left", OutlineWidth=2.5, OutlineColor=SHADE,
              ShadowOffset=[0, -3], ShadowColor="#40000000")])
    plate = node("IconPlate", ([0, 1], [20, -80], [120, 50]), [image(PLATE, 25)])
    icons = node("Icons", ([0, 1], [0, 0], [0, 0]))
    pause = sprite_button("PauseButton", ([1, 1], [-26, -18], [96, 96]), "pause")
    # The hint sits below the pause button, its two faces on one button.
    hint = node("ButtonHint", ([1, 1], [-26, -130], [96, 96]), [
        textured(sprite("hint")), {"type": "UiButton", "fields": {"Sound": "sfx/click"}}], [
        node("FreeVideo", ([0.5, 0], [0, -6], [84, 30]), [image(LEAF, 15, OutlineWidth=2, OutlineColor=WHITE)],
             [stretch("Label", 0, [label("FREE", 20, WHITE, Font="Display", Bold=True)])]),
        node("RewardVideo", ([0.5, 0], [0, -6], [84, 30]), [image(HONEY, 15, OutlineWidth=2, OutlineColor=WHITE)],
             [stretch("Label", 0, [label("\u25b6 AD", 20, INK, Font="Display", Bold=True)])]),
    ])
    gate = node("GateParent", ([1, 0.5], [-220, 0], [240, 240]))
    fields = {
        "PanelParent": "Icons", "iconPlate": "IconPlate", "levelName": "LevelName", "pauseButton": "PauseButton",
        "buttonHint": "ButtonHint", "freeVideo": "ButtonHint/FreeVideo", "rewardVideo": "ButtonHint/RewardVideo",
        "animParent": "GateParent", "NotCollectedColor": "#73c8c8d8", "CollectedColor": WHITE,
    }
    return {"name": "HUD", "layer": "UI",
            "components": [{"type": "UiCanvas", "fields": {"ReferenceResolution": [1280, 720],
                                                           "PortraitResolution": [720, 1280], "SortOrder": 10}},
                           {"type": "UIManager", "fields": fields}],
            "children": [caption, plate, icons, pause, hint, gate]}


def essence():
    return {"name": "HudEssence", "layer": "UI",
            "components": [{"type": "UiRect", "fields": {"Size": [80, 80]}}, textured(sprite("essence"))]}


def blob():
    # The generated blob (presentation/WindowIcon.cpp): it grows in as the
    # screen covers and fades as it opens.
    return node("Icon", ([0.5, 0.5], [0, 0], [180, 180]), [
        textured("art/blob"), tween("Scale", 0, 1, 0.8, "BackOut"), tween("Alpha", 1, 0, 0.45, "QuadIn")])


def transition():
    # The square must cover the screen at any turn: its side is above the
    # diagonal of the tallest and the widest shapes the canvas meets.
    shape = node("Shape", ([0.5, 0.5], [0, 0], [3600, 3600]), [
        image(BERRY, 900), tween("Scale", 1, 0, 1.0, "CubicIn"), tween("Rotation", 0, 135, 1.0, "CubicIn")])
    veil = stretch("Veil", -4, [image(PLUM, 0, BlocksPointer=True), tween("Alpha", 0, 1, 0.6, "QuadOut")])
    overlay = stretch("Overlay", 0, [], [veil, shape, blob()])
    banner = node("Banner", ([0.5, 0], [0, 0], [728, 90]), [image("#33000000", 0)])
    fields = {"tween": "Overlay", "_tweenAlpha": "Overlay/Veil", "tweenScale": "Overlay/Shape",
              "tweenRot": "Overlay/Shape", "tweenIconScale": "Overlay/Icon", "icon2": "Overlay/Icon",
              "banner": "Banner"}
    return {"name": "Transition", "layer": "UI",
            "components": [{"type": "UiCanvas", "fields": {"ReferenceResolution": [1280, 720], "SortOrder": 1000,
                                                           "FitSafeArea": False}},
                           {"type": "Transition", "fields": fields}],
            "children": [overlay, banner]}


def main():
    write_json(os.path.join(PREFABS, "HUD.json"), hud())
    write_json(os.path.join(PREFABS, "HudEssence.json"), essence())
    write_json(os.path.join(PREFABS, "Transition.json"), transition())


if __name__ == "__main__":
    main()
