/*
 * Turns prefab JSON files into checked plans, keeps the plans in a cache keyed by file path, and
 * builds scene objects from them. PrefabParser checks a whole document and collects its errors in
 * the plan instead of stopping at the first, and InstantiatePrefab refuses a plan that has any.
 * Building takes two passes over the plan: BuildNode creates the object tree and sets plain
 * fields, then ResolveReferences fills in the fields that point at other nodes. Plans are shared
 * through the cache, so callers get them as const references that last until ClearPrefabCache.
 */
#include "platform/Prefabs.h"

#include <filesystem>
#include <map>
#include <mutex>
#include <memory>

#include "platform/AssetJson.h"
#include "platform/Log.h"
#include "platform/Object.h"
#include "platform/PrefabPlan.h"
#include "platform/Scene.h"

namespace sq {

using nlohmann::json;

namespace asset {
namespace {

// Hold CacheLock while using the returned map. The plans sit behind pointers, so a plan keeps its
// address when its pointer is moved into the map.
std::map<std::string, std::unique_ptr<PrefabPlan>>& Cache() {
    static std::map<std::string, std::unique_ptr<PrefabPlan>> cache;
    return cache;
}
// Background scene loads read prefabs off the main thread. Plans never
// change once cached, so only finding and adding them is guarded; a prefab
// that names another reads it under the same lock.
std::recursive_mutex& CacheLock() {
    static std::recursive_mutex lock;
    return lock;
}

std::string NodePlace(const std::string& nodePath) { return nodePath.empty() ? "root" : "node \"" + nodePath + "\""; }

// Fills one plan from one document. The plan's path must be set beforehand, because error messages
// and the root's fallback name come from it.
class PrefabParser {
public:
    explicit PrefabParser(PrefabPlan& plan) : plan_(plan) {}

    void Parse(const json& document) {
        if (!document.is_object()) {
            Fail("", "", "a prefab is a JSON object, got " + DescribeJson(document));
            return;
        }
        ParseNode(document, "", plan_.root);
        // A root with no name, or an empty one, takes the file's: ".../prefabs/Door.json" gives
        // "Door".
        if (plan_.root.name.empty()) plan_.root.name = std::filesystem::path(plan_.path).stem().string();
        // Has to wait for the whole tree, since a reference may name a node that is parsed later
        // than the field holding it.
        CheckReferences(plan_.root, "");
    }

private:
    void Fail(const std::string& nodePath, const std::string& where, const std::string& reason) {
        std::string place = NodePlace(nodePath);
        if (!where.empty()) place += ", " + where;
        plan_.errors.push_back(Error{plan_.path, place, reason});
    }

    // Borrows the field converter by describing a temporary Vec3 field to it. On failure the error
    // is recorded and out keeps its default.
    bool ReadVec(const json& j, const std::string& nodePath, const char* key, Vec3& out, float defaultZ) {
        FieldInfo vec;
        vec.kind = FieldKind::Vec3;
        FieldValue value;
        std::string error;
        if (!JsonToField(j, vec, value, error)) {
            Fail(nodePath, std::string("key ") + key, error);
            return false;
        }
        out = value.vec;
        // Two-number vectors get a z that suits their use: once converted, a scale of [2, 3]
        // becomes (2, 3, 1), while a position of [2, 3] becomes (2, 3, 0).
        if (j.size() == 2 || (j.is_object() && !j.contains("z"))) out.z = defaultZ;
        return true;
    }

