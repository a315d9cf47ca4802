"""The dressing every level shares, for the level generators: three layers
of backdrop hills in the world's palette and flowers and stones of the
world's generated art along the ground. Dressing objects are cosmetic:
they never change how a level plays, or its replays' hashes.
"""
from tiled_map import prop

THEMES = {1: "cuddly", 2: "swamp", 3: "snow", 4: "crystal", 5: "final"}

# The view shows 300 units above and below the camera: the 48-unit blob is a
# twelfth of the screen's height, a comfortable size for a thumb on a phone
# (at 540 it was a twenty-second).
VIEW_HALF_HEIGHT = 300

# (name, depth, haze, foot below the floor, height, wavelength, sorting order)
_HILL_LAYERS = [
    ("Far Hills", 0.85, 0.7, -40, 260, 1500, -300),
    ("Middle Hills", 0.6, 0.45, 20, 200, 1000, -200),
    ("Near Hills", 0.35, 0.2, 90, 150, 700, -100),
]


def backdrop(objects, world, floor):
    """The three hill layers behind a level whose ground lies at `floor`."""
    hills = []
    for i, (name, depth, haze, below, height, wavelength, order) in enumerate(_HILL_LAYERS):
        hills.append(objects.point(name, "BackdropHills", 0, 0, [
            prop("BackdropHills.World", "int", world), prop("BackdropHills.Depth", "float", depth),
            prop("BackdropHills.Haze", "float", haze), prop("BackdropHills.BaseHeight", "float", floor - below),
            prop("BackdropHills.Height", "float", height), prop("BackdropHills.Wavelength", "float", wavelength),
            prop("BackdropHills.Seed", "float", world * (1.3 + i * 1.6) + i),
            prop("BackdropHills.SortingOrder", "int", order)]))
    return hills


def flowers(objects, world, ground):
    """A flower at each (x, y) of `ground`."""
    return [objects.point("Flower %d" % i, "Flower", x, y,
                          [prop("SpriteRenderer.Texture", "string", "art/%s/flower" % THEMES[world])])
            for i, (x, y) in enumerate(ground)]


def stones(objects, world, ground):
    """A stone (it shakes when the blob dashes into it) at each (x, y)."""
    return [objects.point("Stone %d" % i, "Stone", x, y,
                          [prop("SpriteRenderer.Texture", "string", "art/%s/stone" % THEMES[world])])
            for i, (x, y) in enumerate(ground)]


def camera_view(camera):
    """Sets the level camera's view to the phone-sized one."""
    for p in camera["properties"]:
        if p["name"] == "Camera.OrthographicSize":
            p["value"] = VIEW_HALF_HEIGHT
