#pragma once
// Prefabs: object trees stored as JSON in assets/prefabs/NAME.json.
//
//   {"name": "Squasher", "tag": "Untagged", "layer": "Platform", "active": true,
//    "position": [0, 0, 0], "rotation": 0, "scale": [1, 1, 1],
//    "components": [{"type": "BoxCollider", "enabled": true,
//                    "fields": {"Size": [1, 1], "Offset": [0.5, 0.5]}}],
//    "children": [{"name": "Anchor", "children": [{"name": "ImpactParticles"}]}]}
//
// Every key is optional. "layer" is a layer name; "rotation" is degrees
// counter-clockwise; "position" of the root is an offset from the point the
// prefab is placed at. Field values are JSON: numbers, bools, strings,
// [x, y(, z)] vectors, colours as "#aarrggbb" or [r, g, b(, a)], enums by
// name or number, lists as arrays; an object reference is the path of a node
// below the root ("Anchor/ImpactParticles"), "." for the root itself, "" for none.
//
// A prefab is read and checked once, then cached; a broken prefab builds
// nothing and reports every problem with the file and the node's path.
#include <string>
#include <vector>

#include "platform/Math.h"
#include "platform/Result.h"

namespace sq {

class Object;
class Scene;

// Builds the prefab `name` under `parent` (or at the root) with its root at
// world `position`. Every created call of the tree runs after the whole tree
// exists and has its fields: at once in a running scene, or at the end of
// the build while a level is being built.
Result<Object*> InstantiatePrefab(const std::string& assetsDir, const std::string& name, Scene& scene, Object* parent,
                                  Vec3 position);

// Every problem of the prefab file, without building it.
std::vector<Error> ValidatePrefab(const std::string& assetsDir, const std::string& name);

// True when assets/prefabs/NAME.json exists.
bool PrefabExists(const std::string& assetsDir, const std::string& name);

// Forgets the parsed prefabs (tests that rewrite prefab files).
void ClearPrefabCache();

}  // namespace sq