    // Recursive, one call per node. nodePath is the slash-separated path below the root, empty for
    // the root itself, and is needed here only to say where an error is. A bad value is reported
    // and the node's default stays, so one pass can report several mistakes.
    void ParseNode(const json& j, const std::string& nodePath, PrefabNode& node) {
        for (const auto& [key, value] : j.items()) {
            if (key == "name") {
                if (value.is_string())
                    node.name = value.get<std::string>();
                else
                    Fail(nodePath, "key name", "expected string, got " + DescribeJson(value));
            } else if (key == "tag") {
                if (value.is_string())
                    node.tag = value.get<std::string>();
                else
                    Fail(nodePath, "key tag", "expected string, got " + DescribeJson(value));
            } else if (key == "layer") {
                // Layers are accepted by name only; a number ends up as -1 and is reported like an
                // unknown name.
                int layer = value.is_string() ? Layers::NameToLayer(value.get<std::string>()) : -1;
                if (layer < 0)
                    Fail(nodePath, "key layer", "unknown layer " + DescribeJson(value));
                else {
                    node.layer = layer;
                    // Lets users of the plan tell a layer chosen in the file from the default 0.
                    node.hasLayer = true;
                }
            } else if (key == "cosmetic") {
                if (value.is_boolean())
                    node.cosmetic = value.get<bool>();
                else
                    Fail(nodePath, "key cosmetic", "expected bool, got " + DescribeJson(value));
            } else if (key == "active") {
                if (value.is_boolean())
                    node.active = value.get<bool>();
                else
                    Fail(nodePath, "key active", "expected bool, got " + DescribeJson(value));
            } else if (key == "position") {
                ReadVec(value, nodePath, "position", node.position, 0);
            } else if (key == "scale") {
                ReadVec(value, nodePath, "scale", node.scale, 1);
            } else if (key == "rotation") {
                if (value.is_number())
                    node.rotation = value.get<float>();
                else
                    Fail(nodePath, "key rotation", "expected degrees, got " + DescribeJson(value));
            } else if (key == "components") {
                if (!value.is_array()) {
                    Fail(nodePath, "key components", "expected an array, got " + DescribeJson(value));
                    continue;
                }
                for (size_t i = 0; i < value.size(); ++i) ParseComponent(value[i], nodePath, i, node);
            } else if (key == "children") {
                if (!value.is_array()) {
                    Fail(nodePath, "key children", "expected an array, got " + DescribeJson(value));
                    continue;
                }
                for (size_t i = 0; i < value.size(); ++i) {
                    const json& child = value[i];
                    if (!child.is_object()) {
                        Fail(nodePath, "child " + std::to_string(i), "expected an object, got " + DescribeJson(child));
                        continue;
                    }
                    PrefabNode parsed;
                    // The name is settled before the child is parsed, because the paths in its
                    // error messages need it. The third child of "Arm", if unnamed, becomes
                    // "Child2" with path "Arm/Child2", and references can reach it by that name.
                    parsed.name = child.contains("name") && child["name"].is_string() ? child["name"].get<std::string>()
                                                                                      : "Child" + std::to_string(i);
                    std::string childPath = nodePath.empty() ? parsed.name : nodePath + "/" + parsed.name;
                    ParseNode(child, childPath, parsed);
                    node.children.push_back(std::move(parsed));
                }
            } else {
                Fail(nodePath, "key " + key, "unknown key (expected name, tag, layer, active, position, rotation, "
                                             "scale, components or children)");
            }
        }
    }

    // Without a known type there is nothing to check fields against, so those cases drop the
    // component at once. Later mistakes only drop the bad key or field; the component still joins
    // the plan, and the recorded error keeps InstantiatePrefab from building it.
    void ParseComponent(const json& j, const std::string& nodePath, size_t index, PrefabNode& node) {
        const std::string where = "component " + std::to_string(index);
        if (!j.is_object()) {
            Fail(nodePath, where, "expected an object, got " + DescribeJson(j));
            return;
        }
        if (!j.contains("type") || !j["type"].is_string()) {
            Fail(nodePath, where, "needs a \"type\" naming a component");
            return;
        }
        const std::string typeName = j["type"].get<std::string>();
        const TypeInfo* type = ComponentRegistry::Get().Find(typeName);
        if (!type) {
            Fail(nodePath, "component " + typeName, "unknown component type \"" + typeName + "\"");
            return;
        }
        PlannedComponent component;
        component.type = type;
        for (const auto& [key, value] : j.items()) {
            if (key == "type") continue;
            if (key == "enabled") {
                if (value.is_boolean())
                    component.enabled = value.get<bool>();
                else
                    Fail(nodePath, "component " + typeName + ", key enabled", "expected bool, got " + DescribeJson(value));
            } else if (key == "fields") {
                if (!value.is_object()) {
                    Fail(nodePath, "component " + typeName + ", key fields", "expected an object, got " + DescribeJson(value));
                    continue;
                }
                // nlohmann::json keeps object keys sorted, so fields are planned, and later set by
                // BuildNode, in name order and not in the order of the file.
                for (const auto& [fieldName, fieldValue] : value.items()) ParseField(nodePath, *type, fieldName, fieldValue, component);
            } else {
                Fail(nodePath, "component " + typeName + ", key " + key, "unknown key (expected type, enabled or fields)");
            }
        }
        node.components.push_back(std::move(component));
    }

