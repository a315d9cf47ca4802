"""Writes Tiled 1.8 object maps from shapes given in world units.

The level scripts (tools/make_*.py and tests/fixtures/*/make_levels.py) lay
out their shapes with y up, 1 unit = 1 map pixel; Tiled stores y down from
the map's top edge, so every y is flipped against the map height here.

Object keys keep Tiled's own order, so a map written here and then saved
unchanged in the editor stays the same file.
"""
import json
import os

TILE = 40  # map pixels per tile; the game reads shapes in pixels, the grid only sizes the map


def prop(name, kind, value):
    return {"name": name, "type": kind, "value": value}


class MapObjects:
    """Makes a map's objects. When numbered, each object gets the next object
    id as it is made (next_id is then the map's nextobjectid); otherwise the
    caller numbers them."""

    def __init__(self, map_h, numbered=True):
        self.map_h = map_h
        self.numbered = numbered
        self.next_id = 1

    def _start(self, height):
        obj = {"height": height}
        if self.numbered:
            obj["id"] = self.next_id
            self.next_id += 1
        return obj

    @staticmethod
    def _finish(obj, props):
        if props:
            obj["properties"] = props
        return obj

    def rect(self, name, cls, left, bottom, width, height, props=None, rotation=0):
        """A rectangle by its world bottom-left corner and size. With rotation 180
        it covers the same area turned half round (its local up points down)."""
        obj = self._start(height)
        obj.update({"name": name, "rotation": 0, "type": cls, "visible": True,
                    "width": width, "x": left, "y": self.map_h - (bottom + height)})
        if rotation == 180:
            # Tiled turns a rectangle about its top-left corner (y down): turned
            # half round, that corner becomes the area's bottom-right one.
            obj.update({"rotation": 180, "x": left + width, "y": self.map_h - bottom})
        return self._finish(obj, props)

    def polygon(self, name, cls, points, props=None):
        """A polygon from world points; its origin is the first point."""
        ox, oy = points[0]
        obj = self._start(0)
        obj.update({"name": name, "rotation": 0, "type": cls, "visible": True, "width": 0,
                    "x": ox, "y": self.map_h - oy,
                    "polygon": [{"x": round(x - ox, 3), "y": round(-(y - oy), 3)} for x, y in points]})
        return self._finish(obj, props)

    def point(self, name, cls, x, y, props=None):
        obj = self._start(0)
        obj.update({"name": name, "point": True, "rotation": 0, "type": cls, "visible": True,
                    "width": 0, "x": x, "y": self.map_h - y})
        return self._finish(obj, props)

    def player_markers(self, floor, background):
        """The camera that follows the player, the respawn point, the player
        standing on the floor at x = 120 and the reform pulse riding on it."""
        camera = self.point("Main Camera", "MainCamera", 600, 540,
                            [prop("Camera.OrthographicSize", "float", 540), prop("Camera.Background", "color", background)])
        player = self.point("Player", "Player", 120, floor)
        player_start = self.point("Player Start", "", 186, floor + 24, [prop("tag", "string", "Respawn")])
        reform_pulse = self.point("Reform Pulse", "ReformPulse", 186, floor + 24)
        camera["properties"] += [prop("CameraFollow.StartTarget", "object", player["id"]),
                                 prop("CameraFollow.StartTargetOffset", "string", "[36, 60]")]
        return [camera, player_start, player, reform_pulse]

    def audio_players(self, y, clip):
        """The run's music and effects players (every sound of the blob and of
        the level goes through them) and the track the level plays."""
        return [
            self.point("Music Manager", "MusicManager", 100, y),
            self.point("Sound Effects", "SFX", 140, y),
            self.point("Scene Music", "SceneMusic", 180, y, [prop("SceneMusic.Clip", "string", clip)]),
        ]


class OneLayerLevel:
    """A test level: one object layer, written to `out_dir`/`name`.tmj. Each
    object is numbered as it is added, the number written after the shape
    (or first, with id_first) and the properties last."""

    def __init__(self, map_w, map_h, out_dir, layer_name, layer_props=None, id_first=False):
        self.map_w, self.map_h = map_w, map_h
        self.out_dir, self.layer_name, self.layer_props = out_dir, layer_name, layer_props
        self.id_first = id_first
        self.objects = []
        self._shapes = MapObjects(map_h, numbered=False)

    def _add(self, obj, props):
        oid = len(self.objects) + 1
        obj = {"id": oid, **obj} if self.id_first else {**obj, "id": oid}
        self.objects.append(MapObjects._finish(obj, props))
        return oid

    def rect(self, name, cls, left, bottom, width, height, props=None, rotation=0):
        return self._add(self._shapes.rect(name, cls, left, bottom, width, height, rotation=rotation), props)

    def polygon(self, name, cls, points, props=None):
        return self._add(self._shapes.polygon(name, cls, points), props)

    def point(self, name, cls, x, y, props=None):
        return self._add(self._shapes.point(name, cls, x, y), props)

    def write(self, name):
        layers = [object_layer(1, self.layer_name, self.objects, self.layer_props)]
        tmj = tiled_map(self.map_w // TILE, self.map_h // TILE, layers, len(self.objects) + 1)
        write(os.path.join(self.out_dir, name + ".tmj"), tmj)


def object_layer(layer_id, name, objects, props=None):
    layer = {"draworder": "topdown", "id": layer_id, "name": name, "objects": objects, "opacity": 1,
             "type": "objectgroup", "visible": True, "x": 0, "y": 0}
    if props:
        layer["properties"] = props
    return layer


def tiled_map(width_tiles, height_tiles, layers, next_object_id):
    return {"compressionlevel": -1, "height": height_tiles, "infinite": False, "layers": layers,
            "nextlayerid": len(layers) + 1, "nextobjectid": next_object_id, "orientation": "orthogonal",
            "renderorder": "right-down", "tiledversion": "1.8.2", "tileheight": TILE, "tilesets": [],
            "tilewidth": TILE, "type": "map", "version": "1.8", "width": width_tiles}


def write(path, tmj):
    with open(path, "w") as out:
        json.dump(tmj, out, indent=1)
        out.write("\n")


def write_game_level(name, tmj):
    """Writes assets/levels/`name`.tmj of this source tree and says so."""
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    path = os.path.join(root, "assets", "levels", name + ".tmj")
    write(path, tmj)
    print("wrote", os.path.relpath(path, root))
