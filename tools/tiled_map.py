"""Writes Tiled 1.8 object maps from shapes given in world units.

The level scripts (tools/make_*.py and tests/fixtures/*/make_levels.py) lay
out their shapes with y up, 1 unit = 1 map pixel; Tiled stores y down from
the map's top edge, so every y is flipped against the map height here.

Object keys keep Tiled's own order, so a map written here and then saved
unchanged in the editor stays the same file.
"""
import json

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