    void ParseField(const std::string& nodePath, const TypeInfo& type, const std::string& fieldName, const json& value,
                    PlannedComponent& component) {
        const std::string where = "field " + type.name + "." + fieldName;
        const FieldInfo* field = type.FindField(fieldName);
        if (!field) {
            Fail(nodePath, where, "unknown field of " + type.name);
            return;
        }
        PlannedField planned;
        planned.field = field;
        // A reference can't be converted yet because its target is an object that exists only
        // after building. Just the path is stored; CheckReferences tests it against the plan and
        // ResolveReferences turns it into an object.
        if (field->kind == FieldKind::ObjectRef) {
            if (!value.is_string()) {
                Fail(nodePath, where, "expected a node path like \"Anchor/Child\", got " + DescribeJson(value));
                return;
            }
            planned.isReference = true;
            planned.referencePath = value.get<std::string>();
            planned.value.kind = FieldKind::ObjectRef;
        } else {
            std::string error;
            // The short circuit matters: CheckField must only see a value that was converted
            // successfully.
            if (!JsonToField(value, *field, planned.value, error) || !CheckField(type, *field, planned.value, error)) {
                Fail(nodePath, where, error);
                return;
            }
        }
        component.fields.push_back(std::move(planned));
    }

    // Paths are looked up from the prefab's root, not from the node that holds the field. Two
    // paths skip the lookup: an empty one, which names no target, and ".", which stands for the
    // root.
    void CheckReferences(const PrefabNode& node, const std::string& nodePath) {
        for (const PlannedComponent& c : node.components)
            for (const PlannedField& f : c.fields)
                if (f.isReference && !f.referencePath.empty() && f.referencePath != "." &&
                    !FindNode(plan_.root, f.referencePath))
                    Fail(nodePath, "field " + c.type->name + "." + f.field->name,
                         "no node \"" + f.referencePath + "\" in the prefab");
        for (const PrefabNode& child : node.children)
            CheckReferences(child, nodePath.empty() ? child.name : nodePath + "/" + child.name);
    }

