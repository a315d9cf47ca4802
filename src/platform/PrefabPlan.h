#pragma once
// The checked form of a prefab file, shared by the prefab and level
// readers (a level object whose class is a prefab sets fields on its nodes).
#include <string>
#include <string_view>
#include <vector>

#include "platform/Math.h"
#include "platform/Registry.h"
#include "platform/Result.h"

namespace sq::asset {

struct PlannedField {
    const FieldInfo* field = nullptr;
    FieldValue value;
    bool isReference = false;
    std::string referencePath;  // prefab references: node path below the root
};

struct PlannedComponent {
    const TypeInfo* type = nullptr;
    bool enabled = true;
    std::vector<PlannedField> fields;
};

struct PrefabNode {
    std::string name;
    std::string tag = "Untagged";
    int layer = 0;
    bool hasLayer = false;
    bool active = true;
    bool cosmetic = false;  // drawn only: see Object::SetCosmetic
    Vec3 position;
    float rotation = 0;
    Vec3 scale{1, 1, 1};
    std::vector<PlannedComponent> components;
    std::vector<PrefabNode> children;
};

struct PrefabPlan {
    std::string path;
    bool found = false;
    std::vector<Error> errors;  // empty when the prefab can be built
    PrefabNode root;
};

// Parsed once per file and kept; the reference stays valid until ClearPrefabCache.
const PrefabPlan& LoadPrefabPlan(const std::string& assetsDir, const std::string& name);
std::string PrefabPath(const std::string& assetsDir, const std::string& name);

// The node at "A/B" below `root` ("" is the root), or null.
const PrefabNode* FindNode(const PrefabNode& root, std::string_view path);

// Builds a checked plan. The caller batches the scene's created calls.
Object* BuildPrefab(const PrefabPlan& plan, Scene& scene, Object* parent);

}  // namespace sq::asset
