#pragma once
// Levels: maps of the Tiled editor saved as JSON (.tmj) in assets/levels/.
//
// Every object layer contributes its objects; a layer property "layer"
// (string) puts its objects on that object layer unless they say otherwise.
// An object's class ("type" in Tiled 1.8, "class" from 1.9) names a prefab
// (assets/prefabs/<class>.json), or else a registered component the object
// gets; an empty class makes a plain object.
//
// Custom properties:
//   "Component.Field"             a designer field of that component on the
//                                 object (added when the object lacks it);
//   "Child/Path:Component.Field"  the same on a node of the object's prefab;
//   "tag" (string), "layer" (layer name), "z" (depth), "active" (bool),
//   "name" (string; default: the Tiled object name, else the prefab's).
// The editor's own visibility toggle is an editing aid and changes nothing.
// Property types map to field kinds: bool, int, float, string, color
// ("#aarrggbb"), object (a Tiled object id, resolved once every object of
// the level exists; 0 = none). A string holding JSON feeds vector, colour
// and list fields: "[1, 2]", "[[0, 0], [4, 2]]".
//
// Geometry: the map's y-down pixels become y-up world units, 1 pixel = 1
// unit: world = (x, mapPixelHeight - y). Tiled rotation (degrees clockwise)
// becomes counter-clockwise degrees.
// - A rectangle puts its object at the rectangle's bottom-left corner with
//   scale (width, height, 1), so a unit-square prefab (collider Size [1, 1]
//   Offset [0.5, 0.5], sprite Size [1, 1] Pivot [0, 0]) fills it, as soft
//   terrain is authored (unit square, pivot bottom-left, scale = size).
//   Ellipses are placed the same way (a unit circle of radius 0.5 at offset
//   [0.5, 0.5] fills a round one).
// - A polygon or polyline puts its object at its origin and hands its points,
//   as y-up local points, to every component of the object with a field
//   named "Points" (PolygonCollider, EdgeCollider, PolygonFill ...).
// - A point sets the position only.
//
// Prefabs: a level kept with its own prefabs (DIR/levels/X.tmj beside
// DIR/prefabs/) uses those first, then those of the assets folder the game
// runs with, so a level may be kept anywhere. An unknown class names every
// folder searched.
//
// Nothing of a level is built unless all of it checks out: unknown classes,
// fields and layers, wrong property types, dangling references, degenerate or
// self-intersecting polygons, zero-size rectangles and malformed JSON are all
// reported, each with the file, the object id and name, and the field.
#include <memory>
#include <string>
#include <vector>

#include "platform/Result.h"

namespace sq {

class Scene;

// A level read and checked but not built. Reading may run on any thread
// (background scene loads do); building runs on the main one.
class LevelBlueprint {
public:
    LevelBlueprint();
    ~LevelBlueprint();
    LevelBlueprint(LevelBlueprint&&) noexcept;
    LevelBlueprint& operator=(LevelBlueprint&&) noexcept;
    const std::vector<Error>& Errors() const;
    struct Plan;
    std::unique_ptr<Plan> plan;
};
LevelBlueprint ReadLevel(const std::string& path, const std::string& assetsDir = {});
// As LoadLevel, from a blueprint read before.
Result<void> BuildLevel(const LevelBlueprint& level, Scene& scene);

// Builds the level into `scene`. The engine brackets it with
// Scene::BeginBuild/EndBuild; when called outside a build the level opens
// its own batch, so created calls still wait until every object exists.
// On error nothing is added to the scene; the first error is returned and
// the others are logged.
// `assetsDir` is the assets folder in use (empty: only the level's own).
Result<void> LoadLevel(const std::string& path, Scene& scene, const std::string& assetsDir = {});

// Every problem of the level file, without building anything.
std::vector<Error> ValidateLevel(const std::string& path, const std::string& assetsDir = {});

// A canonical text of what the level would build (objects in order with
// class, transform, points and every field set): comparing two of them tells
// whether two files describe the same level.
Result<std::string> DescribeLevel(const std::string& path, const std::string& assetsDir = {});

// Checks every prefab in assets/prefabs, every level in assets/levels and the
// scene list assets/scenes.json (each listed scene's file exists and loads).
std::vector<Error> ValidateAssets(const std::string& assetsDir);

}  // namespace sq