    PrefabPlan& plan_;
};

// Creates the object, then its components, then its children, each in plan order.
// ResolveReferences depends on that order to match objects with plan nodes again.
Object* BuildNode(const PrefabNode& node, Scene& scene, Object* parent) {
    Object* object = scene.CreateObject(node.name, parent);
    object->SetTag(node.tag);
    if (node.cosmetic) object->SetCosmetic(true);
    object->SetLayer(node.layer);
    Transform& t = object->GetTransform();
    t.SetLocalPosition(node.position);
    t.SetLocalRotation(node.rotation);
    t.SetLocalScale(node.scale);
    for (const PlannedComponent& planned : node.components) {
        Component* component = object->AddComponent(planned.type->create());
        for (const PlannedField& f : planned.fields) {
            // The target may be a later sibling or child that has not been created yet.
            if (f.isReference) continue;
            std::string error;
            // A setter that refuses its value is logged, and the remaining fields are still
            // applied.
            if (!f.field->set(*component, f.value, error))
                Log::Error("prefab node \"" + node.name + "\": " + planned.type->name + "." + f.field->name + ": " + error);
        }
        if (!planned.enabled) component->SetEnabled(false);
    }
    for (const PrefabNode& child : node.children) BuildNode(child, scene, object);
    // Done last, so this node's components and children are all attached before it is switched
    // off.
    if (!node.active) object->SetActive(false);
    return object;
}

// Walks the plan and the built objects side by side, pairing them by index. Nothing may add,
// remove or reorder components or children between BuildNode and this pass, or a reference would
// be set on the wrong component. The root is passed along unchanged because every path starts
// there.
void ResolveReferences(const PrefabNode& node, Object& object, Object& root) {
    for (size_t i = 0; i < node.components.size(); ++i) {
        const PlannedComponent& planned = node.components[i];
        bool hasReference = false;
        for (const PlannedField& f : planned.fields) hasReference |= f.isReference;
        if (!hasReference) continue;
        // Components were added in plan order, so the i-th one is this plan's.
        Component* component = object.Components()[i].get();
        for (const PlannedField& f : planned.fields) {
            if (!f.isReference) continue;
            FieldValue value;
            value.kind = FieldKind::ObjectRef;
            if (f.referencePath == ".") {
                value.object = &root;
            } else if (!f.referencePath.empty()) {
                Transform* target = root.GetTransform().Find(f.referencePath);
                value.object = target ? &target->GetObject() : nullptr;
            }
            std::string error;
            f.field->set(*component, value, error);
        }
    }
    for (size_t i = 0; i < node.children.size(); ++i)
        ResolveReferences(node.children[i], *object.Children()[i], root);
}

}  // namespace

std::string PrefabPath(const std::string& assetsDir, const std::string& name) {
    // A name may contain folders: "ui/Panel" under "assets" gives assets/prefabs/ui/Panel.json.
    // The result is also the cache key and is not normalised, so "assets" and "./assets" are
    // cached separately.
    return (std::filesystem::path(assetsDir) / "prefabs" / (name + ".json")).string();
}

// The lock is held through reading and parsing, so two threads asking for the same prefab don't
// both parse it. Failures are cached as well: a missing or broken file keeps its errors, even if
// it is corrected on disk, until ClearPrefabCache.
const PrefabPlan& LoadPrefabPlan(const std::string& assetsDir, const std::string& name) {
    const std::string path = PrefabPath(assetsDir, name);
    const std::lock_guard<std::recursive_mutex> guard(CacheLock());
    auto& cache = Cache();
    if (auto it = cache.find(path); it != cache.end()) return *it->second;
    auto plan = std::make_unique<PrefabPlan>();
    plan->path = path;
    std::error_code ec;
    plan->found = std::filesystem::is_regular_file(path, ec);
    if (!plan->found) {
        plan->errors.push_back(Error{path, "", "no prefab \"" + name + "\""});
    } else {
        Result<json> document = ReadJsonFile(path);
        if (!document.ok())
            plan->errors.push_back(document.error());
        else
            try {
                // Errors the parser recorded before an exception stay in the plan, and the
                // exception's own message is added after them.
                PrefabParser(*plan).Parse(document.value());
            } catch (const json::exception& e) {
                plan->errors.push_back(Error{path, "", std::string("unexpected content: ") + e.what()});
            }
    }
    // Taken before the move below empties the local pointer; the plan itself stays where it is.
    const PrefabPlan& result = *plan;
    cache.emplace(path, std::move(plan));
    return result;
}

const PrefabNode* FindNode(const PrefabNode& root, std::string_view path) {
    const PrefabNode* current = &root;
    while (!path.empty()) {
        size_t slash = path.find('/');
        // For "A/B" the first round takes "A" and leaves "B"; the second finds no slash, takes the
        // rest and ends the loop. Among siblings with the same name the first one wins.
        std::string_view name = path.substr(0, slash);
        const PrefabNode* next = nullptr;
        for (const PrefabNode& child : current->children)
            if (child.name == name) {
                next = &child;
                break;
            }
        if (!next) return nullptr;
        current = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return current;
}

// Expects a plan without errors, since a faulty one lacks the parts that were rejected. References
// are resolved only once the whole tree exists.
Object* BuildPrefab(const PrefabPlan& plan, Scene& scene, Object* parent) {
    Object* root = BuildNode(plan.root, scene, parent);
    ResolveReferences(plan.root, *root, *root);
    return root;
}

}  // namespace asset

Result<Object*> InstantiatePrefab(const std::string& assetsDir, const std::string& name, Scene& scene, Object* parent,
                                  Vec3 position) {
    const asset::PrefabPlan& plan = asset::LoadPrefabPlan(assetsDir, name);
    // Checked before the batch begins, so a bad prefab leaves the scene untouched. The caller
    // receives the first error and the others go to the log.
    if (!plan.errors.empty()) {
        for (size_t i = 1; i < plan.errors.size(); ++i) Log::Error(plan.errors[i].Describe());
        return plan.errors.front();
    }
    scene.BeginBatch();
    Object* root = asset::BuildPrefab(plan, scene, parent);
    // Replaces the position BuildNode gave the root, keeping the prefab's own offset: position (5,
    // 2, 0) with a root at (0, 1, 0) gives (5, 3, 0). It is set inside the batch so that the
    // created calls held back until then find the root in place.
    root->GetTransform().SetPosition(position + plan.root.position);
    scene.EndBatch();
    return root;
}

// Returns a copy of the errors, empty when the prefab can be built. It goes through the cache, so
// a later InstantiatePrefab reuses the same plan.
std::vector<Error> ValidatePrefab(const std::string& assetsDir, const std::string& name) {
    return asset::LoadPrefabPlan(assetsDir, name).errors;
}

// Asks the disk each time and not the cache, so it can differ from a plan cached earlier. It says
// nothing about whether the content is valid.
bool PrefabExists(const std::string& assetsDir, const std::string& name) {
    std::error_code ec;
    return std::filesystem::is_regular_file(asset::PrefabPath(assetsDir, name), ec);
}

void ClearPrefabCache() {
    // The lock guards only the map. Plan references handed out earlier dangle after this, so no
    // thread may still be building from one.
    const std::lock_guard<std::recursive_mutex> guard(asset::CacheLock());
    asset::Cache().clear();
}

}  // namespace sq
